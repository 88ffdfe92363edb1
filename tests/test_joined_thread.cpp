// The window's start threads: their work runs, on a stack of their own that is gone once the
// thread is joined and stays while a detached one may still run on it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "backends/window/joined_thread.h"

namespace daypick::testing {
namespace {

using host::JoinedThread;

// Whether the page holding `address` is mapped in this process.
bool mapped(const void* address) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1));
    if (::msync(start, page, MS_ASYNC) == 0) return true;
    EXPECT_EQ(errno, ENOMEM);
    return false;
}

TEST(JoinedThread, RunsTheWorkAndUnmapsItsStackWhenJoined) {
    int result = 0;
    const void* local = nullptr;
    bool mappedWhileRunning = false;
    JoinedThread thread([&] {
        volatile char deep[64 * 1024] = {};  // more than a few pages of the stack in use
        deep[0] = 1;
        local = const_cast<const char*>(&deep[0]);
        mappedWhileRunning = mapped(local);
        result = 42 + deep[0];
    });
    EXPECT_TRUE(thread.joinable());
    thread.join();
    EXPECT_FALSE(thread.joinable());
    EXPECT_EQ(result, 43);
    EXPECT_TRUE(mappedWhileRunning);
    EXPECT_FALSE(mapped(local));
}

TEST(JoinedThread, MovedThreadIsJoinedByItsNewOwner) {
    std::atomic<int> runs{0};
    JoinedThread first([&] { ++runs; });
    JoinedThread owner;
    EXPECT_FALSE(owner.joinable());
    owner = std::move(first);
    EXPECT_FALSE(first.joinable());
    ASSERT_TRUE(owner.joinable());
    owner.join();
    EXPECT_EQ(runs.load(), 1);
}

TEST(JoinedThread, DetachedThreadKeepsItsStack) {
    std::atomic<const void*> local{nullptr};
    std::atomic<bool> go{false}, done{false};
    JoinedThread thread([&] {
        int here = 0;
        local = &here;
        while (!go) ::usleep(1000);
        done = true;
    });
    thread.detach();
    EXPECT_FALSE(thread.joinable());
    while (!local) ::usleep(1000);
    go = true;
    while (!done) ::usleep(1000);
    EXPECT_TRUE(mapped(local.load()));
}

}  // namespace
}  // namespace daypick::testing
