// Chaine beside std::string doing the same work: copy, append and compare
// of short (12 characters) and long (1,000 characters) texts.
#include <benchmark/benchmark.h>

#include <string>

#include "base/Chaine.h"

namespace {

constexpr int kShort = 12;
constexpr int kLong = 1000;
constexpr int kVeryLong = 10000;

template <class S>
S Make(int length, char c) {
  if constexpr (std::is_same_v<S, Chaine>) return Chaine(c, length);
  else return std::string(length, c);
}

template <class S>
void Copy(benchmark::State& state) {
  const S source = Make<S>(static_cast<int>(state.range(0)), 'a');
  for (auto _ : state) {
    S copy(source);
    benchmark::DoNotOptimize(copy);
  }
}

// Builds a text from four pieces, as the formatting of a record or a ticket
// line does: a short text stays short (48 characters), a long one gets long.
template <class S>
void Append(benchmark::State& state) {
  const S piece = Make<S>(static_cast<int>(state.range(0)), 'b');
  for (auto _ : state) {
    S text;
    for (int i = 0; i < 4; ++i) text += piece;
    benchmark::DoNotOptimize(text);
  }
}

// Two equal texts in distinct blocks, the worst case of an equality test.
template <class S>
void Compare(benchmark::State& state) {
  const S a = Make<S>(static_cast<int>(state.range(0)), 'c');
  const S b = Make<S>(static_cast<int>(state.range(0)), 'c');
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.compare(b));
  }
}

template <class S>
void Equal(benchmark::State& state) {
  const S a = Make<S>(static_cast<int>(state.range(0)), 'd');
  const S b = Make<S>(static_cast<int>(state.range(0)), 'd');
  for (auto _ : state) {
    benchmark::DoNotOptimize(a == b);
  }
}

// Chaine spells compare with a capital.
template <>
void Compare<Chaine>(benchmark::State& state) {
  const Chaine a = Make<Chaine>(static_cast<int>(state.range(0)), 'c');
  const Chaine b = Make<Chaine>(static_cast<int>(state.range(0)), 'c');
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b));
}

}  // namespace

BENCHMARK_TEMPLATE(Copy, Chaine)->Arg(kShort)->Arg(kLong)->Arg(kVeryLong);
BENCHMARK_TEMPLATE(Copy, std::string)->Arg(kShort)->Arg(kLong)->Arg(kVeryLong);
BENCHMARK_TEMPLATE(Append, Chaine)->Arg(kShort)->Arg(kLong);
BENCHMARK_TEMPLATE(Append, std::string)->Arg(kShort)->Arg(kLong);
BENCHMARK_TEMPLATE(Compare, Chaine)->Arg(kShort)->Arg(kLong);
BENCHMARK_TEMPLATE(Compare, std::string)->Arg(kShort)->Arg(kLong);
BENCHMARK_TEMPLATE(Equal, Chaine)->Arg(kShort)->Arg(kLong);
BENCHMARK_TEMPLATE(Equal, std::string)->Arg(kShort)->Arg(kLong);
