/*
 * Plays an actor animation as a framework bitmap. update only moves the timer and frame index and
 * raises needsUpdate; the picture changes later, when updateBitmap is called, so a frame change
 * has two steps. Timing comes from the model's shared state for synced looping animations, and
 * otherwise from this object's own timer. Frame durations are the model's until a setter gives
 * this animation a list of its own. The model is not kept alive from here, so the methods allow
 * for it being gone.
 */
#include "com/tessary/graphics/BitmapAnimation.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/actor/Animation.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

namespace com::tessary::graphics {

namespace {

// Gives the functions that return or bind a reference something lasting to refer to when there is
// no model.
const std::vector<int> kNoDurations;

// A null model or an index outside the frames gives a null image instead of an error.
std::shared_ptr<fw::BitmapData> frameOf(const models::actor::Animation* m, int index) {
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->frames.size()) return nullptr;
    return m->frames[static_cast<std::size_t>(index)];
}

}  // namespace

// The base class is initialised before the model is checked in the body, which is why frameOf has
// to accept null.
BitmapAnimation::BitmapAnimation(const std::shared_ptr<Model>& model)
    : fw::Bitmap(frameOf(model.get(), 0)), model(model) {
    auto& m = rt::ScriptError::deref(model);
    centre(m);
    frameIndex = 0;
    timer = 0;
    individualDurations = false;
    numFrames = static_cast<int>(m.durations.size());
    set_smoothing(Config::antialias);
    // An animation with one frame or none has nothing to play and starts out finished.
    finished = numFrames <= 1;
    set_bitmapData(frameOf(&m, frameIndex));
    // Setting the image turned smoothing off.
    set_smoothing(Config::antialias);
    needsUpdate = false;
}

// Shifts the bitmap by half its scaled size so that its middle lies on the parent's origin: a
// frame width of 50 at a SCALE of 2 gives x = -50.
void BitmapAnimation::centre(const Model& m) {
    set_x(-m.frameWidth * 0.5 * Engine::SCALE);
    set_y(-m.frameHeight * 0.5 * Engine::SCALE);
}

void BitmapAnimation::update(double elapsed) {
    // Nothing in here can let the model go.
    const Model* m = model.get();
    const int before = frameIndex;
    // Synced instances copy the shared position and ignore elapsed and their own durations, which
    // keeps them all on the same frame.
    if (m && m->sync && m->looping) {
        timer = m->sharedTimer;
        frameIndex = m->sharedFrameIndex;
        if (frameIndex != before) needsUpdate = true;
        return;
    }
    timer += elapsed;
    if (numFrames <= 0) return;
    const auto& durations = individualDurations ? ownDurations_ : m ? m->durations : kNoDurations;
    // A frame without a duration counts as 0. A negative index becomes a huge unsigned number, so
    // the one comparison catches it too.
    const double d = static_cast<std::size_t>(frameIndex) < durations.size() ? durations[static_cast<std::size_t>(frameIndex)] : 0;
    if (!(timer > d)) return;
    // The excess carries over to keep the pace: at 90 with 30 elapsed and a duration of 100, the
    // timer becomes 20 on the next frame. At most one frame is advanced per call, however long the
    // step.
    timer -= d;
    ++frameIndex;
    if (frameIndex >= numFrames) {
        if (m && m->looping) {
            frameIndex = 0;
        } else {
            finished = true;
            // A non-looping animation stays on its last frame, so no redraw is requested.
            frameIndex = before;
        }
    }
    if (frameIndex != before) needsUpdate = true;
}

void BitmapAnimation::setFrame(int frame) {
    // An index out of range restarts at the first frame: with 4 frames, 4 becomes 0.
    if (frame < 0 || frame >= numFrames) frame = 0;
    if (frame != frameIndex) {
        frameIndex = frame;
        needsUpdate = true;
    }
    finished = false;
    timer = 0;
    // A synced animation would otherwise jump back to the shared frame at its next update. This
    // also moves the other synced instances of the model.
    if (auto m = model.lock()) m->sharedFrameIndex = frame;
}

// Leaves the model's shared position alone, so a synced looping animation returns to the shared
// frame at its next update.
void BitmapAnimation::reset() {
    frameIndex = 0;
    timer = 0;
    finished = false;
    needsUpdate = true;
}

// The model is asked only when images may be disposed of; without a model the image counts as
// readable.
bool BitmapAnimation::imageReadable(Model* m) { return !Config::disposeImages || !m || m->checkImageReadable(); }

void BitmapAnimation::draw(const rt::ObjectPtr& g, double x, double y, double angle, double) {
    if (!imageReadable(model.lock().get())) return;
    // The drawing context is reached by name.
    auto drawImage = rt::ScriptError::deref(g).getFieldByName("drawImage").asFunction();
    // This is the image last set by updateBitmap, so a pending frame change is not drawn yet. The
    // alpha argument is ignored.
    auto image = get_bitmapData();
    if (drawImage) drawImage->call({image ? rt::Dynamic(image) : rt::Dynamic(), x, y, angle});
}

const std::vector<int>& BitmapAnimation::getFrameDurations() const {
    if (individualDurations) return ownDurations_;
    // The sprite keeps its models for the run, so the list outlives the call.
    const Model* m = model.get();
    return m ? m->durations : kNoDurations;
}

void BitmapAnimation::setFrameDurations(int time) {
    // Without a model or an own list the number of frames is unknown, so nothing changes.
    if (!individualDurations && model.expired()) return;
    // The list keeps its length: 100, 50, 80 with a time of 40 becomes 40, 40, 40.
    ownDurations_.assign(getFrameDurations().size(), time);
    individualDurations = true;
}

void BitmapAnimation::setFrameDuration(int frame, int time) {
    if (!individualDurations) {
        // Copying before the first change keeps the model's list, and other animations using it,
        // unaffected.
        ownDurations_ = getFrameDurations();
        individualDurations = true;
    }
    if (frame >= 0 && static_cast<std::size_t>(frame) < ownDurations_.size()) ownDurations_[static_cast<std::size_t>(frame)] = time;
}

std::shared_ptr<fw::BitmapData> BitmapAnimation::getCurrentImage() {
    if (!imageReadable(model.lock().get())) return Model::UNLOADED;
    return get_bitmapData();
}

void BitmapAnimation::updateBitmap() {
    set_bitmapData(frameOf(model.get(), frameIndex));
    // Has to follow set_bitmapData, which turns smoothing off.
    set_smoothing(Config::antialias);
    needsUpdate = false;
}

// Recentres first, since new frames can differ in size. Without a model the position stays and the
// image becomes null.
void BitmapAnimation::framesUpdated() {
    if (auto m = model.lock()) centre(*m);
    updateBitmap();
}

namespace {

// Builds a new array each time, so editing the result has no effect until it is assigned back.
rt::Dynamic getDurations(rt::Object& self) {
    auto out = rt::Array::make();
    for (int d : static_cast<BitmapAnimation&>(self).getFrameDurations()) out->push(d);
    return out;
}

// A list written by name becomes this animation's own.
rt::Dynamic setDurations(rt::Object& self, const rt::Dynamic& value) {
    auto& a = static_cast<BitmapAnimation&>(self);
    std::vector<int> list;
    if (auto items = value.asArray()) {
        for (const auto& item : items->items()) list.push_back(item.toInt());
    }
    // Creates an own list of the right length for the loop to fill. With 3 frames, writing 50, 70
    // gives 50, 70, 0; surplus items are ignored, and a value that is no array leaves all zeros.
    a.setFrameDurations(0);
    for (std::size_t i = 0; i < list.size(); ++i) a.setFrameDuration(static_cast<int>(i), list[i]);
    return getDurations(self);
}

rt::Dynamic callGetFrameDurations(rt::Object* self, std::vector<rt::Dynamic>&) { return getDurations(*self); }

// The durations go through adapters because they may come from either list and scripts need a
// runtime array, not a C++ vector.
const bool registered = rt::ClassBuilder<BitmapAnimation>("com.tessary.graphics.BitmapAnimation", "openfl.display.Bitmap")
                            .implements("com.tessary.graphics.AbstractAnimation")
                            .constructor<std::shared_ptr<models::actor::Animation>>()
                            .field<&BitmapAnimation::model>("model")
                            .field<&BitmapAnimation::frameIndex>("frameIndex")
                            .field<&BitmapAnimation::timer>("timer")
                            .field<&BitmapAnimation::finished>("finished")
                            .field<&BitmapAnimation::needsUpdate>("needsUpdate")
                            .fieldAdapter("durations", rt::FieldType::Object, &getDurations, &setDurations)
                            .field<&BitmapAnimation::individualDurations>("individualDurations")
                            .field<&BitmapAnimation::numFrames>("numFrames")
                            .method<&BitmapAnimation::update>("update")
                            .method<&BitmapAnimation::getCurrentFrame>("getCurrentFrame")
                            .method<&BitmapAnimation::getNumFrames>("getNumFrames")
                            .method<&BitmapAnimation::setFrame>("setFrame")
                            .method<&BitmapAnimation::isFinished>("isFinished")
                            .method<&BitmapAnimation::activate>("activate")
                            .method<&BitmapAnimation::reset>("reset")
                            .method<&BitmapAnimation::draw>("draw")
                            .methodAdapter("getFrameDurations", 0, &callGetFrameDurations)
                            .method<&BitmapAnimation::setFrameDurations>("setFrameDurations")
                            .method<&BitmapAnimation::setFrameDuration>("setFrameDuration")
                            .method<&BitmapAnimation::getCurrentImage>("getCurrentImage")
                            .method<&BitmapAnimation::needsBitmapUpdate>("needsBitmapUpdate")
                            .method<&BitmapAnimation::updateBitmap>("updateBitmap")
                            .method<&BitmapAnimation::framesUpdated>("framesUpdated")
                            .done();

}  // namespace

}  // namespace com::tessary::graphics
