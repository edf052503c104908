#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace talvenor::engine {

// The result of work done off the main thread; a routine polls done() once a frame
// (`while (!r->done()) co_await NextFrame();`).
template <typename T>
class BackgroundResult {
  public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Only after done().
    const T& value() const { return *value_; }
    void Set(T v) {
        value_ = std::make_unique<T>(std::move(v));
        done_.store(true, std::memory_order_release);
    }

  private:
    std::atomic<bool> done_{false};
    std::unique_ptr<T> value_;
};

// Runs `work` on a thread of its own and answers at once. The thread is detached and shares
// only the result, so whoever started it may go away first (a scene change): `work` must
// capture what it uses by value, or point only at objects that live as long as the program.
template <typename F>
auto RunInBackground(F work) {
    using T = decltype(work());
    auto result = std::make_shared<BackgroundResult<T>>();
#if TALVENOR_NO_THREADS
    // Without threads (a browser page) the work is done at once; the caller's first poll finds
    // it done.
    result->Set(work());
#else
    std::thread([result, work = std::move(work)]() mutable { result->Set(work()); }).detach();
#endif
    return result;
}

}  // namespace talvenor::engine
