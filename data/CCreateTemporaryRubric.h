#pragma once
// CCreateTemporaryRubric: a work table whose layout is chosen at run time:
// a temporary table description added to the open dossier's dictionary
// with copies of chosen variables, its key, and the table itself in the
// schema's temporary folder. A report derives from it, names the fields
// (and the first key field), calls Create, fills and reads the table
// through its field set, then destroys the object, which removes the
// description from the dictionary and the table with its file.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/EAssociative.h"
#include "framework/lunaro/EField.h"

class DDicoBase;
class EDataTable;
class EFieldSet;

class CCreateTemporaryRubric {
 public:
  // Segment flag: another segment of the key follows.
  static constexpr uint32_t kSegmentNext = 16;

  CCreateTemporaryRubric();
  CCreateTemporaryRubric(const CCreateTemporaryRubric&) = delete;
  CCreateTemporaryRubric& operator=(const CCreateTemporaryRubric&) = delete;

  // Copies the variable `id` of the dictionary into the temporary table,
  // as a key segment with `key`. Derived classes accept without copying
  // the ids their AcceptItem copied already.
  virtual bool AddField(uint32_t id, bool key);
  // Called by Create before the key field is copied, to add leading key
  // fields (AddItemCopy with the key flag); false on failure.
  virtual bool AcceptItem(DDicoBase* rubric);
  virtual ~CCreateTemporaryRubric();

  // Adds to `rubric` a variable copied from `source` (name, type, width,
  // decimals, occurrences), and makes it the next key segment with `key`.
  bool AddItemCopy(DDicoBase* rubric, DDicoBase* source, bool key);

  // Builds the description and the table; false on failure (what was made
  // so far goes with the object).
  bool Create();

  // The field of `fields` (the temporary table's) holding the copy of
  // variable `sourceId`; unbound when there is none.
  EField GetSourceField(EFieldSet& fields, uint32_t sourceId);

  // Fields to copy, by source id, with whether each is a key segment.
  FAssociative<uint32_t, bool>& FieldsToAdd() { return m_fieldsToAdd; }
  // The first key field (0: none).
  void SetKeyField(uint32_t id) { m_keyField = id; }
  uint32_t GetKeyField() const { return m_keyField; }

  DDicoBase* GetRubric() const { return m_rubric; }
  EDataTable* GetTable() const { return m_table.get(); }
  const std::vector<uint32_t>& GetKeySegments() const { return m_keySegments; }
  const std::vector<uint32_t>& GetSegmentFlags() const { return m_segmentFlags; }

 private:
  FAssociative<uint32_t, uint32_t> m_idMap;
  FAssociative<uint32_t, bool> m_fieldsToAdd;
  std::vector<uint32_t> m_keySegments;
  std::vector<uint32_t> m_segmentFlags;
  uint32_t m_keyField = 0;
  DDicoBase* m_rubric = nullptr;
  std::unique_ptr<EDataTable> m_table;
};
