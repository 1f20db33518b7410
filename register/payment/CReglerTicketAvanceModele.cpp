#include "register/payment/CReglerTicketAvanceModele.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistFid.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "register/payment/CSaisieReglementsModele.h"
#include "register/payment/CTicketNonRegle.h"

namespace {

using Vue = CSaisieReglementsModele;

uint8_t* OctetsAvance(GDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A pair of the spreading: the link of a payment to one ticket.
struct SLienAvance {
  std::vector<uint8_t> paiement;
  std::string prefixe;
  int32_t numero;
  double montant;
};

}  // namespace

CReglerTicketAvanceModele::CReglerTicketAvanceModele(CSaisieReglementsModele& vue, IReglementsHote* hote)
    : m_vue(vue), m_hote(hote ? hote : &m_hoteDefaut), m_reste(vue.GetTotalSelection()) {
  EDate aujourdhui;
  aujourdhui.Today();
  m_date = aujourdhui.GetSDate();
}

CReglerTicketAvanceModele::~CReglerTicketAvanceModele() = default;

double CReglerTicketAvanceModele::GetTotalSelection() const { return m_vue.GetTotalSelection(); }

// --- the entry amount ----------------------------------------------------------------------

void CReglerTicketAvanceModele::Chiffre(int chiffre) {
  if (chiffre < 0 || chiffre > 9) return;
  if (m_decimalesSaisies < 0) {
    if (m_saisie >= 1e11) return;  // the display's width
    m_saisie = m_saisie * 10 + chiffre;
  } else {
    if (m_decimalesSaisies >= Vue::Decimales()) return;
    ++m_decimalesSaisies;
    m_saisie += chiffre / std::pow(10.0, m_decimalesSaisies);
    m_saisie = Vue::Arrondi(m_saisie);
  }
}

void CReglerTicketAvanceModele::Point() {
  if (m_decimalesSaisies < 0) m_decimalesSaisies = 0;
}

void CReglerTicketAvanceModele::Effacer() {
  m_saisie = 0;
  m_decimalesSaisies = -1;
}

void CReglerTicketAvanceModele::Reste() {
  m_decimalesSaisies = Vue::Decimales();
  m_saisie = Vue::Arrondi(m_reste);
}

Chaine CReglerTicketAvanceModele::GetTexteSaisie() const {
  Chaine texte;
  texte.Format("%.*f", m_decimalesSaisies < 0 ? 0 : std::max(m_decimalesSaisies, m_decimalesSaisies == 0 ? 1 : 0),
               m_saisie);
  return texte;
}

// --- lines ----------------------------------------------------------------------------------

bool CReglerTicketAvanceModele::Ajouter(SReglementAvance ligne) {
  double alloue = 0;
  for (const SReglementAvance& l : m_lignes) alloue += l.montant;
  alloue = Vue::Arrondi(alloue);
  double reste = Vue::Arrondi(m_saisie);
  double cumul = 0;
  ligne.tickets.clear();
  for (const STicketOuvert& t : m_vue.LireSelection()) {
    if (reste <= 0) break;
    const double avant = cumul;
    cumul = Vue::Arrondi(cumul + t.reste);
    if (cumul <= alloue) continue;
    ligne.tickets.push_back({std::string(t.prefixe), t.numero});
    reste = Vue::Arrondi(reste - (cumul - std::max(avant, alloue)));
  }
  if (ligne.tickets.empty()) return false;
  ligne.montant = Vue::Arrondi(m_saisie);
  ligne.date = m_date;
  Chaine commentaire = Texte(kCommentaire) + Texte(ligne.tickets.size() < 2 ? kTicket : kTickets);
  for (const auto& t : ligne.tickets) {
    Chaine numero;
    numero.Format(" %d", t.numero);
    commentaire += numero;
  }
  ligne.commentaire = Chaine(commentaire.GetString(), kTailleCommentaire, true);
  m_totalReglements = Vue::Arrondi(m_totalReglements + ligne.montant);
  m_reste = std::max(0.0, Vue::Arrondi(m_reste - ligne.montant));
  m_lignes.push_back(std::move(ligne));
  Effacer();
  return true;
}

bool CReglerTicketAvanceModele::AjouterMode(const Chaine& code) {
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  std::memcpy(cle, code.GetString(), std::min<int>(code.GetLength(), CModeRegl::kTailleCode - 1));
  if (code.IsEmpty() || modes.GetEqual(0, cle, sizeof cle) < 0) return false;
  const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
  const uint8_t nature = m[CModeRegl::kNature];
  if (m_saisie == 0) Reste();
  if (m_saisie == 0) return false;
  const int n = Vue::Decimales();
  if (m_saisie < 0) {
    // Money given back: in cash, when the drawer holds it or the cashier
    // accepts anyway, or on the card.
    if (nature != CReglementsModele::kEspeces && nature != CReglementsModele::kCarte) return false;
    if (nature == CReglementsModele::kEspeces) {
      const double caisse = Vue::Arrondi(m_hote->EspecesEnCaisse());
      const double rendre = Vue::Arrondi(-m_saisie);
      if (caisse < rendre) {
        Chaine texte;
        const uint8_t* societe = EAppServices::CurrentSocieteRecord();
        const Chaine symbole = societe ? Chaine(reinterpret_cast<const char*>(societe + dict::Societe::CodeDevise.offset),
                                                dict::Societe::CodeDevise.width, true)
                                       : Chaine();
        texte.Format(Texte(CReglementsModele::kMsgFondInsuffisant).GetString(), n, caisse, symbole.GetString(), n,
                     rendre, symbole.GetString());
        if (m_vue.Message(CReglementsModele::kMsgFondInsuffisant, texte,
                          EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                          EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
          return false;
      }
    }
  } else if (Vue::Arrondi(m_saisie) > Vue::Arrondi(m_reste) &&
             (nature == CReglementsModele::kCheque || nature == CReglementsModele::kCarte)) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const int permis = nature == CReglementsModele::kCheque ? dict::Societe::Param.offset : dict::Societe::Param2.offset;
    if (!societe || !societe[permis]) {
      Chaine texte;
      texte.Format(Texte(CReglementsModele::kMsgSuperieurReste).GetString(), CModeRegl::LibelleNature(nature).GetString());
      m_vue.Message(CReglementsModele::kMsgSuperieurReste, texte, EAppServices::kTaskButtonOk,
                    EAppServices::kTaskIconInformation);
      return false;
    }
  }
  SReglementAvance ligne;
  ligne.mode = Chaine(reinterpret_cast<const char*>(m + CModeRegl::kCode), CModeRegl::kTailleCode, true);
  ligne.nature = nature;
  ligne.texte = Chaine(reinterpret_cast<const char*>(m + CModeRegl::kLibelle), CModeRegl::kTailleLibelle, true);
  return Ajouter(std::move(ligne));
}

int CReglerTicketAvanceModele::AjouterAvoirs(const std::vector<uint32_t>& numeros) {
  int ajoutes = 0;
  for (uint32_t numero : numeros) {
    CAvoirs avoirs;
    if (avoirs.GetEqual(0, &numero, sizeof numero) < 0) continue;
    const uint8_t* a = OctetsAvance(avoirs);
    if (RecordGet<int32_t>(a, CAvoirs::kEtatAvoir) != CAvoirs::kEmis) continue;
    if (a[CAvoirs::kUtilPrefixe] != 0 || RecordGet<int32_t>(a, CAvoirs::kUtilNumero) != 0) continue;
    SReglementAvance ligne;
    ligne.nature = CReglementsModele::kAvoir;
    ligne.numero = static_cast<int32_t>(numero);
    ligne.texte = avoirs.GetLibelleAvoir();
    m_saisie = RecordGet<double>(a, CAvoirs::kMontant);
    const size_t avant = m_lignes.size();
    if (!Ajouter(std::move(ligne))) {
      Effacer();
      continue;
    }
    // Reserved for the last ticket the line reaches, unless taken meanwhile.
    const auto& dernier = m_lignes.back().tickets.back();
    if (!avoirs.PrendreEnReglement(numero, dernier.prefixe.c_str(), dernier.numero)) {
      RetirerLignes(avant);
      continue;
    }
    ++ajoutes;
  }
  return ajoutes;
}

int CReglerTicketAvanceModele::AjouterBons(uint8_t type, const std::vector<int32_t>& numeros) {
  int ajoutes = 0;
  for (int32_t numero : numeros) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {};
    cle[CBonAchats::kTypeBon] = type;
    std::memcpy(cle + CBonAchats::kNumBon, &numero, sizeof numero);
    if (bons.GetEqual(0, cle, sizeof cle) < 0) continue;
    const uint8_t* b = OctetsAvance(bons);
    if (b[CBonAchats::kReglPrefixe] != 0 || RecordGet<int32_t>(b, CBonAchats::kReglNumero) != 0) continue;
    // An expired voucher pays only where the company allows it, and once
    // the cashier has confirmed.
    if (RecordGet<int32_t>(b, CBonAchats::kEtatBon) == CBonAchats::kPerime) {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      const int permis = type == CBonAchats::kBonAchat ? dict::Societe::AccepteBonsAchatExpire.offset
                                                       : dict::Societe::AccepteChequesCadeauExpire.offset;
      if (!societe || !societe[permis]) continue;
      Chaine liste, texte;
      liste.Format("N\xB0%d", numero);
      texte.Format(Texte(type == CBonAchats::kBonAchat ? kMsgBonsPerimes : kMsgChequesPerimes).GetString(),
                   liste.GetString());
      if (m_vue.Message(kMsgBonsPerimes, texte, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                        EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
        continue;
    }
    SReglementAvance ligne;
    ligne.nature = CReglementsModele::kBonAchat;
    ligne.typeBon = type;
    ligne.numero = numero;
    ligne.etatAvant = RecordGet<int32_t>(b, CBonAchats::kEtatBon);
    ligne.texte = bons.GetLibelleBon();
    m_saisie = RecordGet<double>(b, CBonAchats::kMontant);
    const size_t avant = m_lignes.size();
    if (!Ajouter(std::move(ligne))) {
      Effacer();
      continue;
    }
    const auto& dernier = m_lignes.back().tickets.back();
    if (!bons.PrendreEnReglement(type, numero, dernier.prefixe.c_str(), dernier.numero)) {
      RetirerLignes(avant);
      continue;
    }
    ++ajoutes;
  }
  return ajoutes;
}

void CReglerTicketAvanceModele::RetirerLignes(size_t garder) {
  m_lignes.resize(garder);
  m_totalReglements = 0;
  for (const auto& l : m_lignes) m_totalReglements += l.montant;
  m_totalReglements = Vue::Arrondi(m_totalReglements);
  m_reste = std::max(0.0, Vue::Arrondi(m_vue.GetTotalSelection() - m_totalReglements));
}

bool CReglerTicketAvanceModele::Liberer(const SReglementAvance& ligne) {
  // A voucher or credit note is reserved for the last ticket its line
  // reaches, and given back only while that ticket holds it.
  if (ligne.tickets.empty()) return true;
  const auto& dernier = ligne.tickets.back();
  if (ligne.nature == CReglementsModele::kAvoir) {
    CAvoirs avoirs;
    return avoirs.RendreReglement(static_cast<uint32_t>(ligne.numero), dernier.prefixe.c_str(), dernier.numero);
  }
  if (ligne.nature == CReglementsModele::kBonAchat) {
    CBonAchats bons;
    return bons.RendreReglement(ligne.typeBon, ligne.numero, dernier.prefixe.c_str(), dernier.numero,
                                ligne.etatAvant == CBonAchats::kPerime ? CBonAchats::kPerime : CBonAchats::kVendu);
  }
  return true;
}

bool CReglerTicketAvanceModele::AnnulerLigne(int index) {
  if (index < 0 || index >= static_cast<int>(m_lignes.size())) return false;
  Liberer(m_lignes[index]);
  m_totalReglements = Vue::Arrondi(m_totalReglements - m_lignes[index].montant);
  m_reste = Vue::Arrondi(m_vue.GetTotalSelection() - m_totalReglements);
  m_lignes.erase(m_lignes.begin() + index);
  return true;
}

void CReglerTicketAvanceModele::AnnulerTout() {
  while (!m_lignes.empty()) AnnulerLigne(static_cast<int>(m_lignes.size()) - 1);
}

// --- "Valider" -------------------------------------------------------------------------------

bool CReglerTicketAvanceModele::IsExcedent() const {
  return Vue::Arrondi(m_vue.GetTotalSelection()) < Vue::Arrondi(m_totalReglements);
}

// The loyalty history line of voucher `numero` (of `programme`) is
// stamped with `ticket`; but for the last ticket of its line, a copy of
// it without use and without value is left for the next ticket to take.
bool CReglerTicketAvanceModele::LierHistoriqueFidelite(const uint8_t* programme, const uint8_t* ticket, int32_t numero,
                                                     bool dernier) {
  CHistFid historique;
  if (!historique.MarquerUtilisation(programme, nullptr, ticket, numero, true, false)) return false;
  if (dernier) return true;
  const auto* ligne = static_cast<const uint8_t*>(historique.GetBuffer());
  if (RecordGet<int32_t>(ligne, CHistFid::kNumBon) != numero ||
      std::memcmp(ligne + CHistFid::kPrefixeUtilisation, ticket + CPiece::kPrefixePiece, 4) != 0)
    return true;  // the customer has no history line for this voucher
  std::vector<uint8_t> copie(ligne, ligne + historique.GetSizeBuffer());
  historique.InitBuffer();
  auto* r = static_cast<uint8_t*>(historique.GetBuffer());
  std::memcpy(r, copie.data(), copie.size());
  std::memset(r + CHistFid::kPrefixeUtilisation, 0, 4);
  RecordPut<int32_t>(r, CHistFid::kNumeroUtilisation, 0);
  RecordPut<EDate>(r, CHistFid::kDateUtilisation, EDate());
  std::memset(r + CHistFid::kValeurGain, 0, CHistFid::kValeurGainSize);
  return historique.Insert() >= 0;
}

bool CReglerTicketAvanceModele::Valider(Excedent choix) {
  if (m_lignes.empty()) return true;
  const double excedent =
      choix == Excedent::avoir && IsExcedent() ? Vue::Arrondi(m_totalReglements - m_vue.GetTotalSelection()) : 0;
  const Chaine caisse = Vue::NumeroCaisse();
  CPiece tickets;
  std::vector<long> positions;
  for (const auto& l : m_lignes)
    for (const auto& t : l.tickets) {
      const long pos = tickets.GetPiece(CTicketNonRegle::kTypeTicket, t.prefixe.c_str(), t.numero);
      if (pos >= 0 && std::find(positions.begin(), positions.end(), pos) == positions.end()) positions.push_back(pos);
    }
  if (!Vue::VerrouillerTickets(tickets, positions)) return false;
  CPaiement paiements;
  CEchLink liens;
  std::vector<SLienAvance> paires;
  long ticketAvoir = -1;
  std::vector<uint8_t> paiementAvoir;
  Chaine libelleAvoir;
  bool ok = paiements.StartTransaction();
  const bool transaction = ok;
  for (size_t li = 0; ok && li < m_lignes.size(); ++li) {
    const SReglementAvance& ligne = m_lignes[li];
    const bool derniereLigne = li + 1 == m_lignes.size();
    SPaiementSaisi saisi{ligne.mode, ligne.nature, ligne.date, ligne.commentaire,
                         // The surplus that becomes a credit note is paid once, by the last line.
                         Vue::Arrondi(ligne.montant - (derniereLigne ? excedent : 0))};
    const long posPaiement = m_vue.EcrirePaiement(paiements, saisi);
    ok = posPaiement >= 0;
    if (!ok) break;
    std::vector<uint8_t> paiement(OctetsAvance(paiements), OctetsAvance(paiements) + CPaiement::kTailleRecord);
    int16_t programmeBon = 0;
    ok = m_vue.MajSoldeClient(saisi.montant, true);
    // The voucher or credit note of the line is used by this payment.
    std::string lieP = caisse.GetString();
    int32_t lieN = 0;
    if (ligne.tickets.size() == 1) {
      lieP = ligne.tickets[0].prefixe;
      lieN = ligne.tickets[0].numero;
      uint8_t* p = OctetsAvance(paiements);
      RecordPutText(p, CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe, lieP.c_str());
      RecordPut<int32_t>(p, CPaiement::kNumeroPiece, lieN);
      ok = ok && paiements.Update(posPaiement) >= 0;
    }
    if (ok && ligne.nature == CReglementsModele::kAvoir) {
      CAvoirs avoirs;
      const uint32_t numero = static_cast<uint32_t>(ligne.numero);
      const long pos = avoirs.GetEqual(0, &numero, sizeof numero);
      ok = pos >= 0 && avoirs.Lock(pos, true) >= 0 && avoirs.RePos(pos) >= 0;
      if (ok) {
        uint8_t* a = OctetsAvance(avoirs);
        std::memcpy(a + CAvoirs::kUtilNumPaiement, paiement.data() + CPaiement::kNumPaiement, 4);
        std::memcpy(a + CAvoirs::kUtilPosition, paiement.data() + CPaiement::kPosPaiement, 8);
        RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, CAvoirs::kUtilise);
        RecordPutText(a, CAvoirs::kUtilPrefixe, 4, lieP.c_str());
        RecordPut<int32_t>(a, CAvoirs::kUtilNumero, lieN);
        ok = avoirs.Update(pos) >= 0;
      }
      avoirs.Unlock();
    } else if (ok && ligne.nature == CReglementsModele::kBonAchat) {
      CBonAchats bons;
      uint8_t cle[CBonAchats::kTailleCle] = {};
      cle[CBonAchats::kTypeBon] = ligne.typeBon;
      std::memcpy(cle + CBonAchats::kNumBon, &ligne.numero, sizeof ligne.numero);
      const long pos = bons.GetEqual(0, cle, sizeof cle);
      ok = pos >= 0 && bons.Lock(pos, true) >= 0 && bons.RePos(pos) >= 0;
      if (ok) {
        uint8_t* b = OctetsAvance(bons);
        std::memcpy(b + CBonAchats::kReglNumPaiement, paiement.data() + CPaiement::kNumPaiement, 4);
        std::memcpy(b + CBonAchats::kReglPosition, paiement.data() + CPaiement::kPosPaiement, 8);
        RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kRegle);
        RecordPutText(b, CBonAchats::kReglPrefixe, 4, lieP.c_str());
        RecordPut<int32_t>(b, CBonAchats::kReglNumero, lieN);
        programmeBon = RecordGet<int16_t>(b, CBonAchats::kCodeFidelite);
        ok = bons.Update(pos) >= 0;
      }
      bons.Unlock();
    }
    // A voucher of a loyalty programme the dossier still has: its line of
    // the loyalty history follows the tickets it pays.
    CFidelite programmes;
    const bool fidelite = ok && programmeBon != 0 && programmes.GetEqual(0, &programmeBon, sizeof programmeBon) >= 0;
    // The line's amount over its tickets, in order.
    double l = saisi.montant;
    for (size_t j = 0; ok && j < ligne.tickets.size() && l >= 0; ++j) {
      const long pos = tickets.GetPiece(CTicketNonRegle::kTypeTicket, ligne.tickets[j].prefixe.c_str(), ligne.tickets[j].numero);
      if (pos < 0) continue;
      uint8_t* e = OctetsAvance(tickets);
      if (fidelite) {
        ok = LierHistoriqueFidelite(static_cast<const uint8_t*>(programmes.GetBuffer()), e, ligne.numero,
                                    j + 1 == ligne.tickets.size());
        if (!ok) break;
        RecordPut<int16_t>(e, CPiece::kFideliteUtilisee, programmeBon);
      }
      double du = RecordGet<double>(e, CPiece::kResteAPayer);
      double montantLien;
      if (derniereLigne && j + 1 == ligne.tickets.size()) {
        // The credit note of a surplus goes to this ticket and payment.
        ticketAvoir = pos;
        paiementAvoir = paiement;
        libelleAvoir = ligne.commentaire;
        double r = du;
        if (r < l) {
          if (excedent == 0) {
            // The surplus stays on the ticket as change, beside any it had.
            RecordPut<double>(e, CPiece::kRenduMonnaie, Vue::Arrondi(RecordGet<double>(e, CPiece::kRenduMonnaie) + l - r));
            r = l;
          }
          du = 0;
        } else {
          du = Vue::Arrondi(du - l);
        }
        montantLien = du != 0 ? l : r;
      } else {
        montantLien = std::min(du, l);
        if (du <= l) {
          l = Vue::Arrondi(l - du);
          du = 0;
        } else {
          du = Vue::Arrondi(du - l);
          l = 0;
        }
      }
      paires.push_back({paiement, ligne.tickets[j].prefixe, ligne.tickets[j].numero, Vue::Arrondi(montantLien)});
      RecordPut<double>(e, CPiece::kResteAPayer, du);
      e[dict::Piece::Compte.offset] = du != 0 ? 1 : 0;
      ok = tickets.Update(pos) >= 0;
    }
  }
  for (size_t i = 0; ok && i < paires.size(); ++i)
    ok = m_vue.LierPaiementPiece(liens, paires[i].paiement.data(), paires[i].prefixe.c_str(), paires[i].numero,
                                 paires[i].montant) >= 0;
  if (ok && excedent > 0 && ticketAvoir >= 0) {
    ok = tickets.RePos(ticketAvoir) >= 0;
    const uint8_t* e = OctetsAvance(tickets);
    CAvoirs avoirs;
    avoirs.InitBuffer();
    uint8_t* a = OctetsAvance(avoirs);
    std::memcpy(a + CAvoirs::kEmisPrefixe, e + CPiece::kPrefixePiece, 4);
    std::memcpy(a + CAvoirs::kEmisNumero, e + CPiece::kNumeroPiece, 4);
    std::memcpy(a + CAvoirs::kEmisNumPaiement, paiementAvoir.data() + CPaiement::kNumPaiement, 4);
    std::memcpy(a + CAvoirs::kEmisPosition, paiementAvoir.data() + CPaiement::kPosPaiement, 8);
    RecordPut<double>(a, CAvoirs::kMontant, excedent);
    RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, CAvoirs::kEmis);
    RecordPutText(a, CAvoirs::kCodeClient, dict::Avoirs::CodeClient.width, m_vue.GetCodeClient().GetString());
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<sDate>(a, CAvoirs::kDateAvoir, aujourdhui.GetSDate());
    RecordPutText(a, CAvoirs::kLibelleAvoir, CAvoirs::kTailleLibelleAvoir, libelleAvoir.GetString());
    ok = ok && avoirs.Insert() >= 0;
  }
  if (ok) ok = paiements.CloseTransaction();
  if (!ok && transaction) paiements.AbortTransaction();
  Vue::LibererTickets(tickets, positions);
  if (ok) {
    m_lignes.clear();
  } else {
    m_vue.Message(Vue::kMsgEchec, Texte(Vue::kMsgEchec), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  }
  return ok;
}
