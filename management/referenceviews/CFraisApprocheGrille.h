#pragma once
// CFraisApprocheGrille: the table of a landed-cost formula as its dialog
// and the family page show it: a row per variable (purchase price, weight,
// packing, constant) with its operand, and the operators between them.
// The controls tell `owner` of their changes.
#include <QGroupBox>

class EComboOperateur;
class EEdit;

class CFraisApprocheGrille : public QGroupBox {
 public:
  static constexpr int kOperandes[4] = {25391, 25395, 25397, 25398};
  static constexpr int kOperateurs[6] = {25404, 25405, 25407, 25409, 25411, 25413};

  CFraisApprocheGrille(const char* titre, QWidget* owner, QWidget* parent);
  EEdit* Operande(int k) const { return m_edits[k]; }
  EComboOperateur* Operateur(int k) const { return m_combos[k]; }

 private:
  EEdit* m_edits[4] = {};
  EComboOperateur* m_combos[6] = {};
};
