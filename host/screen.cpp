#include "screen.h"

namespace daypick::host {

void Screen::message(std::string text) {
    status_ = std::move(text);
    if (trace) trace("status: " + status_);
    backend_.statusChanged(status_);
    invalidate();
}

void Screen::msgBox(MsgKind kind, const std::string& title, const std::string& text) {
    if (trace) trace((kind == MsgKind::Stop ? "msgStop: " : "msgInfo: ") + title + " / " + text);
    backend_.messageBox(kind, title, text);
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
    if (holds_ > 0)
        changedWhileHeld_ = true;
    else
        backend_.screenChanged();
}

void Screen::hold(bool on) {
    if (on) {
        ++holds_;
        return;
    }
    if (holds_ > 0) --holds_;
    flushHeld();
}

void Screen::releaseHolds(int to) {
    holds_ = to;
    flushHeld();
}

void Screen::flushHeld() {
    if (holds_ == 0 && changedWhileHeld_) {
        changedWhileHeld_ = false;
        backend_.screenChanged();
    }
}

}  // namespace daypick::host
