// The layout reader: its refusals, the tree it builds, its bounds, and the two stored layouts of
// the picker and the demonstration form.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/layout.h"

namespace {

using namespace daypick::host;
namespace fs = std::filesystem;

// A layout with the given objects on its page, and optional extra top-level properties.
std::string doc(const std::string& children, const std::string& top = "") {
    // Both arguments are pasted in as raw JSON. `top` lands between "title" and "page", so it must
    // end with a comma and a blank, as in `"colour": 1, `, or the text turns into malformed JSON.
    // `children` is the inside of the array: several objects need commas between them, and an
    // empty string gives an empty page. Because "title" is already written, a `top` holding
    // another one makes the duplicate-property case.
    return R"({"form": "T", "name": "frmT", "title": "t", )" + top +
           R"("page": {"class": "Page", "width": 100, "height": 100, "children": [)" + children +
           "]}}";
}

// One object with the given class, name and extra properties.
std::string obj(const std::string& cls, const std::string& name, const std::string& more = "") {
    // Width and height are written here, so a case that needs other sizes, or lacks one, has to
    // spell out its object by hand; adding a second "width" through `more` would be refused as
    // given twice. An empty name leaves the property out altogether, which is how the unnamed
    // objects are made.
    std::string s = R"({"class": ")" + cls + R"(", "width": 10, "height": 10)";
    if (!name.empty()) s += R"(, "name": ")" + name + "\"";
    if (!more.empty()) s += ", " + more;
    return s + "}";
}

// A 2 x 1 picture at 24 bits per pixel: red, then blue.
std::vector<std::uint8_t> tinyBmp() {
    // 62 bytes are 14 of file header, 40 of info header and 8 of pixels. One row holds 2 pixels of
    // 3 bytes, 6 in all, and bitmap rows are padded to a multiple of 4, hence 8. Starting from
    // zeros leaves the unset header fields and the padding at 0.
    std::vector<std::uint8_t> b(62, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        // Bitmap headers are little-endian whatever machine runs the test, so the bytes are placed
        // one at a time, lowest first: 62 becomes 3E 00 00 00.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 62);                                       // file size
    put32(10, 54);                                      // pixel offset
    put32(14, 40);                                      // info header size
    put32(18, 2);                                       // width
    put32(22, 1);                                       // height
    b[26] = 1;                                          // planes
    b[28] = 24;                                         // bits per pixel
    put32(34, 8);                                       // image size: one row padded to 8 bytes
    const std::uint8_t row[] = {0, 0, 255, 255, 0, 0};  // blue, green, red per pixel
    // Copies 6 bytes to offset 54; the last two of the 62 stay zero as the row's padding.
    std::copy(std::begin(row), std::end(row), b.begin() + 54);
    return b;
}

// A width x height picture at 1 bit per pixel, all of it the palette's first colour.
std::string oneBitBmp(int width, int height) {
    // Rows of single bits are padded to whole 32-bit words: a width of 4096 gives 4127 / 32 = 128
    // words, or 512 bytes, and a width of 1 still takes 4 bytes.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    // The 62 bytes before the pixels are 14 + 40 of headers and two palette entries of 4 bytes.
    // For 4096 x 4096 the file is 62 + 512 * 4096 = 2097214 bytes, small on disk although it
    // decodes to 16777216 pixels.
    const std::uint32_t size = 62 + row * static_cast<std::uint32_t>(height);
    std::string b(size, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);  // file size
    put32(10, 62);   // pixel offset, after two palette entries
    put32(14, 40);   // info header size
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;                                            // planes
    b[28] = 1;                                            // bits per pixel
    put32(34, row * static_cast<std::uint32_t>(height));  // image size
    // The palette starts at 54, so its first entry stays zero, which is black. The pixel bits are
    // zero as well and pick that entry everywhere.
    put32(58, 0x00FFFFFF);                                // the second palette entry: white
    return b;
}

// Binary mode keeps the picture bytes as they are. The stream is a temporary, so it is flushed and
// closed at the end of the statement and the file is complete before a test reads it.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A folder of its own holding a good and a broken picture.
class LayoutFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "daypick-layout-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, which is why it gets the string's
        // own buffer and why `tmpl` can be used as the folder's path afterwards. The ASSERT leaves
        // SetUp before any file is written if no folder could be made.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const auto bmp = tinyBmp();
        writeFile(dir / "good.bmp", std::string(bmp.begin(), bmp.end()));
        // Starts with the two letters of a real bitmap, so the refusal has to come from what
        // follows them and not from a wrong signature.
        writeFile(dir / "bad.bmp", "BM this is no picture");
    }
    void TearDown() override { fs::remove_all(dir); }
    // No file t.json exists: the text is parsed from memory, and "t.json" is just the name that
    // errors begin with. The folder is where the layout's bitmaps are looked up, so a case can
    // name good.bmp or bad.bmp.
    Layout parse(const std::string& text) { return parseLayout(text, "t.json", dir.string()); }

    fs::path dir;
};

// Turns the expected failure into text that can be searched. Only HostError is caught, so an
// exception of another type escapes and fails the test. When nothing is thrown the result is "(no
// error)", which matches none of the expected fragments and shows up in the failure message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.what();
    }
    return "(no error)";
}

// Each case is a whole layout with one thing wrong and a piece of the message it must give. The
// pieces begin with the file and, past the JSON syntax, the form or object at fault, so a change
// to the reader's wording or to how it names objects shows up here.
TEST_F(LayoutFiles, RefusesBadLayoutsNamingFileAndObject) {
    // The brackets are never closed, so this text is malformed as well. The expected message is
    // the one about depth, at column 41: 40 levels are accepted and the next bracket is refused
    // before the reader gets to the missing end.
    const std::string deep(100, '[');
    struct Case {
        std::string text;
        std::string fragment;
    };
    // Some inputs need care. The byte FF is not valid UTF-8. 18446744073709551615 is the largest
    // unsigned 64-bit number and must be reported as itself, not wrapped to -1. Underline counts
    // bytes: an accented e takes two in UTF-8, so index 1 falls inside the first letter. An
    // unnamed object is reported by its class and the object around it. Fragments that stop early,
    // such as "outside 1 to", leave the rest of the message free.
    const Case cases[] = {
        // The document itself.
        {"{\n  \"form\": \"T\" \"name\"}", "t.json: malformed JSON: parse error at line 2"},
        {"", "t.json: malformed JSON"},
        {doc(obj("Text", "a", "\"text\": \"\xff\"")), "t.json: malformed JSON"},
        {deep, "t.json: line 1, column 41: nested deeper than 40 levels"},
        {"[1]", "t.json: form: the layout must be a JSON object"},
        {doc("", R"("colour": 1, )"), "t.json: form 'frmT': unknown property 'colour'"},
        {R"({"form": "T", "name": "frmT", "title": "t"})", "form 'frmT': missing property 'page'"},
        {R"({"form": "../T", "name": "frmT", "title": "t", "page": {}})",
         "t.json: form 'frmT': invalid form name '../T'"},
        {doc("", R"("title": 3, )"), "t.json: form 'frmT': property 'title' given twice"},
        // Classes and properties.
        {doc(obj("Frame", "a")), "t.json: object 'a': unknown class 'Frame'"},
        {doc(obj("Field", "Day12", R"("colour": [0, 0, 0])")),
         "t.json: object 'Day12': unknown property 'colour'"},
        {doc(obj("Field", "f", R"("children": [)" + obj("Text", "", R"("colour": 1)") + "]")),
         "t.json: unnamed Text in 'f': unknown property 'colour'"},
        {doc(obj("Text", "a", R"("bitmap": "good.bmp")")),
         "t.json: object 'a': property 'bitmap' does not apply to a Text"},
        {doc(obj("Text", "a", R"("font": {"face": "Arial", "size": 10})")),
         "t.json: object 'a': unknown property 'font.size'"},
        {doc(R"({"class": "Text", "name": "a", "width": 10})"),
         "t.json: object 'a': missing property 'height'"},
        {doc(obj("Text", "a", R"("x": 1, "x": 2)")),
         "t.json: object 'a': property 'x' given twice"},
        {doc(obj("Field", "f", R"("children": [)" + obj("Text", "", R"("x": 1, "x": 2)") + "]")),
         "t.json: unnamed Text in 'f': property 'x' given twice"},
        {doc(obj("Page", "a")), "t.json: object 'a': a Page can only be the form's page"},
        {doc(obj("Form", "a")), "t.json: object 'a': the form object is made by the reader"},
        {R"({"form": "T", "name": "frmT", "title": "t", "page": )" + obj("Box", "b") + "}",
         "t.json: object 'b': the page must be of class Page"},
        {doc(obj("Text", "Day 1")), "t.json: object in 'frmT': invalid name 'Day 1'"},
        // Values of the wrong type or out of range.
        {doc(obj("Text", "a", R"("x": "10")")), "t.json: object 'a': property 'x' must be a whole"},
        {doc(obj("Text", "a", R"("y": 1.5)")), "t.json: object 'a': property 'y' must be a whole"},
        {doc(obj("Text", "a", R"("visible": 1)")),
         "t.json: object 'a': property 'visible' must be true or false"},
        {doc(obj("Text", "a", R"("color": [0, 0])")),
         "t.json: object 'a': property 'color' must be [r, g, b]"},
        {doc(obj("Text", "a", R"("color": [0, 0, 0, 0])")),
         "t.json: object 'a': property 'color' must be [r, g, b]"},
        {doc(obj("Text", "a", R"("fill": [0, 0, 256])")),
         "t.json: object 'a': property 'fill[2]' is 256, outside 0 to 255"},
        {doc(obj("Text", "a", R"("frame": "Sunken")")),
         "t.json: object 'a': property 'frame' must be None, Inside3D or Outside3D"},
        {doc(obj("Text", "a", R"("font": {"points": 0})")),
         "t.json: object 'a': property 'font.points' is 0, outside 1 to"},
        {doc(R"({"class": "Text", "name": "a", "width": -1, "height": 10})"),
         "t.json: object 'a': property 'width' is -1, outside 0 to 144000"},
        {doc(R"({"class": "Text", "name": "a", "width": 10, "height": 144001})"),
         "t.json: object 'a': property 'height' is 144001, outside 0 to 144000"},
        {doc(R"({"class": "Text", "name": "a", "width": 18446744073709551615, "height": 1})"),
         "t.json: object 'a': property 'width' is 18446744073709551615, outside"},
        {doc(obj("Text", "a", R"("x": -144001)")), "t.json: object 'a': property 'x' is -144001"},
        {doc(obj("Text", "a", R"("text": "x", "rich": [])")),
         "t.json: object 'a': give either 'text' or 'rich'"},
        {doc(obj("Text", "a", R"("rich": [{"runs": [{"text": 1}]}])")),
         "t.json: object 'a': property 'rich[0].runs[0].text' must be a string"},
        // Names.
        {doc(obj("Text", "a") + "," + obj("Box", "a")), "t.json: object 'a': duplicate name 'a'"},
        {doc(obj("Text", "frmT")), "t.json: object 'frmT': duplicate name 'frmT'"},
        {doc(obj("Field", "f"), R"("tabOrder": ["f", "Day38"], )"),
         "t.json: form 'frmT': tabOrder names 'Day38', not in the form"},
        {doc(obj("Text", "t"), R"("tabOrder": ["t"], )"),
         "t.json: form 'frmT': tabOrder names 't', which is no field or button"},
        {doc(obj("Field", "f"), R"("tabOrder": ["f", "f"], )"),
         "t.json: form 'frmT': tabOrder names 'f' twice"},
        // Underlined letters.
        {doc(obj("Text", "a", R"("text": "Ok", "underline": 2)")),
         "t.json: object 'a': property 'underline' is 2, outside 0 to 1"},
        {doc(obj("Text", "a", R"("text": "Ok", "underline": -1)")),
         "t.json: object 'a': property 'underline' is -1"},
        {doc(obj("Text", "a", "\"text\": \"\u00e9t\u00e9\", \"underline\": 1")),
         "t.json: object 'a': property 'underline' points inside a letter"},
        {doc(obj("Text", "a", R"("underline": 0)")),
         "t.json: object 'a': property 'underline' given, but the object has no text"},
        // Bitmaps.
        {doc(obj("Bitmap", "b")), "t.json: object 'b': missing property 'bitmap'"},
        {doc(obj("Bitmap", "b", R"("bitmap": "../good.bmp")")),
         "t.json: object 'b': bitmap '../good.bmp' must be a plain file name"},
        {doc(obj("Bitmap", "b", R"("bitmap": "sub/good.bmp")")),
         "t.json: object 'b': bitmap 'sub/good.bmp' must be a plain file name"},
        {doc(obj("Bitmap", "b", R"("bitmap": "..")")),
         "t.json: object 'b': bitmap '..' must be a plain file name"},
        {doc(obj("Bitmap", "b", R"("bitmap": "a\\good.bmp")")),
         "t.json: object 'b': bitmap 'a\\good.bmp' must be a plain file name"},
        {doc(obj("Bitmap", "b", R"("bitmap": "none.bmp")")),
         "t.json: object 'b': bitmap file 'none.bmp' not found"},
        {doc(obj("Bitmap", "b", R"("bitmap": "bad.bmp")")),
         "t.json: object 'b': bitmap 'bad.bmp' refused: "},
        // Declared meanings.
        {doc(obj("Group", "g", R"("role": "grid")")),
         "t.json: object 'g': property 'role' must be one of calendar, dayCell, "},
        {doc(obj("Group", "g", R"("role": 1)")),
         "t.json: object 'g': property 'role' must be a string"},
        {doc(obj("Bitmap", "b", R"("bitmap": "good.bmp", "role": "step")")),
         "t.json: object 'b': role 'step' needs property 'step'"},
        {doc(obj("Bitmap", "b", R"("bitmap": "good.bmp", "step": "yearBack")")),
         "t.json: object 'b': property 'step' needs role 'step'"},
        {doc(obj("Bitmap", "b", R"("bitmap": "good.bmp", "role": "step", "step": "back")")),
         "t.json: object 'b': property 'step' must be one of yearBack, monthBack, "},
        {doc(obj("Text", "h", R"("role": "columnHeader")")),
         "t.json: object 'h': role 'columnHeader' needs property 'weekday'"},
        {doc(obj("Text", "h", R"("role": "columnHeader", "weekday": 7)")),
         "t.json: object 'h': property 'weekday' is 7, outside 0 to 6"},
        {doc(obj("Text", "h", R"("role": "rowHeader", "weekday": 1)")),
         "t.json: object 'h': property 'weekday' needs role 'columnHeader'"},
        {doc(obj("Text", "h", R"("accessibleName": ["Week"])")),
         "t.json: object 'h': property 'accessibleName' must be a string"},
    };
    for (const auto& c : cases) {
        // Shows the layout under test when a check fails, cut to 200 characters to keep the output
        // readable.
        SCOPED_TRACE(c.text.substr(0, 200));
        const std::string msg = errorOf([&] { parse(c.text); });
        // A search and not a comparison, since the fragment may be just part of the message. The
        // full message is printed on failure.
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
}

// Searches depth first, the object itself before its children, and returns the first match or
// null. The reader refuses duplicate names, so a non-empty name has at most one match; an empty
// one would give the first unnamed object. The pointer belongs to the layout and is valid only
// while that lives.
const Object* find(const Object& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (const auto& c : o.children())
        if (const Object* f = find(*c, name)) return f;
    return nullptr;
}

// One layout covers nesting, defaults, a bitmap and rich text. The checks go from the form object
// down, and compare both what the text states and what the reader must fill in where it says
// nothing.
TEST_F(LayoutFiles, BuildsTheTreeUnderAFormObject) {
    const std::string text = doc(
        obj("Field", "f",
            R"("x": 5, "y": -7, "visible": false, "format": "Windows Short", "children": [)" +
                obj("Text", "", R"("text": "Date:", "underline": 1, "font": {"face": "Arial"})") +
                "," + obj("EditRegion", "", R"("fill": [1, 2, 3], "frame": "Outside3D")") + "]") +
            "," + obj("Button", "b") + "," + obj("Bitmap", "p", R"("bitmap": "good.bmp")") + "," +
            obj("Text", "r",
                R"("font": {"face": "Arial", "points": 12}, "color": [9, 9, 9], "rich": [)"
                R"({"align": "Center", "runs": [{"text": "ab"}, {"text": "c", "color": [1, 1, 1]}]},)"
                R"({"runs": []}, {"runs": [{"text": "d", "font": {"bold": true}}]}])"),
        R"("tabOrder": ["b", "f"], )");
    const Layout l = parse(text);
    EXPECT_EQ(l.formName, "T");
    EXPECT_EQ(l.title, "t");
    // The focus order is kept as declared, b before f, although f comes first on the page.
    EXPECT_EQ(l.tabOrder, (std::vector<std::string>{"b", "f"}));
    ASSERT_TRUE(l.root);
    EXPECT_EQ(l.root->cls(), ObjClass::Form);
    EXPECT_EQ(l.root->name(), "frmT");
    // The text gives the form object no size of its own: it takes the page's 100 x 100 at the
    // origin.
    EXPECT_EQ(l.root->rect(), (Rect{0, 0, 100, 100}));
    ASSERT_EQ(l.root->children().size(), 1u);
    const Object& page = *l.root->children()[0];
    EXPECT_EQ(page.cls(), ObjClass::Page);
    EXPECT_EQ(page.parent(), l.root.get());

    const Object* f = find(*l.root, "f");
    ASSERT_TRUE(f);
    // Sizes come from obj(), always 10 x 10. A negative position is legal, unlike a negative
    // width, which the refusals above cover.
    EXPECT_EQ(f->rect(), (Rect{5, -7, 10, 10}));
    EXPECT_FALSE(f->visible());
    EXPECT_EQ(f->format(), "Windows Short");
    EXPECT_FALSE(f->look().button);
    const Object* label = f->childOfClass(ObjClass::Text);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->name().empty());
    EXPECT_EQ(label->value(), "Date:");
    EXPECT_EQ(label->look().underline, 1);
    EXPECT_EQ(label->look().font, (Font{"Arial", 10}));  // keys not given keep their defaults
    EXPECT_FALSE(label->look().fill);
    const Object* entry = f->childOfClass(ObjClass::EditRegion);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->look().fill, (Color{1, 2, 3}));
    EXPECT_EQ(entry->look().frame, FrameStyle::Outside3D);
    // -1 stands for no underlined letter, as 0 would mean the first one.
    EXPECT_EQ(entry->look().underline, -1);

    // The text says nothing about looking like a button; the reader derives it from the class, and
    // the field above must not get it.
    EXPECT_TRUE(find(*l.root, "b")->look().button);

    const Object* p = find(*l.root, "p");
    ASSERT_TRUE(p && p->bitmap());
    EXPECT_EQ(p->bitmapFile(), "good.bmp");
    EXPECT_EQ(p->bitmap()->width, 2);
    EXPECT_EQ(p->bitmap()->height, 1);
    // The file stores the first pixel as 0, 0, 255 in blue, green, red order, so reading 255, 0, 0
    // here shows that the channels were put in order.
    EXPECT_EQ(p->bitmap()->at(0, 0), (Color{255, 0, 0}));

    // Rich runs take the object's font and colour where they give none.
    const Object* r = find(*l.root, "r");
    ASSERT_TRUE(r);
    // The plain value is derived from the rich text: runs are joined directly, "ab" and "c" to
    // "abc", and lines are joined with CR LF. The empty middle line therefore leaves two line ends
    // in a row before "d".
    EXPECT_EQ(r->value(), "abc\r\n\r\nd");
    ASSERT_EQ(r->rich().size(), 3u);
    EXPECT_EQ(r->rich()[0].align, Align::Center);
    // The second line gives no alignment and no runs; it is kept as a line and falls back to Left.
    EXPECT_EQ(r->rich()[1].align, Align::Left);
    ASSERT_EQ(r->rich()[0].runs.size(), 2u);
    EXPECT_EQ(r->rich()[0].runs[0].font, (Font{"Arial", 12}));
    EXPECT_EQ(r->rich()[0].runs[0].color, (Color{9, 9, 9}));
    EXPECT_EQ(r->rich()[0].runs[1].color, (Color{1, 1, 1}));
    // A run's font is laid over the object's key by key: the run gives only bold, so face and size
    // still come from the object's Arial 12.
    EXPECT_EQ(r->rich()[2].runs.at(0).font, (Font{"Arial", 12, true}));
}

// What a layout declares an object to mean, each kind of declaration once; an object that
// declares nothing means nothing, whatever its name.
TEST_F(LayoutFiles, ReadsDeclaredMeanings) {
    // Names and meanings are crossed on purpose. The day cell is called x1, while Day1 and
    // bmpYrBack, names the picker itself uses, declare no role and must come out with Role::None.
    const Layout l = parse(
        doc(obj("Group", "Days",
                R"("role": "calendar", "children": [)" +
                    obj("Field", "x1", R"("role": "dayCell")") + "]") +
            ", " + obj("Text", "h", R"("role": "columnHeader", "weekday": 6)") + ", " +
            obj("Text", "w", R"("role": "rowHeader", "accessibleName": "Week")") + ", " +
            obj("Bitmap", "b", R"("bitmap": "good.bmp", "role": "step", "step": "monthForward")") +
            ", " + obj("Text", "c", R"("role": "caption")") + ", " +
            obj("Text", "p", R"("role": "prompt")") + ", " + obj("Field", "Day1") + ", " +
            obj("Bitmap", "bmpYrBack", R"("bitmap": "good.bmp")")));
    struct Case {
        const char* name;
        Meaning meaning;
    };
    // The defaults are the values of a meaning's undeclared parts: no step, weekday -1 because 0
    // is a real weekday, and an empty name. Each expected row then states just what its object
    // declares.
    auto means = [](Role r, StepDirection step = StepDirection::None, int weekday = -1,
                    std::string name = "") {
        return Meaning{r, step, weekday, std::move(name)};
    };
    const Case cases[] = {
        {"Days", means(Role::Calendar)},
        {"x1", means(Role::DayCell)},
        {"h", means(Role::ColumnHeader, StepDirection::None, 6)},
        {"w", means(Role::RowHeader, StepDirection::None, -1, "Week")},
        {"b", means(Role::Step, StepDirection::MonthForward)},
        {"c", means(Role::Caption)},
        {"p", means(Role::Prompt)},
        {"Day1", means(Role::None)},
        {"bmpYrBack", means(Role::None)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Object* o = find(*l.root, c.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->meaning(), c.meaning);
        EXPECT_EQ(o->clone()->meaning(), c.meaning);  // a copy means the same
    }
}

TEST_F(LayoutFiles, BoundsObjectCountAndDepth) {
    // Builds n texts side by side, named C1 to Cn, so that an error's object name tells how far
    // the reader got.
    auto flat = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += (i > 1 ? "," : "") + obj("Text", "C" + std::to_string(i));
        return doc(s);
    };
    // The page counts as one object.
    EXPECT_EQ(parse(flat(kMaxLayoutObjects - 1)).root->children()[0]->children().size(),
              static_cast<size_t>(kMaxLayoutObjects - 1));
    // With the page as number 1, C1999 is the 2000th object and C2000 the first one over. The
    // message spells the bound and the name out as literals, so a change of kMaxLayoutObjects
    // needs a change here too.
    EXPECT_NE(errorOf([&] {
                  parse(flat(kMaxLayoutObjects));
              }).find("t.json: object 'C2000': more than 2000 objects"),
              std::string::npos);

    // The page is level 1; boxes nest under it.
    auto nested = [](int levels) {
        // Builds from the inside out: the deepest box first, then each lower level wrapped around
        // it down to L2, so a box's number is its level. For 3 levels that is L3 inside L2 on the
        // page.
        std::string s = obj("Box", "L" + std::to_string(levels));
        for (int i = levels - 1; i >= 2; --i)
            s = obj("Box", "L" + std::to_string(i), R"("children": [)" + s + "]");
        return doc(s);
    };
    // Exactly the greatest depth must still be read, and finding the deepest box shows that
    // nothing was dropped on the way.
    const Layout ok = parse(nested(kMaxLayoutDepth));
    EXPECT_TRUE(find(*ok.root, "L" + std::to_string(kMaxLayoutDepth)));
    // L17 is one level too deep. Each box adds two brackets to the JSON, its object and its
    // children array, so L17 opens at bracket 34. That is below the 40 the JSON itself may nest,
    // and so it is the layout's own bound that refuses it.
    EXPECT_NE(errorOf([&] {
                  parse(nested(kMaxLayoutDepth + 1));
              }).find("t.json: object 'L17': nested deeper than 16 levels"),
              std::string::npos);
}

TEST_F(LayoutFiles, ReadsAFileWithItsBitmapsBesideIt) {
    // The layout is written into the folder that holds good.bmp. readLayout gets nothing but the
    // file's path, so the picture can be found only by looking beside the file.
    writeFile(dir / "f.json", doc(obj("Bitmap", "p", R"("bitmap": "good.bmp")")));
    const Layout l = readLayout((dir / "f.json").string());
    ASSERT_TRUE(find(*l.root, "p"));
    EXPECT_TRUE(find(*l.root, "p")->bitmap());

    const std::string missing = (dir / "none.json").string();
    // An error from readLayout begins with the path as it was given, where parseLayout uses the
    // name passed to it.
    EXPECT_NE(errorOf([&] { readLayout(missing); }).find(missing + ": cannot open"),
              std::string::npos);
}

TEST_F(LayoutFiles, APictureIsDecodedOncePerLayoutAndAllItsPicturesAreBounded) {
    // One picture of the largest size, named by many objects: the layout holds it once.
    writeFile(dir / "big.bmp", oneBitBmp(4096, 4096));
    // Makes n bitmap objects b1 to bn that name big.bmp, except that the last one names `last`.
    // With 3 objects and good.bmp, b1 and b2 share the big picture and b3 brings in the second
    // one.
    auto objects = [](int n, const std::string& last) {
        std::string s;
        for (int i = 1; i <= n; ++i)
            s += (i > 1 ? "," : "") + obj("Bitmap", "b" + std::to_string(i),
                                          R"("bitmap": ")" + (i == n ? last : "big.bmp") + "\"");
        return doc(s);
    };
    // One 4096 x 4096 picture is 16777216 pixels, exactly the bound, so this parse succeeds only
    // if the 200 uses count once. The same sum makes the last check fail the layout: good.bmp adds
    // 2 pixels to a bound already used up.
    const Layout shared = parse(objects(200, "big.bmp"));
    const Object* first = find(*shared.root, "b1");
    ASSERT_TRUE(first && first->bitmap());
    EXPECT_EQ(first->bitmap()->width, 4096);
    for (int i = 2; i <= 200; ++i) {
        const Object* o = find(*shared.root, "b" + std::to_string(i));
        ASSERT_TRUE(o) << i;
        // Compares addresses and not contents: equal copies would pass a comparison of pixels and
        // still take the memory 200 times.
        EXPECT_EQ(o->bitmap().get(), first->bitmap().get())
            << "b" << i << " holds a copy of its own";
    }
    // Any other picture beside it goes over the bound; the error names the file.
    EXPECT_NE(errorOf([&] { parse(objects(3, "good.bmp")); })
                  .find("t.json: object 'b3': bitmap 'good.bmp' refused: the layout's pictures "
                        "would hold more than 16777216 pixels"),
              std::string::npos);
}

// The stored layouts, read once.
const Layout& picker() {
    // Being a function's static, the layout is read on first use and then shared by the tests that
    // follow, which may hold references into it until the program ends. If reading throws, the
    // static stays unset: the calling test fails with the reader's message and the next call tries
    // again.
    static const Layout l = readLayout(DAYPICK_SOURCE_DIR "/picker/DAYPICK.json");
    return l;
}
const Layout& demo() {
    static const Layout l = readLayout(DAYPICK_SOURCE_DIR "/demo/DaypickDemo.json");
    return l;
}

// Throws when the name is missing, so the test fails with that name in the message instead of
// following a null pointer, and callers can use the result without a check.
const Object& named(const Layout& l, const std::string& name) {
    const Object* o = find(*l.root, name);
    if (!o) throw HostError("no object " + name);
    return *o;
}

// Gives an empty string both for the form object, which has no parent, and for an object whose
// parent is unnamed.
std::string parentName(const Object& o) {
    return o.parent() ? o.parent()->name() : "";
}

TEST(PickerLayout, FormPageAndFocusOrder) {
    const Layout& l = picker();
    EXPECT_EQ(l.formName, "DAYPICK");
    EXPECT_EQ(l.objectName, "frmCal");
    // rfind with position 0 can match only at the start, so this is a test for the prefix; the
    // next check asks that something follows it.
    EXPECT_EQ(l.title.rfind("Daypick 1.03 ", 0), 0u) << l.title;
    EXPECT_GT(l.title.size(), std::string("Daypick 1.03 ").size());
    const Object& page = named(l, "pgCal");
    EXPECT_EQ(page.cls(), ObjClass::Page);
    EXPECT_EQ(page.parent(), l.root.get());
    EXPECT_EQ(page.rect(), (Rect{0, 0, 2859, 4215}));
    EXPECT_EQ(page.look().fill, (Color{255, 255, 255}));
    // The order expected is the date field, then the 37 day cells by number. A month needs up to
    // 37 cells: 6 blank ones before a first day on Saturday, then 31 days.
    std::vector<std::string> order{"fldDate"};
    for (int n = 1; n <= 37; ++n) order.push_back("Day" + std::to_string(n));
    EXPECT_EQ(l.tabOrder, order);
}

TEST(PickerLayout, PlacesTheNamedObjects) {
    struct Case {
        const char* name;
        ObjClass cls;
        const char* parent;
        Rect rect;
    };
    // Positions are in twips and relative to the parent, not the page: btnCalendar's 555, 2100
    // counts from the corner of txtCredits.
    const Case cases[] = {
        {"txtPrompt", ObjClass::Text, "pgCal", {105, 75, 2655, 255}},
        {"fldDate", ObjClass::Field, "pgCal", {105, 330, 2655, 415}},
        {"boxCal", ObjClass::Box, "pgCal", {105, 870, 2655, 2760}},
        {"btnOk", ObjClass::Button, "pgCal", {369, 3720, 780, 360}},
        {"btnCancel", ObjClass::Button, "pgCal", {1689, 3720, 780, 360}},
        {"txtCredits", ObjClass::Text, "pgCal", {90, 885, 2655, 2760}},
        {"btnCalendar", ObjClass::Button, "txtCredits", {555, 2100, 1530, 420}},
        {"txtMthYr", ObjClass::Text, "boxCal", {600, 2460, 1485, 285}},
        {"bmpYrBack", ObjClass::Bitmap, "boxCal", {60, 2505, 255, 195}},
        {"bmpMthBack", ObjClass::Bitmap, "boxCal", {360, 2505, 195, 195}},
        {"bmpMthFwd", ObjClass::Bitmap, "boxCal", {2130, 2505, 195, 195}},
        {"bmpYrFwd", ObjClass::Bitmap, "boxCal", {2355, 2505, 255, 195}},
        {"grpDays", ObjClass::Group, "boxCal", {90, 448, 2493, 1950}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Object& o = named(picker(), c.name);
        EXPECT_EQ(o.cls(), c.cls);
        EXPECT_EQ(parentName(o), c.parent);
        EXPECT_EQ(o.rect(), c.rect);
        // Checked for every row, so it also shows that the clickable bitmaps are not marked as
        // buttons.
        EXPECT_EQ(o.look().button, c.cls == ObjClass::Button);
    }
    const Object& cap = named(picker(), "txtMthYr");
    EXPECT_EQ(cap.value(), "January 1909");
    EXPECT_EQ(cap.look().font, (Font{"Arial", 10}));
    EXPECT_FALSE(cap.look().fill);
    // The credits panel lies one pixel left of and below the calendar box.
    Rect box = named(picker(), "boxCal").rect();
    // 15 twips are one pixel here. From the box's 105, 870 this gives 90, 885, with the size
    // unchanged.
    box.x -= 15;
    box.y += 15;
    EXPECT_EQ(named(picker(), "txtCredits").rect(), box);
    // txtCredits comes after boxCal on the page, so it lies over it.
    const auto& onPage = named(picker(), "pgCal").children();
    // Later children lie over earlier ones, so the panel has to stay last on the page to cover the
    // calendar box.
    EXPECT_EQ(onPage.back()->name(), "txtCredits");
}

// For the year buttons, 255 x 195 twips are 17 x 13 pixels, which leaves 13 x 9 for the picture
// inside the frame. The month buttons are 195 twips square and hold 9 x 9. A picture of another
// size needs its object resized with it.
TEST(PickerLayout, VcrButtonsAreRaisedPicturesOfTheirSize) {
    for (const char* name : {"bmpYrBack", "bmpMthBack", "bmpMthFwd", "bmpYrFwd"}) {
        SCOPED_TRACE(name);
        const Object& o = named(picker(), name);
        EXPECT_EQ(o.look().frame, FrameStyle::Outside3D);
        EXPECT_EQ(o.look().frameWidth, 2);
        EXPECT_EQ(o.bitmapFile(), std::string(name) + ".bmp");
        ASSERT_TRUE(o.bitmap());
        // Picture pixels plus two frames of 2 pixels fill the object, 15 twips a pixel.
        EXPECT_EQ((o.bitmap()->width + 4) * 15, o.rect().w);
        EXPECT_EQ((o.bitmap()->height + 4) * 15, o.rect().h);
    }
}

TEST(PickerLayout, DayCellsFollowTheRowAndColumnRule) {
    for (int n = 1; n <= 37; ++n) {
        SCOPED_TRACE(n);
        // Both count from 0, seven cells to a row: Day37 is row 5, column 1, and so must lie at
        // 358, 1650. The last column starts at 358 * 6 + 15 = 2163 and ends at 2493, the width of
        // grpDays; the sixth row ends at 1650 + 300 = 1950, its height.
        const int row = (n - 1) / 7, col = (n - 1) % 7;
        // Columns step by 358 twips, with 15 more between Wednesday and Thursday.
        const int x = 358 * col + (col >= 4 ? 15 : 0);
        const Object& d = named(picker(), "Day" + std::to_string(n));
        EXPECT_EQ(d.cls(), ObjClass::Field);
        EXPECT_EQ(parentName(d), "grpDays");
        EXPECT_EQ(d.rect(), (Rect{x, 330 * row, 330, 300}));
        // The stored form shows the month of its caption, January 1909. That month began on a
        // Friday, the sixth column, so its 31 days fill cells 6 to 36.
        EXPECT_EQ(d.visible(), n >= 6 && n <= 36);
        EXPECT_FALSE(d.look().fill);
        EXPECT_EQ(d.look().frame, FrameStyle::Outside3D);
        EXPECT_EQ(d.look().frameWidth, 1);
        EXPECT_EQ(d.look().font, (Font{"System", 10}));
        EXPECT_EQ(d.look().align, Align::Center);
        // The cells are stored blank: the layout carries no day numbers, just the places for them.
        EXPECT_TRUE(d.value().empty());
        EXPECT_TRUE(d.format().empty());
    }
    // The group holds the 37 cells and nothing else, so code may walk its children as the day
    // cells.
    EXPECT_EQ(named(picker(), "grpDays").children().size(), 37u);
}

TEST(PickerLayout, HeadersStandOverTheirColumns) {
    const char* names[] = {"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri", "txtSat"};
    const Object& grp = named(picker(), "grpDays");
    for (int col = 0; col < 7; ++col) {
        SCOPED_TRACE(names[col]);
        const Object& h = named(picker(), names[col]);
        const Object& cell = named(picker(), "Day" + std::to_string(col + 1));
        EXPECT_EQ(parentName(h), "boxCal");
        // Headers are children of boxCal while the cells sit in grpDays, so the group's own offset
        // has to be added to compare them. For Thursday that is 90 + 358 * 4 + 15 = 1537.
        EXPECT_EQ(h.rect(), (Rect{grp.rect().x + cell.rect().x, 75, cell.rect().w, 300}));
        EXPECT_EQ(h.value(), std::string(1, "SMTWTFS"[col]));
        EXPECT_EQ(h.look().fill, (Color{0, 0, 0}));
        EXPECT_EQ(h.look().color, (Color{255, 255, 255}));
        EXPECT_EQ(h.look().frame, FrameStyle::Outside3D);
    }
}

TEST(PickerLayout, StoredVisibility) {
    const Object& credits = named(picker(), "txtCredits");
    const Object& cal = named(picker(), "btnCalendar");
    EXPECT_FALSE(credits.visible());
    EXPECT_TRUE(cal.visible());
    // visible() is the object's own flag, and shown() also asks the objects around it. The button
    // is marked visible but sits in the hidden credits panel, so it is not shown until the panel
    // is.
    EXPECT_FALSE(cal.shown());
    for (const char* name : {"txtPrompt", "fldDate", "boxCal", "btnOk", "btnCancel", "grpDays"})
        EXPECT_TRUE(named(picker(), name).shown()) << name;
}

TEST(PickerLayout, LabelsUnderlineTheirHotKeys) {
    struct Case {
        const char* owner;
        const char* text;
        int underline;
        Rect rect;
    };
    // `underline` is an index into the text: 1 is the "a" of "Date:", 0 the first letter, and -1
    // says that the label has no underlined letter. The rectangles are relative to the owner.
    const Case cases[] = {
        {"fldDate", "Date:", 1, {360, 65, 510, 240}},
        {"btnOk", "Ok", 0, {262, 60, 255, 240}},
        {"btnCancel", "Cancel", 0, {60, 60, 660, 240}},
        {"btnCalendar", "Calendar", -1, {330, 90, 870, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        // The labels have no names, so they can be reached only through their owner, as its child
        // of class Text.
        const Object* label = named(picker(), c.owner).childOfClass(ObjClass::Text);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->name().empty());
        EXPECT_EQ(label->value(), c.text);
        EXPECT_EQ(label->look().underline, c.underline);
        EXPECT_EQ(label->rect(), c.rect);
        EXPECT_EQ(label->look().font, (Font{"System", 10}));
        EXPECT_FALSE(label->look().fill);
    }
    const Object& fld = named(picker(), "fldDate");
    EXPECT_EQ(fld.format(), "Windows Short");
    const Object* entry = fld.childOfClass(ObjClass::EditRegion);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->rect(), (Rect{1065, 65, 1223, 300}));
    EXPECT_EQ(entry->look().fill, (Color{255, 255, 255}));
    EXPECT_EQ(entry->look().frame, FrameStyle::Outside3D);
    EXPECT_EQ(entry->look().frameWidth, 1);
}

TEST(PickerLayout, CreditsTextHasNineLines) {
    const Font arial10{"Arial", 10}, arial12bi{"Arial", 12, true, true};
    const Color red{255, 0, 0}, blue{0, 0, 255};
    const auto& lines = named(picker(), "txtCredits").rich();
    ASSERT_EQ(lines.size(), 9u);
    // Joins the runs of one line, so the wording can be checked apart from how it is split into
    // runs. The index counts from 0, while the traces below print i + 1.
    auto text = [&](int i) {
        std::string s;
        for (const auto& r : lines[i].runs) s += r.text;
        return s;
    };

    EXPECT_EQ(text(0), "Daypick 1.03 from");
    EXPECT_EQ(lines[0].align, Align::Center);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].font, (Font{"Arial", 14}));
    EXPECT_EQ(lines[0].runs[0].color, blue);
    EXPECT_EQ(lines[0].runs[1].font, arial10);
    EXPECT_EQ(lines[0].runs[1].color, red);

    // The maker's name: blanks, a bold italic blue first letter, the rest in red.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines[i].align, Align::Left);
        const std::string t = text(i);
        // Position of the first letter. The check after it wants at least one blank before it, and
        // refuses a line of blanks alone, where npos would come back.
        const auto first = t.find_first_not_of(' ');
        ASSERT_TRUE(first > 0 && first != t.npos) << t;
        // `at` is where the current run starts within the joined line, which lets the loop tell
        // which run holds the first letter however the line is split.
        std::size_t at = 0;
        for (const auto& r : lines[i].runs) {
            if (r.text.empty()) continue;
            if (at <= first && first < at + r.text.size()) {
                // That run may begin with blanks but must end with the letter. For runs "   A" and
                // "b", the letter is at 3, the first run covers 0 to 3 and its rest from 3 is "A";
                // the second starts at 4 and must be plain and red.
                EXPECT_EQ(r.text.substr(first - at), std::string(1, t[first]));
                EXPECT_EQ(r.font, arial12bi);
                EXPECT_EQ(r.color, blue);
            } else {
                EXPECT_EQ(r.font, arial10);
                EXPECT_EQ(r.color, red);
            }
            at += r.text.size();
        }
    }
    for (int i : {4, 7}) EXPECT_EQ(text(i), "") << i + 1;
    for (int i : {5, 6}) {
        SCOPED_TRACE(i + 1);
        EXPECT_FALSE(text(i).empty());
        EXPECT_EQ(lines[i].align, Align::Center);
        for (const auto& r : lines[i].runs) {
            EXPECT_EQ(r.font, arial10);
            EXPECT_EQ(r.color, red);
        }
    }
    EXPECT_EQ(text(8), "         *");
    EXPECT_EQ(lines[8].runs.at(0).font, arial10);
    EXPECT_EQ(lines[8].runs.at(0).color, (Color{0, 0, 0}));
}

TEST(PickerLayout, CutsOfTheFileAreHostErrors) {
    const std::string path = DAYPICK_SOURCE_DIR "/picker/DAYPICK.json";
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without this, a file that could not be read would give an empty text, and the loop below
    // would pass with no cut tried.
    ASSERT_GT(text.size(), 1000u);
    // The first cut is the empty text, and the whole text is never among them. A step of 211 bytes
    // spreads the cuts over the file, so they end in varied places, without parsing it once for
    // every byte.
    for (std::size_t n = 0; n < text.size(); n += 211) {
        SCOPED_TRACE(n);
        // Only HostError passes; an exception of the JSON library getting out would fail the test.
        // The picture folder is the real one, so a cut is not refused for want of its bitmaps.
        EXPECT_THROW(parseLayout(text.substr(0, n), "DAYPICK.json", DAYPICK_SOURCE_DIR "/picker"),
                     HostError);
    }
}

TEST(DemoLayout, FormPageAndHeading) {
    const Layout& l = demo();
    EXPECT_EQ(l.formName, "DaypickDemo");
    EXPECT_EQ(l.objectName, "frmDaypickDemo");
    EXPECT_EQ(l.title, "Daypick Demonstration 1.02");
    EXPECT_EQ(l.tabOrder, (std::vector<std::string>{"fldDefaultDate", "fldDefaultPrompt"}));
    ASSERT_EQ(l.root->children().size(), 1u);
    // The demonstration's page and heading have no names, so they are reached by position: the
    // page is the form's one child and the heading is the page's first.
    const Object& page = *l.root->children()[0];
    EXPECT_TRUE(page.name().empty());
    EXPECT_EQ(page.rect(), (Rect{0, 0, 5040, 2445}));
    EXPECT_FALSE(page.look().fill);
    const Object& heading = *page.children().at(0);
    EXPECT_TRUE(heading.name().empty());
    EXPECT_EQ(heading.rect(), (Rect{90, 105, 4815, 450}));
    EXPECT_EQ(heading.value(), "Daypick Demonstration Form");
    EXPECT_EQ(heading.look().fill, (Color{0, 0, 128}));
    EXPECT_EQ(heading.look().color, (Color{255, 255, 0}));
    EXPECT_EQ(heading.look().font, (Font{"Arial", 18}));
    EXPECT_EQ(heading.look().frame, FrameStyle::Outside3D);
    EXPECT_EQ(heading.look().frameWidth, 2);
    EXPECT_EQ(heading.look().align, Align::Center);
}

TEST(DemoLayout, FieldsAndButtonsWithTheirLabels) {
    struct Case {
        const char* name;
        ObjClass cls;
        Rect rect;
        const char* label;
        // The letter itself is given instead of its index, and the label's underline is looked up
        // to compare. The date label has a "d" at 6 and at 14, and either would match.
        char hotKey;
        Rect labelRect;
        Rect entryRect;  // fields only
    };
    const Case cases[] = {
        {"fldDefaultDate",
         ObjClass::Field,
         {225, 675, 2775, 445},
         "Enter default date: ",
         'd',
         {60, 95, 1650, 240},
         {1785, 80, 930, 270}},
        {"fldDefaultPrompt",
         ObjClass::Field,
         {225, 1125, 4560, 460},
         "Enter default prompt:",
         'p',
         {60, 95, 1815, 240},
         {1995, 95, 2505, 270}},
        {"btnCal",
         ObjClass::Button,
         {660, 1770, 1365, 420},
         "Calendar",
         'C',
         {300, 90, 765, 240},
         {}},
        {"btnQuit",
         ObjClass::Button,
         {2775, 1785, 1365, 420},
         "Quit",
         'Q',
         {502, 90, 360, 240},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Object& o = named(demo(), c.name);
        EXPECT_EQ(o.cls(), c.cls);
        EXPECT_EQ(o.rect(), c.rect);
        const Object* label = o.childOfClass(ObjClass::Text);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->value(), c.label);
        // Must stop the test here: -1, for no underline, would turn into a huge index in the next
        // line and make at() throw.
        ASSERT_GE(label->look().underline, 0);
        EXPECT_EQ(label->value().at(label->look().underline), c.hotKey);
        EXPECT_EQ(label->rect(), c.labelRect);
        EXPECT_EQ(label->look().font, (Font{"Arial", 10}));
        // Buttons have no entry region, so their empty entryRect is not looked at.
        if (c.cls == ObjClass::Field) {
            EXPECT_EQ(o.look().fill, (Color{192, 192, 192}));
            EXPECT_TRUE(o.format().empty());
            const Object* entry = o.childOfClass(ObjClass::EditRegion);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->rect(), c.entryRect);
            EXPECT_EQ(entry->look().fill, (Color{255, 255, 255}));
            EXPECT_EQ(entry->look().frame, FrameStyle::Outside3D);
            EXPECT_EQ(entry->look().font, kDefaultFieldFont);  // no font of its own
        } else {
            EXPECT_TRUE(o.look().button);
        }
    }
}

}  // namespace
