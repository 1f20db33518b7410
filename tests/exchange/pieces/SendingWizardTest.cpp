// The sending wizard offscreen: the selection its pages make, where each
// page leads, what page 4 says, what page 6 keeps for the next run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>
#include <filesystem>

#include "exchange/ui/CWizEnvoiCommandes.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "tests/exchange/pieces/PiecesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CDateEdit.h"

namespace sending_wizard_test {

namespace fs = std::filesystem;
using namespace pieces_dossier;

template <class W>
W* Control(CWizPropertySheet& sheet, int id) {
  return sheet.GetActivePage()->findChild<W*>(QString("ctl%1").arg(id));
}

EDate Jour(int y, int m, int d) {
  EDate date;
  date.Set(y, m, d);
  return date;
}

SNoPiece Numero(const char* prefixe, int32_t numero) {
  SNoPiece n;
  std::strncpy(n.prefixe, prefixe, 3);
  n.numero = numero;
  return n;
}

class SendingWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ERegKey("Zephal").Delete("LastExportXML");
    // Orders over a year's end, inserted out of date order, and quotes of
    // the same numbers.
    m_cc12 = m_dossier.Piece({21, "CC", 12}, Jour(2027, 1, 1));
    m_cc10 = m_dossier.Piece({21, "CC", 10}, Jour(2026, 12, 31));
    m_cc11 = m_dossier.Piece({21, "CC", 11}, Jour(2026, 12, 1));
    m_cc13 = m_dossier.Piece({21, "CC", 13}, Jour(2027, 2, 1));
    m_dossier.Piece({21, "CD", 11}, Jour(2026, 12, 15));
    for (int32_t n : {10, 11, 12}) m_dossier.Piece({20, "CC", n}, Jour(2026, 12, 20));
  }
  static unsigned Page(CWizEnvoiCommandes& w) { return w.GetActivePage()->GetTemplateId(); }
  // Page 1 with the type `type` and the period, then on to page 4.
  void ToPage4(CWizEnvoiCommandes& w, uint8_t type, const EDate& du, const EDate& au) {
    w.show();
    QApplication::processEvents();
    auto* combo = Control<QComboBox>(w, CWizEnvoiCommandes1::IDC_TYPE);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentData().toInt(), 21) << "the customer order first";
    combo->setCurrentIndex(combo->findData(int{type}));
    Control<CDateEdit>(w, CWizEnvoiCommandes1::IDC_DU)->SetDate(du);
    Control<CDateEdit>(w, CWizEnvoiCommandes1::IDC_AU)->SetDate(au);
    ASSERT_TRUE(w.PressNext());
    ASSERT_EQ(Page(w), unsigned{CWizEnvoiCommandes2::IDD});
    ASSERT_TRUE(w.PressNext());
    ASSERT_EQ(Page(w), unsigned{CWizEnvoiCommandes3::IDD});
    ASSERT_TRUE(w.PressNext());
    ASSERT_EQ(Page(w), unsigned{CWizEnvoiCommandes4::IDD});
  }

  PiecesDossier m_dossier;
  long m_cc10 = -1, m_cc11 = -1, m_cc12 = -1, m_cc13 = -1;
};

TEST_F(SendingWizard, APeriodSelectsByTypeAndDateAndBackFromPage4GoesToPage2) {
  CWizEnvoiCommandes w(nullptr);
  ToPage4(w, 21, Jour(2026, 12, 1), Jour(2027, 1, 31));
  ASSERT_EQ(w.m_selection.size(), 4u) << "CC 11, CD 11, CC 10, CC 12";
  EXPECT_EQ(w.m_selection[0], m_cc11);
  EXPECT_EQ(w.m_selection[2], m_cc10);
  EXPECT_EQ(w.m_selection[3], m_cc12);
  EXPECT_EQ(Control<QLabel>(w, CWizEnvoiCommandes4::IDC_TEXTE)->text(),
            u"Vous avez choisi d'envoyer 4 Commandes Client.\nAppuyez sur suivant pour continuer."_qs);
  EXPECT_EQ(w.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), unsigned{CWizEnvoiCommandes2::IDD});
}

TEST_F(SendingWizard, ANumberRangeKeepsItsTypeAndPrefixAndThePeriod) {
  const struct {
    SNoPiece de, a;
    EDate du, au;
    std::vector<long> attendu;
  } cas[] = {
      {Numero("CC", 10), Numero("CC", 12), Jour(2026, 1, 1), Jour(2027, 12, 31), {m_cc10, m_cc11, m_cc12}},
      {Numero("CC", 10), Numero("CC", 12), Jour(2026, 12, 31), Jour(2027, 1, 1), {m_cc10, m_cc12}},
      {Numero("CC", 13), Numero("CC", 13), EDate(), EDate(), {m_cc13}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(SelectPiecesToSend(21, c.du, c.au, c.de, c.a), c.attendu) << c.de.numero << " " << c.du.DateToString().GetString();
}

TEST_F(SendingWizard, NothingSelectedOffersFinishAlone) {
  CWizEnvoiCommandes w(nullptr);
  ToPage4(w, 22, Jour(2026, 1, 1), Jour(2026, 12, 31));
  EXPECT_TRUE(w.m_selection.empty());
  EXPECT_EQ(Control<QLabel>(w, CWizEnvoiCommandes4::IDC_TEXTE)->text(), u"Il n'y a aucune pièce à envoyer."_qs);
  EXPECT_EQ(w.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  EXPECT_TRUE(w.PressFinish());
  w.Executer(nullptr, nullptr);
  EXPECT_TRUE(m_dossier.Messages().Messages().empty()) << "nothing to do, nothing said";
}

TEST_F(SendingWizard, AFileChosenOnPage6IsWrittenFlaggedAndProposedNextTime) {
  const std::string path = (fs::path(m_dossier.Folder()) / "commandes.xml").string();
  {
    CWizEnvoiCommandes w(nullptr);
    ToPage4(w, 21, Jour(2027, 1, 1), Jour(2027, 1, 31));
    ASSERT_EQ(w.m_selection, (std::vector<long>{m_cc12}));
    Control<QRadioButton>(w, CWizEnvoiCommandes4::IDC_FICHIER)->click();
    ASSERT_TRUE(w.PressNext());
    ASSERT_EQ(Page(w), unsigned{CWizEnvoiCommandes6::IDD});
    auto* fichier = Control<EFileNameEdit>(w, CWizEnvoiCommandes6::IDC_FICHIER);
    EXPECT_TRUE(fichier->GetEdit()->text().isEmpty()) << "a first run proposes no file";
    EXPECT_FALSE(w.PressFinish()) << "no name: stays";
    EXPECT_EQ(Page(w), unsigned{CWizEnvoiCommandes6::IDD});
    fichier->GetEdit()->setText(QString::fromStdString(path));
    ASSERT_TRUE(w.PressFinish());
    w.Executer(nullptr, nullptr);
  }
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(PiecesDossier::Envoye(m_cc12));
  EXPECT_FALSE(PiecesDossier::Envoye(m_cc10));
  CWizEnvoiCommandes w(nullptr);
  ToPage4(w, 21, Jour(2027, 1, 1), Jour(2027, 1, 31));
  Control<QRadioButton>(w, CWizEnvoiCommandes4::IDC_FICHIER)->click();
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Control<EFileNameEdit>(w, CWizEnvoiCommandes6::IDC_FICHIER)->GetEdit()->text(),
            QString::fromStdString(path));
}

}  // namespace sending_wizard_test
