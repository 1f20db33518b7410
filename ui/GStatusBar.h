#pragma once
// GStatusBar: the status bar of the main frame: the message pane, then
// panes known by their command id, each a label named "ctl<id>". A click
// on a pane sends its id as a command (paneClicked).
#include <QColor>
#include <QStatusBar>

#include "base/Chaine.h"

class QLabel;

class GStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit GStatusBar(QWidget* parent);

  // Adds pane `id` at `position` (-1: last) showing `text`; false when it
  // is there already.
  bool AddIndicator(int id, const Chaine& text, int position = -1);
  // Removes pane `id`; false when there is none.
  bool RemoveIndicator(int id);
  // The panes of an active preview, after the message pane: its page
  // (15512, 150 wide) and its zoom (15513, 120 wide); or none.
  enum { ID_PANE_PREVIEW_PAGE = 15512, ID_PANE_PREVIEW_ZOOM = 15513 };
  void ShowPreviewPanes(bool shown);
  // The pane's label; null when there is none.
  QLabel* FindPane(int id) const;

  Chaine GetPaneText(int id) const;
  void SetPaneText(int id, const Chaine& text);
  void SetPaneWidth(int id, int width);
  void SetPaneVisible(int id, bool visible);
  bool IsPaneVisible(int id) const;
  // An invalid colour gives the pane back the bar's own.
  void SetPaneTextColor(int id, const QColor& color);
  void SetPaneBackground(int id, const QColor& color);
  QColor GetPaneTextColor(int id) const;
  QColor GetPaneBackground(int id) const;

 signals:
  void paneClicked(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyColors(QLabel* pane);
};
