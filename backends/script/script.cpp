/*
 * Plays a scripted run of input against a host and records what the host shows. The script calls
 * queue steps, and nextInput expands one step into events only when the events of the step before
 * are used up, so object names and the active form are looked up at that moment. Pointer steps
 * share a made-up clock that moves by fixed amounts, which makes click timing the same on each
 * run. Frames, messages, status texts and opened menus are collected along the way, for reading
 * afterwards.
 */
#include "script.h"

#include <cctype>
#include <functional>
#include <stdexcept>

#include "host/host.h"
#include "host/text_keys.h"

namespace daypick::host {

// Through unsigned char, so that a byte from 0x80 up does not turn negative where char is signed.
Key ScriptBackend::keyFor(char c) {
    return keyForChar(static_cast<unsigned char>(c));
}

// A name that is no key's is a mistake in the test, told at once rather than sent as Other.
void ScriptBackend::key(std::string_view name, Mods mods, int ch) {
    const Key k = keyFromName(name);
    if (k == Key::Other) throw std::invalid_argument("no key is named '" + std::string(name) + "'");
    key(k, mods, ch);
}

// A negative `ch` asks for the character to be derived from the key: a letter is a capital with
// Shift, but small with Alt+Shift, and keys other than letters, digits and Space give 0. A `ch` of
// 0 or more is sent as given, even with Ctrl.
void ScriptBackend::key(Key k, Mods mods, int ch) {
    if (ch < 0) {
        ch = 0;
        if (const char letter = keyLetter(k))
            ch =
                mods.shift && !mods.alt ? letter : std::tolower(static_cast<unsigned char>(letter));
        else if (k >= Key::D0 && k <= Key::D9)
            ch = keyName(k)[0];
        else if (k == Key::Space)
            ch = ' ';
        if (mods.ctrl) ch = 0;
    }
    keyEvent(k, mods, ch, 0);
}

// Everything is captured by value, since the step runs long after the call has returned. Neither a
// form nor a time is set, and the clock does not move.
void ScriptBackend::keyEvent(Key k, Mods mods, int ch, char32_t cp) {
    push([k, mods, ch, cp](std::vector<InputEvent>& out) {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = k;
        e.ch = ch;
        e.cp = cp;
        e.alt = mods.alt;
        e.shift = mods.shift;
        e.ctrl = mods.ctrl;
        out.push_back(e);
    });
}

void ScriptBackend::type(std::string_view text) {
    typeWith(text, Mods{});
}

// Queues one key step per character. It goes to keyEvent directly, not through key(), so the
// character's code stays in the event even when `mods` has Ctrl.
void ScriptBackend::typeWith(std::string_view text, Mods mods) {
    for (std::size_t i = 0; i < text.size();) {
        // A UTF-8 character, or a byte that starts none taken as its ANSI code ("\xe9": é).
        const std::size_t n = utf8Length(text, i);
        const std::vector<char32_t> one = codePoints(text.substr(i, n));
        const auto byte = static_cast<unsigned char>(text[i]);
        const char32_t c = one.size() == 1 ? one[0] : fromAnsiCode(byte);
        // A lone byte moves on by exactly one, so what follows it is still read: "\xe9" then "a"
        // gives two keys.
        i += one.size() == 1 ? n : 1;
        Mods m = mods;
        m.shift = m.shift || typedWithShift(c);
        // The ANSI code where Windows-1252 has the character (ASCII as it is, controls too),
        // and the character itself.
        keyEvent(keyForChar(c), m, c < 0x80 ? static_cast<int>(c) : ansiCode(c), c);
    }
}

// One ASCII letter or digit goes as a plain key with a derived `ch` and no code point; other text
// is typed with Alt held and carries both. An empty string queues nothing.
void ScriptBackend::altKey(std::string_view letter) {
    const std::vector<char32_t> c = codePoints(letter);
    if (c.size() == 1 && c[0] < 0x80 && std::isalnum(static_cast<int>(c[0])))
        key(keyForChar(c[0]), kAlt);
    else
        typeWith(letter, kAlt);
}

// Must run inside a step, so that the form and the clock are those of the moment the event is due.
// Without a host or an active form the id is 0.
InputEvent ScriptBackend::pointerAt(InputEvent::Type t, int x, int y) {
    InputEvent e;
    e.type = t;
    Form* f = host() ? host()->activeForm() : nullptr;
    e.formId = f ? f->id() : 0;
    e.x = x;
    e.y = y;
    e.timeMs = clock_;
    return e;
}

// Aims at the middle of the object: left 10 and width 20 give x = 20. An unknown name does not
// stop the script; it is noted in `errors`, and the event is still sent, at a point far outside.
InputEvent ScriptBackend::pointer(InputEvent::Type t, const std::string& name) {
    Form* f = host() ? host()->activeForm() : nullptr;
    Object* o = f ? f->find(name) : nullptr;
    if (!o) {
        errors.push_back("no object named '" + name + "' on the active form");
        return pointerAt(t, -1000000, -1000000);
    }
    Rect r = o->pageRect();
    return pointerAt(t, r.x + r.w / 2, r.y + r.h / 2);
}

void ScriptBackend::pointTo(std::string name) {
    push([this, name](auto& out) {
        clock_ += 1000;
        out.push_back(pointer(InputEvent::Type::MouseMove, name));
    });
}

void ScriptBackend::pointAt(int x, int y) {
    push([this, x, y](auto& out) {
        clock_ += 1000;
        out.push_back(pointerAt(InputEvent::Type::MouseMove, x, y));
    });
}

void ScriptBackend::press(std::string name) {
    push([this, name](auto& out) {
        clock_ += 1000;
        out.push_back(pointer(InputEvent::Type::MouseMove, name));
        out.push_back(pointer(InputEvent::Type::MouseDown, name));
    });
}

void ScriptBackend::release(std::string name) {
    push([this, name](auto& out) {
        clock_ += 10;
        out.push_back(pointer(InputEvent::Type::MouseMove, name));
        out.push_back(pointer(InputEvent::Type::MouseUp, name));
    });
}

void ScriptBackend::releaseAt(int x, int y) {
    push([this, x, y](auto& out) {
        clock_ += 10;
        out.push_back(pointerAt(InputEvent::Type::MouseMove, x, y));
        out.push_back(pointerAt(InputEvent::Type::MouseUp, x, y));
    });
}

// Two steps, so the press has been handled before the release looks up the name. If the press
// brings up another form, the release is sought there, and a name missing on it lands in `errors`.
void ScriptBackend::click(std::string name) {
    press(name);
    release(name);
}

// One step, unlike click(): the form id in all three events is the one active before the press is
// handled.
void ScriptBackend::clickAt(int x, int y) {
    push([this, x, y](auto& out) {
        clock_ += 1000;
        out.push_back(pointerAt(InputEvent::Type::MouseMove, x, y));
        out.push_back(pointerAt(InputEvent::Type::MouseDown, x, y));
        clock_ += 10;
        out.push_back(pointerAt(InputEvent::Type::MouseUp, x, y));
    });
}

// From a clock at 0 the presses fall at 1000 and 1020 and the releases at 1010 and 1030. Two
// separate click() calls put their presses 1010 apart instead, so the gaps are what tells the two
// cases from each other.
void ScriptBackend::doubleClick(std::string name) {
    push([this, name](auto& out) {
        clock_ += 1000;
        out.push_back(pointer(InputEvent::Type::MouseMove, name));
        out.push_back(pointer(InputEvent::Type::MouseDown, name));
        clock_ += 10;
        out.push_back(pointer(InputEvent::Type::MouseUp, name));
        clock_ += 10;
        out.push_back(pointer(InputEvent::Type::MouseDown, name));
        clock_ += 10;
        out.push_back(pointer(InputEvent::Type::MouseUp, name));
    });
}

void ScriptBackend::rightClick(std::string name) {
    push([this, name](auto& out) {
        clock_ += 1000;
        out.push_back(pointer(InputEvent::Type::MouseMove, name));
        out.push_back(pointer(InputEvent::Type::RightDown, name));
        out.push_back(pointer(InputEvent::Type::RightUp, name));
    });
}

void ScriptBackend::closeWindow() {
    push([this](auto& out) {
        InputEvent e;
        e.type = InputEvent::Type::CloseWindow;
        Form* f = host() ? host()->activeForm() : nullptr;
        e.formId = f ? f->id() : 0;
        out.push_back(e);
    });
}

void ScriptBackend::menu(int menuId) {
    push([menuId](auto& out) {
        InputEvent e;
        e.type = InputEvent::Type::Menu;
        e.menu = menuId;
        out.push_back(e);
    });
}

// The function runs when the step is taken, between the input events before and after it,
// as a form's method would; a run-time error in it is told as the host tells a method's.
void ScriptBackend::call(std::function<void()> fn) {
    // Adds no events, so nextInput goes straight on to the next step. Only a HostError is caught;
    // any other exception leaves through nextInput.
    push([this, fn](auto&) {
        try {
            fn();
        } catch (const HostError& e) {
            const std::string title =
                host() ? host()->desktopTexts().errorTitle : storedDesktopTexts().errorTitle;
            // Without a full Host there is nothing to open a box, so the message is recorded here
            // directly.
            if (auto* h = dynamic_cast<Host*>(host()))
                h->msgStop(title, e.what());
            else
                messages.push_back(MessageRecord{MsgKind::Stop, title, e.what()});
        }
    });
}

// Only leaves a mark, which nextInput turns into the end of input once this step has run. Steps
// queued after it stay, and a later nextInput takes them up.
void ScriptBackend::endInput(InputEndInfo why) {
    push([this, why](auto&) { endNow_ = why; });
}

// Names the part by place and indexes instead of coordinates; x, y and the form id are left at
// their defaults.
void ScriptBackend::over(InputEvent::Type t, InputEvent::Place place, int menuIndex,
                         int itemIndex) {
    push([this, t, place, menuIndex, itemIndex](auto& out) {
        clock_ += 10;
        InputEvent e;
        e.type = t;
        e.place = place;
        e.menuIndex = menuIndex;
        e.itemIndex = itemIndex;
        e.timeMs = clock_;
        out.push_back(e);
    });
}

bool ScriptBackend::nextInput(InputEvent& out) {
    // An open box is answered with Return ahead of anything queued, so it uses up none of the
    // script's own events.
    if (dismissBoxes && host() && host()->messageBox()) {
        out = InputEvent{};
        out.type = InputEvent::Type::Key;
        out.key = Key::Return;
        return true;
    }
    // Expand the next step only when its events are due, so names resolve on the form then active.
    while (ready_.empty()) {
        // Reached only when the last step's events are all handed out, so a frame shows their
        // combined effect and not each event's.
        draw();
        // Asked before each step: a stop that is due ends the input with the remaining steps still
        // queued.
        if (const StopRequest* s = stop()) {
            if (InputEndInfo due = s->due(); due.why != InputEnd::None) {
                end_ = due;
                return false;
            }
        }
        if (steps_.empty()) {
            end_ = {InputEnd::Closed, {}, 0};
            return false;
        }
        // Taken off the queue before it runs, so that a step which itself leads to reading input
        // finds the next step in front and not itself again.
        Step s = std::move(steps_.front());
        steps_.pop_front();
        std::vector<InputEvent> evs;
        s(evs);
        // The mark is cleared as it is used, so it ends the input once; events of the same step
        // are dropped.
        if (endNow_) {
            end_ = *endNow_;
            endNow_.reset();
            return false;
        }
        for (auto& e : evs) ready_.push_back(std::move(e));
    }
    // An event is given, so an end told by an earlier call no longer holds.
    end_ = {};
    out = std::move(ready_.front());
    ready_.pop_front();
    // Pointer events of one step re-resolve the form: a press may open another form.
    return true;
}

// Needs a host attached, as it is used here without a check. Each event is processed before the
// next is asked for, which is what lets later steps see its effect.
void ScriptBackend::run() {
    InputEvent in;
    while (nextInput(in)) host()->process(in);
}

// A frame is kept only when the paint serial has moved. While the screen is held the serial is not
// noted, so the change is still drawn once the hold ends. The oldest frame goes when the limit is
// reached.
void ScriptBackend::draw() {
    if (!host() || host()->screenHeld() || host()->paintSerial() == drawnSerial_) return;
    drawnSerial_ = host()->paintSerial();
    if (frames.size() >= kFramesKept) frames.erase(frames.begin());
    frames.push_back(screenText());
}

// Gives one line per open form and the status last. A focused object `day` with value 12 and its
// caret at 2 on a form titled T reads "[T] day*=12|caret 2"; '!' marks a pressed object.
std::string ScriptBackend::screenText() const {
    if (!host()) return {};
    std::string out;
    std::function<void(const Form&, const Object&)> walk = [&](const Form& f, const Object& o) {
        for (const auto& ch : o.children()) {
            // Hides the whole subtree. An object without a name is only left out itself, and its
            // children are still walked.
            if (!ch->shown()) continue;
            if (!ch->name().empty()) {
                out += ' ' + ch->name();
                if (f.focus() == ch.get()) out += '*';
                if (ch->pressed()) out += '!';
                out += '=' + ch->value();
                FieldState st = host()->fieldState(*ch);
                if (st.view) out += "|caret " + std::to_string(st.caret);
                if (st.selectAll) out += "|selected";
                // A range is written only when it is not empty and the whole value is not already
                // told as selected.
                if (auto [from, to] = st.selection(ch->value().size()); !st.selectAll && from != to)
                    out += "|selection " + std::to_string(from) + "," + std::to_string(to);
            }
            walk(f, *ch);
        }
    };
    for (const auto& f : host()->forms()) {
        if (f->isClosed()) continue;
        out += "[" + f->title() + "]";
        walk(*f, f->root());
        out += '\n';
    }
    out += "status: " + host()->status();
    return out;
}

void ScriptBackend::changed(const Change& c) {
    // Most changes (values, looks, the caret, the focus) are only repainted: nothing to note.
    switch (c.kind) {
        case ChangeKind::Status:
        case ChangeKind::BoxOpened:
        case ChangeKind::MenuOpened:
        case ChangeKind::MenuClosed:
            if (host()) note(c);
            return;
        default:
            return;
    }
}

void ScriptBackend::note(const Change& c) {
    switch (c.kind) {
        case ChangeKind::Status:
            statusHistory.push_back(host()->status());
            break;
        case ChangeKind::BoxOpened:
            // Copied into the record, so the message can still be read after the box has closed.
            if (const BoxState* b = host()->messageBox())
                messages.push_back(MessageRecord{b->kind, b->title, b->text});
            break;
        case ChangeKind::MenuOpened: {
            int m = host()->menuState().menu;
            // A repeated notice for the menu already shown adds nothing, while moving to another
            // menu does.
            if (m >= 0 && m != menuShown_) {
                const MenuDef& def = host()->desktopTexts().menus[static_cast<std::size_t>(m)];
                const auto at = static_cast<std::size_t>(def.underline);
                // Records only the underlined letter: title "Edit" with underline 0 gives "E". The
                // length comes from utf8Length so that a letter of several bytes stays whole.
                menusOpened.push_back(def.title.substr(at, utf8Length(def.title, at)));
            }
            menuShown_ = m;
            break;
        }
        case ChangeKind::MenuClosed:
            // Forgotten on closing, so opening the same menu again is recorded again.
            menuShown_ = -1;
            break;
        default:
            break;
    }
}

}  // namespace daypick::host
