#pragma once
// CSectionListCtrl: the section pane ("Sections"): the sections of the
// open template's family, in the order of the plan, one row each. A row
// the user selects (not the one selected already) is handed on once, to
// the window that switches the edited section.
#include <QListWidget>
#include <functional>

#include "base/Chaine.h"
#include "base/PTableau.h"

class CSectionListCtrl : public QListWidget {
 public:
  // The pane's number in the main window, its title's too.
  static constexpr int kPaneId = 4000;
  static constexpr unsigned kHelpId = 0x30006;

  explicit CSectionListCtrl(QWidget* parent = nullptr);

  // The rows become `sections`; none is selected and nothing is handed on.
  void SetSections(const PTableau<Chaine>& sections);
  // Called with the row the user selects.
  void SetOnSectionChosen(std::function<void(int row)> chosen) { m_chosen = std::move(chosen); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void(int)> m_chosen;
  bool m_filling = false;
};
