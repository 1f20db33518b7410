#include "data/RandomData.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "base/NumberText.h"

namespace {

// One draw of 15 bits.
int Draw() { return std::rand() & 0x7FFF; }

constexpr double kTwoPowerMinus32 = 1.0 / 4294967296.0;

std::string MakeText(int upper, int lower, bool capitals) {
  const int length = RandomInSmallRange(lower, upper);
  std::string text;
  for (int i = 0; i < length; ++i) {
    const bool afterLetter = i > 0 && text.back() != ' ';
    if (afterLetter && RandomInSmallRange(0, 10) == 10) {
      text += ' ';
      continue;
    }
    const char base = !afterLetter || capitals ? 'A' : 'a';
    text += static_cast<char>(base + RandomInSmallRange(0, 25));
  }
  return text;
}

}  // namespace

void SeedRandom() { std::srand(static_cast<unsigned>(std::time(nullptr))); }
void SeedRandom(unsigned seed) { std::srand(seed); }

uint32_t Random32() {
  const uint32_t high = static_cast<uint32_t>(Draw()) << 30;
  const uint32_t middle = static_cast<uint32_t>(Draw()) << 15;
  return high | middle | static_cast<uint32_t>(Draw());
}

int RandomInRange(int a, int b) {
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a + 1);
  return static_cast<int>(a + static_cast<int64_t>((span * Random32()) >> 32));
}

int RandomInSmallRange(int a, int b) {
  return static_cast<int>(a + static_cast<int64_t>(Draw()) * (static_cast<int64_t>(b) - a + 1) / 32768);
}

double RandomDouble(double x, int digits) {
  const double r1 = Random32(), r2 = Random32();
  const double value = x * (r1 + r2 * kTwoPowerMinus32) * kTwoPowerMinus32;
  return digits != 0 ? RoundToDigits(value, digits) : value;
}

float RandomFloat(float x, int digits) {
  const float value = x * static_cast<float>(Random32() * kTwoPowerMinus32);
  return digits != 0 ? static_cast<float>(RoundToDigits(value, digits)) : value;
}

bool RandomBool() { return Draw() > 16383; }

uint32_t RandomElement(const PTableau<uint32_t>& values) {
  if (values.GetSize() == 0) throw std::invalid_argument("RandomElement: empty array");
  return values[RandomInRange(0, values.GetSize() - 1)];
}

void RandomText(char* buffer, int upper, int lower, bool capitals) {
  const std::string text = MakeText(upper, lower, capitals);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
}

void RandomText(Chaine& text, int upper, int lower, bool capitals) {
  const std::string made = MakeText(upper, lower, capitals);
  text.AssignBytes(made.data(), static_cast<int>(made.size()));
}
