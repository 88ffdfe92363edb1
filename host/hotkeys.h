// Alt+letter hot keys, shared by every form that has a hot-key table (letter -> object name).
//
// The key half runs in a form's keyPhysical pre-filter while Alt is held: a letter in the table
// refuses the key and moves the focus to the named field, or pushes the named button or box.
// The menu half runs in the form's menuAction pre-filter for MenuControlKeyMenu, the event the
// host raises after every Alt+letter: a letter in the table drops it, so no menu search and no
// beep follow.
#pragma once
#include <map>
#include <string>

#include "event.h"

namespace daypick::host {

using HotKeyTable = std::map<std::string, std::string>;

class Object;

// The name a letter or digit has in a hot-key table: the character in upper case, in UTF-8
// ("Ü" for 'ü', "A" for 'a'); empty for any other character.
std::string hotKeyLetter(char32_t c);

// The letter underlined in an object's caption (its own text, or the first text inside it
// that has one), as hotKeyLetter names it: "A" for the label "D&ate:", "Ü" for
// "&Übernehmen"; `fallback` when there is none or it is no letter or digit. A translated
// caption brings its own letter.
std::string captionHotKey(const Object& o, const std::string& fallback);

// Both return true when the table answered the event. Alt and a letter the US layout has
// no key for (Ü) is found by the character the key typed.
bool hotKeyDown(Event& ev, const HotKeyTable& dyAltKeys);
bool hotKeyMenu(Event& ev, const HotKeyTable& dyAltKeys);

}  // namespace daypick::host
