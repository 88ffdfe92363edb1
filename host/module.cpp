/*
 * Judges a form name by its length and its ASCII letters, digits and underscores, so "a/b" and
 * "cal.so" both fail.
 */
#include "module.h"

#include <algorithm>

namespace daypick::host {

bool isValidFormName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

}  // namespace daypick::host
