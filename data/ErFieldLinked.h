#pragma once
// ErFieldLinked: a field of a linked table as an export offers it. It views
// the bytes of the linked table's record (the record the link reads), so
// moving the main record and reading its link again changes what it reads.
// Beside the field name ("link.field") it keeps the name shown to the user
// ("link header»field header"). A reference copy (CloneReference) is a plain
// ErField over the same bytes, without the shown name.
#include "base/Chaine.h"
#include "data/ErField.h"

class ErFieldLinked : public ErField {
 public:
  ErFieldLinked() = default;
  // A copy of the field, viewing the same bytes, with no shown name.
  explicit ErFieldLinked(const ErField& field) : ErField(field) {}
  ErFieldLinked(const ErFieldLinked& other) = default;
  ~ErFieldLinked() override = default;

  // A new linked field with the same shown name.
  ErField* Clone() const override;
  // The shown name, not the field name.
  Chaine GetName() const override { return m_displayName; }
  void SetName(const Chaine& name) override { m_displayName = name; }

 private:
  Chaine m_displayName;
};
