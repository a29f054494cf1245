/*
 * Collects tasks from any thread in one mutex-guarded list, which drain empties in a single swap
 * and runs on its caller's thread.
 */
#include "framework/system/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace fw {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& tasks() {
    static std::vector<std::function<void()>> t;
    return t;
}
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> g(lock());
    tasks().push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> g(lock());
        now.swap(tasks());
    }
    // Runs outside the lock: the mutex is not recursive, so a task that calls post would otherwise
    // deadlock.
    for (auto& t : now) t();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> g(lock());
    tasks().clear();
}

}  // namespace fw
