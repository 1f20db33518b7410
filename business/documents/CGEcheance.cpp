#include "business/documents/CGEcheance.h"
#include "data/GTableClasses.h"

#include <cfloat>
#include <climits>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/StatEch.h"

using namespace Reglements;

namespace {

// The due-date statistics: the amounts still open, per due date.
constexpr int kStatEch = dict::StatEch::kTableId;
constexpr int kStatDate = dict::StatEch::DateEch.offset, kStatOuvert = dict::StatEch::TotalEch.offset,
              kStatMontant2 = dict::StatEch::TaxeHTCA.offset;

bool EstFacture(uint8_t type) { return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur; }

}  // namespace

EDate CalcEcheance(const EDate& base, int jours, uint8_t regle, uint8_t jourDuMois, uint8_t octetRegle,
                   int32_t version) {
  if (static_cast<uint32_t>(version) >= kVersionEcheanceCalendrier)
    return base.Echeance(jours, regle, jourDuMois, octetRegle != 0);
  EDate date = base;
  if (!date.IsValid()) return date;
  const auto finDeMois = [&date] { date.Set(date.GetYear(), date.GetMonth(), date.GetLastDayOfMonth()); };
  if (regle == EDate::dueEndOfMonthPlusDays) finDeMois();
  if (octetRegle != 0 && (regle == EDate::dueEndOfMonth || regle == EDate::dueEndOfMonthPlusDays)) {
    date.SetNbMonths(jours / 30);
    if (regle == EDate::dueEndOfMonthPlusDays) date += jours - 30 * (jours / 30);
  } else {
    date += jours;
  }
  if (regle == EDate::dueEndOfMonth) finDeMois();
  if (jourDuMois != 0) {
    const int dernier = date.GetLastDayOfMonth();
    if (date.GetDay() <= jourDuMois) {
      date.Set(date.GetYear(), date.GetMonth(), jourDuMois < dernier ? jourDuMois : dernier);
    } else {
      // To that day of the next month by days added: a day the next month
      // lacks runs into the month after, but at the end of January the end
      // of month rule stops at the end of February.
      int jour = jourDuMois;
      if (regle == EDate::dueEndOfMonth && date.GetMonth() == 1 && jourDuMois > 29)
        jour = EDate(date.GetYear(), 2, 1).GetLastDayOfMonth();
      date += dernier - date.GetDay() + jour;
    }
  }
  if (regle == EDate::dueEndOfDecade) {
    const int jour = date.GetDay();
    if (jour <= 10) {
      date.Set(date.GetYear(), date.GetMonth(), 10);
    } else if (jour <= 20) {
      date.Set(date.GetYear(), date.GetMonth(), 20);
    } else if (jour <= 30) {
      date.Set(date.GetYear(), date.GetMonth(), date.GetMonth() == 2 ? date.GetLastDayOfMonth() : 30);
    } else {
      date.SetNbMonths(1);
      date.Set(date.GetYear(), date.GetMonth(), 10);
    }
  }
  return date;
}

CGEcheance::CGEcheance() : GDataTable(kTableId) {}

CGEcheance::CGEcheance(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) { m_temporaire = true; }

CGEcheance::~CGEcheance() = default;

void CGEcheance::NumeroterEcheance(uint8_t type, bool temporaire) {
  std::unique_ptr<CGEcheance> recherche =
      temporaire ? std::make_unique<CGEcheanceTemp>() : std::make_unique<CGEcheance>();
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kNumEcheance, 1);
  RecordPut<double>(r, kPosEcheance, DBL_MAX);
  uint8_t cle[kTailleCle0];
  cle[0] = type;
  std::memcpy(cle + kPrefixePiece, r + kPrefixePiece, 8);
  RecordPut<int32_t>(cle, kNumEcheance, INT32_MAX);
  RecordPut<double>(cle, kPosEcheance, DBL_MAX);
  if (recherche->GetLessEqual(kCleDocument, cle, sizeof cle) < 0) return;
  const auto* trouve = static_cast<const uint8_t*>(recherche->GetBuffer());
  // Only a due date of the same document continues the numbering: the one
  // just before in key order may belong to another type.
  if (trouve[kTypePiece] == type && std::memcmp(trouve + kPrefixePiece, cle + kPrefixePiece, 8) == 0)
    RecordPut<int32_t>(r, kNumEcheance, RecordGet<int32_t>(trouve, kNumEcheance) + 1);
}

int32_t CGEcheance::LettrageSuivant(const char* codeTiers, uint8_t origine) {
  uint8_t cle[kTailleCleLettrage] = {origine};
  std::strncpy(reinterpret_cast<char*>(cle + 1), codeTiers, kTailleCodeTiers - 1);
  CGEcheance recherche;
  // Beside other transactions, the customer's last matching as stored now
  // (the caller holds the customer's row, which every numbering takes first).
  recherche.LockRowsRead(true);
  recherche.SetKeyRange(kCleLettrage, cle, 1 + kTailleCodeTiers, nullptr, 0);
  if (recherche.GetLast(kCleLettrage) < 0) return kPremierLettrage;
  const int32_t suivant = RecordGet<int32_t>(static_cast<const uint8_t*>(recherche.GetBuffer()), kNumLettrage) + 1;
  return suivant > 1 ? suivant : kPremierLettrage;
}

int32_t CGEcheance::LettrageAvant(const char* codeTiers, uint8_t origine) {
  uint8_t cle[kTailleCleLettrage] = {origine};
  std::strncpy(reinterpret_cast<char*>(cle + 1), codeTiers, kTailleCodeTiers - 1);
  CGEcheance recherche;
  recherche.SetKeyRange(kCleLettrage, cle, 1 + kTailleCodeTiers, nullptr, 0);
  // Within the party: another party's numbers say nothing of this one's.
  if (recherche.GetFirst(kCleLettrage) < 0) return -1;
  return RecordGet<int32_t>(static_cast<const uint8_t*>(recherche.GetBuffer()), kNumLettrage) - 1;
}

void CGEcheance::SetTotalPiece(const CPiece* pieces) {
  if (!pieces) return;
  const auto* p = static_cast<const uint8_t*>(pieces->GetBuffer());
  RecordPut<double>(Record(), kTotalPiece,
                    RecordGet<double>(p, CPiece::kResteAPayer) + RecordGet<double>(p, CPiece::kTotalRegle));
}

double CGEcheance::Converti(double montant, const uint8_t* r) {
  const Chaine devise = Texte(r ? r : Record(), kCodeDevisePiece, kTailleCodeDevise);
  const Chaine societe = DeviseSociete();
  if (devise == societe) return montant;
  if (!m_devises) m_devises = std::make_unique<CDevises>();
  EDate aujourdhui;
  aujourdhui.Today();
  double resultat = montant;
  DivideRounded(montant, resultat, m_devises->GetTauxConversion(societe.GetString(), devise.GetString(), aujourdhui, false),
                Decimales());
  return resultat;
}

CGEcheance::TableStatEcheances::TableStatEcheances() : GDataTable(kStatEch) {}

double CGEcheance::ResteSociete(const uint8_t* r) {
  return Converti(RecordGet<double>(r ? r : Record(), kReste), r);
}

namespace {

// Whether the due date `r` counts in the open total of a document.
bool EchGEcheanceDansPiece(const uint8_t* r) {
  return EstFacture(r[CGEcheance::kTypePiece]) &&
         (r[CGEcheance::kPrefixePiece] != 0 || RecordGet<int32_t>(r, CGEcheance::kNumeroPiece) != 0);
}

// The document's open total once the due date `r` is taken off or added.
double EchGEcheanceOuvert(double ouvert, const uint8_t* r, bool retrancher) {
  if (RecordGet<int32_t>(r, CGEcheance::kNumLettrage) < 0) return 0;
  const double reste = RecordGet<double>(r, CGEcheance::kReste);
  return ouvert + (retrancher ? -reste : reste);
}

}  // namespace

double CGEcheance::ResteDansPiece(const uint8_t* r) {
  return EchGEcheanceDansPiece(r) ? RecordGet<double>(r, kReste) : 0;
}

void CGEcheance::MajTotalEcheancesPiece(CPiece* pieces, const uint8_t* ancienne) {
  uint8_t* r = Record();
  const bool ajout = EchGEcheanceDansPiece(r);
  if (ancienne && !EchGEcheanceDansPiece(ancienne)) ancienne = nullptr;
  // The stored due date of another document comes off that one first.
  if (ancienne && (!ajout || pieces || std::memcmp(ancienne, r, kTailleIdentite) != 0)) {
    MajOuvertPiece(ancienne, nullptr);
    ancienne = nullptr;
  }
  if (!ajout) return;
  double total = 0;
  if (pieces) {
    auto* p = static_cast<uint8_t*>(pieces->GetBuffer());
    RecordPut<double>(p, CPiece::kResteEcheances, RecordGet<double>(p, CPiece::kResteEcheances) + ResteDansPiece(r));
    total = RecordGet<double>(p, CPiece::kResteAPayer) + RecordGet<double>(p, CPiece::kTotalRegle);
  } else {
    total = MajOuvertPiece(ancienne, r);
  }
  if (total != 0 && RecordGet<double>(r, kTotalPiece) == 0) RecordPut<double>(r, kTotalPiece, total);
}

double CGEcheance::MajOuvertPiece(const uint8_t* retire, const uint8_t* ajoute) {
  const uint8_t* r = ajoute ? ajoute : retire;
  CPiece& documents = m_pieces.Get();
  char prefixe[5] = {};
  std::memcpy(prefixe, r + kPrefixePiece, 4);
  const long pos = documents.GetPiece(r[kTypePiece], prefixe, RecordGet<int32_t>(r, kNumeroPiece));
  if (pos < 0) {
    // A document missing leaves the table as it was; a failure does not.
    if (documents.IsError() != dbKeyNotFound && documents.IsError() != dbEndOfFile) m_pieces.Oublier();
    return 0;
  }
  // Taken off and added back in one write: the stored due date's amount
  // out, the new one in.
  auto* p = static_cast<uint8_t*>(documents.GetBuffer());
  double ouvert = RecordGet<double>(p, CPiece::kResteEcheances);
  if (retire) ouvert = EchGEcheanceOuvert(ouvert, retire, true);
  if (ajoute) ouvert = EchGEcheanceOuvert(ouvert, ajoute, false);
  RecordPut<double>(p, CPiece::kResteEcheances, ouvert);
  documents.SetCascade(false);
  const bool ecrit = documents.Update(pos) >= 0;
  const double total = RecordGet<double>(p, CPiece::kNetAPayer);
  if (!ecrit) m_pieces.Oublier();
  return total;
}

void CGEcheance::MajStatistiques(CPiece* pieces, long position, bool nouveau, bool suppression,
                                 const std::vector<uint8_t>* stockee, const uint8_t* retirer) {
  uint8_t* r = Record();
  if (RecordGet<double>(r, kMontantDevise) == 0 && RecordGet<double>(r, kMontant) != 0)
    RecordPut<double>(r, kMontantDevise, RecordGet<double>(r, kMontant));
  if (r[kCodeDeviseEcheance] == 0 && r[kCodeDevisePiece] != 0)
    std::memcpy(r + kCodeDeviseEcheance, r + kCodeDevisePiece, kTailleCodeDevise);
  else if (r[kCodeDevisePiece] == 0 && r[kCodeDeviseEcheance] != 0)
    std::memcpy(r + kCodeDevisePiece, r + kCodeDeviseEcheance, kTailleCodeDevise);
  if (m_temporaire) return;
  const uint8_t type = r[kTypePiece];
  if (type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur || type == TypePiece::kTicketCaisse) {
    CalcExtensions();
    double ancien = 0;
    EDate ancienneDate = RecordGet<EDate>(r, kDateEcheance);
    if (!nouveau && stockee) {
      if (!stockee->empty()) {
        ancien = ResteSociete(stockee->data());
        ancienneDate = RecordGet<EDate>(stockee->data(), kDateEcheance);
      }
    } else if (!nouveau) {
      SaveBuffer();
      if (RePos(position < 0 ? GetCurrent() : position) >= 0) {
        ancien = ResteSociete();
        ancienneDate = RecordGet<EDate>(Record(), kDateEcheance);
      }
      RestoreBuffer();
      r = Record();
    }
    const double nouveauReste = ResteSociete();
    const EDate date = RecordGet<EDate>(r, kDateEcheance);
    if (type != TypePiece::kFactureFournisseur) {
      GDataTable& stats = m_stats.Get();
      // Read to be written again: beside other transactions, with its row
      // held to the end of the transaction.
      stats.LockRowsRead(true);
      auto* s = static_cast<uint8_t*>(stats.GetBuffer());
      auto ajouter = [s](double montant) { RecordPut<double>(s, kStatOuvert, RecordGet<double>(s, kStatOuvert) + montant); };
      // Writes the entry read (or built) in the buffer: gone when empty.
      auto ecrire = [&stats, s, &ajouter](long pos, const EDate& jour) {
        const double ouvert = RecordGet<double>(s, kStatOuvert);
        if (pos < 0 && ouvert != 0) {
          RecordPut<EDate>(s, kStatDate, jour);
          if (stats.Insert() >= 0 || stats.IsError() != dbDuplicateKey) return;
          // A transaction beside this one made the day's entry meanwhile:
          // the amount goes into it.
          pos = stats.GetEqual(0, &jour, sizeof jour);
          if (pos < 0) return;
          ajouter(ouvert);
        }
        if (pos < 0) return;
        if (RecordGet<double>(s, kStatOuvert) == 0 && RecordGet<double>(s, kStatMontant2) == 0)
          stats.DeleteOne(pos);
        else
          stats.Update(pos);
      };
      auto lire = [&stats](const EDate& jour) {
        const long pos = stats.GetEqual(0, &jour, sizeof jour);
        if (pos < 0) stats.InitBuffer();
        return pos;
      };
      if (suppression) {
        const long pos = lire(ancienneDate);
        ajouter(-ancien);
        ecrire(pos, ancienneDate);
      } else if (ancienneDate != date && stats.GetEqual(0, &ancienneDate, sizeof ancienneDate) >= 0) {
        ecrire((ajouter(-ancien), stats.GetCurrent()), ancienneDate);
        const long pos = lire(date);
        ajouter(nouveauReste);
        ecrire(pos, date);
      } else {
        const long pos = lire(date);
        ajouter(nouveauReste - ancien);
        ecrire(pos, date);
      }
    }
  }
  if (!suppression) MajTotalEcheancesPiece(pieces, retirer);
}

long CGEcheance::InsererAvecPiece(CPiece& pieces) {
  MajStatistiques(&pieces, -1, true, false);
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kReserve, 0);
  ArrondirMontants();
  SetTotalPiece(&pieces);
  return GDataTable::Insert();
}

void CGEcheance::ArrondirMontants() {
  uint8_t* r = Record();
  for (const int champ : {kMontant, kMontantDevise}) {
    double montant = RecordGet<double>(r, champ);
    RoundToDecimals(montant, Decimales());
    RecordPut<double>(r, champ, montant);
  }
}

long CGEcheance::Insert() {
  MajStatistiques(nullptr, -1, true, false);
  uint8_t* r = Record();
  ArrondirMontants();
  RecordPut<int32_t>(r, kReserve, 0);
  return GDataTable::Insert();
}

long CGEcheance::Update(long position) {
  uint8_t* r = Record();
  ArrondirMontants();
  // The stored due date, read once: its amount comes off its document and
  // off the statistics of its day.
  std::vector<uint8_t> stockee;
  const uint8_t type = r[kTypePiece];
  const bool statistiques = EstFacture(type) || type == TypePiece::kTicketCaisse;
  if (!m_temporaire && statistiques) {
    SaveBuffer();
    if (RePos(position < 0 ? GetCurrent() : position) >= 0) {
      const auto* lu = static_cast<const uint8_t*>(GetBuffer());
      stockee.assign(lu, lu + GetSizeBuffer());
    }
    RestoreBuffer();
  }
  CalcExtensions();
  // During a recalculation the document's open total is cleared by its save
  // and set again from its due dates once they are in line: the stored one
  // does not come off it.
  const bool retrancher = !stockee.empty() && EstFacture(type) && !EAppServices::CurrentRecalculEnCours();
  MajStatistiques(nullptr, position, false, false, statistiques ? &stockee : nullptr,
                  retrancher ? stockee.data() : nullptr);
  return GDataTable::Update(position);
}

bool CGEcheance::DeleteOne(long position) {
  MajStatistiques(nullptr, position, false, true);
  return GDataTable::DeleteOne(position);
}

void CGEcheance::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  const int decimales = Decimales();
  const double montant = RecordGet<double>(r, kMontant);
  const double regle = RecordGet<double>(r, kMontantRegle);
  const double reste = montant - regle;
  RecordPut<double>(r, kReste, reste);
  RecordPut<double>(r, kResteDevise, RecordGet<double>(r, kMontantDevise) - RecordGet<double>(r, kMontantRegleDevise));
  double valeur = reste;
  FormatAmountInto(valeur, decimales, reinterpret_cast<char*>(r + kResteTexte), kTailleTexte);

  if (!m_devises) m_devises = std::make_unique<CDevises>();
  const Chaine devisePiece = Texte(r, kCodeDevisePiece, kTailleCodeDevise);
  const EDate datePiece = RecordGet<EDate>(r, kDatePiece);
  double taux = 0;
  const auto lire = [&] {
    return m_devises->GetTauxConversion(DeviseSociete().GetString(), devisePiece.GetString(), datePiece, false);
  };
  if (m_tauxMemorises) {
    uint32_t jour = 0;
    std::memcpy(&jour, &datePiece.GetSDate(), std::min(sizeof jour, sizeof(sDate)));
    const auto [memo, nouveau] = m_taux.try_emplace({devisePiece.GetString(), jour}, 0.0);
    if (nouveau) memo->second = lire();
    taux = memo->second;
  } else {
    taux = lire();
  }
  const struct {
    double montant;
    int offset;
  } conversions[] = {{montant, kMontantConverti}, {regle, kMontantRegleConverti}, {reste, kResteConverti}};
  for (const auto& c : conversions) {
    double converti = RecordGet<double>(r, c.offset);
    DivideRounded(c.montant, converti, taux, decimales);
    RecordPut<double>(r, c.offset, converti);
  }
  valeur = RecordGet<double>(r, kResteConverti);
  FormatAmountInto(valeur, decimales, reinterpret_cast<char*>(r + kResteConvertiTexte), kTailleTexte);

  const double total = RecordGet<double>(r, kTotalPiece);
  r[kPourcentage] = total != 0 && total >= montant && montant > 0 ? static_cast<uint8_t>(montant * 100 / total + 0.5) : 0;
}

bool CGEcheance::IsInFilter() {
  if (!m_filtre) return true;
  const uint8_t* r = Record();
  const auto datePiece = RecordGet<EDate>(r, kDatePiece);
  if (datePiece < m_filtre->datePieceDu || datePiece > m_filtre->datePieceAu) return false;
  if (m_filtre->avecDateEcheance) {
    const auto date = RecordGet<EDate>(r, kDateEcheance);
    if (date < m_filtre->dateEcheanceDu || date > m_filtre->dateEcheanceAu) return false;
  }
  char prefixe[5] = {};
  std::memcpy(prefixe, r + kPrefixePiece, 4);
  if (m_filtre->prefixeDu[0] && std::strcmp(prefixe, m_filtre->prefixeDu) < 0) return false;
  if (m_filtre->prefixeAu[0] && std::strcmp(prefixe, m_filtre->prefixeAu) > 0) return false;
  if (std::strcmp(m_filtre->prefixeDu, m_filtre->prefixeAu) == 0 && (m_filtre->numeroDu || m_filtre->numeroAu)) {
    const auto numero = RecordGet<uint32_t>(r, kNumeroPiece);
    if (numero < m_filtre->numeroDu || numero > m_filtre->numeroAu) return false;
  }
  return true;
}

bool CGEcheance::ControlerDatesEcheances(QWidget* parent, CPiece& pieces) {
  const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
  if (!EstFacture(p[CPiece::kTypePiece])) return true;
  SetKeyRange(kCleDocument, p, CPiece::kTailleIdentite, nullptr, 0);
  const auto datePiece = RecordGet<EDate>(p, CPiece::kDatePiece);
  for (long pos = GetFirst(kCleDocument); pos >= 0; pos = GetNext()) {
    if (RecordGet<EDate>(Record(), kDateEcheance) < datePiece) {
      Chaine texte;
      texte.LoadString(kDateAvantPiece);
      EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
      return false;
    }
  }
  return true;
}

TRALON_TABLE_CLASS(CGEcheance);
