#include "ddaypick.h"

namespace daypick::demo {

using host::Date;
using host::Signature;
using host::ValueType;

// Opens the picker, calls SetDefaults at once, waits once, closes it. Called by btnCal of
// DaypickDemo, by the daypick command and by the embedding API.
Date dDaypick(host::Host& host, Date dDfltDate, const std::string& aPrompt) {
    host::FormVar fDaypick(host);
    // The picker's custom method, as this caller declares it.
    fDaypick.declare("SetDefaults", Signature{{ValueType::Date, ValueType::String}, ValueType::Void});
    Date dSelectionDate;
    if (!fDaypick.open("DAYPICK")) {
        host.msgInfo("Cannot Open Window", "Unable to open the DAYPICK window: " + host.errorMessage());
        return dSelectionDate;
    }
    try {
        fDaypick.call("SetDefaults", {dDfltDate, aPrompt});
        dSelectionDate = host::asDate(fDaypick.wait());
    } catch (...) {
        fDaypick.close();
        throw;
    }
    fDaypick.close();
    return dSelectionDate;
}

}  // namespace daypick::demo
