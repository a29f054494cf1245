// The tween engine on an injected clock, advanced by hand.

#include "framework/display/Graphics.h"
#include "framework/display/Sprite.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Expo.h"
#include "framework/tween/Linear.h"
#include "framework/tween/Quad.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace actuate_test {

namespace {

using fw::Actuate;
using fw::TweenOptions;

class Target : public rt::Object {
public:
    double x = 0;
    double y = 0;
    int size = 0;
};

const bool registered = rt::ClassBuilder<Target>("tests.tween.Target")
                            .field<&Target::x>("x")
                            .field<&Target::y>("y")
                            .field<&Target::size>("size")
                            .done();

// A property behind a setter, as display objects have them: every write
// goes through set_width, which the tween finds when it starts.
class Sized : public rt::Object {
public:
    double get_width() const { return width_; }
    double set_width(double v) {
        ++writes;
        return width_ = std::max(0.0, v);
    }
    int writes = 0;

private:
    double width_ = 0;
};

const bool sizedRegistered = rt::ClassBuilder<Sized>("tests.tween.Sized")
                                 .method<&Sized::get_width>("get_width")
                                 .method<&Sized::set_width>("set_width")
                                 .done();

double ease(const rt::Dynamic& fn, double k) { return fn.asFunction()->call({rt::Dynamic(k)}).toFloat(); }

// Records handler calls by name, with what the target held at that moment.
struct Calls {
    std::vector<std::string> log;
    rt::Dynamic handler(const std::string& name, std::shared_ptr<Target> t = nullptr) {
        return rt::Dynamic(rt::makeClosure(name, 0, [this, name, t](std::vector<rt::Dynamic>&) {
            log.push_back(t ? name + ":" + rt::Dynamic(t->x).toString() : name);
            return rt::Dynamic();
        }));
    }
};

class ActuateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Actuate::reset();
        Actuate::setClock([this] { return now; });
    }
    void TearDown() override {
        Actuate::reset();
        Actuate::setClock(nullptr);
    }
    void advanceTo(double t) {
        now = t;
        Actuate::update();
    }
    static TweenOptions linear() {
        TweenOptions o;
        o.ease = fw::Linear::easeNone();
        return o;
    }

    double now = 10.0;
    std::shared_ptr<Target> a = std::make_shared<Target>();
    std::shared_ptr<Target> b = std::make_shared<Target>();
};

TEST_F(ActuateTest, EasingCurvesAtSamplePoints) {
    struct Case {
        const char* name;
        const rt::Dynamic& fn;
        double expected[5];
    };
    const Case cases[] = {
        {"Linear.easeNone", fw::Linear::easeNone(), {0, 0.25, 0.5, 0.75, 1}},
        {"Quad.easeOut", fw::Quad::easeOut(), {0, 0.4375, 0.75, 0.9375, 1}},
        {"Quad.easeInOut", fw::Quad::easeInOut(), {0, 0.125, 0.5, 0.875, 1}},
        {"Expo.easeOut", fw::Expo::easeOut(), {1 - 1.0, 1 - std::pow(2, -2.5), 1 - std::pow(2, -5), 1 - std::pow(2, -7.5), 1}},
    };
    const double ks[5] = {0, 0.25, 0.5, 0.75, 1};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(ease(c.fn, ks[i]), c.expected[i]) << c.name << " at " << ks[i];
    }
    EXPECT_TRUE(fw::Quad::easeOut() == fw::Quad::easeOut()) << "easings compare by identity";
    EXPECT_FALSE(fw::Quad::easeOut() == fw::Quad::easeInOut());
}

TEST_F(ActuateTest, MovesFromStartToEndOnTheClockThenCompletes) {
    a->x = 100;
    Calls calls;
    auto t = Actuate::tween(a, 2.0, {{"x", 200}, {"y", -50}}, linear());
    t->onUpdate(calls.handler("update", a)).onComplete(calls.handler("complete", a));
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 125);
    EXPECT_DOUBLE_EQ(a->y, -12.5);
    a->x = 0;
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 0) << "a second advance at the same clock changes nothing";
    EXPECT_EQ(calls.log.size(), 1u);
    advanceTo(11.999);
    EXPECT_LT(a->x, 200);
    advanceTo(13.0);
    EXPECT_DOUBLE_EQ(a->x, 200);
    EXPECT_DOUBLE_EQ(a->y, -50);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update:125", "update:199.95", "update:200", "complete:200"}));
    advanceTo(14.0);
    EXPECT_EQ(calls.log.size(), 4u) << "completion runs once";
    EXPECT_EQ(Actuate::tweenCount(), 0);
}

TEST_F(ActuateTest, DefaultEasingIsExponentialEaseOut) {
    Actuate::tween(a, 1.0, {{"x", 1}});
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 1 - std::pow(2, -5));
    Actuate::tween(b, 1.0, {{"x", 1}})->ease(fw::Quad::easeInOut());
    advanceTo(11.25);
    EXPECT_DOUBLE_EQ(b->x, 0.875) << "Quad.easeInOut at 0.75";
}

TEST_F(ActuateTest, FloatWrittenIntoAnIntFieldIsTruncatedTowardZero) {
    Actuate::tween(a, 1.0, {{"size", 10}}, linear());
    Actuate::tween(b, 1.0, {{"size", -10}}, linear());
    advanceTo(10.25);
    EXPECT_EQ(a->size, 2);
    EXPECT_EQ(b->size, -2);
    advanceTo(11.0);
    EXPECT_EQ(a->size, 10);
    EXPECT_EQ(b->size, -10);
}

TEST_F(ActuateTest, ZeroDurationAppliesInTheCreatingCall) {
    Calls calls;
    auto older = Actuate::tween(a, 1.0, {{"x", 50}}, linear());
    older->onComplete(calls.handler("older"));
    advanceTo(10.5);
    ASSERT_DOUBLE_EQ(a->x, 25);

    TweenOptions o;
    o.onComplete = calls.handler("now", a);
    Actuate::tween(a, 0.0, {{"x", 7}}, o);
    EXPECT_DOUBLE_EQ(a->x, 7);
    EXPECT_EQ(calls.log, std::vector<std::string>{"now:7"}) << "completion ran inside the call, after the write";
    advanceTo(10.75);
    EXPECT_DOUBLE_EQ(a->x, 7) << "the older tween of the field is stopped";
    EXPECT_EQ(calls.log.size(), 1u) << "without its completion";

    // A following tween starts from the new value.
    Actuate::tween(a, 1.0, {{"x", 17}}, linear());
    advanceTo(11.25);
    EXPECT_DOUBLE_EQ(a->x, 12);
}

TEST_F(ActuateTest, ZeroDurationWithChainedHandlerCompletesAtTheNextAdvance) {
    Calls calls;
    // moveTo(x, y, 0) with its completion chained after the call.
    Actuate::tween(a, 0.0, {{"x", 3}, {"y", 4}})->onComplete(calls.handler("moved", a));
    EXPECT_DOUBLE_EQ(a->x, 3);
    EXPECT_DOUBLE_EQ(a->y, 4);
    EXPECT_TRUE(calls.log.empty());
    Actuate::tween(a, 1.0, {{"x", 0}}, linear());
    Actuate::update();
    EXPECT_EQ(calls.log, std::vector<std::string>{"moved:3"}) << "a later tween of the field does not swallow it";
    Actuate::update();
    EXPECT_EQ(calls.log.size(), 1u);
}

TEST_F(ActuateTest, OverwriteStopsOnlyTheSameFieldOfTheSameTarget) {
    Calls calls;
    Actuate::tween(a, 1.0, {{"x", 10}, {"y", 10}}, linear())->onComplete(calls.handler("first"));
    Actuate::tween(b, 1.0, {{"x", 10}}, linear());
    advanceTo(10.5);
    Actuate::tween(a, 1.0, {{"x", 0}}, linear())->onComplete(calls.handler("second"));
    advanceTo(11.0);
    EXPECT_DOUBLE_EQ(a->x, 2.5) << "x follows the newer tween from 5";
    EXPECT_DOUBLE_EQ(a->y, 10) << "y goes on with the older one";
    EXPECT_DOUBLE_EQ(b->x, 10) << "another target is untouched";
    EXPECT_EQ(calls.log, std::vector<std::string>{"first"});

    // A tween left without fields is dropped, without completion.
    Actuate::tween(a, 1.0, {{"y", 1}}, linear())->onComplete(calls.handler("third"));
    Actuate::tween(a, 1.0, {{"y", 2}}, linear());
    EXPECT_EQ(Actuate::tweenCount(a), 2);
    advanceTo(12.0);
    advanceTo(13.0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"first", "second"}));

    TweenOptions keep = linear();
    keep.overwrite = false;
    Actuate::tween(b, 1.0, {{"y", 10}}, linear());
    Actuate::tween(b, 1.0, {{"y", 20}}, keep);
    EXPECT_EQ(Actuate::tweenCount(b), 2);
}

TEST_F(ActuateTest, PauseAndResumeShiftTheStart) {
    Actuate::tween(a, 1.0, {{"x", 100}}, linear());
    Actuate::tween(b, 1.0, {{"x", 100}}, linear());
    advanceTo(10.25);
    Actuate::pause(a);
    advanceTo(10.75);
    EXPECT_DOUBLE_EQ(a->x, 25);
    EXPECT_DOUBLE_EQ(b->x, 75);
    Actuate::resume(a);
    advanceTo(11.0);
    EXPECT_DOUBLE_EQ(a->x, 50) << "half a second paused, half a second run";
    advanceTo(11.5);
    EXPECT_DOUBLE_EQ(a->x, 100);
    EXPECT_EQ(Actuate::tweenCount(), 0);
}

TEST_F(ActuateTest, StopUnloadAndReset) {
    Calls calls;
    Actuate::tween(a, 1.0, {{"x", 100}, {"y", 100}}, linear())->onComplete(calls.handler("a"));
    advanceTo(10.5);
    Actuate::stop(a, rt::Dynamic("x"));
    advanceTo(10.75);
    EXPECT_DOUBLE_EQ(a->x, 50) << "a stopped field stays where it was";
    EXPECT_DOUBLE_EQ(a->y, 75);
    Actuate::stop(a, rt::Array::of({"y"}), true, true);
    EXPECT_DOUBLE_EQ(a->y, 100) << "complete jumps to the end";
    EXPECT_EQ(calls.log, std::vector<std::string>{"a"}) << "sendEvent runs the completion of the ended tween";

    Actuate::tween(b, 1.0, {{"x", 100}}, linear())->onComplete(calls.handler("b"));
    Actuate::stop(b);
    advanceTo(12.0);
    EXPECT_DOUBLE_EQ(b->x, 0);
    EXPECT_EQ(calls.log.size(), 1u) << "a plain stop sends nothing";

    Actuate::tween(a, 1.0, {{"x", 0}}, linear());
    Actuate::tween(b, 1.0, {{"x", 50}}, linear());
    Actuate::unload(a);
    EXPECT_EQ(Actuate::tweenCount(a), 0);
    EXPECT_EQ(Actuate::tweenCount(b), 1);
    Actuate::reset();
    EXPECT_EQ(Actuate::tweenCount(), 0);
}

TEST_F(ActuateTest, TweensMadeOrStoppedDuringAnAdvance) {
    auto c = std::make_shared<Target>();
    bool made = false;
    Actuate::tween(a, 1.0, {{"x", 100}}, linear())->onUpdate(rt::makeClosure("spawn", 0, [&](std::vector<rt::Dynamic>&) {
        if (!made) {
            made = true;
            Actuate::tween(b, 1.0, {{"x", 100}}, linear());
            Actuate::stop(c);
        }
        return rt::Dynamic();
    }));
    Actuate::tween(c, 1.0, {{"x", 100}}, linear());
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 50);
    EXPECT_DOUBLE_EQ(b->x, 0) << "a tween made during an advance first moves at the next";
    EXPECT_DOUBLE_EQ(c->x, 0) << "a tween stopped during the advance does not move";
    advanceTo(11.0);
    EXPECT_DOUBLE_EQ(b->x, 50);
}

TEST_F(ActuateTest, RecordTargetsAndRecordProperties) {
    auto uniform = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"value", 1.0}});
    auto props = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"value", 3}});
    Actuate::tween(uniform, 1.0, props, linear());
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(uniform->field("value").toFloat(), 2.0);
}

// An ended tween nobody holds is made again for the next one: it lets go
// of its target and handlers at its end, and the next tween starts afresh
// (its own fields, clock, easing and handlers; not paused, not ended).
TEST_F(ActuateTest, AnEndedTweenMadeAgainKeepsNothingOfItsLastUse) {
    Calls calls;
    std::weak_ptr<Target> gone;
    {
        auto temporary = std::make_shared<Target>();
        gone = temporary;
        TweenOptions o = linear();
        o.onComplete = calls.handler("first done");
        Actuate::tween(temporary, 1.0, {{"x", 10}, {"y", 5}}, o);
        Actuate::pause(temporary);
        now = 10.5;
        Actuate::resume(temporary);
    }
    advanceTo(12.0);
    EXPECT_TRUE(gone.expired()) << "the ended tween still holds its target";
    EXPECT_EQ(calls.log, (std::vector<std::string>{"first done"}));

    a->x = 100;
    TweenOptions o = linear();
    o.onComplete = calls.handler("second done", a);
    auto second = Actuate::tween(a, 2.0, {{"x", 200}}, o);
    EXPECT_EQ(second->target(), a);
    EXPECT_TRUE(second->active());
    EXPECT_FALSE(second->paused());
    EXPECT_FALSE(second->hasField("y"));
    advanceTo(13.0);
    EXPECT_DOUBLE_EQ(a->x, 150);
    EXPECT_DOUBLE_EQ(a->y, 0);
    advanceTo(14.0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"first done", "second done:200"}));

    // One still held by its maker is not made again under it.
    auto held = Actuate::tween(b, 1.0, {{"x", 1}}, linear());
    advanceTo(15.0);
    auto next = Actuate::tween(a, 1.0, {{"y", 1}}, linear());
    EXPECT_NE(next, held);
    EXPECT_EQ(held->target(), b);
}

// Fields and setters are found once per tween; the writes still land where
// a write by name would, setters and clamps included, and a name the target
// does not have is refused at the write, as by name.
TEST_F(ActuateTest, WritesReachSettersFieldsAndRecordsAsByName) {
    auto sized = std::make_shared<Sized>();
    sized->set_width(10);
    sized->writes = 0;
    auto uniform = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"value", 0.0}});
    Actuate::tween(sized, 1.0, {{"width", -10}}, linear());
    Actuate::tween(a, 1.0, {{"x", 8}, {"size", 3}}, linear());
    Actuate::tween(uniform, 1.0, {{"value", 4}, {"fresh", 2}}, linear());
    advanceTo(10.25);
    EXPECT_DOUBLE_EQ(sized->get_width(), 5);
    advanceTo(10.75);
    EXPECT_DOUBLE_EQ(sized->get_width(), 0) << "the setter's clamp applies";
    EXPECT_EQ(sized->writes, 2);
    EXPECT_DOUBLE_EQ(a->x, 6);
    EXPECT_EQ(a->size, 2);
    EXPECT_DOUBLE_EQ(uniform->field("value").toFloat(), 3);
    EXPECT_DOUBLE_EQ(uniform->field("fresh").toFloat(), 1.5) << "a record takes any name";
    advanceTo(11.0);
    Actuate::reset();

    Actuate::tween(a, 1.0, {{"missing", 1}}, linear());
    try {
        advanceTo(11.5);
        ADD_FAILURE() << "an unknown field was written";
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid field:missing");
    }
}

// Several targets unloaded in one walk: all their tweens go, unfinished and
// unheard; other targets and null entries are left alone.
TEST_F(ActuateTest, UnloadOfSeveralTargets) {
    Calls calls;
    auto c = std::make_shared<Target>();
    Actuate::tween(a, 1.0, {{"x", 100}}, linear())->onComplete(calls.handler("a"));
    Actuate::tween(b, 1.0, {{"x", 100}}, linear())->onComplete(calls.handler("b"));
    Actuate::tween(c, 1.0, {{"x", 100}}, linear())->onComplete(calls.handler("c"));
    Actuate::tween(a, 2.0, {{"y", 100}}, linear());
    Actuate::tween(a, 0.0, {{"size", 7}}, linear())->onComplete(calls.handler("a late"));
    advanceTo(10.5);
    Actuate::unload({a.get(), nullptr, b.get()});
    EXPECT_EQ(Actuate::tweenCount(a), 0);
    EXPECT_EQ(Actuate::tweenCount(b), 0);
    EXPECT_EQ(Actuate::tweenCount(c), 1);
    advanceTo(12.0);
    EXPECT_DOUBLE_EQ(a->x, 50);
    EXPECT_DOUBLE_EQ(a->y, 25);
    EXPECT_DOUBLE_EQ(b->x, 50);
    EXPECT_DOUBLE_EQ(c->x, 100);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"a late", "c"}));

    // The unloaded tweens serve again, from scratch.
    Actuate::tween(b, 1.0, {{"y", 10}}, linear());
    advanceTo(12.5);
    EXPECT_DOUBLE_EQ(b->y, 5);
    EXPECT_DOUBLE_EQ(b->x, 50);
}

// Each easing, the library's own and a script's callable, moves a tween as
// the easing itself reads at that point; null is the default's.
TEST_F(ActuateTest, TweensFollowTheirEasing) {
    const rt::Dynamic squared(rt::makeFunction("squared", 1, [](std::vector<rt::Dynamic>& k) { return rt::Dynamic(k[0].toFloat() * k[0].toFloat()); }));
    const std::vector<std::pair<rt::Dynamic, rt::Dynamic>> cases = {
        {fw::Linear::easeNone(), fw::Linear::easeNone()}, {fw::Quad::easeOut(), fw::Quad::easeOut()},
        {fw::Quad::easeInOut(), fw::Quad::easeInOut()},   {fw::Expo::easeOut(), fw::Expo::easeOut()},
        {rt::Dynamic(), fw::Expo::easeOut()},             {squared, squared}};
    for (double k : {0.3, 0.7}) {
        for (const auto& [given, curve] : cases) {
            Actuate::reset();
            a->x = 0;
            now = 10.0;
            TweenOptions o;
            o.ease = given;
            Actuate::tween(a, 1.0, {{"x", 100}}, o);
            advanceTo(10.0 + k);
            EXPECT_NEAR(a->x, 100 * ease(curve, k), 1e-9) << "at " << k;
        }
    }
    // One set after the start counts from then on.
    Actuate::reset();
    a->x = 0;
    now = 10.0;
    Actuate::tween(a, 1.0, {{"x", 100}})->ease(squared);
    advanceTo(10.5);
    EXPECT_NEAR(a->x, 25, 1e-9);
}

}  // namespace

namespace {

// "x" behind a setter, where Target has it as a field: a tween's storage
// made again for a target of another class must not keep the accessors.
class Slider : public rt::Object {
public:
    double get_x() const { return x_; }
    double set_x(double v) {
        ++writes;
        return x_ = v;
    }
    int writes = 0;

private:
    double x_ = 0;
};

const bool sliderRegistered = rt::ClassBuilder<Slider>("tests.tween.Slider")
                                  .method<&Slider::get_x>("get_x")
                                  .method<&Slider::set_x>("set_x")
                                  .done();

}  // namespace

// Ended tweens serve again one after another across classes, across names
// and with a name the class lacks: each starts from its own target's value
// and writes where a write by name would.
TEST_F(ActuateTest, TweensMadeAgainFindTheAccessorsOfTheirOwnTarget) {
    auto slider = std::make_shared<Slider>();
    auto sized = std::make_shared<Sized>();
    a->x = 4;
    Actuate::tween(a, 1.0, {{"x", 8}}, linear());
    advanceTo(11.0);
    slider->set_x(20);
    slider->writes = 0;
    Actuate::tween(slider, 1.0, {{"x", 40}}, linear());
    advanceTo(11.5);
    EXPECT_DOUBLE_EQ(slider->get_x(), 30) << "started from the slider's own x, through its setter";
    EXPECT_EQ(slider->writes, 1);
    EXPECT_DOUBLE_EQ(a->x, 8);
    advanceTo(12.0);

    b->x = 1;
    b->y = 2;
    Actuate::tween(b, 1.0, {{"y", 4}, {"x", 3}}, linear());
    advanceTo(12.5);
    EXPECT_DOUBLE_EQ(b->y, 3);
    EXPECT_DOUBLE_EQ(b->x, 2);
    advanceTo(13.0);
    a->x = a->y = 0;
    Actuate::tween(a, 1.0, {{"x", 2}, {"y", 6}}, linear());
    advanceTo(13.5);
    EXPECT_DOUBLE_EQ(a->x, 1) << "the same class with the names in another order";
    EXPECT_DOUBLE_EQ(a->y, 3);
    advanceTo(14.0);
    sized->set_width(6);
    Actuate::tween(sized, 1.0, {{"width", 2}, {"x", 1}}, linear());
    try {
        advanceTo(14.5);
        ADD_FAILURE() << "a name the class lacks was written";
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid field:x");
    }
    EXPECT_DOUBLE_EQ(sized->get_width(), 4);
}

// A tween an update ends is gone at once for every look its completion or
// a later handler of the same update takes: counts, overwrites, stops and
// unloads; the tweens after it in the list still move in that update, and
// in creation order.
TEST_F(ActuateTest, TweensEndedByAnUpdateAreGoneForItsHandlers) {
    auto c = std::make_shared<Target>();
    std::vector<std::string> seen;
    TweenOptions o = linear();
    o.onComplete = rt::Dynamic(rt::makeClosure("done a", 0, [&](std::vector<rt::Dynamic>&) {
        seen.push_back("a " + std::to_string(Actuate::tweenCount(a)) + "/" + std::to_string(Actuate::tweenCount()));
        Actuate::tween(a, 1.0, {{"x", 0}}, linear());
        Actuate::unload(a);
        Actuate::tween(a, 1.0, {{"x", 50}}, linear());
        return rt::Dynamic();
    }));
    Actuate::tween(a, 1.0, {{"x", 100}}, o);
    Actuate::tween(b, 2.0, {{"x", 100}}, linear())->onUpdate(rt::makeClosure("b moved", 0, [&](std::vector<rt::Dynamic>&) {
        seen.push_back("b " + rt::Dynamic(b->x).toString());
        return rt::Dynamic();
    }));
    TweenOptions short_ = linear();
    short_.onComplete = rt::Dynamic(rt::makeClosure("done c", 0, [&](std::vector<rt::Dynamic>&) {
        seen.push_back("c " + std::to_string(Actuate::tweenCount(c)) + "/" + std::to_string(Actuate::tweenCount()));
        Actuate::stop(a, rt::Dynamic(), true, true);
        return rt::Dynamic();
    }));
    Actuate::tween(c, 1.0, {{"x", 10}}, short_);
    advanceTo(11.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0/2", "b 50", "c 0/2"}));
    EXPECT_DOUBLE_EQ(a->x, 50) << "the stop completed the tween the first completion made last";
    EXPECT_DOUBLE_EQ(c->x, 10);
    EXPECT_EQ(Actuate::tweenCount(), 1);
    advanceTo(12.0);
    EXPECT_DOUBLE_EQ(b->x, 100);
    EXPECT_EQ(Actuate::tweenCount(), 0);

    // What ended is made again for the next tweens.
    auto next = Actuate::tween(c, 1.0, {{"y", 1}}, linear());
    advanceTo(12.5);
    EXPECT_DOUBLE_EQ(c->y, 0.5);
    EXPECT_TRUE(next->active());
}

// A display object's number properties are written and read unboxed: every
// step of a tween leaves the same values as a write by name of the same
// numbers would, setter clamps and a subclass's own width included.
TEST_F(ActuateTest, DisplayObjectPropertiesTweenAsWrittenByName) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"alpha", 2.0}, {"alpha", -1.0}, {"x", -30.5}, {"y", 12}, {"scaleX", 3}, {"rotation", 400}, {"width", 40}, {"height", 8},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name + " to " + std::to_string(end));
        Actuate::reset();
        now = 10.0;
        auto tweened = std::make_shared<fw::Sprite>(), byName = std::make_shared<fw::Sprite>();
        for (const auto& s : {tweened, byName}) {
            s->get_graphics()->beginFill(0, 1);
            s->get_graphics()->drawRect(0, 0, 20, 10);
            s->set_alpha(0.5);
        }
        const double start = byName->getFieldByName(name).toFloat();
        Actuate::tween(tweened, 1.0, {{name, end}}, linear());
        for (const double t : {10.25, 10.5, 11.0}) {
            advanceTo(t);
            byName->setFieldByName(name, rt::Dynamic(start + (end - start) * (t - 10.0)));
            EXPECT_EQ(tweened->getFieldByName(name).toFloat(), byName->getFieldByName(name).toFloat()) << "at " << t;
        }
    }
}

// Stops, unloads and overwrites from a handler, of tweens before and after
// it in the list: the stopped ones move no more, and every other tween of
// the list still moves once in that update.
TEST_F(ActuateTest, StopsFromAHandlerDuringAnUpdateSkipNoOtherTween) {
    auto c = std::make_shared<Target>(), d = std::make_shared<Target>(), e = std::make_shared<Target>(), f = std::make_shared<Target>();
    bool acted = false;
    Actuate::tween(a, 1.0, {{"x", 100}}, linear());
    Actuate::tween(b, 1.0, {{"x", 100}}, linear())->onUpdate(rt::makeClosure("stops", 0, [&](std::vector<rt::Dynamic>&) {
        if (acted) return rt::Dynamic();
        acted = true;
        Actuate::stop(a);
        Actuate::unload(c);
        Actuate::tween(d, 1.0, {{"x", 0}}, linear());
        Actuate::tween(f, 1.0, {{"x", 100}}, linear());
        return rt::Dynamic();
    }));
    Actuate::tween(c, 1.0, {{"x", 100}}, linear());
    Actuate::tween(d, 1.0, {{"x", 100}}, linear());
    Actuate::tween(e, 1.0, {{"x", 100}}, linear());
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 50) << "moved before it was stopped";
    EXPECT_DOUBLE_EQ(b->x, 50);
    EXPECT_DOUBLE_EQ(c->x, 0);
    EXPECT_DOUBLE_EQ(d->x, 0) << "its older tween was overwritten before it moved";
    EXPECT_DOUBLE_EQ(e->x, 50);
    EXPECT_DOUBLE_EQ(f->x, 0);
    EXPECT_EQ(Actuate::tweenCount(), 4);
    for (const auto& stopped : {a, c}) EXPECT_EQ(Actuate::tweenCount(stopped), 0);
    for (const auto& running : {b, d, e, f}) EXPECT_EQ(Actuate::tweenCount(running), 1);
    advanceTo(11.0);
    EXPECT_DOUBLE_EQ(a->x, 50);
    EXPECT_DOUBLE_EQ(b->x, 100);
    EXPECT_DOUBLE_EQ(c->x, 0);
    EXPECT_DOUBLE_EQ(e->x, 100);
    EXPECT_DOUBLE_EQ(f->x, 50);
    EXPECT_EQ(Actuate::tweenCount(), 2);
}

// A reset from a handler ends the update there; what the handler makes
// after it moves from the next update and is found by later looks.
TEST_F(ActuateTest, AResetFromAHandlerEndsTheUpdate) {
    auto c = std::make_shared<Target>();
    Actuate::tween(a, 1.0, {{"x", 100}}, linear())->onUpdate(rt::makeClosure("resets", 0, [&](std::vector<rt::Dynamic>&) {
        if (Actuate::tweenCount(c) == 0) {
            Actuate::reset();
            Actuate::tween(c, 1.0, {{"x", 100}}, linear());
        }
        return rt::Dynamic();
    }));
    Actuate::tween(b, 1.0, {{"x", 100}}, linear());
    advanceTo(10.5);
    EXPECT_DOUBLE_EQ(a->x, 50);
    EXPECT_DOUBLE_EQ(b->x, 0);
    EXPECT_DOUBLE_EQ(c->x, 0);
    EXPECT_EQ(Actuate::tweenCount(), 1);
    EXPECT_EQ(Actuate::tweenCount(a), 0);
    advanceTo(11.0);
    EXPECT_DOUBLE_EQ(a->x, 50);
    EXPECT_DOUBLE_EQ(c->x, 50);
    Actuate::stop(c);
    EXPECT_EQ(Actuate::tweenCount(), 0);
}

// A target tweened again and again, as a pooled actor's fade is every
// life: each new tween is found by the stops and overwrites that follow,
// whether the one before ended in an update, in its own completion or by
// a stop.
TEST_F(ActuateTest, ATargetsNextTweensAreFoundAfterItsLastEnded) {
    Calls calls;
    TweenOptions again = linear();
    again.onComplete = rt::Dynamic(rt::makeClosure("again", 0, [&](std::vector<rt::Dynamic>&) {
        Actuate::tween(a, 1.0, {{"y", 10}}, linear())->onComplete(calls.handler("y", a));
        return rt::Dynamic();
    }));
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        const double start = now;
        Actuate::tween(a, 0.5, {{"x", 10.0 * life}}, again);
        Actuate::tween(b, 2.0, {{"x", 10.0 * life}}, linear());
        advanceTo(start + 0.5);
        EXPECT_EQ(Actuate::tweenCount(a), 1) << "the tween the completion made";
        Actuate::tween(a, 1.0, {{"y", -10}}, linear());
        EXPECT_EQ(Actuate::tweenCount(a), 1) << "overwritten";
        advanceTo(start + 1.0);
        EXPECT_DOUBLE_EQ(a->y, -5);
        Actuate::unload(a);
        Actuate::stop(b);
        EXPECT_EQ(Actuate::tweenCount(), 0);
        advanceTo(start + 2.0);
        EXPECT_DOUBLE_EQ(a->y, -5);
        a->y = 0;
    }
    EXPECT_TRUE(calls.log.empty()) << "no overwritten or unloaded tween completed";
}

// A tween of more fields than a tween keeps beside its clock, on a display
// object (setters of plain numbers) and on a record (writes by name): a
// newer tween takes over some fields mid-way, a stop completes another, the
// storage then serves tweens of other counts and orders; every field
// follows its own tween exactly, and completions come in creation order.
TEST_F(ActuateTest, TweensOfManyFieldsLoseAndRegainFieldsMidWay) {
    struct Kind {
        std::string name;
        rt::ObjectPtr target;
        std::vector<std::string> fields;
    };
    const std::vector<Kind> kinds = {
        {"sprite", std::make_shared<fw::Sprite>(), {"x", "y", "alpha", "rotation"}},
        {"record", std::make_shared<rt::Record>(), {"p0", "p1", "p2", "p3"}},
    };
    const std::vector<double> ends = {40, -20, 0.25, 90};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Actuate::reset();
        now = 10.0;
        const auto& f = kind.fields;
        const std::vector<double> starts = {0, 0, 1, 0};
        for (std::size_t i = 0; i < f.size(); ++i) kind.target->setFieldByName(f[i], rt::Dynamic(starts[i]));
        auto value = [&](std::size_t i) { return kind.target->getFieldByName(f[i]).toFloat(); };
        auto at = [](double from, double to, double t0, double t) { return from + (to - from) * ((t - t0) / 1.0); };
        Calls calls;
        Actuate::tween(kind.target, 1.0, {{f[0], ends[0]}, {f[1], ends[1]}, {f[2], ends[2]}, {f[3], ends[3]}}, linear())
            ->onComplete(calls.handler("all four"));
        advanceTo(10.25);
        const double mid1 = value(1), mid3 = value(3);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(value(i), at(starts[i], ends[i], 10.0, 10.25)) << f[i];
        Actuate::tween(kind.target, 1.0, {{f[3], 8}, {f[1], 4}}, linear())->onComplete(calls.handler("two taken over"));
        advanceTo(10.5);
        EXPECT_EQ(value(0), at(starts[0], ends[0], 10.0, 10.5));
        EXPECT_EQ(value(2), at(starts[2], ends[2], 10.0, 10.5));
        EXPECT_EQ(value(1), at(mid1, 4, 10.25, 10.5));
        EXPECT_EQ(value(3), at(mid3, 8, 10.25, 10.5));
        Actuate::stop(kind.target, rt::Dynamic(f[0]), true, false);
        EXPECT_EQ(value(0), ends[0]) << "completed by the stop";
        advanceTo(10.75);
        EXPECT_EQ(value(2), at(starts[2], ends[2], 10.0, 10.75)) << "the last field of the first tween";
        EXPECT_EQ(value(3), at(mid3, 8, 10.25, 10.75));
        advanceTo(11.0);
        EXPECT_EQ(value(2), ends[2]);
        EXPECT_EQ(calls.log, std::vector<std::string>{"all four"});
        // Ending in one update with a tween made after it: completions in creation order.
        auto other = std::make_shared<Target>();
        Actuate::tween(other, 0.25, {{"x", 1}}, linear())->onComplete(calls.handler("other"));
        advanceTo(11.25);
        EXPECT_EQ(value(1), 4);
        EXPECT_EQ(value(3), 8);
        EXPECT_EQ(calls.log, (std::vector<std::string>{"all four", "two taken over", "other"}));

        // The ended storage again, with three fields in another order, then one.
        Actuate::tween(kind.target, 1.0, {{f[3], 0}, {f[0], 0}, {f[2], 1}}, linear());
        Actuate::tween(kind.target, 0.5, {{f[1], 0}}, linear());
        advanceTo(11.75);
        EXPECT_EQ(value(3), at(8, 0, 11.25, 11.75));
        EXPECT_EQ(value(0), at(ends[0], 0, 11.25, 11.75));
        EXPECT_EQ(value(2), at(ends[2], 1, 11.25, 11.75));
        EXPECT_EQ(value(1), 0);
        EXPECT_EQ(Actuate::tweenCount(kind.target), 1);
        advanceTo(12.25);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(value(i), (std::vector<double>{0, 0, 1, 0})[i]) << f[i];
        EXPECT_EQ(Actuate::tweenCount(), 0);
    }
}

// One tween's storage serving tween after tween, each with another easing
// (the library's, the default, a script's callable): each moves by its own,
// and a script's easing is let go when its tween ends.
TEST_F(ActuateTest, EachTweenMadeAgainEasesByItsOwnEasing) {
    // Null: a script's callable, made for that tween alone.
    const std::vector<std::pair<rt::Dynamic, rt::Dynamic>> cases = {
        {fw::Quad::easeOut(), fw::Quad::easeOut()}, {rt::Dynamic(), fw::Expo::easeOut()}, {fw::Linear::easeNone(), fw::Linear::easeNone()},
        {rt::Dynamic(), rt::Dynamic()},             {fw::Linear::easeNone(), fw::Linear::easeNone()}, {rt::Dynamic(), fw::Expo::easeOut()},
        {fw::Quad::easeInOut(), fw::Quad::easeInOut()}};
    std::shared_ptr<fw::TweenActuator> last;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const bool script = cases[i].second.isNull();
        rt::Dynamic curve = script ? rt::Dynamic(rt::makeFunction("squared", 1, [](std::vector<rt::Dynamic>& k) {
            return rt::Dynamic(k[0].toFloat() * k[0].toFloat());
        }))
                                   : cases[i].second;
        std::weak_ptr<rt::Object> scriptEasing = script ? curve.objectValue() : nullptr;
        a->x = 0;
        const double start = now;
        std::weak_ptr<fw::TweenActuator> weak;
        {
            TweenOptions o;
            o.ease = script ? curve : cases[i].first;
            auto t = Actuate::tween(a, 1.0, {{"x", 100}}, o);
            if (i > 0) {
                EXPECT_EQ(t.get(), last.get()) << "the ended tween serves again";
            }
            weak = t;
        }
        last = nullptr;
        advanceTo(start + 0.3);
        EXPECT_DOUBLE_EQ(a->x, 100 * ease(curve, (start + 0.3 - start) / 1.0));
        curve = rt::Dynamic();
        advanceTo(start + 1.0);
        EXPECT_EQ(a->x, 100);
        if (script) {
            EXPECT_TRUE(scriptEasing.expired()) << "the ended tween kept a script's easing";
        }
        last = weak.lock();
    }
}

// What an update's writes make a reader of display versions see (the
// renderer keeps a subtree while its version stands): every written object
// and each of its parents changes, nothing else does, and a handler or a
// script's easing that reads versions between two writes sees the later
// write change them again.
TEST_F(ActuateTest, AnUpdatesWritesChangeTheVersionsOfWhatTheyMoveAndOfItsParents) {
    auto root = std::make_shared<fw::Sprite>(), layer = std::make_shared<fw::Sprite>(), still = std::make_shared<fw::Sprite>();
    auto first = std::make_shared<fw::Sprite>(), second = std::make_shared<fw::Sprite>(), third = std::make_shared<fw::Sprite>();
    root->addChild(layer);
    root->addChild(still);
    for (const auto& s : {first, second, third}) layer->addChild(s);
    auto versions = [&] {
        std::vector<std::uint64_t> v;
        for (const auto& s : {root, layer, still, first, second, third}) v.push_back(s->version());
        return v;
    };
    std::vector<std::uint64_t> seen;
    auto reader = [&](const char* name) {
        return rt::Dynamic(rt::makeClosure(name, 1, [&](std::vector<rt::Dynamic>& args) {
            seen.push_back(root->version());
            return args.empty() ? rt::Dynamic() : rt::Dynamic(args[0].toFloat());
        }));
    };
    enum class Between { Nothing, Handler, ScriptEasing };
    for (const Between between : {Between::Nothing, Between::Handler, Between::ScriptEasing}) {
        SCOPED_TRACE(static_cast<int>(between));
        Actuate::reset();
        seen.clear();
        now = 10.0;
        Actuate::tween(first, 1.0, {{"alpha", 0}}, linear());
        TweenOptions o = linear();
        if (between == Between::Handler) o.onUpdate = reader("reads");
        if (between == Between::ScriptEasing) o.ease = reader("eases");
        Actuate::tween(second, 1.0, {{"x", 10}}, o);
        Actuate::tween(third, 1.0, {{"y", 10}, {"alpha", 0.5}}, linear());
        const auto before = versions();
        advanceTo(10.5);
        const auto after = versions();
        for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_NE(after[i], before[i]) << "object " << i;
        EXPECT_EQ(after[2], before[2]) << "a sibling nothing wrote";
        const std::uint64_t newest = *std::max_element(before.begin(), before.end());
        for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_GT(after[i], newest) << "a stamp handed out before";
        if (between != Between::Nothing) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_NE(after[0], seen[0]) << "the write after the read left the root as read";
        }
        const auto again = versions();
        advanceTo(10.5);
        EXPECT_EQ(versions(), again) << "no movement, no change";
    }
}

}  // namespace actuate_test
