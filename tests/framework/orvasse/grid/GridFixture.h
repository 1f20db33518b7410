#pragma once
// A grid over the line table of a test dossier, in an offscreen window,
// with a callback object that writes down what it is told.
#include <QHeaderView>
#include <QtTest/QTest>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/ErBufferFactory.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EComboBox.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/framework/orvasse/Dossier.h"

inline void EnsureGridQt() {
  EnsureQt();
  // The record layer turns field values into text for the cells.
  static ErBuffer* keep = CreateErBuffer(0, 4, 0);
  (void)keep;
}

// Column ids of the line table.
enum : uint32_t { colFamily = 301, colNumber = 302, colQty = 303, colPrice = 304, colSince = 305, colCount = 307 };

class LoggingMsg : public EGridMsg {
 public:
  std::vector<std::string> log;
  int16_t refuseCol = 0;          // BeforeWriteCol refuses it
  bool refuseLine = false;        // BeforeWriteLine refuses
  bool refuseDelete = false;      // BeforeDeleteLine refuses
  std::set<uint32_t> readOnly;    // IsEditCol refuses them
  std::vector<int16_t> deleted;   // numbers of the records AfterDeleteLine saw
  int16_t insertPrevious = -1, insertNext = -1;  // numbers BeforeInsertLine saw (0: none)
  std::vector<std::pair<long, int16_t>> heightAsks;  // line, number in the buffer
  std::vector<std::pair<long, int>> heightSets;
  std::string oldPrice;  // of the record before the edit, at BeforeWriteLine
  std::string oldPriceAfter;  // the same, at AfterWriteLine
  // Off for grids over records too short to hold the test table's price.
  bool withPrices = true;
  int16_t oldNumber = -1;
  bool refuseMove = false;  // BeforeMoveCol refuses

  int16_t Number() const { return Get<int16_t>(m_grid->GetBuffer(), line::number); }
  void Note(const std::string& text) { log.push_back(text); }

  int IsEditCol(uint32_t c) override {
    Note("IsEditCol " + std::to_string(c));
    return readOnly.count(c) ? 0 : 1;
  }
  void OnSetFocusCol(uint32_t c) override { Note("OnSetFocusCol " + std::to_string(c)); }
  int BeforeWriteCol(uint32_t c) override {
    Note("BeforeWriteCol " + std::to_string(c));
    return c == static_cast<uint32_t>(refuseCol) ? 0 : 1;
  }
  void AfterWriteCol(uint32_t c) override { Note("AfterWriteCol " + std::to_string(c)); }
  void OnSetFocusLine(long line, uint32_t c) override {
    Note("OnSetFocusLine " + std::to_string(line) + " " + std::to_string(c));
  }
  int BeforeWriteLine() override {
    Note("BeforeWriteLine " + std::to_string(Number()));
    if (withPrices) oldPrice = Price(GetOldBufferLine());
    oldNumber = Get<int16_t>(GetOldBufferLine(), line::number);
    return refuseLine ? 0 : 1;
  }
  void AfterWriteLine() override {
    Note("AfterWriteLine " + std::to_string(Number()));
    if (withPrices) oldPriceAfter = Price(GetOldBufferLine());
  }
  int BeforeDeleteLine() override {
    Note("BeforeDeleteLine " + std::to_string(Number()));
    return refuseDelete ? 0 : 1;
  }
  void AfterDeleteLine() override {
    Note("AfterDeleteLine");
    deleted.push_back(Number());
  }
  void BeforeInsertLine(const void* previous, const void* next) override {
    Note("BeforeInsertLine");
    insertPrevious = previous ? Get<int16_t>(previous, line::number) : 0;
    insertNext = next ? Get<int16_t>(next, line::number) : 0;
    // Placed between its neighbours, as document lines are.
    const int16_t number = next ? static_cast<int16_t>((insertPrevious + insertNext) / 2)
                                : static_cast<int16_t>(insertPrevious + 10);
    PutText(m_grid->GetBuffer(), line::family, 6, "F");
    Put<int16_t>(m_grid->GetBuffer(), line::number, number);
  }
  // With items, the price cell is edited in a combo box of that many.
  int listItems = 0;
  EControl* GetControl(uint32_t c, QWidget* parent) override {
    Note("GetControl " + std::to_string(c));
    if (c != colPrice || listItems == 0) return EGridMsg::GetControl(c, parent);
    auto* list = new EComboBox(static_cast<int>(c), parent);
    for (int item = 0; item < listItems; ++item) list->addItem(QString::number(item));
    return list;
  }
  // A cell about to be edited is sent to that column, as an empty line
  // starts on its code.
  uint32_t startOn = 0;
  void OnSetFocuscontrol(QWidget*) override {
    Note("OnSetFocuscontrol");
    if (startOn && m_grid->GetFocusCol() != startOn) m_grid->SetFocusCol(startOn);
  }
  void OnModifyControl(uint32_t c, long) override { Note("OnModifyControl " + std::to_string(c)); }
  void SetModifyLine(bool state) override {
    Note("SetModifyLine " + std::to_string(state));
    EGridMsg::SetModifyLine(state);
  }
  void OnSetData(uint32_t c, EEditCombo*) override { Note("OnSetData " + std::to_string(c)); }
  // Asked for a cell's list: with `readsText`, the owner makes that code of
  // the typed text (a bar code read, say) and fills the cell with it.
  std::string readsText;
  long OnOpenList(uint32_t c, EControl*) override {
    Note("OnOpenList " + std::to_string(c));
    if (!readsText.empty()) PutText(m_grid->GetBuffer(), line::family, 6, readsText.c_str());
    return -1;
  }
  void OnCancel(int row) override { Note("OnCancel " + std::to_string(row)); }
  void OnMenu(int zone, QPoint) override { Note("OnMenu " + std::to_string(zone)); }
  int BeforeMoveCol(uint32_t c, int from, int to) override {
    Note("BeforeMoveCol " + std::to_string(c) + " " + std::to_string(from) + " " + std::to_string(to));
    return refuseMove ? 0 : 1;
  }
  static std::string Price(const void* record) {
    return ReadFieldText(EFieldDesc{20, line::price, 8, 2}, record).GetString();
  }
  int GetSizeLine(long line) override {
    heightAsks.emplace_back(line, line >= 0 ? Number() : 0);
    return line >= 0 ? 20 + Number() / 10 : 30;
  }
  void SetSizeLine(long line, int height) override { heightSets.emplace_back(line, height); }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGridQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ESchema::SetCurrent(m_dossier.Schema());
    m_families = std::make_unique<EDataTable>(family::id, m_dossier.Schema());
    m_lines = std::make_unique<EDataTable>(line::id, m_dossier.Schema());
    for (const char* code : {"F", "G"}) {
      m_families->InitBuffer();
      PutText(m_families->GetBuffer(), family::code, 6, code);
      ASSERT_GE(m_families->Insert(), 0);
    }
  }
  void TearDown() override { ESchema::SetCurrent(nullptr); }

  // Lines F/10, F/20 ... with their quantity the number / 10.
  void AddLines(int count) {
    ASSERT_TRUE(m_lines->StartTransaction());
    for (int i = 1; i <= count; ++i) {
      m_lines->InitBuffer();
      PutText(m_lines->GetBuffer(), line::family, 6, "F");
      Put<int16_t>(m_lines->GetBuffer(), line::number, static_cast<int16_t>(i * 10));
      Put<double>(m_lines->GetBuffer(), line::qty, i);
      ASSERT_GE(m_lines->Insert(), 0);
    }
    ASSERT_TRUE(m_lines->CloseTransaction());
  }

  // The grid on the lines, in edit and insert mode, with columns price,
  // quantity (part of a key that may not change), date and a check box on
  // the count.
  void Open(bool insert = true) {
    m_window.resize(640, 400);
    ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, m_lines.get()));
    ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", 60));
    ASSERT_TRUE(m_grid.AddCol(colQty, "Qté", 60));
    ASSERT_TRUE(m_grid.AddCol(colSince, "Depuis", 80));
    ASSERT_TRUE(m_grid.AddCol(colCount, "Compté", 40, 0, EGrid::kindCheck));
    m_grid.SetModeEdit(true);
    m_grid.SetModeInsert(insert);
    m_window.show();
    m_grid.Reset();
    m_msg.log.clear();
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = m_grid.GetEditor() ? m_grid.GetEditor() : static_cast<QWidget*>(&m_window);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  // Types into the focused cell, which goes into edition with the first key.
  void Type(const char* text) {
    if (!m_grid.GetEditor()) m_grid.EditCurrent();
    ASSERT_NE(m_grid.GetEditor(), nullptr);
    QTest::keyClicks(m_grid.GetEditor(), QString::fromUtf8(text));
  }
  // The stored record of number `number`; false when there is none.
  bool Stored(int16_t number, std::vector<uint8_t>* record = nullptr) {
    EDataTable reader(line::id, m_dossier.Schema());
    for (long p = reader.GetFirst(0); p >= 0; p = reader.GetNext()) {
      if (Get<int16_t>(reader.GetBuffer(), line::number) != number) continue;
      const auto* b = static_cast<const uint8_t*>(reader.GetBuffer());
      if (record) record->assign(b, b + reader.GetSizeBuffer());
      return true;
    }
    return false;
  }
  std::string StoredPrice(int16_t number) {
    std::vector<uint8_t> record;
    return Stored(number, &record) ? Price(record.data()) : "none";
  }
  static std::string Price(const void* record) { return LoggingMsg::Price(record); }
  std::vector<int16_t> Numbers() {
    std::vector<int16_t> numbers;
    for (int row = 0; row < m_grid.GetNbRows(); ++row) {
      const long line = m_grid.GetLine(row);
      if (line < 0) {
        numbers.push_back(static_cast<int16_t>(line));
        continue;
      }
      EDataTable reader(line::id, m_dossier.Schema());
      numbers.push_back(reader.RePos(line) >= 0 ? Get<int16_t>(reader.GetBuffer(), line::number) : 0);
    }
    return numbers;
  }

  struct QtFirst {
    QtFirst() { EnsureGridQt(); }
  } m_qt;
  TestFolder m_folder;
  Dossier m_dossier{m_folder.Path()};
  std::unique_ptr<EDataTable> m_families, m_lines;
  LoggingMsg m_msg;
  EGridWnd m_window;
  EGrid m_grid;
};
