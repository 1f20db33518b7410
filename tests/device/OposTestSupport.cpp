#include "tests/device/OposTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "device/CDeviceReport.h"
#include "device/CLineDisplay.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/device/TemplateFiles.h"

namespace {

uint32_t PlayAll(SDeviceReportBase* request) {
  for (int n = 0; request->report->Play(n); ++n) {
  }
  return 0;
}

}  // namespace

void OposTest::SetUp() {
  TraceTest::SetUp();
  setenv("TRALON_COMMON_APPDATA", (m_Folder + "/appdata").c_str(), 1);
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, FromNativePath(m_Folder + "/Modeles"));
  SpecialZelkPath::Set(SpecialZelkPath::kSharedTemplates, FromNativePath(m_Folder + "/Partages"));
  WriteFile(Template("Caisse.msv"), "{Ticket\r\n>Entete\r\n}\r\n{Afficheur\r\n>Texte\r\n}\r\n");
  messages = std::make_unique<EMessageRecorder>();
  configuration = std::make_unique<MemoryDevicesConfiguration>();
}

void OposTest::TearDown() {
  factory.Clean();
  messages.reset();
  SpecialZelkPath::Reset();
  unsetenv("TRALON_COMMON_APPDATA");
  TraceTest::TearDown();
}

Chaine OposTest::Template(const std::string& name) const { return FromNativePath(m_Folder + "/Modeles/" + name); }

bool OposTest::PrintReceipt(CPOSPrinter& printer, const std::string& line) {
  const Chaine path = Template("Ticket # Essai.krv");
  WriteFile(path, TemplateText("Ticket", "Essai", "[Entete]\r\n*" + line + "\r\n"));
  SDeviceReportBase request;
  request.modelePath = path;
  return printer.PrintReceipt(&request, &PlayAll, nullptr);
}

void OposTest::Display(CLineDisplay& display, const std::string& line, bool remember) {
  const Chaine path = Template("Afficheur # Essai.krv");
  WriteFile(path, TemplateText("Afficheur", "Essai", "[Texte]\r\n*" + line + "\r\n"));
  SDeviceReportBase request;
  request.modelePath = path;
  display.DisplayText(&request, &PlayAll, nullptr, remember);
}

std::vector<std::string>& OposTest::Listen(CDevice& device, uint32_t code) {
  m_heard.push_back(std::make_unique<std::vector<std::string>>());
  std::vector<std::string>* heard = m_heard.back().get();
  device.GetNotifyConnection().Subscribe(
      code, [heard](const SDeviceNotification& n) { heard->emplace_back(n.text.GetString()); });
  return *heard;
}

std::vector<std::string> OposTest::MessageTexts() const {
  std::vector<std::string> texts;
  for (const ERecordedMessage& message : messages->Messages()) texts.emplace_back(message.content.GetString());
  return texts;
}

std::string OposTest::Shown(const std::string& kind, const std::string& name, const std::string& connection,
                            const std::string& text, const std::string& category) {
  std::string shown = kind + " « " + name + " » " +
                      (connection.empty() ? "(aucune connexion déclarée)" : "(connexion « " + connection + " »)") +
                      " :\n" + text;
  if (!category.empty())
    shown += "\nVérifiez qu'il est allumé, branché et prêt (papier, capot fermé), puis la valeur « Connexion » de « "
             "Software\\OPOS\\" + category + "\\" + name + " » dans les réglages de la machine (LocalMachine.ini).";
  return shown + "\n";
}
