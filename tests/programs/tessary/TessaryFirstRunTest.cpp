// The register program started as a new user starts it, without
// arguments, on a workstation without devices: it makes the demonstration
// dossier and opens its sales screen with the pads filled, gives the
// workstation its virtual receipt printer, customer display and cash
// drawer, and a sale paid in cash leaves the receipt, the display's text
// and the drawer's kick in the files of the user's data folder, the
// receipt headed by the demonstration shop's name and address. What the
// user changes afterwards stays as it is.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "programs/tessary/PosteVirtuel.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/e2e/register/TessaryRun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "dict/Piece.h"
#include "register/payment/CFOSaisieReglements.h"
#include "framework/ketrine/DRubricTable.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "register/settings/preferences/CCaissePrefPages.h"
#include "tests/fixtures/CLocaleStart.h"

namespace tessary_first_run_test {

namespace fs = std::filesystem;
using namespace std::string_literals;
namespace rs = register_settings;
using e2e::Driver;

std::string Lire(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TessaryFirstRun : public ::testing::Test {
 protected:
  void SetUp() override { m_run = std::make_unique<e2e::TessaryRun>(m_root); }
  void TearDown() override {
    m_run.reset();
    fs::remove_all(m_root);
  }
  // The file a virtual device wrote, under the test's data folder.
  std::string Fichier(const char* nom) const {
    return m_root + "/data/Fenk/Peripheriques/" + nom + ".txt";
  }
  std::string Reglages() const {
    return m_root + "/data/Fenk/Demonstration/Fenk.0/" + CRegisterSettings::FileName(1).GetString();
  }
  std::string m_root = [] {
    std::string pattern = "/tmp/tralon-tessary-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  std::unique_ptr<e2e::TessaryRun> m_run;
};

// The float the register proposes at the opening of a till not open yet:
// none is counted.
void SansFond(Driver& user) {
  if (CEcranVenteFrame::Instance() && CEcranVenteFrame::Instance()->isVisible()) return;
  e2e::WaitFor([] { return QApplication::activeModalWidget() || CEcranVenteFrame::Instance(); }, e2e::kTimeout);
  if (QWidget* modal = QApplication::activeModalWidget()) user.Key(modal, Qt::Key_Escape);
}

TEST_F(TessaryFirstRun, MakesTheDemoDossierAndSellsOnItsVirtualDevices) {
  std::string dossier;
  m_run->Session([&](Driver& user) {
    SansFond(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    dossier = m_run->App().GetDossierPath().GetString();
    // The register names itself, on its main window and its sales screen.
    for (const QWidget* fenetre : {static_cast<const QWidget*>(&m_run->Frame()), static_cast<const QWidget*>(frame)})
      EXPECT_TRUE(fenetre->windowTitle().startsWith(u"Tessary - "_qs)) << fenetre->windowTitle().toStdString();
    // The program works as the workstation's till: the demonstration's
    // first, whose number its tickets, cash movements and closings carry.
    EXPECT_EQ(m_run->App().GetCodeCaisse(), Chaine("001"));
    // The family pad shows the dossier's families; a touch on one shows
    // its articles on the article pad.
    for (const QString& famille : {u"Boulangerie"_qs, u"Épicerie"_qs, u"Boissons"_qs})
      EXPECT_NE(user.Button(frame, famille), nullptr) << famille.toStdString();
    user.Click(user.Button(frame, u"Boulangerie"_qs));
    user.Click(user.Button(frame, u"Baguette tradition"_qs));
    user.Click(user.Button(frame, u"Croissant au beurre"_qs));
    QAbstractItemView* grille = frame->GetReportArticles();
    ASSERT_EQ(user.Rows(grille).size(), 2u);
    // The shop sells nothing in sizes or colours: no variant column.
    QStringList titres;
    for (int c = 0; c < grille->model()->columnCount(); ++c)
      titres << grille->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titres, (QStringList{u"Famille"_qs, u"Article"_qs, u"Qté"_qs, u"Nombre"_qs, u"Tarif"_qs, u"P.U."_qs,
                                   u"%"_qs, u"Prix"_qs}));
    user.Modal([&] { user.Click(user.Button(frame, u"Règlements"_qs)); }, [&](QWidget* reglements) {
      // The payment pad shows the shop's modes.
      for (const QString& mode : {u"Carte bancaire"_qs, u"Chèque"_qs, u"Espèces"_qs})
        EXPECT_NE(user.Button(reglements, mode), nullptr) << mode.toStdString();
      user.Click(user.Button(reglements, u"Espèces"_qs));
      user.Click(user.Button(reglements, u"Valider"_qs));
    });
    EXPECT_EQ(user.Rows(grille).size(), 0u);
  });
  EXPECT_EQ(dossier, CDemoDossier::GetPath().GetString());
  // Its settings and the workstation's devices stay where the back
  // office's are: the title is not their root.
  EXPECT_TRUE(ERegKey(Chaine("Software\\Korvane\\Ecran de Ventes"), EREG_ROOT_USER).Exist());
  EXPECT_FALSE(ERegKey(Chaine("Software\\Tessary"), EREG_ROOT_USER).Exist());
  EXPECT_TRUE(fs::exists(m_root + "/common/Zelk/Korvane/device.xml"));

  // The workstation's configuration: the three devices of our own service
  // objects, each declared with its file.
  const CDevicesConfiguration configuration(false);
  for (const auto& [classe, nom] : {std::pair{kDeviceClassPosPrinter, poste_virtuel::kImprimante},
                                    {kDeviceClassLineDisplay, poste_virtuel::kAfficheur},
                                    {kDeviceClassCashDrawer, poste_virtuel::kTiroir}})
    EXPECT_TRUE(configuration.IsDeviceExist(DeviceKey(kDeviceKindOpos | classe, nom).ToString())) << nom;
  // The register's roles name them.
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
  EXPECT_EQ(settings.GetImprimanteTicket(), DeviceKey(kDeviceKindOpos | kDeviceClassPosPrinter, poste_virtuel::kImprimante));
  EXPECT_EQ(settings.GetText(rs::kPeripheriques, rs::kTiroir),
            DeviceKey(kDeviceKindOpos | kDeviceClassCashDrawer, poste_virtuel::kTiroir).ToString());

  // The receipt as the printer got it: initialised, its lines, its total,
  // cut; the display's texts, each after a clearing; the drawer's kick.
  const std::string recu = Lire(Fichier(poste_virtuel::kImprimante));
  EXPECT_EQ(recu.rfind("\x1B@", 0), 0u) << recu;
  // Headed by the shop: its name in bold, its address and telephone, in
  // the printer's code page 858.
  const std::string entete =
      "\x1B" "E\x01Le Panier du March\x82\x1B" "E\x00\n8 place de la Halle\n69002 Lyon\nT\x82l. 04 65 71 12 34\n"s;
  EXPECT_NE(recu.find(entete), std::string::npos) << recu;
  EXPECT_NE(recu.find("Baguette tradition"), std::string::npos) << recu;
  EXPECT_NE(recu.find("Croissant au beurre"), std::string::npos) << recu;
  EXPECT_NE(recu.find("TOTAL TTC"), std::string::npos) << recu;
  EXPECT_NE(recu.find("Merci de votre visite"), std::string::npos) << recu;
  const std::string afficheur = Lire(Fichier(poste_virtuel::kAfficheur));
  EXPECT_NE(afficheur.find("\x0C" "Bienvenue"), std::string::npos) << afficheur;
  EXPECT_NE(afficheur.find("\x0C" "Croissant au beurre"), std::string::npos) << afficheur;
  EXPECT_NE(Lire(Fichier(poste_virtuel::kTiroir)).find(std::string("\x1Bp\x00", 3)), std::string::npos);
}

TEST_F(TessaryFirstRun, KeepsTheDevicesAsTheUserChangedThem) {
  m_run->Session([](Driver& user) {
    SansFond(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
  });
  const Chaine chemin = CDevicesConfiguration::GetPathFile();
  ASSERT_TRUE(chemin.FileExists());
  // The user points the printer elsewhere and takes the display from the
  // register.
  const ERegKey imprimante(Chaine("Software\\OPOS\\POSPrinter\\") + poste_virtuel::kImprimante, EREG_ROOT_MACHINE);
  const Chaine ailleurs = Chaine("fichier:") + (m_root + "/ailleurs.txt").c_str();
  ASSERT_TRUE(imprimante["Connexion"].Set(ailleurs));
  {
    CDevicesConfiguration configuration(false);
    configuration.SetDeviceVariable(kDeviceKindOpos | kDeviceClassPosPrinter, poste_virtuel::kImprimante, "PrintShared",
                                    EVariant(1));
    ASSERT_TRUE(configuration.Save());
  }
  {
    CRegisterSettings settings;
    ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(rs::kPeripheriques, rs::kAfficheur, ""));
    ASSERT_TRUE(w.Commit());
  }
  const std::string configurationChangee = Lire(chemin.GetString());
  const std::string reglagesChanges = Lire(Reglages());
  m_run->Session([](Driver& user) {
    SansFond(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
  });
  EXPECT_EQ(Lire(chemin.GetString()), configurationChangee);
  EXPECT_EQ(imprimante["Connexion"].Get(Chaine()), ailleurs);
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
  EXPECT_TRUE(settings.GetText(rs::kPeripheriques, rs::kAfficheur).IsEmpty());
  EXPECT_EQ(settings.GetText(rs::kVentes, rs::kClientParDefaut), Chaine(CDemoDossier::kClientDivers));
  EXPECT_TRUE(settings.GetClavierTactile());
}

// "Saisie des règlements (Vente en compte)" from the register's menu: the
// customers list opens on the customers with an open ticket, and the
// entry's window on the one it selects; while it shows, the command does
// nothing more.
TEST_F(TessaryFirstRun, TheEntryOfPaymentsOpensOnTheCustomerWithAnOpenTicket) {
  m_run->Session([&](Driver& user) {
    SansFond(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
    // An on-account ticket of the dossier's last customer, still due.
    Chaine code;
    {
      CClient clients;
      ASSERT_GE(clients.GetLast(0), 0);
      code = Chaine(reinterpret_cast<const char*>(static_cast<const uint8_t*>(clients.GetBuffer()) + CClient::kCode),
                    CClient::kCodeSize, true);
      clients.Unlock();
      GDataTable pieces(CPiece::kTableId);
      pieces.InitBuffer();
      auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
      r[CPiece::kTypePiece] = 24;
      std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "999");
      RecordPut<int32_t>(r, CPiece::kNumeroPiece, 424242);
      RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, code.GetString());
      RecordPut<double>(r, CPiece::kResteAPayer, 12.5);
      RecordPut<double>(r, CPiece::kNetAPayer, 12.5);
      r[dict::Piece::Compte.offset] = 1;
      ASSERT_GE(pieces.Insert(), 0);
      pieces.Unlock();
    }
    CTralonApp& app = m_run->App();
    ASSERT_TRUE(app.ExecuteCommand(CFOSaisieReglements::kCommandeSaisie));
    ASSERT_TRUE(e2e::WaitFor([] { return CFOSaisieReglements::Instance() != nullptr; }));
    CFOSaisieReglements* vue = CFOSaisieReglements::Instance();
    EXPECT_EQ(vue->GetModele().GetCodeClient(), code);
    EXPECT_EQ(vue->GetGrilleTickets()->model()->rowCount(), 1);
    // The customers list, open behind it on "En compte".
    CBrowseViewTralon* liste = nullptr;
    for (const auto& document : app.GetFichiersTemplate()->GetDocuments())
      if (!document->IsFiche() && document->GetTable() && document->GetTable()->GetRubric() &&
          document->GetTable()->GetRubric()->GetAccelerator() == CClient::kTableId)
        liste = document->FindView<CBrowseViewTralon>();
    ASSERT_TRUE(liste);
    auto* filtre = liste->findChild<QComboBox*>(QStringLiteral("ctl5539"));
    ASSERT_TRUE(filtre);
    EXPECT_EQ(filtre->currentText(), QStringLiteral("En compte"));
    EXPECT_EQ(liste->GetGrid()->model()->rowCount(), 1);
    ASSERT_TRUE(app.ExecuteCommand(CFOSaisieReglements::kCommandeSaisie));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(CFOSaisieReglements::Instance(), vue) << "no second window";
    vue->close();
    ASSERT_TRUE(e2e::WaitFor([] { return !CFOSaisieReglements::IsSaisieEnCours(); }));
  });
}

// A workstation that has a configuration keeps it whole: no virtual device
// joins it, and the demonstration register names none.
TEST_F(TessaryFirstRun, LeavesAWorkstationsOwnConfigurationAlone) {
  const Chaine chemin = CDevicesConfiguration::GetPathFile();
  fs::create_directories(fs::path(chemin.GetString()).parent_path());
  {
    CDevicesConfiguration configuration(true);
    configuration.SetDeviceVariable(kDeviceKindSerial | kDeviceClassLineDisplay, "Afficheur du comptoir", "DeviceName",
                                    EVariant(Chaine("Afficheur du comptoir")));
    ASSERT_TRUE(configuration.Save());
  }
  const std::string avant = Lire(chemin.GetString());
  m_run->Session([](Driver& user) {
    SansFond(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
  });
  EXPECT_EQ(Lire(chemin.GetString()), avant);
  EXPECT_FALSE(fs::exists(m_root + "/data/Fenk/Peripheriques"));
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
  EXPECT_TRUE(settings.GetText(rs::kImpressions, rs::kImprimanteTicket).IsEmpty());
  EXPECT_TRUE(settings.GetText(rs::kPeripheriques, rs::kAfficheur).IsEmpty());
  EXPECT_EQ(settings.GetText(rs::kCaisse, rs::kModeReglementEspeces), Chaine(CDemoDossier::kModeEspeces));
}

// Started under the "C" locale of a service or a kiosk session, the
// register still speaks French: a settings file's "Oui" reads as yes, the
// payments page shows it so, and an untouched OK writes it back as it was.
TEST_F(TessaryFirstRun, UnderTheCLocaleAFrenchSettingsFileKeepsItsYesThroughAnUntouchedOk) {
  m_run->Session([](Driver& user) {
    SansFond(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
  });
  {
    CRegisterSettings settings;
    ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
    CRegisterSettings::Writer w(settings);
    for (const char* cle : {rs::kEspeces, rs::kCB, rs::kMonnaieTR}) ASSERT_TRUE(w.Set(rs::kReglements, cle, "Oui"));
    for (const char* cle : {rs::kCheques, rs::kTR, rs::kChequeVacances, rs::kBA})
      ASSERT_TRUE(w.Set(rs::kReglements, cle, "Non"));
    ASSERT_TRUE(w.Set(rs::kImpressions, rs::kImpressionCheque, "Oui"));
    ASSERT_TRUE(w.Commit());
  }
  const CLocaleStart start;
  ASSERT_FALSE(Chaine("Oui").ToBool());  // what the process's locale alone gives
  m_run->Session([&](Driver& user) {
    SansFond(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    {
      CRegisterSettings settings;
      ASSERT_TRUE(settings.Open(Chaine(Reglages().c_str())));
      EXPECT_EQ(settings.GetImpressionCheque(), 1);
      EXPECT_TRUE(settings.GetMonnaieTR());
    }
    user.Click(user.Button(frame, u"Quitter"_qs));
    user.Modal([&] { user.Menu({u"Fichier"_qs, u"Préférences..."_qs}); }, [&](QWidget* sheet) {
      auto* arbre = sheet->findChild<QTreeWidget*>();
      ASSERT_NE(arbre, nullptr);
      const QList<QTreeWidgetItem*> items = arbre->findItems(u"Règlements"_qs, Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(items.size(), 1);
      arbre->scrollToItem(items.front());
      QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(items.front()).center());
      QStringList tiroirs;
      for (int id : CCaissePrefRegl::kTiroirs) {
        auto* liste = user.Find<QComboBox>(sheet, id);
        ASSERT_NE(liste, nullptr) << id;
        tiroirs << liste->currentText();
      }
      EXPECT_EQ(tiroirs, (QStringList{u"Oui"_qs, u"Non"_qs, u"Oui"_qs, u"Non"_qs, u"Non"_qs, u"Non"_qs}));
      // Ticked as the file says: change is given on meal and holiday vouchers.
      EXPECT_TRUE(user.Find<QCheckBox>(sheet, CCaissePrefRegl::IDC_MONNAIE)->isChecked());
      // The dossier's voucher validity the demonstration leaves at 0 is asked about.
      user.Message([&] { user.Click(user.Button(sheet, u"OK"_qs)); }, QMessageBox::Yes);
    });
  });
  const std::string reglages = Lire(Reglages());
  for (const char* ligne : {"\nEspeces=Oui", "\nCB=Oui", "\nMonnaieTR=Oui", "\nCheques=Non", "\nImpression cheque=Oui"})
    EXPECT_NE(reglages.find(ligne), std::string::npos) << ligne << " not in:\n" << reglages;
}

}  // namespace tessary_first_run_test
