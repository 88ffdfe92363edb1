#include "parts/screen.h"

#include <algorithm>

namespace daypick::host {

void Screen::message(std::string text) {
    status_ = std::move(text);
    if (trace) trace("status: " + status_);
    tell({ChangeKind::Status});
}

void Screen::beep() {
    if (trace) trace("beep");
    backend_.beep();
}

void Screen::setMouseShape(MouseShape s) {
    mouseShape_ = s;
    backend_.mouseShape(s);
}

void Screen::invalidate() {
    ++paintSerial_;
}

void Screen::tell(const Change& c) {
    ++paintSerial_;
    backend_.changed(c);
    if (!listeners_.empty()) tellListeners(c);
}

// Apart from tell(), so that a change nobody listens to costs no copy of the list.
void Screen::tellListeners(const Change& c) {
    // A listener may take itself or another off while it is told.
    const std::vector<ChangeListener*> now = listeners_;
    for (ChangeListener* l : now)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->changed(c);
}

void Screen::addListener(ChangeListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void Screen::removeListener(ChangeListener* l) {
    std::erase(listeners_, l);
}

void Screen::hold(bool on) {
    if (on) {
        ++holds_;
        return;
    }
    if (holds_ > 0) --holds_;
}

void Screen::releaseHolds(int to) {
    holds_ = to;
}

}  // namespace daypick::host
