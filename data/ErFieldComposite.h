#pragma once
// ErFieldComposite: an ordered list of record fields describing a record, a
// sub-record, a key, a link or a list of values of the program; its record
// length is the sum of the widths of its fields. The composite owns its
// fields: every field added is a clone, so the caller's field stays its own.
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "data/ErField.h"

class DDicoBase;

class ErFieldComposite {
 public:
  // BuildFromDico flags.
  enum {
    buildBrackets = 0x01,       // occurrences named "name[i]" rather than "namei"
    buildNoKind7 = 0x02,        // leave out the variables of type 7
    buildForExport = 0x04,      // leave out what is not exported
    buildForMacros = 0x08,      // leave out what the macros do not show
    buildWithTemporary = 0x10,  // keep the variables created at run time
  };

  ErFieldComposite() = default;
  ErFieldComposite(const ErFieldComposite& other);
  ErFieldComposite& operator=(const ErFieldComposite& other);

  // Deletes every field; record length 0.
  virtual void RemoveAll();
  // Takes the other's record length and appends clones of its fields.
  virtual void CopyFrom(const ErFieldComposite& other);
  virtual ~ErFieldComposite();
  // A new composite of the same class holding clones.
  virtual ErFieldComposite* Clone() const;
  // Appends a clone of the field and adds its width.
  virtual bool AddField(const ErField& field);
  // Deletes the field of that name; false when there is none.
  virtual bool RemoveField(const Chaine& name);
  // Appends one field per variable of a table or rubric (with the filters
  // and repetitions of `flags`), per segment of a key, or for the variable
  // of a link, each bound to `record`. False for any other item.
  virtual bool BuildFromDico(DDicoBase* item, void* record, int flags);

  int GetSize() const { return m_fields.GetSize(); }
  ErField& GetAt(int index) const { return *m_fields[index]; }
  int GetRecordLength() const { return m_nLength; }
  // Index of the first field of that name, without regard to case; -1.
  int IndexOf(const Chaine& name) const;
  // Index of the first field of that dictionary id; -1.
  int FindField(uint32_t id) const;
  bool Exist(const Chaine& name) const { return IndexOf(name) >= 0; }
  bool Exist(uint32_t id) const { return FindField(id) >= 0; }
  // The field, or the composite's empty field (raw, no name, id 0).
  ErField& operator[](const Chaine& name);
  ErField& operator[](uint32_t id);
  // Field i takes the value of field i of `from`, converted to its type.
  void AssignByPosition(const ErFieldComposite& from);
  // The bytes of the first `count` fields (all when negative), one after
  // the other.
  void WriteTo(void* data, int count) const;
  // CompareFields on each pair of fields, over the smaller count.
  bool CompareAll(int16_t op, const ErFieldComposite& other) const;
  // Binds every field of that sub-record to the record.
  void SetRecordAddress(DDicoBase* subRoot, void* record);
  // The record of the first field of that sub-record; null when none.
  void* GetRecordAddress(DDicoBase* subRoot) const;

 protected:
  void AppendOwned(ErField* field);

  PTableau<ErField*> m_fields;
  ErField m_empty;
  int32_t m_nLength = 0;
};
