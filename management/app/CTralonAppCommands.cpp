// The state of the application's commands, the depots of the open dossier
// and the choice of the user's default depot.
#include <QAction>
#include <QCoreApplication>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDepotUser.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/ELogin2.h"
#include "management/app/CChoixDepotParDefaut.h"
#include "management/app/CCommandState.h"
#include "management/app/CMainFrame.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"

namespace {

enum { kDepotTable = 1362 };

// The register program's file beside this program.
constexpr const char* kRegisterProgram = "tessary";

Chaine ItemHeader(unsigned item) {
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  const DDicoBase* found = dico ? dico->GetItem(item) : nullptr;
  if (!found) return Chaine();
  // The generic articles go by their native header.
  return item == 19744 && !found->GetNativeHeader().IsEmpty() ? found->GetNativeHeader() : found->GetHeader();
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
  context.richTextActive = m_richTextActive;
  if (const uint8_t* record = CurrentSocieteRecord(); record && context.dossierOpen)
    context.variantAxes = record[CSociete::kNbGammes];
  context.depotCacheEntries = static_cast<int>(m_depotCache.size());
  context.reportServiceActive = IsVremActivate();
  context.registerProgramPresent = CombinePath(GetModuleDirectory(), kRegisterProgram).FileExists();
  context.itemHeader = ItemHeader;
  context.axisCaption = [](int axis) {
    static const unsigned kAxes[] = {20002, 20009, 20016};
    return axis >= 1 && axis <= 3 ? ItemHeader(kAxes[axis - 1]) : Chaine();
  };
  return context;
}

void CTralonApp::OnUpdateCommand(QAction* action, bool fromTaskPanel) {
  const int id = action->data().toInt();
  if (!IsStateRuledCommand(id, m_frontOffice)) {
    action->setEnabled(HasCommand(id) && CanRouteCommand(id));
    return;
  }
  const CCommandState state = GetCommandState(id, GetCommandContext(fromTaskPanel));
  // A rule that says nothing leaves a command with a handler enabled.
  action->setEnabled(state.enabled.value_or(true) && HasCommand(id) && CanRouteCommand(id));
  if (state.clearCheck) action->setChecked(false);
  if (state.visible) action->setVisible(*state.visible);
  if (state.text) action->setText(ToQString(*state.text));
}

void CTralonApp::LoadDepotCache() {
  m_depotCache.clear();
  if (!IsDossierOpen() || !ESchema::GetCurrent()) return;
  GDataTable depots(kDepotTable);
  if (depots.GetSizeBuffer() < CDepot::kLibelle + CDepot::kLibelleSize) return;
  m_depotCache.push_back(DepotCacheEntry());
  for (long found = depots.GetFirst(0); found >= 0; found = depots.GetNext()) {
    const auto* record = static_cast<const char*>(depots.GetBuffer());
    DepotCacheEntry entry;
    entry.code = Chaine(record + CDepot::kCode, CDepot::kCodeSize, true);
    entry.name = Chaine(record + CDepot::kLibelle, CDepot::kLibelleSize, true);
    entry.position = depots.GetCurrent();
    m_depotCache.push_back(entry);
  }
}

void CTralonApp::OnDossierOpened() {
  LoadDepotCache();
  CDepotUser depotUser;
  SetCurrentDepot(depotUser.GetDepot(GetELogin().GetCurrentUser()));
  if (m_mainFrame) m_mainFrame->OnDossierOpened(m_runMode);
}

void CTralonApp::OnDossierClosed() {
  m_depotCache.clear();
  m_currentDepot.Empty();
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
