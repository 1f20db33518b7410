#include "business/catalogue/CStatArt2.h"

#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GTableClasses.h"
#include "dict/Article.h"

TRALON_TABLE_CLASS(CStatArt2);

namespace {

namespace S2 = dict::StatArt2;

// Keys added to a table of its own file: a segment followed by another, a
// last one; no duplicates.
constexpr uint32_t kSegmentSuivi = 0x10, kSegmentDernier = 0;

Chaine TexteStatArt2(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

}  // namespace

CStatArt2::CStatArt2() : CStatArt(kTableId) {
  m_articles.bSansCalcExtensions = true;
  // The records of the walk live in a temporary table of this structure,
  // keyed by article and depot.
  // Without a dossier it has no record.
  if (!GetBuffer() || !AttachTable(kTableId, nullptr, -1, 0, false, false) ||
      !CreateIndex({S2::CodeArt.id, S2::CodeDepot.id}, {kSegmentSuivi, kSegmentDernier}))
    return;
  m_vue.assign(static_cast<size_t>(dict::StatArt::kSize), 0);
  AttachBuffer(m_vue.data(), static_cast<int>(m_vue.size()));
}

CStatArt2::~CStatArt2() {
  if (!m_vue.empty()) DetachBuffer();
}

bool CStatArt2::Preparer() {
  if (m_vue.empty()) return m_status = dbIoError, false;
  const std::pair<uint64_t, uint64_t> stamp = m_articles.DataStamp();
  if (m_prepare && stamp == m_stamp) return true;
  m_prepare = false;
  m_enPreparation = true;
  bool ok = StartTransaction();
  std::vector<long> anciens;
  for (long p = EDataTable::GetNextPhysical(-1); ok && p >= 0; p = EDataTable::GetNextPhysical(p)) anciens.push_back(p);
  for (const long p : anciens) ok = ok && EDataTable::DeleteOne(p);
  uint8_t* r = Record();
  for (long p = m_articles.GetFirst(0); ok && p >= 0; p = m_articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    const auto ajouter = [&](const Chaine& depot) {
      InitBuffer();
      RecordPutText(r, S2::CodeArt.offset, S2::CodeArt.width,
                    TexteStatArt2(a, dict::Article::CodeArt).GetString());
      RecordPutText(r, S2::CodeDepot.offset, S2::CodeDepot.width, depot.GetString());
      RecordPutText(r, S2::CodeArtMasterArt.offset, S2::CodeArtMasterArt.width,
                    TexteStatArt2(a, dict::Article::CodeArtMaster).GetString());
      return EDataTable::Insert() >= 0;
    };
    if (CDepot::GetNbCache() > 1)
      for (int i = 1; ok && i < CDepot::GetNbCache(); ++i)
        ok = ajouter(Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode),
                            CDepot::kCodeSize, true));
    ok = ok && ajouter(Chaine());
  }
  ok = ok && CloseTransaction();
  if (!ok) AbortTransaction();
  m_enPreparation = false;
  m_prepare = ok;
  m_stamp = stamp;
  if (!ok) m_status = dbIoError;
  return ok;
}

void CStatArt2::CalcExtensions() {
  CStatArt::CalcExtensions();
  uint8_t* r = Record();
  if (!r || m_vue.empty() || m_enPreparation) return;
  std::memset(r + kTailleStockee, 0, m_vue.size() - kTailleStockee);
  char code[dict::Article::CodeArt.width] = {};
  std::strncpy(code, reinterpret_cast<const char*>(r + S2::CodeArt.offset), sizeof code - 1);
  if (m_articles.GetEqual(0, code, sizeof code) < 0) return;
  const auto* article = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const Chaine depot = TexteStatArt2(r, S2::CodeDepot);
  // Empty dates: up to today.
  const bool calcule = depot.IsEmpty() ? m_calcul.CalcStatsAllDepots(article, EDate(), EDate())
                                       : m_calcul.CalcStats(article, depot, EDate(), EDate());
  if (calcule) AjouterStats(static_cast<uint8_t*>(m_calcul.GetBuffer()));
}

long CStatArt2::GetFirst(int key) { return Preparer() ? CStatArt::GetFirst(key) : -1; }
long CStatArt2::GetFirst() { return Preparer() ? CStatArt::GetFirst() : -1; }
long CStatArt2::GetLast(int key) { return Preparer() ? CStatArt::GetLast(key) : -1; }
long CStatArt2::GetLast() { return Preparer() ? CStatArt::GetLast() : -1; }
long CStatArt2::GetEqual(int key, const void* value, int length) {
  return Preparer() ? CStatArt::GetEqual(key, value, length) : -1;
}
long CStatArt2::GetGreaterEqual(int key, const void* value, int length) {
  return Preparer() ? CStatArt::GetGreaterEqual(key, value, length) : -1;
}
long CStatArt2::GetLessEqual(int key, const void* value, int length) {
  return Preparer() ? CStatArt::GetLessEqual(key, value, length) : -1;
}
long CStatArt2::GetNextPhysical(long position) {
  if (position < 0 && !Preparer()) return -1;
  return CStatArt::GetNextPhysical(position);
}
long CStatArt2::GetNbDatas(bool exact) { return Preparer() ? CStatArt::GetNbDatas(exact) : -1; }
long CStatArt2::GetNbTotalDatas(bool exact) { return Preparer() ? CStatArt::GetNbTotalDatas(exact) : -1; }

long CStatArt2::Insert() { return m_status = dbFileLocked, -1; }
long CStatArt2::Insert(const void*, int) { return m_status = dbFileLocked, -1; }
long CStatArt2::Update(long) { return m_status = dbFileLocked, -1; }
long CStatArt2::UpdateOrInsert() { return m_status = dbFileLocked, -1; }
bool CStatArt2::DeleteOne(long) { return m_status = dbFileLocked, false; }
long CStatArt2::DeleteLoop() { return m_status = dbFileLocked, -1; }
