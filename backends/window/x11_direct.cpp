/*
 * Copies changed rectangles of a pixel buffer into the X11 window behind an SDL window, and makes
 * a few Xlib requests on that window's display. The functions given an SDL window first ask SDL
 * for its X11 handles and return a neutral result when there are none. openTarget checks the pixel
 * format once, so put can hand over the pixels unconverted and without checking again. A target
 * ends in two steps: releaseOnServer, which needs a working connection, then closeTarget, which
 * only frees memory.
 */
#include "backends/window/x11_direct.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace daypick::host::x11 {

// Only gc is created here and has to be freed; the display, window and visual are borrowed from
// SDL's window, so a target must not be used after that window is destroyed.
struct Target {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
};

int connectionFd(SDL_Window* window) {
    // SDL reads the version to know which layout of the struct the caller has, so it must be
    // filled in before the call.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

Target* openTarget(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* d = info.info.x11.display;
    XWindowAttributes attr{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &attr) || !attr.visual) return nullptr;
    const Visual* vis = attr.visual;
    const std::uint32_t one = 1;
    // The lowest-addressed byte of the integer 1 is 1 on a little-endian machine and 0 on a
    // big-endian one.
    const bool lsbHost = *reinterpret_cast<const unsigned char*>(&one) == 1;
    if ((attr.depth != 24 && attr.depth != 32) || vis->red_mask != 0xFF0000 ||
        vis->green_mask != 0xFF00 || vis->blue_mask != 0xFF ||
        ImageByteOrder(d) != (lsbHost ? LSBFirst : MSBFirst))
        return nullptr;
    int formats = 0;
    // Depth 24 says nothing about storage: a server may pack such pixels into 3 bytes, while put
    // steps 4 bytes a pixel. Without a format list this stays false and the window is refused.
    bool bpp32 = false;
    if (XPixmapFormatValues* f = XListPixmapFormats(d, &formats)) {
        for (int i = 0; i < formats; ++i)
            if (f[i].depth == attr.depth) bpp32 = f[i].bits_per_pixel == 32;
        XFree(f);
    }
    if (!bpp32) return nullptr;
    GC gc = XCreateGC(d, info.info.x11.window, 0, nullptr);
    if (!gc) return nullptr;
    return new Target{d, info.info.x11.window, gc, attr.visual, attr.depth};
}

void setWindowName(SDL_Window* window, const char* title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    char* list[] = {const_cast<char*>(title)};
    XTextProperty prop{};
    if (Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &prop) !=
        Success)
        return;
    XSetWMName(info.info.x11.display, info.info.x11.window, &prop);
    XFree(prop.value);
}

void setManners(SDL_Window* window, bool dialog, bool placed) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    Display* d = info.info.x11.display;
    const Window w = info.info.x11.window;
    if (dialog) {
        const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
        Atom dialogType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        // Format 32 means an array of C longs to Xlib, even where a long has 64 bits; an Atom has
        // that size.
        XChangeProperty(d, w, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&dialogType), 1);
    }
    if (!placed) {
        if (XSizeHints* hints = XAllocSizeHints()) {
            long supplied = 0;
            // The existing hints are read back first, so that clearing the two position flags
            // keeps the size limits and the rest.
            if (XGetWMNormalHints(d, w, hints, &supplied)) {
                hints->flags &= ~(USPosition | PPosition);
                XSetWMNormalHints(d, w, hints);
            }
            XFree(hints);
        }
    }
    XFlush(d);
}

bool bell(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    XBell(info.info.x11.display, 0);
    // XBell only queues the request; without the flush it could wait in Xlib's buffer until later
    // traffic.
    XFlush(info.info.x11.display);
    return true;
}

unsigned keycodeOf(SDL_Window* window, unsigned long keysym) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
    return XKeysymToKeycode(info.info.x11.display, keysym);
}

std::string keysymName(unsigned long keysym) {
    const char* name = XKeysymToString(keysym);
    // A std::string must not be built from a null pointer.
    return name ? name : "";
}

void releaseOnServer(Target* t) {
    if (!t || !t->gc) return;
    GC gc = t->gc;
    // Cleared before the request, so a second call does nothing even if the first was cut short
    // inside XFreeGC.
    t->gc = nullptr;
    XFreeGC(t->display, gc);
}

void closeTarget(Target* t) {
    delete t;
}

bool put(Target* t, const std::uint32_t* pixels, int width, int height, const Rect* rects,
         std::size_t count) {
    // The image wraps the caller's pixels without copying them. Rows follow each other without
    // gaps: at width 320 each takes 1280 bytes.
    XImage* img =
        XCreateImage(t->display, t->visual, static_cast<unsigned>(t->depth), ZPixmap, 0,
                     reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!img) return false;
    for (std::size_t i = 0; i < count; ++i)
        XPutImage(t->display, t->window, t->gc, img, rects[i].x, rects[i].y, rects[i].x, rects[i].y,
                  static_cast<unsigned>(rects[i].w), static_cast<unsigned>(rects[i].h));
    img->data = nullptr;  // the canvas's pixels, not Xlib's to free
    XDestroyImage(img);
    // False keeps events already queued for SDL to read.
    XSync(t->display, False);
    return true;
}

}  // namespace daypick::host::x11
