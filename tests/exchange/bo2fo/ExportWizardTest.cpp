// The register export wizard offscreen: when Next and Finish may be used,
// where each page leads, what the pages hand the export and keep for the
// next run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>
#include <filesystem>

#include "data/GDataTable.h"
#include "dict/IDCaisse.h"
#include "exchange/ui/CWizExportBO2FO.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace export_wizard_test {

namespace fs = std::filesystem;

// A control of the page on show: pages reuse their numbers.
template <class W>
W* Control(CWizPropertySheet* sheet, int id) {
  return sheet->GetActivePage()->findChild<W*>(QString("ctl%1").arg(id));
}

class ExportWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ERegKey("BO2FO").Delete("Name");
    ERegKey("BO2FO").Delete("Adress");
    ERegKey("BO2FO").Delete("LastExportXML");
  }
  void Caisse(int id, const char* numero, bool listee) {
    GDataTable caisses(dict::IDCaisse::kTableId);
    caisses.InitBuffer();
    auto* r = static_cast<uint8_t*>(caisses.GetBuffer());
    r[dict::IDCaisse::IDCaisse.offset] = static_cast<uint8_t>(id);
    std::snprintf(reinterpret_cast<char*>(r + dict::IDCaisse::Nom.offset), 20, "Caisse %s", numero);
    std::strcpy(reinterpret_cast<char*>(r + dict::IDCaisse::NumCaisse.offset), numero);
    r[dict::IDCaisse::Active.offset] = listee ? 1 : 0;
    ASSERT_GE(caisses.Insert(), 0);
  }
  static unsigned Page(CWizExportBO2FO& w) { return w.GetActivePage()->GetTemplateId(); }
  static bool NextOn(CWizExportBO2FO& w) { return (w.GetWizardButtons() & CWizPropertySheet::kNext) != 0; }
  static void Tick(CWizExportBO2FO& w, int id) { Control<QCheckBox>(&w, id)->click(); }

  CatalogueDossier m_dossier;
};

TEST_F(ExportWizard, NextNeedsARegisterAndASectionTheForceFlagIsNone) {
  Caisse(1, "001", false);
  {
    CWizExportBO2FO w(nullptr);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE)->count(), 0) << "a register not listed";
    Tick(w, CWizExportBO2FO1::IDC_CLIENTS);
    EXPECT_FALSE(NextOn(w));
    EXPECT_FALSE(w.PressNext());
    EXPECT_EQ(Page(w), 4681u);
  }
  Caisse(2, "002", true);
  CWizExportBO2FO w(nullptr);
  w.show();
  QApplication::processEvents();
  auto* combo = Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE);
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->currentIndex(), -1) << "none chosen";
  combo->setCurrentIndex(0);
  EXPECT_FALSE(NextOn(w));
  Tick(w, CWizExportBO2FO1::IDC_FORCER);
  EXPECT_FALSE(NextOn(w)) << "the force flag alone";
  Tick(w, CWizExportBO2FO1::IDC_COMMERCIAUX);
  EXPECT_TRUE(NextOn(w));
  // Neither customers nor articles: straight to the delivery, and back.
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4688u);
  EXPECT_EQ(w.Choix().caisse, Chaine("002"));
  EXPECT_TRUE(w.Choix().forcer && w.Choix().commerciaux && !w.Choix().clients);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4681u);
}

TEST_F(ExportWizard, UntickingArticlesDisablesTheGridResetAndNoResetIsAsked) {
  Caisse(1, "001", true);
  CWizExportBO2FO w(nullptr);
  w.show();
  QApplication::processEvents();
  Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE)->setCurrentIndex(0);
  auto* reset = Control<QCheckBox>(&w, CWizExportBO2FO1::IDC_RAZ_TARIFS);
  EXPECT_FALSE(reset->isEnabled());
  Tick(w, CWizExportBO2FO1::IDC_CLIENTS);
  Tick(w, CWizExportBO2FO1::IDC_ARTICLES);
  ASSERT_TRUE(reset->isEnabled());
  reset->click();
  Tick(w, CWizExportBO2FO1::IDC_ARTICLES);
  EXPECT_FALSE(reset->isEnabled());
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4682u);
  EXPECT_FALSE(w.Choix().resetTarifs);
  // All customers and no articles: to the delivery, then by file.
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4688u);
  Control<QRadioButton>(&w, CWizExportBO2FO8::IDC_FICHIER)->click();
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4691u);
}

TEST_F(ExportWizard, RangesLeadThroughTheirPagesAndBackAgain) {
  Caisse(1, "001", true);
  CWizExportBO2FO w(nullptr);
  w.show();
  QApplication::processEvents();
  Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE)->setCurrentIndex(0);
  Tick(w, CWizExportBO2FO1::IDC_CLIENTS);
  Tick(w, CWizExportBO2FO1::IDC_ARTICLES);
  ASSERT_TRUE(w.PressNext());
  // A selection without a kind of range: Back only.
  Control<QRadioButton>(&w, CWizExportBO2FOPortee::IDC_SELECTION)->click();
  EXPECT_FALSE(NextOn(w));
  Tick(w, CWizExportBO2FO2::IDC_FAMILLES);
  EXPECT_TRUE(NextOn(w));
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4684u) << "a family range alone";
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4685u);
  Control<QRadioButton>(&w, CWizExportBO2FOPortee::IDC_SELECTION)->click();
  Tick(w, CWizExportBO2FO5::IDC_CODES);
  auto* razPromos = Control<QCheckBox>(&w, CWizExportBO2FO5::IDC_RAZ_PROMOS);
  EXPECT_FALSE(razPromos->isEnabled());
  Tick(w, CWizExportBO2FO5::IDC_PROMOS);
  EXPECT_TRUE(razPromos->isEnabled());
  razPromos->click();
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4686u);
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4688u);
  const SExportBO2FOChoix& choix = w.Choix();
  EXPECT_TRUE(choix.plageFamillesClients && !choix.plageClients && choix.plageArticles && !choix.plageFamillesArticles);
  EXPECT_TRUE(choix.promotions && choix.resetPromotions);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4686u);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4685u);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4684u);
}

TEST_F(ExportWizard, FinishOnTheFilePageNeedsAValidNameAndKeepsIt) {
  Caisse(1, "001", true);
  CWizExportBO2FO w(nullptr);
  w.show();
  QApplication::processEvents();
  Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE)->setCurrentIndex(0);
  Tick(w, CWizExportBO2FO1::IDC_BANQUES);
  ASSERT_TRUE(w.PressNext());
  Control<QRadioButton>(&w, CWizExportBO2FO8::IDC_FICHIER)->click();
  ASSERT_TRUE(w.PressNext());
  ASSERT_EQ(Page(w), 4691u);
  auto* edit = Control<EFileNameEdit>(&w, CWizExportBO2FO10::IDC_FICHIER)->GetEdit();
  const fs::path folder = fs::path(m_dossier.Folder());
  for (const std::string& bad : {std::string(), (folder / "absent" / "x.b2f").string(), folder.string()}) {
    edit->setText(QString::fromStdString(bad));
    EXPECT_FALSE(w.PressFinish()) << bad;
    EXPECT_FALSE(w.IsFinished());
    EXPECT_TRUE(w.isVisible());
  }
  // An existing file is replaced only once the user said so.
  const std::string existing = (folder / "caisse.b2f").string();
  std::FILE* f = std::fopen(existing.c_str(), "w");
  std::fclose(f);
  edit->setText(QString::fromStdString(existing));
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(w.PressFinish());
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(w.PressFinish());
  EXPECT_TRUE(w.IsFinished());
  EXPECT_FALSE(w.Choix().parMessage);
  EXPECT_EQ(w.Choix().fichier, Chaine(existing.c_str()));
  EXPECT_EQ(ERegValue(ERegKey("BO2FO"), "LastExportXML").Get(Chaine()), Chaine(existing.c_str()));
}

TEST_F(ExportWizard, TheRecipientIsProposedAgainAtTheNextRun) {
  Caisse(1, "001", true);
  auto toRecipient = [](CWizExportBO2FO& w) {
    w.show();
    QApplication::processEvents();
    Control<QComboBox>(&w, CWizExportBO2FO1::IDC_CAISSE)->setCurrentIndex(0);
    Control<QCheckBox>(&w, CWizExportBO2FO1::IDC_FIDELITES)->click();
    ASSERT_TRUE(w.PressNext());
    ASSERT_TRUE(w.Choix().parMessage) << "by message unless told";
    ASSERT_TRUE(w.PressNext());
    ASSERT_EQ(Page(w), 4690u);
  };
  {
    CWizExportBO2FO w(nullptr);
    ASSERT_NO_FATAL_FAILURE(toRecipient(w));
    auto* nom = Control<QLineEdit>(&w, CWizExportBO2FO9::IDC_NOM);
    auto* adresse = Control<QLineEdit>(&w, CWizExportBO2FO9::IDC_ADRESSE);
    EXPECT_TRUE(nom->text().isEmpty());
    nom->setText(u"Boutique du port"_qs);
    adresse->setText(u"pas une adresse"_qs);
    EXPECT_FALSE(w.PressFinish());
    adresse->setText(u"caisse@port.example.org"_qs);
    ASSERT_TRUE(w.PressFinish());
    EXPECT_EQ(w.Choix().message.Recipient().GetAddress(), Chaine("caisse@port.example.org"));
    EXPECT_EQ(w.Choix().message.Recipient().GetName(), Chaine("Boutique du port"));
  }
  CWizExportBO2FO w(nullptr);
  ASSERT_NO_FATAL_FAILURE(toRecipient(w));
  EXPECT_EQ(Control<QLineEdit>(&w, CWizExportBO2FO9::IDC_NOM)->text(), u"Boutique du port"_qs);
  EXPECT_EQ(Control<QLineEdit>(&w, CWizExportBO2FO9::IDC_ADRESSE)->text(), u"caisse@port.example.org"_qs);
}

}  // namespace export_wizard_test
