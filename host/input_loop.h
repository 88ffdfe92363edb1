// The input loop of a backend that waits for its input (the window's, the terminal's): input
// already queued first; else what was read is decoded into input; else the screen is brought
// up to date and the backend waits for its sources, the stop request or a deadline, and reads
// what came. The backend supplies only its parts: its sources and their reading
// (waitAndRead), its decoding (decode) and its drawing (redraw).
#pragma once
#include "backend.h"
#include "input_pump.h"

namespace daypick::host {

class InputLoop : public Backend {
  public:
    // The loop above, on the host's thread.
    bool nextInput(InputEvent& out) override;

  protected:
    // True once input has ended for good: what is still queued is not handed out.
    virtual bool inputClosed() { return false; }
    // True when input has ended before the next wait (a stop that fell due, say): looked at
    // after the queue, which is emptied first.
    virtual bool inputStopped() { return false; }
    // Turns what was read so far into input on pump_.
    virtual void decode() {}
    // Brings the screen up to date before a wait.
    virtual void redraw() = 0;
    // Waits for input (or the stop, or a deadline) and reads what came; false when input has
    // ended.
    virtual bool waitAndRead() = 0;

    // The input converted and not yet taken, and the pointer over the pages.
    InputPump pump_;
};

}  // namespace daypick::host
