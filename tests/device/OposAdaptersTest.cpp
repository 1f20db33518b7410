// The OPOS adapters on scripted controls: the opening and closing
// sequences, events, result texts, the printer's commands and logo, and the
// other roles.
#include <gtest/gtest.h>

#include "device/config/CDevicesConfiguration.h"

#include <fstream>
#include <iterator>

#include "device/opos/COPOSCashDrawer.h"
#include "device/opos/COPOSCreditAuthorizationTerminal.h"
#include "device/opos/COPOSLineDisplay.h"
#include "device/opos/COPOSMagneticStripeReader.h"
#include "device/opos/COPOSPrinter.h"
#include "device/opos/COPOSScanner.h"
#include "tests/device/OposTestSupport.h"
#include "tests/device/ScriptedOpos.h"
#include "tests/device/TemplateFiles.h"

namespace {

using Log = std::vector<std::string>;

const std::set<EOposClass> kAll = {EOposClass::CashDrawer, EOposClass::CAT,        EOposClass::LineDisplay,
                                   EOposClass::MSR,        EOposClass::POSPrinter, EOposClass::Scanner};
constexpr int64_t kOposDisplay = kDeviceKindOpos | kDeviceClassLineDisplay;
constexpr int64_t kOposReader = kDeviceKindOpos | kDeviceClassStripeReader;
constexpr int64_t kOposScanner = kDeviceKindOpos | kDeviceClassScanner;
constexpr int64_t kOposTerminal = kDeviceKindOpos | kDeviceClassPaymentTerminal;

std::string Esc(const std::string& sequence) { return "\x1B|" + sequence; }

std::string Text(const PTableau<unsigned char>& bytes) {
  std::string text;
  for (int i = 0; i < bytes.GetSize(); ++i) text += static_cast<char>(bytes[i]);
  return text;
}

PTableau<unsigned char> Bytes(const std::string& text) {
  PTableau<unsigned char> bytes;
  for (char c : text) bytes.Add(static_cast<unsigned char>(c));
  return bytes;
}

class OposAdapterTest : public OposTest {
 protected:
  // A device of the library's class for the type, opened on the scripted
  // controls; the log then starts empty.
  template <class Adapter>
  Adapter* Opened(int64_t type, const char* name = "Imprimante caisse") {
    auto* device = dynamic_cast<Adapter*>(factory.GetDevice(type, name, true, true, true, configuration.get(), true));
    if (device) provider.script->log.clear();
    return device;
  }
  Log& log() { return provider.script->log; }
  OposScript& script() { return *provider.script; }

  ScriptedProvider provider{kAll};
};

TEST_F(OposAdapterTest, OpeningRunsTheSequenceInOrderAndClosingUndoesIt) {
  auto* printer = dynamic_cast<COPOSPrinter*>(
      factory.GetDevice(kOposPrinter, "Imprimante caisse", true, true, true, configuration.get(), false));
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->GetDeviceType(), kOposPrinter);
  EXPECT_EQ(log(), (Log{"Advise", "Open(Imprimante caisse)", "ClaimDevice(60000)", "DeviceEnabled=1", "ResultCode",
                        "MapMode=4", "CharacterSet=858"}));
  EXPECT_TRUE(messages->Messages().empty());
  log().clear();
  factory.RemoveDevice(printer);
  EXPECT_EQ(log(), (Log{"Unadvise", "DeviceEnabled=0", "ResultCode", "ReleaseDevice", "Close", "~control"}));
}

TEST_F(OposAdapterTest, ASharedPrinterTurnsAsynchronousBeforeItsClaim) {
  configuration->SetDeviceVariable(kOposPrinter, "Partagée", "PrintShared", EVariant(true));
  ASSERT_NE(factory.GetDevice(kOposPrinter, "Partagée", true, true, true, configuration.get(), false), nullptr);
  EXPECT_EQ(Log(log().begin(), log().begin() + 4),
            (Log{"Advise", "Open(Partagée)", "AsyncMode=1", "ClaimDevice(60000)"}));
}

TEST_F(OposAdapterTest, AFailedStepIsReportedAndTheDestroyedAdapterClosesSilently) {
  struct Case {
    const char* member;
    int32_t code;
    const char* message;
    const char* advice;  // the settings category named in the advice
    Log until;  // the log of the opening, up to the failing step
  } cases[] = {
      {"Open", 109, "Le nom de fichier (ou autre valeur) n'existe pas.\nResultCode = 109", "POSPrinter",
       {"Advise", "Open(Imprimante caisse)"}},
      {"ClaimDevice", 112, "Le périphérique met trop de temps à répondre.\nResultCode = 112", "POSPrinter",
       {"Advise", "Open(Imprimante caisse)", "ClaimDevice(60000)"}},
      // Not a matter of the connection: no advice about it.
      {"DeviceEnabled", 114, "\nResultCode = 114", "",
       {"Advise", "Open(Imprimante caisse)", "ClaimDevice(60000)", "DeviceEnabled=1", "ResultCode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    script().log.clear();
    script().results.clear();
    messages->Clear();
    script().results[c.member] = {c.code, 0};
    // Closing answers errors too: they are not shown either.
    script().results["ReleaseDevice"] = {OPOS_E_NOTCLAIMED};
    script().results["Close"] = {OPOS_E_CLOSED};
    EXPECT_EQ(factory.GetDevice(kOposPrinter, "Imprimante caisse", true, true, true, configuration.get(), true),
              nullptr);
    Log expected = c.until;
    for (const char* step : {"Unadvise", "DeviceEnabled=0", "ResultCode", "ReleaseDevice", "Close", "~control"})
      expected.push_back(step);
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{Shown("Imprimante POS", "Imprimante caisse", "", c.message, c.advice)}));
    EXPECT_TRUE(factory.IsKeyFailed(DeviceKey(kOposPrinter, "Imprimante caisse")));
  }
}

TEST_F(OposAdapterTest, ResultTextsCarryTheirCodeLines) {
  COPOSPrinter printer("P");
  EXPECT_STREQ(printer.GetResultText(0, 0, 0), "\nResultCode = 0");
  EXPECT_STREQ(printer.GetResultText(114, 206, 0), "\nResultCode = 114\nResultCodeExtended = 206");
  EXPECT_STREQ(printer.GetResultText(101, 0, 7), "Une opération a été tentée alors que le périphérique est fermé.\nResultCode = 101");
  EXPECT_STREQ(printer.GetResultText(107, 0, 0), "Le périphérique n'est pas connecté ou est éteint.\nResultCode = 107");
  EXPECT_STREQ(printer.GetResultText(115, 3, 0),
               "L'opération ne peut pas être exécutée car elle n'est plus supportée;\nResultCode = 115\n"
               "ResultCodeExtended = 3");
  EXPECT_STREQ(printer.GetResultText(116, 0, 0), "\nResultCode = 116");
  EXPECT_STREQ(printer.GetResultText(-2147483647 - 1, 0, 0), "\nResultCode = -2147483648");
}

TEST_F(OposAdapterTest, AControlWithoutEventsOpensAndPrints) {
  script().offersEvents = false;
  script().numbers["CapRecPresent"] = 1;
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  EXPECT_FALSE(printer->IsSinkConnected());
  EXPECT_TRUE(PrintReceipt(*printer, "Merci"));
  EXPECT_EQ(script().Calls("PrintNormal"), (Log{"PrintNormal(2,Merci)"}));
  EXPECT_FALSE(provider.events->Fire(OPOS_EVENT_STATUSUPDATE, {1}));
  factory.RemoveDevice(printer);
  EXPECT_TRUE(script().Calls("Unadvise").empty());
}

TEST_F(OposAdapterTest, OnlyTheMappedEventsAreTaken) {
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  ScriptedConnectionPoint* printerEvents = provider.events;
  EXPECT_FALSE(printerEvents->Fire(OPOS_EVENT_ERROR, {111, 0, 1, 11}));
  EXPECT_FALSE(printerEvents->Fire(OPOS_EVENT_OUTPUTCOMPLETE, {1}));
  EXPECT_TRUE(printerEvents->Fire(OPOS_EVENT_STATUSUPDATE, {2001}));
  EXPECT_TRUE(log().empty());  // nothing was called on the control
  EXPECT_TRUE(messages->Messages().empty());

  ASSERT_NE(Opened<COPOSCashDrawer>(kOposDrawer, "Tiroir"), nullptr);
  for (int32_t id : {OPOS_EVENT_DATA, OPOS_EVENT_ERROR, OPOS_EVENT_STATUSUPDATE})
    EXPECT_FALSE(provider.events->Fire(id, {1})) << id;

  ASSERT_NE(Opened<COPOSScanner>(kOposScanner, "Scanneur"), nullptr);
  EXPECT_FALSE(provider.events->Fire(OPOS_EVENT_DATA, {}));  // not the event's arguments
  EXPECT_TRUE(log().empty());
}

TEST_F(OposAdapterTest, InstalledClassesAreThoseWithAServiceObject) {
  SetOposControlProvider(nullptr);  // the library's own service objects
  struct Case {
    int64_t type;
    bool installed;
  } cases[] = {{kOposPrinter, true},  {kOposDrawer, true},    {kOposDisplay, true},
               {kOposReader, false},  {kOposScanner, false},  {kOposTerminal, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CDevice* probe = factory.GetDevice(c.type, Chaine(), false, false, true, nullptr, false);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->IsDriverInstalled(), c.installed);
    delete probe;
    if (c.installed) continue;
    messages->Clear();
    EXPECT_EQ(factory.GetDevice(c.type, "Lecteur", true, true, true, configuration.get(), false), nullptr);
    // The class has no service object here: another device for the role.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].find(CDevicesConfiguration::GetDeviceClassName(c.type).GetString() +
                                     std::string(" « Lecteur » (aucune connexion déclarée) :\nClasse non enregistrée\n"
                                                 "Ce poste n'a pas de pilote OPOS pour cette classe")),
              0u)
        << MessageTexts()[0];
  }
  SetOposControlProvider(&provider);
}

TEST_F(OposAdapterTest, CommandSupportFollowsVersionStationAndCapabilities) {
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  const std::vector<std::string> everyCap = {
      "CapRecBold", "CapRecDhigh", "CapRecDwide", "CapRecDwideDhigh", "CapRecItalic", "CapRecUnderline",
      "CapRecBarCode", "CapRecBitmap", "CapRecLeft90", "CapRecColor", "CapJrnBold", "CapSlpLeft90"};
  struct Case {
    int32_t version;
    const char* command;
    int32_t station;
    std::vector<std::string> caps;  // empty: every capability
    bool supported;
  } cases[] = {
      {1004999, "Indice", 1, {}, false},
      {1004999, "Exposant", 4, {}, false},
      {1005000, "Indice", 1, {}, true},
      {1009999, "NonGras", 1, {}, false},
      {1010000, "NonGras", 1, {"CapRecBold"}, true},
      {1010000, "NonGras", 1, {"CapJrnBold"}, false},
      {1010000, "Gras", 2, {"CapJrnBold"}, true},
      {1009999, "DebutCodeBarreCode39", 1, {}, false},
      {1010000, "FinCodeBarreCode39", 2, {"CapRecBold"}, true},  // the journal has no capability to ask
      {1014000, "Rotation90Gauche", 2, {}, false},
      {1010999, "Rotation90Gauche", 1, {}, false},
      {1011000, "Rotation90Gauche", 1, {"CapRecLeft90"}, true},
      {1011000, "Rotation90Gauche", 1, {"CapSlpLeft90"}, false},
      {1011000, "Rotation90Gauche", 4, {"CapSlpLeft90"}, true},
      {1014000, "Couleur1 (Noir)", 1, {"CapRecColor"}, true},
      {1014000, "couleur1 (noir)", 1, {"CapRecColor"}, true},
      {1014000, "Couleur1 (Noir)", 1, {"CapRecBold"}, false},
      {1014000, "Couleur1", 1, {"CapRecBold"}, true},  // another name: no rule
      {1014000, "Logo;logo.bmp", 1, {"CapRecBold"}, false},
      {1014000, "Italique", 3, {"CapRecBold"}, true},  // a station without rules
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.version) + " " + std::to_string(c.station));
    script().numbers.clear();
    script().numbers["ServiceObjectVersion"] = c.version;
    for (const std::string& cap : c.caps.empty() ? everyCap : c.caps) script().numbers[cap] = 1;
    EXPECT_EQ(printer->IsCommandSupported(c.command, c.station), c.supported);
  }
}

TEST_F(OposAdapterTest, CommandsAndSpansBecomeEscapeSequences) {
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  struct Case {
    const char* command;
    std::string bytes;
  } cases[] = {
      {"AvancePapier;3", Esc("3lF")}, {"Coupure", Esc("93P")},      {"couleur1 (noir)", Esc("1rC")},
      {"Couleur2 (Rouge)", Esc("2rC")}, {"NonGras", Esc("!bC")},    {"ZoomVertical;2", Esc("2vC")},
      {"Normal", Esc("N")},           {"CommandeDriver;X", ""},     {"Inconnue", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(printer->TranslateCommand(c.command, 1)), c.bytes) << c.command;
  EXPECT_EQ(Text(printer->TranslateSpan("FinCodeBarreCode39", "123", 1)), Esc("24R") + "s108h400w400a-2t-13d123e");
  EXPECT_EQ(Text(printer->TranslateSpan("FinAutre", "123", 1)), "");
  EXPECT_EQ(printer->GetRequestedRotation(), CPOSPrinter::kRotationNone);
  EXPECT_EQ(Text(printer->TranslateCommand("Rotation90Gauche", 1)), "");
  EXPECT_EQ(printer->GetRequestedRotation(), CPOSPrinter::kRotationLeft90);
  EXPECT_TRUE(log().empty());
}

TEST_F(OposAdapterTest, ARotatedReceiptAndAJournalCopyGoToTheirStations) {
  script().numbers["CapRecPresent"] = 1;
  script().numbers["CapJrnPresent"] = 1;
  script().numbers["CapRecLeft90"] = 1;
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(PrintReceipt(*printer, "${#Rotation90Gauche#}Tourné"));
  EXPECT_EQ(script().Calls("P"), (Log{"PrintNormal(2,Tourn\x82" ")"}));
  EXPECT_EQ(script().Calls("RotatePrint"), (Log{"RotatePrint(2,258)", "RotatePrint(2,1)"}));
  EXPECT_EQ(printer->GetRequestedRotation(), CPOSPrinter::kRotationNone);
  log().clear();
  printer->PrintStation(CPOSPrinter::kStationJournal, Bytes("Copie"));
  EXPECT_EQ(log(), (Log{"PrintNormal(1,Copie)"}));
}

TEST_F(OposAdapterTest, ARefusedPrintFailsWithOneMessageCarryingTheResult) {
  script().numbers["CapRecPresent"] = 1;
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  std::vector<std::string>& errors = Listen(*printer, kDeviceNotifyError);
  script().results["PrintNormal"] = {OPOS_E_FAILURE};
  EXPECT_FALSE(PrintReceipt(*printer, "Ticket"));
  ASSERT_EQ(errors.size(), 1u);
  const std::string failure =
      "L'impression sur « Imprimante caisse » a échoué : le document n'a pas été imprimé.\n"
      "Le périphérique ne peut pas exécuter l'opération demandée car soit il n'est pas connecté, soit il est "
      "éteint, soit il n'est pas prêt à fonctionner\nResultCode = 111";
  const std::string shown = Shown("Imprimante POS", "Imprimante caisse", "", failure, "POSPrinter");
  EXPECT_EQ(errors[0], shown.substr(shown.find(failure), shown.size() - shown.find(failure) - 1));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{shown});
  // The next print that goes through counts again, and tells nothing.
  script().results["PrintNormal"] = {OPOS_SUCCESS};
  EXPECT_TRUE(PrintReceipt(*printer, "Ticket"));
  EXPECT_EQ(errors.size(), 1u);
}

class OposLogoTest : public OposAdapterTest {
 protected:
  void SetUp() override {
    OposAdapterTest::SetUp();
    WriteFile(Template("logo.bmp"), "BM");
    WriteFile(FromNativePath(m_Folder + "/Partages/Autre.BMP"), "BM");
    script().numbers["CapRecBitmap"] = 1;
  }
  COPOSPrinter* Printer() { return Opened<COPOSPrinter>(kOposPrinter); }
  std::string Logo(COPOSPrinter& printer, const char* command) { return Text(printer.TranslateCommand(command, 1)); }
  std::string SetBitmap(const std::string& file, int width) {
    return "SetBitmap(1,2," + file + "," + std::to_string(width) + ",0)";
  }
};

TEST_F(OposLogoTest, ALogoIsLoadedOncePerFileUntilTheAdapterCloses) {
  COPOSPrinter* printer = Printer();
  ASSERT_NE(printer, nullptr);
  const std::string logo = std::string(Template("logo.bmp").GetString());
  const std::string other = m_Folder + "/Partages/Autre.BMP";
  EXPECT_EQ(Logo(*printer, "Logo"), Esc("1B"));
  EXPECT_TRUE(log().empty());  // no file: the printer's bitmap 1, nothing loaded
  EXPECT_EQ(Logo(*printer, "Logo;logo.bmp"), Esc("1B"));
  EXPECT_EQ(Logo(*printer, "Logo;logo.bmp"), Esc("1B"));
  EXPECT_EQ(Logo(*printer, "Logo;autre.bmp;60"), Esc("1B"));  // found whatever its case
  EXPECT_EQ(Logo(*printer, "Logo;logo.bmp"), Esc("1B"));
  EXPECT_EQ(log(), (Log{SetBitmap(logo, -11), SetBitmap(other, 6000), SetBitmap(logo, -11)}));
  // A printer built again (a shared one, after its print) loads it again.
  factory.RemoveDevice(printer);
  printer = Printer();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(Logo(*printer, "Logo;logo.bmp"), Esc("1B"));
  EXPECT_EQ(log(), (Log{SetBitmap(logo, -11)}));
  EXPECT_TRUE(messages->Messages().empty());
}

TEST_F(OposLogoTest, ALogoOutsideTheTemplateFoldersIsRefused) {
  WriteFile(FromNativePath(m_Folder + "/secret.bmp"), "BM");
  COPOSPrinter* printer = Printer();
  ASSERT_NE(printer, nullptr);
  for (const char* command : {"Logo;../secret.bmp", "Logo;/etc/passwd", "Logo;..", "Logo;absent.bmp", "Logo;;60"}) {
    SCOPED_TRACE(command);
    messages->Clear();
    EXPECT_EQ(Logo(*printer, command), "");
    EXPECT_EQ(messages->Messages().size(), 1u);
  }
  EXPECT_EQ(MessageTexts()[0],
            Shown("Imprimante POS", "Imprimante caisse", "",
                  "Le logo « ;60 » n'est pas imprimé : il doit être un fichier des dossiers de modèles."));
  EXPECT_TRUE(log().empty());
}

TEST_F(OposLogoTest, ALogoTheDeviceRefusesIsToldAndNotRemembered) {
  COPOSPrinter* printer = Printer();
  ASSERT_NE(printer, nullptr);
  struct Case {
    int32_t code;
    int32_t extended;
    std::vector<std::string> messages;
  } cases[] = {
      {OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG, {Shown("Imprimante POS", "Imprimante caisse", "", "L'image est trop grande.")}},
      {OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT,
       {Shown("Imprimante POS", "Imprimante caisse", "",
              "Le fichier \"logo.bmp;40\" n'est pas un fichier bitmap ou n'est pas dans un format supporté.")}},
      {OPOS_E_EXTENDED, 201, {}},
      {OPOS_E_FAILURE, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extended);
    messages->Clear();
    script().results["SetBitmap"] = {c.code};
    script().numbers["ResultCodeExtended"] = c.extended;
    EXPECT_EQ(Logo(*printer, "Logo;logo.bmp;40"), "");
    EXPECT_EQ(MessageTexts(), c.messages);
  }
  // Nothing was remembered: the next one loads again.
  script().results["SetBitmap"] = {OPOS_SUCCESS};
  log().clear();
  EXPECT_EQ(Logo(*printer, "Logo;logo.bmp;40"), Esc("1B"));
  EXPECT_EQ(log().size(), 1u);
}

TEST_F(OposAdapterTest, SlipInsertionAsksUntilADocumentIsThereOrTheOperatorCancels) {
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  script().results["BeginInsertion"] = {OPOS_E_TIMEOUT, OPOS_SUCCESS};
  messages->QueueAnswer(EAppServices::kIdRetry);
  EXPECT_TRUE(printer->InsertSlip());
  EXPECT_EQ(log(), (Log{"BeginInsertion(0)", "BeginInsertion(0)", "EndInsertion"}));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Insérez un document"}));
  log().clear();
  script().results["BeginInsertion"] = {OPOS_E_TIMEOUT};
  messages->QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(printer->InsertSlip());
  EXPECT_EQ(log(), (Log{"BeginInsertion(0)"}));
}

TEST_F(OposAdapterTest, ARefusedEndOfRemovalReopensTheDeviceInPlace) {
  auto* printer = Opened<COPOSPrinter>(kOposPrinter);
  ASSERT_NE(printer, nullptr);
  script().results["BeginRemoval"] = {OPOS_E_TIMEOUT, OPOS_SUCCESS};
  script().results["EndRemoval"] = {OPOS_E_ILLEGAL, OPOS_SUCCESS};
  messages->QueueAnswer(EAppServices::kIdOk);
  messages->QueueAnswer(EAppServices::kIdRetry);
  EXPECT_TRUE(printer->RemoveSlip());
  EXPECT_EQ(log(), (Log{"BeginRemoval(5000)", "ResultCode", "BeginRemoval(5000)", "ResultCode", "ResultCode",
                        "EndRemoval", "ResultCode", "DeviceEnabled=0", "ResultCode", "ReleaseDevice", "Close",
                        "Open(Imprimante caisse)", "ClaimDevice(60000)", "DeviceEnabled=1", "ResultCode",
                        "EndRemoval", "ResultCode"}));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Retirez le document", "Retirez le document"}));
}

TEST_F(OposAdapterTest, TheDrawerOpensWithoutLookingAtTheResult) {
  auto* drawer = Opened<COPOSCashDrawer>(kOposDrawer, "Tiroir");
  ASSERT_NE(drawer, nullptr);
  script().results["OpenDrawer"] = {OPOS_E_FAILURE};
  drawer->OpenDrawer();
  EXPECT_EQ(log(), (Log{"OpenDrawer"}));
  EXPECT_TRUE(messages->Messages().empty());
  COPOSCashDrawer unopened("Tiroir");
  unopened.OpenDrawer();  // no control: nothing
}

TEST_F(OposAdapterTest, TheHealthCheckFallsBackToTheLowerLevels) {
  auto* drawer = Opened<COPOSCashDrawer>(kOposDrawer, "Tiroir");
  ASSERT_NE(drawer, nullptr);
  script().texts["CheckHealthText"] = "Contrôle interne : réussi";
  script().results["CheckHealth"] = {OPOS_E_ILLEGAL, OPOS_E_FAILURE, OPOS_SUCCESS};
  EXPECT_STREQ(drawer->RunHealthCheck(3), "Contrôle interne : réussi");
  EXPECT_EQ(log(), (Log{"CheckHealth(3)", "ResultCode", "CheckHealth(2)", "ResultCode", "CheckHealth(1)",
                        "CheckHealthText"}));
  log().clear();
  script().results["CheckHealth"] = {OPOS_SUCCESS};
  drawer->Test();
  EXPECT_EQ(log(), (Log{"CheckHealth(3)", "ResultCode", "CheckHealthText"}));
  EXPECT_TRUE(messages->Messages().empty());
}

TEST_F(OposAdapterTest, PaymentsGoToTheTerminalWithTheConfiguredBound) {
  configuration->SetDeviceVariable(kOposTerminal, "TPE", "DelaiAutorisation", "45");
  script().numbers["CapAuthorizeRefund"] = 1;
  auto* terminal = Opened<COPOSCreditAuthorizationTerminal>(kOposTerminal, "TPE");
  ASSERT_NE(terminal, nullptr);
  EXPECT_STREQ(terminal->GetResultMessage(), "???");
  struct Case {
    double amount;
    uint16_t registerNumber;
    int32_t answer;
    int32_t state;
    Log calls;
  } cases[] = {
      {-12.50, 1, 0, 0, {"PaymentMedia=0", "CapAuthorizeRefund", "AuthorizeRefund(1,125000,0,45000)"}},
      {0.0, 2, 0, 0, {"PaymentMedia=0", "AuthorizeSales(2,0,0,45000)"}},
      {7.123456, 65535, 0, 0, {"PaymentMedia=0", "AuthorizeSales(-1,71235,0,45000)"}},
      {10.0, 4, OPOS_E_TIMEOUT, 11, {"PaymentMedia=0", "AuthorizeSales(4,100000,0,45000)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    log().clear();
    script().results["AuthorizeSales"] = {c.answer};
    script().results["AuthorizeRefund"] = {c.answer};
    EXPECT_EQ(terminal->AuthorizeSales(c.amount, c.registerNumber, nullptr, nullptr), c.state);
    EXPECT_EQ(log(), c.calls);
  }
  // Without the refund capability a refund is refused before the terminal.
  script().numbers["CapAuthorizeRefund"] = 0;
  log().clear();
  EXPECT_EQ(terminal->AuthorizeSales(-5.0, 1, nullptr, nullptr), 12);
  EXPECT_EQ(log(), (Log{"PaymentMedia=0", "CapAuthorizeRefund"}));
  EXPECT_TRUE(terminal->PaymentFailedForSure());
  // A cancel before the call: no call at all.
  bool cancel = true;
  log().clear();
  EXPECT_EQ(terminal->AuthorizeSales(5.0, 1, nullptr, &cancel), 6);
  EXPECT_TRUE(log().empty());
  EXPECT_STREQ(terminal->GetResultMessage(), "Abandon par l’opérateur");
}

TEST_F(OposAdapterTest, TheTerminalsBoundIsKeptWithinLimitsAndItsOpenSetsTheState) {
  struct Case {
    const char* setting;
    int32_t timeoutMs;
  } cases[] = {{"", 360000}, {"45", 45000}, {"5", 10000}, {"100000", 900000}, {"-1", 360000}, {"abc", 360000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    configuration->SetDeviceVariable(kOposTerminal, "TPE", "DelaiAutorisation", c.setting);
    auto* terminal = Opened<COPOSCreditAuthorizationTerminal>(kOposTerminal, "TPE");
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->GetTimeoutMs(), c.timeoutMs);
    factory.RemoveDevice(terminal);
  }
  script().results["Open"] = {OPOS_E_NOSERVICE};
  COPOSCreditAuthorizationTerminal terminal("TPE");
  EXPECT_FALSE(terminal.Open(configuration.get()));
  EXPECT_EQ(terminal.GetResultMessage(), Chaine("Echec à l'initialisation du terminal de paiement. "));
}

TEST_F(OposAdapterTest, TheReaderClearsWhatCameWhileItsEventsWereOff) {
  auto* reader = Opened<COPOSMagneticStripeReader>(kOposReader, "Lecteur");
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->AreDataEventsOff());
  // Already enabled: the input stays.
  EXPECT_TRUE(reader->EnableDataEvents(true, true));
  EXPECT_EQ(log(), (Log{"DataEventEnabled?", "DataEventEnabled=1"}));
  log().clear();
  EXPECT_TRUE(reader->EnableDataEvents(false, true));
  EXPECT_FALSE(reader->EnableDataEvents(true, true));
  EXPECT_EQ(log(), (Log{"DataEventEnabled=0", "DataEventEnabled?", "ClearInput", "DataEventEnabled=1"}));
  // Not applied: only the flag changes.
  log().clear();
  EXPECT_TRUE(reader->EnableDataEvents(false, false));
  EXPECT_TRUE(reader->AreDataEventsOff());
  EXPECT_TRUE(log().empty());
}

TEST_F(OposAdapterTest, ACardReadGivesTheFirstTrackWithDataToItsSubscribersAlone) {
  auto* reader = Opened<COPOSMagneticStripeReader>(kOposReader, "Lecteur");
  ASSERT_NE(reader, nullptr);
  std::vector<std::string>& cards = Listen(*reader, kDeviceNotifyCardData);
  std::vector<std::string>& errors = Listen(*reader, kDeviceNotifyError);
  script().texts["Track1Data"] = "B4970100000000000^NOM";
  script().texts["Track2Data"] = "4970100000000000=2812";
  EXPECT_TRUE(provider.events->Fire(OPOS_EVENT_DATA, {0}));
  EXPECT_EQ(cards, (std::vector<std::string>{"4970100000000000=2812"}));
  EXPECT_EQ(log(), (Log{"AccountNumber", "Track2Data", "DataEventEnabled=1"}));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(messages->Messages().empty());
  // With events off the card is not read, but the reader is re-armed.
  reader->EnableDataEvents(false, false);
  log().clear();
  EXPECT_TRUE(provider.events->Fire(OPOS_EVENT_DATA, {0}));
  EXPECT_EQ(log(), (Log{"DataEventEnabled=1"}));
  EXPECT_EQ(cards.size(), 1u);
  // An empty card sends nothing.
  reader->EnableDataEvents(true, false);
  script().texts.clear();
  provider.events->Fire(OPOS_EVENT_DATA, {0});
  EXPECT_EQ(cards.size(), 1u);
}

TEST_F(OposAdapterTest, AScannedLabelIsSentWhileEventsAreOnAndTheScannerIsReArmed) {
  auto* scanner = dynamic_cast<COPOSScanner*>(
      factory.GetDevice(kOposScanner, "Scanneur", true, true, true, configuration.get(), false));
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(Log(log().end() - 3, log().end()), (Log{"DecodeData=1", "AutoDisable=0", "DataEventEnabled=1"}));
  std::vector<std::string>& labels = Listen(*scanner, kDeviceNotifyScanData);
  script().texts["ScanDataLabel"] = "3700123456789";
  log().clear();
  provider.events->Fire(OPOS_EVENT_DATA, {0});
  EXPECT_EQ(labels, (std::vector<std::string>{"3700123456789"}));
  EXPECT_EQ(log(), (Log{"ScanDataLabel", "DeviceEnabled=1", "DataEventEnabled=1"}));
  scanner->EnableDataEvents(false, false);
  log().clear();
  provider.events->Fire(OPOS_EVENT_DATA, {0});
  EXPECT_EQ(labels.size(), 1u);
  EXPECT_EQ(log(), (Log{"DeviceEnabled=1", "DataEventEnabled=1"}));
}

TEST_F(OposAdapterTest, ADisplayAttributeStaysUntilAnotherIsRendered) {
  auto* display = Opened<COPOSLineDisplay>(kOposDisplay, "Afficheur");
  ASSERT_NE(display, nullptr);
  Display(*display, "${#AffichageClignotant#}Bonjour");
  Display(*display, "Total 12,50");
  Display(*display, "${#AffichageNormal#}Merci");
  EXPECT_EQ(script().Calls("DisplayText"),
            (Log{"DisplayText(Bonjour,1)", "DisplayText(Total 12,50,1)", "DisplayText(Merci,0)"}));
  // The remembered text comes back with its own attribute.
  Display(*display, "${#AffichageInverse#}Caisse fermée", true);
  Display(*display, "${#AffichageNormal#}Passage", false);
  log().clear();
  EXPECT_EQ(display->RedisplayLast(), 1);
  EXPECT_EQ(log(), (Log{"ClearText", "DisplayText(Caisse ferm\x82" "e,2)", "ResultCode"}));
  // A display that refuses gives false and tells nothing.
  script().results["DisplayText"] = {OPOS_E_FAILURE};
  EXPECT_EQ(display->RedisplayLast(), 0);
  EXPECT_TRUE(messages->Messages().empty());
}

TEST_F(OposAdapterTest, RedisplayBeforeAnyTextShowsAnEmptyOne) {
  auto* display = Opened<COPOSLineDisplay>(kOposDisplay, "Afficheur");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->RedisplayLast(), 1);
  EXPECT_EQ(log(), (Log{"ClearText", "DisplayText(,0)", "ResultCode"}));
}

// The card's data in no trace file, whatever is traced.
class OposTraceTest : public OposAdapterTest {};

TEST_F(OposTraceTest, AnAccountNumberReadIsInNoTraceFile) {
  Settings(1, m_TracePath);
  StartTracing(0xFFFF);
  auto* reader = Opened<COPOSMagneticStripeReader>(kOposReader, "Lecteur");
  ASSERT_NE(reader, nullptr);
  std::vector<std::string>& cards = Listen(*reader, kDeviceNotifyCardData);
  script().texts["AccountNumber"] = "4970101234567890";
  provider.events->Fire(OPOS_EVENT_DATA, {0});
  factory.RemoveDevice(reader);
  ASSERT_EQ(cards, (std::vector<std::string>{"4970101234567890"}));
  std::ifstream in(m_TracePath, std::ios::binary);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("COPOSDevice::OpenClaimEnable"), std::string::npos);  // it was traced
  for (const char* part : {"4970101234567890", "1234567890", "4970"}) EXPECT_EQ(trace.find(part), std::string::npos);
  StopTracing();
}

TEST(OposCurrency, AmountsBecomeTenThousandthsWithHalvesDropped) {
  struct Case {
    double amount;
    int64_t value;
  } cases[] = {{12.5, 125000},       {-12.5, -125000},   {1.23456, 12346},  {1.23454, 12345},
               {-0.00006, -1},       {0.0, 0},           {-0.00004, 0},
               {1e14, 0},            {-1e15, 0},         {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(OposCurrencyFromAmount(c.amount), c.value) << c.amount;
}

}  // namespace
