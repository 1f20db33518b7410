// The article record window's "Divers" page: the last documents of the
// article, opened from their links with the user's rights.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "business/catalogue/CArtInventaire.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/ArtInventaire.h"
#include "dict/Depot.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtDivers.h"
#include "management/recordviews/COuvrirPiece.h"
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace article_divers_test {

namespace {

class ArticleDivers : public ArticleView {
 protected:
  void SetUp() override {
    ArticleView::SetUp();
    COuvrirPiece::Set([this](uint8_t type, const Chaine& prefixe, int32_t numero, bool stock) {
      m_ouverts.push_back(std::to_string(type) + " " + prefixe.GetString() + " " + std::to_string(numero) +
                          (stock ? " stock" : ""));
    });
  }
  void TearDown() override {
    COuvrirPiece::Set({});
    EWistral::SetCurrentUser("ADMIN", {}, true);
    ArticleView::TearDown();
  }
  static void AjouterPiece(uint8_t type, const char* prefixe, int32_t numero) {
    ASSERT_GE(InsertPieceStockee(type, prefixe, numero), 0);
  }
  // The article's last sale, ticket and purchase documents.
  void Derniers() {
    CArticle articles;
    ASSERT_EQ(articles.RePos(m_position, true), m_position);
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPut(r, A::DateDerniereVente.offset, EDate(2031, 5, 2));
    RecordPutText(r, A::PrefixeDerniereVente.offset, A::PrefixeDerniereVente.width, "FA");
    RecordPut<int32_t>(r, A::NumeroDerniereVente.offset, 12);
    RecordPut(r, A::DateDernierTicket.offset, EDate(2031, 5, 3));
    RecordPutText(r, A::PrefixeDernierTicket.offset, A::PrefixeDernierTicket.width, "TK");
    RecordPut<int32_t>(r, A::NumeroDernierTicket.offset, 40);
    RecordPut(r, A::DateDernierAchat.offset, EDate(2031, 4, 1));
    RecordPutText(r, A::PrefixeDernierAchat.offset, A::PrefixeDernierAchat.width, "BR");
    RecordPut<int32_t>(r, A::NumeroDernierAchat.offset, 5);
    ASSERT_GE(articles.Update(m_position), 0);
  }
  CArtDivers* Page(CArticleView* view) {
    CArtDivers* page = view->GetDiversPage();
    view->GetSheet()->setCurrentWidget(page);
    return page;
  }
  std::vector<std::string> m_ouverts;
};

TEST_F(ArticleDivers, AnArticleNeverSoldOrBoughtShowsEmptyDisabledLinks) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtDivers* page = Page(view);
  for (auto groupe : {CArtDivers::groupeVente, CArtDivers::groupeTicket, CArtDivers::groupeAchat,
                      CArtDivers::groupeInventaire}) {
    EXPECT_FALSE(page->GetPiece(groupe)->isEnabled()) << groupe;
    EXPECT_TRUE(page->GetDate(groupe)->text().isEmpty()) << groupe;
  }
  // One depot: no depot to choose.
  EXPECT_FALSE(page->GetDepots()->isVisibleTo(page));
}

TEST_F(ArticleDivers, EachLinkOpensItsDocumentOnlyWithItsRight) {
  Derniers();
  AjouterPiece(TypePiece::kFacture, "FA", 12);
  AjouterPiece(TypePiece::kBonReception, "BR", 5);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtDivers* page = Page(view);
  EXPECT_EQ(page->GetPiece(CArtDivers::groupeVente)->text(), "FA 12");
  EXPECT_EQ(page->GetDate(CArtDivers::groupeVente)->text(), ToQString(EDate(2031, 5, 2).DateToString()));
  page->GetDate(CArtDivers::groupeVente)->click();
  // No ticket of that number: nothing opens. The purchase is no supplier
  // invoice: its receipt note opens.
  page->GetPiece(CArtDivers::groupeTicket)->click();
  page->GetPiece(CArtDivers::groupeAchat)->click();
  EXPECT_EQ(m_ouverts, (std::vector<std::string>{"23 FA 12", "11 BR 5"}));

  // A user with the purchases' right only: the sale and the ticket are
  // refused with 5805.
  AjouterPiece(TypePiece::kTicketCaisse, "TK", 40);
  m_ouverts.clear();
  EWistral::SetCurrentUser("USER", {CArtDivers::kRightAchats}, false);
  EMessageRecorder recorder;
  page->GetPiece(CArtDivers::groupeVente)->click();
  page->GetDate(CArtDivers::groupeTicket)->click();
  page->GetPiece(CArtDivers::groupeAchat)->click();
  EXPECT_EQ(m_ouverts, std::vector<std::string>{"11 BR 5"});
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  // With the sales' right the ticket opens.
  EWistral::SetCurrentUser("USER", {CArtDivers::kRightVentes}, false);
  page->GetPiece(CArtDivers::groupeTicket)->click();
  EXPECT_EQ(m_ouverts.back(), "24 TK 40");
}

TEST_F(ArticleDivers, EachDepotShowsTheArticlesInventoryOrItsOwnLast) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  {
    // Depot 2's last inventory; the article's own inventory record there.
    CDepot depots;
    for (long p = depots.GetFirst(0); p >= 0; p = depots.GetNext()) {
      auto* r = static_cast<uint8_t*>(depots.GetBuffer());
      if (std::string(reinterpret_cast<const char*>(r + dict::Depot::Code.offset)) != "2") continue;
      RecordPut(r, dict::Depot::DateDernierInventaire.offset, EDate(2031, 1, 10));
      RecordPut(r, dict::Depot::DateDernierInventaireComplet.offset, EDate(2031, 1, 10));
      RecordPutText(r, dict::Depot::PrefixeDernierInventaire.offset, dict::Depot::PrefixeDernierInventaire.width, "INV");
      RecordPut<int32_t>(r, dict::Depot::NumeroDernierInventaire.offset, 3);
      ASSERT_GE(depots.Update(p), 0);
      break;
    }
    depots.ChargerCache();
  }
  AjouterPiece(TypePiece::kInventaire, "INV", 3);
  AjouterPiece(TypePiece::kInventaire, "IA", 8);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtDivers* page = Page(view);
  QComboBox* depots = page->GetDepots();
  ASSERT_TRUE(depots->isVisibleTo(page));
  ASSERT_EQ(depots->count(), 2);
  const int annexe = depots->findText("Annexe");
  ASSERT_GE(annexe, 0);
  depots->setCurrentIndex(annexe);
  page->OnSelchangeDepot();
  EXPECT_EQ(page->GetPiece(CArtDivers::groupeInventaire)->text(), "INV 3");
  {
    CArtInventaire inventaires;
    inventaires.InitBuffer();
    auto* r = static_cast<uint8_t*>(inventaires.GetBuffer());
    RecordPutText(r, dict::ArtInventaire::CodeArt.offset, dict::ArtInventaire::CodeArt.width, "ART");
    RecordPutText(r, dict::ArtInventaire::CodeDepot.offset, dict::ArtInventaire::CodeDepot.width, "2");
    r[dict::ArtInventaire::Valide.offset] = 1;
    RecordPutText(r, dict::ArtInventaire::PrefixeInventaire.offset, dict::ArtInventaire::PrefixeInventaire.width, "IA");
    RecordPut<int32_t>(r, dict::ArtInventaire::NumeroInventaire.offset, 8);
    RecordPut(r, dict::ArtInventaire::DateInventaire.offset, EDate(2031, 2, 20));
    ASSERT_GE(inventaires.Insert(), 0);
  }
  page->OnSelchangeDepot();
  EXPECT_EQ(page->GetPiece(CArtDivers::groupeInventaire)->text(), "IA 8");
  EXPECT_EQ(page->GetDate(CArtDivers::groupeInventaire)->text(), ToQString(EDate(2031, 2, 20).DateToString()));
  EWistral::SetCurrentUser("USER", {CArtDivers::kRightVentes}, false);
  EMessageRecorder recorder;
  page->GetPiece(CArtDivers::groupeInventaire)->click();
  EXPECT_TRUE(m_ouverts.empty());
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EWistral::SetCurrentUser("USER", {CArtDivers::kRightStock}, false);
  page->GetDate(CArtDivers::groupeInventaire)->click();
  EXPECT_EQ(m_ouverts, std::vector<std::string>{"9 IA 8 stock"});
  // The other depot has no inventory: both links empty.
  depots->setCurrentIndex(annexe == 0 ? 1 : 0);
  page->OnSelchangeDepot();
  EXPECT_FALSE(page->GetPiece(CArtDivers::groupeInventaire)->isEnabled());
}

}  // namespace

}  // namespace article_divers_test
