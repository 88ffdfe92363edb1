// The program's own output (the date, the help), written so that no failure goes unseen:
// every write, the flush and the close are checked.
#pragma once
#include <cstdio>
#include <string>

namespace daypick::apps {

// Writes `text` to `f` and closes it; false with the reason ("No space left on device",
// "Broken pipe") in `why`. With SIGPIPE ignored, a reader that has gone is a failed write.
bool writeAndClose(std::FILE* f, const std::string& text, std::string& why);

// A standard stream that was closed when the program started gets /dev/null in its place, so
// that no descriptor made later (the stop request's, the display connection, the trace) takes
// its number. True when standard output was closed. Called first thing in main, before any
// descriptor is made.
bool reserveStandardStreams();

// The programs' texts are UTF-8 inside (the catalogs are bound so, CLI11's and the
// programs' own lines are written so): this gives one in the locale's codeset (LC_CTYPE's, as
// set in main) for writing out, what the codeset lacks transliterated ("…" as "..."); the
// text itself in a UTF-8 locale or where no conversion is to be had.
std::string inLocaleCodeset(const std::string& utf8);
// strerror's text in UTF-8, as the programs' other texts are.
std::string errnoText(int err);

}  // namespace daypick::apps
