// The sales screen's voucher offer after a stored sale: the dialog shows
// the loyalty text, and the key touched is the answer the save gets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "register/payment/CBonDachatDlg.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace EnregistrementEcranTest {

using EcranVenteFixture::EcranVente;

class EnregistrementEcran : public EcranVente {};

TEST_F(EnregistrementEcran, TheVoucherOfferAnswersWithTheKeyTouched) {
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  for (auto [bouton, choix] : {std::pair{int(CBonDachatDlg::IDC_IMPRIMER), int(CBonDachatDlg::kGenererImprimer)},
                               std::pair{int(CBonDachatDlg::IDC_GENERER), int(CBonDachatDlg::kGenererSeulement)},
                               std::pair{int(CBonDachatDlg::IDC_RIEN), int(CBonDachatDlg::kRien)}}) {
    SCOPED_TRACE(bouton);
    QString texte;
    QTimer::singleShot(0, [&texte, bouton = bouton] {
      auto* dialogue = qobject_cast<CBonDachatDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogue, nullptr);
      texte = dialogue->GetTexte()->text();
      ASSERT_NE(dialogue->Bouton(bouton), nullptr);
      dialogue->Bouton(bouton)->click();
    });
    EXPECT_EQ(frame->ChoisirBonsAchat(Chaine("Cumul : 250 points\nUn bon de 5 EUR")), choix);
    EXPECT_EQ(texte, QString::fromUtf8("Cumul : 250 points\nUn bon de 5 EUR"));
  }
}

}  // namespace EnregistrementEcranTest
