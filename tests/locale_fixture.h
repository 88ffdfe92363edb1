// A locale of the test build (made by localedef into DAYPICK_TEST_LOCPATH) for the calling
// thread only, as a program's own locale would be; the global locale stays C.
#pragma once
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <string>

namespace daypick::testing {

class ThreadLocale {
  public:
    explicit ThreadLocale(const std::string& name) {
        setenv("LOCPATH", DAYPICK_TEST_LOCPATH, 1);
        unsetenv("LANGUAGE");  // the locale alone chooses the catalogs
        loc_ = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
        if (loc_) old_ = uselocale(loc_);
    }
    ~ThreadLocale() {
        if (!loc_) return;
        uselocale(old_);
        freelocale(loc_);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool ok() const { return loc_ != locale_t(0); }

  private:
    locale_t loc_ = locale_t(0);
    locale_t old_ = locale_t(0);
};

// A locale's name as a test's name: its letters and digits ("de_DE.UTF-8" gives "deDEUTF8").
inline std::string localeTestName(const char* locale) {
    std::string n;
    for (char ch : std::string(locale))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return n;
}

}  // namespace daypick::testing
