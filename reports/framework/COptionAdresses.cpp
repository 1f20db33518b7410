#include "reports/framework/COptionAdresses.h"

#include <QCheckBox>

#include "framework/qt/QtText.h"
#include "reports/framework/SPrintOption.h"

COptionAdresses::COptionAdresses(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Général")), hasSelection | hasDynamicSort | hasAscending | hasModel,
                        parent) {}

void COptionAdresses::OnPrintSelection() {
  const bool selection = GetSelectionBox() && GetSelectionBox()->isChecked();
  if (SPrintOption* provider = GetProvider()) provider->m_printSelection = selection;
  if (GetSortCombo()) GetSortCombo()->setEnabled(!selection);
}
