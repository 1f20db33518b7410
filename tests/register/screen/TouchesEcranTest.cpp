// The function keys' states read from the screen's sale, and the one check
// of a command's right.
#include <gtest/gtest.h>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CParamBtnsXML.h"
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

void AjouterModes() {
  for (auto [code, nature] : {std::pair{"TCHQ", CModeRegl::natCheque}, {"TESP", CModeRegl::natEspeces}}) {
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
    m[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0);
  }
}

TEST_F(EcranVente, PaymentKeysReadTheirModeFromTheLayout) {
  AjouterModes();
  const Chaine chemin = CFichierBoutons::BuildPath(Chaine(DossierData().c_str()), "007");
  {
    CFichierBoutons fichier;
    fichier.Load(chemin);
    CParamBtnsXML boutons;
    boutons.ReadFromElement(fichier.HolderDivers());
    for (auto [commande, donnee] : {std::pair{"6557", "TCHQ"}, {"6558", "TESP"}, {"6559", "INCONNU"}}) {
      SBoutonCaisse bouton;
      bouton.code = commande;
      bouton.data = donnee;
      boutons.AddBouton()->WriteElement(bouton);
    }
    ASSERT_TRUE(fichier.Save(true, chemin));
  }
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->MAJBoutonsFonctions();
  EXPECT_TRUE(Actif(frame, kModeReglement1));
  EXPECT_TRUE(Actif(frame, kModeReglement2));
  EXPECT_FALSE(Actif(frame, kModeReglement3));
  // Keyed above the amount due: the kind-0 key goes grey, cash stays.
  frame->SetValeurPave(5);
  frame->MAJBoutonsFonctions();
  EXPECT_FALSE(Actif(frame, kModeReglement1));
  EXPECT_TRUE(Actif(frame, kModeReglement2));
}

// The built-in keys, which no layout names a mode for, take the first mode
// of their kind (card, cheque, cash: the dossier's "CB", "CHQ" and "ES"),
// as the ticket does when one is touched; a kind left without a mode
// leaves its key grey.
TEST_F(EcranVente, DefaultPaymentKeysFindTheirModeByKind) {
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->MAJBoutonsFonctions();
  for (const int touche : {kModeReglement1, kModeReglement2, kModeReglement3}) EXPECT_TRUE(Actif(frame, touche)) << touche;
  char code[7];
  ASSERT_TRUE(frame->GetTicket().GetModeReglementTouche(kModeReglement1, code));
  EXPECT_STREQ(code, "CB");
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = "CB";
  ASSERT_GE(modes.GetEqual(0, cle, sizeof cle), 0);
  ASSERT_TRUE(modes.DeleteOne());
  frame->MAJBoutonsFonctions();
  EXPECT_FALSE(Actif(frame, kModeReglement1));
  EXPECT_TRUE(Actif(frame, kModeReglement2));
}

}  // namespace TouchesEcranTest
