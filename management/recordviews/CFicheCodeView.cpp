#include "management/recordviews/CFicheCodeView.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QValidator>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/EEditMultiLigne.h"

namespace {
constexpr unsigned kNoRightFicheCodeView = 5805;

// Turns what is typed into capitals as it is typed.
class MajusculesValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    input = input.toUpper();
    return Acceptable;
  }
};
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

void CFicheCodeView::AddRow(const char* label, QWidget* control, Qt::Alignment alignment) {
  auto* caption = new QLabel(ToQString(label), this);
  caption->setBuddy(control);
  m_grid->addWidget(caption, m_row, 0);
  m_grid->addWidget(control, m_row++, 1, alignment);
  m_grid->setRowStretch(m_row, 1);
}

EEdit* CFicheCodeView::AddEdit(const Champ& champ) {
  auto* edit = new EEdit(champ.id, this);
  edit->Bind(FieldDesc(champ.field));
  AddRow(champ.label, edit);
  m_edits.push_back(edit);
  return edit;
}

EEditMultiLigne* CFicheCodeView::AddMultiLigne(const Champ& champ) {
  auto* edit = new EEditMultiLigne(champ.id, this);
  edit->Bind(FieldDesc(champ.field));
  auto* caption = new QLabel(ToQString(champ.label), this);
  caption->setBuddy(edit);
  m_grid->addWidget(caption, m_row, 0, Qt::AlignTop);
  m_grid->setRowStretch(m_row, 1);
  m_grid->addWidget(edit, m_row++, 1);
  return edit;
}

void CFicheCodeView::SetCodeMajuscules() {
  if (m_code) m_code->setValidator(new MajusculesValidator(m_code));
}

EEdit* CFicheCodeView::GetEdit(int id) const {
  for (EEdit* edit : m_edits)
    if (edit->objectName() == QStringLiteral("ctl%1").arg(id)) return edit;
  return nullptr;
}

void CFicheCodeView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  // A copy is new and already changed.
  m_copie = GetPosition() == -1 && IsModified();
  if (m_copie && m_nonCopie.width > 0) {
    std::memset(GetBuffer() + m_nonCopie.offset, 0, static_cast<size_t>(m_nonCopie.width));
    EControl::SetOrigin(this, GetBuffer());
  }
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
  ShowError(kNoRightFicheCodeView);
  return false;
}

bool CFicheCodeView::Validate() {
  if (m_codeRequis && m_code && !GetBuffer()[m_codeField.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  if (m_identifiant.width == sizeof(int16_t) && GetPosition() == -1 &&
      !RecordGet<int16_t>(GetBuffer(), m_identifiant.offset)) {
    GDataTable records(static_cast<int>(GetTableId()));
    const int16_t dernier = records.GetLast(0) >= 0
                                ? RecordGet<int16_t>(static_cast<const uint8_t*>(records.GetBuffer()), m_identifiant.offset)
                                : 0;
    RecordPut<int16_t>(GetBuffer(), m_identifiant.offset, static_cast<int16_t>(dernier + 1));
  }
  return true;
}

bool CFicheCodeView::AccepterChangement() {
  SetModified(true);
  if (IsModified()) return true;
  UpdateControls();
  return false;
}

void CFicheCodeView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
