#pragma once
// A developer overlay, 70 pixels wide: once a second the frame rate and the
// memory in use as three lines of text (top 70 x 50) and as a graph that
// scrolls left one column per sample (70 x 50 below it).

#include "framework/display/Sprite.h"

#include <cstdint>
#include <string>

namespace fw {
class BitmapData;
class Rectangle;
class Stage;
class TextField;
}  // namespace fw

namespace com::ovaltools::debug {

class Stats final : public fw::Sprite {
public:
    static constexpr int WIDTH = 70;
    static constexpr int GRAPH_HEIGHT = 50;

    explicit Stats(bool alignRight = true);
    ~Stats() override;

    void init();
    void destroy();
    void update();
    // Mebibytes to a graph height: trunc(min((memory * 5000)^(1/4), 50) - 2).
    static int normalizeMem(double memory);

    std::shared_ptr<fw::TextField> text;
    // Milliseconds since start.
    int timer = 0;
    int fps = 0;
    int ms = 0;
    int ms_prev = 0;
    // Mebibytes.
    double mem = 0;
    double mem_max = 0;
    std::shared_ptr<fw::BitmapData> graph;
    std::shared_ptr<fw::Rectangle> rectangle;
    bool alignRight = true;
    bool start = true;
    int fps_graph = 0;
    int mem_graph = 0;
    int ms_graph = 0;
    int mem_max_graph = 0;
    // Observed while on stage.
    fw::Stage* _stage = nullptr;
    std::string fpsStr;
    std::string memStr;
    std::string memMaxStr;

private:
    rt::FunctionPtr updateListener_;
};

}  // namespace com::ovaltools::debug
