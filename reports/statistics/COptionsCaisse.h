#pragma once
// The option pages of the till statistics that choose what the tickets are
// read from: the register (COptionCaisses, one register or all of them)
// and the range of sale tariffs (COptionTarifs). They hold the choice; the
// report dialogs read it when the page has been shown.
#include <cstdint>

#include "reports/framework/CPrintDefaultPage.h"

class QComboBox;

class COptionCaisses : public CPrintDefaultPage {
 public:
  enum { IDD = 4668, IDC_CAISSES = 27556, kStringToutes = 6832 };
  explicit COptionCaisses(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The register chosen: its identifier, 0 for all registers.
  uint16_t GetCaisse() const;
  QComboBox* GetCombo() const { return m_caisses; }

 private:
  QComboBox* m_caisses = nullptr;
};

class COptionTarifs : public CPrintDefaultPage {
 public:
  enum { IDD = 4657, IDC_DU = 26241, IDC_AU = 26507 };
  explicit COptionTarifs(QWidget* parent = nullptr);
  // The company's five tariffs in both lists; the first and the last
  // chosen.
  void OnInitDialog() override;
  // The tariffs chosen, 0 to 4.
  int GetPremier() const;
  int GetDernier() const;
  QComboBox* GetDu() const { return m_du; }
  QComboBox* GetAu() const { return m_au; }

 private:
  QComboBox* m_du = nullptr;
  QComboBox* m_au = nullptr;
};
