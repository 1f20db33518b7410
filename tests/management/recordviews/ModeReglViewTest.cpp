// The payment-mode record window offscreen: the schedule typed in its grid
// of ten rows and stored packed, its percentages that must add up to 100,
// the cells a rule leaves read-only, the values brought into their bounds,
// and what the type decides.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CModeReglView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"

namespace mode_regl_view_test {

namespace {

namespace M = dict::ModeRegl;
using V = CModeReglView;

class ModeReglView : public RecordViewFixture<V, CModeRegl> {
 protected:
  // The stored rows of mode `code`: percentage, days, rule, day, 30 days.
  struct Ligne {
    int pourcentage, jours, regle, le, trente;
    bool operator==(const Ligne&) const = default;
  };
  static std::vector<Ligne> Stockees(const char* code) {
    CModeRegl modes;
    char key[M::Code.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (modes.GetEqual(0, key, sizeof key) < 0) return {{-1, 0, 0, 0, 0}};
    const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
    std::vector<Ligne> lignes;
    for (int i = 0; i < CModeRegl::kNbEcheances && r[M::Pourcentage.offset + i]; ++i) {
      int16_t jours = 0;
      std::memcpy(&jours, r + M::Delai.offset + 2 * i, 2);
      lignes.push_back({r[M::Pourcentage.offset + i], jours, r[M::RegleTerme.offset + i],
                        r[M::JourEcheance.offset + i], r[M::ModeCalcul.offset + i]});
    }
    return lignes;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // `texte` typed into the cell of row `row`, column `colonne`; false when
  // the cell does not open.
  static bool Taper(V* view, int row, uint32_t colonne, const char* texte) {
    EGrid& g = view->GetGrid();
    if (!g.SetFocus(row, colonne) || !g.EditCurrent()) return false;
    auto* edition = qobject_cast<QLineEdit*>(g.GetEditor());
    if (!edition) return false;
    edition->selectAll();
    QTest::keyClicks(edition, texte);
    return g.SaveCurrent();
  }
  static bool Choisir(V* view, int row, const char* regle) {
    EGrid& g = view->GetGrid();
    if (!g.SetFocus(row, V::colRegle) || !g.EditCurrent()) return false;
    auto* liste = dynamic_cast<EComboDepart*>(g.GetEditor());
    if (!liste) return false;
    const int item = liste->findText(ToQString(Chaine(regle)));
    liste->setCurrentIndex(item);
    emit liste->activated(item);
    return g.SaveCurrent();
  }
  V* Nouveau(const char* code) {
    V* view = Open(-1);
    if (!view) return nullptr;
    view->show();
    Type(view->GetCodeEdit(), code);
    return view;
  }
};

// Without "Echéance" the mode has one row, 100 % net; its flags are
// stored each in its own byte, beside the journal and the account they
// follow.
TEST_F(ModeReglView, WithoutScheduleOneRowOfAHundredPercentNet) {
  V* view = Nouveau("CHQ2");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetGrid().IsModeEdit());
  EXPECT_FALSE(view->GetTraite()->isEnabled());
  for (int id : {V::IDC_COMMENTAIRE, V::IDC_DATE_BANQUE}) {
    auto* box = view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(id));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  }
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stockees("CHQ2"), (std::vector<Ligne>{{100, 0, 0, 0, 0}}));
  CModeRegl modes;
  char key[M::Code.width] = {'C', 'H', 'Q', '2'};
  ASSERT_GE(modes.GetEqual(0, key, sizeof key), 0);
  const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
  EXPECT_EQ(r[CModeRegl::kCommentaireVente], 1);
  EXPECT_EQ(r[M::DateEcheanceBanque.offset], 1);
  EXPECT_EQ(r[CModeRegl::kImpressionTraite], 0);
  EXPECT_EQ(r[M::AvecDelai.offset], 0);
}

// Rows follow one another, a row starts from what is left of 100, and the
// save packs the rows in use; a sum other than 100 is refused with it.
TEST_F(ModeReglView, TheScheduleAddsUpToAHundredPercent) {
  V* view = Nouveau("3X");
  ASSERT_NE(view, nullptr);
  // Clicked in its middle, as a user aims at it.
  QTest::mouseClick(view->GetEcheance(), Qt::LeftButton, {}, view->GetEcheance()->rect().center());
  ASSERT_TRUE(view->GetGrid().IsModeEdit());
  EXPECT_TRUE(view->GetTraite()->isEnabled());
  ASSERT_TRUE(Taper(view, 0, V::colPourcentage, "30"));
  ASSERT_TRUE(Taper(view, 0, V::colJours, "30"));
  // Row 3 waits for row 2.
  EXPECT_FALSE(view->GetGrid().SetFocus(2, V::colPourcentage) && view->GetGrid().EditCurrent());
  // Row 2 starts from 70.
  ASSERT_TRUE(view->GetGrid().SetFocus(1, V::colJours));
  ASSERT_TRUE(view->GetGrid().EditCurrent());
  EXPECT_EQ(view->LigneEnEdition().pourcentage, 70);
  ASSERT_TRUE(view->GetGrid().SaveCurrent());

  EMessageRecorder recorder;
  for (const char* faux : {"69", "71"}) {
    ASSERT_TRUE(Taper(view, 1, V::colPourcentage, faux));
    recorder.Clear();
    EXPECT_FALSE(view->Save()) << faux;
    ASSERT_EQ(recorder.Messages().size(), 1u);
    Chaine attendu;
    attendu.Format("Le cumul des pourcentages doit faire 100, or actuellement il est de %d", 30 + std::atoi(faux));
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(attendu));
    EXPECT_EQ(Stockees("3X"), (std::vector<Ligne>{{-1, 0, 0, 0, 0}}));
  }
  ASSERT_TRUE(Taper(view, 1, V::colPourcentage, "70"));
  ASSERT_TRUE(Choisir(view, 1, "Fin de mois"));
  ASSERT_TRUE(Taper(view, 1, V::colLe, "45"));
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Stockees("3X"), (std::vector<Ligne>{{30, 30, 0, 0, 0}, {70, 0, 1, 31, 0}}));

  // A percentage is at most 100; emptied, the first row leaves the
  // second at the top.
  ASSERT_TRUE(Taper(view, 1, V::colPourcentage, "150"));
  EXPECT_EQ(view->GetLignes()[1].pourcentage, 100);
  ASSERT_TRUE(Taper(view, 0, V::colPourcentage, "0"));
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stockees("3X"), (std::vector<Ligne>{{100, 0, 1, 31, 0}}));
}

// "Net" and "Fin de décade" leave no day of the month nor 30-day months:
// choosing one clears them and they are no longer typed; a stored rule
// that is none of the four is read as net.
TEST_F(ModeReglView, NetAndTenDayRulesTakeNoDayOfTheMonth) {
  CModeRegl modes;
  modes.InitBuffer();
  auto* r = static_cast<uint8_t*>(modes.GetBuffer());
  RecordPutText(r, M::Code.offset, M::Code.width, "LCR");
  r[M::AvecDelai.offset] = 1;
  r[M::Pourcentage.offset] = 100;
  r[M::RegleTerme.offset] = 7;
  r[M::JourEcheance.offset] = 10;
  r[M::Pourcentage.offset + 1] = 0;
  const long position = modes.Insert();
  ASSERT_GE(position, 0);
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->show();
  EXPECT_EQ(view->GetGrid().GetCellText(0, 2), Chaine("Net"));
  EXPECT_FALSE(view->GetGrid().SetFocus(0, V::colLe) && view->GetGrid().EditCurrent());
  ASSERT_TRUE(Choisir(view, 0, "Fin de mois + Nb jours"));
  ASSERT_TRUE(Taper(view, 0, V::colLe, "15"));
  for (const char* regle : {"Net", "Fin de décade"}) {
    ASSERT_TRUE(Choisir(view, 0, "Fin de mois"));
    ASSERT_TRUE(Taper(view, 0, V::colLe, "15"));
    ASSERT_TRUE(Choisir(view, 0, regle)) << regle;
    EXPECT_EQ(view->GetLignes()[0].le, 0) << regle;
    EXPECT_FALSE(view->GetGrid().SetFocus(0, V::colLe) && view->GetGrid().EditCurrent()) << regle;
    EXPECT_FALSE(view->GetGrid().SetFocus(0, V::colTrenteJours) && view->GetGrid().EditCurrent()) << regle;
  }
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stockees("LCR"), (std::vector<Ligne>{{100, 0, 2, 0, 0}}));
}

// The type decides the account lists, the journals and the bank.
TEST_F(ModeReglView, TheTypeDecidesTheListsAndTheBank) {
  V* view = Nouveau("EC");
  ASSERT_NE(view, nullptr);
  QComboBox* type = view->GetType();
  const auto choisir = [type](uint8_t nature) {
    const int item = type->findData(nature);
    ASSERT_GE(item, 0) << int(nature);
    type->setCurrentIndex(item);
    emit type->activated(item);
  };
  // Neither a voucher nor a credit note nor a cash movement is offered.
  for (uint8_t absente : {CModeRegl::natBonAchat, CModeRegl::natAvoir, CModeRegl::natMouvementCaisse})
    EXPECT_LT(type->findData(absente), 0) << int(absente);
  choisir(CModeRegl::natEcart);
  EXPECT_EQ(view->GetBuffer()[M::Nature.offset], CModeRegl::natEcart);
  EXPECT_EQ(view->GetCompte(V::IDC_COMPTE_ENCAISSEMENT)->GetAccountKind(), 600);
  EXPECT_EQ(view->GetCompte(V::IDC_COMPTE_DECAISSEMENT)->GetAccountKind(), 700);
  EXPECT_EQ(view->GetCompte(V::IDC_COMPTE_CAISSE)->GetAccountKind(), 530);
  EXPECT_EQ(view->GetJournal(V::IDC_JOURNAL_ENCAISSEMENT)->GetJournalFilter(),
            [] { EEditCodejal j(0, nullptr); j.SetJournalFilter(3, nullptr); return j.GetJournalFilter(); }());
  EXPECT_FALSE(view->GetBanque()->isEnabled());
  choisir(CModeRegl::natCarte);
  EXPECT_TRUE(view->GetBanque()->isEnabled());
  EXPECT_EQ(view->GetCompte(V::IDC_COMPTE_ENCAISSEMENT)->GetAccountKind(), 51);
  EXPECT_EQ(view->GetJournal(V::IDC_JOURNAL_ENCAISSEMENT)->GetJournalFilter(),
            [] { EEditCodejal j(0, nullptr); j.SetJournalFilter(2, nullptr); return j.GetJournalFilter(); }());
  ASSERT_TRUE(view->Save());
  CModeRegl modes;
  char key[M::Code.width] = {'E', 'C'};
  ASSERT_GE(modes.GetEqual(0, key, sizeof key), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(modes.GetBuffer())[M::Nature.offset], CModeRegl::natCarte);
}

}  // namespace

}  // namespace mode_regl_view_test
