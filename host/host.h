// The form host: opens form modules by name, routes events (the form's pre-filter pass, then
// the target, then the built-in behaviour unless refused), moves the focus, edits fields, runs
// forms modally, and offers the status line, message boxes, mouse shapes and held updates.
// Everything runs on one thread, one event at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "event.h"
#include "form.h"
#include "input.h"
#include "layout.h"
#include "module.h"

namespace daypick::host {

struct HostSettings {
    std::vector<std::string> formPath;  // folders searched for NAME.so plug-ins
    bool failEditMode = false;          // makes every edit() fail (tests)
    int doubleClickMs = 500;
    int doubleClickTwips = 4 * 15;
};

class Host {
public:
    explicit Host(Backend& backend);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HostSettings& settings() { return settings_; }
    Backend& backend() { return backend_; }

    // Modules.
    void registerModule(ModuleInfo info);
    // How many plug-in files are loaded.
    std::size_t loadedPlugins() const { return plugins_.size(); }

    // Forms. openForm throws HostError (missing module, bad layout, a form that closed itself
    // while it opened); FormVar::open turns that into false and errorMessage(). A module
    // registered under a name that is no form name is a MisuseError.
    std::shared_ptr<Form> openForm(std::string_view name);
    const std::vector<std::shared_ptr<Form>>& forms() const { return forms_; }
    Form* activeForm() const;
    Form* formById(std::uint64_t id) const;
    std::shared_ptr<Form> formByTitle(std::string_view title) const;
    void closeForm(Form& f);
    const std::string& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::string m) { errorMessage_ = std::move(m); }

    // Input. process() handles one input event; runOnce() takes the next from the backend.
    // A method that fails with a HostError is reported to the user in a message box and the
    // input goes on; a MisuseError or CannotShowError leaves process() for the caller.
    void process(const InputEvent& in);
    bool runOnce();
    // Runs until no form is open (InputEnd::None) or input ends (the backend's reason).
    InputEndInfo run();
    // Runs until `f` has a returned value or is closed (InputEnd::None), or input ends first
    // (the backend's reason; a stop that is due counts before the backend's own word).
    InputEndInfo runModal(Form& f);
    // A script step for the script backend: a function run between input events.
    std::uint64_t addCall(std::function<void()> fn);

    // Services.
    void message(std::string text);
    const std::string& status() const { return status_; }
    void msgStop(const std::string& title, const std::string& text);
    void msgInfo(const std::string& title, const std::string& text);
    void beep();
    void setMouseShape(MouseShape s);
    MouseShape mouseShape() const { return mouseShape_; }
    void delayScreenUpdates(bool hold);
    bool screenHeld() const { return holds_ > 0; }
    // Something visible changed; the backend repaints when updates are not held.
    void invalidate();
    std::uint64_t paintSerial() const { return paintSerial_; }
    // A record of what the user was shown: "status: ...", "msgStop: title / text", "beep".
    std::function<void(const std::string&)> trace;

    // Routing: the form's pre-filter pass, then the target's own method, then `builtin`
    // unless the event's default was refused or already run.
    void route(Event& ev, std::function<void(Event&)> builtin = {});

    // Built-in behaviour, used by Form and by the routing.
    bool moveFocus(Form& f, Object* target, int reason);
    void pushButton(Form& f, Object& target);
    void raiseAction(Form& f, int actionId);
    void raiseMenu(Form& f, int menuId, long data);
    // The topmost shown named object under a point of the page, or the page/form.
    Object* hitTest(Form& f, int x, int y) const;
    // Fields and buttons that can take the focus now, in tab order.
    std::vector<Object*> focusable(Form& f) const;
    // The object the pointer is over (innermost of the hover chain), if any.
    Object* hovered() const { return hover_.empty() ? nullptr : hover_.back(); }
    Object* captured() const { return captured_; }

    // How many forms wait for release (closed while their methods ran).
    std::size_t pendingForms() const { return graveyard_.size(); }

private:
    friend class Form;
    void handleKey(Form& f, const InputEvent& in);
    void keyBuiltin(Form& f, Event& ev);
    void editKey(Object& field, Event& ev);
    void menuBuiltin(Form& f, Event& ev);
    void actionBuiltin(Form& f, Event& ev);
    void handleMouse(Form& f, const InputEvent& in);
    void updateHover(Form* f, int x, int y);
    bool tabMove(Form& f, bool back);
    bool arrowMove(Form& f, const std::string& vk);
    void forgetForm(Form& f);
    void flushGraveyard();
    void releaseHolds(int to);
    // Why the backend's input ended: a due stop first, else the backend's reason.
    InputEndInfo inputEnd() const;
    const ModuleInfo* findModule(const std::string& name, std::string& dir);

    Backend& backend_;
    HostSettings settings_;
    std::vector<std::shared_ptr<Form>> forms_;
    std::vector<std::shared_ptr<Form>> graveyard_;
    std::map<std::string, ModuleInfo> modules_;
    std::map<std::string, std::string> moduleDirs_;
    // Layouts read so far, by file: each open takes a copy of the stored tree.
    std::map<std::string, std::shared_ptr<const Layout>> layouts_;
    std::vector<void*> plugins_;
    std::uint64_t nextFormId_ = 1;
    std::string errorMessage_;
    std::string status_;
    MouseShape mouseShape_ = MouseShape::Arrow;
    int holds_ = 0;
    bool changedWhileHeld_ = false;
    std::uint64_t paintSerial_ = 0;
    int depth_ = 0;
    std::vector<Object*> hover_;
    Form* hoverForm_ = nullptr;
    Object* captured_ = nullptr;
    Form* capturedForm_ = nullptr;
    std::uint64_t lastDownMs_ = 0;
    int lastDownX_ = 0, lastDownY_ = 0;
    std::uint64_t lastDownForm_ = 0;
    bool haveLastDown_ = false;
    std::map<std::uint64_t, std::function<void()>> calls_;
    std::uint64_t nextCall_ = 1;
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
