// The register program started as a new user starts it, without
// arguments, on a workstation without devices: it makes the demonstration
// dossier and opens its sales screen with the pads filled, gives the
// workstation its virtual receipt printer, customer display and cash
// drawer, and a sale paid in cash leaves the receipt, the display's text
// and the drawer's kick in the files of the user's data folder. What the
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
#include "management/app/CTralonApp.h"
#include "programs/tessary/PosteVirtuel.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/e2e/register/TessaryRun.h"

namespace tessary_first_run_test {

namespace fs = std::filesystem;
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
    // The family pad shows the dossier's families; a touch on one shows
    // its articles on the article pad.
    for (const QString& famille : {u"Boulangerie"_qs, u"Épicerie"_qs, u"Boissons"_qs})
      EXPECT_NE(user.Button(frame, famille), nullptr) << famille.toStdString();
    user.Click(user.Button(frame, u"Boulangerie"_qs));
    user.Click(user.Button(frame, u"Baguette tradition"_qs));
    user.Click(user.Button(frame, u"Croissant au beurre"_qs));
    QAbstractItemView* grille = frame->GetReportArticles();
    ASSERT_EQ(user.Rows(grille).size(), 2u);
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

}  // namespace tessary_first_run_test
