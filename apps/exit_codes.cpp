#include "apps/exit_codes.h"

namespace daypick::apps {

const std::vector<ExitRow>& exitTable() {
    static const std::vector<ExitRow> rows{
        {"a date chosen and written", "0", "the date", "nothing"},
        {"Cancel, Alt+C, Escape or the window closed by the user", "1", "nothing", "nothing"},
        {"usage error or bad input", "2", "nothing", "one line"},
        {"the picker cannot be shown or stops being shown: no display (and no terminal), display "
         "or terminal lost while open, fonts or form module missing at any point, a window "
         "destroyed by another client; "
         "also an internal error",
         "3", "nothing", "one line naming the cause"},
        {"the chosen date could not be written (stdout full, closed, a broken pipe); also "
         "--help, --screenshot and --trace output that could not be written",
         "4", "nothing more", "one line"},
        {"the timeout", "5", "nothing", "nothing"},
        {"SIGINT, SIGTERM, SIGHUP, SIGQUIT; the terminal closed while the picker is open "
         "(a hangup: SIGHUP)",
         "128 + signal, as shells expect", "nothing", "nothing"},
    };
    return rows;
}

std::string exitCodeHelp() {
    std::string out = "Exit codes:\n";
    for (const ExitRow& r : exitTable()) {
        std::string code(r.code.substr(0, r.code.find(',')));
        out += "  " + code + std::string(code.size() < 14 ? 14 - code.size() : 1, ' ');
        out += std::string(r.end);
        out += "; stdout: " + std::string(r.out) + "; stderr: " + std::string(r.err) + "\n";
    }
    out += "  (SIGINT 130, SIGTERM 143, SIGHUP 129, SIGQUIT 131, as shells expect)\n";
    return out;
}

int exitCodeFor(const PickResult& r) {
    switch (r.status) {
        case PickStatus::Chosen:
            return static_cast<int>(ExitCode::Chosen);
        case PickStatus::Cancelled:
            return static_cast<int>(ExitCode::Cancelled);
        case PickStatus::BadDefault:
            return static_cast<int>(ExitCode::Usage);
        case PickStatus::CannotShow:
        case PickStatus::Failed:
            return static_cast<int>(ExitCode::CannotShow);
        case PickStatus::TimedOut:
            return static_cast<int>(ExitCode::TimedOut);
        case PickStatus::Interrupted:
            // A signal number out of range is no signal the program was asked to stop by.
            if (r.signal > 0 && r.signal < 64)
                return static_cast<int>(ExitCode::SignalBase) + r.signal;
            return static_cast<int>(ExitCode::CannotShow);
    }
    return static_cast<int>(ExitCode::CannotShow);
}

}  // namespace daypick::apps
