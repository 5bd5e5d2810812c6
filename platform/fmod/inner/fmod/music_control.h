// The viewer's hold on the music, beyond the four calls the show makes:
// pause and mute. For the program that links the viewer's keys to the sound.
#pragma once

namespace platform {

// The music stops where it is and goes on from the same sample; a pause
// asked for before the music starts holds it from its first sample.
void PauseMusic(bool paused);
// Silences the music without stopping it, and gives it its volume back.
void MuteMusic(bool muted);

}  // namespace platform
