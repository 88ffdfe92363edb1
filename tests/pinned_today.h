// Pins the calendar's today for one test: DAYPICK_TODAY while the object lives, then the
// variable as it was. Tests that open a form on today use it, so that they do not depend on
// the day they run on, nor break when midnight passes during them.
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

namespace daypick::testing {

class PinnedToday {
  public:
    explicit PinnedToday(const char* isoDay) {
        if (const char* was = getenv("DAYPICK_TODAY")) before_ = was;
        set(isoDay);
    }
    ~PinnedToday() {
        if (before_)
            setenv("DAYPICK_TODAY", before_->c_str(), 1);
        else
            unsetenv("DAYPICK_TODAY");
    }
    PinnedToday(const PinnedToday&) = delete;
    PinnedToday& operator=(const PinnedToday&) = delete;
    // The clock strikes midnight: another day from now on.
    void set(const char* isoDay) { setenv("DAYPICK_TODAY", isoDay, 1); }

  private:
    std::optional<std::string> before_;
};

}  // namespace daypick::testing
