#pragma once
// An observer reference that also keeps its target's address: `get()` reads
// the target while it lives without taking a share of it (a weak_ptr's lock
// is an atomic exchange, paid by each live actor's animation every step),
// `lock()` takes one as a weak_ptr's does. Made only from a shared or weak
// pointer, so the address is always the one the weak part observes.

#include <memory>

namespace rt {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}
    WeakRef(const std::weak_ptr<T>& target) : WeakRef(target.lock()) {}

    // Null once the target is gone; valid until the caller lets go of
    // whatever could release the target.
    T* get() const { return weak_.expired() ? nullptr : raw_; }
    std::shared_ptr<T> lock() const { return weak_.lock(); }
    bool expired() const { return weak_.expired(); }
    const std::weak_ptr<T>& weak() const { return weak_; }
    void reset() {
        weak_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

}  // namespace rt
