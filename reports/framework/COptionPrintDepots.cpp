#include "reports/framework/COptionPrintDepots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"

namespace {

// The depots of the depot cache, without its blank first entry.
struct Depot {
  Chaine code;
  Chaine name;
  int32_t position;
};

std::vector<Depot> CachedDepots() {
  std::vector<Depot> depots;
  EAppServices* app = EAppServices::Get();
  if (!app) return depots;
  const std::vector<uint8_t>& cache = app->GetDepotCache();
  for (size_t at = CDepot::kCacheEntrySize; at + CDepot::kCacheEntrySize <= cache.size(); at += CDepot::kCacheEntrySize) {
    const char* entry = reinterpret_cast<const char*>(cache.data() + at);
    Depot depot;
    depot.code = Chaine(std::string(entry + CDepot::kCacheCode, strnlen(entry + CDepot::kCacheCode, CDepot::kCodeSize)).c_str());
    depot.name = Chaine(std::string(entry + CDepot::kCacheLibelle,
                                    strnlen(entry + CDepot::kCacheLibelle, CDepot::kCachePrincipal - CDepot::kCacheLibelle))
                            .c_str());
    std::memcpy(&depot.position, entry + CDepot::kCachePosition, sizeof depot.position);
    depots.push_back(depot);
  }
  return depots;
}

template <size_t N>
void CopyText(char (&target)[N], const Chaine& text) {
  std::memset(target, 0, N);
  std::strncpy(target, text.GetString(), N - 1);
}

}  // namespace

COptionPrintDepots::COptionPrintDepots(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Dépôts")), 0, parent) {
  auto* form = new QFormLayout;
  m_all = new QCheckBox(ToQString(Chaine("&Tous les dépôts")), this);
  m_all->setObjectName(QStringLiteral("ctl%1").arg(IDC_ALL));
  m_from = new QComboBox(this);
  m_from->setObjectName(QStringLiteral("ctl%1").arg(IDC_FROM));
  m_to = new QComboBox(this);
  m_to->setObjectName(QStringLiteral("ctl%1").arg(IDC_TO));
  form->addRow(m_all);
  form->addRow(ToQString(Chaine("&De :")), m_from);
  form->addRow(ToQString(Chaine("&A :")), m_to);
  GetLayout()->insertLayout(0, form);
  connect(m_all, &QCheckBox::clicked, this, [this] { OnAllDepots(); });
  const std::vector<Depot> depots = CachedDepots();
  if (!depots.empty()) {
    CopyText(m_range.firstName, depots.front().name);
    CopyText(m_range.firstCode, depots.front().code);
    CopyText(m_range.lastName, depots.back().name);
    CopyText(m_range.lastCode, depots.back().code);
  }
}

bool COptionPrintDepots::HasSeveralDepots() { return DepotCount() >= 2; }

int COptionPrintDepots::DepotCount() { return static_cast<int>(CachedDepots().size()); }

void COptionPrintDepots::SetDepotKey(const Chaine& key) {
  SetReportKey(key);
  if (!key.IsEmpty()) m_choice = static_cast<int>(ReportKey(key)["Choix Depots"].Get(1u));
}

void COptionPrintDepots::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  if (GetReportKey().IsEmpty() && GetDialog()) SetReportKey(GetDialog()->GetReportName());
  m_from->clear();
  m_to->clear();
  for (const Depot& depot : CachedDepots()) {
    const QString text = ToQString(depot.code) + QStringLiteral(" : ") + ToQString(depot.name);
    m_from->addItem(text, depot.position);
    m_to->addItem(text, depot.position);
  }
  m_from->setCurrentIndex(m_from->count() ? 0 : -1);
  m_to->setCurrentIndex(m_to->count() - 1);
  if (!GetReportKey().IsEmpty()) m_choice = static_cast<int>(ReportKey(GetReportKey())["Choix Depots"].Get(1u));
  m_all->setChecked(m_choice == kChoiceAll);
  OnAllDepots();
}

void COptionPrintDepots::OnAllDepots() {
  SetChoice(m_all->isChecked() ? kChoiceAll : kChoiceRange);
  m_all->setEnabled(true);
}

void COptionPrintDepots::SetChoice(int choice) {
  m_choice = choice;
  CPrintDlg* dialog = GetDialog();
  CPrintDefaultPage* first = dialog ? dialog->GetOptionPage(0) : nullptr;
  if (first && first != this && first->GetSortCombo()) first->GetSortCombo()->SetDepotChoice(m_choice);
  m_all->setChecked(m_choice == kChoiceAll);
  m_from->setEnabled(m_choice == kChoiceRange);
  m_to->setEnabled(m_choice == kChoiceRange);
}

int COptionPrintDepots::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  const std::vector<Depot> depots = CachedDepots();
  auto take = [&](QComboBox* combo, char (&name)[33], char (&code)[5]) {
    if (combo->currentIndex() < 0) return;
    const int32_t position = combo->currentData().toInt();
    for (const Depot& depot : depots)
      if (depot.position == position) {
        CopyText(name, depot.name);
        CopyText(code, depot.code);
      }
  };
  take(m_from, m_range.firstName, m_range.firstCode);
  take(m_to, m_range.lastName, m_range.lastCode);
  if (!GetReportKey().IsEmpty()) ReportKey(GetReportKey())["Choix Depots"].Set(static_cast<uint32_t>(m_choice));
  return 0;
}

void COptionPrintDepots::GetBounds(Chaine& first, Chaine& last) const {
  first = last = Chaine();
  if (m_choice == kChoiceRange) {
    first = Chaine(m_range.firstCode, sizeof m_range.firstCode, true);
    last = Chaine(m_range.lastCode, sizeof m_range.lastCode, true);
  } else if (m_choice == kChoiceCurrent && EAppServices::Get()) {
    first = last = EAppServices::Get()->GetCurrentDepot();
  }
}
