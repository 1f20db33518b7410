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
  const SActiviteCaisse::Calcul calcul = LancerActivite(
      p, titre, &Provider::Callback, [p](IProgressDlg* progression) { return p->Calculer(progression); }, parent,
      executeur.progression);
  switch (calcul) {
    case SActiviteCaisse::Calcul::Rempli: return IssueActivite::Imprime;
    case SActiviteCaisse::Calcul::Annule: return IssueActivite::Annule;
    case SActiviteCaisse::Calcul::Rien: return IssueActivite::Rien;
    case SActiviteCaisse::Calcul::TableImpossible: break;
  }
  return IssueActivite::Echec;
}

}  // namespace

CPrintActiviteDlg::CPrintActiviteDlg(SActiviteCaisse* provider, COptionPeriode* periode, unsigned titre, int drapeauFiltre,
                                     QWidget* parent)
    : CPrintDlg(kActiviteTableArticles, provider, 0, parent),
      m_provider(provider),
      m_periodeBase(periode),
      m_vendeurs(new COptionRepresentant),
      m_caisses(new COptionCaisses),
      m_titre(titre),
      m_drapeauFiltre(drapeauFiltre) {
  SetReportName(provider->GetModelFamily());
  AddOptionPage(periode);
  AddOptionPage(m_vendeurs);
  m_caisses->SetPreselection(static_cast<uint16_t>(provider->m_options.caisse));
  AddOptionPage(m_caisses);
}

bool CPrintActiviteDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(Texte(m_titre)));
  m_periodeBase->SetPeriode(&m_provider->m_options.debut, &m_provider->m_options.fin, SActiviteCaisse::kStructure);
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintActiviteDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  OptionsStatCA& o = m_provider->m_options;
  LireVendeursPage(m_vendeurs, *m_provider, m_drapeauFiltre);
  LirePeriode(o);
  if (m_caisses->IsShown() || m_caisses->IsInitialised()) o.caisse = m_caisses->GetCaisse();
  return true;
}

CPrintActiviteTrancheHoraire::CPrintActiviteTrancheHoraire(SActiviteTrancheHoraire* provider, QWidget* parent)
    : CPrintActiviteDlg(provider, new COptionPeriodeHoraire, SActiviteTrancheHoraire::kTitreDialogue,
                        SActiviteTrancheHoraire::kFiltreVendeurs, parent) {}

COptionPeriodeHoraire* CPrintActiviteTrancheHoraire::GetPeriode() const {
  return static_cast<COptionPeriodeHoraire*>(PeriodeBase());
}

void CPrintActiviteTrancheHoraire::LirePeriode(OptionsStatCA& o) {
  COptionPeriodeHoraire* page = GetPeriode();
  if (page->IsShown()) page->Echanger();
  o.ouverture = ActiviteHeure(page->Ouverture);
  o.fermeture = ActiviteHeure(page->Fermeture);
  o.drapeaux[SActiviteTrancheHoraire::kRecapJour] = page->RecapJour ? 1 : 0;
  o.drapeaux[SActiviteTrancheHoraire::kParVendeur] = page->TabVendeur ? 1 : 0;
  o.drapeaux[SActiviteTrancheHoraire::kTranchesVides] = page->AfficherTout ? 1 : 0;
}

CPrintActiviteVendeur::CPrintActiviteVendeur(SActiviteVendeur* provider, QWidget* parent)
    : CPrintActiviteDlg(provider, new COptionPeriodeSousTotaux, SActiviteVendeur::kTitreDialogue,
                        SActiviteVendeur::kFiltreVendeurs, parent) {}

COptionPeriodeSousTotaux* CPrintActiviteVendeur::GetPeriode() const {
  return static_cast<COptionPeriodeSousTotaux*>(PeriodeBase());
}

void CPrintActiviteVendeur::LirePeriode(OptionsStatCA& o) {
  COptionPeriodeSousTotaux* page = GetPeriode();
  if (page->IsShown()) page->Echanger();
  o.drapeaux[SActiviteVendeur::kSemaine] = page->Semaine ? 1 : 0;
  o.drapeaux[SActiviteVendeur::kMois] = page->Mois ? 1 : 0;
}

IssueActivite CommandeActiviteTrancheHoraire(QWidget* parent, uint16_t caisse, const ExecuteurActivite& executeur) {
  return ActiviteCommande<SActiviteTrancheHoraire, CPrintActiviteTrancheHoraire>(kCommandeActiviteTrancheHoraire, parent,
                                                                                 caisse, executeur);
}

IssueActivite CommandeActiviteVendeur(QWidget* parent, uint16_t caisse, const ExecuteurActivite& executeur) {
  return ActiviteCommande<SActiviteVendeur, CPrintActiviteVendeur>(kCommandeActiviteVendeur, parent, caisse, executeur);
}
