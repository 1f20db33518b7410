#pragma once
// What the totals of the document pages share: an amount with the
// document currency's symbol, its sign colour, and the pairs of a caption
// and the value it introduces.
#include "base/Chaine.h"

class CDevises;
class QGridLayout;
class QLabel;
class QString;
class QWidget;

namespace montants {

// `montant` with `decimales` decimals, no grouping, a blank and `symbole`.
Chaine Texte(double montant, int decimales, const Chaine& symbole);
// The symbol of the currency the table stands on.
Chaine Symbole(const CDevises& devises);
// The style sheet that draws an amount in its sign colour.
QString Couleur(double montant);
// A caption ("lib<id>") and its value ("ctl<id>") on row `ligne` of
// `grille`; the value.
QLabel* Libelle(QWidget* parent, int id, QGridLayout* grille, int ligne, const char* texte);

}  // namespace montants
