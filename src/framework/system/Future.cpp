/*
 * Holds one outcome and hands it to the handlers registered for it. A future leaves Pending once,
 * through complete or fail; handlers added before that are queued, and later ones run at once if
 * they match the outcome or are dropped if they do not.
 */
#include "framework/system/Future.h"

namespace fw {

FuturePtr Future::withValue(rt::Dynamic value) {
    auto f = std::make_shared<Future>();
    f->complete(std::move(value));
    return f;
}

FuturePtr Future::withError(rt::Dynamic error) {
    auto f = std::make_shared<Future>();
    f->fail(std::move(error));
    return f;
}

FuturePtr Future::onComplete(Handler handler) {
    if (state_ == State::Value) handler(value_);
    else if (state_ == State::Pending) onValue_.push_back(std::move(handler));
    return std::static_pointer_cast<Future>(self());
}

FuturePtr Future::onError(Handler handler) {
    if (state_ == State::Error) handler(error_);
    else if (state_ == State::Pending) onError_.push_back(std::move(handler));
    return std::static_pointer_cast<Future>(self());
}

FuturePtr Future::then(std::function<rt::Dynamic(const rt::Dynamic&)> map) {
    auto next = std::make_shared<Future>();
    // The handlers hold the new future only weakly, so the caller must keep the returned one; once
    // it is gone, map is not run.
    std::weak_ptr<Future> weakNext = next;
    onComplete([weakNext, map](const rt::Dynamic& v) {
        if (auto n = weakNext.lock()) n->complete(map(v));
    });
    // Exactly one of the two handlers can fire, because the source settles only once.
    onError([weakNext](const rt::Dynamic& e) {
        if (auto n = weakNext.lock()) n->fail(e);
    });
    return next;
}

void Future::complete(rt::Dynamic value) {
    if (state_ != State::Pending) return;
    state_ = State::Value;
    value_ = std::move(value);
    // State and value are set and the list moved out before any handler runs, so a handler that
    // calls onComplete on this future runs the new one at once without changing the list being
    // walked. Clearing both lists also releases whatever the unused error handlers captured.
    auto handlers = std::move(onValue_);
    onValue_.clear();
    onError_.clear();
    for (auto& h : handlers) h(value_);
}

void Future::fail(rt::Dynamic error) {
    if (state_ != State::Pending) return;
    state_ = State::Error;
    error_ = std::move(error);
    auto handlers = std::move(onError_);
    onValue_.clear();
    onError_.clear();
    for (auto& h : handlers) h(error_);
}

}  // namespace fw
