/*
 * Reports the type of a Value and converts it to a date or to text. The type is worked out from
 * the alternative the variant holds, so no separate tag has to be kept in step.
 */
#include "value.h"

#include <type_traits>

namespace daypick::host {

// The chain is resolved at compile time for each alternative. The last branch takes
// std::monostate, and would also take an alternative added to Value without a branch here.
ValueType typeOf(const Value& v) {
    return std::visit(
        [](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
                return ValueType::String;
            else if constexpr (std::is_same_v<T, Date>)
                return ValueType::Date;
            else if constexpr (std::is_same_v<T, long long>)
                return ValueType::Integer;
            else if constexpr (std::is_same_v<T, bool>)
                return ValueType::Logical;
            else
                return ValueType::Void;
        },
        v);
}

const char* typeName(ValueType t) {
    switch (t) {
        case ValueType::Void:
            return "Void";
        case ValueType::String:
            return "String";
        case ValueType::Date:
            return "Date";
        case ValueType::Integer:
            return "Integer";
        case ValueType::Logical:
            return "Logical";
    }
    // Reached only by a number cast to ValueType that matches no enumerator.
    return "Unknown";
}

Date asDate(const Value& v) {
    if (const auto* d = std::get_if<Date>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) return dateVal(*s);
    if (std::holds_alternative<std::monostate>(v)) return Date{};
    // Integers and logicals end here, and the message names the type: "A value of type Integer is
    // not a date".
    throw HostError(std::string("A value of type ") + typeName(typeOf(v)) + " is not a date");
}

std::string asString(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, Date> || std::is_same_v<T, long long>)
                return strVal(x);
            else
                return "";
        },
        v);
}

}  // namespace daypick::host
