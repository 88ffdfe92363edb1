// DAYPICK: the modal date-picker form. A caller opens it by name, hands it a default date and
// a prompt through SetDefaults, and waits; OK returns the date in fldDate, Cancel the blank
// date. The form's state is its six form-level variables and the values of its fields.
#pragma once
#include <array>
#include <map>
#include <string>

#include "host/calendar_names.h"
#include "host/form.h"
#include "host/form_services.h"
#include "host/hotkeys.h"
#include "picker/protocol.h"

namespace daypick::picker {

using host::Date;
using host::Event;
using host::Form;
using host::Object;

// The one-line notice shown in the status line after the picker opens and whenever the
// pointer leaves an object.
inline constexpr const char* kBanner = N_("Daypick 1.03 - pick a day with the mouse or the keys");

class Daypick : public host::FormModule {
  public:
    explicit Daypick(Form& form);

    // Custom methods.
    void SetDefaults(Date dDate, const std::string& aPrompt);
    void SetLabels(const std::string& aOk, const std::string& aCancel);
    void SetFirstWeekday(int nDay);
    void SetRange(Date dMin, Date dMax);
    void SetMark(Date dDate, const std::string& aNote);
    void SetKeys(const std::string& aKeys);
    void SetShowWeeks(bool lShow);
    void Documentation() {}

    // Procs.
    bool lDoOpen();
    void SetupVars();
    void DrawCalendar(Date dNewDate);
    void IncreaseDate(const std::string& aPeriod);
    void DecreaseDate(const std::string& aPeriod);
    void ArrangeWeekdays();
    void WidenTranslatedButtons();
    void NameWeekdays(const host::CalendarNames& names);
    void NumberWeeks(int nOffset, int nLength);  // picker/week_numbers.cpp
    // The range of allowed days (picker/range.cpp).
    bool lInRange(const Date& d) const;
    bool lMonthInRange(int year, int month) const;
    Date dIntoRange(const Date& d) const;  // the nearest allowed day
    std::string aRangeMessage() const;     // "The date must be between ... and ...."
    // The locale's date pattern told in words (picker/date_hint.cpp).
    std::string aPatternHint() const;
    std::string aBadDateMessage() const;
    // The marked days (picker/marks.cpp).
    void MarkCells();
    std::array<const std::string*, 32> NotesOfMonth(const Date& dFirst) const;
    void MarkCell(Object& uiCell, int ii, const std::string* pNote);
    static int nDayNumber(const Date& d);  // days since 1970-01-01
    void ShowNote(const Object& uiCell);

    // Form-level variables.
    Date dLastDate;
    Date dCDate;
    Date dShownMonth;         // the 1st of the month the grid shows; blank until the first redraw
    Date dMinDate, dMaxDate;  // the first and the last allowed day; blank: no bound
    std::array<std::string, 13> ayMonths;  // 1..12
    int nFirstWeekday = 0;                 // the first column's weekday, 0 Sunday .. 6 Saturday
    host::HotKeyTable dyAltKeys;
    std::map<std::string, std::string> dyUiObjMsg;
    std::map<int, std::string> dyMarks;       // marked days (days since 1970-01-01) to their notes
    std::array<std::string, 38> ayCellNotes;  // the note of each day cell of the month shown
    bool lCommonKeys = false;                 // SetKeys("common")
    bool lNoteShown = false;                  // the status line shows a day's note
    bool lShowWeeks = false;                  // SetShowWeeks: the week column shows

  private:
    void SetLabel(const std::string& aButton, const std::string& aLabel, const std::string& aKey);
    void TellAltKeys();
    // Form-level event methods.
    void open(Event& ev);
    void arrive(Event& ev);
    void keyPhysical(Event& ev);
    void action(Event& ev);
    void menuAction(Event& ev);
    void mouseEnter(Event& ev);
    void mouseExit(Event& ev);
    void mouseDouble(Event& ev);
    // Object methods.
    void btnOk_pushButton(Event& ev);
    void btnCancel_pushButton(Event& ev);
    void btnCalendar_pushButton(Event& ev);
    void txtWed_mouseRightUp(Event& ev);
    void fldDate_keyPhysical(Event& ev);
    void fldDate_canDepart(Event& ev);
    void vcr_mouseDown(Event& ev, bool forward, const std::string& aPeriod);
    void vcr_mouseUp(Event& ev);

    // The step to dNew as IncreaseDate and DecreaseDate make it: the nearest allowed day of
    // its month, or nothing and a beep when that month has none.
    void StepTo(Date dNew);
    // The common keyboard in the day cells (picker/common_keys.cpp).
    bool CommonKey(Event& ev);
    std::string sVisualKey(const std::string& aKey) const;
    void GoToDay(Date dDay, bool lClamp);
    // The day cell of a number, "Day" followed by it.
    Object& dayCell(int n) const;
    // fldDate's text as a date; HostError when it is no date.
    Date fieldDate() const;

    Form& form_;
    host::FormServices& host_;
    // The headers' stored places, Sunday's first: the columns, left to right.
    std::array<int, 7> anColumnX_{};
    bool lColumnsNoted_ = false;
    // The day cells by number (1..37) that dayCell has found so far.
    mutable std::array<Object*, 38> apDayCells_{};
};

}  // namespace daypick::picker
