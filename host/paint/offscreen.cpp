/*
 * Moves pictures between canvases and PNG files, and gathers a live host's state into a view that
 * a painter can draw without a display. The render functions paint into a local canvas and pass it
 * to savePng.
 */
#include "host/paint/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "host/error.h"
#include "host/host.h"

namespace daypick::host {

void savePng(const Canvas& c, const std::string& path) {
    if (c.width <= 0 || c.height <= 0) throw HostError("cannot write an empty image to " + path);
    // The surface borrows the canvas's pixels, so the canvas must outlive it and freeing it leaves
    // them alone. The pitch is four bytes a pixel: 400 for a width of 100.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(c.argb.data()), c.width,
                                           c.height, 32, c.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw HostError("cannot write " + path + ": " + SDL_GetError());
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw HostError("cannot write " + path + ": " + IMG_GetError());
}

Canvas loadPng(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) throw HostError("cannot read " + path + ": " + IMG_GetError());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) throw HostError("cannot read " + path + ": " + SDL_GetError());
    Canvas c;
    c.resize(s->w, s->h, Color{});
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may exceed width times four.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&c.argb[static_cast<size_t>(y) * c.width],
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(c.width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // Forces every pixel opaque: 0x00123456 becomes 0xFF123456.
    for (auto& p : c.argb) p |= 0xFF000000u;
    return c;
}

DesktopView desktopView(const Host& host, std::optional<MessageBoxView> box) {
    DesktopView v;
    const Form* active = host.activeForm();
    for (const auto& f : host.forms()) {
        if (!f || f->isClosed()) continue;
        FormView fv;
        // Points into the host's own form, so the view must be used while that form lives.
        fv.root = &f->root();
        fv.title = f->title();
        fv.focus = f->focus();
        // At most the host's active form matches; the order of the list is kept as the host has
        // it.
        fv.active = f.get() == active;
        fv.x = f->windowX;
        fv.y = f->windowY;
        v.forms.push_back(std::move(fv));
    }
    v.status = host.status();
    v.shape = host.mouseShape();
    v.box = std::move(box);
    return v;
}

void renderDesktopPng(Painter& painter, const DesktopView& view, const std::string& path) {
    Canvas c;
    painter.paintDesktop(view, c);
    savePng(c, path);
}

void renderFormPng(Painter& painter, const Object& root, const Object* focus,
                   const std::string& path) {
    Canvas c;
    painter.paintPage(root, focus, c);
    savePng(c, path);
}

void renderFormPng(Painter& painter, const Form& form, const std::string& path) {
    renderFormPng(painter, form.root(), form.focus(), path);
}

}  // namespace daypick::host
