// The post-code, department, WEEE scale and eco-furniture record views
// offscreen: the departments follow the post code's country, a department
// and an eco-furniture code need a code, a WEEE scale keeps its
// description, a chosen scale brings its organisation, and each window
// needs its right.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDepart.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/EcoMobilier.h"
#include "dict/Villes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCPView.h"
#include "management/recordviews/CDEEEView.h"
#include "management/recordviews/CDepartView.h"
#include "management/recordviews/CEcoMobilierView.h"
#include "tests/management/referenceviews/ReferenceViewFixture.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace small_reference_views_test {

namespace {

namespace V = dict::Villes;
namespace D = dict::Depart;

class SmallReferenceViews : public ReferenceViewFixture {
 protected:
  void SetUp() override {
    ReferenceViewFixture::SetUp();
    CBrowseViewTralon::RegisterRecordView(dict::DEEE::kTableId, [] { return new CDEEEView; });
  }
  static long Pays(int16_t id, const char* nom) {
    return Insert(CPays::kTableId, [&](uint8_t* r) {
      RecordPut<int16_t>(r, CPays::kIDPays, id);
      RecordPutText(r, CPays::kNom, CPays::kTailleNom, nom);
    });
  }
  static void Departement(int16_t pays, const char* code, const char* nom) {
    Insert(D::kTableId, [&](uint8_t* r) {
      RecordPut<int16_t>(r, D::IDPays.offset, pays);
      RecordPutText(r, D::CodeDepartement.offset, D::CodeDepartement.width, code);
      RecordPutText(r, D::NomDepartement.offset, D::NomDepartement.width, nom);
    });
  }
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }

};

TEST_F(SmallReferenceViews, ThePostCodesDepartmentsFollowItsCountry) {
  ASSERT_GE(Pays(1, "France"), 0);
  ASSERT_GE(Pays(2, "Belgique"), 0);
  Departement(1, "29", "Finistère");
  Departement(1, "35", "Ille-et-Vilaine");
  Departement(2, "LG", "Liège");
  const long position = Insert(V::kTableId, [](uint8_t* r) {
    RecordPutText(r, V::CodePostal.offset, V::CodePostal.width, "29200");
    RecordPutText(r, V::NomVille.offset, V::NomVille.width, "Brest");
    RecordPut<int16_t>(r, V::Pays.offset, 1);
    RecordPutText(r, V::CodeDepartement.offset, V::CodeDepartement.width, "29");
  });
  auto* view = Open<CCPView>(V::kTableId, position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  EXPECT_EQ(Items(view->GetDepartements()), (QStringList{ToQString(Chaine("Finistère")), "Ille-et-Vilaine"}));
  EXPECT_EQ(view->GetDepartements()->currentIndex(), 0);

  // Typed code: its name shows.
  auto* code = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CCPView::IDC_DEPT));
  Type(code, "35");
  EXPECT_EQ(view->GetDepartements()->currentText(), "Ille-et-Vilaine");

  // Another country lists its own departments only.
  Choose(view->GetPays(), view->GetPays()->findData(2));
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), V::Pays.offset), 2);
  EXPECT_EQ(Items(view->GetDepartements()), QStringList{ToQString(Chaine("Liège"))});
  EXPECT_EQ(view->GetDepartements()->currentIndex(), -1);
  Choose(view->GetDepartements(), 0);
  EXPECT_EQ(code->text(), "LG");
  ASSERT_TRUE(view->Save());
  GDataTable villes(V::kTableId);
  villes.RePos(position, true);
  const auto* r = static_cast<const char*>(villes.GetBuffer());
  EXPECT_EQ(Chaine(r + V::CodeDepartement.offset, V::CodeDepartement.width, true), Chaine("LG"));
}

TEST_F(SmallReferenceViews, ANewPostCodeLiesInTheCountryItsListShows) {
  ASSERT_GE(Pays(1, "France"), 0);
  ASSERT_GE(Pays(2, "Belgique"), 0);
  Departement(1, "29", "Finistère");
  Departement(2, "LG", "Liège");
  CBrowseViewTralon::RegisterRecordView(V::kTableId, [] { return new CCPView; });
  CFichiersDoc* document = m_template.OpenDocumentFile(NewTable(V::kTableId)->GetRubric()->GetDDFName());
  auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
  ASSERT_NE(list, nullptr);
  QComboBox* pays = list->GetMethod()->GetAnotherCombo();
  ASSERT_NE(pays, nullptr);
  ASSERT_GE(pays->findData(2), 0);
  pays->setCurrentIndex(pays->findData(2));
  list->NewFiche();
  auto* view = document->FindView<CCPView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), V::Pays.offset), 2);
  EXPECT_EQ(view->GetPays()->currentData().toInt(), 2);
  EXPECT_EQ(Items(view->GetDepartements()), QStringList{ToQString(Chaine("Liège"))});
  EXPECT_FALSE(view->IsModified());

  // Opened without its list, a new post code has no country of its own.
  m_template.CloseAllDocuments(true);
  auto* alone = Open<CCPView>(V::kTableId, -1);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(RecordGet<int16_t>(alone->GetBuffer(), V::Pays.offset), 0);
}

TEST_F(SmallReferenceViews, ADepartmentNeedsACodeAndLiesInTheCompanysCountryAtFirst) {
  auto* view = Open<CDepartView>(D::kTableId, -1);
  ASSERT_NE(view, nullptr);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  ASSERT_NE(societe, nullptr);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), D::IDPays.offset), RecordGet<int16_t>(societe, CSociete::kPaysSociete));
  Type(view->GetEdit(CDepartView::IDC_NOM), "Morbihan");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_TRUE(Heard(recorder, CFicheCodeView::kCodeVide));
  EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
  Type(view->GetCodeEdit(), "56");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
}

TEST_F(SmallReferenceViews, ANewWEEEScaleFromItsListTakesTheSearchTextAndKeepsItsDescription) {
  auto* view = NewFromList<CDEEEView>(dict::DEEE::kTableId, "Gros electromenager", dict::DEEE::Libelle.id);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetEdit(CDEEEView::IDC_LIBELLE)->text(), "Gros electromenager");
  EXPECT_TRUE(view->IsModified());
  view->GetDescription()->setPlainText(ToQString(Chaine("Lave-linge et séchoirs")));
  RecordPut<int16_t>(view->GetBuffer(), dict::DEEE::Code.offset, 7);
  ASSERT_TRUE(view->Save());
  m_template.CloseAllDocuments(true);

  CDEEE scales;
  const int16_t code = 7;
  const long position = scales.GetEqual(0, &code, sizeof code);
  ASSERT_GE(position, 0);
  auto* again = Open<CDEEEView>(dict::DEEE::kTableId, position);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDescription()->toPlainText(), ToQString(Chaine("Lave-linge et séchoirs")));
  // Emptied, the description goes at the next save.
  again->GetDescription()->clear();
  again->SetModified(true);
  ASSERT_TRUE(again->Save());
  std::string stored;
  CDEEE reread;
  ASSERT_GE(reread.GetEqual(0, &code, sizeof code), 0);
  EXPECT_FALSE(reread.GetBlobValue(dict::DEEE::Blob.id, stored) && !stored.empty());
}

// Scales and eco-furniture codes are numbered by the dossier: one new
// record after another each gets its own identifier.
TEST_F(SmallReferenceViews, NewScalesAndCodesEachGetTheirOwnIdentifier) {
  for (const char* libelle : {"Petit", "Moyen"}) {
    auto* view = Open<CDEEEView>(dict::DEEE::kTableId, -1);
    ASSERT_NE(view, nullptr);
    Type(view->GetEdit(CDEEEView::IDC_LIBELLE), libelle);
    ASSERT_TRUE(view->Save()) << libelle;
    m_template.CloseAllDocuments(true);
  }
  for (const char* code : {"TABLE", "CHAISE"}) {
    auto* view = Open<CEcoMobilierView>(dict::EcoMobilier::kTableId, -1);
    ASSERT_NE(view, nullptr);
    Type(view->GetCodeEdit(), code);
    ASSERT_TRUE(view->Save()) << code;
    m_template.CloseAllDocuments(true);
  }
  CDEEE scales;
  std::vector<int16_t> ids;
  for (long p = scales.GetFirst(0); p >= 0; p = scales.GetNext())
    ids.push_back(RecordGet<int16_t>(static_cast<const uint8_t*>(scales.GetBuffer()), dict::DEEE::Code.offset));
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

TEST_F(SmallReferenceViews, AChosenScaleBringsItsOrganisation) {
  namespace B = dict::BaremeEcoMobilier;
  namespace M = dict::EcoMobilier;
  const long bareme = Insert(B::kTableId, [](uint8_t* r) {
    RecordPutText(r, B::CodeBareme.offset, B::CodeBareme.width, "S12");
    r[B::Organisme.offset] = CBaremeEcoMobilier::organismeEcoMobilier;
  });
  ASSERT_GE(bareme, 0);
  auto* view = Open<CEcoMobilierView>(M::kTableId, -1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetOrganisme()->currentData().toInt(), CBaremeEcoMobilier::organismeValdelia);
  Type(view->GetCodeEdit(), "CHAISE");
  ASSERT_NE(view->GetBareme()->GetData(), nullptr);
  view->GetBareme()->SetData(bareme);
  EXPECT_STREQ(reinterpret_cast<const char*>(view->GetBuffer() + M::CodeBareme.offset), "S12");
  EXPECT_EQ(view->GetBuffer()[M::Organisme.offset], CBaremeEcoMobilier::organismeEcoMobilier);
  EXPECT_EQ(view->GetOrganisme()->currentData().toInt(), CBaremeEcoMobilier::organismeEcoMobilier);
  ASSERT_TRUE(view->Save());
}

TEST_F(SmallReferenceViews, AScaleLineNeedsACodeAndKeepsItsWeightFlag) {
  namespace B = dict::BaremeEcoMobilier;
  auto* view = Open<CBaremeEcoMobilierView>(B::kTableId, -1);
  ASSERT_NE(view, nullptr);
  view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CBaremeEcoMobilierView::IDC_POIDS))->click();
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_TRUE(Heard(recorder, CFicheCodeView::kCodeVide));
  Type(view->GetCodeEdit(), "B1");
  Choose(view->GetOrganisme(), 1);
  ASSERT_TRUE(view->Save());
  GDataTable baremes(B::kTableId);
  char key[5] = {1, 'B', '1', 0, 0};
  ASSERT_GE(baremes.GetEqual(0, key, sizeof key), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(baremes.GetBuffer())[B::IndicBareme.offset], 1);
}

// Each window and its right: nothing changes without it.
TEST_F(SmallReferenceViews, EachWindowNeedsItsRight) {
  const struct {
    std::function<CFicheCodeView*()> open;
    int right;
  } cases[] = {
      {[this] { return Open<CDepartView>(D::kTableId, -1); }, CDepartView::kRight},
      {[this] { return Open<CCPView>(V::kTableId, -1); }, CCPView::kRight},
      {[this] { return Open<CDEEEView>(dict::DEEE::kTableId, -1); }, CDEEEView::kRight},
      {[this] { return Open<CEcoMobilierView>(dict::EcoMobilier::kTableId, -1); }, CEcoMobilierView::kRight},
      {[this] { return Open<CBaremeEcoMobilierView>(dict::BaremeEcoMobilier::kTableId, -1); },
       CBaremeEcoMobilierView::kRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    EWistral::SetCurrentUser("USER", {}, false);
    CFicheCodeView* view = c.open();
    ASSERT_NE(view, nullptr);
    EMessageRecorder recorder;
    view->SetModified(true);
    EXPECT_FALSE(view->IsModified());
    EXPECT_TRUE(Heard(recorder, 5805));
    EWistral::SetCurrentUser("USER", {c.right}, false);
    view->SetModified(true);
    EXPECT_TRUE(view->IsModified());
    view->SetModified(false);
    m_template.CloseAllDocuments(true);
  }
}

}  // namespace

}  // namespace small_reference_views_test
