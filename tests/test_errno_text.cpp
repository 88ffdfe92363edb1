// strerror's lines as the host hands them on: in the calling thread's language, in UTF-8
// whatever the locale's codeset.
#include <gtest/gtest.h>
#include <locale.h>
#include <string.h>

#include <cerrno>
#include <string>

#include "host/errno_text.h"
#include "locale_fixture.h"

namespace daypick::host {
namespace {

using daypick::testing::ThreadLocale;

// strerror's own text in the calling thread's locale, as it comes (in the locale's codeset).
std::string raw(int err) {
    return strerror_l(err, uselocale(locale_t(0)));
}

struct Case {
    int err;
    const char* english;
};
const Case kCases[] = {
    {ENOSPC, "No space left on device"},
    {EACCES, "Permission denied"},
    {ENOENT, "No such file or directory"},
};

TEST(ErrnoText, EnglishInTheCLocale) {
    for (const Case& c : kCases) {
        EXPECT_EQ(errnoText(c.err), c.english);
        ThreadLocale loc("C");
        ASSERT_TRUE(loc.ok());
        EXPECT_EQ(errnoText(c.err), c.english);
    }
}

// German in both codesets is the same UTF-8 text; the Latin-1 locale's own text is not.
TEST(ErrnoText, UTF8InEveryCodesetOfTheLanguage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.english);
        std::string utf8;
        {
            ThreadLocale loc("de_DE.UTF-8");
            ASSERT_TRUE(loc.ok());
            utf8 = errnoText(c.err);
            EXPECT_EQ(utf8, raw(c.err));
            EXPECT_NE(utf8, c.english);  // the system's German catalog speaks
        }
        ThreadLocale loc("de_DE.ISO-8859-1");
        ASSERT_TRUE(loc.ok());
        EXPECT_EQ(errnoText(c.err), utf8);
        if (c.err == ENOSPC) {
            // "Gerät", "verfügbar": bytes apart in the two codesets.
            EXPECT_NE(utf8.find("\u00e4"), std::string::npos) << utf8;
            EXPECT_NE(raw(c.err), utf8);
        }
    }
}

}  // namespace
}  // namespace daypick::host
