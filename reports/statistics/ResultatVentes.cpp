#include "reports/statistics/ResultatVentes.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/StringText.h"
#include "business/company/CIDCaisse.h"
#include "data/EAppServices.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriode.h"
#include "ui/controls/CProgressDlg.h"

namespace {
enum { kTableArticles = 1116, kRienAImprimer = 6104, kDroitRefuse = 5805, kCalculAnnule = 26261 };
const Chaine kTitre(kFamilleResultatVentes);
}  // namespace

CPrintResultatVentes::CPrintResultatVentes(SResultatVentes* provider, QWidget* parent)
    : CPrintDlg(kTableArticles, provider, 0, parent), m_provider(provider) {
  m_periode = new COptionPeriode1;
  AddOptionPage(m_periode);
  m_caisses = new COptionCaisses;
  m_caisses->SetPreselection(static_cast<uint16_t>(provider->m_resultat.Caisse));
  AddOptionPage(m_caisses);
}

bool CPrintResultatVentes::OnInitDialog() {
  SetReportName(kTitre);
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(kTitre));
  m_periode->SetPeriode(&m_provider->m_resultat.Debut, &m_provider->m_resultat.Fin, kTitre);
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintResultatVentes::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  // The preselected register holds when the page was never shown.
  if (m_caisses->IsShown() || m_caisses->IsInitialised()) m_provider->m_resultat.Caisse = m_caisses->GetCaisse();
  return true;
}

int ResultatVentesCbk(SReport* handle) {
  auto* provider = dynamic_cast<SResultatVentes*>(handle->pProvider);
  if (!provider) return 1;
  const std::vector<uint8_t> figures = provider->Enregistrement();
  provider->AddOptionsRubric(figures.data(), static_cast<int>(figures.size()));
  provider->AddInfosRubrics();
  CIDCaisse caisses;
  std::vector<uint8_t> caisse(static_cast<size_t>(caisses.GetSizeBuffer()), 0);
  const auto id = static_cast<uint16_t>(provider->m_resultat.Caisse);
  if (id != 0 && caisses.GetEqual(0, &id, sizeof id) >= 0) std::memcpy(caisse.data(), caisses.GetBuffer(), caisse.size());
  AddRubricToReport("IDCaisse", caisse.data(), provider->GetEngineParams());
  TReportTralon report(handle);
  if (!report.StartAndPlay(0)) return 1;
  return report.End() ? 0 : 1;
}

uint16_t CaisseDuPoste() {
  const EAppServices* app = EAppServices::Get();
  if (!app || app->GetCodeCaisse().IsEmpty()) return 0;
  CIDCaisse caisses;
  caisses.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
    const auto* r = static_cast<const char*>(caisses.GetBuffer());
    if (Chaine(r + CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, true) != app->GetCodeCaisse()) continue;
    uint16_t id = 0;
    std::memcpy(&id, r + CIDCaisse::kIDCaisse, sizeof id);
    return id;
  }
  return 0;
}

IssueResultatVentes CommandeResultatVentes(QWidget* parent, uint16_t caisse, const ExecuteurResultatVentes& executeur) {
  if (!EWistral::HasRight(kDroitResultatVentes)) {
    EAppServices::ShowTaskMessage(parent, Texte(kDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return IssueResultatVentes::Refuse;
  }
  auto provider = std::make_unique<SResultatVentes>();
  provider->m_resultat = SResultatVentes::Resultat{};
  provider->m_resultat.Caisse = caisse;
  provider->SetTitle(kTitre);
  provider->SetDocumentTitle(kTitre);
  provider->SetModelFamily(kTitre);
  provider->m_tableId = kTableArticles;
  int commande = 0;
  {
    CPrintResultatVentes dialogue(provider.get(), parent);
    if (executeur.dialogue) {
      commande = executeur.dialogue(dialogue);
    } else {
      dialogue.exec();
      commande = dialogue.GetOutputCommand();
    }
  }
  SPrintOption* run = provider.get();
  if (!PrepareOutput(run, commande, false, parent)) {
    // PrepareOutput deleted what it was handed.
    (void)provider.release();
    return IssueResultatVentes::Annule;
  }
  std::unique_ptr<CProgressPrintDlg> dialogueProgression;
  IProgressDlg* progression = executeur.progression;
  if (!progression) {
    dialogueProgression = std::make_unique<CProgressPrintDlg>(true);
    dialogueProgression->Create(nullptr);
    dialogueProgression->SetCaption(kTitre);
    progression = dialogueProgression.get();
  }
  const SResultatVentes::Issue issue = provider->Calculer(progression);
  if (dialogueProgression) dialogueProgression->DestroyWindow();
  if (issue != SResultatVentes::Issue::Imprimer) {
    // A cancel is said as such; an empty range has nothing to print.
    const Chaine message = Texte(issue == SResultatVentes::Issue::Annule ? kCalculAnnule : kRienAImprimer);
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
    return issue == SResultatVentes::Issue::Annule ? IssueResultatVentes::Annule : IssueResultatVentes::Rien;
  }
  return PrintReport(kTitre, &ResultatVentesCbk, provider.release(), nullptr, commande) != 0 ? IssueResultatVentes::Imprime
                                                                                           : IssueResultatVentes::Echec;
}
