// The sales screen's function keys: the sale gathered for their states and
// the one check of a command's right.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>

#include "base/NumberText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/wistral/ERightRefused.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonForm.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/CRegisterSettings.h"

namespace tf = touches_fonctions;

namespace {

// Whether a line's option text names a dimension ("a", "b" or "c").
bool OptionDimensions(const uint8_t* ligne) {
  const char* option = reinterpret_cast<const char*>(ligne + dict::Ligne::Formule.offset);
  for (int i = 0; i < dict::Ligne::Formule.width && option[i]; ++i) {
    const int c = std::tolower(static_cast<unsigned char>(option[i]));
    if (c == 'a' || c == 'b' || c == 'c') return true;
  }
  return false;
}

}  // namespace

tf::SEtatVente CEcranVenteFrame::EtatVente() {
  tf::SEtatVente v;
  v.parametrage = m_bModeParametrage;
  v.repris = m_etat.ticketRepris;
  v.formation = m_etat.modeFormation;
  v.prixUnitaire = m_bSaisiePrixUnitaire;
  v.droit = [](int droit) { return EWistral::HasRight(droit); };
  const int decimales = EAppServices::CurrentDecimals().amounts;
  v.valeur = m_pPaveNum ? RoundToDigits(m_pPaveNum->GetValeur(), decimales) : 0;
  v.sousTotalAffiche = m_grille.IsModeRegroupement();
  v.balance = m_Ticket.GetBalance() != nullptr;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    v.depassementGenre0 = societe[dict::Societe::Param.offset] != 0;
    v.depassementGenre3 = societe[dict::Societe::Param2.offset] != 0;
  }
  v.ticketVide = !m_etat.ticketOuvert || !m_Ticket.HasLignes();
  uint8_t* e = static_cast<uint8_t*>(m_Ticket.GetPiece().GetBuffer());
  if (!v.ticketVide) v.reste = m_Ticket.GetPiece().CalcResteAPayer();
  v.resteDocument = RecordGet<double>(e, dict::Piece::ResteAPayer.offset);
  v.ticketTTC = e[dict::Piece::TVAPortTicket.offset] != 0;
  const Chaine client = ChampTexte(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  v.clientDefaut = client.IsEmpty() || (m_ctx.settings && client == m_ctx.settings->GetClientParDefaut());

  // Facts of the selected lines, from the last row up to the first with
  // dimensions.
  const bool A = (!v.ticketVide || v.parametrage) && !v.repris;
  if (A && !v.parametrage) {
    CLigne& lignes = *m_Ticket.GetPiece().GetLignes();
    for (auto it = m_grille.GetSelection().rbegin(); it != m_grille.GetSelection().rend(); ++it) {
      if (!*it || lignes.GetEqual(0, (*it)->m_cle, CLigneRecord::kTailleCle) < 0) continue;
      const uint8_t* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      const uint8_t type = l[dict::Ligne::TypeLigne.offset];
      const uint8_t etat = l[dict::Ligne::TypeLigneTicket.offset];
      v.art = type == 1;
      v.verrouillee = l[dict::Ligne::TypePiece.offset] == kTypeTicket && (etat == 3 || etat == 4);
      v.liee = type == 5 || RecordGet<int32_t>(l, dict::Ligne::NumAbonnement.offset) != 0;
      v.dim = OptionDimensions(l);
      if (v.dim) break;
    }
  }

  // The payment-mode keys.
  const uint8_t* fidelite = m_Ticket.GetFidelite();
  const bool fideliteMontant = RecordGet<uint16_t>(fidelite, dict::Fidelite::CodeFidelite.offset) != 0 &&
                               RecordGet<int32_t>(fidelite, dict::Fidelite::TypeGain.offset) == 3 &&
                               RecordGet<double>(e, dict::Piece::TotalDEEE.offset) +
                                       RecordGet<double>(e, dict::Piece::TotalTTCBrut.offset) +
                                       RecordGet<double>(e, dict::Piece::TotalEcoMobilier.offset) <
                                   RecordGet<double>(e, dict::Piece::MontantRemiseTTC.offset);
  // The modes of the keys, from the layout the screen holds (their data
  // completed at the opening).
  CParamBtnsXML boutons;
  boutons.ReadFromElement(m_XmlAffichage.HolderDivers());
  // A key the layout does not hold (the default keys) takes the first mode
  // of its kind, as the ticket does when it is touched.
  const int touches[] = {kModeReglement1, kModeReglement2, kModeReglement3};
  std::array<Chaine, 3> codes;
  std::array<bool, 3> dansDisposition{};
  for (int b = 0; b < boutons.GetNbBoutons("Bouton"); ++b) {
    SBoutonCaisse bouton;
    boutons.GetBouton("Bouton", b)->ReadElement(bouton);
    const int i = int(std::find(std::begin(touches), std::end(touches), bouton.code.ToInt()) - std::begin(touches));
    if (i == 3 || dansDisposition[size_t(i)]) continue;
    dansDisposition[size_t(i)] = true;
    codes[size_t(i)] = bouton.data;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!dansDisposition[i]) {
      char lu[7];
      if (m_Ticket.ModeReglementParNature(touches[i], lu)) codes[i] = Chaine(lu);
    }
    if (codes[i].IsEmpty()) continue;
    const int genre = m_Ticket.NatureModeReglement(codes[i]);
    if (genre < 0) continue;
    tf::SModeTouche& m = v.modes[i];
    m.connu = true;
    m.genre = static_cast<uint8_t>(genre);
    m.bloqueFidelite = fideliteMontant;
  }
  return v;
}

void CEcranVenteFrame::MAJBoutonsFonctions() {
  m_etatTouches = tf::Calculer(EtatVente());
  if (m_etatTouches.finPrixUnitaire) m_bSaisiePrixUnitaire = false;
  if (m_etatTouches.finTicketTTC) static_cast<uint8_t*>(m_Ticket.GetPiece().GetBuffer())[dict::Piece::TVAPortTicket.offset] = 0;
  emit touchesFonctionsModifiees();
}

bool CEcranVenteFrame::AutoriserCommande(int commande) {
  Chaine message;
  if (CheckRight(tf::DroitCommande(commande), &message)) return true;
  MessageBoxCaisse(message, Chaine(), int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconError));
  return false;
}

bool CEcranVenteFrame::HasTouche(int commande) { return m_pFonctions && m_pFonctions->GetTouche(commande); }

void CEcranVenteFrame::SetToucheCochee(int commande, bool coche) {
  if (CHoverButtonEx* touche = m_pFonctions ? m_pFonctions->GetTouche(commande) : nullptr) touche->SetCheck(coche ? 1 : 0);
}
