#include "ui/controls/CTriVariableCombo.h"

#include <QEvent>
#include <QHash>
#include <QStandardItemModel>
#include <QStyle>
#include <algorithm>

#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/qt/StandardIcons.h"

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

// Qt measures the entries when its size is first asked for, again when the
// combo is first shown (the default policy) and after a change of font or
// style; a change of icon size, policy or length makes it measure again.
// Those moments are kept here; what it measures then is kept for the run.
QSize CTriVariableCombo::sizeHint() const {
  if (sizeAdjustPolicy() == QComboBox::AdjustToContents || style()->inherits("QStyleSheetStyle"))
    return QComboBox::sizeHint();
  const QString settings = SizeSettings();
  if (m_hint.isValid() && settings == m_hintSettings) return m_hint;
  QString key = settings;
  for (int i = 0; i < count(); ++i) {
    key += QLatin1Char(itemIcon(i).isNull() ? '\x1' : '\x2');
    key += itemText(i);
  }
  static QHash<QString, QSize> measured;
  if (const auto found = measured.constFind(key); found != measured.constEnd()) {
    m_hint = *found;
  } else {
    if (measured.size() >= 256) measured.clear();
    m_hint = QComboBox::sizeHint();
    measured.insert(key, m_hint);
  }
  m_hintSettings = settings;
  return m_hint;
}

QString CTriVariableCombo::SizeSettings() const {
  return QStringLiteral("%1|%2|%3|%4x%5|%6|%7|%8|%9|%10|")
      .arg(reinterpret_cast<quintptr>(style()), 0, 16)
      .arg(QLatin1String(style()->metaObject()->className()))
      .arg(font().toString())
      .arg(iconSize().width())
      .arg(iconSize().height())
      .arg(int(sizeAdjustPolicy()))
      .arg(minimumContentsLength())
      .arg(isEditable())
      .arg(hasFrame())
      .arg(logicalDpiY());
}

void CTriVariableCombo::showEvent(QShowEvent* event) {
  if (!m_shownOnce && sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow) m_hint = QSize();
  m_shownOnce = true;
  QComboBox::showEvent(event);
}

void CTriVariableCombo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) m_hint = QSize();
  QComboBox::changeEvent(event);
}

void CTriVariableCombo::AttachTable(DRubricTable* table, EDataTable* data, int maxSegmentSize, const EIxIndex* prefix) {
  m_table = table;
  m_data = data;
  m_maxSegmentSize = maxSegmentSize;
  m_dictionaryIndexes.clear();
  // Declared key numbers may leave gaps.
  for (int i = 0; table && i < table->GetChildCount(); ++i)
    if (table->GetChild(i)->GetKind() == DDicoBase::kindKey)
      m_dictionaryIndexes.push_back(IndexOf(*static_cast<const DKey*>(table->GetChild(i))));
  // A combo that served another table (a list turned to another tab)
  // keeps no leading field this table lacks; a prefix set before the
  // attach, of this table's fields, stays.
  if (prefix) {
    SetPrefixIndex(*prefix);
  } else {
    const std::vector<uint32_t>& kept = m_prefix.Fields();
    if (!table || std::any_of(kept.begin(), kept.end(), [table](uint32_t field) { return !table->FindVariable(field); }))
      SetPrefixIndex(EIxIndex());
  }
  ReadFileIndexes();
  Refill();
}

void CTriVariableCombo::ReadFileIndexes() {
  m_fileIndexes = m_dictionaryIndexes;
  if (!m_data || !m_table) return;
  for (int k : m_data->GetKeyNumbers())
    if (const DKey* key = m_data->GetExtraKeyDesc(k)) m_fileIndexes.push_back(IndexOf(*key));
}

bool CTriVariableCombo::FileHasIndex(const EIxIndex& index) const {
  return std::any_of(m_fileIndexes.begin(), m_fileIndexes.end(),
                     [&](const EIxIndex& file) { return file.IsStrongerThan(index); });
}

int CTriVariableCombo::FileKeyFor(const EIxIndex& index) const {
  for (const EIxIndex& file : m_fileIndexes)
    if (file.IsStrongerThan(index)) return file.KeyNumber();
  return -1;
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
    setItemIcon(i, SortIcon(entry.icon));
  }
}

QIcon CTriVariableCombo::SortIcon(int icon) const {
  return StandardIcon(this, icon == kIconFast ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload);
}

void CTriVariableCombo::Refill(const std::vector<uint32_t>* extra) {
  const QString kept = currentText();
  clear();
  m_entries.clear();
  m_offered.clear();
  m_pendingLabels.clear();
  m_filling = true;
  if (m_table) {
    for (int i = 0; i < m_table->GetChildCount(); ++i)
      if (const auto* variable = dynamic_cast<const DVariable*>(m_table->GetChild(i))) AddSortVariable(*variable);
  }
  m_filling = false;
  // Every entry in one insertion: the combo's view measures itself again at
  // each one.
  if (auto* items = qobject_cast<QStandardItemModel*>(model()); items && !m_pendingLabels.isEmpty()) {
    QList<QStandardItem*> rows;
    rows.reserve(m_pendingLabels.size());
    for (qsizetype i = 0; i < m_pendingLabels.size(); ++i)
      rows.append(new QStandardItem(SortIcon(m_entries[static_cast<size_t>(i)].icon), m_pendingLabels[i]));
    items->invisibleRootItem()->appendRows(rows);
  } else {
    for (qsizetype i = 0; i < m_pendingLabels.size(); ++i)
      addItem(SortIcon(m_entries[static_cast<size_t>(i)].icon), m_pendingLabels[i]);
  }
  m_pendingLabels.clear();
  const int found = kept.isEmpty() ? -1 : findText(kept, Qt::MatchExactly);
  if (extra && !extra->empty()) {
    EIxIndex wanted = m_prefix;
    for (uint32_t field : *extra) wanted.AddField(field);
    SelectIndex(&wanted, true);
  } else {
    SelectIndex(nullptr, true);
  }
  if (found >= 0) setCurrentIndex(found);
}

void CTriVariableCombo::SetPrefix(const EIxIndex& prefix, bool onlyFirst) {
  const std::vector<uint32_t> extra = GetExtraSegments(onlyFirst);
  SetPrefixIndex(prefix);
  Refill(&extra);
}

void CTriVariableCombo::SetPrefixIndex(const EIxIndex& prefix) {
  m_prefix = prefix;
  for (const EIxIndex& index : m_dictionaryIndexes)
    if (index.IsSameAs(prefix)) m_prefix = index;
}

std::vector<uint32_t> CTriVariableCombo::GetExtraSegments(bool onlyFirst) const {
  std::vector<uint32_t> extra;
  const EIxIndex* selected = GetSelectedIndex();
  if (!selected) return extra;
  int i = 0;
  while (i < selected->Count() && i < m_prefix.Count() && selected->GetField(i) == m_prefix.GetField(i)) ++i;
  for (; i < selected->Count(); ++i) {
    extra.push_back(selected->GetField(i));
    if (onlyFirst) break;
  }
  return extra;
}

bool CTriVariableCombo::IsOffered(const EIxIndex& index) const { return m_offered.count(index.Fields()) > 0; }

Chaine CTriVariableCombo::DescriptionOf(uint32_t field) const {
  const DVariable* variable = m_table->FindVariable(field);
  if (!variable) return Chaine();
  if (!variable->GetNativeDescription().IsEmpty()) return variable->GetNativeDescription();
  return variable->GetCaption().IsEmpty() ? variable->GetName() : variable->GetCaption();
}

bool CTriVariableCombo::AddDerivedIndex(const EIxIndex& candidate, const DVariable& adding) {
  constexpr uint32_t kDueDates = dict::GEcheance::kTableId, kLines = dict::Ligne::kTableId,
                     kPayments = dict::Paiement::kTableId, kDocuments = dict::Piece::kTableId;
  const uint32_t table = m_table->GetAccelerator();
  const uint32_t last = candidate.Count() > 0 ? candidate.GetField(candidate.Count() - 1) : 0;
  // Offers `candidate` followed by `more`, labelled by `label`'s description.
  auto offer = [&](const EIxIndex& base, std::initializer_list<uint32_t> more, uint32_t label, bool always) {
    EIxIndex derived = base;
    for (uint32_t field : more) {
      if (!m_table->FindVariable(field)) return false;
      derived.AddField(field);
    }
    if (!always && IsOffered(derived)) return false;
    AddEntry(DescriptionOf(label), derived);
    return true;
  };
  switch (table) {
    case kDueDates:
      return last == 1772 && offer(candidate, {1773}, 1773, false);
    case kLines:
      if (last == 18653) return offer(candidate, {18654}, 18654, false);
      return adding.GetAccelerator() == 18653 && offer(candidate, {}, 18654, true);
    case kPayments:
      if (candidate.KeyNumber() == dict::Paiement::Key14.number) return offer(EIxIndex(-1, {}), {10536, 1951, 1952}, 1952, true);
      if (last == 1960) return offer(candidate, {1961, 1958}, 1961, false);
      if (last == 1951) return offer(candidate, {1952}, 1952, false);
      return last == 8306;
    case kDocuments:
      return last == 17412 && offer(candidate, {17413}, 17413, false);
    default:
      return false;
  }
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

bool CTriVariableCombo::OfferVariable(const DVariable& variable, const std::set<int>& excludedKeys) {
  if (!IsSortable(variable) || !variable.IsForCurrentCountry() || m_excludedVariables.count(variable.GetAccelerator()))
    return false;
  const Chaine label = variable.GetHeader().IsEmpty() ? variable.GetName() : variable.GetHeader();
  // The builder's order: the prefix, then the field.
  EIxIndex built = m_prefix;
  bool inPrefix = false;
  for (uint32_t field : m_prefix.Fields()) inPrefix = inPrefix || field == variable.GetAccelerator();
  if (!inPrefix) built.AddField(variable.GetAccelerator());
  // The keys of the dictionary that sort on the field first.
  std::vector<std::pair<Chaine, EIxIndex>> candidates;
  for (const EIxIndex& index : m_dictionaryIndexes)
    if (index.IsStrongerThan(built)) candidates.emplace_back(KeyLabel(index.KeyNumber(), variable), index);
  if (candidates.empty()) {
    // None: the field, then key 0's segments, so that the order is complete.
    EIxIndex extended = built;
    const EIxIndex key0 = KeyIndex(0);
    for (uint32_t field : key0.Fields()) {
      bool present = false;
      for (uint32_t have : extended.Fields()) present = present || have == field;
      if (field != 0 && !present) extended.AddField(field);
    }
    for (const EIxIndex& index : m_dictionaryIndexes)
      if (index.IsStrongerThan(extended)) candidates.emplace_back(KeyLabel(index.KeyNumber(), variable), index);
    if (candidates.empty()) candidates.emplace_back(label, extended);
  }
  for (const auto& [name, index] : candidates) {
    if (IsOffered(index) || AddDerivedIndex(index, variable)) continue;
    if (index.KeyNumber() >= 0 && excludedKeys.count(index.KeyNumber())) continue;
    AddEntry(name, index);
  }
  return true;
}

void CTriVariableCombo::AddEntry(const Chaine& label, const EIxIndex& index) {
  const int icon = FileHasIndex(index) ? kIconFast : kIconToBuild;
  // An order the file already has (an index built earlier) sorts on that
  // index's key: without its number the list would ask for it again and
  // again.
  EIxIndex entry = index;
  if (entry.KeyNumber() < 0)
    for (const EIxIndex& file : m_fileIndexes)
      if (file.KeyNumber() >= 0 && file.IsStrongerThan(index)) {
        entry.SetKeyNumber(file.KeyNumber());
        break;
      }
  m_entries.push_back({entry, icon});
  m_offered.insert(entry.Fields());
  if (m_filling)
    m_pendingLabels.append(ToQString(label));
  else
    addItem(SortIcon(icon), ToQString(label));
}
