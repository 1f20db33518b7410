// The customer classification update: the wizard of the customer
// statuses, the settings bytes it leaves in the company record, and the
// step of an upgraded dossier that runs it.
#include <QMainWindow>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/EAppServices.h"
#include "management/app/CTralonApp.h"
#include "management/app/CWizStatut.h"

namespace {

enum : unsigned {
  kClientsTraites = 6324,  // "%ld Fiche(s) Client traitée(s)"
  kAucunClient = 6143,     // "Aucune fiche tiers trouvée !"
  kClassificationAnnulee = 62633,
};

constexpr uint8_t kModeTransition = 3;  // the first update is under way

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

// Writes one byte of the company record under its lock, in the
// application's copy too.
bool EcrireOctetSociete(CSociete* societe, int offset, uint8_t value) {
  if (!societe) return false;
  GDataTable company(CSociete::kTableId);
  const long position = company.IsError() == 0 ? company.GetFirst(dict::Societe::Key0.number) : -1;
  if (position < 0 || company.Lock(position, true) < 0) return false;
  static_cast<uint8_t*>(company.GetBuffer())[offset] = value;
  const bool written = company.Update() >= 0;
  company.Unlock();
  if (written) static_cast<uint8_t*>(societe->GetBuffer())[offset] = value;
  return written;
}

uint8_t OctetSociete(int offset) {
  const uint8_t* record = EAppServices::CurrentSocieteRecord();
  return record ? record[offset] : 0;
}

}  // namespace

void CTralonApp::AppliquerStrategieStatuts() {
  if (IsQuietRun()) return;
  AppliquerStatutsTiers();
}

void CTralonApp::AppliquerStatutsTiers() {
  if (!m_societe) return;
  if (OctetSociete(CSociete::kStatutsClientsPrets) != 0) {
    if (OctetSociete(CSociete::kMajClassificationActive) != 0) LancerClassificationClients(false, false);
    return;
  }
  // A strategy set up before the two statuses beside its grid existed: the
  // advanced mode, while the first update runs.
  CStatut statuts;
  CStrat strategie;
  const auto* s = static_cast<const uint8_t*>(strategie.GetBuffer());
  if (statuts.IsError() == 0 && statuts.GetFirst() >= 0 && strategie.IsError() == 0 &&
      strategie.LireStrategie() >= 0 && (s[CStrat::kAvecSeuils] != 0 || s[CStrat::kAvecPeriodes] != 0))
    EcrireOctetSociete(m_societe.get(), CSociete::kModeStatuts, kModeTransition);
  if (LancerClassificationClients(true, true)) {
    // The settings sheet follows the intro in the interactive program; it
    // ends, when confirmed, with the wizard on the dossier's mode.
    const uint8_t mode = OctetSociete(CSociete::kModeStatuts);
    if (mode == 1 || mode == 2 || mode == kModeTransition) LancerClassificationClients(mode == kModeTransition, false);
  }
  if (OctetSociete(CSociete::kModeStatuts) == kModeTransition)
    EcrireOctetSociete(m_societe.get(), CSociete::kModeStatuts, 2);
}

bool CTralonApp::LancerClassificationClients(bool modeChanged, bool firstRun) {
  // The strategy as the settings sheet holds it: read, or its defaults.
  CStrat strategie;
  if (strategie.IsError() != 0) return false;
  strategie.LireStrategie();
  std::vector<uint8_t> image(static_cast<const uint8_t*>(strategie.GetBuffer()),
                             static_cast<const uint8_t*>(strategie.GetBuffer()) + CStrat::kImageSize);
  uint8_t mode = OctetSociete(CSociete::kModeStatuts);
  if (mode == kModeTransition) mode = 2;

  CWizStatut wizard(CWizStatut::IDS_CAPTION, firstRun, GetMainWnd(), modeChanged || firstRun);
  wizard.exec();
  if (!wizard.IsFinished()) return false;
  if (!wizard.IsFinishedFromIntro()) {
    if (OctetSociete(CSociete::kModeStatuts) != mode) EcrireOctetSociete(m_societe.get(), CSociete::kModeStatuts, mode);
  }
  if (strategie.EcrireStrategie(image.data()) >= 0 && !wizard.IsFinishedFromIntro()) {
    wizard.Classer();
    if (wizard.IsCancelled()) {
      EAppServices::ShowTaskMessage(GetMainWnd(), Text(kClassificationAnnulee), EAppServices::kTaskButtonOk, Chaine(),
                     EAppServices::kTaskIconInformation, 0);
    } else if (!wizard.HasFailed()) {
      Chaine message = Text(kAucunClient);
      if (wizard.GetCount() > 0) message.Format(Text(kClientsTraites).GetString(), wizard.GetCount());
      EAppServices::ShowTaskMessage(GetMainWnd(), message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation,
                     0);
    }
  }
  if (firstRun && OctetSociete(CSociete::kStatutsClientsPrets) == 0)
    EcrireOctetSociete(m_societe.get(), CSociete::kStatutsClientsPrets, 1);
  return true;
}
