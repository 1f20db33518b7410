#pragma once
// CTriVariableCombo: the combo in which the user chooses the order of a
// list of records. Each entry is an index of the table: a key the
// dictionary declares, or an index on one field completed by key 0's
// segments. The icon tells whether the data file has an index at least as
// strong (4026, fast) or whether one must be built first (6964).
#include <QComboBox>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndex.h"

class DRubricTable;
class DVariable;
class EDataTable;

class CTriVariableCombo : public QComboBox {
 public:
  enum { kIconFast = 4026, kIconToBuild = 6964 };

  CTriVariableCombo(int id, QWidget* parent);
  ~CTriVariableCombo() override;

  // Qt's size, computed when Qt computes it; the same entries in the same
  // font and style are measured once a run (a table offers hundreds of
  // orders, each text shaped to be measured).
  QSize sizeHint() const override;

  void SetExcludedKeys(const std::set<int>& keys) { m_excludedKeys = keys; }
  void SetExcludedVariables(const std::set<uint32_t>& ids) { m_excludedVariables = ids; }
  // Fills the entries of `table` (its file's indexes read from `data`);
  // with `prefix`, the orders that begin with it, as SetPrefix gives them;
  // without, the prefix set before stays unless `table` lacks one of its
  // fields.
  void AttachTable(DRubricTable* table, EDataTable* data, int maxSegmentSize = 40, const EIxIndex* prefix = nullptr);

  const EIxIndex* GetSelectedIndex() const;
  const EIxIndex* GetIndex(int entry) const;
  int GetIcon(int entry) const;
  // Selects the first entry at least as strong as `index` (null or empty:
  // the first entry without index); entry 0 when none and `first`.
  void SelectIndex(const EIxIndex* index, bool first);
  // A temporary index was built: the entry's icon and key number follow.
  void MarkIndexBuilt(const EIxIndex& index, int keyNumber);
  // Refills, keeping the chosen entry when its text still exists; with
  // `extra`, first selects the entry that sorts by the prefix then them.
  void Refill(const std::vector<uint32_t>* extra = nullptr);
  // Leading fields that the list keeps constant: the entries become the
  // orders that begin with them, the current order kept after them (with
  // `onlyFirst`, only its first field after the old prefix).
  void SetPrefix(const EIxIndex& prefix, bool onlyFirst);
  const EIxIndex& GetPrefix() const { return m_prefix; }
  // The fields of the selected order after the prefix (with `onlyFirst`,
  // the first of them); empty when none is selected or none remains.
  std::vector<uint32_t> GetExtraSegments(bool onlyFirst) const;
  // The file has an index at least as strong.
  bool FileHasIndex(const EIxIndex& index) const;
  // The key number of the file's first index at least as strong as
  // `index`; -1 when there is none.
  int FileKeyFor(const EIxIndex& index) const;

 protected:
  // Offers one variable of the table as sort orders, the orders of the
  // excluded keys left out; false when the variable is not taken.
  virtual bool AddSortVariable(const DVariable& variable) { return OfferVariable(variable, m_excludedKeys); }
  // The offer itself, with `excludedKeys` the key numbers whose orders are
  // not offered.
  bool OfferVariable(const DVariable& variable, const std::set<int>& excludedKeys);
  // Adds an entry for `index` under `label`.
  void AddEntry(const Chaine& label, const EIxIndex& index);

 private:
  struct Entry {
    EIxIndex index;
    int icon;
  };
  // While Refill builds the entries, their items wait here and reach the
  // combo in one insertion.
  bool m_filling = false;
  QStringList m_pendingLabels;
  bool IsOffered(const EIxIndex& index) const;
  // The prefix, the dictionary's key when it is one.
  void SetPrefixIndex(const EIxIndex& prefix);
  // For some tables an order is offered completed by the field that goes
  // with its last one; true when `candidate` was dealt with that way.
  bool AddDerivedIndex(const EIxIndex& candidate, const DVariable& adding);
  Chaine DescriptionOf(uint32_t field) const;
  EIxIndex KeyIndex(int key) const;
  Chaine KeyLabel(int key, const DVariable& variable) const;
  void ReadFileIndexes();
  // The picture of an entry whose order the file has, or has to build.
  QIcon SortIcon(int icon) const;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // What Qt's size depends on besides the entries.
  QString SizeSettings() const;

  // The size as Qt would give it now, and the settings it was made with.
  mutable QSize m_hint;
  mutable QString m_hintSettings;
  bool m_shownOnce = false;
  DRubricTable* m_table = nullptr;
  EDataTable* m_data = nullptr;
  int m_maxSegmentSize = 0xFFFF;
  EIxIndex m_prefix;
  std::vector<EIxIndex> m_dictionaryIndexes;
  std::vector<EIxIndex> m_fileIndexes;
  std::vector<Entry> m_entries;
  // The entries' fields, to tell at once whether an order is offered.
  std::set<std::vector<uint32_t>> m_offered;
  std::set<int> m_excludedKeys;
  std::set<uint32_t> m_excludedVariables;
};
