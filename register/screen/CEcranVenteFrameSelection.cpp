// The sales screen following the ticket grid's selection: the preview's
// texts of the selected line, the customer display, the keys that depend
// on the selection and the ticket's foot; and the preview's part of a
// line added or of the sale redrawn.
#include <QString>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/till/TQLineDisplay.h"

namespace {

constexpr unsigned kTexteNbArticles = 6949;  // "Nb articles : %.0f"

Chaine MontantAvecSymbole(double montant, int decimales, const Chaine& symbole) {
  Chaine texte;
  texte.Format("%.*f %s", decimales, montant, symbole.GetString());
  return texte;
}

}  // namespace

CLigneRecord* CEcranVenteFrame::PremiereLigneSelectionnee() const {
  // The first selected row from the top, whatever order it was selected in.
  CLigneRecord* premiere = nullptr;
  int rang = -1;
  for (CLigneRecord* ligne : m_grille.GetSelection()) {
    const int index = m_grille.IndexOf(ligne);
    if (index >= 0 && (rang < 0 || index < rang)) {
      rang = index;
      premiere = ligne;
    }
  }
  return premiere;
}

void CEcranVenteFrame::OnSelectionLigne() {
  CLigneRecord* ligne = PremiereLigneSelectionnee();
  const bool reglement = m_Ticket.IsSaisieReglements();
  const auto* e = static_cast<const uint8_t*>(m_Ticket.GetPiece().GetBuffer());
  if (ligne && m_pAfficheur && !reglement && e) {
    auto& textes = m_pAfficheur->textes;
    const Chaine symbole = SymboleDevise();
    const bool chiffree = ligne->m_genre == CLigneRecord::rArticle || ligne->m_genre == CLigneRecord::rBonAchat ||
                          ligne->m_genre == CLigneRecord::rAbonnement;
    if (chiffree || ligne->m_genre == CLigneRecord::rSousTotal)
      textes[CAfficheurForm::kMontant] = MontantAvecSymbole(ligne->m_montant, 2, symbole);
    else
      textes[CAfficheurForm::kMontant] = Chaine();
    textes[CAfficheurForm::kDesignation] = ligne->m_genre == CLigneRecord::rArticle ? ligne->m_apercu : ligne->m_code;
    if (chiffree)
      textes[CAfficheurForm::kQuantite].Format("%.*f", ligne->m_decQuantite, ligne->m_quantite);
    else
      textes[CAfficheurForm::kQuantite] = Chaine();
    m_textesAfficheur.resteAPayer = MontantAvecSymbole(RecordGet<double>(e, dict::Piece::ResteAPayer.offset),
                                                       EAppServices::CurrentDecimals().amounts, symbole);
    textes[CAfficheurForm::kNbArticles].Format(Texte(kTexteNbArticles).GetString(),
                                               RecordGet<double>(e, dict::Piece::QuantiteTotale.offset));
    UpdateCaptions();
  }
  // The ticket's line table on the selected line; the customer display
  // shows it.
  CLigne* lignes = m_Ticket.GetPiece().GetLignes();
  if (lignes) {
    long courante = -1;
    if (ligne) courante = lignes->GetEqual(0, ligne->m_cle, CLigneRecord::kTailleCle);
    if (courante >= 0 && !reglement && m_ctx.settings)
      TQLineDisplay(*m_ctx.settings).AfficherLigne(lignes, &m_Ticket.GetPiece());
  }
  // The keys that depend on the selection, then the foot.
  MAJBoutonsFonctions();
  m_Ticket.MAJPiedTicket();
}

void CEcranVenteFrame::AfficherLigneAjoutee() {
  if (!m_pAfficheur) return;
  if (const auto* e = static_cast<const uint8_t*>(m_Ticket.GetPiece().GetBuffer()))
    m_textesAfficheur.resteAPayer = MontantAvecSymbole(RecordGet<double>(e, dict::Piece::ResteAPayer.offset),
                                                       EAppServices::CurrentDecimals().amounts, SymboleDevise());
  if (m_grille.GetCount() > 0 && PremiereLigneSelectionnee()) {
    OnSelectionLigne();
    return;
  }
  auto& textes = m_pAfficheur->textes;
  for (const int ligne : {CAfficheurForm::kMontant, CAfficheurForm::kDesignation, CAfficheurForm::kQuantite,
                          CAfficheurForm::kNbArticles})
    textes[static_cast<size_t>(ligne)] = Chaine();
  if (m_ctx.settings) TQLineDisplay(*m_ctx.settings).AfficherBienvenue();
  UpdateCaptions();
}
