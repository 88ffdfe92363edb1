// Bytes from a terminal into keys and pointer reports: the escape sequences of xterm-like
// terminals (cursor and function keys with their modifiers, SGR 1006 mouse reports), Alt as an
// ESC prefix, control characters, UTF-8 text, each into the host's Key. A pure decoder: it
// neither reads nor waits.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/input.h"

namespace daypick::terminal {

struct TermMouse {
    enum class Kind { Press, Release, Motion };
    Kind kind = Kind::Press;
    int button = 0;        // 0 left, 1 middle, 2 right; motion: the button held, 3 none
    int col = 0, row = 0;  // 0-based cells of the screen
    bool shift = false, alt = false, ctrl = false;
};

struct TermInput {
    enum class Type { None, Key, Mouse };
    Type type = Type::None;
    host::InputEvent key;  // Type::Key
    TermMouse mouse;       // Type::Mouse
};

class InputDecoder {
  public:
    void feed(std::string_view bytes) { buf_.append(bytes); }
    // The next complete input; `flush` decides a sequence that has stopped short (a lone ESC
    // is Escape once no byte has followed it for a while). False when none is complete.
    bool next(TermInput& out, bool flush);
    bool pending() const { return at_ < buf_.size(); }
    // Reads the bytes 0x80 to 0xFF as the characters of an 8-bit character set, `high[b - 0x80]`
    // (0 where the set has none), in place of UTF-8.
    void useEightBitSet(const std::array<char32_t, 128>& high) {
        high_ = high;
        eightBit_ = true;
    }

  private:
    std::string buf_;
    std::array<char32_t, 128> high_{};
    bool eightBit_ = false;
    std::size_t at_ = 0;     // bytes of buf_ already decoded
    bool dropping_ = false;  // inside an overlong sequence whose end has not come yet
};

// The largest column or row a mouse report gives; larger ones are taken as this.
constexpr int kMaxMouseCell = 9999;

// The host's key for a printable character (ASCII or Latin-1), as a US keyboard types it.
host::InputEvent charKey(char32_t c);

}  // namespace daypick::terminal
