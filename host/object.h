// The object tree of a form: classes, names, containment, geometry in twips, looks, values,
// visibility.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "changes.h"
#include "look.h"
#include "value.h"

namespace daypick::host {

class Form;

enum class ObjClass { Form, Page, Field, EditRegion, Button, Text, Box, Bitmap, Group };

// "Form", "Page", "Field", ... as the forms compare them.
std::string_view className(ObjClass c);
// The class for a class name; false when the name is unknown.
bool classFromName(std::string_view name, ObjClass& out);

// What an object is to a reader and to a backend that cannot draw it as it is drawn, as the
// layout declares it ("role", "step", "weekday", "accessibleName"). Nothing is declared by
// default: such an object is read by its class alone, whatever its name.
enum class Role {
    None,
    Calendar,      // a grid of days (a group): its day cells, with the form's headers
    DayCell,       // one day of a calendar, in the order of the grid's cells
    ColumnHeader,  // a calendar's weekday over a column ("weekday": 0 Sunday .. 6 Saturday)
    RowHeader,     // a calendar's week number before a row, in the order of the rows
    Step,          // a button or picture that steps a calendar ("step")
    Caption,       // what a calendar shows (its month and year): the calendar's name
    Prompt,        // the form's prompt: the calendar's label and the dialog's description
};
// Which way a step goes, in the order of DesktopTexts::steps.
enum class StepDirection { None = -1, YearBack, MonthBack, MonthForward, YearForward };
struct Meaning {
    Role role = Role::None;
    StepDirection step = StepDirection::None;
    int weekday = -1;            // a ColumnHeader's day, 0 Sunday .. 6 Saturday
    std::string accessibleName;  // the name a reader tells instead of the object's text
    friend bool operator==(const Meaning&, const Meaning&) = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // twips
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Object {
  public:
    Object(ObjClass cls, std::string name) : cls_(cls), name_(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjClass cls() const { return cls_; }
    std::string_view className() const { return host::className(cls_); }
    const std::string& name() const { return name_; }  // empty for unnamed parts (labels)

    // Every setter of a visible property marks the object's form changed, so the screen
    // follows without the writer asking for a repaint.

    // Geometry, relative to the container, in twips.
    const Rect& rect() const { return rect_; }
    void setRect(const Rect& r);
    // The rectangle in page coordinates (twips).
    Rect pageRect() const;
    // What fitting the form (form_fit.h) added to the stored rectangle: a move (x, y) and a
    // growth (w, h); zero as stored.
    const Rect& grown() const { return grown_; }
    void setGrown(const Rect& g) { grown_ = g; }

    const Look& look() const { return look_; }
    void setLook(const Look& l);

    // Own visibility; shown() also needs every container shown.
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool shown() const;

    // A disabled object is drawn dimmed and takes neither the focus nor the pointer's
    // presses; it keeps its place, its value and its hover (the status line still explains
    // it). Every object is enabled as stored.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    // The value as text: a field's value, a text object's or label's text.
    const std::string& value() const { return value_; }
    void setValue(std::string text);
    void setValue(const Value& v);  // dates and numbers by strVal
    void setValue(const char* text) { setValue(std::string(text)); }

    // What the object means, as the layout declares it (none when it declares nothing).
    const Meaning& meaning() const { return meaning_; }
    void setMeaning(Meaning m);
    // The day an object stands for (a calendar's day cell), set by the form that fills it;
    // blank for none. Readers name the cell by it.
    const Date& date() const { return date_; }
    void setDate(const Date& d);

    // Rich text (the credits panel); empty for plain text objects.
    const std::vector<TextLine>& rich() const { return rich_; }
    void setRich(std::vector<TextLine> lines);

    // Picture of a Bitmap object, and the file it came from.
    const std::string& bitmapFile() const { return bitmapFile_; }
    const std::shared_ptr<const Bitmap>& bitmap() const { return bitmap_; }
    void setBitmap(std::string file, std::shared_ptr<const Bitmap> picture);

    // Display format of a field ("Windows Short" for dates), empty for none.
    const std::string& format() const { return format_; }
    void setFormat(std::string f);

    // Frame style, changed at run time by some forms.
    FrameStyle frameStyle() const { return look_.frame; }
    void setFrameStyle(FrameStyle s);

    // Push buttons: held down by the mouse.
    bool pressed() const { return pressed_; }
    void setPressed(bool p);

    // Containment.
    Object* parent() const { return parent_; }
    Form* form() const { return form_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object& add(std::unique_ptr<Object> child);
    // The first child of a class (a field's EditRegion or label), or nullptr.
    Object* childOfClass(ObjClass c) const;
    // The nearest named object from this one outwards (this one if named).
    Object* namedSelfOrAncestor();

    // A copy of this object and all it holds, as stored (no editing state, no form).
    std::unique_ptr<Object> clone() const;

    // Set by the form when the tree is adopted.
    void setForm(Form* f);
    // The form's entry for this object's event methods (shared by the objects of one name);
    // -1 until the form indexes the object.
    int methodSlot() const { return methodSlot_; }
    void setMethodSlot(int slot) { methodSlot_ = slot; }

  private:
    void changed(ChangeKind kind) const;

    ObjClass cls_;
    std::string name_;
    Rect rect_;
    Rect grown_;
    Look look_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string value_;
    std::vector<TextLine> rich_;
    std::string bitmapFile_;
    std::shared_ptr<const Bitmap> bitmap_;
    std::string format_;
    Meaning meaning_;
    Date date_;
    bool pressed_ = false;
    Object* parent_ = nullptr;
    Form* form_ = nullptr;
    int methodSlot_ = -1;
    std::vector<std::unique_ptr<Object>> children_;
};

}  // namespace daypick::host
