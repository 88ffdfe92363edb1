// The accessible types: a base with extents (Component) and a Node; a window; a button
// (Action); an entry (Text); a calendar (Table); a day cell (Action, TableCell).
#include "access/objects.h"

#include <algorithm>
#include <cstring>

namespace daypick::access {

namespace {

// GObject lays the parent instance first, so one pointer serves as both a DpAcc and an AtkObject.
// The node is held by pointer because GObject hands out zeroed memory and runs no C++
// constructors.
struct DpAcc {
    AtkObject parent;
    Node* node;
};
struct DpAccClass {
    AtkObjectClass parent_class;
};

// Declared ahead of the macro that defines it, since indexInParent checks a parent against this
// type.
GType dp_acc_get_type();
// The cast is unchecked: `o` must be a DpAcc or one of the types derived from it. They share its
// layout, and GObject's interface pointers are the instance itself, so this also takes an
// AtkAction or an AtkText.
Node& N(gpointer o) {
    return *reinterpret_cast<DpAcc*>(o)->node;
}

// ---- the base: children, states, extents ----

static void dp_acc_init(DpAcc* self) {
    // Runs when the instance is built, before the init of a derived type; finalize deletes the
    // node.
    self->node = new Node();
}
gint nChildren(AtkObject* o) {
    return static_cast<gint>(N(o).children.size());
}
// The caller owns the reference it gets; an index out of range gives null.
AtkObject* refChild(AtkObject* o, gint i) {
    const auto& ch = N(o).children;
    if (i < 0 || static_cast<std::size_t>(i) >= ch.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(ch[static_cast<std::size_t>(i)]));
}
gint indexInParent(AtkObject* o) {
    AtkObject* p = atk_object_get_parent(o);
    // A parent of a foreign type has no node to read, so it counts as no parent.
    if (!p || !G_TYPE_CHECK_INSTANCE_TYPE(p, dp_acc_get_type())) return -1;
    const auto& ch = N(p).children;
    auto it = std::find(ch.begin(), ch.end(), o);
    return it == ch.end() ? -1 : static_cast<gint>(it - ch.begin());
}
AtkStateSet* refStateSet(AtkObject* o) {
    AtkStateSet* set = atk_state_set_new();
    const Node& n = N(o);
    // Losing the owner is what marks an object as defunct, and then none of its stored states are
    // reported.
    if (!n.owner && n.kind != Kind::App) {  // the application stands for the process
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // State s is kept as bit s of a 64-bit mask, which bounds the loop; it starts at 1 because 0
    // is ATK's invalid state.
    for (int s = 1; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
        if (n.states & (std::uint64_t{1} << s))
            atk_state_set_add_state(set, static_cast<AtkStateType>(s));
    return set;
}
// Drops the one reference held on each child, then the node, then lets AtkObject release its own
// part. The derived types inherit this function, so it names ATK_TYPE_OBJECT rather than looking
// up the parent of the instance's class, which could lead back here.
void finalize(GObject* g) {
    Node* n = reinterpret_cast<DpAcc*>(g)->node;
    for (AtkObject* ch : n->children) g_object_unref(ch);
    delete n;
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(g);
}
static void dp_acc_class_init(DpAccClass* k) {
    AtkObjectClass* a = ATK_OBJECT_CLASS(k);
    a->get_n_children = nChildren;
    a->ref_child = refChild;
    a->get_index_in_parent = indexInParent;
    a->ref_state_set = refStateSet;
    G_OBJECT_CLASS(k)->finalize = finalize;
}

void getExtents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType) {
    Node& n = N(c);
    // The zeros are the answer when the owner has gone: an empty rectangle at the origin.
    int ex = 0, ey = 0, ew = 0, eh = 0;
    if (n.owner) n.owner->extents(n, ex, ey, ew, eh);
    *x = ex, *y = ey, *w = ew, *h = eh;
}
gboolean grabFocus(AtkComponent* c) {
    Node& n = N(c);
    return n.owner && n.owner->grabFocus(n);
}
void componentInit(AtkComponentIface* i) {
    i->get_extents = getExtents;
    i->grab_focus = grabFocus;
}

G_DEFINE_TYPE_WITH_CODE(DpAcc, dp_acc, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, componentInit))

// ---- the window: a marker interface whose signals the bridge forwards ----

typedef DpAcc DpWindow;
// G_DEFINE_TYPE takes the instance and class sizes from these names, so the aliases give the
// derived type DpAcc's layout and N works on it unchanged. The other types below do the same.
typedef DpAccClass DpWindowClass;
void windowInit(AtkWindowIface*) {}
static void dp_window_init(DpWindow*) {}
static void dp_window_class_init(DpWindowClass*) {}
G_DEFINE_TYPE_WITH_CODE(DpWindow, dp_window, dp_acc_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, windowInit))

// ---- buttons: one action ----

gint nActions(AtkAction* a) {
    // The count follows the owner's present answer, so the same button can have one action now and
    // none later.
    const Node& n = N(a);
    return n.owner && !n.actionName.empty() && n.owner->actionable(n) ? 1 : 0;
}
gboolean doAction(AtkAction* a, gint i) {
    Node& n = N(a);
    // The conditions of nActions are tested again here, because a caller may act on a count it
    // read before the object stopped being actionable.
    return i == 0 && n.owner && !n.actionName.empty() && n.owner->actionable(n) && n.owner->act(n);
}
const gchar* actionName(AtkAction* a, gint i) {
    // The string belongs to the node and lasts until the name is changed or the node is deleted.
    // It is given even while the object cannot be acted on.
    return i == 0 && !N(a).actionName.empty() ? N(a).actionName.c_str() : nullptr;
}
const gchar* keybinding(AtkAction* a, gint i) {
    return i == 0 && !N(a).keybinding.empty() ? N(a).keybinding.c_str() : nullptr;
}
void actionInit(AtkActionIface* i) {
    i->get_n_actions = nActions;
    i->do_action = doAction;
    i->get_name = actionName;
    i->get_keybinding = keybinding;
}
typedef DpAcc DpButton;
typedef DpAccClass DpButtonClass;
static void dp_button_init(DpButton*) {}
static void dp_button_class_init(DpButtonClass*) {}
G_DEFINE_TYPE_WITH_CODE(DpButton, dp_button, dp_acc_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, actionInit))

// ---- day cells: the action and their place in the table ----

AtkObject* cellTable(AtkTableCell* c) {
    // The table is a borrowed pointer in the node, so the caller is given a reference of its own;
    // retire clears it, and then the answer is null.
    AtkObject* t = N(c).table;
    return t ? ATK_OBJECT(g_object_ref(t)) : nullptr;
}
gboolean cellPosition(AtkTableCell* c, gint* row, gint* col) {
    *row = N(c).row;
    *col = N(c).col;
    return TRUE;
}
gint cellSpan(AtkTableCell*) {
    return 1;
}
// The column's weekday header; a reader asks for both kinds of header on every move, and the
// bridge lets go of what it is handed, so an empty array stands for no header, never null.
GPtrArray* cellHeaders(AtkTableCell* c) {
    // The free function gives back the reference taken for each header put in, so releasing the
    // array leaves the header's count as it was.
    GPtrArray* a = g_ptr_array_new_with_free_func(g_object_unref);
    Node& n = N(c);
    if (n.owner && n.table)
        if (AtkObject* h = n.owner->header(nodeOf(n.table), n.col))
            g_ptr_array_add(a, g_object_ref(h));
    return a;
}
// The row's week number, where the picker shows the weeks.
GPtrArray* cellRowHeaders(AtkTableCell* c) {
    GPtrArray* a = g_ptr_array_new_with_free_func(g_object_unref);
    Node& n = N(c);
    if (n.owner && n.table)
        if (AtkObject* h = n.owner->rowHeader(nodeOf(n.table), n.row))
            g_ptr_array_add(a, g_object_ref(h));
    return a;
}
void tableCellInit(AtkTableCellIface* i) {
    i->get_table = cellTable;
    i->get_position = cellPosition;
    i->get_column_span = cellSpan;
    i->get_row_span = cellSpan;
    i->get_column_header_cells = cellHeaders;
    i->get_row_header_cells = cellRowHeaders;
}
typedef DpAcc DpCell;
typedef DpAccClass DpCellClass;
static void dp_cell_init(DpCell*) {}
static void dp_cell_class_init(DpCellClass*) {}
// Derived from the button type, so a cell has the action interface as well as its place in the
// table.
G_DEFINE_TYPE_WITH_CODE(DpCell, dp_cell, dp_button_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, tableCellInit))

// ---- the calendar: six weeks of seven days under the weekday headers ----

constexpr int kRows = 6, kCols = 7;

AtkObject* tableRefAt(AtkTable* t, gint row, gint col) {
    Node& n = N(t);
    // The range is checked here, before the owner is asked. The owner may still have no cell at
    // that place, which also gives null.
    if (!n.owner || row < 0 || row >= kRows || col < 0 || col >= kCols) return nullptr;
    AtkObject* c = n.owner->cellAt(n, row, col);
    return c ? ATK_OBJECT(g_object_ref(c)) : nullptr;
}
gint tableRows(AtkTable*) {
    return kRows;
}
gint tableCols(AtkTable*) {
    return kCols;
}
// The children are the seven headers, then the cells row by row.
gint tableIndexAt(AtkTable*, gint row, gint col) {
    // Row 2, column 3 is child 7 + 2 * 7 + 3 = 24. The two functions below undo it: 24 - 7 = 17,
    // and 17 / 7 is row 2 with column 3 left over.
    return kCols + row * kCols + col;
}
gint tableColumnAt(AtkTable*, gint i) {
    return i < kCols ? i : (i - kCols) % kCols;
}
gint tableRowAt(AtkTable*, gint i) {
    // Indexes 0 to 6 are the weekday headers, which lie in no row of the table.
    return i < kCols ? -1 : (i - kCols) / kCols;
}
// Unlike tableRefAt, this hands out the header without adding a reference, as ATK expects of this
// call, and so does tableRowHeader.
AtkObject* tableColumnHeader(AtkTable* t, gint col) {
    Node& n = N(t);
    return n.owner && col >= 0 && col < kCols ? n.owner->header(n, col) : nullptr;
}
const gchar* tableColumnDescription(AtkTable* t, gint col) {
    AtkObject* h = tableColumnHeader(t, col);
    return h ? atk_object_get_name(h) : nullptr;
}
AtkObject* tableRowHeader(AtkTable* t, gint row) {
    Node& n = N(t);
    return n.owner && row >= 0 && row < kRows ? n.owner->rowHeader(n, row) : nullptr;
}
const gchar* tableRowDescription(AtkTable* t, gint row) {
    AtkObject* h = tableRowHeader(t, row);
    return h ? atk_object_get_name(h) : nullptr;
}
void tableInit(AtkTableIface* i) {
    i->ref_at = tableRefAt;
    i->get_n_rows = tableRows;
    i->get_n_columns = tableCols;
    i->get_index_at = tableIndexAt;
    i->get_column_at_index = tableColumnAt;
    i->get_row_at_index = tableRowAt;
    i->get_column_header = tableColumnHeader;
    i->get_column_description = tableColumnDescription;
    i->get_row_header = tableRowHeader;
    i->get_row_description = tableRowDescription;
}
typedef DpAcc DpTable;
typedef DpAccClass DpTableClass;
static void dp_table_init(DpTable*) {}
static void dp_table_class_init(DpTableClass*) {}
G_DEFINE_TYPE_WITH_CODE(DpTable, dp_table, dp_acc_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, tableInit))

// ---- the entry: its text by character, word and line, the caret, one run of attributes ----

const std::string& textOf(AtkText* t) {
    return N(t).text;
}
// Offsets in this interface count characters, not bytes: "é" is two bytes in UTF-8 and one
// character here.
gint charCount(AtkText* t) {
    return static_cast<gint>(g_utf8_strlen(textOf(t).c_str(), -1));
}
gchar* getText(AtkText* t, gint start, gint end) {
    const gint n = charCount(t);
    // A negative or too large end means the end of the text. It is settled before the start is
    // clamped to it, so a start past the end yields an empty string: in "12 May", 3 to -1 gives
    // "May" and 9 to -1 gives "". The caller frees the result.
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, end);
    return g_utf8_substring(textOf(t).c_str(), start, end);
}
gint caretOffset(AtkText* t) {
    return N(t).caret;
}
gunichar charAt(AtkText* t, gint off) {
    // The check keeps the pointer walk below inside the string. The 0 returned outside it is not a
    // space, so isBlankAt is false there.
    if (off < 0 || off >= charCount(t)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(textOf(t).c_str(), off));
}
bool isBlankAt(AtkText* t, gint off) {
    return g_unichar_isspace(charAt(t, off));
}
// The word at `off`: a run of non-blanks with the blanks after it (the next word's when `off`
// is on a blank).
void wordAt(AtkText* t, gint off, gint& start, gint& end) {
    // The offset one past the last character is allowed and finds the last word: in "12 May 2024",
    // offset 11 steps back to 7.
    const gint n = charCount(t);
    off = std::clamp(off, 0, n);
    start = off;
    while (start > 0 && !isBlankAt(t, start - 1) && !isBlankAt(t, start)) --start;
    // In "12 May 2024", offset 4 has stepped back to 3; the end then runs over "May" to 6 and over
    // the blank to 7. Offset 2 is a blank, so the start stays there and the first loop skips to
    // "May", giving 2 to 7.
    end = start;
    while (end < n && isBlankAt(t, end)) ++end;
    while (end < n && !isBlankAt(t, end)) ++end;
    while (end < n && isBlankAt(t, end)) ++end;
}
gchar* stringAt(AtkText* t, gint off, AtkTextGranularity g, gint* start, gint* end) {
    const gint n = charCount(t);
    switch (g) {
        case ATK_TEXT_GRANULARITY_CHAR:
            // Outside the text the result is an empty string with both offsets at the nearer end;
            // with six characters, offset 6 gives 6 and 6.
            if (off < 0 || off >= n) {
                *start = *end = off < 0 ? 0 : n;
                return g_strdup("");
            }
            *start = off;
            *end = off + 1;
            break;
        case ATK_TEXT_GRANULARITY_WORD:
            wordAt(t, off, *start, *end);
            break;
        default:  // one line, one sentence, one paragraph: a field holds one line
            *start = 0;
            *end = n;
            break;
    }
    return getText(t, *start, *end);
}
gchar* textAt(AtkText* t, gint off, AtkTextBoundary b, gint* start, gint* end) {
    // Serves the older boundary calls through stringAt. Word start and word end give the same run,
    // and boundaries other than character and word give the whole text.
    AtkTextGranularity g = b == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
                           : b == ATK_TEXT_BOUNDARY_WORD_START || b == ATK_TEXT_BOUNDARY_WORD_END
                               ? ATK_TEXT_GRANULARITY_WORD
                               : ATK_TEXT_GRANULARITY_LINE;
    return stringAt(t, off, g, start, end);
}
// One run over the whole text: a reader splits a line by runs, and an empty run reads as
// nothing.
AtkAttributeSet* runAttributes(AtkText* t, gint, gint* start, gint* end) {
    *start = 0;
    *end = charCount(t);
    // A null set is ATK's empty list: the run has bounds but no attributes.
    return nullptr;
}
// At most one selection: the whole value, as a field shows it after the focus arrives.
gint nSelections(AtkText* t) {
    return N(t).selEnd > N(t).selStart ? 1 : 0;
}
gchar* selection(AtkText* t, gint i, gint* start, gint* end) {
    const Node& n = N(t);
    // Without a selection both offsets are put at the caret, so the caller never reads them unset.
    if (i != 0 || n.selEnd <= n.selStart) {
        *start = *end = n.caret;
        return nullptr;
    }
    *start = n.selStart;
    *end = n.selEnd;
    return getText(t, n.selStart, n.selEnd);
}
void textInit(AtkTextIface* i) {
    i->get_text = getText;
    i->get_character_count = charCount;
    i->get_caret_offset = caretOffset;
    i->get_character_at_offset = charAt;
    i->get_string_at_offset = stringAt;
    i->get_text_at_offset = textAt;
    i->get_run_attributes = runAttributes;
    i->get_n_selections = nSelections;
    i->get_selection = selection;
}
typedef DpAcc DpEntry;
typedef DpAccClass DpEntryClass;
static void dp_entry_init(DpEntry*) {}
static void dp_entry_class_init(DpEntryClass*) {}
G_DEFINE_TYPE_WITH_CODE(DpEntry, dp_entry, dp_acc_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, textInit))

GType typeFor(Kind k) {
    // A kind not named here gets the base type, which has extents and focus but no action, text or
    // table.
    switch (k) {
        case Kind::Dialog:
        case Kind::Alert:
            return dp_window_get_type();
        case Kind::Button:
        case Kind::MenuItem:
        case Kind::Menu:
        case Kind::BoxOk:
            return dp_button_get_type();
        case Kind::Cell:
            return dp_cell_get_type();
        case Kind::Calendar:
            return dp_table_get_type();
        case Kind::Entry:
            return dp_entry_get_type();
        default:
            return dp_acc_get_type();
    }
}

}  // namespace

AtkObject* makeAccessible(Kind kind, AtkRole role, const std::string& name, AtkObject* parent,
                          Owner* owner) {
    // The new object carries one reference. Given a parent, that reference passes to the parent's
    // list and the pointer returned is borrowed; without one it is the caller's.
    auto* o = ATK_OBJECT(g_object_new(typeFor(kind), nullptr));
    atk_object_initialize(o, nullptr);
    o->role = role;
    Node& n = N(o);
    n.kind = kind;
    n.owner = owner;
    if (!name.empty()) atk_object_set_name(o, name.c_str());
    if (parent) {
        // The child takes a reference on its parent while the parent's list holds the child. This
        // cycle keeps both alive until retire or removeChild takes the child out of the list.
        atk_object_set_parent(o, parent);
        N(parent).children.push_back(o);  // the parent holds the one reference
    }
    return o;
}

Node& nodeOf(AtkObject* o) {
    return N(o);
}

void setState(AtkObject* o, AtkStateType s, bool on) {
    Node& n = N(o);
    const std::uint64_t bit = std::uint64_t{1} << s;
    // An unchanged state is not announced again. When it does change, the bit is stored before the
    // notice goes out, so a listener that reads the state set sees the new value.
    if (((n.states & bit) != 0) == on) return;
    n.states = on ? n.states | bit : n.states & ~bit;
    atk_object_notify_state_change(o, s, on);
}

bool hasState(AtkObject* o, AtkStateType s) {
    // Reads the stored bits alone: the defunct state that refStateSet reports for a retired object
    // is not among them.
    return (N(o).states & (std::uint64_t{1} << s)) != 0;
}

void setName(AtkObject* o, const std::string& name) {
    const char* was = atk_object_get_name(o);
    // ATK may hold no name at all, which counts as empty here, so setting "" on an unnamed object
    // announces nothing. setDescription does the same.
    if (name == (was ? was : "")) return;
    atk_object_set_name(o, name.c_str());
}

void setDescription(AtkObject* o, const std::string& description) {
    const char* was = atk_object_get_description(o);
    if (description == (was ? was : "")) return;
    atk_object_set_description(o, description.c_str());
}

void setText(AtkObject* o, const std::string& text, int caret) {
    Node& n = N(o);
    // A change is told as a removal of the whole old text and an insertion of the whole new one:
    // "May" to "June" emits a removal of 0, 3 and an insertion of 0, 4. An empty side is skipped.
    if (n.text != text) {
        const gint old = static_cast<gint>(g_utf8_strlen(n.text.c_str(), -1));
        // The node takes the new text before either signal, so the removed text has to be kept for
        // the first one.
        std::string was = n.text;
        n.text = text;
        if (old > 0) g_signal_emit_by_name(o, "text-remove::system", 0, old, was.c_str());
        const gint now = static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
        if (now > 0) g_signal_emit_by_name(o, "text-insert::system", 0, now, text.c_str());
    }
    // Comes last so that the caret is announced against the new text; it may move even when the
    // text is unchanged.
    setCaret(o, caret);
}

void setCaret(AtkObject* o, int caret) {
    Node& n = N(o);
    if (n.caret == caret) return;
    n.caret = caret;
    g_signal_emit_by_name(o, "text-caret-moved", caret);
}

void setSelection(AtkObject* o, int start, int end) {
    Node& n = N(o);
    // Empty and reversed ranges all become 0, 0, so going from one to another, say 4, 4 to 2, 2,
    // emits nothing.
    if (end <= start) start = end = 0;
    if (n.selStart == start && n.selEnd == end) return;
    n.selStart = start;
    n.selEnd = end;
    g_signal_emit_by_name(o, "text-selection-changed");
}

void addChild(AtkObject* parent, AtkObject* child) {
    Node& p = N(parent);
    // A child already listed, as makeAccessible leaves it, gets no second reference but is still
    // announced below. One that is not listed gets a reference for the list.
    if (std::find(p.children.begin(), p.children.end(), child) == p.children.end()) {
        g_object_ref(child);
        p.children.push_back(child);
    }
    atk_object_set_parent(child, parent);
    g_signal_emit_by_name(parent, "children-changed::add", static_cast<gint>(p.children.size() - 1),
                          child);
}

void removeChild(AtkObject* parent, AtkObject* child) {
    Node& p = N(parent);
    auto it = std::find(p.children.begin(), p.children.end(), child);
    if (it == p.children.end()) return;
    // The position is taken before the erase, since the signal reports where the child was.
    const auto at = static_cast<gint>(it - p.children.begin());
    p.children.erase(it);
    g_signal_emit_by_name(parent, "children-changed::remove", at, child);
    // Released after the signal, because this may be the last reference and listeners are handed
    // the child.
    g_object_unref(child);
}

void retire(AtkObject* o) {
    Node& n = N(o);
    // A cleared owner means the object was retired already, so a second call does nothing. An
    // object made without an owner returns here too, and its children are left alone.
    if (!n.owner) return;
    // Cut off before the notice, so a listener that asks for states gets defunct and the calls
    // above stop reaching the owner.
    n.owner = nullptr;
    n.object = nullptr;
    n.table = nullptr;
    atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE);
    // The children go first: each holds its parent, so holding them back would keep both.
    std::vector<AtkObject*> children;
    // The node's list is emptied first, so finalize cannot release the same children a second
    // time.
    children.swap(n.children);
    for (AtkObject* ch : children) {
        retire(ch);
        // Gives back the list's reference; a child that a reader still holds lives on as a defunct
        // object. The reference on `o` itself is left to its holder.
        g_object_unref(ch);
    }
}

}  // namespace daypick::access
