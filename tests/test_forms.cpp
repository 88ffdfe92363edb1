// Forms: open by name and its failures, custom methods with declared signatures, wait and
// formReturn as nested loops, forms that close themselves, attach by title, held screen
// updates, edit mode, typing and field view, the Edit menu's commands and the arrow keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "host/host.h"

namespace {

using namespace daypick::host;

// Two rows of three fields, then a button below them.
std::string gridLayout(const std::string& form) {
    // Each object is named row * 10 + col, so the grid holds fld11 to fld13 and fld21 to fld23.
    // Columns start at x 100, 1300 and 2500 and rows at y 100 and 600: fld23 sits at (2500, 600).
    // The comma after the last field is wanted, because the button follows it in the array.
    std::string fields;
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            fields += R"({"class": "Field", "name": "fld)" + std::to_string(row * 10 + col) +
                      R"(", "x": )" + std::to_string(100 + (col - 1) * 1200) + R"(, "y": )" +
                      std::to_string(100 + (row - 1) * 500) + R"(, "width": 1000, "height": 300},)";
    // One name gives three: "Plain" makes the form "Plain", its object "frmPlain" and the title
    // "Plain window". The tests find running forms by that title, so a changed suffix breaks them.
    // With fld11 first and btnOK seventh in tabOrder, six Tabs lead from one to the other.
    return R"({"form": ")" + form + R"(", "name": "frm)" + form + R"(", "title": ")" + form +
           R"( window", "tabOrder": ["fld11", "fld12", "fld13", "fld21", "fld22", "fld23", "btnOK"],
      "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 4000, "height": 2000,
        "children": [)" +
           fields + R"(
          {"class": "Button", "name": "btnOK", "x": 100, "y": 1200, "width": 1000,
           "height": 400, "text": "OK"}]}})";
}

// Records the change stream as "kind object" lines ("Value fld12", "Status -").
struct ChangeLog : ChangeListener {
    // Entry i of `lines` and entry i of `forms` describe the same change, so a test that clears
    // one and goes on to compare the other must clear both.
    std::vector<std::string> lines;
    std::vector<std::uint64_t> forms;  // the form of each line
    void changed(const Change& c) override {
        forms.push_back(c.form);
        // The table is indexed by the numeric value of the change's kind, so its order has to
        // follow the enum's. A kind inserted in the middle of the enum shifts the names after it,
        // and one added at the end needs an entry here or the lookup runs past the table.
        static const char* const names[] = {"FormOpened", "FormClosed", "FocusMoved", "Value",
                                            "Visibility", "Look",       "Caret",      "Status",
                                            "MenuOpened", "MenuClosed", "BoxOpened",  "BoxClosed",
                                            "ActiveForm"};
        std::string line = names[static_cast<int>(c.kind)];
        line += ' ';
        // A change with no object, such as a form opening, is written with "-", and an object
        // without a name gets a word of its own, so the two cases stay apart in the log.
        line += c.object ? (c.object->name().empty() ? "(unnamed)" : c.object->name()) : "-";
        // A focus move also tells where it came from: a Tab from the first field gives "FocusMoved
        // fld12 from fld11", and the first focus of a new form ends in "from -".
        if (c.kind == ChangeKind::FocusMoved)
            line += std::string(" from ") + (c.from ? c.from->name() : "-");
        lines.push_back(line);
    }
};

// Ends a flag's life with the module: set when the form's methods are released.
struct Tracked : FormModule {
    explicit Tracked(bool& gone) : gone_(gone) {}
    ~Tracked() override { gone_ = true; }
    // A reference to a flag in the test: the flag has to be still there when the module is
    // destroyed, since the destructor writes through it.
    bool& gone_;
};

// The order of the members matters. The host is built on the script and disconnects from it when
// it is destroyed, so the script has to be declared first: it is then built before the host and
// outlives it.
struct Fixture {
    ScriptBackend script;
    Host host{script};
    std::vector<std::string> log;

    // Registers a grid form whose methods `install` attaches.
    void add(const std::string& name, std::function<void(Form&)> install = {},
             bool* gone = nullptr) {
        // The factory runs at each open of the form, so methods are attached anew to every
        // instance. An empty `install` is skipped because calling an empty std::function throws.
        // The flag pointer is copied into the factory and is used again at later opens.
        host.registerModule({name, "", gridLayout(name), [install, gone](Form& f) {
                                 if (install) install(f);
                                 return gone ? std::make_unique<Tracked>(*gone)
                                             : std::make_unique<FormModule>();
                             }});
    }
    // Runs `fn` as a method would run it: inside the host's event handling.
    void asMethod(std::function<void()> fn) {
        // The function is queued as a step of the script and the script is then run, so it has
        // finished when this returns and may capture the caller's locals by reference. Input
        // queued earlier is run as well.
        script.call(std::move(fn));
        script.run();
    }
};

// An empty `part` is found in any text, so a case that expects an empty message would check
// nothing through this.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- open ----

TEST(FormOpen, ByName) {
    Fixture fx;
    fx.add("Plain");
    FormVar f(fx.host);
    ASSERT_TRUE(f.open("Plain")) << fx.host.errorMessage();
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.form()->moduleName(), "Plain");
    EXPECT_EQ(f.form()->title(), "Plain window");
    // Nobody asked for a focus here: the open itself gives it to fld11, the first name in the
    // layout's tabOrder. Many tests below type straight after an open and rely on this.
    EXPECT_EQ(f.form()->focus(), f.form()->find("fld11"));
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(fx.host.forms().empty());
}

TEST(FormOpen, InvalidNamesFailWithAMessage) {
    Fixture fx;
    fx.add("Plain");
    // The names cover a path that climbs, a slash, nothing at all, a space, a dot with a suffix,
    // and 65 letters, which is too long though each letter is allowed.
    for (const std::string& name :
         std::vector<std::string>{"../x", "a/b", "", "a b", "Plain.so", std::string(65, 'a')}) {
        SCOPED_TRACE("'" + name + "'");
        FormVar f(fx.host);
        // All the names share one host, so the message of the name before would still be there and
        // could satisfy the check below. Clearing it ties the message to this open.
        fx.host.setErrorMessage("");
        EXPECT_FALSE(f.open(name));
        EXPECT_FALSE(f.isOpen());
        EXPECT_TRUE(contains(fx.host.errorMessage(), "is not a form name"))
            << fx.host.errorMessage();
    }
    EXPECT_TRUE(fx.host.forms().empty());
    // The same name rule applies to registering, but there a bad name throws, while an open
    // returns false with a message. The extra parentheses keep the macro from splitting its
    // argument at the commas inside the braces.
    EXPECT_THROW((fx.host.registerModule({"a/b", "", gridLayout("x"), {}})), MisuseError);
}

TEST(FormOpen, MissingOrBrokenModulesNameTheForm) {
    // mkdtemp writes the directory's real name over the six X characters, so this has to be a
    // writable array and not a pointer to a literal.
    char dirTemplate[] = "/tmp/daypick-forms-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the open below tries to load it.
    std::ofstream(dir + "/Junk.so") << "not a shared object";

    Fixture fx;
    // The search path is this one directory, so the messages can be checked exactly: a missing
    // form names itself and the directory searched, a broken one names the full path of the file
    // that would not load.
    fx.host.settings().formPath = {dir};
    FormVar f(fx.host);
    EXPECT_FALSE(f.open("Absent"));
    EXPECT_TRUE(contains(fx.host.errorMessage(), "Absent")) << fx.host.errorMessage();
    EXPECT_TRUE(contains(fx.host.errorMessage(), dir)) << fx.host.errorMessage();
    EXPECT_FALSE(f.open("Junk"));
    EXPECT_TRUE(contains(fx.host.errorMessage(), dir + "/Junk.so")) << fx.host.errorMessage();
    EXPECT_TRUE(fx.host.forms().empty());

    // The file goes first, because rmdir removes a directory only when it is empty.
    std::remove((dir + "/Junk.so").c_str());
    ::rmdir(dir.c_str());
}

TEST(FormOpen, FailingOpenMethodsLeaveNoFormOpen) {
    struct Case {
        const char* name;
        std::function<void(Form&)> install;
        const char* message;
    };
    const Case cases[] = {
        {"the form closes itself in its open",
         [](Form& f) {
             // The form's own method is also called as a pre-filter for events aimed at its
             // objects. The test lets those calls pass, so the close comes from a call for the
             // form's own Open.
             f.on("", EventKind::Open, [&f](Event& e) {
                 if (!e.isPreFilter()) f.close();
             });
         },
         "closed itself while it opened"},
        {"an object's open fails",
         [](Form& f) {
             f.on("fld12", EventKind::Open, [](Event&) { throw HostError("fld12 cannot open"); });
         },
         "fld12 cannot open"},
    };
    // Each case gets a fresh fixture with Caller open first, so that a failed open has a form to
    // give the activity back to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        bool gone = false;
        fx.add("Caller");
        fx.add("Bad", c.install, &gone);
        auto caller = fx.host.openForm("Caller");
        // Starts as the answer the test does not want: if the step below never ran, the check for
        // false would fail instead of passing by accident.
        bool opened = true;
        fx.asMethod([&] {
            FormVar f(fx.host);
            opened = f.open("Bad");
        });
        EXPECT_FALSE(opened);
        EXPECT_TRUE(contains(fx.host.errorMessage(), c.message)) << fx.host.errorMessage();
        // A failed open has to undo everything: Caller is active again and the one form listed,
        // nothing waits to be freed, and the module of the half-opened form has been destroyed.
        EXPECT_EQ(fx.host.activeForm(), caller.get());
        EXPECT_EQ(fx.host.forms().size(), 1u);
        EXPECT_EQ(fx.host.pendingForms(), 0u);
        EXPECT_TRUE(gone);
    }
}

TEST(FormOpen, AttachBindsARunningFormByItsTitle) {
    Fixture fx;
    fx.add("Plain");
    auto shown = fx.host.openForm("Plain");
    FormVar f(fx.host);
    EXPECT_FALSE(f.attach("No such window"));
    EXPECT_FALSE(f.isOpen());
    ASSERT_TRUE(f.attach("Plain window"));
    EXPECT_EQ(f.form(), shown.get());
    // Closing through a variable that was only attached closes the form itself. That differs from
    // the variable going out of scope, which leaves an attached form open.
    f.close();
    // `shown` still owns a share of the form, so the object can be asked about its state after the
    // close. The host no longer finds it by its title.
    EXPECT_TRUE(shown->isClosed());
    EXPECT_FALSE(f.attach("Plain window"));
}

// ---- custom methods ----

TEST(CustomMethods, DeclaredSignaturesAreCheckedAtRunTime) {
    const Signature setDefaults{{ValueType::Date, ValueType::String}, ValueType::Void};
    const Date jul9 = Date::fromYMD(1993, 7, 9);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Signature>> declared;
        const char* method;
        std::vector<Value> args;
        const char* error;  // nullptr: the call goes through
        const char* seen;   // what the method received
    };
    // As a std::string this makes a Value of type String, which is what the signatures name. The
    // type of each argument matters here because the call compares it with the declared one.
    const std::string pick = "Pick";
    const Case cases[] = {
        {"a declared call",
         {{"SetDefaults", setDefaults}},
         "SetDefaults",
         {jul9, pick},
         nullptr,
         "7/9/1993|Pick"},
        {"an empty value stands for a blank",
         {{"SetDefaults", setDefaults}},
         "SetDefaults",
         {Value{}, Value{}},
         nullptr,
         "|"},
        {"undeclared", {}, "SetDefaults", {jul9, pick}, "SetDefaults is not declared", ""},
        {"declared but missing",
         {{"Missing", Signature{{ValueType::Date}, ValueType::Void}}},
         "Missing",
         {jul9},
         "has no method Missing(Date)",
         ""},
        {"declared with other parameters",
         {{"SetDefaults", Signature{{ValueType::String, ValueType::String}, ValueType::Void}}},
         "SetDefaults",
         {std::string("7/9/1993"), pick},
         "defines SetDefaults(Date, String), declared as SetDefaults(String, String)",
         ""},
        {"declared with another result",
         {{"SetDefaults", Signature{{ValueType::Date, ValueType::String}, ValueType::Date}}},
         "SetDefaults",
         {jul9, pick},
         "declared as SetDefaults(Date, String) Date",
         ""},
        {"an argument of the wrong type",
         {{"SetDefaults", setDefaults}},
         "SetDefaults",
         {5LL, pick},
         "argument 1 is Integer, not Date",
         ""},
        {"too few arguments",
         {{"SetDefaults", setDefaults}},
         "SetDefaults",
         {jul9},
         "takes 2 arguments, not 1",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declarations and the received text must not carry over from one case to the next, so
        // each case opens its own form.
        Fixture fx;
        std::string seen;
        // The form defines SetDefaults(Date, String) in each case. What varies is the declaration
        // made by the caller and the arguments, so each error comes from a mismatch with this one
        // definition.
        fx.add("Picky", [&seen, setDefaults](Form& f) {
            f.defineMethod("SetDefaults", setDefaults, [&seen](const std::vector<Value>& a) {
                seen = asString(a[0]) + "|" + asString(a[1]);
                return Value{};
            });
        });
        FormVar f(fx.host);
        ASSERT_TRUE(f.open("Picky"));
        // The declaration is made on the caller's variable and not on the form: it says what the
        // caller believes the form offers, and the call checks that belief against what the form
        // defines.
        for (const auto& [name, sig] : c.declared) f.declare(name, sig);
        if (c.error) {
            // Caught by hand rather than with EXPECT_THROW, because the text of the message is
            // part of what is checked.
            try {
                f.call(c.method, c.args);
                ADD_FAILURE() << "no MisuseError";
            } catch (const MisuseError& e) {
                EXPECT_TRUE(contains(e.what(), c.error)) << e.what();
            }
        } else {
            EXPECT_NO_THROW(f.call(c.method, c.args));
        }
        // In the failing cases `seen` stays empty, which shows that the check comes before the
        // method runs. Two empty values reach the method as blanks and give "|".
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(CustomMethods, CallingAClosedFormIsAnError) {
    Fixture fx;
    fx.add("Picky", [](Form& f) {
        f.defineMethod("nOne", Signature{{}, ValueType::Integer}, [](auto&) { return Value{1LL}; });
    });
    FormVar f(fx.host);
    ASSERT_TRUE(f.open("Picky"));
    f.declare("nOne", Signature{{}, ValueType::Integer});
    // The result comes back as a Value. std::get throws if it holds something other than a long
    // long, so this line checks the type as well as the number.
    EXPECT_EQ(std::get<long long>(f.call("nOne", {})), 1);
    f.close();
    // The declaration made earlier does not help once the form is closed: both a call and a wait
    // on the variable are misuse and throw, they do not return a blank.
    EXPECT_THROW(f.call("nOne", {}), MisuseError);
    EXPECT_THROW(f.waitFor(), MisuseError);
}

// A command-line caller runs no event of its own around the call.
TEST(CustomMethods, AMethodThatClosesItsFormOutsideAnyEvent) {
    struct Closer : Tracked {
        Closer(Form& f, Host& h, bool& gone) : Tracked(gone) {
            f.defineMethod("aClose", Signature{{}, ValueType::String}, [this, &f, &h](auto&) {
                // The method closes the form that owns it and then reads `text`, a member of its
                // own module. That works because the form is kept, and counted as pending, until
                // the method has returned.
                f.close();
                return Value{text + " " + std::to_string(h.pendingForms())};
            });
        }
        std::string text = "closed, pending";
    };
    Fixture fx;
    bool gone = false;
    fx.host.registerModule({"Closer", "", gridLayout("Closer"),
                            [&](Form& f) { return std::make_unique<Closer>(f, fx.host, gone); }});
    FormVar f(fx.host);
    ASSERT_TRUE(f.open("Closer"));
    f.declare("aClose", Signature{{}, ValueType::String});
    // The count read inside the method is 1, and by the next line the module is gone: the form is
    // freed as the call ends, with no input loop needed to do it. The returned text survives
    // because it was built before that.
    EXPECT_EQ(asString(f.call("aClose", {})), "closed, pending 1");
    EXPECT_TRUE(gone);
    EXPECT_EQ(fx.host.pendingForms(), 0u);
    EXPECT_FALSE(f.isOpen());
}

// ---- wait, formReturn and close ----

// The button of `name` hands `result` to formReturn.
std::function<void(Form&)> returnsOnOK(Fixture& fx, Value result) {
    // The fixture is taken by reference and has to outlive the form, while the result is copied
    // into the method. The captured form reference is good for as long as the method can run,
    // since the method is attached to that same form.
    return [&fx, result](Form& f) {
        f.on("btnOK", EventKind::PushButton, [&fx, &f, result](Event&) {
            fx.log.push_back(f.moduleName() + " returns");
            f.formReturn(result);
        });
    };
}

TEST(Wait, ReturnsWhatTheFormHandsToFormReturn) {
    Fixture fx;
    bool gone = false;
    fx.add("Caller");
    fx.add("B", returnsOnOK(fx, Date::fromYMD(1993, 7, 9)), &gone);
    auto caller = fx.host.openForm("Caller");
    // This step blocks in wait(), which runs a nested input loop and takes the next queued steps
    // itself. Hence the click is queued below, before run(), and not after the wait.
    fx.script.call([&] {
        FormVar b(fx.host);
        ASSERT_TRUE(b.open("B"));
        fx.log.push_back("A waits");
        Value r = b.wait();
        fx.log.push_back("A got " + asString(r));
        EXPECT_TRUE(b.isOpen());  // open until closed
        b.close();
    });
    // Both forms have a btnOK. The click is taken up inside the wait, when B is the active form,
    // so it is B's button that is pushed.
    fx.script.click("btnOK");
    fx.script.run();
    EXPECT_EQ(fx.log, (std::vector<std::string>{"A waits", "B returns", "A got 7/9/1993"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(fx.host.activeForm(), caller.get());
}

TEST(Wait, AWaitInsideAWait) {
    Fixture fx;
    fx.add("Caller");
    fx.add("C", returnsOnOK(fx, std::string("C")));
    fx.add("B", [&fx](Form& f) {
        f.on("btnOK", EventKind::PushButton, [&fx, &f](Event&) {
            FormVar c(fx.host);
            ASSERT_TRUE(c.open("C"));
            fx.log.push_back("B waits");
            // The second nested loop: B's button method has not returned while C runs. C's result
            // has to arrive here before B can hand its own to formReturn.
            std::string r = asString(c.wait());
            c.close();
            fx.log.push_back("B returns");
            f.formReturn("B+" + r);
        });
    });
    auto caller = fx.host.openForm("Caller");
    fx.script.call([&] {
        FormVar b(fx.host);
        ASSERT_TRUE(b.open("B"));
        fx.log.push_back("A waits");
        fx.log.push_back("A got " + asString(b.wait()));
        b.close();
    });
    // The steps are queued together but taken by different loops. A's wait takes the first click,
    // which pushes B's button, and the wait inside that method takes the second, which pushes C's.
    // C hands back "C", B makes "B+C" of it and A gets that.
    fx.script.click("btnOK");  // on B
    fx.script.click("btnOK");  // on C
    fx.script.run();
    EXPECT_EQ(fx.log, (std::vector<std::string>{"A waits", "B waits", "C returns", "B returns",
                                                "A got B+C"}));
    EXPECT_EQ(fx.host.forms().size(), 1u);
    EXPECT_TRUE(fx.script.messages.empty());
}

TEST(Wait, TheWindowsCloseCommandGivesTheBlankDate) {
    Fixture fx;
    fx.add("Caller");
    fx.add("B", returnsOnOK(fx, Date::fromYMD(1993, 7, 9)));
    auto caller = fx.host.openForm("Caller");
    // A string to begin with, so that finding a Date afterwards proves that the wait gave a value.
    Value result = std::string("unset");
    fx.script.call([&] {
        FormVar b(fx.host);
        ASSERT_TRUE(b.open("B"));
        result = b.wait();
        // Unlike formReturn, which leaves the form open for the caller to close, the window's
        // close command has closed it already. The close that follows finds nothing to do and is
        // allowed.
        EXPECT_FALSE(b.isOpen());
        b.close();
    });
    fx.script.closeWindow();
    fx.script.run();
    ASSERT_EQ(typeOf(result), ValueType::Date);
    EXPECT_TRUE(asDate(result).isBlank());
    EXPECT_EQ(fx.host.activeForm(), caller.get());
}

// Escape is the window's close command for the form it is pressed in, run after the form's
// methods have seen the key: a method that refuses it keeps the window, and field view is
// left first.
TEST(EscapeKey, ClosesTheFormUnlessAMethodRefusesIt) {
    struct Case {
        const char* what;
        std::function<void(Form&)> install;
        std::vector<std::string> keysBefore;  // keys ahead of the Escape
        bool closes;
    };
    // The cases differ in who sees the Escape before the window does. The six Tabs put the focus
    // on btnOK, to show that the key closes the form from there as well as from a field.
    const Case cases[] = {
        {"no method takes it", {}, {}, true},
        {"after typing in a field", {}, {"A", "B"}, true},
        {"from the button", {}, {"VK_TAB", "VK_TAB", "VK_TAB", "VK_TAB", "VK_TAB", "VK_TAB"}, true},
        {"the form's pre-filter refuses it",
         [](Form& f) {
             // The pre-filter sees the key before the focused field does. Disabling the default
             // there is enough to keep the window, whatever the field itself would have done.
             f.on("", EventKind::KeyPhysical, [](Event& e) {
                 if (e.isPreFilter() && e.vChar() == "VK_ESCAPE") e.disableDefault();
             });
         },
         {},
         false},
        {"the pre-filter refuses other keys only",
         [](Form& f) {
             f.on("", EventKind::KeyPhysical, [](Event& e) {
                 if (e.isPreFilter() && e.vChar() != "VK_ESCAPE") e.disableDefault();
             });
         },
         {},
         true},
        {"the field's own method refuses it",
         [](Form& f) {
             // The focus is on fld11 after the open, so this method is the target's own and is
             // reached when no pre-filter has stopped the key.
             f.on("fld11", EventKind::KeyPhysical, [](Event& e) {
                 if (e.vChar() == "VK_ESCAPE") e.disableDefault();
             });
         },
         {},
         false},
        {"in field view it leaves field view", {}, {"VK_F2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.add("Caller");
        fx.add("B", c.install);
        auto caller = fx.host.openForm("Caller");
        Value result = std::string("unset");
        bool waited = false;
        fx.script.call([&] {
            FormVar b(fx.host);
            ASSERT_TRUE(b.open("B"));
            result = b.wait();
            waited = true;
            b.close();
        });
        for (const std::string& k : c.keysBefore) fx.script.key(k);
        fx.script.key("VK_ESCAPE");
        // What the Escape left: the active form, field view, whether the wait has ended.
        std::string activeAfter;
        // `inView` starts true so that the check for false also proves that the step below ran and
        // took its reading.
        bool inView = true, waitedAtEscape = false;
        // Queued right behind the Escape, so it reads the state that key left. If the form closed,
        // the wait has ended and `waited` is set before this runs. If it stayed, this step runs
        // inside the wait, where `waited` is still false.
        fx.script.call([&] {
            Form* a = fx.host.activeForm();
            activeAfter = a ? a->moduleName() : "";
            inView = a && a->fieldView();
            waitedAtEscape = waited;
        });
        // A window that stayed is closed by its close command.
        if (!c.closes) fx.script.closeWindow();
        fx.script.run();
        EXPECT_EQ(activeAfter, c.closes ? "Caller" : "B");
        EXPECT_EQ(waitedAtEscape, c.closes);
        EXPECT_FALSE(inView);
        // Neither closing, nor refusing the key, nor leaving field view counts as a key that could
        // not be used, so no case beeps.
        EXPECT_EQ(fx.script.beeps, 0);
        ASSERT_TRUE(waited);
        ASSERT_EQ(typeOf(result), ValueType::Date);
        EXPECT_TRUE(asDate(result).isBlank());
        EXPECT_EQ(fx.host.activeForm(), caller.get());
        EXPECT_EQ(fx.host.forms().size(), 1u);
    }
}

// Escape in the only form closes it: nothing is left open.
TEST(EscapeKey, ClosesTheLastForm) {
    Fixture fx;
    fx.add("Only");
    auto only = fx.host.openForm("Only");
    fx.script.key("VK_ESCAPE");
    fx.script.run();
    // `only` keeps the object alive after the host has let it go, so its state can still be read.
    EXPECT_TRUE(only->isClosed());
    EXPECT_EQ(fx.host.activeForm(), nullptr);
    EXPECT_EQ(fx.host.pendingForms(), 0u);
}

// Input that ends while a caller waits is an expected end: a value saying why, the blank date
// for the forms, and no message box.
TEST(Wait, InputEndingWhileACallerWaitsIsAValueThatSaysWhy) {
    struct Case {
        const char* name;
        InputEndInfo end;  // queued with endInput; None: the script runs out
        InputEnd why;
        int signal;
    };
    // The first case leaves the end at None, so nothing is queued and the script simply has no
    // more input, which is reported as Closed. The others queue an explicit end, whose reason,
    // detail and signal have to come back unchanged.
    const Case cases[] = {
        {"the script runs out", {}, InputEnd::Closed, 0},
        {"the display went away",
         {InputEnd::DisplayLost, "the display :9 went away", 0},
         InputEnd::DisplayLost,
         0},
        {"SIGTERM", {InputEnd::Interrupted, "", 15}, InputEnd::Interrupted, 15},
        {"the deadline", {InputEnd::TimedOut, "", 0}, InputEnd::TimedOut, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        fx.add("Caller");
        fx.add("B");
        auto caller = fx.host.openForm("Caller");
        WaitResult r;
        Value forms = std::string("untouched");
        fx.script.call([&] {
            FormVar b(fx.host);
            ASSERT_TRUE(b.open("B"));
            // waitFor returns the reason along with the value, where wait returns the value alone.
            // A caller that has to tell a blank answer from ended input needs this one.
            r = b.waitFor();
            // Ended input does not close the form the caller waited on: it is still open and the
            // caller closes it.
            EXPECT_TRUE(b.isOpen());
            b.close();
        });
        if (c.end.why != InputEnd::None) fx.script.endInput(c.end);
        fx.script.run();
        EXPECT_EQ(r.end, WaitResult::End::InputEnded);
        EXPECT_EQ(r.input.why, c.why);
        EXPECT_EQ(r.input.detail, c.end.detail);
        EXPECT_EQ(r.input.signal, c.signal);
        EXPECT_TRUE(asDate(r.value).isBlank());
        EXPECT_TRUE(fx.script.messages.empty());
        EXPECT_EQ(fx.host.activeForm(), caller.get());
    }
}

// The host's main loop says how it ended: no form left, or input ended and why.
TEST(Run, EndsWithNoFormLeftOrWithTheReasonInputEnded) {
    {
        Fixture fx;
        fx.add("A");
        fx.host.openForm("A");
        fx.script.closeWindow();
        fx.script.key("X");  // left queued: no form takes it
        // None stands for an ordinary end, with the last form closed. The loop stops there and
        // does not drain the queue, so the key behind the close command is still pending.
        EXPECT_EQ(fx.host.run().why, InputEnd::None);
        EXPECT_TRUE(fx.script.pending());
    }
    {
        Fixture fx;
        fx.add("A");
        fx.host.openForm("A");
        fx.script.key("X");
        fx.script.endInput({InputEnd::DisplayLost, "the display :3 went away", 0});
        InputEndInfo end = fx.host.run();
        EXPECT_EQ(end.why, InputEnd::DisplayLost);
        EXPECT_EQ(end.detail, "the display :3 went away");
        // When input ends the loop returns with the form still open, unlike the case above, where
        // the loop ended because the form was gone.
        EXPECT_NE(fx.host.activeForm(), nullptr);
    }
}

// A stop that is due ends the wait before the next input, whatever is still queued.
TEST(Wait, AStopRequestEndsTheWaitBeforeQueuedInput) {
    Fixture fx;
    StopRequest stop;
    // The script keeps the address of `stop`, so a later change of its signal is seen without
    // setting it again.
    fx.script.setStop(&stop);
    fx.add("B", returnsOnOK(fx, Date::fromYMD(1993, 7, 9)));
    FormVar b(fx.host);
    ASSERT_TRUE(b.open("B"));
    // Runs inside the wait as an ordinary step. The stop is looked at before the next step is
    // taken, so the click queued behind this one stays in the queue.
    fx.script.call([&] { stop.signal = 2; });
    fx.script.click("btnOK");
    WaitResult r = b.waitFor();
    EXPECT_EQ(r.end, WaitResult::End::InputEnded);
    EXPECT_EQ(r.input.why, InputEnd::Interrupted);
    EXPECT_EQ(r.input.signal, 2);
    EXPECT_TRUE(fx.log.empty());  // the button was never pressed
    // Ending a wait by a stop neither closes the form nor loses input, so the same variable can
    // wait again, and the click left in the queue now gives the date.
    stop.signal = 0;
    r = b.waitFor();  // the stop withdrawn, the queued click runs
    EXPECT_EQ(r.end, WaitResult::End::Returned);
    EXPECT_EQ(asDate(r.value), Date::fromYMD(1993, 7, 9));
}

// A programmer's misuse inside a method is not shown to the user as a run-time error: it
// leaves the input loop for the program, with held updates let go.
TEST(Wait, AMisuseInsideAMethodReachesTheProgram) {
    Fixture fx;
    fx.add("Plain", [&fx](Form& f) {
        f.on("", EventKind::KeyPhysical, [&fx, &f](Event&) {
            // The hold is taken just before the failing line, so the method itself never releases
            // it. Whatever carries the exception out has to do so.
            fx.host.delayScreenUpdates(true);
            f.attach("noSuchObject");
        });
    });
    auto form = fx.host.openForm("Plain");
    fx.script.key("X");
    // The attach to an unknown name throws MisuseError, which run() lets through. A HostError
    // thrown by a method is caught instead and shown as a message box, as the ScreenUpdates tests
    // check.
    EXPECT_THROW(fx.script.run(), MisuseError);
    EXPECT_FALSE(fx.host.screenHeld());
    EXPECT_TRUE(fx.script.messages.empty());
}

TEST(Close, AMethodThatClosesItsOwnFormEndsTheRouting) {
    Fixture fx;
    bool gone = false;
    fx.add(
        "Self",
        [&fx](Form& f) {
            // With the focus on fld11 this runs first, as the pre-filter, and closes the form
            // there. The key must then go no further: neither to the field's own method nor on to
            // the menu action that Alt makes of it.
            f.on("", EventKind::KeyPhysical, [&fx, &f](Event&) {
                f.close();
                fx.log.push_back("closed, pending " + std::to_string(fx.host.pendingForms()));
            });
            f.on("fld11", EventKind::KeyPhysical,
                 [&fx](Event&) { fx.log.push_back("target ran"); });
            f.on("", EventKind::MenuAction, [&fx](Event&) { fx.log.push_back("menu key ran"); });
        },
        &gone);
    // Kept as a weak pointer so that the test does not hold the form alive. With a shared one the
    // check for expiry could not succeed.
    std::weak_ptr<Form> weak = fx.host.openForm("Self");
    fx.script.key("X", kAlt);
    fx.script.key("Y");
    fx.script.run();
    // One entry for two keys: the first ended its routing at the close, and the second found no
    // form to go to and passed without a beep or a message.
    EXPECT_EQ(fx.log, (std::vector<std::string>{"closed, pending 1"}));
    EXPECT_EQ(fx.host.pendingForms(), 0u);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(fx.script.beeps, 0);
    EXPECT_TRUE(fx.script.messages.empty());
}

// ---- the backend's view ----

TEST(BackendView, TheHostConnectsItsBackendForItsWholeLife) {
    ScriptBackend script;
    EXPECT_EQ(script.host(), nullptr);
    {
        // The inner scope ends the host's life before the script's, so the check after it can see
        // that the host's destructor took it off the backend.
        Host host(script);
        ASSERT_EQ(script.host(), static_cast<HostView*>(&host));
        // A second host on a backend already serving one is a programmer's mistake.
        EXPECT_THROW(Host other(script), MisuseError);
        // The refused second host must not have replaced or cleared the first one's connection on
        // its way out.
        EXPECT_EQ(script.host(), static_cast<HostView*>(&host));
        host.registerModule({"Plain", "", gridLayout("Plain"),
                             [](Form&) { return std::make_unique<FormModule>(); }});
        script.type("ab");  // reaches the form with no step but building the host
        auto form = host.openForm("Plain");
        script.run();
        EXPECT_EQ(form->attach("fld11").value(), "ab");
        EXPECT_EQ(script.host()->activeForm(), form.get());
    }
    EXPECT_EQ(script.host(), nullptr);
}

// ---- lifetimes ----

// A method of Caller that opens and closes `count` Plain forms, noting at the end of each close
// how many of the forms it opened are still alive and how many wait to be freed.
struct OpenCloseMany : FormModule {
    OpenCloseMany(Form& f, Host& h) {
        f.defineMethod("aOpenMany", Signature{{ValueType::Integer}, ValueType::Void},
                       [this, &h](const std::vector<Value>& args) {
                           // Integer arguments travel as long long. The call has checked the type
                           // against the declaration by now, so the get does not throw.
                           const auto count = static_cast<int>(std::get<long long>(args[0]));
                           // Weak pointers, so that the list used to count living forms does not
                           // itself keep them alive.
                           std::vector<std::weak_ptr<Form>> opened;
                           for (int i = 0; i < count; ++i) {
                               FormVar plain(h);
                               // A failed open is passed over and leaves no entry, so it shows up
                               // as a count below the one asked for.
                               if (!plain.open("Plain")) continue;
                               opened.push_back(h.formByTitle("Plain window"));
                               plain.close();
                               int alive = 0;
                               // All the forms opened so far are counted again after each close,
                               // so a form that lingers for one round only is noticed too.
                               for (auto& w : opened) alive += !w.expired();
                               // The highest values are kept, not the last ones. Forms piling up
                               // during the method and freed at its end would leave the last state
                               // clean, and the peak is what this guards.
                               mostAlive = std::max(mostAlive, alive);
                               mostPending = std::max(mostPending, h.pendingForms());
                           }
                           openedCount = static_cast<int>(opened.size());
                           return Value{};
                       });
    }
    int openedCount = 0;
    int mostAlive = 0;
    std::size_t mostPending = 0;
};

TEST(Lifetimes, FormsOpenedAndClosedInsideOneMethodAreFreedAtEachClose) {
    Fixture fx;
    // Points into a module that the Caller form owns, so it may be read only while that form is
    // open. `caller` keeps it open to the end of the test.
    OpenCloseMany* many = nullptr;
    fx.host.registerModule({"Caller", "", gridLayout("Caller"), [&](Form& f) {
                                auto m = std::make_unique<OpenCloseMany>(f, fx.host);
                                // The address is taken before ownership moves out with the return.
                                // It stays right because moving a unique_ptr does not move the
                                // object.
                                many = m.get();
                                return m;
                            }});
    fx.add("Plain");
    FormVar caller(fx.host);
    ASSERT_TRUE(caller.open("Caller"));
    caller.declare("aOpenMany", Signature{{ValueType::Integer}, ValueType::Void});
    // Run as a step of the script, so that the 2000 opens and closes all happen inside one event.
    // Freeing that waited for the event to end would show as 2000 pending forms.
    fx.asMethod([&] { caller.call("aOpenMany", {Value{2000LL}}); });
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->openedCount, 2000);
    // None is alive right after its close, though the method that closed it is still running. The
    // delay applies to a form whose own method is running, and here that is Caller and not the
    // forms being closed.
    EXPECT_EQ(many->mostAlive, 0);
    EXPECT_EQ(many->mostPending, 0u);
    EXPECT_EQ(fx.host.forms().size(), 1u);
}

TEST(Lifetimes, AFormVariableClosesTheFormItOpenedWhenItGoes) {
    Fixture fx;
    bool gone = false;
    fx.add("Plain", {}, &gone);
    std::weak_ptr<Form> weak;
    {
        FormVar v(fx.host);
        ASSERT_TRUE(v.open("Plain"));
        // The shared pointer returned here is gone at the end of the statement, so `weak` adds no
        // owner and can show when the form is freed.
        weak = fx.host.formByTitle("Plain window");
        {
            // Bound by title only: its going leaves the form open.
            FormVar attached(fx.host);
            ASSERT_TRUE(attached.attach("Plain window"));
        }
        EXPECT_TRUE(v.isOpen());
        EXPECT_FALSE(gone);
    }
    // The variable that opened the form closed it as it went out of scope, without an explicit
    // close, and the form was freed at once since none of its methods was running.
    EXPECT_TRUE(gone);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(fx.host.forms().empty());
}

// A method that closes its own form goes on to its end with the form's objects still there;
// the form goes when the method returns.
TEST(Lifetimes, AMethodThatClosesItsFormRunsToItsEnd) {
    Fixture fx;
    bool gone = false;
    std::size_t pendingInside = 0;
    fx.add(
        "Self",
        [&](Form& f) {
            f.on("btnOK", EventKind::PushButton, [&](Event& e) {
                f.close();
                // Read inside the method, where it has to be 1: the form is closed but waits to be
                // freed. After the run the count is back at 0.
                pendingInside = fx.host.pendingForms();
                // Uses the closed form on purpose: its objects must still be found and keep a
                // value that is set, and the event's target must still have its name.
                f.attach("fld11").setValue("after close");
                fx.log.push_back(f.attach("fld11").value() + " " + e.getTarget()->name());
            });
        },
        &gone);
    std::weak_ptr<Form> weak = fx.host.openForm("Self");
    fx.script.click("btnOK");
    fx.script.run();
    EXPECT_EQ(fx.log, (std::vector<std::string>{"after close btnOK"}));
    EXPECT_EQ(pendingInside, 1u);
    EXPECT_EQ(fx.host.pendingForms(), 0u);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(weak.expired());
}

// The pointer's hover and capture name nothing of a form that closed, and later pointer input
// goes to the form that is left.
TEST(Lifetimes, HoverAndCaptureForgetAClosedForm) {
    Fixture fx;
    fx.add("Under");
    fx.add("Over", [&fx](Form& f) {
        f.on("fld11", EventKind::MouseExit, [&fx](Event&) { fx.log.push_back("exit"); });
    });
    auto under = fx.host.openForm("Under");
    std::weak_ptr<Form> over = fx.host.openForm("Over");
    fx.script.pointTo("fld11");
    // A press without a release: it leaves btnOK holding the pointer, so that both the hover and
    // the capture name objects of the form about to be closed.
    fx.script.press("btnOK");
    fx.script.run();
    ASSERT_NE(fx.host.captured(), nullptr);
    ASSERT_NE(fx.host.hovered(), nullptr);
    EXPECT_EQ(fx.host.hovered()->form(), over.lock().get());
    // The pointer from lock() lasts to the end of that statement only. It has to be gone for the
    // expiry check below to mean anything.
    fx.asMethod([&] { over.lock()->close(); });
    EXPECT_TRUE(over.expired());
    EXPECT_EQ(fx.host.hovered(), nullptr);
    EXPECT_EQ(fx.host.captured(), nullptr);
    // The release and moves that follow reach the form underneath only.
    fx.script.release("btnOK");
    fx.script.pointTo("fld12");
    fx.script.run();
    ASSERT_NE(fx.host.hovered(), nullptr);
    EXPECT_EQ(fx.host.hovered()->form(), under.get());
    EXPECT_EQ(fx.host.hovered()->name(), "fld12");
    EXPECT_EQ(fx.host.captured(), nullptr);
    // Both forms have a btnOK, so the late release lands on a button of the same name that was
    // never pressed. It must not be left looking held down.
    EXPECT_FALSE(under->attach("btnOK").pressed());
}

// ---- services ----

TEST(ScreenUpdates, HoldsNestAndAFailingMethodLetsThemGo) {
    Fixture fx;
    fx.add("Plain", [&fx](Form& f) {
        f.on("", EventKind::KeyPhysical, [&fx, &f](Event& e) {
            if (e.vChar() != "X") return;
            // Two holds and no release before the throw: letting go of a single level after the
            // failure would leave the screen held.
            fx.host.delayScreenUpdates(true);
            fx.host.delayScreenUpdates(true);
            f.attach("fld13").setValue(std::string("half"));
            throw HostError("failed half way");
        });
    });
    auto form = fx.host.openForm("Plain");
    Object& fld = form->attach("fld12");

    // Runs with nothing queued, so that the backend draws the opened form. The frames checked
    // below start from this one.
    fx.script.run();
    const std::string before = fx.script.screenText();
    auto shows = [&fx](const std::string& what) {
        return fx.script.frames.back().find(what) != std::string::npos;
    };
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(fx.script.frames.empty());
    EXPECT_EQ(fx.script.frames.back(), before);

    fx.host.delayScreenUpdates(true);
    fx.host.delayScreenUpdates(true);
    fld.setValue(std::string("changed"));
    // Two holds and one release leave one hold, so the changed value must still not be drawn. The
    // release further down brings the count to zero and the value appears.
    fx.host.delayScreenUpdates(false);
    EXPECT_TRUE(fx.host.screenHeld());
    fx.script.run();  // the backend waits for input: nothing held is drawn
    EXPECT_EQ(fx.script.frames.back(), before);
    fx.host.delayScreenUpdates(false);
    EXPECT_FALSE(fx.host.screenHeld());
    fx.script.run();
    EXPECT_TRUE(shows("fld12=changed"));
    fx.host.delayScreenUpdates(false);  // one release too many changes nothing
    EXPECT_FALSE(fx.host.screenHeld());
    // Checks that the surplus release did not upset the count: a plain change is drawn at the next
    // run, with no hold in the way.
    fld.setValue(std::string("again"));
    fx.script.run();
    EXPECT_TRUE(shows("fld12=again"));

    fx.script.key("X");
    fx.script.run();
    EXPECT_FALSE(fx.host.screenHeld());
    EXPECT_EQ(fx.script.messages,
              (std::vector<MessageRecord>{{MsgKind::Stop, "Error", "failed half way"}}));
    // The value set before the throw is not taken back. Only the hold is undone, so the
    // half-finished state becomes visible.
    EXPECT_EQ(form->attach("fld13").value(), "half");
    EXPECT_TRUE(shows("fld13=half"));
    fld.setValue(std::string("shown at once"));
    fx.script.run();
    EXPECT_TRUE(shows("fld12=shown at once"));
}

TEST(EditMode, FailsWhenTheBackendRefusesIt) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failEditMode" : "normal");
        Fixture fx;
        fx.add("Plain");
        fx.script.failEditMode = fail;
        auto form = fx.host.openForm("Plain");
        // The result of edit() and the form's mode have to agree: a refusal by the backend returns
        // false and leaves the form out of edit mode.
        EXPECT_EQ(form->edit(), !fail);
        EXPECT_EQ(form->editMode(), !fail);
    }
}

// ---- fields ----

TEST(FieldEditing, TypingBackspaceDeleteAndFieldView) {
    struct Step {
        const char* what;
        std::function<void(ScriptBackend&)> keys;
        const char* value;
        std::size_t caret;  // checked in field view only
        bool fieldView;
    };
    // The steps run on one form and each starts from the value, caret and mode the one before
    // left, so a step put in, taken out or moved changes what the later ones expect. Outside field
    // view the caret given is a filler.
    const Step steps[] = {
        {"typing replaces the value selected on arrival", [](auto& s) { s.type("ab"); }, "ab", 0,
         false},
        {"then adds at the end", [](auto& s) { s.type("c/D"); }, "abc/D", 0, false},
        {"Backspace takes the last character", [](auto& s) { s.key("VK_BACK"); }, "abc/", 0, false},
        {"F2 enters field view with the caret at the end", [](auto& s) { s.key("VK_F2"); }, "abc/",
         4, true},
        {"Left moves the caret",
         [](auto& s) {
             // The caret starts at 4, the end of "abc/", and two steps bring it to 2. The X typed
             // next goes in between "b" and "c" and leaves the caret at 3.
             s.key("VK_LEFT");
             s.key("VK_LEFT");
         },
         "abc/", 2, true},
        {"typing inserts at the caret", [](auto& s) { s.type("X"); }, "abXc/", 3, true},
        {"Backspace takes the character before the caret", [](auto& s) { s.key("VK_BACK"); },
         "abc/", 2, true},
        {"Delete takes the character after it", [](auto& s) { s.key("VK_DELETE"); }, "ab/", 2,
         true},
        {"Home, then Delete",
         [](auto& s) {
             s.key("VK_HOME");
             s.key("VK_DELETE");
         },
         "b/", 0, true},
        {"Backspace at the start does nothing", [](auto& s) { s.key("VK_BACK"); }, "b/", 0, true},
        {"Right stops at the end",
         [](auto& s) {
             s.key("VK_END");
             s.key("VK_RIGHT");
         },
         "b/", 2, true},
        {"Delete at the end does nothing", [](auto& s) { s.key("VK_DELETE"); }, "b/", 2, true},
        {"Escape leaves field view", [](auto& s) { s.key("VK_ESCAPE"); }, "b/", 0, false},
        {"a double click enters it", [](auto& s) { s.doubleClick("fld11"); }, "b/", 2, true},
        {"F2 leaves it", [](auto& s) { s.key("VK_F2"); }, "b/", 0, false},
        {"Delete outside field view clears the field", [](auto& s) { s.key("VK_DELETE"); }, "", 0,
         false},
        {"keys that type nothing change nothing",
         [](auto& s) {
             s.key("VK_F5");
             s.key("A", kCtrl);
         },
         "", 0, false},
        {"arriving again selects: Backspace clears",
         [](auto& s) {
             // Going away and back is what selects the value. Without the two Tabs, Backspace
             // would take the "z" alone and leave "xy".
             s.type("xyz");
             s.key("VK_TAB");
             s.key("VK_TAB", kShift);
             s.key("VK_BACK");
         },
         "", 0, false},
        {"a character past ASCII goes in as UTF-8",
         [](auto& s) {
             s.key("VK_PACKET", {}, 0xE9);  // é
             s.type("x");
         },
         "\xc3\xa9x", 0, false},
        {"the caret steps over it whole",
         [](auto& s) {
             // The text is three bytes, two for the é and one for the x. From the end at 3 the
             // caret goes to 2, then over the whole é to 0, and Right brings it back to 2. It must
             // not stop at 1, inside the character.
             s.key("VK_F2");
             s.key("VK_LEFT");
             s.key("VK_LEFT");
             s.key("VK_RIGHT");
         },
         "\xc3\xa9x", 2, true},
        {"Backspace takes it whole", [](auto& s) { s.key("VK_BACK"); }, "x", 0, true},
        {"so does Delete",
         [](auto& s) {
             // The character takes three bytes in UTF-8, so the caret goes from 0 to 3 and Left
             // has to bring it back to 0. Delete then removes all three bytes and leaves "x".
             s.key("VK_PACKET", {}, 0x80);  // the euro sign
             s.key("VK_LEFT");
             s.key("VK_DELETE");
         },
         "x", 0, true},
        {"a four-byte character pasted before it",
         [](auto& s) {
             // Four bytes in UTF-8: the paste at caret 0 leaves the caret at 4, in front of the x.
             // Left in the next step has to go back the whole way to 0.
             s.setClipboard("\xf0\x9f\x98\x80");
             s.key("V", kCtrl);
         },
         "\xf0\x9f\x98\x80x", 4, true},
        {"the caret steps back over it whole", [](auto& s) { s.key("VK_LEFT"); },
         "\xf0\x9f\x98\x80x", 0, true},
        {"and Backspace takes it whole",
         [](auto& s) {
             s.key("VK_RIGHT");
             s.key("VK_BACK");
         },
         "x", 0, true},
    };
    Fixture fx;
    fx.add("Plain", [](Form& f) {
        // Sets a value during the open, before the focus arrives. The first step depends on it:
        // arriving selects "old", so the first character typed replaces it instead of adding to
        // it.
        f.on("fld11", EventKind::Open,
             [&f](Event&) { f.attach("fld11").setValue(std::string("old")); });
    });
    auto form = fx.host.openForm("Plain");
    Object& fld = form->attach("fld11");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.keys(fx.script);
        // Run after each step, so that a failure is reported under the step that caused it and not
        // at the end of the list.
        fx.script.run();
        EXPECT_EQ(form->focus(), &fld);
        EXPECT_EQ(fld.value(), s.value);
        EXPECT_EQ(form->fieldView(), s.fieldView);
        if (s.fieldView) {
            EXPECT_EQ(fx.host.fieldState(fld).caret, s.caret);
        }
    }
}

// In field view Left, Home and Right at the ends of the text keep the focus where it is: the
// caret is there already, the key moves to no neighbour (fld12 has fld11 on its left, fld13 on
// its right).
TEST(FieldEditing, CaretKeysAtTheEndsOfFieldViewStayInTheField) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        std::size_t caret;
    } cases[] = {
        {"Left at the start", {"VK_HOME", "VK_LEFT"}, 0},
        {"Home at the start", {"VK_HOME", "VK_HOME"}, 0},
        {"Right at the end", {"VK_END", "VK_RIGHT"}, 2},
        {"End at the end", {"VK_END", "VK_END"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.add("Plain");
        auto form = fx.host.openForm("Plain");
        Object& fld = form->attach("fld12");
        // Starts from the middle field of the row, because it has a neighbour on both sides. On
        // fld11 a Left that wrongly moved the focus would find nothing there and the test would
        // not notice.
        ASSERT_TRUE(form->moveTo(fld));
        fx.script.type("ab");
        fx.script.key("VK_F2");
        for (const char* k : c.keys) fx.script.key(k);
        fx.script.run();
        EXPECT_EQ(form->focus(), &fld);
        EXPECT_TRUE(form->fieldView());
        EXPECT_EQ(fx.host.fieldState(fld).caret, c.caret);
        EXPECT_EQ(fld.value(), "ab");
    }
}

TEST(FieldEditing, TextIsCutAtTheFieldsLimit) {
    Fixture fx;
    fx.add("Plain");
    auto form = fx.host.openForm("Plain");
    // 300 characters are typed and 255 are kept. The rest is dropped without an error.
    fx.script.type(std::string(300, '7'));
    fx.script.run();
    EXPECT_EQ(form->attach("fld11").value(), std::string(255, '7'));
}

TEST(MenuCommands, CutCopyPasteAndDelete) {
    // Selected means the whole value, as after arriving at the field. AtEnd is the state right
    // after typing, with nothing selected. CaretAt1 and BSelected are in field view, the caret
    // between "a" and "b", or the range from 1 to 2 selected.
    enum State { Selected, AtEnd, CaretAt1, BSelected };
    struct Case {
        const char* what;
        State state;
        const char* clipboardBefore;
        std::function<void(ScriptBackend&)> command;
        const char* value;
        const char* clipboard;
    };
    auto menu = [](int id) { return [id](ScriptBackend& s) { s.menu(id); }; };
    auto key = [](const char* vk, Mods m) { return [vk, m](ScriptBackend& s) { s.key(vk, m); }; };
    // The cases keep pointers into these two strings, so both have to stay alive and unchanged for
    // as long as the cases are used.
    const std::string longText(300, 'q'), cutText(255, 'q');
    // With no part selected, copy, cut and delete take the whole value, even when nothing is
    // marked as selected. The clipboard starts as "zz" in those cases, so a command that must not
    // write to it, such as Delete, is caught if it does.
    const Case cases[] = {
        {"Copy", AtEnd, "zz", menu(MenuEditCopy), "abc", "abc"},
        {"Cut", AtEnd, "zz", menu(MenuEditCut), "", "abc"},
        {"Delete", AtEnd, "zz", menu(MenuEditDelete), "", "zz"},
        {"Paste adds at the end", AtEnd, "12", menu(MenuEditPaste), "abc12", "12"},
        {"Paste replaces the selection", Selected, "12", menu(MenuEditPaste), "12", "12"},
        {"Paste in field view inserts at the caret", CaretAt1, "12", menu(MenuEditPaste), "a12bc",
         "12"},
        {"Paste drops control characters", AtEnd, "1\t2\n3\x7f", menu(MenuEditPaste), "abc123",
         "1\t2\n3\x7f"},
        {"Paste stops at the field's limit", Selected, longText.c_str(), menu(MenuEditPaste),
         cutText.c_str(), longText.c_str()},
        {"Ctrl+C copies", AtEnd, "zz", key("C", kCtrl), "abc", "abc"},
        {"Ctrl+Insert copies", AtEnd, "zz", key("VK_INSERT", kCtrl), "abc", "abc"},
        {"Ctrl+X cuts", AtEnd, "zz", key("X", kCtrl), "", "abc"},
        {"Shift+Delete cuts", AtEnd, "zz", key("VK_DELETE", kShift), "", "abc"},
        {"Ctrl+V pastes", AtEnd, "12", key("V", kCtrl), "abc12", "12"},
        {"Shift+Insert pastes", CaretAt1, "12", key("VK_INSERT", kShift), "a12bc", "12"},
        // A part selected in field view is what they take and what a paste replaces.
        {"Copy takes the part", BSelected, "zz", menu(MenuEditCopy), "abc", "b"},
        {"Cut takes the part", BSelected, "zz", menu(MenuEditCut), "ac", "b"},
        {"Delete takes the part", BSelected, "zz", menu(MenuEditDelete), "ac", "zz"},
        {"Paste replaces the part", BSelected, "12", menu(MenuEditPaste), "a12c", "12"},
        {"Shift+Delete cuts the part", BSelected, "zz", key("VK_DELETE", kShift), "ac", "b"},
        {"Ctrl+C copies the part", BSelected, "zz", key("C", kCtrl), "abc", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.add("Plain");
        auto form = fx.host.openForm("Plain");
        Object& fld = form->attach("fld11");
        fx.script.setClipboard(c.clipboardBefore);
        fx.script.type("abc");
        if (c.state == Selected) {  // leave and come back: the value is selected
            fx.script.key("VK_TAB");
            fx.script.key("VK_TAB", kShift);
        }
        if (c.state == CaretAt1 || c.state == BSelected) {
            fx.script.key("VK_F2");
            fx.script.key("VK_HOME");
            fx.script.key("VK_RIGHT");
        }
        // From caret 1 this extends the selection over "b" alone, which gives the range the last
        // group of cases works on.
        if (c.state == BSelected) fx.script.key("VK_RIGHT", kShift);
        c.command(fx.script);
        fx.script.run();
        EXPECT_EQ(fld.value(), c.value);
        EXPECT_EQ(fx.script.clipboard(), c.clipboard);
    }
}

// Copy leaves the value in place but ends its selection: the screen must show that at once,
// for the next key then adds to the value rather than replacing it.
TEST(MenuCommands, CopyEndsTheSelectionOnScreen) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+C" : "Edit menu Copy");
        Fixture fx;
        fx.add("Plain");
        auto form = fx.host.openForm("Plain");
        fx.script.type("abc");
        fx.script.key("VK_TAB");
        fx.script.key("VK_TAB", kShift);  // back on fld11: its value is selected
        fx.script.run();
        const std::string before = fx.script.screenText();
        // The screen text marks the focused field with "*" and a wholly selected value with
        // "|selected". This makes sure that the selection was on screen before the copy.
        EXPECT_NE(before.find("fld11*=abc|selected"), std::string::npos) << before;
        if (byKey)
            fx.script.key("C", kCtrl);
        else
            fx.script.menu(MenuEditCopy);
        fx.script.run();
        // Looks at the last frame drawn and not at the current state: a copy that ended the
        // selection without asking for a repaint would leave the old frame here.
        EXPECT_NE(fx.script.frames.back(), before);
        EXPECT_NE(fx.script.frames.back().find("fld11*=abc "), std::string::npos)
            << fx.script.frames.back();
        fx.script.type("d");
        fx.script.run();
        // "abcd" shows that the selection has really ended. Had it still been there, the "d" would
        // have replaced the value.
        EXPECT_EQ(form->attach("fld11").value(), "abcd");
    }
}

// A message box raised by a press takes the pointer: the button pressed is let go of (it no
// longer looks held down), and its release after the box pushes nothing.
TEST(MessageBoxes, APressHeldWhenABoxOpensIsLetGo) {
    Fixture fx;
    int pushes = 0;
    fx.add("Plain", [&fx, &pushes](Form& f) {
        // The box opens while the press is still being handled, so the button is held down and has
        // the pointer at that moment.
        f.on("btnOK", EventKind::MouseDown, [&fx](Event&) { fx.host.msgStop("Stop", "pressed"); });
        f.on("btnOK", EventKind::PushButton, [&pushes](Event&) { ++pushes; });
    });
    auto form = fx.host.openForm("Plain");
    fx.script.press("btnOK");
    // Queued between the press and the release, to see that the button is let go when the box
    // opens and not later by the release.
    fx.script.call([&] {
        EXPECT_FALSE(form->attach("btnOK").pressed());
        EXPECT_EQ(fx.host.captured(), nullptr);
    });
    fx.script.release("btnOK");
    fx.script.run();
    EXPECT_EQ(fx.script.messages, (std::vector<MessageRecord>{{MsgKind::Stop, "Stop", "pressed"}}));
    EXPECT_FALSE(form->attach("btnOK").pressed());
    EXPECT_EQ(pushes, 0);
    // Without a box the same click pushes it.
    fx.script.dismissBoxes = true;
    // Attaching again replaces the method that raised the box, so the click below is an ordinary
    // press and release and pushes the button once.
    form->on("btnOK", EventKind::MouseDown, [](Event&) {});
    fx.script.click("btnOK");
    fx.script.run();
    EXPECT_EQ(pushes, 1);
}

// The change stream tells what happened where, in order: a form opening with its focus, a
// typed character, a Tab, the status line, a second form over it and its close.
TEST(ChangeStream, TellsWhatChangedWhereInOrder) {
    Fixture fx;
    fx.add("Plain");
    fx.add("Other");
    ChangeLog log;
    // The host is given the address of `log`, which is declared after the fixture and so is
    // destroyed before it. It has to be taken off again before the test ends.
    fx.host.addListener(&log);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> told;
    };
    // Held outside the steps so that both forms can still be asked for their ids after the last
    // step has closed one of them.
    std::shared_ptr<Form> plain, other;
    const Step steps[] = {
        {"open",
         [&] { plain = fx.host.openForm("Plain"); },
         {"FormOpened -", "ActiveForm -", "FocusMoved fld11 from -"}},
        {"type",
         [&] {
             fx.script.type("a");
             fx.script.run();
         },
         {"Value fld11", "Caret fld11"}},
        {"tab",
         [&] {
             // The Tab tells one change only: the focus move covers the caret, and no separate
             // line for it is expected. Typing a character tells both the value and the caret.
             fx.script.key("VK_TAB");
             fx.script.run();
         },
         {"FocusMoved fld12 from fld11"}},
        {"status", [&] { fx.host.message("hello"); }, {"Status -"}},
        {"second form",
         [&] { other = fx.host.openForm("Other"); },
         {"FormOpened -", "ActiveForm -", "FocusMoved fld11 from -"}},
        {"close it", [&] { other->close(); }, {"FormClosed -", "ActiveForm -"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Emptied before each step, so the comparison is with what this step told and nothing
        // earlier. After the loop the last step's two entries are still there for the check of the
        // form ids.
        log.lines.clear();
        log.forms.clear();
        s.act();
        EXPECT_EQ(log.lines, s.told);
    }
    // The close told the closed form, then the one that is active again.
    EXPECT_EQ(std::vector<std::uint64_t>(log.forms.end() - 2, log.forms.end()),
              (std::vector<std::uint64_t>{other->id(), plain->id()}));
    // Taken off, a listener hears no more.
    fx.host.removeListener(&log);
    log.lines.clear();
    fx.host.message("again");
    EXPECT_TRUE(log.lines.empty());
}

// Every visible property of an object, set to something new, is told as one change of its
// kind for that object, and repaints.
TEST(ScreenUpdates, EveryVisiblePropertyRepaintsWhenSet) {
    struct Case {
        const char* what;
        std::function<void(Object&)> set;
        const char* told;
    };
    const Case cases[] = {
        {"rect",
         [](Object& o) {
             o.setRect({1, 2, 3, 4});
         },
         "Look btnOK"},
        {"look",
         [](Object& o) {
             Look l = o.look();
             l.underline = 0;
             o.setLook(l);
         },
         "Look btnOK"},
        {"frame style", [](Object& o) { o.setFrameStyle(FrameStyle::Inside3D); }, "Look btnOK"},
        {"rich text", [](Object& o) { o.setRich({TextLine{}}); }, "Value btnOK"},
        {"picture", [](Object& o) { o.setBitmap("x.bmp", std::make_shared<const Bitmap>()); },
         "Look btnOK"},
        {"format", [](Object& o) { o.setFormat("Windows Short"); }, "Look btnOK"},
        {"pressed", [](Object& o) { o.setPressed(true); }, "Look btnOK"},
        {"visible", [](Object& o) { o.setVisible(false); }, "Visibility btnOK"},
        {"value", [](Object& o) { o.setValue("new"); }, "Value btnOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form for each property, so that one set earlier, such as an object made
        // invisible, cannot affect what the next one tells.
        Fixture fx;
        fx.add("Plain");
        auto form = fx.host.openForm("Plain");
        ChangeLog log;
        fx.host.addListener(&log);
        // Read after the open, which has repaints of its own, so that any rise can come only from
        // the property set below.
        const std::uint64_t serial = fx.host.paintSerial();
        c.set(form->attach("btnOK"));
        // The whole list is compared, so a setter that tells its change twice, or adds one of
        // another kind, fails as well as one that tells nothing.
        EXPECT_EQ(log.lines, std::vector<std::string>{c.told});
        EXPECT_GT(fx.host.paintSerial(), serial);
        fx.host.removeListener(&log);
    }
}

// From a form with no focus (its focused object went), Tab goes to the first shown object of
// the focus order and Shift+Tab to the last; hidden ones are passed over.
TEST(TabKeys, FromNoFocusTheEndsOfTheOrder) {
    struct Case {
        Mods mods;
        std::vector<const char*> hidden;
        const char* to;
    } cases[] = {
        {{}, {}, "fld11"},
        {kShift, {}, "btnOK"},
        {{}, {"fld11", "fld12"}, "fld13"},
        {kShift, {"btnOK"}, "fld23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mods.shift ? "Shift+Tab" : "Tab") + ", " +
                     std::to_string(c.hidden.size()) + " hidden");
        Fixture fx;
        fx.add("Plain");
        auto form = fx.host.openForm("Plain");
        for (const char* h : c.hidden) form->attach(h).setVisible(false);
        // Done after the hiding, because fld11 has the focus and is among the objects hidden.
        // Whatever hiding it did to the focus, the key then starts from none.
        form->setFocus(nullptr);
        fx.script.key("VK_TAB", c.mods);
        fx.script.run();
        ASSERT_NE(form->focus(), nullptr);
        EXPECT_EQ(form->focus()->name(), c.to);
    }
}

TEST(ArrowKeys, MoveToTheNearestFieldInThatDirection) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // By the layout, btnOK at (100, 1200) is the one object below the second row, so Down from
    // fld23 reaches it though it lies far to the left. Up from it goes to fld21, straight above.
    // Where nothing lies in the direction the focus stays, and a row does not wrap into the next.
    const Case cases[] = {
        {"fld11", "VK_RIGHT", "fld12"}, {"fld12", "VK_RIGHT", "fld13"},
        {"fld13", "VK_RIGHT", "fld13"},  // the row ends here
        {"fld21", "VK_LEFT", "fld21"},  {"fld13", "VK_LEFT", "fld12"},
        {"fld12", "VK_DOWN", "fld22"},  {"fld23", "VK_UP", "fld13"},
        {"fld11", "VK_UP", "fld11"},    {"fld23", "VK_DOWN", "btnOK"},
        {"btnOK", "VK_UP", "fld21"},
    };
    Fixture fx;
    fx.add("Plain");
    auto form = fx.host.openForm("Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        // Each case sets its own starting object, so the cases can share one form and do not
        // depend on their order.
        ASSERT_TRUE(form->moveTo(form->attach(c.from)));
        fx.script.key(c.key);
        fx.script.run();
        ASSERT_NE(form->focus(), nullptr);
        EXPECT_EQ(form->focus()->name(), c.to);
    }
}

}  // namespace
