// The one call of the picker every caller shares: open DAYPICK by name, SetLabels when a
// caption is given, SetDefaults.
#include <gtest/gtest.h>

#include "embed/picker_call.h"
#include "picker_fixture.h"

namespace daypick::testing {

namespace {

using PickerCall = PickerTest;

TEST_F(PickerCall, HandsTheDefaultsAndOnlyTheCaptionsGiven) {
    struct Case {
        const char* what;
        PickerDefaults defaults;
        const char* date;  // fldDate after the call
        const char* prompt;
        const char* ok;
        const char* cancel;
    };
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
        ASSERT_TRUE(openPicker(call, c.defaults)) << c.what << ": " << host.errorMessage();
        Form& f = *call.form();
        EXPECT_EQ(f.moduleName(), "DAYPICK") << c.what;
        EXPECT_EQ(f.attach("fldDate").value(), c.date) << c.what;
        EXPECT_EQ(f.attach("txtPrompt").value(), c.prompt) << c.what;
        EXPECT_EQ(f.attach("btnOk").childOfClass(ObjClass::Text)->value(), c.ok) << c.what;
        EXPECT_EQ(f.attach("btnCancel").childOfClass(ObjClass::Text)->value(), c.cancel) << c.what;
        call.close();
    }
}

TEST_F(PickerCall, AMissingModuleIsFalseWithTheHostsReason) {
    host.settings().formPath = {"/nonexistent-form-dir"};
    FormVar call(host);
    EXPECT_FALSE(openPicker(call, PickerDefaults{D(3, 8, 2027), "x", "", ""}));
    EXPECT_FALSE(call.isOpen());
    EXPECT_NE(host.errorMessage().find("DAYPICK"), std::string::npos) << host.errorMessage();
}

}  // namespace

}  // namespace daypick::testing
