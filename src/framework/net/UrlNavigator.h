#pragma once
// Opening a page in the user's browser. Only http and https addresses are
// opened (scheme in any case); others are traced and dropped.

#include "framework/net/URLRequest.h"
#include "framework/net/UrlLauncher.h"

namespace fw {

class UrlNavigator {
public:
    // `window` (a browser target) has no meaning on the desktop.
    static void navigateToURL(const URLRequestPtr& request, const rt::Dynamic& window = rt::Dynamic());
    // The launcher in use (xdg-open unless replaced).
    static void setLauncher(UrlLauncherPtr launcher);
    static bool isWebAddress(const std::string& url);
};

}  // namespace fw
