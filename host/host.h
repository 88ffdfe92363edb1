// The form host: opens form modules by name, routes events (the form's pre-filter pass, then
// the target, then the built-in behaviour unless refused), moves the focus, edits fields, runs
// forms modally, and offers the status line, message boxes, mouse shapes and held updates.
// Everything runs on one thread, one event at a time.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "event.h"
#include "field_editor.h"
#include "focus.h"
#include "form.h"
#include "form_set.h"
#include "host_view.h"
#include "input.h"
#include "layout.h"
#include "menu_bar.h"
#include "message_boxes.h"
#include "module.h"
#include "modules.h"
#include "pointer.h"
#include "routing.h"
#include "screen.h"

namespace daypick::host {

struct HostSettings {
    std::vector<std::string> formPath;  // folders searched for NAME.so plug-ins
    int doubleClickMs = 500;
    int doubleClickTwips = 4 * 15;
};

// The front of the host: the forms and the backends talk to it; it hands each concern to the
// part that owns it (modules, open forms, routing, focus moves, field editing, the pointer,
// the screen).
class Host final : public HostView {
  public:
    // Connects the backend to this host (Backend::host()) until the host goes.
    explicit Host(Backend& backend);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HostSettings& settings() { return settings_; }
    const HostSettings& settings() const { return settings_; }
    Backend& backend() { return backend_; }

    // Modules.
    void registerModule(ModuleInfo info) { modules_.add(std::move(info)); }
    // How many plug-in files are loaded.
    std::size_t loadedPlugins() const { return modules_.loadedPlugins(); }

    // Forms. openForm throws HostError (missing module, bad layout, a form that closed itself
    // while it opened); FormVar::open turns that into false and errorMessage(). A module
    // registered under a name that is no form name is a MisuseError.
    std::shared_ptr<Form> openForm(std::string_view name);
    const std::vector<std::shared_ptr<Form>>& forms() const override { return forms_.open(); }
    Form* activeForm() const override { return forms_.active(); }
    Form* formById(std::uint64_t id) const override { return forms_.byId(id); }
    std::shared_ptr<Form> formByTitle(std::string_view title) const {
        return forms_.byTitle(title);
    }
    void closeForm(Form& f);
    const std::string& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::string m) { errorMessage_ = std::move(m); }

    // Input. process() handles one input event; runOnce() takes the next from the backend.
    // A method that fails with a HostError is reported to the user in a message box and the
    // input goes on; a MisuseError or CannotShowError leaves process() for the caller.
    void process(const InputEvent& in) override;
    bool runOnce();
    // Runs until no form is open (InputEnd::None) or input ends (the backend's reason).
    InputEndInfo run();
    // Runs until `f` has a returned value or is closed (InputEnd::None), or input ends first
    // (the backend's reason; a stop that is due counts before the backend's own word).
    InputEndInfo runModal(Form& f);

    // Services.
    void message(std::string text) { screen_.message(std::move(text)); }
    const std::string& status() const override { return screen_.status(); }
    // A message box; returns when the user has dismissed it (or input ended meanwhile: the
    // host's loop then ends with the backend's reason).
    void msgStop(const std::string& title, const std::string& text) {
        showBox(MsgKind::Stop, title, text);
    }
    void msgInfo(const std::string& title, const std::string& text) {
        showBox(MsgKind::Info, title, text);
    }
    const BoxState* messageBox() const override { return boxes_.top(); }
    const MenuState& menuState() const override { return menus_.state(); }
    // The menu that Alt and this letter open; false when none has it.
    bool openMenu(char letter) { return menus_.openByLetter(letter); }
    void beep() { screen_.beep(); }
    void setMouseShape(MouseShape s) { screen_.setMouseShape(s); }
    MouseShape mouseShape() const override { return screen_.mouseShape(); }
    void delayScreenUpdates(bool hold) { screen_.hold(hold); }
    bool screenHeld() const override { return screen_.held(); }
    // Something visible changed; the backend repaints when updates are not held.
    void invalidate() { screen_.invalidate(); }
    // What changed, told to the backend, then to the listeners (see changes.h).
    void tell(const Change& c) { screen_.tell(c); }
    void addListener(ChangeListener* l) override { screen_.addListener(l); }
    void removeListener(ChangeListener* l) override { screen_.removeListener(l); }
    std::uint64_t paintSerial() const override { return screen_.paintSerial(); }
    // A record of what the user was shown: "status: ...", "msgStop: title / text", "beep".
    std::function<void(const std::string&)>& trace;

    // Routing: the form's pre-filter pass, then the target's own method, then `builtin`
    // unless the event's default was refused or already run.
    void route(Event& ev, std::function<void(Event&)> builtin = {}) {
        routing_.route(ev, std::move(builtin));
    }

    // Built-in behaviour, used by Form and by the routing.
    bool moveFocus(Form& f, Object* target, int reason) { return focus_.move(f, target, reason); }
    void pushButton(Form& f, Object& target) { routing_.pushButton(f, target); }
    void raiseAction(Form& f, int actionId) { routing_.raiseAction(f, actionId); }
    void raiseMenu(Form& f, int menuId, long data) { routing_.raiseMenu(f, menuId, data); }
    // The topmost shown named object under a point of the page, or the page/form.
    Object* hitTest(Form& f, int x, int y) const { return pointer_.hitTest(f, x, y); }
    // Fields and buttons that can take the focus now, in tab order.
    std::vector<Object*> focusable(Form& f) const { return focus_.focusable(f); }
    // The object the pointer is over (innermost of the hover chain), if any.
    Object* hovered() const { return pointer_.hovered(); }
    Object* captured() const { return pointer_.captured(); }
    // The caret, selection and field view of a field (all off unless it is being edited).
    FieldState fieldState(const Object& field) const override { return editor_.state(field); }

    // How many closed forms wait for the methods running on them to return.
    std::size_t pendingForms() const { return forms_.closing(); }

    // The parts, for each other.
    FormSet& formSet() { return forms_; }
    FieldEditor& editor() { return editor_; }
    FocusMoves& focusMoves() { return focus_; }

  private:
    // Why the backend's input ended: a due stop first, else the backend's reason.
    InputEndInfo inputEnd() const;
    // The next input from the backend; false when it ended (also inside a message box).
    bool nextInput(InputEvent& in);
    void dispatch(const InputEvent& in);
    void showBox(MsgKind kind, const std::string& title, const std::string& text);
    // Whether the active form takes a menu command now (its methods may refuse it).
    bool commandEnabled(int menuId);
    // A press whose release will not reach its form (a box took the pointer) is let go of.
    void abandonPress();
    // The steps of openForm.
    const ModuleInfo& moduleFor(const std::string& name, std::string& dir);
    std::shared_ptr<Form> createForm(const std::string& name, const ModuleInfo& info,
                                     const std::string& dir);
    void runOpenEvents(Form& f);

    Backend& backend_;
    HostSettings settings_;
    Modules modules_{settings_.formPath};
    Screen screen_{backend_};
    FormSet forms_;
    Routing routing_{*this};
    FocusMoves focus_{*this};
    FieldEditor editor_{screen_};
    Pointer pointer_{*this};
    MenuBar menus_{screen_, [this](int id) { return commandEnabled(id); },
                   [this](int id) {
                       if (Form* f = activeForm()) routing_.raiseMenu(*f, id, 0);
                   }};
    MessageBoxes boxes_{screen_, backend_, [this] {
                            menus_.close();
                            abandonPress();
                        }};
    std::deque<InputEvent> queued_;  // input of the host's own, taken after the event in hand
    int processing_ = 0;
    bool endedInBox_ = false;
    std::string errorMessage_;
};

// Routes held screen updates: holds on construction, lets go on destruction (also when
// an exception leaves the scope).
class ScreenUpdateHold {
  public:
    explicit ScreenUpdateHold(Host& h) : h_(h) { h_.delayScreenUpdates(true); }
    ~ScreenUpdateHold() { h_.delayScreenUpdates(false); }
    ScreenUpdateHold(const ScreenUpdateHold&) = delete;
    ScreenUpdateHold& operator=(const ScreenUpdateHold&) = delete;

  private:
    Host& h_;
};

}  // namespace daypick::host
