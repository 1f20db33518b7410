#pragma once
// ErFieldCompositeLocal: a composite whose fields lie one after the other,
// without gaps, in one buffer. An owning composite allocated that buffer and
// keeps the values when fields are added or removed; a sharing one views the
// buffer of the composite it was copied from and only lays its fields out.
#include <cstdint>

#include "data/ErFieldComposite.h"

class ErFieldCompositeLocal : public ErFieldComposite {
 public:
  ErFieldCompositeLocal() = default;
  // Clones of the other's fields: on a new buffer holding copies of the
  // values when the other owns its buffer, else over the other's buffer.
  ErFieldCompositeLocal(const ErFieldCompositeLocal& other);
  ErFieldCompositeLocal& operator=(const ErFieldCompositeLocal& other);
  ~ErFieldCompositeLocal() override;

  // Clears every field and frees an owned buffer first.
  void RemoveAll() override;
  ErFieldComposite* Clone() const override;
  // Appends an unbound clone of the field, laid out after the others (the
  // buffer grows, its new bytes zero, when the composite owns it).
  bool AddField(const ErField& field) override;
  // Removes the field; the other fields keep their values.
  bool RemoveField(const Chaine& name) override;

  // A new zero-filled buffer of n bytes keeping the first bytes of the old
  // one; the composite owns it and lays its fields out on it.
  void Resize(int n);
  // Points each field at the buffer plus the widths before it; gives the
  // number of fields.
  int Bind();
  // Appends unbound clones of all the other's fields.
  void AddAllFrom(const ErFieldComposite& other);
  uint8_t* GetLocalBuffer() const { return m_pBuffer; }
  bool OwnsBuffer() const { return m_bOwnsBuffer; }

 protected:
  void FreeLocalBuffer();
  void CopyLocal(const ErFieldCompositeLocal& other);

  uint8_t* m_pBuffer = nullptr;
  bool m_bOwnsBuffer = false;
};
