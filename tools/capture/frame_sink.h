// Where the frames of a capture go: a video, or a few pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

class FrameSink {
public:
    virtual ~FrameSink() = default;

    // Before anything is drawn: false with one line when the sink's files
    // cannot be written. It may clean up what killed runs left there.
    virtual bool Claim(std::string* error) { return true; }

    // Whether frame `frame` must be read back (reading back costs a GPU stall).
    virtual bool Wants(int64_t frame) const = 0;

    // Frame `frame`, RGBA8 top row first. The sink may keep the bytes and leave
    // other storage in `*rgba`, of any size, for the next frame. False with the
    // reason when the capture cannot go on.
    virtual bool Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) = 0;

    // True once the sink needs no more frames of the show.
    virtual bool Complete(int64_t framesPresented) const = 0;

    // After the show, `framesPresented` frames in all; false with the reason when
    // the result is not complete.
    virtual bool Close(int64_t framesPresented, std::string* error) = 0;

    // After a failed or interrupted run: drops what is not complete.
    virtual void Abandon() = 0;

    // From any thread, when the process ends at once (the show's thread may be
    // stuck in the device): stops any encoder and removes what is not complete.
    virtual void AbandonNow() {}

    // Why the sink cannot go on, when it found out away from Take (its encoder
    // exited, its disk is full); empty while it can. Asked at every frame.
    virtual std::string Failure() { return ""; }

    // How many frames the run will take, for the time left.
    virtual int64_t ExpectedFrames() const = 0;
};

}  // namespace capture
