// The one call of the picker every caller shares: open DAYPICK by name, SetLabels when a
// caption is given, SetDefaults.
#include <gtest/gtest.h>

#include "embed/picker_call.h"
#include "picker_fixture.h"

namespace daypick::testing {

namespace {

using PickerCall = PickerTest;

// Runs the whole call against a real form and reads the result back from its objects, so a default
// lost anywhere between openPicker and the form shows up as a wrong value.
TEST_F(PickerCall, HandsTheDefaultsAndOnlyTheCaptionsGiven) {
    struct Case {
        const char* what;
        PickerDefaults defaults;
        const char* date;  // fldDate after the call
        const char* prompt;
        const char* ok;
        const char* cancel;
    };
    // An empty string in the defaults leaves the form's own text, here "Select a date", "Ok" and
    // "Cancel"; each caption falls back by itself, as the case with only "Accept" shows. A hot-key
    // mark is not part of the stored text, so "N&o" reads back as "No".
    const Case cases[] = {
        {"date and prompt",
         {D(3, 8, 2027), "Delivery date", "", ""},
         "3/8/2027",
         "Delivery date",
         "Ok",
         "Cancel"},
        {"an empty prompt",
         {D(12, 25, 1994), "", "", ""},
         "12/25/1994",
         "Select a date",
         "Ok",
         "Cancel"},
        {"both captions", {D(1, 31, 2001), "p", "&Yes", "N&o"}, "1/31/2001", "p", "Yes", "No"},
        {"the OK caption only",
         {D(1, 31, 2001), "p", "Accept", ""},
         "1/31/2001",
         "p",
         "Accept",
         "Cancel"},
    };
    for (const Case& c : cases) {
        FormVar call(host);
        // Fatal on failure, because the next line dereferences the form.
        ASSERT_TRUE(openPicker(call, c.defaults)) << c.what << ": " << host.errorMessage();
        Form& f = *call.form();
        EXPECT_EQ(f.moduleName(), "DAYPICK") << c.what;
        EXPECT_EQ(f.attach("fldDate").value(), c.date) << c.what;
        EXPECT_EQ(f.attach("txtPrompt").value(), c.prompt) << c.what;
        // A button's caption is the value of its Text child, not of the button itself.
        EXPECT_EQ(f.attach("btnOk").childOfClass(ObjClass::Text)->value(), c.ok) << c.what;
        EXPECT_EQ(f.attach("btnCancel").childOfClass(ObjClass::Text)->value(), c.cancel) << c.what;
        call.close();
    }
}

// Either hot-key mark, as the command line ('_') and the library ('&') write them.
TEST(PickerCaption, TakesBothMarks) {
    // A mark acts together with the character after it: "_Y" becomes "&Y", "__" shrinks to "_",
    // and "&&" passes through still doubled. In "&_x" the '&' has already taken the '_', which
    // therefore stays, and a mark at the very end has nothing to act on and is kept.
    const struct {
        const char* given;
        const char* caption;
    } cases[] = {
        {"_Yes", "&Yes"},
        {"&Yes", "&Yes"},
        {"Save__as", "Save_as"},
        {"R&&D", "R&&D"},
        {"R&&D _No", "R&&D &No"},
        {"a_", "a_"},
        {"a&", "a&"},
        {"_&", "&&"},
        {"&_x", "&_x"},
        {"plain", "plain"},
        {"", ""},
        {"__", "_"},
    };
    for (const auto& c : cases) EXPECT_EQ(pickerCaption(c.given), c.caption) << c.given;
}

// "_Yes" and "&Yes" give the same button: the caption "Yes", its Y underlined, and Alt+Y
// pushes it; a doubled mark is only the character.
TEST_F(PickerCall, EitherMarkGivesTheAltKey) {
    const struct {
        const char* ok;
        const char* text;
        // Zero-based position in the text without its marks, -1 for none: "Sa_ve" shows "Save"
        // with the v at 2.
        int underline;
        // A caption without a hot key of its own is still pushed by Alt+O.
        const char* key;  // pushes OK
    } cases[] = {
        {"_Yes", "Yes", 0, "Y"},          {"&Yes", "Yes", 0, "Y"},  {"Sa_ve", "Save", 2, "V"},
        {"Save__as", "Save_as", -1, "O"}, {"R&&D", "R&D", -1, "O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        FormVar call(host);
        ASSERT_TRUE(openPicker(call, PickerDefaults{D(3, 8, 2027), "p", c.ok, ""}));
        const Object& txt = *call.form()->attach("btnOk").childOfClass(ObjClass::Text);
        EXPECT_EQ(txt.value(), c.text);
        EXPECT_EQ(txt.look().underline, c.underline);
        script.key(c.key, kAlt);
        script.run();
        // Choosing OK hands over the date but leaves the form open, so the result is read before
        // close().
        const auto& r = call.form()->returned();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(asString(*r), "3/8/2027");
        call.close();
    }
}

TEST_F(PickerCall, AMissingModuleIsFalseWithTheHostsReason) {
    // With this as the only search directory, DAYPICK cannot be found.
    host.settings().formPath = {"/nonexistent-form-dir"};
    FormVar call(host);
    EXPECT_FALSE(openPicker(call, PickerDefaults{D(3, 8, 2027), "x", "", ""}));
    EXPECT_FALSE(call.isOpen());
    EXPECT_NE(host.errorMessage().find("DAYPICK"), std::string::npos) << host.errorMessage();
}

}  // namespace

}  // namespace daypick::testing
