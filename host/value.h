// Values that cross between forms: custom method arguments and results, formReturn.
#pragma once
#include <string>
#include <variant>

#include "date.h"

namespace daypick::host {

enum class ValueType { Void, String, Date, Integer, Logical };

using Value = std::variant<std::monostate, std::string, Date, long long, bool>;

ValueType typeOf(const Value& v);
const char* typeName(ValueType t);
// The value as a date: a Date as it is, an empty value as blank, a string by dateVal;
// HostError otherwise.
Date asDate(const Value& v);
// The value as text: strings as they are, dates and numbers by strVal, logicals as "True" or
// "False", empty as "".
std::string asString(const Value& v);

}  // namespace daypick::host
