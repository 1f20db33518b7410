#include "ui/browse/CBrowseGridMethod.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cstring>
#include <utility>

#include "data/CDynKeyRange.h"
#include "data/EAppServices.h"
#include "data/EFilters.h"
#include "data/GDataTable.h"
#include "data/SystemHelpers.h"
#include "base/AppIdentity.h"
#include "business/catalogue/CArticle.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "ui/browse/BrowseText.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"
#include "ui/grid/CGridProperty.h"
#include "ui/layout/CListeIni.h"
#include "ui/views/ETabCtrl.h"

namespace {

// Tables kept in the secondary file: a missing index does not empty them.
bool IsSecondaryFileTable(uint32_t id) { return id == 12854 || id == 13184 || id == 10033 || id == 10013; }

Chaine Number(uint32_t n) {
  Chaine text;
  text.Format("%u", n);
  return text;
}

constexpr int kTypeYesNo = 19;

bool IsTextSegment(const DKeySegment& seg) {
  const DSegmentOrder order = DKey::OrderOf(seg.type);
  return order == DSegmentOrder::text || order == DSegmentOrder::zeroText || order == DSegmentOrder::none;
}

}  // namespace

CBrowseGridMethod::CBrowseGridMethod(QWidget* parent)
    : QObject(parent), m_parent(parent), m_options(GetZelkOptions()) {}

CBrowseGridMethod::~CBrowseGridMethod() {
  if (m_table) {
    m_table->SetCondition(nullptr);
    m_table->SetKeyRange(m_table->CurKey(), nullptr, 0, nullptr, 0);
  }
}

void CBrowseGridMethod::EnableAnotherCombo(int labelId, int tipId) {
  m_anotherLabelId = labelId;
  m_anotherTipId = tipId;
  m_anotherEnabled = true;
}

void CBrowseGridMethod::EnableFilter(bool on) {
  m_filtersEnabled = on;
  if (!on) {
    m_filterStorage.reset();
    m_filterTable.reset();
  }
}

void CBrowseGridMethod::SetControls(CTriVariableCombo* sort, EEditVariable* search, QComboBox* filter,
                                    QComboBox* another, QLabel* message) {
  m_sortCombo = sort;
  m_searchBox = search;
  m_filterCombo = filter;
  m_anotherCombo = another;
  m_message = message;
  // Every change of a selection, by the user or by program, comes here.
  if (sort)
    connect(sort, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeChoixDuTri(); });
  if (filter) connect(filter, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeFiltre(); });
  if (another) connect(another, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeAnother(); });
}

CGridData* CBrowseGridMethod::GetData() const { return m_grid ? m_grid->GetDataSource() : nullptr; }

DRubricTable* CBrowseGridMethod::GetRubric() const { return m_table ? m_table->GetRubric() : nullptr; }

// --- opening ---------------------------------------------------------------------

QVBoxLayout* CBrowseGridMethod::SetupLayout(QWidget* host, CTriVariableCombo* sort, EEditVariable* search,
                                            QComboBox* filter, QComboBox* another, QLabel* message, CGridCtrl* grid,
                                            ETabCtrl* tabs) {
  another->setObjectName(QStringLiteral("ctl26805"));
  filter->setObjectName(QStringLiteral("ctl5539"));
  message->setObjectName(QStringLiteral("ctl26860"));
  grid->setObjectName(QStringLiteral("ctl27207"));
  message->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
  message->setWordWrap(true);
  message->hide();
  another->hide();
  SetOwnerWindow(static_cast<QWidget*>(search->GetTextEditor()), host);
  auto* top = new QHBoxLayout;
  for (QWidget* control : {static_cast<QWidget*>(sort), static_cast<QWidget*>(search), static_cast<QWidget*>(filter),
                           static_cast<QWidget*>(another)})
    top->addWidget(control, 1);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addLayout(top);
  layout->addWidget(message);
  if (tabs) {
    tabs->hide();
    layout->addWidget(tabs);
  }
  layout->addWidget(grid, 1);
  return layout;
}

void CBrowseGridMethod::Init(QWidget* host, CGridLayout* layout, CGridCtrl* grid, const std::vector<uint32_t>* columns,
                             const Chaine& listName, const std::vector<int>* widths, bool skipSortSetup) {
  m_host = host;
  m_grid = grid;
  m_rebuildBuilder = true;
  CGridData* data = GetData();
  data->SetData(m_table);
  data->SetGrid(grid);
  DRubricTable* rubric = GetRubric();
  m_title = m_titleId ? Text(m_titleId) : (rubric ? rubric->GetHeader() : Chaine());
  m_listName = !listName.IsEmpty() ? listName : Text(IDS_LISTE) + m_title;
  m_listKey = ERegKey(m_listName, EREG_ROOT_PROGRAM);

  bool haveColumns = false;
  {
    // The grid measures its headings once, for all the columns.
    const CGridData::ColumnBatch batch(data);
    if (layout) {
      layout->Load(m_listName, grid);
      grid->SetLayout(layout);
      if (layout->GetColumnCount() > 0) {
        layout->CreateColumns(grid);
        haveColumns = data->GetColumnCount() > 0;
      }
    }
    if (!haveColumns && rubric) {
      std::vector<uint32_t> ids;
      std::vector<int> defaultWidths;
      if (columns && !columns->empty()) {
        ids = *columns;
        if (widths) defaultWidths = *widths;
      } else {
        GetDefaultColumns(ids, &defaultWidths, m_listName);
      }
      if (!ids.empty()) {
        for (size_t i = 0; i < ids.size(); ++i)
          data->AddColumn(ids[i], nullptr, i < defaultWidths.size() ? defaultWidths[i] : 0, 0);
      } else if (m_presetColumns.empty()) {
        for (int i = 0; i < rubric->GetChildCount(); ++i)
          if (auto* variable = dynamic_cast<const DVariable*>(rubric->GetChild(i)); variable && CGridData::IsListable(*variable))
            data->AddColumn(variable->GetAccelerator(), nullptr, 0, 0);
      } else {
        for (uint32_t id : m_presetColumns)
          if (const DVariable* variable = rubric->FindVariable(id); variable && CGridData::IsListable(*variable))
            data->AddColumn(id, nullptr, 0, 0);
      }
    }
  }
  grid->SetUp();
  if (m_filtersEnabled) CreateFilterStorage();
  if (m_message) {
    m_message->hide();
    m_message->setText(ToQString(CSortIndexBuild::GetMessage()));
  }
  if (!skipSortSetup) SetUpSort();
  if (m_table) m_table->SetOrder(m_ascending);
  if (m_searchBox) m_searchBox->SetFocus();
  InitContextMenu();
}

bool CBrowseGridMethod::GetDefaultColumns(std::vector<uint32_t>& ids, std::vector<int>* widths,
                                          const Chaine& listName) {
  CListeIni ini(listName);
  const int count = std::clamp(ini.GetInt("#Cols"), 0, 256);
  for (int i = 1; i <= count; ++i) {
    Chaine key;
    key.Format("#%d", i);
    const int id = ini.GetInt(key.GetString());
    if (id <= 0) continue;
    ids.push_back(static_cast<uint32_t>(id));
    if (widths) widths->push_back(ini.GetColumn(i));
  }
  return !ids.empty();
}

void CBrowseGridMethod::FillSortCombo() {
  if (!m_sortCombo || !GetRubric()) return;
  const QSignalBlocker quiet(m_sortCombo);
  m_sortCombo->AttachTable(GetRubric(), m_table, 40);
  m_sortCombo->setCurrentIndex(m_sortCombo->count() ? 0 : -1);
}

void CBrowseGridMethod::SetUpSort() {
  FillSortCombo();
  InitAnotherSelection();
  RestoreSort();
}

void CBrowseGridMethod::InitAnotherSelection() {
  if (m_anotherCombo && m_anotherCombo->count() > 0) m_anotherCombo->setCurrentIndex(0);
}

void CBrowseGridMethod::Activate(bool on) {
  m_active = on;
  if (on) ApplySortIndex();
}

void CBrowseGridMethod::ActivateBeforeRead() {
  m_active = true;
  if (!m_hasSort || !m_sortCombo || !m_table || (m_sort.KeyNumber() != -1 && IndexExistsInFile(m_sort))) return;
  ApplySortIndex();
}

// --- the sort ---------------------------------------------------------------------

bool CBrowseGridMethod::IndexExistsInFile(const EIxIndex& index) const {
  return m_sortCombo && m_sortCombo->FileHasIndex(index);
}

bool CBrowseGridMethod::CurrentIndexExists() const { return m_hasSort && IndexExistsInFile(m_sort); }

void CBrowseGridMethod::RestoreSort() {
  if (!m_sortCombo) return;
  if (ERegValue order(m_listKey, "Ordre"); order.Exist()) {
    m_ascending = order.Get(1u) != 0;
    if (m_table) m_table->SetOrder(m_ascending);
  }
  EIxIndex saved;
  if (ERegValue dynKey(m_listKey, "DynKey"); dynKey.Exist() && saved.Decode(dynKey.Get(Chaine()).GetString())) {
    EIxIndex candidate = m_keyPrefix;
    for (uint32_t field : saved.Fields()) {
      const auto& prefix = m_keyPrefix.Fields();
      if (std::find(prefix.begin(), prefix.end(), field) == prefix.end()) candidate.AddField(field);
    }
    if (candidate.Count() > 0 && IndexExistsInFile(candidate)) {
      m_sortCombo->SelectIndex(&candidate, false);
      OnSelchangeChoixDuTri();
      ApplySortIndex();
      return;
    }
  }
  // The first key of the dictionary whose first field may lead a sort.
  if (DRubricTable* rubric = GetRubric()) {
    for (int k = 0; k < rubric->GetNbKeys(); ++k) {
      const DKey* key = rubric->GetKey(k);
      if (!key || key->GetNbSegments() == 0) continue;
      const DVariable* first = key->GetSegment(0).variable;
      if (!first || (first->GetFlags() & 0x80000)) continue;
      EIxIndex index(k, {});
      for (int s = 0; s < key->GetNbSegments(); ++s)
        if (const DVariable* v = key->GetSegment(s).variable) index.AddField(v->GetAccelerator());
      m_sortCombo->SelectIndex(&index, true);
      const Chaine header = first->GetHeader();
      const int entry = header.IsEmpty() ? -1 : m_sortCombo->findText(ToQString(header), Qt::MatchExactly);
      if (entry >= 0) m_sortCombo->setCurrentIndex(entry);
      OnSelchangeChoixDuTri();
      return;
    }
  }
  if (m_sortCombo->count() > 0) m_sortCombo->setCurrentIndex(0);
  OnSelchangeChoixDuTri();
}

std::string CBrowseGridMethod::SavedSortText() const {
  if (!m_hasSort) return std::string();
  EIxIndex rest(PrefixCount() ? -1 : m_sort.KeyNumber(), {});
  for (int i = PrefixCount(); i < m_sort.Count(); ++i) rest.AddField(m_sort.GetField(i));
  return rest.Encode();
}

void CBrowseGridMethod::SaveSort() {
  // The order and its direction in one write of the file.
  ERegBatch batch;
  if (m_hasSort)
    ERegValue(m_listKey, "DynKey").Set(Chaine(SavedSortText().c_str()));
  else
    ERegValue(m_listKey, "DynKey").Delete();
  ERegValue(m_listKey, "Ordre").Set(static_cast<uint32_t>(m_table && !m_table->GetOrder() ? 0 : 1));
}

void CBrowseGridMethod::Reopen() {
  m_pendingPosition.clear();
  if (m_searchBox) m_searchBox->SetValue(QString());
  if (m_filtersEnabled && m_filterCombo) {
    FillFilterCombo(false);
    if (m_table) m_table->SetCondition(nullptr);
    m_condition.reset();
    if (CGridData* data = GetData()) data->ReloadConditions(m_filterStorage.get());
  }
  UpdateSortColumn();
  ApplySortIndex();
}

bool CBrowseGridMethod::IsSortSaved() const {
  // Each value read once: what no encoding nor order can be stands for a
  // value missing.
  const Chaine missing("\x01");
  const Chaine dynKey = ERegValue(m_listKey, "DynKey").Get(missing);
  if (m_hasSort ? dynKey != Chaine(SavedSortText().c_str()) : dynKey != missing) return false;
  return ERegValue(m_listKey, "Ordre").Get(2u) == static_cast<uint32_t>(m_table && !m_table->GetOrder() ? 0 : 1);
}

void CBrowseGridMethod::OnSelchangeChoixDuTri() {
  if (!m_sortCombo) return;
  const bool timing = TraceBrowseTiming(true, "CBrowseGridMethod::OnSelchangeChoixDuTri");
  m_pendingPosition.clear();
  const EIxIndex* selected = m_sortCombo->GetSelectedIndex();
  m_hasSort = selected != nullptr;
  if (selected) m_sort = *selected;
  TakeFileKey();
  if (m_searchBox) {
    m_searchBox->AdaptToIndex(selected, PrefixCount(), GetRubric());
    m_searchBox->SetFocus();
  }
  UpdateSortColumn();
  const uint32_t tableId = GetRubric() ? GetRubric()->GetAccelerator() : 0;
  if (!m_hasSort || (!IndexExistsInFile(m_sort) && !IsSecondaryFileTable(tableId))) {
    ClearRows();
    ShowNotBuilt(true);
  } else if (!m_guard) {
    ApplySortIndex();
  }
  if (timing) TraceBrowseTiming(false, "CBrowseGridMethod::OnSelchangeChoixDuTri");
}

void CBrowseGridMethod::ApplySortIndex() {
  if (!m_hasSort || !m_sortCombo || !m_table) return;
  if (m_rebuildBuilder && m_builder) m_builder.reset();
  m_rebuildBuilder = false;
  if (!m_builder) {
    ESchema* schema = ESchema::GetCurrent();
    const Chaine path = schema ? schema->GetPathFile() + "/" + ESchema::kDatabaseFile : Chaine();
    m_builder = std::make_unique<CSortIndexBuild>(m_sortCombo, m_table, path);
    connect(m_builder.get(), &CSortIndexBuild::Done, this, &CBrowseGridMethod::OnIndexBuilt);
    connect(m_builder.get(), &CSortIndexBuild::Failed, this, &CBrowseGridMethod::OnIndexFailed);
  }
  TakeFileKey();
  if (m_sort.KeyNumber() != -1 && IndexExistsInFile(m_sort)) {
    m_lastRequested = m_sort.Encode();
    OnIndexBuilt(m_sort.KeyNumber());
    return;
  }
  if (!m_active) return;
  // Without right 248 nothing is built: the message stays and the table
  // keeps its former order.
  switch (m_builder->Apply(m_sort)) {
    case CSortIndexBuild::ready: OnIndexBuilt(m_sort.KeyNumber()); break;
    case CSortIndexBuild::refused: ShowNotBuilt(true); break;
    case CSortIndexBuild::building: m_lastRequested = m_sort.Encode(); break;
  }
}

void CBrowseGridMethod::OnIndexBuilt(int /*keyNumber*/) {
  if (!m_hasSort) return;
  m_guard = true;
  if (const EIxIndex* selected = m_sortCombo ? m_sortCombo->GetSelectedIndex() : nullptr;
      selected && selected->IsSameAs(m_sort))
    m_sort = *selected;
  // The index that serves the sort, which may not be the one just built
  // when the sort changed meanwhile.
  TakeFileKey();
  if (!IndexExistsInFile(m_sort) || m_sort.KeyNumber() < 0) {
    // The sort changed during the build: its own build comes, or is asked.
    m_guard = false;
    if (m_builder && !m_builder->IsBuilding()) ApplySortIndex();
    return;
  }
  ShowNotBuilt(false);
  SetSearchKeyRange();
  Requery(!m_searchBox || m_searchBox->IsEmpty());
  if (!m_pendingPosition.isEmpty()) PositionOnText(std::exchange(m_pendingPosition, QString()));
  // An index built in the background does not take the focus from another
  // window the user went on to.
  const QWidget* focus = QApplication::focusWidget();
  if (m_searchBox && (!focus || !m_host || focus == m_host || m_host->isAncestorOf(focus))) m_searchBox->SetFocus();
  m_guard = false;
}

void CBrowseGridMethod::TakeFileKey() {
  // An order the file has, built after the combo was filled (by another
  // list, or for another order of this one), sorts on that index.
  if (m_hasSort && m_sort.KeyNumber() < 0 && m_sortCombo) m_sort.SetKeyNumber(m_sortCombo->FileKeyFor(m_sort));
}

void CBrowseGridMethod::OnIndexFailed(const QString& message) {
  EAppServices::ShowTaskMessage(m_parent, FromQString(message), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

void CBrowseGridMethod::ShowNotBuilt(bool show) {
  if (!m_message || !m_grid) return;
  m_message->setVisible(show);
  m_grid->setVisible(!show);
}

void CBrowseGridMethod::ClearRows() {
  CGridData* data = GetData();
  if (!data || data->rowCount() == 0) return;
  std::vector<int> rows(static_cast<size_t>(data->rowCount()));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  data->RemoveRows(std::move(rows));
}

void CBrowseGridMethod::SortByField(uint32_t id) {
  if (!m_sortCombo || id == 0) return;
  EIxIndex index = m_keyPrefix;
  const auto& prefix = m_keyPrefix.Fields();
  if (std::find(prefix.begin(), prefix.end(), id) == prefix.end()) index.AddField(id);
  const int before = m_sortCombo->currentIndex();
  // A new entry reaches OnSelchangeChoixDuTri through the combo's signal,
  // which applies an index the file has and empties the list otherwise.
  m_sortCombo->SelectIndex(&index, false);
  // A heading asks for its order: the index the file lacks is built here
  // (the rows come when it is ready), not only once a text is searched.
  if (m_sortCombo->currentIndex() == before || !IndexExistsInFile(m_sort)) ApplySortIndex();
}

void CBrowseGridMethod::PositionOnText(const QString& text) {
  if (!m_searchBox || !m_table || !GetData()) return;
  m_pendingPosition.clear();
  if (m_builder && m_builder->IsBuilding()) {
    // The rows come when the index is built: the list stands on the text then.
    m_pendingPosition = text;
    return;
  }
  m_searchBox->SetValue(text);
  SetSearchKeyRange();
  const long first = m_table->GetFirst();
  m_searchBox->SetValue(QString());
  SetSearchKeyRange();
  GetData()->Refresh(first, false);
}

uint32_t CBrowseGridMethod::GetSortFieldId() const {
  if (!m_hasSort || m_sort.Count() == 0) return 0;
  const int at = PrefixCount() < m_sort.Count() ? PrefixCount() : 0;
  uint32_t field = m_sort.GetField(at);
  if ((field == 17412 || field == 18653) && at + 1 < m_sort.Count()) {
    const uint32_t next = m_sort.GetField(at + 1);
    if (next == 17413 || next == 18654) field = next;
  }
  return field;
}

void CBrowseGridMethod::UpdateSortColumn() {
  if (CGridData* data = GetData()) data->SetSortField(GetSortFieldId());
}

// --- the search ------------------------------------------------------------------

std::string CBrowseGridMethod::PadSearchUpperBound(const Chaine& text, int size) {
  if (size <= 0) return std::string();
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  const int length = text.GetLength();
  std::memcpy(bytes.data(), text.GetString(), static_cast<size_t>(std::min(length, size)));
  const int n = length <= size ? length : size - 1;
  for (int i = n; i <= size - 2; ++i) bytes[i] = '\xFF';
  bytes.resize(static_cast<size_t>(size));
  return bytes;
}

std::string CBrowseGridMethod::GetSearchUpperBound(const Chaine& text, int segment, const DRubricTable* rubric) const {
  if (!m_hasSort || segment < 0 || segment >= m_sort.Count() || !rubric) return std::string();
  const DVariable* variable = rubric->FindVariable(m_sort.GetField(segment));
  return variable ? PadSearchUpperBound(text, variable->GetSize()) : std::string();
}

std::string CBrowseGridMethod::SegmentExtreme(const DKeySegment& seg, bool high) {
  std::string bytes(static_cast<size_t>(seg.length), '\0');
  switch (DKey::OrderOf(seg.type)) {
    case DSegmentOrder::signedInt:
      if (high) std::fill(bytes.begin(), bytes.end(), '\xFF');
      bytes[std::min(seg.length, 8) - 1] = high ? '\x7F' : '\x80';
      break;
    case DSegmentOrder::real: {
      // Ordered through the sign-flip transform: all ones below every
      // number, all ones but the sign above.
      std::fill(bytes.begin(), bytes.end(), '\xFF');
      if (high) bytes[seg.length >= 8 ? 7 : 3] = '\x7F';
      break;
    }
    case DSegmentOrder::date:  // day, month, year (16 bits, sign flipped)
      if (seg.length >= 4) {
        bytes[0] = bytes[1] = high ? '\xFF' : '\0';
        bytes[2] = high ? '\xFF' : '\0';
        bytes[3] = high ? '\x7F' : '\x80';
        break;
      }
      [[fallthrough]];
    default:
      if (high) std::fill(bytes.begin(), bytes.end(), '\xFF');
      break;
  }
  return bytes;
}

void CBrowseGridMethod::SetTextSegment(int n, const DKeySegment& seg, const Chaine& value) {
  ESegment& low = m_keyRange->Min().At(n);
  ESegment& high = m_keyRange->Max().At(n);
  std::string min(static_cast<size_t>(seg.length), '\0');
  std::memcpy(min.data(), value.GetString(), static_cast<size_t>(std::min(value.GetLength(), seg.length)));
  low.SetValue(min.data(), seg.length);
  const std::string max = PadSearchUpperBound(value, seg.length);
  high.SetValue(max.data(), seg.length);
  const int used = value.GetLength() <= seg.length ? value.GetLength() : seg.length - 1;
  if (used <= seg.length - 2) m_keyRange->SetMaxPadding(high.GetOffset() + used, high.GetOffset() + seg.length - 1);
}

void CBrowseGridMethod::SetSegmentBounds(int n, const void* low, const void* high, int length) {
  m_keyRange->Min().At(n).SetValue(low, length);
  m_keyRange->Max().At(n).SetValue(high, length);
}

bool CBrowseGridMethod::SetSegmentFromSearchBox(int n, const DKeySegment& seg, bool exactYesNo) {
  const QVariant typed = m_searchBox ? m_searchBox->GetValue() : QVariant(QString());
  const QString text = typed.toString();
  if (IsTextSegment(seg)) {
    SetTextSegment(n, seg, FromQString(text));
    return true;
  }
  if (DKey::OrderOf(seg.type) == DSegmentOrder::date) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
      SetSegmentBounds(n, SegmentExtreme(seg, false).data(), SegmentExtreme(seg, true).data(), seg.length);
      return true;
    }
    std::string bytes(static_cast<size_t>(seg.length), '\0');
    bytes[0] = static_cast<char>(date.day());
    if (seg.length > 1) bytes[1] = static_cast<char>(date.month());
    if (seg.length > 3) {
      bytes[2] = static_cast<char>(date.year() & 0xFF);
      bytes[3] = static_cast<char>((date.year() >> 8) & 0xFF);
    }
    SetSegmentBounds(n, bytes.data(), bytes.data(), seg.length);
    return true;
  }
  std::string value(static_cast<size_t>(seg.length), '\0');
  if (text.trimmed().isEmpty()) return false;
  EFieldDesc field;
  field.type = seg.type;
  field.width = seg.length;
  field.decimals = seg.variable ? seg.variable->GetPrecision(nullptr, 0) : 0;
  if (!WriteFieldText(field, value.data(), FromQString(text.trimmed()))) return false;
  if (exactYesNo && seg.variable && seg.variable->GetType() == kTypeYesNo)
    SetSegmentBounds(n, value.data(), value.data(), seg.length);
  else if (m_ascending)
    SetSegmentBounds(n, value.data(), SegmentExtreme(seg, true).data(), seg.length);
  else
    SetSegmentBounds(n, SegmentExtreme(seg, false).data(), value.data(), seg.length);
  return true;
}

const DKey* CBrowseGridMethod::NewKeyRange() {
  m_keyRange.reset();
  if (!m_table) return nullptr;
  if (m_hasSort && m_sort.Count() > 0 && m_sort.KeyNumber() >= 0) {
    // An index built at run time is known to the table only.
    m_keyRange = std::make_unique<CDynKeyRange>(m_sort, GetRubric(), m_table->Fields(),
                                                m_table->GetExtraKeyDesc(m_sort.KeyNumber()));
    if (const DKey* key = m_keyRange->Key().GetKey()) return key;
    m_keyRange.reset();
  }
  m_table->SetKeyRange(m_table->CurKey(), nullptr, 0, nullptr, 0);
  return nullptr;
}

bool CBrowseGridMethod::SetSearchKeyRange() {
  const DKey* key = NewKeyRange();
  if (!key) return true;
  AdjustKeyRange();
  const int p = PrefixCount();
  const bool bounded = key->GetNbSegments() > p && SetSegmentFromSearchBox(p, key->GetSegment(p));
  if (!bounded && p == 0) {
    m_keyRange->Min().Clear();
    m_keyRange->Max().Clear();
  }
  m_table->SetKeyRange(*m_keyRange);
  return true;
}

bool CBrowseGridMethod::TraceBrowseTiming(bool start, const char* /*name*/) {
  if (!(m_options & (0x4 | 0x400)) || start == m_timing) return false;
  const DRubricTable* rubric = GetRubric();
  const Chaine file = rubric && !rubric->GetDDFName().IsEmpty() ? rubric->GetDDFName() : Chaine("???");
  const ERegKey key(Chaine("GDataCount\\") + (m_listName.IsEmpty() ? Chaine("???") : m_listName) + "\\" + file);
  if (start) {
    m_timing = true;
    m_b4Construct = GDataTable::ConstructCount;
    m_b4ReadLinks = GDataTable::ReadLinksCount;
    m_b4CalcExt = CArticle::CalcExtensionsCount;
    PerfCounterSeconds(m_timingStart, true);
    m_refreshCount = ERegValue(key, "RefreshCount").Get(0u) + 1;
    ERegValue(key, "RefreshCount").Set(m_refreshCount);
    if (m_refreshCount > 20) key.SubKey(Number(m_refreshCount - 20)).Delete();
    const ERegKey entry = key.SubKey(Number(m_refreshCount));
    int version[3] = {0, 0, 0};
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < parts.size(); ++i) version[i] = parts[i].toInt();
    Chaine text;
    text.Format("%d.%d.%d", version[0], version[1], version[2]);
    ERegValue(entry, "Version").Set(text);
    ERegValue(entry, "Name").Set(GetAppName());
    ERegValue(entry, "B4 - GData Construct").Set(static_cast<uint32_t>(m_b4Construct));
    ERegValue(entry, "B4 - GData ReadLinks").Set(static_cast<uint32_t>(m_b4ReadLinks));
    ERegValue(entry, "B4 - CArticle CalcExt").Set(static_cast<uint32_t>(m_b4CalcExt));
    return true;
  }
  m_timing = false;
  const double seconds = PerfCounterSeconds(m_timingStart, false);
  const ERegKey entry = key.SubKey(Number(m_refreshCount));
  ERegValue(entry, "RefreshCount").Set(m_refreshCount);
  ERegValue(entry, "Delta - GData Construct").Set(static_cast<uint32_t>(GDataTable::ConstructCount - m_b4Construct));
  ERegValue(entry, "Delta - GData ReadLinks").Set(static_cast<uint32_t>(GDataTable::ReadLinksCount - m_b4ReadLinks));
  ERegValue(entry, "Delta - CArticle CalcExt").Set(static_cast<uint32_t>(CArticle::CalcExtensionsCount - m_b4CalcExt));
  const long displayRows = GetData() ? GetData()->rowCount() : 0;
  const long databaseRows = m_table ? m_table->GetNbTotalDatas(false) : 0;
  ERegValue(entry, "NumRows (Display)").Set(static_cast<uint32_t>(std::max(displayRows, 0L)));
  ERegValue(entry, "Filter").Set(static_cast<uint32_t>(m_table && (m_table->IsFilter() || m_table->IsCondition())));
  ERegValue(entry, "NumRows (DataBase)").Set(static_cast<uint32_t>(std::max(databaseRows, 0L)));
  Chaine text;
  text.Format("%4.3fs", seconds);
  ERegValue(entry, "Total time").Set(text);
  // Microseconds per row, a list without rows counted as one.
  text.Format("%4.3f\xB5s", seconds * 1e6 / static_cast<double>(displayRows > 0 ? displayRows : 1));
  ERegValue(entry, "Time / line (Display)").Set(text);
  text.Format("%4.3f\xB5s", seconds * 1e6 / static_cast<double>(databaseRows > 0 ? databaseRows : 1));
  ERegValue(entry, "Time / line (DataBase)").Set(text);
  return true;
}

void CBrowseGridMethod::OnChangeSearch(bool asYouType) {
  if (!m_grid || !m_searchBox) return;
  if (asYouType && m_searchBox->IsSearchButtonShown() &&
      m_searchBox->GetActiveEditor() == static_cast<QWidget*>(m_searchBox->GetTextEditor()))
    return;
  m_pendingPosition.clear();
  const bool timing = TraceBrowseTiming(true, "CBrowseGridMethod::OnChangeSearch");
  ApplySortIndex();
  if (timing) TraceBrowseTiming(false, "CBrowseGridMethod::OnChangeSearch");
}

bool CBrowseGridMethod::WaitsForIndex() const {
  const uint32_t tableId = GetRubric() ? GetRubric()->GetAccelerator() : 0;
  return m_hasSort && m_builder && m_builder->IsBuilding() && !(m_sort.KeyNumber() >= 0 && IndexExistsInFile(m_sort)) &&
         !IsSecondaryFileTable(tableId);
}

void CBrowseGridMethod::Requery(bool reread) {
  // The rows come with the index being built, none in another order before.
  if (!m_active || !m_table || WaitsForIndex()) return;
  CGridData* data = GetData();
  if (!data) return;
  if (m_keyRange) {
    // A new range: the rows are read again from its first record, which
    // the row source locates with links off, and replace the former ones
    // at once (a list without columns has nothing to read: emptied here).
    if (data->GetColumnCount() == 0) ClearRows();
    reread = true;
  }
  UpdateSortColumn();
  data->Refresh(-1, reread);
}

// --- filters ---------------------------------------------------------------------

void CBrowseGridMethod::CreateFilterStorage() {
  m_filterTable = std::make_unique<EFilters>();
  m_filterStorage = std::make_unique<CFilterTableStorage>(m_filterTable.get());
  if (m_filterCombo) FillFilterCombo(false);
  if (CGridData* data = GetData()) data->ReloadConditions(m_filterStorage.get());
}

void CBrowseGridMethod::FillFilterCombo(bool apply) {
  if (!m_filterCombo) return;
  {
    const QSignalBlocker quiet(m_filterCombo);
    m_filterCombo->clear();
    m_filterCombo->addItem(ToQString(Text(IDS_AUCUN)), 0);
    if (m_filterStorage && GetRubric())
      for (const auto& [id, name] : m_filterStorage->ListFilters(GetRubric()->GetDDFName()))
        m_filterCombo->addItem(ToQString(name), id);
    m_filterCombo->setCurrentIndex(0);
  }
  if (apply) OnSelchangeFiltre();
}

void CBrowseGridMethod::OnSelchangeFiltre() {
  if (!m_filterCombo || m_filterCombo->currentIndex() < 0 || !m_table) return;
  const bool timing = TraceBrowseTiming(true, "CBrowseGridMethod::OnSelchangeFiltre");
  const int id = m_filterCombo->currentData().toInt();
  m_table->SetCondition(nullptr);
  m_condition.reset();
  // A filter that cannot be loaded (another table's, a field the table does
  // not have) gives no condition: every row.
  if (id != 0 && id != -1 && m_filterStorage && GetRubric())
    m_condition = m_filterStorage->LoadFilter(GetRubric()->GetDDFName(), id, *GetRubric());
  m_table->SetCondition(m_condition.get());
  Requery(true);
  if (timing) TraceBrowseTiming(false, "CBrowseGridMethod::OnSelchangeFiltre");
}

void CBrowseGridMethod::ManageFilters() {
  if (!m_filterStorage || !GetRubric() || !m_grid) return;
  GFilterListDlg dialog(m_grid, GetRubric(), m_filterStorage.get(), m_parent);
  Chaine title;
  title.Format(Text(IDS_FILTER_TITLE).GetString(), GetRubric()->GetHeader().GetString());
  dialog.setWindowTitle(ToQString(title));
  dialog.exec();
  FillFilterCombo(true);
  if (CGridData* data = GetData()) data->ReloadConditions(nullptr);
}

void CBrowseGridMethod::ShowDisplayProperties(CGridLayout* layout, QWidget* owner) {
  if (!m_grid || !layout) return;
  layout->SaveColumns(m_grid);
  CGridProperty sheet(layout, m_grid, true, owner ? owner : m_parent);
  sheet.exec();
}

// --- the context menu -----------------------------------------------------------

std::unique_ptr<QMenu> CBrowseGridMethod::BuildContextMenu() {
  if (!m_grid) return nullptr;
  std::unique_ptr<QMenu> menu = m_grid->LoadMenu(kMenuSelection);
  CGridData* data = GetData();
  const int rows = data ? data->rowCount() : 0;
  m_grid->GetSelectedRows();
  const size_t selected = m_grid->m_SelectedPositions.size();
  for (QAction* action : menu->actions()) {
    const int id = action->data().toInt();
    if (id == cmdDelete || id == cmdDuplicate) action->setEnabled(rows > 0);
    if (id == cmdModify) action->setEnabled(rows > 0 && selected <= 1);
  }
  RemoveUnusedMenuItems(menu.get(), kMenuSelection);
  if (m_contextMenuId) {
    MergeContextMenu(menu.get(), m_contextMenuId, 4, true);
    UpdateContextMenu(menu.get());
  }
  return menu;
}

void CBrowseGridMethod::RemoveUnusedMenuItems(QMenu* menu, int id) {
  if (!menu || id != kMenuSelection) return;
  std::vector<int> remove;
  if (!m_filtersEnabled) remove.push_back(cmdNewFilter);
  if (!m_hasRecordView) {
    remove.insert(remove.end(), {cmdNew, cmdModify, cmdDuplicate, cmdPrint});
    if (m_contextMenuId != kMenuKeepsDelete) remove.push_back(cmdDelete);
  }
  bool removed = false;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && std::find(remove.begin(), remove.end(), action->data().toInt()) != remove.end()) {
      menu->removeAction(action);
      delete action;
      removed = true;
    }
  if (!removed) return;
  for (int turn = 0; turn < (m_contextMenuId ? 1 : 2); ++turn) {
    const QList<QAction*> left = menu->actions();
    if (!left.isEmpty() && left.front()->isSeparator()) {
      menu->removeAction(left.front());
      delete left.front();
    }
  }
}

void CBrowseGridMethod::OnContextMenu(const QPoint& point) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  if (!menu || menu->isEmpty()) return;
  menu->exec(m_grid->viewport()->mapToGlobal(point));
}
