#pragma once
// ERecord: the accessor of a whole table record: its fields bound to the
// record, its keys (created on first use) and its links by name.
#include <cstdint>

#include "base/FDictionnary.h"
#include "base/PTableau.h"
#include "data/ErFieldSubRecord.h"

class EKey;
class ELink;

class ERecord {
 public:
  // Init flags beside the BuildFromDico flags of the low 16 bits.
  enum { initAllKeys = 0x10000, initAllLinks = 0x20000 };

  ERecord() = default;
  ERecord(DDicoBase* table, void* record, int flags);
  ERecord(const ERecord&) = delete;
  ERecord& operator=(const ERecord&) = delete;
  ~ERecord();

  // Builds the fields of the table bound to `record`, one empty entry per
  // key, and at once every key or link as the flags ask.
  void Init(DDicoBase* table, void* record, int flags);
  // Init under the name the export and import code use; 0.
  int Build(DDicoBase* table, void* record, int flags) {
    Init(table, record, flags);
    return 0;
  }
  // Deletes the keys and the links.
  void Clear();
  ErFieldSubRecord& GetFields() { return m_fields; }
  const ErFieldSubRecord& GetFields() const { return m_fields; }
  int GetNbKeys() const { return m_keys.GetSize(); }
  // The key of index i, built on first use with a buffer of the key's
  // length; null for an index out of range.
  EKey* GetKey(int index);
  // Index of the first key that allows no duplicates; -1.
  int FirstUniqueKey() const;
  // FirstUniqueKey under the name the import code uses.
  int FindMatchKey() const { return FirstUniqueKey(); }
  // Builds every link of the table; false without a table.
  bool LoadLinks();
  // LoadLinks under the name the export code uses.
  bool BuildLinks() { return LoadLinks(); }
  FDictionnaryNoCase<ELink*>& GetLinks() { return m_links; }
  DDicoBase* GetTable() const { return m_pTable; }
  void* GetRecordAddress() const { return m_pRecord; }

 private:
  DDicoBase* KeyItem(int index) const;
  void DeleteLinks();

  ErFieldSubRecord m_fields;
  PTableau<EKey*> m_keys;
  FDictionnaryNoCase<ELink*> m_links;
  DDicoBase* m_pTable = nullptr;
  void* m_pRecord = nullptr;
};
