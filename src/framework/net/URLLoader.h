#pragma once
// Fetching a URL. The game has no HTTP client: making a loader raises
// "URL loading is not available", so callers take their failure path.

#include "framework/events/EventDispatcher.h"
#include "framework/net/URLRequest.h"

namespace fw {

class URLLoader final : public EventDispatcher {
public:
    explicit URLLoader(const URLRequestPtr& request = nullptr);
    void load(const URLRequestPtr& request);
    void close() {}
    rt::Dynamic data;
};

}  // namespace fw
