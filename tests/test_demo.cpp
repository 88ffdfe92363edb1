// The demonstration form from end to end: its opening values, the picker opened with its
// defaults, the reports of a chosen date, of Cancel, of a bad default and of a missing picker,
// its hot keys and Edit menu, the picker closed by the host or failing while it opens, many
// calls in a row, and dDaypick called straight from C++.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "demo/ddaypick.h"
#include "host/host.h"
#include "locale_fixture.h"
#include "pinned_today.h"
#include "script_records.h"
#include "temp_folder.h"

namespace daypick::testing {
namespace {

using namespace daypick::host;
namespace fs = std::filesystem;

const std::string kNoDate = "info: Selection / You didn't select a date";
const std::string kSelected = "info: Selection / You selected ";
const std::string kCannotOpen = "info: Cannot Open Window / Unable to open the DAYPICK window: ";

Date D(int m, int d, int y) {
    return Date::fromYMD(y, m, d);
}

// What the picker shows while the caller waits on it.
struct PickerView {
    std::string caption, date, focus, prompt;
    bool credits = true;
    friend bool operator==(const PickerView&, const PickerView&) = default;
};
std::ostream& operator<<(std::ostream& os, const PickerView& v) {
    return os << "{" << v.caption << ", " << v.date << ", " << v.focus << ", '" << v.prompt << "'"
              << (v.credits ? ", credits" : "") << "}";
}

// The view the picker has on d's month with the focus on d's day cell.
PickerView viewOf(Date d, const std::string& prompt) {
    namespace chr = std::chrono;
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    chr::year_month_day first{chr::year{d.year()}, chr::month(d.month()), chr::day{1}};
    const int cell = static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding()) + d.day();
    return {std::string(names[d.month() - 1]) + " " + std::to_string(d.year()), strVal(d),
            "Day" + std::to_string(cell), prompt, false};
}

class DemoTest : public ::testing::Test {
  protected:
    PinnedToday pinnedToday{"2028-02-29"};
    void SetUp() override { host.settings().formPath = {DAYPICK_TEST_FORM_DIR}; }
    void openDemo() { ASSERT_TRUE(demo.open("DaypickDemo")) << host.errorMessage(); }

    Form& form() { return *demo.form(); }
    std::string val(const std::string& n) { return form().attach(n).value(); }
    std::string focus() { return form().focus() ? form().focus()->name() : ""; }

    // Replaces a field's text through the keyboard: its hot key, Delete, then the text.
    void setField(const char* hotKey, const std::string& text) {
        script.key(hotKey, kAlt);
        script.key("VK_DELETE");
        script.type(text);
    }
    // A script step that records the picker's view, if the picker is the active form then.
    void look(std::optional<PickerView>& out) {
        script.call([this, &out] {
            Form* f = host.activeForm();
            if (!f || f->moduleName() != "DAYPICK") return;
            out = PickerView{f->attach("txtMthYr").value(), f->attach("fldDate").value(),
                             f->focus() ? f->focus()->name() : "", f->attach("txtPrompt").value(),
                             f->attach("txtCredits").shown()};
        });
    }
    // The message boxes so far, as "stop: title / text" or "info: title / text".
    std::vector<std::string> boxes() const { return boxesOf(script); }
    // Only the demonstration form is left, and nothing waits for release.
    ::testing::AssertionResult onlyDemoLeft() const {
        if (host.forms().size() != 1 || host.forms().front()->moduleName() != "DaypickDemo")
            return ::testing::AssertionFailure() << host.forms().size() << " forms open";
        if (host.pendingForms() != 0)
            return ::testing::AssertionFailure() << host.pendingForms() << " forms pending";
        return ::testing::AssertionSuccess();
    }

    ScriptBackend script;
    Host host{script};
    FormVar demo{host};
};

TEST_F(DemoTest, OpensWithTodayAndThePrompt) {
    openDemo();
    EXPECT_EQ(form().title(), "Daypick Demonstration 1.02");
    EXPECT_EQ(val("fldDefaultDate"), "2/29/2028");  // the fixture's today
    EXPECT_EQ(val("fldDefaultPrompt"), "Select a date");
    EXPECT_EQ(focus(), "fldDefaultDate");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(host.loadedPlugins(), 1u);  // the picker is bound only when it is called
}

// The demonstration's fields select a part in field view as any field does: Shift+Left over
// the year, typed over; Shift+Home to the start, Delete.
TEST_F(DemoTest, FieldSelectionInTheDemonstrationsFields) {
    openDemo();
    script.key("VK_F2");
    for (int i = 0; i < 4; ++i) script.key("VK_LEFT", kShift);
    script.run();
    EXPECT_EQ(host.fieldState(form().attach("fldDefaultDate")).selection(9),
              std::make_pair(std::size_t{5}, std::size_t{9}));
    script.type("2030");
    script.key("VK_LEFT");
    script.key("VK_HOME", kShift);
    script.key("VK_DELETE");
    script.run();
    EXPECT_EQ(val("fldDefaultDate"), "0");
    EXPECT_EQ(host.fieldState(form().attach("fldDefaultDate")).caret, 0u);
    EXPECT_EQ(focus(), "fldDefaultDate");
}

// The defaults reach the picker (a blank date means today, a blank prompt "Select a date");
// OK at once reports the date the picker opened on.
struct CallCase {
    const char* name;
    const char* date;     // typed into fldDefaultDate; nullptr leaves today there
    const char* prompt;   // typed into fldDefaultPrompt; nullptr leaves it
    const char* opensOn;  // nullptr: today
    const char* shownPrompt;
};

const CallCase kCalls[] = {
    {"Defaults", nullptr, nullptr, nullptr, "Select a date"},
    {"Christmas1994", "12/25/1994", nullptr, "12/25/1994", "Select a date"},
    {"LeapDay", "2/29/2000", "Leap day?", "2/29/2000", "Leap day?"},
    {"EmptiedPrompt", "7/4/1993", "", "7/4/1993", "Select a date"},
    {"EmptiedDate", "", nullptr, nullptr, "Select a date"},
    {"EmptiedBoth", "", "", nullptr, "Select a date"},
};

void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class Call : public DemoTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Call, PickerOpensOnTheDefaultsAndOkReportsTheDate) {
    const CallCase& c = GetParam();
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "btnCal clicked" : "Alt+C");
        openDemo();
        script.messages.clear();
        if (c.date) setField("D", c.date);
        if (c.prompt) setField("P", c.prompt);
        if (byClick)
            script.click("btnCal");
        else
            script.key("C", kAlt);
        std::optional<PickerView> seen;
        look(seen);
        script.key("O", kAlt);
        const Date now = today();
        script.run();
        const Date opensOn = c.opensOn ? dateVal(c.opensOn) : now;
        EXPECT_EQ(seen, viewOf(opensOn, c.shownPrompt));
        EXPECT_EQ(boxes(), std::vector<std::string>{kSelected + strVal(opensOn)});
        EXPECT_EQ(script.beeps, 0);
        EXPECT_TRUE(script.errors.empty());
        EXPECT_TRUE(onlyDemoLeft());
        demo.close();
    }
}

INSTANTIATE_TEST_SUITE_P(DaypickDemo, Call, ::testing::ValuesIn(kCalls),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DemoTest, ChristmasOpensOnTheCellOfThe25th) {
    // December 1994 began on a Thursday: the 25th is in the fifth row's first cell.
    openDemo();
    setField("D", "12/25/1994");
    script.key("C", kAlt);
    std::optional<PickerView> seen;
    look(seen);
    script.key("O", kAlt);
    script.run();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, "December 1994");
    EXPECT_EQ(seen->focus, "Day29");
    EXPECT_EQ(boxes(), std::vector<std::string>{kSelected + "12/25/1994"});
}

// In German the demonstration form shows, reads and reports the German short date, and the
// picker it opens starts the week on Monday: Sunday the 25th ends the fourth row.
TEST_F(DemoTest, GermanDatesAndWeekInTheDemonstration) {
    ThreadLocale loc("de_DE.UTF-8");
    ASSERT_TRUE(loc.ok());
    openDemo();
    EXPECT_EQ(val("fldDefaultDate"), "29.02.2028");  // the fixture's today
    setField("D", "25.12.1994");
    script.key("K", kAlt);
    std::optional<PickerView> seen;
    look(seen);
    script.key("O", kAlt);
    script.run();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, "Dezember 1994");
    EXPECT_EQ(seen->date, "25.12.1994");
    EXPECT_EQ(seen->focus, "Day28");
    EXPECT_EQ(boxes(), std::vector<std::string>{"info: Auswahl / Sie haben gewählt: 25.12.1994"});
    // Month/day/year, which a German would misread, is refused; ISO is taken.
    script.messages.clear();
    setField("D", "3/1/2027");
    script.key("K", kAlt);
    script.run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"stop: Fehler / Ungültiges Datum"});
    EXPECT_TRUE(onlyDemoLeft());
    script.messages.clear();
    setField("D", "2027-01-03");
    script.key("K", kAlt);
    look(seen);
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(seen->caption, "Januar 2027");
    EXPECT_EQ(boxes(), std::vector<std::string>{"info: Auswahl / Sie haben gewählt: 03.01.2027"});
}

// Text that is no date stops before the picker is bound; the user stays in place.
TEST_F(DemoTest, BadDefaultDateOpensNoPicker) {
    for (const char* text :
         {"hello", "13/1/1994", "2/30/1994", "12/25", "1/1/10000", "1/ 1/1994"}) {
        SCOPED_TRACE(text);
        openDemo();
        script.messages.clear();
        setField("D", text);
        script.click("btnCal");
        std::optional<PickerView> seen;
        look(seen);
        script.run();
        EXPECT_EQ(boxes(), std::vector<std::string>{"stop: Error / Bad date"});
        EXPECT_FALSE(seen);
        EXPECT_EQ(host.loadedPlugins(), 1u);
        EXPECT_EQ(val("fldDefaultDate"), text);
        EXPECT_EQ(focus(), "fldDefaultDate");
        EXPECT_TRUE(onlyDemoLeft());
        demo.close();
    }
}

// Every way out of the picker but OK reports that no date was chosen and leaves no form behind.
struct NoDateCase {
    const char* name;
    std::function<void(ScriptBackend&)> leave;
};

const NoDateCase kNoDates[] = {
    {"CancelClicked", [](ScriptBackend& s) { s.click("btnCancel"); }},
    {"AltCTwice", [](ScriptBackend& s) { s.key("C", kAlt); }},
    {"CancelAfterMoves",
     [](ScriptBackend& s) {
         s.key("VK_NEXT");
         s.key("VK_RIGHT");
         s.click("btnCancel");
     }},
    {"WindowClosedByTheHost", [](ScriptBackend& s) { s.closeWindow(); }},
    {"EscapeInADayCell", [](ScriptBackend& s) { s.key("VK_ESCAPE"); }},
    {"EscapeInTheDateField",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.type("3/4/2001");
         s.key("VK_ESCAPE");
     }},
    {"EscapeTwiceInFieldView",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.key("VK_F2");
         s.key("VK_ESCAPE");
         s.key("VK_ESCAPE");
     }},
};

void PrintTo(const NoDateCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDate : public DemoTest, public ::testing::WithParamInterface<NoDateCase> {};

TEST_P(NoDate, ReportsNoSelection) {
    openDemo();
    script.key("C", kAlt);
    std::optional<PickerView> seen;
    look(seen);
    GetParam().leave(script);
    script.run();
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes(), std::vector<std::string>{kNoDate});
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(onlyDemoLeft());
    EXPECT_EQ(host.activeForm(), demo.form());
    EXPECT_EQ(focus(), "fldDefaultDate");
}

INSTANTIATE_TEST_SUITE_P(DaypickDemo, NoDate, ::testing::ValuesIn(kNoDates),
                         [](const auto& i) { return std::string(i.param.name); });

// Escape in the demonstration form closes it, as its window's close command does.
TEST_F(DemoTest, EscapeClosesTheDemonstrationForm) {
    for (const char* hotKey : {"D", "P"}) {
        SCOPED_TRACE(hotKey);
        openDemo();
        script.key(hotKey, kAlt);
        script.key("VK_ESCAPE");
        script.run();
        EXPECT_FALSE(demo.isOpen());
        EXPECT_TRUE(host.forms().empty());
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(script.beeps, 0);
    }
}

// File|Exit while the picker waits closes both forms; the call still ends with its report.
TEST_F(DemoTest, FileExitWhileThePickerWaitsClosesBoth) {
    openDemo();
    script.key("C", kAlt);
    script.menu(MenuFileExit);
    script.run();
    EXPECT_EQ(boxes(), std::vector<std::string>{kNoDate});
    EXPECT_TRUE(host.forms().empty());
    EXPECT_EQ(host.pendingForms(), 0u);
    EXPECT_FALSE(demo.isOpen());
}

// A form path that holds the demonstration form but not the picker.
TEST_F(DemoTest, MissingPickerIsReported) {
    char tmpl[] = "/tmp/daypick-demo-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    for (const char* f : {"DaypickDemo.so", "DaypickDemo.json"})
        fs::copy_file(fs::path(DAYPICK_TEST_FORM_DIR) / f, dir / f);
    host.settings().formPath = {dir.string()};
    openDemo();
    script.click("btnCal");
    script.run();
    const std::string why = host.errorMessage();
    EXPECT_NE(why.find("DAYPICK"), std::string::npos) << why;
    EXPECT_EQ(boxes(), (std::vector<std::string>{kCannotOpen + why, kNoDate}));
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(onlyDemoLeft());
    demo.close();
    fs::remove_all(dir);
}

// The failed open in the user's language: the picker's own box from its catalog, then the
// demonstration form's "Cannot Open Window" and its report from the form's.
struct FailedOpenCase {
    const char* locale;
    const char* calendarKey;  // Alt and the Calendar button's letter
    const char* cannotContinue;
    const char* cannotOpen;  // before the host's reason
    const char* noDate;
    const char* closedItself;  // the host's reason, in the host's catalog
    const char* notFound;      // the host's reason for a missing picker, before the path
};

const FailedOpenCase kFailedOpen[] = {
    {"C", "C", "stop: Cannot Continue! / Unable to edit calendar window", kCannotOpen.c_str(),
     kNoDate.c_str(), "The form DAYPICK closed itself while it opened",
     "The form DAYPICK was not found on the form path ("},
    {"de_DE.UTF-8", "K",
     "stop: Fortfahren nicht möglich! / Das Kalenderfenster kann nicht bearbeitet werden",
     "info: Fenster kann nicht geöffnet werden / Das Fenster DAYPICK kann nicht geöffnet werden: ",
     "info: Auswahl / Sie haben kein Datum gewählt",
     "Das Formular DAYPICK hat sich beim Öffnen selbst geschlossen",
     "Das Formular DAYPICK wurde im Formularpfad nicht gefunden ("},
    {"fr_FR.UTF-8", "C",
     "stop: Impossible de continuer\u00a0! / Impossible de modifier la fenêtre du calendrier",
     "info: Impossible d'ouvrir la fenêtre / Impossible d'ouvrir la fenêtre DAYPICK\u00a0: ",
     "info: Sélection / Vous n'avez choisi aucune date",
     "Le formulaire DAYPICK s’est fermé de lui-même à son ouverture",
     "Le formulaire DAYPICK est introuvable dans le chemin des formulaires ("},
    {"es_ES.UTF-8", "C",
     "stop: ¡No se puede continuar! / No se puede editar la ventana del calendario",
     "info: No se puede abrir la ventana / No se puede abrir la ventana DAYPICK: ",
     "info: Selección / No ha seleccionado ninguna fecha",
     "El formulario DAYPICK se cerró solo al abrirse",
     "No se encontró el formulario DAYPICK en la ruta de formularios ("},
    {"ja_JP.UTF-8", "C", "stop: 続行できません / カレンダー ウィンドウを編集できません",
     "info: ウィンドウを開けません / DAYPICK ウィンドウを開けません: ",
     "info: 選択結果 / 日付は選択されませんでした", "フォーム DAYPICK が開く途中で自ら閉じました",
     "フォーム DAYPICK がフォーム パスに見つかりません ("},
    // A Hebrew letter, typed as a Hebrew keyboard types it.
    {"he_IL.UTF-8", "ל", "stop: לא ניתן להמשיך! / לא ניתן לערוך את חלון לוח השנה",
     "info: לא ניתן לפתוח חלון / לא ניתן לפתוח את החלון DAYPICK: ", "info: בחירה / לא נבחר תאריך",
     "הטופס DAYPICK נסגר מעצמו בזמן הפתיחה", "הטופס DAYPICK לא נמצא בנתיב הטפסים ("},
};

TEST_F(DemoTest, FailedOpenIsToldInTheLanguage) {
    for (const FailedOpenCase& c : kFailedOpen) {
        SCOPED_TRACE(c.locale);
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        script.messages.clear();
        openDemo();
        script.failEditMode = true;
        script.altKey(c.calendarKey);
        script.run();
        const std::string why = host.errorMessage();
        EXPECT_EQ(why, c.closedItself);
        EXPECT_EQ(boxes(),
                  (std::vector<std::string>{c.cannotContinue, c.cannotOpen + why, c.noDate}));
        demo.close();
    }
}

// A picker missing from the form path: the host's reason inside the demonstration form's box,
// in the language.
TEST_F(DemoTest, MissingPickerIsToldInTheLanguage) {
    TempFolder temp("daypick-demo");
    const fs::path& dir = temp.path();
    for (const char* f : {"DaypickDemo.so", "DaypickDemo.json"})
        fs::copy_file(fs::path(DAYPICK_TEST_FORM_DIR) / f, dir / f);
    fs::create_directory_symlink(fs::path(DAYPICK_TEST_FORM_DIR) / "locale", dir / "locale");
    host.settings().formPath = {dir.string()};
    for (const FailedOpenCase& c : kFailedOpen) {
        SCOPED_TRACE(c.locale);
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        script.messages.clear();
        openDemo();
        script.altKey(c.calendarKey);
        script.run();
        const std::string why = std::string(c.notFound) + dir.string() + ")";
        EXPECT_EQ(host.errorMessage(), why);
        EXPECT_EQ(boxes(), (std::vector<std::string>{c.cannotOpen + why, c.noDate}));
        demo.close();
    }
}

// A picker that cannot enter edit mode closes itself while it opens: the open fails.
TEST_F(DemoTest, PickerClosingItselfWhileOpeningIsAFailedOpen) {
    openDemo();
    script.failEditMode = true;
    script.key("C", kAlt);
    script.run();
    const std::string why = host.errorMessage();
    EXPECT_NE(why.find("DAYPICK"), std::string::npos) << why;
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"stop: Cannot Continue! / Unable to edit calendar window",
                                        kCannotOpen + why, kNoDate}));
    EXPECT_TRUE(onlyDemoLeft());
    EXPECT_EQ(focus(), "fldDefaultDate");

    // Once edit mode can be had again, the next call works.
    script.failEditMode = false;
    script.messages.clear();
    setField("D", "3/3/2003");
    script.key("C", kAlt);
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(boxes(), std::vector<std::string>{kSelected + "3/3/2003"});
    EXPECT_TRUE(onlyDemoLeft());
}

// PgDn steps to the next month, the day clamped to its length; Alt+O then reports it.
TEST_F(DemoTest, PgDnThenAltOReportsTheNextMonth) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (Case c : {Case{"12/25/1994", "1/25/1995"}, Case{"1/31/1995", "2/28/1995"},
                   Case{"1/31/1996", "2/29/1996"}, Case{"3/31/2000", "4/30/2000"}}) {
        SCOPED_TRACE(c.from);
        openDemo();
        script.messages.clear();
        setField("D", c.from);
        script.key("C", kAlt);
        script.key("VK_NEXT");
        std::optional<PickerView> seen;
        look(seen);
        script.key("O", kAlt);
        script.run();
        EXPECT_EQ(seen, viewOf(dateVal(c.to), "Select a date"));
        EXPECT_EQ(boxes(), std::vector<std::string>{kSelected + c.to});
        EXPECT_EQ(val("fldDefaultDate"), c.from);  // the default stays as typed
        demo.close();
    }
}

TEST_F(DemoTest, HotKeysMoveAndQuitWithoutABeep) {
    openDemo();
    script.key("P", kAlt);
    script.run();
    EXPECT_EQ(focus(), "fldDefaultPrompt");
    script.key("D", kAlt);
    script.run();
    EXPECT_EQ(focus(), "fldDefaultDate");
    script.key("VK_TAB");
    script.run();
    EXPECT_EQ(focus(), "fldDefaultPrompt");
    script.key("VK_TAB");  // the buttons are not in the focus order: back to the first field
    script.run();
    EXPECT_EQ(focus(), "fldDefaultDate");
    EXPECT_EQ(script.beeps, 0);
    // A letter that is no hot key and no menu's beeps.
    script.key("X", kAlt);
    script.run();
    EXPECT_EQ(script.beeps, 1);

    script.key("Q", kAlt);
    script.run();
    EXPECT_EQ(script.beeps, 1);
    EXPECT_FALSE(demo.isOpen());
    EXPECT_TRUE(host.forms().empty());
    EXPECT_EQ(host.pendingForms(), 0u);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(DemoTest, QuitButtonClosesTheForm) {
    openDemo();
    script.click("btnQuit");
    script.run();
    EXPECT_FALSE(demo.isOpen());
    EXPECT_EQ(script.beeps, 0);
}

// Unlike the picker, this form keeps the Edit menu's commands in both fields.
TEST_F(DemoTest, EditCutAndPasteWorkInBothFields) {
    openDemo();
    const std::string date = val("fldDefaultDate");
    script.menu(MenuEditCut);
    script.run();
    EXPECT_EQ(val("fldDefaultDate"), "");
    EXPECT_EQ(script.clipboard(), date);

    script.key("P", kAlt);
    script.menu(MenuEditCut);
    script.run();
    EXPECT_EQ(val("fldDefaultPrompt"), "");
    EXPECT_EQ(script.clipboard(), "Select a date");
    script.menu(MenuEditPaste);
    script.run();
    EXPECT_EQ(val("fldDefaultPrompt"), "Select a date");

    script.key("D", kAlt);
    script.menu(MenuEditPaste);
    script.run();
    EXPECT_EQ(val("fldDefaultDate"), "Select a date");
    // Pasted over the selection that arrival made, not added to it.
    script.key("P", kAlt);
    script.menu(MenuEditPaste);
    script.run();
    EXPECT_EQ(val("fldDefaultPrompt"), "Select a date");
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(script.messages.empty());
}

// Resident pages of the process.
long residentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

// Opening, leaving and closing the picker again and again leaves nothing behind: no form,
// no plug-in loaded twice, no memory kept.
TEST_F(DemoTest, ManyCallsInARowKeepNothing) {
    openDemo();
    setField("D", "7/9/1993");
    script.run();
    struct Ending {
        std::function<void(ScriptBackend&)> leave;
        std::string report;
    };
    const Ending endings[] = {
        {[](ScriptBackend& s) { s.key("O", kAlt); }, kSelected + "8/9/1993"},
        {[](ScriptBackend& s) { s.doubleClick("Day19"); }, kSelected + "8/19/1993"},
        {[](ScriptBackend& s) { s.click("btnCancel"); }, kNoDate},
        {[](ScriptBackend& s) { s.closeWindow(); }, kNoDate},
    };
    auto rounds = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const Ending& e = endings[i % 4];
            script.messages.clear();
            script.statusHistory.clear();
            script.shapes.clear();
            script.frames.clear();
            script.key("C", kAlt);
            script.key("VK_NEXT");
            e.leave(script);
            script.run();
            ASSERT_EQ(boxes(), std::vector<std::string>{e.report}) << "round " << i;
            ASSERT_TRUE(onlyDemoLeft()) << "round " << i;
            ASSERT_EQ(host.loadedPlugins(), 2u);
        }
    };
    rounds(60);  // warm-up: caches, allocator pools
    if (HasFatalFailure()) return;
    const long before = residentPages();
    rounds(300);
    const long grown = residentPages() - before;
    EXPECT_EQ(script.beeps, 0);
    // AddressSanitizer's quarantine holds freed memory, so resident memory says nothing there.
#if !defined(__SANITIZE_ADDRESS__)
    const long margin = 256 * 1024 / ::sysconf(_SC_PAGESIZE);  // 256 KiB
    EXPECT_LE(grown, margin) << "resident memory grew by " << grown << " pages";
#else
    (void)grown;
#endif
}

// ---- dDaypick called from C++, with no calling form ----

TEST_F(DemoTest, DirectCallReturnsTheChosenDate) {
    script.key("VK_NEXT");
    script.key("O", kAlt);
    EXPECT_EQ(demo::dDaypick(host, D(7, 9, 1993), "Pick a day"), D(8, 9, 1993));
    EXPECT_TRUE(host.forms().empty());
    EXPECT_EQ(host.pendingForms(), 0u);

    script.click("btnCancel");
    EXPECT_TRUE(demo::dDaypick(host, D(7, 9, 1993), "").isBlank());
    EXPECT_TRUE(host.forms().empty());
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(host.loadedPlugins(), 1u);
}

TEST_F(DemoTest, DirectCallWithoutThePickerGivesTheBlankDate) {
    host.settings().formPath = {"/nonexistent/daypick-forms"};
    EXPECT_TRUE(demo::dDaypick(host, D(7, 9, 1993), "").isBlank());
    EXPECT_EQ(boxes(), std::vector<std::string>{kCannotOpen + host.errorMessage()});
    EXPECT_TRUE(host.forms().empty());
}

// Input that ends while the caller waits is no date chosen; the picker is closed.
TEST_F(DemoTest, DirectCallWhoseInputEndsClosesThePicker) {
    script.key("VK_NEXT");
    script.endInput({InputEnd::DisplayLost, "the display went away", 0});
    script.key("O", kAlt);  // never taken: input ended before it
    EXPECT_TRUE(demo::dDaypick(host, D(7, 9, 1993), "").isBlank());
    EXPECT_TRUE(host.forms().empty());
    EXPECT_EQ(host.pendingForms(), 0u);
    EXPECT_TRUE(script.messages.empty());
}

// A programmer's misuse inside the picker is not swallowed as "no date": it reaches the
// caller, the picker closed first.
TEST_F(DemoTest, DirectCallPassesAMisuseOnWithThePickerClosed) {
    script.call([this] { host.activeForm()->attach("noSuchObject"); });
    EXPECT_THROW(demo::dDaypick(host, D(7, 9, 1993), ""), MisuseError);
    EXPECT_TRUE(host.forms().empty());
    EXPECT_EQ(host.pendingForms(), 0u);
}

// The demonstration form refuses no Edit command: with the focus in a field they all show,
// and Paste from the menu pastes.
TEST_F(DemoTest, TheEditMenuOffersEveryCommandInAField) {
    openDemo();
    script.setClipboard("3/8/2027");
    script.key("E", kAlt);
    script.run();
    ASSERT_EQ(host.menuState().menu, 1);
    EXPECT_EQ(host.menuState().enabled, (std::vector<bool>{true, true, true, true}));
    script.key("P");
    script.run();
    EXPECT_FALSE(host.menuState().open());
    EXPECT_NE(demo.form()->focus()->value().find("3/8/2027"), std::string::npos)
        << demo.form()->focus()->value();
}

}  // namespace
}  // namespace daypick::testing
