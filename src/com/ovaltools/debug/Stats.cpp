/*
 * Draws an overlay with frame rate and memory as text above a scrolling graph. update runs on
 * every frame but mostly just counts; about once a second it samples memory, shifts the graph,
 * plots a new column and rewrites the text. init and destroy follow the overlay on and off the
 * stage, creating and disposing of the bitmap and adding and removing the frame listener.
 */
#include "com/ovaltools/debug/Stats.h"

#include "com/ovaltools/debug/Colors.h"
#include "framework/app/Lib.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Stage.h"
#include "framework/events/Event.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Rectangle.h"
#include "framework/system/System.h"
#include "framework/text/TextField.h"
#include "framework/text/TextFormat.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

#include <algorithm>
#include <cmath>

namespace com::ovaltools::debug {

namespace {
// The listeners live in this object's own lists, so a plain pointer is safe.
rt::FunctionPtr handler(const char* name, std::function<void()> f) {
    return rt::makeClosure(name, 1, [f = std::move(f)](std::vector<rt::Dynamic>&) {
        f();
        return rt::Dynamic();
    });
}

// Halves go upward: 2.5 gives 3.
std::string rounded(double v) { return std::to_string(static_cast<long long>(std::floor(v + 0.5))); }

std::string font(const char* color, const std::string& text) { return std::string("<font color='") + color + "'>" + text + "</font>"; }
}  // namespace

Stats::Stats(bool alignRight) : alignRight(alignRight) {
    start = true;
    mem_max = 0;
    fps = 0;
    text = std::make_shared<fw::TextField>();
    text->set_defaultTextFormat(std::make_shared<fw::TextFormat>("_sans", 9, Colors::FPS, -2));
    text->set_multiline(true);
    text->set_width(WIDTH);
    text->set_height(GRAPH_HEIGHT);
    text->set_selectable(false);
    text->set_mouseEnabled(false);
    // The graph's last column, one pixel wide, which update repaints before plotting.
    rectangle = std::make_shared<fw::Rectangle>(WIDTH - 1, 0, 1, GRAPH_HEIGHT);
    // Kept in a field because destroy must remove the same function object that init added.
    updateListener_ = handler("Stats.update", [this] { update(); });
    addEventListener(fw::Event::ADDED_TO_STAGE, handler("Stats.init", [this] { init(); }));
    addEventListener(fw::Event::REMOVED_FROM_STAGE, handler("Stats.destroy", [this] { destroy(); }));
}

Stats::~Stats() = default;

void Stats::init() {
    _stage = stagePointer();
    get_graphics()->beginFill(Colors::BG);
    get_graphics()->drawRect(0, 0, WIDTH, GRAPH_HEIGHT);
    get_graphics()->endFill();
    addChild(text);
    // Made anew each time, since destroy disposes of the bitmap.
    graph = std::make_shared<fw::BitmapData>(WIDTH, GRAPH_HEIGHT, false, 0xFF000000u | Colors::BG);
    addEventListener(fw::Event::ENTER_FRAME, updateListener_);
}

void Stats::destroy() {
    get_graphics()->clear();
    removeChildren();
    if (graph) graph->dispose();
    removeEventListener(fw::Event::ENTER_FRAME, updateListener_);
    _stage = nullptr;
}

// The fourth root squeezes a wide range into few rows: 1 MB gives 8.4 - 2, cut to 6, and 100 MB
// gives 24. From 1250 MB up the result stays at 48.
int Stats::normalizeMem(double memory) { return static_cast<int>(std::min(std::pow(memory * 5000, 0.25), 50.0) - 2); }

void Stats::update() {
    // Done once, on the first frame with a stage; later changes of the stage's width do not move
    // the overlay.
    if (start && alignRight && _stage) {
        set_x(_stage->get_stageWidth() - WIDTH);
        start = false;
    }
    timer = fw::Lib::getTimer();
    // Until more than 1000 ms have passed, a frame is only counted and its time kept in ms. The
    // call that gets past this can then measure its own frame as timer - ms.
    if (timer - 1000 <= ms_prev) {
        fps += 1;
        ms = timer;
        return;
    }

    // Bytes to megabytes: the factor is about 1 / 1048576.
    mem = fw::System::totalMemory() * 0.000000954;
    mem_max = std::max(mem_max, mem);

    const double frameRate = _stage ? _stage->get_frameRate() : 60;
    // Row 0 is the top, so larger values give smaller rows: 30 frames counted at a rate of 60
    // reach half the height.
    fps_graph = GRAPH_HEIGHT - static_cast<int>(std::min(fps / frameRate * GRAPH_HEIGHT, double(GRAPH_HEIGHT)));
    mem_graph = GRAPH_HEIGHT - normalizeMem(mem);
    mem_max_graph = GRAPH_HEIGHT - normalizeMem(mem_max);
    // Two milliseconds to a row: a 16 ms frame lies 8 rows up from the bottom edge.
    ms_graph = GRAPH_HEIGHT - ((timer - ms) >> 1);

    // Moves the history one pixel left to free the last column for the new sample.
    graph->scroll(-1, 0);
    auto g = get_graphics();
    g->clear();
    g->beginFill(Colors::BG);
    g->drawRect(0, 0, WIDTH, GRAPH_HEIGHT);
    g->endFill();
    // The matrix moves the bitmap down by GRAPH_HEIGHT, so that its first row meets the top of the
    // rectangle drawn below the text.
    g->beginBitmapFill(graph, std::make_shared<fw::Matrix>(1, 0, 0, 1, 0, GRAPH_HEIGHT));
    g->drawRect(0, GRAPH_HEIGHT, WIDTH, GRAPH_HEIGHT);
    g->endFill();

    graph->fillRect(rectangle, 0xFF000000u | Colors::BG);
    // Later pixels cover earlier ones on the same row, so when memory is at its peak only the
    // maximum's colour shows.
    graph->setPixel(WIDTH - 1, fps_graph, Colors::FPS);
    graph->setPixel(WIDTH - 1, mem_graph, Colors::MEM);
    graph->setPixel(WIDTH - 1, mem_max_graph, Colors::MEM_MAX);
    graph->setPixel(WIDTH - 1, ms_graph, Colors::MS);

    // Capped for the text only; the graph's row was worked out above from the full count.
    fps = std::min(fps, 60);
    fpsStr = "FPS: " + std::to_string(fps) + " / 60";
    memStr = "MEM: " + rounded(mem);
    memMaxStr = "MAX: " + rounded(mem_max);

    ms_prev = timer;
    fps = 0;

    text->set_htmlText(font(Colors::FPS_TEXT, fpsStr) + "<br>" + font(Colors::MEM_TEXT, memStr) + "<br>" + font(Colors::MEM_MAX_TEXT, memMaxStr));
}

static const bool registered = rt::ClassBuilder<Stats>("com.ovaltools.debug.Stats", "openfl.display.Sprite")
                                   .constructor<bool>()
                                   .field<&Stats::timer>("timer")
                                   .field<&Stats::fps>("fps")
                                   .field<&Stats::ms>("ms")
                                   .field<&Stats::ms_prev>("ms_prev")
                                   .field<&Stats::mem>("mem")
                                   .field<&Stats::mem_max>("mem_max")
                                   .field<&Stats::alignRight>("alignRight")
                                   .field<&Stats::fpsStr>("fpsStr")
                                   .field<&Stats::memStr>("memStr")
                                   .field<&Stats::memMaxStr>("memMaxStr")
                                   .staticMethod<&Stats::normalizeMem>("normalizeMem")
                                   .done();

}  // namespace com::ovaltools::debug
