#include "business/documents/CPaiement.h"
#include <QWidget>
#include "data/GTableClasses.h"

#include <cfloat>
#include <climits>
#include <cstring>

#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPiece.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/BankText.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/SystemHelpers.h"
#include "framework/orvasse/EDate.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

using namespace Reglements;

namespace {

constexpr unsigned kNaturesPaiement[] = {5206, 4034, 4035, 5207, 5208, 4036, 4037, 4038, 4039, 4046,
                                         0,    0,    0,    5218, 4195, 5833, 5243, 5907, 7130};
constexpr int kMotsParLigne = 64;

using Identite = std::vector<uint8_t>;

// "<prefix> <number>", without the blank for an empty prefix.
Chaine NomPiece(const char* prefixe, int32_t numero) {
  Chaine nom(prefixe);
  if (!nom.IsEmpty()) nom += " ";
  Chaine n;
  n.Format("%d", numero);
  return nom + n;
}

Chaine NomPiece(const uint8_t* entete) {
  return NomPiece(Texte(entete, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                  RecordGet<int32_t>(entete, CPiece::kNumeroPiece));
}

// The documents that a link from `source` (9 bytes) leads to, of type `cible`.
std::vector<Identite> PiecesLiees(const uint8_t* source, uint8_t cible) {
  std::vector<Identite> pieces;
  CLiensPieces liens;
  uint8_t cle[CPiece::kTailleIdentite + 1];
  std::memcpy(cle, source, CPiece::kTailleIdentite);
  cle[CPiece::kTailleIdentite] = cible;
  liens.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
  for (long pos = liens.GetFirst(0); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer()) + CLiensPieces::kIdentiteTransfert;
    pieces.emplace_back(l, l + CPiece::kTailleIdentite);
  }
  return pieces;
}

long LirePiece(CPiece& pieces, const Identite& id) {
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, id.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  return pieces.GetPiece(id[0], prefixe, RecordGet<int32_t>(id.data(), CPiece::kNumeroPiece));
}

// Locks the document at `pos`, sets one of its fields and writes it.
// False when it cannot be locked or written.
template <typename T>
bool EcrireChampPiece(CPiece& pieces, long pos, int champ, T valeur) {
  if (pieces.Lock(pos, true) < 0) return false;
  RecordPut<T>(static_cast<uint8_t*>(pieces.GetBuffer()), champ, valeur);
  const bool ok = pieces.Update(pos) >= 0;
  pieces.GDataTable::Unlock();
  return ok;
}

// Changes the down payments already booked on the document at `pos`.
bool ChangerMontantDeduit(CPiece& pieces, long pos, double nouveau) {
  return EcrireChampPiece<double>(pieces, pos, CPiece::kMontantDeduit, nouveau);
}

double MontantDeduit(CPiece& pieces) {
  return RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kMontantDeduit);
}

}  // namespace

CPaiement::CPaiement() : GDataTable(kTableId) {}

CPaiement::CPaiement(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) { m_sansCascade = true; }

CPaiement::~CPaiement() = default;

void CPaiement::EffacerCacheEcheance() {
  std::memset(m_cacheDeviseEcheance, 0, sizeof m_cacheDeviseEcheance);
  m_posLien = -1;
}

void CPaiement::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;  // the table did not open
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(r, kDatePaiement, aujourdhui);
  RecordPut<double>(r, kTaux, 1.0);
  EffacerCacheEcheance();
  m_affectee.valide = false;
}

void CPaiement::InitNumeroPaiement(bool temporaire) {
  std::unique_ptr<CPaiement> temporaireRecherche;
  if (temporaire) {
    temporaireRecherche = std::make_unique<CPaiementTemp>();
  } else if (!m_numerotation) {
    m_numerotation = std::make_unique<GDataTable>(kTableId);
    m_numerotation->SetReadLinks(false);
  }
  GDataTable* recherche = temporaire ? static_cast<GDataTable*>(temporaireRecherche.get()) : m_numerotation.get();
  // Beside other transactions, the customer's last payment as stored now
  // (the caller holds the customer's row, which every numbering takes first).
  recherche->LockRowsRead(true);
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kNumPaiement, 2);
  RecordPut<double>(r, kPosPaiement, DBL_MAX);
  uint8_t cle[kTailleCleNumero];
  cle[0] = r[kOrigine];
  std::memcpy(cle + 1, r + kCodeTiers, kTailleCodeTiers);
  RecordPut<int32_t>(cle, 12, INT32_MAX);
  RecordPut<double>(cle, 16, DBL_MAX);
  if (recherche->GetLessEqual(kCleNumero, cle, sizeof cle) < 0) return;
  const auto* trouve = static_cast<const uint8_t*>(recherche->GetBuffer());
  if (trouve[kOrigine] == r[kOrigine] && std::memcmp(trouve + kCodeTiers, r + kCodeTiers, kTailleCodeTiers) == 0)
    RecordPut<int32_t>(r, kNumPaiement, RecordGet<int32_t>(trouve, kNumPaiement) + 1);
}

long CPaiement::Insert() {
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kIdPaiement, 0);
  sTime maintenant;
  maintenant.SetCurrent(1);
  RecordPut<sTime>(r, kHeureCreation, maintenant);
  // Allocated just before its insert: the due date noted then.
  if (!ReprendreEcheanceAffectee()) RechercherEcheance(true);
  return GDataTable::Insert();
}

long CPaiement::InsererPaiement(bool majAcompte) {
  if (!majAcompte) return Insert();
  if (!StartTransaction()) return -1;
  const long pos = Insert();
  if (pos < 0 || !MajFactureAcompte()) {
    AbortTransaction();
    return -1;
  }
  return CloseTransaction() ? pos : -1;
}

long CPaiement::Update(long position) {
  RechercherEcheance(false);
  return GDataTable::Update(position);
}

bool CPaiement::AvecFactureAcompte() const {
  const uint8_t* r = Record();
  return r[kAvecFactureAcompte] && (r[kPrefixeAcompte] != 0 || RecordGet<int32_t>(r, kNumeroAcompte) != 0);
}

bool CPaiement::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  // The refusal and the invoice are those of the payment at the position.
  if (position >= 0 && RePos(position) < 0) return false;
  if (m_sansCascade || !AvecFactureAcompte()) return GDataTable::DeleteOne(pos);
  if (Record()[kRemisEnBanque]) return false;
  // The payment and its down-payment invoice go together or not at all.
  if (!StartTransaction()) return false;
  std::vector<uint8_t> paiement(Record(), Record() + kTailleRecord);
  const bool ok = SupprimerFactureAcompte();
  std::memcpy(Record(), paiement.data(), kTailleRecord);
  if (!ok || !GDataTable::DeleteOne(pos)) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

bool CPaiement::SupprimerFactureAcompte() {
  const uint8_t* r = Record();
  const double montant = RecordGet<double>(r, kMontant);
  const uint8_t typePaye = r[kTypePiece];
  const Chaine prefixeAcompte = Texte(r, kPrefixeAcompte, kTaillePrefixe);
  const int32_t numeroAcompte = RecordGet<int32_t>(r, kNumeroAcompte);
  const Chaine nomPaye = NomPiece(Texte(r, kPrefixePiece, kTaillePrefixe).GetString(), RecordGet<int32_t>(r, kNumeroPiece));

  CPiece pieces;
  const long posFacture = pieces.GetPiece(TypePiece::kFactureAcompte, prefixeAcompte.GetString(), numeroAcompte);
  // An invoice deleted already leaves only the payment to delete.
  if (posFacture < 0) return true;
  uint8_t facture[CPiece::kTailleIdentite];
  std::memcpy(facture, pieces.GetBuffer(), CPiece::kTailleIdentite);
  std::vector<Identite> commandes;
  if (typePaye == TypePiece::kBonLivraison || typePaye == TypePiece::kFacture)
    commandes = PiecesLiees(facture, TypePiece::kCommandeClient);
  std::vector<uint8_t> entete(static_cast<const uint8_t*>(pieces.GetBuffer()),
                              static_cast<const uint8_t*>(pieces.GetBuffer()) + CPiece::kTailleRecord);
  if (!pieces.DeleteOne(posFacture)) return false;
  pieces.ReceiveBuffer(entete.data());
  if (CSociete* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
    societe->RendreNumeroPiece(TypePiece::kFactureAcompte, prefixeAcompte.GetString(), numeroAcompte, false);

  Chaine evenement;
  evenement.FormatId(kFactureAcompteSupprimee, NomPiece(entete.data()), nomPaye);
  Chaine origines;
  for (const Identite& commande : commandes) {
    const long posCommande = LirePiece(pieces, commande);
    if (posCommande < 0) continue;
    origines += NomPiece(static_cast<const uint8_t*>(pieces.GetBuffer())) + ", ";
    const double deduit = MontantDeduit(pieces);
    if (!ChangerMontantDeduit(pieces, posCommande, deduit - montant)) return false;
    if (typePaye != TypePiece::kFacture) continue;
    const std::vector<Identite> livraisons = PiecesLiees(commande.data(), TypePiece::kBonLivraison);
    if (livraisons.empty()) continue;
    // Booked on the delivery notes rather than on the order: the order
    // gets its amount back.
    if (pieces.RePosPiece(posCommande) && !ChangerMontantDeduit(pieces, posCommande, deduit)) return false;
    long cible = -1, derniere = -1;
    for (const Identite& livraison : livraisons) {
      const long posLivraison = LirePiece(pieces, livraison);
      if (posLivraison < 0) continue;
      origines += NomPiece(static_cast<const uint8_t*>(pieces.GetBuffer())) + ", ";
      derniere = posLivraison;
      if (cible < 0 && MontantDeduit(pieces) != 0) cible = posLivraison;
    }
    if (cible < 0) cible = derniere;
    if (cible >= 0 && pieces.RePosPiece(cible) && !ChangerMontantDeduit(pieces, cible, MontantDeduit(pieces) - montant))
      return false;
  }
  if (origines.GetLength() > 2) {
    Chaine suite;
    suite.FormatId(kAcomptesMisAJour, origines.Left(origines.GetLength() - 2));
    evenement += suite;
  }
  AddEventToLog(kEvenementAcompte, evenement, Chaine(), false);
  return true;
}

void CPaiement::CalcExtensions() {
  GDataTable::CalcExtensions();
  m_affectee.valide = false;
  uint8_t* r = Record();
  m_dernierLettrage = RecordGet<int32_t>(r, kNumLettrage);
  const int decimales = Decimales();

  const auto iban = RecordGet<EIBAN>(r, kIBAN);
  if (iban.IsValid()) {
    const Chaine national = iban.Content();
    Ecrire(r, kCodeBanqueIBAN, kTailleCodeIBAN, national.Mid(0, 5));
    Ecrire(r, kCodeGuichetIBAN, kTailleCodeIBAN, national.Mid(5, 5));
    Ecrire(r, kNumeroCompteIBAN, kTailleCompteIBAN, national.Mid(10, 11));
    Ecrire(r, kCleIBAN, kTailleCleIBAN, national.Mid(21, 2));
  }
  Ecrire(r, kIBANTexte, kTailleIBANTexte, IbanText(iban));
  Ecrire(r, kBICTexte, kTailleBICTexte, BicText(RecordGet<EBIC>(r, kBIC)));

  EffacerCacheEcheance();
  const double montant = RecordGet<double>(r, kMontant);
  const double montantDevise = RecordGet<double>(r, kMontantDevise);
  const double affecte = RecordGet<double>(r, kMontantAffecte);
  const double affecteDevise = RecordGet<double>(r, kMontantAffecteDevise);
  double reste = 0, resteDevise = 0;
  if (affecte != 0) {
    reste = montant - affecte;
    RoundToDecimals(reste, decimales);
  }
  if (affecteDevise != 0) {
    resteDevise = montantDevise - affecteDevise;
    RoundToDecimals(resteDevise, decimales);
  }
  RecordPut<double>(r, kResteAAffecter, reste);
  RecordPut<double>(r, kResteAAffecterDevise, resteDevise);

  if (!m_devises) m_devises = std::make_unique<CDevises>();
  const Chaine devise = Texte(r, kCodeDevise, kTailleCodeDevise);
  const double facteur = m_devises->GetTauxConversion(DeviseSociete().GetString(), devise.GetString(),
                                                      RecordGet<EDate>(r, kDatePaiement), false);
  double converti = RecordGet<double>(r, kMontantDeviseSociete);
  DivideRounded(montantDevise, converti, facteur, decimales);
  RecordPut<double>(r, kMontantDeviseSociete, converti);
  converti = RecordGet<double>(r, kMontantAffecteDeviseSociete);
  DivideRounded(affecteDevise, converti, facteur, decimales);
  RecordPut<double>(r, kMontantAffecteDeviseSociete, converti);
  converti = RecordGet<double>(r, kResteAAffecterDeviseSociete);
  DivideRounded(resteDevise, converti, facteur, decimales);
  RecordPut<double>(r, kResteAAffecterDeviseSociete, converti);

  double valeur = montant;
  Ecrire(r, kMontantTexte, kTailleMontantTexte, FormatAmount(valeur, decimales, false));
  valeur = montantDevise;
  Ecrire(r, kMontantDeviseTexte, kTailleMontantTexte, FormatAmount(valeur, decimales, false));

  if (AvecFactureAcompte()) {
    double ht = montantDevise, tva = 0;
    const double taux = RecordGet<double>(r, kTauxTVAAcompte);
    if (taux != 0) {
      ht = montantDevise / (taux / 100 + 1);
      RoundToDecimals(ht, decimales);
      tva = montantDevise - ht;
      RoundToDecimals(tva, decimales);
    }
    RecordPut<double>(r, kHTAcompte, ht);
    RecordPut<double>(r, kTVAAcompte, tva);
  }

  if (Chaine mots; MontantEnLettres(*m_devises, devise, montant, decimales, mots))
    Ecrire(r, kMontantLettres, kTailleMontantLettres, mots);
  Chaine mots = Texte(r, kMontantLettres, kTailleMontantLettres);
  if (!mots.IsEmpty()) {
    mots.WordWrap(kMotsParLigne);
    const int fin = mots.Find("\r\n");
    Ecrire(r, kMontantLettres1, kTailleLigneLettres, fin < 0 ? mots : mots.Left(fin));
    Chaine suite = fin < 0 ? Chaine() : mots.MidFrom(fin + 2);
    const int finSuite = suite.Find("\r\n");
    if (finSuite >= 0) suite = suite.Left(finSuite);
    if (!suite.IsEmpty()) Ecrire(r, kMontantLettres2, kTailleLigneLettres, suite);
  }

  if (m_majEcheanceAuCalcul) RechercherEcheance(false);
  if (r[kPrefixePiece] == '0' && r[kTypePiece] == TypePiece::kTicketCaisse)
    std::memcpy(r + kCodeCaisse, r + kPrefixePiece, kTailleCodeCaisse);
  const uint8_t nature = r[kNature];
  if (nature < std::size(kNaturesPaiement) && kNaturesPaiement[nature] != 0) {
    auto libelle = m_libellesNature.find(nature);
    if (libelle == m_libellesNature.end()) {
      libelle = m_libellesNature.emplace(nature, Chaine()).first;
      libelle->second.LoadString(kNaturesPaiement[nature]);
    }
    Ecrire(r, kLibelleNature, kTailleLibelleNature, libelle->second);
  }
  if (nature == kNatureMvtCaisse) {
    // A cash movement's payment is counted on the movement's register.
    if (!m_mvtCaisse) m_mvtCaisse = std::make_unique<CMvtCaisse>();
    const int32_t id = RecordGet<int32_t>(r, kIdPaiement);
    if (m_mvtCaisse->GetEqual(CMvtCaisse::kClePaiement, &id, sizeof id) >= 0) {
      const auto* m = static_cast<const uint8_t*>(m_mvtCaisse->GetBuffer());
      std::memcpy(r + kCodeCaisse, m + CMvtCaisse::kCodeCaisse, kTailleCodeCaisse);
    }
  }
}

void CPaiement::RechercherEcheance(bool forcer) {
  uint8_t* r = Record();
  const int32_t lettrage = RecordGet<int32_t>(r, kNumLettrage);
  if (!forcer && lettrage == m_dernierLettrage) return;
  if (!forcer && ReprendreEcheanceAffectee()) return;
  m_affectee.valide = false;
  RecordPut<EDate>(r, kDateEcheance, EDate());
  EffacerCacheEcheance();
  if (lettrage == 0) return;
  CEchLink liens;
  CGEcheance echeances;
  const uint8_t origine = r[kOrigine];
  if (r[kPrefixePiece] != 0 || RecordGet<int32_t>(r, kNumeroPiece) != 0) {
    uint8_t cle[CGEcheance::kTailleIdentite];
    cle[0] = origine == origineVente ? TypePiece::kFacture : TypePiece::kFactureFournisseur;
    std::memcpy(cle + 1, r + kPrefixePiece, 8);
    echeances.SetKeyRange(CGEcheance::kCleDocument, cle, sizeof cle, nullptr, 0);
  } else {
    uint8_t cle[CGEcheance::kTailleCleLettrage] = {origine};
    std::memcpy(cle + 1, r + kCodeTiers, kTailleCodeTiers);
    RecordPut<int32_t>(cle, 12, lettrage);
    echeances.SetKeyRange(CGEcheance::kCleLettrage, cle, sizeof cle, nullptr, 0);
  }
  for (long pos = echeances.GetFirst(); pos >= 0; pos = echeances.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
    uint8_t cle[CEchLink::kTailleCleEcheance] = {origine};
    std::memcpy(cle + 1, r + kCodeTiers, kTailleCodeTiers);
    std::memcpy(cle + 12, e + CGEcheance::kPrefixePiece, 8);
    std::memcpy(cle + 20, e + CGEcheance::kNumEcheance, 12);
    liens.SetKeyRange(CEchLink::kCleEcheance, cle, sizeof cle, nullptr, 0);
    int32_t premierNumero = 0;
    double premierePosition = 0;
    if (liens.GetFirst(CEchLink::kCleEcheance) >= 0) {
      const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
      premierNumero = RecordGet<int32_t>(l, CEchLink::kNumPaiement);
      premierePosition = RecordGet<double>(l, CEchLink::kPosPaiement);
    }
    liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
    const bool lien = liens.IsLien(origine, r, e);
    const bool regleLettre =
        RecordGet<double>(e, CGEcheance::kMontantRegle) != 0 && RecordGet<int32_t>(e, CGEcheance::kNumLettrage) == lettrage;
    if ((regleLettre && lien) || (!regleLettre && lien && premierNumero != 0 && premierePosition != 0)) {
      RecordPut<EDate>(r, kDateEcheance, RecordGet<EDate>(e, CGEcheance::kDateEcheance));
      std::memcpy(m_cacheDeviseEcheance, e + CGEcheance::kCodeDevisePiece, CGEcheance::kTailleCodeDevise);
      m_posLien = liens.GetCurrent();
      return;
    }
  }
}

bool CPaiement::AffecterEcheance(CGEcheance& echeances, bool reprendrePiece, bool sansLien) {
  uint8_t* r = Record();
  auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
  RecordPut<int32_t>(e, CGEcheance::kNumLettrage, 1);
  RecordPut<double>(e, CGEcheance::kMontantRegle, RecordGet<double>(r, kMontant));
  double regleDevise = RecordGet<double>(r, kMontantDevise);
  if (std::strncmp(reinterpret_cast<const char*>(r + kCodeDevise),
                   reinterpret_cast<const char*>(e + CGEcheance::kCodeDeviseEcheance), kTailleCodeDevise) != 0) {
    if (!m_devises) m_devises = std::make_unique<CDevises>();
    EDate aujourdhui;
    aujourdhui.Today();
    const double facteur = m_devises->GetTauxConversion(
        Texte(r, kCodeDevise, kTailleCodeDevise).GetString(),
        Texte(e, CGEcheance::kCodeDeviseEcheance, CGEcheance::kTailleCodeDevise).GetString(), aujourdhui, false);
    const double montantDevise = regleDevise;
    MultiplyRounded(montantDevise, regleDevise, facteur, Decimales());
  }
  RecordPut<double>(e, CGEcheance::kMontantRegleDevise, regleDevise);
  if (reprendrePiece) {
    r[kTypePiece] = e[CGEcheance::kTypePiece];
    std::memcpy(r + kPrefixePiece, e + CGEcheance::kPrefixePiece, 8);
  }
  // The due date and its link go together.
  if (!echeances.StartTransaction()) return false;
  if (!m_liensAffectation) m_liensAffectation = std::make_unique<CEchLink>();
  CEchLink& liens = *m_liensAffectation;
  long posLien = -1;
  if (echeances.Update(echeances.GetCurrent()) >= 0)
    posLien =
        !sansLien && liens.IsLien(r[kOrigine], r, e) ? liens.GetCurrent() : liens.CreerLien(r[kOrigine], r, e, false);
  if (posLien < 0) {
    echeances.AbortTransaction();
    return false;
  }
  if (!echeances.CloseTransaction()) return false;
  RecordPut<int32_t>(r, kNumLettrage, 1);
  NoterEcheanceAffectee(liens, static_cast<const uint8_t*>(echeances.GetBuffer()), posLien, sansLien);
  return true;
}

void CPaiement::IdentiteAffectation(const uint8_t* p, uint8_t* identite) {
  identite[0] = p[kOrigine];
  std::memcpy(identite + 1, p + kCodeTiers, kTailleCodeTiers);
  std::memcpy(identite + 1 + kTailleCodeTiers, p + kNumPaiement, 4);
  std::memcpy(identite + 5 + kTailleCodeTiers, p + kPosPaiement, 8);
  identite[13 + kTailleCodeTiers] = p[kTypePiece];
  std::memcpy(identite + 14 + kTailleCodeTiers, p + kPrefixePiece, 4);
  std::memcpy(identite + 18 + kTailleCodeTiers, p + kNumeroPiece, 4);
  std::memcpy(identite + 22 + kTailleCodeTiers, p + kNumLettrage, 4);
}

void CPaiement::NoterEcheanceAffectee(CEchLink& liens, const uint8_t* e, long posLien, bool seulLien) {
  m_affectee.valide = false;
  const uint8_t* r = Record();
  const uint8_t origine = r[kOrigine];
  // What RechercherEcheance accepts at once: settled under this matching
  // number, in the range it walks, of the payment's own party.
  if (RecordGet<double>(e, CGEcheance::kMontantRegle) == 0 ||
      RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != RecordGet<int32_t>(r, kNumLettrage) ||
      std::memcmp(e + CGEcheance::kCodeTiers, r + kCodeTiers, kTailleCodeTiers) != 0)
    return;
  if (r[kPrefixePiece] != 0 || RecordGet<int32_t>(r, kNumeroPiece) != 0) {
    const uint8_t type = origine == origineVente ? TypePiece::kFacture : TypePiece::kFactureFournisseur;
    if (e[CGEcheance::kTypePiece] != type || std::memcmp(e + CGEcheance::kPrefixePiece, r + kPrefixePiece, 8) != 0)
      return;
  } else if (e[CGEcheance::kOrigine] != origine) {
    return;
  }
  // The payment's only link is this one: no other due date can match.
  if (!seulLien && (liens.GetFirstLienPaiement(r) != posLien || liens.GetNext() >= 0)) return;
  m_affectee.valide = true;
  IdentiteAffectation(r, m_affectee.identite);
  m_affectee.date = RecordGet<EDate>(e, CGEcheance::kDateEcheance);
  std::memcpy(m_affectee.devise, e + CGEcheance::kCodeDevisePiece, CGEcheance::kTailleCodeDevise);
  m_affectee.posLien = posLien;
}

bool CPaiement::ReprendreEcheanceAffectee() {
  if (!m_affectee.valide) return false;
  m_affectee.valide = false;
  uint8_t identite[kTailleIdentiteAffectation];
  IdentiteAffectation(Record(), identite);
  if (std::memcmp(identite, m_affectee.identite, sizeof identite) != 0) return false;
  uint8_t* r = Record();
  RecordPut<EDate>(r, kDateEcheance, m_affectee.date);
  EffacerCacheEcheance();
  std::memcpy(m_cacheDeviseEcheance, m_affectee.devise, CGEcheance::kTailleCodeDevise);
  m_posLien = m_affectee.posLien;
  return true;
}

long CPaiement::Renumeroter(long ancienne, bool majAcompte) {
  std::vector<uint8_t> copie(Record(), Record() + kTailleRecord);
  InitNumeroPaiement(false);
  const int32_t numero = RecordGet<int32_t>(Record(), kNumPaiement);
  std::memcpy(Record(), copie.data(), kTailleRecord);
  RecordPut<int32_t>(Record(), kNumPaiement, numero);
  RecordPut<double>(Record(), kPosPaiement, DBL_MAX);
  RecordPut<int32_t>(Record(), kIdPaiement, 0);
  if (!StartTransaction()) return -1;
  const long nouvelle = InsererPaiement(majAcompte);
  bool ok = nouvelle >= 0;
  if (ok) {
    const bool sansCascade = m_sansCascade;
    m_sansCascade = true;
    ok = GDataTable::DeleteOne(ancienne);
    m_sansCascade = sansCascade;
  }
  if (!ok || RePos(nouvelle) < 0) {
    AbortTransaction();
    std::memcpy(Record(), copie.data(), kTailleRecord);
    return -1;
  }
  const int32_t id = RecordGet<int32_t>(Record(), kIdPaiement);
  std::vector<uint8_t> nouveau(Record(), Record() + kTailleRecord);
  if (!CloseTransaction()) return -1;
  std::memcpy(Record(), nouveau.data(), kTailleRecord);
  RecordPut<int32_t>(Record(), kIdPaiement, id);
  return nouvelle;
}

bool CPaiement::MajFactureAcompte() {
  if (m_sansCascade || !AvecFactureAcompte()) return true;
  const uint8_t* r = Record();
  CPiece pieces;
  const long pos = pieces.GetPiece(TypePiece::kFactureAcompte, Texte(r, kPrefixeAcompte, kTaillePrefixe).GetString(),
                                   RecordGet<int32_t>(r, kNumeroAcompte));
  if (pos < 0) return true;  // nothing to tell
  return EcrireChampPiece<int32_t>(pieces, pos, CPiece::kIdPaiementAcompte, RecordGet<int32_t>(r, kIdPaiement));
}

bool CPaiement::MajFacturesAcompte(CPiece& pieces) {
  const auto* entete = static_cast<const uint8_t*>(pieces.GetBuffer());
  uint8_t cle[kTailleCleDocument] = {TypePiece::GetOrigineReglement(entete[CPiece::kTypePiece])};
  std::memcpy(cle + 1, entete, CPiece::kTailleIdentite);
  SetKeyRange(kCleDocument, cle, sizeof cle, nullptr, 0);
  bool ok = true;
  for (long pos = GetFirst(kCleDocument); pos >= 0; pos = GetNext()) ok = MajFactureAcompte() && ok;
  return ok;
}

bool CPaiement::ExisteAcompteBloque() {
  if (m_sansCascade) return false;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext())
    if (AvecFactureAcompte() && Record()[kRemisEnBanque]) return true;
  return false;
}

void CPaiement::ListerFacturesAcompte(std::vector<std::vector<uint8_t>>& liste) {
  for (long pos = GetFirst(); pos >= 0; pos = GetNext())
    if (AvecFactureAcompte()) liste.emplace_back(Record() + kPrefixeAcompte, Record() + kPrefixeAcompte + 8);
}

long CPaiement::RechercherPaiementTicket(double montant, const char* codeTiers, uint8_t flag) {
  const uint8_t cle[4] = {TypePiece::kTicketCaisse, 0, 0, flag};
  SetKeyRange(kCleTicket, cle, sizeof cle, nullptr, 0);
  const Chaine tiers(codeTiers);
  for (long pos = GetFirst(kCleTicket); pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    if (Texte(r, kCodeTiers, kTailleCodeTiers).CompareNoCase(tiers) == 0 && RecordGet<double>(r, kMontant) == montant)
      return pos;
  }
  return -1;
}

long CPaiement::ChercherChequeARestituer(double montant, const char* codeClient, const Chaine& devise, bool silencieux,
                                         uint8_t restitue, QWidget* parent) {
  const long pos = RechercherPaiementTicket(montant, codeClient, restitue);
  if (pos < 0 || silencieux) return pos;
  const uint8_t* r = Record();
  Chaine modele, question;
  modele.LoadString(kMsgRestituerCheque);
  const Chaine prefixe = Texte(r, kPrefixePiece, kTaillePrefixe);
  question.Format(modele.GetString(), EAppServices::CurrentDecimals().amounts, RecordGet<double>(r, kMontant),
                  devise.GetString(), Texte(r, kCodeTiers, kTailleCodeTiers).GetString(), prefixe.GetString(),
                  static_cast<int>(RecordGet<int32_t>(r, kNumeroPiece)),
                  RecordGet<EDate>(r, kDatePaiement).DateToString().GetString());
  // The parent takes no input while the question is open.
  const bool actif = parent && parent->isEnabled();
  if (actif) parent->setEnabled(false);
  const int reponse = EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                    Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdYes);
  if (actif) parent->setEnabled(true);
  return reponse == EAppServices::kIdYes ? pos : -1;
}

bool CPaiement::UtiliseModeRegl(const Chaine& code) {
  CPaiement paiements;
  paiements.SetReadLinks(false);
  for (uint8_t origine : {origineVente, origineAchat}) {
    uint8_t cle[kTailleCleModeRegl] = {origine};
    code.CopyToBuffer(reinterpret_cast<char*>(cle + 1), kTailleCodeModeRegl);
    paiements.SetKeyRange(kCleModeRegl, cle, sizeof cle, nullptr, 0);
    if (paiements.GetFirst(kCleModeRegl) >= 0) return true;
  }
  return false;
}

CPaiementID::CPaiementID() : GDataTable(kTableId) {}

void CPaiementID::Identite(const uint8_t* p, uint8_t (&identite)[kTailleIdentite]) {
  identite[0] = p[CPaiement::kTypePiece];
  std::memcpy(identite + 1, p + CPaiement::kPrefixePiece, 4);
  std::memcpy(identite + 5, p + CPaiement::kNumeroPiece, 4);
  std::memcpy(identite + 9, p + CPaiement::kNumPaiement, 4);
  std::memcpy(identite + 13, p + CPaiement::kPosPaiement, 8);
  std::memcpy(identite + 21, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
}

long CPaiementID::Rechercher(const uint8_t* paiement) {
  uint8_t identite[kTailleIdentite];
  Identite(paiement, identite);
  return GetEqual(kCleIdentite, identite, kTailleIdentite);
}

bool CPaiementID::Enregistrer(const uint8_t* paiement) {
  if (Rechercher(paiement) >= 0) return true;
  InitBuffer();
  uint8_t identite[kTailleIdentite];
  Identite(paiement, identite);
  std::memcpy(static_cast<uint8_t*>(GetBuffer()) + kIdentite, identite, kTailleIdentite);
  return Insert() >= 0;
}

long CPaiementID::Supprimer(const uint8_t* paiement) {
  const long pos = Rechercher(paiement);
  if (pos < 0 || Lock(pos, true) < 0) return -1;
  return DeleteOne(pos) ? 1 : -1;
}

TRALON_TABLE_CLASS(CPaiement);
