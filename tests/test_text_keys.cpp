// Typed characters and their keys, shared by every backend: the script backend and the window
// backend must name the key of a character alike.
#include <gtest/gtest.h>

#include "backends/script/script.h"
#include "host/text_keys.h"

using namespace daypick::host;

TEST(TextKeys, ScriptAndWindowNameEveryPrintableCharacterAlike) {
    for (char c = ' '; c < 127; ++c)
        EXPECT_EQ(ScriptBackend::keyNameFor(c), keyNameForChar(static_cast<unsigned char>(c)))
            << "'" << c << "'";
    struct Case {
        char c;
        const char* name;
        bool shift;
    };
    for (Case k : {Case{';', "VK_OEM_1", false}, Case{':', "VK_OEM_1", true},
                   Case{'/', "VK_OEM_2", false}, Case{'a', "A", false}, Case{'A', "A", true},
                   Case{'7', "7", false}, Case{'&', "7", true}}) {
        EXPECT_EQ(keyNameForChar(static_cast<unsigned char>(k.c)), k.name) << k.c;
        EXPECT_EQ(typedWithShift(static_cast<unsigned char>(k.c)), k.shift) << k.c;
    }
}

TEST(TextKeys, Utf8LengthStopsAtTheEnd) {
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98";  // the last character cut short
    EXPECT_EQ(utf8Length(s, 0), 1u);
    EXPECT_EQ(utf8Length(s, 1), 2u);
    EXPECT_EQ(utf8Length(s, 3), 3u);
    EXPECT_EQ(utf8Length(s, 6), 3u);  // four bytes announced, three left
    EXPECT_EQ(utf8Length("\x80", 0), 1u);
}
