// Rendered text to device bytes: the code page, commands and spans as the
// device answers for them, and the whole build from a template file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/EAppServices.h"
#include "device/CDeviceReport.h"
#include "device/COutputDevice.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/device/TemplateFiles.h"

namespace {

// A device that supports the commands it is told (names compared as
// written), "<name>" for a command and "[name:text]" for a span.
class ByteDevice : public COutputDevice {
 public:
  bool IsCommandSupported(const Chaine& command, int32_t station) override {
    stations.insert(station);
    return supported.count(command.GetString()) > 0;
  }
  PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t) override {
    return Bytes("[" + std::string(command.GetString()) + ":" + text.GetString() + "]");
  }
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t) override {
    return Bytes("<" + std::string(command.GetString()) + ">");
  }
  std::string Translate(const char* text) { return Text(TranslateText(text, 1)); }
  using COutputDevice::BuildOutput;

  static PTableau<unsigned char> Bytes(const std::string& text) {
    PTableau<unsigned char> bytes;
    for (char c : text) bytes.Add(static_cast<unsigned char>(c));
    return bytes;
  }
  static std::string Text(const PTableau<unsigned char>& bytes) {
    std::string text;
    for (int i = 0; i < bytes.GetSize(); ++i) text += static_cast<char>(bytes[i]);
    return text;
  }

  std::set<std::string> supported;
  std::set<int32_t> stations;
};

TEST(DeviceBytes, TextBecomesOemBytesWithTheEuroSign) {
  ByteDevice device;
  EXPECT_EQ(device.Translate("Prix 5€"), "\x50\x72\x69\x78\x20\x35\xD5");
  EXPECT_EQ(device.Translate("à"), "\x85");
  EXPECT_EQ(device.Translate("Dépôt Œ"), "D\x82p\x93t ?");
  EXPECT_EQ(device.Translate(""), "");
}

// The platform's page 850 rotates three controls as IBM's does and, by best
// fit, turns the bullet into the control 0x07, which a printer would take
// for its bell: the table keeps controls as they are and gives "?" there.
TEST(DeviceBytes, TheTableIsThePlatformsConversionForPrintableText) {
  for (int c : {0x07, 0x0A, 0x0D, 0x1A, 0x1B, 0x1C, 0x7F}) {
    std::string bytes;
    const char control = static_cast<char>(c);
    COutputDevice::AppendOemText(bytes, &control, 1);
    EXPECT_EQ(bytes, std::string(1, control));
  }
  std::string bullet;
  COutputDevice::AppendOemText(bullet, "\x95", 1);
  EXPECT_EQ(bullet, "?");
  for (int c = 0x20; c < 256; ++c) {
    if (c == 0x7F || c == 0x95) continue;
    const char ansi[2] = {static_cast<char>(c), 0};
    Chaine oem(ansi);
    oem.AnsiToOem();
    std::string bytes;
    COutputDevice::AppendOemText(bytes, ansi, 1);
    ASSERT_EQ(bytes.size(), 1u);
    if (c == 0x80) {
      EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD5);
      EXPECT_EQ(std::string(oem.GetString()), "?");  // page 850 has no euro
    } else {
      EXPECT_EQ(bytes, std::string(oem.GetString())) << "character " << c;
    }
  }
}

TEST(DeviceBytes, CommandsAndSpansAsTheDeviceAnswers) {
  const std::set<std::string> none, gras{"Gras"}, code39{"DebutCodeBarreCode39", "FinCodeBarreCode39"},
      both{"Gras", "DebutCodeBarreCode39", "FinCodeBarreCode39"}, opening{"DebutCodeBarreCode39"},
      capitals{"DEBUTCODEBARRECODE39", "FINCODEBARRECODE39"};
  struct Case {
    const char* text;
    std::set<std::string> supported;
    const char* bytes;
  } cases[] = {
      {"A{(Gras)}B", gras, "A<Gras>B"},
      {"A{(Gras)}B", none, "AB"},  // an unsupported command vanishes, name and all
      {"{(DebutCodeBarreCode39)}123{(FinCodeBarreCode39)}", code39, "[FinCodeBarreCode39:123]"},
      {"{(DebutCodeBarreCode39)}123{(FinCodeBarreCode39)}", none, "123"},
      {"{(DEBUTCODEBARRECODE39)}123{(FINCODEBARRECODE39)}", capitals, "[FINCODEBARRECODE39:123]"},
      {"{(debutCodeBarreCode39)}123{(finCodeBarreCode39)}", none, "123"},
      {"{(DebutCodeBarreCode39)}123{(FinCodeBarreCode39)}", opening, "123"},  // closing unsupported
      {"{(DebutCodeBarreCode39)}12{(Gras)}3", both, "12<Gras>3"},           // the span is dropped
      {"{(DebutCodeBarreCode39)}12{(Italique)}3", code39, "12<Italique>3"},  // even for an unsupported one
      {"{(DebutCodeBarreCode39)}1€3", code39, "1\xD5" "3"},                  // never closed
      {"{(DebutCodeBarreCode39)}é{(FinCodeBarreCode39)}", code39, "[FinCodeBarreCode39:\x82]"},
      {"a)}b{(Gras)}c", gras, "a)}b<Gras>c"},
      {"a{(Gras)}b{(c", gras, "a<Gras>b{(c"},
      {"a{()}b{(Gras}", gras, "ab{(Gras}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ByteDevice device;
    device.supported = c.supported;
    EXPECT_EQ(device.Translate(c.text), c.bytes);
  }
}

uint32_t CountCall(SDeviceReportBase* request) {
  ++request->copies;  // counts in a field the test reads back
  return 0;
}

uint32_t PlayAll(SDeviceReportBase* request) {
  for (int n = 0; request->report->Play(n); ++n) {
  }
  return 0;
}

TEST(DeviceBytes, AMissingTemplateIsToldAndCallsNoCallback) {
  TemplateFolder folder;
  EMessageRecorder messages;
  ByteDevice device;
  SDeviceReportBase request;
  request.modelePath = folder / "Ticket # Absent.krd";
  request.copies = 0;
  EXPECT_EQ(device.BuildOutput(&request, &CountCall, &CountCall, 4).GetSize(), 0);
  EXPECT_EQ(request.copies, 0u);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const std::string text = messages.Messages()[0].content.GetString();
  EXPECT_EQ(text, "Le fichier modèle est introuvable:\n" + std::string(request.modelePath.GetString()) +
                      "\n\nL'impression est impossible.");
}

TEST(DeviceBytes, ATemplateBuildsItsBytesForTheStation) {
  TemplateFolder folder;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, folder / "Modeles");
  WriteFile(folder / "Modeles/Caisse.msv", "{Ticket\r\n>Entete\r\n>Pied\r\n}\r\n");
  const Chaine path = folder / "Modeles/Ticket # Essai.krv";
  WriteFile(path, TemplateText("Ticket", "Essai", "[Entete]\r\n*Prix ${#Gras#}5€${#Souligne#}\r\n[Pied]\r\n*à\r\n"));
  ByteDevice device;
  device.supported = {"Gras"};
  SDeviceReportBase request;
  request.modelePath = path;
  EXPECT_EQ(ByteDevice::Text(device.BuildOutput(&request, &PlayAll, nullptr, 4)), "Prix <Gras>5\xD5\r\n\x85");
  EXPECT_EQ(device.stations, (std::set<int32_t>{4}));
  EXPECT_EQ(request.report, nullptr);  // the renderer is gone with the build
  SpecialZelkPath::Reset();
}

}  // namespace
