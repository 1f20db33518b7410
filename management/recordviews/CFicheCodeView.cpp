#include "management/recordviews/CFicheCodeView.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>

#include "data/EAppServices.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {
constexpr unsigned kNoRight = 5805;
}  // namespace

CFicheCodeView::CFicheCodeView(unsigned templateId, int right, const Champ* code, bool codeRequis,
                               const std::vector<Champ>& champs, QWidget* parent)
    : CFichiersView(templateId, parent), m_right(right), m_codeRequis(codeRequis), m_grid(new QGridLayout(this)) {
  if (code) {
    m_codeField = code->field;
    m_code = AddEdit(*code);
    if (code->field.type == 0 || code->field.type == 7) m_code->setMaxLength(code->field.width - 1);
  }
  for (const Champ& champ : champs) AddEdit(champ);
}

void CFicheCodeView::AddRow(const char* label, QWidget* control) {
  auto* caption = new QLabel(ToQString(label), this);
  caption->setBuddy(control);
  m_grid->addWidget(caption, m_row, 0);
  m_grid->addWidget(control, m_row++, 1);
  m_grid->setRowStretch(m_row, 1);
}

EEdit* CFicheCodeView::AddEdit(const Champ& champ) {
  auto* edit = new EEdit(champ.id, this);
  edit->Bind(FieldDesc(champ.field));
  AddRow(champ.label, edit);
  m_edits.push_back(edit);
  return edit;
}

EEdit* CFicheCodeView::GetEdit(int id) const {
  for (EEdit* edit : m_edits)
    if (edit->objectName() == QStringLiteral("ctl%1").arg(id)) return edit;
  return nullptr;
}

void CFicheCodeView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
}

void CFicheCodeView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (m_code) m_code->setReadOnly(GetPosition() != -1);
}

bool CFicheCodeView::CanModify() {
  if (!m_right || EWistral::HasRight(m_right)) return true;
  const EAppServices* app = EAppServices::Get();
  if (m_libreEnCaisse && app && app->IsFrontOffice()) return true;
  ShowError(kNoRight);
  return false;
}

bool CFicheCodeView::Validate() {
  if (!m_codeRequis || !m_code || GetBuffer()[m_codeField.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}

void CFicheCodeView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
