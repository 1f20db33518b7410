// The customer import on a real X server: each page fits the screen and
// shows its texts whole; a person walks it with clicks and keys: the file
// typed, Next, the copy box ticked on the options page, the columns
// checked, "Importer", Finish; the customers are written with their
// address blocks. The quoting product's files: the folder typed, "OK",
// the summary, "Fermer". The axis dialog of the range import, cancelled by a
// click, imports nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWizard>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "data/GDataTable.h"
#include "framework/wistral/EWistral.h"
#include "management/maintenance/import/CImportDevisDlg.h"
#include "management/maintenance/import/ImportClient.h"
#include "management/maintenance/import/ImportGammes.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"

namespace import_parties_screen_test {
namespace {

void ImportPartiesScreenMeasure(QWidget* window) {
  e2e::Settle();
  accounting_screen::MeasureAtScreen(window);
}

class ImportPartiesAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    if (m_app) Dossier::TearDown();
  }
  QString size;
};

TEST_F(ImportPartiesAtScreen, CustomersAreImportedByClicksAndKeys) {
  const std::string path = m_root + "/clients.csv";
  std::ofstream(path, std::ios::binary) << "Code;Nom;Adresse facturation;3\xC3\xA8me ligne d'adresse de facturation\r\n"
                                           "E1;Durand;12 av. B;Lot 4\r\n";
  accounting_screen::WhenShown<ImportClient>(size, [&](ImportClient& w) {
    QLineEdit* file = w.GetPathEdit();
    ASSERT_TRUE(e2e::ClickAt(file));
    e2e::TypeKeys(QString::fromStdString(path));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::NextButton)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.currentId() == ImportWizard::FormatPage; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::NextButton)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.currentId() == ImportWizard::FirstUserPage; }, 3000));
    auto* page = dynamic_cast<PImpClient*>(w.currentPage());
    ASSERT_TRUE(page);
    ImportPartiesScreenMeasure(&w);
    ASSERT_TRUE(e2e::ClickAt(page->GetBox(0)));
    ASSERT_TRUE(e2e::WaitFor([&] { return page->GetBox(0)->isChecked(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::NextButton)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.currentId() == ImportWizard::ReconciliationPage; }, 3000));
    ImportPartiesScreenMeasure(&w);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CommitButton)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.currentId() == ImportWizard::ResultPage; }, 5000));
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::FinishButton)));
  });
  EWistral::SetCurrentUser("IMPORT", {20044});
  m_app->ExecuteCommand(20044);
  GDataTable clients(CClient::kTableId);
  char key[CClient::kCodeSize] = "E1";
  ASSERT_GE(clients.GetEqual(0, key, sizeof key), 0);
  const auto* r = static_cast<const char*>(clients.GetBuffer());
  EXPECT_STREQ(r + CClient::kAdrFacturation, "12 av. B\r\nLot 4");
  EXPECT_STREQ(r + CClient::kAdrLivraison, "12 av. B\r\nLot 4");
}

TEST_F(ImportPartiesAtScreen, TheAxisDialogCancelledImportsNothing) {
  if (EDataTable* societe = m_app->GetSociete())
    RecordPut<int16_t>(static_cast<uint8_t*>(societe->GetBuffer()), CSociete::kNbGammes, 1);
  bool seen = false;
  accounting_screen::WhenShown<CImportGammes>(size, [&](CImportGammes& d) {
    seen = true;
    EXPECT_TRUE(d.GetGamme(1)->isVisible());
    EXPECT_FALSE(d.GetGamme(2)->isVisible());
    auto* cancel = d.findChild<QPushButton*>();
    QPushButton* annuler = nullptr;
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Annuler")) annuler = b;
    ASSERT_TRUE(cancel && annuler);
    ASSERT_TRUE(e2e::ClickAt(annuler));
  });
  EWistral::SetCurrentUser("IMPORT", {20422});
  m_app->ExecuteCommand(20422);
  EXPECT_TRUE(seen);
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ImportPartiesAtScreen, TheQuotingFilesAreImportedByClicksAndKeys) {
  const std::string dossier = m_root + "/devis";
  std::filesystem::create_directories(dossier);
  std::ofstream(dossier + "/DevisTralon-unite.csv", std::ios::binary) << "CodeUnite;NomUnite\r\nKG;Kilogramme\r\n";
  std::ofstream(dossier + "/notes.txt") << "garder\n";
  bool seen = false;
  accounting_screen::WhenShown<CImportDevisDlg>(size, [&](CImportDevisDlg& d) {
    seen = true;
    ImportPartiesScreenMeasure(&d);
    ASSERT_TRUE(e2e::ClickAt(d.GetChemin()));
    e2e::TypeKeys(QString::fromStdString(dossier));
    EXPECT_TRUE(d.GetSupprimer()->isChecked());
    ASSERT_TRUE(e2e::ClickAt(d.GetOk()));
    ASSERT_TRUE(e2e::WaitFor([&] { return d.GetResume()->isVisible(); }, 5000));
    ImportPartiesScreenMeasure(&d);
    ASSERT_EQ(d.GetResume()->count(), 1);
    EXPECT_EQ(d.GetResume()->item(0)->text(), QStringLiteral("Fichier unite : 1 enregistrements créés."));
    EXPECT_FALSE(d.GetOk()->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(d.GetFermer()));
  });
  EWistral::SetCurrentUser("IMPORT", {20384});
  m_app->ExecuteCommand(20384);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(std::filesystem::exists(dossier + "/DevisTralon-unite.csv"));
  EXPECT_TRUE(std::filesystem::exists(dossier + "/notes.txt"));
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

}  // namespace
}  // namespace import_parties_screen_test
