#include "backends/terminal/term_input.h"

#include "host/text_keys.h"

#include <cstdlib>
#include <vector>

namespace daypick::terminal {

namespace {

using host::InputEvent;

InputEvent named(const char* vk, int modifiers = 1) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.vk = vk;
    int m = modifiers > 0 ? modifiers - 1 : 0;
    e.shift = (m & 1) != 0;
    e.alt = (m & 2) != 0 || (m & 8) != 0;
    e.ctrl = (m & 4) != 0;
    return e;
}

std::vector<int> params(std::string_view p) {
    std::vector<int> out;
    std::size_t at = 0;
    while (at <= p.size()) {
        std::size_t semi = p.find(';', at);
        if (semi == std::string_view::npos) semi = p.size();
        out.push_back(std::atoi(std::string(p.substr(at, semi - at)).c_str()));
        at = semi + 1;
    }
    return out;
}

const char* tildeKey(int code) {
    switch (code) {
        case 1:
        case 7:
            return "VK_HOME";
        case 2:
            return "VK_INSERT";
        case 3:
            return "VK_DELETE";
        case 4:
        case 8:
            return "VK_END";
        case 5:
            return "VK_PRIOR";
        case 6:
            return "VK_NEXT";
        case 11:
            return "VK_F1";
        case 12:
            return "VK_F2";
        case 13:
            return "VK_F3";
        case 14:
            return "VK_F4";
        case 15:
            return "VK_F5";
        case 17:
            return "VK_F6";
        case 18:
            return "VK_F7";
        case 19:
            return "VK_F8";
        case 20:
            return "VK_F9";
        case 21:
            return "VK_F10";
        case 23:
            return "VK_F11";
        case 24:
            return "VK_F12";
        default:
            return nullptr;
    }
}

const char* letterKey(char final) {
    switch (final) {
        case 'A':
            return "VK_UP";
        case 'B':
            return "VK_DOWN";
        case 'C':
            return "VK_RIGHT";
        case 'D':
            return "VK_LEFT";
        case 'H':
            return "VK_HOME";
        case 'F':
            return "VK_END";
        case 'P':
            return "VK_F1";
        case 'Q':
            return "VK_F2";
        case 'R':
            return "VK_F3";
        case 'S':
            return "VK_F4";
        default:
            return nullptr;
    }
}

}  // namespace

InputEvent charKey(char32_t c) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.vk = host::keyNameForChar(c);
    e.ch = host::ansiCode(c);
    e.shift = host::typedWithShift(c);
    return e;
}

bool InputDecoder::next(TermInput& out, bool flush) {
    while (!buf_.empty()) {
        out = TermInput{};
        std::size_t used = decode(out, flush);
        if (used == 0) return false;
        buf_.erase(0, used);
        if (out.type != TermInput::Type::None) return true;
    }
    return false;
}

std::size_t InputDecoder::decode(TermInput& out, bool flush) const {
    const std::string_view b = buf_;
    const auto c0 = static_cast<unsigned char>(b[0]);
    if (c0 == 0x1B) {
        if (b.size() == 1) {
            if (!flush) return 0;
            out.type = TermInput::Type::Key;
            out.key = named("VK_ESCAPE");
            return 1;
        }
        const char c1 = b[1];
        if (c1 == '[' || c1 == 'O') {
            // ESC [ params final, or ESC O final.
            std::size_t at = 2;
            while (at < b.size() && static_cast<unsigned char>(b[at]) >= 0x30 &&
                   static_cast<unsigned char>(b[at]) <= 0x3F)
                ++at;
            if (at >= b.size()) {
                if (!flush) return 0;
                if (at == 2) goto withAlt;  // ESC O or ESC [ alone: Alt+O, Alt+[

                out.type = TermInput::Type::Key;  // cut short: the Escape it began with
                out.key = named("VK_ESCAPE");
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
                m.col = v[1] - 1;
                m.row = v[2] - 1;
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
            const char* vk = nullptr;
            if (final == '~') {
                vk = tildeKey(v.empty() ? 0 : v[0]);
            } else if (final == 'Z') {
                vk = "VK_TAB";
                mods = 2;
            } else {
                vk = letterKey(final);
                if (c1 == 'O' && !p.empty()) mods = v[0];  // ESC O 2 P: some terminals' Shift+F1
            }
            if (!vk) return used;
            out.type = TermInput::Type::Key;
            out.key = named(vk, mods);
            return used;
        }
    withAlt:
        // ESC and a key: that key with Alt.
        InputDecoder rest;
        rest.buf_ = std::string(b.substr(1));
        std::size_t used = rest.decode(out, flush);
        if (used == 0) return 0;
        if (out.type == TermInput::Type::Mouse) {  // an Escape just before a mouse report
            out = TermInput{};
            out.type = TermInput::Type::Key;
            out.key = named("VK_ESCAPE");
            return 1;
        }
        if (out.type == TermInput::Type::Key) {
            out.key.alt = true;
            if (out.key.vk.size() == 1 && out.key.vk[0] >= 'A' && out.key.vk[0] <= 'Z') {
                out.key.ch = out.key.vk[0] - 'A' + 'a';
            }
        }
        return used + 1;
    }
    out.type = TermInput::Type::Key;
    switch (c0) {
        case '\r':
        case '\n':
            out.key = named("VK_RETURN");
            return 1;
        case '\t':
            out.key = named("VK_TAB");
            return 1;
        case 0x7F:
        case 0x08:
            out.key = named("VK_BACK");
            return 1;
        default:
            break;
    }
    if (c0 >= 1 && c0 <= 26) {
        out.key = named("A");
        out.key.vk[0] = static_cast<char>('A' + c0 - 1);
        out.key.ctrl = true;
        return 1;
    }
    if (c0 < 0x20) {
        out.type = TermInput::Type::None;
        return 1;
    }
    std::size_t n = host::utf8SequenceLength(c0);
    if (n == 0) {
        out.type = TermInput::Type::None;
        return 1;
    }
    if (b.size() < n) {
        if (!flush) return 0;
        out.type = TermInput::Type::None;
        return b.size();
    }
    char32_t cp = n == 1 ? c0 : c0 & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        auto cb = static_cast<unsigned char>(b[k]);
        if ((cb & 0xC0) != 0x80) {
            out.type = TermInput::Type::None;
            return k;
        }
        cp = (cp << 6) | (cb & 0x3Fu);
    }
    out.key = charKey(cp);
    return n;
}

}  // namespace daypick::terminal
