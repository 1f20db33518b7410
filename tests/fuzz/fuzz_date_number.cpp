// Dates, times and numbers read from texts: "<pattern>\0<text>" reads the
// text by the pattern (when the pattern is empty, by the predefined
// pattern of the first byte), and the text is read as numbers too.
#include "base/DateFmt.h"
#include "base/ECurrency.h"
#include "base/EDecimal.h"
#include "base/ETimeStamp.h"
#include "base/NumberText.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [patternText, text] = InputTexts(data, size);
  const Chaine input(text.c_str());
  DateFmt pattern;
  const int kind = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 12;
  if (!patternText.empty()) {
    if (!pattern.Parse(Chaine(patternText.c_str()), 2047, true)) return 0;
  } else if (!pattern.SetDatePattern(kind)) {
    pattern.SetTimeStampPattern(kind);
  }
  sDate date;
  date.Parse(input, pattern);
  date.ParseSimple(input, pattern);
  sTime time;
  time.Parse(input, pattern);
  time.ParseSimple(input, pattern);
  ETimeStamp stamp;
  stamp.Parse(input, pattern);

  int end = 0;
  ParseDouble(text.c_str(), &end);
  ParseDouble(text.c_str(), ",", &end, ' ');
  EDecimal64 decimal;
  decimal.Parse(text.c_str());
  EDecimal32 small;
  small.Parse(text.c_str());
  ECurrency currency(text.c_str());
  return 0;
}
