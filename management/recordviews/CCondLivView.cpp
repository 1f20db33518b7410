#include "management/recordviews/CCondLivView.h"

#include <cstring>

#include <QAction>
#include <QGridLayout>
#include <QLabel>

#include "data/EAppServices.h"
#include "dict/CondLiv.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {
namespace LCondLivView = dict::CondLiv;
constexpr unsigned kNoRightCondLivView = 5805;

}  // namespace

CCondLivView::CCondLivView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(LCondLivView::CodeConditionLivraison.offset, LCondLivView::CodeConditionLivraison.width);
  auto* grid = new QGridLayout(this);
  const struct {
    const char* label;
    int id;
    const DFieldLayout* field;
  } fields[] = {{"&Code :", IDC_CODE, &LCondLivView::CodeConditionLivraison},
                {"&Libellé :", IDC_LIBELLE, &LCondLivView::Libelle},
                {"Forfait frais accessoires :", IDC_FORFAIT, &LCondLivView::CoeffStat}};
  int row = 0;
  for (const auto& field : fields) {
    auto* edit = new EEdit(field.id, this);
    edit->Bind(FieldDesc(*field.field));
    auto* caption = new QLabel(ToQString(field.label), this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row++, 1);
    if (!m_code) m_code = edit;
  }
  m_code->setMaxLength(LCondLivView::CodeConditionLivraison.width - 1);
  grid->setRowStretch(row, 1);
}

void CCondLivView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
}

void CCondLivView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + LCondLivView::CodeConditionLivraison.offset, 0, LCondLivView::CodeConditionLivraison.width);
}

void CCondLivView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
}

bool CCondLivView::CanModify() {
  if (EWistral::HasRight(kRightConditions)) return true;
  ShowError(kNoRightCondLivView);
  return false;
}

bool CCondLivView::Validate() {
  if (GetBuffer()[LCondLivView::CodeConditionLivraison.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}

void CCondLivView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
