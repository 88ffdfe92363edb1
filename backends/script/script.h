// The script backend: headless and deterministic, for tests.
//
// Tests queue input steps (keys by key name with modifiers, typed text, pointer moves,
// presses, releases, clicks and double clicks on an object by name or on a point, window and
// menu commands, and plain function calls between events), then run them. Names are resolved
// on the form that is active when the step is taken, so a script can reach into a form that
// an earlier step opened. Message boxes are recorded and, unless dismissBoxes is off,
// dismissed at once by an Enter of the backend's own; beeps, the status line, the menus
// opened and the clipboard are recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"

namespace daypick::host {

class Host;

struct Mods {
    bool alt = false, shift = false, ctrl = false;
};
constexpr Mods kAlt{true, false, false};
constexpr Mods kShift{false, true, false};
constexpr Mods kCtrl{false, false, true};

struct MessageRecord {
    MsgKind kind;
    std::string title;
    std::string text;
    friend bool operator==(const MessageRecord&, const MessageRecord&) = default;
};

class ScriptBackend : public Backend {
  public:
    ScriptBackend() = default;

    // Queue steps.
    // A key by its name ("VK_NEXT", "A"; a name no key has throws) or by value; ch -1: the
    // key's own character.
    void key(std::string_view name, Mods mods = {}, int ch = -1);
    void key(Key k, Mods mods = {}, int ch = -1);
    // One key per character of UTF-8 text, any character: the US key that types it, with Shift
    // where that key needs it, or VK_PACKET with the character for one no key types (ק, 年).
    // A byte that starts no UTF-8 character is the character of its ANSI code ("\xe9": é).
    void type(std::string_view text);
    // The same with these modifiers held as well: typeWith("ק", kAlt) is Alt and that letter.
    void typeWith(std::string_view text, Mods mods);
    // Alt and a hot key's letter as a table or a caption names it ("K", "ל"): a letter or digit
    // of the US layout by its key without Shift (as key(name, kAlt)), any other typed with Alt.
    void altKey(std::string_view letter);
    void pointTo(std::string name);  // pointer onto an object's centre
    void pointAt(int x, int y);      // pointer onto a page point (twips)
    void press(std::string name);    // pointer onto it, left button down
    void release(std::string name);  // pointer onto it, left button up
    void releaseAt(int x, int y);
    void click(std::string name);
    void clickAt(int x, int y);
    void doubleClick(std::string name);
    void rightClick(std::string name);
    void closeWindow();  // the active form's close command
    void menu(int menuId);
    // A pointer event on what the host draws over the forms (its menu bar, the message box).
    void over(InputEvent::Type t, InputEvent::Place place, int menuIndex = -1, int itemIndex = -1);
    void call(std::function<void()> fn);
    // Input ends here, for the reason given (the display went away, a signal, a timeout):
    // nextInput returns false once, and inputEnd() says why. Steps queued after it remain.
    void endInput(InputEndInfo why);

    // Runs the queued steps at top level until none is left.
    void run();
    bool pending() const { return !steps_.empty() || !ready_.empty(); }

    // The records.
    std::vector<MessageRecord> messages;
    std::vector<std::string> statusHistory;
    int beeps = 0;
    std::vector<std::string> menusOpened;  // the letter of each menu that opened (UTF-8)
    std::vector<MouseShape> shapes;
    std::vector<std::string> errors;  // steps that named no object
    // The screens drawn, as screenText() gives them: one whenever the host's screen changed
    // and updates are not held, taken before the next step as a real backend draws before
    // it waits. The last kFramesKept only.
    std::vector<std::string> frames;
    static constexpr std::size_t kFramesKept = 64;
    // What the screen shows now, as text: each form's title, its shown named objects with
    // their values (the focus marked '*', a held button '!', a field's edit state), the status.
    std::string screenText() const;
    // Makes every edit() of a form on this backend fail.
    bool failEditMode = false;
    // A message box is dismissed as soon as it opens; off, the steps must dismiss it.
    bool dismissBoxes = true;

    // The key that types a character (Key::A for 'a').
    static Key keyFor(char c);

    // Ends with a stop that is due (see setStop), with endInput's reason, or Closed when no
    // step is left.
    bool nextInput(InputEvent& out) override;
    InputEndInfo inputEnd() const override { return end_; }
    void beep() override { ++beeps; }
    bool allowsEditMode() const override { return !failEditMode; }
    void mouseShape(MouseShape s) override { shapes.push_back(s); }
    void changed(const Change& c) override;

  private:
    using Step = std::function<void(std::vector<InputEvent>&)>;
    void push(Step s) { steps_.push_back(std::move(s)); }
    // A key with its ANSI code and the character it types as a code point (0: none).
    void keyEvent(Key k, Mods mods, int ch, char32_t cp);
    InputEvent pointer(InputEvent::Type t, const std::string& name);
    InputEvent pointerAt(InputEvent::Type t, int x, int y);
    void draw();
    // What a status, box or menu change leaves in the records; out of line, so that the
    // changes that are only repainted cost a test and a return.
    [[gnu::noinline]] void note(const Change& c);
    std::uint64_t drawnSerial_ = ~std::uint64_t{0};
    int menuShown_ = -1;
    std::deque<Step> steps_;
    std::deque<InputEvent> ready_;
    std::uint64_t clock_ = 0;
    InputEndInfo end_;
    std::optional<InputEndInfo> endNow_;  // set by an endInput step as it is taken
};

}  // namespace daypick::host
