#include "crt/rand.h"

#include <cstdint>

namespace crt {
namespace {
// The unseeded runtime starts as if seeded with 1. Written by rand (every
// particle spawn) and srand (tests only); one sequence for the whole process.
uint32_t state = 1;
}  // namespace

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void srand(unsigned int seed) { state = seed; }

}  // namespace crt
