// Loading a backend module (daypick/libdaypick-window.so, daypick/libdaypick-terminal.so)
// from the folder of libdaypick, so that a program maps only the backend it shows. Each module
// exports one entry point that returns its table of functions; a module is loaded once and
// kept for the life of the process.
#pragma once
#include <string>

namespace daypick {

// What loading one module gave: its table, or why there is none.
struct LoadedModule {
    const void* table = nullptr;
    std::string why;
};

// Loads the module file `file` (a path from libdaypick's folder) and gives what its entry
// point `entry` returns, through `call`; `what` names the backend in errors ("the window
// module cannot be loaded: ...").
LoadedModule loadModule(const char* file, const char* entry, const char* what,
                        const void* (*call)(void* entry));

// The table of type Table returned by a module's entry point `const Table* entry()`.
template <class Table>
const void* callEntry(void* entry) {
    return reinterpret_cast<const Table* (*)()>(entry)();
}

}  // namespace daypick
