#pragma once
// EEditSearch: a search edit of a record list that passes the keys that
// move in the list (arrows, page keys, the wheel), choose (Return) or
// cancel (Escape) to the list window it sits on (an IListHost); on any
// other window those keys do nothing.
#include "framework/orvasse/controls/EEdit.h"

class EEditSearch : public EEdit {
 public:
  EEditSearch(int id, QWidget* parent) : EEdit(id, parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};
