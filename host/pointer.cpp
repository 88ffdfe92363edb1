#include "parts/pointer.h"

#include <cstdlib>

#include "form.h"
#include "parts/focus.h"
#include "parts/form_set.h"
#include "parts/routing.h"
#include "parts/screen.h"
#include "settings.h"

namespace daypick::host {

namespace {
// The deepest shown object under the point, the last drawn (topmost) first.
Object* deepest(Object& o, int x, int y) {
    if (!o.visible()) return nullptr;
    if (o.cls() != ObjClass::Form && o.cls() != ObjClass::Page && !o.pageRect().contains(x, y))
        return nullptr;
    const auto& ch = o.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if (Object* hit = deepest(**it, x, y)) return hit;
    return &o;
}

bool canTakeFocus(Form& f, const Object* o) {
    for (Object* t : f.tabOrder())
        if (t == o) return true;
    return o->cls() == ObjClass::Field;
}
}  // namespace

Object* Pointer::hitTest(Form& f, int x, int y) const {
    Object* hit = deepest(f.root(), x, y);
    if (!hit) return &f.root();
    Object* named = hit->namedSelfOrAncestor();
    return named ? named : &f.root();
}

Object* Pointer::hovered() const {
    return !hover_.empty() && forms_.byId(hoverForm_) ? hover_.back() : nullptr;
}

Object* Pointer::captured() const {
    return forms_.byId(capturedForm_) ? captured_ : nullptr;
}

void Pointer::forget(const Form& f) {
    if (hoverForm_ == f.id()) {
        hover_.clear();
        hoverForm_ = 0;
    }
    if (capturedForm_ == f.id()) {
        captured_ = nullptr;
        capturedForm_ = 0;
    }
    if (lastDown_.form == f.id()) lastDown_.form = 0;
}

void Pointer::handle(Form& f, const InputEvent& in) {
    using T = InputEvent::Type;
    RunningOn running(f);
    bool modalBlocked = &f != forms_.active();
    if (in.type == T::MouseMove) {
        updateHover(modalBlocked ? nullptr : &f, in.x, in.y);
        return;
    }
    if (modalBlocked) {
        if (in.type == T::MouseDown || in.type == T::RightDown) screen_.beep();
        return;
    }
    updateHover(&f, in.x, in.y);
    if (f.isClosed()) return;
    Object* hit = hitTest(f, in.x, in.y);
    switch (in.type) {
        case T::MouseDown:
            press(f, in, *hit);
            break;
        case T::MouseUp:
            release(f, in, *hit);
            break;
        case T::RightUp:
            rightRelease(f, in, *hit);
            break;
        default:
            break;
    }
}

// Raises mouseExit for the objects the pointer left (innermost first) and mouseEnter for the
// ones it entered (outermost first).
void Pointer::updateHover(Form* f, int x, int y) {
    std::vector<Object*> chain;
    if (f) {
        for (Object* o = hitTest(*f, x, y); o && o != &f->root(); o = o->parent())
            if (!o->name().empty()) chain.insert(chain.begin(), o);
    }
    std::size_t common = 0;
    if (f && f->id() == hoverForm_)
        while (common < chain.size() && common < hover_.size() && chain[common] == hover_[common])
            ++common;
    if (!exitLeft(common, x, y)) return;
    hoverForm_ = f ? f->id() : 0;
    for (std::size_t i = common; f && i < chain.size(); ++i) {
        if (f->isClosed() || hoverForm_ != f->id()) return;
        hover_.push_back(chain[i]);
        Event ev(EventKind::MouseEnter, f, chain[i]);
        ev.setPoint(x, y);
        routeEvent(ev);
    }
}

// mouseExit for the hovered objects beyond the first `keep`; false when their form closed
// meanwhile.
bool Pointer::exitLeft(std::size_t keep, int x, int y) {
    const std::uint64_t oldForm = hoverForm_;
    while (hover_.size() > keep) {
        Object* o = hover_.back();
        hover_.pop_back();
        if (Form* old = forms_.byId(oldForm)) {
            Event ev(EventKind::MouseExit, old, o);
            ev.setPoint(x, y);
            routeEvent(ev);
        }
        if (hoverForm_ != oldForm) return false;
    }
    return true;
}

bool Pointer::isDoubleClick(const Form& f, const InputEvent& in, const Object& hit) {
    const HostSettings& s = settings_;
    bool isDouble = lastDown_.form == f.id() &&
                    in.timeMs - lastDown_.timeMs <= static_cast<std::uint64_t>(s.doubleClickMs) &&
                    std::abs(in.x - lastDown_.x) <= s.doubleClickTwips &&
                    std::abs(in.y - lastDown_.y) <= s.doubleClickTwips;
    // Picture buttons take every press as a press, so quick clicks each step once.
    if (hit.cls() == ObjClass::Bitmap) isDouble = false;
    // The press after a double click starts a new pair.
    lastDown_ = {isDouble ? 0 : f.id(), in.timeMs, in.x, in.y};
    return isDouble;
}

void Pointer::press(Form& f, const InputEvent& in, Object& hit) {
    // A disabled object takes no press: no event, no focus, and no half of a double click.
    if (!hit.enabled()) {
        lastDown_.form = 0;
        return;
    }
    const bool isDouble = isDoubleClick(f, in, hit);
    // A press whose release never came is abandoned: its button no longer looks held down,
    // so no later release can push it.
    if (Object* held = captured()) held->setPressed(false);
    captured_ = &hit;
    capturedForm_ = f.id();
    Event ev(isDouble ? EventKind::MouseDouble : EventKind::MouseDown, &f, &hit);
    ev.setPoint(in.x, in.y);
    routeEvent(ev, [this, &f, &hit, isDouble](Event&) {
        if (hit.cls() == ObjClass::Button) {
            hit.setPressed(true);
            return;
        }
        if (!canTakeFocus(f, &hit)) return;
        if (focus_.move(f, &hit, UserMove) && isDouble && hit.cls() == ObjClass::Field)
            routing_.raiseAction(f, EditToggleFieldView);
    });
}

void Pointer::release(Form& f, const InputEvent& in, Object& hit) {
    Object* held = captured();
    if (!held && !hit.enabled()) return;
    Object& target = held && capturedForm_ == f.id() ? *held : hit;
    captured_ = nullptr;
    capturedForm_ = 0;
    Event ev(EventKind::MouseUp, &f, &target);
    ev.setPoint(in.x, in.y);
    routeEvent(ev, [this, &f, &target, &hit](Event&) {
        if (target.cls() == ObjClass::Button && target.pressed()) {
            target.setPressed(false);
            if (&hit == &target) routing_.pushButton(f, target);
        }
    });
}

void Pointer::rightRelease(Form& f, const InputEvent& in, Object& hit) {
    Event ev(EventKind::MouseRightUp, &f, &hit);
    ev.setPoint(in.x, in.y);
    routeEvent(ev);
}

}  // namespace daypick::host
