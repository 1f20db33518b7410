// The function keys' states read from the screen's sale, and the one check
// of a command's right.
#include <gtest/gtest.h>

#include "framework/wistral/EWistral.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace TouchesEcranTest {

using EcranVenteFixture::EcranVente;
using namespace touches_fonctions;

bool Actif(CEcranVenteFrame* frame, int commande) {
  const SEtatTouche* t = frame->GetEtatTouches().Touche(commande);
  EXPECT_NE(t, nullptr) << commande;
  return t && t->actif;
}

TEST_F(EcranVente, KeysFollowTheSaleAndTheSalespersonsRights) {
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = Ouvrir();
  frame->MAJBoutonsFonctions();
  EXPECT_TRUE(Actif(frame, kQuitter));
  EXPECT_TRUE(Actif(frame, kRappelTicket));
  EXPECT_FALSE(Actif(frame, kReglements));
  EXPECT_FALSE(Actif(frame, kSupprimerLigne));

  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->MAJBoutonsFonctions();
  EXPECT_TRUE(Actif(frame, kReglements));
  EXPECT_FALSE(Actif(frame, kQuitter));
  EXPECT_TRUE(Actif(frame, kSupprimerLigne));

  // Without right 239 the key goes grey and the command, whichever way it
  // comes, is refused with the login's message.
  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 239; }, false);
  frame->MAJBoutonsFonctions();
  EXPECT_FALSE(Actif(frame, kSupprimerLigne));
  EXPECT_TRUE(Actif(frame, kAnnulerTicket));
  dossier.Messages().Clear();
  EXPECT_FALSE(frame->AutoriserCommande(kSupprimerLigne));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(dossier.Messages().Messages()[0].instruction, "Vous n'avez pas le droit d'effectuer cette opération.");
  EXPECT_TRUE(frame->AutoriserCommande(kClient));
  EXPECT_TRUE(frame->AutoriserCommande(kAnnulerTicket));
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  EWistral::ResetCurrentUser();

  // A taken-back ticket: cancelling stays, the VAT-inclusive flag goes.
  frame->SetTicketRepris(true);
  frame->MAJBoutonsFonctions();
  EXPECT_TRUE(Actif(frame, kAnnulerTicket));
  EXPECT_FALSE(Actif(frame, kSupprimerLigne));
  EXPECT_FALSE(Actif(frame, kClient));
  frame->SetTicketRepris(false);
}

}  // namespace TouchesEcranTest
