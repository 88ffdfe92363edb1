#include "ddaypick.h"

#include "embed/picker_call.h"

namespace daypick::demo {

using host::Date;

// Opens the picker with its defaults (openPicker, the call every caller of the picker shares),
// waits once, closes it. Called by btnCal of DaypickDemo.
Date dDaypick(host::FormServices& host, Date dDfltDate, const std::string& aPrompt) {
    host::FormVar fDaypick(host);
    Date dSelectionDate;
    try {
        if (!openPicker(fDaypick, PickerDefaults{dDfltDate, aPrompt, {}, {}})) {
            host.msgInfo("Cannot Open Window",
                         "Unable to open the DAYPICK window: " + host.errorMessage());
            return dSelectionDate;
        }
        dSelectionDate = host::asDate(fDaypick.wait());
    } catch (...) {
        fDaypick.close();
        throw;
    }
    fDaypick.close();
    return dSelectionDate;
}

}  // namespace daypick::demo
