#include "ui/controls/CTriVariableCombo.h"

#include <QStyle>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

namespace {

EIxIndex IndexOf(const DKey& key) {
  EIxIndex index(key.GetNumber(), {});
  for (int i = 0; i < key.GetNbSegments(); ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    index.AddField(seg.variable ? seg.variable->GetAccelerator() : 0);
  }
  return index;
}

// The dictionary may sort on the variable: a field of the record that a
// key segment can order.
bool IsSortable(const DVariable& variable) {
  return !variable.IsBlob() && !variable.IsDicoCalc() && variable.GetOffset() >= 0 &&
         DKey::CanOrder(variable.GetType(), variable.GetSize());
}

}  // namespace

CTriVariableCombo::CTriVariableCombo(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

CTriVariableCombo::~CTriVariableCombo() = default;

void CTriVariableCombo::AttachTable(DRubricTable* table, EDataTable* data, int maxSegmentSize) {
  m_table = table;
  m_data = data;
  m_maxSegmentSize = maxSegmentSize;
  m_dictionaryIndexes.clear();
  for (int k = 0; table && k < table->GetNbKeys(); ++k)
    if (const DKey* key = table->GetKey(k)) m_dictionaryIndexes.push_back(IndexOf(*key));
  ReadFileIndexes();
  Refill();
}

void CTriVariableCombo::ReadFileIndexes() {
  m_fileIndexes = m_dictionaryIndexes;
  if (!m_data || !m_table) return;
  for (int k = m_table->GetNbKeys(); const DKey* key = m_data->GetExtraKeyDesc(k); ++k)
    m_fileIndexes.push_back(IndexOf(*key));
}

bool CTriVariableCombo::FileHasIndex(const EIxIndex& index) const {
  for (const EIxIndex& file : m_fileIndexes)
    if (file.IsStrongerThan(index)) return true;
  return false;
}

const EIxIndex* CTriVariableCombo::GetIndex(int entry) const {
  return entry >= 0 && entry < static_cast<int>(m_entries.size()) ? &m_entries[entry].index : nullptr;
}

const EIxIndex* CTriVariableCombo::GetSelectedIndex() const { return GetIndex(currentIndex()); }

int CTriVariableCombo::GetIcon(int entry) const {
  return entry >= 0 && entry < static_cast<int>(m_entries.size()) ? m_entries[entry].icon : 0;
}

void CTriVariableCombo::SelectIndex(const EIxIndex* index, bool first) {
  if (index && index->Count() == 0) index = nullptr;
  for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
    const EIxIndex& entry = m_entries[i].index;
    if (index ? entry.IsStrongerThan(*index) : entry.Count() == 0) {
      setCurrentIndex(i);
      return;
    }
  }
  if (first && count() > 0) setCurrentIndex(0);
}

void CTriVariableCombo::MarkIndexBuilt(const EIxIndex& index, int keyNumber) {
  ReadFileIndexes();
  for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
    Entry& entry = m_entries[i];
    if (!entry.index.IsSameAs(index)) continue;
    entry.index.SetKeyNumber(keyNumber);
    entry.icon = FileHasIndex(entry.index) ? kIconFast : kIconToBuild;
    setItemIcon(i, style()->standardIcon(entry.icon == kIconFast ? QStyle::SP_DialogApplyButton
                                                                  : QStyle::SP_BrowserReload));
  }
}

void CTriVariableCombo::Refill() {
  const QString kept = currentText();
  clear();
  m_entries.clear();
  if (m_table) {
    for (int i = 0; i < m_table->GetChildCount(); ++i)
      if (const auto* variable = dynamic_cast<const DVariable*>(m_table->GetChild(i))) AddVariable(*variable);
  }
  const int found = kept.isEmpty() ? -1 : findText(kept, Qt::MatchExactly);
  SelectIndex(nullptr, true);
  if (found >= 0) setCurrentIndex(found);
}

EIxIndex CTriVariableCombo::KeyIndex(int key) const {
  for (const EIxIndex& index : m_dictionaryIndexes)
    if (index.KeyNumber() == key) return index;
  return EIxIndex();
}

Chaine CTriVariableCombo::KeyLabel(int key, const DVariable& variable) const {
  const DKey* desc = m_table->GetKey(key);
  if (desc && !desc->GetHeader().IsEmpty()) return desc->GetHeader();
  return variable.GetHeader().IsEmpty() ? variable.GetName() : variable.GetHeader();
}

void CTriVariableCombo::AddVariable(const DVariable& variable) {
  if (!IsSortable(variable) || !variable.IsForCurrentCountry() || m_excludedVariables.count(variable.GetAccelerator()))
    return;
  const Chaine label = variable.GetHeader().IsEmpty() ? variable.GetName() : variable.GetHeader();
  const EIxIndex built(-1, {variable.GetAccelerator()});
  // The keys of the dictionary that sort on the field first.
  std::vector<std::pair<Chaine, EIxIndex>> candidates;
  for (const EIxIndex& index : m_dictionaryIndexes)
    if (index.IsStrongerThan(built)) candidates.emplace_back(KeyLabel(index.KeyNumber(), variable), index);
  if (candidates.empty()) {
    // None: the field, then key 0's segments, so that the order is complete.
    EIxIndex extended = built;
    const EIxIndex key0 = KeyIndex(0);
    for (uint32_t field : key0.Fields())
      if (field != 0 && field != variable.GetAccelerator()) extended.AddField(field);
    for (const EIxIndex& index : m_dictionaryIndexes)
      if (index.IsStrongerThan(extended)) candidates.emplace_back(KeyLabel(index.KeyNumber(), variable), index);
    if (candidates.empty()) candidates.emplace_back(label, extended);
  }
  for (const auto& [name, index] : candidates) {
    bool offered = false;
    for (const Entry& entry : m_entries) offered = offered || entry.index.IsSameAs(index);
    if (offered || (index.KeyNumber() >= 0 && m_excludedKeys.count(index.KeyNumber()))) continue;
    AddEntry(name, index);
  }
}

void CTriVariableCombo::AddEntry(const Chaine& label, const EIxIndex& index) {
  const int icon = FileHasIndex(index) ? kIconFast : kIconToBuild;
  m_entries.push_back({index, icon});
  addItem(style()->standardIcon(icon == kIconFast ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload),
          ToQString(label));
}
