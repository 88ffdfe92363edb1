// Opening, defaults and result: the form's open, lDoOpen, SetupVars, SetDefaults, SetLabels, the
// credits panel, and the OK and Cancel buttons that hand the result to the waiting caller.
#include <algorithm>
#include <vector>

#include "daypick.h"
#include "host/text_keys.h"

namespace daypick::picker {

// open: for the form's own open, shows the credits over the calendar until SetDefaults runs,
// puts the form into edit mode and fills its tables (lDoOpen), closing the form if that fails,
// and shows the banner. Its pre-filter pass (the objects' open events) does nothing.
// Calls lDoOpen, close, message. Called by the host while a caller opens DAYPICK.
void Daypick::open(Event& ev) {
    if (ev.isPreFilter()) return;
    ev.doDefault();
    form_.attach("txtCredits").setVisible(true);
    form_.attach("btnCalendar").setVisible(false);
    form_.attach("txtPrompt").setValue(form_.tr("Please wait..."));
    if (!lDoOpen()) form_.close();
    host_.message(form_.tr(kBanner));
}

// lDoOpen(): edit mode through fldDate, then the tables; false (after a stop box) when edit
// mode cannot be had. Called by open.
bool Daypick::lDoOpen() {
    host_.setMouseShape(host::MouseShape::Wait);
    bool lResult = true;
    if (form_.edit()) {
        SetupVars();
    } else {
        lResult = false;
        host_.msgStop(form_.tr("Cannot Continue!"), form_.tr("Unable to edit calendar window"));
    }
    host_.setMouseShape(host::MouseShape::Arrow);
    return lResult;
}

// SetupVars(): fills the hot-key table, the month names and the status-line help texts.
// Calls nothing. Called by lDoOpen once edit mode is had.
void Daypick::SetupVars() {
    WidenTranslatedButtons();
    // A month caption too long for its box ("septiembre de 2027") is drawn up to two points
    // smaller rather than cut; one that fits keeps the stored font.
    Object& txtMthYr = form_.attach("txtMthYr");
    host::Look lkCaption = txtMthYr.look();
    lkCaption.shrinkPoints = 2;
    txtMthYr.setLook(lkCaption);
    // The caller's prompt is shown whole: a long one goes on over further lines.
    Object& txtPrompt = form_.attach("txtPrompt");
    host::Look lkPrompt = txtPrompt.look();
    lkPrompt.wrap = true;
    txtPrompt.setLook(lkPrompt);
    // The letters the captions underline (A, O and C as stored; a translation brings its own).
    for (auto [aName, aKey] : {std::pair{"fldDate", "A"}, {"btnOk", "O"}, {"btnCancel", "C"}})
        dyAltKeys[host::captionHotKey(form_.attach(aName), aKey)] = aName;
    TellAltKeys();

    // The month names and the weekday headers in the caller's locale (English in C).
    const host::CalendarNames names = host::calendarNames();
    ayMonths[0].clear();
    for (int m = 1; m <= 12; ++m) ayMonths[m] = names.months[m - 1];
    NameWeekdays(names);

    dyUiObjMsg["bmpMthFwd"] = form_.tr("Select the next month");
    dyUiObjMsg["bmpMthBack"] = form_.tr("Select the previous month");
    dyUiObjMsg["bmpYrFwd"] = form_.tr("Select the next year");
    dyUiObjMsg["bmpYrBack"] = form_.tr("Select the previous year");
    dyUiObjMsg["btnOk"] = form_.tr("Select the current date");
    dyUiObjMsg["btnCancel"] = form_.tr("Quit without selecting a date");
    dyUiObjMsg["grpDays"] = form_.tr("Use the mouse or cursor keys to change the day");
    dyUiObjMsg["fldDate"] =
        form_.tr("Enter a new date.  Use F2 or double click to mouse to edit date.");
    if (const std::string aHint = aPatternHint(); !aHint.empty())
        dyUiObjMsg["fldDate"] += "  " + aHint;
    // The same texts for the keyboard: the host shows them when a key moves the focus.
    form_.setHelpTexts(dyUiObjMsg);
}

// WidenTranslatedButtons(): OK and Cancel grow about their centres, to 80 pixels at 96 DPI,
// when the language has other captions for them (Abbrechen, Annuler, Cancelar are wider than
// the stored buttons), their captions taking the whole face. Nothing in English. Called by
// SetupVars.
void Daypick::WidenTranslatedButtons() {
    if (form_.tr("&Ok") == "&Ok" && form_.tr("&Cancel") == "&Cancel") return;
    constexpr int kWidth = 1200;  // twips
    for (const char* aName : {"btnOk", "btnCancel"}) {
        Object& btn = form_.attach(aName);
        host::Rect place = btn.rect();
        if (place.w >= kWidth) continue;
        place.x -= (kWidth - place.w) / 2;
        place.w = kWidth;
        btn.setRect(place);
        if (Object* txt = btn.childOfClass(host::ObjClass::Text)) {
            host::Rect face = txt->rect();
            face.x = 60;
            face.w = kWidth - 120;
            txt->setRect(face);
        }
    }
}

// SetDefaults(dDate, aPrompt): the caller's default date (today when blank), brought into the
// range, becomes the current date and is drawn; the credits go; the prompt ("Select a date" when
// blank) shows. Calls DrawCalendar and pushes btnCalendar. Called by the caller right after the
// open.
void Daypick::SetDefaults(Date dDate, const std::string& aPrompt) {
    // A default outside the range (today, mostly) starts on the nearest allowed day.
    dCDate = dIntoRange(dDate.isBlank() ? host::today() : dDate);
    DrawCalendar(dCDate);
    // The redraw's move raises no arrive when the date's cell already has the focus (a second
    // call for a month laid out alike), so the field is set here as well.
    form_.attach("fldDate").setValue(dCDate);
    Object& btnCalendar = form_.attach("btnCalendar");
    btnCalendar.setVisible(true);
    form_.pushButton(btnCalendar);
    form_.attach("txtPrompt").setValue(aPrompt.empty() ? form_.tr("Select a date") : aPrompt);
}

void Daypick::btnCalendar_pushButton(Event& ev) {
    ev.doDefault();
    form_.attach("txtCredits").setVisible(false);
}

void Daypick::txtWed_mouseRightUp(Event&) {
    form_.attach("txtCredits").setVisible(true);
}

// OK hands the date fldDate shows to the caller. Text there that is no date (typed but not
// yet committed) is reported as a commit would report it, and the picker stays open.
void Daypick::btnOk_pushButton(Event& ev) {
    ev.doDefault();
    Date dChosen;
    try {
        dChosen = fieldDate();
    } catch (const host::HostError&) {
    }
    if (dChosen.isBlank()) {
        host_.msgStop(form_.tr("Problem With Date Field"),
                      form_.tr("You must enter a valid date."));
        return;
    }
    if (!lInRange(dChosen)) {
        host_.msgStop(form_.tr("Problem With Date Field"), aRangeMessage());
        return;
    }
    form_.formReturn(dChosen);
}

void Daypick::btnCancel_pushButton(Event& ev) {
    ev.doDefault();
    dCDate = host::blank();
    form_.formReturn(dCDate);
}

// SetLabels(aOk, aCancel): new captions for OK and Cancel; '&' goes before the letter that
// becomes the button's Alt key and is drawn underlined ("&&" for '&'). An empty caption keeps
// the button as it is; a caption without a mark keeps the button's Alt key (O, C).
void Daypick::SetLabels(const std::string& aOk, const std::string& aCancel) {
    SetLabel("btnOk", aOk, "O");
    SetLabel("btnCancel", aCancel, "C");
}

void Daypick::SetLabel(const std::string& aButton, const std::string& aLabel,
                       const std::string& aKey) {
    if (aLabel.empty()) return;
    Object& btn = form_.attach(aButton);
    Object* txt = btn.childOfClass(host::ObjClass::Text);
    if (!txt) return;
    std::string text;
    int underline = -1;
    for (size_t i = 0; i < aLabel.size(); ++i) {
        if (aLabel[i] == '&' && i + 1 < aLabel.size() && aLabel[i + 1] != '&' && underline < 0) {
            underline = static_cast<int>(text.size());
            continue;
        }
        if (aLabel[i] == '&' && i + 1 < aLabel.size()) ++i;
        text += aLabel[i];
    }
    // The caption gets the button's whole face, inside its bevel.
    host::Rect place = txt->rect();
    place.x = 60;
    place.w = std::max(0, btn.rect().w - 120);
    txt->setRect(place);
    txt->setValue(text);
    // The mark is a character, whatever bytes it takes: "&Übernehmen" is Alt+Ü.
    std::string letter;
    if (underline >= 0) {
        const auto at = static_cast<std::size_t>(underline);
        const std::vector<char32_t> mark =
            host::codePoints(std::string_view(text).substr(at, host::utf8Length(text, at)));
        if (!mark.empty()) letter = host::hotKeyLetter(mark[0]);
    }
    host::Look look = txt->look();
    look.underline = letter.empty() ? -1 : underline;
    txt->setLook(look);
    if (look.underline < 0) return;
    dyAltKeys.erase(aKey);
    dyAltKeys[letter] = aButton;
    TellAltKeys();
}

// TellAltKeys(): each button's Alt key told to a reader, also where its caption underlines
// none (the stored OK and Cancel). Called by SetupVars and SetLabel.
void Daypick::TellAltKeys() {
    for (const char* aName : {"btnOk", "btnCancel"}) form_.setReaderKey(aName, "");
    for (const auto& [aKey, aName] : dyAltKeys)
        if (aName == "btnOk" || aName == "btnCancel")
            form_.setReaderKey(
                aName, "<Alt>" + (aKey.size() == 1
                                      ? std::string(1, static_cast<char>(std::tolower(
                                                           static_cast<unsigned char>(aKey[0]))))
                                      : aKey));
}

}  // namespace daypick::picker
