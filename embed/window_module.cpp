// The window module: the window backend and the offscreen PNG output behind one table of
// functions, built as libdaypick-window.so.
#include "embed/window_module.h"

#include "backends/window/window.h"
#include "host/host.h"
#include "host/host_text.h"
#include "paint/offscreen.h"

namespace daypick {

namespace {

std::string noDisplay(const std::string& why) {
    return host::hostText(N_("no display to open a window on ({why})"), {{"why", why}});
}

// Why the window could not start: the stop that came first, the backend's own word, or SDL's.
host::InputEndInfo startFailure(const host::Backend& backend, const host::StopRequest* stop,
                                const std::string& error) {
    host::InputEndInfo why = stop ? stop->due() : host::InputEndInfo{};
    if (why.why == host::InputEnd::None) why = backend.inputEnd();
    if (why.why == host::InputEnd::None || why.why == host::InputEnd::Closed)
        why = {host::InputEnd::CannotShow, noDisplay(error), 0};
    else if (why.detail.empty())
        why.detail = noDisplay(error);
    return why;
}

std::unique_ptr<host::Backend> start(const WindowSettings& settings, const host::StopRequest* stop,
                                     host::InputEndInfo& failure) {
    host::WindowOptions wo;
    wo.scale = settings.scale;
    if (!settings.title.empty()) {
        wo.title = settings.title;
        wo.keepTitle = true;
    }
    wo.minWidth = settings.minWidth;
    wo.minHeight = settings.minHeight;
    wo.fastStart = settings.fastStart;
    wo.theme = settings.dark ? host::Theme::Dark : host::Theme::Light;
    // The picker asks for a date and goes: a dialog to the window manager.
    wo.dialog = true;
    if (const auto& p = settings.position) wo.position = {p->x, p->y, p->fromRight, p->fromBottom};
    auto w = std::make_unique<host::WindowBackend>(wo);
    w->setStop(stop);
    std::string error;
    bool started = false;
    try {
        started = w->start(error);
    } catch (const host::HostError& e) {
        // The painter could not start: a font, most likely.
        failure = {host::InputEnd::CannotShow, e.what(), 0};
        return nullptr;
    } catch (const host::CannotShowError& e) {
        failure = {host::InputEnd::CannotShow, e.what(), 0};
        return nullptr;
    }
    if (!started) {
        failure = startFailure(*w, stop, error);
        return nullptr;
    }
    return w;
}

void screenshot(host::Host& h, int scale, bool dark, const std::string& path) {
    host::Canvas canvas;
    try {
        host::Painter painter(host::PainterOptions{
            96 * (scale > 0 ? scale : 1), {}, dark ? host::Theme::Dark : host::Theme::Light});
        // The first form's window to the least size asked for, every form to its texts.
        bool first = true;
        for (const auto& f : h.forms()) {
            if (f->isClosed()) continue;
            if (first)
                painter.fitForm(f->root(), h.settings().leastWindowWidth,
                                h.settings().leastWindowHeight);
            else
                painter.fitForm(f->root());
            first = false;
        }
        painter.paintDesktop(host::desktopView(h, host::cascadeWindows(painter, h)), canvas);
    } catch (const host::HostError& e) {
        throw host::CannotShowError(e.what());
    }
    host::savePng(canvas, path);
}

bool startAtFirstFrame(const WindowSettings& settings, WindowSession& out, std::string& error) {
    host::WindowOptions wo;
    wo.scale = settings.scale;
    wo.fastStart = settings.fastStart;
    wo.theme = settings.dark ? host::Theme::Dark : host::Theme::Light;
    auto w = std::make_unique<host::WindowBackend>(wo);
    if (!w->startAtFirstFrame(error)) return false;
    host::WindowBackend* raw = w.get();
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

// C linkage keeps the name unmangled, as the loader looks it up by the string
// "daypick_window_module"; default visibility exports it even from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const daypick::WindowModule*
daypick_window_module() {
    return &daypick::kModule;
}
