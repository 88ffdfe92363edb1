/*
 * Examines a shared object's file before the dynamic loader maps it, and turns whatever is wrong
 * into a sentence for the user. The file's size is compared with what its ELF headers, segments
 * and section table claim. This comes first because touching a mapped page beyond a file's end
 * kills the process with SIGBUS instead of returning an error. Only a file that passes reaches
 * dlopen, whose own refusals are reported through the same error string.
 */
#include "host/internal/module_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "host/errno_text.h"

namespace daypick::host {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);

// Reads exactly `n` bytes at `offset`; false when the file ends first.
bool readAt(int fd, std::uint64_t offset, void* into, std::size_t n) {
    auto* p = static_cast<char*>(into);
    // One pread may deliver fewer bytes than asked, so the loop goes on from where it stopped.
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, static_cast<off_t>(offset));
        if (got <= 0) return false;
        p += got, offset += static_cast<std::uint64_t>(got), n -= static_cast<std::size_t>(got);
    }
    return true;
}

// Whether [offset, offset + length) lies inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Subtracting avoids the overflow that offset + length could have: offset 90 and length 20 in
    // 100 bytes give 20 <= 10, false.
    return offset <= size && length <= size - offset;
}

// An empty result means no objection, which includes files left for dlopen to judge; other results
// are phrased to follow the path.
std::string check(int fd, std::uint64_t size) {
    const std::string cut = "is cut short (" + std::to_string(size) + " bytes";
    Ehdr eh{};
    if (size < EI_NIDENT) return {};  // too short to say: dlopen refuses it
    unsigned char ident[EI_NIDENT];
    if (!readAt(fd, 0, ident, sizeof ident)) return "cannot be read";
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return {};  // no ELF: dlopen's words
    if (ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) return {};
    if (size < sizeof eh || !readAt(fd, 0, &eh, sizeof eh))
        return cut + ", less than its ELF header)";
    if (eh.e_type != ET_DYN) return "is no shared object";
    if (eh.e_phnum == 0 || eh.e_phentsize != sizeof(Phdr)) return "has no usable program headers";
    const std::uint64_t phBytes = std::uint64_t{eh.e_phnum} * sizeof(Phdr);
    if (!inside(eh.e_phoff, phBytes, size)) return cut + ", its program headers lie beyond)";
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        Phdr ph{};
        if (!readAt(fd, eh.e_phoff + std::uint64_t{i} * sizeof(Phdr), &ph, sizeof ph))
            return "cannot be read";
        // The size in the file counts, not the size in memory, since zero-filled data takes no
        // room in the file.
        if (ph.p_type == PT_LOAD && !inside(ph.p_offset, ph.p_filesz, size))
            return cut + ", a segment needs " + std::to_string(ph.p_offset + ph.p_filesz) + ")";
    }
    if (eh.e_shoff != 0 && !inside(eh.e_shoff, std::uint64_t{eh.e_shnum} * eh.e_shentsize, size))
        return cut + ", its section headers need " +
               std::to_string(eh.e_shoff + std::uint64_t{eh.e_shnum} * eh.e_shentsize) + ")";
    return {};
}

}  // namespace

std::string moduleFileProblem(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be opened: ") + errnoText(errno);
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::string("cannot be read: ") + errnoText(errno);
    else if (!S_ISREG(st.st_mode))
        why = "is no regular file";
    else
        why = check(fd, static_cast<std::uint64_t>(st.st_size));
    ::close(fd);
    return why;
}

void* openModuleFile(const std::string& path, std::string& error) {
    if (std::string why = moduleFileProblem(path); !why.empty()) {
        error = path + " " + why;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // one module's symbols from resolving another's.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* err = ::dlerror();
        error = err ? err : path + ": cannot be loaded";
    }
    return h;
}

}  // namespace daypick::host
