// The host's front: opening forms, closing them, the input loops.
#include "host.h"

#include <algorithm>

namespace daypick::host {

Host::Host(Backend& backend) : trace(screen_.trace), backend_(backend) {
    if (backend_.host_) throw MisuseError("The backend already serves another host");
    backend_.host_ = this;
    if (std::string beside = Modules::formDirBesideLibrary(); !beside.empty())
        settings_.formPath.push_back(beside);
#ifdef DAYPICK_DEFAULT_FORM_DIR
    settings_.formPath.push_back(DAYPICK_DEFAULT_FORM_DIR);
#endif
}

Host::~Host() {
    // Close what is still open; the methods go before the objects they refer to.
    forms_.closeAll();
    backend_.host_ = nullptr;
}

// ---- opening and closing ----

std::shared_ptr<Form> Host::openForm(std::string_view nameView) {
    std::string name(nameView);
    if (!isValidFormName(name))
        throw HostError("'" + name + "' is not a form name: use letters, digits and underscore");
    std::string dir;
    const ModuleInfo& info = moduleFor(name, dir);
    std::shared_ptr<Form> form = createForm(name, info, dir);
    tell({ChangeKind::FormOpened, form->id()});
    tell({ChangeKind::ActiveForm, form->id()});
    try {
        runOpenEvents(*form);
    } catch (...) {
        // A failed open leaves no half-open form behind to take the input.
        closeForm(*form);
        throw;
    }
    if (form->isClosed()) throw HostError("The form " + name + " closed itself while it opened");
    return form;
}

const ModuleInfo& Host::moduleFor(const std::string& name, std::string& dir) {
    const ModuleInfo* info = modules_.find(name, dir);
    if (!info)
        throw HostError("The form " + name + " was not found on the form path (" +
                        modules_.pathText() + ")");
    return *info;
}

// The form with a fresh copy of its layout and its module's methods attached.
std::shared_ptr<Form> Host::createForm(const std::string& name, const ModuleInfo& info,
                                       const std::string& dir) {
    Layout layout = modules_.layoutFor(info, dir);
    auto form = forms_.create(*this, name);
    form->adopt(std::move(layout.root), layout.title, layout.tabOrder);
    form->setCatalog(moduleCatalog(name, dir));
    translateTree(form->root(), form->catalog());
    try {
        form->setModule(info.factory(*form));
    } catch (...) {
        form->markClosed();
        forms_.closed(*form);
        throw;
    }
    return form;
}

// The objects' open events, then the form's own, whose built-in behaviour puts the focus on
// the first object that takes it.
void Host::runOpenEvents(Form& f) {
    RunningOn running(f);
    std::vector<Object*> order;
    std::function<void(Object&)> walk = [&](Object& o) {
        for (auto& ch : o.children()) {
            if (!ch->name().empty()) order.push_back(ch.get());
            walk(*ch);
        }
    };
    walk(f.root());
    for (Object* o : order) {
        if (f.isClosed()) return;
        Event ev(EventKind::Open, &f, o);
        route(ev);
    }
    if (f.isClosed()) return;
    Event ev(EventKind::Open, &f, &f.root());
    route(ev, [this, &f](Event&) {
        auto list = focusable(f);
        if (!list.empty()) moveFocus(f, list.front(), StartUpMove);
    });
}

void Host::closeForm(Form& f) {
    if (f.isClosed()) return;
    const bool wasActive = activeForm() == &f;
    f.markClosed();
    pointer_.forget(f);
    editor_.forget(f);
    tell({ChangeKind::FormClosed, f.id()});
    // Last: this frees the form unless a method runs on it.
    forms_.closed(f);
    if (Form* now = activeForm(); now && wasActive) tell({ChangeKind::ActiveForm, now->id()});
}

// ---- input ----

// One input event: to the message box while one is open, to the menu bar where it takes it;
// else keys go to the active form, the pointer to the form under it. Input the host queued
// meanwhile (a press let go of) follows at once.
void Host::process(const InputEvent& in) {
    if (boxes_.top()) {
        boxes_.input(in);
        return;
    }
    int holdsAtStart = screen_.holds();
    ++processing_;
    try {
        if (!menus_.input(in)) dispatch(in);
        if (processing_ == 1) {
            while (!queued_.empty()) {
                InputEvent next = queued_.front();
                queued_.pop_front();
                dispatch(next);
            }
        }
        --processing_;
    } catch (const HostError& e) {
        --processing_;
        // A method failed part-way: let go of its held updates and tell the user.
        screen_.releaseHolds(holdsAtStart);
        msgStop("Error", e.what());
    } catch (...) {
        --processing_;
        // A programmer's misuse, or something the picker cannot be shown without: the caller's.
        screen_.releaseHolds(holdsAtStart);
        throw;
    }
}

void Host::dispatch(const InputEvent& in) {
    switch (in.type) {
        case InputEvent::Type::Key:
            if (Form* f = activeForm()) {
                // The form stays alive through the key, even if the key closes it.
                RunningOn running(*f);
                const Object* before = f->focus();
                routing_.key(*f, in);
                focus_.helpAfterKey(*f, before);
            }
            break;
        case InputEvent::Type::Menu:
            menus_.close();
            if (Form* f = activeForm()) raiseMenu(*f, in.menu, 0);
            break;
        case InputEvent::Type::CloseWindow: {
            Form* f = formById(in.formId);
            if (!f) f = activeForm();
            if (f && f == activeForm())
                closeForm(*f);
            else if (f)
                beep();
            break;
        }
        default: {
            if (in.place != InputEvent::Place::Page) break;
            Form* f = formById(in.formId);
            if (!f) f = activeForm();
            if (f) pointer_.handle(*f, in);
            break;
        }
    }
}

void Host::showBox(MsgKind kind, const std::string& title, const std::string& text) {
    if (!boxes_.run(kind, title, text)) endedInBox_ = true;
}

void Host::abandonPress() {
    Object* held = pointer_.captured();
    if (!held || !held->form()) return;
    InputEvent up;
    up.type = InputEvent::Type::MouseUp;
    up.formId = held->form()->id();
    up.x = up.y = kNowhere;
    queued_.push_back(up);
}

// The Edit menu's commands act on the focused field, and the form's methods may refuse them
// (they run on a query that does nothing itself); File | Exit is always there.
bool Host::commandEnabled(int menuId) {
    Form* f = activeForm();
    if (!f) return false;
    if (menuId == MenuFileExit) return true;
    const Object* t = f->focus();
    if (!t || t->cls() != ObjClass::Field) return false;
    return routing_.takesMenu(*f, menuId);
}

bool Host::nextInput(InputEvent& in) {
    if (endedInBox_) {
        endedInBox_ = false;
        return false;
    }
    return backend_.nextInput(in);
}

InputEndInfo Host::inputEnd() const {
    if (const StopRequest* s = backend_.stop()) {
        InputEndInfo due = s->due();
        if (due.why != InputEnd::None) return due;
    }
    InputEndInfo why = backend_.inputEnd();
    if (why.why == InputEnd::None) why.why = InputEnd::Closed;
    return why;
}

bool Host::runOnce() {
    InputEvent in;
    if (!nextInput(in)) return false;
    process(in);
    return true;
}

InputEndInfo Host::run() {
    while (activeForm()) {
        if (!runOnce()) return inputEnd();
    }
    return {};
}

InputEndInfo Host::runModal(Form& f) {
    // The caller's Form& stays good while its form runs, even if it closes.
    RunningOn running(f);
    while (!f.isClosed() && !f.returned()) {
        InputEvent in;
        if (!nextInput(in)) return inputEnd();
        process(in);
    }
    return {};
}

}  // namespace daypick::host
