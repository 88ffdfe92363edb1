/*
 * Shows message boxes modally: run() puts a box on the stack, then pulls events from the backend
 * itself until input() reports it dismissed or the input ends, so its caller waits. Boxes can
 * nest, each with its own loop. okDown_ is shared between them and cleared when a box opens or
 * closes, so a press begun in one cannot be finished in another.
 */
#include "parts/message_boxes.h"

#include "backend.h"
#include "key_names.h"
#include "parts/screen.h"

namespace daypick::host {

bool MessageBoxes::run(MsgKind kind, const std::string& title, const std::string& text) {
    if (screen_.trace)
        screen_.trace((kind == MsgKind::Stop ? "msgStop: " : "msgInfo: ") + title + " / " + text);
    if (opening_) opening_();
    open_.push_back(BoxState{kind, title, text, false});
    okDown_ = false;
    const std::size_t depth = open_.size();
    screen_.tell({ChangeKind::BoxOpened});
    bool ended = false;
    while (open_.size() >= depth) {
        InputEvent in;
        if (!backend_.nextInput(in)) {
            ended = true;
            break;
        }
        if (open_.size() == depth && input(in)) break;
    }
    // Drops this box and whatever is still above it, also when the input has ended; only that last
    // case returns false.
    open_.resize(depth - 1);
    okDown_ = false;
    screen_.tell({ChangeKind::BoxClosed});
    return !ended;
}

// Enter, Space and Escape dismiss the box, with any modifier; a press on OK held to its
// release there, or the window's close command, too. Everything else is dropped.
bool MessageBoxes::input(const InputEvent& in) {
    using T = InputEvent::Type;
    BoxState& box = open_.back();
    auto setPressed = [&](bool p) {
        if (box.okPressed == p) return;
        box.okPressed = p;
        screen_.invalidate();
    };
    switch (in.type) {
        case T::Key: {
            const Key k = in.key;
            return k == Key::Return || k == Key::Space || k == Key::Escape;
        }
        case T::CloseWindow:
            return true;
        case T::MouseDown:
            okDown_ = in.place == InputEvent::Place::BoxOk;
            setPressed(okDown_);
            return false;
        case T::MouseMove:
            // Sliding off OK lifts the button but keeps the press, so sliding back shows it down
            // again.
            if (okDown_) setPressed(in.place == InputEvent::Place::BoxOk);
            return false;
        case T::MouseUp: {
            const bool done = okDown_ && in.place == InputEvent::Place::BoxOk;
            okDown_ = false;
            setPressed(false);
            return done;
        }
        default:
            return false;
    }
}

}  // namespace daypick::host
