#include "host/translate.h"

#include <langinfo.h>
#include <libintl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "host/install_dirs.h"
#include "host/object.h"

namespace daypick::host {

namespace {

// bindtextdomain is process-wide, but for our own domains only: each is bound once, to the
// first folder asked for it.
void bindOnce(const std::string& domain, const std::string& dir) {
    static std::mutex m;
    static std::set<std::string> bound;
    std::lock_guard<std::mutex> lock(m);
    if (!bound.insert(domain).second) return;
    if (!dir.empty()) bindtextdomain(domain.c_str(), dir.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
}

int letters(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) ++n;
    return n;
}

}  // namespace

Catalog::Catalog(std::string domain, const std::string& dir) : domain_(std::move(domain)) {
    bindOnce(domain_, dir);
}

Catalog Catalog::bound(std::string domain) {
    Catalog c;
    c.domain_ = std::move(domain);
    return c;
}

std::string Catalog::operator()(std::string_view msgid) const {
    if (domain_.empty() || msgid.empty()) return std::string(msgid);
    const std::string id(msgid);
    return dgettext(domain_.c_str(), id.c_str());
}

bool messagesUntranslated() {
    // The name of the thread's own locale (uselocale) or else the global one.
    const char* name = nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
    return name && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

Catalog moduleCatalog(const std::string& formName, const std::string& moduleDir) {
    return Catalog("daypick-" + formName, catalogFolderFor(moduleDir));
}

bool isTranslatableText(std::string_view text) {
    return letters(text) >= 2;
}

bool isTranslatableRun(std::string_view text) {
    size_t words = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        const bool letter = c > ' ';
        if (letter && !inWord) ++words;
        inWord = letter;
    }
    return words >= 2 && letters(text) >= 2;
}

std::string markedCaption(const std::string& text, int underline) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<int>(i) == underline) out += '&';
        out += text[i];
        if (text[i] == '&') out += '&';
    }
    return out;
}

std::string unmarkedCaption(const std::string& marked, int& underline) {
    underline = -1;
    std::string out;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '&' && i + 1 < marked.size()) {
            if (marked[i + 1] == '&') {
                out += '&';
                ++i;
                continue;
            }
            if (underline < 0) underline = static_cast<int>(out.size());
            continue;
        }
        out += marked[i];
    }
    return out;
}

namespace {

// A translated text longer than the stored one takes the free room beside it in its
// container: up to the nearest sibling on that side (on its rows), or the container's edge
// less its bevel; a centred text on both sides, a left-aligned one to the right.
void giveRoom(Object& text) {
    Object* box = text.parent();
    if (!box) return;
    constexpr int kMargin = 60;  // twips: a button's bevel, a field's inner edge
    const Rect r = text.rect();
    int left = kMargin, right = box->rect().w - kMargin;
    for (const auto& sib : box->children()) {
        if (sib.get() == &text) continue;
        const Rect s = sib->rect();
        if (s.y >= r.y + r.h || s.y + s.h <= r.y) continue;  // not on the text's rows
        if (s.x >= r.x + r.w)
            right = std::min(right, s.x - 15);
        else if (s.x + s.w <= r.x)
            left = std::max(left, s.x + s.w + 15);
        else
            return;  // overlapping: no room to take
    }
    Rect wide = r;
    if (text.look().align == Align::Center) {
        wide.x = std::min(r.x, left);
        wide.w = std::max(r.x + r.w, right) - wide.x;
    } else if (text.look().align == Align::Left) {
        wide.w = std::max(r.w, right - r.x);
    }
    if (!(wide == r)) text.setRect(wide);
}

}  // namespace

void translateTree(Object& o, const Catalog& catalog) {
    if (o.cls() == ObjClass::Text && isTranslatableText(o.value())) {
        Look look = o.look();
        const std::string shown = catalog(markedCaption(o.value(), look.underline));
        int underline = -1;
        std::string text = unmarkedCaption(shown, underline);
        if (text != o.value() || underline != look.underline) {
            const bool longer = text.size() > o.value().size();
            o.setValue(std::move(text));
            look.underline = underline;
            o.setLook(look);
            if (longer) giveRoom(o);
        }
    }
    if (!o.rich().empty()) {
        std::vector<TextLine> lines = o.rich();
        bool changed = false;
        for (TextLine& line : lines)
            for (TextRun& run : line.runs)
                if (isTranslatableRun(run.text)) {
                    std::string t = catalog(run.text);
                    if (t != run.text) {
                        run.text = std::move(t);
                        changed = true;
                    }
                }
        if (changed) o.setRich(std::move(lines));
    }
    for (auto& child : o.children()) translateTree(*child, catalog);
}

}  // namespace daypick::host
