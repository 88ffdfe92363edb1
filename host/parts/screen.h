// What the user is shown besides the forms: the status line, the beep, the mouse shape; the
// change stream and the repaints, held while the forms ask for it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/changes.h"

namespace daypick::host {

class Screen {
  public:
    // `trace` is the host's record of what the user was shown.
    Screen(Backend& backend, std::function<void(const std::string&)>& trace)
        : trace(trace), backend_(backend) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void message(std::string text);
    const std::string& status() const { return status_; }
    void beep();
    void setMouseShape(MouseShape s);
    MouseShape mouseShape() const { return mouseShape_; }

    // Something visible changed; the backend repaints when updates are not held.
    void invalidate();
    // What changed, told to the backend and then to every listener; the paint serial grows.
    void tell(const Change& c);
    void addListener(ChangeListener* l);
    void removeListener(ChangeListener* l);
    std::uint64_t paintSerial() const { return paintSerial_; }
    void hold(bool on);
    bool held() const { return holds_ > 0; }
    int holds() const { return holds_; }
    // Lets go of the holds taken since there were `to` (a method failed part-way).
    void releaseHolds(int to);

    // A record of what the user was shown: "status: ...", "msgStop: title / text", "beep".
    std::function<void(const std::string&)>& trace;

  private:
    [[gnu::noinline]] void tellListeners(const Change& c);

    Backend& backend_;
    std::string status_;
    MouseShape mouseShape_ = MouseShape::Arrow;
    int holds_ = 0;
    std::vector<ChangeListener*> listeners_;
    std::uint64_t paintSerial_ = 0;
};

}  // namespace daypick::host
