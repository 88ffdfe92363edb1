// Message boxes: a modal box over everything that holds the method that raised it until the
// user dismisses it (Enter, Space, Escape, a click on OK, the window's close command), the way
// wait() holds its caller: a loop of its own on the backend's input, which reaches no form
// meanwhile. Opening and dismissing are told (BoxOpened, BoxClosed); the backend draws the box
// HostView::messageBox() names.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/input.h"
#include "host/overlay.h"

namespace daypick::host {

class Backend;
class Screen;

class MessageBoxes {
  public:
    // `opening` runs as a box opens (the host closes its menu and lets go of the pointer).
    MessageBoxes(Screen& screen, Backend& backend, std::function<void()> opening)
        : screen_(screen), backend_(backend), opening_(std::move(opening)) {}
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // Shows the box and returns once it is dismissed: true, or false when input ended first.
    bool run(MsgKind kind, const std::string& title, const std::string& text);
    // The box on top, null while none is open.
    const BoxState* top() const { return open_.empty() ? nullptr : &open_.back(); }
    // One input for the box on top; true when it dismisses the box.
    bool input(const InputEvent& in);

  private:
    Screen& screen_;
    Backend& backend_;
    std::function<void()> opening_;
    std::vector<BoxState> open_;  // a box raised while one shows goes over it
    bool okDown_ = false;         // the press began on OK
};

}  // namespace daypick::host
