// The offscreen backend's drawing side: the painter's frames saved as PNG files, with no
// display; and the desktop view of a live host, for the painter to draw.
#pragma once
#include <optional>
#include <string>

#include "host/paint/painter.h"

namespace daypick::host {

class Host;
class Form;

// Writes a canvas as a PNG file; HostError naming the file on failure.
void savePng(const Canvas& canvas, const std::string& path);
// Reads a PNG file into a canvas; HostError naming the file on failure.
Canvas loadPng(const std::string& path);

// What a live host shows: its open forms from the bottom window to the top one, the active
// form's focus, the status line and the mouse shape; `box` adds a message box over them.
DesktopView desktopView(const Host& host, std::optional<MessageBoxView> box = {});

// Paints and saves in one step.
void renderDesktopPng(Painter& painter, const DesktopView& view, const std::string& path);
void renderFormPng(Painter& painter, const Object& root, const Object* focus,
                   const std::string& path, FieldState edit = {});
void renderFormPng(Painter& painter, const Form& form, const std::string& path);

}  // namespace daypick::host
