// The daypick command's parser run on a list of arguments, as the command-line tests use it.
#pragma once
#include <string>
#include <vector>

#include "apps/cli_options.h"

namespace daypick::testing {

// What parseCli made of the arguments: its exit code (-1 to go on), its text, the request.
struct Parsed {
    int code;
    std::string text;
    apps::CliRequest req;
};

// Parses `args` after the program's name, with `today` as the day a left-out part comes from.
inline Parsed parse(std::vector<std::string> args, const host::Date& today = {}) {
    args.insert(args.begin(), "daypick");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    bool toStdout = false;
    p.code =
        apps::parseCli(static_cast<int>(argv.size()), argv.data(), p.req, p.text, toStdout, today);
    return p;
}

}  // namespace daypick::testing
