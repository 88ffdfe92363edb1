// Finding font files by the face rules of fonts.h: the Liberation families by their installed
// files first, everything else (and those when their files are missing) through fontconfig.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include "host/error.h"
#include "host/outcome.h"
#include "paint/fontconfig_lib.h"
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

// The file a family of our own is installed as, in the style asked for; empty for any other
// family. The names are those of fonts-liberation2.
std::string knownFontFile(const std::string& folder, const std::string& family, bool bold,
                          bool italic) {
    const char* stem = nullptr;
    if (strcasecmp(family.c_str(), "Liberation Sans") == 0)
        stem = "LiberationSans";
    else if (strcasecmp(family.c_str(), "Liberation Serif") == 0)
        stem = "LiberationSerif";
    else if (strcasecmp(family.c_str(), "Liberation Mono") == 0)
        stem = "LiberationMono";
    if (!stem || folder.empty()) return {};
    const char* style =
        bold ? (italic ? "-BoldItalic" : "-Bold") : (italic ? "-Italic" : "-Regular");
    return folder + "/" + stem + style + ".ttf";
}

namespace {
// What keeps fontconfig from reading the configuration file that FONTCONFIG_FILE names, found
// as fontconfig finds it (a full path, one under ~/, or a name in FONTCONFIG_PATH's folders or
// /etc/fonts); empty when it can be read or none is named. fontconfig would read a device or a
// pipe until it ends (never, for /dev/zero), and says on standard error that a missing one is
// missing before it goes on with its defaults.
std::string unusableConfigFile() {
    const char* file = std::getenv("FONTCONFIG_FILE");
    if (!file || !*file) return {};
    const std::string name = file;
    std::vector<std::string> candidates;
    if (name[0] == '/') {
        candidates.push_back(name);
    } else if (name.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home && *home) candidates.push_back(home + name.substr(1));
    } else {
        const char* path = std::getenv("FONTCONFIG_PATH");
        std::string_view dirs = path ? path : "";
        while (!dirs.empty()) {
            const auto colon = dirs.find(':');
            const std::string_view dir = dirs.substr(0, colon);
            if (!dir.empty()) candidates.push_back(std::string(dir) + "/" + name);
            dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        }
        candidates.push_back("/etc/fonts/" + name);
    }
    for (const std::string& c : candidates) {
        struct stat st {};
        if (::stat(c.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return {};
        return "FONTCONFIG_FILE " + name + " is not a regular file";
    }
    return "FONTCONFIG_FILE " + name + " does not exist";
}
}  // namespace

struct FontSource::Impl {
    FcConfig* config = nullptr;  // nullptr: the system configuration
    bool systemLoaded = false;   // FcInit done (only once a font needs fontconfig)
    std::string knownFolder;     // where our own families are looked for first; empty: never
    std::string unusableConfig;  // why FONTCONFIG_FILE cannot be read; empty: it can, or none
    std::vector<FaceRule> rules = defaultFaceRules();
    // fontconfig's fonts sorted nearest first for a family and style, for the characters that
    // family lacks: sorted once, then looked through for each such character.
    std::map<std::tuple<std::string, bool, bool>, FcFontSet*> sorted;
};

FontSource::FontSource(const std::string& configFile) : impl_(std::make_unique<Impl>()) {
    if (configFile.empty()) {
        // Parsing fontconfig's configuration and cache is most of a start's font cost, and
        // the forms' own families are found without it: it waits until a font needs it. A
        // fontconfig configuration named in the environment is the user's choice of fonts,
        // and fontconfig alone answers then.
        // One that cannot be read is none: the forms' families come from their files, and
        // any other family is refused, naming the variable.
        const char* file = std::getenv("FONTCONFIG_FILE");
        const char* path = std::getenv("FONTCONFIG_PATH");
        impl_->unusableConfig = unusableConfigFile();
        if (!impl_->unusableConfig.empty() || (!(file && *file) && !(path && *path)))
            impl_->knownFolder = DAYPICK_FONT_DIR;
        return;
    }
    const FontconfigLib& fc = fontconfig();
    impl_->config = fc.configCreate();
    if (!impl_->config ||
        !fc.configParseAndLoad(impl_->config, reinterpret_cast<const FcChar8*>(configFile.c_str()),
                               FcTrue) ||
        !fc.configBuildFonts(impl_->config)) {
        if (impl_->config) fc.configDestroy(impl_->config);
        throw HostError("fontconfig cannot load the configuration file " + configFile);
    }
}

FontSource::~FontSource() {
    // A configuration, or a sorted set, exists only once fontconfig was loaded.
    for (auto& [key, set] : impl_->sorted)
        if (set) fontconfig().fontSetDestroy(set);
    if (impl_->config) fontconfig().configDestroy(impl_->config);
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
bool hasFamily(const FontconfigLib& fc, FcPattern* p, const std::string& family) {
    FcChar8* s = nullptr;
    for (int i = 0; fc.patternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(s), family.c_str()) == 0) return true;
    return false;
}

// The pattern that asks for `want`'s family and style in a scalable face, with the
// configuration's and the default substitutions made; the caller destroys it.
FcPattern* stylePattern(const FontconfigLib& fc, FcConfig* config, const FontFile& want) {
    FcPattern* pat = fc.patternCreate();
    fc.patternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family.c_str()));
    fc.patternAddInteger(pat, FC_WEIGHT, want.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.patternAddInteger(pat, FC_SLANT, want.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.patternAddBool(pat, FC_SCALABLE, FcTrue);
    fc.configSubstitute(config, pat, FcMatchPattern);
    fc.defaultSubstitute(pat);
    return pat;
}

// A found face's index in its file and whether the file itself is bold or italic.
void readFileStyle(const FontconfigLib& fc, FcPattern* face, FontFile& out) {
    fc.patternGetInteger(face, FC_INDEX, 0, &out.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    fc.patternGetInteger(face, FC_WEIGHT, 0, &weight);
    fc.patternGetInteger(face, FC_SLANT, 0, &slant);
    out.fileBold = weight >= FC_WEIGHT_DEMIBOLD;
    out.fileItalic = slant != FC_SLANT_ROMAN;
}
}  // namespace

void FontSource::setKnownFolder(std::string folder) {
    impl_->knownFolder = std::move(folder);
}

FontFile FontSource::find(const Font& font) const {
    const FaceRule* r = rule(font.face);
    FontFile out;
    out.family = r ? r->family : font.face;
    out.bold = font.bold || (r && r->bold);
    out.italic = font.italic;
    std::string known = knownFontFile(impl_->knownFolder, out.family, out.bold, out.italic);
    if (!known.empty() && ::access(known.c_str(), R_OK) == 0) {
        out.path = std::move(known);
        out.fileBold = out.bold;
        out.fileItalic = out.italic;
        out.known = true;
        return out;
    }
    return findThroughConfig(font);
}

FontFile FontSource::findThroughConfig(const Font& font) const {
    const FaceRule* r = rule(font.face);
    FontFile out;
    out.family = r ? r->family : font.face;
    out.bold = font.bold || (r && r->bold);
    out.italic = font.italic;
    const FontconfigLib& fc = fontconfig();
    if (!impl_->config && !impl_->systemLoaded) {
        if (!impl_->unusableConfig.empty())
            throw CannotShowError("font \"" + font.face +
                                  "\" cannot be looked up: " + impl_->unusableConfig);
        if (!fc.init()) throw CannotShowError("fontconfig cannot load its configuration");
        impl_->systemLoaded = true;
    }

    FcPattern* pat = stylePattern(fc, impl_->config, out);
    FcResult res = FcResultNoMatch;
    FcPattern* match = fc.fontMatch(impl_->config, pat, &res);
    fc.patternDestroy(pat);

    FcChar8* file = nullptr;
    bool ok = match && hasFamily(fc, match, out.family) &&
              fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        readFileStyle(fc, match, out);
    }
    if (match) fc.patternDestroy(match);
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

namespace daypick::host {

std::optional<FontFile> FontSource::findCovering(const Font& font, char32_t c) const {
    const FaceRule* r = rule(font.face);
    FontFile out;
    out.family = r ? r->family : font.face;
    out.bold = font.bold || (r && r->bold);
    out.italic = font.italic;
    if (!impl_->config && !impl_->systemLoaded) {
        if (!impl_->unusableConfig.empty()) return std::nullopt;
        if (!fontconfig().init()) return std::nullopt;
        impl_->systemLoaded = true;
    }
    const FontconfigLib& fc = fontconfig();
    // The fonts nearest the font's family and style first, as fontconfig ranks them; sorted
    // once for each, then the first whose character set has the character is taken.
    FcFontSet*& sorted = impl_->sorted[{out.family, out.bold, out.italic}];
    if (!sorted) {
        FcPattern* pat = stylePattern(fc, impl_->config, out);
        FcResult res = FcResultNoMatch;
        sorted = fc.fontSort(impl_->config, pat, FcTrue, nullptr, &res);
        fc.patternDestroy(pat);
        if (!sorted) return std::nullopt;
    }
    std::optional<FontFile> found;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcPattern* p = sorted->fonts[i];
        FcCharSet* has = nullptr;
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        if (fc.patternGetCharSet(p, FC_CHARSET, 0, &has) != FcResultMatch ||
            !fc.charSetHasChar(has, static_cast<FcChar32>(c)) ||
            fc.patternGetBool(p, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
            fc.patternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FontFile f = out;
        f.path = reinterpret_cast<const char*>(file);
        FcChar8* family = nullptr;
        if (fc.patternGetString(p, FC_FAMILY, 0, &family) == FcResultMatch)
            f.family = reinterpret_cast<const char*>(family);
        readFileStyle(fc, p, f);
        found = std::move(f);
    }
    return found;
}

}  // namespace daypick::host
