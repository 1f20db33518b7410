#pragma once
// GEdit: the register's data-bound edit, whose text comes from its bound
// value by the register's own rules: integers and decimals of fixed width
// show nothing for 0, a date its format (229 when none), a timestamp the
// local time. The declaration of the drawer's amounts uses it.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/controls/EEdit.h"

class GEdit : public EEdit {
 public:
  // The type id of a control bound to nothing.
  static constexpr int16_t kNonLie = 255;

  GEdit(int id, QWidget* parent);
  ~GEdit() override;

  // The date format code of a date field (0: 229, "15/01/2024").
  void SetDateFormat(int format) { m_formatDate = format; }

  // Shows the bound value as its text, keeping the caret's selection.
  void UpdateFromRecord() override;

  // The text of a value of `type` held in `valeur` (`taille` bytes). False
  // for an unbound control (type 255): nothing to show, nothing changed.
  static bool ValueInString(int16_t type, const void* valeur, int taille, int decimales, int formatDate,
                            Chaine& texte);

 private:
  int m_formatDate = 0;
};
