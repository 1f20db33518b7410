#include "management/referenceviews/CFraisApprocheGrille.h"

#include <QGridLayout>
#include <QLabel>

#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/EComboOperateur.h"

CFraisApprocheGrille::CFraisApprocheGrille(const char* titre, QWidget* owner, QWidget* parent)
    : QGroupBox(ToQString(titre), parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ToQString("Variable"), this), 0, 0);
  grid->addWidget(new QLabel(ToQString("Opérateur"), this), 0, 1);
  grid->addWidget(new QLabel(ToQString("Opérande "), this), 0, 2);
  grid->addWidget(new QLabel(ToQString("Opérateur"), this), 0, 3);
  const char* rows[4] = {"Prix d'achat", "Poids", "Colisage", "Constante..."};
  for (int row = 0; row < 4; ++row) {
    grid->addWidget(new QLabel(ToQString(rows[row]), this), row + 1, 0);
    m_edits[row] = new EEdit(kOperandes[row], this);
    SetOwnerWindow(m_edits[row], owner);
    grid->addWidget(m_edits[row], row + 1, 2);
    if (row < 3) {
      for (int side = 0; side < 2; ++side) {
        m_combos[2 * row + side] = new EComboOperateur(kOperateurs[2 * row + side], this);
        SetOwnerWindow(m_combos[2 * row + side], owner);
        grid->addWidget(m_combos[2 * row + side], row + 1, 1 + 2 * side);
      }
    }
  }
}
