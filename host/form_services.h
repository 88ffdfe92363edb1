// What a form sees of the host it runs on, as a backend sees HostView: the status line,
// message boxes, the beep, the mouse shape, held screen updates, and the opening, waiting on
// and closing of other forms (FormVar). Form::host() hands it to a form's methods.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "field_state.h"
#include "outcome.h"
#include "overlay.h"

namespace daypick::host {

class Form;
class Object;

class FormServices {
  public:
    // The status line.
    virtual void message(std::string text) = 0;
    virtual const std::string& status() const = 0;
    // A message box; returns when the user has dismissed it.
    virtual void msgStop(const std::string& title, const std::string& text) = 0;
    virtual void msgInfo(const std::string& title, const std::string& text) = 0;
    virtual void beep() = 0;
    virtual void setMouseShape(MouseShape s) = 0;
    // Holds (or lets go of) the screen's updates; holds nest (see ScreenUpdateHold).
    virtual void delayScreenUpdates(bool hold) = 0;
    // The caret, selection and field view of a field.
    virtual FieldState fieldState(const Object& field) const = 0;

    // Other forms, for FormVar: openForm throws HostError (missing module, bad layout, a
    // form that closed itself while it opened).
    virtual std::shared_ptr<Form> openForm(std::string_view name) = 0;
    virtual std::shared_ptr<Form> formByTitle(std::string_view title) const = 0;
    virtual void closeForm(Form& f) = 0;
    // Runs until `f` has a returned value or is closed, or input ends first (and why).
    virtual InputEndInfo runModal(Form& f) = 0;
    virtual const std::string& errorMessage() const = 0;
    virtual void setErrorMessage(std::string m) = 0;

  protected:
    ~FormServices() = default;
};

// Holds screen updates on construction, lets go on destruction (also when an exception leaves
// the scope).
class ScreenUpdateHold {
  public:
    explicit ScreenUpdateHold(FormServices& h) : h_(h) { h_.delayScreenUpdates(true); }
    ~ScreenUpdateHold() { h_.delayScreenUpdates(false); }
    ScreenUpdateHold(const ScreenUpdateHold&) = delete;
    ScreenUpdateHold& operator=(const ScreenUpdateHold&) = delete;

  private:
    FormServices& h_;
};

}  // namespace daypick::host
