// The page of choices of the voucher generation: what it offers and what
// Finish writes into the wizard's settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "business/parties/CFidelite.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/CWizBonAchatsDlg.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"

namespace wiz_bons_achats_dlg_test {

class WizBonAchatsDlg : public DialoguesTest {
 protected:
  static long Programme(int16_t code, const char* libelle, int32_t gain, uint8_t actif) {
    CFidelite programmes;
    programmes.InitBuffer();
    uint8_t* f = R::Record(programmes);
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, code);
    RecordPutText(f, CFidelite::kLibelle, CFidelite::kLibelleSize, libelle);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, gain);
    RecordPut<double>(f, CFidelite::kSeuil, 100);
    f[CFidelite::kActive] = actif;
    const long pos = programmes.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
};

// Only the programmes in use that reward with vouchers are offered; the
// loyalty choices and those of a plain run reach the settings; the plain
// run's fields are off in loyalty mode.
TEST_F(WizBonAchatsDlg, FinishWritesTheChoicesIntoTheSettings) {
  const long bons = Programme(1, "Bons", CFidelite::kGainBon, 1);
  Programme(2, "Remise", CFidelite::kGainRemise, 1);
  Programme(3, "Ancien", CFidelite::kGainBon, 0);
  CWizBonAchats wizard(&settings);
  CWizBonAchatsDlg page(wizard, nullptr);
  ASSERT_EQ(page.m_programmes->count(), 1);
  EXPECT_EQ(page.m_programmes->item(0)->text(), QStringLiteral("Bons"));
  EXPECT_TRUE(page.m_fidelite->isChecked());
  EXPECT_FALSE(page.m_nombre->isEnabled());
  page.m_programmes->item(0)->setCheckState(Qt::Checked);
  page.m_plageClients->setChecked(true);
  page.m_clientDe->setText(QStringLiteral(" C1 "));
  page.m_clientA->setText(QStringLiteral("C9"));
  page.m_date->setDate(QDate(2026, 5, 4));
  page.m_validite->setValue(6);
  page.Appliquer();
  const SParamBonsAchat& p = wizard.m_param;
  EXPECT_EQ(p.mode, SParamBonsAchat::kFidelite);
  EXPECT_EQ(p.programmes, std::vector<long>{bons});
  EXPECT_TRUE(p.plageClients);
  EXPECT_EQ(p.clientDe, "C1");
  EXPECT_EQ(p.clientA, "C9");
  EXPECT_TRUE(p.date.GetSDate() == sDate(4, 5, 2026));
  EXPECT_EQ(p.validite, 6);

  page.m_serie->setChecked(true);
  EXPECT_TRUE(page.m_nombre->isEnabled());
  EXPECT_FALSE(page.m_programmes->isEnabled());
  page.m_chequesCadeau->setChecked(true);
  page.m_nombre->setValue(12);
  page.m_montant->setValue(25);
  page.m_libelle->setText(QStringLiteral("Noël"));
  page.Appliquer();
  EXPECT_EQ(p.mode, SParamBonsAchat::kSerie);
  EXPECT_TRUE(p.chequesCadeau);
  EXPECT_EQ(p.nombre, 12);
  EXPECT_DOUBLE_EQ(p.montant, 25);
  EXPECT_EQ(p.libelle, FromQString(QStringLiteral("Noël")));
}

}  // namespace wiz_bons_achats_dlg_test
