// The host's forms and modules, its input loops and its services.
#include "host.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>

#include "layout.h"

namespace daypick::host {

namespace {
bool fileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Collects what a plug-in registers, remembering the folder it came from.
class Registrar : public ModuleRegistrar {
public:
    Registrar(std::map<std::string, ModuleInfo>& mods, std::map<std::string, std::string>& dirs,
              std::string dir)
        : mods_(mods), dirs_(dirs), dir_(std::move(dir)) {}
    void add(ModuleInfo info) override {
        if (!isValidFormName(info.name)) return;
        dirs_[info.name] = dir_;
        mods_[info.name] = std::move(info);
    }

private:
    std::map<std::string, ModuleInfo>& mods_;
    std::map<std::string, std::string>& dirs_;
    std::string dir_;
};

// Keeps the routing depth while a method runs; closed forms are released at depth 0 only.
struct DepthGuard {
    explicit DepthGuard(int& d) : d_(d) { ++d_; }
    ~DepthGuard() { --d_; }
    int& d_;
};
}  // namespace

bool isValidFormName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The installed form folder beside this library (lib/daypick/forms), wherever it was installed.
static std::string formDirBesideLibrary() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&isValidFormName), &info) || !info.dli_fname) return {};
    std::string lib = info.dli_fname;
    auto slash = lib.rfind('/');
    if (slash == std::string::npos) return {};
    return lib.substr(0, slash) + "/daypick/forms";
}

Host::Host(Backend& backend) : backend_(backend) {
    if (std::string beside = formDirBesideLibrary(); !beside.empty()) settings_.formPath.push_back(beside);
#ifdef DAYPICK_DEFAULT_FORM_DIR
    settings_.formPath.push_back(DAYPICK_DEFAULT_FORM_DIR);
#endif
}

Host::~Host() {
    // Close what is still open; the methods go before the objects they refer to.
    for (auto& f : forms_) f->markClosed();
    for (auto& f : forms_) f->dropModule();
    for (auto& f : graveyard_) f->dropModule();
    forms_.clear();
    graveyard_.clear();
    // Plug-ins stay loaded until the process ends: their code may still be referenced.
}

void Host::registerModule(ModuleInfo info) {
    if (!isValidFormName(info.name))
        throw MisuseError("'" + info.name + "' is not a valid form name");
    moduleDirs_[info.name] = "";
    modules_[info.name] = std::move(info);
}

// Finds a module by form name: registered ones first, else NAME.so on the form path.
const ModuleInfo* Host::findModule(const std::string& name, std::string& dir) {
    auto it = modules_.find(name);
    if (it == modules_.end()) {
        for (const std::string& d : settings_.formPath) {
            std::string file = d + "/" + name + ".so";
            if (!fileExists(file)) continue;
            void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!h) {
                const char* err = ::dlerror();
                throw HostError("Cannot load the form module " + file + ": " + (err ? err : "unknown error"));
            }
            auto entry = reinterpret_cast<void (*)(ModuleRegistrar*)>(::dlsym(h, DAYPICK_FORM_ENTRY_NAME));
            if (!entry) {
                ::dlclose(h);
                throw HostError("The file " + file + " is no form module (it has no " DAYPICK_FORM_ENTRY_NAME ")");
            }
            plugins_.push_back(h);
            Registrar r(modules_, moduleDirs_, d);
            entry(&r);
            it = modules_.find(name);
            if (it != modules_.end()) break;
        }
    }
    if (it == modules_.end()) return nullptr;
    dir = moduleDirs_[name];
    return &it->second;
}

std::shared_ptr<Form> Host::openForm(std::string_view nameView) {
    std::string name(nameView);
    if (!isValidFormName(name))
        throw HostError("'" + name + "' is not a form name: use letters, digits and underscore");
    std::string dir;
    const ModuleInfo* info = findModule(name, dir);
    if (!info) {
        std::string where;
        for (auto& d : settings_.formPath) where += (where.empty() ? "" : ":") + d;
        throw HostError("The form " + name + " was not found on the form path (" + where + ")");
    }
    std::string layoutPath = info->layoutFile;
    if (!layoutPath.empty() && layoutPath[0] != '/' && !dir.empty()) layoutPath = dir + "/" + layoutPath;
    // A layout is read once; every open of the form starts from a copy of what is stored.
    std::string key = info->layoutText.empty() ? "file:" + layoutPath : "text:" + name;
    auto cached = layouts_.find(key);
    if (cached == layouts_.end()) {
        auto read = std::make_shared<Layout>(
            info->layoutText.empty()
                ? readLayout(layoutPath)
                : parseLayout(info->layoutText, name + " layout", dir.empty() ? "." : dir));
        cached = layouts_.emplace(key, std::move(read)).first;
    }
    const Layout& stored = *cached->second;
    Layout layout{stored.formName, stored.objectName, stored.title, stored.root->clone(),
                  stored.tabOrder};

    auto form = std::make_shared<Form>(*this, nextFormId_++, name);
    form->adopt(std::move(layout.root), layout.title, layout.tabOrder);
    forms_.push_back(form);
    try {
        form->setModule(info->factory(*form));
    } catch (...) {
        forms_.erase(std::find(forms_.begin(), forms_.end(), form));
        throw;
    }
    backend_.formOpened(*form);
    invalidate();
    try {
        DepthGuard depth(depth_);
        // The objects' open events, then the form's own.
        std::vector<Object*> order;
        std::function<void(Object&)> walk = [&](Object& o) {
            for (auto& ch : o.children()) {
                if (!ch->name().empty()) order.push_back(ch.get());
                walk(*ch);
            }
        };
        walk(form->root());
        for (Object* o : order) {
            if (form->isClosed()) break;
            Event ev(EventKind::Open, form.get(), o);
            route(ev);
        }
        if (!form->isClosed()) {
            Event ev(EventKind::Open, form.get(), &form->root());
            Form* f = form.get();
            route(ev, [this, f](Event&) {
                auto list = focusable(*f);
                if (!list.empty()) moveFocus(*f, list.front(), StartUpMove);
            });
        }
    } catch (...) {
        // A failed open leaves no half-open form behind to take the input.
        closeForm(*form);
        throw;
    }
    if (form->isClosed()) throw HostError("The form " + name + " closed itself while it opened");
    return form;
}

Form* Host::activeForm() const {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if (!(*it)->isClosed()) return it->get();
    return nullptr;
}

Form* Host::formById(std::uint64_t id) const {
    for (auto& f : forms_)
        if (f->id() == id && !f->isClosed()) return f.get();
    return nullptr;
}

std::shared_ptr<Form> Host::formByTitle(std::string_view title) const {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if ((*it)->title() == title && !(*it)->isClosed()) return *it;
    return nullptr;
}

void Host::closeForm(Form& f) {
    if (f.isClosed()) return;
    f.markClosed();
    auto it = std::find_if(forms_.begin(), forms_.end(), [&](auto& p) { return p.get() == &f; });
    if (it != forms_.end()) {
        graveyard_.push_back(*it);
        forms_.erase(it);
    }
    forgetForm(f);
    backend_.formClosed(f);
    invalidate();
    if (depth_ == 0) flushGraveyard();
}

void Host::forgetForm(Form& f) {
    if (hoverForm_ == &f) {
        hover_.clear();
        hoverForm_ = nullptr;
    }
    if (capturedForm_ == &f) {
        captured_ = nullptr;
        capturedForm_ = nullptr;
    }
    if (lastDownForm_ == f.id()) haveLastDown_ = false;
}

void Host::flushGraveyard() {
    // Releasing a form may run destructors that close others; loop until quiet.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        for (auto& f : dead) f->dropModule();
    }
}

std::uint64_t Host::addCall(std::function<void()> fn) {
    std::uint64_t id = nextCall_++;
    calls_[id] = std::move(fn);
    return id;
}

// One input event: keys go to the active form, the pointer to the form under it.
void Host::process(const InputEvent& in) {
    int holdsAtStart = holds_;
    try {
        switch (in.type) {
            case InputEvent::Type::Call: {
                auto it = calls_.find(in.callId);
                if (it != calls_.end()) {
                    auto fn = std::move(it->second);
                    calls_.erase(it);
                    DepthGuard depth(depth_);
                    fn();
                }
                break;
            }
            case InputEvent::Type::Key:
                if (Form* f = activeForm()) handleKey(*f, in);
                break;
            case InputEvent::Type::Menu:
                if (Form* f = activeForm()) {
                    DepthGuard depth(depth_);
                    raiseMenu(*f, in.menu, 0);
                }
                break;
            case InputEvent::Type::CloseWindow: {
                Form* f = formById(in.formId);
                if (!f) f = activeForm();
                if (f && f == activeForm()) closeForm(*f);
                else if (f) beep();
                break;
            }
            default: {
                Form* f = formById(in.formId);
                if (!f) f = activeForm();
                if (f) handleMouse(*f, in);
                break;
            }
        }
    } catch (const HostError& e) {
        // A method failed part-way: let go of its held updates and tell the user.
        releaseHolds(holdsAtStart);
        msgStop("Error", e.what());
    } catch (...) {
        // A programmer's misuse, or something the picker cannot be shown without: the caller's.
        releaseHolds(holdsAtStart);
        if (depth_ == 0) flushGraveyard();
        throw;
    }
    if (depth_ == 0) flushGraveyard();
}

void Host::releaseHolds(int to) {
    holds_ = to;
    if (holds_ == 0 && changedWhileHeld_) {
        changedWhileHeld_ = false;
        backend_.screenChanged();
    }
}

InputEndInfo Host::inputEnd() const {
    if (const StopRequest* s = backend_.stop()) {
        InputEndInfo due = s->due();
        if (due.why != InputEnd::None) return due;
    }
    InputEndInfo why = backend_.inputEnd();
    if (why.why == InputEnd::None) why.why = InputEnd::Closed;
    return why;
}

bool Host::runOnce() {
    InputEvent in;
    if (!backend_.nextInput(in)) return false;
    process(in);
    return true;
}

InputEndInfo Host::run() {
    InputEndInfo end;
    while (activeForm()) {
        if (!runOnce()) {
            end = inputEnd();
            break;
        }
    }
    flushGraveyard();
    return end;
}

InputEndInfo Host::runModal(Form& f) {
    std::shared_ptr<Form> keep;
    for (auto& p : forms_)
        if (p.get() == &f) keep = p;
    while (!f.isClosed() && !f.returned()) {
        InputEvent in;
        if (!backend_.nextInput(in)) return inputEnd();
        process(in);
    }
    return {};
}

// ---- services ----

void Host::message(std::string text) {
    status_ = std::move(text);
    if (trace) trace("status: " + status_);
    backend_.statusChanged(status_);
    invalidate();
}

void Host::msgStop(const std::string& title, const std::string& text) {
    if (trace) trace("msgStop: " + title + " / " + text);
    backend_.messageBox(MsgKind::Stop, title, text);
}

void Host::msgInfo(const std::string& title, const std::string& text) {
    if (trace) trace("msgInfo: " + title + " / " + text);
    backend_.messageBox(MsgKind::Info, title, text);
}

void Host::beep() {
    if (trace) trace("beep");
    backend_.beep();
}

void Host::setMouseShape(MouseShape s) {
    mouseShape_ = s;
    backend_.mouseShape(s);
}

void Host::delayScreenUpdates(bool hold) {
    if (hold) {
        ++holds_;
        return;
    }
    if (holds_ > 0) --holds_;
    if (holds_ == 0 && changedWhileHeld_) {
        changedWhileHeld_ = false;
        backend_.screenChanged();
    }
}

void Host::invalidate() {
    ++paintSerial_;
    if (holds_ > 0) changedWhileHeld_ = true;
    else backend_.screenChanged();
}

// ---- routing ----

void Host::route(Event& ev, std::function<void(Event&)> builtin) {
    Form* f = ev.form();
    if (!f || f->isClosed()) return;
    DepthGuard depth(depth_);
    ev.setBuiltin(std::move(builtin));
    Object* t = ev.getTarget();
    bool formIsTarget = !t || t == &f->root();
    const Handler* formMethod = f->method(nullptr, ev.kind());
    if (formIsTarget) {
        if (formMethod) (*formMethod)(ev);
    } else {
        if (formMethod) {
            ev.setPreFilter(true);
            (*formMethod)(ev);
            ev.setPreFilter(false);
        }
        if (f->isClosed()) return;
        if (const Handler* own = f->method(t, ev.kind())) (*own)(ev);
    }
    if (f->isClosed()) return;
    if (!ev.defaultDisabled()) ev.doDefault();
}

}  // namespace daypick::host
