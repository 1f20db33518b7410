#include "management/app/CWizBornes.h"

#include <QGridLayout>
#include <QLabel>

#include "data/EAppServices.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "ui/controls/GEditCombo.h"

namespace {
constexpr unsigned kConfirmerWizBornes = 5654;  // "Confirmez-vous l'opération ?"
}  // namespace

CWizBornes::CWizBornes(unsigned templateId, unsigned titleId, const Controls& controls, int confirmIcon)
    : CWizPropertyPage(templateId, 0, titleId), m_confirmIcon(confirmIcon) {
  using classement::Named;
  using classement::QText;
  auto* layout = new QGridLayout(this);
  m_from = new GEditCombo(controls.from, this);
  m_to = new GEditCombo(controls.to, this);
  m_fromLabel = Named(new QLabel, controls.fromLabel);
  m_toLabel = Named(new QLabel, controls.toLabel);
  // The captions' mnemonics go to their combos.
  auto* du = new QLabel(QText(controls.fromText));
  du->setBuddy(m_from);
  auto* au = new QLabel(QText(controls.toText));
  au->setBuddy(m_to);
  layout->addWidget(du, 0, 0);
  layout->addWidget(m_from, 0, 1);
  layout->addWidget(m_fromLabel, 1, 1);
  layout->addWidget(au, 2, 0);
  layout->addWidget(m_to, 2, 1);
  layout->addWidget(m_toLabel, 3, 1);
  layout->setRowStretch(4, 1);
}

bool CWizBornes::OnInitDialog() {
  int key = 0;
  if (InitCombos(key)) {
    if (m_lowerOnFirst) m_from->SetData(m_from->GetData()->GetFirst(key));
    m_to->SetData(m_to->GetData()->GetLast(key));
  }
  ShowLabel(m_from);
  ShowLabel(m_to);
  return CWizPropertyPage::OnInitDialog();
}

void CWizBornes::ShowLabel(GEditCombo* combo) {
  classement::ShowRecordText(*combo, *(combo == m_from ? m_fromLabel : m_toLabel), m_labelOffset, m_labelWidth);
}

bool CWizBornes::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == GetControlId(m_from)) ShowLabel(m_from);
      if (message->wParam == GetControlId(m_to)) ShowLabel(m_to);
      message->result = ValueTakenAnswer();
      return true;
    }
  }
  return CWizPropertyPage::event(event);
}

void CWizBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

bool CWizBornes::OnWizardFinish() {
  if (EAppServices::ShowTaskMessage(this, classement::Text(kConfirmerWizBornes),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    m_confirmIcon, 0) != EAppServices::kIdYes)
    return false;
  TakeRange(FromQString(m_from->text()), FromQString(m_to->text()));
  return true;
}
