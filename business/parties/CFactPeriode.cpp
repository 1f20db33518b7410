#include "business/parties/CFactPeriode.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <QLocale>
#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {

constexpr int kCleTiers = 1, kClePiece = 3, kCleDoublon = 0;
constexpr int kIdentitePiece = 9;  // type, prefix, number
constexpr uint8_t kTypeFacture = 20;
constexpr int kJoursAlerteDefaut = 30;
// The quarterly routine starts again from a later date until it reaches
// the start; the bound only guards against a damaged setting.
constexpr int kRelancesMax = 1200;

constexpr unsigned kMotsFrequence[] = {5479, 5480, 5481, 5482, 5483};
constexpr unsigned kTexteJour = 4693;
constexpr unsigned kOrdinaux[] = {4688, 4689, 4690, 4691, 4692};
constexpr unsigned kMois = 5236, kDeuxiemeMois = 5486;
constexpr unsigned kFormatJourFixe = 5499, kFormatFrequence = 5484;

EDate AvecJour(const EDate& d, int day) {
  const int last = d.GetLastDayOfMonth();
  return EDate(d.GetYear(), d.GetMonth(), day > last ? last : (day < 1 ? 1 : day));
}

EDate PlusMois(EDate d, int months) {
  d.SetNbMonths(months);
  return d;
}

EDate DernierJour(const EDate& d) { return AvecJour(d, d.GetLastDayOfMonth()); }

// The last day of D's month that falls on weekday w (0 Sunday).
EDate DernierJourSemaine(const EDate& d, int w) {
  EDate r = DernierJour(d);
  for (int i = 0; i < 7 && r.GetDayOfWeek() != w; ++i) r -= 1;
  return r;
}

// The rank-th weekday w of D's month, counted from its first day.
EDate NiemeJourSemaine(const EDate& d, int w, int rank) {
  EDate r = AvecJour(d, 1) - 1;
  for (int counted = 0; counted < rank;) {
    r += 1;
    if (r.GetDayOfWeek() == w) ++counted;
  }
  return r;
}

}  // namespace

CFactPeriode::CFactPeriode() : GDataTable(kTableId) {}

CFactPeriode::CFactPeriode(bool temporaire) : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 0, true) {}

EDate CFactPeriode::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

EDate CFactPeriode::Date(int offset) const { return RecordGet<EDate>(Record(), offset); }

void CFactPeriode::SetDate(int offset, const EDate& date) { RecordPut(Record(), offset, date); }

void CFactPeriode::InitBuffer() {
  GDataTable::InitBuffer();
  if (!Record()) return;
  const EDate today = GetAujourdhui();
  SetDate(kDateDebut, today);
  SetDate(kDateFin, PlusMois(today, 12));
  Record()[kJoursSemaine + 1] = 1;
  Record()[kRang] = 1;
  Record()[kTypePiece] = kTypeFacture;
  Record()[kAlerteSurProchaine] = 1;
  RecordPut<uint16_t>(Record(), kJoursAlerte, kJoursAlerteDefaut);
}

long CFactPeriode::Insert() {
  if (!Record()) return -1;
  if (Record()[kGenreTiers] == genreClient) CalculerProchaineDate(false);
  return GDataTable::Insert();
}

bool CFactPeriode::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (!parties::PeutSupprimer(*this, pos, parties::kDroitClients, nullptr, false)) return false;
  const bool done = GDataTable::DeleteOne(pos);
  if (!done) Unlock();
  return done;
}

// --- next date --------------------------------------------------------------

bool CFactPeriode::Final(const EDate& d, bool premiere) {
  if (d < Date(kDateDebut) || d > Date(kDateFin)) {
    SetDate(kDateProchaine, EDate());
    return false;
  }
  if (premiere && !Date(kDateDerniere).IsValid()) SetDate(kDateDerniere, d);
  SetDate(kDateProchaine, d);
  CalculerDateAlerte();
  return true;
}

bool CFactPeriode::CalculerProchaineDate(bool premiere) {
  uint8_t* r = Record();
  const uint8_t periodicite = r[kPeriodicite];
  if (periodicite == trimestrielle) return Trimestriel(EDate(), premiere);
  const EDate debut = Date(kDateDebut);
  const EDate derniere = Date(kDateDerniere);
  const bool avecDerniere = derniere.IsValid();
  EDate d = avecDerniere ? derniere : debut - 1;
  int m = 1;
  switch (periodicite) {
    case hebdomadaire: {
      bool jour = false;
      for (int i = 0; i < 7; ++i) jour = jour || r[kJoursSemaine + i];
      if (!jour) return false;
      d += 1;
      for (int i = 0; i < 7 && !r[kJoursSemaine + d.GetDayOfWeek()]; ++i) d += 1;
      if (!r[kJoursSemaine + d.GetDayOfWeek()]) return false;
      return Final(d, premiere);
    }
    case mensuelle:
      m = 1;
      break;
    case semestrielle:
    case annuelle:
    case bimestrielle:
      m = periodicite == semestrielle ? 6 : periodicite == annuelle ? 12 : 2;
      // After a last invoice the next comes one period later, whatever
      // the month of the period (which only places the first one).
      if (avecDerniere)
        d = PlusMois(d, m);
      else
        d = PlusMois(d + 1, r[kMoisPeriode]);
      break;
    default:
      return Final(d, premiere);
  }
  auto tropTot = [&](const EDate& x) { return debut >= x || (avecDerniere && derniere >= x); };
  const int w = r[kJourSemaine] == 7 ? 0 : r[kJourSemaine];
  if (r[kRang] == kRangJourFixe) {
    if (d.GetDay() > r[kJourFixe]) d = PlusMois(d, 1);
    d = AvecJour(d, r[kJourFixe]);
    if (tropTot(d)) d = AvecJour(PlusMois(d, m), r[kJourFixe]);
  } else if (r[kJourSemaine] == 0 && r[kRang] == kRangDernier) {
    d = DernierJour(d);
    if (tropTot(d)) d = DernierJour(avecDerniere ? PlusMois(d, m) : debut);
  } else if (r[kJourSemaine] == 0) {
    if (r[kRang] == 0) r[kRang] = 1;
    if (d.GetDay() > r[kRang]) d = PlusMois(d, 1);
    d = AvecJour(d, r[kRang]);
    if (tropTot(d)) d = avecDerniere ? PlusMois(d, m) : AvecJour(debut, r[kRang]);
  } else if (r[kRang] == kRangDernier) {
    d = DernierJourSemaine(d, w);
    if (tropTot(d)) d = DernierJourSemaine(avecDerniere ? PlusMois(d, m) : debut, w);
  } else {
    const int rang = r[kRang];
    auto chercher = [&](const EDate& x) { return rang > 0 ? NiemeJourSemaine(x, w, rang) : AvecJour(x, 1) - 1; };
    d = chercher(d);
    if (debut > d || (avecDerniere && derniere > d)) d = chercher(avecDerniere ? PlusMois(d, m) : debut);
  }
  return Final(d, premiere);
}

bool CFactPeriode::Trimestriel(EDate start, bool premiere) {
  uint8_t* r = Record();
  const EDate debut = Date(kDateDebut);
  const EDate derniere = Date(kDateDerniere);
  const bool avecDerniere = derniere.IsValid();
  const uint8_t periodicite = r[kPeriodicite];
  const int m = periodicite == bimestrielle  ? 2
                : periodicite == trimestrielle ? 3
                : periodicite == semestrielle  ? 6
                : periodicite == annuelle      ? 12
                                               : 1;
  const int w = r[kJourSemaine] < 7 ? r[kJourSemaine] : 0;
  for (int relance = 0; relance < kRelancesMax; ++relance) {
    EDate d = start.IsEmpty() ? (avecDerniere ? derniere : debut - 1) : start;
    d = avecDerniere ? PlusMois(d, m) : PlusMois(d + 1, r[kMoisPeriode]);
    if (r[kRang] == kRangJourFixe) {
      d = AvecJour(d, r[kJourFixe]);
    } else if (r[kJourSemaine] == 0 && r[kRang] == kRangDernier) {
      d = DernierJour(d);
    } else if (r[kJourSemaine] == 0) {
      if (r[kRang] == 0) r[kRang] = 1;
      d = AvecJour(d, r[kRang]);
    } else if (r[kRang] == kRangDernier) {
      d = DernierJourSemaine(d, w);
    } else {
      if (r[kRang] > 4) r[kRang] = 4;
      d = NiemeJourSemaine(d, w, r[kRang] ? r[kRang] : 1);
    }
    if (d < debut) {
      if (m > 1) d = PlusMois(d, m - 1);
      start = DernierJour(d);
      continue;
    }
    return Final(d, premiere);
  }
  return Final(EDate(), premiere);
}

// --- alert --------------------------------------------------------------------

bool CFactPeriode::CalculerDateAlerte() {
  uint8_t* r = Record();
  const EDate base = r[kAlerteSurProchaine] ? Date(kDateProchaine) : Date(kDateFin);
  if (base.IsEmpty()) {
    r[kAlerteOuverte] = 1;
    return false;
  }
  EDate a = base - RecordGet<uint16_t>(r, kJoursAlerte);
  if (!a.IsEmpty()) {
    if (a < Date(kDateDebut)) a = Date(kDateDebut);
    if (a > Date(kDateFin)) a = EDate();
  }
  if (a == Date(kDateAlerte)) return false;
  SetDate(kDateAlerte, a);
  if (r[kAlerteOuverte]) {
    // The alert raised for the former date is done.
    CFAlerte alertes;
    char key[kIdentitePiece] = {};
    std::memcpy(key, r + kPrefixePiece, 8);
    if (alertes.GetEqual(0, key, sizeof key) >= 0) {
      static_cast<uint8_t*>(alertes.GetBuffer())[CFAlerte::kFaite] = 1;
      alertes.Update();
    }
  }
  r[kAlerteOuverte] = 0;
  return true;
}

void CFactPeriode::RecalculerAlerte(void* record) {
  SaveBuffer();
  std::memcpy(Record(), record, kStoredSize);
  SetDate(kDateAlerte, EDate());
  CalculerDateAlerte();
  std::memcpy(record, Record(), kStoredSize);
  RestoreBuffer();
}

// --- look-ups and deletions ---------------------------------------------------

void CFactPeriode::SetRangeTiers(uint8_t genre, const char* code) {
  char key[1 + kCodeTiersSize] = {};
  key[0] = static_cast<char>(genre);
  std::strncpy(key + 1, code, kCodeTiersSize - 1);
  SetKeyRange(kCleTiers, key, sizeof key, key, sizeof key);
}

long CFactPeriode::RechercherDoublon(const void* setting) {
  const auto* s = static_cast<const uint8_t*>(setting);
  uint8_t key[22];
  std::memcpy(key, s + kGenreTiers, 12);
  key[12] = s[kPeriodicite];
  std::memcpy(key + 13, s + kTypePiece, 9);
  SetKeyRange(kCleTiers, nullptr, 0, nullptr, 0);
  return GetEqual(kCleDoublon, key, sizeof key);
}

long CFactPeriode::RechercherParPiece(uint8_t genre, const void* document) {
  uint8_t key[kIdentitePiece + 1];
  std::memcpy(key, document, kIdentitePiece);
  key[kIdentitePiece] = genre;
  SetKeyRange(kCleTiers, nullptr, 0, nullptr, 0);
  return GetEqual(kClePiece, key, sizeof key);
}

bool CFactPeriode::SupprimerParPiece(const void* document) {
  if (!StartTransaction()) return false;
  SetKeyRange(kClePiece, document, kIdentitePiece, document, kIdentitePiece);
  std::set<std::string> clients;
  for (long pos = GetFirst(kClePiece); pos >= 0; pos = GetNext())
    if (Record()[kGenreTiers] == genreClient) clients.insert(parties::Texte(Record(), kCodeTiers, kCodeTiersSize).GetString());
  bool ok = GetFirst(kClePiece) < 0 || GDataTable::DeleteLoop() >= 0;
  SetKeyRange(kCleTiers, nullptr, 0, nullptr, 0);
  CClient customers;
  customers.SetGererAdresses(false);
  customers.SetChargerContacts(false);
  for (const std::string& code : clients) {
    if (!ok) break;
    SetRangeTiers(genreClient, code.c_str());
    const bool reste = GetFirst(kCleTiers) >= 0;
    SetKeyRange(kCleTiers, nullptr, 0, nullptr, 0);
    if (reste) continue;
    char key[CClient::kCodeSize];
    parties::CopierCode(key, code.c_str(), CClient::kCodeSize);
    const long pos = customers.GetEqual(0, key, CClient::kCodeSize);
    if (pos < 0) continue;
    ok = customers.Lock(pos, true) >= 0;
    if (ok) {
      static_cast<uint8_t*>(customers.GetBuffer())[CClient::kAvecFactPeriodique] = 0;
      ok = customers.Update(pos) >= 0;
      customers.Unlock();
    }
  }
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

void CFactPeriode::CopierDeFamille(GDataTable& temp, const Chaine& famille, const Chaine& client) {
  char key[1 + kCodeTiersSize] = {};
  parties::CopierCode(key + 1, client.GetString(), kCodeTiersSize);
  temp.SetKeyRange(kCleTiers, key, sizeof key, key, sizeof key);
  if (temp.GetFirst(kCleTiers) >= 0) temp.DeleteLoop();
  temp.SetKeyRange(kCleTiers, nullptr, 0, nullptr, 0);
  CFactPeriode source;
  source.SetRangeTiers(genreFamille, famille.GetString());
  for (long pos = source.GetFirst(kCleTiers); pos >= 0; pos = source.GetNext()) {
    temp.InitBuffer();
    auto* copy = static_cast<uint8_t*>(temp.GetBuffer());
    std::memcpy(copy, source.GetBuffer(), kStoredSize);
    copy[kGenreTiers] = genreClient;
    parties::CopierCode(reinterpret_cast<char*>(copy + kCodeTiers), client.GetString(), kCodeTiersSize);
    temp.Insert();
  }
}

// --- the frequency in words ---------------------------------------------------

void CFactPeriode::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  const uint8_t periodicite = r[kPeriodicite];
  Chaine frequence;
  if (periodicite <= annuelle) frequence = Texte(kMotsFrequence[periodicite]);
  const QLocale locale;
  if (periodicite == hebdomadaire) {
    bool first = true;
    for (int i = 0; i < 7; ++i) {
      if (!r[kJoursSemaine + i]) continue;
      frequence += first ? " " : "; ";
      frequence += FromQString(locale.dayName(i == 0 ? 7 : i));
      first = false;
    }
  }
  const int js = r[kJourSemaine];
  const Chaine jour = js >= 1 && js <= 7 ? FromQString(locale.dayName(js)) : Texte(kTexteJour);
  const Chaine ordinal = r[kRang] >= 1 && r[kRang] <= 5 ? Texte(kOrdinaux[r[kRang] - 1]) : Chaine();
  const int mp = r[kMoisPeriode];
  const Chaine mois = mp == 0 ? Texte(kMois) : mp <= 11 ? Texte(kDeuxiemeMois + mp - 1) : Chaine();
  Chaine text;
  if (r[kJourFixe] != 0)
    text.Format(Texte(kFormatJourFixe).GetString(), frequence.GetString(), static_cast<int>(r[kJourFixe]));
  else if (periodicite != hebdomadaire)
    text.Format(Texte(kFormatFrequence).GetString(), frequence.GetString(), ordinal.GetString(), jour.GetString(),
                mois.GetString());
  else
    text = frequence;
  text.CopyToBuffer(reinterpret_cast<char*>(r + kFrequence), kFrequenceSize);
}

// --- alerts -------------------------------------------------------------------

bool CFAlerte::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  if (GetFilterKind() != 1) return true;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  char code[CClient::kCodeSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(r + kCodeClient), CClient::kCodeSize);
  GDataTable customers(CClient::kTableId);
  const long pos = customers.GetEqual(0, code, CClient::kCodeSize);
  if (pos >= 0 && !static_cast<const uint8_t*>(customers.GetBuffer())[CClient::kCompteBloque]) return true;
  EDataTable::DeleteOne(GetCurrent());
  return false;
}

TRALON_TABLE_CLASS(CFPeriode);
TRALON_TABLE_CLASS(CFactPeriode);
