// The state of the application's commands, the depots of the open dossier
// and the choice of the user's default depot.
#include <cstring>
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDepotUser.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Depot.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ELogin2.h"
#include "management/app/CChoixDepotParDefaut.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CCommandState.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CMainFrame.h"
#include "management/app/GObjLib.h"
#include "management/app/CTralonApp.h"
#include "exchange/GZephalManager.h"
#include "ui/controls/CAssignKeyDlg.h"
#include "ui/controls/CNotesDlg.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"

namespace {

constexpr int kDepotTable = dict::Depot::kTableId;

Chaine ItemHeader(unsigned item) {
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  const DDicoBase* found = dico ? dico->GetItem(item) : nullptr;
  if (!found) return Chaine();
  // The generic articles go by their native header.
  return item == dict::ArtMaster::kTableId && !found->GetNativeHeader().IsEmpty() ? found->GetNativeHeader() : found->GetHeader();
}

}  // namespace

CCommandContext CTralonApp::GetCommandContext(bool fromTaskPanel) const {
  CCommandContext context;
  context.dossierOpen = IsDossierOpen();
  context.fromTaskPanel = fromTaskPanel;
  context.frontOffice = m_frontOffice;
  const ELogin2& login = GetELogin();
  context.loginActive = login.GetZelkLoginActive();
  context.userLoggedIn = !login.GetCurrentUser().IsEmpty();
  context.richTextActive = m_richTextActive || ERichEditCtrl::IsFormattingAvailable();
  if (const uint8_t* record = CurrentSocieteRecord(); record && context.dossierOpen)
    context.variantAxes = record[CSociete::kNbGammes];
  context.depotCacheEntries =
      static_cast<int>(const_cast<CTralonApp*>(this)->EAppServices::GetDepotCache().size() / CDepot::kCacheEntrySize);
  context.reportServiceActive = IsVremActivate();
  context.demoDossier = context.dossierOpen && CDemoDossier::IsDemo(GetDossierPath());
  context.globalOptions = GetZelkOptions();
  context.registerProgramPresent = GetRegisterProgram(GetModuleDirectory()).FileExists();
  context.itemHeader = ItemHeader;
  context.axisCaption = [](int axis) {
    static const unsigned kAxes[] = {dict::Gamme1::kTableId, dict::Gamme2::kTableId, dict::Gamme3::kTableId};
    return axis >= 1 && axis <= 3 ? ItemHeader(kAxes[axis - 1]) : Chaine();
  };
  return context;
}

void CTralonApp::OnUpdateCommand(QAction* action, const CCommandContext& context) {
  const int id = action->data().toInt();
  if (!IsStateRuledCommand(id, m_frontOffice)) {
    action->setEnabled(HasCommand(id) && CanRouteCommand(id));
    return;
  }
  const CCommandState state = GetCommandState(id, context);
  // A rule that says nothing leaves a command with a handler enabled.
  action->setEnabled(state.enabled.value_or(true) && HasCommand(id) && CanRouteCommand(id));
  if (state.clearCheck) action->setChecked(false);
  if (state.visible) action->setVisible(*state.visible);
  if (state.text) action->setText(ToQString(*state.text));
}

std::vector<CTralonApp::DepotCacheEntry> CTralonApp::GetDepots() {
  std::vector<DepotCacheEntry> depots;
  const std::vector<uint8_t>& cache = EAppServices::GetDepotCache();
  for (size_t at = 0; at + CDepot::kCacheEntrySize <= cache.size(); at += CDepot::kCacheEntrySize) {
    const auto* entry = reinterpret_cast<const char*>(cache.data() + at);
    DepotCacheEntry depot;
    if (at > 0) {
      depot.code = Chaine(entry + CDepot::kCacheCode, CDepot::kCodeSize, true);
      depot.name = Chaine(entry + CDepot::kCacheLibelle, CDepot::kLibelleSize, true);
      int32_t position;
      std::memcpy(&position, entry + CDepot::kCachePosition, sizeof position);
      depot.position = position;
    }
    depots.push_back(depot);
  }
  return depots;
}

void CTralonApp::OnDossierOpened() {
  CDepotUser depotUser;
  SetCurrentDepot(depotUser.GetDepotUser(GetELogin().GetCurrentUser()));
  // The report models of the dossier (not while reorganising every dossier).
  if (!m_objLib && m_runMode != 8) {
    const QFileInfo dossier(ToQString(GetDossierPath()));
    const QString folder = dossier.isDir() ? dossier.absoluteFilePath() : dossier.absolutePath();
    // A notice over the main window while the models load.
    std::unique_ptr<CChargerModeles> notice;
    if (m_runMode == 0 && m_mainFrame) {
      notice = std::make_unique<CChargerModeles>();
      if (notice->Create(m_mainFrame.get())) notice->repaint();
    }
    m_objLib = std::make_unique<GObjLib>(FromQString(folder), GetAppCountryCode());
    if (notice) notice->DestroyWindow();
  }
  // The exchange settings of the dossier's workstation, before the frame
  // starts its check.
  GetZephalManager().LoadSettings();
  if (m_mainFrame) m_mainFrame->OnDossierOpened(m_runMode);
  if (!m_frontOffice) MajClassificationOuverture();
  // The dossier's notes, unless the user asked not to see them at opening.
  if (m_runMode == 0 && !m_frontOffice && !CNotesDlg().GetNotes().doNotShow) ExecuteCommand(ID_NOTES);
  if (m_targets->dossierOpened) m_targets->dossierOpened(*this);
}

void CTralonApp::OnDossierClosed() {
  EAppServices::GetDepotCache().clear();
  SetCurrentDepot(Chaine());
  m_objLib.reset();
  if (m_mainFrame) m_mainFrame->OnDossierClosed();
}

void CTralonApp::LoadBars() {
  if (!m_mainFrame) return;
  m_mainFrame->CreateToolBars(true);
  m_mainFrame->LoadBarsState();
}

void CTralonApp::OnChangeDefaultDepot() {
  CChoixDepotParDefaut dialog(*this, nullptr);
  dialog.exec();
}
