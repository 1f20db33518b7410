#pragma once
// EMaskEdit: an edit whose text follows a mask of fixed positions: "A" a
// letter or digit, "#" a digit, a space or a sign, any other character
// shown as it stands. The value is the characters of the positions, a
// space where nothing was typed. A change that puts into a position a
// character it does not take (typed, pasted, dropped or inserted) is
// undone. Leaving a changed edit (or Return) runs OnModifyValue. A click
// past what was typed puts the caret at the first position after it, where
// typing goes on.
#include <QLineEdit>

#include "framework/orvasse/controls/EControl.h"

class EMaskEdit : public QLineEdit, public EControl {
 public:
  EMaskEdit(int id, QWidget* parent);

  void SetMask(const Chaine& mask);
  const Chaine& GetMask() const { return m_mask; }
  // The characters typed in the positions, in order.
  Chaine GetMaskedChars() const;
  // Puts `chars` into the positions, in order (spaces after the last one).
  void SetMaskedChars(const Chaine& chars);
  // Shows `text`, laid out as the mask (its fixed characters included).
  void ValueInString(const Chaine& text);

  // The user changed the value: into the bound field, then the owner is
  // told (2125).
  virtual void OnModifyValue();
  void UpdateFromRecord() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class Validator;

  // True when the mask character at `i` is a position.
  bool IsPosition(int i) const;
  // True when `c` may stand at `i`: a fixed character, or what the
  // position takes (a blank always).
  bool Fits(int i, QChar c) const;

  Chaine m_mask;
};
