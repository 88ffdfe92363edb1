// What a backend sees of the host it serves: the forms to show, the status line, the mouse
// shape, whether and what to repaint, the editing state of a field, the open menu and box. The host
// hands it to its backend when it is built and takes it back when it goes (Backend::host()).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "changes.h"
#include "desktop_texts.h"
#include "field_state.h"
#include "input.h"
#include "overlay.h"

namespace daypick::host {

class Form;
class Object;

class HostView {
  public:
    // The open forms, from the bottom window to the top one.
    virtual const std::vector<std::shared_ptr<Form>>& forms() const = 0;
    virtual Form* activeForm() const = 0;
    virtual Form* formById(std::uint64_t id) const = 0;
    virtual const std::string& status() const = 0;
    virtual MouseShape mouseShape() const = 0;
    // Repaints wait while updates are held; the serial grows with every change.
    virtual bool screenHeld() const = 0;
    virtual std::uint64_t paintSerial() const = 0;
    // The caret, selection and field view of a field.
    virtual FieldState fieldState(const Object& field) const = 0;
    // What shows over the forms: the menu bar's state, and the message box on top (null while
    // none is open). Both change only through input the backend hands the host.
    virtual const MenuState& menuState() const = 0;
    virtual const BoxState* messageBox() const = 0;
    // The desktop's own texts (the menus, "Busy", the too-small notice) in the language of the
    // forms, as the host translated them when it last opened one.
    virtual const DesktopTexts& desktopTexts() const = 0;
    // For a backend that runs the input itself (the script backend): one input event now.
    virtual void process(const InputEvent& in) = 0;
    // Listeners beside the backend (the accessibility bridge), told every change after it.
    virtual void addListener(ChangeListener* l) = 0;
    virtual void removeListener(ChangeListener* l) = 0;

  protected:
    ~HostView() = default;
};

}  // namespace daypick::host
