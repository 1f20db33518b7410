#include "reports/statistics/CPrintActiviteTrancheHoraire.h"

#include <memory>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriodeHoraire.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/SPrintOption.h"
#include "reports/statistics/SActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteVendeur.h"

namespace {

constexpr int kActiviteTableArticles = 1116;

sTime ActiviteHeure(int minutes) {
  sTime t;
  if (minutes < 0 || minutes >= 24 * 60) {
    t.hours = t.minutes = 255;
    return t;
  }
  t.hours = static_cast<uint8_t>(minutes / 60);
  t.minutes = static_cast<uint8_t>(minutes % 60);
  return t;
}

// The command's common run: the right, the dialog, the computation and
// the report.
template <class Provider, class Dialog>
IssueActivite ActiviteCommande(int droit, QWidget* parent, uint16_t caisse, const ExecuteurActivite& executeur) {
  if (!EWistral::HasRight(droit)) {
    EAppServices::ShowTaskMessage(parent, Texte(SActiviteCaisse::kDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return IssueActivite::Refuse;
  }
  auto provider = std::make_unique<Provider>();
  provider->m_options.caisse = caisse;
  const Chaine titre = Texte(Provider::kTitre);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  int commande = 0;
  {
    Dialog dialogue(provider.get(), parent);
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
    return IssueActivite::Abandon;
  }
  provider->m_outputCommand = commande;
  Provider* p = provider.release();
  const bool imprime = LancerActivite(
      p, titre, &Provider::Callback, [p](IProgressDlg* progression) { return p->Calculer(progression); }, parent,
      executeur.progression);
  return imprime ? IssueActivite::Imprime : IssueActivite::Rien;
}

}  // namespace

CPrintActiviteTrancheHoraire::CPrintActiviteTrancheHoraire(SActiviteTrancheHoraire* provider, QWidget* parent)
    : CPrintDlg(kActiviteTableArticles, provider, 0, parent),
      m_provider(provider),
      m_periode(new COptionPeriodeHoraire),
      m_vendeurs(new COptionRepresentant),
      m_caisses(new COptionCaisses) {
  SetReportName(provider->GetModelFamily());
  AddOptionPage(m_periode);
  AddOptionPage(m_vendeurs);
  m_caisses->SetPreselection(static_cast<uint16_t>(provider->m_options.caisse));
  AddOptionPage(m_caisses);
}

bool CPrintActiviteTrancheHoraire::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(Texte(SActiviteTrancheHoraire::kTitreDialogue)));
  m_periode->SetPeriode(&m_provider->m_options.debut, &m_provider->m_options.fin, SActiviteCaisse::kStructure);
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintActiviteTrancheHoraire::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  OptionsStatCA& o = m_provider->m_options;
  LireVendeursPage(m_vendeurs, *m_provider, SActiviteTrancheHoraire::kFiltreVendeurs);
  // The hours and choices the page read from the registry hold when it
  // was never shown.
  if (m_periode->IsShown()) m_periode->Echanger();
  o.ouverture = ActiviteHeure(m_periode->Ouverture);
  o.fermeture = ActiviteHeure(m_periode->Fermeture);
  o.drapeaux[SActiviteTrancheHoraire::kRecapJour] = m_periode->RecapJour ? 1 : 0;
  o.drapeaux[SActiviteTrancheHoraire::kParVendeur] = m_periode->TabVendeur ? 1 : 0;
  o.drapeaux[SActiviteTrancheHoraire::kTranchesVides] = m_periode->AfficherTout ? 1 : 0;
  if (m_caisses->IsShown() || m_caisses->IsInitialised()) o.caisse = m_caisses->GetCaisse();
  return true;
}

CPrintActiviteVendeur::CPrintActiviteVendeur(SActiviteVendeur* provider, QWidget* parent)
    : CPrintDlg(kActiviteTableArticles, provider, 0, parent),
      m_provider(provider),
      m_periode(new COptionPeriodeSousTotaux),
      m_vendeurs(new COptionRepresentant),
      m_caisses(new COptionCaisses) {
  SetReportName(provider->GetModelFamily());
  AddOptionPage(m_periode);
  AddOptionPage(m_vendeurs);
  m_caisses->SetPreselection(static_cast<uint16_t>(provider->m_options.caisse));
  AddOptionPage(m_caisses);
}

bool CPrintActiviteVendeur::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(Texte(SActiviteVendeur::kTitreDialogue)));
  m_periode->SetPeriode(&m_provider->m_options.debut, &m_provider->m_options.fin, SActiviteCaisse::kStructure);
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintActiviteVendeur::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  OptionsStatCA& o = m_provider->m_options;
  LireVendeursPage(m_vendeurs, *m_provider, SActiviteVendeur::kFiltreVendeurs);
  if (m_periode->IsShown()) m_periode->Echanger();
  o.drapeaux[SActiviteVendeur::kSemaine] = m_periode->Semaine ? 1 : 0;
  o.drapeaux[SActiviteVendeur::kMois] = m_periode->Mois ? 1 : 0;
  if (m_caisses->IsShown() || m_caisses->IsInitialised()) o.caisse = m_caisses->GetCaisse();
  return true;
}

IssueActivite CommandeActiviteTrancheHoraire(QWidget* parent, uint16_t caisse, const ExecuteurActivite& executeur) {
  return ActiviteCommande<SActiviteTrancheHoraire, CPrintActiviteTrancheHoraire>(kCommandeActiviteTrancheHoraire, parent,
                                                                                 caisse, executeur);
}

IssueActivite CommandeActiviteVendeur(QWidget* parent, uint16_t caisse, const ExecuteurActivite& executeur) {
  return ActiviteCommande<SActiviteVendeur, CPrintActiviteVendeur>(kCommandeActiviteVendeur, parent, caisse, executeur);
}
