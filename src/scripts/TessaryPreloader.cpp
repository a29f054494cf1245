/*
 * Builds a loading screen with a background, an optional picture and a centred progress bar. The
 * constructor makes the parts and adds the listeners; after that, progress events reach onUpdate,
 * which widens the visible part of the bar, while completion and frame events go to onLoaded and
 * onEnterFrame. The registration at the end gives the run-time the class and its members by name.
 */
#include "scripts/TessaryPreloader.h"

#include "com/tessary/Engine.h"
#include "com/tessary/utils/Utils.h"
#include "framework/events/Event.h"
#include "framework/events/ProgressEvent.h"
#include "framework/geom/Rectangle.h"
#include "framework/system/Future.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Std.h"

namespace scripts {

namespace {

// Gives 0 when no class is registered as "Universal"; the window size then counts as 0 and the bar
// is centred on the origin.
double universalStatic(const char* name) {
    const rt::ClassInfo* universal = rt::ClassRegistry::instance().resolveClass("Universal");
    return universal ? universal->getStatic(name).value.toFloat() : 0;
}

// Here x and y place the rectangle inside the sprite; the sprite's own position is not set.
fw::SpritePtr filledSprite(std::uint32_t rgb, double x, double y, double w, double h) {
    auto s = std::make_shared<fw::Sprite>();
    s->get_graphics()->beginFill(rgb, 1);
    s->get_graphics()->drawRect(x, y, w, h);
    s->get_graphics()->endFill();
    return s;
}

// Listeners kept in this object's own lists may hold it by plain pointer.
template <class F>
rt::FunctionPtr handler(const char* name, F f) {
    // The closure keeps its own copy of f. Called without arguments it passes a null event, so f
    // must not assume there is one.
    return rt::makeClosure(name, 1, [f](std::vector<rt::Dynamic>& args) {
        f(args.empty() ? nullptr : args[0].as<fw::Event>());
        return rt::Dynamic();
    });
}

}  // namespace

TessaryPreloader::TessaryPreloader() {
    const double s = com::tessary::Engine::SCALE;
    const double W = getWidth(), H = getHeight();
    started = false;

    background = filledSprite(BACKGROUND_COLOR, 0, 0, W, H);
    addChild(background);
    // The picture joins as the next child when it arrives: between the
    // background and the bar when it is there at once.
    std::weak_ptr<int> life = life_;
    // The picture may arrive after this object is gone, so the callback tests `life` before
    // addChild uses `this`. A result that is not a display object is dropped, and the screen goes
    // without a picture.
    com::tessary::utils::Utils::getConfigBitmap("config/preloader-bg.png")->onComplete([this, life](const rt::Dynamic& picture) {
        auto bitmap = picture.as<fw::DisplayObject>();
        if (life.lock() && bitmap) addChild(bitmap);
    });

    addEventListener(fw::Event::COMPLETE, handler("TessaryPreloader.onLoaded", [this](const fw::EventPtr&) { onLoaded(); }));
    addEventListener(fw::ProgressEvent::PROGRESS, handler("TessaryPreloader.onUpdate", [this](const fw::EventPtr& e) {
                         // Listeners receive the base event type, and the byte counts are in
                         // ProgressEvent; any other event is ignored.
                         if (auto p = std::dynamic_pointer_cast<fw::ProgressEvent>(e)) onUpdate(p->bytesLoaded, p->bytesTotal);
                     }));

    // The scales follow the configuration: integers by the run-time's rule.
    barWidth = rt::Std::toInt(com::tessary::Engine::screenScaleX * s * 120);
    // toInt drops the fraction, so a product of 12.8 gives a height of 12.
    barHeight = rt::Std::toInt(com::tessary::Engine::screenScaleY * s * 8);
    // Centres the bar: a window 800 wide and a bar of 120 give 400 - 60 = 340.
    const double x = W * 0.5 - barWidth * 0.5;
    const double y = H * 0.5 - barHeight * 0.5;

    // The frame sticks out 2 * s on each side: with s = 1 and a bar of 120 by 8 it is 124 by 12,
    // starting at -2, -2. The offset is in the drawing, so all three parts can share one position.
    barBorder = filledSprite(FRAME_COLOR, -2 * s, -2 * s, barWidth + 4 * s, barHeight + 4 * s);
    barBackground = filledSprite(FRAME_COLOR, 0, 0, barWidth, barHeight);
    bar = filledSprite(BAR_COLOR, 0, 0, barWidth, barHeight);
    // The bar is drawn at full size and clipped to zero width, so nothing of it shows before the
    // first progress event.
    bar->set_scrollRect(std::make_shared<fw::Rectangle>(0, 0, 0, barHeight));
    // Later children are drawn over earlier ones, so the order must stay frame, bar background,
    // bar.
    for (const fw::SpritePtr& part : {barBorder, barBackground, bar}) {
        part->set_x(x);
        part->set_y(y);
        addChild(part);
    }

    addEventListener(fw::Event::ENTER_FRAME, handler("TessaryPreloader.onEnterFrame", [this](const fw::EventPtr&) { onEnterFrame(); }));
}

void TessaryPreloader::onUpdate(double bytesLoaded, double bytesTotal) {
    // `bar` is also a registered field, so it may be null by the time an event comes.
    if (!bar) return;
    // The clip grows with the loaded share: 50 of 200 bytes on a bar of 120 shows 30. The sprite
    // is not redrawn.
    bar->set_scrollRect(std::make_shared<fw::Rectangle>(0, 0, bytesLoaded / bytesTotal * barWidth, barHeight));
}

double TessaryPreloader::getWidth() const { return universalStatic("windowWidth"); }

double TessaryPreloader::getHeight() const { return universalStatic("windowHeight"); }

// The initializer does the registering while statics are set up; the flag just gives it a place to
// run. The strings are the names lookups use, so they must change together with whatever refers to
// them.
static const bool registered = rt::ClassBuilder<TessaryPreloader>("scripts.TessaryPreloader", "openfl.display.Sprite")
                                   .constructor<>()
                                   .field<&TessaryPreloader::barBorder>("barBorder")
                                   .field<&TessaryPreloader::bar>("bar")
                                   .field<&TessaryPreloader::barBackground>("barBackground")
                                   .field<&TessaryPreloader::background>("background")
                                   .field<&TessaryPreloader::barWidth>("barWidth")
                                   .field<&TessaryPreloader::barHeight>("barHeight")
                                   .field<&TessaryPreloader::started>("started")
                                   .method<&TessaryPreloader::onInit>("onInit")
                                   .method<&TessaryPreloader::getWidth>("getWidth")
                                   .method<&TessaryPreloader::getHeight>("getHeight")
                                   .method<&TessaryPreloader::getBackgroundColor>("getBackgroundColor")
                                   .done();

}  // namespace scripts
