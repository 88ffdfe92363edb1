// The programs' own signal handling (the library installs none): the signals that ask a
// program to end are stored into the stop request its picker or form watches, and a SIGTSTP
// from outside (kill -TSTP) becomes the request's suspend, so that the terminal is given back
// before the process stops, and a SIGWINCH wakes the terminal's wait to look at its new size
// (the terminal sleeps until then). A signal ignored by whoever started the program stays
// ignored.
#pragma once
#include "host/outcome.h"

namespace daypick::apps {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT into `stop` (a second one of a kind ends the program at
// once), SIGTSTP into stop.suspend(), SIGWINCH into stop.resized() (with stop.tellsResize set
// when it is caught); SIGPIPE ignored (a broken pipe is a failed write).
// `stop` lives as long as the program.
void installStopSignals(host::StopRequest& stop);

// Ends the program by the signal that asked it to stop, its default action restored; returns
// 128 + sig should that not end it.
int endBySignal(int sig);

}  // namespace daypick::apps
