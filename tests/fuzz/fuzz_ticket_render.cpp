// Ticket rendering: the input is a template file and, after its first zero
// byte, the bytes of a record of the test dictionary's table "Line" (whose
// link reaches "Family"); the template is rendered over that record on a
// device that supports the commands of the record's first byte, and its
// text turned into device bytes, in two copies, on a printer and a display.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "device/CDeviceReport.h"
#include "device/COutputDevice.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr int kLineTable = 300;
constexpr uint32_t kLineToFamily = 309;

const char kPlan[] = "{Ticket\r\n>Entete\r\nLine\r\n>Ligne\r\nLine\r\nFamily\r\n>Pied\r\n}\r\n";

const char* const kCommands[] = {"Gras", "DebutCodeBarreCode39", "FinCodeBarreCode39", "Centre",
                                 "debutX", "FinX", "", "Coupure"};

class Device : public COutputDevice {
 public:
  explicit Device(unsigned mask) : m_mask(mask) {}
  bool IsCommandSupported(const Chaine& command, int32_t) override {
    for (int i = 0; i < 8; ++i)
      if ((m_mask >> i & 1) && command.EqualsNoCase(kCommands[i])) return true;
    return false;
  }
  PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t) override {
    PTableau<unsigned char> bytes;
    bytes.Add(static_cast<unsigned char>(command.GetLength()));
    for (int i = 0; i < text.GetLength(); ++i) bytes.Add(static_cast<unsigned char>(text[i]));
    return bytes;
  }
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t) override {
    PTableau<unsigned char> bytes;
    bytes.Add(static_cast<unsigned char>(command.GetLength()));
    return bytes;
  }
  PTableau<unsigned char> Build(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data) {
    return BuildOutput(request, print, data, 1);
  }

 private:
  unsigned m_mask;
};

struct Request : SDeviceReportBase {
  EDataTable* lines = nullptr;
};

uint32_t Data(SDeviceReportBase* base) {
  auto* request = static_cast<Request*>(base);
  EDataTable& lines = *request->lines;
  request->report->AddCollec(kLineTable, static_cast<char*>(lines.GetBuffer()), &lines);
  return 0;
}

uint32_t Print(SDeviceReportBase* base) {
  for (int n = -1; n < 5; ++n) base->report->Play(n);
  base->report->Play(1);
  return 0;
}

// The test dictionary's dossier, the current schema, made once.
EDataTable& Lines() {
  static DDicoHandler dico;
  static ESchema schema;
  static EDataTable* lines = [] {
    const std::string folder = WorkFolder() + "/dossier";
    dico.Load(FromNativePath(TEST_DICTIONARY));
    schema.Open(&dico, FromNativePath(folder), true);
    ESchema::SetCurrent(&schema);
    auto* table = new EDataTable(kLineTable, &schema);
    table->AddLinks(false);
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, FromNativePath(WorkFolder()));
    std::ofstream(WorkFolder() + "/Caisse.msv", std::ios::binary) << kPlan;
    return table;
  }();
  return *lines;
}

// Copies `bytes` over the start of a record of `size` bytes, the rest zero.
void Fill(void* record, int size, const std::string& bytes) {
  if (!record || size <= 0) return;
  std::memset(record, 0, static_cast<size_t>(size));
  std::memcpy(record, bytes.data(), bytes.size() < static_cast<size_t>(size) ? bytes.size() : static_cast<size_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  EDataTable& lines = Lines();
  const auto [text, record] = InputTexts(data, size);
  const std::string path =
      InputFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "Ticket # Fuzz.krv");
  const int recordSize = lines.GetRubric() ? lines.GetRubric()->GetRecordSize() : 0;
  Fill(lines.GetBuffer(), recordSize, record);
  if (EDataTable* family = lines.GetLinkedData(kLineToFamily))
    if (family->GetRubric()) Fill(family->GetBuffer(), family->GetRubric()->GetRecordSize(), record);
  Device device(record.empty() ? 0u : static_cast<unsigned char>(record[0]));
  for (int multiLine : {1, 0}) {
    Request request;
    request.lines = &lines;
    request.modelePath = FromNativePath(path);
    request.multiLine = multiLine;
    request.trainingMode = 1;
    request.copies = 2;
    device.Build(&request, &Print, &Data);
  }
  // The editor's preview of the same template's plan.
  Request preview;
  preview.family = "Ticket";
  CDeviceReport editor;
  editor.Init(&preview, nullptr, nullptr);
  PTableau<Chaine> section;
  section.Add(Chaine(text.c_str()));
  editor.AddSection(1, section);
  editor.DoPreview();
  return 0;
}
