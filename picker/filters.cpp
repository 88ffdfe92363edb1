// The keyboard and menu filters of the picker's pre-filter pass: hot keys, the day cells as a
// read-only grid walked by the keys, PgUp/PgDn stepping, and the refused Edit menu commands.
#include "daypick.h"

namespace daypick::picker {

namespace {
bool isDayCell(const Object& o) {
    return o.name().substr(0, 3) == "Day";
}
}  // namespace

// sVisualKey(aKey): the arrow key as it goes across the calendar. In a mirrored form the
// days run from the right, so Left goes on to the next day and Right back, as they look.
std::string Daypick::sVisualKey(const std::string& aKey) const {
    if (!form_.mirrored()) return aKey;
    if (aKey == "VK_LEFT") return "VK_RIGHT";
    if (aKey == "VK_RIGHT") return "VK_LEFT";
    return aKey;
}

// keyPhysical, pre-filter pass. With Alt: the hot keys. Without: keys aimed at fldDate pass
// untouched; in the day cells Right and Left become Tab and Shift+Tab, PgDn/PgUp step a
// month (a year with Shift or Ctrl), and typing and deleting are refused; with the common
// keyboard CommonKey takes its keys first. Calls hotKeyDown, CommonKey, IncreaseDate,
// DecreaseDate. Called by the host for every key on the form, before the
// target's own keyPhysical (fldDate's).
void Daypick::keyPhysical(Event& ev) {
    if (!ev.isPreFilter()) return;
    if (ev.isAltKeyDown()) {
        host::hotKeyDown(ev, dyAltKeys);
        return;
    }
    Object* uiTarget = ev.getTarget();
    if (uiTarget->name() == "fldDate") return;
    if (lCommonKeys && isDayCell(*uiTarget) && CommonKey(ev)) return;
    const bool lShifted = ev.isShiftKeyDown() || ev.isControlKeyDown();
    const std::string aKey = sVisualKey(ev.vChar());
    const int nChar = ev.charAnsiCode();
    if (aKey == "VK_RIGHT" && isDayCell(*uiTarget)) {
        ev.setVCharCode("VK_TAB");
        ev.setShiftKeyDown(false);
    } else if (aKey == "VK_LEFT" && isDayCell(*uiTarget)) {
        ev.setVCharCode("VK_TAB");
        ev.setShiftKeyDown(true);
    } else if (aKey == "VK_NEXT") {
        ev.disableDefault();
        IncreaseDate(lShifted ? "YEAR" : "MONTH");
    } else if (aKey == "VK_PRIOR") {
        ev.disableDefault();
        DecreaseDate(lShifted ? "YEAR" : "MONTH");
    } else if (aKey == "VK_DELETE" || aKey == "VK_BACK" || (nChar >= 32 && nChar <= 126)) {
        ev.disableDefault();
    }
}

// action, pre-filter pass: no object but fldDate may enter field view or commit; actions of
// other classes run their built-in behaviour at once. Calls nothing of the picker's. Called
// by the host for every action on the form, among them fldDate's own commit.
void Daypick::action(Event& ev) {
    if (!ev.isPreFilter()) return;
    const int nId = ev.id();
    Object* uiTarget = ev.getTarget();
    if (ev.actionClass() == host::EditAction) {
        if (uiTarget->name() != "fldDate" &&
            (nId == host::EditToggleFieldView || nId == host::EditCommitField))
            ev.disableDefault();
    } else {
        ev.doDefault();
    }
}

// menuAction, pre-filter pass: Edit|Delete, Cut and Paste are refused everywhere; the
// menu-key event of a hot key is dropped so that it does not beep. Calls hotKeyMenu. Called
// by the host for every menu command on the form.
void Daypick::menuAction(Event& ev) {
    if (!ev.isPreFilter()) return;
    switch (ev.id()) {
        case host::MenuEditDelete:
        case host::MenuEditCut:
        case host::MenuEditPaste:
            ev.disableDefault();
            break;
        case host::MenuControlKeyMenu:
            host::hotKeyMenu(ev, dyAltKeys);
            break;
        default:
            break;
    }
}

}  // namespace daypick::picker
