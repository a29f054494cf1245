// Cost of a label whose text changes every frame, as a score or timer on
// the HUD does: an outlined label in the built-in font lays its text out
// and rebuilds its three layers on each change; the second benchmark also
// walks the stage into a draw list, as the frame's rendering does.
#include "com/tessary/graphics/fonts/Label.h"
#include "framework/display/Stage.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/DrawList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using com::tessary::graphics::fonts::Label;

namespace {

// One line of a HUD counter, or a wrapped paragraph of a story panel.
std::string textFor(int words, int frame) {
    std::string text = "Score " + std::to_string(frame * 37 % 100000);
    for (int w = 1; w < words; ++w) text += w % 5 == 0 ? " bramble" : " keep";
    return text;
}

std::shared_ptr<Label> outlinedLabel() {
    auto label = std::make_shared<Label>();
    label->set_outline(true);
    label->set_color(0xFFFFFF);
    label->set_outlineColor(0x000000);
    label->set_multiLine(true);
    label->setWidth(300);
    return label;
}

void BM_LabelTextChange(benchmark::State& state) {
    auto label = outlinedLabel();
    const int words = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        label->set_text(textFor(words, frame++));
        benchmark::DoNotOptimize(label->rows().data());
    }
    state.counters["rows"] = static_cast<double>(label->rows().size());
}
BENCHMARK(BM_LabelTextChange)->Arg(2)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_LabelTextChangeAndDrawList(benchmark::State& state) {
    auto stage = std::make_shared<fw::Stage>(1136, 640);
    auto label = outlinedLabel();
    stage->addChild(label);
    fw::DisplayRenderer walker;
    fw::DrawList list;
    const int words = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        label->set_text(textFor(words, frame++));
        list.clear();
        list.width = 1136;
        list.height = 640;
        walker.build(*stage, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices.size()) / 4;
}
BENCHMARK(BM_LabelTextChangeAndDrawList)->Arg(2)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
