// The merge of a two-page letter of 40 variables for 100,000 records, in
// the plain-text and the RTF modes, beside the same substitutions made by a
// plain search-and-replace over the same values. Each record's values are
// put into the field buffers (the engine) or read from the same strings
// (the plain side). Alternated blocks in one process; prints the time per
// record of both sides, the ratio and its spread, then the engine's time
// per record for 25,000, 50,000 and 100,000 records.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

constexpr int kVariables = 40;
constexpr int kRecords = 100000;
constexpr int kDistinct = 997;  // records of distinct values, walked in turn
constexpr int kRounds = 6;

// About 6,000 characters: paragraphs of text with the variables between.
std::string Letter(bool rtf) {
  std::string text = rtf ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard " : "";
  const std::string paragraph =
      "Nous vous remercions de la confiance que vous nous accordez et vous prions de trouver ci-dessous le "
      "detail de votre compte, ";
  for (int v = 0; v < kVariables; ++v) {
    text += paragraph;
    text += rtf ? "$\\{Client.V" + std::to_string(v) + "\\}" : "${Client.V" + std::to_string(v) + "}";
    text += rtf ? "\\par\r\n" : "\r\n";
  }
  return text + (rtf ? "}" : "");
}

std::vector<std::vector<std::string>> Values() {
  std::vector<std::vector<std::string>> values(kDistinct);
  for (int r = 0; r < kDistinct; ++r)
    for (int v = 0; v < kVariables; ++v) values[size_t(r)].push_back("Valeur " + std::to_string(r * 100 + v));
  return values;
}

}  // namespace

int main() {
  const auto values = Values();
  for (bool rtf : {false, true}) {
    const std::string letter = Letter(rtf);
    RemplFieldAccess access;
    std::vector<ErField*> fields;
    std::vector<std::string> markers;
    for (int v = 0; v < kVariables; ++v) {
      fields.push_back(access.RegisterField("Client", ("V" + std::to_string(v)).c_str(), ErFieldLocal(0, 41, 0)));
      markers.push_back(rtf ? "$\\{Client.V" + std::to_string(v) + "\\}" : "${Client.V" + std::to_string(v) + "}");
    }
    RemplEngine engine;
    engine.SetFieldAccess(&access);
    if (rtf) engine.ParseRtf(Chaine(letter.c_str()));
    else engine.ParseText(Chaine(letter.c_str()));

    size_t sink = 0;
    auto merge = [&](int records) {
      for (int r = 0; r < records; ++r) {
        const auto& record = values[size_t(r % kDistinct)];
        for (int v = 0; v < kVariables; ++v) fields[size_t(v)]->GetBuffer()->SetText(record[size_t(v)].c_str());
        sink += size_t(engine.Merge().GetLength());
      }
    };
    auto plain = [&](int records) {
      for (int r = 0; r < records; ++r) {
        const auto& record = values[size_t(r % kDistinct)];
        std::string out = letter;
        for (int v = 0; v < kVariables; ++v) {
          const size_t at = out.find(markers[size_t(v)]);
          if (at != std::string::npos) out.replace(at, markers[size_t(v)].size(), record[size_t(v)]);
        }
        sink += out.size();
      }
    };
    const Alternated a = Alternate(kRounds, kRecords, [&] { merge(kRecords); }, [&] { plain(kRecords); });
    std::printf("%s: engine %.2f us/record, plain %.2f us/record, ratio %.2f (%.2f-%.2f)\n", rtf ? "RTF" : "text",
                a.framework * 1e6, a.plain * 1e6, a.ratio, a.low, a.high);
    for (int records : {25000, 50000, 100000}) {
      const auto start = std::chrono::steady_clock::now();
      merge(records);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("  %d records: %.3f s, %.2f us/record\n", records, seconds, seconds / records * 1e6);
    }
    if (sink == 0) return 1;
  }
  return 0;
}
