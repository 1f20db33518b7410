#pragma once
// COptionsCumulListBox: the cumulative breakdowns offered on the option
// pages of some statistics reports (article master, variant ranges,
// supplier): a check list that the user ticks and puts in order, by
// dragging or with the pages' up and down buttons. Each line stands for a
// pair {report group id, dictionary table id} and shows the table's title.
//
// GetCumulLabel gives the label of a group value: the name of the record
// with that code in the group's table.
#include <QListWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"

class CDragReorder;
class GDataTable;

// A breakdown offered.
struct SCumulOption {
  int32_t groupId = 0;
  int32_t tableId = 0;
};

// A breakdown ticked, as the reports take it (16 bytes).
struct SCumulChecked {
  int32_t reserved = 0;
  int32_t enabled = 1;
  int32_t groupId = 0;
  int32_t tableId = 0;
};
static_assert(sizeof(SCumulChecked) == 16);

class COptionsCumulListBox : public QListWidget {
 public:
  // The option pages' buttons.
  enum { ID_UP = 26136, ID_DOWN = 26138 };

  COptionsCumulListBox(int id, QWidget* parent);
  ~COptionsCumulListBox() override;

  // Adds a line for `option`, its text the title of the option's table.
  void AddOption(const SCumulOption& option);
  // The option of line `row`; null out of range.
  const SCumulOption* GetOption(int row) const;
  // The ticked lines in list order; false, nothing, when none is ticked.
  bool GetCheckedOptions(std::vector<SCumulChecked>& checked) const;
  // Moves the selected line one place up or down (not past either end),
  // with its check state; it stays selected.
  void MoveSelected(bool up);
  CDragReorder& Drag() { return *m_drag; }

 private:
  std::vector<SCumulOption> m_options;  // by index, kept as added
  CDragReorder* m_drag;
};

// The label of code `code` of the group's table `tableId`: "Aucun" for an
// empty code; the record's name for customers (1190), suppliers (1427),
// article masters (19744) and the three variant ranges (20002, 20009,
// 20016); the code itself for another table or a code not found.
Chaine GetCumulLabel(int tableId, const Chaine& code);

// The same labels for a walk that asks many: each table opened once and
// each code's label read once (the records are taken as they stay while
// the object lives).
class CCumulLabels {
 public:
  CCumulLabels();
  ~CCumulLabels();
  Chaine Get(int tableId, const Chaine& code);

 private:
  std::map<int, std::unique_ptr<GDataTable>> m_tables;
  std::map<std::pair<int, std::string>, Chaine> m_labels;
};
