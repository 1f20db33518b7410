#pragma once
// CSelectionTarifDlg: the five sale price lists of the company as touch
// keys, captioned with their names; the one touched, or typed as "1" to
// "5", becomes the sales screen's current price list.
#include "register/touch/CCaisseDialog.h"

class QKeyEvent;

class CSelectionTarifDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum { IDD = 4559, kPremierTarif = 26703, kNbTarifs = 5 };

  explicit CSelectionTarifDlg(QWidget* parent = nullptr);

  // The index (0 to 4) chosen, -1 until then.
  int GetTarif() const { return m_tarif; }
  // The sales screen's keyboard filter while this dialog is active: "1" to
  // "5" choose that price list; true when the key was taken.
  bool TraiterTouche(QKeyEvent* event);
  void OnTarif(int id);

 protected:
  bool OnInitDialog() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int m_tarif = -1;
};
