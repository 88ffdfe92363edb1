/*
 * Turns a tree of host objects into a flat list of rectangles in character cells, and turns a cell
 * back into a point in twips. The tree is walked into items in painting order, then later passes
 * adjust those items in place: regular columns are evened out, texts widen into free cells, rich
 * lines are given rows, and a mirrored form is reflected last before occlusion is worked out. Each
 * pass reads the cells left by the one before, so their order matters. The items point into the
 * object tree, which must outlive the map.
 */
#include "backends/terminal/cell_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "host/form.h"

namespace daypick::terminal {

using host::ObjClass;
using host::Object;

namespace {

// Halves round away from zero: 200 twips at 80 to the column is 2.5, which gives 3.
int cellOf(int twips, int scale) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / scale));
}

// The width is the difference of the two rounded edges, not the rounded width, so that neighbours
// sharing an edge in twips share it in cells. With x 100 and w 100 the edges 1.25 and 2.5 become 1
// and 3, two cells, where 100 / 80 alone would give one.
CellRect cellsOf(const host::Rect& r) {
    CellRect c;
    c.col = cellOf(r.x, kTwipsPerCol);
    c.row = cellOf(r.y, kTwipsPerRow);
    c.w = std::max(1, cellOf(r.x + r.w, kTwipsPerCol) - c.col);
    c.h = std::max(1, cellOf(r.y + r.h, kTwipsPerRow) - c.row);
    return c;
}

// Strict: an object is not its own ancestor, and a null b has none.
bool isAncestor(const Object* a, const Object* b) {
    for (const Object* p = b ? b->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Holder and held overlap by design, as a button and its label do, so they neither block nor
// occlude each other. Siblings do not count as related.
bool related(const CellItem& a, const CellItem& b) {
    return isAncestor(a.object, b.object) || isAncestor(b.object, a.object);
}

// Trailing blanks would otherwise count as cells a text needs and make it widen for nothing.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

host::Align flipped(host::Align a) {
    return a == host::Align::Left    ? host::Align::Right
           : a == host::Align::Right ? host::Align::Left
                                     : a;
}

// A mirrored form (mirror.h) is laid out in cells as its stored self and the cells are then
// reflected, so that its cells are exactly the stored form's seen in a mirror: rounding each
// mirrored edge afresh would not always give that.
struct Builder {
    CellMap map;
    int pageW = 0;  // twips

    // Undoes the mirroring of pageRect(): on a page 8000 wide, an object at 1000 with width 800
    // goes back to 6200. Passes that run before the reflection must take positions from here, not
    // from pageRect().
    host::Rect place(const Object& o) const {
        host::Rect r = o.pageRect();
        if (map.mirrored) r.x = pageW - r.x - r.w;
        return r;
    }
    host::Align alignOf(host::Align a) const { return map.mirrored ? flipped(a) : a; }

    // A parent is added before its children, which gives the painting order that itemAt() and the
    // occlusion test rely on. A hidden object returns before the recursion, so its whole subtree
    // is left out.
    void add(const Object& o) {
        if (!o.visible()) return;
        switch (o.cls()) {
            case ObjClass::Text: {
                CellItem it{&o,
                            nullptr,
                            o.rich().empty() ? CellKind::Text : CellKind::Rich,
                            cellsOf(place(o)),
                            trimRight(o.value()),
                            {},
                            false};
                map.items.push_back(std::move(it));
                break;
            }
            case ObjClass::Button:
                map.items.push_back(
                    {&o, nullptr, CellKind::Button, cellsOf(place(o)), {}, {}, false});
                break;
            case ObjClass::Bitmap:
                map.items.push_back(
                    {&o, nullptr, CellKind::Picture, cellsOf(place(o)), pictureText(o), {}, false});
                break;
            case ObjClass::EditRegion: {
                // The item keeps the region as its object and the field beside it. Drawing and
                // cursor code tell an entry box from a day cell by these two being different.
                const Object* f =
                    o.parent() && o.parent()->cls() == ObjClass::Field ? o.parent() : &o;
                map.items.push_back(
                    {&o, f, CellKind::Value, cellsOf(place(o)), f->value(), {}, false});
                break;
            }
            case ObjClass::Field:
                // A field with an edit region gets its item when the recursion reaches that
                // region; adding one here too would show the value twice.
                if (!o.childOfClass(ObjClass::EditRegion))
                    map.items.push_back(
                        {&o, &o, CellKind::Value, cellsOf(place(o)), o.value(), {}, false});
                break;
            default:
                break;
        }
        // Classes without an item of their own still pass their children on.
        for (const auto& ch : o.children()) add(*ch);
    }

    // Columns of like objects at one pitch (the calendar's days, its weekday letters) keep one
    // pitch in cells too, centred where they lay: rounding each edge alone would make the
    // columns alternate between narrower and wider ones.
    void evenColumns() {
        // Like objects share parent, kind and size. The groups hold indices into map.items, which
        // must not gain or lose items during this pass.
        std::map<std::tuple<const Object*, int, int, int>, std::vector<std::size_t>> groups;
        for (std::size_t i = 0; i < map.items.size(); ++i) {
            const CellItem& it = map.items[i];
            const host::Rect r = place(*it.object);
            groups[{it.object->parent(), static_cast<int>(it.kind), r.w, r.h}].push_back(i);
        }
        for (auto& [key, items] : groups) {
            std::vector<int> xs;
            // Objects in different rows of one column share an x, so duplicates are removed to
            // leave one entry for each column.
            for (std::size_t i : items) xs.push_back(place(*map.items[i].object).x);
            std::sort(xs.begin(), xs.end());
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            // Two columns have a single step between them, which would pass as even whatever it
            // was.
            if (xs.size() < 3) continue;
            // Near one pitch: each step within an eighth of the mean one, none overlapping.
            const int w = std::get<2>(key);
            const double pitch =
                static_cast<double>(xs.back() - xs.front()) / static_cast<double>(xs.size() - 1);
            bool even = pitch >= w;
            for (std::size_t k = 1; k < xs.size() && even; ++k)
                even = std::abs(xs[k] - xs[k - 1] - pitch) <= pitch / 8;
            if (!even) continue;
            // Never wider than the columns were, so they meet nothing new.
            const int cellPitch = std::max(1, static_cast<int>(pitch / kTwipsPerCol));
            const int n = static_cast<int>(xs.size());
            // A column never gets wider than the pitch, so neighbours in the group cannot overlap.
            const int cellW = std::max(1, std::min(cellOf(w, kTwipsPerCol), cellPitch));
            // Seven columns 450 wide from x 1000 to 4000 have a pitch of 500, so 6 cells, and a
            // cell width of 6. Their middle is 34.06 and their span 6 * 6 + 6 = 42, so the first
            // starts at 13 and the last at 49.
            const double mid = (xs.front() + xs.back() + w) / 2.0 / kTwipsPerCol;
            const int span = cellPitch * (n - 1) + cellW;
            const int first = static_cast<int>(std::lround(mid - span / 2.0));
            for (std::size_t i : items) {
                // The x is known to be in xs, so the lower bound is its exact column index.
                const auto k =
                    std::lower_bound(xs.begin(), xs.end(), place(*map.items[i].object).x) -
                    xs.begin();
                CellRect& c = map.items[i].cells;
                c.col = first + static_cast<int>(k) * cellPitch;
                c.w = cellW;
            }
        }
    }

    // Rows are not checked against the page because widen() changes columns only. Occlusion is not
    // known yet, so an item that ends up hidden still blocks.
    bool freeFor(std::size_t self, const CellRect& r) const {
        if (r.col < 0 || r.col + r.w > map.cols) return false;
        for (std::size_t i = 0; i < map.items.size(); ++i) {
            if (i == self || related(map.items[i], map.items[self])) continue;
            if (map.items[i].cells.intersects(r)) return false;
        }
        return true;
    }

    // A text longer than its cells takes free cells beside it, one at a time.
    void widen(std::size_t i) {
        CellItem& it = map.items[i];
        const int need = textCells(it.text);
        const host::Align a = alignOf(it.object->look().align);
        bool grew = true;
        while (map.items[i].cells.w < need && grew) {
            grew = false;
            CellRect r = map.items[i].cells;
            CellRect right{r.col, r.row, r.w + 1, r.h}, left{r.col - 1, r.row, r.w + 1, r.h};
            // A centred text alternates by the parity of its width: 4 cells grow right to 5, then
            // left to 6. When the preferred side is blocked the other is tried, and the loop ends
            // once neither is free.
            bool tryRightFirst = a != host::Align::Right && !(a == host::Align::Center && r.w % 2);
            for (const CellRect& c :
                 tryRightFirst ? std::vector{right, left} : std::vector{left, right}) {
                if (freeFor(i, c)) {
                    map.items[i].cells = c;
                    grew = true;
                    break;
                }
            }
        }
    }

    // Rich lines go one to a row of the panel, past the rows its own objects take; empty lines
    // are dropped when the rows are too few for all.
    void placeLines(CellItem& it) {
        // Rows held by the panel's descendants are skipped, so this must run after those items
        // have their final cells.
        std::vector<int> rows;
        for (int r = it.cells.row; r < it.cells.row + it.cells.h; ++r) {
            bool taken = false;
            for (const CellItem& o : map.items)
                if (isAncestor(it.object, o.object) && r >= o.cells.row &&
                    r < o.cells.row + o.cells.h)
                    taken = true;
            if (!taken) rows.push_back(r);
        }
        const auto& src = it.object->rich();
        std::vector<std::pair<host::Align, std::string>> lines;
        for (const auto& l : src) {
            std::string t;
            for (const auto& run : l.runs) t += run.text;
            lines.emplace_back(alignOf(l.align), trimRight(t));
        }
        if (lines.size() > rows.size())
            std::erase_if(lines, [](const auto& l) { return l.second.empty(); });
        // Lines beyond the free rows are not placed. Six lines, two of them empty, in five rows
        // become four and all fit.
        for (std::size_t k = 0; k < lines.size() && k < rows.size(); ++k) {
            const auto& [align, text] = lines[k];
            // An empty line that was kept still uses up its row, which preserves the spacing.
            if (text.empty()) continue;
            int w = std::min(textCells(text), it.cells.w);
            int col = align == host::Align::Left    ? it.cells.col
                      : align == host::Align::Right ? it.cells.col + it.cells.w - w
                                                    : it.cells.col + (it.cells.w - w) / 2;
            it.lines.push_back({{col, rows[k], w, 1}, text});
        }
    }
};

}  // namespace

// The drawing code compares these exact strings to choose its triangles, so a change here needs
// one there.
std::string pictureText(const Object& o) {
    if (o.meaning().role != host::Role::Step) return "#";
    // Mirrored, the steps back point right, as their pictures do.
    const bool m = o.form() && o.form()->mirrored();
    switch (o.meaning().step) {
        case host::StepDirection::YearBack:
            return m ? ">>" : "<<";
        case host::StepDirection::MonthBack:
            return m ? ">" : "<";
        case host::StepDirection::MonthForward:
            return m ? "<" : ">";
        case host::StepDirection::YearForward:
            return m ? "<<" : ">>";
        default:
            return "#";
    }
}

CellMap mapToCells(const Object& root) {
    // If a form holds several pages, the last one is used.
    const Object* page = &root;
    if (root.cls() == ObjClass::Form)
        for (const auto& ch : root.children())
            if (ch->cls() == ObjClass::Page) page = ch.get();
    Builder b;
    // Must be set before add(), since place() and alignOf() depend on it.
    b.map.mirrored = root.form() && root.form()->mirrored();
    b.pageW = b.map.pageW = page->rect().w;
    CellRect pr = cellsOf({0, 0, page->rect().w, page->rect().h});
    b.map.cols = pr.w;
    b.map.rows = pr.h;
    for (const auto& ch : page->children()) b.add(*ch);
    b.evenColumns();
    for (std::size_t i = 0; i < b.map.items.size(); ++i)
        if (b.map.items[i].kind == CellKind::Text) b.widen(i);
    // An item of at least one cell at the page's edge can stick out past the rounded page size.
    // The map grows to hold it before the reflection, which uses the final column count.
    for (CellItem& it : b.map.items) {
        b.map.cols = std::max(b.map.cols, it.cells.col + it.cells.w);
        b.map.rows = std::max(b.map.rows, it.cells.row + it.cells.h);
    }
    for (CellItem& it : b.map.items)
        if (it.kind == CellKind::Rich) b.placeLines(it);
    if (b.map.mirrored)
        for (CellItem& it : b.map.items) {
            // In 60 columns, an item at 5 with width 10 moves to 45. Rows and texts stay as they
            // are.
            it.cells.col = b.map.cols - it.cells.col - it.cells.w;
            for (CellLine& l : it.lines) l.cells.col = b.map.cols - l.cells.col - l.cells.w;
        }
    // What a later filled object covers whole is not shown.
    for (std::size_t i = 0; i < b.map.items.size(); ++i)
        for (std::size_t j = i + 1; j < b.map.items.size(); ++j) {
            // Only a later item can cover an earlier one, and without a fill it lets the earlier
            // one show through.
            const CellItem& top = b.map.items[j];
            if (top.object->look().fill && !related(top, b.map.items[i]) &&
                top.cells.covers(b.map.items[i].cells))
                b.map.items[i].occluded = true;
        }
    return b.map;
}

// The result points into the map and is valid only as long as its items are.
const CellItem* itemAt(const CellMap& map, int col, int row) {
    for (auto it = map.items.rbegin(); it != map.items.rend(); ++it)
        if (!it->occluded && it->cells.contains(col, row)) return &*it;
    return nullptr;
}

std::pair<int, int> pagePoint(const CellMap& map, int col, int row) {
    // A cell far off the page stands for a point far off it, never past what an int holds.
    constexpr int kFar = 100000;
    col = std::clamp(col, -kFar, kFar);
    row = std::clamp(row, -kFar, kFar);
    // Column 3 and row 2 give 280 and 825, the centre of the cell.
    int x = col * kTwipsPerCol + kTwipsPerCol / 2, y = row * kTwipsPerRow + kTwipsPerRow / 2;
    // Measured from the right edge, as the cells were reflected: with a page 4810 wide and 60
    // columns, column 0 gives 4810 - 4760 = 50.
    if (map.mirrored) x = map.pageW - ((map.cols - 1 - col) * kTwipsPerCol + kTwipsPerCol / 2);
    // Rounding, evened columns and widened texts can put a cell outside the object it shows.
    // Clamping brings the point back onto that object; for one of zero width or height it falls on
    // the object's own edge.
    if (const CellItem* it = itemAt(map, col, row)) {
        host::Rect r = it->object->pageRect();
        if (!r.contains(x, y)) {
            x = std::clamp(x, r.x, r.x + std::max(0, r.w - 1));
            y = std::clamp(y, r.y, r.y + std::max(0, r.h - 1));
        }
    }
    return {x, y};
}

}  // namespace daypick::terminal
