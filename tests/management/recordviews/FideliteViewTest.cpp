// The loyalty-programme record view offscreen: a second points programme
// with the same purchase amount is refused; exclusion options that differ
// from the other active programmes of the card kind are given to them
// only when every question is answered yes, with the programme, in one
// transaction; the offered articles are written with the programme and
// follow its gain kind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArtLie.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistFid.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Fidelite.h"
#include "dict/HistFid.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CFideliteView.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace fidelite_view_test {

namespace {

namespace F = dict::Fidelite;
namespace O = dict::ArticleOffertFideli;

struct Programme {
  const char* libelle;
  int32_t carte;
  double montant;
  uint8_t active;
  uint8_t exclurePromo = 0;
  uint8_t exclureAbt = 0;
};

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

class FideliteView : public RecordViewFixture<CFideliteView, CFidelite> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* code : {"A1", "A2", "A3"}) {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      std::strcpy(static_cast<char*>(articles.GetBuffer()) + dict::Article::CodeArt.offset, code);
      std::snprintf(static_cast<char*>(articles.GetBuffer()) + dict::Article::Designation.offset,
                    dict::Article::Designation.width, "Article %s", code);
      ASSERT_GE(articles.Insert(), 0);
    }
  }
  // A stored programme; its position.
  static long Add(const Programme& p) {
    CFidelite programmes;
    programmes.InitBuffer();
    auto* r = static_cast<uint8_t*>(programmes.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r) + F::Libelle.offset, p.libelle);
    RecordPut<int32_t>(r, F::TypeCarte.offset, p.carte);
    RecordPut<double>(r, F::MontantAchat.offset, p.montant);
    r[F::Active.offset] = p.active;
    r[F::ExclurePromo.offset] = p.exclurePromo;
    r[F::ExclureAbonnements.offset] = p.exclureAbt;
    return programmes.Insert();
  }
  static std::vector<uint8_t> Stored(long position) {
    CFidelite programmes;
    if (programmes.RePos(position) < 0) return {};
    const auto* r = static_cast<const uint8_t*>(programmes.GetBuffer());
    return std::vector<uint8_t>(r, r + CFidelite::kTailleRecord);
  }
  static std::vector<std::string> Offered(int16_t numero) {
    CArticleOffertFidelite offered;
    offered.SetRangeFidelite(numero);
    std::vector<std::string> codes;
    for (long p = offered.GetFirst(0); p >= 0; p = offered.GetNext())
      codes.emplace_back(static_cast<const char*>(offered.GetBuffer()) + O::CodeArt.offset);
    return codes;
  }
  static long ArticlePosition(const char* code) {
    GDataTable articles(dict::Article::kTableId);
    char key[17] = {};
    std::strcpy(key, code);
    return articles.GetEqual(0, key, sizeof key);
  }
  static void Edit(CFideliteView* view, int offset, uint8_t value) {
    view->SetModified(true);
    view->GetBuffer()[offset] = value;
  }
};

// A programme rewrites others when it is saved: without the right nothing
// can be changed.
TEST_F(FideliteView, WithoutTheRightAProgrammeCannotBeChanged) {
  EWistral::SetCurrentUser("USER", {}, false);
  CFideliteView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->SetModified(true);
  EXPECT_FALSE(view->IsModified());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  CFidelite programmes;
  EXPECT_LT(programmes.GetFirst(0), 0);
}

TEST_F(FideliteView, ASecondPointsProgrammeWithTheSameAmountIsRefusedActiveOrNot) {
  ASSERT_GE(Add({"Premier", CFidelite::kParPoints, 10.0, 1}), 0);
  const long second = Add({"Second", CFidelite::kParPoints, 20.0, 0});
  ASSERT_GE(second, 0);
  CFideliteView* view = Open(second);
  ASSERT_NE(view, nullptr);
  view->SetModified(true);
  RecordPut<double>(view->GetBuffer(), F::MontantAchat.offset, 10.0);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  Chaine expected;
  expected.Format(Text(CFideliteView::kMemeMontant).GetString(), "Premier", "10.00");
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(expected));
  EXPECT_TRUE(view->IsModified());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Stored(second).data(), F::MontantAchat.offset), 20.0);
  CFidelite programmes;
  EXPECT_FALSE(programmes.IsInTransaction());

  // Another amount, or the same amount by turnover, is accepted.
  recorder.Clear();
  RecordPut<int32_t>(view->GetBuffer(), F::TypeCarte.offset, CFidelite::kParMontant);
  EXPECT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(RecordGet<int32_t>(Stored(second).data(), F::TypeCarte.offset), CFidelite::kParMontant);
  view->SetModified(true);
  RecordPut<int32_t>(view->GetBuffer(), F::TypeCarte.offset, CFidelite::kParPoints);
  RecordPut<double>(view->GetBuffer(), F::MontantAchat.offset, 15.0);
  EXPECT_TRUE(view->Save());
}

TEST_F(FideliteView, OptionsAreGivenToTheOtherProgrammesOnlyWhenEveryAnswerIsYes) {
  const long autre = Add({"Autre", CFidelite::kParPoints, 10.0, 1, 1, 1});
  const long inactif = Add({"Inactif", CFidelite::kParPoints, 30.0, 0, 1, 1});
  const long edite = Add({"Edité", CFidelite::kParPoints, 20.0, 0});
  ASSERT_GE(edite, 0);
  CFideliteView* view = Open(edite);
  ASSERT_NE(view, nullptr);
  // Inactive, its options are its own.
  view->SetModified(true);
  RecordPut<int32_t>(view->GetBuffer(), F::NbPoints.offset, 5);
  {
    EMessageRecorder recorder;
    EXPECT_TRUE(view->Save());
    EXPECT_TRUE(recorder.Messages().empty());
  }
  // Activated: the promotion option differs (yes), then the subscriptions
  // option (no): nothing is saved, the first answer's copy neither.
  Edit(view, F::Active.offset, 1);
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    recorder.QueueAnswer(EAppServices::kIdNo);
    EXPECT_FALSE(view->Save());
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Text(4520)));
    EXPECT_EQ(ToQString(recorder.Messages()[1].content), ToQString(Text(7357)));
  }
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Stored(edite)[F::Active.offset], 0);
  EXPECT_EQ(Stored(autre)[F::ExclurePromo.offset], 1);
  EXPECT_EQ(Stored(autre)[F::ExclureAbonnements.offset], 1);
  // Yes to both: the other active programme takes the values, the
  // inactive one keeps its own.
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    recorder.QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(view->Save());
    EXPECT_EQ(recorder.Messages().size(), 2u);
  }
  EXPECT_EQ(Stored(edite)[F::Active.offset], 1);
  EXPECT_EQ(Stored(autre)[F::ExclurePromo.offset], 0);
  EXPECT_EQ(Stored(autre)[F::ExclureAbonnements.offset], 0);
  EXPECT_EQ(Stored(inactif)[F::ExclurePromo.offset], 1);
}

TEST_F(FideliteView, AProgrammeThatCannotBeCopiedToKeepsEverythingAsItWas) {
  const long autre = Add({"Autre", CFidelite::kParPoints, 10.0, 1, 1});
  const long edite = Add({"Edité", CFidelite::kParPoints, 20.0, 1});
  ASSERT_GE(edite, 0);
  OtherStation other(m_dossier.Folder(), [autre] {
    EDataTable programmes(CFidelite::kTableId, nullptr);
    return programmes.RePos(autre) >= 0 && programmes.MultipleLock(autre, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  CFideliteView* view = Open(edite);
  ASSERT_NE(view, nullptr);
  view->SetModified(true);
  RecordPut<int32_t>(view->GetBuffer(), F::NbPoints.offset, 7);
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].content), ToQString(Text(CFichiersView::IDS_UPDATE_FAILED)));
  EXPECT_EQ(RecordGet<int32_t>(Stored(edite).data(), F::NbPoints.offset), 0);
  EXPECT_EQ(Stored(autre)[F::ExclurePromo.offset], 1);
  EXPECT_TRUE(view->IsModified());
  CFidelite programmes;
  EXPECT_FALSE(programmes.IsInTransaction());
  view->SetModified(false);
}

TEST_F(FideliteView, OfferedArticlesAreWrittenWithTheProgrammeAndFollowItsGainKind) {
  CFideliteView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->SetModified(true);
  std::strcpy(reinterpret_cast<char*>(view->GetBuffer()) + F::Libelle.offset, "Cadeaux");
  RecordPut<int32_t>(view->GetBuffer(), F::TypeCarte.offset, CFidelite::kParPassages);
  // Without a number the list kind is taken but not shown.
  {
    EMessageRecorder recorder;
    view->ChoisirGain(CFidelite::kGainArticle);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Text(CFideliteView::kSauvegarder)));
  }
  EXPECT_TRUE(view->GetGroupeArticles()->isHidden());
  ASSERT_TRUE(view->Save());
  const int16_t numero = RecordGet<int16_t>(view->GetBuffer(), F::CodeFidelite.offset);
  EXPECT_GT(numero, 0);
  EXPECT_FALSE(view->GetGroupeArticles()->isHidden());

  // Three articles chosen at once come in the list's order.
  GDataTable articles(dict::Article::kTableId);
  view->SetModified(true);
  EXPECT_EQ(view->GetGrid().GetMsg() != nullptr, true);
  const std::vector<int32_t> chosen = {static_cast<int32_t>(ArticlePosition("A3")),
                                       static_cast<int32_t>(ArticlePosition("A1")),
                                       static_cast<int32_t>(ArticlePosition("A2"))};
  EXPECT_EQ(static_cast<CGridCodeMsg*>(view->GetGrid().GetMsg())->AjouterChoisis(chosen), 3);
  std::vector<std::string> shown;
  for (int row = 0; row < view->GetGrid().GetNbRows(); ++row)
    if (view->GetGrid().GetLine(row) >= 0) shown.push_back(view->GetGrid().GetCellText(row, 0).GetString());
  EXPECT_EQ(shown, (std::vector<std::string>{"A3", "A1", "A2"}));
  // Beside each code, the article's designation, read through the link.
  ASSERT_EQ(view->GetGrid().GetNbCols(), 2);
  EXPECT_EQ(std::string(view->GetGrid().GetCellText(0, 1).GetString()), "Article A3");
  // An unknown code is refused.
  {
    EMessageRecorder recorder;
    uint8_t row[O::kSize] = {};
    RecordPut<int16_t>(row, O::NumeroProgramme.offset, numero);
    std::strcpy(reinterpret_cast<char*>(row) + O::CodeArt.offset, "ZZ");
    EXPECT_LT(view->GetGrid().NewData(row, true), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Text(5642)));
  }
  EXPECT_TRUE(Offered(numero).empty());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Offered(numero).size(), 3u);

  // Another gain kind: the offered articles go at the save.
  view->ChoisirGain(CFidelite::kGainBon);
  EXPECT_TRUE(view->GetGroupeArticles()->isHidden());
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(Offered(numero).empty());
}

// The designation column is kept with the grid's layout, link and all.
TEST_F(FideliteView, TheLinkedDesignationColumnComesBackFromTheSavedLayout) {
  CFideliteView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  const uint32_t designation = dict::Article::Designation.id;
  const uint32_t lien = view->GetGrid().GetColLink(designation);
  ASSERT_NE(lien, 0u);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CFideliteView* encore = Open(-1);
  ASSERT_NE(encore, nullptr);
  ASSERT_EQ(encore->GetGrid().GetNbCols(), 2);
  EXPECT_EQ(encore->GetGrid().GetColId(1), designation);
  EXPECT_EQ(encore->GetGrid().GetColLink(designation), lien);
}

TEST_F(FideliteView, TheCardKindIsFixedOnceTheHistoryNamesTheProgramme) {
  const long position = Add({"Fixe", CFidelite::kParMontant, 0, 1});
  const int16_t numero = RecordGet<int16_t>(Stored(position).data(), F::CodeFidelite.offset);
  CFideliteView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCarte(0)->isEnabled());
  EXPECT_TRUE(view->GetCarte(CFidelite::kParMontant)->isChecked());
  view->SetModified(false);
  TearDown();
  GDataTable historique(dict::HistFid::kTableId);
  historique.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(historique.GetBuffer()), dict::HistFid::CodeFidelite.offset, numero);
  ASSERT_GE(historique.Insert(), 0);
  EWistral::SetCurrentUser("ADMIN", {}, true);
  view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetCarte(0)->isEnabled());
}

}  // namespace

namespace {

// The threshold of a turnover card is an amount, shown with the dossier's
// amount decimals.
TEST_F(FideliteView, TheThresholdIsShownWithTheDecimalsOfItsCard) {
  const long position = Add({"Seuil", CFidelite::kParMontant, 0, 1});
  {
    CFidelite programmes;
    ASSERT_EQ(programmes.RePos(position), position);
    RecordPut<double>(static_cast<uint8_t*>(programmes.GetBuffer()), F::Seuil.offset, 150.456);
    ASSERT_GE(programmes.Update(position), 0);
  }
  CFideliteView* view = Open(position);
  ASSERT_NE(view, nullptr);
  auto* seuil = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CFideliteView::IDC_SEUIL));
  ASSERT_NE(seuil, nullptr);
  const int decimals = EAppServices::CurrentDecimals().amounts;
  ASSERT_EQ(decimals, 2);
  EXPECT_EQ(seuil->text(), "150.46");
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), F::Seuil.offset), 150.456);  // untouched, kept as stored
  view->SetModified(false);
}

// A threshold typed is shown and kept, once the field is left, with its
// card's decimals: the amount decimals for a turnover, none for points.
TEST_F(FideliteView, ATypedThresholdIsKeptWithTheDecimalsOfItsCard) {
  const struct {
    int32_t carte;
    const char* saisi;
    const char* montre;
    double garde;
  } cas[] = {{CFidelite::kParMontant, "150.456", "150.46", 150.46}, {CFidelite::kParPoints, "12.4", "12", 12}};
  for (const auto& c : cas) {
    const long position = Add({"Seuil", c.carte, 0, 1});
    CFideliteView* view = Open(position);
    ASSERT_NE(view, nullptr);
    auto* seuil = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CFideliteView::IDC_SEUIL));
    ASSERT_NE(seuil, nullptr);
    seuil->setFocus();
    seuil->selectAll();
    QTest::keyClicks(seuil, c.saisi);
    EXPECT_TRUE(view->IsModified()) << c.carte;
    QTest::keyClick(seuil, Qt::Key_Return);  // the field left
    EXPECT_EQ(seuil->text().toStdString(), c.montre) << c.carte;
    ASSERT_TRUE(view->Save()) << c.carte;
    EXPECT_DOUBLE_EQ(RecordGet<double>(Stored(position).data(), F::Seuil.offset), c.garde) << c.carte;
    m_template.CloseAllDocuments(true);
  }
}

}  // namespace

}  // namespace fidelite_view_test
