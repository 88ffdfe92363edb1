/*
 * Writes finished text out and turns text between UTF-8 and the locale's codeset in both
 * directions. Both conversions go through one helper built on iconv, which hands pure ASCII back
 * untouched. The codeset is asked from nl_langinfo at each call, so the locale must be set before
 * the first one. The writer gives its reason through the same errno text as other callers use, so
 * that reason is UTF-8 too.
 */
#include "apps/output.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace daypick::apps {

// The stream is closed even after a failed write, so the caller must not touch `f` again. The
// first nonzero errno is the one told; a later failure fills it in only when there was none.
bool writeAndClose(std::FILE* f, const std::string& text, std::string& why) {
    errno = 0;
    bool ok = std::fputs(text.c_str(), f) >= 0;
    int err = errno;
    if (std::fflush(f) != 0 || std::ferror(f)) {
        ok = false;
        if (!err) err = errno;
    }
    if (std::fclose(f) != 0) {
        ok = false;
        if (!err) err = errno;
    }
    // EIO stands in when a call failed without setting errno, so the reason never reads as
    // success.
    if (!ok) why = errnoText(err ? err : EIO);
    return ok;
}

bool reserveStandardStreams() {
    bool outClosed = false;
    // Goes upwards because open takes the lowest free number: with 0 and 1 both closed, the first
    // open gets 0 and the second gets 1, and no dup2 is needed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == 1) outClosed = true;
        int n = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (n >= 0 && n != fd) {
            ::dup2(n, fd);
            ::close(n);
        }
    }
    return outClosed;
}

namespace {
bool utf8Codeset(const std::string& codeset) {
    return codeset == "UTF-8" || codeset == "utf8";
}

// `text` from one codeset into another, what the target lacks transliterated, a '?' for what
// neither it nor transliteration has; the text itself where no conversion is to be had.
std::string converted(const std::string& text, const std::string& from, const std::string& to) {
    bool ascii = true;  // every codeset has ASCII
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return text;
    iconv_t cd = iconv_open((to + "//TRANSLIT").c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buf[256];
    // Each round gives at most 256 bytes. E2BIG only means that `buf` is full, so the loop goes on
    // from where `in` now stands.
    while (inLeft > 0) {
        char* at = buf;
        std::size_t atLeft = sizeof buf;
        const std::size_t n = iconv(cd, &in, &inLeft, &at, &atLeft);
        // Appended before the error is looked at: what was converted ahead of a failing character
        // belongs in front of its '?'.
        out.append(buf, static_cast<std::size_t>(at - buf));
        if (n == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += '?';
            // A three-byte character such as E2 82 AC moves `skip` from 1 to 3 and so leaves one
            // '?', not three.
            std::size_t skip = 1;  // past the whole character when it is UTF-8
            if (utf8Codeset(from))
                while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
                    ++skip;
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::string inLocaleCodeset(const std::string& utf8) {
    const std::string codeset = nl_langinfo(CODESET);
    return utf8Codeset(codeset) ? utf8 : converted(utf8, "UTF-8", codeset);
}

std::string errnoText(int err) {
    const std::string codeset = nl_langinfo(CODESET);
    // Copied at once, since strerror may reuse its buffer.
    const std::string text = std::strerror(err);
    return utf8Codeset(codeset) ? text : converted(text, codeset, "UTF-8");
}

}  // namespace daypick::apps
