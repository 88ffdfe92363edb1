/*
 * Hands out one input per call, refilling the queue when it runs dry.
 */
#include "input_loop.h"

namespace daypick::host {

bool InputLoop::nextInput(InputEvent& out) {
    for (;;) {
        if (inputClosed()) return false;
        if (pump_.take(out)) return true;
        if (inputStopped()) return false;
        decode();
        // Decoded input goes out first, so a burst costs one redraw.
        if (!pump_.empty()) continue;
        redraw();
        if (!waitAndRead()) return false;
    }
}

}  // namespace daypick::host
