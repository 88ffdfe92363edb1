// Whether a screen reader or another assistive technology is listening, asked of the session
// bus the way toolkits ask it, so that a run without one loads no accessibility libraries.
#pragma once
#include <string>

namespace daypick::host {

// True when the accessibility bus says IsEnabled or ScreenReaderEnabled (an assistive
// technology sets them when it starts). Asks through the libdbus that SDL has already loaded,
// on a private connection, without starting any service; false when libdbus is not loaded,
// no accessibility bus runs, or it does not answer within a fifth of a second.
bool readerListening();

// The accessibility bus's address as org.a11y.Bus tells it (GetAddress), asked the same way;
// empty when it is not told within `replyMs`. May wait that long: never on the window's thread.
std::string accessBusAddress(int replyMs);

}  // namespace daypick::host
