#include "register/till/TQLineDisplay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>

#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "dict/Infos.h"
#include "device/CDeviceFactory.h"
#include "device/ports/CPortFactory.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/device/SerialSimulator.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/QtWindows.h"
#include "register/till/CVerrouillageSession.h"
#include "tests/register/till/TillDevices.h"

namespace {

constexpr int64_t kSerialDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;

// One section per kind, each naming what it shows.
const char kPlan[] =
    "{Afficheur : customer display\r\n"
    ">Bienvenue\r\nInfos\r\nSociete\r\n"
    ">Ligne\r\nDevises\r\nSociete\r\nLigne\r\nPiece\r\n"
    ">Article\r\nDevises\r\nSociete\r\nLigne\r\nPiece\r\n"
    ">Total\r\nSociete\r\nPiece\r\nDevises\r\n"
    ">Reglement\r\nSociete\r\nSReglementAfficheur\r\nDevises\r\n"
    ">Rendu\r\nSociete\r\nSReglementAfficheur\r\nDevises\r\n"
    ">Partage\r\nSociete\r\nSReglementAfficheur\r\nDevises\r\n"
    ">Verrouillage\r\nInfos\r\nSociete\r\n"
    ">Fermeture\r\nInfos\r\nSociete\r\n"
    "}\r\n";

const char kSections[] =
    "[Bienvenue]\r\n*BIENVENUE\r\n"
    "[Ligne]\r\n*LIGNE ${Ligne.CodeArticle} ${Devises.Code}\r\n"
    "[Total]\r\n*TOTAL ${Piece.CodeTiers} ${Devises.Code}\r\n"
    "[Reglement]\r\n*REGLEMENT ${SReglementAfficheur.CodeModeRegl} ${Devises.Code}\r\n"
    "[Rendu]\r\n*RENDU ${SReglementAfficheur.CodeModeRegl} ${Devises.Code}\r\n"
    "[Partage]\r\n*PARTAGE ${SReglementAfficheur.CodeModeRegl} ${Devises.Code}\r\n"
    "[Verrouillage]\r\n*VERROU\r\n"
    "[Fermeture]\r\n*FERME\r\n";

// The display frames each text between "{" and "}" (with "~" to clear).
const char kDisplayCodes[] = "DebutAfficheur=123\nEffacementAfficheur=126\nFinAfficheur=125\n";

class TQLineDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_societe.InitSociete(), 0);  // company currency "EUR"
    m_dossier.App().SetSociete(&m_societe);
    AjouterDevise("AUD", "Dollar australien", 0, "A$");  // before the company's in key order
    AjouterDevise("EUR", "Euro", 0, "E");
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, m_templates / "Modeles");
    WriteFile(m_templates / "Modeles/Caisse.msv", kPlan);
    WriteFile(m_templates / "Modeles/Afficheur # Client.krd", TemplateText("Afficheur", "Client", kSections));
    CDeviceFactory::GetFactory().Get()->Clean();
    ASSERT_FALSE(m_sim.Slave().empty());
    m_bench.AddLine(m_sim.Slave());
    CPortFactory::GetFactory().Get()->SetPort(m_sim.Slave().c_str(), new ReadyLinePort);
    m_bench.WriteDriver("afficheur.ini", kDisplayCodes);
    m_bench.SetDriver(kSerialDisplay, m_sim.Slave(), "afficheur.ini");
    m_sim.Start([](unsigned char) { return std::string(); });
    m_file = std::make_unique<TillSettingsFile>("[Peripheriques]\r\nAfficheur=" +
                                                KeyText(kSerialDisplay, m_sim.Slave()) +
                                                "\r\nModele Afficheur=Client\r\n");
  }
  void TearDown() override {
    CDeviceFactory::GetFactory().Get()->Clean();
    m_sim.Stop();
    SpecialZelkPath::Reset();
    m_dossier.App().SetSociete(nullptr);
  }
  // The bytes the display received since the last call, once there are
  // as many as one frame of `text` takes ("{", "~", the text, "}").
  std::string Frames(const std::string& text) {
    const std::string all = m_sim.WaitReceived(m_seen + text.size() + 3, 2000);
    const std::string fresh = all.substr(std::min(m_seen, all.size()));
    m_seen = all.size();
    return fresh;
  }
  static std::string Frame(const std::string& text) { return "{~" + text + "}"; }
  // Frames, running the event loop while it waits.
  std::string FramesPumped(const std::string& text) {
    QElapsedTimer timer;
    timer.start();
    while (m_sim.Received().size() < m_seen + text.size() + 3 && timer.elapsed() < 3000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Frames(text);
  }

  CompanyDossier m_dossier;
  CSociete m_societe;
  TemplateFolder m_templates;
  SerialSimulator m_sim;
  SerialBench m_bench;
  std::unique_ptr<TillSettingsFile> m_file;
  size_t m_seen = 0;
};

TEST_F(TQLineDisplayTest, SectionsOfTheKinds) {
  const int expected[] = {8, 0, 7, 1, 2, 3, 4, 5, 6};
  for (int kind = 0; kind <= 8; ++kind) EXPECT_EQ(TQLineDisplay::SectionOfKind(kind), expected[kind]);
  EXPECT_EQ(TQLineDisplay::SectionOfKind(9), -1);
  EXPECT_EQ(TQLineDisplay::SectionOfKind(-1), -1);
}

TEST_F(TQLineDisplayTest, PaymentLayoutIsTheTemplatesStructure) {
  SReglementAfficheur reglement;
  reglement.SetTotal(12.5);
  reglement.SetCode("CBXXXXXXXX");  // cut to its 7 bytes, the last a zero
  reglement.SetMontant(20.0);
  reglement.SetRendu(7.5);
  reglement.SetLibelle("Carte bancaire");
  double at15, at23;
  std::memcpy(&at15, reglement.bytes + 15, 8);
  std::memcpy(&at23, reglement.bytes + 23, 8);
  EXPECT_EQ(at15, 20.0);
  EXPECT_EQ(at23, 7.5);
  EXPECT_STREQ(reinterpret_cast<const char*>(reglement.bytes + 8), "CBXXXX");
  EXPECT_STREQ(reinterpret_cast<const char*>(reglement.bytes + 31), "Carte bancaire");
  EXPECT_EQ(reglement.GetMontant(), 20.0);
}

TEST_F(TQLineDisplayTest, EachRequestPlaysItsSectionInTheCompanysCurrency) {
  TQLineDisplay display(m_file->settings);
  SReglementAfficheur reglement;
  reglement.SetCode("ES");
  EDataTable ticket(static_cast<int>(dict::Piece::kTableId), m_dossier.Schema());
  ticket.InitBuffer();
  std::strcpy(static_cast<char*>(ticket.GetBuffer()) + dict::Piece::CodeTiers.offset, "DIV001");

  display.AfficherTotal(&ticket);
  EXPECT_EQ(Frames("TOTAL DIV001 EUR"), Frame("TOTAL DIV001 EUR"));
  display.AfficherReglement(reglement);
  EXPECT_EQ(Frames("REGLEMENT ES EUR"), Frame("REGLEMENT ES EUR"));
  display.AfficherPartage(reglement);
  EXPECT_EQ(Frames("PARTAGE ES EUR"), Frame("PARTAGE ES EUR"));
  display.AfficherFermeture();
  EXPECT_EQ(Frames("FERME"), Frame("FERME"));
}

TEST_F(TQLineDisplayTest, OnlyArticleTextAndSubtotalLinesAreShown) {
  TQLineDisplay display(m_file->settings);
  display.AfficherBienvenue();
  EXPECT_EQ(Frames("BIENVENUE"), Frame("BIENVENUE"));
  EDataTable lignes(static_cast<int>(dict::Ligne::kTableId), m_dossier.Schema());
  EDataTable ticket(static_cast<int>(dict::Piece::kTableId), m_dossier.Schema());
  lignes.InitBuffer();
  ticket.InitBuffer();
  auto* ligne = static_cast<uint8_t*>(lignes.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(ligne) + dict::Ligne::CodeArticle.offset, "CH01");
  ligne[dict::Ligne::TypeLigne.offset] = 2;
  display.AfficherLigne(&lignes, &ticket);
  display.Reafficher();  // the only frame sent since the welcome
  EXPECT_EQ(Frames("BIENVENUE"), Frame("BIENVENUE"));
  ligne[dict::Ligne::TypeLigne.offset] = 1;
  EXPECT_FALSE(lignes.IsReadLinks());
  display.AfficherLigne(&lignes, &ticket);
  EXPECT_EQ(Frames("LIGNE CH01 EUR"), Frame("LIGNE CH01 EUR"));
  EXPECT_FALSE(lignes.IsReadLinks());  // put back
  EXPECT_FALSE(ticket.IsReadLinks());
}

TEST_F(TQLineDisplayTest, LockShowsItsSectionAndTheUnlockBringsBackThePayment) {
  TQLineDisplay display(m_file->settings);
  SReglementAfficheur reglement;
  reglement.SetCode("CB");
  display.AfficherRenduMonnaie(reglement);
  EXPECT_EQ(Frames("RENDU CB EUR"), Frame("RENDU CB EUR"));
  display.AfficherVerrouillage();
  EXPECT_EQ(Frames("VERROU"), Frame("VERROU"));
  display.Reafficher();
  EXPECT_EQ(Frames("RENDU CB EUR"), Frame("RENDU CB EUR"));
}

// A bus of its own, on which the test plays the session manager.
class PrivateBus {
 public:
  PrivateBus() {
    m_daemon.start("dbus-daemon", {"--config-file=/usr/share/dbus-1/session.conf", "--print-address=1", "--nofork"});
    if (m_daemon.waitForReadyRead(5000)) address = QString::fromUtf8(m_daemon.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const char* name : {"logind", "till"}) QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
  }
  QString address;

 private:
  QProcess m_daemon;
};

TEST_F(TQLineDisplayTest, SessionLockFromTheSessionManager) {
  EnsureQt();
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty());
  QDBusConnection logind = QDBusConnection::connectToBus(bus.address, "logind");
  ASSERT_TRUE(logind.registerService(CVerrouillageSession::kService));
  const QDBusConnection till = QDBusConnection::connectToBus(bus.address, "till");
  const QString path = "/org/freedesktop/login1/session/_32";
  SReglementAfficheur reglement;
  reglement.SetCode("CB");
  {
    CVerrouillageSession follow(m_file->settings, till, path);
    ASSERT_TRUE(follow.IsAvailable());
    TQLineDisplay(m_file->settings).AfficherReglement(reglement);
    EXPECT_EQ(FramesPumped("REGLEMENT CB EUR"), Frame("REGLEMENT CB EUR"));
    // Another session's lock is not this one's.
    logind.send(QDBusMessage::createSignal("/org/freedesktop/login1/session/_33",
                                           CVerrouillageSession::kSessionInterface, "Lock"));
    logind.send(QDBusMessage::createSignal(path, CVerrouillageSession::kSessionInterface, "Lock"));
    EXPECT_EQ(FramesPumped("VERROU"), Frame("VERROU"));
    logind.send(QDBusMessage::createSignal(path, CVerrouillageSession::kSessionInterface, "Unlock"));
    EXPECT_EQ(FramesPumped("REGLEMENT CB EUR"), Frame("REGLEMENT CB EUR"));
  }
  // Followed no longer.
  logind.send(QDBusMessage::createSignal(path, CVerrouillageSession::kSessionInterface, "Lock"));
  EXPECT_EQ(FramesPumped(""), "");

  // No session: nothing followed.
  EXPECT_FALSE(CVerrouillageSession(m_file->settings, till, QString()).IsAvailable());
  EXPECT_TRUE(CVerrouillageSession::SessionOfProcess(till).isEmpty());  // no session manager on this bus
}

// The template the program comes with: each line of a section to its row,
// sent once however often it is asked, its accents in the display's code
// page (page 850, "é" 0x82, "à" 0x85).
TEST_F(TQLineDisplayTest, TheShippedTemplatePutsEachLineOnItsRowOnce) {
  SpecialZelkPath::Reset();  // the templates beside the program
  m_file->Rewrite("[Peripheriques]\r\nAfficheur=" + KeyText(kSerialDisplay, m_sim.Slave()) +
                  "\r\nModele Afficheur=Standard\r\n");
  {
    CInfos infos(m_dossier.Schema());
    const bool existe = infos.RePos(CInfos::kPosition) >= 0;
    if (!existe) infos.InitBuffer();
    std::strcpy(static_cast<char*>(infos.GetBuffer()) + dict::Infos::NomSociete.offset, "Le Panier du March\xE9");
    ASSERT_GE(existe ? infos.Update(CInfos::kPosition) : infos.Insert(), 0);
  }
  TQLineDisplay display(m_file->settings);
  display.AfficherBienvenue();
  display.AfficherBienvenue();
  EXPECT_EQ(Frames("Bienvenue\r\nLe Panier du March\x82"), Frame("Bienvenue\r\nLe Panier du March\x82"));
  EDataTable ticket(static_cast<int>(dict::Piece::kTableId), m_dossier.Schema());
  ticket.InitBuffer();
  RecordPut<double>(static_cast<uint8_t*>(ticket.GetBuffer()), dict::Piece::NetAPayer.offset, 13.61);
  display.AfficherTotal(&ticket);
  const std::string total = Frames("Total \x85 payer\r\n13,61 EUR");
  EXPECT_EQ(total.substr(0, 19), "{~Total \x85 payer\r\n13") << total;
  EXPECT_EQ(total.substr(total.size() - 5), " EUR}") << total;
  EXPECT_EQ(total.find("Bienvenue"), std::string::npos) << total;  // the welcome went once
  display.AfficherFermeture();
  EXPECT_EQ(Frames("Caisse ferm\x82" "e"), Frame("Caisse ferm\x82" "e"));
}

TEST_F(TQLineDisplayTest, NoDisplayOrNoTemplateShowsNothing) {
  m_file->Rewrite("[Peripheriques]\r\nAfficheur=" + KeyText(kSerialDisplay, m_sim.Slave()) +
                  "\r\nModele Afficheur=Absent\r\n");
  TQLineDisplay display(m_file->settings);
  display.AfficherBienvenue();
  EXPECT_EQ(Frames(""), Frame(""));  // the empty text
  m_file->Rewrite("[Peripheriques]\r\n");
  TQLineDisplay none(m_file->settings);
  none.AfficherBienvenue();
  none.Reafficher();
  none.Effacer();
  EXPECT_EQ(CDeviceFactory::GetFactory().Get()->GetCachedCount(), 1);  // only the first display
}

}  // namespace
