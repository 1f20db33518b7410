#pragma once
// CDevisesView: the record window of one currency: code (typed once, for
// a new currency), name, units, symbol, decimals of its amounts (0 to 5),
// whether it is a former currency of the euro zone, and its history of
// rates against the company currency. A rate typed in "Valeur :" is
// written at the date shown; the history is edited in a working copy
// (CDevisesFiche) that the save writes after the currency record, in the
// same transaction; on failure nothing is stored and the edits stay on
// screen. Changes need right 89; the delete command deletes the chosen
// history entry, never the currency.
#include <memory>

#include "base/Chaine.h"
#include "management/recordviews/CDevisesFiche.h"
#include "management/recordviews/CFicheTravailView.h"

class EEdit;
class QAction;
class QCheckBox;
class QDateEdit;
class QSpinBox;
class QTableWidget;

class CDevisesView : public CFicheTravailView {
 public:
  enum { IDD = 4387, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_UNITE = 25948, IDC_SOUS_UNITE = 25949 };
  enum { IDC_DECIMALES = 26168 };
  enum { IDC_SYMBOLE = 26022, IDC_IN = 26331, IDC_VALEUR = 25951, IDC_DATE = 26841, IDC_HISTORIQUE = 27207 };
  static constexpr int kRightDevises = 89;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  explicit CDevisesView(QWidget* parent = nullptr);
  ~CDevisesView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // Deletes the history entry chosen in the list.
  void OnDelete() override;
  void OnUpdateDelete(QAction* action) const;

  // The rate date shown; choosing a row of the list shows its entry.
  void SetDateTaux(const EDate& date);
  const EDate& GetDateTaux() const { return m_dateTaux; }
  void ChoisirLigne(int row);

  CDevisesFiche& GetFiche() { return *m_fiche; }
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetValeurEdit() const { return m_valeur; }
  QTableWidget* GetHistorique() const { return m_historique; }
  QSpinBox* GetDecimales() const { return m_decimales; }

 private:
  Chaine Code() const;
  // The list of the working history, the row of `position` selected.
  void RemplirHistorique(long position);
  void ShowTaux(double rate);
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  void AfterCommit() override;

  std::unique_ptr<CDevisesFiche> m_fiche;
  EEdit* m_code = nullptr;
  EEdit* m_valeur = nullptr;
  QCheckBox* m_in = nullptr;
  QSpinBox* m_decimales = nullptr;
  QDateEdit* m_date = nullptr;
  QTableWidget* m_historique = nullptr;
  EDate m_dateTaux;
};
