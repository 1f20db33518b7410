#pragma once
// CNewPrefGeneral: the preferences page "Général": the company's country,
// the workstation and dossier options in an option tree (client-server
// mode, printer settings kept, PDF encryption, the exchange between
// installations, the backup proposal on closing) and the scale of the maps. The sheet's OK stores them
// (Store into the company record, StoreRegistry into the registry) once the
// page was shown.
#include "management/app/preferences/CNewPrefPage.h"

class CCheckOptionTreeCtrl;
class GEditCombo;
class QComboBox;

class CNewPrefGeneral : public CNewPrefPage {
 public:
  enum { IDD = 4364, IDC_BANQUE = 26959, IDC_PAYS = 26864, IDC_TREE = 25917, IDC_ECHELLE = 26235 };
  enum : int { kClientServeur = 1101, kImprimante = 1102, kCryptagePdf = 1103, kExchange = 1143, kProposerSauvegarde = 1500 };
  // The map scale when none was chosen yet.
  static constexpr unsigned kEchelleDefaut = 5000;

  explicit CNewPrefGeneral(uint8_t* record, QWidget* parent = nullptr);

  GEditCombo* GetBanque() const { return m_banque; }
  QComboBox* GetPays() const { return m_pays; }
  CCheckOptionTreeCtrl* GetTree() const { return m_tree; }
  QComboBox* GetEchelle() const { return m_echelle; }
  // The country and the option bytes into the company record.
  void Store();
  // The client-server mode, the printer option, the backup proposal on
  // closing and the map scale.
  void StoreRegistry();

 protected:
  void OnInitDialog() override;

 private:
  bool IsChecked(int id) const;

  uint8_t* m_record;
  GEditCombo* m_banque = nullptr;
  QComboBox* m_pays = nullptr;
  CCheckOptionTreeCtrl* m_tree = nullptr;
  QComboBox* m_echelle = nullptr;
  // The printer option as it was read.
  uint32_t m_imprimante = 0;
};
