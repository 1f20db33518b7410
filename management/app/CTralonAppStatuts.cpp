// The customer classification update: at the dossier's opening, from the
// customer list and after the upgrade step that brought the statuses; the
// settings sheet of the classification; the classification updates of
// suppliers and sales representatives.
#include <QMainWindow>
#include <memory>

#include "business/company/CSociete.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CStratTiers.h"
#include "management/app/CTralonApp.h"
#include "management/app/CWizTiersSommeil.h"
#include "management/app/GCommandLineInfo.h"

namespace {

enum : unsigned {
  kFournisseursTraites = 7276,  // "%ld fiche(s) fournisseur traitée(s)."
  kVendeursTraites = 7290,      // "%ld Fiche(s) Vendeur traitée(s)"
  kAucunTiers = 6143,           // "Aucune fiche tiers trouvée !"
  kClassificationAnnuleeTralonAppStatuts = 62633,
};

}  // namespace

bool CTralonApp::PeutProposerClassification() {
  if (m_runMode != GCommandLineInfo::RUN_INTERACTIVE) return false;
  GCommandLineInfo info;
  ParseCommandLine(info);
  return !info.m_bQuiet;
}

void CTralonApp::AppliquerStrategieStatuts() {
  if (!PeutProposerClassification()) return;
  m_classificationProposee = true;
  AppliquerStatutsTiers(false);
}

void CTralonApp::MajClassificationOuverture() {
  const bool proposee = m_classificationProposee;
  m_classificationProposee = false;
  if (!proposee && m_societe && PeutProposerClassification()) AppliquerStatutsTiers(false);
}

void CTralonApp::AppliquerStatutsTiers(bool demandee) {
  if (!m_societe) return;
  if (CStratTiers::OctetSociete(CSociete::kStatutsClientsPrets) != 0) {
    if (demandee || CStratTiers::OctetSociete(CSociete::kMajClassificationActive) != 0)
      LancerClassificationClients(false, false);
    return;
  }
  // A strategy set up before the two statuses beside its grid existed: the
  // advanced mode, while the first update runs.
  CStatut statuts;
  CStrat strategie;
  const auto* s = static_cast<const uint8_t*>(strategie.GetBuffer());
  if (statuts.IsError() == 0 && statuts.GetFirst() >= 0 && strategie.IsError() == 0 &&
      strategie.LireStrategie() >= 0 && (s[CStrat::kAvecSeuils] != 0 || s[CStrat::kAvecPeriodes] != 0))
    CStratTiers::EcrireOctetSociete(CSociete::kModeStatuts, CStratTiers::kModeTransition);
  if (LancerClassificationClients(true, true)) OnClassificationClients();
  if (CStratTiers::OctetSociete(CSociete::kModeStatuts) == CStratTiers::kModeTransition)
    CStratTiers::EcrireOctetSociete(CSociete::kModeStatuts, 2);
}

bool CTralonApp::LancerClassificationClients(bool modeChanged, bool firstRun) {
  CStratTiers sheet(GetMainWnd());
  return sheet.LancerAssistant(modeChanged, firstRun);
}

void CTralonApp::OnClassificationClients() {
  if (!m_societe) return;
  if (!EWistral::HasRight(ID_CLASSIFICATION_CLIENTS)) {
    ShowTaskMessage(GetMainWnd(), DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  DoWaitCursor(1);
  CStratTiers sheet(GetMainWnd());
  DoWaitCursor(-1);
  sheet.exec();
}

void CTralonApp::MajClassificationTiers(bool fournisseurs) {
  std::unique_ptr<CWizTiersSommeil> wizard;
  if (fournisseurs)
    wizard = std::make_unique<CWizFournSommeil>(GetMainWnd());
  else
    wizard = std::make_unique<CWizRepresentantSommeil>(GetMainWnd());
  wizard->exec();
  if (!wizard->IsFinished()) return;
  wizard->LancerClassification();
  if (wizard->HasFailed()) return;
  Chaine message;
  message.LoadString(wizard->IsCancelled() ? kClassificationAnnuleeTralonAppStatuts : kAucunTiers);
  if (!wizard->IsCancelled() && wizard->GetCount() > 0) {
    Chaine format;
    format.LoadString(fournisseurs ? kFournisseursTraites : kVendeursTraites);
    message.Format(format.GetString(), wizard->GetCount());
  }
  ShowTaskMessage(GetMainWnd(), message, kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
}

bool CTralonApp::IsClassificationCommand(int id) {
  return id == ID_CLASSIFICATION_CLIENTS || id == ID_MAJ_CLASSIFICATION || id == ID_MAJ_CLASSIFICATION_FOURN ||
         id == ID_MAJ_CLASSIFICATION_REP;
}

bool CTralonApp::RunClassificationCommand(int id) {
  switch (id) {
    case ID_CLASSIFICATION_CLIENTS:
      if (IsDossierOpen()) OnClassificationClients();
      return true;
    case ID_MAJ_CLASSIFICATION:
      if (IsDossierOpen()) AppliquerStatutsTiers(true);
      return true;
    case ID_MAJ_CLASSIFICATION_FOURN:
    case ID_MAJ_CLASSIFICATION_REP:
      if (IsDossierOpen()) MajClassificationTiers(id == ID_MAJ_CLASSIFICATION_FOURN);
      return true;
    default:
      return false;
  }
}
