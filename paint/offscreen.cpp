/*
 * Turns a canvas into a PNG file and a live host into the view the painter draws. A picture is
 * built whole in memory, as raw scanlines, then one zlib stream, then chunks, before the file is
 * opened, so a compression failure leaves an existing file untouched. The desktop view borrows the
 * host's forms and menus by pointer, while window positions come from a map the caller holds,
 * which the cascading function can fill.
 */
#include "paint/offscreen.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "host/errno_text.h"
#include "host/error.h"
#include "host/host.h"
#include "host/host_text.h"

namespace daypick::host {

// PNG files: the writer keeps to one form (8-bit RGB, not interlaced, one IDAT chunk).
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG wants its integers: a width of 640 (0x280) goes out as 00 00
// 02 80.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Appends length, type, data and checksum. The length counts the data alone, while the CRC runs
// over type and data, hence start is taken after the length is written. An empty chunk may pass a
// null data pointer.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string cannotWrite(const std::string& path) {
    return hostText(N_("cannot write {file}: {why}"), {{"file", path}, {"why", errnoText(errno)}});
}

}  // namespace

void savePng(const Canvas& c, const std::string& path) {
    if (c.width <= 0 || c.height <= 0)
        throw HostError(hostText(N_("cannot write an empty image to {file}"), {{"file", path}}));
    // Raw scanlines: filter type 0 and the pixels as R, G, B.
    const size_t stride = static_cast<size_t>(c.width) * 3 + 1;
    // A 2 x 2 canvas has a stride of 2 * 3 + 1 = 7 and 14 raw bytes. Alpha, the top byte of a
    // pixel, is dropped.
    std::vector<std::uint8_t> raw(stride * c.height);
    for (int y = 0; y < c.height; ++y) {
        std::uint8_t* row = &raw[stride * y];
        *row++ = 0;
        const std::uint32_t* px = &c.argb[static_cast<size_t>(y) * c.width];
        for (int x = 0; x < c.width; ++x) {
            *row++ = std::uint8_t(px[x] >> 16);
            *row++ = std::uint8_t(px[x] >> 8);
            *row++ = std::uint8_t(px[x]);
        }
    }
    // compressBound gives the worst case, so the buffer cannot be too small. compress2 then lowers
    // packedSize to the bytes really used, and that, not packed.size(), is the length of the IDAT
    // chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        throw HostError(hostText(N_("cannot write {file}: {why}"),
                                 {{"file", path}, {"why", hostText(N_("compression failed"))}}));

    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(c.width));
    putU32(header, static_cast<std::uint32_t>(c.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // depth, RGB, deflate, adaptive, progressive
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) throw HostError(cannotWrite(path));
    bool ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
    // Buffered bytes may fail to reach the disk until the close, so its result counts too.
    // Standing left of the &&, fclose runs even after a short write, and release() keeps the
    // unique_ptr from closing the file again.
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok) throw HostError(cannotWrite(path));
}

// The view points into the host (form roots, focus, menus) rather than copying them, so it must be
// used while those objects still live.
DesktopView desktopView(const HostView& host, const WindowPlaces& places,
                        std::optional<MessageBoxView> box) {
    DesktopView v;
    const Form* active = host.activeForm();
    for (const auto& f : host.forms()) {
        if (!f || f->isClosed()) continue;
        FormView fv;
        fv.root = &f->root();
        fv.title = f->title();
        fv.focus = f->focus();
        if (fv.focus) fv.edit = host.fieldState(*fv.focus);
        fv.active = f.get() == active;
        if (auto at = places.find(f->id()); at != places.end()) std::tie(fv.x, fv.y) = at->second;
        v.forms.push_back(std::move(fv));
    }
    v.status = host.status();
    v.shape = host.mouseShape();
    v.box = std::move(box);
    // A box handed in by the caller takes precedence; the host's own message box fills in when
    // there is none.
    if (!v.box) {
        if (const BoxState* b = host.messageBox())
            v.box = MessageBoxView{b->kind, b->title, b->text, host.desktopTexts().boxOk};
    }
    if (const BoxState* b = host.messageBox()) v.okPressed = b->okPressed;
    const MenuState& menu = host.menuState();
    v.menus = &host.desktopTexts().menus;
    v.openMenu = menu.menu;
    v.menuItem = menu.item;
    v.menuEnabled = menu.enabled;
    v.rightToLeft = host.desktopTexts().rightToLeft;
    return v;
}

WindowPlaces cascadeWindows(const Painter& painter, const HostView& host) {
    WindowPlaces places;
    DesktopView below;
    for (const auto& f : host.forms()) {
        if (f->isClosed()) continue;
        // The position is asked for before this form joins below, so the painter sees just the
        // windows already placed. Pushing first would make the form count as lying under itself.
        auto at = painter.placeWindow(below);
        places[f->id()] = at;
        FormView fv;
        fv.root = &f->root();
        std::tie(fv.x, fv.y) = at;
        below.forms.push_back(fv);
    }
    return places;
}

void renderFormPng(Painter& painter, const Object& root, const Object* focus,
                   const std::string& path, FieldState edit) {
    Canvas c;
    painter.paintPage(root, focus, c, edit);
    savePng(c, path);
}

void renderFormPng(Painter& painter, const Form& form, const std::string& path) {
    const Object* focus = form.focus();
    renderFormPng(painter, form.root(), focus, path,
                  focus ? form.host().fieldState(*focus) : FieldState{});
}

}  // namespace daypick::host
