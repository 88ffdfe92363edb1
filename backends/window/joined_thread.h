#pragma once
// A thread on a stack the backend maps itself and unmaps when it joins the thread. The C
// library keeps the stacks of ended threads it made for the next ones (8 MiB each, the pages
// the thread touched resident), and the window start runs its two threads once: with their
// own stacks nothing of them stays. A detached thread may still run on its stack, which then
// stays mapped for the rest of the process.
#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace daypick::host {

class JoinedThread {
  public:
    // Fonts, layout and the first frame are made on these threads: a few pages of it are used.
    static constexpr std::size_t kStackBytes = std::size_t{2} << 20;
    static constexpr std::size_t kGuardBytes = 4096;

    JoinedThread() = default;
    template <class Run>
    explicit JoinedThread(Run&& run) {
        auto work = std::make_unique<std::function<void()>>(std::forward<Run>(run));
        void* stack = ::mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
        if (stack == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
        ::mprotect(stack, kGuardBytes, PROT_NONE);
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstack(&attr, stack, kStackBytes);
        const int failed = pthread_create(&id_, &attr, &JoinedThread::body, work.get());
        pthread_attr_destroy(&attr);
        if (failed) {
            ::munmap(stack, kStackBytes);
            throw std::system_error(failed, std::generic_category(), "pthread_create");
        }
        work.release();
        stack_ = stack;
    }
    JoinedThread(JoinedThread&& other) noexcept { *this = std::move(other); }
    JoinedThread& operator=(JoinedThread&& other) noexcept {
        if (joinable()) std::terminate();
        id_ = other.id_;
        stack_ = std::exchange(other.stack_, nullptr);
        return *this;
    }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;
    ~JoinedThread() {
        if (joinable()) std::terminate();
    }

    bool joinable() const { return stack_ != nullptr; }
    void join() {
        pthread_join(id_, nullptr);
        ::munmap(std::exchange(stack_, nullptr), kStackBytes);
    }
    void detach() {
        pthread_detach(id_);
        stack_ = nullptr;
    }

  private:
    static void* body(void* arg) noexcept {
        std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(arg));
        (*work)();
        return nullptr;
    }
    pthread_t id_{};
    void* stack_ = nullptr;
};

}  // namespace daypick::host
