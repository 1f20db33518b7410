#include "business/parties/CFidelite.h"
#include "data/GTableClasses.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/BonAchats.h"

namespace {

constexpr int kJournalFidelite = 16;
constexpr uint8_t kLigneArticle = 1, kLigneTexte = 2, kLigneSousTotal = 3, kLigneAbonnement = 5;

// "Par C.A. cumulé", "Par point", " : Pour %s %s d'achats effectués, %ld points acquis",
// "Par nombre de passage".
constexpr unsigned kTexteParMontant = 4572, kTexteParPoint = 4556, kTextePoints = 4698, kTexteParPassage = 4546;
// "A partir de", "points cumulés : ", "%s de C.A. : ", "passages en caisse : ".
constexpr unsigned kTexteAPartir = 4704, kTexteUnitePoints = 4697, kTexteUniteMontant = 4618,
                   kTexteUnitePassages = 6898;
// The rewards, by `TypeGain`.
constexpr unsigned kTextesGain[] = {4581, 4583, 4617, 7020};
// "Le cumul des points s'élève à : %ld", "... du C.A. TTC ...", "... du nombre de passages ...".
constexpr unsigned kTexteCumulPoints = 5948, kTexteCumulMontant = 5983, kTexteCumulPassages = 6899;

// Payment nature of a gift voucher.
constexpr uint8_t kNatureBonAchat = 15;

// Calls `bon(voucher record)` for each voucher that a gift-voucher payment
// of the document (taken at a register, or any payment with `touteOrigine`)
// was made with; stops when it answers true, and says whether it did.
template <typename Bon>
bool ChercherBonsPayes(const uint8_t* piece, bool touteOrigine, Bon&& bon) {
  CPaiement paiements;
  paiements.SetReadLinks(false);
  CBonAchats bons;
  for (uint8_t origine : {CPaiement::origineCaisse, CPaiement::origineVente, CPaiement::origineAchat}) {
    if (!touteOrigine && origine != CPaiement::origineCaisse) continue;
    uint8_t cle[CPaiement::kTailleCleDocument] = {origine};
    std::memcpy(cle + 1, piece, CPiece::kTailleIdentite);
    paiements.SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, cle, sizeof cle);
    for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (r[CPaiement::kNature] != kNatureBonAchat) continue;
      uint8_t reference[CBonAchats::kTailleRegl] = {};
      std::memcpy(reference, r + CPaiement::kPrefixePiece, 8);
      std::memcpy(reference + 8, r + CPaiement::kNumPaiement, 12);
      if (bons.GetEqual(CBonAchats::kCleUtilisation, reference, sizeof reference) >= 0 &&
          bon(static_cast<const uint8_t*>(bons.GetBuffer())))
        return true;
    }
  }
  return false;
}

// The amount of the credit notes the document spent for its own customer.
double AvoirsUtilises(const uint8_t* piece) {
  CAvoirs avoirs;
  avoirs.SetReadLinks(false);
  const uint8_t* reference = piece + CPiece::kPrefixePiece;
  avoirs.SetKeyRange(CAvoirs::kCleUtilisation, reference, 8, reference, 8);
  double total = 0;
  for (long p = avoirs.GetFirst(CAvoirs::kCleUtilisation); p >= 0; p = avoirs.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
    if (std::strncmp(reinterpret_cast<const char*>(a + CAvoirs::kCodeClient),
                     reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), CClient::kCodeSize) == 0)
      total += RecordGet<double>(a, CAvoirs::kMontant);
  }
  return total;
}

double Arrondi(double value, int decimales) {
  RoundToDecimals(value, decimales);
  return value;
}

int DecimalesMontant() { return EAppServices::CurrentDecimals().amounts; }

Chaine Nombre(double value, int decimales) {
  Chaine text;
  text.Format("%.*f", decimales, value);
  return text;
}

int64_t Horodatage(const uint8_t* piece) {
  ETimeStamp quand;
  quand.Set(RecordGet<EDate>(piece, CPiece::kDatePiece).GetSDate(), RecordGet<sTime>(piece, CPiece::kHeureModif));
  return quand.GetValue();
}

// The document is not older than the customer's loyalty period.
bool DansPeriode(const uint8_t* piece, const uint8_t* client) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int debut = societe && societe[CSociete::kReportRazFidelite] ? CClient::kHorodatageRazFidelite
                                                                      : CClient::kHorodatageFidelite;
  return Horodatage(piece) >= RecordGet<int64_t>(client, debut);
}

bool GestionFidelite() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[CSociete::kFideliteActive];
}

void Cle(char (&cle)[CFideliteExclusion::kTaille], const uint8_t* programme, const uint8_t* piece) {
  std::memset(cle, 0, sizeof cle);
  std::memcpy(cle + CFideliteExclusion::kProgramme, programme + CFidelite::kCodeFidelite, sizeof(int16_t));
  std::memcpy(cle + CFideliteExclusion::kPrefixe, piece + CPiece::kPrefixePiece, 4);
  std::memcpy(cle + CFideliteExclusion::kNumero, piece + CPiece::kNumeroPiece, sizeof(int32_t));
}

// Removing never takes a basis below 0 outside a batch recalculation: it
// is left alone then, and cleared during one.
void RetirerBase(uint8_t* client, int offset, double base, int decimales) {
  const double reste = Arrondi(RecordGet<double>(client, offset) - base, decimales);
  if (reste >= 0)
    RecordPut(client, offset, reste);
  else if (EAppServices::CurrentRecalculEnCours())
    RecordPut(client, offset, 0.0);
}

void Ajouter(uint8_t* r, int offset, double value, int decimales) {
  RecordPut(r, offset, Arrondi(RecordGet<double>(r, offset) + value, decimales));
}

}  // namespace

// ---------------------------------------------------------------- exclusions

bool CFideliteExclusion::Existe(const uint8_t* programme, const uint8_t* piece) {
  char cle[kTaille];
  Cle(cle, programme, piece);
  return GetEqual(0, cle, sizeof cle) >= 0;
}

bool CFideliteExclusion::SupprimerPiece(const uint8_t* piece) {
  // The key starts with the programme: one look-up per programme.
  CFidelite programmes;
  bool ok = true;
  for (long p = programmes.GetFirst(0); p >= 0; p = programmes.GetNext()) {
    const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
    if (Existe(f, piece)) ok = GDataTable::DeleteOne() && ok;
  }
  return ok;
}

bool CFideliteExclusion::Noter(const uint8_t* programme, const uint8_t* piece) {
  const bool existe = Existe(programme, piece);
  if (!programme[m_option]) return !existe || GDataTable::DeleteOne();
  if (existe) return true;
  InitBuffer();
  char cle[kTaille];
  Cle(cle, programme, piece);
  std::memcpy(GetBuffer(), cle, sizeof cle);
  return Insert() >= 0;
}

// ---------------------------------------------------------------- programmes

CFidelite::CFidelite() : GDataTable(kTableId) {}

EDate CFidelite::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CFidelite::InitBuffer() {
  GDataTable::InitBuffer();
  if (uint8_t* r = Record()) r[kMontantsTTC] = 1;
}

bool CFidelite::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  if (GetFilterKind() != kFiltreActive || !GetFilter()) return true;
  return Record()[kActive] == *static_cast<const uint8_t*>(GetFilter());
}

long CFidelite::Insert() {
  uint8_t* r = Record();
  if (!r) return -1;
  if (RecordGet<int16_t>(r, kCodeFidelite) == 0) {
    GDataTable numeros(kTableId);
    const int16_t dernier =
        numeros.GetLast(0) >= 0 ? RecordGet<int16_t>(static_cast<const uint8_t*>(numeros.GetBuffer()), kCodeFidelite) : 0;
    if (dernier == std::numeric_limits<int16_t>::max()) return -1;
    RecordPut<int16_t>(r, kCodeFidelite, static_cast<int16_t>(dernier + 1));
  }
  return GDataTable::Insert();
}

long CFidelite::Update(long position) {
  if (!Record()) return -1;
  Chaine code;
  code.Format("%d", static_cast<int>(RecordGet<int16_t>(Record(), kCodeFidelite)));
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournalFidelite, code, Chaine(), Chaine());
  return GDataTable::Update(position);
}

bool CFidelite::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const int16_t code = RecordGet<int16_t>(Record(), kCodeFidelite);
  if (!StartTransaction()) return false;
  const bool ok = GDataTable::DeleteOne(pos) &&
                  SupprimerPlage(CArticleOffertFidelite::kTableId, 0, &code, sizeof code);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

long CFidelite::Copier(int16_t numero) {
  if (!Record() || GetEqual(0, &numero, sizeof numero) < 0) return -1;
  std::vector<uint8_t> programme(Record(), Record() + GetSizeBuffer());
  if (!StartTransaction()) return -1;
  std::memcpy(Record(), programme.data(), programme.size());
  RecordPut<int16_t>(Record(), kCodeFidelite, 0);
  long pos = Insert();
  if (pos >= 0) {
    const int16_t copie = RecordGet<int16_t>(Record(), kCodeFidelite);
    CArticleOffertFidelite offerts;
    offerts.SetRangeFidelite(numero);
    std::vector<std::vector<uint8_t>> articles;
    for (long p = offerts.GetFirst(0); p >= 0; p = offerts.GetNext()) {
      const auto* a = static_cast<const uint8_t*>(offerts.GetBuffer());
      articles.emplace_back(a, a + offerts.GetSizeBuffer());
    }
    offerts.SetRangeFidelite(copie);
    for (std::vector<uint8_t>& article : articles) {
      RecordPut<int16_t>(article.data(), CArticleOffertFidelite::kProgramme, copie);
      offerts.ReceiveBuffer(article.data());
      if (offerts.Insert() < 0) {
        pos = -1;
        break;
      }
    }
  }
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return RePos(pos) < 0 ? -1 : pos;
}

Chaine CFidelite::SymboleDevise() {
  if (!m_deviseLue) {
    m_deviseLue = 1;
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
      CDevises devises;
      char code[9] = {};
      std::memcpy(code, societe + CSociete::kCodeDevise, sizeof code - 1);
      if (devises.GetEqual(0, code, sizeof code) >= 0)
        m_symbole = parties::Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole, 8);
    }
  }
  return m_symbole;
}

void CFidelite::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  const int decimales = DecimalesMontant();
  const int32_t carte = RecordGet<int32_t>(r, kTypeCarte);
  Chaine carteTexte;
  if (carte == kParMontant) {
    carteTexte = Libelle(kTexteParMontant);
  } else if (carte == kParPoints) {
    Chaine detail;
    detail.Format(Libelle(kTextePoints).GetString(), Nombre(RecordGet<double>(r, kMontantAchat), decimales),
                  SymboleDevise(), static_cast<long>(RecordGet<int32_t>(r, kNbPoints)));
    carteTexte = Libelle(kTexteParPoint) + detail;
  } else if (carte == kParPassages) {
    carteTexte = Libelle(kTexteParPassage);
  }
  std::memset(r + kLibelleCarte, 0, kLibelleCarteSize);
  carteTexte.CopyToBuffer(reinterpret_cast<char*>(r + kLibelleCarte), kLibelleCarteSize);

  std::memset(r + kLibelleGain, 0, kLibelleGainSize);
  const double seuil = RecordGet<double>(r, kSeuil), valeur = RecordGet<double>(r, kValeurGain);
  const int32_t gain = RecordGet<int32_t>(r, kTypeGain);
  if (seuil == 0 && valeur == 0 && gain != kGainArticle) return;
  Chaine texte = Libelle(kTexteAPartir);
  Chaine part;
  part.Format(" %s ", Nombre(seuil, carte == kParMontant ? decimales : 0));
  texte += part;
  if (carte == kParPoints) {
    texte += Libelle(kTexteUnitePoints);
  } else if (carte == kParMontant) {
    part.Format(Libelle(kTexteUniteMontant).GetString(), SymboleDevise());
    texte += part;
  } else if (carte == kParPassages) {
    texte += Libelle(kTexteUnitePassages);
  }
  if (gain >= kGainBon && gain <= kGainRemiseCumul) {
    const Chaine modele = Libelle(kTextesGain[gain]);
    if (gain == kGainBon)
      part.Format(modele.GetString(), Nombre(valeur, decimales), SymboleDevise());
    else if (gain == kGainArticle)
      part = modele;
    else
      part.Format(modele.GetString(), Nombre(valeur, EAppServices::CurrentDecimals().rates));
    texte += part;
  }
  texte.CopyToBuffer(reinterpret_cast<char*>(r + kLibelleGain), kLibelleGainSize);
}

double CFidelite::CalcBaseFidelite(const uint8_t* piece, bool& exclu) {
  const std::vector<uint8_t> programme(Record(), Record() + GetSizeBuffer());
  return CalcBaseFidelite(piece, programme.data(), exclu);
}

double CFidelite::CalcBaseFidelite(const uint8_t* piece, const uint8_t* programme, bool& exclu) {
  double base = RecordGet<double>(piece, CPiece::kTotalTTCBrut);
  exclu = false;
  // Gift vouchers that a programme issued to be taken off the base.
  const int32_t carte = RecordGet<int32_t>(programme, kTypeCarte);
  if (carte != kParPassages && RecordGet<int32_t>(programme, kTypeGain) == kGainBon)
    ChercherBonsPayes(piece, false, [&](const uint8_t* bon) {
      if (bon[CBonAchats::kDeduireFidelite]) base -= RecordGet<double>(bon, CBonAchats::kMontant);
      return false;
    });
  CFideliteExclurePromo promos;
  CFideliteExclureAbt abonnements;
  CFideliteExclureRemiseLigne remises;
  const bool sansPromo = promos.Existe(programme, piece);
  const bool sansAbonnement = abonnements.Existe(programme, piece);
  const bool sansRemise = remises.Existe(programme, piece);

  CLigne lignes;
  lignes.SetKeyRange(0, piece, CPiece::kTailleIdentite, piece, CPiece::kTailleIdentite);
  bool toutesRetirees = true;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const uint8_t type = l[CLigne::kTypeLigne];
    const bool abonnement = RecordGet<int32_t>(l, CLigne::kNumAbonnement) != 0;
    if ((type == kLigneTexte && !abonnement) || type == kLigneSousTotal) continue;
    const double montant = RecordGet<double>(l, CLigne::kMontantTTC);
    if (type == kLigneArticle && l[CLigne::kHorsFidelite]) {
      base -= montant;
      exclu = true;
      continue;
    }
    bool retiree = false;
    auto regle = [&](bool active, bool exclue) {
      if (!active || retiree) return;
      if (exclue) {
        base -= montant;
        exclu = true;
        retiree = true;
      } else {
        toutesRetirees = false;
      }
    };
    regle(sansPromo, l[CLigne::kCodePromo] != 0);
    regle(sansAbonnement, abonnement || type == kLigneAbonnement);
    regle(sansRemise, RecordGet<double>(l, CLigne::kTauxRemise) != 0);
    if (!sansPromo && !sansAbonnement && !sansRemise) toutesRetirees = false;
  }
  if (carte == kParPassages) {
    exclu = toutesRetirees;
    if (toutesRetirees) return 0;
  }
  if (toutesRetirees) return base;
  const double taux = RecordGet<double>(piece, CPiece::kTauxRemiseGlobal);
  if (taux != 0) base *= 1 - taux / 100;
  base += RecordGet<double>(piece, CPiece::kTotalDEEE) + RecordGet<double>(piece, CPiece::kTotalEcoMobilier);
  base -= AvoirsUtilises(piece);
  return base < 0 ? 0 : Arrondi(base, 2);
}

void CFidelite::CumulerPiece(bool ajout, uint8_t* piece, uint8_t* client) {
  if (!DansPeriode(piece, client)) return;
  const int32_t pointsPiece = RecordGet<int32_t>(piece, CPiece::kPointsFidelite);
  const int32_t sens = ajout ? 1 : -1;
  bool lignesRetirees = false;
  if (GestionFidelite() && RecordGet<EDate>(piece, CPiece::kDatePiece) <= RecordGet<EDate>(client, CClient::kDateFinFidelite)) {
    const int decimales = DecimalesMontant();
    const bool recalcul = EAppServices::CurrentRecalculEnCours();
    const bool bases = RecordGet<int32_t>(piece, CPiece::kVersionCreation) >= kVersionBases;
    // The counters before this document, to give it their differences.
    const double montantAvant = RecordGet<double>(client, CClient::kMontantFidelite);
    const double basePointsAvant = RecordGet<double>(client, CClient::kBasePoints);
    const double basePassagesAvant = RecordGet<double>(client, CClient::kBasePassages);
    const int32_t pointsAvant = RecordGet<int32_t>(client, CClient::kPoints);
    const int32_t passagesAvant = RecordGet<int32_t>(client, CClient::kPassages);
    bool montantCompte = false, passageCompte = false, passageRefuse = false;
    CFideliteExclureCqCadeau chequesCadeaux;
    const uint8_t actif = 1;
    SetKeyRange(kCleActives, &actif, 1, &actif, 1);
    for (long p = GetFirst(kCleActives); p >= 0; p = GetNext()) {
      const uint8_t* f = Record();
      // A programme that excluded gift cheques when the document was saved
      // gives nothing to a document paid, even partly, with one.
      if (chequesCadeaux.Existe(f, piece) && ChercherBonsPayes(piece, true, [](const uint8_t* bon) {
            return bon[CBonAchats::kTypeBon] == CBonAchats::kChequeCadeau;
          }))
        continue;
      bool exclu = false;
      const double base = CalcBaseFidelite(piece, f, exclu);
      switch (RecordGet<int32_t>(f, kTypeCarte)) {
        case kParMontant:
          if (montantCompte) break;
          montantCompte = true;
          Ajouter(client, CClient::kMontantFidelite, sens * base, decimales);
          break;
        case kParPoints: {
          if (exclu) lignesRetirees = true;
          const double achat = RecordGet<double>(f, kMontantAchat);
          const int32_t parPaquet = RecordGet<int32_t>(f, kNbPoints);
          int32_t points = 0;
          if (achat <= base) {
            points = parPaquet;
            if (achat != 0 && parPaquet != 0) points = parPaquet * static_cast<int32_t>(std::trunc(base / achat));
          }
          RecordPut(client, CClient::kPoints, RecordGet<int32_t>(client, CClient::kPoints) + sens * points);
          if (bases && (!recalcul || RecordGet<int32_t>(client, CClient::kPoints) >= 1)) {
            if (ajout)
              Ajouter(client, CClient::kBasePoints, base, decimales);
            else
              RetirerBase(client, CClient::kBasePoints, base, decimales);
          }
          break;
        }
        case kParPassages: {
          if (base < 0 || exclu) break;
          const int16_t code = RecordGet<int16_t>(f, kCodeFidelite);
          bool utilise = RecordGet<int16_t>(piece, CPiece::kFideliteUtilisee) == code;
          if (!utilise && RecordGet<int32_t>(f, kTypeGain) == kGainArticle) {
            CLigne lignes;
            lignes.SetKeyRange(0, piece, CPiece::kTailleIdentite, piece, CPiece::kTailleIdentite);
            for (long l = lignes.GetFirst(0); l >= 0 && !utilise; l = lignes.GetNext())
              utilise = RecordGet<int16_t>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kNumFidelite) == code;
          }
          // Paid with a voucher this programme gave.
          if (!utilise && RecordGet<int32_t>(f, kTypeGain) == kGainBon)
            utilise = ChercherBonsPayes(piece, false, [code](const uint8_t* bon) {
              return RecordGet<int16_t>(bon, CBonAchats::kCodeFidelite) == code;
            });
          if (utilise && !f[kCompterTicketsFidelite]) {
            passageRefuse = true;
            break;
          }
          if (passageCompte) break;
          passageCompte = true;
          RecordPut(client, CClient::kPassages, RecordGet<int32_t>(client, CClient::kPassages) + sens);
          if (bases && (!recalcul || RecordGet<int32_t>(client, CClient::kPassages) >= 1)) {
            if (ajout)
              Ajouter(client, CClient::kBasePassages, base, decimales);
            else
              RetirerBase(client, CClient::kBasePassages, base, decimales);
          }
          break;
        }
      }
    }
    SetKeyRange(kCleActives, nullptr, 0, nullptr, 0);
    if (passageRefuse) RecordPut(client, CClient::kPassages, passagesAvant);
    if (recalcul) RecordPut(client, CClient::kPassages, passagesAvant + RecordGet<int32_t>(piece, kPieceFidPassages));
    Ajouter(piece, kPieceFidMontant, RecordGet<double>(client, CClient::kMontantFidelite) - montantAvant, decimales);
    RecordPut(piece, kPieceFidPoints,
              RecordGet<int32_t>(piece, kPieceFidPoints) + RecordGet<int32_t>(client, CClient::kPoints) - pointsAvant);
    if (!recalcul)
      RecordPut(piece, kPieceFidPassages,
                RecordGet<int32_t>(piece, kPieceFidPassages) + RecordGet<int32_t>(client, CClient::kPassages) -
                    passagesAvant);
    Ajouter(piece, kPieceFidBasePoints, RecordGet<double>(client, CClient::kBasePoints) - basePointsAvant, decimales);
    Ajouter(piece, kPieceFidBasePassages, RecordGet<double>(client, CClient::kBasePassages) - basePassagesAvant,
            decimales);
    if (lignesRetirees) return;
  }
  RecordPut(client, CClient::kPoints, RecordGet<int32_t>(client, CClient::kPoints) + sens * pointsPiece);
  RecordPut(piece, kPieceFidPoints, RecordGet<int32_t>(piece, kPieceFidPoints) + sens * pointsPiece);
}

bool CFidelite::CarteValide(const uint8_t* client) {
  return client[CClient::kFidelite] && !(RecordGet<EDate>(client, CClient::kDateFinFidelite) < GetAujourdhui());
}

int CFidelite::RechercherGain(const uint8_t* piece, uint8_t* programme, Chaine& message, int fois) {
  std::memset(programme, 0, kTailleRecord);
  message = Chaine();
  if (!GestionFidelite()) return 0;
  CClient clients;
  char code[CClient::kCodeSize] = {};
  std::memcpy(code, piece + CPiece::kCodeTiers, CClient::kCodeSize - 1);
  if (clients.GetEqual(0, code, sizeof code) < 0) return 0;
  const auto* client = static_cast<const uint8_t*>(clients.GetBuffer());
  if (!CarteValide(client)) return 0;
  auto total = [&](int32_t carte) {
    switch (carte) {
      case kParPoints: return static_cast<double>(RecordGet<int32_t>(client, CClient::kTotalPoints));
      case kParMontant: return RecordGet<double>(client, CClient::kTotalMontantFidelite);
      case kParPassages: return static_cast<double>(RecordGet<int32_t>(client, CClient::kTotalPassages));
    }
    return 0.0;
  };
  int resultat = 0;
  const uint8_t actif = 1;
  SetKeyRange(kCleActivesGain, &actif, 1, &actif, 1);
  for (long p = GetFirst(kCleActivesGain); p >= 0; p = GetNext()) {
    const uint8_t* f = Record();
    const double seuil = RecordGet<double>(f, kSeuil);
    const double cumul = total(RecordGet<int32_t>(f, kTypeCarte));
    if (seuil == 0 || fois * seuil > cumul) continue;
    std::memcpy(programme, f, kTailleRecord);
    resultat = static_cast<int>(std::trunc(cumul / seuil));
  }
  SetKeyRange(kCleActives, nullptr, 0, nullptr, 0);
  if (resultat == 0) return 0;
  switch (RecordGet<int32_t>(programme, kTypeCarte)) {
    case kParPoints:
      message.Format(Libelle(kTexteCumulPoints).GetString(), static_cast<long>(RecordGet<int32_t>(client, CClient::kTotalPoints)));
      break;
    case kParMontant:
      message.Format(Libelle(kTexteCumulMontant).GetString(),
                     Nombre(RecordGet<double>(client, CClient::kTotalMontantFidelite), DecimalesMontant()));
      break;
    default:
      message.Format(Libelle(kTexteCumulPassages).GetString(), static_cast<long>(RecordGet<int32_t>(client, CClient::kTotalPassages)));
      break;
  }
  message += "\n";
  message += parties::Texte(programme, kLibelleGain, kLibelleGainSize);
  return resultat;
}

void CFidelite::NoterExclusions(CFideliteExclusion& table, const uint8_t* piece, const uint8_t* client, bool note) {
  if (!note) {
    table.SupprimerPiece(piece);
    return;
  }
  if (!CarteValide(client)) return;
  const uint8_t actif = 1;
  SetKeyRange(kCleActivesGain, &actif, 1, &actif, 1);
  for (long p = GetFirst(kCleActivesGain); p >= 0; p = GetNext()) table.Noter(Record(), piece);
  SetKeyRange(kCleActives, nullptr, 0, nullptr, 0);
}

bool CFidelite::ExisteCartePoints() {
  const int32_t points = kParPoints;
  SetKeyRange(kCleType, &points, sizeof points, &points, sizeof points);
  bool existe = false;
  for (long p = GetFirst(kCleType); p >= 0 && !existe; p = GetNext()) existe = Record()[kActive] != 0;
  SetKeyRange(kCleActives, nullptr, 0, nullptr, 0);
  return existe;
}

CClient::ProgrammeFidelite CFidelite::Programme(const uint8_t* programme) {
  CClient::ProgrammeFidelite p;
  p.numero = RecordGet<int16_t>(programme, kCodeFidelite);
  p.type = static_cast<uint8_t>(RecordGet<int32_t>(programme, kTypeCarte));
  p.seuil = RecordGet<double>(programme, kSeuil);
  p.mode = static_cast<uint8_t>(RecordGet<int32_t>(programme, kTypeGain));
  p.enregistrement = programme;
  return p;
}

// ---------------------------------------------------------------- deletion and alike options

namespace {

constexpr int kBons = dict::BonAchats::kTableId;
constexpr int kBonNumero = dict::BonAchats::NumBon.offset;
constexpr int kCleBonFidelite = 6;
constexpr int kCleLigneFidelite = 12;
// "Supression impossible, la fidélité %s est rattachée au bon d'achat N° : %ld  !",
// "... au ticket n° %s %ld  !".
constexpr unsigned kRefusBon = 6009, kRefusTicket = 6011;

}  // namespace

bool CFidelite::IsSupprimable(QWidget* parent, bool tell) {
  const int16_t code = RecordGet<int16_t>(Record(), kCodeFidelite);
  const Chaine libelle = parties::Texte(Record(), kLibelle, kLibelleSize);
  Chaine texte;
  int icone = 0;
  GDataTable bons(kBons);
  if (bons.GetEqual(kCleBonFidelite, &code, sizeof code) >= 0) {
    texte.Format(Libelle(kRefusBon).GetString(), libelle.GetString(),
                 static_cast<long>(RecordGet<int32_t>(static_cast<const uint8_t*>(bons.GetBuffer()), kBonNumero)));
    icone = EAppServices::kTaskIconError;
  } else {
    GDataTable lignes(CLigne::kTableId);
    if (lignes.GetEqual(kCleLigneFidelite, &code, sizeof code) < 0) return true;
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    texte.Format(Libelle(kRefusTicket).GetString(), libelle.GetString(),
                 parties::Texte(l, CLigne::kPrefixe, CLigne::kTaillePrefixe).GetString(),
                 static_cast<long>(RecordGet<int32_t>(l, CLigne::kNumPiece)));
    icone = EAppServices::kTaskIconWarning;
  }
  if (parent && tell) EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), icone, 0);
  return false;
}

bool CFidelite::IsOptionDifferente(const uint8_t* programme, int32_t carte, uint8_t valeur, int option) {
  CFidelite autres;
  const int16_t code = RecordGet<int16_t>(programme, kCodeFidelite);
  autres.SetKeyRange(kCleType, &carte, sizeof carte, &carte, sizeof carte);
  for (long p = autres.GetFirst(kCleType); p >= 0; p = autres.GetNext()) {
    const uint8_t* f = autres.Record();
    if (f[kActive] && RecordGet<int16_t>(f, kCodeFidelite) != code && (f[option] != 0) != (valeur != 0)) return true;
  }
  return false;
}

bool CFidelite::PropagerOption(const uint8_t* programme, int32_t carte, uint8_t valeur, int option) {
  CFidelite autres;
  const int16_t code = RecordGet<int16_t>(programme, kCodeFidelite);
  std::vector<long> positions;
  autres.SetKeyRange(kCleType, &carte, sizeof carte, &carte, sizeof carte);
  for (long p = autres.GetFirst(kCleType); p >= 0; p = autres.GetNext()) {
    const uint8_t* f = autres.Record();
    if (f[kActive] && RecordGet<int16_t>(f, kCodeFidelite) != code && f[option] != valeur) positions.push_back(p);
  }
  autres.SetKeyRange(kCleType, nullptr, 0, nullptr, 0);
  if (positions.empty()) return true;
  if (!autres.StartTransaction()) return false;
  bool ok = true;
  for (long p : positions) {
    // Not waiting: the caller may hold a transaction the other station waits for.
    ok = autres.Lock(p, false) >= 0 && autres.RePos(p) >= 0;
    if (ok) {
      autres.Record()[option] = valeur;
      ok = autres.Update(p) >= 0;
    }
    autres.Unlock();
    if (!ok) break;
  }
  if (ok && autres.CloseTransaction()) return true;
  autres.AbortTransaction();
  return false;
}

long CFidelite::GetAutreMemeMontant(double montant, int16_t code) {
  CFidelite autres;
  uint8_t cle[12];
  const int32_t carte = kParPoints;
  std::memcpy(cle, &carte, sizeof carte);
  std::memcpy(cle + 4, &montant, sizeof montant);
  autres.SetKeyRange(kCleType, cle, sizeof cle, cle, sizeof cle);
  for (long p = autres.GetFirst(kCleType); p >= 0; p = autres.GetNext())
    if (RecordGet<int16_t>(autres.Record(), kCodeFidelite) != code) return p;
  return -1;
}

void CFidelite::BrancherLignes() {
  CLigne::SetBaseFidelite([](const uint8_t* piece, const uint8_t* programme, bool& exclu) {
    CFidelite programmes;
    return programmes.CalcBaseFidelite(piece, programme, exclu);
  });
}

TRALON_TABLE_CLASS(CFidelite);
