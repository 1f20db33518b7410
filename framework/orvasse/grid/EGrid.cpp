#include "framework/orvasse/grid/EGrid.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "base/ELoc.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EMemoryData.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EMaskEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"

// Where the rows come from and where a written row goes.
class EGrid::Source {
 public:
  virtual ~Source() = default;
  virtual int RecordSize() const = 0;
  // Every line in order, with its record.
  virtual void Walk(std::vector<long>& lines, Records& records) = 0;
  // The record of `line` into `out`; false when it is gone.
  virtual bool Read(long line, std::vector<uint8_t>& out) = 0;
  // `record` (the grid's buffer) as a new line / over `line`.
  virtual long Insert(const std::vector<uint8_t>& record) = 0;
  virtual bool Update(long line, const std::vector<uint8_t>& record) = 0;
  virtual bool Delete(long line) = 0;
  virtual bool CanInsert() const = 0;
  // A new record: the variables' defaults, or zeros.
  virtual void InitRecord(std::vector<uint8_t>& record) = 0;
  virtual bool Begin() { return true; }
  virtual bool Commit() { return true; }
  virtual void Abort() {}
  // Walk leaves the computed fields out (set by the grid before it) and
  // Complete computes those of a record so read.
  virtual bool WalkStored(bool) { return false; }
  virtual void Complete(uint8_t*, size_t) {}
  // Walk keeps the lines alone (after WalkStored), ReadStored giving a
  // line's stored record later; false where the source cannot.
  virtual bool WalkPlaces(bool) { return false; }
  virtual bool ReadStored(long, uint8_t*, size_t) { return false; }
  // After WalkPlaces: the number of lines and the last `keep` of them in
  // order, in one visit; false where the source cannot.
  virtual bool CountFromEnd(int, long&, std::vector<long>&) { return false; }
  // The lines before `line` (-1: the last ones), up to `count`, nearest
  // first; false when `line` is no longer there.
  virtual bool PlacesBefore(long, int, std::vector<long>&) { return false; }
  // After WalkPlaces: every line before the first of `known` that is still
  // there, farthest first, in one visit; false where the source cannot.
  virtual bool PlacesBeforeAll(const std::unordered_set<long>&, std::vector<long>&) { return false; }
};

// A table whose buffer is the grid's buffer.
class EGrid::TableSource : public EGrid::Source {
 public:
  explicit TableSource(EDataTable* table) : m_table(table) {}
  int RecordSize() const override { return m_table->GetRubric() ? m_table->GetRubric()->GetRecordSize() : 0; }
  void Walk(std::vector<long>& lines, Records& records) override {
    const auto* begin = static_cast<const uint8_t*>(m_table->GetBuffer());
    const size_t size = std::min(records.Size(), static_cast<size_t>(m_table->GetSizeBuffer()));
    // A walk of the positions leaves the computed fields out of its reads.
    const bool before = m_table->IsPositionsOnly();
    if (m_stored) m_table->SetPositionsOnly(true);
    if (m_places) {
      // The filter tests each record where the engine read it.
      const EDataTable::PositionsWalk walk(*m_table, std::numeric_limits<int>::max());
      for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) lines.push_back(position);
    } else {
      for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) {
        lines.push_back(position);
        uint8_t* record = records.Put(position);
        std::memcpy(record, begin, size);
        std::fill(record + size, record + records.Size(), 0);
      }
    }
    m_table->SetPositionsOnly(before);
  }
  bool WalkStored(bool on) override {
    m_stored = on && m_table->ExtensionsSkippable() && !m_table->IsCondition();
    m_places = false;
    return m_stored;
  }
  bool WalkPlaces(bool on) override {
    m_places = on && m_stored && m_table->WalkReadsStoredOnly();
    return m_places;
  }
  bool CountFromEnd(int keep, long& count, std::vector<long>& last) override {
    if (!m_places || !m_table->GetOrder()) return false;
    // The last `keep` by (key, position), kept in a heap whose top is the
    // lowest of them.
    struct Place {
      std::string key;
      long line;
      bool operator<(const Place& other) const {  // greater first in the heap
        return key != other.key ? key > other.key : line > other.line;
      }
    };
    std::vector<Place> heap;
    heap.reserve(static_cast<size_t>(keep) + 1);
    count = 0;
    const bool ok = m_table->VisitStored([&](long line, const uint8_t* record, const void* key, int keySize) {
      if (!m_table->PassesFilterAt(record)) return true;
      ++count;
      const std::string_view k(static_cast<const char*>(key), static_cast<size_t>(std::max(keySize, 0)));
      if (static_cast<int>(heap.size()) == keep) {
        const Place& low = heap.front();
        if (k < low.key || (k == low.key && line < low.line)) return true;
        std::pop_heap(heap.begin(), heap.end());
        heap.pop_back();
      }
      heap.push_back(Place{std::string(k), line});
      std::push_heap(heap.begin(), heap.end());
      return true;
    });
    if (!ok) return false;
    std::sort_heap(heap.begin(), heap.end());
    // sort_heap leaves them by the heap's order reversed: lowest last.
    last.clear();
    for (auto it = heap.rbegin(); it != heap.rend(); ++it) last.push_back(it->line);
    return true;
  }
  bool PlacesBeforeAll(const std::unordered_set<long>& known, std::vector<long>& out) override {
    out.clear();
    if (!m_places || !m_table->GetOrder()) return false;
    // Ordered by (key, position), as the walks of the key are.
    struct Place {
      std::string key;
      long line;
      bool operator<(const Place& other) const { return key != other.key ? key < other.key : line < other.line; }
    };
    std::vector<Place> places;
    Place first;
    bool found = false;
    const bool ok = m_table->VisitStored([&](long line, const uint8_t* record, const void* key, int keySize) {
      if (!m_table->PassesFilterAt(record)) return true;
      Place place{std::string(static_cast<const char*>(key), static_cast<size_t>(std::max(keySize, 0))), line};
      if (known.count(line)) {
        if (!found || place < first) first = std::move(place);
        found = true;
      } else {
        places.push_back(std::move(place));
      }
      return true;
    });
    if (!ok) return false;
    if (!found) return true;
    places.erase(std::remove_if(places.begin(), places.end(), [&first](const Place& p) { return !(p < first); }),
                 places.end());
    std::sort(places.begin(), places.end());
    out.reserve(places.size());
    for (const Place& p : places) out.push_back(p.line);
    return true;
  }
  bool PlacesBefore(long line, int count, std::vector<long>& out) override {
    out.clear();
    m_table->SaveBuffer();
    bool found = true;
    {
      // From the end, the `count` records read; else the one at `line` too.
      const EDataTable::PositionsWalk walk(*m_table, line < 0 ? count : count + 1);
      long position = -1;
      if (line < 0) {
        position = m_table->GetLast();
      } else if (m_table->RePos(line, false) >= 0) {
        position = m_table->GetPrevious();
      } else {
        found = false;
      }
      for (; found && position >= 0 && static_cast<int>(out.size()) < count; position = m_table->GetPrevious()) {
        out.push_back(position);
        if (static_cast<int>(out.size()) == count) break;
      }
    }
    m_table->RestoreBuffer();
    return found;
  }
  bool ReadStored(long line, uint8_t* record, size_t size) override {
    const size_t n = static_cast<size_t>(std::max(m_table->GetSizeBuffer(), 0));
    m_read.resize(n);
    if (!m_table->ReadStoredAt(line, m_read.data())) return false;
    std::memcpy(record, m_read.data(), std::min(size, n));
    std::fill(record + std::min(size, n), record + size, 0);
    return true;
  }
  void Complete(uint8_t* record, size_t size) override {
    // As a read computes them: over the record as it was read.
    m_table->SaveBuffer();
    auto* buffer = static_cast<uint8_t*>(m_table->GetBuffer());
    const size_t n = std::min(size, static_cast<size_t>(m_table->GetSizeBuffer()));
    std::memcpy(buffer, record, n);
    m_table->CalcExtensions();
    std::memcpy(record, buffer, n);
    m_table->RestoreBuffer();
  }
  bool Read(long line, std::vector<uint8_t>& out) override {
    m_table->SaveBuffer();
    const bool found = m_table->RePos(line) >= 0;
    const auto* begin = static_cast<const uint8_t*>(m_table->GetBuffer());
    if (found) out.assign(begin, begin + m_table->GetSizeBuffer());
    m_table->RestoreBuffer();
    return found;
  }
  long Insert(const std::vector<uint8_t>&) override { return m_table->Insert(); }
  bool Update(long line, const std::vector<uint8_t>&) override { return m_table->Update(line) >= 0; }
  bool Delete(long line) override { return m_table->DeleteOne(line); }
  bool CanInsert() const override { return true; }
  void InitRecord(std::vector<uint8_t>&) override { m_table->InitBuffer(); }
  bool Begin() override { return m_table->StartTransaction(); }
  bool Commit() override { return m_table->CloseTransaction(); }
  void Abort() override { m_table->AbortTransaction(); }

 private:
  EDataTable* m_table;
  bool m_stored = false, m_places = false;
  std::vector<uint8_t> m_read;
};

// Records of memory, one after the other; a line is a record's number.
class EGrid::ArraySource : public EGrid::Source {
 public:
  ArraySource(void* rows, int size, int count) : m_rows(static_cast<uint8_t*>(rows)), m_size(size), m_count(count) {}
  int RecordSize() const override { return m_size; }
  void Walk(std::vector<long>& lines, Records& records) override {
    const size_t size = std::min(records.Size(), static_cast<size_t>(m_size));
    for (long i = 0; i < m_count; ++i) {
      lines.push_back(i);
      uint8_t* record = records.Put(i);
      std::memcpy(record, m_rows + i * m_size, size);
      std::fill(record + size, record + records.Size(), 0);
    }
  }
  bool Read(long line, std::vector<uint8_t>& out) override {
    if (line < 0 || line >= m_count) return false;
    out.assign(m_rows + line * m_size, m_rows + (line + 1) * m_size);
    return true;
  }
  long Insert(const std::vector<uint8_t>&) override { return -1; }
  bool Update(long line, const std::vector<uint8_t>& record) override {
    if (line < 0 || line >= m_count) return false;
    std::memcpy(m_rows + line * m_size, record.data(), static_cast<size_t>(m_size));
    return true;
  }
  bool Delete(long) override { return false; }
  bool CanInsert() const override { return false; }
  void InitRecord(std::vector<uint8_t>& record) override { std::fill(record.begin(), record.end(), 0); }

 private:
  uint8_t* m_rows;
  int m_size;
  int m_count;
};

// Records of memory with a rubric of their own; a line is a record's
// number, a written row goes back through WriteRecord.
class EGrid::MemorySource : public EGrid::Source {
 public:
  explicit MemorySource(EMemoryData* data) : m_data(data) {}
  int RecordSize() const override { return m_data->GetRecordSize(); }
  void Walk(std::vector<long>& lines, Records& records) override {
    const size_t size = std::min(records.Size(), static_cast<size_t>(RecordSize()));
    for (long i = 0; i < m_data->GetCount(); ++i) {
      lines.push_back(i);
      uint8_t* record = records.Put(i);
      std::memcpy(record, m_data->GetRecord(i), size);
      std::fill(record + size, record + records.Size(), 0);
    }
  }
  bool Read(long line, std::vector<uint8_t>& out) override {
    const uint8_t* record = m_data->GetRecord(line);
    if (!record) return false;
    out.assign(record, record + RecordSize());
    return true;
  }
  long Insert(const std::vector<uint8_t>&) override { return -1; }
  bool Update(long line, const std::vector<uint8_t>& record) override { return m_data->WriteRecord(line, record.data()); }
  bool Delete(long) override { return false; }
  bool CanInsert() const override { return false; }
  void InitRecord(std::vector<uint8_t>& record) override { std::fill(record.begin(), record.end(), 0); }

 private:
  EMemoryData* m_data;
};

void EGrid::Records::Clear(size_t size) {
  m_size = size;
  m_perBlock = std::max<size_t>(kBlockBytes / std::max<size_t>(size, 1), 1);
  m_slots.assign(kFirstSlots, Slot{});
  m_taken = 0;
  m_blocks.clear();
  m_free.clear();
  m_used = m_perBlock;
}

size_t EGrid::Records::Home(long line) const {
  // The positions of a table come near one another: their bits mixed.
  uint64_t h = static_cast<uint64_t>(line) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29)) & (m_slots.size() - 1);
}

// The slot of `line`, or with `free` the first free one on its way when
// it has none; null without either.
EGrid::Records::Slot* EGrid::Records::SlotOf(long line, bool free) const {
  if (m_slots.empty()) return nullptr;
  Slot* first = nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t i = Home(line);; i = (i + 1) & mask) {
    Slot& slot = const_cast<Slot&>(m_slots[i]);
    if (slot.state == Slot::used && slot.line == line) return &slot;
    if (slot.state == Slot::erased && !first) first = &slot;
    if (slot.state == Slot::empty) return free ? (first ? first : &slot) : nullptr;
  }
}

void EGrid::Records::Grow() {
  std::vector<Slot> old;
  old.swap(m_slots);
  size_t used = 0;
  for (const Slot& slot : old) used += slot.state == Slot::used;
  size_t size = kFirstSlots;
  while (size < 2 * (used + 1)) size *= 2;
  m_slots.assign(size, Slot{});
  m_taken = used;
  for (const Slot& slot : old)
    if (slot.state == Slot::used) *SlotOf(slot.line, true) = slot;
}

uint8_t* EGrid::Records::Find(long line) const {
  const Slot* slot = SlotOf(line, false);
  return slot ? slot->record : nullptr;
}

uint8_t* EGrid::Records::Put(long line) {
  // At most three quarters of the slots taken, erased ones included.
  if (m_slots.empty() || 4 * (m_taken + 1) > 3 * m_slots.size()) Grow();
  Slot* slot = SlotOf(line, true);
  if (slot->state == Slot::used) return slot->record;
  if (slot->state == Slot::empty) ++m_taken;
  slot->state = Slot::used;
  slot->line = line;
  if (!m_free.empty()) {
    slot->record = m_free.back();
    m_free.pop_back();
  } else {
    if (m_used == m_perBlock) {
      // Not zeroed: every record put is written whole.
      m_blocks.emplace_back(new uint8_t[m_perBlock * std::max<size_t>(m_size, 1)]);
      m_used = 0;
    }
    slot->record = m_blocks.back().get() + m_used++ * m_size;
  }
  return slot->record;
}

void EGrid::Records::Put(long line, const std::vector<uint8_t>& record) {
  uint8_t* place = Put(line);
  const size_t n = std::min(m_size, record.size());
  std::memcpy(place, record.data(), n);
  std::fill(place + n, place + m_size, 0);
}

void EGrid::Records::Erase(long line) {
  Slot* slot = SlotOf(line, false);
  if (!slot) return;
  m_free.push_back(slot->record);
  slot->state = Slot::erased;  // still taken: the lines after it go on past it
  slot->record = nullptr;
}

// The rows and columns as the view sees them; everything asks the grid.
class EGrid::Model : public QAbstractTableModel {
 public:
  explicit Model(EGrid* grid) : m_grid(grid) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_grid->GetNbRows(); }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : m_grid->m_colsShown >= 0 ? m_grid->m_colsShown : m_grid->GetNbCols();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int row = index.row(), col = index.column();
    switch (role) {
      case Qt::DisplayRole:
        return m_grid->IsCheckCol(col) ? QVariant() : QVariant(ToQString(m_grid->GetCellText(row, col)));
      case Qt::CheckStateRole:
        return m_grid->IsCheckCol(col) ? QVariant(m_grid->IsCellChecked(row, col) ? Qt::Checked : Qt::Unchecked)
                                       : QVariant();
      case Qt::TextAlignmentRole: return QVariant(m_grid->GetCellAlignment(col));
      case Qt::BackgroundRole:
      case Qt::ForegroundRole:
      case Qt::FontRole: {
        const EStyle* style = m_grid->GetCellStyle(row, col);
        if (!style) return QVariant();
        if (role == Qt::BackgroundRole) return style->HasBackColor() ? QVariant(style->GetBackColor()) : QVariant();
        if (role == Qt::ForegroundRole) return style->HasTextColor() ? QVariant(style->GetTextColor()) : QVariant();
        return style->HasFont() ? QVariant(*style->GetFont()) : QVariant();
      }
      default: return QVariant();
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The row titles are as wide as the grid sets them, and as high as the
    // rows: the header's size hint, which asks the titles of a hundred rows
    // at each end after every change of the rows, reads none of them.
    if (role == Qt::SizeHintRole && orientation == Qt::Vertical && m_grid->m_window)
      return QSize(m_grid->m_selectorLength, m_grid->m_window->verticalHeader()->defaultSectionSize());
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return ToQString(m_grid->GetColTitle(section));
    return ToQString(m_grid->GetRowTitle(section));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_grid->IsModeEdit()) flags |= m_grid->IsCheckCol(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
  }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, std::max(0, columnCount({}) - 1))); }
  void HeaderChanged() { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount({}) - 1)); }
  void BeginInsert(int row) { beginInsertRows({}, row, row); }
  void BeginInsertRange(int first, int last) { beginInsertRows({}, first, last); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(int row) { beginRemoveRows({}, row, row); }
  void BeginRemoveRange(int first, int last) { beginRemoveRows({}, first, last); }
  void EndRemove() { endRemoveRows(); }
  void BeginInsertColumn(int col, int last = -1) { beginInsertColumns({}, col, last < 0 ? col : last); }
  void EndInsertColumn() { endInsertColumns(); }
  void BeginRemoveColumn(int col) { beginRemoveColumns({}, col, col); }
  void EndRemoveColumn() { endRemoveColumns(); }

 private:
  EGrid* m_grid;
};

namespace {

int KindOfType(int16_t type, int decimals) {
  switch (type) {
    case 0: case 7: case 21: case 25: return EGrid::kindText;
    case 4: return EGrid::kindDate;
    case 6: case 19: return EGrid::kindCheck;
    case 29: return EGrid::kindAmount;
    case 12: case 20: return decimals > 0 ? EGrid::kindAmount : EGrid::kindNumber;
    default: return EGrid::kindNumber;
  }
}

bool IsNonZero(const void* record, const EFieldDesc& field) {
  const auto* p = static_cast<const uint8_t*>(record) + field.offset;
  return std::any_of(p, p + field.width, [](uint8_t b) { return b != 0; });
}

// Digits, one sign in front and, for a field with decimals, the decimal
// separator the field's text is written with (a point or a comma is taken
// for it, so that the cell shows what it will show once left) and at most
// that many decimals; any number of them for `decimals` -1.
class NumberValidator : public QValidator {
 public:
  NumberValidator(int decimals, QObject* parent) : QValidator(parent) {
    const QString half = ToQString(NumberFieldText(0.5, 1));
    m_separator = half.size() == 3 ? half.at(1) : QLatin1Char('.');
    m_pattern.setPattern(decimals > 0    ? QStringLiteral("^[-+]?\\d*([.,]\\d{0,%1})?$").arg(decimals)
                         : decimals < 0 ? QStringLiteral("^[-+]?\\d*([.,]\\d*)?$")
                                        : QStringLiteral("^[-+]?\\d*$"));
  }
  State validate(QString& input, int&) const override {
    input.replace(QLatin1Char(','), m_separator).replace(QLatin1Char('.'), m_separator);
    return m_pattern.match(input).hasMatch() ? Acceptable : Invalid;
  }

 private:
  QRegularExpression m_pattern;
  QChar m_separator;
};

}  // namespace

EGrid::EGrid() = default;

EGrid::~EGrid() {
  if (m_window) {
    if (m_editor) m_window->CloseCellEditor(m_editor);
    m_window->setModel(nullptr);
    m_window->SetGrid(nullptr);
  }
  if (m_table && m_table->GetBuffer() == m_buffer.data()) m_table->DetachBuffer();
  if (m_msg && m_msg->GetGrid() == this) m_msg->SetGrid(nullptr);
}

bool EGrid::Init(EGridWnd* window, EGridMsg* msg, EDataTable* table, unsigned options) {
  if (!table || !table->GetRubric()) return false;
  auto source = std::make_unique<TableSource>(table);
  if (source->RecordSize() <= 0) return false;
  if (m_table && m_table->GetBuffer() == m_buffer.data()) m_table->DetachBuffer();
  m_table = table;
  m_buffer.assign(static_cast<size_t>(source->RecordSize()), 0);
  table->AttachBuffer(m_buffer.data(), GetSizeBuffer());
  return Bind(window, msg, std::move(source), options);
}

bool EGrid::Init(EGridWnd* window, EGridMsg* msg, void* rows, int recordSize, int count, unsigned options) {
  if (recordSize <= 0 || count < 0 || (!rows && count > 0)) return false;
  if (m_table && m_table->GetBuffer() == m_buffer.data()) m_table->DetachBuffer();
  m_table = nullptr;
  m_buffer.assign(static_cast<size_t>(recordSize), 0);
  return Bind(window, msg, std::make_unique<ArraySource>(rows, recordSize, count), options);
}

bool EGrid::Init(EGridWnd* window, EGridMsg* msg, EMemoryData* data, unsigned options) {
  if (!data || data->GetRecordSize() <= 0) return false;
  if (m_table && m_table->GetBuffer() == m_buffer.data()) m_table->DetachBuffer();
  m_table = nullptr;
  m_buffer.assign(static_cast<size_t>(data->GetRecordSize()), 0);
  return Bind(window, msg, std::make_unique<MemorySource>(data), options);
}

bool EGrid::Bind(EGridWnd* window, EGridMsg* msg, std::unique_ptr<Source> source, unsigned options) {
  DropEdition();
  m_source = std::move(source);
  m_options = options;
  m_msg = msg;
  if (m_msg) m_msg->SetGrid(this);
  m_old.assign(m_buffer.size(), 0);
  m_lines.clear();
  m_records.Clear(m_buffer.size());
  m_computed.clear();
  m_walkedStored = m_walkedPlaces = false;
  m_unread = 0;
  m_earlierPending = m_earlierRead = false;
  m_earlierLines.clear();
  m_focusRow = -1;
  if (!m_model) m_model = std::make_unique<Model>(this);
  AttachWnd(window);
  return true;
}

void EGrid::AttachWnd(EGridWnd* window) {
  if (m_window == window) return;
  if (m_window) {
    if (m_editor) m_window->CloseCellEditor(m_editor);
    m_window->setModel(nullptr);
    m_window->SetGrid(nullptr);
  }
  m_window = window;
  if (!m_window) return;
  m_window->SetGrid(this);
  m_window->setModel(m_model.get());
  ApplyLook();
}

// --- columns -----------------------------------------------------------

bool EGrid::AddCol(uint32_t variable, const Chaine& title, int width, uint32_t flags, int kind) {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  const DVariable* var = rubric ? rubric->FindVariable(variable) : nullptr;
  if (!var || var->IsBlob() || var->IsDicoCalc() || var->GetOffset() < 0) return false;
  const DLink* link = nullptr;
  for (int i = 0; i < rubric->GetChildCount(); ++i) {
    const auto* child = dynamic_cast<const DLink*>(rubric->GetChild(i));
    if (child && child->GetVariable() == var) link = child;
  }
  const EFieldDesc field = FieldDesc(*var);
  if (kind == kindAuto) kind = link ? kindCombo : KindOfType(field.type, field.decimals);
  if (!AddCol(variable, title.IsEmpty() ? var->GetCaption() : title, field, width, flags, kind)) return false;
  m_cols.back().link = link;
  if (var->HasMinMax()) {
    m_cols.back().bounded = true;
    m_cols.back().min = var->GetMin();
    m_cols.back().max = var->GetMax();
  }
  return true;
}

// The record a linked column shows for a row: the linked table read on
// its key with the row's linked field, the shown field's text.
class EGrid::LinkedRead {
 public:
  LinkedRead(const DLink& link, const DVariable& shown)
      : m_link(link.GetAccelerator()),
        m_source{link.GetVariable()->GetType(), link.GetVariable()->GetOffset(), link.GetVariable()->GetSize(), 0},
        m_shown(FieldDesc(shown)),
        m_key(link.GetLinkedKeyNumber()),
        m_table(static_cast<int>(link.GetLinkedTableId()), nullptr) {
    // The key may be shorter than the field (a code of either of two tables).
    if (const DKey* key = link.GetLinkedKey(); key && key->GetLength() > 0)
      m_length = std::min(m_source.width, key->GetLength());
  }
  uint32_t GetLink() const { return m_link; }
  Chaine Text(const void* record) {
    const auto* value = static_cast<const char*>(record) + m_source.offset;
    if (m_table.IsError() || !value[0]) return Chaine();
    std::vector<char> key(value, value + m_length);
    key.back() = 0;
    if (m_table.GetEqual(m_key, key.data(), m_length) < 0) return Chaine();
    return ReadFieldText(m_shown, m_table.GetBuffer());
  }

 private:
  uint32_t m_link;
  EFieldDesc m_source, m_shown;
  int m_key;
  int m_length = m_source.width;
  EDataTable m_table;
};

bool EGrid::AddLinkedCol(uint32_t variable, uint32_t link, const Chaine& title, int width, uint32_t flags) {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  const DLink* through = nullptr;
  for (int i = 0; rubric && i < rubric->GetChildCount(); ++i) {
    const auto* child = dynamic_cast<const DLink*>(rubric->GetChild(i));
    if (child && child->GetAccelerator() == link) through = child;
  }
  const DRubricTable* linked = through && through->GetVariable() ? through->GetLinkedRubric() : nullptr;
  const DVariable* shown = linked ? linked->FindVariable(variable) : nullptr;
  if (!shown || shown->IsBlob() || shown->IsDicoCalc() || shown->GetOffset() < 0) return false;
  // The column's own field is the row's linked field: always in the row.
  const DVariable* source = through->GetVariable();
  const EFieldDesc field{source->GetType(), source->GetOffset(), source->GetSize(), 0};
  if (!AddCol(variable, title.IsEmpty() ? shown->GetCaption() : title, field, width, flags, kindText)) return false;
  m_cols.back().linked = std::make_shared<LinkedRead>(*through, *shown);
  return true;
}

uint32_t EGrid::FindLink(uint32_t variable, uint32_t table) const {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  for (int i = 0; rubric && i < rubric->GetChildCount(); ++i) {
    const auto* child = dynamic_cast<const DLink*>(rubric->GetChild(i));
    if (child && child->GetVariable() && child->GetVariable()->GetAccelerator() == variable &&
        child->GetLinkedTableId() == table)
      return child->GetAccelerator();
  }
  return 0;
}

uint32_t EGrid::GetColLink(uint32_t column) const {
  const int col = PlaceOf(column);
  return col >= 0 && m_cols[col].linked ? m_cols[col].linked->GetLink() : 0;
}

bool EGrid::AddCol(uint32_t id, const Chaine& title, const EFieldDesc& field, int width, uint32_t flags, int kind) {
  if (id == 0 || PlaceOf(id) >= 0 || field.width <= 0 || field.offset < 0 ||
      field.offset + field.width > GetSizeBuffer())
    return false;
  if (m_msg && !m_msg->BeforeInsertCol(id)) return false;
  if (kind == kindAuto) kind = KindOfType(field.type, field.decimals);
  const int col = GetNbCols();
  const bool ensemble = m_colsShown >= 0;
  if (!ensemble) m_model->BeginInsertColumn(col);
  m_cols.push_back(Column{id, title, field, width, flags, kind, nullptr, nullptr});
  m_cols.back().stored = std::find(m_storedCols.begin(), m_storedCols.end(), id) != m_storedCols.end();
  if (m_focusCol < 0) m_focusCol = 0;
  if (ensemble) return true;
  m_model->EndInsertColumn();
  SizeNewCol(col);
  return true;
}

void EGrid::SizeNewCol(int col) {
  if (!m_window) return;
  const int asked = m_msg ? m_msg->GetSizeCol(m_cols[col].id) : -1;
  const int width = m_cols[col].width;
  if (asked > 0 || width > 0) m_window->horizontalHeader()->resizeSection(col, asked > 0 ? asked : width);
}

void EGrid::BeginAddCols() {
  if (m_colsShown < 0) m_colsShown = GetNbCols();
}

void EGrid::EndAddCols() {
  if (m_colsShown < 0) return;
  const int first = m_colsShown;
  if (first < GetNbCols()) {
    m_model->BeginInsertColumn(first, GetNbCols() - 1);
    m_colsShown = -1;
    m_model->EndInsertColumn();
  }
  m_colsShown = -1;
  for (int col = first; col < GetNbCols(); ++col) SizeNewCol(col);
}

void EGrid::WidenToHeadings(int from) {
  if (!m_window) return;
  QHeaderView* header = m_window->horizontalHeader();
  for (int col = std::max(0, from); col < GetNbCols(); ++col)
    if (const int heading = header->sectionSizeHint(col); header->sectionSize(col) < heading)
      header->resizeSection(col, heading);
}

void EGrid::WidenRowTitles() {
  if (!m_window) return;
  QHeaderView* rows = m_window->verticalHeader();
  const QFontMetrics metrics(rows->font());
  int widest = 0;
  for (int row = 0; row < GetNbRows(); ++row)
    widest = std::max(widest, metrics.horizontalAdvance(ToQString(GetRowTitle(row))));
  // The section's margins and frame on both sides.
  const int needed = widest > 0 ? widest + 2 * metrics.averageCharWidth() + 8 : 0;
  if (needed > m_selectorLength) SetLengthTitle(titleSelector, needed);
}

bool EGrid::RemoveCol(uint32_t column) {
  const auto it = std::find_if(m_cols.begin(), m_cols.end(), [column](const Column& c) { return c.id == column; });
  if (it == m_cols.end() || (m_msg && !m_msg->BeforeDeleteCol(column))) return false;
  const int col = static_cast<int>(it - m_cols.begin());
  if (m_editor && m_editorCol == col) CloseEditor();
  m_model->BeginRemoveColumn(col);
  m_cols.erase(it);
  m_model->EndRemoveColumn();
  if (m_editorCol > col) --m_editorCol;
  if (m_focusCol >= GetNbCols()) m_focusCol = GetNbCols() - 1;
  if (m_msg) m_msg->AfterDeleteCol(column);
  return true;
}

bool EGrid::RemoveAllCols() {
  if (m_msg && !m_msg->BeforeDeleteAllCols()) return false;
  CloseEditor();
  m_model->BeginReset();
  m_cols.clear();
  m_model->EndReset();
  m_focusCol = -1;
  if (m_msg) m_msg->DeleteAllCols();
  SyncView();
  return true;
}

int EGrid::ColAt(int place) const {
  if (place < 0 || place >= GetNbCols()) return -1;
  return m_window ? m_window->horizontalHeader()->logicalIndex(place) : place;
}

int EGrid::PlaceOf(uint32_t column) const {
  for (int col = 0; col < GetNbCols(); ++col)
    if (m_cols[col].id == column) return col;
  return -1;
}

uint32_t EGrid::GetColId(int place) const {
  const int col = ColAt(place);
  return col >= 0 ? m_cols[col].id : 0;
}

bool EGrid::GetColumnInfo(int place, uint32_t& field, int& width, uint32_t& flags) const {
  const int col = ColAt(place);
  if (col < 0) return false;
  field = m_cols[col].id;
  width = m_window ? m_window->horizontalHeader()->sectionSize(col) : m_cols[col].width;
  flags = m_cols[col].flags;
  return true;
}

const EFieldDesc* EGrid::GetColField(uint32_t column) const {
  const int col = PlaceOf(column);
  return col >= 0 ? &m_cols[col].field : nullptr;
}

int EGrid::GetColKind(uint32_t column) const {
  const int col = PlaceOf(column);
  return col >= 0 ? m_cols[col].kind : kindAuto;
}

bool EGrid::IsCheckCol(int col) const { return col >= 0 && col < GetNbCols() && m_cols[col].kind == kindCheck; }

Chaine EGrid::GetColTitle(int col) {
  if (col < 0 || col >= GetNbCols()) return Chaine();
  const Chaine asked = m_msg ? m_msg->GetTitleCol(m_cols[col].id) : Chaine();
  return asked.IsEmpty() ? m_cols[col].title : asked;
}

Qt::Alignment EGrid::GetCellAlignment(int col) const {
  const int kind = col >= 0 && col < GetNbCols() ? m_cols[col].kind : kindText;
  const Qt::Alignment horizontal =
      kind == kindNumber || kind == kindAmount ? Qt::AlignRight : kind == kindCheck ? Qt::AlignHCenter : Qt::AlignLeft;
  return horizontal | Qt::AlignVCenter;
}

// --- rows --------------------------------------------------------------

long EGrid::GetLine(int row) const {
  if (row < 0 || row >= GetNbRows()) return lineInserted;
  if (row < m_unread) const_cast<EGrid*>(this)->ReadPlacesFrom(row);
  return row < GetNbRows() ? m_lines[row] : lineInserted;
}

void EGrid::ReadPlacesFrom(int row) {
  if (row >= m_unread || !m_source) return;
  // A few screens more than asked, so that a scroll reads in steps.
  constexpr int kStep = 256;
  const int first = std::max(row - kStep, 0);
  std::vector<long> before;
  bool known = false;
  // From the first row read, or the next one when it is no longer there.
  for (int at = m_unread; !known && at < GetNbRows(); ++at) {
    const long from = m_lines[at];
    if (from < 0) {
      known = m_source->PlacesBefore(-1, m_unread - first, before);
      break;
    }
    known = m_source->PlacesBefore(from, m_unread - first + (at - m_unread), before);
    if (known && at > m_unread) {
      // The rows between were read: those found again are theirs.
      before.erase(before.begin(), before.begin() + std::min<size_t>(before.size(), at - m_unread));
    }
  }
  int filled = 0;
  for (long line : before) {
    if (filled == m_unread - first) break;
    m_lines[m_unread - 1 - filled] = line;
    ++filled;
  }
  m_unread -= filled;
  if (filled < static_cast<int>(before.size()) || m_unread <= first) return;
  // Fewer than counted: the rows left before are gone.
  m_syncing = true;
  m_model->BeginRemoveRange(0, m_unread - 1);
  m_lines.erase(m_lines.begin(), m_lines.begin() + m_unread);
  m_model->EndRemove();
  m_syncing = false;
  if (m_focusRow >= 0) m_focusRow -= std::min(m_focusRow, m_unread);
  m_unread = 0;
}

int EGrid::ReadEveryRow() {
  ReadPlacesFrom(0);
  return ReadEveryEarlierRow();
}

int EGrid::ReadEveryEarlierRow() {
  int added = 0;
  while (m_earlierPending) added += ReadEarlierRows(4096);
  return added;
}

bool EGrid::FindEarlierRows() {
  if (!m_earlierPending || !m_source || m_earlierRead) return false;
  // Every place before the grid's rows in one visit, put above them in
  // steps; a source that cannot gives them a step at a time.
  m_earlierRead = true;
  std::unordered_set<long> known;
  for (long line : m_lines)
    if (line >= 0) known.insert(line);
  m_earlierLines.clear();
  m_earlierByVisit = m_source->PlacesBeforeAll(known, m_earlierLines);
  if (m_earlierByVisit && m_earlierLines.empty()) m_earlierPending = false;
  return m_earlierByVisit;
}

int EGrid::ReadEarlierRows(int count) {
  if (!m_earlierPending || !m_source || count <= 0) return 0;
  if (!m_earlierRead) FindEarlierRows();
  if (!m_earlierPending) return 0;
  std::vector<long> before;
  if (m_earlierByVisit) {
    // Nearest first, from the end of the list.
    while (static_cast<int>(before.size()) < count && !m_earlierLines.empty()) {
      before.push_back(m_earlierLines.back());
      m_earlierLines.pop_back();
    }
    if (m_earlierLines.empty()) m_earlierPending = false;
  } else {
    // Before the first row still there (those gone elsewhere stay as they
    // are, empty once drawn).
    bool known = false;
    for (int at = 0; !known && at < GetNbRows() && m_lines[at] >= 0; ++at)
      known = m_source->PlacesBefore(m_lines[at], count, before);
    if (!known) before.clear();
    if (static_cast<int>(before.size()) < count) m_earlierPending = false;
  }
  if (!m_earlierPending) m_earlierLines = std::vector<long>();
  const int n = static_cast<int>(before.size());
  if (n == 0) return 0;
  QScrollBar* bar = m_window ? m_window->verticalScrollBar() : nullptr;
  const int scrolled = bar ? bar->value() : 0;
  m_syncing = true;
  m_model->BeginInsertRange(0, n - 1);
  m_lines.insert(m_lines.begin(), before.rbegin(), before.rend());
  m_model->EndInsert();
  m_syncing = false;
  if (m_focusRow >= 0) m_focusRow += n;
  if (m_window) {
    QHeaderView* rows = m_window->verticalHeader();
    if (m_heightLines == 0)
      for (int row = 0; row < n; ++row) RefreshRow(row);
    else if (rows->defaultSectionSize() != m_heightLines)
      for (int row = 0; row < n; ++row) rows->resizeSection(row, m_heightLines);
    // The rows shown stay where they were.
    m_window->UpdateGeometries();
    const bool perItem = m_window->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
    bar->setValue(scrolled + (perItem ? n : rows->sectionPosition(n)));
  }
  return n;
}

int EGrid::GetRow(long line) const {
  auto it = std::find(m_lines.begin() + m_unread, m_lines.end(), line);
  if (it == m_lines.end() && line >= 0 && (m_unread > 0 || m_earlierPending)) {
    const_cast<EGrid*>(this)->ReadEveryRow();
    it = std::find(m_lines.begin(), m_lines.end(), line);
  }
  return it == m_lines.end() ? -1 : static_cast<int>(it - m_lines.begin());
}

long EGrid::GetFocusLine() const { return GetLine(m_focusRow); }

uint32_t EGrid::GetFocusCol() const { return m_focusCol >= 0 && m_focusCol < GetNbCols() ? m_cols[m_focusCol].id : 0; }

const void* EGrid::RecordOf(int row, bool computed) const {
  if (row == m_focusRow) return m_buffer.data();
  const long line = GetLine(row);
  uint8_t* record = m_records.Find(line);
  if (!record && line >= 0 && m_walkedPlaces) {
    // Read as the walk would have read it; gone, an empty row.
    record = m_records.Put(line);
    if (!m_source->ReadStored(line, record, m_records.Size())) {
      std::fill(record, record + m_records.Size(), 0);
      m_computed.insert(line);
    }
  }
  if (!record) return nullptr;
  if (computed && m_walkedStored && m_computed.insert(line).second) m_source->Complete(record, m_records.Size());
  return record;
}

template <class F>
auto EGrid::WithRowInBuffer(int row, F step, bool computed) {
  if (row == m_focusRow) return step();
  const void* record = RecordOf(row, computed);
  const std::vector<uint8_t> kept = m_buffer;
  if (record)
    std::memcpy(m_buffer.data(), record, m_buffer.size());
  else
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
  auto result = step();
  m_buffer = kept;
  return result;
}

void EGrid::Reset(unsigned, long line) {
  if (!m_source) return;
  const int row = m_focusRow;
  DropEdition();
  m_syncing = true;
  m_model->BeginReset();
  m_lines.clear();
  m_records.Clear(m_buffer.size());
  m_computed.clear();
  m_walkedStored = m_source->WalkStored(m_fieldsWhenShown);
  m_walkedPlaces = m_walkedStored && m_source->WalkPlaces(m_recordsWhenShown);
  m_unread = 0;
  m_earlierPending = m_earlierRead = false;
  m_earlierLines.clear();
  long count = 0;
  std::vector<long> last;
  const int places = m_walkedPlaces && m_rowsFromEnd ? FirstPlaces() : 0;
  if (places > 0 && m_earlierLater && m_source->PlacesBefore(-1, places, last)) {
    // The last screen's rows alone, nearest first.
    m_lines.assign(last.rbegin(), last.rend());
    m_earlierPending = static_cast<int>(last.size()) == places;
  } else if (places > 0 && m_source->CountFromEnd(places, count, last)) {
    m_unread = static_cast<int>(std::max(count - static_cast<long>(last.size()), 0L));
    m_lines.assign(static_cast<size_t>(m_unread), lineUnread);
    m_lines.insert(m_lines.end(), last.begin(), last.end());
  } else {
    m_source->Walk(m_lines, m_records);
  }
  if (m_modeInsert && m_source->CanInsert()) m_lines.push_back(lineNew);
  m_focusRow = -1;
  m_model->EndReset();
  m_syncing = false;
  int focus = line >= 0 ? GetRow(line) : -1;
  if (focus < 0) focus = std::min(row, GetNbRows() - 1);
  // A grid reading from its end opens on its last row.
  if (focus < 0 && GetNbRows() > 0) focus = m_unread > 0 || m_earlierPending ? GetNbRows() - 1 : 0;
  ApplyHeights();
  if (focus >= 0) EnterRow(focus);
  SyncView();
}

int EGrid::FirstPlaces() const {
  const QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return kFirstPlaces;
  const int height = m_heightLines > 0 ? m_heightLines : kDefaultLineHeight;
  return std::max(kFirstPlaces, screen->availableGeometry().height() / height + 1);
}

void EGrid::MoveLines(const std::vector<std::pair<long, long>>& moves) {
  if (!m_source) return;
  // A new position may be the former one of another line: every row is
  // found before any changes.
  std::vector<std::pair<int, long>> rows;
  for (const auto& [from, to] : moves) {
    const int row = GetRow(from);
    if (row >= 0) rows.emplace_back(row, to);
    m_records.Erase(from);
  }
  std::vector<uint8_t> record;
  for (const auto& [row, to] : rows) {
    m_lines[row] = to;
    if (!m_source->Read(to, record)) record.assign(m_buffer.size(), 0);
    m_records.Put(to, record);
    m_computed.insert(to);
  }
  if (m_window) m_window->viewport()->update();
}

void EGrid::Redraw(unsigned, long line) {
  ApplyLook();
  ApplyHeights();
  if (line >= 0 && GetRow(line) >= 0) {
    RefreshRow(GetRow(line));
  } else if (m_window) {
    m_window->viewport()->update();
  }
}

void EGrid::RefreshRow(int row) {
  if (row >= 0 && row < GetNbRows()) m_model->RowChanged(row);
  if (m_window && m_heightLines == 0 && row >= 0 && row < GetNbRows()) {
    const int height = WithDrawnRowInBuffer(row, [&] { return m_msg ? m_msg->GetSizeLine(GetLine(row)) : 0; });
    m_syncing = true;
    m_window->verticalHeader()->resizeSection(row, height > 0 ? height : kDefaultLineHeight);
    m_syncing = false;
  }
}

void EGrid::ApplyHeights() {
  if (!m_window) return;
  QHeaderView* rows = m_window->verticalHeader();
  m_syncing = true;
  rows->setMinimumSectionSize(1);
  if (m_heightLines > 0) {
    rows->setDefaultSectionSize(m_heightLines);
    for (int row = 0; row < GetNbRows(); ++row) rows->resizeSection(row, m_heightLines);
  } else {
    rows->setDefaultSectionSize(kDefaultLineHeight);
    for (int row = 0; row < GetNbRows(); ++row) {
      const int height = WithDrawnRowInBuffer(row, [&] { return m_msg ? m_msg->GetSizeLine(GetLine(row)) : 0; });
      rows->resizeSection(row, height > 0 ? height : kDefaultLineHeight);
    }
  }
  m_syncing = false;
}

void EGrid::ApplyLook() {
  if (!m_window) return;
  m_window->horizontalHeader()->setFixedHeight(m_headerLength);
  m_window->verticalHeader()->setFixedWidth(m_selectorLength);
  // Only the roles a style sets are the window's own: the others follow
  // the application's palette.
  QPalette palette = m_window->palette();
  palette.setResolveMask(0);
  if (m_gridStyle.HasBackColor()) palette.setColor(QPalette::Base, m_gridStyle.GetBackColor());
  if (m_gridStyle.GetBrush().style() != Qt::NoBrush) palette.setBrush(QPalette::Base, m_gridStyle.GetBrush());
  if (m_gridStyle.IsStyle(EStyle::styleBitmap) && !m_gridStyle.GetPicture().isNull())
    palette.setBrush(QPalette::Base, QBrush(m_gridStyle.GetPicture()));
  m_window->setPalette(palette);
  const auto styleHeader = [](QHeaderView* header, const EStyle& style) {
    QPalette p = header->palette();
    p.setResolveMask(0);
    if (style.HasBackColor()) p.setColor(QPalette::Button, style.GetBackColor());
    if (style.HasTextColor()) p.setColor(QPalette::ButtonText, style.GetTextColor());
    header->setPalette(p);
    if (style.HasFont()) header->setFont(*style.GetFont());
  };
  styleHeader(m_window->horizontalHeader(), m_headerStyles[styleTitles]);
  styleHeader(m_window->verticalHeader(), m_lineStyles[styleTitles]);
}

void EGrid::SetHeightLines(int height) {
  m_heightLines = std::max(0, height);
  ApplyHeights();
}

void EGrid::SetLengthTitle(int which, int length) {
  (which == titleHeader ? m_headerLength : m_selectorLength) = std::max(0, length);
  ApplyLook();
}

EStyle* EGrid::GetStyle(int zone, int number) {
  if (zone == zoneGrid) return number == 0 ? &m_gridStyle : nullptr;
  if (number < 0 || number >= kStyleCount) return nullptr;
  if (zone == zoneHeader) return &m_headerStyles[number];
  return zone == zoneLines ? &m_lineStyles[number] : nullptr;
}

const EStyle* EGrid::GetCellStyle(int row, int col) {
  if (col < 0 || col >= GetNbCols()) return nullptr;
  const long line = GetLine(row);
  const uint32_t id = m_cols[col].id;
  if (m_msg) {
    const EStyle* style = WithDrawnRowInBuffer(row, [&] {
      const EStyle* s = m_msg->GetStyleInLineCol(line, id);
      return s ? s : m_msg->GetStyleLine(line);
    });
    if (!style) style = m_msg->GetStyleCol(id);
    if (style) return style;
  }
  if (row == m_focusRow) return &m_lineStyles[styleCurrentLine];
  return &m_lineStyles[row % 2 == 0 ? styleLineOdd : styleLineEven];
}

Chaine EGrid::GetRowTitle(int row) {
  if (!m_msg) return Chaine();
  return WithDrawnRowInBuffer(row, [&] { return m_msg->GetTitleLine(GetLine(row)); });
}

int EGrid::GetRowBitmap(int row) {
  if (!m_msg) return 0;
  return WithDrawnRowInBuffer(row, [&] { return m_msg->GetIDBitmapLine(GetLine(row)); });
}

Chaine EGrid::GetCellText(int row, int col) const {
  if (col < 0 || col >= GetNbCols()) return Chaine();
  const void* record = RecordOf(row, !m_cols[col].stored);
  if (!record) return Chaine();
  // A new row shows nothing until its record was prepared.
  if (row == m_focusRow && GetLine(row) < 0 && !m_newFilled) return Chaine();
  if (m_cols[col].linked) return m_cols[col].linked->Text(record);
  const Chaine text = ReadFieldText(m_cols[col].field, record);
  return m_msg ? m_msg->GetTextCell(row, m_cols[col].id, text) : text;
}

bool EGrid::IsCellChecked(int row, int col) const {
  if (col < 0 || col >= GetNbCols()) return false;
  const void* record = RecordOf(row, !m_cols[col].stored);
  return record && IsNonZero(record, m_cols[col].field);
}

void EGrid::SetStoredCols(std::vector<uint32_t> columns, bool lines) {
  m_storedCols = std::move(columns);
  m_linesStored = lines;
  for (Column& c : m_cols) c.stored = std::find(m_storedCols.begin(), m_storedCols.end(), c.id) != m_storedCols.end();
}

// --- modes -------------------------------------------------------------

void EGrid::SetModeEdit(bool edit, bool editOnFocus) {
  if (!edit) CloseEditor();
  m_modeEdit = edit;
  m_editOnFocus = edit && editOnFocus;
}

void EGrid::SetModeInsert(bool insert) {
  insert = insert && m_source && m_source->CanInsert();
  if (insert == m_modeInsert) return;
  m_modeInsert = insert;
  if (insert) {
    AppendNewLineRow();
  } else {
    ReadEveryRow();
    for (int row = GetNbRows() - 1; row >= 0; --row) {
      if (m_lines[row] >= 0) continue;
      if (row == m_focusRow) {
        // An inserted row goes with its edition; the new-line row leaves
        // the grid without a focus.
        DropEdition();
        if (m_focusRow != row) continue;
        m_focusRow = -1;
      }
      RemoveRow(row);
    }
  }
}

void EGrid::AppendNewLineRow() {
  if (GetRow(lineNew) >= 0) return;
  InsertLine(GetNbRows(), lineNew);
  RefreshRow(GetNbRows() - 1);
}

void EGrid::RemoveRow(int row) {
  // The view moves its current cell off a removed row: not a user's move.
  m_syncing = true;
  m_model->BeginRemove(row);
  m_lines.erase(m_lines.begin() + row);
  m_model->EndRemove();
  m_syncing = false;
  if (m_focusRow > row) --m_focusRow;
  if (row < m_unread) --m_unread;
}

void EGrid::InsertLine(int row, long line) {
  m_syncing = true;
  m_model->BeginInsert(row);
  m_lines.insert(m_lines.begin() + row, line);
  m_model->EndInsert();
  m_syncing = false;
  if (m_focusRow >= row) ++m_focusRow;
  if (row < m_unread) ++m_unread;
}

// --- focus and edition -------------------------------------------------

bool EGrid::SetFocus(int row, uint32_t column) { return MoveTo(row, column ? PlaceOf(column) : -1); }

bool EGrid::MoveTo(int row, int col) {
  if (col < 0) col = m_focusCol;
  if (row < 0 || row >= GetNbRows() || col < 0 || col >= GetNbCols()) return false;
  if (row == m_focusRow && col == m_focusCol) return true;
  if (!LeaveCell()) return false;
  if (row != m_focusRow) {
    if (m_focusRow >= 0 && !LeaveRow(row)) return false;
    m_focusCol = col;
    EnterRow(row);
  } else {
    m_focusCol = col;
  }
  if (m_msg) m_msg->OnSetFocusCol(m_cols[col].id);
  SyncView();
  if (m_editOnFocus) EditCurrent();
  return true;
}

void EGrid::EnterRow(int row) {
  const int previous = m_focusRow;
  m_focusRow = row;
  m_newFilled = false;
  m_lineModified = m_colModified = m_cellRefused = false;
  const long line = GetLine(row);
  if (line < 0) {
    m_source->InitRecord(m_buffer);
    std::fill(m_old.begin(), m_old.end(), 0);
    if (line == lineInserted) FillNewRow(row);
  } else {
    uint8_t* record = m_records.Find(line);
    if (!record) {
      std::vector<uint8_t> read;
      if (!m_source->Read(line, read)) read.assign(m_buffer.size(), 0);
      m_records.Put(line, read);
      record = m_records.Find(line);
      m_computed.insert(line);
    } else if (m_walkedStored && m_computed.insert(line).second) {
      m_source->Complete(record, m_records.Size());
    }
    std::memcpy(m_buffer.data(), record, std::min(m_buffer.size(), m_records.Size()));
    m_old = m_buffer;
  }
  if (previous >= 0 && previous < GetNbRows()) m_model->RowChanged(previous);
  m_model->RowChanged(row);
  if (m_msg) m_msg->OnSetFocusLine(line, GetFocusCol());
}

void EGrid::FillNewRow(int row) {
  m_newFilled = true;
  if (!m_msg) return;
  const auto neighbour = [this](int r) -> const void* { return GetLine(r) >= 0 ? RecordOf(r) : nullptr; };
  m_msg->BeforeInsertLine(neighbour(row - 1), neighbour(row + 1));
  RefreshRow(row);
}

bool EGrid::BeginCellEdit() {
  if (!m_modeEdit || m_focusRow < 0 || m_focusCol < 0) return false;
  if (m_editor) return true;
  if (m_cols[m_focusCol].linked) return false;
  if (GetLine(m_focusRow) < 0 && !m_newFilled) FillNewRow(m_focusRow);
  if (!m_msg) return true;
  if (m_msg->IsEditCol(m_cols[m_focusCol].id) == 0) return false;
  // The owner may send the focus to another cell (an empty line starts on
  // its code), before this cell's editor exists: a move made once the view
  // is opening it would close an editor the view does not hold yet, which
  // would then stay open, with the focus, over a cell no longer edited.
  const int row = m_focusRow, col = m_focusCol;
  m_msg->OnSetFocuscontrol(m_window);
  return m_focusRow == row && m_focusCol == col && !m_editor;
}

bool EGrid::EditCurrent() {
  if (!m_window || m_focusRow < 0 || m_focusCol < 0) return false;
  if (m_editor) return true;
  if (IsCheckCol(m_focusCol)) return false;
  return m_window->EditCell(m_model->index(m_focusRow, m_focusCol)) && m_editor != nullptr;
}

EControl* EGrid::CreateControl(uint32_t column, QWidget* parent) {
  const int col = PlaceOf(column);
  if (col < 0) return nullptr;
  const Column& c = m_cols[col];
  const int id = static_cast<int>(column);
  switch (c.kind) {
    case kindCheck: return nullptr;
    case kindCombo: {
      auto* combo = new EEditCombo(id, parent);
      combo->Bind(c.field);
      const DKey* key = c.link ? c.link->GetLinkedKey() : nullptr;
      const DVariable* shown = key && key->GetNbSegments() > 0 ? key->GetSegment(0).variable : nullptr;
      if (!shown || !combo->Init(c.link->GetLinkedTableId(), c.link->GetLinkedKeyNumber(), -1, shown->GetAccelerator())) {
        // Without its table the code is typed as a plain text.
        delete combo;
        auto* edit = new EEdit(id, parent);
        edit->Bind(c.field);
        return edit;
      }
      return combo;
    }
    case kindNumber:
    case kindAmount: {
      auto* edit = new EEdit(id, parent);
      edit->Bind(c.field);
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A floating field whose dictionary gives no decimals (an amount, a
      // price) takes a decimal part all the same.
      const bool floating = c.field.type == 2 || c.field.type == 23;
      edit->setValidator(new NumberValidator(floating && c.field.decimals == 0 ? -1 : c.field.decimals, edit));
      if (c.bounded) edit->SetMinMax(c.min, c.max);
      return edit;
    }
    default: {
      auto* edit = new EEdit(id, parent);
      edit->Bind(c.field);
      return edit;
    }
  }
}

QWidget* EGrid::CreateEditor(QWidget* parent) {
  if (m_focusCol < 0 || !m_msg) return nullptr;
  const uint32_t column = m_cols[m_focusCol].id;
  EControl* control = m_msg->GetControl(column, parent);
  if (!control) return nullptr;
  QWidget* widget = control->GetWidget();
  if (widget->parentWidget() != parent) widget->setParent(parent);
  // Every cell's list drops down to the same height at most.
  if (auto* liste = qobject_cast<QComboBox*>(widget)) liste->view()->window()->setMaximumHeight(kListHeight);
  SetOwnerWindow(widget, m_window);
  EControl::SetOrigin(widget, m_buffer.data());
  m_editor = widget;
  m_editorCol = m_focusCol;
  m_colModified = false;
  m_cellRefused = false;
  const EFieldDesc& field = m_cols[m_focusCol].field;
  m_cellStart.assign(m_buffer.begin() + field.offset, m_buffer.begin() + field.offset + field.width);
  return widget;
}

void EGrid::OnEditorGone(QWidget* editor) {
  if (editor == m_editor) m_editor = nullptr;
}

void EGrid::OnWindowGone() {
  m_window = nullptr;
  m_editor = nullptr;  // a child of the window's viewport
}

void EGrid::CloseEditor() {
  if (!m_editor) return;
  QWidget* editor = m_editor;
  m_editor = nullptr;
  if (m_window) m_window->CloseCellEditor(editor);
}

bool EGrid::TakeComboValue() {
  auto* combo = dynamic_cast<EEditCombo*>(m_editor);
  if (!combo || !combo->IsModify()) return true;
  const QString typed = combo->text().trimmed();
  if (typed.isEmpty()) {
    combo->SetData(-1);
    return true;
  }
  if (const long position = combo->SeekValue(); position >= 0) {
    combo->SetData(position);
    return true;
  }
  if (!combo->IsListOnUnknownText()) return true;
  // A text that is no code of the table: the owner may read it otherwise
  // (and fill the cell), else it opens the table's list, from which the
  // record chosen comes back into the cell that stays in edition.
  const EFieldDesc& field = m_cols[m_editorCol].field;
  const std::vector<uint8_t> before(m_buffer.begin() + field.offset, m_buffer.begin() + field.offset + field.width);
  combo->OpenListe(-1);
  if (m_editor != combo) return true;
  if (std::equal(before.begin(), before.end(), m_buffer.begin() + field.offset)) return false;
  combo->UpdateFromRecord();
  return true;
}

bool EGrid::LeaveCell() {
  if (!m_editor) return true;
  // A masked edit hands its value over only when it is left.
  if (auto* mask = dynamic_cast<EMaskEdit*>(m_editor); mask && mask->isModified()) {
    mask->setModified(false);
    mask->OnModifyValue();
  }
  if (m_cellRefused) return false;
  const Column& c = m_cols[m_editorCol];
  if (c.kind == kindDate) {
    // A text that reads as no date would empty the field: it stays to be
    // put right.
    const auto* edit = qobject_cast<QLineEdit*>(m_editor);
    if (edit && !edit->text().trimmed().isEmpty() && ReadFieldText(c.field, m_buffer.data()).IsEmpty()) {
      RefuseCell(ELoc::GetMessage(0));
      return false;
    }
  }
  // An editor holding what was typed hands it over as its cell is left.
  if (EControl* control = EControl::Of(m_editor)) {
    Chaine refus;
    if (!control->TakeTypedValue(refus)) {
      RefuseCell(refus);
      return false;
    }
  }
  // A value outside the column's bounds is not taken silently.
  if (auto* edit = dynamic_cast<EEdit*>(m_editor); edit && edit->isModified() && !edit->IsInMinMax()) {
    RefuseCell(ELoc::GetMessage(1));
    return false;
  }
  if (!TakeComboValue()) return false;
  if (m_msg && m_msg->IsModifyCol(c.id)) {
    if (!m_msg->BeforeWriteCol(c.id)) return false;
    m_msg->AfterWriteCol(c.id);
    m_msg->SetModifyCol(c.id, false);
  }
  const bool focused = EditorHasFocus();
  CloseEditor();
  // The grid takes the focus back from its own editor only: a cell left
  // because the user went elsewhere (another page, another field) leaves
  // the focus where the user put it.
  if (m_window && focused) m_window->setFocus();
  return true;
}

bool EGrid::EditorHasFocus() const {
  const QWidget* focus = m_editor ? m_editor->window()->focusWidget() : nullptr;
  return focus && (focus == m_editor || m_editor->isAncestorOf(focus));
}

void EGrid::RefuseCell(const Chaine& message) {
  QWidget* editor = m_editor;
  ShowFieldMessage(m_window ? m_window->window() : nullptr, message);
  if (editor != m_editor || !editor) return;
  editor->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
}

bool EGrid::WriteRow() {
  const int row = m_focusRow;
  const long line = GetLine(row);
  m_writtenLine = line;
  if (m_msg && !m_msg->BeforeWriteLine()) return false;
  long written = line;
  if (line < 0) {
    written = m_source->Insert(m_buffer);
    if (written < 0) return false;
    m_lines[row] = written;
  } else if (!m_source->Update(line, m_buffer)) {
    return false;
  }
  m_records.Put(written, m_buffer);
  m_computed.insert(written);
  m_lineModified = false;
  m_newFilled = false;
  if (line == lineNew && m_modeInsert) AppendNewLineRow();
  RefreshRow(row);
  // The message reads the row as it was before the write (nothing for a
  // new row) beside the one written.
  if (m_msg) m_msg->AfterWriteLine();
  if (m_focusRow == row) m_old = m_buffer;
  return true;
}

bool EGrid::LeaveRow(int& target) {
  if ((m_msg ? m_msg->IsModifyLine() : m_lineModified) && m_earlierPending) {
    // A row written, with the rows before read first: none met twice.
    const int added = ReadEveryRow();
    if (target >= 0) target += added;
  }
  const int row = m_focusRow;
  const long line = GetLine(row);
  if (m_msg ? m_msg->IsModifyLine() : m_lineModified) {
    if (!WriteRow()) {
      SyncView();
      return false;
    }
  } else if (line < 0) {
    // A new row left untouched goes away (the new-line row stays, empty).
    m_source->InitRecord(m_buffer);
    m_newFilled = false;
    if (line == lineInserted) {
      m_focusRow = -1;
      RemoveRow(row);
      if (target > row) --target;
    } else {
      m_model->RowChanged(row);
    }
  }
  return true;
}

void EGrid::DropEdition() {
  CloseEditor();
  m_lineModified = m_colModified = m_cellRefused = m_newFilled = false;
  if (m_focusRow >= 0 && GetLine(m_focusRow) == lineInserted) {
    const int row = m_focusRow;
    m_focusRow = -1;
    RemoveRow(row);
  }
}

bool EGrid::SaveCurrent(bool writeRow) {
  if (!LeaveCell()) return false;
  if (!writeRow || m_focusRow < 0) return true;
  if (!(m_msg ? m_msg->IsModifyLine() : m_lineModified)) return true;
  ReadEveryRow();
  return WriteRow();
}

void EGrid::CancelCurrent() {
  if (m_focusRow < 0) return;
  if (m_editor) {
    const Column& c = m_cols[m_editorCol];
    std::memcpy(m_buffer.data() + c.field.offset, m_cellStart.data(), m_cellStart.size());
    // The editor shows the value it started from before it closes: what
    // was typed is no change for it to validate as it loses the focus.
    if (EControl* control = EControl::Of(m_editor)) control->UpdateFromRecord();
    const bool focused = EditorHasFocus();
    CloseEditor();
    if (m_msg) m_msg->SetModifyCol(c.id, false);
    m_cellRefused = false;
    RefreshRow(m_focusRow);
    if (m_window && focused) m_window->setFocus();
    if (m_msg) m_msg->OnCancel(0);
    return;
  }
  const long line = GetLine(m_focusRow);
  if (line == lineInserted) {
    const int row = m_focusRow;
    m_focusRow = -1;
    RemoveRow(row);
    EnterRow(std::min(row, GetNbRows() - 1));
  } else if (line == lineNew) {
    m_source->InitRecord(m_buffer);
    m_newFilled = false;
  } else {
    m_buffer = m_old;
  }
  if (m_msg) m_msg->SetModifyLine(false);
  m_lineModified = false;
  if (m_focusRow >= 0) RefreshRow(m_focusRow);
  SyncView();
  if (m_msg) m_msg->OnCancel(1);
}

bool EGrid::OnInsert() {
  if (!m_modeInsert || !m_source || !m_source->CanInsert()) return false;
  ReadEveryRow();
  int row = m_focusRow < 0 ? GetNbRows() - 1 : m_focusRow;
  if (!LeaveCell()) return false;
  if (GetLine(row) < 0) return MoveTo(row, m_focusCol);
  if (m_focusRow >= 0 && !LeaveRow(row)) return false;
  m_focusRow = -1;
  InsertLine(row, lineInserted);
  EnterRow(row);
  RefreshRow(row);
  SyncView();
  return true;
}

bool EGrid::OnDelete() {
  if (!m_source || m_focusRow < 0) return false;
  ReadEveryRow();
  std::vector<int> rows;
  if (m_window && m_window->selectionModel()) {
    for (const QModelIndex& index : m_window->selectionModel()->selectedRows()) rows.push_back(index.row());
  }
  if (rows.empty()) rows.push_back(m_focusRow);
  std::sort(rows.begin(), rows.end());
  // A focused line that stays keeps what was typed in it: written first.
  if (!std::binary_search(rows.begin(), rows.end(), m_focusRow) && !SaveCurrent(true)) return false;
  CloseEditor();
  // A new row in the selection is only given up.
  std::vector<std::pair<long, std::vector<uint8_t>>> deleted;
  const std::vector<uint8_t> kept = m_buffer;
  bool failed = false;
  if (!m_source->Begin()) return false;
  for (int row : rows) {
    const long line = GetLine(row);
    if (line < 0) continue;
    WithRowInBuffer(row, [&] {
      if (row == m_focusRow) m_buffer = m_old;  // the record as stored
      if (m_msg && !m_msg->BeforeDeleteLine()) return 0;
      if (!m_source->Delete(line)) {
        failed = true;
        return 0;
      }
      deleted.emplace_back(line, m_buffer);
      return 0;
    });
    if (row == m_focusRow) m_buffer = kept;
    if (failed) break;
  }
  if (failed || (!deleted.empty() && !m_source->Commit())) {
    m_source->Abort();
    return false;
  }
  if (deleted.empty()) {
    m_source->Commit();
    const long line = GetLine(m_focusRow);
    if (line < 0 && std::find(rows.begin(), rows.end(), m_focusRow) != rows.end()) CancelCurrent();
    return false;
  }
  const int focus = m_focusRow;
  m_focusRow = -1;
  m_lineModified = false;
  for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) {
    const int row = GetRow(it->first);
    if (row >= 0) RemoveRow(row);
    m_records.Erase(it->first);
  }
  if (m_window && m_window->selectionModel()) m_window->selectionModel()->clearSelection();
  for (const auto& [line, record] : deleted) {
    if (!m_msg) break;
    const std::vector<uint8_t> before = m_buffer;
    m_buffer = record;
    m_msg->AfterDeleteLine();
    m_buffer = before;
  }
  const int row = std::min(focus, GetNbRows() - 1);
  if (row >= 0) EnterRow(row);
  SyncView();
  return true;
}

long EGrid::NewData(const void* record, bool after) {
  if (!m_source || !m_source->CanInsert() || !record) return -1;
  if (!LeaveCell()) return -1;
  ReadEveryRow();
  int row = m_focusRow < 0 ? (m_modeInsert ? GetNbRows() - 1 : GetNbRows()) : m_focusRow;
  if (m_focusRow >= 0 && !LeaveRow(row)) return -1;
  if (after && row < GetNbRows() && GetLine(row) >= 0) ++row;
  const std::vector<uint8_t> kept = m_buffer;
  std::memcpy(m_buffer.data(), record, m_buffer.size());
  m_writtenLine = lineNew;
  if (m_msg && !m_msg->BeforeWriteLine()) {
    m_buffer = kept;
    return -1;
  }
  const long position = m_source->Insert(m_buffer);
  if (position < 0) {
    m_buffer = kept;
    return -1;
  }
  m_records.Put(position, m_buffer);
  m_computed.insert(position);
  m_focusRow = -1;
  InsertLine(row, position);
  EnterRow(row);
  RefreshRow(row);
  if (m_msg) m_msg->AfterWriteLine();
  SyncView();
  return position;
}

bool EGrid::DeleteAllLines() {
  if (!m_source || !m_source->CanInsert()) return false;
  if (m_msg && !m_msg->BeforeDeleteAllLines()) return false;
  DropEdition();
  ReadEveryRow();
  if (!m_source->Begin()) return false;
  for (long line : m_lines) {
    if (line >= 0 && !m_source->Delete(line)) {
      m_source->Abort();
      return false;
    }
  }
  if (!m_source->Commit()) {
    m_source->Abort();
    return false;
  }
  if (m_msg) m_msg->DeleteAllLines();
  Reset();
  return true;
}

// --- moves -------------------------------------------------------------

int EGrid::PageRows() const {
  if (!m_window) return 10;
  const int height = m_heightLines > 0 ? m_heightLines : kDefaultLineHeight;
  return std::max(1, m_window->viewport()->height() / height - 1);
}

bool EGrid::MoveRow(int row) {
  const int last = GetNbRows() - 1;
  if (row > last && GetLine(last) == lineNew && m_focusRow == last) {
    // Down from a changed new-line row: it is written and a new one opened.
    // A code typed in a combo changes the row once it is taken.
    if (!TakeComboValue()) return false;
    if (!(m_msg ? m_msg->IsModifyLine() : m_lineModified)) return false;
    if (!LeaveCell()) return false;
    ReadEveryRow();
    if (!WriteRow()) return false;
    // The new row starts on its first cell to type.
    return MoveTo(GetNbRows() - 1, FirstTypedCol());
  }
  const int target = std::clamp(row, 0, last);
  return MoveTo(target, target != m_focusRow && GetLine(target) == lineNew ? FirstTypedCol() : m_focusCol);
}

int EGrid::FirstTypedCol() const {
  for (int place = 0; place < GetNbCols(); ++place) {
    const int col = ColAt(place);
    if (col < 0 || m_cols[col].linked) continue;
    if (m_window && m_window->horizontalHeader()->isSectionHidden(col)) continue;
    if (!m_msg || m_msg->IsEditCol(m_cols[col].id)) return col;
  }
  return m_focusCol;
}

bool EGrid::MoveCell(int step) {
  if (m_focusRow < 0 || GetNbCols() == 0) return false;
  QHeaderView* header = m_window ? m_window->horizontalHeader() : nullptr;
  int place = header ? header->visualIndex(m_focusCol) : m_focusCol;
  int row = m_focusRow;
  place += step;
  if (place >= GetNbCols()) {
    place = 0;
    ++row;
  } else if (place < 0) {
    place = GetNbCols() - 1;
    --row;
  }
  if (row < 0) return false;
  const int col = ColAt(place);
  if (row >= GetNbRows()) {
    if (!MoveRow(row)) return false;
    return MoveTo(m_focusRow, col);
  }
  return MoveTo(row, col);
}

bool EGrid::OnMoveFocus(int move) {
  if (GetNbRows() == 0) return false;
  // Going up past the first row the grid has reads those before it first.
  if (move == moveFirst) ReadEveryRow();
  if ((move == moveUp || move == movePageUp) && m_focusRow <= PageRows()) ReadEarlierRows(256);
  const int row = std::max(m_focusRow, 0);
  switch (move) {
    case moveUp: return MoveRow(row - 1);
    case moveDown: return MoveRow(row + 1);
    case movePageUp: return MoveTo(std::max(0, row - PageRows()), m_focusCol);
    case movePageDown: {
      int last = GetNbRows() - 1;
      return MoveTo(std::min(last, row + PageRows()), m_focusCol);
    }
    case moveFirst: return MoveTo(0, m_focusCol);
    case moveLast: {
      int last = GetNbRows() - 1;
      while (last > 0 && GetLine(last) < 0) --last;
      return MoveTo(last, m_focusCol);
    }
    case moveNewLine: {
      const int row = GetRow(lineNew);
      return row >= 0 && MoveTo(row, m_focusCol);
    }
    case moveNextCell: return MoveCell(1);
    default: return false;
  }
}

void EGrid::SyncView() {
  if (!m_window || !m_window->selectionModel()) return;
  m_syncing = true;
  if (m_focusRow >= 0 && m_focusCol >= 0)
    m_window->selectionModel()->setCurrentIndex(m_model->index(m_focusRow, m_focusCol), QItemSelectionModel::NoUpdate);
  m_syncing = false;
}

// --- what the window hands on ------------------------------------------

bool EGrid::HandleKey(QKeyEvent* event, bool fromEditor) {
  const int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (m_msg && m_msg->OnKeyDown(key, event->isAutoRepeat() ? 2 : 1, static_cast<unsigned>(modifiers))) return true;
  const bool control = modifiers & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (fromEditor && qobject_cast<QComboBox*>(m_editor)) return false;
      OnMoveFocus(key == Qt::Key_Up ? moveUp : moveDown);
      return true;
    case Qt::Key_PageUp: OnMoveFocus(movePageUp); return true;
    case Qt::Key_PageDown: OnMoveFocus(movePageDown); return true;
    case Qt::Key_Tab: MoveCell(1); return true;
    case Qt::Key_Backtab: MoveCell(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_msg && m_msg->OnReturn()) return true;
      MoveCell(1);
      return true;
    case Qt::Key_Escape: CancelCurrent(); return true;
    case Qt::Key_Insert:
      if (m_msg && m_msg->OnInsert()) return true;
      OnInsert();
      return true;
    case Qt::Key_Delete:
      if (fromEditor) return false;
      if (m_msg && m_msg->OnDelete()) return true;
      OnDelete();
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (fromEditor) return false;
      MoveCell(key == Qt::Key_Left ? -1 : 1);
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
      if (fromEditor && !control) return false;
      if (control) {
        OnMoveFocus(key == Qt::Key_Home ? moveFirst : moveLast);
      } else {
        MoveTo(m_focusRow, ColAt(key == Qt::Key_Home ? 0 : GetNbCols() - 1));
      }
      return true;
    case Qt::Key_F2:
      if (fromEditor) return false;
      EditCurrent();
      return true;
    case Qt::Key_Space:
      if (fromEditor || !IsCheckCol(m_focusCol)) return false;
      ToggleCheck(m_focusRow, m_focusCol);
      return true;
    default: return false;
  }
}

bool EGrid::ToggleCheck(int row, int col) {
  if (!m_modeEdit || !IsCheckCol(col) || row != m_focusRow) return false;
  if (GetLine(row) < 0 && !m_newFilled) FillNewRow(row);
  const Column& c = m_cols[col];
  if (m_msg && !m_msg->IsEditCol(c.id)) return false;
  const bool checked = IsNonZero(m_buffer.data(), c.field);
  std::memset(m_buffer.data() + c.field.offset, 0, static_cast<size_t>(c.field.width));
  if (!checked) m_buffer[static_cast<size_t>(c.field.offset)] = 1;
  if (m_msg) {
    m_msg->SetModifyCol(c.id, true);
    if (!m_msg->IsModifyLine()) m_msg->SetModifyLine(true);
    m_msg->OnModifyControl(c.id, checked ? 0 : 1);
    if (m_msg->IsModifyCol(c.id)) {
      if (!m_msg->BeforeWriteCol(c.id)) {
        std::memset(m_buffer.data() + c.field.offset, 0, static_cast<size_t>(c.field.width));
        if (checked) m_buffer[static_cast<size_t>(c.field.offset)] = 1;
      } else {
        m_msg->AfterWriteCol(c.id);
      }
      m_msg->SetModifyCol(c.id, false);
    }
  } else {
    m_lineModified = true;
  }
  RefreshRow(row);
  return true;
}

bool EGrid::OnWindowMessage(EWindowMessage* message) {
  switch (message->message) {
    case EControl::WM_CONTROL_MODIFIED: {
      if (!m_editor || m_focusRow < 0) return false;
      const uint32_t column = m_cols[m_editorCol].id;
      m_cellRefused = false;
      if (m_msg) {
        m_msg->SetModifyCol(column, true);
        if (!m_msg->IsModifyLine()) m_msg->SetModifyLine(true);
        m_msg->OnModifyControl(column, 0);
      } else {
        m_lineModified = m_colModified = true;
      }
      if (GetLine(m_focusRow) < 0) m_newFilled = true;
      RefreshRow(m_focusRow);
      return true;
    }
    case EEditCombo::WM_OPEN_LISTE: {
      const int col = m_editor ? m_editorCol : m_focusCol;
      if (col < 0 || !m_msg) return false;
      message->result = m_msg->OnOpenList(m_cols[col].id, EControl::Of(reinterpret_cast<QWidget*>(message->lParam)));
      return true;
    }
    case EEditCombo::WM_VALUE_FROM_TABLE: {
      if (m_msg) m_msg->OnSetData(static_cast<uint32_t>(message->wParam), reinterpret_cast<EEditCombo*>(message->lParam));
      if (m_focusRow >= 0) RefreshRow(m_focusRow);
      return true;
    }
    case kCellRefused: {
      // One number, two messages: a cell control that refuses its value
      // sends its control number; a list window opened for a cell posts
      // the cell's control itself once it closed, and that cell only gets
      // the focus back. A list that closes after its cell did names no
      // cell of the grid any more.
      if (!m_editor) return true;
      if (message->wParam == reinterpret_cast<intptr_t>(m_editor)) {
        m_editor->setFocus(Qt::OtherFocusReason);
      } else if (message->wParam == GetControlId(m_editor)) {
        m_cellRefused = true;
      }
      return true;
    }
    default: return false;
  }
}

void EGrid::OnCellPressed(int row, int col) {
  const bool same = row == m_focusRow && col == m_focusCol;
  if (!same && !MoveTo(row, col)) return;
  if (m_msg) m_msg->OnClick(GetLine(row), m_cols[col].id);
  if (IsCheckCol(col)) {
    ToggleCheck(row, col);
  } else if (same && m_modeEdit) {
    EditCurrent();
  }
}

void EGrid::OnCellDoubleClicked(int row) {
  if (m_msg && row >= 0 && row == m_focusRow) m_msg->OnDblClick(static_cast<int>(GetLine(row)), 0);
}

void EGrid::OnMenu(int zone, QPoint point) {
  if (m_msg) m_msg->OnMenu(zone, point);
}

void EGrid::OnColumnResized(int col, int width) {
  if (m_syncing || col < 0 || col >= GetNbCols()) return;
  m_cols[col].width = width;
  if (m_msg) m_msg->SetSizeCol(m_cols[col].id, width);
}

bool EGrid::OnColumnMoved(int from, int to) {
  const int col = ColAt(to);
  if (m_syncing || col < 0 || !m_msg) return true;
  return m_msg->BeforeMoveCol(m_cols[col].id, from, to) != 0;
}

void EGrid::OnRowResized(int row, int height) {
  if (m_syncing || row < 0 || row >= GetNbRows() || !m_msg) return;
  if (row == m_focusRow) {
    m_msg->SetSizeLine(GetLine(row), height);
  } else {
    WithRowInBuffer(row, [&] {
      m_msg->SetSizeLine(GetLine(row), height);
      return 0;
    });
  }
}

void EGrid::OnSelectorClicked(int row) {
  if (m_msg && row >= 0 && row < GetNbRows()) m_msg->OnClickSelector(GetLine(row));
}
