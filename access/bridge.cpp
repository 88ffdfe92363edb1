// The bridge: our own AtkUtil (the root, the toolkit's name, the global event listeners that
// atk-bridge registers), atk-bridge started on the session bus, GLib's log for its domains kept
// off stderr, and GLib's main context polled in the window's wait.
#include <atk-bridge.h>
#include <atk/atk.h>
#include <dlfcn.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "access/access_module.h"
#include "access/objects.h"
#include "access/tree.h"

namespace daypick::access {

namespace {

// The process's one application object and the tree now shown under it.
AtkObject* gApp = nullptr;
Tree* gTree = nullptr;
bool gBridgeUp = false;

AtkObject* utilRoot() {
    return gApp;
}
const gchar* toolkitName() {
    return "daypick";
}
const gchar* toolkitVersion() {
    return DAYPICK_TOOLKIT_VERSION;
}

struct Hook {
    guint signal;
    gulong id;
};
std::map<guint, Hook> gHooks;
guint gNextHook = 1;

gboolean reannounce(gpointer) {
    if (gTree) gTree->announce();
    return G_SOURCE_REMOVE;
}

// "Atk:AtkObject:state-change" and the like: an emission hook on that type's signal. The
// bridge registers its listeners only once a reader listens, so what was told before is told
// again then (the window, the focus).
guint addGlobalListener(GSignalEmissionHook fn, const gchar* signalName) {
    gchar** parts = g_strsplit(signalName, ":", 4);
    guint id = 0;
    if (g_strv_length(parts) >= 3) {
        GType t = g_type_from_name(parts[1]);
        if (t) {
            if (G_TYPE_IS_INTERFACE(t))
                g_type_default_interface_ref(t);
            else
                g_type_class_ref(t);
            if (guint sig = g_signal_lookup(parts[2], t)) {
                id = gNextHook++;
                gHooks[id] = {sig, g_signal_add_emission_hook(sig, 0, fn, nullptr, nullptr)};
                if (g_str_equal(signalName, "Atk:AtkWindow:activate"))
                    g_idle_add(reannounce, nullptr);
            }
        }
    }
    g_strfreev(parts);
    return id;
}
void removeGlobalListener(guint id) {
    auto it = gHooks.find(id);
    if (it == gHooks.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.id);
    gHooks.erase(it);
}
// The key listeners (atk-bridge's, which asks the reader whether it takes the key): each is
// told every key of the window before the host sees it.
struct KeyListener {
    AtkKeySnoopFunc fn;
    gpointer data;
};
std::map<guint, KeyListener> gKeyListeners;
guint gNextKeyListener = 1;

guint addKeyListener(AtkKeySnoopFunc fn, gpointer data) {
    if (!fn) return 0;
    const guint id = gNextKeyListener++;
    gKeyListeners[id] = {fn, data};
    return id;
}
void removeKeyListener(guint id) {
    gKeyListeners.erase(id);
}

// The AT-SPI libraries' complaints (no registry on the bus, a reply they did not expect) stay
// off stderr, which carries only the program's own one line. They log without a domain of
// their own, so the quiet handler is set only while the bridge's own work runs on this thread
// (its start, the dispatch of its sources) and the program's handlers are back after it.
void quietLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class QuietLog {
  public:
    QuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i)
            ids_[i] = g_log_set_handler(
                kDomains[i], static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_RECURSION),
                quietLog, nullptr);
    }
    ~QuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i)
            g_log_remove_handler(kDomains[i], ids_[i]);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    static constexpr std::array<const char*, 3> kDomains{nullptr, "dbind", "atk-bridge"};
    std::array<guint, 3> ids_{};
};

// Whether another toolkit's accessibility is already in this process (an application that
// embeds the picker): then it owns ATK's root, and we leave it alone.
bool otherToolkit() {
    if (gApp) return false;
    for (const char* lib : {"libgtk-3.so.0", "libgtk-4.so.1", "libgail.so"}) {
        if (void* h = dlopen(lib, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(h);
            return true;
        }
    }
    return atk_get_root() != nullptr;
}

bool bringUp(std::string& error) {
    if (gBridgeUp) return true;
    if (otherToolkit()) {
        error = "another toolkit's accessibility is in this process";
        return false;
    }
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = utilRoot;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    util->add_global_event_listener = addGlobalListener;
    util->remove_global_event_listener = removeGlobalListener;
    util->add_key_event_listener = addKeyListener;
    util->remove_key_event_listener = removeKeyListener;
    if (!gApp) {
        const char* prg = g_get_prgname();
        gApp = makeAccessible(Kind::App, ATK_ROLE_APPLICATION, prg ? prg : "daypick", nullptr,
                              nullptr);
    }
    QuietLog quiet;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        error = "the accessibility bus cannot be reached";
        return false;
    }
    gBridgeUp = true;
    return true;
}

bool tellKey(const ReaderKey& k) {
    if (gKeyListeners.empty()) return false;
    std::string text = k.text;
    AtkKeyEventStruct ev{};
    ev.type = k.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    ev.state = k.state;
    ev.keyval = k.keysym;
    ev.length = k.printable ? static_cast<gint>(text.size()) : 0;
    ev.string = text.data();
    ev.keycode = static_cast<guint16>(k.keycode);
    ev.timestamp = k.timeMs;
    QuietLog quiet;
    bool taken = false;
    // A copy: a listener may go while it is told.
    const std::map<guint, KeyListener> listeners = gKeyListeners;
    for (const auto& [id, l] : listeners) taken = l.fn(&ev, l.data) || taken;
    return taken;
}

class GlibBridge final : public Bridge {
  public:
    explicit GlibBridge(const WindowLink& link) : view_(link.view), tree_(gApp, link) {
        gTree = &tree_;
        view_->addListener(&tree_);
    }
    ~GlibBridge() override {
        if (view_) view_->removeListener(&tree_);
        gTree = nullptr;
    }
    void windowFocus(bool focused) override { tree_.windowFocus(focused); }
    void refused() override { tree_.refused(); }
    bool key(const ReaderKey& k) override { return tellKey(k); }
    void detach() override { view_ = nullptr; }

    int prepare(pollfd* fds, int max, int& timeoutMs) override {
        tree_.flush();
        ctx_ = g_main_context_default();
        acquired_ = g_main_context_acquire(ctx_);
        if (!acquired_) return 0;  // another thread runs it
        g_main_context_prepare(ctx_, &priority_);
        gfds_.resize(16);
        int n;
        while ((n = g_main_context_query(ctx_, priority_, &timeoutMs, gfds_.data(),
                                         static_cast<gint>(gfds_.size()))) >
               static_cast<int>(gfds_.size()))
            gfds_.resize(static_cast<std::size_t>(n));
        gfds_.resize(static_cast<std::size_t>(n));
        int k = std::min(n, max);
        for (int i = 0; i < k; ++i)
            fds[i] = {gfds_[static_cast<std::size_t>(i)].fd,
                      static_cast<short>(gfds_[static_cast<std::size_t>(i)].events), 0};
        return k;
    }
    void dispatch(pollfd* fds, int n) override {
        if (!acquired_) return;
        for (int i = 0; i < n && i < static_cast<int>(gfds_.size()); ++i)
            gfds_[static_cast<std::size_t>(i)].revents = static_cast<gushort>(fds[i].revents);
        if (g_main_context_check(ctx_, priority_, gfds_.data(), static_cast<gint>(gfds_.size()))) {
            QuietLog quiet;
            g_main_context_dispatch(ctx_);
        }
        g_main_context_release(ctx_);
        acquired_ = false;
    }

  private:
    host::HostView* view_;
    Tree tree_;
    GMainContext* ctx_ = nullptr;
    bool acquired_ = false;
    gint priority_ = 0;
    std::vector<GPollFD> gfds_;
};

std::unique_ptr<Bridge> start(const WindowLink& link, std::string& error) {
    if (!link.view || gTree) {
        error = "the bridge already serves a window";
        return nullptr;
    }
    if (!gBridgeUp) {
        error = "the bridge is not on the accessibility bus";
        return nullptr;
    }
    return std::make_unique<GlibBridge>(link);
}

const AccessModule kModule{&bringUp, &start};

}  // namespace

}  // namespace daypick::access

extern "C" __attribute__((visibility("default"))) const daypick::access::AccessModule*
daypick_access_module() {
    return &daypick::access::kModule;
}
