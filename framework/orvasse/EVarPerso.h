#pragma once
// EVarPerso: the custom fields of a dossier's tables, as its dictionary
// holds them: fields of the table itself, marked as custom and created at
// run time (the dossier keeps them over a newer program's dictionary). A
// field is named by the program ("vp_" and its dictionary id); the name the
// user gives is only its header, shown as its label and never used as a
// name. A new field goes after the record's bytes, so that the
// reorganisation makes room for it.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class DRubricTable;
class DVariable;

class EVarPerso {
 public:
  // Kinds of custom field (field-buffer type ids).
  enum Type { kTexte = 0, kEntier = 1, kDecimal = 2, kDate = 4, kHeure = 5, kBooleen = 19 };
  static constexpr int kMaxLabel = 40;
  // Characters of a text field, its terminating zero aside.
  static constexpr int kMaxTexte = 255;
  static constexpr const char* kPrefix = "vp_";

  static bool IsType(int type);
  // The bytes a field of `type` takes; for a text, `length` characters and
  // their terminating zero.
  static int WidthOf(int type, int length);
  // The name the program gives the field of that id.
  static Chaine NameOf(uint32_t id);

  // The custom fields of `table`, in dictionary order.
  static std::vector<DVariable*> GetFields(const DRubricTable& table);
  // The bounds of the value of an integer or decimal field.
  struct Bounds {
    double min;
    double max;
  };
  // Adds a custom field labelled `label`, its value within `bounds` when
  // given; null, with `error` saying why and the table unchanged, for an
  // empty or too long label (control characters refused), a label another
  // custom field of the table has, an unknown type, a text length outside 1
  // to kMaxTexte, bounds refused by CheckBounds, or a record that would
  // grow past the engine's bound.
  static DVariable* Add(DRubricTable& table, const Chaine& label, int type, int length, Chaine& error,
                        const Bounds* bounds = nullptr);
  // Why `bounds` cannot bound a field of `type`: only integer and decimal
  // fields take bounds, finite ones, the minimum not above the maximum, an
  // integer field's whole numbers of 32 bits. Empty when they can.
  static Chaine CheckBounds(int type, const Bounds& bounds);
  // Removes a custom field of `table`; false for any other field.
  static bool Remove(DRubricTable& table, DVariable* field);
};
