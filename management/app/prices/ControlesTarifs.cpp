#include "management/app/prices/ControlesTarifs.h"

#include <QComboBox>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

namespace controles_tarifs {

void RemplirTVA(QComboBox* combo, bool tous) {
  EAppServices* app = EAppServices::Get();
  if (auto* societe = app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr) societe->RemplirComboTVA(combo);
  if (tous) {
    combo->addItem(QString::fromUtf8("Tous"), -1);
    combo->setCurrentIndex(combo->count() - 1);
  }
}

ControlesValeur::ControlesValeur(QWidget* parent, QLayout* layout) {
  miseAJour = Radio(parent, layout, 25986, "Mise à jour en :");
  pourcentage = Radio(parent, layout, 27058, "&Pourcentage");
  editPourcentage = Numerote(new QLineEdit(parent), 27059);
  layout->addWidget(editPourcentage);
  valeur = Radio(parent, layout, 27050, "&Valeur");
  editValeur = Numerote(new QLineEdit(parent), 27060);
  layout->addWidget(editValeur);
  fixer = Radio(parent, layout, 25987, "Fixer une nouvelle valeur :");
  editFixe = Numerote(new QLineEdit(parent), 27063);
  layout->addWidget(editFixe);
  auto* modes = new QButtonGroup(parent);
  modes->addButton(miseAJour);
  modes->addButton(fixer);
  auto* sortes = new QButtonGroup(parent);
  sortes->addButton(pourcentage);
  sortes->addButton(valeur);
  miseAJour->setChecked(true);
  pourcentage->setChecked(true);
  for (QLineEdit* e : {editPourcentage, editValeur, editFixe}) e->setMaxLength(10);
}

void ControlesValeur::Appliquer() const {
  const bool enValeur = miseAJour->isChecked();
  pourcentage->setEnabled(enValeur);
  valeur->setEnabled(enValeur);
  editPourcentage->setEnabled(enValeur && pourcentage->isChecked());
  editValeur->setEnabled(enValeur && valeur->isChecked());
  editFixe->setEnabled(!enValeur);
}

}  // namespace controles_tarifs
