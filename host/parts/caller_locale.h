// A copy of the calling thread's locale (the global one when the thread has none of its own),
// freed on leaving: what the host reads LC_TIME through, without changing any locale.
#pragma once
#include <locale.h>

namespace daypick::host {

class CallerLocale {
  public:
    CallerLocale() : loc_(duplocale(uselocale(locale_t(0)))) {}
    ~CallerLocale() {
        if (loc_) freelocale(loc_);
    }
    CallerLocale(const CallerLocale&) = delete;
    CallerLocale& operator=(const CallerLocale&) = delete;
    locale_t get() const { return loc_; }

  private:
    locale_t loc_;
};

}  // namespace daypick::host
