// The event record handed to every event method, and the constants the forms compare with.
#pragma once
#include <functional>
#include <string>

#include "key_names.h"

namespace daypick::host {

class Object;
class Form;

enum class EventKind {
    Open,
    Arrive,
    CanDepart,
    KeyPhysical,
    Action,
    MenuAction,
    MouseEnter,
    MouseExit,
    MouseDown,
    MouseUp,
    MouseRightUp,
    MouseDouble,
    PushButton,
};
const char* eventName(EventKind k);

// Reasons of a move.
enum MoveReason : int { StartUpMove = 1, UserMove = 2, CodeMove = 3 };
// Error codes a method may set.
enum ErrorCode : int { CannotDepart = 0x2105 };
// Action classes and ids.
enum ActionClass : int { EditAction = 1, MoveAction = 2, DataAction = 3 };
enum ActionId : int {
    EditCommitField = 1,
    EditToggleFieldView,
    EditEnterFieldView,
    EditExitFieldView,
    MoveNextField = 20,
    MovePreviousField,
};
ActionClass actionClassOf(int actionId);
// Menu command ids.
enum MenuId : int {
    MenuControlKeyMenu = 100,
    MenuEditCut,
    MenuEditCopy,
    MenuEditPaste,
    MenuEditDelete,
    MenuFileExit,
};

class Event {
  public:
    Event(EventKind kind, Form* form, Object* target) : kind_(kind), form_(form), target_(target) {}

    EventKind kind() const { return kind_; }
    Form* form() const { return form_; }
    // The object the event is aimed at (the form's own object when the form is the target).
    Object* getTarget() const { return target_; }
    // True while the form's method runs for an event aimed at one of its objects.
    bool isPreFilter() const { return preFilter_; }
    // A menu command asked about, not chosen (the menu shows it dimmed when the default is
    // disabled): a method that acts on a command itself does nothing for a query.
    bool isQuery() const { return query_; }
    void setQuery(bool q) { query_ = q; }

    // Runs the built-in behaviour now, once; later calls and the host's own call do nothing.
    void doDefault();
    // The built-in behaviour does not run (unless it already has).
    void disableDefault() { disabled_ = true; }
    bool defaultDisabled() const { return disabled_; }

    int errorCode() const { return errorCode_; }
    void setErrorCode(int code) { errorCode_ = code; }

    // Keys.
    const std::string& vChar() const { return vChar_; }
    void setVCharCode(std::string name) {
        key_ = keyFromName(name);
        vChar_ = std::move(name);
    }
    bool isAltKeyDown() const { return alt_; }
    bool isShiftKeyDown() const { return shift_; }
    bool isControlKeyDown() const { return ctrl_; }
    void setShiftKeyDown(bool down) { shift_ = down; }
    int charAnsiCode() const { return ch_; }
    // The character the key types, any of Unicode's (0 for none).
    char32_t typedChar() const { return cp_; }

    // Moves.
    int reason() const { return reason_; }

    // Actions and menus.
    int id() const { return id_; }
    int actionClass() const { return actionClassOf(id_); }
    long data() const { return data_; }

    // Mouse: position in page coordinates (twips).
    int x() const { return x_; }
    int y() const { return y_; }

    // The key that vChar() names (Key::Other for a name no key has), for the host's own
    // behaviour.
    Key key() const { return key_; }

    // Filled by the host. The name comes from the key table and fits the string's own buffer.
    void setKey(Key key, int ch, bool alt, bool shift, bool ctrl, char32_t cp = 0) {
        key_ = key;
        vChar_.assign(keyName(key));
        ch_ = ch;
        cp_ = cp;
        alt_ = alt;
        shift_ = shift;
        ctrl_ = ctrl;
    }
    void setReason(int r) { reason_ = r; }
    void setId(int id, long data = 0) {
        id_ = id;
        data_ = data;
    }
    void setPoint(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void setPreFilter(bool p) { preFilter_ = p; }
    void setBuiltin(std::function<void(Event&)> b) { builtin_ = std::move(b); }

  private:
    EventKind kind_;
    Form* form_;
    Object* target_;
    bool preFilter_ = false;
    bool query_ = false;
    bool disabled_ = false;
    bool done_ = false;
    int errorCode_ = 0;
    std::string vChar_;
    Key key_ = Key::Other;
    int ch_ = 0;
    char32_t cp_ = 0;
    bool alt_ = false, shift_ = false, ctrl_ = false;
    int reason_ = 0;
    int id_ = 0;
    long data_ = 0;
    int x_ = 0, y_ = 0;
    std::function<void(Event&)> builtin_;
};

using Handler = std::function<void(Event&)>;

}  // namespace daypick::host
