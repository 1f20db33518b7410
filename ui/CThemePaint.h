#pragma once
// CThemePaint: how a window with tabs, or a calendar, is painted: the
// paint object that the application gives each kind of window for the
// look in force.
#include <QMargins>
#include <array>

class QMdiArea;
class QTabWidget;

struct CThemePaint {
  enum Kind {
    TabPaint,              // document tabs
    CalendarOffice2007,    // the calendar in the Office look
    DatePickerOffice2007,  // the calendar's date pickers in the Office look
  };
  Kind kind = TabPaint;
  // Tabs: 3 rounded tabs on the window, 10 flat tabs of the Office look.
  int appearance = 3;
  // 32: the tabs take the colours of the Office image set; 0 the window's.
  int colorSet = 0;
  bool lunaColors = true;
  bool toolTips = false;
  bool oneNoteColors = false;
  // Hot tracking, bold selected tab, close buttons on the tabs.
  std::array<bool, 3> options{false, false, false};
  QMargins appearanceMargins, clientMargins, buttonMargins;

  // Gives the tabs of `area` (in tabbed view) this look.
  void ApplyTo(QMdiArea* area) const;
  void ApplyTo(QTabWidget* tabs) const;
};
