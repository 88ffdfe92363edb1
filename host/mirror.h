// Right-to-left forms: which languages are written from the right, and the mirroring of a
// loaded layout for them. A mirrored form is the stored one seen in a mirror, as desktop
// toolkits mirror their windows: every object's place within its container is reflected
// (x' = width - x - w), left-aligned labels become right-aligned and right-aligned ones left,
// pictures are reflected (the step arrows point the other way), centred texts stay. Names,
// values, the tab order and what each object does stay as they are. Texts are not reordered
// inside themselves.
#pragma once
#include <optional>
#include <string_view>

namespace daypick::host {

class Object;

// Whether a language (a catalog's name: "he", "ar_EG", "fa_IR.UTF-8@calendar") is written
// from right to left: Arabic, Hebrew, Persian, Urdu, Yiddish and their kin.
bool languageIsRightToLeft(std::string_view language);

// Whether the calling thread's messages are in a right-to-left language, judged the way the
// catalogs are chosen: none in the C locale; else the first language of LANGUAGE when it is
// set, else the LC_MESSAGES locale's. `forced` (a setting) decides instead when it holds.
bool rightToLeft(std::optional<bool> forced = std::nullopt);

// Mirrors the tree of `root` in place, as above. Called by the host on a fresh copy of a
// stored layout, after its texts are translated; mirroring twice gives the stored tree back.
void mirrorTree(Object& root);

}  // namespace daypick::host
