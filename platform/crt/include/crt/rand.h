// The Windows C runtime's 15-bit rand, with its own sequence, so the show
// draws the same numbers as it does on Windows. One state for the whole
// program. Kept out of the global namespace, where glibc's rand lives.
#pragma once

namespace crt {

constexpr int kRandMax = 0x7fff;

// 0 to kRandMax.
int rand();
// The show never seeds; srand(1) restarts the unseeded sequence.
void srand(unsigned int seed);

}  // namespace crt
