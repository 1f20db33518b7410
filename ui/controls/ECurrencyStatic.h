#pragma once
// ECurrencyStatic: a static text showing an amount bound to a record field,
// followed by a suffix text (the currency of the same record): "12,50 EUR".
// An empty amount shows nothing, suffix included.
#include <QLabel>

#include "framework/orvasse/controls/EControl.h"

class ECurrencyStatic : public QLabel, public EControl {
 public:
  ECurrencyStatic(int id, QWidget* parent);

  // The suffix: a zero-terminated text the static does not own (a text
  // field of the shown record); null for none.
  void SetSuffix(const char* suffix) { m_suffix = suffix; }
  void UpdateFromRecord() override;

 private:
  const char* m_suffix = nullptr;
};
