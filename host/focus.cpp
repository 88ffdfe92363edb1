// Moving the focus: canDepart on the object left, arrive on the one reached; Tab order and the
// arrow keys' movement between fields.
#include "parts/focus.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "form.h"
#include "parts/field_editor.h"
#include "parts/routing.h"
#include "parts/screen.h"

namespace daypick::host {

std::vector<Object*> FocusMoves::focusable(Form& f) const {
    std::vector<Object*> out;
    for (Object* o : f.tabOrder())
        if (o->shown() && o->enabled()) out.push_back(o);
    return out;
}

void FocusMoves::helpAfterKey(Form& f, const Object* before) {
    const Object* now = f.focus();
    if (f.isClosed() || !now || now == before) return;
    if (const std::string* help = f.helpText(*now); help && *help != screen_.status())
        screen_.message(*help);
}

bool FocusMoves::move(Form& f, Object* target, int reason) {
    if (!target || f.isClosed() || target->form() != &f) return false;
    if (target == f.focus()) return true;  // already there: no move takes place
    if (!target->shown()) return false;    // hidden objects never take the focus
    if (!target->enabled()) return false;  // nor do disabled ones
    Object* from = f.focus();
    bool leftChanged = false;
    if (from) {
        Event dep(EventKind::CanDepart, &f, from);
        dep.setReason(reason);
        routeEvent(dep);
        if (f.isClosed() || dep.errorCode() != 0) return false;
        if (f.focus() != from) return f.focus() == target;  // the method moved the focus itself
        leftChanged = editor_.leaving(*from);
    }
    Event arr(EventKind::Arrive, &f, target);
    arr.setReason(reason);
    // The move as one pointer, so the built-in behaviour needs no allocation.
    struct Move {
        FocusMoves& moves;
        Form& f;
        Object* from;
        Object* target;
    } m{*this, f, from, target};
    routeEvent(arr, [&m](Event&) {
        // The arrive method moved the focus elsewhere by code: that move stands.
        if (m.f.focus() != m.from) return;
        m.f.setFocus(m.target);
        m.moves.editor_.arrived(*m.target);
        m.moves.screen_.tell({ChangeKind::FocusMoved, m.f.id(), m.target, m.from});
    });
    if (f.isClosed()) return false;
    // Refused or redirected, the arrival did not repaint what the leaving changed.
    if (leftChanged && f.focus() != target) screen_.tell({ChangeKind::Caret, f.id(), from});
    return f.focus() == target;
}

// Tab and Shift+Tab: the next or previous shown object of the focus order, wrapping round.
bool FocusMoves::tab(Form& f, bool back) {
    const auto& order = f.tabOrder();
    if (order.empty()) return false;
    int n = static_cast<int>(order.size());
    auto it = std::find(order.begin(), order.end(), f.focus());
    int start = it == order.end() ? (back ? 0 : n - 1) : static_cast<int>(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (back ? -step : step)) % n + n) % n;
        if (order[i]->shown() && order[i]->enabled()) return move(f, order[i], UserMove);
    }
    return false;
}

// The arrow keys: the nearest shown field in that direction. Left and Right stay within the
// row (they stop at its end); Up and Down take the nearest row, then the nearest column.
bool FocusMoves::arrow(Form& f, Key k) {
    Object* cur = f.focus();
    if (!cur) return false;
    Rect c = cur->pageRect();
    int ccx = c.x + c.w / 2;
    Object* best = nullptr;
    long bestMain = LONG_MAX, bestCross = LONG_MAX;
    for (Object* o : focusable(f)) {
        if (o == cur) continue;
        Rect r = o->pageRect();
        int cx = r.x + r.w / 2;
        long main = 0, cross = 0;
        bool rowOverlap = r.y < c.y + c.h && r.y + r.h > c.y;
        if (k == Key::Right) {
            if (!rowOverlap || cx <= ccx) continue;
            main = cx - ccx;
        } else if (k == Key::Left) {
            if (!rowOverlap || cx >= ccx) continue;
            main = ccx - cx;
        } else if (k == Key::Down) {
            if (r.y < c.y + c.h) continue;
            main = r.y - (c.y + c.h);
            cross = std::labs(static_cast<long>(cx - ccx));
        } else if (k == Key::Up) {
            if (r.y + r.h > c.y) continue;
            main = c.y - (r.y + r.h);
            cross = std::labs(static_cast<long>(cx - ccx));
        } else {
            return false;
        }
        if (main < bestMain || (main == bestMain && cross < bestCross)) {
            best = o;
            bestMain = main;
            bestCross = cross;
        }
    }
    return best ? move(f, best, UserMove) : false;
}

}  // namespace daypick::host
