// What the host needs from a backend: input in, and the few services that show or sound.
// Every method but nextInput has a do-nothing default, so a backend overrides only what it needs.
#pragma once
#include <string>

#include "changes.h"
#include "input.h"
#include "outcome.h"
#include "overlay.h"

namespace daypick::host {

class Form;
class Host;
class HostView;

enum class MouseShape { Arrow, Wait };

// A backend serves one host at a time: the host's constructor connects them and its destructor
// parts them, so a backend never waits to be told which host it serves.
class Backend {
public:
    virtual ~Backend() = default;
    // The host this backend serves; null while no host is built on it.
    HostView* host() const { return host_; }
    // The next input, waiting for it if need be. False when input has ended for good;
    // inputEnd() then says why.
    virtual bool nextInput(InputEvent& out) = 0;
    virtual InputEndInfo inputEnd() const { return {InputEnd::Closed, {}, 0}; }
    // A stop the backend honours while it waits (see StopRequest); null for none.
    void setStop(const StopRequest* stop) { stop_ = stop; }
    const StopRequest* stop() const { return stop_; }
    virtual void beep() {}
    // Whether forms may enter edit mode here (Form::edit); a backend that only shows forms, or
    // a test's, can refuse it.
    virtual bool allowsEditMode() const { return true; }
    virtual void setClipboard(const std::string& text) { clipboard_ = text; }
    virtual std::string clipboard() { return clipboard_; }
    virtual void mouseShape(MouseShape) {}
    // What changed on the screen, as it changes (also while updates are held); a backend
    // that only repaints ignores it and draws when HostView::paintSerial() has grown.
    virtual void changed(const Change& /*c*/) {}

  private:
    friend class Host;
    std::string clipboard_;
    const StopRequest* stop_ = nullptr;
    HostView* host_ = nullptr;
};

}  // namespace daypick::host
