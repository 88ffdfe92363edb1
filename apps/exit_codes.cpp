#include "apps/exit_codes.h"

#include <csignal>

#include "apps/program_text.h"
#include "host/translate.h"

namespace daypick::apps {

namespace {
// The columns a UTF-8 text takes on a terminal: one a character ("señal" is five), as the
// table's texts are (no wide or combining characters among them).
std::size_t displayWidth(const std::string& utf8) {
    std::size_t cells = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++cells;
    return cells;
}
}  // namespace

const std::vector<ExitRow>& exitTable() {
    static const std::vector<ExitRow> rows{
        {N_("a date chosen and written"), "0", N_("the date"), N_("nothing")},
        {N_("Cancel, Alt+C, Escape or the window closed by the user"), "1", N_("nothing"),
         N_("nothing")},
        {N_("usage error or bad input"), "2", N_("nothing"), N_("one line")},
        {N_("the picker cannot be shown or stops being shown: no display (and no terminal), "
            "display or terminal lost while open, fonts or form module missing at any point, a "
            "window destroyed by another client; also an internal error"),
         "3", N_("nothing"), N_("one line naming the cause")},
        {N_("the chosen date could not be written (stdout full, closed, a broken pipe); also "
            "--help, --screenshot and --trace output that could not be written"),
         "4", N_("nothing more"), N_("one line")},
        {N_("the timeout"), "5", N_("nothing"), N_("nothing")},
        {N_("SIGINT, SIGTERM, SIGHUP, SIGQUIT; the terminal closed while the picker is open "
            "(a hangup: SIGHUP)"),
         "128 + signal, as shells expect", N_("nothing"), N_("nothing")},
    };
    return rows;
}

// The table in the user's language (the codes and the streams' names stay).
std::string exitCodeHelp() {
    auto tr = [](std::string_view s) { return programText(std::string(s).c_str()); };
    std::string out = programText("Exit codes:") + "\n";
    for (const ExitRow& r : exitTable()) {
        std::string code(r.code.substr(0, r.code.find(',')));
        if (code == "128 + signal") code = programText("128 + signal");
        const std::size_t cells = displayWidth(code);
        out += "  " + code + std::string(cells < 14 ? 14 - cells : 1, ' ');
        out += programText("{end}; stdout: {out}; stderr: {err}",
                           {{"end", tr(r.end)}, {"out", tr(r.out)}, {"err", tr(r.err)}}) +
               "\n";
    }
    out += "  " +
           programText("(SIGINT 130, SIGTERM 143, SIGHUP 129, SIGQUIT 131, as shells expect)") +
           "\n";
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
            // The terminal hung up: the user closed it, an end by SIGHUP.
            if (r.signal == SIGHUP) return static_cast<int>(ExitCode::SignalBase) + SIGHUP;
            return static_cast<int>(ExitCode::CannotShow);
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
