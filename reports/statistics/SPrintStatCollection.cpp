#include "reports/statistics/SPrintStatCollection.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/StatCollection.h"
#include "dict/TQstatColl.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace A = dict::Article;
namespace L = dict::Ligne;
namespace Q = dict::TQstatColl;
namespace K = dict::Collection;

Chaine Text(const uint8_t* r, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(r + field.offset), field.width, true);
}

// Whether [start, end] holds `date`; an invalid bound leaves that end open.
// Empties the work table for the next collection; false when it failed.
bool Empty(CTQstatColl& work) {
  work.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return work.DeleteLoop() >= 0;
}

bool Holds(const EDate& start, const EDate& end, const EDate& date) {
  return (!start.IsValid() || !(date < start)) && (!end.IsValid() || !(end < date));
}

}  // namespace

namespace statcollection {

Chaine Title() {
  Chaine text;
  text.Format(FromQString(LoadText(SPrintStatCollection::kStringTitle)).GetString(),
              FromQString(TableHeader(K::kTableId)).GetString());
  return text;
}

}  // namespace statcollection

SPrintStatCollection::SPrintStatCollection() { m_tableId = K::kTableId; }

bool SPrintStatCollection::CreateWorkTable() {
  m_work = std::make_unique<CTQstatColl>();
  if (!m_work->GetBuffer() || m_work->IsError()) m_work.reset();
  return m_work != nullptr;
}

int SPrintStatCollection::Callback(SReport* handle) {
  return static_cast<SPrintStatCollection*>(handle->pProvider)->Play(handle);
}

int SPrintStatCollection::Play(SReport* handle) {
  if (!m_work) return 0;
  TReportTralon report(handle);
  EDataTable collections(K::kTableId, nullptr), articles(A::kTableId, nullptr), lines(L::kTableId, nullptr);
  CFourn suppliers;
  suppliers.SetFiltre(&m_supplierCriteria);
  AddOptionsRubric(&m_options, sizeof m_options);
  ApplyRangeTo(collections);
  AddInfosRubrics();
  std::vector<uint8_t> collection(K::kSize, 0), article(A::kSize, 0), line(L::kSize, 0);
  std::vector<uint8_t> row(Q::kSize, 0), statistics(dict::StatCollection::kSize, 0), total(Q::kSize, 0);
  AddRubricToReport("Collection", collection.data(), GetEngineParams());
  AddRubricToReport("Article", article.data(), GetEngineParams());
  AddRubricToReport("Ligne", line.data(), GetEngineParams());
  AddRubricToReport("TQstatColl", row.data(), GetEngineParams());
  // The supplier of each row, for its code and name.
  std::vector<uint8_t> supplier(dict::Fourn::kSize, 0);
  AddRubricToReport("Fourn", supplier.data(), GetEngineParams());
  AddRubricToReport("StatCollection", statistics.data(), GetEngineParams());
  CRunStructure options;
  if (options.Create(statcollection::kReportName, sizeof(StatCollectionOptions))) {
    const char* names[] = {"DateDebutReception", "DateFinReception", "DateDebut1", "DateFin1",
                           "DateDebut2",         "DateFin2",         "DateDebut3", "DateFin3"};
    for (int i = 0; i < 8; ++i) options.AddField(names[i], 4, 4 * i, 4);
    AddRubricToReport(statcollection::kReportName, &m_options, GetEngineParams());
  }
  const EDate reception[2] = {EDate(m_options.receptionDebut), EDate(m_options.receptionFin)};
  const EDate periods[3][2] = {{EDate(m_options.debut1), EDate(m_options.fin1)},
                               {EDate(m_options.debut2), EDate(m_options.fin2)},
                               {EDate(m_options.debut3), EDate(m_options.fin3)}};
  // The span of the three periods: from the first start to the third end.
  const EDate& spanStart = periods[0][0];
  const EDate& spanEnd = periods[2][1];
  // A supplier that exists and passes the supplier page, when shown.
  auto passes = [&](const Chaine& code) {
    if (!m_supplierFilter) return true;
    char key[dict::Fourn::Code.width] = {};
    std::memcpy(key, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), sizeof key - 1));
    return suppliers.GetEqual(0, key, sizeof key) >= 0 && suppliers.IsInFilter();
  };
  int result = 1, lastHeading = 0;
  bool failed = false;
  CTQstatColl& work = *m_work;
  for (long pos = collections.GetFirst(); !failed && pos >= 0; pos = collections.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(collections.GetBuffer());
    const Chaine code = Text(c, K::Code), label = Text(c, K::Libelle);
    // The collection page's bounds, whatever the order read.
    if ((!m_codeFrom.IsEmpty() && code < m_codeFrom) || (!m_codeTo.IsEmpty() && code > m_codeTo) ||
        (!m_labelFrom.IsEmpty() && label < m_labelFrom) || (!m_labelTo.IsEmpty() && label > m_labelTo))
      continue;
    std::memcpy(collection.data(), c, collection.size());
    if (!Empty(work)) {
      failed = true;
      break;
    }
    char collectionKey[A::CodeCollection.width] = {};
    std::memcpy(collectionKey, c + K::Code.offset, std::min<int>(K::Code.width, A::CodeCollection.width));
    articles.SetKeyRange(A::Key7.number, collectionKey, sizeof collectionKey, collectionKey, sizeof collectionKey);
    // The collection's rows by supplier, written into the work table once
    // its articles are read.
    std::map<std::string, std::vector<uint8_t>> rows;
    auto rowOf = [&](const Chaine& supplierCode) {
      std::vector<uint8_t>& r = rows[supplierCode.GetString()];
      if (r.empty()) {
        work.InitBuffer();
        work.Raz();
        r.assign(static_cast<const uint8_t*>(work.GetBuffer()), static_cast<const uint8_t*>(work.GetBuffer()) + Q::kSize);
        std::memcpy(r.data() + Q::CodeRang.offset, supplierCode.GetString(),
                    std::min<size_t>(static_cast<size_t>(supplierCode.GetLength()), Q::CodeRang.width - 1));
      }
      return r.data();
    };
    for (long a = articles.GetFirst(); !failed && a >= 0; a = articles.GetNext()) {
      const auto* art = static_cast<const uint8_t*>(articles.GetBuffer());
      char articleKey[L::CodeArticle.width] = {};
      std::memcpy(articleKey, art + A::CodeArt.offset, std::min<int>(A::CodeArt.width, L::CodeArticle.width));
      // Purchases: supplier invoices of the reception period, under the
      // line's supplier.
      lines.SetKeyRange(L::Key8.number, articleKey, sizeof articleKey, articleKey, sizeof articleKey);
      for (long l = lines.GetFirst(); !failed && l >= 0; l = lines.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
        if (r[L::TypePiece.offset] != TypePiece::kFactureFournisseur) continue;
        if (!Holds(reception[0], reception[1], RecordGet<EDate>(r, L::DatePiece.offset))) continue;
        Chaine supplier = Text(r, L::CodeFournisseur);
        if (supplier.IsEmpty()) supplier = Text(r, L::CodeTiers);
        if (!passes(supplier)) continue;
        CTQstatColl::CumulerLigne(rowOf(supplier), 0, r, true);
      }
      // Sales: invoices and tickets, under the article's main supplier.
      const Chaine mainSupplier = Text(art, A::CodeFourn);
      if (!passes(mainSupplier)) continue;
      lines.SetKeyRange(L::Key7.number, articleKey, sizeof articleKey, articleKey, sizeof articleKey);
      for (long l = lines.GetFirst(); !failed && l >= 0; l = lines.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
        const uint8_t type = r[L::TypePiece.offset];
        if (type != TypePiece::kFacture && type != TypePiece::kTicketCaisse) continue;
        const EDate date = RecordGet<EDate>(r, L::DatePiece.offset);
        if (!spanStart.IsValid() || !spanEnd.IsValid() || !Holds(spanStart, spanEnd, date)) continue;
        unsigned columns = 1u << statcollection::kColumnSpan;
        for (int p = 0; p < 3; ++p)
          if (periods[p][0].IsValid() && periods[p][1].IsValid() && Holds(periods[p][0], periods[p][1], date))
            columns |= 1u << p;
        CTQstatColl::CumulerLigne(rowOf(mainSupplier), columns, r, false);
      }
    }
    for (const auto& [code, r] : rows) {
      if (failed) break;
      std::memcpy(work.GetBuffer(), r.data(), r.size());
      failed = work.Insert() < 0;
    }
    if (failed) break;
    work.SetKeyRange(0, nullptr, 0, nullptr, 0);
    work.SetOrder(true);
    long first = work.GetFirst();
    if (first < 0) continue;
    std::memset(article.data(), 0, article.size());
    if (!(lastHeading = result = report.StartAndPlay(sectionCollection))) break;
    std::fill(total.begin(), total.end(), 0);
    bool suppliersPlayed = true;
    for (long w = first; w >= 0; w = work.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(work.GetBuffer());
      const Chaine code = Text(r, Q::CodeRang);
      if (!passes(code)) continue;
      std::memcpy(row.data(), r, row.size());
      std::fill(supplier.begin(), supplier.end(), 0);
      char key[dict::Fourn::Code.width] = {};
      std::memcpy(key, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), sizeof key - 1));
      if (suppliers.GetEqual(0, key, sizeof key) >= 0)
        std::memcpy(supplier.data(), suppliers.GetBuffer(), std::min(supplier.size(), size_t(suppliers.GetSizeBuffer())));
      else
        std::memcpy(supplier.data() + dict::Fourn::Code.offset, key, sizeof key);
      if (!report.StartAndPlay(sectionSupplier)) {
        suppliersPlayed = false;
        break;
      }
      work.AjouterA(total.data());
    }
    if (suppliersPlayed) {
      std::memcpy(row.data(), total.data(), row.size());
      std::fill(supplier.begin(), supplier.end(), 0);
      report.StartAndPlay(sectionTotal);
    }
  }
  Empty(work);
  if (report.IsStarted()) report.End();
  return failed ? 0 : lastHeading;
}
