// What the script backend recorded, as text for comparisons.
#pragma once
#include <string>
#include <vector>

#include "backends/script/script.h"

namespace daypick::testing {

// The message boxes shown so far, as "stop: title / text" or "info: title / text".
inline std::vector<std::string> boxesOf(const host::ScriptBackend& script) {
    std::vector<std::string> out;
    for (auto& m : script.messages)
        out.push_back((m.kind == host::MsgKind::Stop ? "stop: " : "info: ") + m.title + " / " +
                      m.text);
    return out;
}

}  // namespace daypick::testing
