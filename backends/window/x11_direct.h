// Frames into an X11 window straight from a canvas's pixels, with XPutImage: SDL's window
// surface would hold a second copy of every pixel. Kept apart from the other sources, whose
// names Xlib's macros would clash with.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Window;

namespace daypick::host::x11 {

struct Target;

// The descriptor of the window's X connection, to wait on beside others; -1 when it has none.
int connectionFd(SDL_Window* window);

// The window's X11 side when its pixels are 32-bit RGB in this machine's byte order, as a
// canvas holds them; nullptr for any other window (another video driver, another visual).
Target* openTarget(SDL_Window* window);
void closeTarget(Target* target);

struct Rect {
    int x, y, w, h;
};
// Puts the rectangles of the width x height pixels (0xAARRGGBB, row after row) into the
// window at the same places and waits until the server has them; false if Xlib cannot.
bool put(Target* target, const std::uint32_t* pixels, int width, int height, const Rect* rects,
         std::size_t count);

}  // namespace daypick::host::x11
