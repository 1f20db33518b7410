#pragma once
// CDlgFraisApproche: the dialog "Frais d'approche" that edits the
// landed-cost formula of one article (six operator lists, four operands)
// in the article table's record buffer or in a set of named fields, and
// confirms it only when the cost price it gives is not below the purchase
// price (message 4683, the dialog stays open). A cleared formula starts
// from the neutral default. After OK the record holds the new formula,
// cost price and landed costs; IsModified tells whether anything changed.
#include <memory>

#include "management/referenceviews/CFraisApproche.h"
#include "ui/GDialog.h"

class EComboOperateur;
class EEdit;

class CDlgFraisApproche : public GDialog {
 public:
  enum { IDD = 4024 };
  // Control numbers: operands 0 to 3, operators 0 to 5.

  CDlgFraisApproche(CArticle& article, QWidget* parent);
  CDlgFraisApproche(ErFieldComposite* fields, QWidget* parent);

  bool IsModified() const { return m_modified; }
  CFraisApproche& GetFormule() { return m_formule; }
  EComboOperateur* GetCombo(int k) const { return m_combos[k]; }
  EEdit* GetEdit(int k) const { return m_edits[k]; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  void Build();
  CFraisApproche m_formule;
  EComboOperateur* m_combos[6] = {};
  EEdit* m_edits[4] = {};
  bool m_modified = false;
};
