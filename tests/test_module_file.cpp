// Plug-ins checked before they are mapped: a form module cut short is an error naming the
// file, never a SIGBUS; the whole module still opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/script/script.h"
#include "host/error.h"
#include "host/host.h"
#include "host/internal/module_file.h"

namespace daypick::host {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A form folder holding DAYPICK.so as its first `keep` bytes, its layout and pictures beside.
struct CutModule {
    fs::path dir;
    explicit CutModule(std::size_t keep) {
        const std::string whole = readAll(fs::path(DAYPICK_TEST_FORM_DIR) / "DAYPICK.so");
        dir = fs::temp_directory_path() /
              ("daypick-cut-" + std::to_string(::getpid()) + "-" + std::to_string(keep));
        fs::create_directories(dir);
        std::ofstream(dir / "DAYPICK.so", std::ios::binary) << whole.substr(0, keep);
        for (const std::string f :
             {"DAYPICK.json", "bmpMthBack.bmp", "bmpMthFwd.bmp", "bmpYrBack.bmp", "bmpYrFwd.bmp"})
            fs::copy_file(fs::path(DAYPICK_TEST_FORM_DIR) / f, dir / f,
                          fs::copy_options::overwrite_existing);
    }
    ~CutModule() { fs::remove_all(dir); }
};

TEST(ModuleFile, AModuleCutShortIsRefusedBeforeItIsMapped) {
    const auto size =
        static_cast<std::size_t>(fs::file_size(fs::path(DAYPICK_TEST_FORM_DIR) / "DAYPICK.so"));
    ASSERT_GT(size, 40000u);
    struct Case {
        std::size_t keep;
        const char* why;  // a part of the error
    } cases[] = {
        {40, "cut short"},     // inside the ELF header
        {1000, "cut short"},   // the program headers, not the segments
        {20000, "cut short"},  // the case seen: a segment past the end
        {size / 2, "cut short"},
        {size - 1, "cut short"},  // only the section headers' last byte missing
        {0, "DAYPICK.so"},        // empty: dlopen's own refusal, naming the file
        {10, "DAYPICK.so"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.keep) + " bytes");
        CutModule cut(k.keep);
        ScriptBackend script;
        Host host(script);
        host.settings().formPath = {cut.dir.string()};
        FormVar picker(host);
        EXPECT_FALSE(picker.open("DAYPICK"));
        EXPECT_NE(host.errorMessage().find(k.why), std::string::npos) << host.errorMessage();
        EXPECT_NE(host.errorMessage().find((cut.dir / "DAYPICK.so").string()), std::string::npos)
            << host.errorMessage();
    }
    CutModule whole(size);
    EXPECT_EQ(moduleFileProblem((whole.dir / "DAYPICK.so").string()), "");
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {whole.dir.string()};
    FormVar picker(host);
    EXPECT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
}

}  // namespace
}  // namespace daypick::host
