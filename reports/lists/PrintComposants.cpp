#include "reports/lists/PrintComposants.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/documents/CTQtemp.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"

namespace {

// The kind of reorder figures computed: the stock less the quantity, no
// open orders counted.
constexpr int kPrintComposantsBasis = 3;

Chaine PrintComposantsCode(const uint8_t* row, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(row + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(row + offset), width)));
}

}  // namespace

SPrintComposant::SPrintComposant(CTQtemp& shortages, bool dismantling) : m_shortages(shortages), m_options{} {
  m_options.dismantling = dismantling ? 1 : 0;
  m_tableId = CArticle::kTableId;
  const Chaine family = Texte(dismantling ? kStringDesassemblage : kStringAssemblage);
  SetModelFamily(family);
  SetTitle(family);
  SetDocumentTitle(FromQString(LoadText(5551)) + Texte(kStringTitle));
}

PrintComposants::PrintComposants(SPrintComposant* provider, QWidget* parent)
    : CDlgPrintDefault(CArticle::kTableId, provider, IDD, parent), m_composants(provider) {
  setWindowTitle(LoadText(kStringCaption));
}

bool PrintComposants::OnInitDialog() {
  const bool done = CDlgPrintDefault::OnInitDialog();
  if (m_composants && m_composants->IsDismantling()) setWindowTitle(LoadText(kStringCaptionDismantling));
  return done;
}

int PrintComposantsCallback(SReport* handle) {
  auto* provider = static_cast<SPrintComposant*>(handle->pProvider);
  TReportTralon report(handle);
  provider->AddOptionsRubric(provider->Options(), SPrintComposant::kOptionsSize);
  provider->AddInfosRubrics();
  CArticle articles;
  CDepot depots;
  provider->AddTableRubric(articles);
  provider->AddTableRubric(depots);
  CTQtemp& shortages = provider->Shortages();
  // The rows are printed from a copy, whose quantity needed is the one
  // the figures were computed for: the table itself is left as it is.
  std::vector<uint8_t> row(static_cast<size_t>(shortages.GetSizeBuffer()), 0);
  if (shortages.GetRubric()) AddRubricToReport(shortages.GetRubric()->GetName(), row.data(), provider->GetEngineParams());
  shortages.SetKeyRange(0, nullptr, 0, nullptr, 0);
  long position = shortages.GetFirst(0);
  Chaine depot = EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot() : Chaine();
  if (position >= 0 && CDepot::IsMultiDepots()) {
    const Chaine first = PrintComposantsCode(static_cast<const uint8_t*>(shortages.GetBuffer()), CTQtemp::kTexte3,
                                             CTQtemp::kTailleTexte3);
    if (!first.IsEmpty()) depot = first;
  }
  char depotKey[CDepot::kCodeSize] = {};
  std::memcpy(depotKey, depot.GetString(), std::min<size_t>(depot.GetLength(), sizeof depotKey - 1));
  depots.GetEqual(0, depotKey, 0);
  depots.Unlock();
  if (position < 0) {
    if (!report.EnsureStarted()) return 1;
    return report.End() ? 0 : 1;
  }
  for (; position >= 0; position = shortages.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(shortages.GetBuffer());
    std::memcpy(row.data(), r, row.size());
    char code[CArticle::kCodeArtSize] = {};
    std::memcpy(code, r + CTQtemp::kCode, std::min<int>(CTQtemp::kTailleCode, sizeof code - 1));
    const bool found = articles.GetEqual(0, code, 0) >= 0;
    articles.Unlock();
    if (!found) continue;
    double quantity = RecordGet<double>(r, CTQtemp::kMontant2);
    if (quantity == 0) quantity = RecordGet<double>(r, CTQtemp::kMontant1);
    RecordPut<double>(row.data(), CTQtemp::kMontant2, quantity);
    const Chaine rowDepot = PrintComposantsCode(r, CTQtemp::kTexte3, CTQtemp::kTailleTexte3);
    articles.CalcQteACommanderDepot(kPrintComposantsBasis, 0, rowDepot, quantity);
    // The stock figure: of the row's depot, which with a single depot is
    // the article's stock.
    if (!rowDepot.IsEmpty()) {
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPut<double>(a, CArticle::kStockDepot,
                        CDepot::IsMultiDepots() ? articles.GetStockDepot(rowDepot) : RecordGet<double>(a, CArticle::kStockReel));
    }
    if (!report.StartAndPlay(0)) return 1;
  }
  if (!report.EnsureStarted()) return 1;
  return report.End() ? 0 : 1;
}

bool RunPrintComposants(CTQtemp& shortages, bool dismantling, QWidget* parent, const PrintComposantsRunner& runner) {
  auto provider = std::make_unique<SPrintComposant>(shortages, dismantling);
  int command = 0;
  {
    PrintComposants dialog(provider.get(), parent);
    if (runner) {
      command = runner(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
  }
  const Chaine title = provider->GetDocumentTitle();
  if (!PrepareTempOutput(*provider, command, title, false, true)) return false;
  const Chaine family = provider->GetModelFamily();
  // The engine owns the provider from here on.
  return PrintReport(family, &PrintComposantsCallback, provider.release(), nullptr, command) != 0;
}
