// What the host shows over the forms, as a reader sees it: the menu bar (its menus, their
// items, the highlighted one focused) and the message box, an alert with its text and OK.
#include "access/tree.h"
#include "host/form.h"

namespace daypick::access {

namespace {

// Keeps the accessibles of the menu bar and the message box in step with the host. buildMenus
// makes a form's menus and items with fixed names and indices, and syncMenus later compares the
// host's menu state with them and signals the differences. The message box is built anew by
// openBox and retired by closeBox, which hand the active state and the focus over between form and
// alert. A reader's click goes the other way, through clickOverlay, as input queued for the host.
constexpr std::uint64_t bit(AtkStateType s) {
    return std::uint64_t{1} << s;
}
constexpr std::uint64_t kShown = bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING) |
                                 bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE);

// Brings the bits in `mask` to their value in `want` and leaves the others alone; a bit set in
// `want` but not in `mask` has no effect. Only bits that differ reach setState.
void states(AtkObject* a, std::uint64_t want, std::uint64_t mask) {
    for (int s = 1; s < ATK_STATE_LAST_DEFINED && s < 64; ++s) {
        const std::uint64_t b = std::uint64_t{1} << s;
        if ((mask & b) && (nodeOf(a).states & b) != (want & b))
            setState(a, static_cast<AtkStateType>(s), want & b);
    }
}

}  // namespace

// Fills fa.menus and fa.items in parallel, so that items[m] belongs to menus[m]; syncMenus indexes
// both with the same m. It appends, so it is meant to run once per form.
void Tree::buildMenus(FormAcc& fa) {
    fa.menuBar = makeAccessible(Kind::MenuBar, ATK_ROLE_MENU_BAR, "", fa.dialog, this);
    // Written straight into the Node, without a signal: the object is new and has no earlier state
    // to change from.
    nodeOf(fa.menuBar).states = kShown;
    const auto& menus = link_.view->desktopTexts().menus;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        AtkObject* menu =
            makeAccessible(Kind::Menu, ATK_ROLE_MENU, menus[m].title, fa.menuBar, this);
        Node& n = nodeOf(menu);
        n.formId = fa.id;
        n.row = static_cast<int>(m);
        n.actionName = "click";
        // A byte index into the title: "File" with 0 gives "<Alt>f". An index out of range leaves
        // the menu without a key binding. The cast to unsigned char keeps std::tolower defined for
        // bytes above 127.
        const int u = menus[m].underline;
        if (u >= 0 && static_cast<std::size_t>(u) < menus[m].title.size())
            n.keybinding =
                "<Alt>" + std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(
                                             menus[m].title[static_cast<std::size_t>(u)]))));
        n.states = kShown | bit(ATK_STATE_SELECTABLE);
        fa.menus.push_back(menu);
        fa.items.emplace_back();
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            AtkObject* item = makeAccessible(Kind::MenuItem, ATK_ROLE_MENU_ITEM,
                                             menus[m].items[i].text, menu, this);
            Node& in = nodeOf(item);
            in.formId = fa.id;
            in.row = static_cast<int>(m);
            in.col = static_cast<int>(i);
            in.actionName = "click";
            in.keybinding = menus[m].items[i].shortcut;
            // Items start neither visible nor enabled, as in a closed menu; syncMenus adds those
            // bits when the menu opens.
            in.states = bit(ATK_STATE_SELECTABLE);
            fa.items.back().push_back(item);
        }
    }
}

// The menus of the active form's window follow the host's menu bar; the highlighted item of
// the open menu has the focus, and the form's focus is told again when the menu closes.
void Tree::syncMenus() {
    const host::MenuState& st = link_.view->menuState();
    AtkObject* focus = nullptr;
    for (auto& fa : forms_) {
        // The host has one menu state, so it is applied to the active form alone; the menus of the
        // others are brought to closed.
        const bool active = fa->id == active_;
        for (std::size_t m = 0; m < fa->menus.size(); ++m) {
            const bool open = active && st.menu == static_cast<int>(m);
            states(fa->menus[m],
                   kShown | bit(ATK_STATE_SELECTABLE) |
                       (open ? bit(ATK_STATE_EXPANDED) | bit(ATK_STATE_SELECTED) : 0),
                   bit(ATK_STATE_EXPANDED) | bit(ATK_STATE_SELECTED));
            for (std::size_t i = 0; i < fa->items[m].size(); ++i) {
                AtkObject* item = fa->items[m][i];
                const bool lit = open && st.item == static_cast<int>(i);
                std::uint64_t want = bit(ATK_STATE_SELECTABLE);
                if (open) want |= bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING);
                if (open && st.itemEnabled(static_cast<int>(i)))
                    want |= bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE);
                if (lit) want |= bit(ATK_STATE_SELECTED), focus = item;
                // Focus is left out of the mask because it is moved once, after the loop, with the
                // old holder losing it before the new one gains it.
                states(item, want, ~bit(ATK_STATE_FOCUSED));
            }
            // An open menu with no item highlighted holds the focus itself.
            if (open && st.item < 0) focus = fa->menus[m];
        }
    }
    // With the focus where it was there is nothing to tell, and the form's focus is not announced
    // again on each sync.
    if (focus == menuFocus_) return;
    if (menuFocus_) setState(menuFocus_, ATK_STATE_FOCUSED, false);
    menuFocus_ = focus;
    if (focus)
        setState(focus, ATK_STATE_FOCUSED, true);
    else
        refocus();
}

// Emits the signal directly, because setState stays silent for a bit that is already on. Nothing
// is said while the window lacks the keyboard focus or the focused object has no accessible.
void Tree::refocus() {
    FormAcc* fa = formAcc(active_);
    if (!fa || !fa->focus || !link_.focused) return;
    if (auto it = fa->of.find(fa->focus); it != fa->of.end())
        atk_object_notify_state_change(it->second, ATK_STATE_FOCUSED, TRUE);
}

// The box on top becomes an alert of the application, named by its title, holding its text
// and its OK button, which takes the focus; the window under it is no longer active.
void Tree::openBox() {
    const host::BoxState* box = link_.view->messageBox();
    if (!box) return;
    if (alert_) closeBox(false);  // one in its place: the window under them is not told between
    alert_ = makeAccessible(Kind::Alert, ATK_ROLE_ALERT, box->title, nullptr, this);
    nodeOf(alert_).states = kShown | bit(ATK_STATE_MODAL);
    AtkObject* text = makeAccessible(Kind::Label, ATK_ROLE_LABEL, box->text, alert_, this);
    nodeOf(text).states = kShown;
    alertOk_ = makeAccessible(Kind::BoxOk, ATK_ROLE_PUSH_BUTTON, link_.view->desktopTexts().boxOk,
                              alert_, this);
    nodeOf(alertOk_).states = kShown | bit(ATK_STATE_FOCUSABLE);
    nodeOf(alertOk_).actionName = "click";
    addChild(app_, alert_);
    g_object_unref(alert_);  // the application holds it
    if (FormAcc* fa = formAcc(active_)) activate(*fa, false);
    setState(alert_, ATK_STATE_ACTIVE, true);
    g_signal_emit_by_name(alert_, "activate");
    setState(alertOk_, ATK_STATE_FOCUSED, true);
}

void Tree::closeBox(bool tellForm) {
    if (!alert_) return;
    AtkObject* a = alert_;
    alert_ = alertOk_ = nullptr;
    setState(a, ATK_STATE_ACTIVE, false);
    g_signal_emit_by_name(a, "deactivate");
    g_object_ref(a);
    removeChild(app_, a);
    retire(a);
    g_object_unref(a);
    if (!tellForm) return;
    if (FormAcc* fa = formAcc(active_)) {
        activate(*fa, link_.focused);
        refocus();
    }
}

bool Tree::clickOverlay(host::InputEvent::Place place, int menu, int item) {
    if (!link_.inject) return false;
    host::InputEvent in;
    in.place = place;
    in.menuIndex = menu;
    in.itemIndex = item;
    // The target is given by place and indices, so the event carries no real coordinates.
    in.x = in.y = host::kNowhere;
    in.type = host::InputEvent::Type::MouseDown;
    link_.inject(in);
    in.type = host::InputEvent::Type::MouseUp;
    link_.inject(in);
    // True means that the press and the release were handed over, not that the host has acted on
    // them.
    return true;
}

}  // namespace daypick::access
