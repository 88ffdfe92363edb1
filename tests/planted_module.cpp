// Planted code: a file named like one of the library's modules, put where a caller's current
// folder would lead a relative module path. Loaded, it leaves a mark in the current folder and
// ends the process with exit 97 at once.
#include <fcntl.h>
#include <unistd.h>

namespace {
__attribute__((constructor)) void ranPlanted() {
    const int fd = ::open("planted-code-ran", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
    static const char kSaid[] = "planted code ran\n";
    [[maybe_unused]] const ssize_t n = ::write(2, kSaid, sizeof kSaid - 1);
    ::_exit(97);
}
}  // namespace
