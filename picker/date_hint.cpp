// The order in which the date field reads a date, told to the user where it is not the stored
// month/day/year: after the help text of fldDate and after the message on a bad date.
#include "daypick.h"
#include "host/translate.h"

namespace daypick::picker {

namespace {
// {sep} stands for the pattern's separator in the catalogs' texts.
const char* aOrderText(host::DateOrder order) {
    switch (order) {
        case host::DateOrder::DMY:
            return N_("day{sep}month{sep}year");
        case host::DateOrder::YMD:
            return N_("year{sep}month{sep}day");
        case host::DateOrder::MDY:
            break;
    }
    return N_("month{sep}day{sep}year");
}

void ReplaceAll(std::string& aText, std::string_view aKey, const std::string& aBy) {
    for (size_t at = aText.find(aKey); at != std::string::npos; at = aText.find(aKey, at)) {
        aText.replace(at, aKey.size(), aBy);
        at += aBy.size();
    }
}
}  // namespace

// aPatternHint(): "The date is written day.month.year, for example 25.12.1994." in the
// locale's words and pattern; empty where the pattern is the stored one. Called by SetupVars
// and aBadDateMessage.
std::string Daypick::aPatternHint() const {
    const host::ShortDatePattern pattern = host::localeDatePattern();
    if (pattern == host::kShortDatePattern) return {};
    std::string aOrder = form_.tr(aOrderText(pattern.order));
    ReplaceAll(aOrder, "{sep}", std::string(1, pattern.separator));
    std::string aText = form_.tr(N_("The date is written {order}, for example {example}."));
    ReplaceAll(aText, "{order}", aOrder);
    ReplaceAll(aText, "{example}", host::strVal(Date::fromYMD(1994, 12, 25), pattern));
    return aText;
}

// aBadDateMessage(): "You must enter a valid date.", and the pattern where it is not the
// stored one. Called by fldDate's keyPhysical and canDepart.
std::string Daypick::aBadDateMessage() const {
    std::string aText = form_.tr("You must enter a valid date.");
    if (const std::string aHint = aPatternHint(); !aHint.empty()) aText += " " + aHint;
    return aText;
}

}  // namespace daypick::picker
