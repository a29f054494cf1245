#pragma once
// Runs "xdg-open <url>" directly (no shell, so the address is one argument
// whatever it holds) and reaps the child in the background.

#include "framework/net/UrlLauncher.h"

namespace fw {

class XdgOpenLauncher final : public UrlLauncher {
public:
    explicit XdgOpenLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool open(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace fw
