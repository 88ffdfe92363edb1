// The window backend's window, frames and services; its input is in window_input.cpp.
#include "host/paint/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "host/paint/frame_diff.h"
#include "host/paint/menus.h"
#include "host/paint/offscreen.h"

namespace daypick::host {

WindowBackend::WindowBackend(WindowOptions options) : options_(std::move(options)) {}

WindowBackend::~WindowBackend() {
    if (arrow_) SDL_FreeCursor(arrow_);
    if (wait_) SDL_FreeCursor(wait_);
    if (window_) SDL_DestroyWindow(window_);
    painter_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Starts the video subsystem on the software path (the accelerated framebuffer would load the
// GL stack) and makes the painter at the chosen or the display's scale. Called once by main.
bool WindowBackend::start(std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window closes the active form, not the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    scale_ = options_.scale;
    if (scale_ <= 0) {
        float ddpi = 0;
        scale_ = SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0
                     ? static_cast<int>(std::lround(ddpi / 96.0f))
                     : 1;
    }
    scale_ = std::clamp(scale_, 1, 4);
    painter_ = std::make_unique<Painter>(96 * scale_);
    return true;
}

DesktopView WindowBackend::view() const {
    DesktopView v = desktopView(*host_, box_);
    v.openMenu = openMenu_;
    v.menuItem = menuItem_;
    v.okPressed = okPressed_;
    return v;
}

// Paints when the host or the menus changed something and updates are not held; nextInput
// calls it before it waits for the user.
void WindowBackend::refresh() {
    if (!host_ || !painter_ || closed_) return;
    if (host_->paintSerial() == paintedSerial_ && !chromeChanged_) return;
    if (host_->screenHeld()) return;
    if (!host_->activeForm() && !box_) return;
    paintDesktop();
}

// Paints the whole desktop into the next frame, at least as large as the window, and shows it.
void WindowBackend::paintDesktop() {
    DesktopView v = view();
    PixSize need = painter_->desktopSize(v);
    int w = std::max(need.w, shown_.width), h = std::max(need.h, shown_.height);
    if (!ensureWindow(w, h)) return;
    if (next_.width != w || next_.height != h) next_.resize(w, h, colors::kShadow);
    painter_->paintDesktop(v, next_);
    geo_ = painter_->layout(v, w, h);
    shownIds_.clear();
    for (const auto& f : host_->forms())
        if (!f->isClosed()) shownIds_.push_back(f->id());
    paintedSerial_ = host_->paintSerial();
    chromeChanged_ = false;
    const Form* top = host_->activeForm();
    std::string title = top ? top->title() : options_.title;
    if (title != windowTitle_) {
        windowTitle_ = title;
        SDL_SetWindowTitle(window_, title.c_str());
    }
    present(next_);
}

// The message box over the desktop. While the host holds updates, only the box's own pixels
// go over the frame on the screen, so nothing held shows early.
void WindowBackend::showBox(bool held) {
    if (!held || shown_.width <= 0) {
        paintDesktop();
        return;
    }
    DesktopView v = view();
    PixSize need = painter_->desktopSize(v);
    if (need.w > shown_.width || need.h > shown_.height) {
        paintDesktop();
        return;
    }
    next_.resize(shown_.width, shown_.height, colors::kShadow);
    painter_->paintDesktop(v, next_);
    DesktopGeometry g = painter_->layout(v, shown_.width, shown_.height);
    Canvas frame = shown_;
    if (g.box) {
        PixRect r = g.box->frame.intersect(frame.bounds());
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::size_t at = static_cast<std::size_t>(y) * frame.width + r.x;
            std::copy_n(next_.argb.begin() + static_cast<std::ptrdiff_t>(at), r.w,
                        frame.argb.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    geo_.box = g.box;
    chromeChanged_ = false;
    present(frame);
}

// Makes the window, or grows it to w x h; false (and a line on standard error) on failure.
bool WindowBackend::ensureWindow(int w, int h) {
    if (!window_) {
        window_ = SDL_CreateWindow(windowTitle_.empty() ? options_.title.c_str() : windowTitle_.c_str(),
                                   SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                   SDL_WINDOW_HIDDEN);
        if (!window_) {
            std::fprintf(stderr, "daypick: cannot create a window: %s\n", SDL_GetError());
            closed_ = true;
            return false;
        }
        fullUpdate_ = true;
        return true;
    }
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    if (cw != w || ch != h) {
        SDL_SetWindowSize(window_, w, h);
        fullUpdate_ = true;
    }
    return true;
}

// Copies the parts of `frame` that differ from the screen into the window surface and updates
// those rectangles; the whole window after a resize or an exposure.
void WindowBackend::present(const Canvas& frame) {
    if (!window_) return;
    if (!windowShown_) {
        SDL_ShowWindow(window_);
        windowShown_ = true;
        fullUpdate_ = true;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        std::fprintf(stderr, "daypick: no window surface: %s\n", SDL_GetError());
        return;
    }
    std::vector<PixRect> rects;
    if (fullUpdate_ || s->w != frame.width || s->h != frame.height)
        rects.push_back(frame.bounds().intersect({0, 0, s->w, s->h}));
    else
        rects = changedRects(shown_, frame);
    if (&frame != &shown_) shown_ = frame;
    if (rects.empty()) return;
    fullUpdate_ = false;

    bool direct = s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                  s->format->format == SDL_PIXELFORMAT_RGB888;
    std::vector<SDL_Rect> update;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (const PixRect& r : rects) {
        if (r.empty()) continue;
        const std::uint32_t* src = &shown_.argb[static_cast<std::size_t>(r.y) * shown_.width + r.x];
        auto* dst = static_cast<std::uint8_t*>(s->pixels) + r.y * s->pitch +
                    r.x * s->format->BytesPerPixel;
        if (direct) {
            for (int y = 0; y < r.h; ++y)
                std::memcpy(dst + y * s->pitch, src + static_cast<std::size_t>(y) * shown_.width,
                            static_cast<std::size_t>(r.w) * 4);
        } else {
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, shown_.width * 4,
                              s->format->format, dst, s->pitch);
        }
        update.push_back({r.x, r.y, r.w, r.h});
        stats_.pixels += static_cast<std::uint64_t>(r.w) * r.h;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (update.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, update.data(), static_cast<int>(update.size()));
    ++stats_.frames;
    stats_.rects += update.size();
    if (onPresented) onPresented();
}

// The window lost its pixels (exposed) or its surface: the frame on the screen again, whole.
void WindowBackend::redrawAll() {
    fullUpdate_ = true;
    present(shown_);
}

// ---- services ----

bool WindowBackend::openMenu(char letter) {
    int m = menuForLetter(letter);
    if (m < 0 || closed_) return false;
    openMenuAt(m, 0);
    return true;
}

void WindowBackend::setClipboard(const std::string& text) {
    if (!videoStarted_ || SDL_SetClipboardText(text.c_str()) != 0) Backend::setClipboard(text);
}

std::string WindowBackend::clipboard() {
    if (!videoStarted_) return Backend::clipboard();
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void WindowBackend::mouseShape(MouseShape s) {
    if (!videoStarted_) return;
    SDL_Cursor*& c = s == MouseShape::Wait ? wait_ : arrow_;
    if (!c)
        c = SDL_CreateSystemCursor(s == MouseShape::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                         : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(c);
}

// A new form's window goes cascaded from the top one.
void WindowBackend::formOpened(Form& f) {
    if (!host_ || !painter_) return;
    DesktopView v = desktopView(*host_);
    std::erase_if(v.forms, [&](const FormView& fv) { return fv.root == &f.root(); });
    auto [x, y] = painter_->placeWindow(v);
    f.windowX = x;
    f.windowY = y;
}

// The last form gone closes the window for good.
void WindowBackend::formClosed(Form& f) {
    if (heldBy_ == f.id()) heldBy_ = 0;
    if (overForm_ == f.id()) overForm_ = 0;
    if (host_ && !host_->activeForm()) {
        closed_ = true;
        if (window_) SDL_HideWindow(window_);
    }
}

}  // namespace daypick::host
