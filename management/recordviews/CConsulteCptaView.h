#pragma once
// CConsulteCptaView: "Consultation des Ecritures Comptables", the
// accounting entries of a customer's or a supplier's account, month by
// month within the fiscal year: each entry with the account's balance after
// it, the totals of the entries chosen (lettered, unlettered or all), the
// balance before the first month and at the end of the last, and the open
// balance split into overdue and not yet due. The window reads the
// entries; it writes nothing.
#include <memory>

#include "management/recordviews/CConsulteCptaCalc.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/CFichiersView.h"

class CComboPeriode;
class CGridEcrituresData;
class EEdit;
class QAction;
class QLabel;
class QRadioButton;
class QWidget;

class CConsulteCptaView : public CFichiersView, public IGridOwner {
 public:
  enum {
    IDD = 4204, IDC_COMPTE = 27217, IDC_DE = 27218, IDC_A = 27219, IDC_LETTREES = 27220, IDC_NON = 27221,
    IDC_TOUTES = 27222, IDC_GRILLE = 27207, IDC_LIB_OUVERTURE = 27227, IDC_OUV_DEBIT = 27228, IDC_OUV_CREDIT = 27229,
    IDC_OUV_SOLDE = 27230, IDC_LIB_TOTAUX = 27233, IDC_DEBIT = 27235, IDC_CREDIT = 27234, IDC_SOLDE = 27236,
    IDC_LIB_CLOTURE = 27241, IDC_CLO_DEBIT = 27244, IDC_CLO_CREDIT = 27245, IDC_CLO_SOLDE = 27246, IDC_ECHU = 25342,
    IDC_A_ECHOIR = 25343, IDC_TOTAL = 25344
  };

  explicit CConsulteCptaView(QWidget* parent = nullptr);
  ~CConsulteCptaView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  void UpdateTitle() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  bool CanDelete() override { return false; }
  void OnDelete() override {}
  void OnUpdateNew(QAction* action) const;
  void OnUpdateDelete(QAction* action) const;

  // Reads the entries again; the opening totals too with `recalcul`.
  void Refresh(bool recalcul);
  void OnSelchangeDe();
  void OnSelchangeA();

  Kind GetGridOwnerKind() const override { return ownerView; }

  const CConsulteCptaCalc& GetCalc() const { return m_calc; }
  CComboPeriode* GetDe() const { return m_de; }
  CComboPeriode* GetA() const { return m_a; }
  QRadioButton* GetLettrees() const { return m_lettrees; }
  QRadioButton* GetNon() const { return m_non; }
  QRadioButton* GetToutes() const { return m_toutes; }
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridEcrituresData* GetRowSource() const { return m_data.get(); }
  QLabel* GetAmount(int id) const;
  QWidget* GetOuverture() const { return m_ouvertureRow; }

 private:
  Chaine Compte() const;
  void ShowTotals();

  CEcritureConsult m_ecritures;
  CConsulteCptaCalc m_calc;
  CConsulteCptaCalc::Exercice m_exercice;
  std::unique_ptr<CGridEcrituresData> m_data;
  CGridLayout m_layout;
  EEdit* m_compte = nullptr;
  CComboPeriode* m_de = nullptr;
  CComboPeriode* m_a = nullptr;
  QRadioButton* m_lettrees = nullptr;
  QRadioButton* m_non = nullptr;
  QRadioButton* m_toutes = nullptr;
  CGridCtrl* m_grid = nullptr;
  QWidget* m_ouvertureRow = nullptr;
  QLabel* m_libOuverture = nullptr;
  QLabel* m_libTotaux = nullptr;
  QLabel* m_libCloture = nullptr;
};
