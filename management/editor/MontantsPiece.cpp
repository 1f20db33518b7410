#include "management/editor/MontantsPiece.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>

#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "data/Rounding.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"

namespace montants {

Chaine Texte(double montant, int decimales, const Chaine& symbole) {
  Chaine texte;
  RoundToDecimals(montant, decimales);
  texte.Format("%s %s", NumberFieldText(montant, decimales).GetString(), symbole.GetString());
  return texte;
}

Chaine Symbole(const CDevises& devises) {
  return facture::Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole, CDevises::kTailleSymbole);
}

QString Couleur(double montant) {
  return QStringLiteral("color: #%1").arg(CSociete::GetCouleurMontant(montant), 6, 16, QLatin1Char('0'));
}

QLabel* Libelle(QWidget* parent, int id, QGridLayout* grille, int ligne, const char* texte) {
  auto* libelle = new QLabel(ToQString(Chaine(texte)), parent);
  libelle->setObjectName(QStringLiteral("lib%1").arg(id));
  auto* valeur = new QLabel(parent);
  valeur->setObjectName(QStringLiteral("ctl%1").arg(id));
  grille->addWidget(libelle, ligne, 0);
  grille->addWidget(valeur, ligne, 1);
  return valeur;
}

}  // namespace montants
