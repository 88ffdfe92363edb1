// The pointer: hit-testing, mouseEnter/mouseExit along the containment chain, presses,
// releases, right releases, double clicks (decided here from time and distance), and the push
// button held down between press and release. Forms are held by id, so a form that closed is
// simply no longer found.
#pragma once
#include <cstdint>
#include <vector>

namespace daypick::host {

class FocusMoves;
class Form;
class FormSet;
class Object;
class Routing;
class Screen;
struct HostSettings;
struct InputEvent;

class Pointer {
  public:
    Pointer(FormSet& forms, FocusMoves& focus, Routing& routing, Screen& screen,
            const HostSettings& settings)
        : forms_(forms), focus_(focus), routing_(routing), screen_(screen), settings_(settings) {}
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // A pointer event aimed at the form's window.
    void handle(Form& f, const InputEvent& in);
    // The topmost shown named object under a point of the page, or the page/form.
    Object* hitTest(Form& f, int x, int y) const;
    // The object the pointer is over (innermost of the hover chain), if its form is open.
    Object* hovered() const;
    // The object a press went to until its release, if its form is open.
    Object* captured() const;
    // The form closed: nothing of it is hovered, captured or half of a double click.
    void forget(const Form& f);

  private:
    void updateHover(Form* f, int x, int y);
    bool exitLeft(std::size_t keep, int x, int y);
    bool isDoubleClick(const Form& f, const InputEvent& in, const Object& hit);
    void press(Form& f, const InputEvent& in, Object& hit);
    void release(Form& f, const InputEvent& in, Object& hit);
    void rightRelease(Form& f, const InputEvent& in, Object& hit);

    FormSet& forms_;
    FocusMoves& focus_;
    Routing& routing_;
    Screen& screen_;
    const HostSettings& settings_;
    std::vector<Object*> hover_;  // outermost first, objects of form hoverForm_
    std::uint64_t hoverForm_ = 0;
    Object* captured_ = nullptr;  // an object of form capturedForm_
    std::uint64_t capturedForm_ = 0;
    struct Down {
        std::uint64_t form = 0;  // 0: none to pair a second press with
        std::uint64_t timeMs = 0;
        int x = 0, y = 0;
    } lastDown_;
};

}  // namespace daypick::host
