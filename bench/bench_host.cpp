// The form host's hot paths: one key routed through the form's pre-filter pass to a field and
// its built-in typing, and one focus move by code with canDepart and arrive methods.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/script/script.h"
#include "host/host.h"

namespace {

using namespace daypick::host;

constexpr const char* kLayout = R"({
  "form": "Bench", "name": "frmBench", "title": "Bench", "tabOrder": ["fldA", "fldB"],
  "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 4000, "height": 2000,
    "children": [
      {"class": "Field", "name": "fldA", "x": 100, "y": 100, "width": 1000, "height": 300},
      {"class": "Field", "name": "fldB", "x": 1300, "y": 100, "width": 1000, "height": 300}
    ]}
})";

// A form with methods in the pre-filter pass and on both fields, as the forms have them.
struct Bench {
    ScriptBackend script;
    Host host{script};
    std::shared_ptr<Form> form;
    long seen = 0;

    Bench() {
        host.registerModule({"Bench", "", kLayout, [this](Form& f) {
                                 f.on("", EventKind::KeyPhysical, [this](Event& e) {
                                     if (e.isPreFilter() && !e.isAltKeyDown()) ++seen;
                                 });
                                 f.on("fldA", EventKind::KeyPhysical, [this](Event&) { ++seen; });
                                 for (const char* fld : {"fldA", "fldB"}) {
                                     f.on(fld, EventKind::CanDepart, [this](Event& e) {
                                         if (e.reason() == UserMove) ++seen;
                                     });
                                     f.on(fld, EventKind::Arrive, [this](Event&) { ++seen; });
                                 }
                                 return std::make_unique<FormModule>();
                             }});
        form = host.openForm("Bench");
    }
};

void BM_RoutedKeyTypesIntoAField(benchmark::State& state) {
    Bench b;
    Object& fld = b.form->attach("fldA");
    InputEvent key;
    key.type = InputEvent::Type::Key;
    key.key = Key::X;
    key.ch = 'x';
    for (auto _ : state) {
        b.host.process(key);
        // Keep the text short, as a date field's is.
        if (fld.value().size() >= 10) fld.setValue(std::string());
    }
    if (b.seen == 0) state.SkipWithError("the methods did not run");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutedKeyTypesIntoAField);

void BM_MoveToBetweenTwoFields(benchmark::State& state) {
    Bench b;
    Object* fields[] = {&b.form->attach("fldA"), &b.form->attach("fldB")};
    int next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.form->moveTo(*fields[next]));
        next ^= 1;
    }
    if (b.form->focus() != fields[next ^ 1]) state.SkipWithError("the focus did not move");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveToBetweenTwoFields);

}  // namespace

BENCHMARK_MAIN();
