// The painter: draws forms' object trees and the host's desktop into a Canvas, at any DPI.
// Backends hand it views of what to show and put the pixels on a screen or into a file; the
// interface holds no SDL types.
//
// Units: a page point of t twips lies at t * dpi / 1440 pixels, rounded to the nearest pixel
// (15 twips a pixel at 96 DPI). An object covers the pixels from its rounded left edge to its
// rounded right edge, so a pixel belongs to an object when the pixel's centre lies inside the
// object's rectangle; twips() maps a pixel back to the twips at its centre. Frame widths and
// the desktop's own parts are given in pixels at 96 DPI and scale with the DPI; pictures are
// drawn one picture pixel to a screen pixel, enlarged by whole multiples at 192 DPI and up.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/field_state.h"
#include "host/object.h"
#include "paint/canvas.h"
#include "paint/fonts.h"

namespace daypick::host {

struct PixSize {
    int w = 0, h = 0;
    friend bool operator==(const PixSize&, const PixSize&) = default;
};

// One form window on the desktop.
struct FormView {
    const Object* root = nullptr;  // the form object (or its page)
    std::string title;
    const Object* focus = nullptr;  // the focused object; highlighted while the form is active
    bool active = false;
    int x = 0, y = 0;  // the window's top-left corner on the workspace, in pixels
    FieldState edit;   // the focused field's caret, selection and field view
};

struct MessageBoxView {
    MsgKind kind = MsgKind::Info;
    std::string title;
    std::string text;       // lines split at '\n'
    std::string ok = "OK";  // its button, in the desktop's language
};

// Everything the desktop shows.
struct DesktopView {
    std::vector<FormView> forms;  // from the bottom window to the top one
    std::string status;
    std::optional<MessageBoxView> box;
    MouseShape shape = MouseShape::Arrow;
    const std::vector<MenuDef>* menus = nullptr;  // the menu bar's menus; null: hostMenus()
    int openMenu = -1;                 // index into the menus of the dropped-down one, -1 none
    int menuItem = -1;                 // highlighted item of the open menu, -1 none
    std::vector<bool> menuEnabled;     // per item of the open menu; a false one is dimmed
    bool okPressed = false;            // the message box's OK held down
    int pointerX = -1, pointerY = -1;  // where to draw the mouse pointer; -1: not drawn
    // Mirrored for a right-to-left language: the menus from the right, the title bars' boxes
    // and the message box's icon on the right, the chrome's texts right-aligned.
    bool rightToLeft = false;
};

// The menus a view shows.
inline const std::vector<MenuDef>& menusOf(const DesktopView& view) {
    return view.menus ? *view.menus : hostMenus();
}

struct MenuItemGeometry {
    int menuId = 0;
    PixRect rect;
};
struct MenuGeometry {
    PixRect title;  // the title in the menu bar
    PixRect drop;   // the drop-down, whether open or not
    std::vector<MenuItemGeometry> items;
};
struct WindowGeometry {
    PixRect frame, titleBar, page;
};
struct MessageBoxGeometry {
    PixRect frame, titleBar, client, icon, text, ok;
};
// Where the desktop's parts are, for painting and for a window backend's hit tests.
struct DesktopGeometry {
    int width = 0, height = 0;
    PixRect menuBar, workspace, statusLine;
    std::vector<MenuGeometry> menus;      // as DesktopView::menus
    std::vector<WindowGeometry> windows;  // as DesktopView::forms
    std::optional<MessageBoxGeometry> box;
};

// What lies under a desktop pixel, topmost first: the message box, the open drop-down, the menu
// bar, the windows from the top one down, the status line, the workspace.
struct DesktopHit {
    enum class Part {
        None,
        BoxOk,
        Box,
        MenuItem,
        Menu,
        MenuTitle,
        MenuBar,
        Page,
        TitleBar,
        WindowFrame,
        StatusLine,
        Workspace
    };
    Part part = Part::None;
    int menu = -1, item = -1, menuId = 0;  // menus
    int form = -1;                         // index into DesktopView::forms
    int x = 0, y = 0;                      // Part::Page: the page point in twips
};

// A line of text as the painter drew it: the characters shown (cut, with its ellipsis) and
// where, on the canvas.
struct DrawnText {
    std::string text;
    PixRect at;
};

struct PainterOptions {
    int dpi = 96;
    std::string fontConfigFile;  // empty: the system's fontconfig configuration
    Theme theme = Theme::Light;
};

class Painter {
  public:
    explicit Painter(int dpi = 96);
    explicit Painter(const PainterOptions& options);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int dpi() const;
    // The colours everything is painted in from now on (palette.h).
    Theme theme() const;
    void setTheme(Theme theme);
    // The face rules (System, Arial, ...), to inspect or change.
    FontSource& fonts();
    TextCache::Stats textStats() const;

    // Twips to pixels and back (see the header comment), and 96-DPI pixels to pixels.
    int px(int twips) const;
    PixRect px(const Rect& twips) const;
    int twips(int pixel) const;
    int scaled(int px96) const;
    int pictureScale() const;

    // The page of a form object (the object itself if it is a page).
    static const Object* pageOf(const Object& root);
    PixSize pageSize(const Object& root) const;
    // Paints a form's page alone into `out`, sized to the page.
    // `edit` is the focused field's editing state.
    void paintPage(const Object& root, const Object* focus, Canvas& out, FieldState edit = {});
    // Paints a form's page with its top-left at x, y of `out`, clipped to `clip`.
    void paintTree(const Object& root, const Object* focus, FieldState edit, Canvas& out, int x,
                   int y, const PixRect& clip);

    // The outer size of a form's window: frame, title bar and the page.
    PixSize windowSize(const Object& root) const;
    // Grows a form's page to hold its wrapping texts as this painter draws them, and to a
    // window of at least `leastW` x `leastH` pixels (0: as stored); see host/form_fit.h.
    void fitForm(Object& root, int leastW = 0, int leastH = 0);
    // The smallest desktop that shows every window, the message box and the menus whole.
    PixSize desktopSize(const DesktopView& view);
    // Where a newly opened window goes: cascaded from the top one.
    std::pair<int, int> placeWindow(const DesktopView& view) const;
    // The desktop's parts for a desktop of the given size (0: desktopSize()).
    DesktopGeometry layout(const DesktopView& view, int width = 0, int height = 0);
    DesktopHit hitTest(const DesktopGeometry& geo, const DesktopView& view, int x, int y) const;
    // Paints the whole desktop; `out` keeps its size if it has one, else gets desktopSize().
    void paintDesktop(const DesktopView& view, Canvas& out);

    // From now on, every line of text painted is added to `into` (null: no longer kept).
    void recordTexts(std::vector<DrawnText>* into);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace daypick::host
