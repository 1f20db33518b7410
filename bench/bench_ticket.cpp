// A 200-line receipt rendered from its ticket template and turned into
// device bytes, 1,000 times, beside a plain loop that writes the same text
// into a std::string (the same values, the same command bytes) and converts
// it by the same table. Alternated blocks; prints both sides' times per
// receipt and the ratio with its spread. Fails when the two sides give
// different bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "bench/Alternate.h"
#include "device/CDeviceReport.h"
#include "device/COutputDevice.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

constexpr int kLines = 200;
constexpr int kRounds = 100;
constexpr int kPerBlock = 10;  // 1,000 receipts a side
constexpr int kLineTable = 300;  // "Line" of the test dictionary, linked to "Family"
constexpr uint32_t kLineToFamily = 309;

const char kPlan[] = "{Ticket\r\n>Entete\r\n>Ligne\r\nLine\r\n>Pied\r\n}\r\n";
const char kTemplate[] =
    "[KRD]\r\nFamille=Ticket\r\nModele=Recu\r\nVersion=2\r\nPrintFormation=1\r\n"
    "[Entete]\r\n*${#Centre#}Magasin de la gare\r\n*Ticket de caisse\r\n"
    "[Ligne]\r\n*${#Gras#}${Line.Family}${#NonGras#} ${Line>ToFamily.Label} x ${Line.Number} à 5€\r\n"
    "[Pied]\r\n*Merci de votre visite${#Coupure#}\r\n";

// A printer whose commands are ESC and the command's first letter, kept
// ready as a driver keeps its code table.
class Printer : public COutputDevice {
 public:
  Printer() {
    for (const char* name : {"Centre", "Gras", "NonGras", "Coupure"}) {
      m_codes.emplace_back(name, PTableau<unsigned char>());
      m_codes.back().second.Add(0x1B);
      m_codes.back().second.Add(static_cast<unsigned char>(name[0]));
    }
  }
  bool IsCommandSupported(const Chaine& command, int32_t) override { return Find(command) != nullptr; }
  PTableau<unsigned char> TranslateSpan(const Chaine&, const Chaine&, int32_t) override { return {}; }
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t) override { return *Find(command); }
  using COutputDevice::TranslateText;

 private:
  const PTableau<unsigned char>* Find(const Chaine& command) const {
    for (const auto& [name, bytes] : m_codes)
      if (name == command) return &bytes;
    return nullptr;
  }
  std::vector<std::pair<Chaine, PTableau<unsigned char>>> m_codes;
};

struct SLine {
  char code[6];
  char label[31];
  int16_t number;
};

struct Request : SDeviceReportBase {
  EDataTable* lines = nullptr;
  const std::vector<SLine>* receipt = nullptr;
};

uint32_t Data(SDeviceReportBase* base) {
  auto* request = static_cast<Request*>(base);
  request->report->AddCollec(kLineTable, static_cast<char*>(request->lines->GetBuffer()), request->lines);
  return 0;
}

uint32_t Print(SDeviceReportBase* base) {
  auto* request = static_cast<Request*>(base);
  char* line = static_cast<char*>(request->lines->GetBuffer());
  char* family = static_cast<char*>(request->lines->GetLinkedData(kLineToFamily)->GetBuffer());
  request->report->Play(0);
  for (const SLine& l : *request->receipt) {
    std::memcpy(line, l.code, 6);  // Family, offset 0
    std::memcpy(line + 6, &l.number, 2);  // Number, offset 6
    std::memcpy(family + 6, l.label, 31);  // Label, offset 6
    request->report->Play(1);
  }
  request->report->Play(2);
  return 0;
}

// The same receipt written directly, each line's values taken from the same
// record bytes as the template's fields read.
std::string Plain(const std::vector<SLine>& receipt, char* line, char* family) {
  std::string text;
  text.reserve(16384);
  text += "\x1B" "CMagasin de la gare\r\nTicket de caisse";
  char number[8];
  for (const SLine& l : receipt) {
    std::memcpy(line, l.code, 6);
    std::memcpy(line + 6, &l.number, 2);
    std::memcpy(family + 6, l.label, 31);
    int16_t value;
    std::memcpy(&value, line + 6, 2);
    text += "\r\n\x1B" "G";
    text.append(line, strnlen(line, 6));
    text += "\x1B" "N ";
    text.append(family + 6, strnlen(family + 6, 31));
    text += " x ";
    text.append(number, static_cast<size_t>(std::snprintf(number, sizeof number, "%d", value)));
    text += " \xE0 5\x80";
  }
  text += "\r\nMerci de votre visite\x1B" "C";
  std::string bytes;
  COutputDevice::AppendOemText(bytes, text.data(), static_cast<int>(text.size()));
  return bytes;
}

std::string Text(const PTableau<unsigned char>& bytes) {
  std::string text(static_cast<size_t>(bytes.GetSize()), '\0');
  for (int i = 0; i < bytes.GetSize(); ++i) text[static_cast<size_t>(i)] = static_cast<char>(bytes[i]);
  return text;
}

}  // namespace

int main() {
  char name[] = "/tmp/bench-ticket-XXXXXX";
  const std::string folder = mkdtemp(name);
  std::ofstream(folder + "/Caisse.msv", std::ios::binary) << kPlan;
  std::ofstream(folder + "/Ticket # Recu.krd", std::ios::binary) << kTemplate;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, FromNativePath(folder));
  DDicoHandler dico;
  ESchema schema;
  if (!dico.Load(TEST_DICTIONARY) || !schema.Open(&dico, FromNativePath(folder + "/dossier"), true)) return 1;
  ESchema::SetCurrent(&schema);
  EDataTable lines(kLineTable, &schema);
  if (!lines.AddLinks(false) || !lines.GetLinkedData(kLineToFamily)) return 1;

  std::vector<SLine> receipt(kLines);
  for (int i = 0; i < kLines; ++i) {
    SLine& l = receipt[static_cast<size_t>(i)];
    std::snprintf(l.code, sizeof l.code, "F%04d", i);
    std::snprintf(l.label, sizeof l.label, "Article numéro %d", i * 7);
    l.number = static_cast<int16_t>(i % 9 + 1);
  }
  Request request;
  request.lines = &lines;
  request.receipt = &receipt;
  request.modelePath = FromNativePath(folder + "/Ticket # Recu.krd");
  CDeviceReport report;
  report.Init(&request, &Print, &Data);
  Printer printer;
  PTableau<unsigned char> bytes;
  std::string plain;
  auto render = [&] { bytes = printer.TranslateText(report.GetResult(), 1); };
  render();
  const std::string framework = Text(bytes);
  char* line = static_cast<char*>(lines.GetBuffer());
  char* family = static_cast<char*>(lines.GetLinkedData(kLineToFamily)->GetBuffer());
  plain = Plain(receipt, line, family);
  if (framework != plain) {
    std::fprintf(stderr, "the two sides differ:\n%s\n---\n%s\n", framework.c_str(), plain.c_str());
    return 1;
  }
  const Alternated a = Alternate(
      kRounds, kPerBlock,
      [&] {
        for (int i = 0; i < kPerBlock; ++i) render();
      },
      [&] {
        for (int i = 0; i < kPerBlock; ++i) plain = Plain(receipt, line, family);
      });
  PrintAlternated("receipt of 200 lines", kRounds, a, "plain loop");
  schema.Close();
  std::filesystem::remove_all(folder);
  return 0;
}
