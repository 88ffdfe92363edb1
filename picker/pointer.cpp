// The pointer: status-line help for the object under it, the banner when it leaves, a double
// click on a day that chooses it, and the four VCR buttons.
#include "daypick.h"

namespace daypick::picker {

// mouseEnter, pre-filter pass: the target's help text, if it has one.
void Daypick::mouseEnter(Event& ev) {
    if (!ev.isPreFilter()) return;
    auto it = dyUiObjMsg.find(ev.getTarget()->name());
    if (it != dyUiObjMsg.end())
        host_.message(it->second);
    else
        ShowNote(*ev.getTarget());  // a marked day's note
    ev.doDefault();
}

// mouseExit, pre-filter pass: the banner, whatever object was left.
void Daypick::mouseExit(Event& ev) {
    if (!ev.isPreFilter()) return;
    host_.message(form_.tr(kBanner));
    ev.doDefault();
}

// mouseDouble, pre-filter pass: after the built-in handling (the focus has arrived and the
// arrive method has set the date), a day cell chooses its day as OK does. When fldDate
// refused to let the focus go, no day was chosen and OK is not pushed.
void Daypick::mouseDouble(Event& ev) {
    if (!ev.isPreFilter()) return;
    ev.doDefault();
    Object* uiTarget = ev.getTarget();
    if (uiTarget->name().substr(0, 3) == "Day" && form_.focus() == uiTarget)
        form_.pushButton(form_.attach("btnOk"));
}

// A VCR button looks pressed, then steps the calendar; one press, one step.
void Daypick::vcr_mouseDown(Event& ev, bool forward, const std::string& aPeriod) {
    ev.getTarget()->setFrameStyle(host::Inside3DFrame);
    if (forward)
        IncreaseDate(aPeriod);
    else
        DecreaseDate(aPeriod);
}

void Daypick::vcr_mouseUp(Event& ev) {
    ev.getTarget()->setFrameStyle(host::Outside3DFrame);
}

}  // namespace daypick::picker
