// What a form asks of the host's parts for its own operations (moveTo, pushButton, action,
// fieldView, edit, close), what it tells them (a change of its objects), and the end of its
// last running method. The host's parts implement it; a form holds it from its creation.
#pragma once
#include "host/changes.h"
#include "host/field_state.h"

namespace daypick::host {

class Form;
class Object;

class FormLink {
  public:
    virtual bool moveFocus(Form& f, Object* target, int reason) = 0;
    virtual void pushButton(Form& f, Object& target) = 0;
    virtual void raiseAction(Form& f, int actionId) = 0;
    virtual FieldState fieldState(const Object& field) const = 0;
    virtual bool allowsEditMode() const = 0;
    virtual void closeForm(Form& f) = 0;
    virtual void tell(const Change& c) = 0;
    // The last method running on a closed form returned: it may be freed.
    virtual void lastMethodReturned(Form& f) = 0;

  protected:
    ~FormLink() = default;
};

}  // namespace daypick::host
