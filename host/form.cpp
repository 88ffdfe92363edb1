/*
 * Keeps an open form's object tree, finds its methods, and lets one form drive another through
 * FormVar. Handlers live in methods_; slots_ points to them by object and event, so that an event
 * needs no search. adopt builds the slots from the tree, and on() fills them as methods are
 * attached. Moves, actions and closing go out through FormLink. FormVar holds only a weak
 * reference, which call and waitFor lock before using the form.
 */
#include "form.h"

#include "form_services.h"
#include "parts/form_link.h"
#include "parts/form_set.h"

namespace daypick::host {

std::string describe(const std::string& name, const Signature& s) {
    std::string out = name + "(";
    for (size_t i = 0; i < s.params.size(); ++i) {
        if (i) out += ", ";
        out += typeName(s.params[i]);
    }
    out += ")";
    if (s.result != ValueType::Void) out += std::string(" ") + typeName(s.result);
    return out;
}

namespace {
// The named objects of a tree.
std::size_t namedIn(const Object& o) {
    std::size_t n = o.name().empty() ? 0 : 1;
    for (const auto& ch : o.children()) n += namedIn(*ch);
    return n;
}
}  // namespace

Form::Form(FormServices& host, FormLink& link, std::uint64_t id, std::string moduleName)
    : host_(host), link_(link), id_(id), moduleName_(std::move(moduleName)) {}

Form::~Form() {
    // The methods go first: they may refer to the objects.
    module_.reset();
}

void Form::changed(ChangeKind kind, const Object* o) {
    link_.tell({kind, id_, o});
}

void Form::dropModule() {
    module_.reset();
}

Object* Form::page() const {
    return root_ ? root_->childOfClass(ObjClass::Page) : nullptr;
}

Object* Form::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const std::string* Form::helpText(const Object& o) const {
    for (const Object* at = &o; at; at = at->parent()) {
        if (at->name().empty()) continue;
        auto it = helpTexts_.find(at->name());
        if (it != helpTexts_.end()) return &it->second;
    }
    return nullptr;
}

Object& Form::attach(std::string_view name) const {
    Object* o = find(name);
    if (!o)
        throw MisuseError("The form " + moduleName_ + " has no object named '" + std::string(name) +
                          "'");
    return *o;
}

// Walks parents before children and numbers the slots in that order. In a form holding objects a,
// b and a, both a's get slot 1 and b gets 2.
void Form::index(Object& o) {
    const bool isRoot = &o == root_.get();
    if (isRoot) o.setMethodSlot(0);  // the form's own methods
    if (!o.name().empty()) {
        auto [at, added] = byName_.try_emplace(o.name(), &o);
        if (!isRoot) {
            // Objects of one name share their methods; the form object's are its own.
            const Object* same = added ? nullptr : at->second;
            if (same && same != root_.get()) {
                o.setMethodSlot(same->methodSlot());
            } else {
                o.setMethodSlot(static_cast<int>(slots_.size()));
                slots_.emplace_back();
            }
        }
        at->second = &o;  // the last of a name is the one found
    }
    for (auto& ch : o.children()) index(*ch);
}

// An unknown name binds nothing here, but its handler stays in methods_, where methodNamed can
// still find it.
void Form::bindSlot(const std::string& key, EventKind kind, const Handler* h) {
    int slot = 0;
    if (!key.empty()) {
        auto it = byName_.find(key);
        if (it == byName_.end() || it->second == root_.get()) return;
        slot = it->second->methodSlot();
    }
    slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(kind)] = h;
}

void Form::adopt(std::unique_ptr<Object> root, std::string title,
                 const std::vector<std::string>& tabOrder) {
    root_ = std::move(root);
    title_ = std::move(title);
    root_->setForm(this);
    byName_.clear();
    // Entry 0 must exist before indexing: index numbers a new entry by the current size, and
    // method() reads 0 on an object as having no entry.
    slots_.assign(1, MethodSlot{});
    // Room for every name at once: no rehash and no move of the entries while indexing.
    const std::size_t named = namedIn(*root_);
    byName_.reserve(named);
    slots_.reserve(named + 1);
    index(*root_);
    // The slots were just emptied, so methods attached earlier, which methods_ still holds, are
    // bound again under the new numbers.
    for (const auto& [key, h] : methods_) bindSlot(key.first, key.second, &h);
    tabOrder_.clear();
    // Names the tree lacks are left out; a repeated name gives the last object indexed under it.
    for (auto& n : tabOrder)
        if (Object* o = find(n)) tabOrder_.push_back(o);
}

// Before adopt there are no names to find, so only an empty name is accepted then. A second
// handler for the same name and event replaces the first.
void Form::on(std::string_view objectName, EventKind kind, Handler h) {
    std::string key(objectName);
    if (root_ && key == root_->name()) key.clear();
    if (!key.empty() && !find(key))
        throw MisuseError("The form " + moduleName_ + " has no object named '" + key +
                          "' to attach a " + eventName(kind) + " method to");
    // A std::map keeps its elements in place as others are added, so the address bound below stays
    // good; a replacement is assigned into the same element.
    Handler& stored = methods_[{key, kind}];
    stored = std::move(h);
    bindSlot(key, kind, &stored);
}

const Handler* Form::method(const Object* target, EventKind kind) const {
    const auto k = static_cast<std::size_t>(kind);
    if (!target || target == root_.get()) return slots_[0][k];
    if (target->name().empty()) return nullptr;
    // An object of this form's tree has its entry; one added to the tree later (never
    // indexed) is found by its name, as every object is.
    if (target->form() == this && target->methodSlot() > 0)
        return slots_[static_cast<std::size_t>(target->methodSlot())][k];
    return methodNamed(target->name(), kind);
}

const Handler* Form::methodNamed(std::string_view name, EventKind kind) const {
    auto it = methods_.find(std::pair<std::string_view, EventKind>{name, kind});
    return it == methods_.end() ? nullptr : &it->second;
}

void Form::defineMethod(std::string name, Signature sig, CustomMethod fn) {
    custom_[std::move(name)] = Custom{std::move(sig), std::move(fn)};
}

bool Form::hasMethod(const std::string& name, const Signature*& sig) const {
    auto it = custom_.find(name);
    if (it == custom_.end()) return false;
    sig = &it->second.sig;
    return true;
}

Value Form::callMethod(const std::string& name, const std::vector<Value>& args) {
    auto it = custom_.find(name);
    if (it == custom_.end())
        throw MisuseError("The form " + moduleName_ + " has no method " + name);
    const Signature& s = it->second.sig;
    if (args.size() != s.params.size())
        throw MisuseError(describe(name, s) + " takes " + std::to_string(s.params.size()) +
                          " arguments, not " + std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
        ValueType t = typeOf(args[i]);
        // An empty value stands for a blank of any type.
        if (t != s.params[i] && t != ValueType::Void)
            throw MisuseError(describe(name, s) + ": argument " + std::to_string(i + 1) + " is " +
                              typeName(t) + ", not " + typeName(s.params[i]));
    }
    CustomMethod fn = it->second.fn;  // the method may close the form
    // Called from outside any event, the method still counts as running: a form it closes
    // keeps its methods until it returns.
    RunningOn running(*this);
    return fn(args);
}

bool Form::moveTo(Object& target) {
    return link_.moveFocus(*this, &target, CodeMove);
}
void Form::pushButton(Object& target) {
    link_.pushButton(*this, target);
}
void Form::action(int actionId) {
    link_.raiseAction(*this, actionId);
}

bool Form::fieldView() const {
    return focus_ && link_.fieldState(*focus_).view;
}

// Once on, edit mode stays on; a refusal leaves the flag as it was.
bool Form::edit() {
    if (closed_ || !link_.allowsEditMode()) return false;
    editMode_ = true;
    return true;
}

// Host::closeForm may free the form at once when no method runs on it, so a caller outside a
// method must not touch it afterwards without holding a shared pointer.
void Form::close() {
    link_.closeForm(*this);
}

// Closes nothing by itself: Host::runModal sees the value between inputs and stops waiting. A
// second value replaces one not yet taken.
void Form::formReturn(Value v) {
    returned_ = std::move(v);
}

std::optional<Value> Form::takeReturned() {
    auto v = std::move(returned_);
    // A moved-from optional still counts as holding a value; without the reset the next runModal
    // would return at once.
    returned_.reset();
    return v;
}

// ---- FormVar ----

FormVar::~FormVar() {
    if (opened_) close();
}

// Ownership is recorded only once openForm has returned, so after a failure the destructor closes
// nothing. The two exceptions caught here become false and an error message; others pass to the
// caller.
bool FormVar::open(std::string_view name) {
    opened_ = false;
    try {
        form_ = host_.openForm(name);
        opened_ = true;
        return true;
    } catch (const HostError& e) {
        // A missing module, a bad layout or picture, an open method that failed.
        host_.setErrorMessage(e.what());
        form_.reset();
        return false;
    } catch (const CannotShowError& e) {
        host_.setErrorMessage(e.what());
        form_.reset();
        return false;
    }
}

// With opened_ cleared, the destructor leaves the form open, though an explicit close() still
// closes it.
bool FormVar::attach(std::string_view title) {
    auto f = host_.formByTitle(title);
    form_ = f;
    opened_ = false;
    return f != nullptr;
}

void FormVar::declare(std::string name, Signature sig) {
    declared_[std::move(name)] = std::move(sig);
}

// The declaration must equal the form's own signature, result included, before the arguments are
// looked at; callMethod then checks those.
Value FormVar::call(const std::string& name, std::vector<Value> args) {
    auto d = declared_.find(name);
    if (d == declared_.end())
        throw MisuseError("The method " + name + " is not declared for this form variable");
    auto f = form_.lock();
    if (!f || f->isClosed()) throw MisuseError("Cannot call " + name + ": the form is not open");
    const Signature* actual = nullptr;
    if (!f->hasMethod(name, actual))
        throw MisuseError("The form " + f->moduleName() + " has no method " +
                          describe(name, d->second));
    if (!(*actual == d->second))
        throw MisuseError("The form " + f->moduleName() + " defines " + describe(name, *actual) +
                          ", declared as " + describe(name, d->second));
    return f->callMethod(name, args);
}

// Holding the form here keeps its value readable even if it closes during the wait. A value left
// before the wait starts ends it with no input read.
WaitResult FormVar::waitFor() {
    auto f = form_.lock();
    if (!f || f->isClosed()) throw MisuseError("Cannot wait: the form is not open");
    WaitResult r;
    r.input = host_.runModal(*f);
    // The value is asked for first, so a form that handed one over and then closed counts as
    // Returned, not Closed.
    if (auto v = f->takeReturned()) {
        r.end = WaitResult::End::Returned;
        r.value = std::move(*v);
    } else if (r.input.why != InputEnd::None) {
        r.end = WaitResult::End::InputEnded;
    }
    return r;
}

void FormVar::close() {
    if (auto f = form_.lock()) {
        if (!f->isClosed()) f->close();
    }
    form_.reset();
    opened_ = false;
}

bool FormVar::isOpen() const {
    auto f = form_.lock();
    return f && !f->isClosed();
}

// The pointer owns nothing: the host's form list keeps the form alive, so don't keep it past the
// form's closing.
Form* FormVar::form() const {
    auto f = form_.lock();
    return f && !f->isClosed() ? f.get() : nullptr;
}

}  // namespace daypick::host
