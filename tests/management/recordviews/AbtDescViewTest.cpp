// The subscription-description record view offscreen: the real value and
// total quantity of a package over its lines, and the save's checks in
// their order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAbonnement.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/AbtDesc.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CAbtDescFiche.h"
#include "management/recordviews/CAbtDescView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace A = dict::AbtDesc;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CAbtDesc::kTableId) return std::make_unique<CAbtDesc>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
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

class AbtDescView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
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
    m_area.resize(600, 400);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CAbtDescView* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(CAbtDesc::kTableId, [] { return new CAbtDescView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CAbtDescView*>(document->GetViews().back());
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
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

}  // namespace
