// What every backend's input shares: the queue of input converted and not yet taken, and the
// pointer on the forms' pages: the form it is over, the form a left press holds it for until
// the left release (pointer events meanwhile go to that form, wherever the pointer is), and
// the move "nowhere" (kNowhere) that leaves a form's objects when the pointer leaves its page.
// A backend converts its own events and hands them here; its nextInput takes them in order.
#pragma once
#include <cstdint>
#include <deque>

#include "changes.h"
#include "input.h"

namespace daypick::host {

class InputPump {
  public:
    void push(InputEvent in) { queue_.push_back(std::move(in)); }
    // The oldest input not yet taken; false when none is queued.
    bool take(InputEvent& out) {
        if (queue_.empty()) return false;
        out = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    bool empty() const { return queue_.empty(); }

    // The form whose page the pointer is over, 0 for none; the form holding it, 0 for none.
    std::uint64_t over() const { return over_; }
    std::uint64_t heldBy() const { return heldBy_; }
    // A pointer event at a page point (twips) of `formId`: the form it was over before, if
    // another, first hears a move nowhere; a left press holds the pointer for its form until
    // the left release.
    void page(InputEvent::Type type, std::uint64_t formId, int x, int y, std::uint64_t timeMs) {
        if (!heldBy_ && formId != over_) leavePages(timeMs);
        if (!heldBy_) over_ = formId;
        InputEvent in;
        in.type = type;
        in.formId = formId;
        in.x = x;
        in.y = y;
        in.timeMs = timeMs;
        queue_.push_back(in);
        if (type == InputEvent::Type::MouseDown) heldBy_ = formId;
        if (type == InputEvent::Type::MouseUp && heldBy_ == formId) heldBy_ = 0;
    }
    // The pointer is on no page: the form it was over hears a move nowhere.
    void leavePages(std::uint64_t timeMs = 0) {
        if (!over_) return;
        InputEvent in;
        in.type = InputEvent::Type::MouseMove;
        in.formId = over_;
        in.x = in.y = kNowhere;
        in.timeMs = timeMs;
        queue_.push_back(in);
        over_ = 0;
    }
    // The press is let go of without its release (the backend lost the button's state).
    void letGo() { heldBy_ = 0; }
    // The pointer's part of the change stream: a message box takes the pointer (the host lets
    // go of the press a form held), a form gone is neither over nor holding.
    void changed(const Change& c) {
        if (c.kind == ChangeKind::BoxOpened) heldBy_ = 0;
        if (c.kind == ChangeKind::FormClosed) {
            if (heldBy_ == c.form) heldBy_ = 0;
            if (over_ == c.form) over_ = 0;
        }
    }

  private:
    std::deque<InputEvent> queue_;
    std::uint64_t over_ = 0, heldBy_ = 0;
};

}  // namespace daypick::host
