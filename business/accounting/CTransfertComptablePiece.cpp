// The entries of a whole document: its party with the counter payments,
// change and down payments of a ticket or an invoice, the amounts of its
// footer (discounts, early-payment discount, shipping with its VAT), and
// the routine that runs every generator of the document in order and
// brings a single line entry to the document's total excluding tax.
#include <cstring>
#include <vector>

#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/Rounding.h"
#include "dict/Societe.h"
#include "dict/TransAna.h"
#include "dict/Transfert.h"

namespace {

using namespace entree_compta;
using transfert_commun::Champ;
using transfert_commun::Decimales;
using transfert_commun::LireParCode;
using transfert_commun::Montant;
using namespace transfert_commun::noms_taux;
using transfert_commun::TexteCompta;
namespace s = dict::Societe;

// Names of the party, difference, down-payment and footer entries.
constexpr unsigned kNomEcartProfit = transfert_commun::noms_entrees::kEcartProfit;
constexpr unsigned kNomEcartPerte = transfert_commun::noms_entrees::kEcartPerte;
constexpr unsigned kNomAcompte = transfert_commun::noms_entrees::kAcompte;
constexpr unsigned kRecettes = transfert_commun::noms_entrees::kRecettes;
constexpr unsigned kNomRemise = 27354;         // "Remises, rabais, ristournes"
constexpr unsigned kNomRemiseSupp = 27355;     // "Remises supplémentaires"
constexpr unsigned kNomEscompte = 27356;       // "Escomptes"

// A label holds 60 characters; the down-payment text must stay shorter
// than 61 to become one.
constexpr int kLibelleMax = 60;

// Payment kinds of vouchers and credit notes used as payment.
constexpr uint8_t kTitreRestaurant = 14, kBonAchat = 15, kAvoir = 16, kChequeVacances = 18;
bool IsBonOuAvoir(uint8_t nature) {
  return nature == kTitreRestaurant || nature == kBonAchat || nature == kAvoir || nature == kChequeVacances;
}

// The payments of the document in `paiements`' range, copied with their
// positions so that the account look-ups may move the table.
struct Paiement {
  long position;
  std::vector<uint8_t> record;
  uint8_t Nature() const { return record[CPaiement::kNature]; }
  double Montant() const { return RecordGet<double>(record.data(), CPaiement::kMontant); }
};
std::vector<Paiement> LirePaiements(CPaiement& paiements) {
  std::vector<Paiement> liste;
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p != -1; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    liste.push_back({p, std::vector<uint8_t>(r, r + paiements.GetSizeBuffer())});
  }
  return liste;
}

}  // namespace

bool CTransfertComptable::RemiseAPart(bool supplementaire) {
  const bool achat = static_cast<const uint8_t*>(m_pieces->GetBuffer())[CPiece::kTypePiece] ==
                     TypePiece::kFactureFournisseur;
  if (supplementaire) return OptionSociete(achat ? s::ComptaRemiseSupFourn : s::ComptaRemiseSupClient);
  return OptionSociete(achat ? s::ComptaRemiseFourn : s::ComptaRemiseClient);
}

bool CTransfertComptable::PasserEcrituresTiers(double& totalPiece, ByModeRegl* map) {
  m_paiementsAcompte.clear();
  m_entreeEcheances = 0;
  m_ligne.Effacer();
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const uint8_t type = piece[CPiece::kTypePiece];
  const bool vente = IsVente();
  const bool ticket = type == TypePiece::kTicketCaisse;
  const bool comptant = IsTicketComptant();
  const bool caisse = OptionSociete(s::PostedVentesCompteurCompte);
  const int typeTicket = comptant ? kLigneCaisse : kLigneVente;
  const bool grouper = ticket && m_options.CentralisationVtesComptoir;
  const int centralisation = grouper ? kVentesDuJour : kLibelleRecherche;
  const double tauxDevise = Montant(piece, CPiece::kTauxDevise);
  const Chaine codeTiers = Champ(piece, dict::Piece::CodeTiers);

  InitEcriturePiece(type == TypePiece::kFactureFournisseur ? kLigneAchat : ticket ? typeTicket : kLigneVente);
  m_ligne.SetMontant(kTaux, tauxDevise);
  if (vente)
    GetCompteTiersClient(codeTiers, type);
  else
    GetCompteTiersFourn(codeTiers);
  // Entries already in the linked dossier's tables are not written twice.
  if (m_etat.dossierLie && ChercherEcriture(false, true, kSansType, nullptr) != -1) return false;

  const double total = Montant(piece, CPiece::kNetAPayer);
  totalPiece = total;
  double reste = total;
  if (vente) reste -= Montant(piece, CPiece::kTotalTVAAcomptes) + Montant(piece, CPiece::kTotalHTAcomptes);
  const EcritureTransfert tiers = m_ligne;

  m_pieces->SetKeyRangePaiements();
  const std::vector<Paiement> paiements = ticket && caisse ? LirePaiements(*m_pieces->GetPaiements())
                                                           : std::vector<Paiement>();
  const RefPiece ref{Champ(piece, dict::Piece::PrefixePiece), RecordGet<int32_t>(piece, CPiece::kNumeroPiece)};
  const auto initLigne = [&](int kind, const Chaine& texte) {
    InitEcriture(kind, RecordGet<sDate>(piece, CPiece::kDatePiece), Champ(piece, dict::Piece::CodeDevise), &ref,
                 Chaine(), false, false, Chaine(), Chaine(), texte);
  };
  for (const Paiement& p : paiements) {
    const uint8_t nature = p.Nature();
    if (!IsBonOuAvoir(nature)) continue;
    const uint8_t* r = p.record.data();
    initLigne(typeTicket, Champ(r, dict::Paiement::Libelle2));
    if (nature == kAvoir) {
      m_familleCodes = m_familleSections = false;
      ResoudreTiers(false, codeTiers);
      PlacerMontant(p.Montant(), 'D', false, false, true);
      AjouterEcriture(grouper, false, centralisation, nature, map);
    } else {
      if (nature == kBonAchat) {
        GetCompteBonAchat();
        if (Chaine libelle; LibelleBonAchat(piece + CPiece::kPrefixePiece, r, libelle)) m_ligne.SetLibelle(libelle);
      } else {
        GetCompteCaisse(r);
      }
      PlacerMontant(p.Montant(), 'D', true, false, true);
      AjouterEcriture(grouper, false, kLibelleRecherche, nature, map);
    }
    reste -= p.Montant();
  }

  // The change given back and the register's closing difference.
  const double ecart = Montant(piece, CPiece::kRenduMonnaie);
  if (ecart != 0) {
    initLigne(caisse ? kLigneCaisse : kLigneVente, Chaine());
    const bool profit = ecart > 0;
    m_ligne.SetCompte(CompteOuDefaut(TexteSociete(profit ? s::RacineCompte24 : s::RacineCompte25), kCompteEcart, profit));
    m_ligne.SetNomCompte(TexteCompta(profit ? kNomEcartProfit : kNomEcartPerte));
    GetNomCompte();
    PlacerMontant(ecart, 'C', false, false, true);
    AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
    reste += ecart;
  }

  m_ligne = tiers;
  PlacerMontant(reste, vente ? 'D' : 'C', true, false, true);
  long positionTiers = -1;
  if (comptant && m_options.CentralisationReglements) {
    const Chaine mode = Champ(piece, dict::Piece::CodeReglementTicket);
    LireParCode(*m_modes, dict::ModeRegl::Key0, mode);
    const auto* m = static_cast<const uint8_t*>(m_modes->GetBuffer());
    Chaine libelle;
    libelle.Format("%s %s (%s)", TexteCompta(kRecettes).GetString(), Champ(m, dict::ModeRegl::Libelle).GetString(),
                   mode.GetString());
    m_ligne.SetLibelle(libelle.Left(kLibelleMax));
    // The builder completes the label with the mode's kind.
    const uint8_t nature = m[CModeRegl::kNature];
    positionTiers = AjouterEcriture(true, false, kLibelleGarde, nature, map);
  } else if (comptant) {
    const EcritureTransfert copie = m_ligne;
    for (const Paiement& p : paiements) {
      if (IsBonOuAvoir(p.Nature())) continue;
      m_ligne.SetDebit(0);
      m_ligne.SetCredit(0);
      PlacerMontant(p.Montant(), 'D', false, false, true);
      GetCompteCaisse(p.record.data());
      const long position = AjouterEcriture(m_options.CentralisationVtesComptoir, false,
                                            m_options.CentralisationVtesComptoir ? kVentesDuJour : kLibelleRecherche,
                                            p.Nature(), nullptr);
      if (position != -1) positionTiers = position;
      m_ligne = copie;
    }
  } else {
    positionTiers = AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  }
  if (positionTiers != -1 && m_tables.ecritures && m_tables.ecritures->RePos(positionTiers) != -1)
    m_entreeEcheances =
        RecordGet<int32_t>(static_cast<const uint8_t*>(m_tables.ecritures->GetBuffer()), dict::Transfert::ID.offset);

  // The down payments the invoice consumed.
  const double acompte = Montant(piece, CPiece::kTotalHTAcomptes);
  if (vente && acompte != 0) {
    m_ligne.SetCompte(CompteOuDefaut(TexteSociete(s::Compte), kCompteAcompte, true));
    m_ligne.SetNomCompte(TexteCompta(kNomAcompte));
    GetNomCompte();
    m_ligne.SetDebit(0);
    m_ligne.SetCredit(0);
    PlacerMontant(acompte, 'D', true, false, true);
    uint8_t cle[CPaiement::kTailleCleDocument] = {CPaiement::origineVente};
    std::memcpy(cle + 1, piece, CPiece::kTailleIdentite);
    m_paiements->SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, nullptr, 0);
    Chaine texte;
    for (const Paiement& p : LirePaiements(*m_paiements)) {
      const uint8_t* r = p.record.data();
      if (!r[CPaiement::kAvecFactureAcompte]) continue;
      texte += texte.IsEmpty() ? TypePiece::GetNomPluriel(TypePiece::kFactureAcompte) + " : " : Chaine(";");
      Chaine numero;
      numero.Format("%s%d", Champ(r, dict::Paiement::PrefixeAcompte).GetString(),
                    static_cast<int>(RecordGet<int32_t>(r, CPaiement::kNumeroAcompte)));
      texte += numero;
      m_paiementsAcompte.push_back(p.position);
    }
    if (!texte.IsEmpty() && texte.GetLength() <= kLibelleMax) m_ligne.SetLibelle(texte);
    AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  }
  return true;
}

// --- footer ------------------------------------------------------------------------------------

void CTransfertComptable::PasserEcriturePied(const Pied& pied) {
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  if (Montant(piece, pied.taux) == 0) return;
  const bool vente = IsVente();
  const bool grouper = piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse && m_options.CentralisationCaisse;
  InitEcriturePiece(pied.typeVente ? (vente ? kLigneVente : kLigneAchat) : TypeLignePiece());
  m_ligne.SetCompte(CompteOuDefaut(TexteSociete(vente ? *pied.compteVente : *pied.compteAchat), pied.role, vente));
  m_ligne.SetNomCompte(TexteCompta(pied.nom));
  GetNomCompte();
  PlacerMontant(Montant(piece, pied.montant), vente ? 'D' : 'C', true, false, true);
  m_ligne.SetMontant(kTaux, Montant(piece, CPiece::kTauxDevise));
  AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, kSansType, nullptr);
}

void CTransfertComptable::PasserEcritureRemise() {
  PasserEcriturePied({CPiece::kTauxRemise, CPiece::kMontantRemise, &s::RacineCompte4, &s::RacineCompte3, kCompteRemise,
                      kNomRemise, false});
}

void CTransfertComptable::PasserEcritureRemiseSupp() {
  PasserEcriturePied({CPiece::kTauxRemiseSupp, CPiece::kMontantRemiseSupp, &s::RacineCompte2, &s::RacineCompte,
                      kCompteRemiseSupp, kNomRemiseSupp, false});
}

void CTransfertComptable::PasserEcritureEscompte() {
  PasserEcriturePied({CPiece::kTauxEscompte, CPiece::kMontantEscompte, &s::RacineCompte2, &s::RacineCompte,
                      kCompteEscompte, kNomEscompte, true});
}

void CTransfertComptable::PasserEcrituresPort() {
  auto* piece = static_cast<uint8_t*>(m_pieces->GetBuffer());
  double port = Montant(piece, CPiece::kFraisPortHT);
  RoundToDecimals(port, Decimales());
  RecordPut<double>(piece, CPiece::kFraisPortHT, port);
  if (port == 0) return;
  // A register ticket is a sale: its shipping goes to the sales accounts.
  const bool vente = IsVente();
  const uint8_t type = piece[CPiece::kTypePiece];
  InitEcriturePiece(vente ? kLigneVente : kLigneAchat);
  const double tauxDevise = Montant(piece, CPiece::kTauxDevise);

  CFraisPort frais;
  const bool trouve = frais.IsError() == 0 &&
                      LireParCode(frais, dict::FraisPort::Key0, Champ(piece, dict::Piece::CodeFraisPort));
  const auto* f = static_cast<const uint8_t*>(frais.GetBuffer());
  // A purchase and a sales account for each of the record's regimes; the
  // regimes past its last pair take the last pair's.
  const int regime = std::min<int>(piece[CPiece::kRegimeTaxe], CFraisPort::kNbPairesCodes - 1);
  Chaine compte;
  if (trouve)
    compte = Chaine(reinterpret_cast<const char*>(f) + CFraisPort::kCodesSociete +
                        (2 * regime + (vente ? 1 : 0)) * CFraisPort::kTailleCodeSociete,
                    CFraisPort::kTailleCodeSociete, true);
  if (compte.IsEmpty()) compte = CompteOuDefaut(TexteSociete(vente ? s::RacineCompte17 : s::RacineCompte16), kComptePort, vente);
  m_ligne.SetCompte(compte);
  m_ligne.SetNomCompte(trouve ? Champ(f, dict::FraisPort::Nom) : Chaine());
  GetNomCompte();
  PlacerMontant(port, vente ? 'C' : 'D', true, false, true);
  m_ligne.SetMontant(kTaux, tauxDevise);
  AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);

  const EcritureTransfert initiale = m_ligne;
  const double tva = m_pieces->CalcTVAPort(true);
  if (tva != 0) {
    const int code = piece[CPiece::kCodeTVAPort];
    const bool grouper = type == TypePiece::kTicketCaisse && m_options.CentralisationCaisse;
    m_ligne.SetDebit(0);
    m_ligne.SetCredit(0);
    m_ligne.SetCompte(CompteTVA(code, vente));
    m_ligne.SetNomCompte(NomTaux(kNomTVA, RecordGet<double>(piece, CPiece::kTauxTVA + 8 * code)));
    GetNomCompte();
    PlacerMontant(tva, vente ? 'C' : 'D', true, false, true);
    double arrondi = tva;
    RoundToDecimals(arrondi, Decimales());
    m_totalTaxes += arrondi;
    AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, kSansType, nullptr);
    return;
  }
  const double autoliquidee = type == TypePiece::kFactureFournisseur ? m_pieces->CalcTVAPortSaisie() : 0;
  if (autoliquidee == 0) return;
  const int code = piece[CPiece::kCodeTVAPortSaisie];
  const double taux = CSociete::GetTaux(m_societe.data(), 0, code);
  const auto ecrire = [&](const Chaine& numero, unsigned nom, char sens) {
    m_ligne = initiale;
    m_ligne.SetDebit(0);
    m_ligne.SetCredit(0);
    m_ligne.SetCompte(numero);
    m_ligne.SetNomCompte(NomTaux(nom, taux));
    GetNomCompte();
    PlacerMontant(autoliquidee, sens, true, false, true);
    AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
  };
  ecrire(CompteTVA(code, false), kNomTVADeductible, 'D');
  ecrire(CompteOuDefaut(CompteTVAIntracom(code), kCompteTVAIntracom, false), kNomTVAIntracom, 'C');
}

// --- the whole document ---------------------------------------------------------------------

bool CTransfertComptable::PasserEcrituresPiece(ByModeRegl* map) {
  auto* piece = static_cast<uint8_t*>(m_pieces->GetBuffer());
  const uint8_t type = piece[CPiece::kTypePiece];
  m_pieces->SetKeyRangeLignes();
  CLigne& lignes = *m_pieces->GetLignes();
  CLigneComp& composants = *m_pieces->GetLignesComp();
  m_totalArrondiLignes = m_totalLignes = m_totalTaxes = 0;
  double totalPiece = 0;
  long derniere = -1;
  bool uneEntree = true;
  const bool detailComposants = OptionSociete(s::DetailArticlesComposants);

  // Each entry a line of the second pass writes: a second entry ends the
  // balancing.
  const auto noter = [&](long position) {
    if (position < 0) return;
    if (derniere != -1 && position != derniere) uneEntree = false;
    derniere = position;
  };
  // The generator of the line in the line table's buffer: a subscription
  // line, the line's components, or the line itself.
  const auto passerLigne = [&](bool ecrire) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (RecordGet<uint32_t>(l, CLigne::kNumAbonnement) != 0 && l[CLigne::kTypeLigne] != CLigne::kLigneArticle) {
      noter(PasserEcritureAbonnement(ecrire));
      return;
    }
    if (Champ(l, dict::Ligne::CodeArticle).IsEmpty() || l[CLigne::kExclu]) return;
    if (detailComposants) {
      long c = composants.GetFirstComposant(l);
      if (c != -1) {
        for (; c != -1; c = composants.GetNext()) noter(PasserEcritureLigne(ecrire, true));
        return;
      }
    }
    noter(PasserEcritureLigne(ecrire, false));
  };

  bool avecLignes = false;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p != -1; p = lignes.GetNext()) {
    avecLignes = true;
    passerLigne(false);
  }

  if (Champ(piece, dict::Piece::CodeDevise).IsEmpty())
    std::memcpy(piece + CPiece::kCodeDevise, m_societe.data() + s::CodeDevise.offset, CPiece::kTailleCodeDevise);
  double total = 0;
  if (!PasserEcrituresTiers(total, map)) return false;
  totalPiece += total;
  PasserEcheances(0);
  m_entreeEcheances = 0;
  if (RemiseAPart(true)) PasserEcritureRemiseSupp();
  if (RemiseAPart(false)) PasserEcritureRemise();
  PasserEcritureEscompte();
  PasserEcrituresPort();
  PasserEcrituresDEEE();
  PasserEcrituresEcoMobilier();
  m_totalArrondiLignes = m_totalLignes = 0;

  for (long p = lignes.GetFirst(CLigne::kCleLigne); p != -1; p = lignes.GetNext()) passerLigne(true);

  if (uneEntree && derniere != -1) {
    const int decimales = Decimales();
    double ecart = Montant(piece, CPiece::kTotalHTNet) - m_totalLignes;
    if (RemiseAPart(false)) ecart += Montant(piece, CPiece::kMontantRemise);
    if (RemiseAPart(true)) ecart += Montant(piece, CPiece::kMontantRemiseSupp);
    RoundToDecimals(ecart, decimales);
    const char sens = type == TypePiece::kFacture || type == TypePiece::kTicketCaisse ? 'D' : 'C';
    if (ecart != 0 && CorrigerEcriture(derniere, [&](uint8_t* e) {
          for (const int offset : {kDebit, kCredit}) {
            double valeur = RecordGet<double>(e, offset);
            RoundToDecimals(valeur, decimales);
            RecordPut<double>(e, offset, valeur);
          }
          PlacerMontantSur(e, ecart, sens, true, true, false);
        })) {
      m_totalLignes += ecart;
      CorrigerAnalytique(derniere, ecart);
    }
  }
  PasserEcrituresTaxes(totalPiece, derniere);
  return avecLignes;
}

void CTransfertComptable::CorrigerAnalytique(long position, double ecart) {
  CTransAna* analytiques = m_tables.analytiques;
  CTransfert* ecritures = m_tables.ecritures;
  if (!analytiques || !ecritures || ecritures->RePos(position) == -1) return;
  const int32_t entree = RecordGet<int32_t>(static_cast<const uint8_t*>(ecritures->GetBuffer()), dict::Transfert::ID.offset);
  const long p = analytiques->GetGreaterEqual(dict::TransAna::Key0.number, &entree, sizeof entree);
  auto* r = static_cast<uint8_t*>(analytiques->GetBuffer());
  if (p == -1 || RecordGet<int32_t>(r, dict::TransAna::Entier0.offset) != entree) return;
  RecordPut<double>(r, dict::TransAna::Double26.offset, RecordGet<double>(r, dict::TransAna::Double26.offset) + ecart);
  if (analytiques->Update(p) == -1) return;
  if (m_etat.apercu || !m_histo || !m_histo->IsHistorise() || m_histo->GetCurrent() == -1) return;
  const long copie = m_histoAnalytiques->Find(*m_histo, r);
  if (copie != -1) m_histoAnalytiques->Modifier(copie, r, *m_histo);
}
