// Frames into an X11 window straight from a canvas's pixels, with XPutImage: SDL's window
// surface would hold a second copy of every pixel. Kept apart from the other sources, whose
// names Xlib's macros would clash with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Window;

namespace daypick::host::x11 {

struct Target;

// The descriptor of the window's X connection, to wait on beside others; -1 when it has none.
int connectionFd(SDL_Window* window);

// The window's X11 side when its pixels are 32-bit RGB in this machine's byte order, as a
// canvas holds them; nullptr for any other window (another video driver, another visual).
Target* openTarget(SDL_Window* window);
// What the target holds on the server goes (a request to the server), then the target itself;
// with the server gone only the target goes.
void releaseOnServer(Target* target);
void closeTarget(Target* target);

struct Rect {
    int x, y, w, h;
};
// Puts the rectangles of the width x height pixels (0xAARRGGBB, row after row) into the
// window at the same places and waits until the server has them; false if Xlib cannot.
bool put(Target* target, const std::uint32_t* pixels, int width, int height, const Rect* rects,
         std::size_t count);

// The window's WM_NAME as other X programs read it whatever their locale: STRING when the
// UTF-8 title is Latin-1, else COMPOUND_TEXT (SDL writes it in the program's locale encoding,
// which tools in another locale cannot decode). _NET_WM_NAME stays SDL's. Nothing on other
// video drivers.
void setWindowName(SDL_Window* window, const char* title);

// What the window manager is told of the window before it is mapped: with `dialog` a dialog's
// window type (_NET_WM_WINDOW_TYPE_DIALOG) in place of SDL's NORMAL; unless `placed`, no
// position in WM_NORMAL_HINTS (SDL claims one, user-specified, for every window it makes),
// so that the window manager places the window. Nothing on other video drivers.
void setManners(SDL_Window* window, bool dialog, bool placed);

// Rings the X display's bell at its set volume (the compositor's sound where it hooks the
// bell); false on other video drivers, where the window has no bell.
bool bell(SDL_Window* window);

// The X keycode of a keysym on the window's display, 0 where there is none; and a keysym's
// name ("KP_Enter"), empty for none.
unsigned keycodeOf(SDL_Window* window, unsigned long keysym);
std::string keysymName(unsigned long keysym);

}  // namespace daypick::host::x11
