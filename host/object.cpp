/*
 * Keeps a form's objects as a tree in which parents own their children and each object points back
 * to its parent and form. Setters store a value and then report the kind of change to the form;
 * most stay silent when the value is the same. Position, visibility and naming are worked out by
 * walking the parent links. A clone starts outside any form and gets one when its tree is
 * attached.
 */
#include "object.h"

#include <array>

#include "form.h"

namespace daypick::host {

namespace {
// The order must match ObjClass, since both lookups use the enumerator's value as the index: Field
// is 2 and gives "Field".
constexpr std::array<std::string_view, 9> kClassNames = {
    "Form", "Page", "Field", "EditRegion", "Button", "Text", "Box", "Bitmap", "Group"};
}  // namespace

std::string_view className(ObjClass c) {
    return kClassNames[static_cast<size_t>(c)];
}

bool classFromName(std::string_view name, ObjClass& out) {
    for (size_t i = 0; i < kClassNames.size(); ++i) {
        if (kClassNames[i] == name) {
            out = static_cast<ObjClass>(i);
            return true;
        }
    }
    return false;
}

// Adds up the containers' offsets: an object at (100, 50) in a group at (200, 300) on a page gives
// (300, 350). Width and height stay its own.
Rect Object::pageRect() const {
    Rect r = rect_;
    // The page and the form object are the origin of page coordinates.
    for (const Object* p = parent_; p && p->cls_ != ObjClass::Page && p->cls_ != ObjClass::Form;
         p = p->parent_) {
        r.x += p->rect_.x;
        r.y += p->rect_.y;
    }
    if (cls_ == ObjClass::Page || cls_ == ObjClass::Form) r.x = r.y = 0;
    return r;
}

void Object::changed(ChangeKind kind) const {
    // Without a form, as while a tree is being built, changes go unreported.
    if (form_) form_->changed(kind, this);
}

void Object::setRect(const Rect& r) {
    if (rect_ == r) return;
    rect_ = r;
    changed(ChangeKind::Look);
}

void Object::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed(ChangeKind::Look);
}

void Object::setLook(const Look& l) {
    // Unlike most setters this one doesn't compare, so setting an equal look still reports a
    // change.
    look_ = l;
    changed(ChangeKind::Look);
}

void Object::setRich(std::vector<TextLine> lines) {
    rich_ = std::move(lines);
    changed(ChangeKind::Value);
}

void Object::setBitmap(std::string file, std::shared_ptr<const Bitmap> picture) {
    bitmapFile_ = std::move(file);
    bitmap_ = std::move(picture);
    changed(ChangeKind::Look);
}

void Object::setFormat(std::string f) {
    if (format_ == f) return;
    format_ = std::move(f);
    changed(ChangeKind::Look);
}

void Object::setPressed(bool p) {
    if (pressed_ == p) return;
    pressed_ = p;
    changed(ChangeKind::Look);
}

void Object::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed(ChangeKind::Visibility);
}

bool Object::shown() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->visible_) return false;
    return true;
}

void Object::setValue(std::string text) {
    if (value_ == text) return;
    value_ = std::move(text);
    changed(ChangeKind::Value);
}

void Object::setValue(const Value& v) {
    // Goes through the text overload, so a value that reads the same as the present text reports
    // nothing.
    setValue(asString(v));
}

void Object::setMeaning(Meaning m) {
    if (meaning_ == m) return;
    meaning_ = std::move(m);
    changed(ChangeKind::Value);
}

void Object::setDate(const Date& d) {
    if (date_ == d) return;
    date_ = d;
    changed(ChangeKind::Value);
}

void Object::setFrameStyle(FrameStyle s) {
    if (look_.frame == s) return;
    look_.frame = s;
    changed(ChangeKind::Look);
}

// Takes ownership and gives the whole subtree this object's form. The returned reference survives
// later additions, because the vector holds pointers.
Object& Object::add(std::unique_ptr<Object> child) {
    child->parent_ = this;
    child->setForm(form_);
    children_.push_back(std::move(child));
    return *children_.back();
}

Object* Object::childOfClass(ObjClass c) const {
    for (auto& ch : children_)
        if (ch->cls_ == c) return ch.get();
    return nullptr;
}

Object* Object::namedSelfOrAncestor() {
    for (Object* o = this; o; o = o->parent_)
        if (!o->name_.empty()) return o;
    return nullptr;
}

// Fields are copied directly, without the setters. Date, pressed state, form and method slot keep
// their defaults, and the top copy has no parent.
std::unique_ptr<Object> Object::clone() const {
    auto c = std::make_unique<Object>(cls_, name_);
    c->rect_ = rect_;
    c->grown_ = grown_;
    c->look_ = look_;
    c->visible_ = visible_;
    c->enabled_ = enabled_;
    c->value_ = value_;
    c->rich_ = rich_;
    c->bitmapFile_ = bitmapFile_;
    c->bitmap_ = bitmap_;  // pictures are shared, never changed
    c->format_ = format_;
    c->meaning_ = meaning_;
    for (auto& ch : children_) c->add(ch->clone());
    return c;
}

void Object::setForm(Form* f) {
    form_ = f;
    // A slot belongs to one form's index, so it is dropped throughout the subtree when the form is
    // set.
    methodSlot_ = -1;  // the form gives it anew when it indexes its tree
    for (auto& ch : children_) ch->setForm(f);
}

}  // namespace daypick::host
