#pragma once
// No store client on this platform: nothing is ever unlocked or posted.

#include "framework/store/StoreService.h"

namespace fw {

class OfflineStore final : public StoreService {
public:
    // Traces "Store service not available; achievements stay local." once.
    bool init(int appId) override;
    bool isRunning() override { return false; }
    bool setAchievement(const std::string&) override { return false; }
    void uploadScore(const std::string&, int) override {}

private:
    bool told_ = false;
};

}  // namespace fw
