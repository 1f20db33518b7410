#include "reports/framework/COptionPrintDevises.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>

#include "business/company/CDevises.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"

COptionPrintDevises::COptionPrintDevises(bool localDefault, QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Devises")), 0, parent), m_localDefault(localDefault) {
  auto* form = new QFormLayout;
  m_localBox = new QCheckBox(ToQString(Chaine("Imprimer en %s")), this);
  m_localBox->setObjectName(QStringLiteral("ctl%1").arg(IDC_LOCAL));
  m_from = new QComboBox(this);
  m_from->setObjectName(QStringLiteral("ctl%1").arg(IDC_FROM));
  m_to = new QComboBox(this);
  m_to->setObjectName(QStringLiteral("ctl%1").arg(IDC_TO));
  form->addRow(m_localBox);
  form->addRow(ToQString(Chaine("De :")), m_from);
  form->addRow(ToQString(Chaine("A :")), m_to);
  GetLayout()->insertLayout(0, form);
  connect(m_localBox, &QCheckBox::clicked, this, [this] { OnLocalCurrency(); });
}

void COptionPrintDevises::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  if (GetDialog()) SetReportKey(GetDialog()->GetReportName());
  CDevises::RemplirComboDevises(m_from, nullptr, false, true);
  CDevises::RemplirComboDevises(m_to, nullptr, false, true);
  m_from->setCurrentIndex(m_from->count() ? 0 : -1);
  if (m_to->count() != 1) m_to->setCurrentIndex(m_to->count() - 1);
  Chaine label;
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord()) {
    const char* text = reinterpret_cast<const char*>(company + dict::Societe::LibelleDevise.offset);
    label = Chaine(std::string(text, strnlen(text, dict::Societe::LibelleDevise.width)).c_str());
  }
  m_localBox->setText(ToQString(Chaine("Imprimer en ")) + ToQString(label));
  m_local = m_localDefault;
  if (!GetReportKey().IsEmpty())
    m_local = ReportKey(GetReportKey())["DeviseLocale"].Get(m_localDefault ? 1u : 0u) != 0;
  m_localBox->setChecked(m_local);
  NotifySortCombo();
}

void COptionPrintDevises::NotifySortCombo() {
  CPrintDlg* dialog = GetDialog();
  CPrintDefaultPage* first = dialog ? dialog->GetOptionPage(0) : nullptr;
  if (first && first != this && first->GetSortCombo()) first->GetSortCombo()->SetCurrencySegment(!m_local);
}

void COptionPrintDevises::OnLocalCurrency() {
  m_local = !m_local;
  m_localBox->setChecked(m_local);
  NotifySortCombo();
}

int COptionPrintDevises::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  m_firstLabel = FromQString(m_from->currentText());
  m_lastLabel = FromQString(m_to->currentText());
  m_firstCode = m_lastCode = Chaine();
  const int first = std::min(m_from->currentIndex(), m_to->currentIndex());
  const int last = std::max(m_from->currentIndex(), m_to->currentIndex());
  std::string lowest, highest;
  bool any = false;
  // The whole list bounds nothing: a customer without a currency code
  // stays in an order by currency code.
  const bool whole = first == 0 && last == m_from->count() - 1;
  if (EAppServices* app = EAppServices::Get(); app && first >= 0 && !whole) {
    for (int i = first; i <= last; ++i) {
      const int position = m_from->itemData(i).toInt();
      for (const SDeviseCache& entry : app->GetCacheDevises()) {
        if (entry.position != position) continue;
        const std::string code(entry.code, strnlen(entry.code, sizeof entry.code));
        if (!any || code < lowest) lowest = code;
        if (!any || code > highest) highest = code;
        any = true;
        break;
      }
    }
  }
  if (any) {
    m_firstCode = Chaine(lowest.c_str());
    m_lastCode = Chaine(highest.c_str());
  }
  if (!GetReportKey().IsEmpty()) ReportKey(GetReportKey())["DeviseLocale"].Set(m_local ? 1u : 0u);
  return 0;
}

void COptionPrintDevises::ReadChoice(const COptionPrintDevises* page, const Chaine& key, uint8_t& local, Chaine& from,
                                     Chaine& to) {
  from = to = Chaine();
  if (page && page->IsShown()) {
    local = page->IsLocalCurrency() ? 1 : 0;
    from = page->GetFirstLabel();
    to = page->GetLastLabel();
  } else if (!key.IsEmpty()) {
    local = ReportKey(key)["DeviseLocale"].Get(1u) != 0 ? 1 : 0;
  }
}
