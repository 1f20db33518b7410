#include "management/recordviews/CUniteView.h"

#include <QAction>
#include <QGridLayout>
#include <cstring>

#include "dict/Unite.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/RecordViewPages.h"

namespace {
namespace U = dict::Unite;
constexpr unsigned kNoRightUniteView = 5805;
}  // namespace

CUniteView::CUniteView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(U::CodeUnite.offset, U::CodeUnite.width);
  auto* grid = new QGridLayout(this);
  m_code = AddBoundEdit(grid, this, this, 0, 0, "&Code :", IDC_CODE, U::CodeUnite);
  AddBoundEdit(grid, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, U::NomUnite);
  grid->setRowStretch(2, 1);
}

void CUniteView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_code->setFocus();
}

void CUniteView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + U::CodeUnite.offset, 0, U::CodeUnite.width);
}

void CUniteView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
}

bool CUniteView::CanModify() {
  if (EWistral::HasRight(kRightUnites)) return true;
  ShowError(kNoRightUniteView);
  return false;
}

bool CUniteView::Validate() {
  if (GetBuffer()[U::CodeUnite.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}

void CUniteView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
