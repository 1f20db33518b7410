#include "register/till/XZCaisse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "base/ETimeZone.h"
#include "base/StringText.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/IDCaisse.h"
#include "dict/Ligne.h"
#include "dict/Localisation.h"
#include "dict/ModeRegl.h"
#include "dict/MvtCaisse.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "dict/TypeMvtCaisse.h"
#include "dict/Ventilation.h"
#include "framework/wistral/EWistral.h"
#include "register/till/CleOctets.h"

namespace {

namespace VXZCaisse = dict::Ventilation;
namespace X = dict::XZCaisse;

constexpr uint8_t kTicketXZCaisse = TypePiece::kTicketCaisse;
constexpr uint8_t kLigneArticle = 1, kLigneCommentaire = 2, kLigneAbonnement = 5;
constexpr uint8_t kNatureChequeXZCaisse = 0, kNatureCarteXZCaisse = 3, kNatureEspecesXZCaisse = 4, kNatureBonAchat = 15,
                  kNatureAvoirXZCaisse = 16, kNatureMvtCaisse = 17;
constexpr uint8_t kOrigineCaisse = 1;
constexpr int16_t kFamille = 0, kVendeur = 1, kLocalisation = 2, kModeReglement = 3, kReglementUlterieur = 4,
                  kTauxTVA = 5;
constexpr unsigned kVentesNonReglees = 7184, kRenduMonnaie = 6649, kChequesRestitues = 7348,
                   kBonsAchat = 4985, kAvoir = 5243, kEcartCloture = 6732, kMontantInitialXZCaisse = 6555,
                   kRemiseCartes = 4521, kClotureEchouee = 64874;
// The kinds of the declaration, with the labels of their difference types.
constexpr unsigned kLibellesEcarts[MontantsCaisse::kNombre] = {5208, 5206, 5207, 4195, 7130};

// Payment fields the Part names by role and the dictionary lays out.
constexpr int kPaiementHorodatage = dict::Paiement::Horodatage.offset;
constexpr int kPaiementDateRemise = dict::Paiement::DateRemise.offset;
constexpr int kPaiementEnRemise = dict::Paiement::TickDialogValidation.offset;  // the Z's remittance mark
constexpr int kPaiementCaisseRemise = dict::Paiement::Code.offset;             // 4 characters
constexpr int kPaiementNonCompte = dict::Paiement::Remboursement.offset;
constexpr int kPaiementTauxTVA = dict::Paiement::TauxTVAAcompte.offset;
constexpr int kPaiementDevise = dict::Paiement::CodeDevise.offset;
constexpr int kPaiementDevisePiece = dict::Paiement::CodeDevisePiece.offset;
constexpr int kPaiementLibelle = dict::Paiement::Libelle2.offset;
constexpr int kCleDocumentPaiements = dict::Paiement::Key13.number;  // type, prefix, number
constexpr int kCleClotures = dict::Paiement::Key14.number;           // origin, register, closing, date

int DecimalesMontantXZCaisse() { return EAppServices::CurrentDecimals().amounts; }

double ArrondiXZCaisse(double valeur) {
  RoundToDecimals(valeur, DecimalesMontantXZCaisse());
  return valeur;
}

Chaine LireTexte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

void EcrireTexte(uint8_t* r, int offset, int taille, const Chaine& texte) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, texte.GetString(), std::min(texte.GetLength(), taille - 1));
}

uint8_t* Octets(GDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

void CodeCaisse(const Chaine& numero, char (&code)[4]) { STotauxCaisse::CodeCaisse(numero, code); }

// The local wall-clock date of a moment.
sDate DateLocale(const ETimeStamp& t) {
  if (t.IsNull()) return sDate();
  return (t + ETimeZone::GetLocal().GetLocalOffset(t)).GetDate();
}

// The moment the local clock shows as `date` at that time of day.
ETimeStamp MomentLocalXZCaisse(const sDate& date, int heure, int minute, int seconde, int centiemes) {
  const ETimeStamp mur(date.year, date.month, date.day, heure, minute, seconde, centiemes * 10);
  return mur + ETimeZone::GetLocal().GetUtcBias(mur);
}

ETimeStamp Maintenant() {
  ETimeStamp t;
  t.SetCurrent(1);
  return t;
}

// ---- breakdown rows --------------------------------------------------------

struct Ligne {
  int32_t lignes = 0;
  double netHT = 0, brutHT = 0, brutTTC = 0, remiseHT = 0, remiseTTC = 0, base = 0, netTTC = 0;
  int32_t reglements = 0;
};

bool LibelleFixe(const Chaine& libelle) {
  for (unsigned id : {kVentesNonReglees, kRenduMonnaie, kChequesRestitues, kBonsAchat, kAvoir})
    if (libelle == Texte(id)) return true;
  return false;
}

// The breakdown's work on its rows: found by kind and code (leaving out
// the rows of a fixed label, which share codes with the payment modes) or
// by kind and label, created when missing, then added to.
class Ventilation {
 public:
  explicit Ventilation(CVentilation& table) : m_table(table) {}

  long ParCode(int16_t genre, const Chaine& code, const Chaine& libelle) {
    uint8_t cle[VXZCaisse::Key0.length] = {};
    std::memcpy(cle, &genre, 2);
    std::memcpy(cle + 2, code.GetString(), std::min(code.GetLength(), VXZCaisse::Code.width - 1));
    m_table.SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
    for (long pos = m_table.GetFirst(0); pos >= 0; pos = m_table.GetNext())
      if (genre != kModeReglement || !LibelleFixe(Libelle())) return pos;
    return Creer(genre, code, libelle);
  }
  long ParLibelle(int16_t genre, const Chaine& libelle, const Chaine& code) {
    m_table.SetKeyRange(1, &genre, 2, &genre, 2);
    for (long pos = m_table.GetFirst(1); pos >= 0; pos = m_table.GetNext())
      if (Libelle() == libelle) return pos;
    return Creer(genre, code, libelle);
  }
  // Adds `ajout` into the row at `pos`; the tax follows the net amounts.
  void Ajouter(long pos, const Ligne& ajout) {
    if (pos < 0 || m_table.RePos(pos) < 0) return;
    uint8_t* r = Octets(m_table);
    auto plus = [r](int offset, double v) { RecordPut<double>(r, offset, RecordGet<double>(r, offset) + v); };
    RecordPut<int32_t>(r, VXZCaisse::NumeroLignes.offset, RecordGet<int32_t>(r, VXZCaisse::NumeroLignes.offset) + ajout.lignes);
    RecordPut<int32_t>(r, VXZCaisse::NumeroRegls.offset, RecordGet<int32_t>(r, VXZCaisse::NumeroRegls.offset) + ajout.reglements);
    plus(VXZCaisse::TaxeHTMontantNet.offset, ajout.netHT);
    plus(VXZCaisse::TaxeHTMontantBrut.offset, ajout.brutHT);
    plus(VXZCaisse::TaxeTTCMontantBrut.offset, ajout.brutTTC);
    plus(VXZCaisse::TaxeHTRemise.offset, ajout.remiseHT);
    plus(VXZCaisse::TaxeTTCRemise.offset, ajout.remiseTTC);
    plus(VXZCaisse::BasePart.offset, ajout.base);
    plus(VXZCaisse::TaxeTTCMontantNet.offset, ajout.netTTC);
    RecordPut<double>(r, VXZCaisse::Taxe.offset,
                      RecordGet<double>(r, VXZCaisse::TaxeTTCMontantNet.offset) - RecordGet<double>(r, VXZCaisse::TaxeHTMontantNet.offset));
    m_table.Update(pos);
  }

 private:
  Chaine Libelle() { return LireTexte(Octets(m_table), VXZCaisse::Libelle.offset, VXZCaisse::Libelle.width); }
  long Creer(int16_t genre, const Chaine& code, const Chaine& libelle) {
    m_table.InitBuffer();
    uint8_t* r = Octets(m_table);
    RecordPut<int16_t>(r, VXZCaisse::Type.offset, genre);
    EcrireTexte(r, VXZCaisse::Code.offset, VXZCaisse::Code.width, code);
    EcrireTexte(r, VXZCaisse::Libelle.offset, VXZCaisse::Libelle.width, libelle);
    return m_table.Insert();
  }

  CVentilation& m_table;
};

Chaine LibelleModeRegl(const Chaine& code) {
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  std::memcpy(cle, code.GetString(), std::min(code.GetLength(), CModeRegl::kTailleCode - 1));
  if (modes.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return LireTexte(Octets(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
}

// A label read from the table `T` whose key 0 is the code.
template <class T>
Chaine LibelleParCode(T& table, const Chaine& code, int tailleCode, int offset, int taille) {
  if (code.IsEmpty()) return Chaine();
  std::vector<char> cle(tailleCode, 0);
  std::memcpy(cle.data(), code.GetString(), std::min(code.GetLength(), tailleCode - 1));
  if (table.GetEqual(0, cle.data(), tailleCode) < 0) return Chaine();
  return LireTexte(Octets(table), offset, taille);
}

Chaine CodeMode(const uint8_t* p) { return LireTexte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl); }

// The amount of a payment without its tax, at its VAT rate.
double MontantHT(const uint8_t* p) {
  const double montant = RecordGet<double>(p, CPaiement::kMontant);
  const double taux = RecordGet<double>(p, kPaiementTauxTVA);
  return taux == 0 ? montant : ArrondiXZCaisse(montant / (1 + taux / 100));
}

// A payment that settles, after its closing, a ticket of register `code`:
// through a link to a document of that register, or as a payment of a
// ticket of that register already closed (a payment dated after the day
// its ticket was closed on stays in the open period).
bool ReglementUlterieur(const uint8_t* p, const char (&code)[4]) {
  CEchLink liens;
  uint8_t octets[CEchLink::kTailleClePaiement] = {};
  octets[0] = p[CPaiement::kOrigine];
  std::memcpy(octets + 1, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
  std::memcpy(octets + 12, p + CPaiement::kNumPaiement, 4);
  std::memcpy(octets + 16, p + CPaiement::kPosPaiement, 8);
  liens.SetKeyRange(CEchLink::kCleLien, octets, sizeof octets, octets, sizeof octets);
  if (liens.GetFirst(CEchLink::kCleLien) >= 0)
    return std::memcmp(Octets(liens) + CEchLink::kPrefixePiece, code, 4) == 0;
  if (p[CPaiement::kTypePiece] != kTicketXZCaisse || std::memcmp(p + CPaiement::kPrefixePiece, code, 4) != 0 ||
      RecordGet<int32_t>(p, CPaiement::kNumeroPiece) == 0)
    return false;
  GDataTable pieces(CPiece::kTableId);
  CleOctets identite;
  identite.Ajouter(kTicketXZCaisse).Ajouter(code).Ajouter(RecordGet<int32_t>(p, CPaiement::kNumeroPiece));
  return pieces.GetEqual(0, identite.Octets(), identite.Taille()) >= 0 &&
         Octets(pieces)[dict::Piece::ClosTicket.offset] == 1;
}

// Sets the key range of register `code`'s payments on key 14 whose closing
// moment is `cloture` (null: open) and, for the open ones, dated up to
// `dateMax`.
void PlageClotures(GDataTable& paiements, const char (&code)[4], const ETimeStamp& cloture, const sDate& dateMax) {
  CleOctets min, max;
  min.Ajouter(kOrigineCaisse).Ajouter(code).Ajouter(cloture);
  max.Ajouter(kOrigineCaisse).Ajouter(code).Ajouter(cloture);
  if (cloture.IsNull()) {
    min.Ajouter(sDate());
    max.Ajouter(dateMax);
  }
  paiements.SetKeyRange(kCleClotures, min.Octets(), min.Taille(), max.Octets(), max.Taille());
}

// The ticket's payments: key 13 on its identity.
void PlagePaiementsTicket(GDataTable& paiements, const uint8_t* ticket) {
  paiements.SetKeyRange(kCleDocumentPaiements, ticket + CPiece::kTypePiece, CPiece::kTailleIdentite,
                        ticket + CPiece::kTypePiece, CPiece::kTailleIdentite);
}

bool CompareSansCasse(const Chaine& a, const Chaine& b) {
  return std::lexicographical_compare(a.GetString(), a.GetString() + a.GetLength(), b.GetString(),
                                      b.GetString() + b.GetLength(), [](char x, char y) {
                                        return std::tolower(static_cast<unsigned char>(x)) <
                                               std::tolower(static_cast<unsigned char>(y));
                                      });
}

int32_t IdTypeMouvement(uint8_t genre, const Chaine* libelle) {
  CTypeMvtCaisse types;
  types.SetReadLinks(false);
  types.SetKeyRange(CTypeMvtCaisse::kCleGenre, &genre, 1, &genre, 1);
  for (long pos = types.GetFirst(CTypeMvtCaisse::kCleGenre); pos >= 0; pos = types.GetNext()) {
    const uint8_t* t = Octets(types);
    if (!libelle || LireTexte(t, CTypeMvtCaisse::kLibelle, CTypeMvtCaisse::kTailleLibelle) == *libelle)
      return RecordGet<int32_t>(t, CTypeMvtCaisse::kIdType);
  }
  return 0;
}

bool TypeAvecPaiement(int32_t idType) {
  CTypeMvtCaisse types;
  types.SetReadLinks(false);
  return types.GetEqual(0, &idType, 4) >= 0 && Octets(types)[dict::TypeMvtCaisse::Paiement.offset] != 0;
}

}  // namespace

// ---- MontantsCaisse, SXZCaisse ---------------------------------------------

double& MontantsCaisse::operator[](int i) {
  switch (i) {
    case 0: return Especes;
    case 1: return Cheques;
    case 2: return Cartes;
    case 3: return TitresRestaurant;
    default: return ChequesVacances;
  }
}

void SXZCaisse::Effacer() { std::memset(Octets, 0, sizeof Octets); }
double SXZCaisse::Double(int offset) const { return RecordGet<double>(Octets, offset); }
void SXZCaisse::SetDouble(int offset, double valeur) { RecordPut<double>(Octets, offset, valeur); }
int32_t SXZCaisse::Entier(int offset) const { return RecordGet<int32_t>(Octets, offset); }
void SXZCaisse::SetEntier(int offset, int32_t valeur) { RecordPut<int32_t>(Octets, offset, valeur); }
ETimeStamp SXZCaisse::Horodatage() const { return RecordGet<ETimeStamp>(Octets, X::Horodatage.offset); }
void SXZCaisse::SetHorodatage(const ETimeStamp& m) { RecordPut<ETimeStamp>(Octets, X::Horodatage.offset, m); }
Chaine SXZCaisse::CodeUtilisateur() const {
  return LireTexte(Octets, X::CodeUtilisateur.offset, X::CodeUtilisateur.width);
}
void SXZCaisse::SetCodeUtilisateur(const Chaine& code) {
  EcrireTexte(Octets, X::CodeUtilisateur.offset, X::CodeUtilisateur.width, code);
}
uint16_t SXZCaisse::IDCaisse() const { return RecordGet<uint16_t>(Octets, X::IDCaisse.offset); }
void SXZCaisse::SetIDCaisse(uint16_t id) { RecordPut<uint16_t>(Octets, X::IDCaisse.offset, id); }
int32_t SXZCaisse::NbTicketsVente() const { return Entier(X::NbTicketsVente.offset); }
uint16_t SXZCaisse::NbTicketsSansVente() const { return RecordGet<uint16_t>(Octets, X::NbTicketsSansVente.offset); }
double SXZCaisse::QuantiteArticles() const { return Double(X::QuantiteArticles.offset); }
double SXZCaisse::PanierMoyenTTC() const { return Double(X::PanierMoyenTTC.offset); }
double SXZCaisse::QuantiteMoyenne() const { return Double(X::QuantiteMoyenne.offset); }
double SXZCaisse::Ecart(int i) const { return Double(X::Ecarts.offset + 8 * i); }
void SXZCaisse::SetEcart(int i, double m) { SetDouble(X::Ecarts.offset + 8 * i, m); }
double SXZCaisse::TotalCalcule(int i) const { return Double(X::TotauxCalcules.offset + 8 * i); }
void SXZCaisse::SetTotalCalcule(int i, double m) { SetDouble(X::TotauxCalcules.offset + 8 * i, m); }
double SXZCaisse::MontantDeclare(int i) const { return Double(X::MontantsDeclares.offset + 8 * i); }
void SXZCaisse::SetMontantDeclare(int i, double m) { SetDouble(X::MontantsDeclares.offset + 8 * i, m); }
int32_t SXZCaisse::NbLignesAbonnement() const { return Entier(X::NbLignesAbonnement.offset); }
int32_t SXZCaisse::NbUtilisationsAbonnement() const { return Entier(X::NbUtilisationsAbonnement.offset); }

// ---- the computation -------------------------------------------------------

CCalculXZCaisse::CCalculXZCaisse(const OptionsXZ& options) : m_options(options) {
  if (m_options.Reimpression) m_options.Cloture = m_options.Declaration = m_options.Centraliser = false;
  m_maintenant = m_options.Maintenant.IsNull() ? Maintenant() : m_options.Maintenant;
  if (m_options.Centraliser) {
    CIDCaisse caisses;
    const int cle = dict::IDCaisse::Key3.number;
    const uint8_t actif = 1;
    caisses.SetKeyRange(cle, &actif, 1, &actif, 1);
    for (long pos = caisses.GetFirst(cle); pos >= 0; pos = caisses.GetNext())
      m_caisses.push_back(LireTexte(Octets(caisses), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize));
  } else {
    char code[4];
    CodeCaisse(Chaine(), code);
    m_caisses.push_back(Chaine(code, 4, true));
  }
  if (m_options.Reimpression) {
    m_cloture = m_options.HorodatageReimprime;
  } else if (DateLocale(m_maintenant) == m_options.Date.GetSDate()) {
    m_cloture = m_maintenant;
  } else {
    m_cloture = MomentLocalXZCaisse(m_options.Date, 23, 59, 59, 99);
  }
}

void CCalculXZCaisse::Calculer(SXZCaisse& xz, CVentilation& ventilation, QWidget* parent) {
  m_tickets.clear();
  m_totaux.clear();
  m_denominateurVentes = m_denominateurReglements = 0;

  // The report's moment: the end of the chosen day, or now when earlier.
  ETimeStamp moment = m_options.Reimpression ? m_options.HorodatageReimprime
                                             : std::min(MomentLocalXZCaisse(m_options.Date, 23, 59, 59, 0), m_maintenant);
  xz.SetHorodatage(moment);
  xz.SetCodeUtilisateur(EWistral::GetCurrentUserCode());
  uint16_t id = 0;
  if (!m_options.Centraliser) {
    CIDCaisse caisses;
    char code[CIDCaisse::kNumCaisseSize] = {};
    std::memcpy(code, m_caisses.front().GetString(),
                std::min<int>(m_caisses.front().GetLength(), CIDCaisse::kNumCaisseSize - 1));
    if (caisses.GetEqual(dict::IDCaisse::Key4.number, code, sizeof code) >= 0)
      id = RecordGet<uint16_t>(Octets(caisses), CIDCaisse::kIDCaisse);
  }
  xz.SetIDCaisse(id);

  for (const Chaine& caisse : m_caisses) CalculerTickets(caisse, xz, ventilation);
  for (const Chaine& caisse : m_caisses) CalculerReglementsUlterieurs(caisse, ventilation);

  // Averages, then shares.
  const int32_t ventes = xz.NbTicketsVente();
  if (ventes != 0) {
    xz.SetDouble(X::QuantiteMoyenne.offset, xz.QuantiteArticles() / ventes);
    xz.SetDouble(X::PanierMoyenTTC.offset, xz.PanierMoyenTTC() / ventes);
  }
  if (m_denominateurVentes != 0 || m_denominateurReglements != 0) {
    ventilation.SetKeyRange(0, nullptr, 0, nullptr, 0);
    std::vector<long> positions;
    for (long pos = ventilation.GetFirst(0); pos >= 0; pos = ventilation.GetNext()) positions.push_back(pos);
    for (long pos : positions) {
      if (ventilation.RePos(pos) < 0) continue;
      uint8_t* r = Octets(ventilation);
      const int16_t genre = RecordGet<int16_t>(r, VXZCaisse::Type.offset);
      const double denominateur =
          genre == kModeReglement || genre == kReglementUlterieur ? m_denominateurReglements : m_denominateurVentes;
      if (denominateur == 0) continue;
      RecordPut<double>(r, VXZCaisse::PartPourc.offset, RecordGet<double>(r, VXZCaisse::BasePart.offset) / denominateur * 100);
      ventilation.Update(pos);
    }
  }

  // The computed totals of each register up to the closing; the credits
  // are the dossier's, counted once.
  double sommes[6] = {};
  for (const Chaine& caisse : m_caisses) {
    STotauxCaisse totaux;
    totaux.Calculer(m_cloture, caisse);
    if (m_totaux.empty()) {
      totaux.CalculerCredits(parent);
    } else {
      totaux.Credits = m_totaux.front().Credits;
    }
    const double valeurs[6] = {totaux.Especes, totaux.Cheques, totaux.Cartes, totaux.TitresRestaurant,
                               totaux.ChequesVacances, totaux.Avoirs};
    for (int i = 0; i < 6; ++i) sommes[i] += valeurs[i];
    m_totaux.push_back(totaux);
  }
  for (int i = 0; i < 6; ++i) xz.SetTotalCalcule(i, sommes[i]);
  xz.SetTotalCalcule(6, m_totaux.empty() ? 0 : m_totaux.front().Credits);
}

void CCalculXZCaisse::CalculerTickets(const Chaine& caisse, SXZCaisse& xz, CVentilation& table) {
  char code[4];
  CodeCaisse(caisse, code);
  Ventilation ventilation(table);
  const sDate dateMax = m_options.Reimpression ? DateLocale(m_options.HorodatageReimprime) : m_options.Date.GetSDate();

  GDataTable pieces(CPiece::kTableId);
  if (m_options.Reimpression) {
    CleOctets cle;
    cle.Ajouter(kTicketXZCaisse).Ajouter(code).Ajouter(uint8_t{1}).Ajouter(m_options.HorodatageReimprime);
    pieces.SetKeyRange(dict::Piece::Key15.number, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
  } else {
    CleOctets min, max;
    min.Ajouter(kTicketXZCaisse).Ajouter(code).Ajouter(uint8_t{0}).Ajouter(sDate());
    max.Ajouter(kTicketXZCaisse).Ajouter(code).Ajouter(uint8_t{0}).Ajouter(m_options.Date.GetSDate());
    pieces.SetKeyRange(dict::Piece::Key11.number, min.Octets(), min.Taille(), max.Octets(), max.Taille());
  }
  const int clePieces = m_options.Reimpression ? dict::Piece::Key15.number : dict::Piece::Key11.number;

  GDataTable lignes(CLigne::kTableId);
  GDataTable paiements(CPaiement::kTableId);
  GDataTable articles(CArticle::kTableId);
  CFamille familles;
  familles.SetReadLinks(false);
  CLocalisation localisations;
  localisations.SetReadLinks(false);
  CRepresentant vendeurs;
  vendeurs.SetReadLinks(false);
  std::vector<long>& gardes = m_tickets[Chaine(code, 4, true)];
  const int decimales = DecimalesMontantXZCaisse();
  double panier = xz.PanierMoyenTTC(), quantite = xz.QuantiteArticles();
  int32_t avecVente = xz.NbTicketsVente(), abonnements = xz.NbLignesAbonnement(),
          utilisations = xz.NbUtilisationsAbonnement();
  uint16_t sansVente = xz.NbTicketsSansVente();

  for (long pos = pieces.GetFirst(clePieces); pos >= 0; pos = pieces.GetNext()) {
    std::vector<uint8_t> ticket(Octets(pieces), Octets(pieces) + CPiece::kTailleRecord);
    const uint8_t* t = ticket.data();
    gardes.push_back(pos);
    m_denominateurReglements += RecordGet<double>(t, CPiece::kTotalHTNet);
    const bool sansDEEE = t[CPiece::kExclureDEEE] == 1, sansEcoMobilier = t[CPiece::kExclureEcoMobilier] == 1;
    const Chaine vendeur = LireTexte(t, CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
    bool vente = false;

    lignes.SetKeyRange(CLigne::kCleLigne, t + CPiece::kTypePiece, CPiece::kTailleIdentite, t + CPiece::kTypePiece,
                       CPiece::kTailleIdentite);
    for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
      const uint8_t* r = Octets(lignes);
      const uint8_t genre = r[CLigne::kTypeLigne];
      if (genre == kLigneCommentaire) {
        if (RecordGet<int32_t>(r, CLigne::kNumAbonnement) != 0) ++utilisations;
        continue;
      }
      if (genre != kLigneArticle && genre != kLigneAbonnement) continue;
      Ligne ajout;
      ajout.lignes = 1;
      ajout.netHT = RecordGet<double>(r, CLigne::kMontantHTNet);
      ajout.brutHT = RecordGet<double>(r, CLigne::kMontantBrutHT);
      ajout.brutTTC = RecordGet<double>(r, CLigne::kMontantBrutTTC);
      ajout.remiseHT = RecordGet<double>(r, dict::Ligne::RemiseHT.offset);
      ajout.remiseTTC = RecordGet<double>(r, dict::Ligne::RemiseTTC.offset);
      ajout.base = ajout.netHT;
      ajout.netTTC = RecordGet<double>(r, CLigne::kMontantTTCNet);
      if (!sansDEEE) ajout.netTTC += RecordGet<double>(r, dict::Ligne::MontantDEEETotal.offset);
      if (!sansEcoMobilier) ajout.netTTC += RecordGet<double>(r, dict::Ligne::EcoMobilierTTCTotal.offset);
      m_denominateurVentes += ajout.netHT;
      panier += ajout.netTTC;
      vente = true;

      Chaine famille, localisation;
      if (genre == kLigneArticle) {
        char cle[dict::Article::CodeArt.width] = {};
        std::memcpy(cle, r + CLigne::kCodeArticle, std::min<int>(CLigne::kTailleCodeArticle, sizeof cle));
        cle[sizeof cle - 1] = 0;
        if (articles.GetEqual(0, cle, sizeof cle) >= 0) {
          famille = LireTexte(Octets(articles), CArticle::kCodeFam, dict::Article::CodeFam.width);
          localisation = LireTexte(Octets(articles), dict::Article::CodeClassement.offset,
                                   dict::Article::CodeClassement.width);
        }
        quantite += RecordGet<double>(r, CLigne::kQuantite);
      } else {
        ++abonnements;
      }
      const uint8_t codeTVA = r[CLigne::kCodeTVA];
      Chaine codeTaux, libelleTaux;
      codeTaux.Format("%i", codeTVA);
      if (codeTVA < 10) libelleTaux.Format("%.*f", decimales, RecordGet<double>(t, CPiece::kTauxTVA + 8 * codeTVA));
      // Lines read and rows written through separate tables: the line's
      // values are copied first.
      ventilation.Ajouter(ventilation.ParCode(kFamille, famille,
                                              LibelleParCode(familles, famille, dict::Famille::Code.width,
                                                             CFamille::kLibelle, dict::Famille::Libelle.width)),
                          ajout);
      ventilation.Ajouter(
          ventilation.ParCode(kLocalisation, localisation,
                              LibelleParCode(localisations, localisation, CLocalisation::kCodeSize,
                                             dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width)),
          ajout);
      ventilation.Ajouter(ventilation.ParCode(kTauxTVA, codeTaux, libelleTaux), ajout);
      ventilation.Ajouter(ventilation.ParCode(kVendeur, vendeur,
                                              LibelleParCode(vendeurs, vendeur, dict::Representant::Code.width,
                                                             CRepresentant::kNom, dict::Representant::Nom.width)),
                          ajout);
    }

    // The payments up to the chosen day; what is left is unpaid.
    double du = RecordGet<double>(t, CPiece::kTotalTTCBrut) - RecordGet<double>(t, CPiece::kMontantRemiseTTC);
    Chaine dernierMode;
    PlagePaiementsTicket(paiements, t);
    for (long p = paiements.GetFirst(kCleDocumentPaiements); p >= 0; p = paiements.GetNext()) {
      const uint8_t* r = Octets(paiements);
      dernierMode = CodeMode(r);
      if (dateMax < RecordGet<sDate>(r, CPaiement::kDatePaiement)) continue;
      du -= RecordGet<double>(r, CPaiement::kMontant);
      std::vector<uint8_t> copie(r, r + CPaiement::kTailleRecord);
      CumulerReglementVentilation(copie.data(), table);
    }
    // Compared at the amounts' precision: payments that add up to the
    // ticket leave no rest of a rounding error.
    RoundToDecimals(du, decimales);
    if (du > 0) {
      Ligne ajout;
      ajout.reglements = 1;
      ajout.brutTTC = ajout.netTTC = du;
      ventilation.Ajouter(ventilation.ParLibelle(kModeReglement, Texte(kVentesNonReglees), Chaine()), ajout);
    }
    const double rendu = RecordGet<double>(t, CPiece::kRenduMonnaie);
    if (rendu != 0) {
      Ligne ajout;
      ajout.reglements = 1;
      ajout.brutTTC = -rendu;
      ventilation.Ajouter(ventilation.ParLibelle(kModeReglement, Texte(kRenduMonnaie), dernierMode), ajout);
    }
    if (vente) {
      ++avecVente;
    } else {
      ++sansVente;
    }
  }
  xz.SetDouble(X::PanierMoyenTTC.offset, panier);
  xz.SetDouble(X::QuantiteArticles.offset, quantite);
  xz.SetEntier(X::NbTicketsVente.offset, avecVente);
  RecordPut<uint16_t>(xz.Octets, X::NbTicketsSansVente.offset, sansVente);
  xz.SetEntier(X::NbLignesAbonnement.offset, abonnements);
  xz.SetEntier(X::NbUtilisationsAbonnement.offset, utilisations);
}

void CCalculXZCaisse::CumulerReglementVentilation(const uint8_t* p, CVentilation& table) {
  Ventilation ventilation(table);
  const uint8_t nature = p[CPaiement::kNature];
  const double montant = RecordGet<double>(p, CPaiement::kMontant);
  const Chaine mode = CodeMode(p);
  long pos;
  if (nature == kNatureChequeXZCaisse && montant < 0) {
    pos = ventilation.ParLibelle(kModeReglement, Texte(kChequesRestitues), Chaine());
  } else if (p[kPaiementNonCompte] != 0) {
    return;
  } else if (nature == kNatureBonAchat) {
    pos = ventilation.ParLibelle(kModeReglement, Texte(kBonsAchat), mode);
  } else if (nature == kNatureAvoirXZCaisse) {
    pos = ventilation.ParLibelle(kModeReglement, Texte(kAvoir), mode);
  } else {
    pos = ventilation.ParCode(kModeReglement, mode, LibelleModeRegl(mode));
  }
  Ligne ajout;
  ajout.reglements = 1;
  ajout.brutTTC = ajout.netTTC = montant;
  ventilation.Ajouter(pos, ajout);
}

void CCalculXZCaisse::CalculerReglementsUlterieurs(const Chaine& caisse, CVentilation& table) {
  char code[4];
  CodeCaisse(caisse, code);
  Ventilation ventilation(table);
  GDataTable paiements(CPaiement::kTableId);
  PlageClotures(paiements, code, m_options.Reimpression ? m_options.HorodatageReimprime : ETimeStamp(),
                m_options.Date.GetSDate());
  std::vector<std::vector<uint8_t>> lus;
  for (long pos = paiements.GetFirst(kCleClotures); pos >= 0; pos = paiements.GetNext())
    lus.emplace_back(Octets(paiements), Octets(paiements) + CPaiement::kTailleRecord);
  for (const auto& p : lus) {
    if (!ReglementUlterieur(p.data(), code)) continue;
    const Chaine mode = CodeMode(p.data());
    Ligne ajout;
    ajout.reglements = 1;
    ajout.brutTTC = ajout.netTTC = RecordGet<double>(p.data(), CPaiement::kMontant);
    ajout.brutHT = ajout.base = MontantHT(p.data());
    ventilation.Ajouter(ventilation.ParCode(kReglementUlterieur, mode, LibelleModeRegl(mode)), ajout);
  }
}

bool CCalculXZCaisse::RienAImprimer(CVentilation& ventilation) const {
  ventilation.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (ventilation.GetFirst(0) >= 0) return false;
  for (const Chaine& caisse : m_caisses) {
    char code[4];
    CodeCaisse(caisse, code);
    CMvtCaisse mouvements;
    CleOctets min, max;
    min.Ajouter(code).Ajouter(ETimeStamp()).Ajouter(ETimeStamp());
    max.Ajouter(code).Ajouter(ETimeStamp()).Ajouter(m_cloture);
    const int cle = dict::MvtCaisse::Key4.number;
    mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
    for (long pos = mouvements.GetFirst(cle); pos >= 0; pos = mouvements.GetNext())
      if (Octets(mouvements)[CMvtCaisse::kGenreType] != CTypeMvtCaisse::gInitialisation) return false;
  }
  return true;
}

void CCalculXZCaisse::AppliquerDeclaration(SXZCaisse& xz, const DeclarationCaisses& declaration,
                                           const std::vector<Chaine>& caisses) {
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetEcart(i, 0);
  for (const Chaine& caisse : caisses) {
    const auto d = declaration.Declares.find(caisse);
    const auto t = declaration.Theoriques.find(caisse);
    if (d == declaration.Declares.end() || t == declaration.Theoriques.end()) continue;
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetEcart(i, xz.Ecart(i) + d->second[i] - t->second[i]);
  }
}

void CCalculXZCaisse::AppliquerEcartsEnregistres(SXZCaisse& xz) const {
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetEcart(i, 0);
  for (const STotauxCaisse& t : m_totaux) {
    const double ecarts[MontantsCaisse::kNombre] = {t.EcartEspeces, t.EcartCheques, t.EcartCartes,
                                                    t.EcartTitresRestaurant, t.EcartChequesVacances};
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetEcart(i, xz.Ecart(i) + ecarts[i]);
  }
}

// ---- the closing -----------------------------------------------------------

GroupesRemise NouveauxGroupesRemise() { return GroupesRemise(&CompareSansCasse); }

namespace {

// A payment closed with the period: stamped; a card payment not yet
// remitted joins its mode's remittance group; cash and credit notes are
// marked remitted by the register. False when the update failed.
bool CloturerPaiement(GDataTable& paiements, long pos, const char (&code)[4], const ETimeStamp& cloture,
                      GroupesRemise& groupes) {
  if (paiements.RePos(pos) < 0) return false;
  uint8_t* p = Octets(paiements);
  RecordPut<ETimeStamp>(p, kPaiementHorodatage, cloture);
  const uint8_t nature = p[CPaiement::kNature];
  if (nature == kNatureCarteXZCaisse && p[CPaiement::kRemisEnBanque] == 0) {
    CModeRegl modes;
    char cle[CModeRegl::kTailleCode] = {};
    std::memcpy(cle, p + CPaiement::kCodeModeRegl, CModeRegl::kTailleCode - 1);
    if (modes.GetEqual(0, cle, sizeof cle) >= 0) {
      const Chaine groupe = LireTexte(Octets(modes), dict::ModeRegl::CodeBanque.offset, dict::ModeRegl::CodeBanque.width);
      if (!groupe.IsEmpty()) groupes[groupe].push_back(pos);
    }
  } else if (nature == kNatureEspecesXZCaisse || nature == kNatureAvoirXZCaisse) {
    p[CPaiement::kRemisEnBanque] = 1;
    RecordPut<sDate>(p, kPaiementDateRemise, RecordGet<sDate>(p, CPaiement::kDatePaiement));
    std::memcpy(p + kPaiementCaisseRemise, code, 4);
  }
  return paiements.Update(pos) >= 0;
}

bool InsererMouvement(int32_t idType, double montant, const Chaine& libelle, const ETimeStamp& quand,
                      const char (&code)[4]) {
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  uint8_t* m = Octets(mouvements);
  RecordPut<int32_t>(m, CMvtCaisse::kIdType, idType);
  RecordPut<double>(m, CMvtCaisse::kMontant, montant);
  EcrireTexte(m, dict::MvtCaisse::Libelle.offset, dict::MvtCaisse::Libelle.width, libelle);
  EcrireTexte(m, CMvtCaisse::kCodeUtilisateur, CMvtCaisse::kTailleCodeUtilisateur, EWistral::GetCurrentUserCode());
  RecordPut<ETimeStamp>(m, CMvtCaisse::kHorodatage, quand);
  RecordPut<ETimeStamp>(m, CMvtCaisse::kHorodatageCloture, ETimeStamp());
  std::memcpy(m + CMvtCaisse::kCodeCaisse, code, 4);
  return mouvements.Insert() >= 0;
}

// The payment a movement of a paying type becomes at the closing; its id,
// or 0 when it could not be written.
int32_t InsererPaiementMouvement(const uint8_t* m, const ETimeStamp& cloture, const Chaine& modeEspeces,
                                 const char (&code)[4]) {
  CPaiement paiements;
  paiements.InitBuffer();
  uint8_t* p = Octets(paiements);
  p[CPaiement::kOrigine] = kOrigineCaisse;
  std::memcpy(p + CPaiement::kPrefixePiece, code, 4);
  paiements.InitNumeroPaiement(false);
  const double montant = RecordGet<double>(m, CMvtCaisse::kMontant);
  RecordPut<double>(p, CPaiement::kMontant, montant);
  RecordPut<double>(p, CPaiement::kMontantDevise, montant);
  RecordPut<sDate>(p, CPaiement::kDatePaiement, DateLocale(RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage)));
  EcrireTexte(p, kPaiementLibelle, dict::Paiement::Libelle2.width,
              LireTexte(m, dict::MvtCaisse::Libelle.offset, dict::MvtCaisse::Libelle.width));
  Chaine devise;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    devise = LireTexte(societe, dict::Societe::CodeDevise.offset, dict::Societe::CodeDevise.width);
  EcrireTexte(p, kPaiementDevise, dict::Paiement::CodeDevise.width, devise);
  EcrireTexte(p, kPaiementDevisePiece, dict::Paiement::CodeDevisePiece.width, devise);
  p[CPaiement::kNature] = kNatureMvtCaisse;
  RecordPut<double>(p, CPaiement::kTaux, 1.0);
  RecordPut<ETimeStamp>(p, kPaiementHorodatage, cloture);
  EcrireTexte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, modeEspeces);
  if (paiements.Insert() < 0) return 0;
  return RecordGet<int32_t>(Octets(paiements), CPaiement::kIdPaiement);
}

}  // namespace

bool EcrireClotureXZ(const CCalculXZCaisse& calcul, const DeclarationCaisses* declaration,
                     const Chaine& modeEspeces, GroupesRemise& groupes, QWidget* parent) {
  const ETimeStamp cloture = calcul.HorodatageCloture();
  // The movement types first: reference data, kept whatever the closing.
  {
    CTypeMvtCaisse types(true);
    types.CreerTypesDefaut();
    if (declaration)
      for (unsigned texte : kLibellesEcarts) types.CreerTypeEcart(texte);
  }
  const int32_t idInitialisation = IdTypeMouvement(CTypeMvtCaisse::gInitialisation, nullptr);
  int32_t idEcarts[MontantsCaisse::kNombre] = {};
  if (declaration)
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) {
      const Chaine libelle = Texte(kLibellesEcarts[i]);
      idEcarts[i] = IdTypeMouvement(CTypeMvtCaisse::gEcart, &libelle);
    }

  GroupesRemise cartes = NouveauxGroupesRemise();
  GDataTable pieces(CPiece::kTableId);
  TransactionPiece transaction(pieces);
  auto ecrire = [&]() -> bool {
    if (!pieces.IsInTransaction()) return false;
    GDataTable paiements(CPaiement::kTableId);
    const std::vector<Chaine>& caisses = calcul.Caisses();
    // Differences booked one tick before the closing.
    if (declaration)
      for (const Chaine& caisse : caisses) {
        char code[4];
        CodeCaisse(caisse, code);
        const auto d = declaration->Declares.find(caisse);
        const auto t = declaration->Theoriques.find(caisse);
        if (d == declaration->Declares.end() || t == declaration->Theoriques.end()) continue;
        for (int i = 0; i < MontantsCaisse::kNombre; ++i)
          if (d->second[i] != t->second[i] &&
              !InsererMouvement(idEcarts[i], d->second[i] - t->second[i], Texte(kEcartCloture),
                                ETimeStamp(cloture.GetValue() - 1), code))
            return false;
      }
    // Tickets and their payments. A payment dated after the day closed
    // stays open, for the next Z to report as a later settlement.
    const sDate jour = calcul.Options().Date.GetSDate();
    for (const auto& [caisse, positions] : calcul.Tickets()) {
      char code[4];
      CodeCaisse(caisse, code);
      for (long pos : positions) {
        if (pieces.RePos(pos) < 0) return false;
        uint8_t* t = Octets(pieces);
        t[dict::Piece::ClosTicket.offset] = 1;
        RecordPut<ETimeStamp>(t, dict::Piece::HorodatageCloture.offset, cloture);
        const std::vector<uint8_t> identite(t, t + CPiece::kTailleIdentite);
        if (pieces.Update(pos) < 0) return false;
        PlagePaiementsTicket(paiements, identite.data());
        std::vector<long> aCloturer;
        for (long p = paiements.GetFirst(kCleDocumentPaiements); p >= 0; p = paiements.GetNext())
          if (!(jour < RecordGet<sDate>(Octets(paiements), CPaiement::kDatePaiement))) aCloturer.push_back(p);
        for (long p : aCloturer)
          if (!CloturerPaiement(paiements, p, code, cloture, cartes)) return false;
      }
    }
    for (const Chaine& caisse : caisses) {
      char code[4];
      CodeCaisse(caisse, code);
      // Later settlements of the register.
      PlageClotures(paiements, code, ETimeStamp(), jour);
      std::vector<std::pair<long, std::vector<uint8_t>>> lus;
      for (long p = paiements.GetFirst(kCleClotures); p >= 0; p = paiements.GetNext())
        lus.emplace_back(p, std::vector<uint8_t>(Octets(paiements), Octets(paiements) + CPaiement::kTailleRecord));
      for (const auto& [p, octets] : lus)
        if (ReglementUlterieur(octets.data(), code) && !CloturerPaiement(paiements, p, code, cloture, cartes))
          return false;
      // The period's cash movements, those of a paying type recorded as
      // payments.
      CMvtCaisse mouvements;
      CleOctets min, max;
      min.Ajouter(code).Ajouter(ETimeStamp()).Ajouter(ETimeStamp());
      max.Ajouter(code).Ajouter(ETimeStamp()).Ajouter(cloture);
      const int cle = dict::MvtCaisse::Key4.number;
      mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
      std::vector<long> aCloturer;
      for (long m = mouvements.GetFirst(cle); m >= 0; m = mouvements.GetNext()) aCloturer.push_back(m);
      for (long m : aCloturer) {
        if (mouvements.RePos(m) < 0) return false;
        const int32_t type = RecordGet<int32_t>(Octets(mouvements), CMvtCaisse::kIdType);
        if (TypeAvecPaiement(type)) {
          const std::vector<uint8_t> copie(Octets(mouvements), Octets(mouvements) + dict::MvtCaisse::kSize);
          const int32_t id = InsererPaiementMouvement(copie.data(), cloture, modeEspeces, code);
          if (id == 0 || mouvements.RePos(m) < 0) return false;
          RecordPut<int32_t>(Octets(mouvements), CMvtCaisse::kIdPaiement, id);
        }
        RecordPut<ETimeStamp>(Octets(mouvements), CMvtCaisse::kHorodatageCloture, cloture);
        if (mouvements.Update(m) < 0) return false;
      }
    }
    // The float of the next period: the declared cash, else the previous
    // float and the period's cash.
    for (size_t i = 0; i < caisses.size(); ++i) {
      char code[4];
      CodeCaisse(caisses[i], code);
      double fond = STotauxCaisse::MontantInitial(caisses[i], ETimeStamp());
      const auto d = declaration ? declaration->Declares.find(caisses[i]) : std::map<Chaine, MontantsCaisse>::const_iterator();
      if (declaration && d != declaration->Declares.end()) {
        fond = d->second.Especes;
      } else if (i < calcul.Totaux().size()) {
        fond += calcul.Totaux()[i].Especes;
      }
      if (!InsererMouvement(idInitialisation, fond, Texte(kMontantInitialXZCaisse), cloture, code)) return false;
    }
    return true;
  };
  if (!ecrire() || !transaction.Valider()) {
    if (pieces.IsInTransaction()) pieces.AbortTransaction();
    EAppServices::ShowTaskMessage(parent, Texte(kClotureEchouee), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  for (auto& [groupe, positions] : cartes) groupes[groupe] = positions;
  return true;
}

bool RemettreCartesXZ(const GroupesRemise& groupes, const ImprimerRemise& imprimer, QWidget* parent) {
  if (groupes.empty() || !imprimer) return false;
  if (EAppServices::ShowTaskMessage(parent, Texte(kRemiseCartes), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return false;
  GDataTable paiements(CPaiement::kTableId);
  std::vector<long> marques;
  auto marquer = [&](const std::vector<long>& positions, uint8_t valeur) {
    TransactionPiece transaction(paiements);
    for (long pos : positions) {
      if (paiements.RePos(pos) < 0) continue;
      uint8_t* p = Octets(paiements);
      if (valeur != 0 && p[kPaiementEnRemise] != 0) continue;
      p[kPaiementEnRemise] = valeur;
      if (paiements.Update(pos) >= 0 && valeur != 0) marques.push_back(pos);
    }
    return transaction.Valider();
  };
  for (const auto& [groupe, positions] : groupes) {
    (void)groupe;
    if (!marquer(positions, 1)) {
      marques.clear();
      return false;
    }
  }
  if (imprimer(groupes, parent)) return true;
  const std::vector<long> aRetirer = marques;
  marquer(aRetirer, 0);
  return false;
}

bool PiecesEnAttenteXZ(const Chaine& caisse) {
  char code[4];
  CodeCaisse(caisse, code);
  CPieceFO attente;
  CleOctets cle;
  cle.Ajouter(kTicketXZCaisse).Ajouter(code);
  attente.SetKeyRange(0, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
  return attente.GetFirst(0) >= 0;
}
