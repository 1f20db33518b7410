#include "ui/browse/CSearchDateDlg.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

CSearchDateDlg::CSearchDateDlg(CSearchPanel* panel) : CSearchPanelDlg(IDD, panel) {
  auto* layout = new QFormLayout(this);
  layout->setContentsMargins(25, 0, 0, 0);
  m_combo = new EComboDefaultDate(IDC_PERIODE, this);
  m_start = new CDateEdit(IDC_DEBUT, this);
  m_end = new CDateEdit(IDC_FIN, this);
  layout->addRow(m_combo);
  layout->addRow(ToQString(Chaine("Du :")), m_start);
  layout->addRow(ToQString(Chaine("Au :")), m_end);
  connect(m_start, &QDateEdit::dateChanged, this, [this] { m_debut = m_start->GetDate(); });
  connect(m_end, &QDateEdit::dateChanged, this, [this] { m_fin = m_end->GetDate(); });
  WatchKeys();
}

bool CSearchDateDlg::Create(const Chaine& registryPath, int tableId, uint8_t type, const EDate& today) {
  m_registryPath = registryPath;
  if (!today.IsEmpty()) m_combo->SetToday(today);
  m_combo->Init(m_start, m_end, &m_debut, &m_fin, m_registryPath.IsEmpty() ? nullptr : &m_registryPath, tableId, type,
                0, 0, false);
  m_start->SetPeriodCombo(m_combo);
  m_end->SetPeriodCombo(m_combo);
  return true;
}
