// The binary form of stored layouts: a short header, then the form's names and tab order, then
// the object tree depth first. Numbers are LEB128 varints (signed ones zigzagged), strings a
// length and their bytes. The second version adds each object's declared meaning after its
// format; bytes of the first, which declare none, still read.
#include "host/internal/layout_binary.h"

#include <filesystem>
#include <map>
#include <memory>

#include "error.h"

namespace daypick::host {

namespace {

// Both magics are nine characters long, and Reader::layout relies on that: it skips kMagic.size()
// bytes whichever one it found. A magic of another length would need its own offset there.
constexpr std::string_view kMagic = "DPLAYOUT2";
constexpr std::string_view kMagicWithoutMeanings = "DPLAYOUT1";

// Reader has a counterpart for each kind of value written here, so an encoding changed on one side
// must change on the other. take() moves the buffer out and ends the writer's use.
class Writer {
  public:
    // Seven bits go into each byte, lowest first, and the top bit says that more follow: 300
    // becomes AC 02. The loop tests at its end so that 0 still writes one byte.
    void u(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            out_ += static_cast<char>(v ? b | 0x80 : b);
        } while (v);
    }
    // Zigzag keeps small negatives short: 0, -1, 1, -2 become 0, 1, 2, 3. Cast directly to
    // unsigned, -1 would take ten bytes.
    void i(std::int64_t v) {
        u((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void s(std::string_view v) {
        u(v.size());
        out_ += v;
    }
    void color(const Color& c) {
        out_ += static_cast<char>(c.r);
        out_ += static_cast<char>(c.g);
        out_ += static_cast<char>(c.b);
    }
    void font(const Font& f) {
        s(f.face);
        i(f.points);
        u((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0));
    }
    void raw(std::string_view v) { out_ += v; }
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

// Nothing in the bytes tags a field, so this order is the format and Reader::object must follow it
// step by step. The look's shrinkPoints and wrap are not stored; a decoded object has their
// defaults.
void writeObject(Writer& w, const Object& o) {
    w.u(static_cast<std::uint64_t>(o.cls()));
    w.s(o.name());
    const Rect& r = o.rect();
    w.i(r.x), w.i(r.y), w.i(r.w), w.i(r.h);
    const Look& l = o.look();
    // Bit 4 also tells the reader whether three fill bytes follow. A visible, enabled, filled
    // object that is neither button nor marked gives 1 + 2 + 4 = 7.
    w.u((o.visible() ? 1 : 0) | (o.enabled() ? 2 : 0) | (l.fill ? 4 : 0) | (l.button ? 8 : 0) |
        (l.cornerMark ? 16 : 0));
    if (l.fill) w.color(*l.fill);
    w.u(static_cast<std::uint64_t>(l.frame));
    w.i(l.frameWidth);
    w.font(l.font);
    w.color(l.color);
    w.u(static_cast<std::uint64_t>(l.align));
    w.i(l.underline);
    w.s(o.value());
    w.u(o.rich().size());
    for (const TextLine& line : o.rich()) {
        w.u(static_cast<std::uint64_t>(line.align));
        w.u(line.runs.size());
        for (const TextRun& run : line.runs) {
            w.s(run.text);
            w.font(run.font);
            w.color(run.color);
        }
    }
    // Only the picture's file name is stored; its pixels are loaded from beside the layout at
    // decoding. An empty name means no picture.
    w.s(o.bitmapFile());
    w.s(o.format());
    const Meaning& m = o.meaning();
    w.u(static_cast<std::uint64_t>(m.role));
    w.i(static_cast<std::int64_t>(m.step));
    w.i(m.weekday);
    w.s(m.accessibleName);
    w.u(o.children().size());
    for (const auto& c : o.children()) writeObject(w, *c);
}

// Serves for one layout: the read position, object count, pixel total and picture cache run on
// through the whole decoding. Bytes that break a rule end in fail(), which throws HostError.
class Reader {
  public:
    Reader(std::string_view bytes, const std::string& what, std::string baseDir)
        : bytes_(bytes), what_(what), baseDir_(std::move(baseDir)) {}

    Layout layout() {
        // substr stops at the end of shorter input, so a cut magic simply compares unequal.
        meanings_ = bytes_.substr(0, kMagic.size()) == kMagic;
        if (!meanings_ && bytes_.substr(0, kMagicWithoutMeanings.size()) != kMagicWithoutMeanings)
            fail("not a compiled layout");
        at_ = kMagic.size();
        Layout out;
        out.formName = s();
        out.objectName = s();
        out.title = s();
        for (std::uint64_t n = count(); n > 0; --n) out.tabOrder.push_back(s());
        out.root = object(0);
        if (at_ != bytes_.size()) fail("bytes after the layout");
        return out;
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw HostError(what_ + ": compiled layout: " + why);
    }
    std::uint8_t byte() {
        if (at_ >= bytes_.size()) fail("cut short");
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t u() {
        std::uint64_t v = 0;
        // Shifts run from 0 to 63, so at most ten bytes are read; a tenth that still announces
        // another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number too long");
    }
    std::int64_t i() {
        std::uint64_t v = u();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // The range is checked in 64 bits, before the cast to int could change the value.
    int small(std::int64_t lo, std::int64_t hi) {
        std::int64_t v = i();
        if (v < lo || v > hi) fail("a number out of range");
        return static_cast<int>(v);
    }
    // Accepts every value from 0 to `last`, so `last` must be the enum's highest enumerator. One
    // added after it is refused until the caller's argument changes.
    template <class E>
    E kind(int last) {
        std::uint64_t v = u();
        if (v > static_cast<std::uint64_t>(last)) fail("an unknown kind");
        return static_cast<E>(v);
    }
    // Whatever is counted takes at least one byte per element, so a larger count cannot be honest.
    // Refusing it here keeps a few bytes from asking for a huge vector or string.
    std::uint64_t count() {
        std::uint64_t n = u();
        if (n > bytes_.size() - at_) fail("a count larger than the bytes left");
        return n;
    }
    std::string s() {
        std::uint64_t n = count();
        std::string v(bytes_.substr(at_, n));
        at_ += n;
        return v;
    }
    // Braces evaluate their elements left to right, which keeps the bytes in r, g, b order;
    // arguments of a function call have no such order.
    Color color() { return Color{byte(), byte(), byte()}; }
    Font font() {
        Font f;
        f.face = s();
        f.points = small(1, 1 << 16);
        std::uint64_t flags = u();
        f.bold = flags & 1, f.italic = flags & 2, f.underline = flags & 4;
        return f;
    }

    // The form is at depth 0, so depth 16 still passes and 17 fails. Both limits are tested before
    // anything is read or allocated for the object.
    std::unique_ptr<Object> object(int depth) {
        if (depth > kMaxLayoutDepth) fail("nested too deep");
        if (++objects_ > kMaxLayoutObjects) fail("too many objects");
        // Read in its own statement because the class precedes the name in the bytes, and the
        // order in which call arguments are evaluated is unspecified.
        auto cls = kind<ObjClass>(static_cast<int>(ObjClass::Group));
        auto o = std::make_unique<Object>(cls, s());
        Rect r;
        r.x = small(-kMaxTwips, kMaxTwips), r.y = small(-kMaxTwips, kMaxTwips);
        r.w = small(0, kMaxTwips), r.h = small(0, kMaxTwips);
        o->setRect(r);
        std::uint64_t flags = u();
        o->setVisible(flags & 1);
        o->setEnabled(flags & 2);
        Look l;
        if (flags & 4) l.fill = color();
        l.button = flags & 8;
        l.cornerMark = flags & 16;
        l.frame = kind<FrameStyle>(static_cast<int>(FrameStyle::Outside3D));
        l.frameWidth = small(0, 1 << 16);
        l.font = font();
        l.color = color();
        l.align = kind<Align>(static_cast<int>(Align::Right));
        l.underline = small(-1, 1 << 30);
        o->setValue(s());
        std::vector<TextLine> lines(count());
        for (TextLine& line : lines) {
            line.align = kind<Align>(static_cast<int>(Align::Right));
            line.runs.resize(count());
            for (TextRun& run : line.runs) {
                run.text = s();
                run.font = font();
                run.color = color();
            }
        }
        if (!lines.empty()) o->setRich(std::move(lines));
        o->setLook(l);
        // The name is read even when empty, so the position stays in step with the writer.
        if (std::string file = s(); !file.empty()) o->setBitmap(file, bitmap(file));
        if (std::string format = s(); !format.empty()) o->setFormat(std::move(format));
        // In first version bytes the child count comes straight after the format, so reading a
        // meaning there would consume the children.
        if (meanings_) {
            Meaning m;
            m.role = kind<Role>(static_cast<int>(Role::Prompt));
            // Read as a signed number, unlike the other enums, because -1 is accepted as well.
            m.step =
                static_cast<StepDirection>(small(-1, static_cast<int>(StepDirection::YearForward)));
            m.weekday = small(-1, 6);
            m.accessibleName = s();
            o->setMeaning(std::move(m));
        }
        for (std::uint64_t n = count(); n > 0; --n) o->add(object(depth + 1));
        return o;
    }

    // Each picture file once, beside the layout, with the bounds the JSON reader keeps.
    std::shared_ptr<const Bitmap> bitmap(const std::string& file) {
        // A repeated file returns here, before the pixel total grows, and its objects share one
        // bitmap.
        if (auto it = bitmaps_.find(file); it != bitmaps_.end()) return it->second;
        if (file.find('/') != file.npos || file.find("..") != file.npos)
            fail("bitmap '" + file + "' must be a plain file name");
        const std::string full = baseDir_ + "/" + file;
        // With an error code the check returns false instead of throwing, so a file system error
        // also ends as a HostError.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec))
            fail("bitmap file '" + file + "' not found in " + baseDir_);
        std::shared_ptr<const Bitmap> picture;
        try {
            picture = std::make_shared<const Bitmap>(loadBmp(full));
        } catch (const std::exception& e) {
            fail("bitmap '" + file + "' refused: " + e.what());
        }
        // Widened before multiplying, so the product is not computed in int. Two pictures of 4096
        // by 2048 exactly fill the budget; one more pixel is refused.
        pixels_ += static_cast<long long>(picture->width) * picture->height;
        if (pixels_ > kMaxLayoutPixels) fail("bitmap '" + file + "' refused: too many pixels");
        return bitmaps_.emplace(file, std::move(picture)).first->second;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool meanings_ = true;  // the second version's bytes
    // A reference, as bytes_ is a view: the caller's string and bytes must outlive the reader.
    const std::string& what_;
    std::string baseDir_;
    int objects_ = 0;
    std::map<std::string, std::shared_ptr<const Bitmap>> bitmaps_;
    long long pixels_ = 0;
};

}  // namespace

// 64-bit FNV-1a: each byte is XORed in before the multiplication. The cast keeps bytes above 0x7F
// from being sign-extended, so the hash does not depend on whether char is signed.
std::uint64_t layoutSourceHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Writes the second version only. The layout must have a root, which is dereferenced unchecked.
std::string encodeLayout(const Layout& layout) {
    Writer w;
    w.raw(kMagic);
    w.s(layout.formName);
    w.s(layout.objectName);
    w.s(layout.title);
    w.u(layout.tabOrder.size());
    for (const std::string& n : layout.tabOrder) w.s(n);
    writeObject(w, *layout.root);
    return w.take();
}

// An empty directory becomes "." because the path is built as baseDir + "/" + file, which would
// otherwise start at the file system's root.
Layout decodeLayout(std::string_view bytes, const std::string& what, const std::string& baseDir) {
    return Reader(bytes, what, baseDir.empty() ? "." : baseDir).layout();
}

}  // namespace daypick::host
