#pragma once
// Brings a page of a report dialog forward as a person does: a click on
// its tab, or on the current one and the arrow keys along the tabs when
// its tab is scrolled out of the bar.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>

#include "reports/framework/CPrintDlg.h"
#include "tests/e2e/Driver.h"
#include "ui/views/EPropertySheet.h"

inline bool GoToReportPage(CPrintDlg& dialog, QWidget* page) {
  QTabWidget* sheet = dialog.GetSheet();
  int target = -1;
  for (int i = 0; i < sheet->count(); ++i)
    if (sheet->widget(i) == page || sheet->widget(i)->isAncestorOf(page)) target = i;
  if (target < 0) {
    ADD_FAILURE() << "page not in the sheet";
    return false;
  }
  QTabBar* bar = sheet->tabBar();
  // The tab itself when it shows, else the current one and the arrows.
  const bool shown = bar->rect().contains(bar->tabRect(target));
  if (!e2e::ClickAt(bar, bar->tabRect(shown ? target : bar->currentIndex()).center())) return false;
  for (int step = 0; step < sheet->count() && sheet->currentIndex() != target; ++step) {
    e2e::PressKey(sheet->currentIndex() < target ? Qt::Key_Right : Qt::Key_Left);
    e2e::Settle();
  }
  const bool reached = e2e::WaitFor([&] { return sheet->currentIndex() == target; }, 3000);
  if (!reached) ADD_FAILURE() << "at tab " << sheet->currentIndex() << " of " << sheet->count() << ", not " << target;
  return reached;
}
