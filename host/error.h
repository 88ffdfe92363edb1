// The host's one error type. Form methods guard conversions with try/catch of HostError,
// the failure guard of the forms.
#pragma once
#include <stdexcept>
#include <string>

namespace daypick::host {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace daypick::host
