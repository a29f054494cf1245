/*
 * Appends a marker to the completed-levels list unless it is already there, so repeated calls
 * still leave a single entry.
 */
#include "scripts/story/ProgressMark.h"

#include "scripts/support/GameAttributes.h"

#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"

namespace scripts::story {

void ProgressMark::markOnce(int marker) {
    rt::ArrayPtr list = support::GameAttributes::levelsCompleted();
    if (!com::tessary::utils::Utils::contains(list, rt::Dynamic(marker))) list->push(rt::Dynamic(marker));
}

}  // namespace scripts::story
