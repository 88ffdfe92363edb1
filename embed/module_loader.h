// Loading a backend module (daypick/libdaypick-window.so, daypick/libdaypick-terminal.so)
// from the folder of libdaypick, so that a program maps only the backend it shows. Each module
// exports one entry point that returns its table of functions; a module is loaded once and
// kept for the life of the process.
#pragma once
#include <string>

namespace daypick {

struct BackendRow;

// The table the module of `row` gives (its file, its entry point), loaded on first use; null,
// with the reason in `error`, when it cannot be loaded ("the window module cannot be
// loaded: ...").
const void* moduleTable(const BackendRow& row, std::string& error);

// The table of type Table returned by a module's entry point `const Table* entry()`.
template <class Table>
const void* callEntry(void* entry) {
    return reinterpret_cast<const Table* (*)()>(entry)();
}

}  // namespace daypick
