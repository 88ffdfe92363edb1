// What the fuzz targets, their regression replay and the soak report when a promise of the
// code under test is broken.
#pragma once
#include <stdexcept>
#include <string>

namespace daypick::fuzz {

// A broken promise, with a message that says which one and on what input.
class InvariantBroken : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void broken(const std::string& what) {
    throw InvariantBroken(what);
}

}  // namespace daypick::fuzz
