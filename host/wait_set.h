// What one wait watches, and the wake another thread or a signal handler gives it: the wait
// every backend shares (event_wait.h) is made of these. A source is the platform's waitable
// handle (a file descriptor here); the wait and the wake are wait_set.cpp's, the one place
// that speaks to the system's own primitives, so that another platform brings its own.
#pragma once
#include <cstddef>
#include <vector>

namespace daypick::host {

// A thing the system can wait on: a file descriptor on POSIX systems.
using WaitHandle = int;

class WaitSet {
  public:
    // What a source is watched for and found ready for; Error, HungUp and Invalid are found
    // whether watched for or not.
    enum Ready : unsigned { Readable = 1, Writable = 2, Error = 4, HungUp = 8, Invalid = 16 };

    // Adds a source after those already there; returns its place, by which ready() tells of
    // it after the wait.
    std::size_t add(WaitHandle handle, unsigned want = Readable) {
        entries_.push_back({handle, want, 0});
        return entries_.size() - 1;
    }
    std::size_t size() const { return entries_.size(); }
    WaitHandle handle(std::size_t i) const { return entries_[i].handle; }
    unsigned wants(std::size_t i) const { return entries_[i].want; }
    // What source `i` was found ready for by the last wait (Ready bits; 0: not ready).
    unsigned ready(std::size_t i) const { return entries_[i].ready; }
    // Drops the sources after the first `count`.
    void truncate(std::size_t count) {
        // erase, not resize: it never grows, so the optimiser sees no append to warn of.
        if (count < entries_.size())
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(count), entries_.end());
    }

    // Waits until a source is ready or `timeoutMs` has passed (-1: no limit). Returns how
    // many are ready, 0 on a timeout or when a signal cut the wait short (nothing ready),
    // -1 when the wait failed (errno says why).
    int wait(int timeoutMs);

  private:
    struct Entry {
        WaitHandle handle;
        unsigned want, ready;
    };
    std::vector<Entry> entries_;
};

// A wake for a wait: its handle, watched in a WaitSet, is ready from wake() until clear().
// Both are async-signal-safe, and either may run on any thread.
class Wakeup {
  public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // -1 when the system gave none (then wake() does nothing).
    WaitHandle handle() const { return handle_; }
    void wake() const noexcept;
    void clear() const noexcept;

  private:
    WaitHandle handle_ = -1;
};

}  // namespace daypick::host
