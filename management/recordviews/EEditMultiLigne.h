#pragma once
// EEditMultiLigne: the data-bound text field of several lines (an address,
// notes): the record keeps the lines separated by CR LF, the edit shows
// them one under the other. A change that would not fit the field is not
// taken, the field keeps its text.
#include <QPlainTextEdit>

#include "framework/orvasse/controls/EControl.h"

class EEditMultiLigne : public QPlainTextEdit, public EControl {
 public:
  // The control numbered `id` (object name "ctl<id>").
  EEditMultiLigne(int id, QWidget* parent);

  void UpdateFromRecord() override;

  // The record's text as the edit shows it, and back.
  static QString VersEdition(const Chaine& text);
  static Chaine VersRecord(const QString& text);
};
