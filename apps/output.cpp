#include "apps/output.h"

#include <fcntl.h>
#include <unistd.h>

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
    if (!ok) why = std::strerror(err ? err : EIO);
    return ok;
}

bool reserveStandardStreams() {
    bool outClosed = false;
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

}  // namespace daypick::apps
