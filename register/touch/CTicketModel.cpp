#include "register/touch/CTicketModel.h"

#include <algorithm>
#include <map>

namespace {

QString Amount(double amount) { return QString::number(amount, 'f', 2).replace(u'.', u','); }
const char16_t kSousTotalText[] = u"Sous-total...";

QString Group(const CLigneListe& r) { return r.items.isEmpty() ? QString() : r.items[0]; }
QString Second(const CLigneListe& r) { return r.items.size() > 1 ? r.items[1] : QString(); }

}  // namespace

CTicketModel::CTicketModel(const QStringList& headers, int amountColumn, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers), m_amountColumn(amountColumn) {}

int CTicketModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CTicketModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headers.size()); }

QVariant CTicketModel::data(const QModelIndex& index, int role) const {
  const CLigneListe* record = index.isValid() ? RecordAt(index.row()) : nullptr;
  if (!record || index.column() >= m_headers.size()) return QVariant();
  if (role == kKindRole) return record->kind;
  if (role == Qt::TextAlignmentRole)
    return index.column() >= 2 ? int(Qt::AlignRight | Qt::AlignTop) : int(Qt::AlignLeft | Qt::AlignTop);
  if (role != Qt::DisplayRole) return QVariant();
  if (index.column() < record->items.size()) return record->items[index.column()];
  return QString();
}

QVariant CTicketModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
    return QVariant();
  return m_headers[section];
}

const CLigneListe* CTicketModel::RecordAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  return &m_entries[m_rows[row]].record;
}

void CTicketModel::Repopulate() {
  beginResetModel();
  m_rows.clear();
  if (!m_subtotalMode) {
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (!m_entries[i].grouping) m_rows.push_back(static_cast<int>(i));
  } else {
    // Groups by their text; in each, the lines by their second column, then
    // the group's sub-total with the sum of their amounts.
    std::map<QString, std::vector<int>> lines;
    std::map<QString, int> subtotals;
    for (size_t i = 0; i < m_entries.size(); ++i) {
      const Entry& e = m_entries[i];
      if (e.record.IsLine()) lines[Group(e.record)].push_back(static_cast<int>(i));
      else if (e.grouping) subtotals[Group(e.record)] = static_cast<int>(i);
    }
    for (auto& [group, members] : lines) {
      std::stable_sort(members.begin(), members.end(),
                       [&](int a, int b) { return Second(m_entries[a].record) < Second(m_entries[b].record); });
      m_rows.insert(m_rows.end(), members.begin(), members.end());
      auto it = subtotals.find(group);
      if (it == subtotals.end()) continue;
      double sum = 0;
      for (int m : members) sum += m_entries[m].record.amount;
      CLigneListe& total = m_entries[it->second].record;
      total.amount = sum;
      if (m_amountColumn >= 0 && m_amountColumn < total.items.size()) total.items[m_amountColumn] = Amount(sum);
      m_rows.push_back(it->second);
    }
  }
  endResetModel();
}

void CTicketModel::AddGroupSubtotal(const QString& group) {
  CLigneListe total;
  total.kind = CLigneListe::kSousTotal;
  total.items = QStringList(QString());
  while (total.items.size() < m_headers.size()) total.items << QString();
  total.items[0] = group;
  if (total.items.size() > 1) total.items[1] = QString::fromUtf16(kSousTotalText);
  m_entries.push_back({total, true});
  if (m_ticket) m_ticket->SetContientSousTotaux();
}

int CTicketModel::AjouterLigne(const CLigneListe& record) {
  m_entries.push_back({record, false});
  const int entry = static_cast<int>(m_entries.size()) - 1;
  if (m_subtotalMode && record.IsLine()) {
    bool alone = true;
    for (int i = 0; i < entry && alone; ++i)
      alone = !(m_entries[i].grouping || m_entries[i].record.IsLine()) || Group(m_entries[i].record) != Group(record);
    if (alone) AddGroupSubtotal(Group(record));
  }
  Repopulate();
  const auto it = std::find(m_rows.begin(), m_rows.end(), entry);
  const int row = it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
  if (m_subtotalMode && row >= 0 && record.kind != CLigneListe::kSousTotal) emit lineAdded(row);
  return row;
}

void CTicketModel::EnterSubtotalMode() {
  if (m_subtotalMode) return;
  m_subtotalMode = true;
  QStringList groups;
  for (const Entry& e : m_entries)
    if (e.record.IsLine() && !groups.contains(Group(e.record))) groups << Group(e.record);
  for (const QString& group : groups) AddGroupSubtotal(group);
  Repopulate();
}

void CTicketModel::LeaveSubtotalMode() {
  if (!m_subtotalMode) return;
  m_subtotalMode = false;
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.grouping; }),
                  m_entries.end());
  Repopulate();
}
