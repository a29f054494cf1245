#include "scripts/sample/Exit.h"

#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneRegion.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "scripts/sample/SampleScripts.h"

namespace scripts::sample {

namespace {
const com::tessary::behavior::ScriptAttributes attributes{{"Exit Region", "_ExitRegion", "Goal"}, {"Next Scene", "_NextScene", 1}};
}

Exit::Exit(int, const rt::Dynamic&) {
    attributes.applyTo(*this);
}

int Exit::nextSceneID() const {
    auto scene = _NextScene.as<com::tessary::engine::SceneModel>();
    return scene ? scene->ID : _NextScene.toInt();
}

void Exit::init() {
    auto region = SampleScripts::regionNamed(_ExitRegion);
    if (!region) return;
    std::weak_ptr<Exit> weak = std::static_pointer_cast<Exit>(self());
    addActorEntersRegionListener(region, rt::makeClosure("Exit.entered", 2, [weak](std::vector<rt::Dynamic>& args) {
                                     auto me = weak.lock();
                                     auto actor = args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
                                     if (me && SampleScripts::isPlayer(actor)) SampleScripts::switchWithFade(me->nextSceneID());
                                     return rt::Dynamic();
                                 }));
}

namespace {

rt::Dynamic getExit(int slot, rt::Object& self) {
    auto& o = static_cast<Exit&>(self);
    switch (slot) {
    case 0: return rt::ConvertOf<std::string>::to(o._ExitRegion);
    case 1: return o._NextScene;
    }
    return rt::Dynamic();
}

rt::Dynamic setExit(int slot, rt::Object& self, const rt::Dynamic& value) {
    auto& o = static_cast<Exit&>(self);
    switch (slot) {
    case 0: return rt::assignField(o._ExitRegion, value);
    case 1: return rt::assignField(o._NextScene, value);
    }
    return rt::Dynamic();
}

rt::Dynamic invokeExit(int slot, rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& o = static_cast<Exit&>(*self);
    switch (slot) {
    case 0: return rt::callMember(o, &Exit::init, args);
    }
    return rt::Dynamic();
}

constexpr rt::FieldDecl fieldsExit[] = {{"_ExitRegion", rt::ConvertOf<std::string>::type},
                                        {"_NextScene", rt::ConvertOf<rt::Dynamic>::type}};
constexpr rt::MethodDecl methodsExit[] = {{"init", 0}};

const bool registeredExit = rt::ClassBuilder<Exit>("scripts.sample.Exit", "com.tessary.behavior.SceneScript")
                                .constructor<int, rt::Dynamic>()
                                .fieldTable(fieldsExit, &getExit, &setExit)
                                .methodTable(methodsExit, &invokeExit)
                                .done();

}  // namespace

}  // namespace scripts::sample
