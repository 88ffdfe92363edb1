// Whether a D-Bus bus answers, asked the cheapest way a bus can be asked: a connection to its
// address and the first line of the authentication that every client starts with. A bus whose
// daemon is stopped or stuck accepts the connection and never answers; libdbus then waits for
// good (SDL's start, atk-bridge's), so the window asks first, within a bound of its own.
#pragma once
#include <poll.h>

#include <functional>
#include <string>

namespace daypick::host {

enum class BusAnswer {
    Answers,      // it answered (whatever it said), or the address is not one asked here
    Unreachable,  // nothing accepts at the address: libdbus fails there at once
    Silent,       // it accepted and said nothing within the bound
    Stopped,      // the wait was ended from outside (a stop request) before an answer
};

// Waits on one descriptor for at most `ms`; returns poll()'s count, or -1 to end the probe.
using BusWait = std::function<int(pollfd&, int ms)>;

// Asks the bus at `address` (a D-Bus address: unix:path= or unix:abstract= entries, tried in
// order as libdbus tries them; other transports are not asked and count as answering), for at
// most `boundMs` in all. `wait` defaults to a plain poll().
BusAnswer probeBus(const std::string& address, int boundMs, const BusWait& wait = {});

// The session bus's address as libdbus finds it: DBUS_SESSION_BUS_ADDRESS, else the user's bus
// socket in XDG_RUNTIME_DIR; empty when neither names one.
std::string sessionBusAddress();

}  // namespace daypick::host
