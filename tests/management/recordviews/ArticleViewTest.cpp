// The article record window offscreen, opened through the record-window
// template on a test dossier: its pages, the prices grid computing on
// showing and refusing a margin rate above 100, the landed-cost and
// formula pages working in the window's record.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "tests/fixtures/FrenchFormats.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/EcoMobilier.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtComposants.h"
#include "management/recordviews/CArtFormuleCalcul.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CChampPerso.h"
#include "management/recordviews/CMessageCalculTarif.h"
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "tests/management/recordviews/ChampsPersoFixture.h"
#include <QRadioButton>
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/EPropertySheet.h"

namespace article_view_test {

namespace {

namespace A = dict::Article;

TEST_F(ArticleView, AStoredArticleShowsItsPricesComputedFromTheCoefficient) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPagesShown(),
            (std::vector<int>{CArticleFiche::pageTarifs, CArticleFiche::pageComplement,
                              CArticleFiche::pageStatistiques, CArticleFiche::pageDivers,
                              CArticleFiche::pageComposants, CArticleFiche::pageInfos, CArticleFiche::pageDescription, CArticleFiche::pageNouveauxTarifs,
                              CArticleFiche::pageFournisseurs, CArticleFiche::pageChampsPerso, CArticleFiche::pageWeb,
                              CArticleFiche::pageFormule,
                              CArticleFiche::pageComptes, CArticleFiche::pageVignette,
                              CArticleFiche::pageLies}));
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetTarifsPage());
  EXPECT_FALSE(view->IsModified());
  CArtTarifs* page = view->GetTarifsPage();
  EXPECT_EQ(page->GetGrid().GetCellText(0, 1), Chaine("20.00"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 2), Chaine("24.00"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 3), Chaine("10.00"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 4), Chaine("50.00"));
  EXPECT_EQ(page->GetRevient()->text(), "10.00");
}

TEST_F(ArticleView, TheGridRefusesAMarginRateAbove100AndKeepsTheCost) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  EMessageRecorder recorder;
  TypeInCell(page->GetGrid(), 0, CArtTarifsCalc::colPourcMarge, "100.01");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Le pourcentage de marge doit être inférieur ou égal à 100.00")));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 4), Chaine("50.00"));
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxRevient.offset), 10);

  TypeInCell(page->GetGrid(), 0, CArtTarifsCalc::colPourcMarge, "100");
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxRevient.offset), 0);
  EXPECT_TRUE(view->IsModified());
}

// A price typed and left in its cell while another page is shown is the
// article's: the page takes it as it goes.
TEST_F(ArticleView, APriceLeftInItsCellIsTakenWhenAnotherPageIsShown) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->window()->show();
  CArtTarifs* page = view->GetTarifsPage();
  EGrid& grid = page->GetGrid();
  ASSERT_TRUE(grid.SetFocus(0, CArtTarifsCalc::colHT));
  ASSERT_TRUE(grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "25");
  view->GetSheet()->setCurrentIndex(view->GetSheet()->currentIndex() + 1);
  QApplication::processEvents();
  EXPECT_NE(view->GetSheet()->currentWidget(), page);
  EXPECT_FALSE(grid.IsCellInEdition());
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxVenteHT0.offset), 25);
  EXPECT_TRUE(view->IsModified());
}

// The VAT code and the rounding method of a tariff are chosen from their
// lists; the tariff follows the VAT rate chosen.
TEST_F(ArticleView, TheVATAndRoundingColumnsAreChosenFromTheirLists) {
  m_dossier.SetTauxTVA(2, 5.5);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EGrid& grid = view->GetTarifsPage()->GetGrid();
  ASSERT_TRUE(grid.SetFocus(0, CArtTarifsCalc::colTVA));
  ASSERT_TRUE(grid.EditCurrent());
  auto* tva = qobject_cast<QComboBox*>(grid.GetEditor());
  ASSERT_NE(tva, nullptr);
  EXPECT_EQ(tva->itemData(tva->currentIndex()).toInt(), 1);
  const int taux2 = tva->findData(2);
  ASSERT_GE(taux2, 0);
  const QString tauxAffiche = tva->itemText(taux2).trimmed();
  tva->setCurrentIndex(taux2);
  emit tva->activated(taux2);
  grid.SaveCurrent(true);
  EXPECT_EQ(view->GetBuffer()[A::CodeTVA0.offset], 2);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxVenteTTC0.offset), 21.1);
  EXPECT_TRUE(view->IsModified());

  ASSERT_TRUE(grid.SetFocus(0, CArtTarifsCalc::colMethode));
  ASSERT_TRUE(grid.EditCurrent());
  auto* methode = qobject_cast<QComboBox*>(grid.GetEditor());
  ASSERT_NE(methode, nullptr);
  EXPECT_EQ(methode->count(), 13);
  const int plusProche = methode->findData(8);
  ASSERT_GE(plusProche, 0);
  const QString methodeAffichee = methode->itemText(plusProche).trimmed();
  methode->setCurrentIndex(plusProche);
  emit methode->activated(plusProche);
  grid.SaveCurrent(true);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), A::MethodeArrondi0.offset), 8);
  // Left, the cells show the rate and the method as their lists name them,
  // not their codes.
  const auto cell = [&grid](uint32_t column) {
    for (int place = 0; place < grid.GetNbCols(); ++place) {
      uint32_t field = 0, flags = 0;
      int w = 0;
      if (grid.GetColumnInfo(place, field, w, flags) && field == column) return ToQString(grid.GetCellText(0, place));
    }
    return QString();
  };
  EXPECT_EQ(cell(CArtTarifsCalc::colTVA), tauxAffiche);
  EXPECT_EQ(cell(CArtTarifsCalc::colMethode), methodeAffichee);
  // The cost price shows the dossier's decimal comma, as the prices do.
  const FrenchFormats french;
  view->GetTarifsPage()->RefreshPrices();
  auto* revient = view->GetTarifsPage()->findChild<QLabel*>(u"ctl27139"_qs);
  ASSERT_NE(revient, nullptr);
  EXPECT_FALSE(revient->text().contains(u'.')) << revient->text().toStdString();
  EXPECT_TRUE(revient->text().contains(u',')) << revient->text().toStdString();
  // The pending prices show the method without editing it.
  EGrid& nouveaux = view->GetNouveauxTarifsPage()->GetGrid();
  view->GetSheet()->setCurrentWidget(view->GetNouveauxTarifsPage());
  ASSERT_TRUE(nouveaux.SetFocus(0, CArtTarifsCalc::colMethode));
  EXPECT_FALSE(nouveaux.EditCurrent());
}

// The prices grid keeps its column widths from one window to the next;
// the pending prices' and the components' grids only once shown.
TEST_F(ArticleView, TheGridsKeepTheirLayoutsOnceShown) {
  auto width = [](EGrid& grid, uint32_t column) {
    for (int place = 0; place < grid.GetNbCols(); ++place) {
      uint32_t field = 0, flags = 0;
      int w = 0;
      if (grid.GetColumnInfo(place, field, w, flags) && field == column) return w;
    }
    return -1;
  };
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  // By default 90 wide, or as wide as its heading asks.
  EXPECT_EQ(width(view->GetTarifsPage()->GetGrid(), CArtTarifsCalc::colHT),
            std::max(90, view->GetTarifsPage()->GetGridWnd()->horizontalHeader()->sectionSizeHint(1)));
  EXPECT_GT(width(view->GetTarifsPage()->GetGrid(), CArtTarifsCalc::colHT), 90);
  view->GetTarifsPage()->GetGridWnd()->horizontalHeader()->resizeSection(1, 140);
  view->GetNouveauxTarifsPage()->GetGridWnd()->horizontalHeader()->resizeSection(1, 150);
  view->GetComposantsPage()->GetGridWnd()->horizontalHeader()->resizeSection(0, 160);
  TearDown();
  EXPECT_EQ(GLayoutSettings(Chaine("Grilles/Article/Tarifs")).GetColumnCount(), 7);
  EXPECT_EQ(GLayoutSettings(Chaine("Grilles/Article/Nouveaux Tarifs")).GetColumnCount(), 0);
  EXPECT_EQ(GLayoutSettings(Chaine("Grilles/Composants")).GetColumnCount(), 0);

  view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(width(view->GetTarifsPage()->GetGrid(), CArtTarifsCalc::colHT), 140);
  EXPECT_EQ(view->GetTarifsPage()->GetGrid().GetNbCols(), 7);
  view->GetSheet()->setCurrentWidget(view->GetNouveauxTarifsPage());
  // Shown still when the record's pages are refreshed.
  view->RefreshPages(false);
  EXPECT_TRUE(view->GetFiche()->GetFlag(CArticleFiche::flagNouveauxTarifsVu));
  view->GetNouveauxTarifsPage()->GetGridWnd()->horizontalHeader()->resizeSection(1, 150);
  view->GetSheet()->setCurrentWidget(view->GetComposantsPage());
  view->GetComposantsPage()->GetGridWnd()->horizontalHeader()->resizeSection(0, 160);
  TearDown();

  view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(width(view->GetNouveauxTarifsPage()->GetGrid(), CArtTarifsCalc::colHT), 150);
  EXPECT_EQ(width(view->GetComposantsPage()->GetGrid(), dict::Composant::CodeComposant.id), 160);
  EXPECT_EQ(view->GetComposantsPage()->GetGrid().GetNbCols(), 4);
}

// "Propriétés..." opens the grid's display properties on its layout.
TEST_F(ArticleView, TheGridPropertiesWorkOnThePagesLayout) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  for (CArtTarifs* page : {view->GetTarifsPage(), view->GetNouveauxTarifsPage()}) {
    bool shown = false;
    OnNextModal([&](QWidget* modal) {
      auto* sheet = dynamic_cast<EGridPropSheet*>(modal);
      ASSERT_NE(sheet, nullptr);
      shown = sheet->GetGrid() == &page->GetGrid() && sheet->GetLayout() == &page->GetLayout();
      sheet->reject();
    });
    page->OnProprietes();
    EXPECT_TRUE(shown);
  }
  bool shown = false;
  OnNextModal([&](QWidget* modal) {
    auto* sheet = dynamic_cast<EGridPropSheet*>(modal);
    ASSERT_NE(sheet, nullptr);
    shown = sheet->GetGrid() == &view->GetComposantsPage()->GetGrid();
    sheet->reject();
  });
  view->GetComposantsPage()->OnProprietes();
  EXPECT_TRUE(shown);
}

TEST_F(ArticleView, TheFormulaPageEvaluatesTheArticlesDimensionsAndModifiesIt) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  uint8_t* r = view->GetBuffer();
  RecordPut(r, A::Dimension2.offset, 2.0f);
  RecordPut(r, A::Dimension1.offset, 3.0f);
  RecordPut(r, A::Dimension3.offset, 4.0f);
  RecordPutText(r, A::Formule.offset, A::Formule.width, "A*B+C");
  CArtFormuleCalcul* page = view->GetFormulePage();
  view->GetSheet()->setCurrentWidget(page);
  page->Refresh();
  EXPECT_EQ(page->GetMessage()->text(), "10.000");
  EXPECT_FALSE(view->IsModified());
  page->GetVariableEdit(2)->setFocus();
  page->GetVariableEdit(2)->selectAll();
  QTest::keyClicks(page->GetVariableEdit(2), "5");
  EXPECT_EQ(page->GetMessage()->text(), "11.000");
  EXPECT_TRUE(view->IsModified());

  // Two characters selected from the keyboard ("+C") and the pad's 7:
  // they are replaced.
  QLineEdit* formule = page->GetFormuleEdit();
  formule->setFocus();
  formule->end(false);
  QTest::keyClick(formule, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(formule, Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(formule->selectedText(), "+C");
  page->GetKey(26617)->click();
  EXPECT_STREQ(reinterpret_cast<const char*>(r + A::Formule.offset), "A*B7");
  EXPECT_EQ(formule->text(), "A*B7");
  // The error selected the character at fault; from the end, "B7" and
  // the pad's 9: "A*9" is 18.
  QTest::keyClick(formule, Qt::Key_End);
  QTest::keyClick(formule, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(formule, Qt::Key_Left, Qt::ShiftModifier);
  page->GetKey(26619)->click();
  EXPECT_EQ(formule->text(), "A*9");
  EXPECT_EQ(page->GetMessage()->text(), "18.000");
}

TEST_F(ArticleView, TheTTCQuestionChangesTheModeOnlyWhenConfirmed) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  uint8_t* r = view->GetBuffer();
  // Cancel: nothing changes, the window is not modified.
  OnNextModal([](QWidget* modal) {
    static_cast<CMessageCalculTarif*>(modal)->GetRadio(2)->click();
    static_cast<CMessageCalculTarif*>(modal)->reject();
  });
  page->GetCalculTTCButton()->click();
  EXPECT_EQ(r[A::bCalculTTCAchatCoef.offset], 0);
  EXPECT_FALSE(view->IsModified());
  // The mode already set: nothing either.
  OnNextModal([](QWidget* modal) { static_cast<CMessageCalculTarif*>(modal)->accept(); });
  page->GetCalculTTCButton()->click();
  EXPECT_FALSE(view->IsModified());
  // TTC confirmed: every tariff rounded on TTC, the window modified.
  OnNextModal([](QWidget* modal) {
    static_cast<CMessageCalculTarif*>(modal)->GetRadio(2)->click();
    static_cast<CMessageCalculTarif*>(modal)->accept();
  });
  page->GetCalculTTCButton()->click();
  EXPECT_EQ(r[A::bCalculTTCAchatCoef.offset], 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[A::Arrondi0.offset + i], 1) << i;
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::PxVenteTTC0.offset), 20);
  EXPECT_TRUE(view->IsModified());
}

// Without right 50 the article is not changed; the delete command stays
// disabled and deletes nothing.
TEST_F(ArticleView, WithoutRight50NothingChangesAndDeleteStaysDisabled) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EWistral::SetCurrentUser("VENDEUR", {});
  EMessageRecorder recorder;
  view->SetModified(true);
  EXPECT_FALSE(view->IsModified());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
  EWistral::ResetCurrentUser();

  QAction action(nullptr);
  action.setEnabled(true);
  view->OnUpdateDelete(&action);
  EXPECT_FALSE(action.isEnabled());
  view->OnDelete();
  CArticle articles;
  EXPECT_EQ(articles.RePos(m_position), m_position);
  EXPECT_EQ(recorder.Messages().size(), 1u);
}

// The register: its pages, the header not edited, and without right 258
// the purchase data hidden while a save keeps the stored ones.
TEST_F(ArticleView, TheRegisterHidesPurchaseDataAndASaveKeepsTheStoredOnes) {
  m_dossier.App().SetFrontOffice(true);
  EWistral::SetCurrentUser("CAISSE", {CArticleView::kRightArticles});
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPagesShown(),
            (std::vector<int>{CArticleFiche::pageTarifs, CArticleFiche::pageComplement, CArticleFiche::pageStatistiques,
                              CArticleFiche::pageDivers, CArticleFiche::pageComposants}));
  EXPECT_FALSE(view->GetCodeEdit()->isEnabled());
  EXPECT_FALSE(view->GetDesignationEdit()->isEnabled());
  EXPECT_FALSE(view->GetFamilleEdit()->isEnabled());
  CArtTarifs* page = view->GetTarifsPage();
  uint8_t* r = view->GetBuffer();
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::PxAchat.offset), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::Coeff0.offset), 0);
  EXPECT_EQ(page->GetRevient()->text(), "0.00");
  EXPECT_EQ(page->GetGrid().GetCellText(0, 1), Chaine("20.00"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 3), Chaine("0.00"));
  EXPECT_TRUE(page->GetAchat()->isReadOnly());
  EXPECT_FALSE(page->GetFraisButton()->isEnabled());
  EXPECT_FALSE(view->GetComposantsPage()->GetGrid().IsModeEdit());

  TypeInCell(page->GetGrid(), 0, CArtTarifsCalc::colHT, "30");
  ASSERT_TRUE(view->IsModified());
  view->SaveFiche();
  EXPECT_FALSE(view->IsModified());
  // Stored: the purchase data as they were, the coefficient of the new
  // price. Shown: still hidden.
  CArticle stored;
  stored.bSansCalcExtensions = true;
  ASSERT_EQ(stored.RePos(m_position), m_position);
  const auto* s = static_cast<const uint8_t*>(stored.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxAchat.offset), 10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxRevient.offset), 10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PxVenteHT0.offset), 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::Coeff0.offset), 3);
  // Nothing is derived from the hidden values: the average cost is the
  // stored cost's.
  EXPECT_DOUBLE_EQ(RecordGet<double>(s, A::PMP.offset), 10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::PxAchat.offset), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::Coeff0.offset), 0);
  EXPECT_EQ(page->GetGrid().GetCellText(0, 1), Chaine("30.00"));
  m_dossier.App().SetFrontOffice(false);
  EWistral::ResetCurrentUser();
}

TEST_F(ArticleView, ClearingTheEcoFurnitureScaleDisablesTheForcedAmount) {
  namespace E = dict::EcoMobilier;
  GDataTable ecos(static_cast<int>(E::kTableId));
  ecos.InitBuffer();
  auto* e = static_cast<uint8_t*>(ecos.GetBuffer());
  RecordPut<int16_t>(e, E::Ident.offset, 7);
  RecordPutText(e, E::CodeEcoMobilier.offset, E::CodeEcoMobilier.width, "CHAISE");
  RecordPutText(e, E::Texte19.offset, E::Texte19.width, "Chaise en bois");
  ASSERT_GE(ecos.Insert(), 0);
  {
    CArticle articles;
    ASSERT_EQ(articles.RePos(m_position), m_position);
    RecordPut<int16_t>(static_cast<uint8_t*>(articles.GetBuffer()), A::IdEcoMobilier.offset, 7);
    ASSERT_GE(articles.Update(m_position), 0);
  }
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  EXPECT_TRUE(page->GetEcoMontant()->isEnabled());
  EXPECT_EQ(page->GetEcoTexte()->text(), "Chaise en bois");
  page->GetEcoMobilier()->setFocus();
  page->GetEcoMobilier()->selectAll();
  QTest::keyClick(page->GetEcoMobilier(), Qt::Key_Backspace);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), A::IdEcoMobilier.offset), 0);
  EXPECT_FALSE(page->GetEcoMontant()->isEnabled());
  EXPECT_EQ(view->GetBuffer()[A::CodeEcoMobilier.offset], 0);
  EXPECT_TRUE(page->GetEcoTexte()->text().isEmpty());
  EXPECT_TRUE(view->IsModified());
}

TEST_F(ArticleView, ChangingTheTPFCodeRecomputesTheTariffs) {
  const double rate = 10;
  std::memcpy(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()) + CSociete::kTableTPF + CSociete::kTailleTaux +
                  CSociete::kTaux,
              &rate, sizeof rate);
  {
    CArticle articles;
    ASSERT_EQ(articles.RePos(m_position), m_position);
    static_cast<uint8_t*>(articles.GetBuffer())[A::CalculTPF.offset] = 1;  // on the HT price
    ASSERT_GE(articles.Update(m_position), 0);
  }
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxVenteTTC0.offset), 24);
  const int index = page->GetTPF()->findData(1);
  ASSERT_GE(index, 0);
  emit page->GetTPF()->activated(index);
  EXPECT_EQ(view->GetBuffer()[A::CodeTPF.offset], 1);
  // (20 + 10 %) + 20 %.
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxVenteTTC0.offset), 26.4);
  EXPECT_EQ(page->GetGrid().GetCellText(0, 2), Chaine("26.40"));
  EXPECT_TRUE(view->IsModified());
}

// The header: the code typed only for a new article the company does not
// number itself, the initial quantity and its date for a new stock
// article, the stock summary for a stored stock article.
TEST_F(ArticleView, TheHeaderFollowsTheNumberingTheRecordAndItsKind) {
  uint8_t* societe = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  for (bool automatique : {false, true}) {
    societe[dict::Societe::ArticlesCodeAuto.offset] = automatique;
    CArticleView* view = Open(-1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCodeEdit()->isReadOnly(), automatique);
    EXPECT_EQ(view->GetCodeLabel()->isEnabled(), !automatique);
    EXPECT_EQ(view->focusWidget(), automatique ? static_cast<QWidget*>(view->GetDesignationEdit())
                                               : static_cast<QWidget*>(view->GetCodeEdit()));
    EXPECT_FALSE(view->GetResume()->isVisibleTo(view));
    EXPECT_TRUE(view->GetQteInitialeEdit()->isVisibleTo(view));
    EXPECT_EQ(view->GetDateQteInitiale()->date(), QDate::currentDate());
    // A package asks no initial quantity, and takes none.
    RecordPut(view->GetBuffer(), A::QteInitiale.offset, 5.0f);
    view->GetSheet()->setCurrentWidget(view->GetComposantsPage());
    view->GetComposantsPage()->GetForfait()->click();
    EXPECT_FALSE(view->GetQteInitialeEdit()->isVisibleTo(view));
    EXPECT_EQ(RecordGet<float>(view->GetBuffer(), A::QteInitiale.offset), 0.0f);
    view->GetComposantsPage()->GetCompose()->click();
    EXPECT_TRUE(view->GetQteInitialeEdit()->isVisibleTo(view));
    view->SetModified(false);
    view->close();
  }
  societe[dict::Societe::ArticlesCodeAuto.offset] = 0;

  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  EXPECT_FALSE(view->GetCodeLabel()->isEnabled());
  EXPECT_TRUE(view->GetResume()->isVisibleTo(view));
  EXPECT_FALSE(view->GetQteInitialeEdit()->isVisibleTo(view));
  // A non-stock article has no stock to show.
  view->GetBuffer()[A::HorsStock.offset] = 1;
  view->RefreshPages(false);
  EXPECT_FALSE(view->GetResume()->isVisibleTo(view));
}

// The family and collection are chosen in their tables' combos: a family
// chosen asks whether its settings apply; a family typed that names none
// is cleared when its list closes without a choice.
TEST_F(ArticleView, TheFamilyComboAsksForItsSettingsAndClearsAnUnknownCode) {
  CFamille familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, "F1");
  RecordPutText(f, CFamille::kLibelle, CFamille::kLibelleSize, "Outils");
  const long famille = familles.Insert();
  ASSERT_GE(famille, 0);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCollectionLabel()->text().endsWith(" :"));
  ASSERT_NE(view->GetCollectionEdit()->GetData(), nullptr);
  EXPECT_EQ(view->GetCollectionEdit()->GetData()->GetRubric()->GetAccelerator(), dict::Collection::kTableId);

  EMessageRecorder recorder;
  recorder.QueueAnswer(CFichiersView::kNo);
  GEditCombo* combo = view->GetFamilleEdit();
  combo->SetData(famille);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(view->GetBuffer() + A::CodeFam.offset), "F1");
  EXPECT_FALSE(view->GetFiche()->GetFlag(CArticleFiche::flagFamilleAppliquee));
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::Coeff0.offset), 2);

  combo->setFocus();
  combo->selectAll();
  QTest::keyClicks(combo, "NULLE");
  SendWindowMessage(view, CFichiersView::WM_LISTE_CLOSED, reinterpret_cast<intptr_t>(combo), 0);
  EXPECT_EQ(view->GetBuffer()[A::CodeFam.offset], 0);
  EXPECT_TRUE(combo->text().isEmpty());
  EXPECT_EQ(recorder.Messages().size(), 1u);
}

// The new-prices page: the box sets today's date with the current VAT
// codes, the picker moves the date, unticking empties it.
TEST_F(ArticleView, TheNewPricesDateIsSetMovedAndEmptied) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetNouveauxTarifsPage();
  view->GetSheet()->setCurrentWidget(page);
  uint8_t* r = view->GetBuffer();
  EXPECT_FALSE(page->GetDate()->isEnabled());
  EXPECT_EQ(r[A::NouveauCodeTVA0.offset], 0);
  page->GetDateCheck()->click();
  EDate today;
  today.Today();
  EXPECT_TRUE(RecordGet<EDate>(r, A::DateChangementPrix.offset) == today);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[A::NouveauCodeTVA0.offset + i], 1) << i;
  EXPECT_TRUE(page->GetDate()->isEnabled());
  EXPECT_TRUE(view->IsModified());

  page->GetDate()->setDate(QDate::currentDate().addDays(10));
  EXPECT_TRUE(RecordGet<EDate>(r, A::DateChangementPrix.offset) == today + 10);

  page->GetDateCheck()->click();
  EXPECT_FALSE(RecordGet<EDate>(r, A::DateChangementPrix.offset).IsValid());
  EXPECT_FALSE(page->GetDate()->isEnabled());
  // Without a date the picker writes nothing.
  page->GetDate()->setEnabled(true);
  page->GetDate()->setDate(QDate::currentDate().addDays(20));
  EXPECT_FALSE(RecordGet<EDate>(r, A::DateChangementPrix.offset).IsValid());
}

// The components page: the stored rows copied in when it is shown, rows
// refused with their message, a package's purchase price from its rows.
class ComposantsPage : public ArticleView {
 protected:
  void SetUp() override {
    ArticleView::SetUp();
    ASSERT_GE(Insert("VIS", 0, 3), 0);
    ASSERT_GE(Insert("ECROU", 0, 4), 0);
    ASSERT_GE(Insert("LOT", CArticle::typeCompose, 1), 0);
    CComposant composants;
    composants.InitBuffer();
    auto* c = static_cast<uint8_t*>(composants.GetBuffer());
    RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, "ART");
    RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, "VIS");
    RecordPut(c, CComposant::kQuantite, 2.0);
    ASSERT_GE(composants.Insert(), 0);
  }
  static long Insert(const char* code, uint8_t kind, double achat) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
    r[A::TypeArt.offset] = kind;
    RecordPut(r, A::PxAchat.offset, achat);
    return articles.Insert();
  }
  static int Rows(CArticleView* view) {
    CComposant& table = view->GetFiche()->GetComposants();
    table.SetRangeCompose(Chaine("ART"));
    int rows = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++rows;
    return rows;
  }
};

TEST_F(ComposantsPage, ShowingThePageCopiesTheStoredRowsAndMakesTheArticleComposed) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Rows(view), 0);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_EQ(Rows(view), 1);
  EXPECT_TRUE(view->GetFiche()->GetFlag(CArticleFiche::flagComposantsVu));
  EXPECT_EQ(view->GetBuffer()[A::TypeArt.offset], CArticle::typeCompose);
  EXPECT_TRUE(page->GetCompose()->isChecked());
  EXPECT_TRUE(page->GetRecalcul()->isEnabled());
  // Shown again: no second copy.
  page->OnSetActive();
  EXPECT_EQ(Rows(view), 1);
  // A composed article is refused as a component; nothing is written.
  EMessageRecorder recorder;
  EGrid& grid = page->GetGrid();
  ASSERT_TRUE(grid.SetFocus(grid.GetNbRows() - 1, dict::Composant::CodeComposant.id));
  ASSERT_TRUE(grid.EditCurrent());
  // The code is looked up among the articles.
  ASSERT_NE(dynamic_cast<GEditCombo*>(grid.GetEditor()), nullptr);
  QTest::keyClicks(grid.GetEditor(), "LOT");
  EXPECT_FALSE(grid.SaveCurrent(true));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString("Saisie interdite des articles de type  'Composé' ou 'Forfait' !"));
  EXPECT_EQ(Rows(view), 1);
  EXPECT_FALSE(view->GetFiche()->GetFlag(CArticleFiche::flagComposantsModifies));
}

// Leaving the page writes the row being edited.
TEST_F(ComposantsPage, LeavingThePageWritesTheRowInEdition) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  EGrid& grid = page->GetGrid();
  ASSERT_TRUE(grid.SetFocus(0, dict::Composant::Quantite.id));
  ASSERT_TRUE(grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "5");
  view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  CComposant& table = view->GetFiche()->GetComposants();
  table.SetRangeCompose(Chaine("ART"));
  ASSERT_GE(table.GetFirst(0), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(table.GetBuffer()), CComposant::kQuantite), 5);
  EXPECT_TRUE(view->GetFiche()->GetFlag(CArticleFiche::flagComposantsModifies));
}

TEST_F(ComposantsPage, DeletingTheLastRowMakesTheArticleSimpleAgain) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  ASSERT_EQ(view->GetBuffer()[A::TypeArt.offset], CArticle::typeCompose);
  EGrid& grid = page->GetGrid();
  ASSERT_TRUE(grid.SetFocus(0, dict::Composant::Quantite.id));
  ASSERT_TRUE(grid.OnDelete());
  EXPECT_EQ(Rows(view), 0);
  EXPECT_EQ(view->GetBuffer()[A::TypeArt.offset], CArticle::typeSimple);
  EXPECT_FALSE(page->GetRecalcul()->isEnabled());
  EXPECT_TRUE(view->GetFiche()->GetFlag(CArticleFiche::flagComposantsModifies));
  EXPECT_TRUE(view->IsModified());
  // The stored rows stay until the article is saved.
  CComposant stored;
  stored.SetRangeCompose(Chaine("ART"));
  EXPECT_GE(stored.GetFirst(0), 0);
}

TEST_F(ComposantsPage, APackagesPurchasePriceFollowsItsRows) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  page->GetForfait()->click();
  EXPECT_EQ(view->GetBuffer()[A::TypeArt.offset], CArticle::typeForfait);
  EXPECT_TRUE(view->IsModified());
  EGrid& grid = page->GetGrid();
  const int row = grid.GetNbRows() - 1;
  TypeInCell(grid, row, dict::Composant::CodeComposant.id, "ECROU");
  TypeInCell(grid, row, dict::Composant::Quantite.id, "1");
  EXPECT_EQ(Rows(view), 2);
  EXPECT_TRUE(view->GetFiche()->GetFlag(CArticleFiche::flagComposantsModifies));
  // 2 x 3 + 1 x 4.
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxAchat.offset), 10);
}

TEST_F(ComposantsPage, TheRecalculationAsksWhichPriceAndPurchaseGreysTheTariffs) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  bool greyed = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = static_cast<CCalculTarifComposeDlg*>(modal);
    dialog->GetRadio(CCalculTarifComposeDlg::choixHT)->click();
    EXPECT_TRUE(dialog->GetTarifCombo()->isEnabled());
    EXPECT_EQ(dialog->GetTarifCombo()->count(), 6);
    dialog->GetRadio(CCalculTarifComposeDlg::choixAchat)->click();
    greyed = !dialog->GetTarifCombo()->isEnabled();
    dialog->accept();
  });
  page->GetRecalcul()->click();
  EXPECT_TRUE(greyed);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxAchat.offset), 6);
  EXPECT_TRUE(view->IsModified());
}

// The row being typed, its last cell still open, goes into the
// recalculation: the component typed stays and counts in the price.
TEST_F(ComposantsPage, TheRecalculationTakesTheRowBeingTyped) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtComposants* page = view->GetComposantsPage();
  view->GetSheet()->setCurrentWidget(page);
  EGrid& grid = page->GetGrid();
  const int row = grid.GetNbRows() - 1;
  TypeInCell(grid, row, dict::Composant::CodeComposant.id, "ECROU");
  ASSERT_TRUE(grid.SetFocus(row, dict::Composant::Quantite.id));
  ASSERT_TRUE(grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "1");
  ASSERT_TRUE(grid.IsCellInEdition());
  OnNextModal([](QWidget* modal) {
    auto* dialog = static_cast<CCalculTarifComposeDlg*>(modal);
    dialog->GetRadio(CCalculTarifComposeDlg::choixAchat)->click();
    dialog->accept();
  });
  page->GetRecalcul()->click();
  QCoreApplication::processEvents();
  // The grid shows the component typed in its row.
  int code = -1;
  for (int c = 0; c < grid.GetNbCols(); ++c)
    if (grid.GetColId(c) == dict::Composant::CodeComposant.id) code = c;
  ASSERT_GE(code, 0);
  EXPECT_EQ(grid.GetCellText(row, code), Chaine("ECROU"));
  // 2 x 3 + 1 x 4.
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxAchat.offset), 10);
  CComposant& table = view->GetFiche()->GetComposants();
  table.SetRangeCompose(Chaine("ART"));
  std::vector<std::string> rows;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(table.GetBuffer());
    rows.push_back(reinterpret_cast<const char*>(c + CComposant::kCodeComposant) + std::string(" ") +
                   std::to_string(static_cast<int>(RecordGet<double>(c, CComposant::kQuantite))));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"VIS 2", "ECROU 1"}));
}

}  // namespace

// The articles' custom field is listed on its page and a value typed there
// is stored with the article.
TEST_F(ArticleView, TheCustomFieldPageEditsTheArticlesOwnFields) {
  constexpr int kOffset = 3410;
  ChampsDeTest champs(A::kTableId, {{990030, "Rayon", EVarPerso::kTexte, kOffset, 20}});
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CChampPerso* page = view->GetChampsPersoPage();
  view->GetSheet()->setCurrentWidget(page);
  QCoreApplication::processEvents();
  auto* liste = page->findChild<QTreeWidget*>("ctl25153");
  ASSERT_EQ(liste->topLevelItemCount(), 1);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), QStringLiteral("Rayon"));
  liste->setCurrentItem(liste->topLevelItem(0));
  auto* texte = page->findChild<QLineEdit*>("ctl25157");
  texte->setFocus();
  QTest::keyClicks(texte, "B12");
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  CArticle articles;
  ASSERT_EQ(articles.RePos(m_position), m_position);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const uint8_t*>(articles.GetBuffer()) + kOffset), "B12");
}

}  // namespace article_view_test
