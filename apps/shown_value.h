// Values from the command line as error messages show them: on one line, in quotes, with
// control characters escaped and long values cut, so nothing typed reaches the terminal raw.
#pragma once
#include <string>

namespace daypick::apps {

// The value in single quotes: escape, bell, backspace, tab, carriage return and newline as
// \e \a \b \t \r \n, other control bytes (and bytes that are no UTF-8 letter) as \xHH, the
// backslash as \\; after 60 letters "..." ends it.
std::string shownValue(const std::string& value);

// A whole message line made safe the same way, without quotes, cut after `limit` letters.
std::string safeLine(const std::string& line, size_t limit = 200);

}  // namespace daypick::apps
