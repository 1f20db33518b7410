#pragma once
// ErFieldRefLocal: a field that belongs to no table and carries a shown
// name of its own beside its field name; it views the bytes of another
// field (or of a local composite that lays it out).
#include "data/ErField.h"

class ErFieldRefLocal : public ErField {
 public:
  ErFieldRefLocal() = default;
  ErFieldRefLocal(const ErFieldRefLocal& other);
  ~ErFieldRefLocal() override = default;

  ErField* Clone() const override;
  ErField* CloneReference() const override;
  Chaine GetName() const override { return m_refName; }
  void SetName(const Chaine& name) override { m_refName = name; }
  // Becomes a copy of the field (its kind, bytes, names and id); the shown
  // name is taken when the other field keeps one.
  virtual void CopyFrom(const ErField& other);

 protected:
  Chaine m_refName;
};
