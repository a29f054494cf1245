#pragma once
// Keeps the addresses it is asked to open instead of starting a browser.

#include "framework/net/UrlLauncher.h"

#include <vector>

namespace fw {

class RecordingUrlLauncher final : public UrlLauncher {
public:
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

}  // namespace fw
