#include "business/catalogue/CDepot.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/reorg/TralonReOrgSteps.h"
#include "dict/ArtDepot.h"
#include "dict/ArtInventaire.h"
#include "dict/ArtReappro.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/StatArt.h"

namespace {
constexpr unsigned kMainDepotName = 5358;
constexpr char kMainDepotCode[CDepot::kCodeSize] = "1";
constexpr int kFormatDateInventaire = 229;

// Tables that hang on a depot, with the key that begins with its code.
constexpr int kClients = dict::Client::kTableId, kCleClientDepot = 8;
constexpr int kFournisseurs = dict::Fourn::kTableId, kCleFournisseurDepot = 4;
constexpr int kStatArtDepot = dict::StatArt::kTableId, kCleStatDepot = 2;
constexpr int kArtReapproDepot = dict::ArtReappro::kTableId, kCleReapproDepot = 1;
constexpr int kArtInventaireDepot = dict::ArtInventaire::kTableId, kCleInventaireDepot = 0;
constexpr int kArtDepotDepot = dict::ArtDepot::kTableId, kArtDepotCodeDepot = dict::ArtDepot::CodeDepot.offset;

// The figures of an article statistics record that tie it to its depot.
bool StatistiquesNonNulles(const uint8_t* stat) {
  auto nonZero = [stat](int offset) {
    double v;
    std::memcpy(&v, stat + offset, sizeof v);
    return v != 0;
  };
  static const int kPar16[] = {24, 32, 216, 224, 408, 416, 600, 608, 792, 800, 984, 992, 1480, 1488};
  static const int kPar8[] = {1176, 1272, 1384, 1672, 1768};
  for (int i = 0; i < 12; ++i) {
    for (int base : kPar16)
      if (nonZero(base + 16 * i)) return true;
    for (int base : kPar8)
      if (nonZero(base + 8 * i)) return true;
  }
  return nonZero(1368) || nonZero(1376);
}

// A zero-terminated code of at most 4 characters, padded with zeros.
void CodeBytes(const Chaine& code, char (&out)[CDepot::kCodeSize]) {
  std::memset(out, 0, sizeof out);
  std::strncpy(out, code.GetString(), CDepot::kCodeSize - 1);
}

bool SameCode(const uint8_t* entry, const char* code) {
  return std::strncmp(reinterpret_cast<const char*>(entry) + CDepot::kCacheCode, code, CDepot::kCodeSize) == 0;
}

// The company's main depot code, as the company record shows it.
void DepotDefaut(char (&out)[CDepot::kCodeSize]) {
  std::memset(out, 0, sizeof out);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(out, societe + CSociete::kDepotDefaut, CDepot::kCodeSize - 1);
}

// The entry the lookup rule gives for `code`; null when none matches.
const uint8_t* Lookup(const Chaine& code) {
  char wanted[CDepot::kCodeSize];
  if (!code.IsEmpty() && CDepot::IsMultiDepots())
    CodeBytes(code, wanted);
  else
    DepotDefaut(wanted);
  for (int i = 1; i < CDepot::GetNbCache(); ++i)
    if (SameCode(CDepot::GetCacheEntry(i), wanted)) return CDepot::GetCacheEntry(i);
  return nullptr;
}

EDate DateOf(const uint8_t* entry, int offset) { return entry ? RecordGet<EDate>(entry, offset) : EDate(); }

int64_t IdOf(const uint8_t* entry, int prefix, int number) {
  if (!entry) return 0;
  return CDepot::MakeIdInventaire(reinterpret_cast<const char*>(entry) + prefix, RecordGet<int32_t>(entry, number));
}

}  // namespace

CDepot::CDepot() : GDataTable(kTableId) {}

// --- cache ----------------------------------------------------------------

int CDepot::GetNbCache() {
  EAppServices* app = EAppServices::Get();
  return app ? static_cast<int>(app->GetDepotCache().size() / kCacheEntrySize) : 0;
}

const uint8_t* CDepot::GetCacheEntry(int i) {
  if (i < 0 || i >= GetNbCache()) return nullptr;
  return EAppServices::Get()->GetDepotCache().data() + static_cast<size_t>(i) * kCacheEntrySize;
}

Chaine CDepot::GetCacheCode(int i) {
  const uint8_t* e = i > 0 ? GetCacheEntry(i) : nullptr;
  return e ? Chaine(reinterpret_cast<const char*>(e + kCacheCode), kCodeSize, true) : Chaine();
}

Chaine CDepot::GetCacheNom(int i) {
  const uint8_t* e = i > 0 ? GetCacheEntry(i) : nullptr;
  return e ? Chaine(reinterpret_cast<const char*>(e + kCacheLibelle), kLibelleSize, true) : Chaine();
}

int64_t CDepot::MakeIdInventaire(const char* prefix, int32_t number) {
  uint32_t low = 0;
  std::memcpy(&low, prefix, kPrefixeSize);
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(number)) << 32) | low);
}

void CDepot::SplitIdInventaire(int64_t id, char* prefix, int32_t& number) {
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(id) & 0xFFFFFFFFu);
  std::memcpy(prefix, &low, kPrefixeSize);
  number = static_cast<int32_t>(static_cast<uint64_t>(id) >> 32);
}

void CDepot::ChargerCache() {
  EAppServices* app = EAppServices::Get();
  if (!app) return;
  std::vector<uint8_t>& cache = app->GetDepotCache();
  cache.clear();
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  long pos = GetFirst(0);
  if (pos >= 0) cache.assign(kCacheEntrySize, 0);
  for (; pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    uint8_t e[kCacheEntrySize] = {};
    std::memcpy(e + kCacheCode, r + kCode, kCodeSize - 1);
    std::memcpy(e + kCacheLibelle, r + kLibelle, kLibelleSize - 1);
    e[kCachePrincipal] = r[kDepotPrincipal];
    RecordPut<int32_t>(e, kCachePosition, static_cast<int32_t>(pos));
    std::memcpy(e + kCacheDateDernierInventaire, r + kDateDernierInventaire, 4);
    std::memcpy(e + kCachePrefixeDernierInventaire, r + kPrefixeDernierInventaire, kPrefixeSize);
    std::memcpy(e + kCacheNumeroDernierInventaire, r + kNumeroDernierInventaire, 4);
    e[kCacheDernierInventaireValide] = r[kDernierInventaireValide];
    e[kCacheDernierInventaireTournant] = r[kDernierInventaireTournant];
    std::memcpy(e + kCacheDateDernierInventaireValide, r + kDateDernierInventaireValide, 4);
    std::memcpy(e + kCacheDateDernierInventaireComplet, r + kDateDernierInventaireComplet, 4);
    std::memcpy(e + kCacheDateInventaireCompletEnCours, r + kDateInventaireCompletEnCours, 4);
    std::memcpy(e + kCachePrefixeInventaireComplet, r + kPrefixeInventaireComplet, kPrefixeSize);
    std::memcpy(e + kCacheNumeroInventaireComplet, r + kNumeroInventaireComplet, 4);
    cache.insert(cache.end(), e, e + kCacheEntrySize);
  }
  // The company record takes its default depot from the depots again.
  if (EDataTable* societe = app->GetSociete()) societe->CalcExtensions();
}

// --- writes ---------------------------------------------------------------

long CDepot::Insert() {
  const long pos = GDataTable::Insert();
  if (pos < 0) return pos;
  ChargerCache();
  return RePos(pos);
}

long CDepot::Update(long position) {
  const long pos = GDataTable::Update(position);
  if (pos < 0) return pos;
  ChargerCache();
  return RePos(pos);
}

bool CDepot::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  char code[kCodeSize];
  std::memcpy(code, Record() + kCode, kCodeSize);
  code[kCodeSize - 1] = 0;
  if (!StartTransaction()) return false;
  bool ok = GDataTable::DeleteOne(GetCurrent()) && SupprimerPlage(kStatArtDepot, kCleStatDepot, code, kCodeSize) &&
            SupprimerPlage(kArtReapproDepot, kCleReapproDepot, code, kCodeSize) &&
            SupprimerPlage(kArtInventaireDepot, kCleInventaireDepot, code, kCodeSize);
  if (ok) {
    // The article-depot records have no key by depot.
    GDataTable presences(kArtDepotDepot);
    for (long p = presences.GetFirst(0); ok && p >= 0; p = presences.GetNext()) {
      const auto* r = static_cast<const char*>(presences.GetBuffer());
      if (std::strncmp(r + kArtDepotCodeDepot, code, kCodeSize) == 0) ok = presences.EDataTable::DeleteOne(p);
    }
  }
  if (ok) {
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (GetNbTotalDatas(true) == 1) {
      const long last = GetFirst(0);
      ok = last >= 0;
      if (ok && !Record()[kDepotPrincipal]) {
        Record()[kDepotPrincipal] = 1;
        ok = Lock(last, true) >= 0 && GDataTable::Update(last) >= 0;
        Unlock();
      }
    }
  }
  return FinTransaction(ok);
}

long CDepot::GetFirstDepotPrincipal() {
  const uint8_t one = 1;
  SetKeyRange(2, &one, 1, nullptr, 0);
  const long pos = GetFirst(2);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return pos;
}

Chaine CDepot::SetDepotPrincipal(long position, bool* done) {
  Chaine former;
  if (done) *done = false;
  if (!StartTransaction()) return former;
  bool ok = true;
  const long old = GetFirstDepotPrincipal();
  if (old >= 0) {
    former = Chaine(reinterpret_cast<const char*>(Record() + kCode), kCodeSize, true);
    ok = Lock(old, true) >= 0;
    if (ok) {
      Record()[kDepotPrincipal] = 0;
      ok = GDataTable::Update(old) >= 0;
    }
    Unlock();
  }
  if (ok && position != -1) {
    ok = RePos(position) >= 0 && Lock(position, true) >= 0;
    if (ok) {
      Record()[kDepotPrincipal] = 1;
      ok = GDataTable::Update(position) >= 0;
    }
    Unlock();
  }
  if (!FinTransaction(ok)) return former;
  if (position != -1) RePos(position);
  if (done) *done = true;
  return former;
}

void CDepot::CreerDepotPrincipal(EDataTable* depots) {
  if (!depots || depots->GetSizeBuffer() <= kDepotPrincipal) return;
  if (depots->GetEqual(0, kMainDepotCode, kCodeSize) >= 0) return;
  depots->InitBuffer();
  auto* record = static_cast<char*>(depots->GetBuffer());
  std::memcpy(record + kCode, kMainDepotCode, kCodeSize);
  Chaine name;
  name.LoadString(kMainDepotName);
  std::strncpy(record + kLibelle, name.GetString(), kLibelleSize - 1);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(record + kPays, societe + CSociete::kPaysSociete, sizeof(int16_t));
  record[kDepotPrincipal] = 1;
  depots->Insert();
}

bool CDepot::CanDelete(QWidget* parent, bool show) {
  char code[kCodeSize];
  std::memcpy(code, Record() + kCode, kCodeSize);
  code[kCodeSize - 1] = 0;
  unsigned reason = 0;
  if (Record()[kDepotPrincipal]) {
    reason = kDepotPrincipalRefus;
  } else {
    GDataTable clients(kClients);
    clients.SetKeyRange(kCleClientDepot, code, kCodeSize, nullptr, 0);
    if (clients.GetFirst(kCleClientDepot) >= 0) reason = kDepotClients;
  }
  EAppServices* app = EAppServices::Get();
  if (!reason && !(app && app->IsFrontOffice())) {
    GDataTable fournisseurs(kFournisseurs);
    fournisseurs.SetKeyRange(kCleFournisseurDepot, code, kCodeSize, nullptr, 0);
    if (fournisseurs.GetFirst(kCleFournisseurDepot) >= 0) reason = kDepotFournisseurs;
  }
  if (!reason) {
    GDataTable stats(kStatArtDepot);
    stats.SetKeyRange(kCleStatDepot, code, kCodeSize, nullptr, 0);
    for (long p = stats.GetFirst(kCleStatDepot); p >= 0 && !reason; p = stats.GetNext())
      if (StatistiquesNonNulles(static_cast<const uint8_t*>(stats.GetBuffer()))) reason = kDepotArticles;
  }
  if (!reason) return true;
  if (parent && show) {
    Chaine format, text, instruction;
    format.LoadString(reason);
    text.Format(format.GetString(), code);
    instruction.LoadString(kSuppressionImpossible);
    EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonOk, text,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

// --- inventory dates ------------------------------------------------------

void CDepot::AppliquerInventaire(const EDate& date, int64_t id, bool valide, bool tournant) {
  uint8_t* r = Record();
  const bool withDate = date.IsValid();
  if (withDate && !(RecordGet<EDate>(r, kDateDernierInventaire) > date)) {
    RecordPut(r, kDateDernierInventaire, date);
    if (id) {
      int32_t number;
      SplitIdInventaire(id, reinterpret_cast<char*>(r + kPrefixeDernierInventaire), number);
      RecordPut(r, kNumeroDernierInventaire, number);
    }
    r[kDernierInventaireValide] = valide ? 1 : 0;
    r[kDernierInventaireTournant] = tournant ? 1 : 0;
  }
  if (valide && withDate) {
    if (RecordGet<EDate>(r, kDateDernierInventaireValide) < date) RecordPut(r, kDateDernierInventaireValide, date);
    if (!tournant && RecordGet<EDate>(r, kDateDernierInventaireComplet) < date) {
      RecordPut(r, kDateDernierInventaireComplet, date);
      RecordPut(r, kDateInventaireCompletEnCours, EDate());
      if (id) {
        int32_t number;
        SplitIdInventaire(id, reinterpret_cast<char*>(r + kPrefixeInventaireComplet), number);
        RecordPut(r, kNumeroInventaireComplet, number);
      }
    }
  }
  if (!valide && !tournant && withDate && RecordGet<EDate>(r, kDateInventaireCompletEnCours) < date)
    RecordPut(r, kDateInventaireCompletEnCours, date);
}

bool CDepot::MAJDatesInventaire(const Chaine& code, const EDate& date, int64_t idInventaire, bool valide,
                                bool tournant) {
  char wanted[kCodeSize];
  CodeBytes(code, wanted);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  bool ok = StartTransaction();
  long pos = !ok ? -1 : code.IsEmpty() ? GetFirst(0) : GetEqual(0, wanted, kCodeSize);
  while (ok && pos >= 0) {
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      AppliquerInventaire(date, idInventaire, valide, tournant);
      ok = GDataTable::Update(pos) >= 0;
    }
    Unlock();
    if (!ok || !code.IsEmpty()) break;
    RePos(pos);
    pos = GetNext();
  }
  ok = FinTransaction(ok);
  if (code.IsEmpty()) GetFirst(0);
  return ok;
}

bool CDepot::FinTransaction(bool ok) {
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    ok = false;
  }
  ChargerCache();
  return ok;
}

void CDepot::ViderInventaire(bool aussiValides) {
  uint8_t* r = Record();
  std::memset(r + kPrefixeDernierInventaire, 0, kPrefixeSize);
  RecordPut<int32_t>(r, kNumeroDernierInventaire, 0);
  RecordPut(r, kDateInventaireCompletEnCours, EDate());
  RecordPut(r, kDateDernierInventaire, EDate());
  if (aussiValides || r[kDernierInventaireValide]) {
    std::memset(r + kPrefixeInventaireComplet, 0, kPrefixeSize);
    RecordPut<int32_t>(r, kNumeroInventaireComplet, 0);
    RecordPut(r, kDateDernierInventaireComplet, EDate());
    RecordPut(r, kDateDernierInventaireValide, EDate());
  }
  r[kDernierInventaireValide] = 0;
  r[kDernierInventaireTournant] = 0;
}

bool CDepot::RAZDatesInventaire(bool trouver, const Chaine& code, bool aussiValides) {
  const bool byCode = trouver && !code.IsEmpty();
  if (!byCode) {
    ViderInventaire(aussiValides);
    return true;
  }
  char wanted[kCodeSize];
  CodeBytes(code, wanted);
  const long pos = GetEqual(0, wanted, kCodeSize);
  if (pos < 0) return false;
  if (Lock(pos, true) < 0) return false;
  RePos(pos);
  ViderInventaire(aussiValides);
  const bool ok = Update(pos) >= 0;
  Unlock();
  return ok;
}

bool CDepot::RAZDatesInventaireTous() {
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  bool ok = StartTransaction();
  for (long pos = ok ? GetFirst(0) : -1; ok && pos >= 0; pos = GetNext()) {
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      ViderInventaire(true);
      ok = GDataTable::Update(pos) >= 0;
    }
    Unlock();
    RePos(pos);
  }
  return FinTransaction(ok);
}

// --- questions to the cache -----------------------------------------------

EDate CDepot::GetDateDernierInventaire(const Chaine& code) {
  return DateOf(Lookup(code), kCacheDateDernierInventaire);
}
EDate CDepot::GetDateDernierInventaireValide(const Chaine& code) {
  return DateOf(Lookup(code), kCacheDateDernierInventaireValide);
}
EDate CDepot::GetDateDernierInventaireComplet(const Chaine& code) {
  return DateOf(Lookup(code), kCacheDateDernierInventaireComplet);
}
EDate CDepot::GetDateInventaireCompletEnCours(const Chaine& code) {
  return DateOf(Lookup(code), kCacheDateInventaireCompletEnCours);
}
int64_t CDepot::GetIdDernierInventaire(const Chaine& code) {
  return IdOf(Lookup(code), kCachePrefixeDernierInventaire, kCacheNumeroDernierInventaire);
}
int64_t CDepot::GetIdInventaireComplet(const Chaine& code) {
  return IdOf(Lookup(code), kCachePrefixeInventaireComplet, kCacheNumeroInventaireComplet);
}

bool CDepot::IsDernierInventaireValide(const Chaine& code) {
  const uint8_t* e = Lookup(code);
  if (!e || e[kCacheDernierInventaireValide]) return true;
  return !RecordGet<EDate>(e, kCacheDateDernierInventaire).IsValid();
}

EDate CDepot::GetDateMiniPiece(const EDate& date, const Chaine& code) {
  const EDate inventaire = GetDateDernierInventaire(code);
  return inventaire > date ? inventaire : date;
}

bool CDepot::CheckDatePiece(QWidget* parent, const Chaine& code, const EDate& date, bool show) {
  const EDate inventaire = GetDateDernierInventaire(code);
  if (!inventaire.IsValid() || !(date < inventaire)) return true;
  if (show) {
    Chaine format, text;
    format.LoadString(kDatePieceAvantInventaire);
    text.Format(format.GetString(), inventaire.DateToString(kFormatDateInventaire));
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

bool CDepot::CheckDateInventaires(const EDate& date, Chaine& code) {
  for (int i = 1; i < GetNbCache(); ++i) {
    const uint8_t* e = GetCacheEntry(i);
    if (RecordGet<EDate>(e, kCacheDateDernierInventaire) >= date) {
      code = Chaine(reinterpret_cast<const char*>(e + kCacheCode), kCodeSize, true);
      return false;
    }
  }
  return true;
}

bool CDepot::IsInventaireEnCours(bool ignorerTournants) {
  for (int i = 1; i < GetNbCache(); ++i) {
    const uint8_t* e = GetCacheEntry(i);
    if (ignorerTournants && e[kCacheDernierInventaireTournant]) continue;
    if (RecordGet<EDate>(e, kCacheDateDernierInventaire).IsValid() && !e[kCacheDernierInventaireValide]) return true;
  }
  return false;
}

bool CDepot::IsInventaireCommunEnCours(bool ignorerTournants) {
  const uint8_t* ref = GetCacheEntry(1);
  bool answer = true;
  for (int i = 2; i < GetNbCache(); ++i) {
    const uint8_t* e = GetCacheEntry(i);
    const bool valide = e[kCacheDernierInventaireValide] != 0;
    if (!valide && (RecordGet<EDate>(e, kCacheDateDernierInventaire) != RecordGet<EDate>(ref, kCacheDateDernierInventaire) ||
                    RecordGet<int32_t>(e, kCacheNumeroDernierInventaire) != RecordGet<int32_t>(ref, kCacheNumeroDernierInventaire) ||
                    std::memcmp(e + kCachePrefixeDernierInventaire, ref + kCachePrefixeDernierInventaire,
                                kPrefixeSize) != 0))
      return false;
    const bool counted = !e[kCacheDernierInventaireTournant] || !ignorerTournants;
    answer = counted && !valide && RecordGet<EDate>(e, kCacheDateDernierInventaire).IsValid();
  }
  return answer;
}

Chaine CDepot::GetNomDepot(const Chaine& code) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const Chaine defaut =
      societe ? Chaine(reinterpret_cast<const char*>(societe + CSociete::kNomDepotDefaut), CSociete::kTailleNomDepot, true)
              : Chaine();
  if (code.IsEmpty()) return defaut;
  char wanted[kCodeSize];
  CodeBytes(code, wanted);
  for (int i = 0; i < GetNbCache(); ++i) {
    const uint8_t* e = GetCacheEntry(i);
    if (SameCode(e, wanted)) return Chaine(reinterpret_cast<const char*>(e + kCacheLibelle), kLibelleSize, true);
  }
  return defaut;
}

void CDepot::ChoisirAutreDepot(Chaine& code, const Chaine& autre) {
  if (code != autre) return;
  char other[kCodeSize];
  CodeBytes(autre, other);
  for (int i = 1; i < GetNbCache(); ++i) {
    const uint8_t* e = GetCacheEntry(i);
    if (!SameCode(e, other)) {
      code = Chaine(reinterpret_cast<const char*>(e + kCacheCode), kCodeSize, true);
      return;
    }
  }
}

TRALON_TABLE_CLASS(CDepot);
// The reorganisation of older dossiers writes the main depot this way.
[[maybe_unused]] static const bool kRegleReOrg =
    (TralonReOrgSteps::Rules().createMainDepot = &CDepot::CreerDepotPrincipal, true);
