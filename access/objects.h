// The accessible objects a reader sees: one small AtkObject type per kind of object (a plain
// object with extents, a window, a button, an entry with text, a calendar with its table, a
// day cell), each holding a Node that says what it stands for. The Node's owner (the bridge's
// tree) answers what needs the host: where it shows, its action, a focus grab, the table's cells.
#pragma once
#include <atk/atk.h>

#include <cstdint>
#include <string>
#include <vector>

namespace daypick::host {
class Object;
}

namespace daypick::access {

enum class Kind {
    App,
    Dialog,
    Alert,
    Label,
    Entry,
    Calendar,
    Header,
    Cell,
    Button,
    Caption,
    StatusBar,
    MenuBar,
    Menu,
    MenuItem,
    BoxOk
};

struct Node;

// What the accessibles ask of their tree.
class Owner {
  public:
    virtual bool extents(const Node& n, int& x, int& y, int& w, int& h) = 0;
    // Whether the action can be done now (a shown button, a cell with a day): a reader is told
    // of no action otherwise, since the bridge answers a call before the action runs.
    virtual bool actionable(const Node& n) = 0;
    virtual bool act(const Node& n) = 0;
    virtual bool grabFocus(const Node& n) = 0;
    virtual AtkObject* cellAt(const Node& table, int row, int col) = 0;
    virtual AtkObject* header(const Node& table, int col) = 0;
    // The row's header (its week number) while it shows, else null.
    virtual AtkObject* rowHeader(const Node& table, int row) = 0;

  protected:
    ~Owner() = default;
};

struct Node {
    Kind kind = Kind::Label;
    Owner* owner = nullptr;  // null once the object has gone from the screen
    std::uint64_t formId = 0;
    const host::Object* object = nullptr;
    std::vector<AtkObject*> children;  // references held
    std::uint64_t states = 0;          // one bit per AtkStateType
    std::string text;                  // an entry's text
    int caret = 0;                     // an entry's caret, in characters
    int selStart = 0, selEnd = 0;      // an entry's selection, in characters (none: equal)
    std::string actionName, keybinding;
    int row = -1, col = -1;  // a cell's place in its table; a menu's and its item's index
    AtkObject* table = nullptr;
};

// A new accessible of the kind's type with its role and name; `parent` (may be null) takes it
// as its last child.
AtkObject* makeAccessible(Kind kind, AtkRole role, const std::string& name, AtkObject* parent,
                          Owner* owner);
Node& nodeOf(AtkObject* o);

// Changes that tell the reader: a state, the name, an entry's text (text-changed), a child
// added or removed.
void setState(AtkObject* o, AtkStateType s, bool on);
bool hasState(AtkObject* o, AtkStateType s);
void setName(AtkObject* o, const std::string& name);
void setDescription(AtkObject* o, const std::string& description);
void setText(AtkObject* o, const std::string& text, int caret);
void setCaret(AtkObject* o, int caret);
// An entry's selection [start, end) in characters; an empty one is none.
void setSelection(AtkObject* o, int start, int end);
void addChild(AtkObject* parent, AtkObject* child);
void removeChild(AtkObject* parent, AtkObject* child);
// The object and all it holds leave the screen: defunct, no owner, children let go.
void retire(AtkObject* o);

}  // namespace daypick::access
