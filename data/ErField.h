#pragma once
// ErField: a named record field. The name is the field's name in the stored
// record (a variable's DDF name); the accelerator is the dictionary id of
// the item it was made from. A copy of a field views the same bytes as the
// field it was made from; only local fields and local composites have
// bytes of their own.
#include <cstdint>

#include "base/Chaine.h"
#include "data/ErFieldMini.h"

class DDicoBase;

class ErField : public ErFieldMini {
 public:
  ErField() = default;
  // A buffer of the other's kind over the other's bytes, its name and id.
  ErField(const ErField& other);
  ErField& operator=(const ErField& other);
  ~ErField() override = default;

  // The buffer lives as long as the field.
  void DeleteBuffer() override {}

  // A new field of the same class, viewing the same bytes.
  virtual ErField* Clone() const;
  // A copy for reference use: a plain ErField over the same bytes, with the
  // field's name and id (a field that keeps a shown name loses it).
  virtual ErField* CloneReference() const;
  // The copy a local composite keeps (it lays the copy out on its own
  // buffer): the same as Clone here.
  virtual ErField* CloneUnbound() const;
  // CloneUnbound under the name the export and import code use.
  ErField* CloneLocal() const { return CloneUnbound(); }
  // The dictionary sub-record the field belongs to; null for a free field.
  virtual DDicoBase* GetSubRoot() const { return nullptr; }
  virtual bool IsTableField() const { return false; }
  virtual bool IsLocalField() const { return true; }
  virtual bool IsMapped() const { return false; }
  virtual void RefreshAddress() {}
  virtual void SetRecordAddress(void* record);
  virtual void* GetRecordAddress() const { return nullptr; }
  // The name shown to the user: the field name here.
  virtual Chaine GetName() const { return m_name; }
  // Sets the shown name where the class keeps one; nothing here.
  virtual void SetName(const Chaine& name);
  // The buffer's sample text (GetSampleText) and displayed text (Format).
  virtual Chaine& GetEditMask(Chaine& out, int length, int decimals, int options) const;
  virtual Chaine& GetFormattedText(Chaine& out, int length, int decimals, int options) const;

  // The field's name in the record, as composites look it up.
  const Chaine& GetFieldName() const { return m_name; }
  void SetFieldName(const Chaine& name) { m_name = name; }
  uint32_t GetAccelerator() const { return m_accelerator; }
  void SetAccelerator(uint32_t id) { m_accelerator = id; }

 protected:
  // The copy body shared by the family's copies.
  void CopyField(const ErField& other);

  Chaine m_name;
  uint32_t m_accelerator = 0;
};
