#include "apps/exit_codes.h"

#include <algorithm>
#include <csignal>

#include "apps/program_text.h"
#include "host/text_keys.h"
#include "host/translate.h"

namespace daypick::apps {

namespace {
// The columns a character takes on a terminal: two for the wide ones of East Asian scripts
// (Hangul Jamo, CJK, kana, Hangul syllables, the fullwidth forms), none for a combining mark,
// one for the rest.
std::size_t charColumns(char32_t c) {
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05C7) || c == 0x200B) return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// The columns a UTF-8 text takes on a terminal ("señal" five, "シグナル" eight).
std::size_t displayWidth(const std::string& utf8) {
    std::size_t cells = 0;
    for (char32_t c : host::codePoints(utf8)) cells += charColumns(c);
    return cells;
}

// The code as the table names it: the number, or "128 + signal" in the user's language.
std::string codeText(const ExitRow& r) {
    std::string code(r.code.substr(0, r.code.find(',')));
    if (code == "128 + signal") code = programText("128 + signal");
    return code;
}
}  // namespace

const std::vector<ExitRow>& exitTable() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid; the cells are views of string literals. N_ leaves the text untranslated here, and
    // exitCodeHelp looks it up later.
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
    // The codes' column: 14 columns, or as wide as the widest code and two blanks.
    std::size_t column = 14;
    for (const ExitRow& r : exitTable()) column = std::max(column, displayWidth(codeText(r)) + 2);
    for (const ExitRow& r : exitTable()) {
        const std::string code = codeText(r);
        out += "  " + code + std::string(column - displayWidth(code), ' ');
        out += programText("{end}; stdout: {out}; stderr: {err}",
                           {{"end", tr(r.end)}, {"out", tr(r.out)}, {"err", tr(r.err)}}) +
               "\n";
    }
    out += "  " +
           programText("(SIGINT 130, SIGTERM 143, SIGHUP 129, SIGQUIT 131, as shells expect)") +
           "\n";
    return out;
}

// Never gives WriteFailed, since a pick's result says nothing about the later write; the caller
// returns that code itself.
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
    // Reached only by a status value outside the cases above.
    return static_cast<int>(ExitCode::CannotShow);
}

}  // namespace daypick::apps
