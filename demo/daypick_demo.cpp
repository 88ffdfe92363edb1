// DaypickDemo: collects a default date and a prompt, opens the picker with them through
// dDaypick, and reports the outcome.
#include "ddaypick.h"
#include "host/hotkeys.h"
#include "host/internal/layout_binary.h"

namespace daypick::demo {

using host::Date;
using host::Event;
using host::EventKind;
using host::Form;
using host::Value;
using host::ValueType;

class DaypickDemo : public host::FormModule {
  public:
    explicit DaypickDemo(Form& form) : form_(form), host_(form.host()) {
        form.on("", EventKind::Open, [this](Event& ev) { open(ev); });
        form.on("", EventKind::KeyPhysical, [this](Event& ev) { keyPhysical(ev); });
        form.on("", EventKind::MenuAction, [this](Event& ev) { menuAction(ev); });
        form.on("fldDefaultDate", EventKind::Open,
                [](Event& ev) { ev.getTarget()->setValue(host::today()); });
        form.on("fldDefaultPrompt", EventKind::Open,
                [this](Event& ev) { ev.getTarget()->setValue(form_.tr("Select a date")); });
        form.on("btnQuit", EventKind::PushButton, [this](Event&) { form_.close(); });
        form.on("btnCal", EventKind::PushButton, [this](Event& ev) { btnCal_pushButton(ev); });
        form.defineMethod(
            "dDaypick", host::Signature{{ValueType::Date, ValueType::String}, ValueType::Date},
            [this](const std::vector<Value>& a) -> Value {
                return dDaypick(host_, host::asDate(a[0]), host::asString(a[1]), form_.catalog());
            });
    }

  private:
    // open: for the form's own open (not its objects'), fills the hot-key table. Calls
    // nothing. Called by the host when the form opens.
    void open(Event& ev) {
        if (ev.isPreFilter()) return;
        // The letters the captions underline (C, Q, D and P as stored).
        for (auto [aName, aKey] : {std::pair{"btnCal", "C"},
                                   {"btnQuit", "Q"},
                                   {"fldDefaultDate", "D"},
                                   {"fldDefaultPrompt", "P"}})
            dyAltKeys[host::captionHotKey(form_.attach(aName), aKey)] = aName;
    }

    // keyPhysical, pre-filter pass: an Alt key goes to the hot-key table, any other key to
    // the built-in behaviour. Calls hotKeyDown. Called by the host for every key on the form.
    void keyPhysical(Event& ev) {
        if (!ev.isPreFilter()) return;
        if (ev.isAltKeyDown())
            host::hotKeyDown(ev, dyAltKeys);
        else
            ev.doDefault();
    }

    // menuAction, pre-filter pass: drops the menu-key event of a hot key so that it does not
    // beep. Calls hotKeyMenu. Called by the host for every menu command on the form.
    void menuAction(Event& ev) {
        if (!ev.isPreFilter()) return;
        if (ev.id() == host::MenuControlKeyMenu) host::hotKeyMenu(ev, dyAltKeys);
    }

    // btnCal: the default date under a failure guard, the picker, the report.
    void btnCal_pushButton(Event& ev) {
        ev.doDefault();
        Date dDefault;
        try {
            dDefault = host::dateVal(form_.attach("fldDefaultDate").value());
        } catch (const host::HostError&) {
            host_.msgStop(form_.tr("Error"), form_.tr("Bad date"));
            return;
        }
        Date dChosen =
            dDaypick(host_, dDefault, form_.attach("fldDefaultPrompt").value(), form_.catalog());
        if (dChosen.isBlank())
            host_.msgInfo(form_.tr("Selection"), form_.tr("You didn't select a date"));
        else
            host_.msgInfo(form_.tr("Selection"), form_.tr("You selected ") + host::strVal(dChosen));
    }

    Form& form_;
    host::FormServices& host_;
    host::HotKeyTable dyAltKeys;
};

}  // namespace daypick::demo

DAYPICK_COMPILED_LAYOUT(DaypickDemo)

DAYPICK_FORM_ENTRY {
    registrar->add(daypick::host::ModuleInfo{
        "DaypickDemo", "DaypickDemo.json", "",
        [](daypick::host::Form& f) { return std::make_unique<daypick::demo::DaypickDemo>(f); },
        &daypick::host::compiled::DaypickDemo});
}
