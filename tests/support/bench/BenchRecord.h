#pragma once
// One thing a run did that a test reads back, stamped with the engine time
// of the step it happened in (10 ms a step; 0 while the first scene loads).
// Which fields mean something depends on the kind:
//   sound       action play, loop, stop, pause, resume, volume, fade in,
//               fade out, fade; channel; id and name of the sound; value
//               the volume; seconds of a fade
//   attribute   name, value
//   save        name of the slot, value the record stored, ok
//   switch      id of the target scene, reload, leave and enter
//   actor       action created, reused, recycled, next scene; id of the
//               type; x, y; layer ID
//   message     action shout or say; name of the message; behaviour (empty
//               for a shout); id of the actor, -1 for the scene
//   camera      x, y of the view's corner (scaled pixels)
//   shake       value the intensity, seconds
//   fullscreen  ok: on or off
//   exit
//   url         name: the address handed to the browser
//   trace       name: the traced text

#include "runtime/Dynamic.h"

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

// A scene transition as a switch was given it.
struct BenchTransition {
    // The transition's class ("FadeOutTransition"), or empty when none was given.
    std::string kind;
    double seconds = 0;
    // ARGB as the transition keeps it: the scripts' default colour is
    // 0xFF000000, a colour 0 given by a script is 0. Empty without a colour.
    std::optional<std::uint32_t> colour;

    std::string text() const;
};

struct BenchRecord {
    int time = 0;
    std::string kind;
    std::string action;
    std::string name;
    std::string behaviour;
    int id = -1;
    int channel = -1;
    int layer = -1;
    double x = 0;
    double y = 0;
    double seconds = 0;
    bool ok = false;
    bool reload = false;
    rt::Dynamic value;
    BenchTransition leave;
    BenchTransition enter;

    // One line: the time, the kind and the fields the kind uses.
    std::string text() const;
};

}  // namespace testsupport
