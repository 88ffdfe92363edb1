// What the host needs from a backend: input in, and the few services that show or sound.
// Every method but nextInput has a do-nothing default, so a backend overrides only what it needs.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "changes.h"
#include "input.h"
#include "outcome.h"
#include "overlay.h"
#include "wait_set.h"

namespace daypick::host {

class Form;
class Host;
class HostView;

// A source of events that shares the backend's wait (an accessibility bridge's main loop, say):
// the backend waits on its sources beside its own input and the stop request, and hands them
// back to it after every wait, ready or not, on the host's thread (see event_wait.h).
class WaitSource {
  public:
    // Before a wait: adds the sources to watch to `set` (after those already there); returns
    // the longest the wait may last in ms (0: do not block, -1: no limit of its own).
    virtual int prepare(WaitSet& set) = 0;
    // After the wait: the `count` sources prepare added, from place `first` of `set` on, with
    // what each was found ready for (WaitSet::ready).
    virtual void dispatch(const WaitSet& set, std::size_t first, std::size_t count) = 0;

  protected:
    ~WaitSource() = default;
};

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
    // Sources whose events the backend's wait serves too (see WaitSource); a backend that does
    // not wait (the script's, the offscreen one) never asks them.
    void addWaitSource(WaitSource* s) {
        if (s) waitSources_.push_back(s);
    }
    void removeWaitSource(WaitSource* s) { std::erase(waitSources_, s); }
    const std::vector<WaitSource*>& waitSources() const { return waitSources_; }
    virtual void beep() {}
    // The process stopped while it waits, as the stop request asked (StopRequest::suspend):
    // what the backend holds is given back first and taken again once the process goes on.
    // This one holds nothing: it stops the process with SIGSTOP.
    virtual void suspendProcess();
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
    std::vector<WaitSource*> waitSources_;
    HostView* host_ = nullptr;
};

}  // namespace daypick::host
