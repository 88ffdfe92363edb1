// The window backend's input: SDL events into the host's keys, pointer, window and menu
// commands.
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "backends/window/reader_keys.h"
#include "backends/window/window.h"
#include "backends/window/window_keys.h"
#include "backends/window/x11_watch.h"
#include "host/event_wait.h"
#include "host/form.h"
#include "host/host_text.h"
#include "host/host_view.h"
#include "host/text_keys.h"

namespace daypick::host {

// Before the wait for the next input (host::InputLoop): the frame brought up to date, and the
// accessibility bridge started once the window shows.
void WindowBackend::redraw() {
    refresh();
    if (windowShown_ && !accessTried_) startAccess();
}

// The user's next event waited for and converted.
bool WindowBackend::waitAndRead() {
    SDL_Event e;
    if (!waitEvent(e)) return false;
    if (e.type != SDL_FIRSTEVENT) handle(e);
    return true;
}

InputEndInfo WindowBackend::inputEnd() const {
    if (end_.why != InputEnd::None) return end_;
    if (closed_) return {InputEnd::Closed, {}, 0};
    return {};
}

void WindowBackend::endInput(InputEndInfo why) {
    if (end_.why == InputEnd::None && !closed_) end_ = std::move(why);
    closed_ = true;
}

// True when input has ended: closed, a stop is due, or the display or the window is gone.
bool WindowBackend::inputOver() {
    if (closed_) return true;
    if (stop()) {
        if (InputEndInfo due = stop()->due(); due.why != InputEnd::None) {
            endInput(std::move(due));
            return true;
        }
    }
    if (std::string lost = displayLost(); !lost.empty()) {
        endInput({InputEnd::DisplayLost, std::move(lost), 0});
        return true;
    }
    return false;
}

bool WindowBackend::connectionLost() const {
    return (watch_ && watch_->connectionLost()) || wayland_.connectionLost();
}

// Empty while the display and the window are there; else one line saying which is gone.
std::string WindowBackend::displayLost() const {
    std::string lost = watch_ ? watch_->lost() : std::string();
    return lost.empty() ? wayland_.lost() : lost;
}

void WindowBackend::lostInCall() {
    std::string lost = displayLost();
    endInput({InputEnd::DisplayLost,
              lost.empty() ? std::string("the connection to the display was lost") : lost, 0});
}

// The user's next event; false when input has ended. On X11 the wait is one poll() over the
// display connection, the stop request and the wait sources (waitForEvents), so the window
// sleeps while nothing comes. SDL's dummy and offscreen drivers have no input of their own
// (their event pump does nothing): there the same poll runs over the stop request and the wait
// sources alone. Any other driver without a descriptor to poll (Wayland) waits in SDL in slices
// of kWaitSliceMs, the stop and the sources looked at between them. X events SDL passes on
// are only watched, never returned.
bool WindowBackend::waitEvent(SDL_Event& e) {
    while (!inputOver()) {
        if (!serverCall([] { SDL_PumpEvents(); })) return false;
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (e.type == SDL_SYSWMEVENT) {
                if (watch_) watch_->note(e.syswm.msg);
                continue;
            }
            return true;
        }
        if (displayFd_ >= 0) {
            WaitSet own;
            own.add(displayFd_);
            if (waitForEvents(*this, own, -1) < 0)
                endInput({InputEnd::DisplayLost,
                          hostText(N_("the connection to the display failed")), 0});
        } else if (noInputDriver_) {
            WaitSet none;
            waitForEvents(*this, none, -1);
        } else {
            WaitSet none;
            waitForEvents(*this, none, 0);
            int slice = kWaitSliceMs;
            if (stop() && stop()->msUntilDeadline() >= 0)
                slice = std::min(slice, stop()->msUntilDeadline());
            SDL_WaitEventTimeout(nullptr, slice);
        }
        // A wait source queued input (the accessibility bridge's actions): the wait ends.
        if (!pump_.empty()) {
            e.type = SDL_FIRSTEVENT;
            return true;
        }
    }
    return false;
}

void WindowBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // SDL's Wayland driver quits when the compositor goes: a display lost, not a close.
            if (connectionLost())
                lostInCall();
            else
                closed_ = true;  // the program asked SDL to quit
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: {
                    // The user's close, unless the display went with it.
                    if (connectionLost()) {
                        lostInCall();
                        break;
                    }
                    InputEvent in;
                    in.type = InputEvent::Type::CloseWindow;
                    const Form* f = host() ? host()->activeForm() : nullptr;
                    in.formId = f ? f->id() : 0;
                    pump_.push(in);
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redrawAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    accessFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (!pump_.heldBy()) leavePages();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            std::string typed = takeText();
            if (readerTakes(e, typed)) break;  // one of the reader's own commands
            key(e, typed);
            break;
        }
        case SDL_KEYUP:
            readerTakes(e, "");
            break;
        case SDL_TEXTINPUT:
            text(e.text.text);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer(e);
            break;
        default:
            break;
    }
}

// The text SDL sends right after a key's KEYDOWN belongs to that key.
std::string WindowBackend::takeText() {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return "";
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return next.text.text;
}

// A key press or release told to a listening reader first; true when the reader took it.
bool WindowBackend::readerTakes(const SDL_Event& e, const std::string& typed) {
    access::ReaderKey k;
    if (!access_ || !readerKey(window_, e.key, typed, k)) return false;
    return access_->key(k);
}

// A key with the character it typed. With Alt held the character is only the hot key's
// letter: the host never types it.
void WindowBackend::key(const SDL_Event& e, const std::string& typed) {
    const SDL_Keysym& ks = e.key.keysym;
    const Key k = keyOf(ks.sym, (ks.mod & KMOD_NUM) != 0);
    std::vector<char32_t> chars = codePoints(typed);
    const bool alt = (ks.mod & KMOD_ALT) != 0;
    // A key of a letter the US layout lacks (Ü on a German keyboard) is known by its text; with
    // Alt held it is that letter's hot key, not text.
    if (k == Key::Other && !(alt && !chars.empty())) {
        if (!chars.empty()) text(typed);
        return;
    }
    InputEvent in;
    in.type = InputEvent::Type::Key;
    in.key = k == Key::Other ? keyForChar(chars[0]) : k;
    in.alt = alt;
    in.shift = (ks.mod & KMOD_SHIFT) != 0;
    in.ctrl = (ks.mod & KMOD_CTRL) != 0;
    in.ch = chars.empty() || in.ctrl ? 0 : ansiCode(chars[0]);
    in.cp = chars.empty() || in.ctrl ? 0 : chars[0];
    in.timeMs = e.key.timestamp;
    pump_.push(std::move(in));
    // More than one character from one key (a composed sequence): the rest as typed text.
    for (std::size_t i = 1; i < chars.size(); ++i) {
        InputEvent more;
        more.type = InputEvent::Type::Key;
        more.key = keyForChar(chars[i]);
        more.ch = ansiCode(chars[i]);
        more.cp = chars[i];
        pump_.push(std::move(more));
    }
}

// Text that came without a key of its own, one key per character.
void WindowBackend::text(const std::string& typed) {
    for (char32_t c : codePoints(typed)) {
        InputEvent in;
        in.type = InputEvent::Type::Key;
        in.key = keyForChar(c);
        in.ch = ansiCode(c);
        in.cp = c;
        in.shift = c < 128 && std::isupper(static_cast<int>(c));
        pump_.push(std::move(in));
    }
}

DesktopHit WindowBackend::hit(int x, int y) const {
    DesktopView v;
    v.openMenu = host() ? host()->menuState().menu : -1;
    return painter_->hitTest(geo_, v, x, y);
}

const PixRect* WindowBackend::pageOf(std::uint64_t formId) const {
    for (std::size_t i = 0; i < shownIds_.size() && i < geo_.windows.size(); ++i)
        if (shownIds_[i] == formId) return &geo_.windows[i].page;
    return nullptr;
}

// A pointer event for a form's page, the window point turned into page twips.
void WindowBackend::pagePointer(InputEvent::Type type, std::uint64_t formId, int x, int y,
                                std::uint32_t timeMs) {
    const PixRect* page = pageOf(formId);
    if (!page) return;
    pump_.page(type, formId, painter_->twips(x - page->x), painter_->twips(y - page->y), timeMs);
}

// The pointer left the pages: the form it was over hears it move off every object.
void WindowBackend::leavePages() {
    pump_.leavePages();
}

// The pointer on what the host draws over the forms (the message box, the menu bar, the open
// menu), handed to the host by place; true when it went there. Any pointer event goes there
// while a box or a menu is open.
bool WindowBackend::overlayPointer(const SDL_Event& e) {
    using P = InputEvent::Place;
    using Part = DesktopHit::Part;
    const bool motion = e.type == SDL_MOUSEMOTION;
    const int x = motion ? e.motion.x : e.button.x, y = motion ? e.motion.y : e.button.y;
    const bool box = host()->messageBox() != nullptr, menu = host()->menuState().open();
    DesktopHit h = hit(x, y);
    const bool onBar = h.part == Part::MenuTitle || h.part == Part::MenuBar;
    if (!box && !menu && !onBar) return false;
    if (!box && !menu) leavePages();  // onto the menu bar: off every object of the pages
    InputEvent in;
    in.timeMs = motion ? e.motion.timestamp : e.button.timestamp;
    if (motion) {
        in.type = InputEvent::Type::MouseMove;
    } else if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
        const bool left = e.button.button == SDL_BUTTON_LEFT;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        in.type = left ? (down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp)
                       : (down ? InputEvent::Type::RightDown : InputEvent::Type::RightUp);
    } else {
        return true;  // the other buttons do nothing there
    }
    in.place = P::Other;
    if (box) {
        if (geo_.box && geo_.box->ok.contains(x, y)) in.place = P::BoxOk;
    } else if (h.part == Part::MenuTitle) {
        in.place = P::MenuTitle;
        in.menuIndex = h.menu;
    } else if (h.part == Part::MenuItem) {
        in.place = P::MenuItem;
        in.menuIndex = h.menu;
        in.itemIndex = h.item;
    } else if (h.part == Part::Menu) {
        in.place = P::MenuBody;
    }
    pump_.push(in);
    return true;
}

// Pointer moves, presses and releases: onto what the host draws over the forms, else onto the
// page under the pointer, or to the form that holds the pointer while the left button is down.
void WindowBackend::pointer(const SDL_Event& e) {
    if (!painter_ || !host()) return;
    if (!pump_.heldBy() && overlayPointer(e)) return;
    using T = InputEvent::Type;
    if (e.type == SDL_MOUSEMOTION) {
        int x = e.motion.x, y = e.motion.y;
        if (std::uint64_t held = pump_.heldBy()) {
            pagePointer(T::MouseMove, held, x, y, e.motion.timestamp);
            return;
        }
        DesktopHit h = hit(x, y);
        if (h.part != DesktopHit::Part::Page || h.form < 0 ||
            static_cast<std::size_t>(h.form) >= shownIds_.size()) {
            leavePages();
            return;
        }
        pagePointer(T::MouseMove, shownIds_[static_cast<std::size_t>(h.form)], x, y,
                    e.motion.timestamp);
        return;
    }
    const SDL_MouseButtonEvent& b = e.button;
    bool left = b.button == SDL_BUTTON_LEFT, right = b.button == SDL_BUTTON_RIGHT;
    if (!left && !right) return;
    if (e.type == SDL_MOUSEBUTTONUP && left && pump_.heldBy()) {
        pagePointer(T::MouseUp, pump_.heldBy(), b.x, b.y, b.timestamp);
        pump_.letGo();
        serverCall([] { SDL_CaptureMouse(SDL_FALSE); });
        return;
    }
    DesktopHit h = hit(b.x, b.y);
    if (h.part != DesktopHit::Part::Page || h.form < 0 ||
        static_cast<std::size_t>(h.form) >= shownIds_.size())
        return;
    std::uint64_t id = shownIds_[static_cast<std::size_t>(h.form)];
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A left press holds the pointer for its form until the release.
        pagePointer(left ? T::MouseDown : T::RightDown, id, b.x, b.y, b.timestamp);
        if (left) serverCall([] { SDL_CaptureMouse(SDL_TRUE); });
    } else {
        pagePointer(left ? T::MouseUp : T::RightUp, id, b.x, b.y, b.timestamp);
    }
}

}  // namespace daypick::host
