#pragma once
// A scene layer that logs its per-step placement and its tile draws, with
// an overlay the test can read back.

#include "com/tessary/engine/SceneLayer.h"
#include "framework/display/Graphics.h"
#include "runtime/Object.h"
#include "support/engine/FakeNode.h"
#include "support/engine/EventLog.h"

#include <string>
#include <vector>

namespace testsupport {

// Also an object of the run-time, as real layers are (framework sprites),
// so the engine's by-name maps can hold it.
class FakeSceneLayer final : public FakeNode<com::tessary::engine::SceneLayer>, public rt::Object {
public:
    FakeSceneLayer(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    void updatePosition(double cx, double cy, double) override {
        lastCameraX = cx, lastCameraY = cy;
        if (log_) log_->add("layer " + name);
    }
    std::shared_ptr<fw::Graphics> overlayGraphics() override { return overlay; }
    double getScrollFactorX() const override { return scrollFactorX; }
    double getScrollFactorY() const override { return scrollFactorY; }
    bool isCameraMoved() const override { return cameraMoved; }
    void setCameraMoved(bool moved) override { cameraMoved = moved; }
    void drawTiles(int x, int y) override {
        if (log_) log_->add("tiles " + name + " " + std::to_string(x) + "," + std::to_string(y));
    }

    Kind layerKind() const override { return kind; }
    int getLayerID() const override { return id; }
    std::string getLayerName() const override { return name; }
    int getOrder() const override { return order; }
    void setOrder(int o) override { order = o; }
    void setScrollFactors(double x, double y) override { scrollFactorX = x, scrollFactorY = y; }
    void load() override { ++loads; }
    void mountGrid() override { ++gridMounts; }
    void addActor(const std::shared_ptr<com::tessary::engine::SceneActor>& actor) override { actors.push_back(actor); }
    bool removeActor(const std::shared_ptr<com::tessary::engine::SceneActor>& actor) override {
        return std::erase(actors, actor) > 0;
    }
    void clear() override {
        actors.clear();
        ++clears;
    }

    // An interactive or background layer of the scene, by ID and order.
    static std::shared_ptr<FakeSceneLayer> make(Kind kind, int id, std::string name, int order) {
        auto layer = std::make_shared<FakeSceneLayer>(std::move(name), nullptr);
        layer->kind = kind;
        layer->id = id;
        layer->order = order;
        return layer;
    }

    Kind kind = Kind::Interactive;
    int id = 0;
    int order = 0;
    int loads = 0;
    int gridMounts = 0;
    int clears = 0;
    std::vector<std::shared_ptr<com::tessary::engine::SceneActor>> actors;
    std::string name;
    double lastCameraX = 0, lastCameraY = 0;
    std::shared_ptr<fw::Graphics> overlay = std::make_shared<fw::Graphics>();
    double scrollFactorX = 1, scrollFactorY = 1;
    bool cameraMoved = false;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
