// Reads stored layouts (format in layout.h) into object trees. nlohmann-json stays in this file.
#include "layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "error.h"

namespace daypick::host {

namespace {

using json = nlohmann::json;

// 4 << 20 is 4,194,304 bytes; a text of exactly that size still passes. readLayoutText checks it
// before it allocates the buffer, and parseLayout checks it again for callers that bring their own
// text.
constexpr std::size_t kMaxLayoutBytes = 4u << 20;
// Each level of objects is a JSON object and its "children" array; rich text and fonts add a few.
constexpr int kMaxJsonDepth = 2 * kMaxLayoutDepth + 8;
// Inclusive upper bounds, handed to integer() as its `hi`.
constexpr int kMaxFontPoints = 144;
constexpr int kMaxFrameWidth = 16;
// Counted in bytes. It bounds the names of forms and objects in validName, and font faces in
// font().
constexpr std::size_t kMaxNameLength = 64;

// Reader::object checks the keys of an object against this list before Reader::properties or
// meaning() reads them, so a property added there must be added here too, or layouts using it are
// refused as unknown.
constexpr std::array<std::string_view, 21> kCommonProperties = {
    "class",   "name",      "comment",  "x",          "y",    "width",   "height",
    "visible", "fill",      "frame",    "frameWidth", "font", "color",   "align",
    "text",    "underline", "children", "role",       "step", "weekday", "accessibleName"};

// The declared meanings, as the layout spells them.
constexpr std::array<std::pair<std::string_view, Role>, 7> kRoles = {{
    {"calendar", Role::Calendar},
    {"dayCell", Role::DayCell},
    {"columnHeader", Role::ColumnHeader},
    {"rowHeader", Role::RowHeader},
    {"step", Role::Step},
    {"caption", Role::Caption},
    {"prompt", Role::Prompt},
}};
constexpr std::array<std::pair<std::string_view, StepDirection>, 4> kSteps = {{
    {"yearBack", StepDirection::YearBack},
    {"monthBack", StepDirection::MonthBack},
    {"monthForward", StepDirection::MonthForward},
    {"yearForward", StepDirection::YearForward},
}};

// Properties that only some classes carry.
struct ClassProperty {
    std::string_view name;
    ObjClass cls;
};
// Kept apart from the common list so that the error can tell a misspelt property from one put on
// the wrong class: 'bitmap' on a Text is reported as not applying there, not as unknown.
constexpr std::array<ClassProperty, 3> kClassProperties = {
    {{"format", ObjClass::Field}, {"rich", ObjClass::Text}, {"bitmap", ObjClass::Bitmap}}};

// Names of forms and objects: a letter or underscore, then letters, digits and underscores.
bool validName(const std::string& s) {
    // The empty case has to go first, since s[0] is looked at below.
    if (s.empty() || s.size() > kMaxNameLength) return false;
    // Plain ASCII ranges instead of isalpha, so that the process's locale cannot change which
    // names are valid.
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// A bitmap is named by a file beside the layout, never by a path.
bool plainFileName(const std::string& s) {
    // The length 3 is given because the set holds a NUL, at which a plain literal would end. A NUL
    // inside the name would cut the path short when it reaches the system. Two dots in a row are
    // refused wherever they stand, so "a..b.bmp" is no valid name either.
    return !s.empty() && s.size() <= 255 && s.find_first_of(std::string("/\\\0", 3)) == s.npos &&
           s.find("..") == s.npos && s != ".";
}

std::string inQuotes(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::string lineColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Refuses deep nesting before the parser builds anything of it.
void checkNesting(std::string_view text, const std::string& file) {
    // One pass over the raw text that counts open brackets. It need not know whether the text is
    // valid JSON: an unmatched closing bracket may take the depth below zero, and the parser
    // refuses such text afterwards.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string. Without it the brackets that follow inside the string would be counted as
            // nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw HostError(file + ": " + lineColumn(text, i) + ": nested deeper than " +
                                std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Follows the parser's events to refuse a key repeated in one object, which the plain parser
// would let the last of silently win. The error names the object (or its nearest named
// container), so it is raised when the object ends and its name is known.
class RepeatedKeyCheck {
  public:
    // Keeps a reference to the file name, which must outlive the parse. The parser holds the check
    // in a std::function, so the class has to stay copyable.
    explicit RepeatedKeyCheck(const std::string& file) : file_(file) {}

    // Called by the parser for each event. `parsed` holds the key at a key event and the value at
    // a value event. Returning true keeps the element in the document; false would drop it.
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
            case E::object_start:
                // One entry is pushed for an opening object or array and popped when it closes, so
                // open_ mirrors the nesting and its back is the container being read.
                open_.emplace_back();
                break;
            case E::array_start:
                open_.emplace_back();
                open_.back().isArray = true;
                break;
            case E::key: {
                Open& o = open_.back();
                const std::string& k = parsed.get_ref<const std::string&>();
                // insert() reports false for a key already in the set. The first repeated key is
                // kept for the message: with x, x, y, y in one object, the error names 'x'.
                if (!o.keys.insert(k).second && o.repeated.empty()) o.repeated = k;
                o.lastKey = k;
                break;
            }
            case E::value:
                // open_ is empty when the whole document is a single bare value, and back() would
                // then be undefined. Strings in an array belong to no key and are passed over.
                if (!open_.empty() && !open_.back().isArray && parsed.is_string()) {
                    Open& o = open_.back();
                    // Taken as written, for messages alone; whether the name is valid is checked
                    // later by Reader.
                    if (o.lastKey == "name") o.name = parsed.get<std::string>();
                    if (o.lastKey == "class") o.cls = parsed.get<std::string>();
                }
                break;
            case E::object_end:
                // Must come before the pop, as fail() reads the object from the back of open_.
                // Inner objects end first, so a repeated key in a child is reported before one in
                // its parent.
                if (!open_.back().repeated.empty()) fail();
                open_.pop_back();
                break;
            case E::array_end:
                open_.pop_back();
                break;
        }
        return true;
    }

  private:
    struct Open {
        bool isArray = false;
        std::set<std::string> keys;
        // lastKey is the key whose value comes next; name and cls are filled from the strings
        // under "name" and "class".
        std::string lastKey, name, cls, repeated;
    };

    [[noreturn]] void fail() const {
        const Open& o = open_.back();
        // With a single container open, the object that ends is the document itself, which is the
        // form.
        const bool top = open_.size() == 1;
        // Builds texts such as "form 'Main'", "object 'Grid'" or, for a nameless Text inside Grid,
        // "unnamed Text in 'Grid'".
        std::string label = !o.name.empty() ? (top ? "form " : "object ") + inQuotes(o.name)
                            : top           ? "form"
                                            : "unnamed " + (o.cls.empty() ? "object" : o.cls);
        // An unnamed object is told by its nearest named container.
        for (auto it = open_.rbegin() + 1; o.name.empty() && it != open_.rend(); ++it) {
            // Arrays have no name and are stepped over. So is a container whose "name" stands
            // after its children in the text, because the parser has not reached it yet.
            if (!it->name.empty()) {
                label += " in " + inQuotes(it->name);
                break;
            }
        }
        throw HostError(file_ + ": " + label + ": property " + inQuotes(o.repeated) +
                        " given twice");
    }

    const std::string& file_;
    std::vector<Open> open_;
};

json parseJson(std::string_view text, const std::string& file) {
    // Runs first, so that text nested too deeply is refused before the parser sees it.
    checkNesting(text, file);
    try {
        // A HostError thrown by the check passes the catch below, which takes the JSON library's
        // own exceptions, and so keeps its text.
        return json::parse(text.begin(), text.end(), RepeatedKeyCheck(file));
    } catch (const json::exception& e) {
        // Mostly parse_error; a number too large for a double comes as out_of_range.
        std::string what = e.what();
        auto end = what.find("] ");
        if (end != what.npos) what.erase(0, end + 2);
        throw HostError(file + ": malformed JSON: " + what);
    }
}

// Where an error lies: the file and the object (or the form), for every message.
struct Where {
    // A reference, so the file name must outlive the Where. The label is a copy that the reader
    // makes more exact as it learns an object's name and class.
    const std::string& file;
    std::string label;
    // Being noreturn lets frame, align and oneOf end in a call to it without returning a value.
    [[noreturn]] void fail(const std::string& what) const {
        throw HostError(file + ": " + label + ": " + what);
    }
};

// Reads a whole number from `lo` to `hi`, both included. The result is narrowed to int, so a
// caller's range has to lie within int.
int integer(const Where& w, const json& v, const std::string& prop, long long lo, long long hi) {
    // A number written as 3.0 is stored as floating point and refused here, even though its value
    // is whole.
    if (!v.is_number_integer()) w.fail("property " + inQuotes(prop) + " must be a whole number");
    auto outside = [&](const std::string& n) {
        w.fail("property " + inQuotes(prop) + " is " + n + ", outside " + std::to_string(lo) +
               " to " + std::to_string(hi));
    };
    // The library stores non-negative numbers as unsigned 64-bit values, which may exceed long
    // long. 9223372036854775808, one above its maximum, would turn negative in a plain conversion
    // and be reported wrongly, so it is caught while still unsigned. `outside` does not return,
    // since fail() throws.
    long long n = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            outside(std::to_string(u));
        n = static_cast<long long>(u);
    } else {
        n = v.get<std::int64_t>();
    }
    if (n < lo || n > hi) outside(std::to_string(n));
    return static_cast<int>(n);
}

bool boolean(const Where& w, const json& v, const std::string& prop) {
    if (!v.is_boolean()) w.fail("property " + inQuotes(prop) + " must be true or false");
    return v.get<bool>();
}

// Returns a reference into the document, not a copy: it holds as long as the parsed JSON does.
// Some callers drop the result and use the call just to check the type, as for "comment".
const std::string& str(const Where& w, const json& v, const std::string& prop) {
    if (!v.is_string()) w.fail("property " + inQuotes(prop) + " must be a string");
    return v.get_ref<const std::string&>();
}

// Exactly three parts, such as [255, 0, 128]. An error names the part by its index from 0, as in
// 'color[1]'. The range 0 to 255 makes the narrowing to a byte lossless, and the braces evaluate
// the parts left to right, so the first bad one is reported.
Color color(const Where& w, const json& v, const std::string& prop) {
    if (!v.is_array() || v.size() != 3) w.fail("property " + inQuotes(prop) + " must be [r, g, b]");
    auto part = [&](int i) {
        return static_cast<std::uint8_t>(
            integer(w, v[i], prop + "[" + std::to_string(i) + "]", 0, 255));
    };
    return Color{part(0), part(1), part(2)};
}

// A font; keys not given keep the values of `base`.
Font font(const Where& w, const json& v, const std::string& prop, Font base) {
    if (!v.is_object()) w.fail("property " + inQuotes(prop) + " must be an object");
    // `base` is the function's own copy, overwritten key by key: {"bold": true} changes the weight
    // and leaves face and size as they were. A key unknown here is an error, not ignored.
    for (const auto& [key, val] : v.items()) {
        const std::string sub = prop + "." + key;
        if (key == "face") {
            base.face = str(w, val, sub);
            if (base.face.empty() || base.face.size() > kMaxNameLength)
                w.fail("property " + inQuotes(sub) + " must name a face");
        } else if (key == "points") {
            base.points = integer(w, val, sub, 1, kMaxFontPoints);
        } else if (key == "bold") {
            base.bold = boolean(w, val, sub);
        } else if (key == "italic") {
            base.italic = boolean(w, val, sub);
        } else if (key == "underline") {
            base.underline = boolean(w, val, sub);
        } else {
            w.fail("unknown property " + inQuotes(sub));
        }
    }
    return base;
}

FrameStyle frame(const Where& w, const json& v) {
    // The spelling must match exactly, capitals included. "None" is a valid value; leaving the
    // property out keeps the frame of the object's initial look instead.
    const std::string& s = str(w, v, "frame");
    if (s == "None") return FrameStyle::None;
    if (s == "Inside3D") return FrameStyle::Inside3D;
    if (s == "Outside3D") return FrameStyle::Outside3D;
    w.fail("property 'frame' must be None, Inside3D or Outside3D, not " + inQuotes(s));
}

Align align(const Where& w, const json& v, const std::string& prop) {
    const std::string& s = str(w, v, prop);
    if (s == "Left") return Align::Left;
    if (s == "Center") return Align::Center;
    if (s == "Right") return Align::Right;
    w.fail("property " + inQuotes(prop) + " must be Left, Center or Right, not " + inQuotes(s));
}

// Rich text; runs without a font or colour take the object's.
std::vector<TextLine> rich(const Where& w, const json& v, const Look& look) {
    // `look` must already hold the object's final font and colour, since the runs copy them.
    // Property names in errors carry the whole path with indexes from 0, such as
    // 'rich[0].runs[1].color'.
    if (!v.is_array()) w.fail("property 'rich' must be an array of lines");
    std::vector<TextLine> lines;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string lp = "rich[" + std::to_string(i) + "]";
        const json& lj = v[i];
        if (!lj.is_object()) w.fail("property " + inQuotes(lp) + " must be an object");
        // A line without "runs" is accepted and stays empty. It still counts as a line when
        // properties() joins the plain value.
        TextLine line;
        for (const auto& [key, val] : lj.items()) {
            if (key == "align") {
                line.align = align(w, val, lp + ".align");
            } else if (key == "runs") {
                if (!val.is_array())
                    w.fail("property " + inQuotes(lp + ".runs") + " must be an array");
                for (std::size_t r = 0; r < val.size(); ++r) {
                    const std::string rp = lp + ".runs[" + std::to_string(r) + "]";
                    const json& rj = val[r];
                    if (!rj.is_object()) w.fail("property " + inQuotes(rp) + " must be an object");
                    // Each run starts from the object's font and colour, and its own "font" is
                    // laid over look.font. A run with {"italic": true} so keeps the object's face
                    // and size.
                    TextRun run{"", look.font, look.color};
                    for (const auto& [rk, rv] : rj.items()) {
                        if (rk == "text")
                            run.text = str(w, rv, rp + ".text");
                        else if (rk == "font")
                            run.font = font(w, rv, rp + ".font", look.font);
                        else if (rk == "color")
                            run.color = color(w, rv, rp + ".color");
                        else
                            w.fail("unknown property " + inQuotes(rp + "." + rk));
                    }
                    line.runs.push_back(std::move(run));
                }
            } else {
                w.fail("unknown property " + inQuotes(lp + "." + key));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// One of the names of `table` for property `prop`, or the error listing them.
template <class T, std::size_t N>
T oneOf(const Where& w, const json& v, const std::string& prop,
        const std::array<std::pair<std::string_view, T>, N>& table) {
    const std::string& s = str(w, v, prop);
    // Collected while the table is searched and used only if nothing matches; by then it holds
    // every name in table order, such as "yearBack, monthBack, monthForward, yearForward".
    std::string names;
    for (const auto& [name, value] : table) {
        if (name == s) return value;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    w.fail("property " + inQuotes(prop) + " must be one of " + names + ", not " + inQuotes(s));
}

// The declared meaning: a role, with the step's direction or the header's weekday it needs,
// and an accessible name.
void meaning(const json& j, Object& o, const Where& w) {
    Meaning m;
    if (auto it = j.find("role"); it != j.end()) m.role = oneOf(w, *it, "role", kRoles);
    // "step" and the role that needs it must come together: either one without the other is an
    // error. The weekday and the column header below follow the same rule.
    if (auto it = j.find("step"); it != j.end()) {
        if (m.role != Role::Step) w.fail("property 'step' needs role 'step'");
        m.step = oneOf(w, *it, "step", kSteps);
    } else if (m.role == Role::Step) {
        w.fail("role 'step' needs property 'step'");
    }
    if (auto it = j.find("weekday"); it != j.end()) {
        if (m.role != Role::ColumnHeader) w.fail("property 'weekday' needs role 'columnHeader'");
        // 0 to 6, both included; 7 is refused.
        m.weekday = integer(w, *it, "weekday", 0, 6);
    } else if (m.role == Role::ColumnHeader) {
        w.fail("role 'columnHeader' needs property 'weekday'");
    }
    if (auto it = j.find("accessibleName"); it != j.end())
        m.accessibleName = str(w, *it, "accessibleName");
    // Set even when none of the properties is given; the object then gets a default Meaning.
    o.setMeaning(std::move(m));
}

// Builds the object tree of one layout. read() handles the top level and hands the page to
// object(), which checks an object's keys and then calls properties(); that calls object() again
// for the children. The names, the object count and the pictures gather in the members over the
// whole tree and are not reset, so a Reader serves a single read().
class Reader {
  public:
    // An empty folder becomes ".", because loadBitmap joins folder and file with a slash: an empty
    // one would turn "logo.bmp" into "/logo.bmp", in the root folder. `file` is kept by reference
    // and must outlive the Reader.
    Reader(const std::string& file, std::string baseDir)
        : file_(file), baseDir_(baseDir.empty() ? "." : std::move(baseDir)) {}

    Layout read(const json& doc);

  private:
    std::unique_ptr<Object> object(const json& j, const std::string& outer, int depth);
    void properties(const json& j, Object& o, const Where& w, const std::string& outer, int depth);
    void loadBitmap(const json& v, Object& o, const Where& w);
    void claimName(const std::string& name, const Where& w, Object* o);

    const std::string& file_;
    std::string baseDir_;
    // Plain pointers to objects owned by the tree. They stay valid while the tree is put together,
    // because moving a unique_ptr does not move its object. The tab order uses them to look up
    // classes.
    std::map<std::string, Object*> names_;
    // Counts the page and what lies below it; the form object made in read() is not included.
    int count_ = 0;
    // Each picture file is decoded once; the objects naming it share the pixels.
    std::map<std::string, std::shared_ptr<const Bitmap>> bitmaps_;
    // Pixels of the pictures decoded so far, each file counted once however many objects show it.
    long long pixels_ = 0;
};

void Reader::claimName(const std::string& name, const Where& w, Object* o) {
    // emplace leaves an existing entry alone and reports false, which makes a second use of a name
    // an error. The form's name is claimed first, so no object can share it.
    if (!names_.emplace(name, o).second) w.fail("duplicate name " + inQuotes(name));
}

Layout Reader::read(const json& doc) {
    Where w{file_, "form"};
    if (!doc.is_object()) w.fail("the layout must be a JSON object");
    Layout layout;
    // Read ahead of the other keys so that errors about them can already name the form; the loop
    // below passes over it.
    if (auto it = doc.find("name"); it != doc.end()) {
        layout.objectName = str(w, *it, "name");
        if (!validName(layout.objectName)) w.fail("invalid name " + inQuotes(layout.objectName));
        w.label = "form " + inQuotes(layout.objectName);
    }
    for (const auto& [key, val] : doc.items()) {
        if (key == "form") {
            layout.formName = str(w, val, key);
            if (!validName(layout.formName))
                w.fail("invalid form name " + inQuotes(layout.formName));
        } else if (key == "title") {
            layout.title = str(w, val, key);
        } else if (key == "comment") {
            // Must be a string, and is then dropped.
            str(w, val, key);
        } else if (key != "name" && key != "page" && key != "tabOrder") {
            w.fail("unknown property " + inQuotes(key));
        }
    }
    // Has to precede the use of doc["page"] below: on a const document, operator[] with a missing
    // key is undefined behaviour.
    for (const char* key : {"form", "name", "title", "page"})
        if (!doc.contains(key)) w.fail("missing property " + inQuotes(key));

    layout.root = std::make_unique<Object>(ObjClass::Form, layout.objectName);
    claimName(layout.objectName, w, layout.root.get());
    // The page is depth 1, which object() relies on to tell it from the other objects.
    auto page = object(doc["page"], layout.objectName, 1);
    // The form takes the page's size, at the origin. Read it before the next line, which moves the
    // page away.
    layout.root->setRect(Rect{0, 0, page->rect().w, page->rect().h});
    layout.root->add(std::move(page));

    // Comes after the tree is built, because names_ is filled by object() along the way.
    if (auto it = doc.find("tabOrder"); it != doc.end()) {
        if (!it->is_array()) w.fail("property 'tabOrder' must be an array of names");
        for (const json& n : *it) {
            const std::string& name = str(w, n, "tabOrder");
            auto found = names_.find(name);
            if (found == names_.end())
                w.fail("tabOrder names " + inQuotes(name) + ", not in the form");
            // The form's own name is in names_ as well; it is turned away here, its class being
            // neither of the two.
            ObjClass c = found->second->cls();
            if (c != ObjClass::Field && c != ObjClass::Button)
                w.fail("tabOrder names " + inQuotes(name) + ", which is no field or button");
            if (std::find(layout.tabOrder.begin(), layout.tabOrder.end(), name) !=
                layout.tabOrder.end())
                w.fail("tabOrder names " + inQuotes(name) + " twice");
            layout.tabOrder.push_back(name);
        }
    }
    return layout;
}

std::unique_ptr<Object> Reader::object(const json& j, const std::string& outer, int depth) {
    // The label grows with what is known: "object in 'Main'", then "object 'Grid'" or "unnamed
    // object in 'Main'", and for a nameless one "unnamed Text in 'Main'" once its class is read.
    Where w{file_, "object in " + inQuotes(outer)};
    if (!j.is_object()) w.fail("an object must be a JSON object");
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        name = str(w, *it, "name");
        if (!validName(name)) w.fail("invalid name " + inQuotes(name));
        w.label = "object " + inQuotes(name);
    } else {
        w.label = "unnamed object in " + inQuotes(outer);
    }
    // Both limits are tested before the object is made and before its children are visited, so
    // they also bound the recursion.
    if (++count_ > kMaxLayoutObjects)
        w.fail("more than " + std::to_string(kMaxLayoutObjects) + " objects");
    if (depth > kMaxLayoutDepth)
        w.fail("nested deeper than " + std::to_string(kMaxLayoutDepth) + " levels");

    auto cit = j.find("class");
    if (cit == j.end()) w.fail("missing property 'class'");
    const std::string& className = str(w, *cit, "class");
    ObjClass cls;
    if (!classFromName(className, cls)) w.fail("unknown class " + inQuotes(className));
    if (name.empty()) w.label = "unnamed " + className + " in " + inQuotes(outer);
    if (cls == ObjClass::Form) w.fail("the form object is made by the reader; name it at the top");
    // Works in both directions: depth 1 must be a Page, and a Page must be at depth 1. The message
    // follows from which side failed.
    if ((cls == ObjClass::Page) != (depth == 1))
        w.fail(depth == 1 ? "the page must be of class Page"
                          : "a Page can only be the form's page");

    // Checks the keys alone, before any value but name and class is read. properties() can so look
    // up what it wants without minding leftovers, and may take "format", "rich" and "bitmap" to be
    // on the right class.
    for (const auto& [key, val] : j.items()) {
        if (std::find(kCommonProperties.begin(), kCommonProperties.end(), key) !=
            kCommonProperties.end())
            continue;
        auto cp = std::find_if(kClassProperties.begin(), kClassProperties.end(),
                               [&k = key](const ClassProperty& p) { return p.name == k; });
        if (cp == kClassProperties.end()) w.fail("unknown property " + inQuotes(key));
        if (cp->cls != cls)
            w.fail("property " + inQuotes(key) + " does not apply to a " + className);
    }

    auto o = std::make_unique<Object>(cls, name);
    // Claimed before the children are read, so when a child repeats its parent's name the error
    // falls on the child.
    if (!name.empty()) claimName(name, w, o.get());
    properties(j, *o, w, outer, depth);
    return o;
}

// The order matters here: font and colour before the rich text that inherits them, the value
// before the underline that indexes it, and setLook after the last change to the look.
void Reader::properties(const json& j, Object& o, const Where& w, const std::string& outer,
                        int depth) {
    // Null means the key is missing. A JSON null gives a real pointer and is refused by the type
    // check of whichever reader takes it.
    auto get = [&](const char* key) -> const json* {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    for (const char* key : {"width", "height"})
        if (!get(key)) w.fail("missing property " + inQuotes(key));
    Rect rect;
    // The position may be negative and may be left out; the size below is required and may be 0
    // but not negative.
    if (auto v = get("x")) rect.x = integer(w, *v, "x", -kMaxTwips, kMaxTwips);
    if (auto v = get("y")) rect.y = integer(w, *v, "y", -kMaxTwips, kMaxTwips);
    rect.w = integer(w, *get("width"), "width", 0, kMaxTwips);
    rect.h = integer(w, *get("height"), "height", 0, kMaxTwips);
    o.setRect(rect);
    if (auto v = get("comment")) str(w, *v, "comment");
    if (auto v = get("visible")) o.setVisible(boolean(w, *v, "visible"));

    Look look = o.look();
    look.button = o.cls() == ObjClass::Button;
    if (auto v = get("fill")) look.fill = color(w, *v, "fill");
    if (auto v = get("frame")) look.frame = frame(w, *v);
    if (auto v = get("frameWidth"))
        look.frameWidth = integer(w, *v, "frameWidth", 0, kMaxFrameWidth);
    // A font given in part is completed from a plain Font{}, for an EditRegion too;
    // kDefaultFieldFont applies when an EditRegion has no "font" at all.
    if (auto v = get("font"))
        look.font = font(w, *v, "font", Font{});
    else if (o.cls() == ObjClass::EditRegion)
        look.font = kDefaultFieldFont;
    if (auto v = get("color")) look.color = color(w, *v, "color");
    if (auto v = get("align")) look.align = align(w, *v, "align");

    if (auto v = get("text")) o.setValue(str(w, *v, "text"));
    if (auto v = get("rich")) {
        if (get("text")) w.fail("give either 'text' or 'rich', not both");
        o.setRich(rich(w, *v, look));
        // The plain value of rich text: its lines, CR LF between them.
        std::string plain;
        // Two lines reading "Mon" and "Tue" give "Mon\r\nTue"; runs within a line are joined with
        // nothing between them.
        for (std::size_t i = 0; i < o.rich().size(); ++i) {
            if (i) plain += "\r\n";
            for (const TextRun& r : o.rich()[i].runs) plain += r.text;
        }
        o.setValue(std::move(plain));
    }
    if (auto v = get("underline")) {
        // The underline is a byte index into the value, line breaks included: in "Mon\r\nTue" the
        // T is 5. The size is made signed before 1 is taken off, so an empty value gives -1 and
        // not a huge number.
        const long long last = static_cast<long long>(o.value().size()) - 1;
        if (!v->is_number_integer()) w.fail("property 'underline' must be a whole number");
        if (last < 0) w.fail("property 'underline' given, but the object has no text");
        look.underline = integer(w, *v, "underline", 0, last);
        // In UTF-8 the bytes after a letter's first have the top bits 10. An "é" is C3 A9: index 0
        // passes, as C3 & C0 is C0, while index 1 is refused, as A9 & C0 is 80.
        if ((static_cast<unsigned char>(o.value()[look.underline]) & 0xC0) == 0x80)
            w.fail("property 'underline' points inside a letter");
    }
    o.setLook(look);
    if (auto v = get("format")) o.setFormat(str(w, *v, "format"));
    meaning(j, o, w);
    if (auto v = get("bitmap")) {
        // "bitmap" is required on a Bitmap; on another class it was already refused in object().
        loadBitmap(*v, o, w);
    } else if (o.cls() == ObjClass::Bitmap) {
        w.fail("missing property 'bitmap'");
    }

    if (auto v = get("children")) {
        if (!v->is_array()) w.fail("property 'children' must be an array of objects");
        // Unnamed objects are told in messages by their nearest named container.
        const std::string& inner = o.name().empty() ? outer : o.name();
        // Children are added in the order of the array, each one level deeper than its parent, and
        // the parent takes ownership.
        for (const json& c : *v) o.add(object(c, inner, depth + 1));
    }
}

void Reader::loadBitmap(const json& v, Object& o, const Where& w) {
    const std::string& file = str(w, v, "bitmap");
    // Checked before the name is joined to the folder, so that a layout cannot reach a file
    // outside it by path.
    if (!plainFileName(file)) w.fail("bitmap " + inQuotes(file) + " must be a plain file name");
    if (auto it = bitmaps_.find(file); it != bitmaps_.end()) {
        o.setBitmap(file, it->second);
        return;
    }
    const std::string full = baseDir_ + "/" + file;
    // With an error code, a failed lookup gives false instead of throwing, so a missing file, a
    // folder and an unreadable path all end in the same message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec))
        w.fail("bitmap file " + inQuotes(file) + " not found in " + baseDir_);
    std::shared_ptr<const Bitmap> picture;
    // Whatever the loader throws is raised again with the layout file and the object in front,
    // which the loader does not know.
    try {
        picture = std::make_shared<const Bitmap>(loadBmp(full));
    } catch (const std::exception& e) {
        w.fail("bitmap " + inQuotes(file) + " refused: " + e.what());
    }
    o.setBitmap(file, picture);
    // Multiplied as long long: 50000 by 50000 is 2,500,000,000, more than a 32-bit int holds. A
    // total equal to the limit is still accepted.
    pixels_ += static_cast<long long>(picture->width) * picture->height;
    if (pixels_ > kMaxLayoutPixels)
        w.fail("bitmap " + inQuotes(file) +
               " refused: the layout's pictures would hold more than " +
               std::to_string(kMaxLayoutPixels) + " pixels");
    // Stays last, since it moves `picture` away and the lines above still read it.
    bitmaps_.emplace(file, std::move(picture));
}

}  // namespace

// `path` serves for messages alone; files are looked up in `baseDir`. The layout text need not
// come from a file at all.
Layout parseLayout(std::string_view text, const std::string& path, const std::string& baseDir) {
    if (text.size() > kMaxLayoutBytes)
        throw HostError(path + ": layout larger than " + std::to_string(kMaxLayoutBytes) +
                        " bytes");
    json doc = parseJson(text, path);
    try {
        return Reader(path, baseDir).read(doc);
    } catch (const json::exception& e) {
        throw HostError(path + ": " + e.what());  // a type the checks above let through
    }
}

Layout readLayout(const std::string& path) {
    std::string text = readLayoutText(path);
    // "forms/pick.json" gives "forms". A bare "pick.json" gives an empty folder, which Reader
    // takes as the current one.
    std::string dir = std::filesystem::path(path).parent_path().string();
    return parseLayout(text, path, dir);
}

std::string readLayoutText(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // The test for a regular file comes first because opening a folder can succeed on Linux, and
    // opening a pipe could wait for a writer. Otherwise the stream stays closed and the next line
    // reports it.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) throw HostError(path + ": cannot open the layout file");
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg gives -1 on failure, which must be caught before the cast to unsigned below would make
    // it huge.
    if (size < 0) throw HostError(path + ": cannot read the layout file");
    if (static_cast<std::uint64_t>(size) > kMaxLayoutBytes)
        throw HostError(path + ": layout larger than " + std::to_string(kMaxLayoutBytes) +
                        " bytes");
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A read that comes up short fails the stream, so a file that shrank after it was measured is
    // an error, not a text padded with NULs. An empty file passes here and is refused by the JSON
    // parser.
    if (!in.read(text.data(), size)) throw HostError(path + ": cannot read the layout file");
    return text;
}

}  // namespace daypick::host
