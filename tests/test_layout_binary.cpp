// The compiled form of stored layouts: the trees it gives against the JSON reader's, the
// modules' compiled layouts against their JSON, when the host takes them, and damaged bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/error.h"
#include "host/internal/layout_binary.h"
#include "host/layout.h"
#include "host/module.h"
#include "host/parts/modules.h"

namespace {

using namespace daypick::host;
namespace fs = std::filesystem;

// Reads stored forms as JSON, passes them through the byte encoding or picks up the bytes a module
// carries, and compares the resulting trees field by field. The comparison helpers recurse from a
// layout's root, so one call covers a whole form. Other tests make their input by hand: an edited
// copy of a form folder, an inline JSON form, bytes written value by value, and truncated or
// altered encodings that must end in a HostError.
const fs::path kSource = DAYPICK_SOURCE_DIR;
const fs::path kForms = DAYPICK_TEST_FORM_DIR;

// Flattens a font to one string, so a mismatch prints readably: 10 point System in bold italic
// gives "System/10bi".
std::string fontText(const Font& f) {
    return f.face + "/" + std::to_string(f.points) + (f.bold ? "b" : "") + (f.italic ? "i" : "") +
           (f.underline ? "u" : "");
}
// The channels go through std::to_string so that a failure shows numbers, such as "255,0,0" for
// red.
std::string colorText(const Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every stored property of two trees, object by object; `where` names the object in failures.
void expectSameTree(const Object& a, const Object& b, const std::string& where) {
    // Traces of the enclosing recursive calls are still active, so a failure prints the path of
    // each ancestor as well as this object's.
    SCOPED_TRACE(where);
    EXPECT_EQ(a.cls(), b.cls());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.rect(), b.rect());
    EXPECT_EQ(a.visible(), b.visible());
    EXPECT_EQ(a.enabled(), b.enabled());
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.format(), b.format());
    EXPECT_EQ(a.bitmapFile(), b.bitmapFile());
    EXPECT_EQ(a.meaning(), b.meaning());
    // Fatal, because the block below dereferences both bitmaps once the first is present. ASSERT
    // returns from this call only; the caller goes on with the next sibling.
    ASSERT_EQ(a.bitmap() == nullptr, b.bitmap() == nullptr);
    if (a.bitmap()) {
        EXPECT_EQ(a.bitmap()->width, b.bitmap()->width);
        EXPECT_EQ(a.bitmap()->height, b.bitmap()->height);
        EXPECT_EQ(a.bitmap()->pixels, b.bitmap()->pixels);
        EXPECT_EQ(a.bitmap()->index, b.bitmap()->index);
    }
    const Look &la = a.look(), &lb = b.look();
    EXPECT_EQ(la.fill.has_value(), lb.fill.has_value());
    // A fill on one side only has already been reported above; the guard keeps the colour
    // comparison from dereferencing an empty optional.
    if (la.fill && lb.fill) {
        EXPECT_EQ(colorText(*la.fill), colorText(*lb.fill));
    }
    EXPECT_EQ(la.frame, lb.frame);
    EXPECT_EQ(la.frameWidth, lb.frameWidth);
    EXPECT_EQ(fontText(la.font), fontText(lb.font));
    EXPECT_EQ(colorText(la.color), colorText(lb.color));
    EXPECT_EQ(la.align, lb.align);
    EXPECT_EQ(la.underline, lb.underline);
    EXPECT_EQ(la.button, lb.button);
    EXPECT_EQ(la.cornerMark, lb.cornerMark);
    // The loop indexes both lists by the first one's size, so unequal sizes must stop here. The
    // run and child counts are asserted for the same reason.
    ASSERT_EQ(a.rich().size(), b.rich().size());
    for (std::size_t i = 0; i < a.rich().size(); ++i) {
        const TextLine &x = a.rich()[i], &y = b.rich()[i];
        EXPECT_EQ(x.align, y.align);
        ASSERT_EQ(x.runs.size(), y.runs.size());
        for (std::size_t r = 0; r < x.runs.size(); ++r) {
            EXPECT_EQ(x.runs[r].text, y.runs[r].text);
            EXPECT_EQ(fontText(x.runs[r].font), fontText(y.runs[r].font));
            EXPECT_EQ(colorText(x.runs[r].color), colorText(y.runs[r].color));
        }
    }
    ASSERT_EQ(a.children().size(), b.children().size());
    // An unnamed child is traced by its position: the first child of frmT, having no name, appears
    // as "frmT/#0".
    for (std::size_t i = 0; i < a.children().size(); ++i)
        expectSameTree(*a.children()[i], *b.children()[i],
                       where + "/" +
                           (a.children()[i]->name().empty() ? "#" + std::to_string(i)
                                                            : a.children()[i]->name()));
}

// Both layouts must have a root, since the pointers are dereferenced unchecked.
void expectSameLayout(const Layout& a, const Layout& b) {
    EXPECT_EQ(a.formName, b.formName);
    EXPECT_EQ(a.objectName, b.objectName);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.tabOrder, b.tabOrder);
    expectSameTree(*a.root, *b.root, a.objectName);
}

// Binary mode keeps the bytes exactly as stored, which the size and hash comparisons depend on. A
// file that can't be opened yields an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct StoredForm {
    const char* name;
    fs::path json;  // the source
};
// The damaged-bytes test takes entry 0 as its sample, so the order matters.
const StoredForm kStored[] = {
    {"DAYPICK", kSource / "picker" / "DAYPICK.json"},
    {"DaypickDemo", kSource / "demo" / "DaypickDemo.json"},
};

TEST(CompiledLayout, EncodedAndDecodedIsTheTreeTheReaderBuilds) {
    for (const StoredForm& f : kStored) {
        SCOPED_TRACE(f.name);
        Layout json = readLayout(f.json.string());
        Layout back = decodeLayout(encodeLayout(json), f.name, f.json.parent_path().string());
        expectSameLayout(json, back);
    }
}

TEST(CompiledLayout, EachModuleCarriesItsLayoutCompiledFromTheJson) {
    std::vector<std::string> path{kForms.string()};
    Modules modules(path);
    for (const StoredForm& f : kStored) {
        SCOPED_TRACE(f.name);
        std::string dir;
        const ModuleInfo* info = modules.find(f.name, dir);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->compiled, nullptr);
        const std::string text = readAll(f.json);
        // Size and hash tie the compiled bytes to one exact JSON text; changing the JSON without
        // compiling it again fails here.
        EXPECT_EQ(info->compiled->sourceSize, text.size());
        EXPECT_EQ(info->compiled->sourceHash, layoutSourceHash(text));
        expectSameLayout(readLayout(f.json.string()),
                         decodeLayout(info->compiled->bytes, f.name, dir));
    }
}

// A copy of the form folder whose picker layout has another title: the host reads the file,
// since the module's compiled form was made from other text.
TEST(CompiledLayout, AnEditedLayoutFileIsReadAsJson) {
    // mkdtemp overwrites the X's in place, so this has to be a writable array ending in six of
    // them.
    char tmpl[] = "/tmp/daypick-layout-edit-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    for (const auto& e : fs::directory_iterator(kForms))
        if (e.path().filename().string().rfind("DAYPICK", 0) == 0 || e.path().extension() == ".bmp")
            fs::copy_file(e.path(), dir / e.path().filename());
    std::string text = readAll(dir / "DAYPICK.json");
    const std::string title = readLayout((kForms / "DAYPICK.json").string()).title;
    // Searching with the quotes matches a whole JSON string, not part of a longer one. The first
    // such string has to be the title, spelled without escapes.
    auto at = text.find("\"" + title + "\"");
    ASSERT_NE(at, std::string::npos);
    // The same-length title leaves the file size unchanged, so only the content can reveal that
    // edit; the longer one changes the size too.
    struct Case {
        const char* what;
        std::string title;
    } cases[] = {
        {"the same text", title},
        {"a title of the same length", std::string(title.size(), 'X')},
        {"a longer title", title + " (edited)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from the unedited text, so the position found above stays valid and
        // edits don't pile up.
        std::string edited = text;
        // `at` is the opening quote, hence the + 1; both quotes stay in place.
        edited.replace(at + 1, title.size(), k.title);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the host reads it.
        std::ofstream(dir / "DAYPICK.json", std::ios::binary | std::ios::trunc) << edited;
        std::vector<std::string> path{dir.string()};
        // A new Modules for each case, so no state from the previous title can supply the answer.
        Modules modules(path);
        std::string from;
        const ModuleInfo* info = modules.find("DAYPICK", from);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(modules.layoutFor(*info, from).title, k.title);
    }
    fs::remove_all(dir);
}

// Every kind of declared meaning comes back from the bytes as the reader gave it.
TEST(CompiledLayout, DeclaredMeaningsComeBack) {
    const std::string text = R"({"form": "T", "name": "frmT", "title": "t", "page": {
        "class": "Page", "width": 900, "height": 900, "children": [
          {"class": "Group", "name": "g", "width": 9, "height": 9, "role": "calendar",
           "children": [{"class": "Field", "name": "c", "width": 9, "height": 9,
                         "role": "dayCell"}]},
          {"class": "Text", "name": "h", "width": 9, "height": 9, "role": "columnHeader",
           "weekday": 6},
          {"class": "Text", "name": "r", "width": 9, "height": 9, "role": "rowHeader",
           "accessibleName": "Wöche"},
          {"class": "Bitmap", "name": "b", "width": 9, "height": 9, "bitmap": "bmpYrFwd.bmp",
           "role": "step", "step": "yearForward"},
          {"class": "Button", "name": "s", "width": 9, "height": 9, "role": "step",
           "step": "yearBack"},
          {"class": "Text", "name": "m", "width": 9, "height": 9, "role": "caption"},
          {"class": "Text", "name": "p", "width": 9, "height": 9, "role": "prompt"},
          {"class": "Text", "name": "n", "width": 9, "height": 9}]}})";
    const std::string dir = (kSource / "picker").string();
    const Layout json = parseLayout(text, "t.json", dir);
    const Layout back = decodeLayout(encodeLayout(json), "t", dir);
    expectSameLayout(json, back);
    // The root is the form and the page its first child. Indexes below follow the JSON order, from
    // 0 for "g" to 7 for "n". These direct checks catch a meaning lost by reader and encoder
    // alike, which comparing the two trees would miss.
    const Object& page = *back.root->children().at(0);
    EXPECT_EQ(page.children().at(0)->children().at(0)->meaning().role, Role::DayCell);
    EXPECT_EQ(page.children().at(1)->meaning().weekday, 6);
    EXPECT_EQ(page.children().at(2)->meaning().accessibleName, "Wöche");
    EXPECT_EQ(page.children().at(3)->meaning().step, StepDirection::YearForward);
    EXPECT_EQ(page.children().at(4)->meaning().step, StepDirection::YearBack);
    EXPECT_EQ(page.children().at(7)->meaning(), Meaning{});
}

// Bytes of the first version, which held no meanings, as an older build wrote them: they
// still load, every object meaning nothing.
TEST(CompiledLayout, BytesWithoutMeaningsStillLoad) {
    std::string b = "DPLAYOUT1";
    // Writes seven bits at a time, lowest first, with the high bit set while more follow: 300
    // becomes AC 02. The do-while makes zero one byte rather than none.
    auto u = [&b](std::uint64_t v) {
        do {
            const auto low = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
            b += static_cast<char>(v ? low | 0x80 : low);
        } while (v);
    };
    // Interleaves signs so small negatives stay short: 0, -1, 1 become 0, 1, 2, and the width 330
    // is written as 660.
    auto i = [&u](std::int64_t v) {
        u(v >= 0 ? std::uint64_t(v) << 1 : (std::uint64_t(-v) << 1) - 1);
    };
    // The length counts bytes, and an empty string is a single zero byte.
    auto str = [&](std::string_view v) {
        u(v.size());
        b += v;
    };
    // Fields carry no tags, so the order of these writes is the format. The child count comes
    // last, and the children themselves must follow directly.
    auto object = [&](ObjClass cls, std::string_view name, std::string_view value,
                      std::size_t children) {
        u(static_cast<std::uint64_t>(cls));
        str(name);
        i(0), i(0), i(330), i(300);  // the rectangle
        u(1 | 2);                    // visible, enabled, no fill
        u(0), i(1);                  // no frame, a pixel wide
        str("System"), i(10), u(0);  // the font
        // Built by count because appending a "\0" literal would stop at the terminator and add
        // nothing.
        b += std::string(3, '\0');   // black
        u(0), i(-1);                 // left aligned, nothing underlined
        str(value);
        u(0);              // no rich lines
        str(""), str("");  // no picture, no format
        u(children);
    };
    str("OLD"), str("frmOld"), str("old"), u(0);
    // Parents precede children, each count announcing what comes next: form, page, group, then a
    // field with none. A wrong count would put the reader out of step with the bytes.
    object(ObjClass::Form, "frmOld", "", 1);
    object(ObjClass::Page, "", "", 1);
    object(ObjClass::Group, "grpDays", "", 1);
    object(ObjClass::Field, "Day1", "7", 0);
    const Layout l = decodeLayout(b, "OLD.so", ".");
    EXPECT_EQ(l.objectName, "frmOld");
    const Object& group = *l.root->children().at(0)->children().at(0);
    const Object& day = *group.children().at(0);
    EXPECT_EQ(day.name(), "Day1");
    EXPECT_EQ(day.value(), "7");
    EXPECT_EQ(group.meaning(), Meaning{});
    EXPECT_EQ(day.meaning(), Meaning{});
}

TEST(CompiledLayout, DamagedBytesAreErrorsNamingTheFile) {
    const fs::path json = kStored[0].json;
    const std::string bytes = encodeLayout(readLayout(json.string()));
    const std::string dir = json.parent_path().string();
    // Every cut, and a byte too many.
    std::vector<std::string> damaged;
    // Lengths 0, 7, 14 and so on, starting with empty input. The step may miss the cut just before
    // the last byte, so that one is added separately.
    for (std::size_t n = 0; n < bytes.size(); n += 7) damaged.push_back(bytes.substr(0, n));
    damaged.push_back(bytes.substr(0, bytes.size() - 1));
    // Adding a char appends one real zero byte, so the layout itself is intact and only the
    // surplus is wrong.
    damaged.push_back(bytes + '\0');
    // The header is nine characters; only its last one changes, and the length stays the same.
    damaged.push_back("DPLAYOUT0" + bytes.substr(9));  // another header
    for (const std::string& d : damaged) {
        SCOPED_TRACE(d.size());
        try {
            // The result is dropped because returning at all is the failure. Another exception
            // type would escape the handler and fail the test too.
            decodeLayout(d, "DAYPICK.so", dir);
            ADD_FAILURE() << "decoded " << d.size() << " of " << bytes.size() << " bytes";
        } catch (const HostError& e) {
            EXPECT_NE(std::string(e.what()).find("DAYPICK.so"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
