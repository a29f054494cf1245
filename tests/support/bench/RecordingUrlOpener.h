#pragma once
// An address the navigator would hand to the browser, recorded instead.

#include "framework/net/UrlLauncher.h"
#include "support/bench/BenchWatcher.h"

namespace testsupport {

class RecordingUrlOpener final : public fw::UrlLauncher {
public:
    RecordingUrlOpener(std::shared_ptr<BenchLog> log, std::shared_ptr<BenchWatcher> clock) : log_(std::move(log)), clock_(std::move(clock)) {}
    bool open(const std::string& url) override {
        BenchRecord r = clock_->record("url");
        r.name = url;
        log_->add(std::move(r));
        return true;
    }

private:
    std::shared_ptr<BenchLog> log_;
    std::shared_ptr<BenchWatcher> clock_;
};

}  // namespace testsupport
