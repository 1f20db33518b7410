#pragma once
// EKey: one key of a table: its segment fields bound to the table record,
// and local copies of them that hold a key value of their own (the packed
// bytes of the key, for reads by key).
#include "data/ErFieldCompositeLocal.h"
#include "data/ErFieldSubRecord.h"

class EKey : public ErFieldCompositeLocal {
 public:
  EKey() = default;
  // Built from the key item with occurrence names in brackets; no buffer
  // yet (Resize gives it one).
  EKey(DDicoBase* key, void* record);
  EKey(const EKey& other);
  ~EKey() override = default;

  // Empties the local copies; the segment fields stay.
  void RemoveAll() override;
  ErFieldComposite* Clone() const override;
  // Keys only; false for any other item.
  bool BuildFromDico(DDicoBase* item, void* record, int flags) override;

  // Packs the key of the record at `record` into the key's buffer (from
  // wherever the segment fields point when null).
  void LoadFromRecord(void* record);
  const Chaine& GetName() const { return m_name; }
  const ErFieldSubRecord& GetSource() const { return m_source; }
  DDicoBase* GetKeyItem() const { return m_pKey; }

 private:
  Chaine m_name;
  ErFieldSubRecord m_source;
  DDicoBase* m_pKey = nullptr;
};
