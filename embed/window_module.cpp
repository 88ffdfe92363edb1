// The window module: the window backend and the offscreen PNG output behind one table of
// functions, built as libdaypick-window.so.
#include "embed/window_module.h"

#include <SDL.h>

#include <atomic>

#include "host/host.h"
#include "host/paint/offscreen.h"
#include "host/paint/window.h"

namespace daypick {

namespace {

// A window whose input ends when its timer runs out (TimedOut) or its stop request is due
// (Interrupted, TimedOut): a timer on SDL's timer thread looks every 50 ms and then asks the
// window to close. The timers start with the first wait, once the caller has set the stop.
class TimedWindow : public host::WindowBackend {
  public:
    using WindowBackend::WindowBackend;
    ~TimedWindow() override {
        if (timer_) SDL_RemoveTimer(timer_);
    }
    void setTimeout(int seconds) {
        if (seconds > 0) deadlineMs_ = host::StopRequest::nowMs() + seconds * 1000LL;
    }
    bool nextInput(host::InputEvent& out) override {
        if (!armed_) {
            armed_ = true;
            if ((deadlineMs_ > 0 || stop()) && SDL_InitSubSystem(SDL_INIT_TIMER) == 0)
                timer_ = SDL_AddTimer(50, &TimedWindow::tick, this);
        }
        return WindowBackend::nextInput(out);
    }
    host::InputEndInfo inputEnd() const override {
        if (ended_.load()) return end_;
        return WindowBackend::inputEnd();
    }

  private:
    static Uint32 tick(Uint32 interval, void* data) {
        auto* self = static_cast<TimedWindow*>(data);
        host::InputEndInfo due = self->stop() ? self->stop()->due() : host::InputEndInfo{};
        if (due.why == host::InputEnd::None && self->deadlineMs_ > 0 &&
            host::StopRequest::nowMs() >= self->deadlineMs_)
            due = {host::InputEnd::TimedOut, {}, 0};
        if (due.why == host::InputEnd::None) return interval;
        self->end_ = due;
        self->ended_ = true;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    }
    std::int64_t deadlineMs_ = 0;
    bool armed_ = false;
    SDL_TimerID timer_ = 0;
    host::InputEndInfo end_;  // written once before ended_ is set
    std::atomic<bool> ended_{false};
};

std::unique_ptr<host::Backend> start(int scale, int timeoutSeconds,
                                     std::function<void(host::Host&)>& attach, std::string& error) {
    auto w = std::make_unique<TimedWindow>(host::WindowOptions{scale, "Daypick"});
    if (!w->start(error)) return nullptr;
    w->setTimeout(timeoutSeconds);
    TimedWindow* raw = w.get();
    attach = [raw](host::Host& h) { raw->attach(h); };
    return w;
}

void screenshot(host::Host& h, int scale, const std::string& path) {
    host::Painter painter(96 * (scale > 0 ? scale : 1));
    host::DesktopView placed;
    for (const auto& f : h.forms()) {
        auto [x, y] = painter.placeWindow(placed);
        f->windowX = x;
        f->windowY = y;
        placed = host::desktopView(h);
    }
    host::renderDesktopPng(painter, host::desktopView(h), path);
}

bool startAtFirstFrame(int scale, WindowSession& out, std::string& error) {
    auto w = std::make_unique<host::WindowBackend>(host::WindowOptions{scale, "Daypick"});
    if (!w->startAtFirstFrame(error)) return false;
    host::WindowBackend* raw = w.get();
    out.attach = [raw](host::Host& h) { raw->attach(h); };
    out.onPresented = [raw](std::function<void()> f) { raw->onPresented = std::move(f); };
    out.inject = [raw](const host::InputEvent& in) { raw->inject(in); };
    out.quit = [raw] { raw->quit(); };
    out.closed = [raw] { return raw->closed(); };
    out.startError = [raw] { return raw->startError(); };
    out.backend = std::move(w);
    return true;
}

const WindowModule kModule{&start, &screenshot, &startAtFirstFrame};

}  // namespace

}  // namespace daypick

extern "C" __attribute__((visibility("default"))) const daypick::WindowModule*
daypick_window_module() {
    return &daypick::kModule;
}
