#pragma once
// A combo box as the table classes fill it: each item's value as its data.
// One class for every library (the document window, the report pages).
#include <QComboBox>

#include "business/catalogue/ListeChoix.h"
#include "framework/qt/QtText.h"

class ComboChoix : public ListeChoix {
 public:
  explicit ComboChoix(QComboBox* combo) : m_combo(combo) {}
  void Vider() override { m_combo->clear(); }
  void Ajouter(const Chaine& texte, int donnee) override { m_combo->addItem(ToQString(texte), donnee); }
  void Selectionner(int index) override { m_combo->setCurrentIndex(index); }

 private:
  QComboBox* m_combo;
};
