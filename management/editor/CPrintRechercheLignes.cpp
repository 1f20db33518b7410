#include "management/editor/CPrintRechercheLignes.h"

#include <QCheckBox>
#include <QComboBox>

#include "data/CDynKeyRange.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "ui/browse/CLigSearchPanel.h"
#include "management/editor/CRechercheLigPiecesView.h"
#include "management/editor/SPrintRechercheLigne.h"
#include "ui/browse/CBrowseGridLignesMethod.h"

CPrintRechercheLignes::CPrintRechercheLignes(SPrintRechercheLigne* provider, QWidget* parent)
    : CDlgPrintDefault(COpenLigne::kTableId, provider, IDD, parent), m_lignes(provider) {
  Chaine title;
  title.LoadString(IDD);
  if (!title.IsEmpty()) setWindowTitle(ToQString(title));
}

bool CPrintRechercheLignes::OnInitDialog() {
  if (!CDlgPrintDefault::OnInitDialog()) return false;
  // The lines follow the search: no sort nor filter of the dialog's own.
  GetSortCombo()->hide();
  GetFilterCombo()->hide();
  if (!m_lignes) return true;
  m_lignes->m_printSelection = m_lignes->Selection().size() > 1 ? 1 : 0;
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(IDC_SELECTION))) {
    box->setVisible(true);
    box->setChecked(m_lignes->m_printSelection != 0);
    box->setEnabled(m_lignes->m_printSelection != 0);
  }
  return true;
}

void CPrintRechercheLignes::PrintLines(CRechercheLigPiecesView& view) {
  auto* provider = new SPrintRechercheLigne;
  COpenLigne& lignes = provider->GetLignes();
  if (CDynKeyRange* range = view.GetMethod()->GetKeyRange()) static_cast<EData&>(lignes).SetKeyRange(*range);
  // A condition of the print's own, the list's filter compiled again.
  if (view.GetFilterCondition() && view.GetPanel() && view.GetPanel()->GetFilterStorage() && lignes.GetRubric())
    provider->KeepCondition(view.GetPanel()->GetFilterStorage()->LoadFilter(lignes.GetRubric()->GetDDFName(),
                                                                          view.GetFilterId(), *lignes.GetRubric()));
  lignes.SetOrder(view.GetLignes().GetOrder());
  provider->m_printSelection = 0;
  CGridCtrl* grid = view.GetGrid();
  grid->GetSelectedRows();
  provider->Selection() = grid->m_SelectedPositions;
  provider->SetTitle(kTitre);
  Chaine name;
  name.LoadString(IDS_APERCU);
  provider->SetDocumentTitle(name);
  provider->SetModelFamily(kFamille);
  int command = 0;
  {
    CPrintRechercheLignes dialog(provider, &view);
    command = dialog.exec();
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, &view)) return;
  PrintReport(name, &SPrintRechercheLigne::Callback, run, nullptr, command);
}
