#include "business/parties/CFactPeriode.h"
#include "business/catalogue/CopierPlage.h"
#include "data/TimeHelpers.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <QLocale>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatut.h"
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

bool CFactPeriode::AlerteEchue(const EDate& today) const {
  const uint8_t* r = Record();
  if (!r || r[kGenreTiers] != genreClient || !r[dict::FactPeriode::Alertes.offset]) return false;
  const EDate a = Date(kDateAlerte);
  return a.IsValid() && !(a > today);
}

bool CFactPeriode::ExisteAlerte() {
  if (!Record()[kAlerteOuverte]) return false;
  CFAlerte alertes;
  return alertes.ChercherEnAttente(Record()) >= 0;
}

bool CFactPeriode::LeverAlerte(CFAlerte& alertes) {
  uint8_t* r = Record();
  alertes.InitBuffer();
  auto* a = static_cast<uint8_t*>(alertes.GetBuffer());
  parties::CopierCode(reinterpret_cast<char*>(a + CFAlerte::kCodeClient),
                      parties::Texte(r, kCodeTiers, kCodeTiersSize).GetString(), dict::FAlerte::CodeClient.width);
  a[CFAlerte::kCoche] = 1;
  RecordPut(a, CFAlerte::kDateAlerte, Date(kDateAlerte));
  std::memcpy(a + CFAlerte::kPrefixePiece, r + kPrefixePiece, 4);
  std::memcpy(a + CFAlerte::kNumeroPiece, r + kNumeroPiece, 4);
  a[CFAlerte::kFaite] = 0;
  a[CFAlerte::kTypePiece] = r[kTypePiece];
  a[CFAlerte::kFrequence] = r[kPeriodicite];
  if (alertes.Insert() < 0) return false;
  r[kAlerteOuverte] = 1;
  return true;
}

long CFactPeriode::Update(long position) {
  const uint8_t* r = Record();
  const long pos = position < 0 ? GetCurrent() : position;
  if (!r || IsTemporaryFile() || pos < 0 || r[kGenreTiers] != genreClient) return GDataTable::Update(position);
  std::vector<uint8_t> avant;
  {
    // The setting as stored.
    GDataTable lecture(kTableId);
    lecture.SetReadLinks(false);
    if (lecture.RePos(pos) == pos) {
      const auto* s = static_cast<const uint8_t*>(lecture.GetBuffer());
      avant.assign(s, s + kStoredSize);
    }
  }
  return UpdateLu(position, avant.empty() ? nullptr : avant.data());
}

long CFactPeriode::UpdateLu(long position, const uint8_t* avant) {
  uint8_t* r = Record();
  const long pos = position < 0 ? GetCurrent() : position;
  if (!r || IsTemporaryFile() || pos < 0 || r[kGenreTiers] != genreClient) return GDataTable::Update(position);
  if (!avant || std::memcmp(avant + kDateAlerte, r + kDateAlerte, 4) == 0) return GDataTable::Update(position);
  const uint8_t ouverte = r[kAlerteOuverte];
  if (!StartTransaction()) return -1;
  CFAlerte alertes;
  bool ok = alertes.FermerEnAttente(avant);
  r[kAlerteOuverte] = 0;
  if (ok && AlerteEchue(GetAujourdhui()) &&
      CFAlerte::ClientRetenu(parties::Texte(r, kCodeTiers, kCodeTiersSize)) && alertes.ChercherEnAttente(r) < 0)
    ok = LeverAlerte(alertes);
  const long done = ok ? GDataTable::Update(position) : -1;
  if (done >= 0 && CloseTransaction()) return done;
  AbortTransaction();
  r[kAlerteOuverte] = ouverte;
  return -1;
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

bool CFAlerte::ClientRetenu(const Chaine& code, GDataTable* customers) {
  char key[CClient::kCodeSize];
  parties::CopierCode(key, code.GetString(), CClient::kCodeSize);
  std::unique_ptr<GDataTable> own;
  if (!customers) {
    own = std::make_unique<GDataTable>(CClient::kTableId);
    own->SetReadLinks(false);
    customers = own.get();
  }
  if (customers->GetEqual(0, key, CClient::kCodeSize) < 0) return false;
  return RecordGet<int16_t>(static_cast<const uint8_t*>(customers->GetBuffer()), CClient::kStatut) !=
         CStatut::statutInactif;
}

bool CFAlerte::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  if (GetFilterKind() != 1) return true;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (ClientRetenu(parties::Texte(r, kCodeClient, dict::FAlerte::CodeClient.width))) return true;
  EDataTable::DeleteOne(GetCurrent());
  return false;
}

namespace {

// The head of key 0 of a setting's pending alert: model prefix and
// number, the done byte at 0, the customer code.
constexpr int kTeteCleAlerte = 4 + 4 + 1 + dict::FAlerte::CodeClient.width;

void TeteCleAlerte(uint8_t (&key)[kTeteCleAlerte], const uint8_t* setting) {
  std::memset(key, 0, sizeof key);
  std::memcpy(key, setting + CFactPeriode::kPrefixePiece, 4);
  std::memcpy(key + 4, setting + CFactPeriode::kNumeroPiece, 4);
  parties::CopierCode(reinterpret_cast<char*>(key + 9),
                      parties::Texte(setting, CFactPeriode::kCodeTiers, CFactPeriode::kCodeTiersSize).GetString(),
                      dict::FAlerte::CodeClient.width);
}

}  // namespace

void CFAlerte::SetRangeEnAttente() {
  const uint8_t pending = 0;
  SetKeyRange(kCleEtat, &pending, 1, &pending, 1);
}

long CFAlerte::ChercherEnAttente(const void* setting) {
  const auto* s = static_cast<const uint8_t*>(setting);
  uint8_t key[kTeteCleAlerte];
  TeteCleAlerte(key, s);
  SetKeyRange(kCleModele, key, sizeof key, key, sizeof key);
  long found = -1;
  for (long pos = GetFirst(kCleModele); pos >= 0 && found < 0; pos = GetNext()) {
    const auto* a = static_cast<const uint8_t*>(GetBuffer());
    if (a[kTypePiece] == s[CFactPeriode::kTypePiece] && a[kFrequence] == s[CFactPeriode::kPeriodicite]) found = pos;
  }
  SetKeyRange(kCleModele, nullptr, 0, nullptr, 0);
  if (found >= 0) RePos(found);
  return found;
}

bool CFAlerte::FermerEnAttente(const void* setting) {
  for (long pos = ChercherEnAttente(setting); pos >= 0; pos = ChercherEnAttente(setting)) {
    static_cast<uint8_t*>(GetBuffer())[kFaite] = 1;
    if (Update(pos) < 0) return false;
  }
  return true;
}

TRALON_TABLE_CLASS(CFPeriode);
TRALON_TABLE_CLASS(CFactPeriode);

bool CFactPeriode::CopierTiers(uint8_t genre, const Chaine& source, const Chaine& code, int* nombre) {
  int copies = 0;
  const bool ok = CopierPlage(
      *this, kCleTiers, [&] { SetRangeTiers(genre, source.GetString()); },
      [&](uint8_t* reglage) {
        ++copies;
        EcrireCodePlage(reglage, kCodeTiers, kCodeTiersSize, code);
      });
  if (nombre) *nombre = copies;
  return ok;
}
