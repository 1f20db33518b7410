// The keys that change the selected lines of the ticket grid: deletion and
// cancellation, comments, designations, offers, serial numbers and
// reservations.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/StringText.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "dict/NaturesOffres.h"
#include "dict/Piece.h"
#include "dict/ReservArt.h"
#include "dict/Societe.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonForm.h"
#include "register/screen/keys/CTouchesVente.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/dialogs/CArticlesReserves.h"
#include "register/ticket/dialogs/CDialoguesLigne.h"
#include "register/ticket/dialogs/CNumeroSerieDlg.h"
#include "register/ticket/dialogs/CReservationArticle.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/CXTPReportControlCaisse.h"

namespace {

namespace LL = dict::Ligne;

// Line states.
enum : uint8_t { kEtatAcompte = 3, kEtatReserve = 4, kEtatPese = 5, kEtatAnnule = 6 };
enum : unsigned { kMsgPasLigneArticle = 6615 };
constexpr uint8_t kTypeTicket = 24;

// The ticket's transaction that also gives the header buffer back when
// it is not committed.
class TransactionVente {
 public:
  explicit TransactionVente(CTicket& ticket) : m_ticket(ticket), m_transaction(ticket) {
    const uint8_t* e = static_cast<const uint8_t*>(ticket.GetPiece().GetBuffer());
    m_entete.assign(e, e + CPiece::kTailleRecord);
  }
  ~TransactionVente() {
    if (!m_valide) std::memcpy(m_ticket.GetPiece().GetBuffer(), m_entete.data(), m_entete.size());
  }
  TransactionVente(const TransactionVente&) = delete;
  TransactionVente& operator=(const TransactionVente&) = delete;
  bool IsOuverte() const { return m_transaction.IsOuverte(); }
  bool Valider() { return m_valide = m_transaction.Valider(); }

 private:
  CTicket& m_ticket;
  CTicket::Transaction m_transaction;
  std::vector<uint8_t> m_entete;
  bool m_valide = false;
};

// The symbol of the company's currency; empty when it has none.
Chaine SymboleDeviseSociete() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return Chaine();
  CDevises devises;
  char cle[CDevises::kTailleCode] = {};
  std::memcpy(cle, societe + CSociete::kCodeDevise, std::min<size_t>(sizeof cle - 1, 3));
  if (devises.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return ChampTexte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole, CDevises::kTailleSymbole);
}

}  // namespace

bool CTouchesVente::SupprimerGroupe(const std::vector<CLigneRecord*>& lignes) {
  if (lignes.size() == 1) return m_ticket.SupprimerLigne(lignes.front()->m_cle, false, false);
  // A comment and the article lines that follow it go together or stay
  // together.
  TransactionVente transaction(m_ticket);
  if (!transaction.IsOuverte()) return false;
  for (CLigneRecord* ligne : lignes)
    if (!m_ticket.SupprimerLigne(ligne->m_cle, false, false)) return false;
  return transaction.Valider();
}

void CTouchesVente::SupprimerLignes() {
  if (m_grille.GetCount() == 0) return;
  CLigneRecord* derniere = m_grille.GetAt(m_grille.GetCount() - 1);
  std::vector<CLigneRecord*> traitees;
  auto traitee = [&](CLigneRecord* r) { return std::find(traitees.begin(), traitees.end(), r) != traitees.end(); };
  const std::vector<CLigneRecord*>& selection = m_grille.GetSelection();
  for (int i = 0; i < m_grille.GetCount(); ++i) {
    CLigneRecord* ligne = m_grille.GetAt(i);
    if (!ligne || std::find(selection.begin(), selection.end(), ligne) == selection.end()) continue;
    if (ligne->m_genre == CLigneRecord::rSousTotal && m_grille.IsModeRegroupement()) continue;
    const uint8_t* l = LireLigne(ligne);
    if (!l || traitee(ligne)) continue;
    const int32_t lien = l[LL::TypeLigne.offset] == CLigne::kLigneTexte ? RecordGet<int32_t>(l, LL::NumAbonnement.offset) : 0;
    std::vector<CLigneRecord*> groupe = {ligne};
    for (int j = i + 1; lien != 0 && j < m_grille.GetCount(); ++j) {
      CLigneRecord* suivante = m_grille.GetAt(j);
      const uint8_t* s = suivante && !traitee(suivante) ? LireLigne(suivante) : nullptr;
      if (!s || s[LL::TypeLigne.offset] != CLigne::kLigneArticle || RecordGet<int32_t>(s, LL::NumAbonnement.offset) != lien)
        break;
      groupe.push_back(suivante);
    }
    if (SupprimerGroupe(groupe)) traitees.insert(traitees.end(), groupe.begin(), groupe.end());
  }
  if (traitees.empty()) return;
  const bool derniereRetiree = traitee(derniere);
  for (CLigneRecord* ligne : traitees) {
    const int index = m_grille.IndexOf(ligne);
    if (index >= 0) m_grille.RemoveAt(index);
  }
  if (CXTPReportControlCaisse* vue = m_frame.GetReportArticles()) {
    CXTPReportControlCaisse::ReportSelectPreviousRow(vue);
    if (derniereRetiree) CXTPReportControlCaisse::ReportSelectNextRow(vue);
  }
  m_frame.MAJBoutonsFonctions();
  const uint8_t* e = static_cast<const uint8_t*>(m_ticket.GetPiece().GetBuffer());
  if (RecordGet<int16_t>(e, dict::Piece::NumeroLignesTotalSous.offset) != 0) m_ticket.RedrawListeTicket(0, nullptr);
  // No line left: the preview pane and the customer display show the
  // ticket's total rather than the line just deleted.
  if (m_grille.GetCount() == 0) {
    if (CAfficheurForm* afficheur = m_frame.GetAfficheurForm())
      afficheur->AfficherTotal(RecordGet<double>(e, dict::Piece::ResteAPayer.offset), SymboleDeviseSociete(), 0);
    if (const CRegisterSettings* settings = m_ticket.GetSettings())
      TQLineDisplay(*settings).AfficherTotal(&m_ticket.GetPiece());
  }
}

bool CTouchesVente::EcrireEtat(const std::vector<const uint8_t*>& cles, uint8_t etat) {
  TransactionVente transaction(m_ticket);
  if (!transaction.IsOuverte()) return false;
  CLigne& lignes = *m_ticket.GetPiece().GetLignes();
  for (const uint8_t* cle : cles) {
    if (!LireLigne(cle)) return false;
    static_cast<uint8_t*>(lignes.GetBuffer())[LL::TypeLigneTicket.offset] = etat;
    if (lignes.Update() < 0) return false;
  }
  return transaction.Valider();
}

void CTouchesVente::AnnulerLigne() {
  const std::vector<CLigneRecord*> selection = Selection();
  if (selection.size() != 1) return;
  CLigneRecord* ligne = selection.front();
  if (!ligne || ligne->m_genre != CLigneRecord::rArticle || ligne->m_quantite <= 0) return;
  const uint8_t* l = LireLigne(ligne);
  if (!l || l[LL::TypeLigneTicket.offset] == kEtatAnnule) return;
  const bool pese = l[LL::TypeLigneTicket.offset] == kEtatPese;
  // The row's values before the counter-line rebuilds anything.
  const std::vector<uint8_t> cle(ligne->m_cle, ligne->m_cle + CLigneRecord::kTailleCle);
  const Chaine code = ligne->m_code;
  const double quantite = ligne->m_quantite, taux = ligne->m_tauxRemise;
  // The counter-line first: a line is marked cancelled only once its
  // counter-line exists.
  CLigneRecord* contre = m_ticket.AjouterArticle(code, 0, false, 0, 0, pese ? 0 : -quantite, pese ? -quantite : 0);
  if (!contre) return;
  const std::vector<uint8_t> cleContre(contre->m_cle, contre->m_cle + CLigneRecord::kTailleCle);
  if (taux != 0) {
    m_ticket.ChangerRemiseLigne(cleContre.data(), taux);
    m_ticket.MAJListeTicket();
  }
  if (EcrireEtat({cle.data(), cleContre.data()}, kEtatAnnule)) m_ticket.MAJListeTicket();
}

void CTouchesVente::Commentaire() {
  CInsertionCommentaire dialogue(&m_frame);
  const std::vector<CLigneRecord*> selection = Selection();
  CLigneRecord* ligne = nullptr;
  if (selection.size() == 1 && selection.front() && selection.front()->m_genre == CLigneRecord::rCommentaire) {
    ligne = selection.front();
    dialogue.m_strCommentaire = ligne->m_code;
  }
  if (dialogue.exec() != QDialog::Accepted || dialogue.m_strCommentaire.IsEmpty()) return;
  if (ligne) {
    ligne->m_code = dialogue.m_strCommentaire;
    ligne->m_apercu = dialogue.m_strCommentaire;
    m_grille.Populate();
    m_ticket.ModifierDesignation(ligne->m_cle, dialogue.m_strCommentaire);
  } else {
    m_ticket.AjouterCommentaire(dialogue.m_strCommentaire, 0, 0, 0);
  }
}

void CTouchesVente::Designation() {
  const std::vector<CLigneRecord*> selection = Selection();
  if (selection.empty()) return;
  Chaine articles;
  for (CLigneRecord* ligne : selection) {
    if (!ligne || ligne->m_genre != CLigneRecord::rArticle) {
      m_frame.MessageBoxCaisse(Texte(kMsgPasLigneArticle), Chaine(),
                               int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconWarning));
      return;
    }
    if (!articles.IsEmpty()) articles += ", ";
    articles += ligne->m_code;
  }
  CDesignationDlg dialogue(articles, &m_frame);
  dialogue.m_strDesignation = selection.front()->m_apercu;
  if (dialogue.exec() != QDialog::Accepted || dialogue.m_strDesignation.IsEmpty()) return;
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    CLigneRecord* ligne = *it;
    ligne->m_apercu = dialogue.m_strDesignation;
    ligne->m_designation = dialogue.m_strDesignation;
    m_frame.OnLigneAjoutee(ligne);
    m_ticket.ModifierDesignation(ligne->m_cle, dialogue.m_strDesignation);
  }
  const std::vector<CLigneRecord*> gardee = m_grille.GetSelection();
  m_grille.Populate();
  m_grille.SetSelection(gardee);
}

void CTouchesVente::Offrir() {
  const std::vector<CLigneRecord*> selection = Selection();
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    const uint8_t* l = LireLigne(*it);
    if (!l) continue;
    int nature = 0;
    // An offer made asks its nature, when the dossier has some.
    if (!l[LL::FlagFidelite.offset] && l[LL::TypeLigne.offset] == CLigne::kLigneArticle &&
        RecordGet<int32_t>(l, LL::NumAbonnement.offset) == 0) {
      CNaturesOffres natures;
      if (natures.GetFirst(0) >= 0) {
        CBrowseDlgCaisse liste(CNaturesOffres::kTableId, &m_frame);
        if (liste.exec() != QDialog::Accepted || !liste.GetTable()) continue;
        nature = RecordGet<int32_t>(static_cast<const uint8_t*>(liste.GetTable()->GetBuffer()),
                                    dict::NaturesOffres::Ident.offset);
      }
    }
    m_ticket.OffrirLigne((*it)->m_cle, nature);
  }
  m_ticket.MAJListeTicket();
}

void CTouchesVente::NumeroSerie() {
  const std::vector<CLigneRecord*> selection = Selection();
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    if (!LireLigne(*it)) continue;
    CLigne& lignes = *m_ticket.GetPiece().GetLignes();
    uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::vector<uint8_t> ligne(l, l + CLigne::kTailleRecord);
    const std::vector<uint8_t> copie = ligne;
    CNumeroSerieDlg dialogue(&m_frame, ligne.data());
    if (dialogue.exec() != QDialog::Accepted || ligne == copie) continue;
    // Read again: the dialog may have moved the table.
    if (!LireLigne(*it)) continue;
    l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l + LL::NumeroSerie.offset, ligne.data() + LL::NumeroSerie.offset, LL::NumeroSerie.width);
    if (lignes.Update() >= 0) m_ticket.MAJListeTicket();
  }
}

bool CTouchesVente::EcrireDimensions(const uint8_t* cle, const std::vector<uint8_t>& saisie) {
  TransactionVente transaction(m_ticket);
  if (!transaction.IsOuverte() || !LireLigne(cle)) return false;
  CLigne& lignes = *m_ticket.GetPiece().GetLignes();
  uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
  for (const auto& champ : {LL::Variable1, LL::Variable2, LL::Variable3})
    std::memcpy(l + champ.offset, saisie.data() + champ.offset, size_t(champ.width));
  // The formula's coefficient from the new dimensions; the count then
  // gives the quantity, the amounts and the totals.
  lignes.GetCalcul().CalcCoefficient();
  const double nombre = RecordGet<double>(l, LL::QteSaisie.offset);
  if (lignes.Update() < 0 || !m_ticket.ChangerNombre(cle, nombre, 0)) return false;
  return transaction.Valider();
}

void CTouchesVente::SaisirDimensions() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const auto& decimales = EAppServices::CurrentDecimals();
  const int precision =
      societe && societe[dict::Societe::ParamBaremeWeighing.offset] ? decimales.weights : decimales.quantities;
  bool change = false;
  const std::vector<CLigneRecord*> selection = Selection();
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    const uint8_t* l = LireLigne(*it);
    if (!l) continue;
    const std::string formule = ChampTexte(l, LL::Formule.offset, LL::Formule.width).GetString();
    if (formule.find_first_of("abcABC") == std::string::npos) continue;
    std::vector<uint8_t> saisie(l, l + CLigne::kTailleRecord);
    CFormulaDlg dialogue(&m_frame, saisie.data());
    if (dialogue.exec() != QDialog::Accepted || !EcrireDimensions((*it)->m_cle, saisie)) continue;
    (*it)->m_decQuantiteSaisie = precision;
    change = true;
  }
  if (change) m_ticket.MAJListeTicket();
}

void CTouchesVente::Reservation() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  const int pourcentage = societe[dict::Societe::AcomptePourcentage.offset];
  const bool sansDialogue = societe[dict::Societe::AcompteLSaisieLa.offset] != 0;
  if (pourcentage == 0 && sansDialogue) return;
  CLigneRecord* choisie = nullptr;
  const std::vector<CLigneRecord*> selection = Selection();
  for (auto it = selection.rbegin(); it != selection.rend() && !choisie; ++it) {
    CLigneRecord* ligne = *it;
    if (!ligne || ligne->m_genre != CLigneRecord::rArticle || ligne->m_quantite <= 0) continue;
    const uint8_t* l = LireLigne(ligne);
    if (!l) continue;
    const uint8_t etat = l[LL::TypeLigneTicket.offset];
    if (l[LL::TypePiece.offset] == kTypeTicket && (etat == kEtatAcompte || etat == kEtatReserve)) continue;
    if (RecordGet<int32_t>(l, LL::NumAbonnement.offset) != 0) continue;
    choisie = ligne;
  }
  if (!choisie || choisie->m_code.IsEmpty() || choisie->m_montant <= 0) return;
  const std::vector<uint8_t> cle(choisie->m_cle, choisie->m_cle + CLigneRecord::kTailleCle);
  const double quantite = choisie->m_quantite, prix = choisie->m_prixUnitaire;
  CReservationArticle dialogue(choisie->m_code, choisie->m_montant, &m_frame);
  EDate livraison = dialogue.GetDateLivraison();
  if (sansDialogue) {
    // Unshown, the dialog has not estimated the date: the same estimate.
    EDate aujourdhui;
    aujourdhui.Today();
    const EDate estimee = CReservationArticle::DateLivraisonEstimee(choisie->m_code, aujourdhui);
    if (!estimee.IsEmpty()) livraison = estimee;
  } else {
    if (dialogue.exec() != QDialog::Accepted) return;
    livraison = dialogue.GetDateLivraison();
  }
  if (dialogue.IsSupprimerDuTicket()) {
    if (!m_ticket.SupprimerLigne(cle.data(), false, false)) return;
    for (int i = 0; i < m_grille.GetCount(); ++i)
      if (std::memcmp(m_grille.GetAt(i)->m_cle, cle.data(), cle.size()) == 0) {
        m_grille.RemoveAt(i);
        break;
      }
    m_ticket.MAJListeTicket();
    return;
  }
  const double acompte = dialogue.GetAcompte();
  // The origin makes the line a deposit line: a blank one when the cashier
  // wrote no observation.
  Chaine origine = dialogue.GetObservation();
  if (origine.IsEmpty()) origine = " ";
  if (!m_ticket.ChangerRemiseLigneMontant(cle.data(), dialogue.CalcRemiseAcompte(quantite, prix), origine.GetString()))
    return;
  CPieceTemp& piece = m_ticket.GetPiece();
  CLigne& lignes = *piece.GetLignes();
  piece.SetKeyRangeLignes();
  if (lignes.GetEqual(CLigne::kCleLigne, cle.data(), CLigneRecord::kTailleCle) >= 0) {
    uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
    RecordPut<EDate>(l, LL::DateLivraison.offset, livraison);
    RecordPut<double>(l, LL::QteSoldee.offset, RecordGet<double>(l, LL::MontantBrutTTC.offset) - acompte);
    lignes.Update();
  }
  m_ticket.RedrawListeTicket(0, cle.data());
}

void CTouchesVente::ArticlesReserves() {
  const std::vector<uint8_t>& client = m_frame.GetEtat().client;
  const Chaine code =
      client.size() >= size_t(CClient::kCode + CClient::kCodeSize)
          ? ChampTexte(client.data(), CClient::kCode, CClient::kCodeSize)
          : ChampTexte(static_cast<const uint8_t*>(m_ticket.GetPiece().GetBuffer()), CPiece::kCodeTiers,
                       CPiece::kTailleCodeTiers);
  CArticlesReserves dialogue(code, m_ticket.ReservationsReprises(), &m_frame);
  if (dialogue.GetNbReservations() == 0) {
    m_frame.MessageBoxCaisse(Texte(CArticlesReserves::kMsgAucun), Chaine(),
                             int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconInformation));
    return;
  }
  if (dialogue.exec() != QDialog::Accepted || dialogue.GetReservation().empty()) return;
  const uint8_t* r = dialogue.GetReservation().data();
  const double quantite = RecordGet<double>(r, dict::ReservArt::Quantite.offset);
  const double montant = RecordGet<double>(r, dict::ReservArt::MontantReference.offset);
  m_ticket.AjouterArticleReserve(
      ChampTexte(r, dict::ReservArt::CodeArticle.offset, dict::ReservArt::CodeArticle.width), quantite,
      quantite != 0 ? montant / quantite : 0, dialogue.GetPositionChoisie());
  m_ticket.MAJListeTicket();
}
