// Picks a date through the installed library on a host of the application's own, whose backend
// is a few keys in a queue (as an application's own input source would be): PgDn, then Alt+O.
#include <daypick/daypick.h>
#include <daypick/host/backend.h>
#include <daypick/host/host.h>

#include <cstdio>
#include <deque>

namespace {

class KeyQueue : public daypick::host::Backend {
  public:
    void key(daypick::host::Key k, bool alt = false) {
        daypick::host::InputEvent e;
        e.type = daypick::host::InputEvent::Type::Key;
        e.key = k;
        e.alt = alt;
        keys_.push_back(e);
    }
    bool nextInput(daypick::host::InputEvent& out) override {
        if (keys_.empty()) return false;
        out = keys_.front();
        keys_.pop_front();
        return true;
    }

  private:
    std::deque<daypick::host::InputEvent> keys_;
};

}  // namespace

int main() {
    using namespace std::chrono;
    KeyQueue keys;
    daypick::host::Host host(keys);
    keys.key(daypick::host::Key::PageDown);
    keys.key(daypick::host::Key::O, true);
    daypick::PickResult r = daypick::pickOn(host, year{2001} / January / 31, "Pick a day");
    if (r.status != daypick::PickStatus::Chosen) {
        std::fprintf(stderr, "no date: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%d-%02u-%02u\n", static_cast<int>(r.date->year()),
                static_cast<unsigned>(r.date->month()), static_cast<unsigned>(r.date->day()));
    return 0;
}
