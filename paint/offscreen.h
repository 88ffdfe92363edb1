// The offscreen backend's drawing side: the painter's frames saved as PNG files, with no
// display; and the desktop view of a live host, for the painter to draw.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "paint/painter.h"

namespace daypick::host {

class HostView;
class Form;

// Where each form's window stands on the desktop (pixels), by form id: the backend's to keep.
using WindowPlaces = std::map<std::uint64_t, std::pair<int, int>>;

// Writes a canvas as a PNG file; HostError naming the file on failure.
void savePng(const Canvas& canvas, const std::string& path);

// What a live host shows: its open forms from the bottom window to the top one, the active
// form's focus, the status line and the mouse shape; `box` adds a message box over them.
// Each window at `places` (the top-left corner when it has none there).
DesktopView desktopView(const HostView& host, const WindowPlaces& places,
                        std::optional<MessageBoxView> box = {});
// The open forms' windows cascaded, each from the one below it, as a new desktop shows them.
WindowPlaces cascadeWindows(const Painter& painter, const HostView& host);

// Paints and saves in one step.
void renderFormPng(Painter& painter, const Object& root, const Object* focus,
                   const std::string& path, FieldState edit = {});
void renderFormPng(Painter& painter, const Form& form, const std::string& path);

}  // namespace daypick::host
