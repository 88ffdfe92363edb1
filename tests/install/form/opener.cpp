// Opens the form Greeting from the form folder FOLDER on a host with no input, and prints its
// title and its field's value:  opener FOLDER
#include <daypick/host/host.h>

#include <cstdio>
#include <exception>

namespace {

class NoInput : public daypick::host::Backend {
  public:
    bool nextInput(daypick::host::InputEvent&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: opener FOLDER\n");
        return 2;
    }
    NoInput input;
    daypick::host::Host host(input);
    host.settings().formPath = {argv[1]};
    try {
        auto form = host.openForm("Greeting");
        std::printf("%s|%s\n", form->title().c_str(), form->attach("fldName").value().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "opener: %s\n", e.what());
        return 1;
    }
    return 0;
}
