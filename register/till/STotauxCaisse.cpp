#include "register/till/STotauxCaisse.h"

#include <cstring>
#include <map>

#include "base/ETimeZone.h"
#include "base/StringText.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/MvtCaisse.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "register/till/CleOctets.h"
#include "ui/controls/CProgressDlg.h"

namespace {

constexpr uint8_t kTicket = TypePiece::kTicketCaisse;
constexpr uint8_t kNatureCheque = 0, kNatureCarte = 3, kNatureEspeces = 4, kNatureTitreRestaurant = 14,
                  kNatureAvoir = 16, kNatureChequeVacances = 18;
constexpr uint8_t kTypeFacture = 23;
constexpr unsigned kTitreCredits = 64871, kTicketCaisse = 5443;

int DecimalesMontant() { return EAppServices::CurrentDecimals().amounts; }

using Cle = CleOctets;

// The range of a key of (document type, register, date, time) over the
// register's tickets between two local moments, both included.
void PlageTickets(GDataTable& table, int cle, const char (&code)[4], const sDate& dateDebut, const sTime& heureDebut,
                  const sDate& dateFin, const sTime& heureFin) {
  Cle min, max;
  min.Ajouter(kTicket).Ajouter(code).Ajouter(dateDebut).Ajouter(heureDebut);
  max.Ajouter(kTicket).Ajouter(code).Ajouter(dateFin).Ajouter(heureFin);
  table.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
}

}  // namespace

void STotauxCaisse::DateHeureLocales(const ETimeStamp& t, sDate& date, sTime& heure) {
  if (t.IsNull()) {
    date = sDate();
    heure = sTime();
    return;
  }
  const ETimeStamp local = t + ETimeZone::GetLocal().GetLocalOffset(t);
  date = local.GetDate();
  heure = local.GetTime();
}

int32_t STotauxCaisse::IdInitialisation() {
  CTypeMvtCaisse types(true);
  types.CreerTypesDefaut();
  const uint8_t genre = CTypeMvtCaisse::gInitialisation;
  types.SetKeyRange(CTypeMvtCaisse::kCleGenre, &genre, 1, &genre, 1);
  if (types.GetFirst(CTypeMvtCaisse::kCleGenre) < 0) return 0;
  return RecordGet<int32_t>(static_cast<const uint8_t*>(types.GetBuffer()), CTypeMvtCaisse::kIdType);
}

void STotauxCaisse::CodeCaisse(const Chaine& numCaisse, char (&code)[4]) {
  std::memset(code, 0, sizeof code);
  Chaine numero = numCaisse;
  if (numero.IsEmpty() && EAppServices::Get()) numero = EAppServices::Get()->GetCodeCaisse();
  std::memcpy(code, numero.GetString(), std::min(numero.GetLength(), 3));
}

double STotauxCaisse::MontantInitial(const Chaine& numCaisse, const ETimeStamp& fin, ETimeStamp* moment) {
  char code[4];
  CodeCaisse(numCaisse, code);
  const int32_t idInit = IdInitialisation();
  GDataTable mouvements(CMvtCaisse::kTableId);
  const int cle = dict::MvtCaisse::Key1.number;
  Cle min, max;
  min.Ajouter(code).Ajouter(idInit);
  max.Ajouter(code).Ajouter(idInit);
  if (!fin.IsNull()) max.Ajouter(ETimeStamp(fin.GetValue() - 1));  // strictly before: one tick less
  mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
  if (moment) moment->SetNull();
  if (mouvements.GetLast(cle) < 0) return 0;
  const auto* m = static_cast<const uint8_t*>(mouvements.GetBuffer());
  if (moment) *moment = RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage);
  return RecordGet<double>(m, CMvtCaisse::kMontant);
}

void STotauxCaisse::Calculer(const ETimeStamp& fin, const Chaine& numCaisse) {
  *this = STotauxCaisse();
  char code[4];
  CodeCaisse(numCaisse, code);

  ETimeStamp debut;
  MontantInitial(Chaine(code), fin, &debut);

  // Movements of the period, both ends counted. The types are read once.
  {
    std::map<int32_t, std::pair<uint8_t, Chaine>> typesLus;
    CTypeMvtCaisse types;
    types.SetReadLinks(false);
    const Chaine ecarts[5] = {Texte(5208), Texte(5206), Texte(5207), Texte(4195), Texte(7130)};
    double* cumulsEcarts[5] = {&EcartEspeces, &EcartCheques, &EcartCartes, &EcartTitresRestaurant,
                               &EcartChequesVacances};
    GDataTable mouvements(CMvtCaisse::kTableId);
    const int cle = dict::MvtCaisse::Key3.number;
    Cle min, max;
    min.Ajouter(code).Ajouter(debut);
    max.Ajouter(code).Ajouter(fin);
    mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
    for (long pos = mouvements.GetFirst(cle); pos >= 0; pos = mouvements.GetNext()) {
      const auto* m = static_cast<const uint8_t*>(mouvements.GetBuffer());
      const int32_t idType = RecordGet<int32_t>(m, CMvtCaisse::kIdType);
      auto it = typesLus.find(idType);
      if (it == typesLus.end()) {
        std::pair<uint8_t, Chaine> type{0xFF, Chaine()};
        if (types.GetEqual(0, &idType, 4) >= 0) {
          const auto* t = static_cast<const uint8_t*>(types.GetBuffer());
          type = {t[CTypeMvtCaisse::kGenre],
                  Chaine(reinterpret_cast<const char*>(t + CTypeMvtCaisse::kLibelle), CTypeMvtCaisse::kTailleLibelle,
                         true)};
        }
        it = typesLus.emplace(idType, type).first;
      }
      const double montant = RecordGet<double>(m, CMvtCaisse::kMontant);
      switch (it->second.first) {
        case CTypeMvtCaisse::gEntree:
          Especes += montant;
          break;
        case CTypeMvtCaisse::gSortie:
          Especes -= montant;
          break;
        case CTypeMvtCaisse::gEcart:
          for (int i = 0; i < 5; ++i)
            if (it->second.second == ecarts[i]) {
              *cumulsEcarts[i] += montant;
              break;
            }
          break;
        default:
          break;
      }
    }
  }

  sDate dateDebut, dateFin;
  sTime heureDebut, heureFin;
  DateHeureLocales(debut, dateDebut, heureDebut);
  DateHeureLocales(fin, dateFin, heureFin);

  // Payments of the period's tickets.
  {
    GDataTable paiements(CPaiement::kTableId);
    const int cle = dict::Paiement::Key15.number;
    PlageTickets(paiements, cle, code, dateDebut, heureDebut, dateFin, heureFin);
    for (long pos = paiements.GetFirst(cle); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      const double montant = RecordGet<double>(p, CPaiement::kMontant);
      switch (p[CPaiement::kNature]) {
        case kNatureEspeces:
          Especes += montant;
          break;
        case kNatureCheque:
          Cheques += montant;
          break;
        case kNatureCarte:
          Cartes += montant;
          break;
        case kNatureTitreRestaurant:
          TitresRestaurant += montant;
          break;
        case kNatureChequeVacances:
          ChequesVacances += montant;
          break;
        default:
          break;
      }
    }
  }

  // Credit notes of every register's tickets not remitted yet, up to the end.
  {
    GDataTable paiements(CPaiement::kTableId);
    CAvoirs avoirs;
    avoirs.SetReadLinks(false);
    const int cle = dict::Paiement::Key16.number;
    const uint8_t debutCle[4] = {kTicket, kNatureAvoir, 0, 0};
    paiements.SetKeyRange(cle, debutCle, 4, nullptr, 0);
    for (long pos = paiements.GetFirst(cle); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      const sDate date = RecordGet<sDate>(p, CPaiement::kDatePaiement);
      const sTime heure = RecordGet<sTime>(p, CPaiement::kHeureCreation);
      if (dateFin < date || (date == dateFin && heureFin < heure)) break;
      const double montant = RecordGet<double>(p, CPaiement::kMontant);
      if (montant >= 0) {
        Avoirs += montant;
        continue;
      }
      Cle reference;
      reference.Ajouter(*reinterpret_cast<const char(*)[4]>(p + CPaiement::kPrefixePiece))
          .Ajouter(RecordGet<int32_t>(p, CPaiement::kNumeroPiece))
          .Ajouter(RecordGet<int32_t>(p, CPaiement::kNumPaiement))
          .Ajouter(RecordGet<double>(p, CPaiement::kPosPaiement));
      const bool perime =
          avoirs.GetEqual(CAvoirs::kCleEmission, reference.Octets(), reference.Taille()) >= 0 &&
          RecordGet<int32_t>(static_cast<const uint8_t*>(avoirs.GetBuffer()), CAvoirs::kEtatAvoir) == 3;
      if (!perime) Avoirs += montant;
    }
  }

  // Change given on the period's tickets.
  {
    GDataTable pieces(CPiece::kTableId);
    const int cle = dict::Piece::Key12.number;
    PlageTickets(pieces, cle, code, dateDebut, heureDebut, dateFin, heureFin);
    for (long pos = pieces.GetFirst(cle); pos >= 0; pos = pieces.GetNext()) {
      const double rendu = RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kRenduMonnaie);
      if (rendu != 0) Especes -= rendu;
    }
  }

  std::memcpy(NumCaisse, code, sizeof NumCaisse);
  const int n = DecimalesMontant();
  for (double* v : {&Especes, &Cheques, &Cartes, &TitresRestaurant, &ChequesVacances, &Avoirs}) RoundToDecimals(*v, n);
}

void STotauxCaisse::CalculerCredits(QWidget* parent) {
  Credits = 0;
  CProgressClient progression(Texte(kTitreCredits));
  progression.Create(parent);
  progression.ShowProgress(false, 0);
  CPiece pieces;
  const int cle = dict::Piece::Key16.number;
  const uint8_t type = kTicket;
  pieces.SetKeyRange(cle, &type, 1, &type, 1);
  const Chaine libelle = Texte(kTicketCaisse);
  for (long pos = pieces.GetFirst(cle); pos >= 0; pos = pieces.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (r[CPiece::kTypeTransfert] == kTypeFacture) continue;
    Credits += RecordGet<double>(r, CPiece::kResteAPayer);
    Chaine detail;
    detail.Format("%s : N\xB0 %d", libelle.GetString(), RecordGet<int32_t>(r, CPiece::kNumeroPiece) % 10000);
    progression.SetDetailText(detail);
  }
  progression.DestroyWindow();
  RoundToDecimals(Credits, DecimalesMontant());
}

bool STotauxCaisse::CaisseEnActivite(bool ignorerInitialisations) {
  char code[4];
  CodeCaisse(Chaine(), code);
  {
    GDataTable pieces(CPiece::kTableId);
    Cle cle;
    cle.Ajouter(kTicket).Ajouter(code).Ajouter(uint8_t{0});
    const int n = dict::Piece::Key11.number;
    pieces.SetKeyRange(n, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
    if (pieces.GetFirst(n) >= 0) return true;
  }
  {
    GDataTable paiements(CPaiement::kTableId);
    Cle cle;
    cle.Ajouter(uint8_t{1}).Ajouter(code).Ajouter(ETimeStamp());
    const int n = dict::Paiement::Key14.number;
    paiements.SetKeyRange(n, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
    if (paiements.GetFirst(n) >= 0) return true;
  }
  CMvtCaisse mouvements;
  Cle cle;
  cle.Ajouter(code).Ajouter(ETimeStamp());
  const int n = dict::MvtCaisse::Key4.number;
  mouvements.SetKeyRange(n, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
  for (long pos = mouvements.GetFirst(n); pos >= 0; pos = mouvements.GetNext()) {
    if (!ignorerInitialisations) return true;
    if (static_cast<const uint8_t*>(mouvements.GetBuffer())[CMvtCaisse::kGenreType] != CTypeMvtCaisse::gInitialisation)
      return true;
  }
  return false;
}
