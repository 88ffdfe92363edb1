// Routing: an event goes to the form's pre-filter pass, then to the target's own method, then
// to the built-in behaviour unless a method refused it. The built-in behaviours of keys,
// actions, menu commands and buttons live here too.
#pragma once
#include <functional>

#include "host/key_names.h"

namespace daypick::host {

class Backend;
class Event;
class FieldEditor;
class FocusMoves;
class Form;
class FormSet;
class MenuBar;
class Object;
class Screen;
struct InputEvent;

// One event through the form: its pre-filter pass, the target's own method, then `builtin`
// unless a method refused it or ran it already.
void routeEvent(Event& ev, std::function<void(Event&)> builtin = {});

class Routing {
  public:
    // `close` closes a form the way the host does (Escape, File | Exit).
    Routing(FormSet& forms, FocusMoves& focus, FieldEditor& editor, Screen& screen, MenuBar& menus,
            Backend& clipboard, std::function<void(Form&)> close)
        : forms_(forms),
          focus_(focus),
          editor_(editor),
          screen_(screen),
          menus_(menus),
          clipboard_(clipboard),
          close_(std::move(close)) {}
    Routing(const Routing&) = delete;
    Routing& operator=(const Routing&) = delete;

    // A key for the form: to the focused object (or the form), then the menu-key event for
    // an Alt+letter.
    void key(Form& f, const InputEvent& in);
    void raiseAction(Form& f, int actionId);
    void raiseMenu(Form& f, int menuId, long data);
    // Whether the form's methods let a menu command run now: they see it as a query
    // (Event::isQuery), and its built-in behaviour never runs.
    bool takesMenu(Form& f, int menuId);
    void pushButton(Form& f, Object& target);

  private:
    void keyBuiltin(Form& f, Event& e);
    void clipboardKey(Form& f, Key k, bool shift, bool ctrl);
    void actionBuiltin(Form& f, Event& e);
    void menuBuiltin(Form& f, Event& e);

    FormSet& forms_;
    FocusMoves& focus_;
    FieldEditor& editor_;
    Screen& screen_;
    MenuBar& menus_;
    Backend& clipboard_;
    std::function<void(Form&)> close_;
};

}  // namespace daypick::host
