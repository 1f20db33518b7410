// The payments of the sale ticket: one payment added, the payments of the
// payment dialog taken, the direct payment-mode keys, and the hold.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>

#include "base/NumberText.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "dict/Fidelite.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "framework/orvasse/ESchema.h"
#include "register/payment/CCashDro.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/TablesSession.h"
#include "register/till/ImpressionRecus.h"

namespace ticket_reglements {

namespace P = dict::Piece;
enum : uint8_t {
  kNatCheque = 0,
  kNatCarte = 3,
  kNatEspeces = 4,
  kNatTitreRestaurant = 14,
  kNatBonAchat = 15,
  kNatAvoir = 16,
  kNatChequeVacances = 18,
};
// The reference of a payment in vouchers and credit notes: prefix and
// number of its document (8 bytes), its number and order value (12).
constexpr int kTailleReferencePaiement = 20;
static_assert(CPaiement::kNumeroPiece == CPaiement::kPrefixePiece + 4 &&
              CPaiement::kPosPaiement == CPaiement::kNumPaiement + 4);
static_assert(CBonAchats::kTailleRegl == kTailleReferencePaiement &&
              CAvoirs::kTailleReference == kTailleReferencePaiement);

void ReferencePaiementTicket(const uint8_t* p, uint8_t (&reference)[kTailleReferencePaiement]) {
  std::memcpy(reference, p + CPaiement::kPrefixePiece, 8);
  std::memcpy(reference + 8, p + CPaiement::kNumPaiement, 12);
}

// The key of section "Reglements" that tells whether a payment of `nature`
// opens the drawer; null for the natures that never do.
const char* CleTiroir(uint8_t nature) {
  namespace N = register_settings;
  switch (nature) {
    case kNatCheque: return N::kCheques;
    case kNatCarte: return N::kCB;
    case kNatEspeces: return N::kEspeces;
    case kNatTitreRestaurant: return N::kTR;
    case kNatBonAchat: return N::kBA;
    case kNatChequeVacances: return N::kChequeVacances;
    default: return nullptr;
  }
}

// The nature of the first payment mode a direct key takes.
int NatureTouche(int commande) {
  switch (commande) {
    case CTicket::kToucheMode1: return kNatCarte;
    case CTicket::kToucheMode2: return kNatCheque;
    case CTicket::kToucheMode3: return kNatEspeces;
    default: return -1;
  }
}

double ArrondiMontant(double valeur) { return RoundToDigits(valeur, EAppServices::CurrentDecimals().amounts); }

Chaine TexteChamp(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

// A key's "Code": a command number and nothing else.
bool CodeEgal(const Chaine& code, int commande) { return code.IsInt32() && code.ToInt() == commande; }

}  // namespace ticket_reglements

namespace TR = ticket_reglements;
namespace P = dict::Piece;

// --- the value objects and the host's defaults ---------------------------------

SResultatReglements SResultatReglements::De(const CReglementsModele& modele, int resultat) {
  SResultatReglements r;
  r.resultat = resultat;
  r.lignes = modele.GetReglements();
  r.rendu = modele.GetRenduMonnaie();
  r.avoirReste = modele.IsNouvelAvoir();
  r.ticketEchange = modele.m_bTicketEchange;
  return r;
}

double IReglementsTicket::EspecesEnCaisse() {
  IReglementsHote caisse;
  return caisse.EspecesEnCaisse();
}

// --- one payment -------------------------------------------------------------------

long CTicket::AjouterPaiement(uint8_t nature, const Chaine& code, double montant, const char* reference, CPiece* piece,
                              long chequeRestitue) {
  if (montant == 0) return -1;
  CPiece& document = piece ? *piece : m_PieceTmp;
  CPaiement* paiements = document.GetPaiements();
  if (!paiements) return -1;

  // The earlier cheque given back, unless it is gone or given back already.
  if (chequeRestitue >= 0) {
    CPaiement anciens;
    bool garde = anciens.Lock(chequeRestitue, true) >= 0 && anciens.RePos(chequeRestitue) >= 0 &&
                 static_cast<const uint8_t*>(anciens.GetBuffer())[CPaiement::kRemboursement] == 0;
    if (garde) {
      auto* a = static_cast<uint8_t*>(anciens.GetBuffer());
      a[CPaiement::kRemboursement] = 1;
      a[CPaiement::kRemboursement2] = 1;
      garde = anciens.Update(chequeRestitue) >= 0;
    }
    anciens.Unlock();
    if (!garde) chequeRestitue = -1;
  }

  const auto* e = static_cast<const uint8_t*>(document.GetBuffer());
  // A temporary table is a file of its own: the payment is numbered after
  // the document's others there (the save numbers it again).
  const bool temporaire = dynamic_cast<CPaiementTemp*>(paiements) != nullptr;
  int32_t numero = 1;
  if (temporaire) {
    document.SetKeyRangePaiements();
    for (long pos = paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements->GetNext())
      numero = std::max(numero, RecordGet<int32_t>(static_cast<const uint8_t*>(paiements->GetBuffer()), CPaiement::kNumPaiement));
  }
  paiements->InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements->GetBuffer());
  if (chequeRestitue >= 0) {
    p[CPaiement::kRemboursement] = 1;
    p[CPaiement::kRemboursement2] = 1;
  }
  RecordPut<EDate>(p, CPaiement::kDatePaiement, RecordGet<EDate>(e, P::DatePiece.offset));
  std::memcpy(p + CPaiement::kCodeTiers, e + P::CodeTiers.offset, CPaiement::kTailleCodeTiers);
  p[CPaiement::kCodeTiers + CPaiement::kTailleCodeTiers - 1] = 0;
  p[CPaiement::kOrigine] = CPaiement::origineCaisse;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const Chaine devise = TR::TexteChamp(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
    devise.CopyToBuffer(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), CPaiement::kTailleCodeDevise);
    devise.CopyToBuffer(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset),
                        dict::Paiement::CodeDevisePiece.width);
  }
  if (temporaire) {
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, numero + 1);
    RecordPut<double>(p, CPaiement::kPosPaiement, DBL_MAX);
  } else {
    paiements->InitNumeroPaiement(false);
  }
  p[CPaiement::kTypePiece] = e[P::TypePiece.offset];
  std::memcpy(p + CPaiement::kPrefixePiece, e + P::PrefixePiece.offset, CPaiement::kTaillePrefixe);
  RecordPut<int32_t>(p, CPaiement::kNumeroPiece, RecordGet<int32_t>(e, P::NumeroPiece.offset));
  code.Left(CPaiement::kTailleCodeModeRegl - 1)
      .CopyToBuffer(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), CPaiement::kTailleCodeModeRegl);
  RecordPut<double>(p, CPaiement::kMontant, montant);
  RecordPut<double>(p, CPaiement::kMontantDevise, montant);
  RecordPut<double>(p, CPaiement::kTaux, 1.0);
  p[CPaiement::kNature] = nature;

  Chaine texte = reference ? Chaine(reference) : Chaine();
  if (texte.IsEmpty() && !reference && nature == TR::kNatCheque && montant < 0)
    texte = Texte(chequeRestitue >= 0 ? kTexteChequeRestitue : kTexteChequeAuClient);
  if (!texte.IsEmpty())
    texte.Left(CPaiement::kTailleLibelle - 1).CopyToBuffer(reinterpret_cast<char*>(p + CPaiement::kLibelle),
                                                           CPaiement::kTailleLibelle);

  // Once a payment opened the drawer it stays open for the sale.
  if (!m_bOuvrirTiroir && m_settings)
    if (const char* cle = TR::CleTiroir(nature))
      m_bOuvrirTiroir = m_settings->GetBoolean(register_settings::kReglements, cle);

  return paiements->Insert();
}

bool CTicket::SupprimerPaiements() {
  m_PieceTmp.SetKeyRangePaiements();
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetFirst(CPaiement::kCleDocument))
    if (!paiements.GDataTable::DeleteOne(p)) return false;
  return true;
}

void CTicket::TotaliserReglements() {
  m_PieceTmp.ResumerReglements(false);
  m_PieceTmp.CalcTotalReglements(nullptr, false);
  m_PieceTmp.CalcResteAPayer();
}

// --- vouchers and credit notes ------------------------------------------------------

bool CTicket::BonUtilisable(const SBonReglement& bon, const uint8_t* reference) {
  const uint8_t* e = Entete();
  const Chaine prefixe = TR::TexteChamp(e, P::PrefixePiece.offset, P::PrefixePiece.width);
  const int32_t numero = RecordGet<int32_t>(e, P::NumeroPiece.offset);
  // Locked while it is checked and written.
  auto verrouiller = [&](GDataTable& table, long position) {
    return !reference || (table.Lock(position, true) >= 0 && table.RePos(position) >= 0);
  };
  bool ok = false;
  if (bon.nature == TR::kNatBonAchat) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {bon.typeBon};
    RecordPut<int32_t>(cle, CBonAchats::kNumBon, bon.numero);
    const long position = bons.GetEqual(0, cle, sizeof cle);
    if (position >= 0 && verrouiller(bons, position)) {
      auto* b = static_cast<uint8_t*>(bons.GetBuffer());
      const int32_t etat = RecordGet<int32_t>(b, CBonAchats::kEtatBon);
      // Taken by this ticket's payment dialog, or spent by this ticket when
      // it is taken back; else a voucher that can still pay.
      const bool ceTicket = TR::TexteChamp(b, CBonAchats::kReglPrefixe, 4) == prefixe &&
                            RecordGet<int32_t>(b, CBonAchats::kReglNumero) == numero;
      ok = ((etat == CBonAchats::kReglementEnCours || etat == CBonAchats::kRegle) && ceTicket) || bons.EstPayable();
      if (ok && reference) {
        std::memcpy(b + CBonAchats::kReglPrefixe, reference, TR::kTailleReferencePaiement);
        if (etat != CBonAchats::kRegle) RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
        ok = bons.Update(position) >= 0;
      }
    }
    bons.Unlock();
  } else if (bon.nature == TR::kNatAvoir) {
    CAvoirs avoirs;
    const auto cle = static_cast<uint32_t>(bon.numero);
    const long position = avoirs.GetEqual(0, &cle, sizeof cle);
    if (position >= 0 && verrouiller(avoirs, position)) {
      auto* a = static_cast<uint8_t*>(avoirs.GetBuffer());
      const int32_t etat = RecordGet<int32_t>(a, CAvoirs::kEtatAvoir);
      const bool ceTicket = TR::TexteChamp(a, CAvoirs::kUtilPrefixe, 4) == prefixe &&
                            RecordGet<int32_t>(a, CAvoirs::kUtilNumero) == numero;
      ok = ((etat == CAvoirs::kReglementEnCours || etat == CAvoirs::kUtilise) && ceTicket) || etat == CAvoirs::kEmis;
      if (ok && reference) {
        std::memcpy(a + CAvoirs::kUtilPrefixe, reference, TR::kTailleReferencePaiement);
        if (etat != CAvoirs::kUtilise) RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, CAvoirs::kReglementEnCours);
        ok = avoirs.Update(position) >= 0;
      }
    }
    avoirs.Unlock();
  }
  return ok;
}

bool CTicket::LierBonsReglement() {
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  for (const SBonReglement& bon : m_bonsReglement) {
    // A credit note to issue is the save's own.
    if (bon.numero == 0) continue;
    if (paiements.RePos(bon.paiement) < 0) return false;
    uint8_t reference[TR::kTailleReferencePaiement];
    TR::ReferencePaiementTicket(static_cast<const uint8_t*>(paiements.GetBuffer()), reference);
    if (!BonUtilisable(bon, reference)) return false;
  }
  return true;
}

// --- the payment dialog's payments ----------------------------------------------------

bool CTicket::ReprendreReglements(const SResultatReglements& reglements) {
  if (!m_bTicketEnCours) return false;
  m_bSaisieReglements = true;
  const std::vector<uint8_t> entete(Entete(), Entete() + CPiece::kTailleRecord);
  std::vector<SBonReglement> bons;
  unsigned refus = 0;
  int32_t numeroRefuse = 0;
  bool ok = false;
  {
    // The dossier's payments too: the given-back marks of earlier cheques.
    CPaiement dossier;
    Transaction transaction(*this, {m_PieceTmp.GetPaiements(), &dossier});
    ok = transaction.IsOuverte() && SupprimerPaiements();
    for (const CReglementRecord& ligne : reglements.lignes) {
      if (!ok) break;
      if (ligne.m_dMontant == 0) continue;
      const Chaine commentaire = ligne.m_strCommentaire;
      if (ligne.m_nType == TR::kNatBonAchat || ligne.m_nType == TR::kNatAvoir) {
        SBonReglement bon;
        bon.nature = static_cast<uint8_t>(ligne.m_nType);
        bon.typeBon = bon.nature != TR::kNatBonAchat ? 0
                      : ligne.m_nFamilleBon ? ligne.m_nFamilleBon
                                            : static_cast<uint8_t>(CBonAchats::kBonAchat);
        bon.numero = ligne.m_nNumero;
        bon.montant = ligne.m_dMontant;
        if (!BonUtilisable(bon)) {
          refus = bon.nature == TR::kNatBonAchat ? kMsgBonInconnu : kMsgAvoirInconnu;
          numeroRefuse = bon.numero;
          ok = false;
          break;
        }
        bon.paiement = AjouterPaiement(bon.nature, ligne.m_strCode, bon.montant, commentaire.GetString());
        ok = bon.paiement >= 0;
        bons.push_back(bon);
        continue;
      }
      CModeRegl modes;
      char cle[CModeRegl::kTailleCode] = {};
      ligne.m_strCode.CopyToBuffer(cle, sizeof cle);
      const uint8_t nature = modes.GetEqual(0, cle, sizeof cle) >= 0
                                 ? static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature]
                                 : static_cast<uint8_t>(ligne.m_nType);
      ok = AjouterPaiement(nature, ligne.m_strCode, ligne.m_dMontant, commentaire.GetString(), nullptr,
                           ligne.m_nChequeARestituer) >= 0;
    }
    uint8_t* e = Entete();
    // What is paid over becomes a credit note, issued by the save.
    if (ok && reglements.avoirReste) {
      TotaliserReglements();
      const double reste = RecordGet<double>(Entete(), CPiece::kResteAPayer);
      if (reste < 0) {
        SBonReglement avoir;
        avoir.nature = TR::kNatAvoir;
        avoir.montant = reste;
        avoir.paiement = AjouterPaiement(TR::kNatAvoir, Chaine(), reste);
        ok = avoir.paiement >= 0;
        bons.push_back(avoir);
      }
    }
    if (ok) {
      TotaliserReglements();
      e = Entete();
      const bool fideliteExcedent =
          RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset) == 3 &&
          RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) != 0 &&
          RecordGet<double>(e, P::TotalTTCBrut.offset) < RecordGet<double>(e, P::MontantRemiseTTC.offset);
      if (RecordGet<double>(e, CPiece::kResteAPayer) < 0 && !fideliteExcedent) {
        RecordPut<double>(e, CPiece::kRenduMonnaie, reglements.rendu);
        // With the change given back, what is left (a rounding of the
        // change) goes into the adjustment: a ticket paid is left with
        // nothing to pay.
        m_PieceTmp.CalcTotalReglements(nullptr, false);
        m_PieceTmp.CalcResteAPayer();
        RecordPut<double>(e, CPiece::kAjustementReste,
                          RecordGet<double>(e, CPiece::kAjustementReste) - RecordGet<double>(e, CPiece::kResteAPayer));
        m_PieceTmp.CalcResteAPayer();
      }
      ok = m_PieceTmp.Update() >= 0;
    }
    ok = ok && transaction.Valider();
  }
  if (!ok) {
    // The ticket keeps the payments it had before the attempt.
    std::memcpy(Entete(), entete.data(), entete.size());
    m_bSaisieReglements = false;
    if (refus) {
      Chaine texte;
      texte.FormatId(refus, static_cast<int>(numeroRefuse));
      Message(refus, texte, ITicketHost::iErreur);
    }
    if (!m_bTestAuto && m_host) m_host->MAJBoutonsFonctions();
    return false;
  }
  m_bonsReglement = std::move(bons);
  if (!m_bTestAuto && m_host) m_host->MAJBoutonsFonctions();
  return true;
}

// --- the direct payment-mode keys ------------------------------------------------------

int CTicket::GetNbLignesArticles() {
  CGrilleTicket* grille = m_host && !m_bTestAuto ? m_host->GetGrille() : nullptr;
  if (!grille) return 0;
  int n = 0;
  for (int i = 0; i < grille->GetCount(); ++i) {
    const int genre = grille->GetAt(i)->m_genre;
    if (genre == CLigneRecord::rArticle || genre == CLigneRecord::rBonAchat || genre == CLigneRecord::rAbonnement) ++n;
  }
  return n;
}

bool CTicket::GetModeReglementTouche(int commande, char (&code)[7]) {
  std::memset(code, 0, sizeof code);
  if (commande == kToucheValidation) commande = kToucheMode3;
  Chaine chemin = m_strFichierAffichage;
  if (chemin.IsEmpty()) {
    ESchema* schema = ESchema::GetCurrent();
    if (schema && m_caisse && !m_caisse->GetNumCaisse().IsEmpty())
      chemin = CFichierBoutons::BuildPath(schema->GetPathFile(), m_caisse->GetNumCaisse());
  }
  if (!chemin.IsEmpty()) {
    CFichierBoutons fichier;
    fichier.Load(chemin);
    CParamBtnsXML boutons;
    boutons.ReadFromElement(fichier.HolderDivers());
    for (int i = 0; i < boutons.GetNbBoutons("Bouton"); ++i) {
      SBoutonCaisse bouton;
      boutons.GetBouton("Bouton", i)->ReadElement(bouton);
      if (!TR::CodeEgal(bouton.code, commande)) continue;
      // The key's own mode, even an empty one.
      bouton.data.Left(static_cast<int>(sizeof code) - 1).CopyToBuffer(code, sizeof code);
      return code[0] != 0;
    }
  }
  return ModeReglementParNature(commande, code);
}

bool CTicket::ModeReglementParNature(int commande, char (&code)[7]) {
  std::memset(code, 0, sizeof code);
  if (commande == kToucheValidation) commande = kToucheMode3;
  const int nature = TR::NatureTouche(commande);
  if (nature < 0) return false;
  // The screen asks after every line: the modes are read once while the
  // dossier's data stay as they were.
  STablesSession& tables = TablesSession();
  tables.LireModes();
  const auto trouve = tables.modeParNature.find(nature);
  if (trouve == tables.modeParNature.end()) return false;
  trouve->second.CopyToBuffer(code, sizeof code);
  return code[0] != 0;
}

int CTicket::NatureModeReglement(const Chaine& code) {
  STablesSession& tables = TablesSession();
  tables.LireModes();
  const auto trouve = tables.natureParMode.find(code.Left(CModeRegl::kTailleCode - 1));
  return trouve == tables.natureParMode.end() ? -1 : trouve->second;
}

void CTicket::STablesSession::LireModes() {
  if (modesLus == modes.DataStamp()) return;
  modeParNature.clear();
  natureParMode.clear();
  modesLus = modes.DataStamp();
  for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    const Chaine code = TR::TexteChamp(m, CModeRegl::kCode, CModeRegl::kTailleCode);
    modeParNature.emplace(m[CModeRegl::kNature], code.Left(6));
    natureParMode.emplace(code, m[CModeRegl::kNature]);
  }
}

int CTicket::Enregistrer(bool facturette, bool ticketEchange, double montant) {
  const int resultat = m_enregistrerPiece ? m_enregistrerPiece(facturette, ticketEchange, false) : -1;
  // Only a stored sale counts in the day's turnover.
  if (resultat >= 0 && !IsFormation() && m_bCAJourValide) m_dCAJour += montant;
  return resultat;
}

int CTicket::ReglerParTouche(int commande, const char* codeTest) {
  if (!m_bTicketEnCours) return -1;
  const int decimales = EAppServices::CurrentDecimals().amounts;
  // 1. "Validation ticket" only when nothing is left to pay.
  if (commande == kToucheValidation && RecordGet<double>(Entete(), CPiece::kResteAPayer) != 0) return -1;
  const bool ecran = !m_bTestAuto && m_host;
  if (ecran && m_pBalance) m_pBalance->EnvoyerTotal(GetNbLignesArticles(), RecordGet<double>(Entete(), CPiece::kResteAPayer));

  // 3. The key's payment mode.
  char code[CModeRegl::kTailleCode] = {};
  if (m_bTestAuto) {
    if (codeTest) std::strncpy(code, codeTest, sizeof code - 1);
  } else {
    char mode[7];
    GetModeReglementTouche(commande, mode);
    std::memcpy(code, mode, sizeof mode);
  }
  if (code[0] == 0) {
    Message(kMsgSansModeReglement, Texte(kMsgSansModeReglement), ITicketHost::iErreur);
    return -1;
  }
  m_bSaisieReglements = true;
  auto abandonner = [&] {
    m_bSaisieReglements = false;
    if (ecran) MAJListeTicket();
    return -1;
  };

  // 4. The ticket recomputed; its mode.
  m_PieceTmp.RecalcPiece(true);
  MAJPiedTicket();
  CModeRegl modes;
  if (modes.GetEqual(0, code, sizeof code) < 0) return abandonner();
  const auto* mode = static_cast<const uint8_t*>(modes.GetBuffer());
  const uint8_t nature = mode[CModeRegl::kNature];
  const Chaine codeMode(code);
  const double reste = RecordGet<double>(Entete(), CPiece::kResteAPayer);

  // 5. The amount tendered.
  double remis = 0;
  bool encaisse = false;
  CCashDro* machine = ecran ? m_hoteReglements->GetCashDro() : nullptr;
  if (nature == TR::kNatEspeces && machine && machine->IsDisponible()) {
    double montant = -1;
    switch (machine->EncaisserTicket(reste, decimales, montant, nullptr)) {
      case CCashDro::kAbandon: return abandonner();
      case CCashDro::kPaye: encaisse = true; break;
      case CCashDro::kSaisir: break;
    }
    remis = montant;
  } else if (!ecran) {
    remis = TR::ArrondiMontant(reste);
  } else {
    m_hoteReglements->ValiderPave();
    remis = m_host->GetValeurPave();
  }

  // 6. Other kinds paid over need the whole payment dialog.
  if (ecran && nature != TR::kNatCheque && nature != TR::kNatCarte && nature != TR::kNatEspeces && remis > reste) {
    const CRemisesPiedSauvees remises(m_PieceTmp);
    const std::vector<CReglementRecord> lignes = {
        CReglementRecord(codeMode, TR::TexteChamp(mode, CModeRegl::kLibelle, CModeRegl::kTailleLibelle), remis,
                         decimales, nature, 0, 0, Chaine(), -1)};
    m_hoteReglements->BloquerLecteurs(true);
    const SResultatReglements resultat = m_hoteReglements->OuvrirReglements(m_PieceTmp, lignes);
    m_hoteReglements->BloquerLecteurs(false);
    if (!resultat.IsValide() || Repris()) {
      remises.Restaurer(m_PieceTmp);
      m_PieceTmp.CalcTotaux();
      m_PieceTmp.CalcResteAPayer();
      m_PieceTmp.Update();
      return abandonner();
    }
    if (!ReprendreReglements(resultat)) return abandonner();
    return Enregistrer(resultat.IsFacturette(), false, reste);
  }

  // 7. Cash paid over: the till must hold the change.
  if (ecran && nature == TR::kNatEspeces && remis > reste) {
    const double rendu = TR::ArrondiMontant(remis - reste);
    const double especes = TR::ArrondiMontant(m_hoteReglements->EspecesEnCaisse());
    if (especes < rendu) {
      const Chaine devise = SymboleDevise();
      Chaine texte;
      texte.Format(Texte(kMsgFondInsuffisant).GetString(), decimales, especes, devise.GetString(), decimales, rendu,
                   devise.GetString());
      if (!m_host->Demander(kMsgFondInsuffisant, texte, ITicketHost::iAvertissement, false)) return abandonner();
    }
  }
  // 8.
  if (ecran) m_hoteReglements->AfficherTotal();

  // 9. A cheque paid over may give back an earlier cheque of the customer.
  long cheque = -1;
  if (ecran && nature == TR::kNatCheque && remis > reste) {
    const double excedent = TR::ArrondiMontant(remis - reste);
    const Chaine client = TR::TexteChamp(Entete(), P::CodeTiers.offset, P::CodeTiers.width);
    CPaiement paiements;
    const Chaine devise = SymboleDevise();
    const long position = paiements.ChercherChequeARestituer(excedent, client.GetString(), devise, true, 0, nullptr);
    if (position >= 0) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      Chaine texte;
      texte.Format(Texte(kMsgRestituerCheque).GetString(), decimales, RecordGet<double>(r, CPaiement::kMontant),
                   devise.GetString(), TR::TexteChamp(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers).GetString(),
                   TR::TexteChamp(r, CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe).GetString(),
                   static_cast<int>(RecordGet<int32_t>(r, CPaiement::kNumeroPiece)),
                   RecordGet<EDate>(r, CPaiement::kDatePaiement).DateToString().GetString());
      if (m_host->Demander(kMsgRestituerCheque, texte, ITicketHost::iAvertissement, false)) cheque = position;
    }
  }

  // 10. The one-payment dialog.
  SResultatReglement resultat;
  if (!ecran || encaisse) {
    resultat.resultat = CReglementsModele::kValide;
    resultat.montant = remis;
  } else {
    SDemandeReglement demande;
    demande.code = codeMode;
    demande.montant = remis;
    demande.chequeARestituer = cheque;
    demande.validation = commande == kToucheValidation;
    demande.devise = SymboleDevise();
    const std::vector<uint8_t>& client = m_host->GetEtat().client;
    if (client.size() >= static_cast<size_t>(CClient::kNom + CClient::kNomSize))
      demande.client = TR::TexteChamp(client.data(), CClient::kNom, CClient::kNomSize);
    resultat = m_hoteReglements->OuvrirReglement(demande);
  }
  if (!resultat.IsValide()) return abandonner();

  // 11. The one payment replaces the ticket's.
  const double montant = resultat.montant != 0 ? resultat.montant : (remis != 0 ? remis : reste);
  bool ok = false;
  {
    CPaiement dossier;
    Transaction transaction(*this, {m_PieceTmp.GetPaiements(), &dossier});
    ok = transaction.IsOuverte() && SupprimerPaiements() &&
         AjouterPaiement(nature, codeMode, montant, resultat.commentaire.GetString(), nullptr, cheque) >= 0;
    if (ok) {
      TotaliserReglements();
      uint8_t* e = Entete();
      if (RecordGet<double>(e, CPiece::kResteAPayer) < 0) {
        RecordPut<double>(e, CPiece::kRenduMonnaie, -RecordGet<double>(e, CPiece::kResteAPayer));
        TotaliserReglements();
      }
      ok = m_PieceTmp.Update() >= 0;
    }
    ok = ok && transaction.Valider();
  }
  if (!ok) return abandonner();
  m_bonsReglement.clear();

  // 12.
  return Enregistrer(resultat.resultat == CReglementsModele::kFacturette, resultat.ticketEchange, reste);
}

// --- the hold ---------------------------------------------------------------------------

bool CTicket::MettreEnAttente(CPieceFO* table, bool demanderVendeur) {
  if (m_bTestAuto || IsFormation() || !m_bTicketEnCours) return false;
  std::unique_ptr<CPieceFO> creee;
  if (!table) {
    creee = std::make_unique<CPieceFO>();
    table = creee.get();
  }
  CPieceFO& attente = *table;
  uint8_t* e = Entete();
  const std::vector<uint8_t> entete(e, e + CPiece::kTailleRecord);

  // The number: the last held under the ticket's type and prefix, plus one.
  uint8_t cle[1 + CPiece::kTaillePrefixe] = {e[P::TypePiece.offset]};
  if (e[P::PrefixePiece.offset] != 0)
    std::memcpy(cle + 1, e + P::PrefixePiece.offset, CPiece::kTaillePrefixe - 1);
  else if (m_caisse)
    m_caisse->GetNumCaisse().Left(3).CopyToBuffer(reinterpret_cast<char*>(cle + 1), CPiece::kTaillePrefixe);
  int32_t numero = 1;
  attente.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
  if (attente.GetLast(0) >= 0)
    numero = RecordGet<int32_t>(static_cast<const uint8_t*>(attente.GetBuffer()), P::NumeroPiece.offset) + 1;
  attente.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
  auto identite = [&](uint8_t* r) {
    std::memcpy(r, cle, sizeof cle);
    RecordPut<int32_t>(r, P::NumeroPiece.offset, numero);
  };

  bool ok = false;
  {
    CLigne& lignes = *attente.GetLignes();
    Transaction transaction(*this, {&attente, &lignes, lignes.GetLignesComp()});
    ok = transaction.IsOuverte();
    // The header with the held number, then the lines recomputed into it.
    attente.InitBuffer();
    std::memcpy(attente.GetBuffer(), Entete(), CPiece::kTailleRecord);
    identite(static_cast<uint8_t*>(attente.GetBuffer()));
    const uint8_t type = Entete()[P::TypePiece.offset];
    if (type != TypePiece::kInventaire && type != TypePiece::kEntreeStock && type != TypePiece::kSortieStock &&
        type != TypePiece::kOrdreFabrication)
      m_PieceTmp.CalcTotalReglements(nullptr, false);
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(Entete(), P::DatePiece.offset, aujourdhui);
    m_PieceTmp.SetKeyRangeLignes();
    ok = ok && m_PieceTmp.RecalculLignes(&attente, nullptr, false, true, 1, true);
    if (ok) {
      // Every line must have reached the held ticket.
      const int attendues = GetNbLignes();
      attente.SetKeyRangeLignes();
      int copiees = 0;
      for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) ++copiees;
      ok = copiees == attendues;
    }
    if (ok) {
      m_PieceTmp.InitTauxTVA();
      std::memcpy(attente.GetBuffer(), Entete(), CPiece::kTailleRecord);
      identite(static_cast<uint8_t*>(attente.GetBuffer()));
      m_PieceTmp.CopierTotaux(attente);
      attente.CalcExtensions();
      attente.SetKeyRangeLignes();
      ok = attente.Insert() >= 0;
    }
    ok = ok && transaction.Valider();
  }
  if (!ok) {
    std::memcpy(Entete(), entete.data(), entete.size());
    return false;
  }

  if (m_OptionImpression.m_imprimerAttente) {
    if (m_OptionImpression.m_attenteSpecifique) {
      SPrintTicket requete;
      requete.piece = &attente;
      requete.reglages = m_settings;
      ImprimerAttenteSpec(requete);
    } else {
      SPrintTicketQuilvex option;
      option.piece = &attente;
      option.reglages = m_settings;
      option.idTablePiece = dict::PieceFO::kTableId;
      ImprimerAttenteWin(option);
    }
  }
  if (creee) NouveauTicket(demanderVendeur, false);
  return true;
}
