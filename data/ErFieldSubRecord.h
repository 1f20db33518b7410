#pragma once
// ErFieldSubRecord: a composite whose fields all belong to one dictionary
// sub-record (one record layout); the first field or item sets it.
#include "data/ErFieldComposite.h"

class ErFieldSubRecord : public ErFieldComposite {
 public:
  ErFieldSubRecord() = default;
  ErFieldSubRecord(const ErFieldSubRecord& other);
  ErFieldSubRecord& operator=(const ErFieldSubRecord& other);
  ~ErFieldSubRecord() override = default;

  // Also forgets the sub-record.
  void RemoveAll() override;
  ErFieldComposite* Clone() const override;
  // False for a field of no sub-record or of another one.
  bool AddField(const ErField& field) override;
  // False, and nothing changed, for an item of another sub-record.
  bool BuildFromDico(DDicoBase* item, void* record, int flags) override;

  DDicoBase* GetSubRoot() const { return m_pSubRoot; }

 protected:
  DDicoBase* m_pSubRoot = nullptr;
};
