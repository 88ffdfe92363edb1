// Event routing: the form's pre-filter pass, the target's own method and the built-in
// behaviour, in that order, with the ways a method runs the built-in early or refuses it; the
// move events and their reasons; keys rewritten by a method; the menu key; the pointer's
// enter, exit, press, release and double click, and the ones the menu bar keeps; hidden
// containers; the order of the opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "host/host.h"
#include "host/input.h"

namespace {

using namespace daypick::host;

// fldA and fldB share a row; fldIn lies in boxInner in boxOuter; fldHidden lies in a hidden
// group, in the same row as fldA and fldB.
constexpr const char* kLayout = R"({
  "form": "Routing", "name": "frmR", "title": "Routing",
  "tabOrder": ["fldA", "fldB", "btnOK", "fldIn", "fldHidden"],
  "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 6000, "height": 4000,
    "children": [
      {"class": "Field", "name": "fldA", "x": 100, "y": 100, "width": 1000, "height": 300},
      {"class": "Field", "name": "fldB", "x": 1300, "y": 100, "width": 1000, "height": 300},
      {"class": "Button", "name": "btnOK", "x": 100, "y": 600, "width": 1000, "height": 400,
       "text": "OK"},
      {"class": "Box", "name": "boxOuter", "x": 100, "y": 1200, "width": 3000, "height": 2000,
       "children": [
        {"class": "Box", "name": "boxInner", "x": 200, "y": 200, "width": 1500, "height": 1000,
         "children": [
          {"class": "Field", "name": "fldIn", "x": 100, "y": 100, "width": 1000, "height": 300}
        ]}
      ]},
      {"class": "Group", "name": "grpHidden", "x": 3500, "y": 100, "width": 2000,
       "height": 1000, "visible": false, "children": [
        {"class": "Field", "name": "fldHidden", "x": 100, "y": 100, "width": 1000, "height": 300}
      ]}
    ]}
})";

// Page points: inside boxOuter but outside boxInner, and outside every object.
constexpr int kOuterOnlyX = 2500, kOuterOnlyY = 3000;
// The point is inside the 6000 by 4000 page but below boxOuter, the lowest object, whose bottom
// edge is at 1200 + 2000 = 3200.
constexpr int kNowhereX = 5500, kNowhereY = 3800;

// A reason outside the three known ones comes out as its number, so an unexpected move shows up in
// the failed trace as, say, "reason 7" instead of passing for a known one.
std::string reasonName(int r) {
    switch (r) {
        case StartUpMove:
            return "StartUp";
        case UserMove:
            return "User";
        case CodeMove:
            return "Code";
        default:
            return "reason " + std::to_string(r);
    }
}

// One line of the trace: who ran, for which event and target, and what it saw.
std::string line(const std::string& who, const Event& e) {
    // The object whose method runs and the event's target are written separately because they
    // differ in the form's pre-filter pass: "form keyPhysical fldA pre X ''" is the form's method
    // seeing a key meant for fldA.
    std::string s = who + " " + eventName(e.kind()) + " " + e.getTarget()->name();
    if (e.isPreFilter()) s += " pre";
    switch (e.kind()) {
        case EventKind::Arrive:
            s += " " + reasonName(e.reason());
            break;
        case EventKind::CanDepart:
            s += " " + reasonName(e.reason()) + " " + std::to_string(e.errorCode());
            break;
        case EventKind::KeyPhysical:
            // The target's value is read at the moment the method runs, so the trace shows whether
            // the built-in has typed yet: '' before it, 'x' after it.
            s += " " + e.vChar() + " '" + e.getTarget()->value() + "'";
            break;
        case EventKind::MenuAction:
            s += e.id() == MenuControlKeyMenu ? " ControlKeyMenu"
                                              : " menu " + std::to_string(e.id());
            // For the menu key the data is the code of the lower-case letter: Alt+X gives
            // "ControlKeyMenu 120" and Alt+F gives "ControlKeyMenu 102".
            s += " " + std::to_string(e.data());
            break;
        default:
            break;
    }
    return s;
}

// Holds everything one case touches. The script is declared before the host because the host is
// built on a reference to it and has to be destroyed first. The form pointer stays null until the
// module's factory sets it, so obj and rec must not be called earlier. The recorded methods keep a
// pointer to this object, so it has to stay where it is while the form lives.
struct Ctx {
    ScriptBackend script;
    Host host{script};
    Form* form = nullptr;
    std::vector<std::string> trace;

    Object& obj(const char* name) { return form->attach(name); }
    void note(std::string s) { trace.push_back(std::move(s)); }

    // Attaches a method that records itself and then does `then`; "" is the form's method.
    void rec(const std::string& obj, EventKind k, Handler then = {}) {
        // The object name and the extra step are captured by value, since both parameters are gone
        // when the event comes. The line is recorded before the step runs, so it shows the event
        // as it reached the method, and a note made by the step comes after it.
        form->on(obj, k, [this, obj, then](Event& e) {
            trace.push_back(line(obj.empty() ? "form" : obj, e));
            if (then) then(e);
        });
    }
};

// One row of the table. The expected trace is compared whole, so a missing, extra or misplaced
// line fails; events for which the row installs no recording method leave no line.
struct Case {
    const char* name;
    std::function<void(Ctx&)> install;  // runs while the form is created, before its opens
    std::function<void(Ctx&)> input;    // queues the script's steps
    std::vector<std::string> trace;
    const char* focus;   // the focused object at the end
    const char* valueA;  // fldA's value at the end
    int beeps = 0;
};

// For rows where opening the form is itself the thing tested; the script then runs with nothing
// queued.
void noInput(Ctx&) {}

// `n` quick presses on fldB, each dx and dy twips from the one before, given to the host
// straight, 10 ms apart.
void pressTimes(Ctx& c, int n, int dx, int dy) {
    // The clock moves on before each event: two presses give down at 100010, up at 100020, down at
    // 100030 and up at 100040. These events are processed at once, not queued, so they are over
    // before the script runs.
    std::uint64_t ms = 100000;
    for (int i = 0; i < n; ++i) {
        for (auto t : {InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
            InputEvent in;
            in.type = t;
            in.formId = c.form->id();
            // The first press is at the middle of fldB: 1300 + 500 across and 100 + 150 down. The
            // steps must add up to no more than 500 twips across or 150 up or down, or a later
            // press would miss the field.
            in.x = 1800 + i * dx;
            in.y = 250 + i * dy;
            in.timeMs = ms += 10;
            c.host.process(in);
        }
    }
}

void pressTwice(Ctx& c, int dx, int dy) {
    pressTimes(c, 2, dx, dy);
}

// All three kinds are needed to tell the outcomes apart: in a double click mouseDouble takes the
// place of the second mouseDown, while two separate clicks show mouseDown twice.
void recPresses(Ctx& c) {
    for (EventKind k : {EventKind::MouseDown, EventKind::MouseUp, EventKind::MouseDouble})
        c.rec("fldB", k);
}

// The rows share no state: their functions work only on the Ctx passed in. The focus starts on
// fldA, the first in the tab order, so a row that moves nothing ends there.
const Case kCases[] = {
    {"the pre-filter pass, then the target, then the built-in",
     [](Ctx& c) {
         // Both lines show an empty value although fldA ends with "x", which proves that the
         // typing comes after both methods.
         c.rec("", EventKind::KeyPhysical);
         c.rec("fldA", EventKind::KeyPhysical);
     },
     [](Ctx& c) { c.script.key("X"); },
     {"form keyPhysical fldA pre X ''", "fldA keyPhysical fldA X ''"},
     "fldA",
     "x"},
    {"opens: each object's after the form's pre-filter pass, then the form's own, not pre-filtered",
     [](Ctx& c) {
         // The expected order has each container before its children, and the hidden group and its
         // field are opened too. Only fldA has a method of its own, so only it gets a second line.
         c.rec("", EventKind::Open);
         c.rec("fldA", EventKind::Open);
     },
     noInput,
     {"form open pgMain pre", "form open fldA pre", "fldA open fldA", "form open fldB pre",
      "form open btnOK pre", "form open boxOuter pre", "form open boxInner pre",
      "form open fldIn pre", "form open grpHidden pre", "form open fldHidden pre",
      "form open frmR"},
     "fldA",
     ""},
    {"doDefault runs the built-in inside the method, once",
     [](Ctx& c) {
         c.rec("", EventKind::KeyPhysical, [&c](Event& e) {
             e.doDefault();
             c.note("after doDefault '" + c.obj("fldA").value() + "'");
             // The second call must do nothing, and neither may the usual built-in step after the
             // methods: the field ends with "x", not "xx".
             e.doDefault();
         });
         c.rec("fldA", EventKind::KeyPhysical);
     },
     [](Ctx& c) { c.script.key("X"); },
     {"form keyPhysical fldA pre X ''", "after doDefault 'x'", "fldA keyPhysical fldA X 'x'"},
     "fldA",
     "x"},
    {"disableDefault in the pre-filter: the target still runs, the built-in does not",
     [](Ctx& c) {
         c.rec("", EventKind::KeyPhysical, [](Event& e) { e.disableDefault(); });
         c.rec("fldA", EventKind::KeyPhysical);
     },
     [](Ctx& c) { c.script.key("X"); },
     {"form keyPhysical fldA pre X ''", "fldA keyPhysical fldA X ''"},
     "fldA",
     ""},
    {"a canDepart method refuses Tab and click: the focus stays, no arrive",
     [](Ctx& c) {
         // The code is set after the line is recorded, so the trace shows 0 both times. The Tab
         // and the click each ask fldA once, and an arrive on fldB would add a line.
         c.rec("fldA", EventKind::CanDepart, [](Event& e) { e.setErrorCode(CannotDepart); });
         c.rec("fldB", EventKind::Arrive);
     },
     [](Ctx& c) {
         c.script.key("VK_TAB");
         c.script.click("fldB");
     },
     {"fldA canDepart fldA User 0", "fldA canDepart fldA User 0"},
     "fldA",
     ""},
    {"move reasons: StartUp while opening, User for Tab and click, Code for moveTo",
     [](Ctx& c) {
         c.rec("", EventKind::Arrive);
         c.rec("", EventKind::CanDepart);
     },
     [](Ctx& c) {
         c.script.key("VK_TAB");
         c.script.click("fldA");
         // Queued as a step so that it runs after the Tab and the click; called directly here it
         // would move the focus before either of them.
         c.script.call([&c] { c.form->moveTo(c.obj("fldB")); });
     },
     {"form arrive fldA pre StartUp", "form canDepart fldA pre User 0", "form arrive fldB pre User",
      "form canDepart fldB pre User 0", "form arrive fldA pre User",
      "form canDepart fldA pre Code 0", "form arrive fldB pre Code"},
     "fldB",
     ""},
    {"moveTo after doDefault in an arrive method: its moves run before it returns",
     [](Ctx& c) {
         c.rec("fldB", EventKind::Arrive, [&c](Event& e) {
             // Running the built-in first makes fldB the focused object, so the moveTo that
             // follows has to ask fldB's canDepart, with the reason Code.
             e.doDefault();
             bool ok = c.form->moveTo(c.obj("btnOK"));
             c.note(std::string("moveTo ") + (ok ? "true" : "false") + ", focus " +
                    c.form->focus()->name());
         });
         c.rec("fldB", EventKind::CanDepart);
         c.rec("btnOK", EventKind::Arrive);
     },
     [](Ctx& c) { c.script.key("VK_TAB"); },
     {"fldB arrive fldB User", "fldB canDepart fldB Code 0", "btnOK arrive btnOK Code",
      "moveTo true, focus btnOK"},
     "btnOK",
     ""},
    {"moveTo before the built-in arrive: the later built-in does not take the focus back",
     [](Ctx& c) {
         c.rec("fldB", EventKind::Arrive, [&c](Event&) {
             // Here fldB's built-in arrive is still to come when the focus goes to btnOK. It runs
             // after this method returns and must leave the focus where moveTo put it.
             bool ok = c.form->moveTo(c.obj("btnOK"));
             c.note(std::string("moveTo ") + (ok ? "true" : "false"));
         });
         c.rec("btnOK", EventKind::Arrive);
     },
     [](Ctx& c) { c.script.key("VK_TAB"); },
     {"fldB arrive fldB User", "btnOK arrive btnOK Code", "moveTo true"},
     "btnOK",
     ""},
    {"pushButton inside a key method runs the button's method before it returns",
     [](Ctx& c) {
         // The push is nested in the key's method, so btnOK's line comes before the note. The
         // key's own built-in still follows, and fldA ends with "x".
         c.rec("fldA", EventKind::KeyPhysical, [&c](Event&) {
             c.form->pushButton(c.obj("btnOK"));
             c.note("after pushButton");
         });
         c.rec("btnOK", EventKind::PushButton);
     },
     [](Ctx& c) { c.script.key("X"); },
     {"fldA keyPhysical fldA X ''", "btnOK pushButton btnOK", "after pushButton"},
     "fldA",
     "x"},
    {"setVCharCode: Right made Tab moves on in tab order",
     [](Ctx& c) {
         c.rec("", EventKind::KeyPhysical, [](Event& e) {
             // The change made in the pre-filter pass reaches both later stages: fldB's method
             // sees VK_TAB, and the built-in moves on from fldB to btnOK.
             if (e.vChar() == "VK_RIGHT") e.setVCharCode("VK_TAB");
         });
         c.rec("fldB", EventKind::KeyPhysical);
     },
     [](Ctx& c) {
         c.script.key("VK_TAB");
         c.script.key("VK_RIGHT");
     },
     {"form keyPhysical fldA pre VK_TAB ''", "form keyPhysical fldB pre VK_RIGHT ''",
      "fldB keyPhysical fldB VK_TAB ''"},
     "btnOK",
     ""},
    {"setShiftKeyDown: Right made Shift+Tab moves back",
     [](Ctx& c) {
         c.rec("fldB", EventKind::KeyPhysical, [](Event& e) {
             // The line is recorded before the rewrite, so the trace still says VK_RIGHT; only the
             // built-in acts on Shift+Tab and goes back to fldA.
             if (e.vChar() != "VK_RIGHT") return;
             e.setVCharCode("VK_TAB");
             e.setShiftKeyDown(true);
         });
     },
     [](Ctx& c) {
         c.script.key("VK_TAB");
         c.script.key("VK_RIGHT");
     },
     {"fldB keyPhysical fldB VK_RIGHT ''"},
     "fldA",
     ""},
    {"setVCharCode: a name no key has is a key without a name: Tab renamed moves nowhere",
     [](Ctx& c) {
         c.rec("fldA", EventKind::KeyPhysical, [](Event& e) {
             if (e.vChar() == "VK_TAB") e.setVCharCode("VK_NOSUCH");
         });
     },
     [](Ctx& c) { c.script.key("VK_TAB"); },
     {"fldA keyPhysical fldA VK_TAB ''"},
     "fldA",
     ""},
    {"setVCharCode: a letter renamed to no key still types its character",
     [](Ctx& c) {
         // The typed character is held apart from the key's name, so renaming the key does not
         // stop "q" from being typed.
         c.rec("fldA", EventKind::KeyPhysical, [](Event& e) { e.setVCharCode("VK_NOSUCH"); });
     },
     [](Ctx& c) { c.script.key("Q"); },
     {"fldA keyPhysical fldA Q ''"},
     "fldA",
     "q"},
    {"Alt+letter: the menu key follows a refused key, and no menu answering beeps",
     [](Ctx& c) {
         // Refusing the key keeps "x" out of the field but does not hold back the menu key, which
         // arrives as an event of its own and beeps once when no menu takes it.
         c.rec("", EventKind::KeyPhysical, [](Event& e) { e.disableDefault(); });
         c.rec("", EventKind::MenuAction);
     },
     [](Ctx& c) { c.script.key("X", kAlt); },
     {"form keyPhysical fldA pre X ''", "form menuAction fldA pre ControlKeyMenu 120"},
     "fldA",
     "",
     1},
    {"Alt+F: the host's File menu answers, no beep",
     [](Ctx& c) { c.rec("", EventKind::MenuAction); },
     [](Ctx& c) { c.script.key("F", kAlt); },
     {"form menuAction fldA pre ControlKeyMenu 102"},
     "fldA",
     "",
     0},
    {"a menu method that refuses the menu key prevents the beep",
     [](Ctx& c) { c.rec("", EventKind::MenuAction, [](Event& e) { e.disableDefault(); }); },
     [](Ctx& c) { c.script.key("X", kAlt); },
     {"form menuAction fldA pre ControlKeyMenu 120"},
     "fldA",
     "",
     0},
    {"mouseEnter outermost first, mouseExit innermost first",
     [](Ctx& c) {
         for (const char* o : {"boxOuter", "boxInner", "fldIn"}) {
             c.rec(o, EventKind::MouseEnter);
             c.rec(o, EventKind::MouseExit);
         }
     },
     [](Ctx& c) {
         c.script.pointTo("fldIn");
         c.script.pointAt(kNowhereX, kNowhereY);
         // Coming from outside every object, the pointer enters boxOuter alone, so one more line
         // is expected and none for boxInner or fldIn.
         c.script.pointAt(kOuterOnlyX, kOuterOnlyY);
     },
     {"boxOuter mouseEnter boxOuter", "boxInner mouseEnter boxInner", "fldIn mouseEnter fldIn",
      "fldIn mouseExit fldIn", "boxInner mouseExit boxInner", "boxOuter mouseExit boxOuter",
      "boxOuter mouseEnter boxOuter"},
     "fldA",
     ""},
    {"a double click: press, release, double, release",
     [](Ctx& c) {
         for (EventKind k : {EventKind::MouseDown, EventKind::MouseUp, EventKind::MouseDouble})
             c.rec("fldB", k);
     },
     [](Ctx& c) { c.script.doubleClick("fldB"); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"presses the double-click distance apart across make a double click",
     recPresses,
     [](Ctx& c) { pressTwice(c, c.host.settings().doubleClickTwips, 0); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"presses the double-click distance apart up and down and across make a double click",
     recPresses,
     [](Ctx& c) {
         const int d = c.host.settings().doubleClickTwips;
         // Each direction is measured by itself and the limit counts as inside: the straight line
         // between these presses is about 1.4 times d, yet they still make a double click.
         pressTwice(c, -d, d);
     },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"a third quick press starts a new pair: a triple click is a double click and a press",
     recPresses,
     [](Ctx& c) { pressTimes(c, 3, 0, 0); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB",
      "fldB mouseDown fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"and a fourth ends that pair: two double clicks",
     recPresses,
     [](Ctx& c) { pressTimes(c, 4, 0, 0); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB",
      "fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDouble fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"presses one twip further across are two clicks",
     recPresses,
     [](Ctx& c) { pressTwice(c, c.host.settings().doubleClickTwips + 1, 0); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDown fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"presses one twip further up and down are two clicks",
     recPresses,
     [](Ctx& c) { pressTwice(c, 0, -c.host.settings().doubleClickTwips - 1); },
     {"fldB mouseDown fldB", "fldB mouseUp fldB", "fldB mouseDown fldB", "fldB mouseUp fldB"},
     "fldB",
     ""},
    {"mouseUp goes to the object that had the mouseDown; a button pushes only on itself",
     [](Ctx& c) {
         // fldB is recorded to show that it gets nothing, though two releases happen over it. Only
         // the last click, pressed and released on btnOK, pushes it, and clicking the button
         // leaves the focus on fldA.
         for (const char* o : {"fldA", "fldB", "btnOK"}) {
             c.rec(o, EventKind::MouseDown);
             c.rec(o, EventKind::MouseUp);
         }
         c.rec("btnOK", EventKind::PushButton);
     },
     [](Ctx& c) {
         c.script.press("fldA");
         c.script.release("fldB");
         c.script.press("btnOK");
         c.script.release("fldB");
         c.script.click("btnOK");
     },
     {"fldA mouseDown fldA", "fldA mouseUp fldA", "btnOK mouseDown btnOK", "btnOK mouseUp btnOK",
      "btnOK mouseDown btnOK", "btnOK mouseUp btnOK", "btnOK pushButton btnOK"},
     "fldA",
     ""},
    {"a press that closes a menu is the bar's, and so is its release, but no release after it",
     [](Ctx& c) {
         c.rec("btnOK", EventKind::MouseDown);
         c.rec("btnOK", EventKind::MouseUp);
         c.rec("btnOK", EventKind::PushButton);
     },
     [](Ctx& c) {
         using T = InputEvent::Type;
         c.script.key("VK_F10");
         c.script.click("btnOK");  // closes the menu: the button gets nothing
         // A press that closes the menu, whose release comes while the next one is open.
         c.script.key("VK_F10");
         c.script.over(T::MouseDown, InputEvent::Place::Other);
         c.script.key("VK_F10");
         // This release belongs to the press that closed the first menu, so the bar takes it even
         // though another menu is open by now. If the bar went on waiting for one, it would
         // swallow the release of the last click and the button would not be pushed.
         c.script.over(T::MouseUp, InputEvent::Place::Other);
         c.script.key("VK_ESCAPE");
         c.script.click("btnOK");  // the button's, press and release
     },
     {"btnOK mouseDown btnOK", "btnOK mouseUp btnOK", "btnOK pushButton btnOK"},
     "fldA",
     ""},
    {"a field in a hidden container: Tab skips it, a click and moveTo do not reach it",
     [](Ctx& c) { c.rec("", EventKind::Arrive); },
     [](Ctx& c) {
         // Four Tabs make a full round from fldA through fldB, btnOK and fldIn back to fldA; with
         // fldHidden taking part, the fourth would end there.
         for (int i = 0; i < 4; ++i) c.script.key("VK_TAB");
         c.script.click("fldHidden");
         c.script.call([&c] {
             c.note(std::string("moveTo ") +
                    (c.form->moveTo(c.obj("fldHidden")) ? "true" : "false"));
         });
     },
     {"form arrive fldA pre StartUp", "form arrive fldB pre User", "form arrive btnOK pre User",
      "form arrive fldIn pre User", "form arrive fldA pre User", "moveTo false"},
     "fldA",
     ""},
};

TEST(Routing, OrderAndRefusals) {
    // Every row runs in this one test, with its name added to any failure message. The Ctx is new
    // for each, so no trace, focus or beep count carries over.
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        Ctx c;
        c.host.registerModule({"Routing", "", kLayout, [&c, &k](Form& f) {
                                   c.form = &f;
                                   // The pointer is set first because install attaches its methods
                                   // through it. Doing this in the factory puts the methods in
                                   // place before the form's opens, which some rows record.
                                   k.install(c);
                                   return std::make_unique<FormModule>();
                               }});
        // The form has to be open before the input is given, because some rows send events to it
        // at once using its id. The result is held until the end of the pass, beyond the last use
        // of the form pointer.
        auto keep = c.host.openForm("Routing");
        k.input(c);
        c.script.run();
        EXPECT_EQ(c.trace, k.trace);
        // An assertion, not an expectation, because the next line reads through the pointer; a
        // failure here ends the whole test, and the remaining rows do not run.
        ASSERT_NE(c.form->focus(), nullptr);
        EXPECT_EQ(c.form->focus()->name(), k.focus);
        EXPECT_EQ(c.obj("fldA").value(), k.valueA);
        EXPECT_EQ(c.script.beeps, k.beeps);
        EXPECT_TRUE(c.script.messages.empty());
        EXPECT_TRUE(c.script.errors.empty());
    }
}

}  // namespace
