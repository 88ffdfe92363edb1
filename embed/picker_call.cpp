#include "embed/picker_call.h"

#include "picker/protocol.h"

namespace daypick {

bool openPicker(host::FormVar& picker, const PickerDefaults& defaults, const PickerRules& rules) {
    picker.declare(picker::kSetDefaults, picker::setDefaultsSignature());
    picker.declare(picker::kSetLabels, picker::setLabelsSignature());
    picker.declare(picker::kSetRange, picker::setRangeSignature());
    if (!picker.open(picker::kFormName)) return false;
    if (!defaults.okLabel.empty() || !defaults.cancelLabel.empty())
        picker.call(picker::kSetLabels, {defaults.okLabel, defaults.cancelLabel});
    if (!rules.minDate.isBlank() || !rules.maxDate.isBlank())
        picker.call(picker::kSetRange, {rules.minDate, rules.maxDate});
    picker.call(picker::kSetDefaults, {defaults.date, defaults.prompt});
    return true;
}

}  // namespace daypick
