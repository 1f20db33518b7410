#include "business/catalogue/CCatalogueTables.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

constexpr int kCleArticleLocalisation = 6;

}  // namespace

long CLocalisation::Update(long position) {
  if (!GetBuffer()) return -1;
  if (!StartTransaction()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournalLocalisation,
                           Chaine(static_cast<const char*>(GetBuffer()) + kCode, kCodeSize, true), Chaine(), Chaine());
  const long pos = GDataTable::Update(position);
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return pos;
}

bool CLocalisation::CanDelete(QWidget* parent, bool show) {
  const auto* r = static_cast<const char*>(GetBuffer());
  if (!r) return false;
  char key[kCodeSize] = {};
  std::strncpy(key, r + kCode, kCodeSize - 1);
  CArticle articles;
  articles.bSansCalcExtensions = true;
  articles.SetKeyRange(kCleArticleLocalisation, key, kCodeSize, nullptr, 0);
  if (articles.GetFirst(kCleArticleLocalisation) < 0) return true;
  if (parent && show) {
    Chaine text;
    text.Format(Texte(kRattacheArticle).GetString(), key,
                Chaine(static_cast<const char*>(articles.GetBuffer()), CArticle::kCodeArtSize, true).GetString());
    EAppServices::ShowTaskMessage(parent, Texte(CArticle::kSuppressionImpossible), EAppServices::kTaskButtonOk, text,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

long CISVStock::Find(const Chaine& article, const Chaine& depot) {
  if (article.IsEmpty()) return -1;
  char key[kCodeArticleSize + kCodeDepotSize] = {};
  std::strncpy(key, article.GetString(), kCodeArticleSize - 1);
  std::strncpy(key + kCodeArticleSize, depot.GetString(), kCodeDepotSize - 1);
  return GetEqual(0, key, sizeof key);
}

bool CISVStock::GetStock(const Chaine& article, const Chaine& depot, double& stock1, double& stock2,
                         ETimeStamp* envoi) {
  stock1 = stock2 = 0;
  if (Find(article, depot) < 0) return false;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  stock1 = RecordGet<double>(r, kStock1);
  stock2 = RecordGet<double>(r, kStock2);
  if (envoi) *envoi = RecordGet<ETimeStamp>(r, kDateEnvoiStock);
  return true;
}

bool CISVStock::SetStock(const Chaine& article, const Chaine& depot, double stock1, double stock2) {
  if (article.IsEmpty()) return false;
  const bool existe = Find(article, depot) >= 0;
  if (!existe) InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  std::memset(r, 0, kCodeArticleSize + kCodeDepotSize);
  std::strncpy(reinterpret_cast<char*>(r), article.GetString(), kCodeArticleSize - 1);
  std::strncpy(reinterpret_cast<char*>(r + kCodeDepot), depot.GetString(), kCodeDepotSize - 1);
  const int decimales = EAppServices::CurrentDecimals().quantities;
  RoundToDecimals(stock1, decimales);
  RoundToDecimals(stock2, decimales);
  RecordPut(r, kStock1, stock1);
  RecordPut(r, kStock2, stock2);
  ETimeStamp now;
  now.SetCurrent(1);
  RecordPut(r, kDateEnvoiStock, now);
  return (existe ? Update() : Insert()) >= 0;
}

TRALON_TABLE_CLASS(CLocalisation);
TRALON_TABLE_CLASS(CNaturesOffres);
