// Finding font files through fontconfig, by the face rules of fonts.h.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "host/error.h"
#include "host/outcome.h"
#include "paint/fonts.h"

namespace daypick::host {

std::vector<FaceRule> defaultFaceRules() {
    const std::string pkg = "fonts-liberation2";
    return {
        {"System", "Liberation Sans", true, pkg},
        {"Arial", "Liberation Sans", false, pkg},
        {"Helvetica", "Liberation Sans", false, pkg},
        {"MS Sans Serif", "Liberation Sans", false, pkg},
        {"Times New Roman", "Liberation Serif", false, pkg},
        {"Courier New", "Liberation Mono", false, pkg},
    };
}

struct FontSource::Impl {
    FcConfig* config = nullptr;  // nullptr: the system configuration
    std::vector<FaceRule> rules = defaultFaceRules();
};

FontSource::FontSource(const std::string& configFile) : impl_(std::make_unique<Impl>()) {
    if (configFile.empty()) {
        if (!FcInit()) throw HostError("fontconfig cannot load its configuration");
        return;
    }
    impl_->config = FcConfigCreate();
    if (!impl_->config ||
        !FcConfigParseAndLoad(impl_->config, reinterpret_cast<const FcChar8*>(configFile.c_str()),
                              FcTrue) ||
        !FcConfigBuildFonts(impl_->config)) {
        if (impl_->config) FcConfigDestroy(impl_->config);
        throw HostError("fontconfig cannot load the configuration file " + configFile);
    }
}

FontSource::~FontSource() {
    if (impl_->config) FcConfigDestroy(impl_->config);
}

void FontSource::setRule(FaceRule rule) {
    for (auto& r : impl_->rules) {
        if (strcasecmp(r.face.c_str(), rule.face.c_str()) == 0) {
            r = std::move(rule);
            return;
        }
    }
    impl_->rules.push_back(std::move(rule));
}

const FaceRule* FontSource::rule(std::string_view face) const {
    for (auto& r : impl_->rules)
        if (r.face.size() == face.size() &&
            strncasecmp(r.face.data(), face.data(), face.size()) == 0)
            return &r;
    return nullptr;
}

namespace {
bool hasFamily(FcPattern* p, const std::string& family) {
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(s), family.c_str()) == 0) return true;
    return false;
}
}  // namespace

FontFile FontSource::find(const Font& font) const {
    const FaceRule* r = rule(font.face);
    FontFile out;
    out.family = r ? r->family : font.face;
    out.bold = font.bold || (r && r->bold);
    out.italic = font.italic;

    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(out.family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, out.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, out.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(impl_->config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(impl_->config, pat, &res);
    FcPatternDestroy(pat);

    FcChar8* file = nullptr;
    bool ok = match && hasFamily(match, out.family) &&
              FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.fileBold = weight >= FC_WEIGHT_DEMIBOLD;
        out.fileItalic = slant != FC_SLANT_ROMAN;
    }
    if (match) FcPatternDestroy(match);
    if (!ok) {
        std::string msg = "font \"" + font.face +
                          "\" is not available: fontconfig has no family \"" + out.family + "\"";
        msg += r && !r->package.empty() ? "; install the Debian package " + r->package
                                        : "; install a package that provides it";
        throw CannotShowError(msg);
    }
    return out;
}

}  // namespace daypick::host
