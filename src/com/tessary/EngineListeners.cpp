// The listener walks of each arity, traced as the engine's.
#include "com/tessary/Engine.h"
#include "runtime/Listeners.h"

namespace com::tessary {

namespace {
// Passes the engine's listener lists to rt::Listeners together with a source position naming the
// calling method. The number in a method's name is one more than the count of values it hands on:
// invokeListeners3 passes two, as the key walk in update does with pressed and released.
rt::PosRef walkPos(const char* method, int line) { return rt::PosRef{"Engine", line, "com.tessary.Engine", method}; }
}  // namespace

// __LINE__ is expanded where it is written, so it stays in each method; inside walkPos it would
// give one line for them all.
void Engine::invokeListeners(const rt::ArrayPtr& listeners) { rt::Listeners::walk(listeners, {}, walkPos("invokeListeners", __LINE__)); }

void Engine::invokeListeners2(const rt::ArrayPtr& listeners, const rt::Dynamic& a) {
    // The single value goes through walkOne, without the braced list the other arities build.
    rt::Listeners::walkOne(listeners, a, walkPos("invokeListeners2", __LINE__));
}

void Engine::invokeListeners3(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b) {
    rt::Listeners::walk(listeners, {a, b}, walkPos("invokeListeners3", __LINE__));
}

void Engine::invokeListeners4(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c) {
    rt::Listeners::walk(listeners, {a, b, c}, walkPos("invokeListeners4", __LINE__));
}

void Engine::invokeListeners5(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c,
                              const rt::Dynamic& d) {
    rt::Listeners::walk(listeners, {a, b, c, d}, walkPos("invokeListeners5", __LINE__));
}

void Engine::invokeListeners6(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c,
                              const rt::Dynamic& d, const rt::Dynamic& e) {
    rt::Listeners::walk(listeners, {a, b, c, d, e}, walkPos("invokeListeners6", __LINE__));
}

}  // namespace com::tessary
