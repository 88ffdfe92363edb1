/*
 * Parses arbitrary text as a layout and checks the tree that comes out. Refusal by HostError ends
 * the check; otherwise the root and its single page are tested first, then a recursive walk
 * gathers names, object count and depth, which the limits and the tab order are compared with.
 */
#include "layout_check.h"

#include <set>
#include <string_view>

#include "check.h"
#include "host/layout.h"

namespace daypick::fuzz {

namespace {

// Totals shared by the whole recursion; names also serves the tab order check afterwards.
struct Walk {
    std::set<std::string> names;
    int objects = 0;
    int deepest = 0;
};

// Visits o before its children, with the root at depth 0 and its page at depth 1. Objects without
// a name are left out of the set, so several of them are no duplicate.
void walk(const host::Object& o, int depth, Walk& w) {
    ++w.objects;
    if (depth > w.deepest) w.deepest = depth;
    if (!o.name().empty() && !w.names.insert(o.name()).second)
        broken("the layout read holds the name " + o.name() + " twice");
    if (o.cls() == host::ObjClass::Bitmap && !o.bitmap())
        broken("the bitmap object " + o.name() + " has no picture");
    if (o.rect().w < 0 || o.rect().h < 0) broken("an object of negative size");
    for (auto& ch : o.children()) {
        if (ch->parent() != &o) broken("a child whose parent is another object");
        walk(*ch, depth + 1, w);
    }
}

}  // namespace

void checkLayout(const std::uint8_t* data, std::size_t size, const std::string& bitmapDir) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::Layout l;
    try {
        l = host::parseLayout(text, "fuzz.json", bitmapDir);
    } catch (const host::HostError&) {
        return;
    } catch (const std::exception& e) {
        broken(std::string("parseLayout threw something other than HostError: ") + e.what());
    }
    // The null test must come first, as everything below dereferences the root.
    if (!l.root || l.root->cls() != host::ObjClass::Form)
        broken("the layout read has no form object");
    if (l.root->children().size() != 1 || l.root->children()[0]->cls() != host::ObjClass::Page)
        broken("the form does not hold one page");
    Walk w;
    walk(*l.root, 0, w);
    // The form object itself is made by the reader, beyond the objects the file may hold.
    if (w.objects > host::kMaxLayoutObjects + 1) broken("more objects than the reader allows");
    if (w.deepest > host::kMaxLayoutDepth) broken("deeper than the reader allows");
    // Repeats are caught with a separate set, because w.names only tells whether a name exists.
    std::set<std::string> tab;
    for (const std::string& n : l.tabOrder) {
        if (!w.names.count(n)) broken("the tab order names " + n + ", not in the form");
        if (!tab.insert(n).second) broken("the tab order names " + n + " twice");
    }
}

}  // namespace daypick::fuzz
