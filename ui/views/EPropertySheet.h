#pragma once
// EPropertySheet: a sheet of pages embedded in a record view. Esc and F2
// typed in it go to the record view (close or save, new record).
#include <QTabWidget>

class EPropertySheet : public QTabWidget {
 public:
  explicit EPropertySheet(QWidget* parent);
  // Places the sheet over the whole of its parent; false without one.
  bool CreateEmbedded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
