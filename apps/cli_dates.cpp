/*
 * Tells in words which date forms the command line reads where the locale's short date differs
 * from the stored pattern: its order picks a phrase, its separator fills the gaps, and 25 December
 * 1994 is written by the same pattern as the example.
 */
#include "apps/cli_dates.h"

#include "apps/program_text.h"
#include "host/date.h"
#include "host/translate.h"

namespace daypick::apps {

std::string cliDateForms() {
    const host::ShortDatePattern p = host::localeDatePattern();
    if (p == host::kShortDatePattern) return {};
    // {sep} stands for the locale's separator.
    const char* order = p.order == host::DateOrder::DMY   ? N_("day{sep}month{sep}year")
                        : p.order == host::DateOrder::YMD ? N_("year{sep}month{sep}day")
                                                          : N_("month{sep}day{sep}year");
    const std::string shown = programText(order, {{"sep", std::string(1, p.separator)}});
    const std::string example = host::strVal(host::Date::fromYMD(1994, 12, 25), p);
    // With '/' as the locale's separator, month/day/year is left out of the list.
    if (p.separator == '/')
        return programText("{order} ({example}) or year-month-day (1994-12-25)",
                           {{"order", shown}, {"example", example}});
    return programText(
        "{order} ({example}), month/day/year (12/25/1994) or year-month-day (1994-12-25)",
        {{"order", shown}, {"example", example}});
}

}  // namespace daypick::apps
