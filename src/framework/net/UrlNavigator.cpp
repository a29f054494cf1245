#include "framework/net/UrlNavigator.h"

#include "framework/net/XdgOpenLauncher.h"

#include "runtime/Trace.h"

#include <cctype>

namespace fw {

namespace {
UrlLauncherPtr& launcher() {
    static UrlLauncherPtr l = std::make_shared<XdgOpenLauncher>();
    return l;
}
void note(const std::string& text) {
    rt::trace(text, rt::PosInfos{"UrlNavigator", __LINE__, "fw.net.UrlNavigator", "navigateToURL"});
}
}  // namespace

bool UrlNavigator::isWebAddress(const std::string& url) {
    std::string head;
    for (std::size_t i = 0; i < url.size() && i < 8; ++i) head += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

void UrlNavigator::navigateToURL(const URLRequestPtr& request, const rt::Dynamic&) {
    if (!request) return;
    if (!isWebAddress(request->url)) {
        note("Not opening a non-web address: " + request->url);
        return;
    }
    if (!launcher()->open(request->url)) note("Cannot start the browser for " + request->url);
}

void UrlNavigator::setLauncher(UrlLauncherPtr l) {
    // Null puts the default launcher back, so launcher() does not hold null.
    launcher() = l ? std::move(l) : std::make_shared<XdgOpenLauncher>();
}

}  // namespace fw
