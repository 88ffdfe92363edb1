// An open form: its object tree, its methods, its focus and its place in the result protocol;
// and FormVar, the handle through which a calling form opens, calls, waits on and closes one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "event.h"
#include "module.h"
#include "object.h"
#include "outcome.h"
#include "translate.h"
#include "value.h"

namespace daypick::host {

class FormLink;
class FormServices;
class RunningOn;

// The declared shape of a custom method.
struct Signature {
    std::vector<ValueType> params;
    ValueType result = ValueType::Void;
    friend bool operator==(const Signature&, const Signature&) = default;
};
std::string describe(const std::string& name, const Signature& s);
using CustomMethod = std::function<Value(const std::vector<Value>& args)>;

class Form {
  public:
    Form(FormServices& host, FormLink& link, std::uint64_t id, std::string moduleName);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The host's services for the form's methods.
    FormServices& host() const { return host_; }
    std::uint64_t id() const { return id_; }
    const std::string& moduleName() const { return moduleName_; }
    const std::string& title() const { return title_; }
    // The form module's own catalog: its methods' texts (prompts, help, message boxes) in the
    // user's language; the stored layout's texts are translated when the form opens.
    std::string tr(std::string_view msgid) const { return catalog_(msgid); }
    const Catalog& catalog() const { return catalog_; }
    void setCatalog(Catalog c) { catalog_ = std::move(c); }
    // The layout was mirrored for a right-to-left language when the form opened (mirror.h):
    // the places of its objects are the mirrored ones, and the arrows go the way they look.
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool m) { mirrored_ = m; }
    // Something visible in the form changed (an object of it, or the form itself when `o` is
    // null): its host tells the change and repaints.
    void changed(ChangeKind kind, const Object* o = nullptr);

    // The object tree: the form object, holding the page.
    Object& root() const { return *root_; }
    Object* page() const;
    Object* find(std::string_view name) const;
    // The object of that name; MisuseError when the form has none.
    Object& attach(std::string_view name) const;
    const std::vector<Object*>& tabOrder() const { return tabOrder_; }
    Object* focus() const { return focus_; }
    // The form's status-line help texts by object name: shown when the keyboard moves the
    // focus onto an object, and handed to an accessibility reader as its description.
    void setHelpTexts(std::map<std::string, std::string> texts) { helpTexts_ = std::move(texts); }
    // One object's help text; an empty one leaves it none of its own.
    void setHelpText(const std::string& name, const std::string& text) {
        if (text.empty())
            helpTexts_.erase(name);
        else
            helpTexts_[name] = text;
    }
    // The help text of `o`, or of the nearest object holding it that has one; null for none.
    const std::string* helpText(const Object& o) const;
    // What a reader is told of an object after its help text (the days a calendar allows),
    // never shown on the status line; an empty text removes it.
    void setReaderNote(const std::string& name, const std::string& text) {
        if (text.empty())
            readerNotes_.erase(name);
        else
            readerNotes_[name] = text;
        if (Object* o = find(name)) changed(ChangeKind::Look, o);
    }
    const std::string* readerNote(const std::string& name) const {
        auto it = readerNotes_.find(name);
        return it == readerNotes_.end() ? nullptr : &it->second;
    }
    // The key that works an object, as a reader names it ("<Alt>o"), where its caption
    // underlines no letter of it; an empty key removes it.
    void setReaderKey(const std::string& name, const std::string& key) {
        if (key.empty())
            readerKeys_.erase(name);
        else
            readerKeys_[name] = key;
        if (Object* o = find(name)) changed(ChangeKind::Look, o);
    }
    const std::string* readerKey(const std::string& name) const {
        auto it = readerKeys_.find(name);
        return it == readerKeys_.end() ? nullptr : &it->second;
    }

    // Event methods. An empty name, or the form object's name, attaches a form-level method.
    void on(std::string_view objectName, EventKind kind, Handler h);
    const Handler* method(const Object* target, EventKind kind) const;
    // Custom methods, callable from other forms through FormVar.
    void defineMethod(std::string name, Signature sig, CustomMethod fn);
    bool hasMethod(const std::string& name, const Signature*& sig) const;
    Value callMethod(const std::string& name, const std::vector<Value>& args);

    // Operations for the methods.
    bool moveTo(Object& target);      // a move by code; false if refused
    void pushButton(Object& target);  // its pushButton method runs now
    void action(int actionId);        // an action on the active field
    bool fieldView() const;           // the focused field is in field view
    bool edit();                      // edit mode; false on failure
    bool editMode() const { return editMode_; }
    void close();
    bool isClosed() const { return closed_; }
    void formReturn(Value v);
    // What formReturn handed over and nobody has taken yet.
    const std::optional<Value>& returned() const { return returned_; }
    std::optional<Value> takeReturned();

    // Used by the host while it opens and runs the form.
    void adopt(std::unique_ptr<Object> root, std::string title,
               const std::vector<std::string>& tabOrder);
    void setModule(std::unique_ptr<FormModule> m) { module_ = std::move(m); }
    void setFocus(Object* o) { focus_ = o; }
    void markClosed() { closed_ = true; }
    void dropModule();
    // Methods running on the form now (see RunningOn).
    int runningMethods() const { return running_; }
    void enterMethod() { ++running_; }
    // True when the last running method returned from a closed form.
    bool leaveMethod() { return --running_ == 0 && closed_; }

  private:
    friend class RunningOn;
    void index(Object& o);

    FormServices& host_;
    FormLink& link_;
    std::uint64_t id_;
    std::string moduleName_;
    std::string title_;
    Catalog catalog_;
    bool mirrored_ = false;
    std::unique_ptr<Object> root_;
    // Looked up by a name's view, without a copy of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Object*, NameHash, std::equal_to<>> byName_;
    std::vector<Object*> tabOrder_;
    Object* focus_ = nullptr;
    std::map<std::string, std::string> helpTexts_;
    std::map<std::string, std::string> readerNotes_;
    std::map<std::string, std::string> readerKeys_;
    bool editMode_ = false;
    bool closed_ = false;
    int running_ = 0;
    std::optional<Value> returned_;
    // By object name (empty for the form) and event; looked up without copying the name.
    struct MethodOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            int c = std::string_view(a.first).compare(std::string_view(b.first));
            return c < 0 || (c == 0 && a.second < b.second);
        }
    };
    std::map<std::pair<std::string, EventKind>, Handler, MethodOrder> methods_;
    // The methods by object and event without a search: one entry per object name (entry 0 is
    // the form's own), each object holding its entry's number (byName_ gives a name's); they
    // point into methods_.
    static constexpr std::size_t kEventKinds = static_cast<std::size_t>(EventKind::PushButton) + 1;
    using MethodSlot = std::array<const Handler*, kEventKinds>;
    std::vector<MethodSlot> slots_{MethodSlot{}};
    void bindSlot(const std::string& key, EventKind kind, const Handler* h);
    // The search by name, out of line so that the lookup by entry stays short.
    [[gnu::noinline]] const Handler* methodNamed(std::string_view name, EventKind kind) const;
    struct Custom {
        Signature sig;
        CustomMethod fn;
    };
    std::map<std::string, Custom> custom_;
    std::unique_ptr<FormModule> module_;
};

// How a wait on a form ended: the form handed back a value, it was closed without one, or
// input ended for good first (and why). Expected ends, so a value and never an exception.
struct WaitResult {
    enum class End { Returned, Closed, InputEnded };
    End end = End::Closed;
    Value value = Date{};  // what formReturn handed over; the blank date otherwise
    InputEndInfo input;    // why input ended, for InputEnded
};

// A form variable: open(name), the custom methods declared for it, wait() and close().
class FormVar {
  public:
    explicit FormVar(FormServices& host) : host_(host) {}
    // Closes the form it opened, if still open (not one it attached to).
    ~FormVar();
    FormVar(const FormVar&) = delete;
    FormVar& operator=(const FormVar&) = delete;
    // Opens the form module by name; false on failure (errorMessage() says why).
    bool open(std::string_view name);
    // Binds to an open form by its window title; false when none has it.
    bool attach(std::string_view title);
    // The uses block: the custom methods this caller means to call, with their signatures.
    void declare(std::string name, Signature sig);
    // Calls a declared custom method; MisuseError when it is undeclared, missing or of
    // another signature, or the arguments do not match, or the form is not open.
    Value call(const std::string& name, std::vector<Value> args);
    // Holds the caller while the host runs the form's events, until the form calls
    // formReturn, is closed, or input ends; MisuseError when the form is not open.
    WaitResult waitFor();
    // The same, for the forms: what the form passed to formReturn, or the blank date when it
    // was closed without a value or input ended (waitFor says which).
    Value wait() { return waitFor().value; }
    void close();
    bool isOpen() const;
    Form* form() const;

  private:
    FormServices& host_;
    std::weak_ptr<Form> form_;
    bool opened_ = false;  // form_ was opened here, not attached to
    std::map<std::string, Signature> declared_;
};

}  // namespace daypick::host
