#pragma once
// CAssemblageDlg: the assembly or dismantling of the articles selected in
// the article list (its command 6168): the operation, the depot, the
// quantity per composed article, the date, a comment and whether the
// availability is checked first. OK asks for confirmation, then runs the
// check (its shortages shown, nothing written) or the run (CAssemblage),
// and tells how many composed articles were processed and which selected
// articles were left out for not being composed.
// User-interface thread.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/wizards/CAssemblage.h"
#include "management/wizards/ChampsAssemblage.h"

class CTQtemp;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAssemblageDlg : public QDialog {
 public:
  enum { IDD = 4011, IDC_CODE = 25331, IDC_DESIGNATION = 25332, IDC_ASSEMBLAGE = 25327, IDC_DESASSEMBLAGE = 25328,
         IDC_DEPOT = 26241, IDC_LIBELLE_DEPOT = 28073, IDC_QUANTITE = 25329, IDC_DATE = 26841, IDC_COMMENTAIRE = 25330,
         IDC_CONTROLE = 26084, IDC_OK = 1, IDC_ANNULER = 2, IDC_AIDE = 57670 };
  CAssemblageDlg(std::vector<long> selection, QWidget* parent);
  ~CAssemblageDlg() override;

  // The reorder wizard of the shortages (null: not offered).
  std::function<void(std::unique_ptr<CTQtemp>, const Chaine& depot)> m_ouvrirReappro;
  // The new stock entry of the shortages (null: not offered).
  std::function<void(std::unique_ptr<CTQtemp>)> m_ouvrirEntree;

  QLineEdit* GetQuantite() const { return m_champs->quantite; }
  QPushButton* GetOk() const { return m_ok; }
  QCheckBox* GetControle() const { return m_controle; }
  int GetCount() const { return m_count; }

 protected:
  void accept() override;

 private:
  std::vector<long> m_selection;
  Chaine m_depot;
  int m_count = 0;
  QRadioButton* m_assemblage = nullptr;
  QRadioButton* m_desassemblage = nullptr;
  std::unique_ptr<champs_lot::ChampsAssemblage> m_champs;
  QCheckBox* m_controle = nullptr;
  QPushButton* m_ok = nullptr;
};
