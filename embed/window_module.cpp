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

// A window whose input ends with TimedOut when its timer runs out: the timer, on SDL's timer
// thread, asks the window to close.
class TimedWindow : public host::WindowBackend {
  public:
    using WindowBackend::WindowBackend;
    ~TimedWindow() override {
        if (timer_) SDL_RemoveTimer(timer_);
    }
    void arm(int seconds) {
        if (seconds > 0 && SDL_InitSubSystem(SDL_INIT_TIMER) == 0)
            timer_ = SDL_AddTimer(static_cast<Uint32>(seconds) * 1000u, &TimedWindow::ring, this);
    }
    host::InputEndInfo inputEnd() const override {
        if (rang_) return {host::InputEnd::TimedOut, {}, 0};
        return WindowBackend::inputEnd();
    }

  private:
    static Uint32 ring(Uint32, void* self) {
        static_cast<TimedWindow*>(self)->rang_ = true;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    }
    SDL_TimerID timer_ = 0;
    std::atomic<bool> rang_{false};
};

std::unique_ptr<host::Backend> start(int scale, int timeoutSeconds,
                                     std::function<void(host::Host&)>& attach, std::string& error) {
    auto w = std::make_unique<TimedWindow>(host::WindowOptions{scale, "Daypick"});
    if (!w->start(error)) return nullptr;
    w->arm(timeoutSeconds);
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
