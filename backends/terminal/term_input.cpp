#include "backends/terminal/term_input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/text_keys.h"

namespace daypick::terminal {

namespace {

using host::InputEvent;
using host::Key;

InputEvent named(Key key, int modifiers = 1) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    int m = modifiers > 0 ? modifiers - 1 : 0;
    e.shift = (m & 1) != 0;
    e.alt = (m & 2) != 0 || (m & 8) != 0;
    e.ctrl = (m & 4) != 0;
    return e;
}

// Parameters past this are taken as it: no key or cell number comes near.
constexpr int kMaxParam = 1000000;
// A control sequence with more parameter bytes than this is no key: it is dropped.
constexpr std::size_t kMaxParamBytes = 64;

// The numbers of "1;5", saturated at kMaxParam; what is not a digit counts as none.
std::vector<int> params(std::string_view p) {
    std::vector<int> out(1, 0);
    for (char c : p) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            int& v = out.back();
            v = std::min(kMaxParam, v * 10 + (c - '0'));
        }
    }
    return out;
}

Key tildeKey(int code) {
    switch (code) {
        case 1:
        case 7:
            return Key::Home;
        case 2:
            return Key::Insert;
        case 3:
            return Key::Delete;
        case 4:
        case 8:
            return Key::End;
        case 5:
            return Key::PageUp;
        case 6:
            return Key::PageDown;
        case 11:
            return Key::F1;
        case 12:
            return Key::F2;
        case 13:
            return Key::F3;
        case 14:
            return Key::F4;
        case 15:
            return Key::F5;
        case 17:
            return Key::F6;
        case 18:
            return Key::F7;
        case 19:
            return Key::F8;
        case 20:
            return Key::F9;
        case 21:
            return Key::F10;
        case 23:
            return Key::F11;
        case 24:
            return Key::F12;
        default:
            return Key::Other;
    }
}

Key finalKey(char final) {
    switch (final) {
        case 'A':
            return Key::Up;
        case 'B':
            return Key::Down;
        case 'C':
            return Key::Right;
        case 'D':
            return Key::Left;
        case 'H':
            return Key::Home;
        case 'F':
            return Key::End;
        case 'P':
            return Key::F1;
        case 'Q':
            return Key::F2;
        case 'R':
            return Key::F3;
        case 'S':
            return Key::F4;
        default:
            return Key::Other;
    }
}

}  // namespace

InputEvent charKey(char32_t c) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = host::keyForChar(c);
    e.ch = host::ansiCode(c);
    e.cp = c;
    e.shift = host::typedWithShift(c);
    return e;
}

namespace {

std::size_t decode(std::string_view b, TermInput& out, bool flush, const char32_t* high);

// ESC and the key after it: that key with Alt. ESC ESC and a key is that key with Alt too
// (Alt+Escape, Alt and a cursor key).
std::size_t withAlt(std::string_view b, TermInput& out, bool flush, const char32_t* high) {
    std::size_t used = decode(b.substr(1), out, flush, high);
    if (used == 0) return 0;
    if (out.type == TermInput::Type::Mouse) {  // an Escape just before a mouse report
        out = TermInput{};
        out.type = TermInput::Type::Key;
        out.key = named(Key::Escape);
        return 1;
    }
    if (out.type == TermInput::Type::Key) {
        out.key.alt = true;
        if (const char letter = host::keyLetter(out.key.key)) {
            out.key.ch = letter - 'A' + 'a';
            out.key.cp = static_cast<char32_t>(out.key.ch);
        }
    }
    return used + 1;
}

// Decodes from the start of `b`: bytes used, 0 when more are needed. Never calls itself more
// than twice deep, whatever the bytes. `high` gives the characters of the bytes 0x80 to 0xFF
// on a terminal of an 8-bit character set (0 where the set has none); null on a UTF-8 one.
std::size_t decode(std::string_view b, TermInput& out, bool flush, const char32_t* high) {
    const auto c0 = static_cast<unsigned char>(b[0]);
    if (c0 == 0x1B) {
        if (b.size() == 1) {
            if (!flush) return 0;
            out.type = TermInput::Type::Key;
            out.key = named(Key::Escape);
            return 1;
        }
        const char c1 = b[1];
        // Three ESCs: the first is Escape alone (keys pressed fast), so that a run of them
        // is decided one at a time.
        if (c1 == '\x1b' && b.size() >= 3 && b[2] == '\x1b') {
            out.type = TermInput::Type::Key;
            out.key = named(Key::Escape);
            return 1;
        }
        if (c1 == '\x1b') return withAlt(b, out, flush, high);
        if (c1 == '[' || c1 == 'O') {
            // ESC [ params final, or ESC O final.
            std::size_t at = 2;
            while (at < b.size() && static_cast<unsigned char>(b[at]) >= 0x30 &&
                   static_cast<unsigned char>(b[at]) <= 0x3F && at - 2 <= kMaxParamBytes)
                ++at;
            if (at - 2 > kMaxParamBytes) {
                // No key has so many: dropped, with the rest of it that has come.
                auto param = [&](std::size_t i) {
                    auto c = static_cast<unsigned char>(b[i]);
                    return c >= 0x30 && c <= 0x3F;
                };
                while (at < b.size() && param(at)) ++at;
                return at;  // InputDecoder::next drops the rest
            }
            if (at >= b.size()) {
                if (!flush) return 0;
                if (at == 2)
                    return withAlt(b, out, flush, high);  // ESC O or ESC [ alone: Alt+O, Alt+[

                out.type = TermInput::Type::Key;  // cut short: the Escape it began with
                out.key = named(Key::Escape);
                return 1;
            }
            const char final = b[at];
            std::string_view p = b.substr(2, at - 2);
            const std::size_t used = at + 1;
            if (c1 == '[' && !p.empty() && p[0] == '<' && (final == 'M' || final == 'm')) {
                std::vector<int> v = params(p.substr(1));
                if (v.size() != 3) return used;
                int code = v[0];
                out.type = TermInput::Type::Mouse;
                TermMouse& m = out.mouse;
                m.shift = code & 4;
                m.alt = code & 8;
                m.ctrl = code & 16;
                m.col = std::clamp(v[1], 1, kMaxMouseCell) - 1;
                m.row = std::clamp(v[2], 1, kMaxMouseCell) - 1;
                if (code & 64) {  // the wheel: no use here
                    out.type = TermInput::Type::None;
                    return used;
                }
                m.button = code & 3;
                m.kind = code & 32      ? TermMouse::Kind::Motion
                         : final == 'm' ? TermMouse::Kind::Release
                                        : TermMouse::Kind::Press;
                return used;
            }
            std::vector<int> v = params(p);
            int mods = v.size() >= 2 ? v[1] : 1;
            Key key = Key::Other;
            if (final == '~') {
                key = tildeKey(v.empty() ? 0 : v[0]);
            } else if (final == 'Z') {
                key = Key::Tab;
                mods = 2;
            } else {
                key = finalKey(final);
                if (c1 == 'O' && !p.empty()) mods = v[0];  // ESC O 2 P: some terminals' Shift+F1
            }
            if (key == Key::Other) return used;
            out.type = TermInput::Type::Key;
            out.key = named(key, mods);
            return used;
        }
        return withAlt(b, out, flush, high);
    }
    out.type = TermInput::Type::Key;
    switch (c0) {
        case '\r':
        case '\n':
            out.key = named(Key::Return);
            return 1;
        case '\t':
            out.key = named(Key::Tab);
            return 1;
        case 0x7F:
        case 0x08:
            out.key = named(Key::Back);
            return 1;
        default:
            break;
    }
    if (c0 >= 1 && c0 <= 26) {
        out.key = named(host::keyOfLetter(static_cast<char>('A' + c0 - 1)));
        out.key.ctrl = true;
        return 1;
    }
    if (c0 < 0x20) {
        out.type = TermInput::Type::None;
        return 1;
    }
    if (high && c0 >= 0x80) {
        if (high[c0 - 0x80] == 0)
            out.type = TermInput::Type::None;
        else
            out.key = charKey(high[c0 - 0x80]);
        return 1;
    }
    std::size_t n = host::utf8SequenceLength(c0);
    if (n == 0) {
        out.type = TermInput::Type::None;
        return 1;
    }
    // The continuation bytes come so far; a byte of another kind ends the sequence there, and
    // is read on its own.
    const std::size_t have = std::min(n, b.size());
    char32_t cp = n == 1 ? c0 : c0 & (0x7Fu >> n);
    for (std::size_t k = 1; k < have; ++k) {
        auto cb = static_cast<unsigned char>(b[k]);
        if ((cb & 0xC0) != 0x80) {
            out.type = TermInput::Type::None;
            return k;
        }
        cp = (cp << 6) | (cb & 0x3Fu);
    }
    if (have < n) {
        if (!flush) return 0;
        out.type = TermInput::Type::None;
        return have;
    }
    // A character written in more bytes than it needs, a surrogate, or past U+10FFFF: none.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        out.type = TermInput::Type::None;
        return n;
    }
    out.key = charKey(cp);
    return n;
}

}  // namespace

// Decoded bytes are passed over rather than erased one input at a time, so that a long run of
// short inputs costs time in proportion to its length.
bool InputDecoder::next(TermInput& out, bool flush) {
    bool got = false;
    while (at_ < buf_.size() && !got) {
        if (dropping_) {
            // The rest of an overlong sequence: its parameters, then its final byte.
            auto c = static_cast<unsigned char>(buf_[at_]);
            if (c >= 0x30 && c <= 0x3F) {
                ++at_;
                continue;
            }
            dropping_ = false;
            if (c >= 0x40 && c <= 0x7E) ++at_;
            continue;
        }
        out = TermInput{};
        std::size_t used = decode(std::string_view(buf_).substr(at_), out, flush,
                                  eightBit_ ? high_.data() : nullptr);
        if (used == 0) break;
        at_ += used;
        // An overlong sequence was dropped as far as it has come.
        if (out.type == TermInput::Type::None && used > kMaxParamBytes) dropping_ = true;
        got = out.type != TermInput::Type::None;
    }
    if (at_ == buf_.size()) {
        buf_.clear();
        at_ = 0;
    } else if (at_ > 4096 && at_ > buf_.size() / 2) {
        buf_.erase(0, at_);
        at_ = 0;
    }
    return got;
}

}  // namespace daypick::terminal
