#include "management/app/CTralonLauncher.h"

#include <QApplication>

#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EReOrgVarPersoEditorDlg.h"
#include "management/app/CTralonApp.h"

const std::vector<uint32_t>& CTralonLauncher::GetTables() {
  static const std::vector<uint32_t> tables{dict::Article::kTableId, dict::Client::kTableId, dict::Fourn::kTableId,
                                            dict::Representant::kTableId, dict::Piece::kTableId};
  return tables;
}

CTralonLauncher::CTralonLauncher(DDicoHandler* handler, uint32_t table) : CTralonReorgLauncher(handler), m_table(table) {}

bool CTralonLauncher::ShowAndModifyNewDico(eReOrgType, const char*, int) {
  EReOrgVarPersoEditorDlg dialog(GetDicoHandler(), GetTables(), m_table, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  m_changed = dialog.IsChanged();
  m_log = dialog.GetLogDescrition();
  return m_changed;
}

bool CTralonLauncher::CloseAll() { return m_changed && CTralonReorgLauncher::CloseAll(); }

void CTralonLauncher::OnStart() {
  if (CTralonApp* app = CTralonApp::GetApp()) app->DoWaitCursor(1);
}

void CTralonLauncher::OnEnd() {
  if (CTralonApp* app = CTralonApp::GetApp()) app->DoWaitCursor(-1);
}
