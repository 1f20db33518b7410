#pragma once
// Random data for the automatic tests of ticket calculations, from the C
// library's generator (shared by the process). Draws are taken 15 bits at a
// time, as the generator's smallest portable range gives them.
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"

// Seeds the generator with the current time in seconds.
void SeedRandom();
// Seeds the generator with `seed`: the same seed gives the same draws.
void SeedRandom(unsigned seed);
// 32 random bits from three draws.
uint32_t Random32();
// From a to b, both included.
int RandomInRange(int a, int b);
// From a to b with one draw (coarser for wide ranges).
int RandomInSmallRange(int a, int b);
// From 0 up to x, rounded to `digits` decimals when digits is not 0.
double RandomDouble(double x, int digits);
float RandomFloat(float x, int digits);
bool RandomBool();
// An element of the array; an empty array throws std::invalid_argument.
uint32_t RandomElement(const PTableau<uint32_t>& values);
// Words of random letters, from `lower` to `upper` characters: each word
// begins with a capital, the other letters small unless `capitals`. The
// buffer holds upper + 1 bytes.
void RandomText(char* buffer, int upper, int lower, bool capitals);
void RandomText(Chaine& text, int upper, int lower, bool capitals);
