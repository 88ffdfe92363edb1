// The accessible tree of the host's forms: one dialog per open form under the application,
// built from the form's objects and kept in step with the host's change stream.
#pragma once
#include <atk/atk.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "access/access_module.h"
#include "access/calendar_parts.h"
#include "access/objects.h"
#include "host/changes.h"

namespace daypick::host {
class Form;
}

namespace daypick::access {

class Tree final : public Owner, public host::ChangeListener {
  public:
    Tree(AtkObject* app, WindowLink link);
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Changes are noted as they come and told to the reader in one go by flush(), once the host
    // has finished with the input that made them: a month's redraw then reads as the new
    // month's names, and then the focus on its day.
    void changed(const host::Change& c) override;
    void flush();
    void windowFocus(bool focused);
    // A refused move in a calendar: a notification tells what the calendar allows.
    void refused();
    // Tells the window and the focus again, for a reader that has just begun to listen.
    void announce();

    // Owner.
    bool extents(const Node& n, int& x, int& y, int& w, int& h) override;
    bool actionable(const Node& n) override;
    bool act(const Node& n) override;
    bool grabFocus(const Node& n) override;
    AtkObject* cellAt(const Node& table, int row, int col) override;
    AtkObject* header(const Node& table, int col) override;
    AtkObject* rowHeader(const Node& table, int row) override;

  private:
    struct FormAcc {
        std::uint64_t id = 0;
        AtkObject* dialog = nullptr;
        AtkObject* status = nullptr;
        AtkObject* calendar = nullptr;
        CalendarParts parts;  // the calendar's objects (grid, cells, headers), the prompt
        std::array<AtkObject*, 7> headers{};
        std::array<AtkObject*, 6> rowHeaders{};  // the week numbers, after the cells
        std::array<AtkObject*, 42> cells{};
        std::map<const host::Object*, AtkObject*> of;  // the objects that have an accessible
        const host::Object* focus = nullptr;
        AtkObject* menuBar = nullptr;
        std::vector<AtkObject*> menus;               // as hostMenus()
        std::vector<std::vector<AtkObject*>> items;  // each menu's items
    };

    void add(const host::Form& f);
    void drop(std::uint64_t id);
    void build(FormAcc& fa, const host::Object& o, AtkObject* parent);
    void buildCalendar(FormAcc& fa, const host::Object& group, AtkObject* parent);
    // Names, texts and states from the objects, telling only what differs.
    void sync(FormAcc& fa);
    void syncFocus(FormAcc& fa, bool tell);
    void activate(FormAcc& fa, bool on);
    FormAcc* formAcc(std::uint64_t id);
    const host::Form* form(std::uint64_t id) const;
    // A click (twice for a double click) at the middle of an object, as the user's.
    bool click(std::uint64_t formId, const host::Object& o, int times);
    // What shows over the forms (overlay.cpp): the menu bar of each form's window, and the
    // message box as an alert of its own.
    void buildMenus(FormAcc& fa);
    void syncMenus();
    void openBox();
    // The alert goes; with `tellForm` the active form is told active again, as the user faces it.
    void closeBox(bool tellForm = true);
    bool clickOverlay(host::InputEvent::Place place, int menu, int item);
    // The focus of the active form told again (after a menu or a box closes).
    void refocus();

    AtkObject* app_;
    WindowLink link_;
    std::vector<std::unique_ptr<FormAcc>> forms_;
    std::uint64_t active_ = 0;
    std::uint64_t activeNow_ = 0;  // the host's active form, told at the next flush
    bool statusDirty_ = false;
    bool menuDirty_ = false;
    bool boxOpened_ = false;  // a box opened since the last flush (maybe in another's place)
    AtkObject* alert_ = nullptr;
    // A notification of the application, made at the first refused input and shown at each.
    AtkObject* notice_ = nullptr;
    AtkObject* alertOk_ = nullptr;
    AtkObject* menuFocus_ = nullptr;    // the highlighted menu item that has the focus
    std::vector<std::uint64_t> dirty_;  // forms whose objects changed
};

}  // namespace daypick::access
