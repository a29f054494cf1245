/*
 * Keeps the ordered child list of a container and sends the added and removed events. A removal
 * from the middle leaves a null slot, a hole, so that later children need not shift; a slot is
 * therefore not always a child's index, and code that takes an index squeezes the holes out first
 * or subtracts them. Each child remembers its last known slot, and counted_ marks how far those
 * notes have been brought up to date. Events run listeners that may change the tree, so the state
 * is checked again after them.
 */
#include "framework/display/DisplayObjectContainer.h"

#include "framework/events/Event.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <functional>

namespace fw {

namespace {

// Every object of the subtree, the root first.
void collectSubtree(const DisplayObjectPtr& root, std::vector<DisplayObjectPtr>& out) {
    // A parent comes before its children, and the owning pointers keep the collected objects alive
    // while listeners run.
    out.push_back(root);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(root)) {
        c->forEachChild([&](const DisplayObjectPtr& child) { collectSubtree(child, out); });
    }
}

bool subtreeListens(const DisplayObject& root, const std::string& type) {
    if (root.hasEventListener(type)) return true;
    bool heard = false;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&root)) {
        // The walk over the direct children runs to its end, but once one is heard the short
        // circuit spares the descent into the others.
        c->forEachChild([&](const DisplayObjectPtr& child) { heard = heard || subtreeListens(*child, type); });
    }
    return heard;
}

// Collected first, as listeners may change the tree; nothing is made when
// nobody in it listens.
void sendToSubtree(const DisplayObjectPtr& root, const std::string& type) {
    if (!subtreeListens(*root, type)) return;
    std::vector<DisplayObjectPtr> all;
    collectSubtree(root, all);
    for (const auto& o : all) {
        // Asked again for each object, because a listener that ran earlier may have added or
        // removed others. Each gets its own event, and an object taken out of the subtree midway
        // still gets one, as the list was fixed beforehand.
        if (o->hasEventListener(type)) o->dispatchEvent(std::make_shared<Event>(type));
    }
}

}  // namespace

// Children with other owners outlive the container, and their plain parent pointer would be left
// dangling. No events are sent here.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (const auto& c : children_)
        if (c) c->parent_ = nullptr;
}

// Gives a child's slot, holes counted, or -1 if it is not in this list. The remembered slot is
// tried first, then the outdated notes are renewed, and a full search comes last.
std::ptrdiff_t DisplayObjectContainer::slotOf(const DisplayObject& child) const {
    if (child.parent_ != this) return -1;
    // A child found where it last knew it was is there, counted or not.
    const std::size_t known = child.indexInParent_;
    // The slot is believed only if this very child sits in it, so an outdated note costs time but
    // cannot give a wrong answer.
    if (known < children_.size() && children_[known].get() == &child) return static_cast<std::ptrdiff_t>(known);
    // Renews the notes from counted_ to the end in one pass: with counted_ at 2 and five slots,
    // slots 2, 3 and 4 are written and counted_ becomes 5. Later lookups then succeed at once
    // until the list shifts again.
    if (counted_ < children_.size()) {
        for (std::size_t i = counted_; i < children_.size(); ++i)
            if (children_[i]) children_[i]->indexInParent_ = i;
        counted_ = children_.size();
    }
    const std::size_t i = child.indexInParent_;
    if (i < children_.size() && children_[i].get() == &child) return static_cast<std::ptrdiff_t>(i);
    auto it = std::find_if(children_.begin(), children_.end(), [&](const DisplayObjectPtr& c) { return c.get() == &child; });
    return it == children_.end() ? -1 : it - children_.begin();
}

// The slot must hold a child. Take A, hole, B, hole, C: for C in slot 4 the end is nearer, no
// holes lie above it, so both are below and its index is 4 - 2 = 2. For B in slot 2 the count runs
// up from the first hole, finds one, and gives index 1.
std::size_t DisplayObjectContainer::holesBelow(std::size_t slot) const {
    if (holes_ == 0 || slot <= firstHole_) return 0;
    const auto isHole = [](const DisplayObjectPtr& c) { return !c; };
    const auto at = children_.begin() + static_cast<std::ptrdiff_t>(slot);
    // Counted from the nearer end: a child just put on top has none above.
    if (slot - firstHole_ <= children_.size() - slot)
        return static_cast<std::size_t>(std::count_if(children_.begin() + static_cast<std::ptrdiff_t>(firstHole_), at, isHole));
    return holes_ - static_cast<std::size_t>(std::count_if(at + 1, children_.end(), isHole));
}

// Closes the gaps without changing the order of the children, so indexes stay as they were and
// only slots move; that is why a const method may do it. Slots before firstHole_ are full and are
// left alone. firstHole_ keeps its old value, which means nothing while holes_ is 0.
void DisplayObjectContainer::squeezeHoles() const {
    const auto from = children_.begin() + static_cast<std::ptrdiff_t>(firstHole_);
    children_.erase(std::remove_if(from, children_.end(), [](const DisplayObjectPtr& c) { return !c; }), children_.end());
    moved(firstHole_);
    holes_ = 0;
}

void DisplayObjectContainer::detach(std::size_t slot) {
    // The list may hold the last owner, so this copy keeps the child alive through the listeners
    // and past its removal.
    DisplayObjectPtr child = children_[slot];
    bool onStage = child->stagePointer() != nullptr;
    // Sent while the child is still linked, so the event can bubble to this container and those
    // above it, and listeners still find the stage.
    if (child->heardOnPath(Event::REMOVED)) child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
    if (onStage) sendToSubtree(child, Event::REMOVED_FROM_STAGE);
    // A listener may have moved the child meanwhile.
    const std::ptrdiff_t at = slot < children_.size() && children_[slot] == child ? static_cast<std::ptrdiff_t>(slot) : slotOf(*child);
    // A listener has already taken the child out. It may have a new parent by now, whose link must
    // not be cleared below.
    if (at < 0) return;
    const auto s = static_cast<std::size_t>(at);
    child->parent_ = nullptr;
    // Taking the last slot also drops the holes that end up at the end, so what remains is empty
    // or ends in a child.
    if (s + 1 == children_.size()) {
        children_.pop_back();
        while (!children_.empty() && !children_.back()) {
            children_.pop_back();
            --holes_;
        }
        moved(children_.size());
    } else {
        // The other children keep their slots, so nothing is shifted or renumbered. The squeeze
        // comes when holes pass half the slots: with five slots, at the third hole.
        children_[s] = nullptr;
        // firstHole_ is outdated if there were no holes before, so the first one sets it whatever
        // its value.
        if (holes_++ == 0 || s < firstHole_) firstHole_ = s;
        // Squeezed once they outnumber the children, so the list stays short.
        if (holes_ * 2 > children_.size()) squeezeHoles();
    }
    markChanged();
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    // A child already here does not count towards its own new place: with three children the top
    // index is 2 for one of them and 3 for a newcomer.
    return addChildAt(child, get_numChildren() - (child && child->parent_ == this ? 1 : 0));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return child;
    // A container cannot become its own descendant.
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (o == child.get()) return child;
    }
    // A child that is already here is only reordered, with no added or removed events.
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    // The old parent sends its removal events first. Their listeners may change this list too, so
    // the index is clamped only afterwards.
    if (child->parent_) child->parent_->removeChild(child);
    index = std::clamp(index, 0, get_numChildren());
    std::size_t slot = children_.size();
    if (index == get_numChildren()) {
        // On top: after the last slot, holes or not.
        children_.push_back(child);
        // If the notes were up to date to the end they still are, since the new child's own is
        // written below; otherwise counted_ has to stay where the outdated ones begin.
        if (counted_ == slot) counted_ = slot + 1;
    } else {
        // Without holes an index is a slot, so the insertion can use it directly.
        squeeze();
        slot = static_cast<std::size_t>(index);
        children_.insert(children_.begin() + index, child);
        moved(slot);
    }
    child->indexInParent_ = slot;
    child->parent_ = this;
    markChanged();
    // Sent after linking, so that listeners on this container and above hear it.
    if (child->heardOnPath(Event::ADDED)) child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
    // A listener to the added event may have moved the child elsewhere, and then this container no
    // longer speaks for it.
    if (child->parent_ == this && stagePointer()) sendToSubtree(child, Event::ADDED_TO_STAGE);
    return child;
}

// Null for an object that is not a child here; it is left untouched, even if it has another
// parent.
DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    const std::ptrdiff_t slot = child ? slotOf(*child) : -1;
    if (slot < 0) return nullptr;
    detach(static_cast<std::size_t>(slot));
    return child;
}

// Whether removing this child and adding it again would change nothing in the order and reach no
// listener. Only the topmost child qualifies, since addChild puts it back on top. The stage events
// matter only on stage, as they are not sent elsewhere.
bool DisplayObjectContainer::readdWouldBeUnheard(const DisplayObject& child) const {
    if (children_.empty() || children_.back().get() != &child) return false;
    if (child.heardOnPath(Event::REMOVED) || child.heardOnPath(Event::ADDED)) return false;
    return !stagePointer() || (!subtreeListens(child, Event::REMOVED_FROM_STAGE) && !subtreeListens(child, Event::ADDED_TO_STAGE));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    squeeze();
    DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
    detach(static_cast<std::size_t>(index));
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    // The end is inclusive, and a negative or too large one means the last child. With no children
    // it becomes -1 and the loop does not run.
    if (end < 0 || end >= get_numChildren()) end = get_numChildren() - 1;
    begin = std::max(begin, 0);
    // From the top down, so a removal does not shift the indexes still to come. Each one can leave
    // a hole or run listeners that remove more, hence the squeeze and the check on each round.
    for (int i = end; i >= begin; --i) {
        squeeze();
        if (i < get_numChildren()) detach(static_cast<std::size_t>(i));
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    // Pays for the holes once, after which lookups by index go straight to the slot until a
    // removal leaves a new one.
    squeeze();
    return children_[static_cast<std::size_t>(index)];
}

// The lowest match wins, and only direct children are looked at.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c && c->get_name() == name) return c;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectPtr& child) const {
    return child ? indexOfChild(*child) : -1;
}

int DisplayObjectContainer::indexOfChild(const DisplayObject& child) const {
    const std::ptrdiff_t slot = slotOf(child);
    if (slot < 0) return -1;
    // Subtracts the holes instead of squeezing them, so asking for an index moves nothing.
    return static_cast<int>(static_cast<std::size_t>(slot) - holesBelow(static_cast<std::size_t>(slot)));
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    const std::ptrdiff_t slot = child ? slotOf(*child) : -1;
    if (slot < 0) return;
    const auto s = static_cast<std::size_t>(slot);
    const int from = static_cast<int>(s - holesBelow(s));
    // An index past either end means the bottom or the top, and it names the place in the finished
    // list.
    index = std::clamp(index, 0, get_numChildren() - 1);
    if (from == index) return;
    if (index == from - 1 || index == from + 1) {
        // A step past its neighbour: the two trade slots, any holes between
        // stay, and only they learn their new slots.
        std::size_t t = s;
        // Ends at a child without a bounds check: the clamped index differs from the present one,
        // so a child lies in that direction.
        do {
            t = index < from ? t - 1 : t + 1;
        } while (!children_[t]);
        std::swap(children_[s], children_[t]);
        children_[s]->indexInParent_ = s;
        children_[t]->indexInParent_ = t;
        markChanged();
        return;
    }
    squeeze();
    // The squeeze may have moved the child to another slot, so its place is asked for again.
    const int at = getChildIndex(child);
    children_.erase(children_.begin() + at);
    // Inserting after the erase makes the index final: moving A to 2 in A, B, C, D leaves B, C, D
    // and then gives B, C, A, D. Slots below the smaller of the two places did not move.
    children_.insert(children_.begin() + index, child);
    moved(static_cast<std::size_t>(std::min(at, index)));
    markChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    // An object that is no child here gives -1, which swapChildrenAt turns away.
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= get_numChildren() || b >= get_numChildren()) return;
    if (a == b) return;
    squeeze();
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    moved(static_cast<std::size_t>(std::min(a, b)));
    markChanged();
}

// Climbs from the child, so the cost is its depth and not the size of this subtree. A container
// contains itself, and null gives false.
bool DisplayObjectContainer::contains(const DisplayObjectPtr& child) const {
    for (const DisplayObject* o = child.get(); o; o = o->parent_) {
        if (o == this) return true;
    }
    return false;
}

// Each child's box is taken through its own local matrix into this container's space, so nested
// containers add up by recursion. Visibility is not asked: a hidden child still counts towards the
// size.
void DisplayObjectContainer::localBounds(Bounds& out, bool withStrokes) {
    for (const auto& c : children_) {
        if (!c) continue;
        Bounds cb;
        c->localBounds(cb, withStrokes);
        // A clipped child counts with the size of its clip, placed at (0, 0) as in boundsInParent.
        if (const auto& sr = c->scrollRectValue()) {
            cb = Bounds{};
            cb.add(0, 0);
            cb.add(sr->width, sr->height);
        }
        out.addTransformed(cb, c->localMatrix());
    }
}

// Names the display object class as its parent and lists only the methods that containers add.
static const bool registered = rt::ClassBuilder<DisplayObjectContainer>("openfl.display.DisplayObjectContainer", "openfl.display.DisplayObject")
                                   .method<&DisplayObjectContainer::addChild>("addChild")
                                   .method<&DisplayObjectContainer::addChildAt>("addChildAt")
                                   .method<&DisplayObjectContainer::removeChild>("removeChild")
                                   .method<&DisplayObjectContainer::removeChildAt>("removeChildAt")
                                   .method<&DisplayObjectContainer::removeChildren>("removeChildren")
                                   .method<&DisplayObjectContainer::getChildAt>("getChildAt")
                                   .method<&DisplayObjectContainer::getChildByName>("getChildByName")
                                   .method<&DisplayObjectContainer::getChildIndex>("getChildIndex")
                                   .method<&DisplayObjectContainer::setChildIndex>("setChildIndex")
                                   .method<&DisplayObjectContainer::swapChildren>("swapChildren")
                                   .method<&DisplayObjectContainer::swapChildrenAt>("swapChildrenAt")
                                   .method<&DisplayObjectContainer::get_numChildren>("get_numChildren")
                                   .method<&DisplayObjectContainer::contains>("contains")
                                   .method<&DisplayObjectContainer::get_mouseChildren>("get_mouseChildren")
                                   .method<&DisplayObjectContainer::set_mouseChildren>("set_mouseChildren")
                                   .done();

}  // namespace fw
