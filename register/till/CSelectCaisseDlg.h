#pragma once
// CSelectCaisseDlg: "Sélection d'une caisse", shown when a dossier opens on
// a workstation that has no register of its own, or whose register names a
// depot that does not exist: the user binds the workstation to a register
// and the register to a depot. A register that another workstation holds
// is not offered; taking one bound to another workstation needs the
// restricted access of CIDCaisse::kAccesReassigner. User-interface thread.
#include "ui/GDialog.h"

class CIDCaisse;
class QComboBox;
class QPushButton;

class CSelectCaisseDlg : public GDialog {
 public:
  enum { IDD = 4664, IDC_CAISSES = 27556, IDC_DEPOTS = 26241, IDC_TEXTE_DEPOT = 28073 };

  // `caisses` is the application's register table, positioned by
  // CIDCaisse::GetOrCreatePoste: `positionPoste` is what it returned (-1:
  // no register of this workstation).
  CSelectCaisseDlg(CIDCaisse& caisses, long positionPoste, QWidget* parent = nullptr);
  ~CSelectCaisseDlg() override;

  QComboBox* GetCaisses() const { return m_listeCaisses; }
  QComboBox* GetDepots() const { return m_depots; }
  QPushButton* GetOK() const { return m_ok; }

 protected:
  bool OnInitDialog() override;
  // Binds the register and its depot; stays open when either is refused.
  void OnOK() override;

 private:
  void ChoisirCaisse(int item);
  void MajOK();

  CIDCaisse& m_caisses;
  long m_positionPoste;
  QComboBox* m_listeCaisses = nullptr;
  QComboBox* m_depots = nullptr;
  QPushButton* m_ok = nullptr;
};
