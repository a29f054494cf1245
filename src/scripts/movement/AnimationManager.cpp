/*
 * Settles which of several movement behaviours sets the actor's animation. A looping request takes
 * hold of _CurrentCategory, the clear blocks let it go, and the per-step update shows the default
 * only while nothing holds it. A one-time animation shuts out looping requests until update sees
 * that it has ended. Refused requests are not stored, so a behaviour has to keep asking, as
 * ducking and falling do.
 */
#include "scripts/generated/Design_169_169_AnimationManager.h"

#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/FieldConvert.h"
#include "scripts/support/ScriptHandler.h"

// The animation manager: a request carries a category, and the category
// hierarchy (highest first) decides whether it may replace the animation of
// the category holding the player now. With no category the default
// animation for the facing shows.

namespace scripts {

using movement::MovementKit;
using support::FieldConvert;
using support::ScriptHandler;

void Design_169_169_AnimationManager::init() {
    addWhenUpdatedListener(nullptr,
                           ScriptHandler::listener<&Design_169_169_AnimationManager::update>(*this, "AnimationManager.update"));
}

rt::Dynamic Design_169_169_AnimationManager::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    if (_PlayingOneTime) {
        // The end of a one-time animation is noticed only here. The same step then carries on, so
        // the default can show at once if no category holds.
        if (self->isAnimationPlaying()) return rt::Dynamic();
        _PlayingOneTime = false;
    }
    if (!_CurrentCategory.empty()) return rt::Dynamic();
    self->setAnimation(MovementKit::facing(*self, _DefaultRightAnimation, _DefaultLeftAnimation));
    return rt::Dynamic();
}

rt::Dynamic Design_169_169_AnimationManager::_customBlock_LoopAnim(const rt::Dynamic& animation, const rt::Dynamic& category) {
    if (_PlayingOneTime) return rt::Dynamic();
    const std::string requested = FieldConvert::toText(category);
    if (_CurrentCategory.empty()) _CurrentCategory = requested;
    _CurrentIndex = false;
    _RequestedIndex = false;
    // Within one item the request is tested first: asking again for the
    // current category is always granted.
    const int count = _CategoryHierarchy ? _CategoryHierarchy->length() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string item = FieldConvert::toText(_CategoryHierarchy->get(i));
        if (item == requested) _RequestedIndex = true;
        if (item == _CurrentCategory) _CurrentIndex = true;
        // Meeting the holder before the requester means the requester ranks lower. With A, B, C
        // listed and B holding, C is refused at B, while A is already marked by then and goes
        // through. An unlisted requester loses to a listed holder; an unlisted holder yields to
        // any request.
        if (_CurrentIndex && !_RequestedIndex) return rt::Dynamic();
    }
    if (auto self = MovementKit::actorOf(*this); self && !animation.isNull()) self->setAnimation(FieldConvert::toText(animation));
    // The category changes hands even when the animation is null and nothing new is shown.
    _CurrentCategory = requested;
    return rt::Dynamic();
}

rt::Dynamic Design_169_169_AnimationManager::_customBlock_PlayOnce(const rt::Dynamic& animation) {
    if (auto self = MovementKit::actorOf(*this); self && !animation.isNull()) self->setAnimation(FieldConvert::toText(animation));
    _PlayingOneTime = true;
    return rt::Dynamic();
}

rt::Dynamic Design_169_169_AnimationManager::_customBlock_ClearAnimCat(const rt::Dynamic& category) {
    // Only the holder's own category is released, so a behaviour can clear on each idle step
    // without disturbing another.
    if (FieldConvert::toText(category) == _CurrentCategory) _CurrentCategory.clear();
    return rt::Dynamic();
}

rt::Dynamic Design_169_169_AnimationManager::_customBlock_ClearCat() {
    _CurrentCategory.clear();
    return rt::Dynamic();
}

rt::Dynamic Design_169_169_AnimationManager::_customBlock_GetCat() { return _CurrentCategory; }

rt::Dynamic Design_169_169_AnimationManager::_customBlock_CategorySameAs(const rt::Dynamic& category) {
    return FieldConvert::toText(category) == _CurrentCategory;
}

}  // namespace scripts
