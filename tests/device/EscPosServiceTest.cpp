// Our ESC/POS service objects: the translation of the standard's escape
// sequences, the bitmaps, and whole prints through the adapters to a
// loopback socket and to the virtual device's file.
#include <gtest/gtest.h>

#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include "device/opos/COPOSCashDrawer.h"
#include "device/opos/COPOSLineDisplay.h"
#include "device/opos/COPOSPrinter.h"
#include "device/ports/CPortFactory.h"
#include "device/ports/CPortSource.h"
#include "framework/opos/CEscPosService.h"
#include "framework/opos/OposChannel.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/device/ListedPorts.h"
#include "tests/device/OposTestSupport.h"
#include "tests/device/TemplateFiles.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text += static_cast<char>(b);
  return text;
}

std::string Translate(const std::string& data) {
  EscPosTranslator translator(PTR_MM_METRIC);
  return translator.Translate(Chaine(data.data(), static_cast<int>(data.size())), EscPosTranslator::Bitmaps());
}

TEST(EscPosTranslation, SequencesBecomePrinterCommandsAndOthersAreLeftOut) {
  struct Case {
    std::string data;
    std::string bytes;
  } cases[] = {
      {"A\r\nB", "A\nB"},
      {"\x1B|bCX\x1B|!bC", std::string("\x1B" "E\x01X\x1B" "E\x00", 7)},
      {"\x1B|93P", std::string("\x1DV\x42\x00", 4)},
      {"\x1B|100P", std::string("\x1DV\x41\x00", 4)},
      {"\x1B|3lF\x1B|2rF", "\x1B" "d\x03\x1B" "e\x02"},
      {"\x1B|4C\x1B|1C", std::string("\x1D!\x11\x1D!\x00", 6)},
      {"\x1B|2hC\x1B|3vC", "\x1D!\x10\x1D!\x12"},
      {"\x1B|cA", "\x1B" "a\x01"},
      {"\x1B|uC\x1B|0uC", std::string("\x1B-\x01\x1B-\x00", 6)},
      {"\x1B|1rC\x1B|2rC", std::string("\x1Br\x00\x1Br\x01", 6)},
      {"\x1B|iC\x1B|30sC\x1B|tbC", ""},      // nothing of the kind in ESC/POS
      {"\x1B|1B", ""},                       // no bitmap loaded
      {"\x1B|xyz", "xyz"},                   // no final capital: not a sequence
      {"\x1B|9999999999lF", "9999999999lF"},  // a number of ten digits: not a sequence
      {"a\x07\x1D\x1B" "b", "ab"},            // controls of the text are dropped
      {"\x1B|", ""},
      {"\x1B|24Rs108h400w400a-2t-13d123e",
       B({0x1B, 'a', 1, 0x1D, 'h', 32, 0x1D, 'w', 2, 0x1D, 'H', 2, 0x1D, 'k', 69, 3, '1', '2', '3', 0x1B, 'a', 0})},
      {"\x1B|99Rs108d1e", B({0x1B, 'a', 0, 0x1D, 'h', 1, 0x1D, 'w', 2, 0x1D, 'H', 0, 0x1D, 'k', 69, 1, '1', 0x1B, 'a', 0})},
      {"\x1B|12Rs101h400d12e", ""},           // a symbology we do not print
      {"\x1B|10Rs108d12\x1B|bCe", "Ce"},  // a description without its end: dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(Translate(c.data), c.bytes);
  }
}

class EscPosBitmapTest : public OposTest {
 protected:
  Chaine Picture(const char* name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) image.setPixel(0, y, qRgb(0, 0, 0));
    const Chaine path = Template(name);
    std::filesystem::create_directories(ToNativePath(Template("")));
    image.save(ToQString(path));
    return path;
  }
};

TEST_F(EscPosBitmapTest, ABitmapIsReadWithinItsLimits) {
  SEscPosBitmap bitmap;
  int32_t extended = -1;
  EXPECT_EQ(LoadEscPosBitmap(Picture("logo.bmp", 12, 2), PTR_BM_ASIS, 576, bitmap, extended), OPOS_SUCCESS);
  EXPECT_EQ(extended, 0);
  EXPECT_EQ(bitmap.widthDots, 16);
  EXPECT_EQ(bitmap.heightDots, 2);
  EXPECT_EQ(bitmap.raster, (std::vector<uint8_t>{0x80, 0x00, 0x80, 0x00}));
  // Scaled to a width, the height follows.
  EXPECT_EQ(LoadEscPosBitmap(Picture("logo.png", 12, 2), 24, 576, bitmap, extended), OPOS_SUCCESS);
  EXPECT_EQ(bitmap.heightDots, 4);
  struct Case {
    Chaine path;
    int32_t width;
    int32_t code;
    int32_t extended;
  } cases[] = {
      {Picture("large.bmp", 600, 2), PTR_BM_ASIS, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
      {Picture("haut.bmp", 2, 3000), PTR_BM_ASIS, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
      {Template("logo.bmp"), 577, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
      {Template("Caisse.msv"), PTR_BM_ASIS, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
      {Template("absent.bmp"), PTR_BM_ASIS, OPOS_E_NOEXIST, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.GetString());
    SEscPosBitmap untouched;
    EXPECT_EQ(LoadEscPosBitmap(c.path, c.width, 576, untouched, extended), c.code);
    EXPECT_EQ(extended, c.extended);
    EXPECT_TRUE(untouched.raster.empty());
  }
}

class EscPosPrinterTest : public EscPosBitmapTest {
 protected:
  void SetUp() override {
    OposTest::SetUp();
    App();
  }
  void Declare(const char* oposClass, const char* name, const Chaine& connection) {
    ERegKey key(Chaine("Software\\OPOS\\") + oposClass + "\\" + name, EREG_ROOT_MACHINE);
    ASSERT_TRUE(key["Connexion"].Set(connection));
  }
  COPOSPrinter* Printer(const char* name) {
    return dynamic_cast<COPOSPrinter*>(factory.GetDevice(kOposPrinter, name, true, true, true, configuration.get(), true));
  }
  std::string File() const { return ReadFile(FromNativePath(m_Folder + "/sortie.bin")); }
  Chaine FileConnection() const { return FromNativePath("fichier:" + m_Folder + "/sortie.bin"); }
};

TEST_F(EscPosPrinterTest, AReceiptReachesANetworkPrinterInPage858) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  Chaine connection;
  connection.Format("tcp:127.0.0.1:%d", static_cast<int>(server.serverPort()));
  Declare("POSPrinter", "Caisse", connection);
  COPOSPrinter* printer = Printer("Caisse");
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(PrintReceipt(*printer, "Total 12,50 €${#Gras#} Dépôt${#Coupure#}"));
  // The claim tried the printer once; the job came on a connection of its
  // own.
  std::string received;
  while (server.waitForNewConnection(2000)) {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(2000))
        received += socket->readAll().toStdString();
      received += socket->readAll().toStdString();
      delete socket;
    }
    if (!received.empty()) break;
  }
  EXPECT_EQ(received, CEscPosPrinter::JobStart() + "Total 12,50 \xD5\x1B" "E\x01 D\x82p\x93t" +
                          std::string("\x1DV\x42\x00", 4));
  EXPECT_TRUE(messages->Messages().empty());
}

TEST_F(EscPosPrinterTest, APrinterThatCannotBeReachedIsToldAtItsOpening) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  Chaine connection;
  connection.Format("tcp:127.0.0.1:%d", static_cast<int>(server.serverPort()));
  server.close();  // nobody listens there any more
  Declare("POSPrinter", "Eteinte", connection);
  Declare("POSPrinter", "Mal dite", "tcp:");
  Declare("CashDrawer", "Tiroir", FileConnection());
  // Each says which printer, where it is connected, and where to look.
  struct Case {
    const char* name;
    std::string connection;
    const char* message;
  } cases[] = {
      {"Eteinte", connection.GetString(), "Le périphérique n'est pas connecté ou est éteint.\nResultCode = 107"},
      {"Inconnue", "", "Le nom de fichier (ou autre valeur) n'existe pas.\nResultCode = 109"},
      {"..\\CashDrawer\\Tiroir", "", "Le nom de fichier (ou autre valeur) n'existe pas.\nResultCode = 109"},
      {"Mal dite", "tcp:", "Impossible de communiquer avec le périphérique à cause d'une erreur de configuration.\n"
                          "ResultCode = 104"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages->Clear();
    EXPECT_EQ(Printer(c.name), nullptr);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{Shown("Imprimante POS", c.name, c.connection, c.message, "POSPrinter")}));
  }
}

TEST_F(EscPosPrinterTest, TheVirtualDeviceWritesWhatItReceivesWithItsLogo) {
  Declare("POSPrinter", "Virtuelle", FileConnection());
  QImage image(8, 1, QImage::Format_RGB32);
  image.fill(Qt::black);
  std::filesystem::create_directories(ToNativePath(Template("")));
  ASSERT_TRUE(image.save(ToQString(Template("logo.bmp"))));
  COPOSPrinter* printer = Printer("Virtuelle");
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(PrintReceipt(*printer, "${#Logo;logo.bmp#}Merci"));
  EXPECT_EQ(File(), CEscPosPrinter::JobStart() +
                        B({0x1B, 'a', 0, 0x1D, 'v', '0', 0, 1, 0, 1, 0, 0xFF, 0x1B, 'a', 0}) + "Merci");
  EXPECT_TRUE(messages->Messages().empty());
  // A picture too wide for the paper is told and left out.
  image = QImage(600, 1, QImage::Format_RGB32);
  image.fill(Qt::black);
  ASSERT_TRUE(image.save(ToQString(Template("large.bmp"))));
  EXPECT_TRUE(PrintReceipt(*printer, "${#Logo;large.bmp#}Merci"));
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{Shown("Imprimante POS", "Virtuelle", FileConnection().GetString(),
                                            "L'image est trop grande.")}));
}

// A workstation whose one port is a printer device file.
class PrinterFileWorkstation : public CPortSource {
 public:
  explicit PrinterFileWorkstation(const Chaine& path) : m_path(path) {}
  void EnumerateSerialPorts(std::vector<SPortInfo>&) override {}
  void EnumerateDeviceFiles(std::vector<SPortInfo>& list) override {
    SPortInfo file;
    file.name = file.displayName = m_path;
    list.push_back(file);
  }
  void EnumeratePrintQueues(std::vector<SPortInfo>&) override {}
  uint64_t Options() override { return 0; }
  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine&) override { return nullptr; }

 private:
  Chaine m_path;
};

TEST_F(EscPosPrinterTest, APrinterOnAPortOfThePortFactoryGetsItsJob) {
  const Chaine lp = FromNativePath(m_Folder + "/lp0");
  WriteFile(lp, "");
  CPortSource::SetCurrent(std::make_unique<PrinterFileWorkstation>(lp));
  Declare("POSPrinter", "Locale", lp);
  COPOSPrinter* printer = Printer("Locale");
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(PrintReceipt(*printer, "Merci"));
  EXPECT_EQ(ReadFile(lp), CEscPosPrinter::JobStart() + "Merci");
  // Closing the device gives its port back.
  factory.Clean();
  EXPECT_EQ(CPortFactory::GetFactory().Get()->GetPort(lp)->GetRefCount(), 0);
  CPortFactory::GetFactory().Get()->Clean();
  CPortSource::SetCurrent(nullptr);
}

TEST_F(EscPosPrinterTest, TheDrawerKicksThroughItsPrintersConnection) {
  Declare("CashDrawer", "Tiroir", FileConnection());
  auto* drawer = dynamic_cast<COPOSCashDrawer*>(
      factory.GetDevice(kOposDrawer, "Tiroir", true, true, true, configuration.get(), false));
  ASSERT_NE(drawer, nullptr);
  drawer->OpenDrawer();
  EXPECT_EQ(File(), CEscPosCashDrawer::KickCommand());
  drawer->Test();
  EXPECT_STREQ(drawer->RunHealthCheck(2), "Contrôle externe : réussi");
  EXPECT_EQ(File(), CEscPosCashDrawer::KickCommand());  // a check sends nothing to a drawer
}

// The customer display: each text after the clear-screen byte, remembered
// for showing again; nothing reaches it before it is claimed and enabled.
TEST_F(EscPosPrinterTest, TheCustomerDisplayGetsEachTextAfterAClear) {
  Declare("LineDisplay", "Afficheur", FileConnection());
  auto* display = dynamic_cast<COPOSLineDisplay*>(
      factory.GetDevice(kDeviceKindOpos | kDeviceClassLineDisplay, "Afficheur", true, true, true, configuration.get(), false));
  ASSERT_NE(display, nullptr);
  PTableau<unsigned char> bienvenue;
  for (char c : std::string("Bienvenue")) bienvenue.Add(static_cast<unsigned char>(c));
  PTableau<unsigned char> ligne;
  for (char c : std::string("Baguette 1,20")) ligne.Add(static_cast<unsigned char>(c));
  EXPECT_TRUE(display->DisplayBytes(bienvenue, true));
  EXPECT_TRUE(display->DisplayBytes(ligne, false));
  EXPECT_EQ(display->RedisplayLast(), 1);
  EXPECT_EQ(File(), "\x0C" "Bienvenue" "\x0C" "Baguette 1,20" "\x0C" "Bienvenue");

  CEscPosLineDisplay control;
  EXPECT_EQ(control.Open("Afficheur"), OPOS_SUCCESS);
  EXPECT_EQ(control.DisplayText("x", 0), OPOS_E_NOTCLAIMED);
  EXPECT_EQ(control.ClaimDevice(0), OPOS_SUCCESS);
  EXPECT_EQ(control.ClearText(), OPOS_E_DISABLED);
  EXPECT_EQ(control.Close(), OPOS_SUCCESS);
  EXPECT_EQ(control.Open("Absent"), OPOS_E_NOEXIST);
  EXPECT_EQ(File(), "\x0C" "Bienvenue" "\x0C" "Baguette 1,20" "\x0C" "Bienvenue");
}

// The paper's width in dots bounds the pictures: "Largeur" when it is set,
// else 576.
TEST_F(EscPosPrinterTest, PicturesFitThePapersWidthOf576DotsUnlessTold) {
  struct Case {
    const char* name;
    uint32_t largeur;  // 0: not set
    int width;
    int32_t code;
  } cases[] = {
      {"Defaut", 0, 576, OPOS_SUCCESS},
      {"Defaut", 0, 577, OPOS_E_EXTENDED},
      {"Etroite", 384, 384, OPOS_SUCCESS},
      {"Etroite", 384, 385, OPOS_E_EXTENDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width));
    Declare("POSPrinter", c.name, FileConnection());
    if (c.largeur) {
      ERegKey key(Chaine("Software\\OPOS\\POSPrinter\\") + c.name, EREG_ROOT_MACHINE);
      ASSERT_TRUE(key["Largeur"].Set(c.largeur));
    }
    const Chaine picture = Picture((std::to_string(c.width) + ".bmp").c_str(), c.width, 1);
    CEscPosPrinter control;
    ASSERT_EQ(control.Open(c.name), OPOS_SUCCESS);
    ASSERT_EQ(control.ClaimDevice(0), OPOS_SUCCESS);
    control.SetDeviceEnabled(true);
    EXPECT_EQ(control.SetBitmap(1, PTR_S_RECEIPT, picture, PTR_BM_ASIS, PTR_BM_LEFT), c.code);
    if (c.code != OPOS_SUCCESS) {
      EXPECT_EQ(control.GetResultCodeExtended(), OPOS_EPTR_TOOBIG);
    }
    EXPECT_EQ(control.Close(), OPOS_SUCCESS);
  }
}

// A display alone on a serial line, named by its path in its connection:
// opened with the line's settings, though no printer nor drawer was
// opened in the process before it.
TEST_F(EscPosPrinterTest, ACustomerDisplayAloneOnASerialLineIsReached) {
  ListedPortsSupport::PseudoTerminals line;
  ASSERT_TRUE(line.Make(1));
  const Chaine path = line.slaves[0].c_str();
  const char* settings[][2] = {{"BaudRate", "9600"}, {"Bits", "8"}, {"Parity", "0"}, {"StopBit", "0"}, {"HandShake", "0"}};
  for (const auto& setting : settings) configuration->SetVariable("Ports COM", path, setting[0], Chaine(setting[1]));
  CPortCOM::SetDefaultConfiguration(configuration.get());
  SetOposPortChannelOpener(nullptr);
  Declare("LineDisplay", "Afficheur", path);
  auto* display = dynamic_cast<COPOSLineDisplay*>(
      factory.GetDevice(kDeviceKindOpos | kDeviceClassLineDisplay, "Afficheur", true, true, true, configuration.get(), false));
  EXPECT_NE(display, nullptr) << (MessageTexts().empty() ? std::string() : MessageTexts()[0]);
  EXPECT_TRUE(MessageTexts().empty());
  factory.Clean();
  CPortFactory::GetFactory().Get()->Clean();
  CPortCOM::SetDefaultConfiguration(nullptr);
}

TEST_F(EscPosPrinterTest, TheServiceObjectRefusesWhatItCannotDo) {
  Declare("POSPrinter", "Virtuelle", FileConnection());
  CEscPosPrinter control;
  EXPECT_EQ(control.PrintNormal(PTR_S_RECEIPT, "x"), OPOS_E_CLOSED);
  EXPECT_EQ(control.Open("Virtuelle"), OPOS_SUCCESS);
  EXPECT_EQ(control.Open("Virtuelle"), OPOS_E_ILLEGAL);
  EXPECT_EQ(control.PrintNormal(PTR_S_RECEIPT, "x"), OPOS_E_NOTCLAIMED);
  EXPECT_EQ(control.ClaimDevice(0), OPOS_SUCCESS);
  EXPECT_EQ(control.PrintNormal(PTR_S_RECEIPT, "x"), OPOS_E_DISABLED);
  control.SetDeviceEnabled(true);
  control.SetCharacterSet(1252);
  EXPECT_EQ(control.GetResultCode(), OPOS_E_ILLEGAL);
  EXPECT_EQ(control.PrintNormal(PTR_S_JOURNAL, "x"), OPOS_E_ILLEGAL);
  EXPECT_EQ(control.RotatePrint(PTR_S_RECEIPT, PTR_RP_LEFT90), OPOS_E_ILLEGAL);
  EXPECT_EQ(control.RotatePrint(PTR_S_RECEIPT, PTR_RP_NORMAL), OPOS_SUCCESS);
  EXPECT_EQ(control.BeginInsertion(0), OPOS_E_ILLEGAL);
  EXPECT_EQ(control.SetBitmap(21, PTR_S_RECEIPT, "", 0, 0), OPOS_E_ILLEGAL);
  EXPECT_EQ(File(), "");
  EXPECT_EQ(control.PrintNormal(PTR_S_RECEIPT, "x"), OPOS_SUCCESS);
  EXPECT_EQ(File(), CEscPosPrinter::JobStart() + "x");
  EXPECT_EQ(control.Close(), OPOS_SUCCESS);
  EXPECT_EQ(control.PrintNormal(PTR_S_RECEIPT, "x"), OPOS_E_CLOSED);
}

}  // namespace
