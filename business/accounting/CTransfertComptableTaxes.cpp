// The tax entries of a document (VAT, VAT on parafiscal tax, parafiscal
// tax, self-assessed VAT, the rounding residual and the VAT of absorbed
// down payments) and its two eco-contributions.
#include <cstring>

#include "base/ClassicNumbers.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/Rounding.h"
#include "dict/Societe.h"

namespace {

using namespace entree_compta;
using transfert_commun::Decimales;
using transfert_commun::Montant;
using namespace transfert_commun::noms_taux;
using transfert_commun::TexteCompta;
namespace s = dict::Societe;

constexpr int kNbCodes = CPiece::kNbCodesTaxe;

// Names of the tax and eco-contribution accounts.
constexpr unsigned kNomTPF = 27340;              // "TPF à %5.2f"
constexpr unsigned kNomEcoMobilier = 27343;      // "EcoMobilier"
constexpr unsigned kNomEcoMobilierExo = 27344;   // "Eco-part/mobilier Exo."
constexpr unsigned kNomBaseEcoMobilier = 27345;  // "Base éco-part/mobilier à %5.2f"
constexpr unsigned kNomDEEEExo = 27346;          // "DEEE Exo."
constexpr unsigned kNomBaseDEEE = 27347;         // "Base DEEE à %5.2f"


// A company record's account of the rate table at `table` for `code`, at
// `offset` within the code's entry.
Chaine CompteTaux(const uint8_t* societe, int table, int code, int offset) {
  return Chaine(reinterpret_cast<const char*>(societe) + table + CSociete::kTailleTaux * code + offset,
                CSociete::kTailleCompte, true);
}

// A flag of three states set: neither cleared nor left undecided.
bool Active(uint8_t flag) { return flag != 0 && flag != CPiece::kNonDefini; }

}  // namespace

// What tells the two eco-contributions apart.
struct CTransfertComptable::EcoContribution {
  int nonSepare;     // the flag: not posted separately
  int montant;       // the contribution's amount
  int mode;          // int32, 1 detailed by VAT code
  int bases, tvas;   // per VAT code
  int comptes;       // the company's ten pairs of accounts (purchases, sales)
  RoleCompte role;   // for the built-in accounts
  unsigned nomLigne;  // name of the single line; 0 for none
  unsigned nomExo, nomBase;
  bool tvaToujours;  // the document's flag lets the VAT of every code through
  bool furniture;    // the VAT of a document whose amounts stay unrounded stays so
};

Chaine CTransfertComptable::CompteTVA(int code, bool vente) {
  const bool encaissements = OptionSociete(vente ? s::EncaissementsSurDebitsSur : s::EncaissementsSurDebitsSur2);
  const int offset = vente ? (encaissements ? CSociete::kCompteVenteTaux2 : CSociete::kCompteVenteTaux)
                           : (encaissements ? CSociete::kCompteAchatTaux2 : CSociete::kCompteAchatTaux);
  return CompteOuDefaut(CompteTaux(m_societe.data(), CSociete::kTableTVA, code, offset), kCompteTVA, vente);
}

Chaine CTransfertComptable::NomTaux(unsigned format, double taux) {
  // The rate with a point whatever locale the process runs in.
  const ClassicNumbers classique;
  Chaine nom;
  nom.Format(TexteCompta(format).GetString(), taux);
  return nom;
}

long CTransfertComptable::AjouterEcriturePiece(const Chaine& nom, bool grouper) {
  m_ligne.SetNomCompte(nom);
  GetNomCompte();
  return AjouterEcriture(grouper, false, grouper ? kVentesDuJour : kLibelleRecherche, kSansType, nullptr);
}

bool CTransfertComptable::CorrigerEcriture(long position, const std::function<void(uint8_t*)>& corriger) {
  CTransfert* ecritures = m_tables.ecritures;
  if (!ecritures || position < 0 || ecritures->RePos(position) == -1) return false;
  auto* entree = static_cast<uint8_t*>(ecritures->GetBuffer()) + kEntree;
  const CleEcriture cle(entree);
  const auto vide = [](const uint8_t* e) { return RecordGet<double>(e, kDebit) == 0 && RecordGet<double>(e, kCredit) == 0; };
  // The entry and its history copy change together or not at all.
  TransactionPiece transaction(*ecritures);
  corriger(entree);
  const bool supprimee = vide(entree);
  if (supprimee ? !ecritures->DeleteOne(position) : ecritures->Update(position) == -1) return false;
  if (!m_etat.apercu && m_histo && m_histo->IsHistorise() && m_histo->GetCurrent() != -1) {
    const long copie = m_histoEcritures->Find(*m_histo, cle.Data());
    if (copie != -1) {
      uint8_t* historique = m_histoEcritures->Entree();
      corriger(historique);
      const bool ok = vide(historique) ? m_histoEcritures->DeleteOne(copie)
                                       : m_histoEcritures->Modifier(copie, historique, *m_histo) != -1;
      if (!ok) return false;
    }
  }
  if (!transaction.Valider()) return false;
  if (supprimee) --m_nbEcritures;
  return true;
}

void CTransfertComptable::PasserEcrituresTaxes(double& montantTiers, long positionLigne) {
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const uint8_t type = piece[CPiece::kTypePiece];
  const bool vente = IsVente();
  const bool grouper = type == TypePiece::kTicketCaisse && m_options.CentralisationVtesComptoir;
  const char sens = vente ? 'C' : 'D';
  const double tauxDevise = Montant(piece, CPiece::kTauxDevise);
  const int decimales = Decimales();
  InitEcriturePiece(TypeLignePiece());
  const EcritureTransfert initiale = m_ligne;

  // One entry of the line as initialised: `compte`, named `nom`, `montant`
  // on the side of the document.
  const auto ecrire = [&](const Chaine& compte, const Chaine& nom, double montant, char cote, bool grouperLigne) {
    m_ligne = initiale;
    m_ligne.SetCompte(compte);
    PlacerMontant(montant, cote, true, false, true);
    m_ligne.SetMontant(kTaux, tauxDevise);
    return AjouterEcriturePiece(nom, grouperLigne);
  };
  const auto taxe = [&](const Chaine& compte, const Chaine& nom, double montant) {
    double arrondi = montant;
    RoundToDecimals(arrondi, decimales);
    m_totalTaxes += arrondi;
    return ecrire(compte, nom, montant, sens, grouper);
  };

  long positionsTVA[kNbCodes];
  std::fill(std::begin(positionsTVA), std::end(positionsTVA), -1L);
  long derniere = -1;
  for (int code = 1; code < kNbCodes; ++code) {
    const double taux = Montant(piece, CPiece::kTauxTVA, code);
    const double tva = Montant(piece, CPiece::kMontantTVA, code);
    if (tva != 0 && !piece[CPiece::kTVANonCumulee + code])
      derniere = positionsTVA[code] = taxe(CompteTVA(code, vente), NomTaux(kNomTVA, taux), tva);
    const double tvaSurTPF = Montant(piece, CPiece::kTVASurTPF, code);
    if (tvaSurTPF != 0) derniere = taxe(CompteTVA(code, vente), NomTaux(kNomTVA, taux), tvaSurTPF);
    const double tpf = Montant(piece, CPiece::kMontantTPF, code);
    if (tpf != 0) {
      const Chaine compte = CompteTaux(m_societe.data(), CSociete::kTableTPF, code,
                                       vente ? CSociete::kCompteVenteTaux : CSociete::kCompteAchatTaux);
      derniere = taxe(CompteOuDefaut(compte, kCompteTPF, vente), NomTaux(kNomTPF, Montant(piece, CPiece::kTauxTPF, code)),
                      tpf);
    }
  }

  // The VAT a supplier invoice from the EU assesses itself: deductible on
  // one side, due on the other.
  if (type == TypePiece::kFactureFournisseur && piece[CPiece::kAutoLiquidation]) {
    double detail[kNbCodes][CPiece::kTailleDetailTaux];
    m_pieces->GetDetailTVASaisie(detail);
    for (int code = 1; code < kNbCodes; ++code) {
      const double montant = detail[code][2];
      if (montant == 0) continue;
      const double taux = CSociete::GetTaux(m_societe.data(), 0, code);
      ecrire(CompteTVA(code, false), NomTaux(kNomTVADeductible, taux), montant, 'D', false);
      ecrire(CompteOuDefaut(CompteTVAIntracom(code), kCompteTVAIntracom, false), NomTaux(kNomTVAIntracom, taux),
             montant, 'C', false);
    }
  }

  if (!piece[CPiece::kSaisieTTC]) m_totalArrondiLignes = Montant(piece, CPiece::kTotalHTNet);
  RoundToDecimals(m_totalArrondiLignes, decimales);

  // What the party's entry holds beyond the document's other entries.
  double residu = montantTiers - m_totalLignes - m_totalTaxes - Montant(piece, CPiece::kFraisPortHT);
  if (!Active(piece[CPiece::kExclureDEEE])) residu -= Montant(piece, CPiece::kTotalDEEE);
  if (!Active(piece[CPiece::kExclureEcoMobilier])) residu -= Montant(piece, CPiece::kTotalEcoMobilier);
  if (OptionSociete(vente ? s::ComptaRemiseClient : s::ComptaRemiseFourn)) residu += Montant(piece, CPiece::kMontantRemise);
  if (OptionSociete(vente ? s::ComptaRemiseSupClient : s::ComptaRemiseSupFourn))
    residu += Montant(piece, CPiece::kMontantRemiseSupp);
  RoundToDecimals(residu, decimales);
  residu += Montant(piece, CPiece::kMontantEscompte);
  RoundToDecimals(residu, decimales);
  const char sensCorrection = vente ? 'D' : 'C';
  const long absorbante = derniere != -1 ? derniere : positionLigne;
  if (residu != 0 && absorbante != -1)
    CorrigerEcriture(absorbante, [&](uint8_t* e) { PlacerMontantSur(e, residu, sensCorrection, true, true, true); });

  // The VAT the absorbed down-payment invoices booked already.
  residu -= Montant(piece, CPiece::kTotalTVAAcomptes);
  RoundToDecimals(residu, decimales);
  if (residu == 0) return;
  // The down payment's VAT taken off, a negative side turned over.
  const auto retirer = [&](uint8_t* e, double acompte) {
    PlacerMontantSur(e, -acompte, sensCorrection, true, true, true);
    const double debit = RecordGet<double>(e, kDebit), credit = RecordGet<double>(e, kCredit);
    if (debit < 0) {
      RecordPut<double>(e, kCredit, credit - debit);
      RecordPut<double>(e, kDebit, 0.0);
    } else if (credit < 0) {
      RecordPut<double>(e, kDebit, debit - credit);
      RecordPut<double>(e, kCredit, 0.0);
    }
  };
  bool corrigee = false;
  for (int code = 0; code < kNbCodes; ++code) {
    const double acompte = Montant(piece, CPiece::kTVAAcomptes, code);
    if (acompte != 0 && positionsTVA[code] != -1)
      corrigee |= CorrigerEcriture(positionsTVA[code], [&](uint8_t* e) { retirer(e, acompte); });
  }
  if (corrigee) return;
  InitEcriturePiece(vente ? kLigneVente : kLigneAchat);
  const EcritureTransfert reprise = m_ligne;
  for (int code = 0; code < kNbCodes; ++code) {
    const double acompte = Montant(piece, CPiece::kTVAAcomptes, code);
    if (acompte == 0) continue;
    m_ligne = reprise;
    m_ligne.SetCompte(CompteTVA(code, true));
    retirer(m_ligne.Data(), acompte);
    m_ligne.SetMontant(kTaux, tauxDevise);
    AjouterEcriturePiece(NomTaux(kNomTVA, Montant(piece, CPiece::kTauxTVA, code)), false);
  }
}

Chaine CTransfertComptable::CompteTVAIntracom(int code) {
  if (m_comptesIntracom.empty()) {
    CSocieteCompta comptes;
    const bool lu = comptes.IsError() == 0 && comptes.GetFirst() != -1;
    for (int n = 0; n < CSocieteCompta::kNbComptes; ++n)
      m_comptesIntracom.push_back(lu ? comptes.GetCompteTVAIntracom(n) : Chaine());
  }
  return code >= 0 && code < static_cast<int>(m_comptesIntracom.size()) ? m_comptesIntracom[code] : Chaine();
}

void CTransfertComptable::PasserEcrituresEco(const EcoContribution& eco) {
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const double montant = Montant(piece, eco.montant);
  if (Active(piece[eco.nonSepare]) || montant == 0) return;
  const bool vente = IsVente();
  const char sens = vente ? 'C' : 'D';
  const double tauxDevise = Montant(piece, CPiece::kTauxDevise);
  // The company's account of `code`, the built-in one when empty.
  const auto compte = [&](int code) {
    const int offset = eco.comptes + 2 * CSociete::kTailleCompte * code + (vente ? CSociete::kTailleCompte : 0);
    return CompteOuDefaut(Chaine(reinterpret_cast<const char*>(m_societe.data()) + offset, CSociete::kTailleCompte, true),
                          eco.role, vente);
  };
  InitEcriturePiece(vente ? kLigneVente : kLigneAchat);
  if (RecordGet<int32_t>(piece, eco.mode) != 1) {
    m_ligne.SetCompte(compte(0));
    PlacerMontant(montant, sens, true, false, true);
    m_ligne.SetMontant(kTaux, tauxDevise);
    if (eco.nomLigne != 0) {
      m_ligne.SetNomCompte(TexteCompta(eco.nomLigne));
      GetNomCompte();
    }
    AjouterEcriture(false, false, kLibelleRecherche, kSansType, nullptr);
    return;
  }

  InitEcriturePiece(TypeLignePiece());
  const EcritureTransfert initiale = m_ligne;
  const bool grouper = piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse && m_options.CentralisationCaisse;
  const bool tvaArrondie = !(eco.furniture && piece[CPiece::kSaisieTTC]);
  const auto ecrire = [&](const Chaine& numero, const Chaine& nom, double valeur, bool arrondir) {
    m_ligne = initiale;
    m_ligne.SetCompte(numero);
    PlacerMontant(valeur, sens, true, false, arrondir);
    m_ligne.SetMontant(kTaux, tauxDevise);
    AjouterEcriturePiece(nom, grouper);
  };
  for (int code = 0; code < kNbCodes; ++code) {
    const double taux = Montant(piece, CPiece::kTauxTVA, code);
    const double tva = Montant(piece, eco.tvas, code);
    if (tva != 0 && (!piece[CPiece::kTVANonCumulee + code] || (eco.tvaToujours && piece[CPiece::kTVADEEEToujours])))
      ecrire(CompteTVA(code, vente), NomTaux(kNomTVA, taux), tva, tvaArrondie);
    const double base = Montant(piece, eco.bases, code);
    if (base != 0)
      ecrire(compte(code), code == 0 ? TexteCompta(eco.nomExo) : NomTaux(eco.nomBase, taux), base, true);
  }
}

void CTransfertComptable::PasserEcrituresEcoMobilier() {
  PasserEcrituresEco({CPiece::kExclureEcoMobilier, CPiece::kTotalEcoMobilier, CPiece::kModeEcoMobilier,
                      CPiece::kMontantEcoMobilier, CPiece::kTVAEcoMobilier, CSociete::kComptesTVA2, kCompteEcoMobilier,
                      kNomEcoMobilier, kNomEcoMobilierExo, kNomBaseEcoMobilier, false, true});
}

void CTransfertComptable::PasserEcrituresDEEE() {
  PasserEcrituresEco({CPiece::kExclureDEEE, CPiece::kTotalDEEE, CPiece::kModeDEEE, CPiece::kMontantDEEE,
                      CPiece::kTVADEEE, CSociete::kComptesTVA, kCompteDEEE, 0, kNomDEEEExo, kNomBaseDEEE, true, false});
}
