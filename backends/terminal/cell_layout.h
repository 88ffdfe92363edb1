// A form's object tree in character cells: where each shown object goes on a terminal.
//
// Twips map to cells by a fixed scale (kTwipsPerCol x kTwipsPerRow), each edge rounded to the
// nearest cell, so objects that do not overlap in twips do not overlap in cells. The row
// height is the calendar's row pitch, so each row of day cells takes one text row. Every shown
// object gets at least one cell; a text longer than its cells widens into free cells beside
// it (to the right when left-aligned, to both sides when centred, to the left when
// right-aligned). An object that a later, filled object covers whole (the calendar under the
// credits panel) is marked occluded. A pure function of the tree, for the terminal and tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "backends/terminal/term_text.h"
#include "host/object.h"

namespace daypick::terminal {

constexpr int kTwipsPerCol = 80;
constexpr int kTwipsPerRow = 330;

struct CellRect {
    int col = 0, row = 0, w = 0, h = 0;
    bool contains(int c, int r) const { return c >= col && r >= row && c < col + w && r < row + h; }
    bool intersects(const CellRect& o) const {
        return col < o.col + o.w && o.col < col + w && row < o.row + o.h && o.row < row + h;
    }
    bool covers(const CellRect& o) const {
        return o.col >= col && o.row >= row && o.col + o.w <= col + w && o.row + o.h <= row + h;
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

enum class CellKind {
    Text,     // a text object or label: `text`
    Rich,     // a rich-text panel: `lines`
    Value,    // a field's value (day cells, entry boxes): `text`, the field in `field`
    Button,   // a push button's face; its label is a Text item inside it
    Picture,  // a picture, shown as `text` (the calendar's steps: << < > >>)
};

struct CellLine {
    CellRect cells;
    std::string text;
};

struct CellItem {
    const host::Object* object = nullptr;
    const host::Object* field = nullptr;  // Value: the field whose value it shows
    CellKind kind = CellKind::Text;
    CellRect cells;
    std::string text;
    std::vector<CellLine> lines;  // Rich
    bool occluded = false;
};

struct CellMap {
    int cols = 0, rows = 0;       // the page
    bool mirrored = false;        // the form's layout is mirrored (host/mirror.h)
    int pageW = 0;                // the page's width in twips
    std::vector<CellItem> items;  // in painting order
};

// The cells of a form's page (`root` is the form object or its page); hidden objects and what
// they hold are left out.
CellMap mapToCells(const host::Object& root);

// The text a picture stands for: << < > >> for the step it declares (year back, month back,
// month forward, year forward; >> > < << in a mirrored form), else "#".
std::string pictureText(const host::Object& bitmap);

// The topmost item shown at a cell of the page, or null.
const CellItem* itemAt(const CellMap& map, int col, int row);
// The page point in twips that a cell of the page stands for: its centre, moved into the
// object the cell shows where the centre falls outside it.
std::pair<int, int> pagePoint(const CellMap& map, int col, int row);

}  // namespace daypick::terminal
