// The fuzz targets' checks on the inputs kept in the repository: every crashing input once
// found (fuzz/regressions/<target>/) and the seed corpora (fuzz/corpus/<target>/), each fed
// to the same check the fuzzer runs. A check throws InvariantBroken with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bmp_check.h"
#include "check.h"
#include "dateval_check.h"
#include "events_check.h"
#include "layout_check.h"
#include "termkeys_check.h"

namespace daypick::testing {
namespace {

namespace fs = std::filesystem;
using Check = std::function<void(const std::vector<std::uint8_t>&)>;

struct Target {
    const char* name;
    Check check;
};

const Target kTargets[] = {
    {"dateval", [](const auto& b) { fuzz::checkDateVal(b.data(), b.size()); }},
    {"layout",
     [](const auto& b) { fuzz::checkLayout(b.data(), b.size(), DAYPICK_SOURCE_DIR "/picker"); }},
    {"bmp", [](const auto& b) { fuzz::checkBmp(b.data(), b.size()); }},
    {"events", [](const auto& b) { fuzz::checkEvents(b.data(), b.size(), DAYPICK_TEST_FORM_DIR); }},
    {"termkeys", [](const auto& b) { fuzz::checkTermKeys(b.data(), b.size()); }},
};

std::vector<fs::path> inputs(const std::string& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint8_t> bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Feeds every file of fuzz/<kind>/<target>/ to the target's check; returns how many.
int replay(const Target& t, const char* kind) {
    int n = 0;
    for (const fs::path& p :
         inputs(std::string(DAYPICK_SOURCE_DIR "/fuzz/") + kind + "/" + t.name)) {
        SCOPED_TRACE(p.string());
        const std::vector<std::uint8_t> b = bytes(p);
        try {
            t.check(b);
        } catch (const fuzz::InvariantBroken& e) {
            ADD_FAILURE() << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected exception: " << e.what();
        }
        ++n;
    }
    return n;
}

class Kept : public ::testing::TestWithParam<Target> {};

// Every target keeps inputs of both kinds; an empty or missing folder would mean they went
// missing, and the replay would pass with nothing checked.
TEST_P(Kept, RegressionsPass) {
    EXPECT_GT(replay(GetParam(), "regressions"), 0);
}

TEST_P(Kept, SeedsPass) {
    EXPECT_GT(replay(GetParam(), "corpus"), 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Kept, ::testing::ValuesIn(kTargets),
                         [](const auto& i) { return std::string(i.param.name); });

// A number too large for a double once let the JSON library's own exception out of the
// layout reader; it is a HostError now, which the check accepts.
TEST(FuzzChecks, OverflowingNumberInALayoutIsAHostError) {
    const std::string text = R"({"form": "A", "name": "f", "title": "", "page": {"class": "Page",
        "width": 1e999, "height": 1}})";
    EXPECT_NO_THROW(fuzz::checkLayout(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size(), DAYPICK_SOURCE_DIR "/picker"));
}

// The event check reports what it cannot do rather than passing quietly.
TEST(FuzzChecks, EventCheckReportsAPickerThatCannotOpen) {
    const std::vector<std::uint8_t> b = {3, 93, 6, 8, 0, 7, 0};
    EXPECT_THROW(fuzz::checkEvents(b.data(), b.size(), "/nonexistent/forms"),
                 fuzz::InvariantBroken);
}

}  // namespace
}  // namespace daypick::testing
