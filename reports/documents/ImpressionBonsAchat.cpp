#include "reports/documents/ImpressionBonsAchat.h"

#include <memory>

#include "base/StringText.h"
#include "business/parties/CBonAchats.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/Plandor.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"

namespace impression_bons_achat {

constexpr char kFamilleBons[] = "BonsAchat";
constexpr unsigned kTitreBons = 6655;

}  // namespace impression_bons_achat

bool ImprimerBonsAchat(const std::vector<int32_t>& bons, int mode, const Chaine& pdf) {
  namespace IB = impression_bons_achat;
  if (bons.empty()) return false;
  ObjLib* bibliotheque = GetModelLibrary();
  std::unique_ptr<std::vector<Chaine>> modeles = bibliotheque ? bibliotheque->GetListeModele(IB::kFamilleBons) : nullptr;
  if (!modeles || modeles->empty()) return false;
  auto provider = std::make_unique<SPrintOption>();
  provider->SetModelFamily(IB::kFamilleBons);
  provider->SetModelName(modeles->front());
  provider->SetModelPath(bibliotheque->GetPath(IB::kFamilleBons, modeles->front()));
  if (!pdf.IsEmpty()) {
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrefOutputPathName(pdf);
  }
  const auto& creer = SPrintOption::GetServices().createReport;
  if (!creer) return false;
  auto jouer = [&bons, mode](SReport* handle) {
    CBonAchats table;
    if (!table.GetRubric()) return 0;
    const Chaine rubrique = table.GetRubric()->GetName();
    AddRubricToReport(rubrique, table.GetBuffer(), handle->pProvider->GetEngineParams());
    TReport* report = handle->pReport;
    int ok = report->Start();
    if (ok) report->AddCondition("ChequeCadeau", mode == 2);
    for (int32_t position : bons)
      if (ok && table.RePos(position) >= 0) ok = report->Play(0);
    if (ok) ok = report->End();
    RemoveRubricFromReport(rubrique, handle->pProvider->GetEngineParams());
    return ok;
  };
  return creer(Texte(IB::kTitreBons), jouer, provider.release(), nullptr, 1) != 0;
}
