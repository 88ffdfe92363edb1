#include "ddaypick.h"

#include "embed/picker_call.h"

namespace daypick::demo {

using host::Date;

// Opens the picker with its defaults (openPicker, the call every caller of the picker shares),
// waits once, closes it. Called by btnCal of DaypickDemo.
Date dDaypick(host::FormServices& host, Date dDfltDate, const std::string& aPrompt,
              const host::Catalog& texts) {
    host::FormVar fDaypick(host);
    Date dSelectionDate;
    try {
        if (!openPicker(fDaypick, PickerDefaults{dDfltDate, aPrompt, {}, {}})) {
            // {why} stands for the host's reason in the catalogs' text.
            std::string aText = texts(N_("Unable to open the DAYPICK window: {why}"));
            if (auto at = aText.find("{why}"); at != std::string::npos)
                aText.replace(at, 5, host.errorMessage());
            host.msgInfo(texts(N_("Cannot Open Window")), aText);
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
