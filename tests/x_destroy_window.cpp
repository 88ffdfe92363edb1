// Destroys an X window as another program would: x_destroy_window WINDOW-ID (decimal or 0x hex).
// The end-to-end tests use it to take a window away from under its program.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_destroy_window WINDOW-ID\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x_destroy_window: cannot open the display\n");
        return 1;
    }
    XDestroyWindow(d, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)));
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
