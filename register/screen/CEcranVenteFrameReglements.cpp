// The sales screen's side of a payment: the total on the preview pane and
// the credit-note entry of the key "Avoir".
#include "business/documents/CPiece.h"
#include "register/payment/CReglementsModele.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/keys/CReglementsEcran.h"

namespace {
// The caption of the credit-note entry.
constexpr unsigned kTitreAvoir = 5243;
}  // namespace

void CEcranVenteFrame::AfficherTotal() {
  if (!m_pAfficheur) return;
  const double reste = m_Ticket.GetPiece().CalcResteAPayer();
  m_pAfficheur->AfficherTotal(reste, SymboleDevise(), m_Ticket.GetNbLignesArticles());
}

bool CEcranVenteFrame::SaisirAvoir(double montant, Chaine& reference, bool& facturette, bool& echange) {
  AfficherTotal();
  SDemandeReglement demande;
  demande.montant = montant;
  m_bLecteursBloques = true;
  const SResultatReglement resultat = m_reglementsEcran->Ouvrir(demande, kTitreAvoir);
  m_bLecteursBloques = false;
  if (!resultat.IsValide()) return false;
  reference = resultat.commentaire;
  facturette = resultat.resultat == CReglementsModele::kFacturette;
  echange = resultat.ticketEchange;
  return true;
}
