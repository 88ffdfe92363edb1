// Painting the picker: its page alone and on the desktop, at 96 and 192 DPI, with the fonts
// and the rendered strings cached as in every repaint after the first; and the first paint of
// a new painter, which opens the fonts and renders every string. The goal for a repaint of the
// page at 96 DPI is a median of 0.3 ms or less. Each figure is the median of 10 runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/script/script.h"
#include "host/host.h"
#include "host/layout.h"
#include "paint/offscreen.h"
#include "paint/painter.h"
#include "picker/protocol.h"

namespace {

using namespace daypick::host;

std::string buildFormDir() {
    return DAYPICK_BENCH_FORM_DIR;
}

Object& add(Object& parent, ObjClass cls, std::string name, Rect r, Look look) {
    auto o = std::make_unique<Object>(cls, std::move(name));
    o->setRect(r);
    o->setLook(look);
    return parent.add(std::move(o));
}

// Without a built layout: a tree of the picker's shape, 37 cells, 7 headers, some fields.
std::unique_ptr<Object> syntheticPicker() {
    auto root = std::make_unique<Object>(ObjClass::Form, "frmCal");
    Look page;
    page.fill = Color{255, 255, 255};
    Object& pg = add(*root, ObjClass::Page, "pgCal", {0, 0, 2859, 4215}, page);
    Look grey;
    grey.fill = Color{192, 192, 192};
    grey.frame = FrameStyle::Inside3D;
    Object& box = add(pg, ObjClass::Box, "boxCal", {105, 870, 2655, 2760}, grey);
    Look head;
    head.fill = Color{0, 0, 0};
    head.frame = FrameStyle::Outside3D;
    head.color = Color{255, 255, 255};
    head.align = Align::Center;
    for (int c = 0; c < 7; ++c)
        add(box, ObjClass::Text, "", {90 + 358 * c, 75, 330, 300}, head)
            .setValue(std::string("SMTWTFS").substr(c, 1));
    Object& grp = add(box, ObjClass::Group, "grpDays", {90, 448, 2493, 1950}, Look{});
    Look cell;
    cell.frame = FrameStyle::Outside3D;
    cell.align = Align::Center;
    for (int n = 1; n <= 37; ++n)
        add(grp, ObjClass::Field, "Day" + std::to_string(n),
            {358 * ((n - 1) % 7), 330 * ((n - 1) / 7), 330, 300}, cell)
            .setValue(std::to_string(n));
    Look field = grey;
    field.frame = FrameStyle::None;
    Object& fld = add(pg, ObjClass::Field, "fldDate", {105, 330, 2655, 415}, field);
    Look entry;
    entry.fill = Color{255, 255, 255};
    entry.frame = FrameStyle::Outside3D;
    add(fld, ObjClass::EditRegion, "", {1065, 65, 1223, 300}, entry);
    fld.setValue(std::string("7/4/1993"));
    Look button;
    button.button = true;
    for (int b = 0; b < 2; ++b)
        add(pg, ObjClass::Button, b ? "btnCancel" : "btnOk", {369 + 1320 * b, 3720, 780, 360},
            button)
            .setValue(std::string(b ? "Cancel" : "Ok"));
    return root;
}

// The picker as SetDefaults leaves it for July 1993: days in the cells, the focus on the 4th.
struct Picker {
    std::unique_ptr<Object> root;
    Object* focus = nullptr;

    Picker() {
        try {
            root = readLayout(buildFormDir() + "/DAYPICK.json").root;
        } catch (const std::exception&) {
            root = syntheticPicker();
        }
        for (int n = 1; n <= 37; ++n) {
            Object* cell = find(*root, "Day" + std::to_string(n));
            if (!cell) continue;
            int day = n - 4;  // July 1993 begins on a Thursday
            cell->setVisible(day >= 1 && day <= 31);
            cell->setValue(day >= 1 && day <= 31 ? std::to_string(day) : std::string());
            if (day == 4) focus = cell;
        }
        if (Object* f = find(*root, "fldDate")) f->setValue(std::string("7/4/1993"));
        if (Object* t = find(*root, "txtMthYr")) t->setValue(std::string("July 1993"));
        if (Object* t = find(*root, "txtPrompt")) t->setValue(std::string("Select a date"));
    }
    static Object* find(Object& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (auto& ch : o.children())
            if (Object* r = find(*ch, name)) return r;
        return nullptr;
    }
};

void BM_PaintPickerPage(benchmark::State& state) {
    Picker picker;
    Painter painter(static_cast<int>(state.range(0)));
    Canvas canvas;
    painter.paintPage(*picker.root, picker.focus, canvas);  // fonts and strings into the caches
    for (auto _ : state) {
        painter.paintPage(*picker.root, picker.focus, canvas);
        benchmark::DoNotOptimize(canvas.argb.data());
    }
    state.counters["pixels"] = static_cast<double>(canvas.argb.size());
}
BENCHMARK(BM_PaintPickerPage)
    ->Arg(96)
    ->Arg(192)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_PaintPickerDesktop(benchmark::State& state) {
    Picker picker;
    Painter painter(96);
    DesktopView view;
    view.forms.push_back({picker.root.get(), "Daypick 1.03", picker.focus, true, 8, 8, {}});
    view.status = "Choose a day, then OK";
    Canvas canvas;
    painter.paintDesktop(view, canvas);
    for (auto _ : state) {
        painter.paintDesktop(view, canvas);
        benchmark::DoNotOptimize(canvas.argb.data());
    }
}
BENCHMARK(BM_PaintPickerDesktop)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_PaintPickerFirstFrame(benchmark::State& state) {
    Picker picker;
    for (auto _ : state) {
        Painter painter(96);
        Canvas canvas;
        painter.paintPage(*picker.root, picker.focus, canvas);
        benchmark::DoNotOptimize(canvas.argb.data());
    }
}
BENCHMARK(BM_PaintPickerFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A month change as the user sees it: PgDn in a day cell of the live picker (the redraw and
// the arrive it raises), then the whole desktop painted once. The months run on from July 1993,
// so the caption and the day numbers change every time.
void BM_MonthChangePaint(benchmark::State& state) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {buildFormDir()};
    FormVar picker(host);
    picker.declare(daypick::picker::kSetDefaults, daypick::picker::setDefaultsSignature());
    if (!picker.open("DAYPICK")) {
        state.SkipWithError(host.errorMessage().c_str());
        return;
    }
    picker.call("SetDefaults", {Date::fromYMD(1993, 7, 4), std::string("Select a date")});
    Painter painter(96);
    Canvas canvas;
    painter.paintDesktop(desktopView(host, {}), canvas);
    InputEvent pgDn;
    pgDn.key = Key::PageDown;
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 1200 == 0) {  // back to 1993 long before the last supported year
            state.PauseTiming();
            picker.call("SetDefaults", {Date::fromYMD(1993, 7, 4), std::string("Select a date")});
            state.ResumeTiming();
        }
        host.process(pgDn);
        painter.paintDesktop(desktopView(host, {}), canvas);
        benchmark::DoNotOptimize(canvas.argb.data());
    }
}
BENCHMARK(BM_MonthChangePaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
