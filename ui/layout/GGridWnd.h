#pragma once
// GGridWnd: the window of every editable grid of the program's dialogs and
// record pages. It keeps the layout that loaded its grid (not owned, null
// until GLayoutSettings::Load with a grid sets it) and, when the system
// colours change, takes that layout again and redraws, so that grids
// without stored styles follow the desktop's colours.
#include "framework/orvasse/grid/EGridWnd.h"

class GLayoutSettings;

class GGridWnd : public EGridWnd {
 public:
  explicit GGridWnd(QWidget* parent = nullptr);
  ~GGridWnd() override;

  GLayoutSettings* GetLayout() const { return m_layout; }
  void SetLayout(GLayoutSettings* layout) { m_layout = layout; }

 protected:
  bool event(QEvent* event) override;

 private:
  GLayoutSettings* m_layout = nullptr;
};
