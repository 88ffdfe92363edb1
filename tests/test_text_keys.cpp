// Keys, their names and the characters they type, shared by every backend: one table names
// every key both ways, and the script backend and the window backend find the key of a
// character alike.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "backends/script/script.h"
#include "host/hotkeys.h"
#include "host/text_keys.h"
#include "key_print.h"

using namespace daypick::host;

// Checks the key tables by round trips and hand-picked rows. Keys are walked as plain integers,
// names are turned into keys and back, and Key::Other is the answer for whatever has no key. The
// character tests then hold the script backend's lookup against keyForChar and settle which
// characters need Shift, and the last test measures UTF-8 characters in bytes. The tests share no
// state, so their order does not matter.
TEST(KeyNames, EveryKeyHasItsOwnNameAndComesBackFromIt) {
    std::set<std::string_view> seen;
    // Counts on Key's values running from 0 to kKeyCount - 1 without a gap; a key numbered past
    // the count would go unchecked.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        const std::string_view name = keyName(k);
        EXPECT_EQ(keyFromName(name), k) << "'" << name << "'";
        EXPECT_TRUE(seen.insert(name).second) << "'" << name << "' names two keys";
        // Key::Other alone has the empty name, so the round trip holds for it too.
        EXPECT_EQ(name.empty(), k == Key::Other) << i;
    }
}

// The names as the forms spell them, one of each kind; a name no key has is Key::Other.
TEST(KeyNames, NamesAsTheFormsSpellThem) {
    struct Case {
        std::string_view name;
        Key key;
    };
    const Case cases[] = {
        {"A", Key::A},
        {"Z", Key::Z},
        {"0", Key::D0},
        {"9", Key::D9},
        {"VK_F1", Key::F1},
        {"VK_F10", Key::F10},
        {"VK_F24", Key::F24},
        {"VK_TAB", Key::Tab},
        {"VK_RETURN", Key::Return},
        {"VK_ESCAPE", Key::Escape},
        {"VK_BACK", Key::Back},
        {"VK_SPACE", Key::Space},
        {"VK_PRIOR", Key::PageUp},
        {"VK_NEXT", Key::PageDown},
        {"VK_SNAPSHOT", Key::PrintScreen},
        {"VK_CAPITAL", Key::CapsLock},
        {"VK_SCROLL", Key::ScrollLock},
        {"VK_NUMPAD0", Key::Numpad0},
        {"VK_NUMPAD9", Key::Numpad9},
        {"VK_DECIMAL", Key::Decimal},
        {"VK_CLEAR", Key::Clear},
        {"VK_OEM_1", Key::Oem1},
        {"VK_OEM_PLUS", Key::OemPlus},
        {"VK_OEM_PERIOD", Key::OemPeriod},
        {"VK_OEM_7", Key::Oem7},
        {"VK_PACKET", Key::Packet},
        {"", Key::Other},
        {"a", Key::Other},
        {"vk_tab", Key::Other},
        {"VK_", Key::Other},
        {"VK_F25", Key::Other},
        {"VK_F0", Key::Other},
        {"VK_TAB ", Key::Other},
        {"AB", Key::Other},
        {"VK_SHIFT", Key::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromName(c.name), c.key) << "'" << c.name << "'";
        // Rows for Key::Other go one way only: "VK_F25" gives Key::Other, whose name is "" and not
        // "VK_F25".
        if (c.key != Key::Other) {
            EXPECT_EQ(keyName(c.key), c.name);
        }
    }
}

TEST(KeyNames, LettersDigitsAndNumberedKeysByArithmetic) {
    EXPECT_EQ(keyOfLetter('A'), Key::A);
    EXPECT_EQ(keyOfLetter('Q'), Key::Q);
    // Only capitals count, and '[' (91) is the character just past 'Z' (90), as '/' (47) is just
    // below '0' (48).
    EXPECT_EQ(keyOfLetter('a'), Key::Other);
    EXPECT_EQ(keyOfLetter('['), Key::Other);
    EXPECT_EQ(keyOfDigit('0'), Key::D0);
    EXPECT_EQ(keyOfDigit('7'), Key::D7);
    EXPECT_EQ(keyOfDigit('/'), Key::Other);
    EXPECT_EQ(functionKey(1), Key::F1);
    EXPECT_EQ(functionKey(24), Key::F24);
    // Function keys count from 1 but numpad keys from 0, so 0, 25 and numpad 10 are the nearest
    // misses.
    EXPECT_EQ(functionKey(0), Key::Other);
    EXPECT_EQ(functionKey(25), Key::Other);
    EXPECT_EQ(numpadKey(4), Key::Numpad4);
    EXPECT_EQ(numpadKey(10), Key::Other);
    EXPECT_EQ(keyLetter(Key::A), 'A');
    EXPECT_EQ(keyLetter(Key::Z), 'Z');
    // The number 0, not the character '0': a digit key has no letter.
    EXPECT_EQ(keyLetter(Key::D0), 0);
    EXPECT_EQ(keyLetter(Key::Other), 0);
    EXPECT_TRUE(isLetterOrDigit(Key::Z));
    EXPECT_TRUE(isLetterOrDigit(Key::D9));
    EXPECT_FALSE(isLetterOrDigit(Key::F1));
    EXPECT_FALSE(isLetterOrDigit(Key::Other));
}

// A test that names a key no key has is told so at once.
TEST(KeyNames, TheScriptBackendRefusesANameNoKeyHas) {
    ScriptBackend script;
    EXPECT_THROW(script.key("VK_NOSUCH"), std::invalid_argument);
    // Refused although "" is the name of Key::Other.
    EXPECT_THROW(script.key(""), std::invalid_argument);
    EXPECT_NO_THROW(script.key("VK_NEXT"));
}

TEST(TextKeys, ScriptAndWindowFindTheKeyOfEveryPrintableCharacterAlike) {
    // The bound must stay below 127: where char is signed, 127 is its largest value and c <= 127
    // would never end.
    for (char c = ' '; c < 127; ++c)
        EXPECT_EQ(ScriptBackend::keyFor(c), keyForChar(static_cast<unsigned char>(c)))
            << "'" << c << "'";
    struct Case {
        char c;
        Key key;
        bool shift;
    };
    for (Case k : {Case{';', Key::Oem1, false}, Case{':', Key::Oem1, true},
                   Case{'/', Key::Oem2, false}, Case{'a', Key::A, false}, Case{'A', Key::A, true},
                   Case{'7', Key::D7, false}, Case{'&', Key::D7, true}}) {
        EXPECT_EQ(keyForChar(static_cast<unsigned char>(k.c)), k.key) << k.c;
        EXPECT_EQ(typedWithShift(static_cast<unsigned char>(k.c)), k.shift) << k.c;
    }
}

// The start of the character that ends at a byte: each length of UTF-8 taken whole, never more
// than the four bytes of one character, nothing before the text's start or past its end.
TEST(TextKeys, CharStartBeforeTakesAWholeCharacter) {
    const std::string smile = "\xf0\x9f\x98\x80";
    struct Case {
        std::string text;
        std::size_t at, start;
    } const cases[] = {
        {"", 0, 0},
        {"a", 1, 0},
        {"ab", 9, 1},  // past the end: the last character
        {"a\xc3\xa9", 3, 1},
        {"a\xe2\x82\xac", 4, 1},
        {"a" + smile, 5, 1},
        {smile, 4, 0},
        {smile + smile, 8, 4},
        {smile + smile, 4, 0},
        {"\xc3\xa9" + smile, 2, 0},
        {"a\x80\x80\x80\x80\x80", 6, 2},  // stray continuation bytes: four at most
    };
    for (const Case& c : cases)
        EXPECT_EQ(charStartBefore(c.text, c.at), c.start) << c.text.size() << " " << c.at;
}

TEST(TextKeys, Utf8LengthStopsAtTheEnd) {
    // Characters start at bytes 0, 1, 3 and 6 of 9.
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98";  // the last character cut short
    EXPECT_EQ(utf8Length(s, 0), 1u);
    EXPECT_EQ(utf8Length(s, 1), 2u);
    EXPECT_EQ(utf8Length(s, 3), 3u);
    // The length is cut to 9 - 6 = 3, so stepping by it lands on the end and not past it.
    EXPECT_EQ(utf8Length(s, 6), 3u);  // four bytes announced, three left
    // A stray continuation byte counts as one, so a walk still moves on.
    EXPECT_EQ(utf8Length("\x80", 0), 1u);
}

// The names hot-key tables know letters by: upper case without the locale across Latin-1 and
// Latin Extended-A (capital and small in pairs, the odd ones alone), nothing for what is no
// letter or digit.
TEST(HotKeyLetters, UpperCaseByCodePoint) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'a', "A"},
        {U'Z', "Z"},
        {U'7', "7"},
        {U'\u00fc', "\u00dc"},
        {U'\u00dc', "\u00dc"},
        {U'\u00e9', "\u00c9"},
        {U'\u00df', "\u00df"},
        {U'\u00ff', "\u0178"},
        {U'\u0101', "\u0100"},
        {U'\u0137', "\u0136"},
        {U'\u0138', "\u0138"},
        {U'\u0142', "\u0141"},
        {U'\u0141', "\u0141"},
        {U'\u0149', "\u0149"},
        {U'\u014b', "\u014a"},
        {U'\u0151', "\u0150"},
        {U'\u017e', "\u017d"},
        {U'\u0178', "\u0178"},
        {U'\u00d7', ""},
        {U'\u00f7', ""},
        {U'-', ""},
        {U' ', ""},
        {U'_', ""},
        {0, ""},
    };
    for (const auto& [c, name] : cases)
        EXPECT_EQ(hotKeyLetter(c), name) << std::hex << static_cast<unsigned>(c);
}
