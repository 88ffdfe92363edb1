// The shape of every fuzz target: run a check, and turn a broken promise or a stray exception
// into a crash that libFuzzer keeps, with a message that says what broke.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "check.h"

namespace daypick::fuzz {

template <class F>
int runCheck(const char* target, F check) {
    try {
        check();
    } catch (const InvariantBroken& e) {
        std::fprintf(stderr, "\n%s: INVARIANT BROKEN: %s\n", target, e.what());
        std::abort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\n%s: UNEXPECTED EXCEPTION: %s\n", target, e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "\n%s: UNEXPECTED EXCEPTION of unknown type\n", target);
        std::abort();
    }
    return 0;
}

}  // namespace daypick::fuzz
