// The reader of stored layouts: JSON files that describe a form's object tree.
//
// File format (all lengths in twips, colours as [r, g, b], font sizes in points):
//   {
//     "form": "DAYPICK",              module name the layout belongs to
//     "name": "frmCal",               name of the form object
//     "title": "Daypick 1.03 ...",    window title
//     "tabOrder": ["fldDate", ...],   focus order: names of fields (or buttons)
//     "page": { object },             the one page, class "Page"
//     "comment": "..."                optional, here and on every object
//   }
// object:
//   { "class": "Field", "name": "fldDate", "x": 105, "y": 330, "width": 2655, "height": 415,
//     "visible": true, "fill": [192,192,192] (absent: transparent),
//     "frame": "None" | "Inside3D" | "Outside3D", "frameWidth": 1 (pixels),
//     "font": { "face": "System", "points": 10, "bold": false, "italic": false,
//               "underline": false },
//     "color": [0,0,0], "align": "Left" | "Center" | "Right",
//     "text": "Date:", "underline": 1 (byte index of the underlined letter in "text"),
//     "format": "Windows Short", "bitmap": "file.bmp" (beside the layout file),
//     "rich": [ { "align": "Center", "runs": [ { "text": "...", "font": {..}, "color": [..] } ] }
//     ], "role": "calendar" | "dayCell" | "columnHeader" | "rowHeader" | "step" | "caption" |
//     "prompt", "weekday": 0..6 (a columnHeader's, which it needs), "step": "yearBack" |
//     "monthBack" | "monthForward" | "yearForward" (a step's, which it needs),
//     "accessibleName": "...", "children": [ object, ... ] }
// The role, step, weekday and accessible name are what the object means to a reader (Meaning in
// object.h); absent, it means nothing of its own.
// Unnamed objects ("name" absent) are parts such as labels; names are unique in a form.
//
// Every error (malformed JSON, an unknown class or property, a duplicate name, a value of the
// wrong type or out of range, a missing or implausible bitmap) is a HostError whose text names
// the file and the object.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "object.h"

namespace daypick::host {

// Bounds the reader enforces, so that no file can make it allocate without limit.
constexpr int kMaxLayoutObjects = 2000;
constexpr int kMaxLayoutDepth = 16;
constexpr int kMaxTwips = 1440 * 100;  // 100 inches
// The pixels of all of a layout's pictures together (each file counted once, however many
// objects show it): one picture of the largest size.
constexpr long long kMaxLayoutPixels = 4096LL * 4096;

struct Layout {
    std::string formName;
    std::string objectName;
    std::string title;
    std::unique_ptr<Object> root;  // class Form, holding the page
    std::vector<std::string> tabOrder;
};

// Reads a layout file; bitmaps are found beside it.
Layout readLayout(const std::string& path);
// The text of a layout file, refused (HostError naming it) when it cannot be read or is
// larger than a layout may be.
std::string readLayoutText(const std::string& path);
// Parses layout text; `path` is used in messages, bitmaps are looked up in `baseDir`.
Layout parseLayout(std::string_view text, const std::string& path, const std::string& baseDir);

}  // namespace daypick::host
