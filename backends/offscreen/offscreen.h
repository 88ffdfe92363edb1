// The offscreen backend: a host with no input at all, for rendering forms to a picture with
// no display (--screenshot). Its input has ended before it begins; the services that show or
// sound keep the backend's do-nothing defaults.
#pragma once
#include "host/backend.h"

namespace daypick::host {

class OffscreenBackend : public Backend {
  public:
    bool nextInput(InputEvent&) override { return false; }
    InputEndInfo inputEnd() const override { return {InputEnd::Closed, {}, 0}; }
};

}  // namespace daypick::host
