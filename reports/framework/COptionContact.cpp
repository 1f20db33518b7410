#include "reports/framework/COptionContact.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <type_traits>

#include "business/parties/CContacts.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "ui/controls/EEditCombos.h"

namespace {

QString IdOptionContact(int id) { return QStringLiteral("ctl%1").arg(id); }

// A control of the page: the lookup combos take their number, the others
// only carry it as their name.
template <class Control>
Control* NewControl(int id, QWidget* parent) {
  Control* control = nullptr;
  if constexpr (std::is_constructible_v<Control, int, QWidget*>) {
    control = new Control(id, parent);
  } else {
    control = new Control(parent);
  }
  control->setObjectName(IdOptionContact(id));
  return control;
}

}  // namespace

COptionContact::COptionContact(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Contacts")), hasFilter, parent) {
  auto* form = new QFormLayout;
  auto* kindLabel = new QLabel(ToQString(Chaine("Type de contact :")), this);
  kindLabel->setObjectName(IdOptionContact(IDC_KIND_LABEL));
  m_kindCombo = NewControl<QComboBox>(IDC_KIND, this);
  form->addRow(kindLabel, m_kindCombo);

  // The supplier range takes the customer range's place when it shows.
  m_group = NewControl<QGroupBox>(IDC_GROUP, this);
  m_group->setTitle(ToQString(Chaine("&Codes Tiers")));
  auto* range = new QFormLayout(m_group);
  m_customerFrom = NewControl<EEditCodeCli>(IDC_CUSTOMER_FROM, m_group);
  m_customerTo = NewControl<EEditCodeCli>(IDC_CUSTOMER_TO, m_group);
  m_supplierFrom = NewControl<EEditCodeFrn>(IDC_SUPPLIER_FROM, m_group);
  m_supplierTo = NewControl<EEditCodeFrn>(IDC_SUPPLIER_TO, m_group);
  m_fromLabel = NewControl<QLabel>(IDC_FROM_LABEL, m_group);
  m_fromLabel->setText(ToQString(Chaine("Du :")));
  m_toLabel = NewControl<QLabel>(IDC_TO_LABEL, m_group);
  m_toLabel->setText(ToQString(Chaine("Au :")));
  auto* from = new QHBoxLayout;
  from->addWidget(m_customerFrom);
  from->addWidget(m_supplierFrom);
  auto* to = new QHBoxLayout;
  to->addWidget(m_customerTo);
  to->addWidget(m_supplierTo);
  range->addRow(m_fromLabel, from);
  range->addRow(m_toLabel, to);
  form->addRow(m_group);
  GetLayout()->insertLayout(0, form);
  connect(m_kindCombo, &QComboBox::activated, this, [this] { OnSelchangeTypeContact(); });
}

void COptionContact::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(kContactTable);
  CPrintDefaultPage::OnInitDialog();
  InitComboOnKey(*m_customerFrom, kCustomerTable, 0, 1196, false);
  InitComboOnKey(*m_customerTo, kCustomerTable, 0, 1196, true);
  InitComboOnKey(*m_supplierFrom, kSupplierTable, 0, 1433, false);
  InitComboOnKey(*m_supplierTo, kSupplierTable, 0, 1433, true);
  m_supplierFrom->hide();
  m_supplierTo->hide();
  FillFilterCombo();
  m_kindCombo->clear();
  CContacts::RemplirComboTypeContact(m_kindCombo);
  m_kindCombo->setCurrentIndex(0);
  m_kind = m_kindCombo->currentData().toInt();
}

void COptionContact::OnSelchangeTypeContact() {
  if (m_kindCombo->currentIndex() < 0) return;
  m_kind = m_kindCombo->currentData().toInt();
  m_customerFrom->setVisible(m_kind == kindCustomer);
  m_customerTo->setVisible(m_kind == kindCustomer);
  m_supplierFrom->setVisible(m_kind == kindSupplier);
  m_supplierTo->setVisible(m_kind == kindSupplier);
  const bool range = m_kind == kindCustomer || m_kind == kindSupplier;
  m_group->setVisible(range);
  m_fromLabel->setVisible(range);
  m_toLabel->setVisible(range);
}

int COptionContact::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_kindCombo->currentIndex() >= 0) m_kind = m_kindCombo->currentData().toInt();
  return 0;
}
