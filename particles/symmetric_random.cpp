#include "particles/symmetric_random.h"

#include "crt/rand.h"

float SymmetricRandom() {
    // Two separate statements: the first draw is a, whatever the compiler's
    // order of evaluation.
    const float a = static_cast<float>(crt::rand());
    const float b = static_cast<float>(crt::rand());
    return (a - b) / 32767.0f;
}
