#pragma once
// The world's contact listener: hands every contact that begins or ends on
// to the collision bookkeeping set in its hooks (none until that is given).

#include <box2d/box2d.h>

#include <functional>

namespace com::tessary::engine {

class ContactForwarder final : public b2ContactListener {
public:
    using Hook = std::function<void(b2Contact*)>;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    Hook onBegin;
    Hook onEnd;
};

}  // namespace com::tessary::engine
