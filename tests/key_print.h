// A key in a test's failure message by its name: Key(VK_NEXT), Key() for Key::Other.
#pragma once
#include <ostream>

#include "host/key_names.h"

namespace daypick::host {

inline void PrintTo(Key k, std::ostream* os) {
    *os << "Key(" << keyName(k) << ")";
}

}  // namespace daypick::host
