#pragma once
// The valid range of the values the dictionary types hold. Field buffers and
// the dictionary compiler check values against these limits; the minimum is
// never above the maximum.
#include <cstdint>

// Dates, written as year * 10000 + month * 100 + day: 1 January of year 1
// to 31 December 9999 (the 16-bit year of a record date holds more, but no
// calendar text or time stamp of the system goes beyond).
inline constexpr int32_t DICO_MIN_DATE = 10101;
inline constexpr int32_t DICO_MAX_DATE = 99991231;

// Times of day, written as hours * 1000000 + minutes * 10000 + seconds * 100
// + hundredths: midnight to 23:59:59.99.
inline constexpr int32_t DICO_MIN_TIME = 0;
inline constexpr int32_t DICO_MAX_TIME = 23595999;

// Decimal32 counts thousandths in 32 bits, Decimal64 ten-millionths in 64
// bits. The lowest value of each integer is left out so that every valid
// value has its opposite.
inline constexpr int32_t DICO_MIN_DECIMAL32 = -2147483647;
inline constexpr int32_t DICO_MAX_DECIMAL32 = 2147483647;
inline constexpr int64_t DICO_MIN_DECIMAL64 = -9223372036854775807LL;
inline constexpr int64_t DICO_MAX_DECIMAL64 = 9223372036854775807LL;

// Bytes of a record. The largest table of the program holds about 10 KB;
// the bound keeps a damaged size from making every record buffer huge.
inline constexpr int32_t DICO_MAX_RECORD_SIZE = 1 << 20;
