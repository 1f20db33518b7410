#pragma once
// CApparenceDlg: the look of the program, chosen among the skins of the
// program's style folder: a skin, one of its colour schemes and one of its
// sizes. Every choice applies at once (the skin is loaded and the main
// frame redrawn); the dialog has no OK or Cancel. "&Filtres..." opens the
// colour filters.
#include <memory>
#include <vector>

#include "ui/GDialog.h"
#include "ui/controls/CSkinList.h"

class QComboBox;
class CMainFrame;

class CApparenceDlg : public GDialog {
 public:
  enum { IDD = 4769, IDC_THEMES = 1000, IDC_COULEURS = 1022, IDC_TAILLES = 1023, IDC_FILTRES = 27320 };

  // `frame` is redrawn after each choice (none: nothing is redrawn).
  CApparenceDlg(QWidget* parent, CMainFrame* frame);
  ~CApparenceDlg() override;

 protected:
  bool OnInitDialog() override;

 private:
  // Lists the colour schemes and sizes of the selected skin; with `apply`
  // selects the first of each and applies them.
  void OnThemeChanged(bool apply);
  // Loads the variant of the selected skin with the selected colour scheme
  // and size (any size without one), then redraws the frame.
  void ApplyChoice();
  // Selects the skin loaded now, its colour scheme and size, loading
  // nothing.
  void SelectCurrentSkin();

  CMainFrame* m_frame;
  std::vector<std::unique_ptr<SkinEntry>> m_skins;
  QComboBox* m_themes;
  QComboBox* m_couleurs;
  QComboBox* m_tailles;
  bool m_initialising = false;
};
