#pragma once
// What the report dialogs' tests at a real screen share: the models that
// come with the program for the output buttons, and a page brought forward
// as a person does.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "tests/e2e/Driver.h"
#include "ui/views/EPropertySheet.h"

// The models that come with the program give the output buttons something
// to print while the test runs.
class ProgramModelsAtScreen {
 public:
  ProgramModelsAtScreen() : m_library(FromQString(m_dir.path()), "FR") {
    m_before = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return &m_library; };
  }
  ~ProgramModelsAtScreen() { SPrintOption::GetServices().modelLibrary = m_before; }
  ProgramModelsAtScreen(const ProgramModelsAtScreen&) = delete;
  ProgramModelsAtScreen& operator=(const ProgramModelsAtScreen&) = delete;

 private:
  QTemporaryDir m_dir;
  ObjLib m_library;
  decltype(SPrintOption::GetServices().modelLibrary) m_before;
};

// Brings `page` forward: a click on its tab, or on the current one and the
// arrow keys along the tabs when its tab is scrolled out of the bar.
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
