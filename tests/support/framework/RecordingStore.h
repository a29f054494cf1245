#pragma once
// A store that answers as told and writes down what it was asked, for tests.

#include "framework/store/StoreService.h"

#include <string>
#include <utility>
#include <vector>

namespace fw {

class RecordingStore final : public StoreService {
public:
    bool running = true;
    std::vector<int> inits;
    std::vector<std::string> achievements;
    std::vector<std::pair<std::string, int>> scores;

    bool init(int appId) override {
        inits.push_back(appId);
        return running;
    }
    bool isRunning() override { return running; }
    bool setAchievement(const std::string& id) override {
        achievements.push_back(id);
        return running;
    }
    void uploadScore(const std::string& board, int score) override { scores.emplace_back(board, score); }
};

}  // namespace fw
