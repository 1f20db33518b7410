#pragma once
// One row of the totals of the payment dialogs: a label, a value, the
// currency symbol, and for a discount its rate with its "%" sign (either may
// be missing).
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

struct SLigneMontant {
  QLabel* libelle = nullptr;
  QLabel* valeur = nullptr;
  QLabel* devise = nullptr;
  QLabel* taux = nullptr;
  QLabel* pourcent = nullptr;
  void Montrer(bool visible) const;
};

// A plain-text label of control `id` ("ctl<id>") at `place`.
QLabel* LibelleMontant(QWidget* parent, int id, const QString& texte, const QRect& place, Qt::Alignment alignement);
