#pragma once
// CFormuleCoeffPage: the page "Formule de calcul du coefficient
// multiplicateur" of the article and family record views: the formula
// edit (31 characters at most: a longer formula, typed, pasted or from
// the pad, is refused with a message and never cut), the three variable edits A, B and C whose
// buttons insert their letter, an 18-key pad that inserts at the caret
// (replacing the selection remembered at the last mouse press), and the
// computed coefficient or the formula's error in red. Every change is
// evaluated at once. The derived page binds the formula and the variables
// and decides whether a change of the variables modifies its record.
#include <QPointer>
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"
#include "management/referenceviews/CFormuleCoeff.h"
#include "ui/views/GResizablePage.h"

class EEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CFormuleCoeffPage : public GResizablePage {
 public:
  enum { IDD = 4697 };
  enum { IDC_FORMULE = 27452, IDC_MESSAGE = 27453, IDC_A = 27449, IDC_B = 27450, IDC_C = 27451 };

  explicit CFormuleCoeffPage(QWidget* parent = nullptr);

  // The formula field (kLongueurMax characters and its terminator).
  void BindFormule(char* formule);
  // Variable k (0 A, 1 B, 2 C): the field `field` of `record`.
  void BindVariable(int k, void* record, const EFieldDesc& field);
  // Shows the bound values again and evaluates.
  void Refresh();

  void Evaluate();
  // Inserts `texte` in place of the remembered selection; false (with the
  // message shown) when the formula would not fit.
  bool InsertText(const Chaine& texte);
  // The selection that the next insertion replaces.
  void SetSelection(int start, int end);
  // The command of a key-pad button (26610 to 26619, 27437 to 27454); false
  // for another number.
  bool OnKeyPad(int command);

  const CFormuleCoeff::Resultat& GetResultat() const { return m_resultat; }
  QLineEdit* GetFormuleEdit() const { return m_formuleEdit; }
  QLabel* GetMessage() const { return m_message; }
  EEdit* GetVariableEdit(int k) const { return m_variables[k]; }
  QPushButton* GetKey(int command) const;

 protected:
  // A variable changed: true when that modifies the record.
  virtual bool VariablesDansRecord() const = 0;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  double Variable(int k) const;
  void OnFormuleEdited();
  char* m_formule = nullptr;
  void* m_varRecords[3] = {};
  EFieldDesc m_varFields[3];
  QLineEdit* m_formuleEdit = nullptr;
  EEdit* m_variables[3] = {};
  QLabel* m_message = nullptr;
  int m_selStart = 0, m_selEnd = 0;
  bool m_filling = false;
  CFormuleCoeff::Resultat m_resultat;
};
