// Routing: an event goes to the form's pre-filter pass, then to the target's own method, then
// to the built-in behaviour unless a method refused it. The built-in behaviours of keys,
// actions, menu commands and buttons live here too.
#pragma once
#include <functional>

#include "key_names.h"

namespace daypick::host {

class Event;
class Form;
class Host;
class Object;
struct InputEvent;

class Routing {
  public:
    explicit Routing(Host& host) : host_(host) {}
    Routing(const Routing&) = delete;
    Routing& operator=(const Routing&) = delete;

    void route(Event& ev, std::function<void(Event&)> builtin = {});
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
    void clipboardKey(Form& f, Key k, char letter, bool shift, bool ctrl);
    void actionBuiltin(Form& f, Event& e);
    void menuBuiltin(Form& f, Event& e);

    Host& host_;
};

}  // namespace daypick::host
