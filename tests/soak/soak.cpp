// daypick-soak: the picker fed generated input from a seeded std::mt19937_64, with its
// invariants checked after every event, until a count of events or a time limit. The same
// seed and count give the same run. Prints events per second; exits 1 on a broken invariant.
//
//   daypick-soak [--seed N] [--events N] [--seconds S] [--form-dir DIR] [--ranged 1]
//
// With --ranged 1 each picker has a range of allowed days (and marks, and at times the
// common keys), and the run checks that the current date never leaves the range.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "events_check.h"
#include "ranged_check.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 19930709;
constexpr std::uint64_t kDefaultEvents = 1000000;
constexpr double kDefaultSeconds = 600;

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "daypick-soak: %s\n"
                 "usage: daypick-soak [--seed N] [--events N] [--seconds S] [--form-dir DIR] "
                 "[--ranged 1]\n",
                 why);
    std::exit(2);
}

std::uint64_t number(const char* s) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(s, &end, 10);
    if (!*s || *end || s[0] == '-') usage("expected a whole number");
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = kDefaultSeed;
    daypick::fuzz::RunLimits limits{kDefaultEvents, kDefaultSeconds};
    std::string formDir = DAYPICK_SOAK_FORM_DIR;
    bool ranged = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc) usage("each option takes a value");
        const char* v = argv[++i];
        if (!std::strcmp(a, "--seed"))
            seed = number(v);
        else if (!std::strcmp(a, "--events"))
            limits.events = number(v);
        else if (!std::strcmp(a, "--seconds"))
            limits.seconds = static_cast<double>(number(v));
        else if (!std::strcmp(a, "--form-dir"))
            formDir = v;
        else if (!std::strcmp(a, "--ranged"))
            ranged = number(v) != 0;
        else
            usage("unknown option");
    }

    daypick::fuzz::RandomChoices choices(seed);
    const auto start = std::chrono::steady_clock::now();
    daypick::fuzz::SessionStats s;
    try {
        s = ranged ? daypick::fuzz::runRangedPicker(choices, formDir, limits)
                   : daypick::fuzz::runPicker(choices, formDir, limits);
    } catch (const daypick::fuzz::InvariantBroken& e) {
        std::fprintf(stderr, "daypick-soak: seed %llu: INVARIANT BROKEN: %s\n",
                     static_cast<unsigned long long>(seed), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick-soak: seed %llu: UNEXPECTED EXCEPTION: %s\n",
                     static_cast<unsigned long long>(seed), e.what());
        return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "daypick-soak: seed %llu: %llu events in %.1f s, %.0f events/s%s\n"
        "  pickers opened %llu, dates returned %llu, cancels %llu, closed by Escape %llu, "
        "redraws %llu, pointer departures %llu, message boxes %llu\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(s.events), secs,
        secs > 0 ? static_cast<double>(s.events) / secs : 0.0,
        limits.events && s.events < limits.events ? " (stopped at the time limit)" : "",
        static_cast<unsigned long long>(s.opens), static_cast<unsigned long long>(s.oks),
        static_cast<unsigned long long>(s.cancels), static_cast<unsigned long long>(s.escapes),
        static_cast<unsigned long long>(s.redraws), static_cast<unsigned long long>(s.departures),
        static_cast<unsigned long long>(s.boxes));
    return 0;
}
