/*
 * Writes a text to a stdio stream and closes it even after a failed write, reporting the first
 * nonzero errno it finds.
 */
#include "apps/output.h"

#include <cerrno>
#include <cstring>

namespace daypick::apps {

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
    // EIO gives a reason when a failure left errno at 0.
    if (!ok) why = std::strerror(err ? err : EIO);
    return ok;
}

}  // namespace daypick::apps
