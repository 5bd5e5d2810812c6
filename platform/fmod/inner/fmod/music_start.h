// Where the music starts: at the show's start, as the show asks, or later in
// the music when the show starts at a later moment (--start).
#pragma once

namespace platform {

// The next playSound keeps its music until StartHeldMusic, which plays it
// from `seconds` in. Before the show's audio calls.
void HoldMusicFrom(double seconds);

// Plays the held music from its position; nothing when none is held (no
// sound device, no file). Once.
void StartHeldMusic();

}  // namespace platform
