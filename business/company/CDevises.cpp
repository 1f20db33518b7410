#include "business/company/CDevises.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/LocaleCollator.h"
#include "business/company/PieceStockee.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kPieces = dict::Piece::kTableId;
constexpr int kCleDevisePiece = 8;

// Default symbols of the usual currencies (Windows-1252).
const struct {
  const char* code;
  const char* symbole;
} kSymboles[] = {{"USD", "$"}, {"EUR", "\x80"}, {"FRF", "FF"}, {"GBP", "\xA3"}, {"JPY", "\xA5"}, {"CHF", "SFr"}};

const char* const kAnciennesDevises[] = {"FRF", "ATS", "BEF", "DEM", "ESP", "FIM", "IEP", "ITL", "LUF", "NLG", "PTE", "GRD"};

const char* SymboleParDefaut(const char* code) {
  for (const auto& s : kSymboles)
    if (std::strcmp(code, s.code) == 0) return s.symbole;
  return nullptr;
}

void Erreur(QWidget* parent, unsigned instruction, const Chaine& content) {
  Chaine text;
  text.LoadString(instruction);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, content, EAppServices::kTaskIconError, 0);
}

}  // namespace

CDevises::CDevises() : GDataTable(kTableId, nullptr, 2, 254, false) {}

void CDevises::LoadBuffer() {
  GDataTable::LoadBuffer();
  char* r = static_cast<char*>(GetBuffer());
  char company[CHistDev::kTailleCode];
  if (!r[kCode] || !CHistDev::GetDeviseDossier(company)) return;
  const Chaine code(r + kCode, kTailleCode, true);
  m_hist.SetRangeDevise(code);
  if (m_hist.GetFirst() < 0) return;
  const char* h = static_cast<const char*>(m_hist.GetBuffer());
  std::memcpy(r + kTaux, h + CHistDev::kTaux, sizeof(double));
  std::memcpy(r + kDateTaux, h + CHistDev::kDate, sizeof(EDate));
}

long CDevises::Update(long position) {
  const long result = GDataTable::Update(position);
  if (result >= 0) ChargerCache();
  return result;
}

bool CDevises::DeleteOne(long position) {
  if (position < 0) position = GetCurrent();
  if (position < 0 || RePos(position) < 0) return false;
  const Chaine code(static_cast<const char*>(GetBuffer()) + kCode, kTailleCode, true);
  StartTransaction();
  m_hist.SetRangeDevise(code);
  bool deleted = m_hist.DeleteLoop() >= 0 && GDataTable::DeleteOne(position);
  m_hist.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (deleted)
    deleted = CloseTransaction();
  else
    AbortTransaction();
  if (deleted) ChargerCache();
  return deleted;
}

double CDevises::GetTauxADate(const EDate& date) {
  const char* r = static_cast<const char*>(GetBuffer());
  char code[kTailleCode] = {};
  std::memcpy(code, r + kCode, kTailleCode - 1);
  char key[CHistDev::kTailleCle];
  if (!CHistDev::GetDeviseDossier(key)) return 0;
  std::memcpy(key + CHistDev::kDevise, code, kTailleCode);
  std::memcpy(key + CHistDev::kDate, &date, sizeof date);
  const auto rate = [this] {
    double value;
    std::memcpy(&value, static_cast<const char*>(m_hist.GetBuffer()) + CHistDev::kTaux, sizeof value);
    return value;
  };
  // Only an entry of the same pair counts.
  const auto same = [&](long pos) {
    return pos >= 0 && std::memcmp(m_hist.GetBuffer(), key, CHistDev::kTaillePaire) == 0;
  };
  m_hist.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (m_hist.GetEqual(0, key, CHistDev::kTailleCle) >= 0) return rate();
  if (same(m_hist.GetLessEqual(0, key, CHistDev::kTailleCle))) return rate();
  if (same(m_hist.GetGreaterEqual(0, key, CHistDev::kTailleCle))) return rate();
  m_hist.SetRangeDevise(code);
  const bool found = m_hist.GetFirst() >= 0;
  m_hist.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return found ? rate() : 0;
}

double CDevises::GetTauxConversion(const char* from, const char* to, const EDate& date, bool invert) {
  if (std::strcmp(from, to) == 0) return 1;
  char company[CHistDev::kTailleCode];
  CHistDev::GetDeviseDossier(company);
  char key[kTailleCode] = {};
  std::strncpy(key, from, kTailleCode - 1);
  double rate = GetEqual(0, key, kTailleCode) >= 0 ? GetTauxADate(date) : 0;
  const bool toCompany = std::strcmp(to, company) == 0;
  std::memset(key, 0, sizeof key);
  std::strncpy(key, to, kTailleCode - 1);
  if (!toCompany && rate != 0 && GetEqual(0, key, kTailleCode) >= 0) rate = GetTauxADate(date) / rate;
  if (invert && !toCompany) return rate != 0 ? 1 / rate : 0;
  return rate;
}

bool CDevises::GetNomsUnites(const Chaine& code, Chaine& unite, Chaine& sousUnite) {
  if (code.IsEmpty()) return false;
  constexpr size_t kNomsUnitesGardes = 64;
  const std::pair<uint64_t, uint64_t> stamp = DataStamp();
  if (stamp != m_nomsUnitesStamp || m_nomsUnites.size() >= kNomsUnitesGardes) {
    m_nomsUnites.clear();
    m_nomsUnitesStamp = stamp;
  }
  const std::string cle(code.GetString(), code.GetLength());
  auto found = m_nomsUnites.find(cle);
  if (found == m_nomsUnites.end()) {
    NomsUnites noms;
    if (GetEqual(0, code.GetString(), code.GetLength()) >= 0) {
      const char* r = static_cast<const char*>(GetBuffer());
      noms.connue = true;
      noms.unite = Chaine(r + kNomUnite, kTailleNomUnite, true);
      noms.sousUnite = Chaine(r + kNomSousUnite, kTailleNomUnite, true);
    }
    found = m_nomsUnites.emplace(cle, std::move(noms)).first;
  }
  if (!found->second.connue) return false;
  unite = found->second.unite;
  sousUnite = found->second.sousUnite;
  return true;
}

bool CDevises::CheckDeviseZoneEuro(QWidget* parent) {
  const char* r = static_cast<const char*>(GetBuffer());
  const Chaine code(r + kCode, kTailleCode, true);
  for (const char* former : kAnciennesDevises) {
    if (std::strcmp(code, former) != 0) continue;
    Chaine message;
    message.FormatId(kZoneEuro, Chaine(r + kLibelle, kTailleLibelle, true).GetString());
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  return true;
}

bool CDevises::IsSupprimable(QWidget* parent, bool message) {
  uint8_t key[1 + kTailleCode] = {};
  std::memcpy(key + 1, static_cast<const char*>(GetBuffer()) + kCode, kTailleCode);
  GDataTable pieces(kPieces);
  for (uint8_t type : {9, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26}) {
    key[0] = type;
    pieces.SetKeyRange(kCleDevisePiece, key, sizeof key, nullptr, 0);
    if (pieces.GetFirst() < 0) continue;
    if (parent && message) {
      Chaine content;
      content.FormatId(kDeviseUtilisee, TitrePieceStockee(pieces.GetBuffer()).GetString());
      Erreur(parent, kSuppressionImpossible, content);
    }
    return false;
  }
  return true;
}

void CDevises::ChargerCache() {
  EAppServices* app = EAppServices::Get();
  if (!app) return;
  CDevises devises;
  // First the default symbols, so that the walk that fills the cache
  // changes nothing.
  std::vector<long> sansSymbole;
  for (long pos = devises.GetFirst(1); pos >= 0; pos = devises.GetNext()) {
    const char* r = static_cast<const char*>(devises.GetBuffer());
    if (!r[kSymbole] && SymboleParDefaut(Chaine(r + kCode, kTailleCode, true))) sansSymbole.push_back(pos);
  }
  for (long pos : sansSymbole) {
    if (devises.RePos(pos) < 0) continue;
    char* r = static_cast<char*>(devises.GetBuffer());
    std::strncpy(r + kSymbole, SymboleParDefaut(Chaine(r + kCode, kTailleCode, true)), kTailleSymbole - 1);
    devises.GDataTable::Update(pos);
  }
  std::vector<SDeviseCache>& cache = app->GetCacheDevises();
  cache.clear();
  for (long pos = devises.GetFirst(1); pos >= 0; pos = devises.GetNext()) {
    const char* r = static_cast<const char*>(devises.GetBuffer());
    SDeviseCache entry{};
    std::memcpy(entry.code, r + kCode, sizeof entry.code);
    std::memcpy(entry.libelle, r + kLibelle, sizeof entry.libelle);
    std::memcpy(&entry.deviseIN, r + kDeviseIN, sizeof entry.deviseIN);
    std::memcpy(entry.symbole, r + kSymbole, sizeof entry.symbole);
    std::memcpy(&entry.taux, r + kTaux, sizeof entry.taux);
    entry.position = static_cast<int32_t>(pos);
    cache.push_back(entry);
  }
}

bool CDevises::IsCacheVide() {
  const EAppServices* app = EAppServices::Get();
  return !app || const_cast<EAppServices*>(app)->GetCacheDevises().empty();
}

void CDevises::RemplirComboDevises(QComboBox* combo, const char* code, bool all, bool withIN) {
  EAppServices* app = EAppServices::Get();
  if (all) {
    Chaine text;
    text.LoadString(kToutesDevises);
    combo->addItem(ToQString(text), 0);
  }
  char wanted[kTailleCode] = {};
  if (code && *code)
    std::strncpy(wanted, code, kTailleCode - 1);
  else
    CHistDev::GetDeviseDossier(wanted);
  int selected = combo->currentIndex();
  if (!app) return;
  // In the order of the names for the user, not of the key's bytes.
  std::vector<std::pair<Chaine, const SDeviseCache*>> shown;
  for (const SDeviseCache& entry : app->GetCacheDevises())
    if ((all || entry.taux != 0) && (withIN || !entry.deviseIN))
      shown.emplace_back(Chaine(entry.libelle, sizeof entry.libelle, true), &entry);
  const LocaleCollator collator;
  std::stable_sort(shown.begin(), shown.end(),
                   [&collator](const auto& a, const auto& b) { return collator(a.first, b.first); });
  for (const auto& [libelle, entry] : shown) {
    combo->addItem(ToQString(libelle), entry->position);
    if (std::strncmp(entry->code, wanted, kTailleCode) == 0) selected = combo->count() - 1;
  }
  combo->setCurrentIndex(selected);
}

bool CDevises::RePosComboSel(QComboBox* combo, char* code) {
  const int index = combo->currentIndex();
  if (index < 0) return false;
  const long pos = combo->itemData(index).toLongLong();
  if (pos == 0 || RePos(pos) < 0) return false;
  if (code) std::memcpy(code, static_cast<const char*>(GetBuffer()) + kCode, kTailleCode);
  return true;
}

int CDevises::SelectComboDevise(QComboBox* combo, char* code) {
  if (!code || !*code) {
    combo->setCurrentIndex(-1);
    return -1;
  }
  char key[kTailleCode] = {};
  std::strncpy(key, code, kTailleCode - 1);
  bool fallback = false;
  if (GetEqual(0, key, kTailleCode) < 0) {
    CHistDev::GetDeviseDossier(key);
    if (GetEqual(0, key, kTailleCode) < 0) {
      combo->setCurrentIndex(-1);
      return -1;
    }
    fallback = true;
  }
  const int index = combo->findText(ToQString(Chaine(static_cast<const char*>(GetBuffer()) + kLibelle, kTailleLibelle, true)),
                                    Qt::MatchExactly);
  if (fallback) std::memcpy(code, key, kTailleCode);
  if (index >= 0) combo->setCurrentIndex(index);
  return index;
}

TRALON_TABLE_CLASS(CDevises);
