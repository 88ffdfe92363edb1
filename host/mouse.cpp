// The pointer: hit-testing, mouseEnter/mouseExit along the containment chain, presses,
// releases, right releases, double clicks (decided here from time and distance), and buttons.
#include <cstdlib>

#include "host.h"

namespace daypick::host {

namespace {
struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
};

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
}  // namespace

Object* Host::hitTest(Form& f, int x, int y) const {
    Object* hit = deepest(f.root(), x, y);
    if (!hit) return &f.root();
    Object* named = hit->namedSelfOrAncestor();
    return named ? named : &f.root();
}

// Raises mouseExit for the objects the pointer left (innermost first) and mouseEnter for the
// ones it entered (outermost first).
void Host::updateHover(Form* f, int x, int y) {
    std::vector<Object*> chain;
    if (f) {
        for (Object* o = hitTest(*f, x, y); o && o != &f->root(); o = o->parent()) {
            if (!o->name().empty()) chain.insert(chain.begin(), o);
        }
    }
    std::size_t common = 0;
    if (f == hoverForm_)
        while (common < chain.size() && common < hover_.size() && chain[common] == hover_[common]) ++common;
    Form* oldForm = hoverForm_;
    while (hover_.size() > common) {
        Object* o = hover_.back();
        hover_.pop_back();
        if (oldForm && !oldForm->isClosed()) {
            Event ev(EventKind::MouseExit, oldForm, o);
            ev.setPoint(x, y);
            route(ev);
        }
        if (hoverForm_ != oldForm) return;  // the form closed meanwhile
    }
    hoverForm_ = f;
    for (std::size_t i = common; f && i < chain.size(); ++i) {
        if (f->isClosed() || hoverForm_ != f) return;
        hover_.push_back(chain[i]);
        Event ev(EventKind::MouseEnter, f, chain[i]);
        ev.setPoint(x, y);
        route(ev);
    }
}

void Host::handleMouse(Form& f, const InputEvent& in) {
    Depth depth(depth_);
    using T = InputEvent::Type;
    bool modalBlocked = &f != activeForm();
    if (in.type == T::MouseMove) {
        updateHover(modalBlocked ? nullptr : &f, in.x, in.y);
        return;
    }
    if (modalBlocked) {
        if (in.type == T::MouseDown || in.type == T::RightDown) beep();
        return;
    }
    updateHover(&f, in.x, in.y);
    if (f.isClosed()) return;
    Object* hit = hitTest(f, in.x, in.y);
    switch (in.type) {
        case T::MouseDown: {
            bool isDouble = haveLastDown_ && lastDownForm_ == f.id() &&
                            in.timeMs - lastDownMs_ <= static_cast<std::uint64_t>(settings_.doubleClickMs) &&
                            std::abs(in.x - lastDownX_) <= settings_.doubleClickTwips &&
                            std::abs(in.y - lastDownY_) <= settings_.doubleClickTwips;
            // Picture buttons take every press as a press, so quick clicks each step once.
            if (hit->cls() == ObjClass::Bitmap) isDouble = false;
            haveLastDown_ = !isDouble;
            lastDownMs_ = in.timeMs;
            lastDownX_ = in.x;
            lastDownY_ = in.y;
            lastDownForm_ = f.id();
            // A press whose release never came is abandoned: its button no longer looks held
            // down, so no later release can push it.
            if (captured_) captured_->setPressed(false);
            captured_ = hit;
            capturedForm_ = &f;
            Event ev(isDouble ? EventKind::MouseDouble : EventKind::MouseDown, &f, hit);
            ev.setPoint(in.x, in.y);
            route(ev, [this, &f, hit, isDouble](Event&) {
                if (hit->cls() == ObjClass::Button) {
                    hit->setPressed(true);
                    return;
                }
                bool canFocus = false;
                for (Object* o : f.tabOrder()) canFocus = canFocus || o == hit;
                if (canFocus || hit->cls() == ObjClass::Field) {
                    if (moveFocus(f, hit, UserMove) && isDouble && hit->cls() == ObjClass::Field)
                        raiseAction(f, EditToggleFieldView);
                }
            });
            break;
        }
        case T::MouseUp: {
            Object* target = captured_ && capturedForm_ == &f ? captured_ : hit;
            captured_ = nullptr;
            capturedForm_ = nullptr;
            Event ev(EventKind::MouseUp, &f, target);
            ev.setPoint(in.x, in.y);
            route(ev, [this, &f, target, hit](Event&) {
                if (target->cls() == ObjClass::Button && target->pressed()) {
                    target->setPressed(false);
                    if (hit == target) pushButton(f, *target);
                }
            });
            break;
        }
        case T::RightUp: {
            Event ev(EventKind::MouseRightUp, &f, hit);
            ev.setPoint(in.x, in.y);
            route(ev);
            break;
        }
        default: break;
    }
}

void Host::pushButton(Form& f, Object& target) {
    Event ev(EventKind::PushButton, &f, &target);
    route(ev);
}

}  // namespace daypick::host
