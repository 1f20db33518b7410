#include "management/app/preferences/CNewPrefDEB.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "dict/Societe.h"
#include "ui/browse/EEditTableCombos.h"

namespace {

namespace s = dict::Societe;

// The fields of one flow.
struct SFlux {
  int regime, avoirs, condition;
  uint32_t nature, conditions, transport;
};
constexpr SFlux kIntroduction{s::DefautFamillesFournNouveau.offset,   s::DefautFamillesFournNouveau5.offset,
                              s::NumeroConditionLivraison.offset,     s::DefautFamillesFournNouveau2.id,
                              s::DefautFamillesFournNouveau3.id,      s::DefautFamillesFournNouveau4.id};
constexpr SFlux kExpedition{s::RegimeExpedition.offset,       s::RegimeExpedition2.offset,
                            s::NumeroConditionLivraison2.offset, s::DefautFamillesClientNouveau.id,
                            s::DefautFamillesClientNouveau2.id,  s::DefautFamillesClientNouveau3.id};
enum : unsigned { kNature = 65381, kConditions = 65382, kTransport = 65383 };

template <typename T>
T* NamedNewPrefDEB(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CNewPrefDEB::CNewPrefDEB(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4824, parent), m_record(record) {}

void CNewPrefDEB::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* flux = new QHBoxLayout;
  m_introduction = NamedNewPrefDEB(new QRadioButton(PrefText(IDC_INTRODUCTION), this), IDC_INTRODUCTION);
  m_expedition = NamedNewPrefDEB(new QRadioButton(PrefText(IDC_EXPEDITION), this), IDC_EXPEDITION);
  flux->addWidget(m_introduction);
  flux->addWidget(m_expedition);
  flux->addStretch();
  layout->addLayout(flux);
  auto* form = new QFormLayout;
  m_regime = NamedNewPrefDEB(new QLineEdit(this), IDC_REGIME);
  m_regime->setValidator(new QIntValidator(0, 65535, m_regime));
  m_avoirs = NamedNewPrefDEB(new QLineEdit(this), IDC_AVOIRS);
  m_avoirs->setValidator(new QIntValidator(0, 65535, m_avoirs));
  m_condition = NamedNewPrefDEB(new QLineEdit(this), IDC_CONDITION);
  m_condition->setValidator(new QIntValidator(m_condition));
  m_spin = NamedNewPrefDEB(new QSpinBox(this), IDC_SPIN_CONDITION);
  m_spin->setRange(0, 2);
  auto* condition = new QHBoxLayout;
  condition->addWidget(m_condition);
  condition->addWidget(m_spin);
  form->addRow(PrefText(IDC_REGIME), m_regime);
  form->addRow(PrefText(IDC_AVOIRS), m_avoirs);
  m_nature = NamedNewPrefDEB(new EEditNatureTrans(IDC_NATURE, this), IDC_NATURE);
  m_conditions = NamedNewPrefDEB(new EEditCondLiv(IDC_CONDITIONS, this), IDC_CONDITIONS);
  m_transport = NamedNewPrefDEB(new EEditModeTrans(IDC_TRANSPORT, this), IDC_TRANSPORT);
  form->addRow(PrefText(kNature), m_nature);
  form->addRow(PrefText(kConditions), m_conditions);
  form->addRow(PrefText(IDC_CONDITION), condition);
  form->addRow(PrefText(kTransport), m_transport);
  layout->addLayout(form);
  layout->addStretch();
  m_introduction->setChecked(true);
  if (!m_record) return;
  ShowFlow(false);
  connect(m_expedition, &QRadioButton::toggled, this, [this](bool on) { ShowFlow(on); });
  for (QLineEdit* edit : {m_regime, m_avoirs, m_condition})
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit] { OnEditChanged(edit->objectName().mid(3).toInt()); });
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_showing) return;
    m_condition->setText(QString::number(value));
    OnEditChanged(IDC_CONDITION);
  });
}

void CNewPrefDEB::ShowFlow(bool expedition) {
  if (!m_record || !m_regime) return;
  const SFlux& f = expedition ? kExpedition : kIntroduction;
  m_showing = true;
  m_regime->setText(QString::number(RecordGet<uint16_t>(m_record, f.regime)));
  m_avoirs->setText(QString::number(RecordGet<uint16_t>(m_record, f.avoirs)));
  const int32_t condition = RecordGet<int32_t>(m_record, f.condition);
  m_condition->setText(QString::number(condition));
  m_spin->setValue(condition);
  m_nature->SetBuffer(f.nature, m_record);
  m_conditions->SetBuffer(f.conditions, m_record);
  m_transport->SetBuffer(f.transport, m_record);
  m_showing = false;
}

void CNewPrefDEB::OnEditChanged(int id) {
  if (!m_record || m_showing) return;
  SetModifie(true);
  const SFlux& f = m_expedition->isChecked() ? kExpedition : kIntroduction;
  bool ok = false;
  if (id == IDC_CONDITION) {
    const int value = m_condition->text().toInt(&ok);
    if (ok && value != RecordGet<int32_t>(m_record, f.condition)) RecordPut<int32_t>(m_record, f.condition, value);
    return;
  }
  QLineEdit* edit = id == IDC_REGIME ? m_regime : m_avoirs;
  const int value = edit->text().isEmpty() ? 0 : edit->text().toInt(&ok);
  if (edit->text().isEmpty() || ok)
    RecordPut<uint16_t>(m_record, id == IDC_REGIME ? f.regime : f.avoirs, static_cast<uint16_t>(value));
}
