// The sales screen's keyboard, scanner, card reader and device errors on a
// test dossier.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "business/documents/CPiece.h"
#include "business/company/CRaccourcis.h"
#include "business/parties/CBonAchats.h"
#include "framework/wistral/EWistral.h"
#include "ui/VirtualKey.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/orvasse/EDate.h"
#include "register/screen/pads/CButtonForm.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace SaisieEcranTest {

using EcranVenteFixture::EcranVente;

class Saisie : public EcranVente {
 protected:
  bool Touche(int key, const QString& texte = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, m, texte);
    return frame->TraiterClavier(frame, &event);
  }
  void Taper(const char* texte) {
    for (const char* c = texte; *c; ++c) frame->GetPaveNum()->AjouterCaractere(*c);
  }
  Chaine Pave() const { return frame->GetPaveNum()->GetTexte(); }
  const std::vector<ERecordedMessage>& Messages() { return dossier.Messages().Messages(); }
  Chaine CodeVendeur() {
    const std::vector<uint8_t>& v = frame->GetVendeur();
    return v.size() > size_t(CRepresentant::kCode) ? Chaine(reinterpret_cast<const char*>(v.data())) : Chaine();
  }
  CEcranVenteFrame* frame = nullptr;
};

TEST_F(Saisie, KeysGoToThePadUnlessTheScreenLeavesThem) {
  frame = Ouvrir();
  ASSERT_NE(frame->GetPaveNum(), nullptr);
  EXPECT_TRUE(Touche(Qt::Key_1, "1"));
  EXPECT_TRUE(Touche(Qt::Key_2, "2"));
  EXPECT_STREQ(Pave(), "12");
  EXPECT_TRUE(Touche(Qt::Key_Backspace));
  EXPECT_STREQ(Pave(), "");
  // Shift alone and Ctrl+letter are left to the window.
  EXPECT_FALSE(Touche(Qt::Key_Shift));
  EXPECT_FALSE(Touche(Qt::Key_Q, "\x11", Qt::ControlModifier));

  // Enter with an empty pad only completes the pending mode: no code is
  // tried, no message.
  dossier.Messages().Clear();
  frame->GetPaveNum()->GetModele().SetOperationEnAttente(29);
  EXPECT_TRUE(Touche(Qt::Key_Return));
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(frame->GetPaveNum()->GetModele().HasOperationEnAttente());

  // A typed code nobody knows: "Code inconnu !!!" with the code and what
  // to do, and the pad is cleared.
  Taper("  ZZZ9  ");
  EXPECT_TRUE(Touche(Qt::Key_Enter));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_STREQ(Messages()[0].instruction,
               "Code inconnu !!!\nCode lu : « ZZZ9 ».\nVérifiez-le et saisissez-le de nouveau, ou lisez le code suivant.");
  EXPECT_STREQ(Pave(), "");

  // A taken-back ticket and layout-edit mode leave every key.
  frame->SetTicketRepris(true);
  EXPECT_FALSE(Touche(Qt::Key_5, "5"));
  EXPECT_FALSE(Touche(Qt::Key_Backspace));
  frame->SetTicketRepris(false);
  frame->OnModeParametrage();
  QApplication::processEvents();
  EXPECT_FALSE(Touche(Qt::Key_5, "5"));
  EXPECT_STREQ(Pave(), "");
}

TEST_F(Saisie, AShortcutWithoutItsRightIsRefused) {
  {
    CRaccourcis raccourcis;
    ASSERT_TRUE(raccourcis.SetRaccourciAction(3, VirtualKey::kF6));
    ASSERT_TRUE(raccourcis.SetRaccourciAction(29, VirtualKey::kF4));
  }
  frame = Ouvrir();
  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 239 && droit != 217; }, false);
  dossier.Messages().Clear();
  Taper("2");
  EXPECT_TRUE(Touche(Qt::Key_F6));
  EXPECT_TRUE(Touche(Qt::Key_F4));
  ASSERT_EQ(Messages().size(), 2u);
  for (const ERecordedMessage& m : Messages())
    EXPECT_STREQ(m.instruction, "Vous n'avez pas le droit d'effectuer cette opération.");
  // The refused entry mode left the pad as it was.
  EXPECT_STREQ(Pave(), "2");
  EXPECT_FALSE(frame->GetPaveNum()->GetModele().HasOperationEnAttente());
  EWistral::ResetCurrentUser();
  EXPECT_TRUE(Touche(Qt::Key_F4));
  EXPECT_TRUE(frame->GetPaveNum()->GetModele().HasOperationEnAttente());
  EXPECT_STREQ(Pave(), "");
}

TEST_F(Saisie, CardsAndScannedCodes) {
  frame = Ouvrir();
  const Chaine vendeur = CodeVendeur();
  dossier.Messages().Clear();
  // An unknown card: 7193 with its data, the pad cleared.
  Taper("3");
  frame->OnCarteMagnetique("FID0099");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("Cette carte n'est pas reconnue"), -1);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("FID0099"), -1);
  EXPECT_STREQ(Pave(), "");

  // A payment card swiped by mistake: refused, masked, the customer kept.
  dossier.Messages().Clear();
  AjouterClient("4111111111111111", "Carte", 1, 0, 0);
  const Chaine client = ChampTexte(static_cast<const uint8_t*>(frame->GetTicket().GetPiece().GetBuffer()),
                                   CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  frame->OnCarteMagnetique("%B4111111111111111^TEST/CARTE^2512101?");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Chaine(Messages()[0].instruction).Find("4111111111111111"), -1);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("************1111"), -1);
  EXPECT_STREQ(ChampTexte(static_cast<const uint8_t*>(frame->GetTicket().GetPiece().GetBuffer()), CPiece::kCodeTiers,
                          CPiece::kTailleCodeTiers),
               client);

  // A salesperson's code scanned or swiped changes nobody; unknown, the
  // scanner's message names it.
  dossier.Messages().Clear();
  frame->OnScanner("NR");
  frame->OnCarteMagnetique("NR");
  EXPECT_STREQ(CodeVendeur(), vendeur);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("Code barre n° NR"), -1);

  // A device error names its device.
  dossier.Messages().Clear();
  frame->OnErreurPeripherique("Tiroir T", "hors ligne");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("périphérique Tiroir T"), -1);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("hors ligne"), -1);
}

TEST_F(Saisie, ATypedCodeNamingACustomerAndAVoucherAsks) {
  // A voucher whose number a customer bears as his code.
  CBonAchats bons;
  bons.InitBuffer();
  uint8_t* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[CBonAchats::kTypeBon] = 2;
  RecordPut<double>(b, CBonAchats::kMontant, 20);
  RecordPut<int32_t>(b, CBonAchats::kNumBon, 4242);
  EDate emission;
  emission.Today();
  RecordPut<EDate>(b, CBonAchats::kDateEmission, emission);
  RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
  const long position = bons.Insert();
  ASSERT_GE(position, 0);
  ASSERT_GE(bons.RePos(position), 0);
  const int32_t n = RecordGet<int32_t>(static_cast<const uint8_t*>(bons.GetBuffer()), CBonAchats::kNumBon);
  ASSERT_NE(n, 0);
  const Chaine numero(std::to_string(n).c_str());
  AjouterClient(numero.GetString(), "Bon", 1, 0, 0);
  frame = Ouvrir();
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EMessageBoxDlg::kIdCancel);
  EXPECT_FALSE(frame->TraiterCode(numero, 0));
  ASSERT_GE(Messages().size(), 1u);
  EXPECT_NE(Chaine(Messages()[0].instruction).Find("chèque cadeau et d'un client"), -1);
  EXPECT_EQ(frame->GetTicket().GetNbLignes(), 0);
  // No: the customer; Yes: the voucher.
  const auto client = [&] {
    return ChampTexte(static_cast<const uint8_t*>(frame->GetTicket().GetPiece().GetBuffer()), CPiece::kCodeTiers,
                      CPiece::kTailleCodeTiers);
  };
  dossier.Messages().QueueAnswer(EMessageBoxDlg::kIdNo);
  EXPECT_TRUE(frame->TraiterCode(numero, 0));
  EXPECT_STREQ(client(), numero);
  EXPECT_EQ(frame->GetTicket().GetNbLignes(), 0);
  dossier.Messages().QueueAnswer(EMessageBoxDlg::kIdYes);
  EXPECT_TRUE(frame->TraiterCode(numero, 0));
  EXPECT_EQ(frame->GetTicket().GetNbLignes(), 1);
}

}  // namespace SaisieEcranTest
