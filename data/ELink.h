#pragma once
// ELink: the fields of one dictionary link, bound to a record.
#include "data/ErFieldSubRecord.h"

class DKey;

class ELink : public ErFieldSubRecord {
 public:
  ELink() = default;
  // Built from the link item with occurrence names in brackets.
  ELink(DDicoBase* link, void* record);
  // The fields, sub-record and name; the copy keeps no link item.
  ELink(const ELink& other);
  ~ELink() override = default;

  ErFieldComposite* Clone() const override;
  // Links only; false for any other item.
  bool BuildFromDico(DDicoBase* item, void* record, int flags) override;

  const Chaine& GetName() const { return m_name; }
  // The key of the linked table; null when none.
  DKey* GetLinkedKey() const;
  // The linked table; null when there is no linked key.
  DDicoBase* GetLinkedSubRoot() const;

 private:
  Chaine m_name;
  DDicoBase* m_pLink = nullptr;
};
