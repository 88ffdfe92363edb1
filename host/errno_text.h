// strerror's line for an errno value in UTF-8, as every line of the host is: the calling
// thread's locale chooses its language; a locale of another codeset has it converted.
#pragma once
#include <string>

namespace daypick::host {

// The text of `err` in the calling thread's language, in UTF-8; the English text when the
// codeset's text cannot be converted.
std::string errnoText(int err);

}  // namespace daypick::host
