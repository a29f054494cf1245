#pragma once
// Loading an image from a URL. Without an HTTP client a load is accepted
// and never completes: its listeners are simply never called.

#include "framework/events/EventDispatcher.h"
#include "framework/net/URLRequest.h"

namespace fw {

class Loader final : public EventDispatcher {
public:
    Loader() : contentLoaderInfo(std::make_shared<EventDispatcher>()) {}
    void load(const URLRequestPtr& request) { pending = request; }
    void close() { pending = nullptr; }
    // Where "complete" would be sent.
    std::shared_ptr<EventDispatcher> contentLoaderInfo;
    URLRequestPtr pending;
};

}  // namespace fw
