// The accessibility bridge as a module (libdaypick-access.so beside the window module): loaded
// by the window after its first frame, only when a session bus is named and NO_AT_BRIDGE is
// not 1, so that a run with no assistive technology maps no ATK or AT-SPI library.
#pragma once
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "host/host_view.h"
#include "host/input.h"
#include "host/object.h"

namespace daypick::access {

// What the window lends the bridge.
struct WindowLink {
    host::HostView* view = nullptr;
    // Queues input for the host ahead of the user's; the window's wait returns to take it.
    std::function<void(const host::InputEvent&)> inject;
    // Where an object of a form shows, in screen pixels; false when it shows nowhere.
    std::function<bool(std::uint64_t formId, const host::Object&, int& x, int& y, int& w, int& h)>
        screenRect;
    // The window has the keyboard focus now.
    bool focused = true;
};

// A key press or release as a reader is told it, in X's terms.
struct ReaderKey {
    bool press = true;
    unsigned state = 0;      // X's modifier mask
    unsigned keysym = 0;     // X's keysym
    unsigned keycode = 0;    // the X keycode, 0 where unknown
    std::string text;        // what the key typed, else its keysym's name
    bool printable = false;  // `text` is what it typed
    std::uint32_t timeMs = 0;
};

// A started bridge: it follows the host through its change stream until it goes.
class Bridge {
  public:
    virtual ~Bridge() = default;
    // The window gained or lost the keyboard focus.
    virtual void windowFocus(bool focused) = 0;
    // The host refused what the user asked (it beeped): the reader is told why, where it can.
    virtual void refused() = 0;
    // A key of the window, told to the reader before the host sees it: true when the reader
    // took it (one of its own commands), and then it goes no further.
    virtual bool key(const ReaderKey& k) = 0;
    // The host has gone: the bridge lets go of it without touching it.
    virtual void detach() = 0;
    // For the window's wait: the descriptors the bridge waits on (at most `max`, written to
    // `fds`; the count is returned) and the longest wait it allows (-1: any).
    virtual int prepare(pollfd* fds, int max, int& timeoutMs) = 0;
    // After the wait: handles what became ready (the same descriptors, with their revents).
    virtual void dispatch(pollfd* fds, int n) = 0;
};

struct AccessModule {
    // Puts the process on the accessibility bus (atk-bridge's start, which waits for the bus
    // without a bound): called once, off the window's thread, before start(); false with
    // `error` saying why (an other toolkit's accessibility already in the process, no bus).
    // Nothing of the bridge's is touched on the window's thread meanwhile.
    bool (*bringUp)(std::string& error);
    // A bridge serving the window's host, or null with `error` saying why (not brought up, a
    // window already served). Never fatal to the caller.
    std::unique_ptr<Bridge> (*start)(const WindowLink& link, std::string& error);
};

// True when the environment asks for a bridge: a session bus is named and NO_AT_BRIDGE is not
// 1. Without a named bus libdbus would start a bus and the AT-SPI daemons that outlive us.
inline bool wanted() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* no = std::getenv("NO_AT_BRIDGE");
    return bus && *bus && !(no && std::string(no) == "1");
}

}  // namespace daypick::access

// The module's one entry point.
extern "C" const daypick::access::AccessModule* daypick_access_module();
