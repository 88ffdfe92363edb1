#include "apps/marks_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>

#include "apps/cli_dates.h"
#include "apps/output.h"
#include "apps/program_text.h"
#include "apps/shown_value.h"
#include "host/translate.h"

namespace daypick::apps {

namespace {

// A decimal number of at most 5 digits; false for anything else.
bool decimal(const std::string& s, int& out) {
    // The length cap keeps v at 99999 or less, so the sum below cannot overflow an int.
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Steps from letter to letter: the first byte gives the length n, and each byte after it must look
// like 10xxxxxx. For C3 A9, n is 2 and A9 passes. A byte that cannot start a letter, such as a
// lone A9, gets n = 0.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80                 ? 1
                              : c >= 0xC2 && c < 0xE0  ? 2
                              : c >= 0xE0 && c < 0xF0  ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        // Refuses a letter cut off by the end of the text, which also keeps s[i + k] in range
        // below.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

bool readCliDate(const std::string& text, host::Date& out) {
    int y = 0, m = 0, d = 0;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        if (!decimal(text.substr(0, 4), y) || !decimal(text.substr(5, 2), m) ||
            !decimal(text.substr(8, 2), d))
            return false;
        auto made = host::Date::tryYMD(y, m, d);
        if (!made) return false;
        out = *made;
        return true;
    }
    // The locale's pattern (and ISO) first; month/day/year after it only where the locale
    // joins its parts with another character than '/', so that no text has two readings.
    std::optional<host::Date> made;
    try {
        made = host::dateVal(text);
    } catch (const host::HostError&) {
        if (host::localeDatePattern().separator != '/') {
            try {
                made = host::dateVal(text, host::kShortDatePattern);
            } catch (const host::HostError&) {
            }
        }
    }
    if (!made || made->isBlank()) return false;
    out = *made;
    return true;
}

bool parseMarkOption(const std::string& value, DayMark& out, std::string& error) {
    const auto eq = value.find('=');
    const std::string date = value.substr(0, eq);
    if (!readCliDate(date, out.day)) {
        const std::string forms = cliDateForms();
        error =
            forms.empty()
                ? programText(
                      "--mark {value}: {date} is no date; give month/day/year "
                      "(12/25/1994) or year-month-day (1994-12-25)",
                      {{"value", shownValue(value)}, {"date", shownValue(date)}})
                : programText(
                      "--mark {value}: {date} is no date; give {forms}",
                      {{"value", shownValue(value)}, {"date", shownValue(date)}, {"forms", forms}});
        return false;
    }
    out.note = eq == std::string::npos ? std::string() : value.substr(eq + 1);
    return true;
}

namespace {

// Reads at most `limit` bytes of `fd` into `text`; false with errno set on a failed read, or
// with errno EINTR once a stop is due. A regular file is read as it is; anything else (a pipe,
// a FIFO, a device) is waited for with poll, beside the stop request's wake descriptor, so that
// a signal ends the wait (a FIFO with no writer yet waits for one, as a blocking read would).
bool readBounded(int fd, bool regular, std::size_t limit, std::string& text,
                 const host::StopRequest* stop) {
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        if (!regular) {
            if (stop && stop->due().why == host::InputEnd::Interrupted) {
                errno = EINTR;
                return false;
            }
            pollfd p[2] = {{fd, POLLIN, 0}, {stop ? stop->wakeFd() : -1, POLLIN, 0}};
            const int n = ::poll(p, 2, stop && stop->wakeFd() < 0 ? host::kStopCheckMs : -1);
            if (n < 0 && errno != EINTR) return false;
            if (n > 0 && p[1].revents) {
                stop->clearWake();
                if (stop->takeSuspend()) ::raise(SIGSTOP);  // kill -TSTP: nothing to give back
            }
            if (n <= 0 || !p[0].revents) continue;
        }
        const ssize_t n = ::read(fd, text.data() + got, limit - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

}  // namespace

bool readMarksFile(const std::string& path, std::vector<DayMark>& out, std::string& error,
                   const host::StopRequest* stop) {
    const std::string shown = shownValue(path);
    auto cannotRead = [&](int err) {
        error = programText("--marks {file}: cannot read the file: {why}",
                            {{"file", shown}, {"why", errnoText(err)}});
        return false;
    };
    // Opened without waiting: a FIFO with no writer would block the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotRead(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return cannotRead(err);
    }
    const bool regular = S_ISREG(st.st_mode);
    // At most one byte past the bound is read: a larger file (or an endless pipe) costs no more.
    std::string text;
    const bool read = readBounded(fd, regular, kMarksFileMaxBytes + 1, text, stop);
    const int err = errno;
    ::close(fd);
    if (!read) return cannotRead(err);
    if (text.size() > kMarksFileMaxBytes) {
        error = programText("--marks {file}: the file is larger than {bytes} bytes",
                            {{"file", shown}, {"bytes", std::to_string(kMarksFileMaxBytes)}});
        return false;
    }
    std::size_t pos = 0;
    for (int n = 1; pos < text.size(); ++n) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // "--marks FILE:LINE: what is wrong with it".
        auto lineError = [&](const char* what,
                             std::initializer_list<std::pair<const char*, std::string>> fill) {
            error = "--marks " + shown + ":" + std::to_string(n) + ": " + programText(what, fill);
        };
        if (line.size() > kMarksLineMaxBytes) {
            lineError(N_("the line is longer than {bytes} bytes"),
                      {{"bytes", std::to_string(kMarksLineMaxBytes)}});
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) {
            lineError(N_("the line holds a NUL byte: not a text file"), {});
            return false;
        }
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (!validUtf8(line)) {
            lineError(N_("the line is not UTF-8 text"), {});
            return false;
        }
        const auto end = line.find_first_of(" \t", first);
        const std::string date = line.substr(first, end - first);
        DayMark m;
        if (!readCliDate(date, m.day)) {
            const std::string forms = cliDateForms();
            if (forms.empty())
                lineError(N_("{date} is no date; give month/day/year (12/25/1994) or "
                             "year-month-day (1994-12-25)"),
                          {{"date", shownValue(date)}});
            else
                lineError(N_("{date} is no date; give {forms}"),
                          {{"date", shownValue(date)}, {"forms", forms}});
            return false;
        }
        if (end != std::string::npos) {
            const auto note = line.find_first_not_of(" \t", end);
            if (note != std::string::npos) m.note = line.substr(note);
        }
        if (out.size() >= kMaxMarks) {
            lineError(N_("more than {count} marks"), {{"count", std::to_string(kMaxMarks)}});
            return false;
        }
        out.push_back(std::move(m));
    }
    return true;
}

}  // namespace daypick::apps
