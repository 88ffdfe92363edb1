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
#include "form.h"
#include "form_services.h"
#include "host_view.h"
#include "input.h"
#include "layout.h"
#include "module.h"
#include "settings.h"

namespace daypick::host {

// The front of the host: the program, the forms (FormServices) and the backend (HostView) talk
// to it; each concern is the part's that owns it (modules, open forms, routing, focus moves,
// field editing, the pointer, the screen, the menu bar, message boxes), wired to the parts it
// works with when the host is made and kept out of this header.
class Host final : public HostView, public FormServices {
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
    void registerModule(ModuleInfo info);
    // How many plug-in files are loaded.
    std::size_t loadedPlugins() const;

    // Forms. openForm throws HostError (missing module, bad layout, a form that closed itself
    // while it opened); FormVar::open turns that into false and errorMessage(). A module
    // registered under a name that is no form name is a MisuseError.
    std::shared_ptr<Form> openForm(std::string_view name) override;
    const std::vector<std::shared_ptr<Form>>& forms() const override;
    Form* activeForm() const override;
    Form* formById(std::uint64_t id) const override;
    std::shared_ptr<Form> formByTitle(std::string_view title) const override;
    void closeForm(Form& f) override;
    const std::string& errorMessage() const override { return errorMessage_; }
    void setErrorMessage(std::string m) override { errorMessage_ = std::move(m); }

    // Input. process() handles one input event; runOnce() takes the next from the backend.
    // A method that fails with a HostError is reported to the user in a message box and the
    // input goes on; a MisuseError or CannotShowError leaves process() for the caller.
    void process(const InputEvent& in) override;
    bool runOnce();
    // Runs until no form is open (InputEnd::None) or input ends (the backend's reason).
    InputEndInfo run();
    // Runs until `f` has a returned value or is closed (InputEnd::None), or input ends first
    // (the backend's reason; a stop that is due counts before the backend's own word).
    InputEndInfo runModal(Form& f) override;

    // Services.
    void message(std::string text) override;
    const std::string& status() const override;
    // A message box; returns when the user has dismissed it (or input ended meanwhile: the
    // host's loop then ends with the backend's reason).
    void msgStop(const std::string& title, const std::string& text) override {
        showBox(MsgKind::Stop, title, text);
    }
    void msgInfo(const std::string& title, const std::string& text) override {
        showBox(MsgKind::Info, title, text);
    }
    const BoxState* messageBox() const override;
    const MenuState& menuState() const override;
    const DesktopTexts& desktopTexts() const override;
    // The menu that Alt and this letter open; false when none has it.
    bool openMenu(char letter);
    void beep() override;
    void setMouseShape(MouseShape s) override;
    MouseShape mouseShape() const override;
    void delayScreenUpdates(bool hold) override;
    bool screenHeld() const override;
    // Something visible changed; the backend repaints when updates are not held.
    void invalidate();
    // What changed, told to the backend, then to the listeners (see changes.h).
    void tell(const Change& c);
    void addListener(ChangeListener* l) override;
    void removeListener(ChangeListener* l) override;
    std::uint64_t paintSerial() const override;
    // A record of what the user was shown: "status: ...", "msgStop: title / text", "beep".
    std::function<void(const std::string&)> trace;

    // What the parts know, for a look from outside (tests, the soak, a backend's hit test).
    // The topmost shown named object under a point of the page, or the page/form.
    Object* hitTest(Form& f, int x, int y) const;
    // Fields and buttons that can take the focus now, in tab order.
    std::vector<Object*> focusable(Form& f) const;
    // The object the pointer is over (innermost of the hover chain), if any.
    Object* hovered() const;
    Object* captured() const;
    // The caret, selection and field view of a field (all off unless it is being edited).
    FieldState fieldState(const Object& field) const override;
    // How many closed forms wait for the methods running on them to return.
    std::size_t pendingForms() const;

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

    struct Parts;
    Backend& backend_;
    HostSettings settings_;
    std::unique_ptr<Parts> p_;
    std::deque<InputEvent> queued_;  // input of the host's own, taken after the event in hand
    int processing_ = 0;
    bool endedInBox_ = false;
    std::string errorMessage_;
};

}  // namespace daypick::host
