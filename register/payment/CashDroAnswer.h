#pragma once
// The answer files of the cash machine's program: an XML document whose root
// element may hold "ImporteCobrado", the amount taken in cents. They come
// from outside: a file above kMaxAnswerSize, nested deeper than
// kMaxAnswerDepth, not XML, or whose amount is not a whole number of cents
// between 0 and the bound of the amount asked, gives no amount.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cashdro {

constexpr size_t kMaxAnswerSize = 64 * 1024;
constexpr int kMaxAnswerDepth = 32;

// The most a machine may report taking for `askedCents`: ten times the
// amount asked, and never less than 1000.00.
int64_t MaxTaken(int64_t askedCents);

// The amount taken that `text` reports, in cents.
std::optional<int64_t> AmountTaken(std::string_view text, int64_t askedCents);

}  // namespace cashdro
