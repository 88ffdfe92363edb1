#include "host/errno_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <cerrno>
#include <string_view>

namespace daypick::host {

namespace {

bool isUtf8(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// `text` from `codeset` to UTF-8; false when some byte does not convert.
bool toUtf8(const std::string& text, const char* codeset, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    char* src = in.data();
    std::size_t left = in.size();
    char buf[256];
    bool ok = true;
    out.clear();
    while (left > 0 && ok) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) && errno != E2BIG)
            ok = false;
        out.append(buf, static_cast<std::size_t>(dst - buf));
    }
    iconv_close(cd);
    return ok;
}

// The English text, from the C locale, never the caller's.
std::string englishText(int err) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!c) return "error " + std::to_string(err);
    return strerror_l(err, c);
}

}  // namespace

std::string errnoText(int err) {
    // The thread's own locale, or the program's when the thread has none.
    const locale_t loc = uselocale(locale_t(0));
    std::string text;
    if (loc == LC_GLOBAL_LOCALE) {
        char buf[256];
        text = strerror_r(err, buf, sizeof buf);  // the GNU one: it returns the text
    } else {
        text = strerror_l(err, loc);
    }
    const char* codeset =
        loc == LC_GLOBAL_LOCALE ? nl_langinfo(CODESET) : nl_langinfo_l(CODESET, loc);
    std::string out;
    if (isUtf8(codeset))
        out = std::move(text);
    else if (!toUtf8(text, codeset, out))
        out = englishText(err);
    return out;
}

}  // namespace daypick::host
