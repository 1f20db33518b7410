// The depot record view offscreen: making a depot the main depot moves
// the flag from the former one after the depot's save and recomputes the
// articles once; an empty code and a user without the depots' right are
// refused, leaving nothing written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Depot.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "dict/Villes.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/controls/EEditComboScoped.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CDepotView.h"
#include "management/recordviews/COuvrirPiece.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace depot_view_test {

namespace {

namespace D = dict::Depot;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CDepot::kTableId) return std::make_unique<CDepot>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class DepotView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_d2 = m_dossier.AddDepot("D2", "Second");
    ASSERT_GE(m_d2, 0);
    m_area.resize(700, 500);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CDepotView* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(
        CDepot::kTableId, [this] { return new CDepotView([this] { ++m_recalculs; }); }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CDepotView*>(document->GetViews().back());
  }
  // The code of the stored main depot; empty when none.
  static Chaine MainDepot() {
    CDepot depots;
    if (depots.GetFirstDepotPrincipal() < 0) return Chaine();
    return Chaine(static_cast<const char*>(depots.GetBuffer()) + CDepot::kCode, CDepot::kCodeSize, true);
  }
  static int Depots() {
    CDepot depots;
    int count = 0;
    for (long p = depots.GetFirst(0); p >= 0; p = depots.GetNext()) ++count;
    return count;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  long m_d2 = -1;
  int m_recalculs = 0;
};

TEST_F(DepotView, TheMainDepotMovesAfterTheSaveAndTheArticlesAreRecomputedOnce) {
  const Chaine former = MainDepot();
  ASSERT_FALSE(former.IsEmpty());
  ASSERT_NE(former, Chaine("D2"));
  CDepotView* view = Open(m_d2);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  ASSERT_TRUE(view->GetPrincipal()->isEnabled());
  view->GetPrincipal()->setChecked(true);
  EXPECT_TRUE(view->IsModified());
  EXPECT_FALSE(view->GetPrincipal()->isEnabled());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(MainDepot(), Chaine("D2"));
  CDepot depots;
  ASSERT_GE(depots.GetEqual(0, former.GetString(), static_cast<int>(former.GetLength())), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(depots.GetBuffer())[CDepot::kDepotPrincipal], 0);
  EXPECT_EQ(m_recalculs, 1);
  EXPECT_TRUE(view->GetPrincipal()->isChecked());
  EXPECT_FALSE(view->GetPrincipal()->isEnabled());
  EXPECT_EQ(view->GetBuffer()[D::DepotPrincipal.offset], 1);

  // A second save of the main depot changes nothing else.
  view->SetModified(true);
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(MainDepot(), Chaine("D2"));
  EXPECT_EQ(m_recalculs, 1);
}

// A copy made from the list of an inventoried main depot: a new record
// with the address kept, no code, not main, no inventory; saved under a
// code of its own it leaves the original as it was.
TEST_F(DepotView, ACopyIsNeitherMainNorInventoried) {
  {
    CDepot depots;
    ASSERT_EQ(depots.RePos(m_d2), m_d2);
    auto* r = static_cast<uint8_t*>(depots.GetBuffer());
    RecordPutText(r, D::Ville.offset, D::Ville.width, "Lyon");
    r[D::DepotPrincipal.offset] = 1;
    RecordPut<sDate>(r, D::DateDernierInventaire.offset, EDate(2030, 1, 31));
    RecordPutText(r, D::PrefixeDernierInventaire.offset, D::PrefixeDernierInventaire.width, "INV");
    RecordPut<int32_t>(r, D::NumeroDernierInventaire.offset, 12);
    r[D::DernierInventaireValide.offset] = 1;
    ASSERT_GE(depots.Update(m_d2), 0);
  }
  CDepotView* original = Open(m_d2);
  ASSERT_NE(original, nullptr);
  CFichiersDoc* document = original->GetDocument();
  document->m_bDuplicate = true;
  auto* view = dynamic_cast<CDepotView*>(
      m_template.OpenView(document, [this] { return new CDepotView([this] { ++m_recalculs; }); }));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPosition(), -1);
  EXPECT_TRUE(view->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  EXPECT_FALSE(view->GetPrincipal()->isChecked());
  EXPECT_TRUE(view->GetPrincipal()->isEnabled());
  EXPECT_FALSE(view->GetDateInventaire()->isEnabled());
  EXPECT_FALSE(view->GetPieceInventaire()->isEnabled());
  EXPECT_TRUE(view->GetEtat()->text().isEmpty());
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(r + D::Ville.offset), D::Ville.width, true), Chaine("Lyon"));
  for (int offset = D::DepotPrincipal.offset; offset < D::kSize; ++offset) EXPECT_EQ(r[offset], 0) << offset;

  // Saved under its own code: no "already exists", the original untouched.
  EMessageRecorder recorder;
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "D3");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(m_recalculs, 0);
  CDepot depots;
  ASSERT_GE(depots.GetEqual(0, "D3", 3), 0);
  const auto* copie = static_cast<const uint8_t*>(depots.GetBuffer());
  EXPECT_EQ(copie[D::DepotPrincipal.offset], 0);
  EXPECT_FALSE(EDate(RecordGet<sDate>(copie, D::DateDernierInventaire.offset)).IsValid());
  ASSERT_EQ(depots.RePos(m_d2), m_d2);
  const auto* source = static_cast<const uint8_t*>(depots.GetBuffer());
  EXPECT_EQ(source[D::DepotPrincipal.offset], 1);
  EXPECT_EQ(RecordGet<int32_t>(source, D::NumeroDernierInventaire.offset), 12);
}

TEST_F(DepotView, ANewDepotWithoutCodeIsRefusedAndNothingIsWritten) {
  const int before = Depots();
  const Chaine main = MainDepot();
  CDepotView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  EMessageRecorder recorder;
  view->GetPrincipal()->setChecked(true);
  ASSERT_TRUE(view->IsModified());
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), "Vous devez saisir un code...");
  EXPECT_EQ(Depots(), before);
  EXPECT_EQ(MainDepot(), main);
  EXPECT_EQ(m_recalculs, 0);
  view->SetModified(false);
}

// A new depot lies in the company's country; a post code chosen among
// those of its list brings its town and country; a country chosen in the
// list is stored.
TEST_F(DepotView, ThePostCodeGivesTheTownAndCountryAndTheCountryIsChosenFromItsList) {
  for (const auto& [id, nom] : {std::pair<int16_t, const char*>{1, "France"}, {2, "Belgique"}}) {
    CPays table;
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut<int16_t>(r, CPays::kIDPays, id);
    RecordPutText(r, CPays::kNom, CPays::kTailleNom, nom);
    ASSERT_GE(table.Insert(), 0);
  }
  RecordPut<int16_t>(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()), CSociete::kPaysSociete, 1);
  CDepotView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  QComboBox* pays = view->GetPays();
  ASSERT_GE(pays->count(), 2);
  const auto societe = RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), dict::Depot::NumeroPays.offset), societe);
  EXPECT_EQ(pays->currentData().toInt(), societe);
  const int autre = pays->currentIndex() == 0 ? 1 : 0;
  const auto autreId = static_cast<int16_t>(pays->itemData(autre).toInt());
  GDataTable villes(dict::Villes::kTableId);
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "1000");
  RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "BRUXELLES");
  RecordPut<int16_t>(v, dict::Villes::Pays.offset, autreId);
  ASSERT_GE(villes.Insert(), 0);
  auto* cp = view->findChild<EEditComboCP*>(QStringLiteral("ctl%1").arg(CDepotView::IDC_CP));
  ASSERT_NE(cp, nullptr);
  ASSERT_NE(cp->GetData(), nullptr);
  ASSERT_GE(cp->GetData()->GetFirst(0), 0);
  EWindowMessage choisi(EEditCombo::WM_VALUE_FROM_TABLE, CDepotView::IDC_CP, reinterpret_cast<intptr_t>(cp));
  QCoreApplication::sendEvent(view, &choisi);
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view->GetBuffer()) + dict::Depot::Ville.offset), "BRUXELLES");
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), dict::Depot::NumeroPays.offset), autreId);
  EXPECT_EQ(pays->currentIndex(), autre);
  // Back to the company's country through the list.
  const int index = pays->findData(societe);
  pays->setCurrentIndex(index);
  emit pays->activated(index);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), dict::Depot::NumeroPays.offset), societe);
  view->SetModified(false);
}

// Either inventory button opens the depot's last inventory document in
// the stock window, with the depots' right and when the document exists.
TEST_F(DepotView, TheInventoryButtonsOpenTheLastInventoryWithTheRight) {
  {
    CDepot depots;
    ASSERT_EQ(depots.RePos(m_d2, true), m_d2);
    auto* r = static_cast<uint8_t*>(depots.GetBuffer());
    RecordPut(r, dict::Depot::DateDernierInventaire.offset, EDate(2031, 3, 1));
    RecordPutText(r, dict::Depot::PrefixeDernierInventaire.offset, dict::Depot::PrefixeDernierInventaire.width, "INV");
    RecordPut<int32_t>(r, dict::Depot::NumeroDernierInventaire.offset, 12);
    ASSERT_GE(depots.Update(m_d2), 0);
  }
  std::vector<std::string> ouverts;
  COuvrirPiece::Set([&ouverts](uint8_t type, const Chaine& prefixe, int32_t numero, bool stock) {
    ouverts.push_back(std::to_string(type) + " " + prefixe.GetString() + " " + std::to_string(numero) +
                      (stock ? " stock" : ""));
  });
  CDepotView* view = Open(m_d2);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetPieceInventaire()->isEnabled());
  // No inventory document of that number yet: nothing opens.
  view->GetPieceInventaire()->click();
  EXPECT_TRUE(ouverts.empty());
  CPiece pieces;
  pieces.InitBuffer();
  auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
  p[dict::Piece::TypePiece.offset] = TypePiece::kInventaire;
  std::memcpy(p + dict::Piece::PrefixePiece.offset, "INV", 3);
  RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, 12);
  ASSERT_GE(pieces.Insert(), 0);
  view->GetDateInventaire()->click();
  EXPECT_EQ(ouverts, std::vector<std::string>{"9 INV 12 stock"});
  // Without the right: 5805 and nothing more.
  EWistral::SetCurrentUser("USER", {}, false);
  EMessageRecorder recorder;
  view->GetPieceInventaire()->click();
  EXPECT_EQ(ouverts.size(), 1u);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  COuvrirPiece::Set({});
}

TEST_F(DepotView, WithoutTheDepotsRightNothingChanges) {
  EWistral::SetCurrentUser("USER", {}, false);
  CDepotView* view = Open(m_d2);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->GetPrincipal()->setChecked(true);
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(view->GetPrincipal()->isChecked());
  EXPECT_EQ(view->GetBuffer()[D::DepotPrincipal.offset], 0);
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
}

TEST_F(DepotView, TheAddressAndTheContactAreSavedWithTheDepot) {
  CDepotView* view = Open(m_d2);
  ASSERT_NE(view, nullptr);
  auto* adresse = view->findChild<QPlainTextEdit*>(QStringLiteral("ctl%1").arg(CDepotView::IDC_ADRESSE));
  ASSERT_NE(adresse, nullptr);
  adresse->setPlainText(QStringLiteral("12 rue du Port\nZone sud"));
  const struct {
    int id;
    const char* text;
    const DFieldLayout* field;
  } contact[] = {{CDepotView::IDC_INTERLOCUTEUR, "M. Martin", &dict::Depot::Interlocuteur},
                 {CDepotView::IDC_TELEPHONE, "0102030405", &dict::Depot::Telephone},
                 {CDepotView::IDC_EMAIL, "depot@exemple.fr", &dict::Depot::Email}};
  for (const auto& c : contact) {
    auto* edit = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(c.id));
    ASSERT_NE(edit, nullptr) << c.id;
    edit->setFocus();
    QTest::keyClicks(edit, c.text);
  }
  ASSERT_TRUE(view->Save());
  CDepot depots;
  ASSERT_GE(depots.RePos(m_d2), 0);
  const auto* r = static_cast<const char*>(depots.GetBuffer());
  EXPECT_EQ(std::string(r + dict::Depot::Adresse.offset), "12 rue du Port\r\nZone sud");
  for (const auto& c : contact) EXPECT_EQ(std::string(r + c.field->offset), c.text) << c.id;
  // The address shows one line under the other again.
  view->UpdateControls();
  EXPECT_EQ(adresse->toPlainText(), QStringLiteral("12 rue du Port\nZone sud"));
}

}  // namespace

}  // namespace depot_view_test
