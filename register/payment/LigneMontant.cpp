#include "register/payment/LigneMontant.h"

#include <QLabel>

void SLigneMontant::Montrer(bool visible) const {
  for (QLabel* l : {libelle, valeur, devise, taux, pourcent})
    if (l) l->setVisible(visible);
}

QLabel* LibelleMontant(QWidget* parent, int id, const QString& texte, const QRect& place, Qt::Alignment alignement) {
  auto* l = new QLabel(texte, parent);
  l->setObjectName(QStringLiteral("ctl%1").arg(id));
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(alignement | Qt::AlignVCenter);
  l->setGeometry(place);
  return l;
}
