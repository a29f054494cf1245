#include "scripts/generated/FollowCamera.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/ClassInfo.h"
#include "scripts/support/ScriptHandler.h"

// The view centred on the actor's centre shifted by the offsets; the second
// of the two classes follows across only and keeps the scene's middle
// height, whatever the actor does.

namespace scripts {

using support::ScriptHandler;

void FollowCamera::init() {
    const rt::ClassInfo* cls = getClass();
    middleHeight_ = cls && cls->fullName == "scripts.Design_260_260_CameraFollowPlayer2";
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&FollowCamera::step>(*this, "FollowCamera.step", 1));
}

rt::Dynamic FollowCamera::step(std::vector<rt::Dynamic>&) {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    auto e = liveEngine();
    if (!self || !e) return rt::Dynamic();
    const double y = middleHeight_ ? static_cast<double>(com::tessary::behavior::ScriptScenes::getSceneHeight()) * 0.5
                                   : self->getYCenter() + _YOffset;
    e->moveCamera(self->getXCenter() + _XOffset, y);
    return rt::Dynamic();
}

}  // namespace scripts
