#pragma once
// COptionCaisses: the registers page of the till statistics: one register
// or all of them ("Toutes les caisses", id 0). Choosing one register takes
// the sheet's depots page out (its choice set to the current depot); all
// registers put it back as the last page.
#include <cstdint>

#include "base/Chaine.h"

#include "reports/framework/CPrintDefaultPage.h"

class COptionPrintDepots;
class QComboBox;

class COptionCaisses : public CPrintDefaultPage {
 public:
  enum { IDD = 4668, IDC_CAISSES = 27556 };

  explicit COptionCaisses(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The list's selection ended on an item.
  void OnSelEndOkCaisses();

  // The register selected when the page is set up (the register program
  // its own); one not in the list leaves "Toutes les caisses".
  void SetPreselection(uint16_t caisse) { m_preselection = caisse; }
  // The chosen register id; 0 for all registers.
  uint16_t GetCaisse() const { return m_caisse; }
  // The chosen register's code and name; false, both empty, with all
  // registers, the page never shown or the register gone.
  bool LireCaisseChoisie(Chaine& code, Chaine& nom) const;
  QComboBox* GetCombo() const { return m_combo; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }

 private:
  QComboBox* m_combo = nullptr;
  uint16_t m_caisse = 0;
  uint16_t m_preselection = 0;
  COptionPrintDepots* m_depots = nullptr;
};

// COptionTarifs: a range of the company's five sale tariffs (item data 0
// to 4), from the first to the fifth unless the user chooses.
class COptionTarifs : public CPrintDefaultPage {
 public:
  enum { IDD = 4657, IDC_DU = 26241, IDC_AU = 26507 };
  explicit COptionTarifs(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The chosen bounds; 0 and 4 while the page was never set up.
  int GetTarifDu() const;
  int GetTarifAu() const;
  QComboBox* GetDu() const { return m_du; }
  QComboBox* GetAu() const { return m_au; }

 private:
  QComboBox* m_du = nullptr;
  QComboBox* m_au = nullptr;
};
