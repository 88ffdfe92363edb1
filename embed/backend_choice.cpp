// The automatic choice walks the table of backends; a name picks its row.
#include "embed/backend_choice.h"

#include "embed/backend_all.h"
#include "host/host_text.h"

namespace daypick {

StartedUi startUi(Ui ui, const WindowSettings& window, const host::StopRequest* stop) {
    StartedUi s;
    if (const BackendRow* named = backendRow(ui)) {
        // Asked for by name: tried whether or not it looks as if it could run, and any failure
        // is the end.
        s.backend = named->start(window, stop, s.failure);
        return s;
    }
    // Each one's reason for not starting, in the table's order: "{first}, and {second}", and so
    // on for a third (the text's names are those of the first two rows).
    std::string why;
    for (const BackendRow& row : backendRows()) {
        std::string reason;
        if (row.canRun(reason)) {
            s.backend = row.start(window, stop, s.failure);
            if (s.backend) {
                s.failure = {};
                return s;
            }
            // A stop ends the start.
            if (s.failure.why != host::InputEnd::CannotShow) return s;
            reason = s.failure.detail;
        }
        why = why.empty() ? reason
                          : host::hostText(N_("{window}, and {terminal}"),
                                           {{"window", why}, {"terminal", reason}});
    }
    s.failure = failedStart(stop, why);
    return s;
}

}  // namespace daypick
