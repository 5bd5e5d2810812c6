// A random value in [-1, 1], triangular around 0: the difference of two
// draws of the C runtime's 15-bit generator, divided by 32767.
#pragma once

float SymmetricRandom();
