#include "reports/framework/COptionTraites.h"

#include <QFormLayout>
#include <QLabel>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintTraites.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditNoPiece.h"

COptionTraites::COptionTraites(QWidget* parent) : CPrintDefaultPage(IDD, ToQString(Chaine("Pièces")), 0, parent) {
  auto* form = new QFormLayout;
  m_from = new EEditNoPiece(IDC_FROM, this);
  m_to = new EEditNoPiece(IDC_TO, this);
  m_period = new EComboDefaultDate(IDC_PERIOD, this);
  m_startEdit = new CDateEdit(IDC_START, this);
  m_endEdit = new CDateEdit(IDC_END, this);
  auto* numbers = new QLabel(ToQString(Chaine("N° de &Pièces ")), this);
  // Its mnemonic goes to the first number.
  numbers->setBuddy(m_from);
  form->addRow(numbers);
  form->addRow(ToQString(Chaine("Du :")), m_from);
  form->addRow(ToQString(Chaine("Au :")), m_to);
  form->addRow(new QLabel(ToQString(Chaine("Dates d'échéance ")), this));
  form->addRow(m_period);
  form->addRow(ToQString(Chaine("Du :")), m_startEdit);
  form->addRow(ToQString(Chaine("Au :")), m_endEdit);
  GetLayout()->insertLayout(0, form);
}

void COptionTraites::SetProvider(SPrintTraites* provider, const Chaine& key) {
  m_provider = provider;
  m_key = key.IsEmpty() ? Chaine() : key + FromQString(LoadText(kStringKeySuffix));
}

void COptionTraites::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_from->InitMask();
  m_to->InitMask();
}

void COptionTraites::OnSetActive() {
  if (m_pending) Bind();
  CPrintDefaultPage::OnSetActive();
}

void COptionTraites::Bind() {
  // Without a provider there is nothing to bind to yet.
  if (!m_provider) return;
  if (!m_key.IsEmpty()) {
    ReadReportDate(m_key, "Date Début", m_provider->m_echeanceFrom);
    ReadReportDate(m_key, "Date Fin", m_provider->m_echeanceTo);
  }
  m_from->SetNoPiece(&m_provider->m_pieceFrom);
  m_to->SetNoPiece(&m_provider->m_pieceTo);
  BindPeriodEdits(m_period, m_startEdit, m_endEdit, &m_provider->m_echeanceFrom, &m_provider->m_echeanceTo, m_key);
  m_pending = false;
}

int COptionTraites::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  // A page never shown keeps the provider's values and writes nothing.
  if (m_pending || !m_provider) return 0;
  if (m_key.IsEmpty()) {
    m_provider->m_echeanceFrom = m_startEdit->GetDate();
    m_provider->m_echeanceTo = m_endEdit->GetDate();
    return 0;
  }
  SavePeriodEdits(m_startEdit, m_endEdit, m_provider->m_echeanceFrom, m_provider->m_echeanceTo, m_key);
  return 0;
}
