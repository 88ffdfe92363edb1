/*
 * Opens the picker on 7/9/1993, moves a month on with Page Down, accepts with Alt+O and checks the
 * returned date.
 */
#include "picker_fixture.h"

namespace daypick::testing {
TEST_F(PickerTest, Smoke) {
    open(D(7, 9, 1993));
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(focus(), "Day13");
    EXPECT_EQ(val("fldDate"), "7/9/1993");
    script.key("VK_NEXT");
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(val("txtMthYr"), "August 1993");
    EXPECT_EQ(returned(), "returned 8/9/1993");
    EXPECT_EQ(script.beeps, 0);
}
}  // namespace daypick::testing
