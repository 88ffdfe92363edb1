// Whether the desktop asks for dark colours, for the picker's automatic theme.
#pragma once
#include "embed/export.h"

namespace daypick {

// How long the desktop is asked at most, in all: the session bus's answer and the portal's.
inline constexpr int kDesktopThemeBoundMs = 200;

// True when GTK_THEME names a dark variant ("Adwaita:dark"); else when the desktop portal's
// colour scheme (org.freedesktop.appearance color-scheme) is 1, prefer dark, asked of the
// session bus only when it answers at once and never starting a service; else false. Waits
// at most about `boundMs`: a bus or portal that is slower counts as no answer.
// Exported for daypick's own programs (daypick-demo, --screenshot); not installed.
DAYPICK_API bool desktopPrefersDark(int boundMs = kDesktopThemeBoundMs);

}  // namespace daypick
