// Picks a date through the installed library, on a scripted host: PgDn, then Alt+O.
#include <daypick/daypick.h>

#include <cstdio>

#include <daypick/host/backends/script.h>
#include <daypick/host/host.h>

int main() {
    using namespace std::chrono;
    daypick::host::ScriptBackend script;
    daypick::host::Host host(script);
    script.key("VK_NEXT");
    script.key("O", daypick::host::kAlt);
    daypick::PickResult r = daypick::pickOn(host, year{2001} / January / 31, "Pick a day");
    if (r.status != daypick::PickStatus::Chosen) {
        std::fprintf(stderr, "no date: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%d-%02u-%02u\n", static_cast<int>(r.date->year()), static_cast<unsigned>(r.date->month()),
                static_cast<unsigned>(r.date->day()));
    return 0;
}
