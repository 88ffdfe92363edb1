// Which event method a form finds for an object and an event: the form's own (by no target,
// the form object or the form's name), an object's by its name, a method attached again
// replacing the first, and objects added to the tree after the form opened, which are found
// by their names as the stored ones are.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "host/host.h"

namespace {

using namespace daypick::host;

constexpr const char* kLayout = R"({
  "form": "Methods", "name": "frmM", "title": "Methods", "tabOrder": ["fldA", "fldB"],
  "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 4000, "height": 2000,
    "children": [
      {"class": "Field", "name": "fldA", "x": 100, "y": 100, "width": 1000, "height": 300},
      {"class": "Field", "name": "fldB", "x": 1300, "y": 100, "width": 1000, "height": 300}
    ]}
})";

// The name a method leaves in `seen` when it runs.
Handler tagging(std::string* seen, std::string tag) {
    return [seen, tag](Event&) { *seen = tag; };
}

// What the form's method for (target, kind) is: its tag, or "none".
std::string methodFor(const Form& f, const Object* target, EventKind kind, std::string& seen) {
    const Handler* h = f.method(target, kind);
    if (!h) return "none";
    seen.clear();
    Event ev(kind, nullptr, nullptr);
    (*h)(ev);
    return seen;
}

TEST(FormMethods, FoundByObjectAndEvent) {
    ScriptBackend script;
    Host host(script);
    std::string seen;
    host.registerModule({"Methods", "", kLayout, [&seen](Form& f) {
                             f.on("", EventKind::KeyPhysical, tagging(&seen, "form key"));
                             f.on("frmM", EventKind::MouseDown, tagging(&seen, "form press"));
                             f.on("fldA", EventKind::KeyPhysical, tagging(&seen, "fldA key"));
                             f.on("fldA", EventKind::Arrive, tagging(&seen, "fldA arrive 1"));
                             f.on("fldA", EventKind::Arrive, tagging(&seen, "fldA arrive 2"));
                             return std::make_unique<FormModule>();
                         }});
    std::shared_ptr<Form> form = host.openForm("Methods");
    Form& f = *form;
    // Attached after the form opened.
    f.on("fldB", EventKind::CanDepart, tagging(&seen, "fldB depart"));
    // Objects added to the page after the form opened.
    Object& page = *f.page();
    Object& twin = page.add(std::make_unique<Object>(ObjClass::Field, "fldA"));
    Object& late = page.add(std::make_unique<Object>(ObjClass::Field, "fldLate"));
    Object& unnamed = page.add(std::make_unique<Object>(ObjClass::Text, ""));
    Object& formsName = page.add(std::make_unique<Object>(ObjClass::Field, "frmM"));

    struct Case {
        const char* what;
        const Object* target;
        EventKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {"no target", nullptr, EventKind::KeyPhysical, "form key"},
        {"the form object", &f.root(), EventKind::KeyPhysical, "form key"},
        {"attached by the form's name", &f.root(), EventKind::MouseDown, "form press"},
        {"the form has none for the event", &f.root(), EventKind::Arrive, "none"},
        {"the page has none", &page, EventKind::KeyPhysical, "none"},
        {"an object's own", &f.attach("fldA"), EventKind::KeyPhysical, "fldA key"},
        {"attached twice: the second", &f.attach("fldA"), EventKind::Arrive, "fldA arrive 2"},
        {"the object has none for the event", &f.attach("fldA"), EventKind::CanDepart, "none"},
        {"attached after the open", &f.attach("fldB"), EventKind::CanDepart, "fldB depart"},
        {"another object has it", &f.attach("fldB"), EventKind::KeyPhysical, "none"},
        {"added later, by its name", &twin, EventKind::KeyPhysical, "fldA key"},
        {"added later, a new name", &late, EventKind::KeyPhysical, "none"},
        {"added later, unnamed", &unnamed, EventKind::KeyPhysical, "none"},
        {"added later, the form's name", &formsName, EventKind::MouseDown, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(methodFor(f, c.target, c.kind, seen), c.expected) << c.what;
}

// A second form's objects find their own form's methods, never the other form's.
TEST(FormMethods, EachFormItsOwn) {
    ScriptBackend script;
    Host host(script);
    std::string seen;
    int opened = 0;
    host.registerModule({"Methods", "", kLayout, [&seen, &opened](Form& f) {
                             std::string tag = "form " + std::to_string(++opened);
                             f.on("fldB", EventKind::KeyPhysical, tagging(&seen, tag + " fldB"));
                             return std::make_unique<FormModule>();
                         }});
    std::shared_ptr<Form> first = host.openForm("Methods");
    std::shared_ptr<Form> second = host.openForm("Methods");
    EXPECT_EQ(methodFor(*first, &first->attach("fldB"), EventKind::KeyPhysical, seen),
              "form 1 fldB");
    EXPECT_EQ(methodFor(*second, &second->attach("fldB"), EventKind::KeyPhysical, seen),
              "form 2 fldB");
    EXPECT_EQ(methodFor(*second, &second->attach("fldA"), EventKind::KeyPhysical, seen), "none");
}

}  // namespace
