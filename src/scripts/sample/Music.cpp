#include "scripts/sample/Music.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "runtime/ClassBuilder.h"

namespace scripts::sample {

namespace {
const com::tessary::behavior::ScriptAttributes attributes{{"Music", "_Music", rt::Dynamic()}, {"Channel", "_Channel", 31}};
}

Music::Music(int, const rt::Dynamic&) {
    attributes.applyTo(*this);
}

void Music::init() {
    auto sound = _Music.as<com::tessary::models::Sound>();
    auto e = liveEngine();
    if (!sound || !e || _Channel < 0 || static_cast<std::size_t>(_Channel) >= e->channels.size()) return;
    auto channel = std::dynamic_pointer_cast<com::tessary::models::SoundChannel>(e->channels[static_cast<std::size_t>(_Channel)]);
    if (channel && channel->currentSound && channel->currentClip == sound) return;
    com::tessary::behavior::ScriptSound::loopSoundOnChannel(sound, _Channel);
}

namespace {

rt::Dynamic getMusic(int slot, rt::Object& self) {
    auto& o = static_cast<Music&>(self);
    switch (slot) {
    case 0: return o._Music;
    case 1: return rt::ConvertOf<int>::to(o._Channel);
    }
    return rt::Dynamic();
}

rt::Dynamic setMusic(int slot, rt::Object& self, const rt::Dynamic& value) {
    auto& o = static_cast<Music&>(self);
    switch (slot) {
    case 0: return rt::assignField(o._Music, value);
    case 1: return rt::assignField(o._Channel, value);
    }
    return rt::Dynamic();
}

rt::Dynamic invokeMusic(int slot, rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& o = static_cast<Music&>(*self);
    switch (slot) {
    case 0: return rt::callMember(o, &Music::init, args);
    }
    return rt::Dynamic();
}

constexpr rt::FieldDecl fieldsMusic[] = {{"_Music", rt::ConvertOf<rt::Dynamic>::type}, {"_Channel", rt::ConvertOf<int>::type}};
constexpr rt::MethodDecl methodsMusic[] = {{"init", 0}};

const bool registeredMusic = rt::ClassBuilder<Music>("scripts.sample.Music", "com.tessary.behavior.SceneScript")
                                 .constructor<int, rt::Dynamic>()
                                 .fieldTable(fieldsMusic, &getMusic, &setMusic)
                                 .methodTable(methodsMusic, &invokeMusic)
                                 .done();

}  // namespace

}  // namespace scripts::sample
