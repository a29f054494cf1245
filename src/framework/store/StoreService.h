#pragma once
// The store client behind achievements and leaderboards.

#include <memory>
#include <string>

namespace fw {

class StoreService {
public:
    virtual ~StoreService() = default;
    virtual bool init(int appId) = 0;
    virtual bool isRunning() = 0;
    virtual bool setAchievement(const std::string& id) = 0;
    virtual void uploadScore(const std::string& board, int score) = 0;
};

using StoreServicePtr = std::shared_ptr<StoreService>;

}  // namespace fw
