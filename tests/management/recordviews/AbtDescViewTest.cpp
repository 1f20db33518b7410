// The subscription-description record view offscreen: the real value and
// total quantity of a package over its lines, and the save's checks in
// their order.
#include <gtest/gtest.h>

#include <QThread>

#include <QApplication>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CArticle.h"
#include "business/parties/CAbonnement.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/Article.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CAbtDescFiche.h"
#include "management/recordviews/CAbtDescView.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/browse/CBrowseDlg.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace abt_desc_view_test {

namespace {

namespace A = dict::AbtDesc;
namespace L = dict::AbtDescLigne;

void AddArticle(const char* code, uint8_t kind, const char* label, double ttc) {
  GDataTable articles(dict::Article::kTableId);
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(a) + dict::Article::CodeArt.offset, code);
  std::strcpy(reinterpret_cast<char*>(a) + dict::Article::Designation.offset, label);
  a[dict::Article::TypeArt.offset] = kind;
  // An article as the article window makes it: active, which the chooser's
  // saved state shows.
  RecordPut<int16_t>(a, dict::Article::Statut.offset, CArticle::statutActif);
  RecordPut<double>(a, dict::Article::PxVenteHT0.offset, ttc);
  RecordPut<double>(a, dict::Article::PxVenteTTC0.offset, ttc);
  ASSERT_GE(articles.Insert(), 0);
}

// The first sale price including tax of an article as the article table
// gives it.
double PrixTTC(const char* code) {
  CArticle articles;
  char key[17] = {};
  std::strcpy(key, code);
  if (articles.GetEqual(0, key, sizeof key) < 0) return -1;
  return RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kPxVenteTTC);
}

std::vector<std::string> StoredArticles(const char* code) {
  CAbtDescLigne lignes;
  lignes.SetRangeAbtDesc(code);
  std::vector<std::string> articles;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
    articles.emplace_back(static_cast<const char*>(lignes.GetBuffer()) + L::CodeArticle.offset);
  return articles;
}

void AddLine(const char* code, double quantity, double price) {
  CAbtDescLigne lignes;
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  RecordPutText(l, CAbtDescLigne::kCodeAbtDesc, CAbtDesc::kTailleCode, code);
  RecordPut(l, CAbtDescLigne::kQuantite, quantity);
  RecordPut(l, CAbtDescLigne::kPxUnitaire, price);
  ASSERT_GE(lignes.Insert(), 0);
}

class AbtDescView : public RecordViewFixture<CAbtDescView, CAbtDesc> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    if (HasFatalFailure()) return;
    CAbtDesc descriptions;
    descriptions.InitBuffer();
    auto* r = static_cast<uint8_t*>(descriptions.GetBuffer());
    RecordPutText(r, A::CodeAbtDesc.offset, A::CodeAbtDesc.width, "CURE");
    RecordPutText(r, A::Libelle.offset, A::Libelle.width, "Cure");
    RecordPut<uint16_t>(r, A::NbPassages.offset, 3);
    RecordPut<uint16_t>(r, A::DureeMois.offset, 12);
    RecordPut<double>(r, A::PrixTTC.offset, 60);
    m_position = descriptions.Insert();
    ASSERT_GE(m_position, 0);
    AddLine("CURE", 2, 10);
    AddLine("CURE", 1, 5);
    AddLine("AUTRE", 4, 100);
  }
  long m_position = -1;
};

TEST_F(AbtDescView, ThreeUsesOfTwoTimesTenAndOneTimesFive) {
  CAbtDescView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_DOUBLE_EQ(view->GetTotaux().totalTTC, 75.0);
  EXPECT_DOUBLE_EQ(view->GetTotaux().quantite, 9.0);
  EXPECT_EQ(view->GetTotal()->text(), "75.00");
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
}

TEST_F(AbtDescView, TheSaveChecksInOrder) {
  uint8_t record[A::kSize] = {};
  RecordPutText(record, A::CodeAbtDesc.offset, A::CodeAbtDesc.width, "CURE");
  RecordPutText(record, A::Libelle.offset, A::Libelle.width, "Cure");
  RecordPut<uint16_t>(record, A::NbPassages.offset, 3);
  RecordPut<uint16_t>(record, A::DureeMois.offset, 12);
  RecordPut<double>(record, A::PrixTTC.offset, 60);
  const CAbtDescFiche::Totaux totaux = CAbtDescFiche::Calculer(record);
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::ok);
  // A price of 0 is refused even with a real value.
  RecordPut<double>(record, A::PrixTTC.offset, 0);
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::prixNul);
  RecordPut<uint16_t>(record, A::DureeMois.offset, 0);
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::validiteNulle);
  RecordPut<uint16_t>(record, A::NbPassages.offset, 0);
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::passagesNuls);
  record[A::Libelle.offset] = 0;
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::libelleVide);
  record[A::CodeAbtDesc.offset] = 0;
  EXPECT_EQ(CAbtDescFiche::Verifier(record, totaux), CAbtDescFiche::codeVide);

  // A description without lines: the grid is asked for.
  CAbtDescView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  auto* r = view->GetBuffer();
  RecordPutText(r, A::CodeAbtDesc.offset, A::CodeAbtDesc.width, "VIDE");
  RecordPutText(r, A::Libelle.offset, A::Libelle.width, "Vide");
  RecordPut<uint16_t>(r, A::DureeMois.offset, 12);
  RecordPut<double>(r, A::PrixTTC.offset, 60);
  EXPECT_EQ(RecordGet<uint16_t>(r, A::NbPassages.offset), 1);
  view->SetModified(true);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous ajouter saisir au moins un article dans la grille.")));
  CAbtDesc descriptions;
  char key[A::CodeAbtDesc.width] = "VIDE";
  EXPECT_LT(descriptions.GetEqual(0, key, sizeof key), 0);
  view->SetModified(false);
}

// Once the description is complete, its account is the application's to
// check (empty, one digit or a root account are its to accept).
TEST_F(AbtDescView, ARefusedAccountKeepsTheDescriptionAsStored) {
  CAbtDescView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->show();
  view->SetModified(true);
  RecordPutText(view->GetBuffer(), A::NumeroCompte.offset, A::NumeroCompte.width, "7");
  auto stored = [this] {
    CAbtDesc descriptions;
    if (descriptions.RePos(m_position, true) != m_position) return std::string("(none)");
    return std::string(static_cast<const char*>(descriptions.GetBuffer()) + A::NumeroCompte.offset);
  };
  m_dossier.App().SetCompteRefuse(Chaine("7"));
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(view->focusWidget(),
            view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CAbtDescView::IDC_COMPTE)));
  EXPECT_EQ(stored(), "");
  m_dossier.App().SetCompteRefuse(Chaine());
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(stored(), "7");
}

TEST(AbtDescFiche, ANewLineGoesLastOrBetweenItsNeighbours) {
  uint8_t description[A::kSize] = {};
  std::strcpy(reinterpret_cast<char*>(description) + A::CodeAbtDesc.offset, "CURE");
  const auto line = [](int32_t group, double position) {
    std::vector<uint8_t> l(L::kSize, 0);
    RecordPut<int32_t>(l.data(), L::NumGroupe.offset, group);
    RecordPut<double>(l.data(), L::Position.offset, position);
    return l;
  };
  const std::vector<uint8_t> g1 = line(1, 8), g1b = line(1, 4), g2 = line(2, 6), zero = line(0, 0);
  const struct {
    const char* name;
    const uint8_t* previous;
    const uint8_t* next;
    int32_t group;
    double position;
  } cases[] = {
      {"first line", nullptr, nullptr, 1, DBL_MAX},
      {"after the last", g2.data(), nullptr, 3, DBL_MAX},
      {"before an empty next", g1.data(), zero.data(), 2, DBL_MAX},
      {"between two of one group", g1b.data(), g1.data(), 1, 6},
      {"at the start of a group", g1.data(), g2.data(), 2, 3},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> l(L::kSize, 0);
    CAbtDescFiche::PlacerLigne(l.data(), c.previous, c.next, description);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.data()) + L::CodeAbtDesc.offset), "CURE") << c.name;
    EXPECT_EQ(RecordGet<int32_t>(l.data(), L::NumGroupe.offset), c.group) << c.name;
    EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), L::Position.offset), c.position) << c.name;
  }
}

// The article's list offers only simple articles, never the description's
// own code.
TEST_F(AbtDescView, TheArticleListOffersSimpleArticlesOtherThanTheDescription) {
  AddArticle("SHAMP", 0, "Shampooing", 12.5);
  AddArticle("KIT", 1, "Kit", 30);
  AddArticle("CURE", 0, "Cure", 60);
  CAbtDescView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EGridMsg* msg = view->GetGrid().GetMsg();
  ASSERT_NE(msg, nullptr);
  QWidget parent;
  std::unique_ptr<EControl> combo(msg->GetControl(L::CodeArticle.id, &parent));
  ASSERT_NE(dynamic_cast<GEditCombo*>(combo.get()), nullptr);
  std::vector<std::string> offerts;
  OnNextModal([&offerts](QWidget* modal) {
    auto* choix = dynamic_cast<CBrowseDlg*>(modal);
    ASSERT_NE(choix, nullptr);
    CGridCtrl* grille = choix->GetGrid();
    // Its rows come once the list is up, which a loaded machine may take
    // seconds to reach.
    for (int i = 0; i < 2000 && grille->GetDataSource()->GetRowPositions().empty(); ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    GDataTable articles(dict::Article::kTableId);
    for (long position : grille->GetDataSource()->GetRowPositions())
      if (position >= 0 && articles.RePos(position, true) == position)
        offerts.emplace_back(static_cast<const char*>(articles.GetBuffer()) + dict::Article::CodeArt.offset);
    choix->reject();
  });
  msg->OnOpenList(L::CodeArticle.id, combo.get());
  EXPECT_EQ(offerts, std::vector<std::string>{"SHAMP"});
}

TEST_F(AbtDescView, LinesTakeTheirArticleAndOnlySimpleArticles) {
  AddArticle("SHAMP", 0, "Shampooing", 12.5);
  AddArticle("KIT", 1, "Kit", 30);
  CAbtDescView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EGrid& grid = view->GetGrid();
  std::vector<uint8_t> row(L::kSize, 0);
  std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeAbtDesc.offset, "CURE");
  std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeArticle.offset, "SHAMP");
  const double prix = PrixTTC("SHAMP");
  ASSERT_GT(prix, 0);
  ASSERT_TRUE(CAbtDescFiche::PrendreArticle(row.data()));
  EXPECT_DOUBLE_EQ(RecordGet<double>(row.data(), L::Quantite.offset), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(row.data(), L::PxUnitaire.offset), prix);
  EXPECT_DOUBLE_EQ(RecordGet<double>(row.data(), L::Montant.offset), prix);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.data()) + L::Designation.offset), "Shampooing");
  ASSERT_GE(grid.NewData(row.data(), true), 0);
  QCoreApplication::sendPostedEvents();
  // The line is stored at once and the totals follow: 3 × (20 + 5 + price).
  EXPECT_EQ(StoredArticles("CURE").size(), 3u);
  EXPECT_DOUBLE_EQ(view->GetTotaux().totalTTC, 3 * (25 + prix));
  EXPECT_DOUBLE_EQ(view->GetTotaux().quantite, 12);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::TotalReelTTC.offset), 3 * (25 + prix));

  const struct {
    const char* name;
    const char* description;
    const char* article;
    const char* message;
  } refused[] = {
      {"a composed article", "CURE", "KIT", "Saisie interdite des articles de type  'Composé' ou 'Forfait' !"},
      {"an unknown article", "CURE", "NONE", "Code article incorrect !"},
      {"a description without code", "", "SHAMP", "Validez la fiche avant de continuer la saisie..."},
      {"no article", "CURE", "", nullptr},
  };
  for (const auto& r : refused) {
    std::fill(row.begin(), row.end(), 0);
    std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeAbtDesc.offset, r.description);
    std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeArticle.offset, r.article);
    EMessageRecorder recorder;
    EXPECT_LT(grid.NewData(row.data(), true), 0) << r.name;
    ASSERT_EQ(recorder.Messages().size(), r.message ? 1u : 0u) << r.name;
    if (r.message) {
      EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine(r.message))) << r.name;
    }
  }
  EXPECT_EQ(StoredArticles("CURE").size(), 3u);
  view->SetModified(false);
}

TEST_F(AbtDescView, ANewDescriptionTakesTheDossiersDefaultsAndNoStoredDescriptionsLines) {
  auto* societe = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  RecordPut<uint16_t>(societe, dict::Societe::ValiditeAbonnementMois.offset, 6);
  std::strcpy(reinterpret_cast<char*>(societe) + dict::Societe::CompteVentesCodeTVA.offset, "70601");
  AddArticle("SHAMP", 0, "Shampooing", 12.5);
  CAbtDescView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(RecordGet<uint16_t>(r, A::DureeMois.offset), 6);
  EXPECT_EQ(RecordGet<uint16_t>(r, A::NbPassages.offset), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r) + A::NumeroCompte.offset), "70601");
  // Typing the code of a stored description: its lines are not given new ones.
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "CURE");
  std::vector<uint8_t> row(L::kSize, 0);
  std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeAbtDesc.offset, "CURE");
  std::strcpy(reinterpret_cast<char*>(row.data()) + L::CodeArticle.offset, "SHAMP");
  EMessageRecorder recorder;
  EXPECT_LT(view->GetGrid().NewData(row.data(), true), 0);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("'CURE' existe déjà")));
  EXPECT_EQ(StoredArticles("CURE").size(), 2u);
  view->SetModified(false);
}

}  // namespace

}  // namespace abt_desc_view_test
