#pragma once
// EPropertySheet: a sheet of pages embedded in a record view. Esc and F2
// typed in it go to the record view (close or save, new record). Each
// page lies in a frame that scrolls it when the window is smaller than
// the page (GScrollPage): the sheet's functions below take and give the
// pages themselves, not their frames.
#include <QTabWidget>
#include <vector>

class EPropertySheet : public QTabWidget {
 public:
  explicit EPropertySheet(QWidget* parent);
  // Places the sheet over the whole of its parent; false without one.
  bool CreateEmbedded();

  int addTab(QWidget* page, const QString& label);
  int addTab(QWidget* page, const QIcon& icon, const QString& label);
  int insertTab(int index, QWidget* page, const QString& label);
  int insertTab(int index, QWidget* page, const QIcon& icon, const QString& label);
  QWidget* widget(int index) const;
  QWidget* currentWidget() const;
  int indexOf(const QWidget* page) const;
  void setCurrentWidget(QWidget* page);
  // The sheet shows `pages` (null ones skipped) in that order, each under
  // its window title, and no other.
  void SetPages(const std::vector<QWidget*>& pages);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
