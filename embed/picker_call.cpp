#include "embed/picker_call.h"

#include "picker/protocol.h"

namespace daypick {

bool openPicker(host::FormVar& picker, const PickerDefaults& defaults) {
    picker.declare(picker::kSetDefaults, picker::setDefaultsSignature());
    picker.declare(picker::kSetLabels, picker::setLabelsSignature());
    if (!picker.open(picker::kFormName)) return false;
    if (!defaults.okLabel.empty() || !defaults.cancelLabel.empty())
        picker.call(picker::kSetLabels, {defaults.okLabel, defaults.cancelLabel});
    picker.call(picker::kSetDefaults, {defaults.date, defaults.prompt});
    return true;
}

}  // namespace daypick
