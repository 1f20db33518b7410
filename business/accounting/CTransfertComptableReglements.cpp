// The entries of payments: customer and supplier payments through their
// transit account and the bank, payment differences, the down-payment
// invoices payments carry and the pointing of payments against their due
// dates; the register payments in the register journal with the closing
// difference of their ticket, their remittance to the bank, the per-day
// balances of the customers and the moves to the cash transfer account;
// and the cash movements of the registers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBanque.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/TimeHelpers.h"
#include "dict/Ecriture.h"
#include "dict/Societe.h"
#include "dict/TransReg.h"

namespace {

using namespace entree_compta;
using transfert_commun::Champ;
using transfert_commun::LireParCode;
using transfert_commun::Montant;
using transfert_commun::TexteCompta;
using transfert_commun::TexteSocieteModule;
namespace n = transfert_commun::noms_entrees;
namespace s = dict::Societe;
namespace pa = dict::Paiement;
namespace mr = dict::ModeRegl;

// The miscellaneous-operations journal of an empty setting.
constexpr char kJournalOD[] = "OD";
// What a label says after its text when a payment settles several
// documents.
constexpr char kSuite[] = " (...)";
// Labels hold the characters of an entry's label.
constexpr int kLibelleCoupe = dict::Ecriture::Libelle.width - 1;
// A movement's label leaves room for " (<register> nnnn)" in them: the
// register's name is taken off as well when the label is written.
constexpr int kLibelleMouvement = kLibelleCoupe - static_cast<int>(sizeof(" ( nnnn)") - 1);
// Kinds of cash movement.
constexpr uint8_t kMvtInitialisation = 0, kMvtEntree = 1, kMvtSortie = 2, kMvtEcart = 3;

// A prefix and a number as one piece ("FA123"); empty for neither.
Chaine Reference(const Chaine& prefixe, int32_t numero) {
  if (prefixe.IsEmpty() && numero == 0) return Chaine();
  Chaine piece;
  piece.Format("%s%ld", prefixe.GetString(), static_cast<long>(numero));
  return piece;
}

// A copy of the current record of a table, so that the look-ups the
// entries make may move the table.
std::vector<uint8_t> Copie(GDataTable& table) {
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  return std::vector<uint8_t>(r, r + table.GetSizeBuffer());
}

bool DansPeriode(const sDate& date, const EDate& debut, const EDate& fin) {
  const EDate jour(date);
  return jour.IsValid() && !(jour < debut) && jour <= fin;
}

// The payment counts in its own currency: its currency is not the
// documents' (or, without one, the company's).
bool EnDevise(const uint8_t* paiement, const Chaine& deviseSociete) {
  const Chaine devise = Champ(paiement, pa::CodeDevise);
  Chaine reference = Champ(paiement, pa::CodeDevisePiece);
  if (reference.IsEmpty()) reference = deviseSociete;
  return !devise.IsEmpty() && !reference.IsEmpty() && !(devise == reference);
}

}  // namespace

// --- shared steps -----------------------------------------------------------------------------

void CTransfertComptable::TauxPaiement(const uint8_t* paiement) {
  GetTauxDossierCompta(paiement);
  const double taux = RecordGet<double>(paiement, CPaiement::kTaux);
  m_ligne.SetMontant(kTaux, taux != 0 ? taux : 1.0);
}

Chaine CTransfertComptable::CompteVirementCaisse() {
  const Chaine compte = TexteSociete(s::RacineCompte23);
  return compte.IsEmpty() ? TexteSocieteModule(transfert_commun::comptes_defaut::kVirementCaisse) : compte;
}

Chaine CTransfertComptable::CompteBanque(const uint8_t* banque) {
  Chaine compte = Champ(banque, dict::Banque::NumeroCompte);
  if (compte.IsEmpty()) compte = TexteSociete(s::RacineCompte9);
  return compte.IsEmpty() ? TexteSocieteModule(transfert_commun::comptes_defaut::kBanque) : compte;
}

bool CTransfertComptable::LibelleBonAchat(const uint8_t* identite, const uint8_t* paiement, Chaine& libelle) {
  // Key 5: the settled document's prefix and number, the payment's number
  // and position.
  uint8_t cle[CBonAchats::kReglPosition + 8 - CBonAchats::kReglPrefixe] = {};
  std::memcpy(cle, identite, 8);
  std::memcpy(cle + 8, paiement + CPaiement::kNumPaiement, 4);
  std::memcpy(cle + 12, paiement + CPaiement::kPosPaiement, 8);
  // A table of its own: vouchers are few, and one opened at the run's
  // start would not see those written since.
  CBonAchats bons;
  if (bons.IsError() != 0 || bons.GetEqual(dict::BonAchats::Key5.number, cle, sizeof cle) == -1) return false;
  libelle = Champ(static_cast<const uint8_t*>(bons.GetBuffer()), dict::BonAchats::Libelle);
  return true;
}

// --- customer and supplier payments ----------------------------------------------------------

void CTransfertComptable::PasserEcrituresReglement(int cote, CPaiement& paiements, ByModeRegl* map) {
  const std::vector<uint8_t> copie = Copie(paiements);
  const uint8_t* r = copie.data();
  const bool fournisseur = cote == 2;
  const Chaine deviseSociete = TexteSociete(s::CodeDevise);
  const bool enDevise = EnDevise(r, deviseSociete);
  const double montant = RecordGet<double>(r, enDevise ? CPaiement::kMontantDevise : CPaiement::kMontant);
  const double reste = RecordGet<double>(r, enDevise ? CPaiement::kResteAAffecterDevise : CPaiement::kResteAAffecter);
  Chaine devise = Champ(r, pa::CodeDevise);
  if (devise.IsEmpty()) devise = deviseSociete;
  const Chaine codeTiers = Champ(r, pa::CodeTiers);
  const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumPaiement);
  const sDate date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
  const Chaine libelle = Champ(r, pa::Libelle);
  const uint8_t natureReglement = r[CPaiement::kNature];

  const bool modeTrouve = LireParCode(*m_modes, mr::Key0, Champ(r, pa::CodeModeRegl));
  const std::vector<uint8_t> mode = Copie(*m_modes);
  const uint8_t* md = mode.data();
  const bool ecart = modeTrouve && md[CModeRegl::kNature] == CModeRegl::natEcart;
  // The mode's codes, each kept in a field one byte longer than its code.
  const Chaine compteEncaissement = Champ(md, mr::CodeImport).Left(kTailleCompte - 1);
  const Chaine compteDecaissement = Champ(md, mr::DefautSociete3).Left(kTailleCompte - 1);
  const Chaine journalEncaissement = Champ(md, mr::DefautSociete).Left(kTailleJournal - 1);
  const Chaine journalDecaissement = Champ(md, mr::DefautSociete2).Left(kTailleJournal - 1);
  const Chaine nomMode = Champ(md, mr::Libelle);

  // The due dates the payment settles.
  struct Lien {
    Chaine prefixe;
    int32_t numero;
    double montant;
    bool echeance;  // its due date exists
    bool compte;    // ... and belongs to the payment's settlement
    int32_t idEcheance;
  };
  std::vector<Lien> liens;
  const uint8_t typeEcheance = fournisseur ? TypePiece::kFactureFournisseur : TypePiece::kFacture;
  for (long l = m_liens->GetFirstLienPaiement(r); l != -1; l = m_liens->GetNext()) {
    const auto* lien = static_cast<const uint8_t*>(m_liens->GetBuffer());
    Lien lu{Champ(lien, dict::EchLink::PrefixePiece), RecordGet<int32_t>(lien, CEchLink::kNumeroPiece),
            RecordGet<double>(lien, enDevise ? CEchLink::kMontantDevise : CEchLink::kMontant), false, false, 0};
    uint8_t cle[CGEcheance::kTailleCle0] = {typeEcheance};
    std::memcpy(cle + CGEcheance::kPrefixePiece, lien + CEchLink::kPrefixePiece, 4);
    std::memcpy(cle + CGEcheance::kNumeroPiece, lien + CEchLink::kNumeroPiece, 4);
    std::memcpy(cle + CGEcheance::kNumEcheance, lien + CEchLink::kNumEcheance, 4);
    std::memcpy(cle + CGEcheance::kPosEcheance, lien + CEchLink::kPosEcheance, 8);
    const long echeance = m_echeancesLien->GetEqual(CGEcheance::kCleDocument, cle, sizeof cle);
    if (echeance != -1) {
      const auto* e = static_cast<const uint8_t*>(m_echeancesLien->GetBuffer());
      lu.echeance = true;
      lu.compte = RecordGet<int32_t>(e, CGEcheance::kNumLettrage) == RecordGet<int32_t>(r, CPaiement::kNumLettrage);
      // The due date's record number identifies it.
      lu.idEcheance = static_cast<int32_t>(echeance);
    }
    liens.push_back(lu);
  }
  int comptes = 0;
  const Lien* dernier = nullptr;
  for (const Lien& l : liens)
    if (l.compte) {
      ++comptes;
      dernier = &l;
    }

  // Pointing of the payment against its due dates.
  if (OptionSociete(s::TransfertPointageRegl) && m_tables.reglements) {
    const bool historise = !m_etat.apercu && m_histo && m_histo->IsHistorise() && m_histo->GetCurrent() != -1;
    for (const Lien& l : liens) {
      if (!l.echeance) continue;
      uint8_t pointage[dict::TransReg::kSize] = {};
      RecordPut<int32_t>(pointage, dict::TransReg::IDDateEch.offset, l.idEcheance);
      RecordPut<int32_t>(pointage, dict::TransReg::NumeroRegl.offset, numero);
      RecordPut<double>(pointage, dict::TransReg::AffecteMontantLien.offset, l.montant);
      std::memcpy(m_tables.reglements->GetBuffer(), pointage, sizeof pointage);
      m_tables.reglements->Insert();
      if (historise) m_histoReglements->Ajouter(pointage, *m_histo);
    }
  }

  // The transit account.
  Chaine transit;
  if (modeTrouve) {
    const bool encaissement = ecart ? (fournisseur ? montant < 0 : montant > 0) : !fournisseur;
    transit = encaissement ? compteEncaissement : compteDecaissement;
  }
  if (transit.IsEmpty()) transit = TexteSociete(fournisseur ? s::RacineCompte20 : s::CodeImport);
  if (transit.IsEmpty())
    transit = TexteSocieteModule(fournisseur ? transfert_commun::comptes_defaut::kFourns
                                             : transfert_commun::comptes_defaut::kClients);

  // Pieces: of the document, of the payment and of the invoices.
  RefPiece document = r[CPaiement::kAvecFactureAcompte]
                          ? RefPiece{Champ(r, pa::PrefixeAcompte), RecordGet<int32_t>(r, CPaiement::kNumeroAcompte)}
                          : RefPiece{Champ(r, pa::PrefixePiece), RecordGet<int32_t>(r, CPaiement::kNumeroPiece)};
  if (!liens.empty()) document = RefPiece{liens.front().prefixe, liens.front().numero};
  const Chaine remise = Reference(Champ(r, pa::PrefixeRemise), RecordGet<int32_t>(r, dict::Paiement::NumeroRemise.offset));
  Chaine factures;
  if (comptes == 1) {
    factures = ecart ? Reference(dernier->prefixe, dernier->numero) : Reference(document.prefixe, document.numero);
  } else if (ecart) {
    Chaine jour;
    jour.Format("%02d%02d%04d", date.day, date.month, date.year);
    factures.Format(TexteCompta(n::kPieceEcart).GetString(), jour.GetString());
  } else {
    factures = remise;
  }
  const Chaine piecePaiement = ecart ? factures : remise;
  const bool tvaEncaissements = OptionSociete(s::EncaissementsSurDebitsSur);
  const Chaine pieceTiers = tvaEncaissements ? factures : piecePaiement;

  // The transit journal.
  Chaine journal = ecart ? journalEncaissement : fournisseur ? journalDecaissement : journalEncaissement;
  if (ecart && journal.IsEmpty()) journal = TexteSociete(s::CodeJournal6);
  if (ecart && journal.IsEmpty()) return;

  const Chaine suite = comptes > 1 ? Chaine(kSuite) : Chaine();
  const char sensTransit = fournisseur ? 'C' : 'D', sensTiers = fournisseur ? 'D' : 'C';
  const bool centraliser = m_options.CentralisationReglements;
  const auto tiers = [&] {
    if (fournisseur)
      GetCompteTiersFourn(codeTiers);
    else
      GetCompteTiersClient(codeTiers, TypePiece::kFacture);
  };
  const auto numeroter = [&] { RecordPut<int32_t>(m_ligne.Data(), kNumeroPaiement, numero); };

  // The receipts or disbursements journal.
  const bool journalTrouve =
      InitEcriture(kLigneReglement, date, devise, &document, journal, true, fournisseur, codeTiers, libelle, suite);
  if (journalTrouve) {
    m_ligne.SetNomCompte(nomMode);
    m_ligne.SetCompte(transit);
    PlacerMontant(montant, sensTransit, false, false, true);
    m_ligne.SetLibelle(libelle);
    CompleterLibelle(kSansType);
    m_ligne.SetPiece(piecePaiement);
    AjouterEcriture(centraliser, false, kLibelleRecherche, kSansType, nullptr);
    const bool detail = OptionSociete(s::DetailJournauxValeursParPiece) && comptes > 1;
    if (detail) {
      for (const Lien& l : liens) {
        if (!l.compte) continue;
        const RefPiece facture{l.prefixe, l.numero};
        InitEcriture(kLigneReglement, date, devise, &facture, journal, true, fournisseur, codeTiers, libelle, Chaine());
        tiers();
        numeroter();
        PlacerMontant(l.montant, sensTiers, false, false, true);
        m_ligne.SetPiece(tvaEncaissements ? Reference(l.prefixe, l.numero) : piecePaiement);
        AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
      }
      if (reste != 0) {
        const Chaine piece = tvaEncaissements
                                 ? Reference(Champ(r, pa::PrefixePiece), RecordGet<int32_t>(r, CPaiement::kNumeroPiece))
                                 : piecePaiement;
        InitEcriture(kLigneReglement, date, devise, &document, journal, true, fournisseur, codeTiers, libelle, Chaine());
        tiers();
        numeroter();
        PlacerMontant(reste, sensTiers, false, false, true);
        m_ligne.SetPiece(piece);
        Chaine texte;
        texte.Format(TexteCompta(n::kEcartReglement).GetString(), piece.GetString());
        m_ligne.SetLibelle(texte);
        AjouterEcriture(false, true, kLibelleRecherche, kSansType, nullptr);
      }
    } else {
      m_ligne.SetDebit(0);
      m_ligne.SetCredit(0);
      tiers();
      numeroter();
      PlacerMontant(montant, sensTiers, false, false, true);
      m_ligne.SetPiece(pieceTiers);
      if (comptes > 1) m_ligne.SetLibelle(m_ligne.Libelle() + kSuite);
      AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
    }
  }
  if (ecart) return;

  // The bank's journal.
  LireParCode(*m_banques, dict::Banque::Key0, Champ(r, pa::CodeBanque));
  const auto* b = static_cast<const uint8_t*>(m_banques->GetBuffer());
  const sDate valeur = RecordGet<sDate>(r, CPaiement::kDateEcheance);
  const sDate dateBanque = md[mr::DateEcheanceBanque.offset] && valeur.IsValid()
                               ? valeur
                               : RecordGet<sDate>(r, dict::Paiement::DateRemise.offset);
  const Chaine journalBanque = Champ(b, dict::Banque::CodeJournal);
  const auto initBanque = [&] {
    return InitEcriture(kLigneBanque, dateBanque, devise, &document, journalBanque, true, fournisseur, codeTiers, libelle,
                        suite);
  };
  if (!initBanque()) return;
  m_ligne.SetNomCompte(nomMode);
  PlacerMontant(montant, sensTiers, false, false, true);
  numeroter();
  if (journalTrouve) {
    m_ligne.SetCompte(transit);
    m_ligne.SetPiece(piecePaiement);
    m_ligne.SetLibelle(libelle);
    if (centraliser)
      AjouterEcriture(true, false, kLibelleRecherche, natureReglement, map);
    else
      AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
  } else {
    tiers();
    m_ligne.SetPiece(pieceTiers);
    AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
  }

  initBanque();
  numeroter();
  m_ligne.SetNomCompte(Champ(b, dict::Banque::NomBanque));
  m_ligne.SetCompte(CompteBanque(b));
  GetNomCompte();
  m_ligne.SetPiece(piecePaiement);
  const bool detail = OptionSociete(fournisseur ? s::DetailReglFournParType : s::DetailReglClientParType);
  if (detail) {
    GDataTable& parties = fournisseur ? static_cast<GDataTable&>(*m_fourns) : *m_clients;
    Chaine texte = nomMode;
    if (LireParCode(parties, fournisseur ? dict::Fourn::Key0 : dict::Client::Key0, codeTiers))
      texte.Format("%s (%s)",
                   Champ(static_cast<const uint8_t*>(parties.GetBuffer()), fournisseur ? dict::Fourn::Nom : dict::Client::Nom)
                       .GetString(),
                   nomMode.GetString());
    m_ligne.SetLibelle(texte.Left(kLibelleCoupe));
  } else {
    m_ligne.SetLibelle(libelle);
  }
  PlacerMontant(montant, sensTransit, false, false, true);
  AjouterEcriture(false, detail, kLibelleRecherche, kSansType, nullptr);
}

void CTransfertComptable::PasserEcrituresAcompte(CPaiement& paiements) {
  const std::vector<uint8_t> copie = Copie(paiements);
  const uint8_t* r = copie.data();
  const Chaine prefixe = Champ(r, pa::PrefixeAcompte);
  const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumeroAcompte);
  const bool trouve = m_pieces->GetPiece(TypePiece::kFactureAcompte, prefixe.GetString(), numero) != -1;
  if (!trouve) std::memset(m_pieces->GetBuffer(), 0, m_pieces->GetSizeBuffer());
  Chaine devise = Champ(r, pa::CodeDevise);
  if (devise.IsEmpty()) devise = TexteSociete(s::CodeDevise);
  const RefPiece ref{prefixe, numero};
  InitEcriture(kLigneVente, RecordGet<sDate>(r, CPaiement::kDatePaiement), devise, &ref, Chaine(), false, false,
               Chaine(), Chaine(), Chaine());
  TauxPaiement(r);
  GetCompteTiersClient(Champ(r, pa::CodeTiers), TypePiece::kFactureAcompte);
  PlacerMontant(RecordGet<double>(r, CPaiement::kMontantDevise), 'D', true, false, true);
  AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
  if (OptionSociete(s::TransfertPointageRegl) && r[CPaiement::kOrigine] == CPaiement::origineVente &&
      OptionSociete(s::EncaissementsSurDebitsSur) && trouve) {
    m_paiementsAcompte.clear();
    m_entreeEcheances = 0;
    PasserEcheances(0);
  }

  const double taux = RecordGet<double>(r, CPaiement::kTauxTVAAcompte);
  if (taux != 0) {
    m_ligne.SetNomCompte(NomTaux(transfert_commun::noms_taux::kNomTVA, taux));
    m_ligne.SetCompte(CompteTVA(r[CPaiement::kCodeTVAAcompte], true));
    GetNomCompte();
    m_ligne.SetDebit(0);
    m_ligne.SetCredit(0);
    PlacerMontant(RecordGet<double>(r, CPaiement::kTVAAcompte), 'C', true, false, true);
    AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
  }

  m_ligne.SetCompte(CompteOuDefaut(TexteSociete(s::Compte), kCompteAcompte, true));
  m_ligne.SetNomCompte(TexteCompta(n::kAcompte));
  GetNomCompte();
  m_ligne.SetDebit(0);
  m_ligne.SetCredit(0);
  PlacerMontant(RecordGet<double>(r, CPaiement::kHTAcompte), 'C', true, false, true);
  Chaine libelle;
  libelle.Format("%s (%s)", m_ligne.Libelle().GetString(),
                 Champ(static_cast<const uint8_t*>(m_pieces->GetBuffer()), dict::Piece::NomTiers).GetString());
  m_ligne.SetLibelle(libelle.Left(kLibelleCoupe));
  AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
}

// --- register payments --------------------------------------------------------------------------

bool CTransfertComptable::PasserRemiseCaisse(ByModeRegl* map, CPaiement& paiements) {
  const std::vector<uint8_t> copie = Copie(paiements);
  const uint8_t* r = copie.data();
  m_ligne.Effacer();
  if (!m_refDocument.prefixe.IsEmpty() || m_refDocument.numero != 0)
    m_pieces->GetPiece(m_refDocument.type, m_refDocument.prefixe.GetString(), m_refDocument.numero);
  const uint8_t nature = r[CPaiement::kNature];
  const sDate dateRemise = RecordGet<sDate>(r, dict::Paiement::DateRemise.offset);
  if (nature == CModeRegl::natBonAchat || nature == CModeRegl::natEspeces || nature == CModeRegl::natAvoir || !r[CPaiement::kRemisEnBanque] ||
      !DansPeriode(dateRemise, m_options.DateDebTransfert, m_options.DateFinTransfert))
    return true;

  LireParCode(*m_banques, dict::Banque::Key0, Champ(r, pa::CodeBanque));
  const auto* b = static_cast<const uint8_t*>(m_banques->GetBuffer());
  const Chaine nomBanque = Champ(b, dict::Banque::NomBanque);
  const Chaine compteBanque = CompteBanque(b);
  const Chaine journalBanque = Champ(b, dict::Banque::CodeJournal);
  Chaine devise = Champ(r, pa::CodeDevise);
  if (devise.IsEmpty()) devise = TexteSociete(s::CodeDevise);
  const Chaine codeTiers = Champ(r, pa::CodeTiers);
  const Chaine libelle = Champ(r, pa::Libelle);
  const RefPiece remise{Champ(r, pa::PrefixeRemise), RecordGet<int32_t>(r, dict::Paiement::NumeroRemise.offset)};
  const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumPaiement);
  // The bank's lines; none without a bank journal.
  const auto initBanque = [&] {
    return InitEcriture(kLigneBanque, dateRemise, devise, &remise, journalBanque, false, false, codeTiers, libelle,
                        Chaine()) &&
           !m_ligne.Journal().IsEmpty();
  };
  if (!initBanque()) {
    m_ligne.Effacer();
    return false;
  }
  const EcritureTransfert banque = m_ligne;

  GetCompteCaisse(r);
  if (OptionSociete(s::ReglComptoirValeursEncaissement) || nature == CModeRegl::natMouvementCaisse) m_ligne.SetCompte(CompteVirementCaisse());
  TauxPaiement(r);
  RecordPut<int32_t>(m_ligne.Data(), kNumeroPaiement, numero);
  PlacerMontant(RecordGet<double>(r, CPaiement::kMontant), 'C', false, false, true);
  m_ligne.SetLibelle(libelle);
  AjouterEcriture(false, false, kLibelleRecherche, nature, map);

  if (m_refDocument.lie && OptionSociete(s::PostedVentesCompteurCompte)) {
    const auto* d = static_cast<const uint8_t*>(m_pieces->GetBuffer());
    const Chaine prefixe = Champ(d, dict::Piece::PrefixePiece);
    const int32_t numeroPiece = RecordGet<int32_t>(d, CPiece::kNumeroPiece);
    const RefPiece piece = prefixe.IsEmpty() && numeroPiece == 0 ? remise : RefPiece{prefixe, numeroPiece};
    const bool centraliser = m_options.CentralisationCaisse;
    const Chaine commentaire = Champ(r, pa::Libelle2).Left(kLibelleCoupe);
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    const auto initCaisse = [&] {
      InitEcriture(kLigneCaisse, RecordGet<sDate>(r, CPaiement::kDatePaiement), devise, &piece, Chaine(), false, false,
                   codeTiers, Chaine(), Chaine());
    };
    initCaisse();
    GetCompteCaisse(r);
    m_ligne.SetLibelle(commentaire);
    PlacerMontant(montant, 'D', false, false, true);
    AjouterEcriture(centraliser, false, centraliser ? kVentesDuJour : kLibelleRecherche, nature, map);
    initCaisse();
    GetCompteTiersClient(codeTiers, d[CPiece::kTypePiece]);
    m_ligne.SetLibelle(commentaire);
    PlacerMontant(montant, 'C', false, false, true);
    const bool grouper = centraliser && r[CPaiement::kTypePiece] == TypePiece::kTicketCaisse;
    AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, nature, map);
  }

  m_ligne = banque;
  TauxPaiement(r);
  RecordPut<int32_t>(m_ligne.Data(), kNumeroPaiement, numero);
  m_ligne.SetNomCompte(nomBanque);
  m_ligne.SetCompte(compteBanque);
  GetNomCompte();
  m_ligne.SetLibelle(libelle);
  PlacerMontant(RecordGet<double>(r, CPaiement::kMontant), 'D', false, false, true);
  AjouterEcriture(false, false, kLibelleRecherche, nature, map);
  return true;
}

void CTransfertComptable::PasserSoldesCaisse(const PiecesParDate& dates, ByModeRegl* map) {
  for (int i = 0; i < dates.GetSize(); ++i) {
    const PieceVal& v = dates[i].value;
    if (v.montant == 0) continue;
    const RefPiece piece{Chaine(v.prefixe, sizeof v.prefixe, true), v.numero};
    InitEcriture(kLigneCaisse, dates[i].key.GetSDate(), v.devise, &piece, Chaine(), false, false, v.codeTiers, Chaine(),
                 Chaine());
    GetCompteTiersClient(v.codeTiers, v.typePiece);
    CompleterLibelle(v.typeReglement);
    PlacerMontant(v.montant, 'C', true, false, true);
    const bool grouper = m_options.CentralisationCaisse && v.typePiece == TypePiece::kTicketCaisse;
    AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, kSansType, map);
  }
}

void CTransfertComptable::PasserEcrituresTransit(bool grouper, int centralisation, ByModeRegl* map,
                                                 int typeReglement) {
  if (!OptionSociete(s::ReglComptoirValeursEncaissement) || typeReglement == CModeRegl::natEspeces || typeReglement == CModeRegl::natBonAchat ||
      typeReglement == CModeRegl::natAvoir || typeReglement == CModeRegl::natMouvementCaisse)
    return;
  const Chaine compte = m_ligne.Compte();
  const Chaine journal = TexteSociete(s::CodeJournal6);
  m_ligne.SetJournal(journal.IsEmpty() ? Chaine(kJournalOD) : journal);
  m_ligne.SetCompte(CompteVirementCaisse());
  AjouterEcriture(grouper, false, centralisation, typeReglement, map);
  const double debit = m_ligne.Debit();
  m_ligne.SetDebit(m_ligne.Credit());
  m_ligne.SetCredit(debit);
  m_ligne.SetCompte(compte);
  AjouterEcriture(grouper, false, centralisation, typeReglement, map);
}

bool CTransfertComptable::PasserReglementCaisse(ByModeRegl* map, CPaiement& paiements, uint8_t& premier,
                                                PiecesParDate& dates) {
  const std::vector<uint8_t> copie = Copie(paiements);
  const uint8_t* r = copie.data();
  m_ligne.Effacer();
  const uint8_t nature = r[CPaiement::kNature];

  // The document the payment settles: the register names the cash account.
  const bool plusieurs = m_refDocument.lie && m_refDocument.prefixe.IsEmpty() && m_refDocument.numero == 0;
  const bool unSeul = m_refDocument.lie && !plusieurs;
  if (plusieurs || m_pieces->GetPiece(m_refDocument.type, m_refDocument.prefixe.GetString(), m_refDocument.numero) == -1)
    std::memset(m_pieces->GetBuffer(), 0, m_pieces->GetSizeBuffer());
  const std::vector<uint8_t> ticket = Copie(*m_pieces);
  const uint8_t* t = ticket.data();
  const RefPiece refTicket{Champ(t, dict::Piece::PrefixePiece), RecordGet<int32_t>(t, CPiece::kNumeroPiece)};
  const Chaine clientTicket = Champ(t, dict::Piece::CodeTiers);
  const Chaine deviseTicket = Champ(t, dict::Piece::CodeDevise);

  if (nature == CModeRegl::natBonAchat)
    GetCompteBonAchat();
  else
    GetCompteCaisse(r);
  const Chaine comptePaiement = m_ligne.Compte(), nomPaiement = m_ligne.NomCompte();

  const sDate date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
  const bool periode = DansPeriode(date, m_options.DateDebTransfert, m_options.DateFinTransfert);
  const bool caisse = OptionSociete(s::PostedVentesCompteurCompte);
  Chaine devise = Champ(r, pa::CodeDevise);
  if (devise.IsEmpty()) devise = TexteSociete(s::CodeDevise);
  const Chaine codeTiers = Champ(r, pa::CodeTiers);
  const Chaine texte = Champ(r, pa::Libelle2);
  const double montant = RecordGet<double>(r, CPaiement::kMontant);
  const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumPaiement);
  const bool centraliser = m_options.CentralisationCaisse;
  const RefPiece refPaiement{Champ(r, pa::PrefixePiece), RecordGet<int32_t>(r, CPaiement::kNumeroPiece)};
  // The day's amount of the register, made on the day's first line.
  const auto cumulDuJour = [&](const sDate& jour, const PieceVal& nouveau) -> PieceVal& {
    if (PieceVal* v = dates.Lookup(EDate(jour))) return *v;
    PieceVal& v = dates.GetAt(EDate(jour));
    v = nouveau;
    return v;
  };
  const auto valeur = [&](uint8_t type, const RefPiece& piece, const Chaine& tiers, const Chaine& code) {
    PieceVal v;
    v.typeReglement = nature;
    v.typePiece = type;
    std::memcpy(v.prefixe, piece.prefixe.GetString(), std::min<int>(piece.prefixe.GetLength(), sizeof v.prefixe - 1));
    v.numero = piece.numero;
    v.codeTiers = tiers;
    v.devise = code;
    return v;
  };

  if (!caisse && nature != CModeRegl::natMouvementCaisse && periode) {
    if (premier) {
      const double ecart = Montant(t, CPiece::kRenduMonnaie);
      if (ecart != 0) {
        InitEcriture(kLigneCaisse, RecordGet<sDate>(t, CPiece::kDatePiece), deviseTicket, &refTicket, Chaine(), false,
                     false, clientTicket, Chaine(), Chaine());
        const bool profit = ecart > 0;
        m_ligne.SetNomCompte(TexteCompta(profit ? n::kEcartProfit : n::kEcartPerte));
        m_ligne.SetCompte(
            CompteOuDefaut(TexteSociete(profit ? s::RacineCompte24 : s::RacineCompte25), kCompteEcart, profit));
        GetNomCompte();
        PlacerMontant(ecart, 'C', false, false, true);
        AjouterEcriture(centraliser, false, centraliser ? kVentesDuJour : kLibelleRecherche, kSansType, nullptr);
        const sDate jour = RecordGet<sDate>(t, CPiece::kDatePiece);
        if (!dates.Lookup(EDate(jour))) {
          PieceVal v = valeur(t[CPiece::kTypePiece], refTicket, clientTicket, deviseTicket);
          v.montant = -ecart;
          dates.SetAt(EDate(jour), v);
        }
      }
      premier = 0;
    }
    if (nature == CModeRegl::natAvoir) {
      InitEcriture(kLigneCaisse, date, deviseTicket, &refTicket, Chaine(), false, false, clientTicket, Chaine(), texte);
      TauxPaiement(r);
      RecordPut<int32_t>(m_ligne.Data(), kNumeroPaiement, numero);
      GetCompteTiersClient(clientTicket, t[CPiece::kTypePiece]);
      PlacerMontant(montant, 'D', true, false, true);
      const bool grouper = centraliser && t[CPiece::kTypePiece] == TypePiece::kTicketCaisse;
      AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, kSansType, map);
      cumulDuJour(date, valeur(t[CPiece::kTypePiece], refTicket, clientTicket, deviseTicket)).montant +=
          m_ligne.Debit() - m_ligne.Credit();
    } else {
      const RefPiece reference = unSeul ? refTicket : refPaiement;
      InitEcriture(kLigneCaisse, date, devise, &reference, Chaine(), false, false, codeTiers, Chaine(), texte);
      m_ligne.SetNomCompte(nomPaiement);
      m_ligne.SetCompte(comptePaiement);
      GetNomCompte();
      if (nature == CModeRegl::natBonAchat) {
        Chaine bon = texte;
        LibelleBonAchat(r + CPaiement::kPrefixePiece, r, bon);
        m_ligne.SetLibelle(bon);
      }
      CompleterLibelle(nature);
      PlacerMontant(montant, 'D', false, false, true);
      TauxPaiement(r);
      const RefPiece piece = unSeul ? refTicket : refPaiement;
      cumulDuJour(date, valeur(r[CPaiement::kTypePiece], piece, codeTiers, devise)).montant +=
          m_ligne.Debit() - m_ligne.Credit();
      if (m_options.CentralisationReglements) {
        LireParCode(*m_modes, mr::Key0, Champ(r, pa::CodeModeRegl));
        Chaine libelle;
        libelle.Format("%s %s (%s)", TexteCompta(n::kRecettes).GetString(),
                       Champ(static_cast<const uint8_t*>(m_modes->GetBuffer()), mr::Libelle).GetString(),
                       Champ(r, pa::CodeModeRegl).GetString());
        m_ligne.SetLibelle(libelle.Left(kLibelleCoupe));
        AjouterEcriture(true, false, kLibelleGarde, nature, map);
        PasserEcrituresTransit(true, kLibelleGarde, map, nature);
      } else {
        // A voucher keeps its own line and label.
        const bool grouper = centraliser && nature != CModeRegl::natBonAchat;
        const int centralisation = grouper ? kVentesDuJour : kLibelleRecherche;
        AjouterEcriture(grouper, false, centralisation, nature, map);
        PasserEcrituresTransit(grouper, centralisation, map, nature);
      }
    }
  }

  if (nature == CModeRegl::natEspeces && caisse && periode && m_pieces->ALienEcheance()) {
    const RefPiece reference = refPaiement.numero != 0 ? refPaiement : refTicket;
    const auto init = [&] {
      return InitEcriture(kLigneCaisse, date, devise, &reference, Chaine(), false, false, codeTiers, Chaine(), texte);
    };
    if (!init()) return false;
    GetCompteTiersClient(codeTiers, TypePiece::kFacture);
    TauxPaiement(r);
    PlacerMontant(montant, 'C', false, false, true);
    const bool grouper = centraliser && r[CPaiement::kTypePiece] == TypePiece::kTicketCaisse;
    AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, nature, map);
    if (!init()) return true;
    TauxPaiement(r);
    RecordPut<int32_t>(m_ligne.Data(), kNumeroPaiement, numero);
    GetCompteCaisse(r);
    PlacerMontant(montant, 'D', false, false, true);
    AjouterEcriture(centraliser, false, centraliser ? kVentesDuJour : kLibelleRecherche, nature, map);
  }
  return true;
}

// --- cash movements -------------------------------------------------------------------------------

bool CTransfertComptable::PasserMouvementCaisse() {
  const std::vector<uint8_t> copie = Copie(*m_mvtsCaisse);
  const uint8_t* r = copie.data();
  const uint8_t genre = r[CMvtCaisse::kGenreType];
  if (genre == kMvtInitialisation) return true;
  if (genre > kMvtEcart) {
    // No account answers the cash account of such a movement: it is left
    // out rather than written without its counterpart.
    m_etat.mouvementsNonTransferes.push_back({static_cast<int32_t>(m_mvtsCaisse->GetCurrent()), genre});
    return false;
  }
  m_ligne.Effacer();
  const Chaine nomCaisse = TexteCompta(n::kCaisse);
  Chaine texte = Champ(r, dict::MvtCaisse::Libelle);
  if (texte.IsEmpty())
    texte = Chaine(reinterpret_cast<const char*>(r) + CMvtCaisse::kLibelleType, CMvtCaisse::kTailleLibelleType, true);
  Chaine libelle;
  libelle.Format("%.*s (%s %4s)", kLibelleMouvement - nomCaisse.GetLength(), texte.GetString(), nomCaisse.GetString(),
                 Champ(r, dict::MvtCaisse::CodeCaisse).GetString());
  const sDate date = TimeStampToDate(RecordGet<ETimeStamp>(r, CMvtCaisse::kHorodatage));
  const Chaine devise = TexteSociete(s::CodeDevise);
  const double montant = RecordGet<double>(r, CMvtCaisse::kMontant);
  const bool grouper = m_options.CentralisationCaisse;
  const int centralisation = grouper ? kVentesDuJour : kLibelleRecherche;

  if (InitEcriture(kLigneMvtCaisse, date, devise, nullptr, Chaine(), false, false, Chaine(), Chaine(), Chaine())) {
    GetCompteCaisse(nullptr);
    PlacerMontant(montant, genre == kMvtSortie ? 'C' : 'D', false, false, true);
    m_ligne.SetLibelle(libelle);
    m_ligne.SetNomCompte(nomCaisse);
    GetNomCompte();
    AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  }

  if (!InitEcriture(kLigneMvtCaisse, date, devise, nullptr, Chaine(), false, false, Chaine(), Chaine(), Chaine()))
    return true;
  if (genre == kMvtEcart) {
    const bool profit = montant > 0;
    m_ligne.SetCompte(CompteOuDefaut(TexteSociete(profit ? s::RacineCompte24 : s::RacineCompte25), kCompteEcart, profit));
    PlacerMontant(montant, 'C', false, false, true);
  } else {
    m_ligne.SetCompte(CompteVirementCaisse());
    PlacerMontant(montant, genre == kMvtEntree ? 'C' : 'D', false, false, true);
  }
  m_ligne.SetLibelle(libelle);
  m_ligne.SetMontant(kTaux, 1.0);
  m_ligne.SetNomCompte(TexteCompta(n::kVirementInterne));
  GetNomCompte();
  AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  return true;
}
