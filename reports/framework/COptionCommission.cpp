#include "reports/framework/COptionCommission.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

COptionCommission::COptionCommission(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasAscending | hasModel, parent) {
  auto* group = new QGroupBox(ToQString(Chaine("Péri&ode d'encaissements ")), this);
  group->setObjectName(QStringLiteral("ctl%1").arg(IDC_COLLECTION_GROUP));
  auto* form = new QFormLayout(group);
  m_collectionPeriod = new EComboDefaultDate(IDC_COLLECTION_PERIOD, group);
  m_collectionStartEdit = new CDateEdit(IDC_COLLECTION_START, group);
  m_collectionEndEdit = new CDateEdit(IDC_COLLECTION_END, group);
  form->addRow(m_collectionPeriod);
  form->addRow(ToQString(Chaine("Du :")), m_collectionStartEdit);
  form->addRow(ToQString(Chaine("Au :")), m_collectionEndEdit);
  GetLayout()->insertWidget(1, group);
}

void COptionCommission::SetPeriodes(EDate* salesStart, EDate* salesEnd, EDate* collectionStart,
                                    EDate* collectionEnd, const Chaine& key) {
  SetPeriode(salesStart, salesEnd, key, false);
  m_collectionStart = collectionStart;
  m_collectionEnd = collectionEnd;
  if (!collectionStart || !collectionEnd) return;
  const Chaine collectionKey = CollectionKey(key);
  if (!collectionKey.IsEmpty()) {
    ReadReportDate(collectionKey, "Date Début", *collectionStart);
    ReadReportDate(collectionKey, "Date Fin", *collectionEnd);
  }
  BindPeriodEdits(m_collectionPeriod, m_collectionStartEdit, m_collectionEndEdit, collectionStart, collectionEnd,
                  collectionKey);
}

Chaine COptionCommission::CollectionKey(const Chaine& key) { return key.IsEmpty() ? Chaine() : key + "Encaissement"; }

int COptionCommission::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  if (!m_collectionStart || !m_collectionEnd) return 0;
  const Chaine key = CollectionKey(GetReportKey());
  if (key.IsEmpty()) {
    *m_collectionStart = m_collectionStartEdit->GetDate();
    *m_collectionEnd = m_collectionEndEdit->GetDate();
    return 0;
  }
  SavePeriodEdits(m_collectionStartEdit, m_collectionEndEdit, *m_collectionStart, *m_collectionEnd, key);
  if (m_collectionPeriod->currentIndex() >= 0)
    ReportKey(key)["Période"].Set(static_cast<uint32_t>(m_collectionPeriod->currentIndex()));
  return 0;
}
