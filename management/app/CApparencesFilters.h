#pragma once
// CApparencesFilters: the colour filters of the appearance, tried live:
// every change of a check box or a slider tints the whole program at once.
// Closing keeps the filters last applied; nothing is stored.
#include "ui/GDialog.h"

class QSlider;

class CApparencesFilters : public GDialog {
 public:
  enum {
    IDD = 4782,
    IDC_COLORIZE = 28149,
    IDC_HUE = 28157,
    IDC_SATURATION = 28158,
    IDC_LUMINOSITY = 28156,
    IDC_SHIFT = 28145,
    IDC_RED = 28160,
    IDC_GREEN = 28161,
    IDC_BLUE = 28159,
  };

  explicit CApparencesFilters(QWidget* parent);

  // The values, as the controls last gave them.
  bool m_bColorize = false;
  int m_nHue = 50;
  int m_nSaturation = 50;
  int m_nLuminosity = 255;
  bool m_bShift = false;
  int m_nRed = 0;
  int m_nGreen = 0;
  int m_nBlue = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(EDataExchange& dx) override;

 private:
  // Replaces the skin manager's filters by those the controls ask for.
  void ApplyFilters();
  // A slider moved: its group is switched on, then applied.
  void OnSliderMoved(int id);

  bool m_initialising = false;
};
