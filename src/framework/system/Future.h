#pragma once
// A value that arrives later, or an error instead. Handlers added after the
// outcome is known run at once; each handler runs once.

#include "runtime/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class Future;
using FuturePtr = std::shared_ptr<Future>;

class Future final : public rt::Object {
public:
    using Handler = std::function<void(const rt::Dynamic&)>;

    static FuturePtr withValue(rt::Dynamic value);
    static FuturePtr withError(rt::Dynamic error);

    bool isComplete() const { return state_ == State::Value; }
    bool isError() const { return state_ == State::Error; }
    const rt::Dynamic& value() const { return value_; }
    const rt::Dynamic& error() const { return error_; }

    FuturePtr onComplete(Handler handler);
    FuturePtr onError(Handler handler);
    // A future of `map(value)`; an error passes through unchanged.
    FuturePtr then(std::function<rt::Dynamic(const rt::Dynamic&)> map);

    // Settles the future once; later calls are ignored.
    void complete(rt::Dynamic value);
    void fail(rt::Dynamic error);

private:
    enum class State { Pending, Value, Error };
    State state_ = State::Pending;
    rt::Dynamic value_;
    rt::Dynamic error_;
    std::vector<Handler> onValue_;
    std::vector<Handler> onError_;
};

}  // namespace fw
