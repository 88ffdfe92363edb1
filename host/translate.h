// Translations: a form module's texts through its own message catalog (a gettext domain per
// module, "daypick-NAME", found beside the module or in the installed share/locale), and the
// rule for which stored texts are translated. Lookups read the calling thread's LC_MESSAGES
// and change nothing global beyond binding our own domains; in the C locale every text is
// the stored one, exactly.
#pragma once
#include <string>
#include <string_view>

// Marks a text for the catalogs where it is not looked up at once (a constant).
#define N_(text) text

namespace daypick::host {

class Object;

class Catalog {
  public:
    Catalog() = default;  // no catalog: texts as they are
    // The domain's .mo files under `dir`/LANG/LC_MESSAGES/.
    Catalog(std::string domain, const std::string& dir);
    // A domain its owner has bound already.
    static Catalog bound(std::string domain);
    // The translation of `msgid`, or msgid itself (the empty text stays empty).
    std::string operator()(std::string_view msgid) const;
    const std::string& domain() const { return domain_; }

  private:
    std::string domain_;
};

// Whether the calling thread's messages are the C locale's ("C" or "POSIX"), where every
// catalog gives back its texts as they are: translating is then skipped.
bool messagesUntranslated();

// The catalog of the form module NAME whose plug-in lies in `moduleDir` (empty: registered in
// the program): its `locale` folder when it has one, else the installed share/locale.
Catalog moduleCatalog(const std::string& formName, const std::string& moduleDir);

// Which stored texts are translated: a text object's own text with two letters or more (not a
// weekday letter, not a number), and a run of rich text that is a phrase (two words or more;
// the decorated initials and word ends of the credits are not).
bool isTranslatableText(std::string_view text);
bool isTranslatableRun(std::string_view text);

// A caption in the catalogs' form: '&' before the hot-key letter at byte `underline` (-1:
// none), "&&" for a '&' of the text; and back.
std::string markedCaption(const std::string& text, int underline);
std::string unmarkedCaption(const std::string& marked, int& underline);

// Every translatable text of the tree through `catalog`: text objects with their hot-key
// letters, and rich-text runs. Called by the host on a fresh copy of a stored layout.
void translateTree(Object& root, const Catalog& catalog);

}  // namespace daypick::host
