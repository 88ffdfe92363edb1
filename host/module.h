// Form modules: a stored layout plus the methods that a module attaches to the form.
//
// A module is found by its form name. It is either registered in the program itself, or a
// plug-in: a shared object NAME.so on the host's form path that exports
// daypick_register_forms(), with its layout file beside it.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace daypick::host {

class Form;
struct CompiledLayout;  // the build's own forms only (host/internal/layout_binary.h)

// The methods of one open form: form-level variables live in the derived class, and its
// constructor attaches the event methods and custom methods to the form.
class FormModule {
  public:
    virtual ~FormModule() = default;
};

using FormFactory = std::function<std::unique_ptr<FormModule>(Form&)>;

struct ModuleInfo {
    std::string name;        // form name: letters, digits and underscore
    std::string layoutFile;  // absolute, or relative to the plug-in's folder
    std::string layoutText;  // or the layout itself (programs and tests that build forms inline)
    FormFactory factory;
    // The layout file compiled at build time, taken while the file is the text it was made
    // from; null: the file is always read.
    const CompiledLayout* compiled = nullptr;
};

class ModuleRegistrar {
  public:
    virtual ~ModuleRegistrar() = default;
    virtual void add(ModuleInfo info) = 0;
};

// A form name is letters, digits and underscore, 1 to 64 of them; never a path.
bool isValidFormName(const std::string& name);

}  // namespace daypick::host

#define DAYPICK_FORM_ENTRY_NAME "daypick_register_forms"
// The entry point of a plug-in module.
#define DAYPICK_FORM_ENTRY                                                         \
    extern "C" __attribute__((visibility("default"))) void daypick_register_forms( \
        daypick::host::ModuleRegistrar* registrar)
