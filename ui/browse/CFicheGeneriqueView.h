#pragma once
// CFicheGeneriqueView: the record window of a table that has no record
// view of its own yet: one field per listable variable of the table that
// holds text, a number or a date (raw bytes and blobs are left out),
// labelled by the dictionary's caption (one per occurrence of a repeated
// variable, numbered from 1), in
// the dictionary's order, bound to the record buffer, so that a record can
// be read, created, changed and saved like in any record window.
// User-interface thread.
#include "ui/views/CFichiersView.h"

class CFicheGeneriqueView : public CFichiersView {
 public:
  // Variables shown at most.
  static constexpr int kMaxFields = 60;
  // The first field's control id; the next ones follow, an id per
  // occurrence.
  static constexpr int kFirstControl = 1001;

  explicit CFicheGeneriqueView(unsigned templateId, QWidget* parent = nullptr);

  void OnInitialUpdate() override;

 private:
  void BuildFields();
  bool m_built = false;
};
