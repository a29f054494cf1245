#pragma once
// The output the mixer feeds: a sound device that pulls mixed frames from
// its own thread, or a buffer the tests pull by hand.

namespace fw {

class Mixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Begins pulling from `mixer`; false when no output could be opened.
    virtual bool open(Mixer& mixer) = 0;
    // Stops pulling; no mix call runs once it returns.
    virtual void close() = 0;
    // Output frames per second, valid after a successful open.
    virtual int rate() const = 0;
};

}  // namespace fw
