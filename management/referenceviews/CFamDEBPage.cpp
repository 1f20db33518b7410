#include "management/referenceviews/CFamDEBPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/views/CFichiersView.h"


namespace {
void AddRow(QGridLayout* grid, QWidget* page, int row, const char* label, QWidget* control) {
  auto* caption = new QLabel(ToQString(label), page);
  caption->setBuddy(control);
  grid->addWidget(caption, row, 0);
  grid->addWidget(control, row, 1);
}
}  // namespace

CFamDEBPage::CFamDEBPage(unsigned templateId, CFichiersView& view, const CFamDEBFields& fields, QWidget* parent)
    : CFamPage(templateId, view, parent), m_fields(fields) {
  setWindowTitle(ToQString("D.E.B."));
  auto* grid = new QGridLayout(this);
  m_regime = new EEdit(IDC_REGIME, this);
  m_regime->Bind(FieldDesc(fields.regime));
  AddRow(grid, this, 0, "Code régime : ", m_regime);
  m_avoirs = new EEdit(IDC_AVOIRS, this);
  m_avoirs->Bind(FieldDesc(fields.regimeAvoirs));
  AddRow(grid, this, 1, "Avoirs :", m_avoirs);
  auto* nature = new EEditNatureTrans(IDC_NATURE, this);
  nature->SetAccounting(fields.listesComptables);
  nature->SetBuffer(fields.nature.id, Record());
  AddRow(grid, this, 2, "&Nature de la transaction :", nature);
  auto* condition = new EEditCondLiv(IDC_CONDITION, this);
  condition->SetAccounting(fields.listesComptables);
  condition->SetBuffer(fields.condition.id, Record());
  AddRow(grid, this, 3, "&Conditions de livraison :", condition);
  m_numero = new EEdit(IDC_NUMERO, this);
  m_numero->Bind(FieldDesc(fields.numero));
  m_spin = new QSpinBox(this);
  SetControlId(m_spin, IDC_SPIN);
  m_spin->setRange(0, 2);
  AddRow(grid, this, 4, "N°:", m_numero);
  grid->addWidget(m_spin, 4, 2);
  auto* transport = new EEditModeTrans(IDC_TRANSPORT, this);
  transport->SetAccounting(fields.listesComptables);
  transport->SetBuffer(fields.transport.id, Record());
  AddRow(grid, this, 5, "&Mode de transport :", transport);
  grid->setRowStretch(6, 1);
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    m_numero->setText(QString::number(value));
    ForwardModified(IDC_NUMERO, 0);
  });
}

void CFamDEBPage::OnSetActive() {
  const QSignalBlocker blocker(m_spin);
  if (uint8_t* record = Record()) m_spin->setValue(RecordGet<int32_t>(record, m_fields.numero.offset));
}

intptr_t CFamDEBPage::ForwardModified(intptr_t wParam, intptr_t lParam) {
  uint8_t* record = Record();
  if (wParam == IDC_NUMERO && record) {
    bool ok = false;
    const int32_t value = m_numero->text().trimmed().toInt(&ok);
    if (ok && value != RecordGet<int32_t>(record, m_fields.numero.offset)) RecordPut<int32_t>(record, m_fields.numero.offset, value);
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(RecordGet<int32_t>(record, m_fields.numero.offset));
  }
  return CFamPage::ForwardModified(wParam, lParam);
}
