#include "scripts/story/StoryFrame.h"

#include "scripts/story/StoryVerbs.h"
#include "scripts/support/SceneCamera.h"

#include "com/tessary/behavior/ScriptCamera.h"

namespace scripts::story {

void StoryFrame::prologue() { support::SceneCamera::centre(); }

void StoryFrame::build(bool withSkip) {
    const double screenHeight = com::tessary::behavior::ScriptCamera::getScreenHeight();
    StoryVerbs::create(BAR, -1, -2);
    StoryVerbs::create(BAR, -1, screenHeight - 8);
    // Their own scripts lift them above the skip button a step later.
    StoryVerbs::create(MASK, -16, 0);
    StoryVerbs::create(MASK, 320, 0);
    if (withSkip) StoryVerbs::create(SKIP, 0, 0);
}

}  // namespace scripts::story
