// The picker's wiring: which method answers which event, its custom methods, and the entry
// point by which the host loads the module.
#include "daypick.h"

#include "host/internal/layout_binary.h"
#include "picker/protocol.h"

namespace daypick::picker {

using host::EventKind;
using host::Signature;
using host::Value;
using host::ValueType;

Daypick::Daypick(Form& form) : form_(form), host_(form.host()) {
    auto bind = [this](void (Daypick::*m)(Event&)) {
        return [this, m](Event& ev) { (this->*m)(ev); };
    };
    form.on("", EventKind::Open, bind(&Daypick::open));
    form.on("", EventKind::Arrive, bind(&Daypick::arrive));
    form.on("", EventKind::KeyPhysical, bind(&Daypick::keyPhysical));
    form.on("", EventKind::Action, bind(&Daypick::action));
    form.on("", EventKind::MenuAction, bind(&Daypick::menuAction));
    form.on("", EventKind::MouseEnter, bind(&Daypick::mouseEnter));
    form.on("", EventKind::MouseExit, bind(&Daypick::mouseExit));
    form.on("", EventKind::MouseDouble, bind(&Daypick::mouseDouble));
    form.on("btnOk", EventKind::PushButton, bind(&Daypick::btnOk_pushButton));
    form.on("btnCancel", EventKind::PushButton, bind(&Daypick::btnCancel_pushButton));
    form.on("btnCalendar", EventKind::PushButton, bind(&Daypick::btnCalendar_pushButton));
    form.on("txtWed", EventKind::MouseRightUp, bind(&Daypick::txtWed_mouseRightUp));
    form.on("fldDate", EventKind::KeyPhysical, bind(&Daypick::fldDate_keyPhysical));
    form.on("fldDate", EventKind::CanDepart, bind(&Daypick::fldDate_canDepart));
    struct Vcr {
        const char* name;
        bool forward;
        const char* period;
    };
    for (Vcr v : {Vcr{"bmpYrBack", false, "YEAR"}, Vcr{"bmpMthBack", false, "MONTH"},
                  Vcr{"bmpMthFwd", true, "MONTH"}, Vcr{"bmpYrFwd", true, "YEAR"}}) {
        form.on(v.name, EventKind::MouseDown,
                [this, v](Event& ev) { vcr_mouseDown(ev, v.forward, v.period); });
        form.on(v.name, EventKind::MouseUp, bind(&Daypick::vcr_mouseUp));
    }

    form.defineMethod(kSetDefaults, setDefaultsSignature(), [this](const std::vector<Value>& a) {
        SetDefaults(host::asDate(a[0]), host::asString(a[1]));
        return Value{};
    });
    form.defineMethod(kSetLabels, setLabelsSignature(), [this](const std::vector<Value>& a) {
        SetLabels(host::asString(a[0]), host::asString(a[1]));
        return Value{};
    });
    form.defineMethod(kSetFirstWeekday, setFirstWeekdaySignature(),
                      [this](const std::vector<Value>& a) {
                          SetFirstWeekday(static_cast<int>(std::get<long long>(a[0])));
                          return Value{};
                      });
    form.defineMethod(kSetRange, setRangeSignature(), [this](const std::vector<Value>& a) {
        SetRange(host::asDate(a[0]), host::asDate(a[1]));
        return Value{};
    });
    form.defineMethod(kSetMark, setMarkSignature(), [this](const std::vector<Value>& a) {
        SetMark(host::asDate(a[0]), host::asString(a[1]));
        return Value{};
    });
    form.defineMethod(kSetKeys, setKeysSignature(), [this](const std::vector<Value>& a) {
        SetKeys(host::asString(a[0]));
        return Value{};
    });
    form.defineMethod(kSetShowWeeks, setShowWeeksSignature(), [this](const std::vector<Value>& a) {
        SetShowWeeks(std::get<bool>(a[0]));
        return Value{};
    });
    // Documentation(): commentary on the design, no statements.
    //   The picker is an unbound form: no tables, nothing written anywhere. Its state is
    //   dCDate (the day the user is on), dLastDate (fldDate's value when the focus last
    //   arrived there), dShownMonth (the month the grid shows, which differs from dCDate's
    //   only after the user left fldDate with the pointer), and the three tables SetupVars
    //   fills. Form-wide behaviour lives in the form's pre-filter pass, keyed on the target's
    //   name; objects carry methods only for what is theirs alone. Every conversion of typed
    //   text runs under a failure guard.
    form.defineMethod("Documentation", Signature{{}, ValueType::Void},
                      [this](const std::vector<Value>&) {
                          Documentation();
                          return Value{};
                      });
}

Object& Daypick::dayCell(int n) const {
    // Found by name once: every redraw writes all 37.
    if (n > 0 && static_cast<std::size_t>(n) < apDayCells_.size()) {
        Object*& cell = apDayCells_[static_cast<std::size_t>(n)];
        if (!cell) cell = &form_.attach("Day" + host::strVal(n));
        return *cell;
    }
    return form_.attach("Day" + host::strVal(n));  // no such cell: attach says so
}

Date Daypick::fieldDate() const {
    return host::dateVal(form_.attach("fldDate").value());
}

}  // namespace daypick::picker

DAYPICK_COMPILED_LAYOUT(DAYPICK)

DAYPICK_FORM_ENTRY {
    registrar->add(daypick::host::ModuleInfo{
        daypick::picker::kFormName, "DAYPICK.json", "",
        [](daypick::host::Form& f) { return std::make_unique<daypick::picker::Daypick>(f); },
        &daypick::host::compiled::DAYPICK});
}
