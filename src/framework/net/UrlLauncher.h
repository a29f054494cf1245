#pragma once
// Hands an address to the desktop's browser.

#include <memory>
#include <string>

namespace fw {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Starts the browser without waiting; false when it cannot be started.
    virtual bool open(const std::string& url) = 0;
};

using UrlLauncherPtr = std::shared_ptr<UrlLauncher>;

}  // namespace fw
