/*
 * Translates a caller's captions, dates and rules into calls on the picker form. openPicker
 * declares the signatures, opens the form, makes the optional calls that the settings ask for and
 * ends with SetDefaults; pickerCaption rewrites the captions on the way.
 */
#include "embed/picker_call.h"

#include "host/calendar_names.h"
#include "picker/protocol.h"

namespace daypick {

std::string pickerCaption(const std::string& label) {
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if ((c != '_' && c != '&') || i + 1 == label.size()) {
            out += c;
            continue;
        }
        // Takes both characters of the pair, so the second is not read as a new mark: "A&&B" stays
        // "A&&B", while "_Yes" becomes "&Yes".
        const char next = label[++i];
        if (c == '_' && next == '_')
            out += '_';
        else if (next == '&')
            out += "&&";
        else
            out += {'&', next};
    }
    return out;
}

bool openPicker(host::FormVar& picker, const PickerDefaults& defaults, const PickerRules& rules) {
    picker.declare(picker::kSetDefaults, picker::setDefaultsSignature());
    picker.declare(picker::kSetLabels, picker::setLabelsSignature());
    picker.declare(picker::kSetFirstWeekday, picker::setFirstWeekdaySignature());
    picker.declare(picker::kSetRange, picker::setRangeSignature());
    picker.declare(picker::kSetMark, picker::setMarkSignature());
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    picker.declare(picker::kSetShowWeeks, picker::setShowWeeksSignature());
    if (!picker.open(picker::kFormName)) return false;
    const int first = defaults.firstWeekday == kLocaleWeekday ? host::calendarNames().firstWeekday
                                                              : defaults.firstWeekday;
    // Tested after the locale is resolved, so a locale whose week starts on Sunday makes no call
    // either.
    if (first != 0) picker.call(picker::kSetFirstWeekday, {static_cast<long long>(first)});
    // One caption is enough for the call; the other then goes along as an empty string.
    if (!defaults.okLabel.empty() || !defaults.cancelLabel.empty())
        picker.call(picker::kSetLabels,
                    {pickerCaption(defaults.okLabel), pickerCaption(defaults.cancelLabel)});
    if (!rules.minDate.isBlank() || !rules.maxDate.isBlank())
        picker.call(picker::kSetRange, {rules.minDate, rules.maxDate});
    for (const auto& [day, note] : rules.marks) picker.call(picker::kSetMark, {day, note});
    if (rules.commonKeys) picker.call(picker::kSetKeys, {std::string("common")});
    if (rules.showWeeks) picker.call(picker::kSetShowWeeks, {true});
    picker.call(picker::kSetDefaults, {defaults.date, defaults.prompt});
    return true;
}

}  // namespace daypick
