// The run-time error of the forms: a text that is no date and the like. Form methods guard
// conversions with try/catch of HostError, the failure guard of the forms. A programmer's
// misuse and a missing resource have errors of their own (outcome.h).
#pragma once
#include <stdexcept>
#include <string>

namespace daypick::host {

class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace daypick::host
