// The article record window's complement page and its bar-code dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <string>

#include "data/GDataTable.h"
#include "dict/Unite.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtComplement.h"
#include "management/recordviews/CArtComptes.h"
#include "management/recordviews/CArtInfos.h"
#include "management/referenceviews/CConversionUnitePoids.h"
#include "management/referenceviews/RecordPageControls.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include <QComboBox>
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/GEditCombo.h"
#include <QRadioButton>
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace article_complement_test {

namespace {

// `debut` (12 digits) with its EAN-13 check digit.
std::string Ean13(const std::string& debut) {
  for (char c = '0'; c <= '9'; ++c)
    if (CArticle::IsEAN13Valide(Chaine((debut + c).c_str()))) return debut + c;
  return debut;
}

using ArticleComplement = ArticleView;

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(std::string(reinterpret_cast<const char*>(record + offset),
                            strnlen(reinterpret_cast<const char*>(record + offset), width)).c_str());
}

bool Heard(const EMessageRecorder& recorder, unsigned id) {
  Chaine text;
  text.LoadString(id);
  for (const ERecordedMessage& message : recorder.Messages())
    if (message.content == text || message.instruction == text) return true;
  return false;
}

TEST_F(ArticleComplement, TheDialogDecodesAPriceLabelAndReturnDoesNotCloseIt) {
  uint8_t article[CArticleFiche::kTailleRecord] = {};
  CScanBarCode dialog(article);
  bool open = false;
  OnNextModal([&](QWidget* modal) {
    auto* scan = static_cast<CScanBarCode*>(modal);
    // Twelve digits are no label.
    QTest::keyClicks(scan->GetEdit(), "201234501250");
    EXPECT_EQ(scan->GetKind(), 0);
    EXPECT_FALSE(scan->GetValeur(CScanBarCode::IDC_PRIX)->isVisibleTo(scan));
    scan->GetEdit()->setText(ToQString(Ean13("201234501250").c_str()));
    EXPECT_EQ(scan->GetKind(), 6);
    EXPECT_EQ(scan->GetValeur(CScanBarCode::IDC_PREFIXE)->text(), "20");
    EXPECT_EQ(scan->GetValeur(CScanBarCode::IDC_ARTICLE)->text(), "12345");
    EXPECT_EQ(scan->GetValeur(CScanBarCode::IDC_PRIX)->text(), ToQString("12.50 €"));
    EXPECT_FALSE(scan->GetValeur(CScanBarCode::IDC_POIDS)->isVisibleTo(scan));
    EXPECT_TRUE(scan->GetValeur(CScanBarCode::IDC_CLE)->isVisibleTo(scan));
    QTest::keyClick(scan->GetEdit(), Qt::Key_Return);
    QTest::keyClick(scan, Qt::Key_Enter);
    open = scan->isVisible();
    scan->done(QDialog::Rejected);
  });
  dialog.exec();
  EXPECT_TRUE(open);
  // Cancelled: the article is as it was.
  EXPECT_EQ(article[A::CodeSecondaire.offset], 0);
}

TEST_F(ArticleComplement, ANewArticleWithoutCodeTakesTheLabelsArticlePart) {
  CArticleView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  CArtComplement* page = view->GetComplementPage();
  view->GetSheet()->setCurrentWidget(page);
  OnNextModal([](QWidget* modal) {
    auto* scan = static_cast<CScanBarCode*>(modal);
    scan->GetEdit()->setText(ToQString(Ean13("201234501250").c_str()));
    static_cast<QDialog*>(modal)->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  page->GetScan()->click();
  uint8_t* r = view->GetBuffer();
  EXPECT_STREQ(reinterpret_cast<const char*>(r + A::CodeArt.offset), "12345");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + A::CodeSecondaire.offset), "12345");
  EXPECT_EQ(r[A::TypeCodeBarre.offset], 6);
  EXPECT_EQ(view->GetCodeEdit()->text(), "12345");
  EXPECT_EQ(page->GetType()->text(), ToQString("Article à poids fixe"));
  EXPECT_TRUE(view->IsModified());
}

TEST_F(ArticleComplement, ANonStockNewArticleAsksNoInitialQuantity) {
  CArticleView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  CArtComplement* page = view->GetComplementPage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_TRUE(view->GetQteInitialeEdit()->isVisibleTo(view));
  page->GetHorsStock()->click();
  EXPECT_EQ(view->GetBuffer()[A::HorsStock.offset], 1);
  EXPECT_FALSE(view->GetQteInitialeEdit()->isVisibleTo(view));
  EXPECT_EQ(view->GetSheet()->currentWidget(), page);
  page->GetHorsStock()->click();
  EXPECT_TRUE(view->GetQteInitialeEdit()->isVisibleTo(view));
}

// The twelve account fields edit the sales accounts, or the purchase ones.
TEST_F(ArticleComplement, TheAccountsPageSwitchesBetweenSalesAndPurchases) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComptes* page = view->GetComptesPage();
  view->GetSheet()->setCurrentWidget(page);
  uint8_t* r = view->GetBuffer();
  RecordPutText(r, A::ParamB2.offset, A::ParamB2.width, "707100");
  RecordPutText(r, A::ParamA2.offset, A::ParamA2.width, "607100");
  page->OnSetActive();
  EXPECT_EQ(page->GetCompte(1)->text(), "707100");
  EXPECT_EQ(page->GetCompte(1)->GetAccountKind(), 700);
  page->GetAchats()->click();
  EXPECT_EQ(page->GetCompte(1)->text(), "607100");
  EXPECT_EQ(page->GetCompte(1)->GetAccountKind(), 600);
}

// The save checks the accounts of the VAT rates in use and the four
// others; a refused one stops it on the accounts page.
TEST_F(ArticleComplement, TheSaveChecksTheAccountsOfTheRatesInUse) {
  for (int code = 2; code < 10; ++code) m_dossier.SetTauxTVA(code, 0);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  uint8_t* r = view->GetBuffer();
  RecordPutText(r, A::ParamB2.offset, A::ParamB2.width, "7X");
  RecordPutText(r, A::ParamA3.offset, A::ParamA3.width, "6Y");
  view->SetModified(true);
  m_dossier.App().ComptesVerifies().clear();
  m_dossier.App().SetCompteRefuse(Chaine("7X"));
  view->SaveFiche();
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetComptesPage());
  // VAT code 1 is in use (20 %), code 2 not: its account is not read.
  m_dossier.App().SetCompteRefuse(Chaine("6Y"));
  m_dossier.App().ComptesVerifies().clear();
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(m_dossier.App().ComptesVerifies().size(), 8u);
  m_dossier.App().SetCompteRefuse(Chaine());
}

// The nature, the flags and the bar codes' weight unit go into the
// record; time billing only while the article is out of stock.
TEST_F(ArticleComplement, TheNatureFlagsAndBarCodeUnitAreEditedAndTimeBillingFollowsTheStock) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComplement* page = view->GetComplementPage();
  view->GetSheet()->setCurrentWidget(page);
  uint8_t* r = view->GetBuffer();
  QComboBox* nature = page->GetNature()->Combo();
  const int sommeil = nature->findText(ToQString("En sommeil"));
  nature->setCurrentIndex(sommeil);
  emit nature->activated(sommeil);
  EXPECT_EQ(RecordGet<int16_t>(r, A::Statut.offset), 2);
  QCheckBox* temps = page->GetOptions()[0]->Box();
  EXPECT_FALSE(temps->isEnabled());
  const uint8_t achetable = r[A::Option1.offset];
  EXPECT_EQ(page->GetOptions()[1]->Box()->isChecked(), achetable != 0);
  page->GetOptions()[1]->Box()->click();
  EXPECT_EQ(r[A::Option1.offset], achetable ? 0 : 1);
  page->GetHorsStock()->click();
  ASSERT_TRUE(temps->isEnabled());
  temps->click();
  EXPECT_EQ(r[A::bOptionHorsStock.offset], 1);
  // Back in stock: time billing cleared and disabled.
  page->GetHorsStock()->click();
  EXPECT_EQ(r[A::bOptionHorsStock.offset], 0);
  EXPECT_FALSE(temps->isChecked());
  EXPECT_FALSE(temps->isEnabled());
  page->GetUniteCodeBarre()->Buttons()[1]->click();
  EXPECT_EQ(r[A::bQteEnGrammes.offset], 1);
  EXPECT_TRUE(view->IsModified());
}

// The sale unit, packaging, gross weight and volume, edited and saved
// beside the discount grid; the register only shows them.
TEST_F(ArticleComplement, TheSaleUnitAndMeasuresAreSavedAndTheRegisterOnlyShowsThem) {
  GDataTable unites(static_cast<int>(dict::Unite::kTableId));
  unites.InitBuffer();
  auto* u = static_cast<uint8_t*>(unites.GetBuffer());
  RecordPutText(u, dict::Unite::CodeUnite.offset, dict::Unite::CodeUnite.width, "KG");
  RecordPutText(u, dict::Unite::NomUnite.offset, dict::Unite::NomUnite.width, "Kilogramme");
  const long unite = unites.Insert();
  ASSERT_GE(unite, 0);
  {
    CArticle articles;
    ASSERT_EQ(articles.RePos(m_position, true), m_position);
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), A::CodeOption1.offset, 5, "REM1");
    ASSERT_GE(articles.Update(m_position), 0);
  }
  const auto champ = [](CArtComplement* page, int id) {
    return page->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
  };
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComplement* page = view->GetComplementPage();
  view->GetSheet()->setCurrentWidget(page);
  auto* vente = dynamic_cast<GEditCombo*>(champ(page, CArtComplement::IDC_UNITE_VENTE));
  ASSERT_NE(vente, nullptr);
  ASSERT_NE(vente->GetData(), nullptr);
  EXPECT_EQ(vente->GetData()->GetRubric()->GetAccelerator(), dict::Unite::kTableId);
  vente->SetData(unite);
  const struct {
    int id;
    const char* texte;
    const DFieldLayout& field;
    float value;
  } mesures[] = {{CArtComplement::IDC_CONDITIONNEMENT, "6", A::Conditionnement, 6},
                 {CArtComplement::IDC_POIDS_BRUT, "14", A::PoidsBrut, 14},
                 {CArtComplement::IDC_VOLUME, "3", A::Volume, 3}};
  for (const auto& m : mesures) {
    QLineEdit* edit = champ(page, m.id);
    ASSERT_NE(edit, nullptr) << m.id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, m.texte);
  }
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(Texte(r, A::UniteVente.offset, A::UniteVente.width), Chaine("KG"));
  EXPECT_EQ(Texte(r, A::CodeOption1.offset, 5), Chaine("REM1"));
  EXPECT_TRUE(view->IsModified());
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  {
    CArticle stored;
    ASSERT_EQ(stored.RePos(m_position, true), m_position);
    const auto* s = static_cast<const uint8_t*>(stored.GetBuffer());
    EXPECT_EQ(Texte(s, A::UniteVente.offset, A::UniteVente.width), Chaine("KG"));
    EXPECT_EQ(Texte(s, A::CodeOption1.offset, 5), Chaine("REM1"));
    for (const auto& m : mesures) EXPECT_FLOAT_EQ(RecordGet<float>(s, m.field.offset), m.value) << m.id;
  }
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_dossier.App().SetFrontOffice(true);
  CArticleView* caisse = Open(m_position);
  ASSERT_NE(caisse, nullptr);
  CArtComplement* lecture = caisse->GetComplementPage();
  caisse->GetSheet()->setCurrentWidget(lecture);
  for (int id : {int(CArtComplement::IDC_UNITE_VENTE), int(CArtComplement::IDC_CONDITIONNEMENT),
                 int(CArtComplement::IDC_POIDS_BRUT), int(CArtComplement::IDC_VOLUME)}) {
    QLineEdit* edit = champ(lecture, id);
    ASSERT_NE(edit, nullptr) << id;
    EXPECT_FALSE(edit->isEnabled()) << id;
  }
  EXPECT_EQ(champ(lecture, CArtComplement::IDC_UNITE_VENTE)->text(), "KG");
  EXPECT_EQ(champ(lecture, CArtComplement::IDC_POIDS_BRUT)->text().toDouble(), 14);
  m_dossier.App().SetFrontOffice(false);
}

TEST_F(ArticleComplement, AnArticleExcludedFromLoyaltyHasNoPointsToEdit) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtVignette* page = view->GetVignettePage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_TRUE(page->GetPoints()->isEnabled());
  page->GetExclure()->Box()->click();
  EXPECT_EQ(view->GetBuffer()[A::OptionFamille1.offset], 1);
  EXPECT_FALSE(page->GetPoints()->isEnabled());
  EXPECT_TRUE(view->IsModified());
}

// A new bar-code weight unit is saved under the exclusive use of the
// database, which is given back on every path; once saved, the converted
// prices are prepared (the user asked first, the unit being the gram
// before) while the database is still held.
TEST_F(ArticleComplement, AWeightUnitChangeIsSavedUnderTheExclusiveUseAndConvertsThePrices) {
  std::vector<bool> calls;
  bool granted = false;
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->SetExclusif([&](bool on) {
    calls.push_back(on);
    return on ? granted : true;
  });
  std::vector<std::pair<long, bool>> shown;
  CConversionUnitePoids::SetFenetre([&](std::unique_ptr<CPreparationMAJTarifs> preparation) {
    shown.emplace_back(preparation->NbPropositions, !calls.empty() && calls.back());
  });
  CArtComplement* page = view->GetComplementPage();
  view->GetSheet()->setCurrentWidget(page);
  page->GetUniteCodeBarre()->Buttons()[1]->click();
  // Refused: nothing saved, no message of the window's own.
  EMessageRecorder recorder;
  view->SaveFiche();
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(recorder.Messages().empty());
  {
    CArticle stored;
    ASSERT_EQ(stored.RePos(m_position, true), m_position);
    EXPECT_EQ(static_cast<const uint8_t*>(stored.GetBuffer())[A::bQteEnGrammes.offset], 0);
  }
  granted = true;
  calls.clear();
  recorder.QueueAnswer(EAppServices::kIdYes);
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(Heard(recorder, 4522));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::pair<long, bool>{1, true}));
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  // Saved again without a unit change: nothing asked.
  calls.clear();
  RecordPutText(view->GetBuffer(), A::Designation.offset, A::Designation.width, "Noix");
  view->SetModified(true);
  view->SaveFiche();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(shown.size(), 1u);
  CConversionUnitePoids::SetFenetre(nullptr);
}

}  // namespace

}  // namespace article_complement_test
