// The window backend's frames: the desktop painted whole into the frame, then put on the
// screen where it differs from what the window shows.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "backends/window/frame_diff.h"
#include "backends/window/window.h"
#include "backends/window/x11_direct.h"
#include "backends/window/x11_watch.h"
#include "host/form.h"
#include "host/host_text.h"
#include "host/host_view.h"
#include "paint/offscreen.h"

namespace daypick::host {

DesktopView WindowBackend::view() const {
    return desktopView(*host(), places_);
}

// Windows of newly opened forms go cascaded from the window below them.
// The first form's window is made the least size asked for: its page grows.
void WindowBackend::placeForms() {
    DesktopView below;
    for (const auto& f : host()->forms()) {
        if (f->isClosed()) continue;
        if (below.forms.empty())
            painter_->fitForm(f->root(), options_.minWidth, options_.minHeight);
        else
            painter_->fitForm(f->root());
        auto place = places_.find(f->id());
        if (place == places_.end()) {
            auto [x, y] = painter_->placeWindow(below);
            place = places_.emplace(f->id(), std::make_pair(x, y)).first;
        }
        FormView fv;
        fv.root = &f->root();
        std::tie(fv.x, fv.y) = place->second;
        below.forms.push_back(fv);
    }
}

// Paints when the host changed something and updates are not held; nextInput calls it before
// it waits for the user. While updates are held a message box still shows, over the frame as
// it was, which comes back when the box goes first.
void WindowBackend::refresh() {
    if (!host() || closed_ || (!started_ && !startDeferred_)) return;
    const bool box = host()->messageBox() != nullptr;
    if (host()->screenHeld()) {
        if (box && host()->paintSerial() != boxSerial_) {
            boxSerial_ = host()->paintSerial();
            if (!underBox_ && started_ && frame_.width > 0) underBox_ = frame_;
            showBox();
        } else if (!box && underBox_) {
            present(*underBox_);
            underBox_.reset();
            geo_.box.reset();
        }
        return;
    }
    underBox_.reset();
    boxSerial_ = ~std::uint64_t{0};
    if (host()->paintSerial() == paintedSerial_) return;
    if (!host()->activeForm() && !box) return;
    paintDesktop();
}

// The desktop into the frame and onto the screen; a deferred start happens here. A font the
// desktop cannot be drawn without ends input (CannotShow).
void WindowBackend::paintDesktop() {
    if (!started_) {
        if (!startBoth(startError_, true)) {
            if (startError_.empty()) startError_ = end_.detail;
            return;
        }
        showFrame();
        return;
    }
    try {
        composeFrame();
    } catch (const CannotShowError& e) {
        endInput({InputEnd::CannotShow, e.what(), 0});
        return;
    }
    showFrame();
}

// Paints the whole desktop into the frame, which grows so that every window shows whole.
// Touches no SDL video, so the first frame can be composed while the display connects.
void WindowBackend::composeFrame() {
    placeForms();
    DesktopView v = view();
    PixSize need = painter_->desktopSize(v);
    int w = std::max({need.w, frame_.width, options_.minWidth});
    int h = std::max({need.h, frame_.height, options_.minHeight});
    if (frame_.width != w || frame_.height != h)
        frame_.resize(w, h, themed(painter_->theme(), ColorRole::Fill, colors::kShadow));
    painter_->paintDesktop(v, frame_);
    geo_ = painter_->layout(v, w, h);
    shownIds_.clear();
    for (const auto& f : host()->forms())
        if (!f->isClosed()) shownIds_.push_back(f->id());
    paintedSerial_ = host()->paintSerial();
}

// The frame in the window, which is made or grown to its size and titled after the top form.
void WindowBackend::showFrame() {
    if (!ensureWindow(frame_.width, frame_.height)) return;
    const Form* top = host()->activeForm();
    std::string title = top && !options_.keepTitle ? top->title() : options_.title;
    if (title != windowTitle_) {
        windowTitle_ = title;
        if (!serverCall([&] {
                SDL_SetWindowTitle(window_, title.c_str());
                x11::setWindowName(window_, title.c_str());
            }))
            return;
    }
    present(frame_);
}

// The message box over the desktop while the host holds updates: only the box's own pixels go
// over the frame on the screen, so nothing held shows early.
void WindowBackend::showBox() {
    if (!started_ || frame_.width <= 0) {
        paintDesktop();
        return;
    }
    DesktopView v = view();
    PixSize need = painter_->desktopSize(v);
    if (need.w > frame_.width || need.h > frame_.height) {
        paintDesktop();
        return;
    }
    Canvas whole;
    whole.resize(frame_.width, frame_.height,
                 themed(painter_->theme(), ColorRole::Fill, colors::kShadow));
    try {
        painter_->paintDesktop(v, whole);
    } catch (const CannotShowError& e) {
        endInput({InputEnd::CannotShow, e.what(), 0});
        return;
    }
    DesktopGeometry g = painter_->layout(v, frame_.width, frame_.height);
    if (g.box) {
        PixRect r = g.box->frame.intersect(frame_.bounds());
        for (int y = r.y; y < r.y + r.h; ++y) {
            auto at = static_cast<std::ptrdiff_t>(y) * frame_.width + r.x;
            std::copy_n(whole.argb.begin() + at, r.w, frame_.argb.begin() + at);
        }
    }
    geo_.box = g.box;
    present(frame_);
}

// Makes the window, hidden until its first frame, or gives it the size w x h; false (input
// ends: CannotShow) when it cannot be made.
bool WindowBackend::ensureWindow(int w, int h) {
    if (!window_) {
        const char* title = options_.title.c_str();
        SDL_Window* made = nullptr;
        if (!serverCall([&] {
                int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
                if (const auto& p = options_.position) {
                    SDL_Rect screen{0, 0, 0, 0};
                    SDL_GetDisplayBounds(0, &screen);
                    x = p->fromRight ? screen.x + screen.w - w - p->x : screen.x + p->x;
                    y = p->fromBottom ? screen.y + screen.h - h - p->y : screen.y + p->y;
                }
                made = SDL_CreateWindow(title, x, y, w, h, SDL_WINDOW_HIDDEN);
            }))
            return false;
        window_ = made;
        if (!window_ && connectionLost()) {
            lostInCall();  // the compositor went while the window was being made
            return false;
        }
        if (!window_) {
            endInput({InputEnd::CannotShow,
                      std::string("cannot create a window: ") + SDL_GetError(), 0});
            return false;
        }
        windowTitle_ = options_.title;
        if (!serverCall([&] {
                x11::setWindowName(window_, windowTitle_.c_str());
                x11::setManners(window_, options_.dialog, options_.position.has_value());
            }))
            return false;
        fullUpdate_ = true;
        if (watch_) watch_->watch(window_);
        displayFd_ = x11::connectionFd(window_);
        return true;
    }
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    if (cw != w || ch != h) {
        if (!serverCall([&] { SDL_SetWindowSize(window_, w, h); })) return false;
        fullUpdate_ = true;
    }
    return true;
}

// Copies the parts of `frame` that differ from what the window shows into it (on X11 straight
// from the canvas, else through SDL's window surface) and updates those rectangles; the whole
// window after a resize or an exposure. `frame` becomes the frame.
void WindowBackend::present(const Canvas& frame) {
    if (&frame != &frame_) frame_ = frame;
    if (!window_ || closed_) return;
    if (!windowShown_) {
        if (!showWindow()) return;
        windowShown_ = true;
        fullUpdate_ = true;
    }
    if (presentDirect(frame_)) return;
    SDL_Surface* s = nullptr;
    if (!serverCall([&] { s = SDL_GetWindowSurface(window_); })) return;
    if (!s) {
        // A display whose pixels SDL cannot draw (an 8-bit X server, say): nothing would ever
        // show, so the window goes and input ends.
        const char* why = SDL_GetError();
        endInput({InputEnd::CannotShow,
                  why && *why ? hostText(N_("the window cannot be drawn on this display: {why}"),
                                         {{"why", why}})
                              : hostText(N_("the window cannot be drawn on this display")),
                  0});
        serverCall([&] { SDL_HideWindow(window_); });
        return;
    }
    // The surface holds the pixels as the canvas has them when it is 32-bit RGB.
    bool direct = s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                  s->format->format == SDL_PIXELFORMAT_RGB888;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    std::vector<PixRect> rects;
    if (fullUpdate_ || !direct || s->w != frame_.width || s->h != frame_.height)
        rects.push_back(frame_.bounds().intersect({0, 0, s->w, s->h}));
    else
        rects = changedRects(static_cast<const std::uint32_t*>(s->pixels), s->pitch / 4, frame_);
    fullUpdate_ = false;
    std::vector<SDL_Rect> update;
    for (const PixRect& r : rects) {
        if (r.empty()) continue;
        const std::uint32_t* src = &frame_.argb[static_cast<std::size_t>(r.y) * frame_.width + r.x];
        auto* dst =
            static_cast<std::uint8_t*>(s->pixels) + r.y * s->pitch + r.x * s->format->BytesPerPixel;
        if (direct) {
            for (int y = 0; y < r.h; ++y)
                std::memcpy(dst + y * s->pitch, src + static_cast<std::size_t>(y) * frame_.width,
                            static_cast<std::size_t>(r.w) * 4);
        } else {
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, frame_.width * 4,
                              s->format->format, dst, s->pitch);
        }
        update.push_back({r.x, r.y, r.w, r.h});
        stats_.pixels += static_cast<std::uint64_t>(r.w) * r.h;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (update.empty()) return;
    const int n = static_cast<int>(update.size());
    if (!serverCall([&] { SDL_UpdateWindowSurfaceRects(window_, update.data(), n); })) return;
    ++stats_.frames;
    stats_.rects += update.size();
    if (onPresented) onPresented();
}

// Puts the parts of `frame` that differ from what the window shows into the X11 window with
// XPutImage, straight from the canvas; false (and SDL's window surface from then on) when the
// window is not an X11 one whose pixels are 32-bit RGB in the canvas's byte order.
bool WindowBackend::presentDirect(const Canvas& frame) {
    if (direct_ == 0) {
        x11::Target* t = nullptr;
        if (!serverCall([&] { t = x11::openTarget(window_); })) return true;  // input has ended
        x11_ = t;
        direct_ = x11_ ? 1 : -1;
        fullUpdate_ = true;
    }
    if (direct_ < 0) return false;
    // What differs from the frame the window was last given, told by the tiles' hashes.
    std::vector<PixRect> rects = shownTiles_.changed(frame);
    if (fullUpdate_) rects = {frame.bounds()};
    fullUpdate_ = false;
    std::vector<x11::Rect> update;
    for (const PixRect& r : rects)
        if (!r.empty()) update.push_back({r.x, r.y, r.w, r.h});
    bool put = true;
    if (!update.empty() && !serverCall([&] {
            put = x11::put(x11_, frame.argb.data(), frame.width, frame.height, update.data(),
                           update.size());
        }))
        return true;  // the connection broke: input has ended
    if (!put) {
        // Through SDL's window surface from now on.
        releaseDirect();
        direct_ = -1;
        fullUpdate_ = true;
        return false;
    }
    if (update.empty()) return true;
    for (const auto& r : update) stats_.pixels += static_cast<std::uint64_t>(r.w) * r.h;
    ++stats_.frames;
    stats_.rects += update.size();
    if (onPresented) onPresented();
    return true;
}

void WindowBackend::releaseDirect() {
    if (x11_ && !connectionLost()) x11::guarded([&] { x11::releaseOnServer(x11_); });
    x11::closeTarget(x11_);
    x11_ = nullptr;
    shownTiles_.forget();
}

// The window lost its pixels (exposed) or its surface: the frame again, whole.
void WindowBackend::redrawAll() {
    fullUpdate_ = true;
    present(frame_);
}

}  // namespace daypick::host
