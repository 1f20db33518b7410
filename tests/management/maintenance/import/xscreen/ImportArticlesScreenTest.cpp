// The article import on a real X server: each page fits the screen and
// shows its texts whole; a person walks it with clicks and keys: the path
// typed, Next, the price update ticked and the tariff chosen, Back to a
// creation import, Next, "Importer", Finish; the articles are written and
// the event logged. The supplier catalogue's page keeps what the clicks
// chose in the format's text when it is left backwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWizard>
#include <fstream>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportArticle.h"
#include "management/maintenance/import/PImpCatalogueFournisseur.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"

namespace import_articles_screen_test {
namespace {

void ImpScreenMeasure(QWidget* window) {
  e2e::Settle();
  accounting_screen::MeasureAtScreen(window);
}

// A check box or a radio button clicked on its box, as a person does (the
// button may be wider than its text).
bool ImpScreenTick(QAbstractButton* button) { return e2e::ClickAt(button, QPoint(8, button->height() / 2)); }

class ImportAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
  void TearDown() override {
    if (m_app) Dossier::TearDown();
  }
  std::string File(const char* name, const char* text) {
    const std::string path = m_root + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Clicks the wizard's button and waits for the page `id`.
  static bool ClickTo(QWizard& w, QWizard::WizardButton button, int id) {
    return e2e::ClickAt(w.button(button)) && e2e::WaitFor([&] { return w.currentId() == id; }, 5000);
  }
  QString size;
};

TEST_F(ImportAtScreen, ArticlesAreImportedAfterAPriceUpdateWasUndoneByClicksAndKeys) {
  const std::string path = File("articles.csv", "CodeArt;Designation;PxVenteHT0;PxAchat\r\nS1;Vis;2;1\r\nS2;Clou;3;1\r\n");
  accounting_screen::WhenShown<ImportArticle>(size, [&](ImportArticle& w) {
    ASSERT_TRUE(e2e::ClickAt(w.GetPathEdit()));
    e2e::TypeKeys(QString::fromStdString(path));
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, ImportWizard::FormatPage));
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, w.GetPage1Id()));
    ImpScreenMeasure(&w);
    PImpArticle* page1 = w.GetPage1();
    ASSERT_TRUE(ImpScreenTick(page1->GetMajTarifs()));
    ASSERT_TRUE(e2e::WaitFor([&] { return page1->GetTarif()->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(page1->GetTarif()));
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
    ASSERT_TRUE(e2e::WaitFor([&] { return page1->GetTarif()->currentIndex() == 1; }, 3000));
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, w.GetPage2Id()));
    ImpScreenMeasure(&w);
    EXPECT_TRUE(w.GetPage2()->GetCoef()->isChecked());
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, ImportWizard::ReconciliationPage));
    EXPECT_EQ(w.GetOfferedFields().IndexOf(Chaine("PxAchat")), -1);
    ASSERT_TRUE(ClickTo(w, QWizard::BackButton, w.GetPage2Id()));
    ASSERT_TRUE(ClickTo(w, QWizard::BackButton, w.GetPage1Id()));
    ASSERT_TRUE(ImpScreenTick(page1->GetMajTarifs()));
    ASSERT_TRUE(e2e::WaitFor([&] { return !page1->GetTarif()->isEnabled(); }, 3000));
    // (The association page shows the file's own titles, here the
    // variables' names: measured by the import wizard's own screen test.)
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, ImportWizard::ReconciliationPage));
    EXPECT_GE(w.GetOfferedFields().IndexOf(Chaine("PxAchat")), 0);
    ASSERT_TRUE(ClickTo(w, QWizard::CommitButton, ImportWizard::ResultPage));
    ImpScreenMeasure(&w);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::FinishButton)));
  });
  m_app->ExecuteCommand(CTralonApp::ID_IMPORT_ARTICLES);
  CArticle articles;
  char key[dict::Article::CodeArt.width] = {'S', '2'};
  ASSERT_GE(articles.GetEqual(0, key, sizeof key), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), dict::Article::PxAchat.offset), 1);
  EXPECT_NE(dossier_fixture::EventKinds().find("ART;"), std::string::npos);
}

TEST_F(ImportAtScreen, TheCataloguePageKeepsTheClickedOptionsWhenLeftBackwards) {
  const std::string path = File("catalogue.csv", "CodeArticle;CodeFournisseur;PrixAchat\r\nS1;F1;1\r\n");
  QString kept;
  accounting_screen::WhenShown<ImportWizard>(size, [&](ImportWizard& w) {
    ASSERT_TRUE(e2e::ClickAt(w.GetPathEdit()));
    e2e::TypeKeys(QString::fromStdString(path));
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, ImportWizard::FormatPage));
    ASSERT_TRUE(ClickTo(w, QWizard::NextButton, ImportWizard::FirstUserPage));
    auto* page = dynamic_cast<PImpCatalogueFournisseur*>(w.currentPage());
    ASSERT_NE(page, nullptr);
    ImpScreenMeasure(&w);
    EXPECT_FALSE(page->GetCoefs()->isEnabled());
    ASSERT_TRUE(ImpScreenTick(page->GetRecopie()));
    ASSERT_TRUE(e2e::WaitFor([&] { return page->GetCoefs()->isEnabled() && page->GetAvertissement()->isVisible(); }, 3000));
    ImpScreenMeasure(&w);
    ASSERT_TRUE(ImpScreenTick(page->GetCoefs()));
    ASSERT_TRUE(e2e::WaitFor([&] { return !page->GetAvertissement()->isVisible(); }, 3000));
    ASSERT_TRUE(ClickTo(w, QWizard::BackButton, ImportWizard::FormatPage));
    kept = ToQString(w.GetFormatUserChaine());
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CancelButton)));
  });
  m_app->ExecuteCommand(CTralonApp::ID_IMPORT_CATALOGUE_FOURN);
  EXPECT_EQ(kept, QStringLiteral("1,0,1"));
}

}  // namespace
}  // namespace import_articles_screen_test
