// The window's accessibility bridge: loaded from beside the window module after the first
// frame, only when a reader may be listening (access::wanted(), and the session bus says
// assistive technology is on: readerListening()); a bridge that cannot start is
// left out without a word. The questions to the buses and atk-bridge's start (which waits for
// the accessibility bus without a bound) run on a thread of their own, each bus asked first
// within a bound, so that a stalled bus costs the form nothing: the window works and takes
// signals meanwhile, and a bus that does not answer leaves the bridge out. While it runs it
// is one of the wait's sources (WaitSource): the wait polls the X connection together with
// the bridge's descriptors, so a reader's call is answered at once, and an action the bridge
// queues ends the wait.
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "access/access_module.h"
#include "backends/window/bus_probe.h"
#include "backends/window/poll_terms.h"
#include "backends/window/reader_probe.h"
#include "backends/window/window.h"
#include "backends/window/x11_direct.h"
#include "host/form.h"
#include "host/host_view.h"
#include "host/install_dirs.h"
#include "host/internal/module_file.h"

namespace daypick::host {

namespace {

constexpr const char* kAccessModule = "libdaypick-access.so";
constexpr int kMaxWaitFds = 32;

const access::AccessModule* accessModule();

// The folder of the file holding this code, resolved once, as it is loaded.
const std::string& ownFolder() {
    static const std::string folder = loadedFileFolder(reinterpret_cast<void*>(&accessModule));
    return folder;
}
[[maybe_unused]] const std::string& gResolvedAtLoad = ownFolder();

// The bridge's module, loaded once for the process (never unloaded: GLib's types stay
// registered); null when it is not beside this code or cannot be loaded.
const access::AccessModule* accessModule() {
    static const access::AccessModule* module = []() -> const access::AccessModule* {
        if (ownFolder().empty()) return nullptr;
        std::string path = ownFolder() + "/" + kAccessModule;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return nullptr;
        std::string error;
        void* lib = openModuleFile(path, error);
        if (!lib) return nullptr;
        auto entry = reinterpret_cast<const access::AccessModule* (*)()>(
            dlsym(lib, "daypick_access_module"));
        return entry ? entry() : nullptr;
    }();
    return module;
}

// How long each bus may take to answer the start's questions: the session bus and the
// accessibility bus answer within milliseconds; one that has not in this time is stuck.
constexpr int kBusMs = 500;

}  // namespace

void WindowBackend::beep() {
    if (window_) serverCall([&] { x11::bell(window_); });
    if (access_) access_->refused();
}

// What the start's thread found, shared with the window; `doneFd` is readable once it is known.
struct WindowBackend::AccessStart {
    AccessStart() : doneFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~AccessStart() {
        if (doneFd >= 0) ::close(doneFd);
    }
    AccessStart(const AccessStart&) = delete;
    AccessStart& operator=(const AccessStart&) = delete;

    int doneFd;
    std::mutex m;
    bool finished = false;
    const access::AccessModule* module = nullptr;  // set when the bridge is on the bus
};

namespace {

// Set while a start's thread runs, for the process: atk-bridge starts on one thread at a
// time, and a thread held by a bus that stalled keeps any later window's bridge out.
std::atomic<bool> gStarting{false};

// On the start's own thread: whether a reader listens, the accessibility bus's address, each
// bus asked within kBusMs, then atk-bridge's start. With no reader listening nothing is
// loaded. A bus that passed its question and stalls after it holds only this thread.
const access::AccessModule* broughtUp() {
    const std::string session = sessionBusAddress();
    if (session.empty() || probeBus(session, kBusMs) != BusAnswer::Answers) return nullptr;
    if (!readerListening()) return nullptr;
    // atk-bridge takes the address from AT_SPI_BUS_ADDRESS when it is set, else from GetAddress.
    const char* named = std::getenv("AT_SPI_BUS_ADDRESS");
    const std::string bus = named && *named ? named : accessBusAddress(kBusMs);
    if (bus.empty() || probeBus(bus, kBusMs) != BusAnswer::Answers) return nullptr;
    const access::AccessModule* m = accessModule();
    std::string error;
    return m && m->bringUp(error) ? m : nullptr;
}

}  // namespace

void WindowBackend::bringUpAccess(const std::shared_ptr<AccessStart>& s) {
    const access::AccessModule* up = broughtUp();
    gStarting = false;
    std::lock_guard<std::mutex> lock(s->m);
    s->finished = true;
    s->module = up;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(s->doneFd, &one, sizeof one);
}

void WindowBackend::startAccess() {
    accessTried_ = true;
    // One start at a time.
    if (!host() || !window_ || !access::wanted() || accessStart_ || access_) return;
    auto s = std::make_shared<AccessStart>();
    if (s->doneFd < 0 || gStarting.exchange(true)) return;
    try {
        std::thread(bringUpAccess, s).detach();
    } catch (const std::system_error&) {
        gStarting = false;
        return;  // no thread to spare: no bridge
    }
    accessStart_ = s;
    addWaitSource(&startSource_);
}

int WindowBackend::StartSource::prepare(WaitSet& set) {
    if (window.accessStart_) set.add(window.accessStart_->doneFd);
    return -1;
}

void WindowBackend::StartSource::dispatch(const WaitSet& set, std::size_t first,
                                          std::size_t count) {
    if (count > 0 && (set.ready(first) & WaitSet::Readable)) window.finishAccess();
}

// On the window's thread, once the start's thread is done: the bridge serves the host, or
// is left out (a later focus gain asks again).
void WindowBackend::finishAccess() {
    std::shared_ptr<AccessStart> s = accessStart_;
    const access::AccessModule* m = nullptr;
    {
        std::lock_guard<std::mutex> lock(s->m);
        if (!s->finished) return;
        m = s->module;
    }
    removeWaitSource(&startSource_);
    accessStart_.reset();
    if (!m || !host() || !window_) return;
    access::WindowLink link;
    link.view = host();
    link.inject = [this](const InputEvent& in) {
        InputEvent stamped = in;
        if (stamped.timeMs == 0) stamped.timeMs = SDL_GetTicks();
        pump_.push(stamped);
    };
    link.screenRect = [this](std::uint64_t formId, const Object& o, int& x, int& y, int& w,
                             int& h) { return accessRect(formId, o, x, y, w, h); };
    link.focused = focused_;
    std::string error;
    access_ = m->start(link, error);
    if (access_) {
        accessSource_ = std::make_unique<BridgeSource>(*access_);
        addWaitSource(accessSource_.get());
    }
}

void WindowBackend::stopAccess() {
    // A start under way is left to its thread, which holds nothing of the window's.
    removeWaitSource(&startSource_);
    accessStart_.reset();
    if (!access_) return;
    removeWaitSource(accessSource_.get());
    accessSource_.reset();
    if (!host()) access_->detach();  // the host went first: nothing of it may be touched
    access_.reset();
}

// The window's keyboard focus, for the bridge's window activation. A reader started after the
// window opened is looked for again each time the window gains the focus (the user comes back
// to it), so it meets the window then.
void WindowBackend::accessFocus(bool focused) {
    focused_ = focused;
    if (access_)
        access_->windowFocus(focused);
    else if (focused && accessTried_)
        startAccess();
}

// The bridge speaks poll()'s terms (its main loop's): they are turned into the wait's and back.
int WindowBackend::BridgeSource::prepare(WaitSet& set) {
    pollfd own[kMaxWaitFds];
    int timeout = -1;
    const int n = bridge.prepare(own, kMaxWaitFds, timeout);
    for (int i = 0; i < n; ++i) set.add(own[i].fd, waitWants(own[i].events));
    return timeout;
}

void WindowBackend::BridgeSource::dispatch(const WaitSet& set, std::size_t first,
                                           std::size_t count) {
    std::vector<pollfd> ready(count);
    for (std::size_t i = 0; i < count; ++i)
        ready[i] = {set.handle(first + i), 0, pollReady(set.ready(first + i))};
    bridge.dispatch(ready.data(), static_cast<int>(count));
}

// Where an object of a form shows on the screen, in pixels: its window's frame for the form
// object itself, else its rectangle on the page.
bool WindowBackend::accessRect(std::uint64_t formId, const Object& o, int& x, int& y, int& w,
                               int& h) const {
    if (!window_ || !painter_) return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    for (std::size_t i = 0; i < shownIds_.size() && i < geo_.windows.size(); ++i) {
        if (shownIds_[i] != formId) continue;
        const WindowGeometry& g = geo_.windows[i];
        if (o.cls() == ObjClass::Form) {
            x = wx + g.frame.x, y = wy + g.frame.y, w = g.frame.w, h = g.frame.h;
            return true;
        }
        PixRect r = painter_->px(o.pageRect());
        x = wx + g.page.x + r.x, y = wy + g.page.y + r.y, w = r.w, h = r.h;
        return true;
    }
    return false;
}

}  // namespace daypick::host
