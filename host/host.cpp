// The host's front: opening forms, closing them, the input loops.
#include "host.h"

#include <algorithm>

#include "host/host_text.h"
#include "host/install_dirs.h"
#include "host/mirror.h"
#include "parts/field_editor.h"
#include "parts/focus.h"
#include "parts/form_link.h"
#include "parts/form_set.h"
#include "parts/menu_bar.h"
#include "parts/message_boxes.h"
#include "parts/modules.h"
#include "parts/pointer.h"
#include "parts/routing.h"
#include "parts/screen.h"
#include "translate.h"

namespace daypick::host {

// The parts, each wired to the ones it works with; the form link is theirs too. Host's own
// members are exported, the parts it holds are not.
struct __attribute__((visibility("hidden"))) Host::Parts final : FormLink {
    Parts(Host& h)
        : modules(h.settings_.formPath),
          screen(h.backend_, h.trace),
          editor(screen),
          focus(editor, screen),
          routing(forms, focus, editor, screen, menus, h.backend_,
                  [&h](Form& f) { h.closeForm(f); }),
          pointer(forms, focus, routing, screen, h.settings_),
          menus(
              screen, texts.menus, [&h](int id) { return h.commandEnabled(id); },
              [this](int id) {
                  if (Form* f = forms.active()) routing.raiseMenu(*f, id, 0);
              }),
          boxes(screen, h.backend_,
                [this, &h] {
                    menus.close();
                    h.abandonPress();
                }),
          host(h) {}

    // FormLink.
    bool moveFocus(Form& f, Object* target, int reason) override {
        return focus.move(f, target, reason);
    }
    void pushButton(Form& f, Object& target) override { routing.pushButton(f, target); }
    void raiseAction(Form& f, int actionId) override { routing.raiseAction(f, actionId); }
    FieldState fieldState(const Object& field) const override { return editor.state(field); }
    bool allowsEditMode() const override { return host.backend_.allowsEditMode(); }
    void closeForm(Form& f) override { host.closeForm(f); }
    void tell(const Change& c) override { screen.tell(c); }
    void lastMethodReturned(Form& f) override { forms.lastMethodReturned(f); }

    Modules modules;
    Screen screen;
    FormSet forms;
    FieldEditor editor;
    FocusMoves focus;
    Routing routing;
    Pointer pointer;
    DesktopTexts texts = storedDesktopTexts();
    MenuBar menus;
    MessageBoxes boxes;
    Host& host;
};

Host::Host(Backend& backend) : backend_(backend), p_(std::make_unique<Parts>(*this)) {
    if (backend_.host_) throw MisuseError("The backend already serves another host");
    backend_.host_ = this;
    if (std::string installed = installedFormFolder(); !installed.empty())
        settings_.formPath.push_back(installed);
}

Host::~Host() {
    // Close what is still open; the methods go before the objects they refer to.
    p_->forms.closeAll();
    backend_.host_ = nullptr;
}

// ---- opening and closing ----

std::shared_ptr<Form> Host::openForm(std::string_view nameView) {
    std::string name(nameView);
    if (!isValidFormName(name))
        throw HostError(
            hostText(N_("'{name}' is not a form name: use letters, digits and underscore"),
                     {{"name", name}}));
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
    if (form->isClosed())
        throw HostError(
            hostText(N_("The form {name} closed itself while it opened"), {{"name", name}}));
    return form;
}

const ModuleInfo& Host::moduleFor(const std::string& name, std::string& dir) {
    const ModuleInfo* info = p_->modules.find(name, dir);
    if (!info)
        throw HostError(hostText(N_("The form {name} was not found on the form path ({path})"),
                                 {{"name", name}, {"path", p_->modules.pathText()}}));
    return *info;
}

// The form with a fresh copy of its layout and its module's methods attached.
std::shared_ptr<Form> Host::createForm(const std::string& name, const ModuleInfo& info,
                                       const std::string& dir) {
    Layout layout = p_->modules.layoutFor(info, dir);
    auto form = p_->forms.create(*this, *p_, name);
    form->adopt(std::move(layout.root), layout.title, layout.tabOrder);
    form->setCatalog(moduleCatalog(name, dir));
    // In the C locale every text is the stored one: no catalog is asked.
    if (messagesUntranslated()) {
        p_->texts = storedDesktopTexts();
    } else {
        translateTree(form->root(), form->catalog());
        p_->texts = translateDesktopTexts(desktopCatalog(dir));
    }
    // After the translation: a wider translated label has taken its room to the right first.
    p_->texts.rightToLeft = rightToLeft(settings_.rightToLeft);
    if (p_->texts.rightToLeft) mirrorTree(form->root());
    form->setMirrored(p_->texts.rightToLeft);
    try {
        form->setModule(info.factory(*form));
    } catch (...) {
        form->markClosed();
        p_->forms.closed(*form);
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
        routeEvent(ev);
    }
    if (f.isClosed()) return;
    Event ev(EventKind::Open, &f, &f.root());
    routeEvent(ev, [this, &f](Event&) {
        auto list = focusable(f);
        if (!list.empty()) p_->focus.move(f, list.front(), StartUpMove);
    });
}

void Host::closeForm(Form& f) {
    if (f.isClosed()) return;
    const bool wasActive = activeForm() == &f;
    f.markClosed();
    p_->pointer.forget(f);
    p_->editor.forget(f);
    tell({ChangeKind::FormClosed, f.id()});
    // Last: this frees the form unless a method runs on it.
    p_->forms.closed(f);
    if (Form* now = activeForm(); now && wasActive) tell({ChangeKind::ActiveForm, now->id()});
}

// ---- input ----

// One input event: to the message box while one is open, to the menu bar where it takes it;
// else keys go to the active form, the pointer to the form under it. Input the host queued
// meanwhile (a press let go of) follows at once.
void Host::process(const InputEvent& in) {
    if (p_->boxes.top()) {
        p_->boxes.input(in);
        return;
    }
    int holdsAtStart = p_->screen.holds();
    ++processing_;
    try {
        if (!p_->menus.input(in)) dispatch(in);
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
        p_->screen.releaseHolds(holdsAtStart);
        msgStop(p_->texts.errorTitle, e.what());
    } catch (...) {
        --processing_;
        // A programmer's misuse, or something the picker cannot be shown without: the caller's.
        p_->screen.releaseHolds(holdsAtStart);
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
                p_->routing.key(*f, in);
                p_->focus.helpAfterKey(*f, before);
            }
            break;
        case InputEvent::Type::Menu:
            p_->menus.close();
            if (Form* f = activeForm()) p_->routing.raiseMenu(*f, in.menu, 0);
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
            if (f) p_->pointer.handle(*f, in);
            break;
        }
    }
}

void Host::showBox(MsgKind kind, const std::string& title, const std::string& text) {
    if (!p_->boxes.run(kind, title, text)) endedInBox_ = true;
}

void Host::abandonPress() {
    Object* held = p_->pointer.captured();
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
    return p_->routing.takesMenu(*f, menuId);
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

// ---- what the parts know and do, from the front ----

void Host::registerModule(ModuleInfo info) {
    p_->modules.add(std::move(info));
}
std::size_t Host::loadedPlugins() const {
    return p_->modules.loadedPlugins();
}
const std::vector<std::shared_ptr<Form>>& Host::forms() const {
    return p_->forms.open();
}
Form* Host::activeForm() const {
    return p_->forms.active();
}
Form* Host::formById(std::uint64_t id) const {
    return p_->forms.byId(id);
}
std::shared_ptr<Form> Host::formByTitle(std::string_view title) const {
    return p_->forms.byTitle(title);
}
void Host::message(std::string text) {
    p_->screen.message(std::move(text));
}
const std::string& Host::status() const {
    return p_->screen.status();
}
const BoxState* Host::messageBox() const {
    return p_->boxes.top();
}
const MenuState& Host::menuState() const {
    return p_->menus.state();
}
const DesktopTexts& Host::desktopTexts() const {
    return p_->texts;
}
bool Host::openMenu(char letter) {
    return p_->menus.openByLetter(letter);
}
void Host::beep() {
    p_->screen.beep();
}
void Host::setMouseShape(MouseShape s) {
    p_->screen.setMouseShape(s);
}
MouseShape Host::mouseShape() const {
    return p_->screen.mouseShape();
}
void Host::delayScreenUpdates(bool hold) {
    p_->screen.hold(hold);
}
bool Host::screenHeld() const {
    return p_->screen.held();
}
void Host::invalidate() {
    p_->screen.invalidate();
}
void Host::tell(const Change& c) {
    p_->screen.tell(c);
}
void Host::addListener(ChangeListener* l) {
    p_->screen.addListener(l);
}
void Host::removeListener(ChangeListener* l) {
    p_->screen.removeListener(l);
}
std::uint64_t Host::paintSerial() const {
    return p_->screen.paintSerial();
}
Object* Host::hitTest(Form& f, int x, int y) const {
    return p_->pointer.hitTest(f, x, y);
}
std::vector<Object*> Host::focusable(Form& f) const {
    return p_->focus.focusable(f);
}
Object* Host::hovered() const {
    return p_->pointer.hovered();
}
Object* Host::captured() const {
    return p_->pointer.captured();
}
FieldState Host::fieldState(const Object& field) const {
    return p_->editor.state(field);
}
std::size_t Host::pendingForms() const {
    return p_->forms.closing();
}

}  // namespace daypick::host
