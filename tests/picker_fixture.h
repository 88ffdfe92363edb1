// A picker opened by name on the script backend, the way a caller opens it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/backends/script.h"
#include "host/host.h"

namespace daypick::testing {

using namespace daypick::host;

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        script.attach(host);
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        picker.declare("SetDefaults", Signature{{ValueType::Date, ValueType::String}, ValueType::Void});
    }
    // Opens DAYPICK and hands it its defaults.
    Form& open(Date d, const std::string& prompt = "Select a date") {
        EXPECT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
        picker.call("SetDefaults", {d, prompt});
        return *picker.form();
    }
    Form& form() { return *picker.form(); }
    Object& obj(const std::string& n) { return form().attach(n); }
    std::string val(const std::string& n) { return obj(n).value(); }
    std::string focus() { return form().focus() ? form().focus()->name() : ""; }
    std::string returned() {
        auto& r = form().returned();
        return r ? "returned " + asString(*r) : "";
    }
    // The day cells' values as one text, "" for empty cells: "|||1|2|...".
    std::string grid() {
        std::string out;
        for (int i = 1; i <= 37; ++i) out += (i > 1 ? "|" : "") + val("Day" + std::to_string(i));
        return out;
    }
    static Date D(int m, int d, int y) { return Date::fromYMD(y, m, d); }

    ScriptBackend script;
    Host host{script};
    FormVar picker{host};
};

}  // namespace daypick::testing
