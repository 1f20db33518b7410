#pragma once
// ListeChoix: a list the user chooses one item from (a combo box of a
// window), filled by the table classes without knowing the window. The
// windows give an adapter of their control; null: nothing to fill.
#include "base/Chaine.h"

class ListeChoix {
 public:
  virtual ~ListeChoix() = default;
  virtual void Vider() = 0;
  // Adds an item with the value it stands for.
  virtual void Ajouter(const Chaine& texte, int donnee) = 0;
  virtual void Selectionner(int index) = 0;
};
