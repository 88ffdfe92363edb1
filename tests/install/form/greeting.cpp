// Greeting: a form module of an outside project. Its field shows a greeting when it opens.
#include <daypick/host/event.h>
#include <daypick/host/form.h>
#include <daypick/host/module.h>
#include <daypick/host/object.h>

#include <memory>

namespace {

class Greeting : public daypick::host::FormModule {
  public:
    explicit Greeting(daypick::host::Form& form) {
        form.on("fldName", daypick::host::EventKind::Open,
                [](daypick::host::Event& ev) { ev.getTarget()->setValue("hello from outside"); });
    }
};

}  // namespace

DAYPICK_FORM_ENTRY {
    registrar->add(daypick::host::ModuleInfo{
        "Greeting", "Greeting.json", "",
        [](daypick::host::Form& f) { return std::make_unique<Greeting>(f); }});
}
