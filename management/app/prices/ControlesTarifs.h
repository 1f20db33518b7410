#pragma once
// Controls shared by the price wizards: numbered controls, the company's
// VAT rates, and the group that says how a value changes (a percentage or
// an amount, or a fixed new value). User-interface thread.
#include <QButtonGroup>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include "base/Chaine.h"

class QComboBox;

namespace controles_tarifs {

inline Chaine Message(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

template <class W>
W* Numerote(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

inline QRadioButton* Radio(QWidget* parent, QLayout* layout, int id, const char* texte) {
  auto* radio = Numerote(new QRadioButton(QString::fromUtf8(texte), parent), id);
  layout->addWidget(radio);
  return radio;
}

// The number typed, a comma taken as the decimal point.
inline double Nombre(const QLineEdit* edit) { return QLocale::c().toDouble(edit->text().trimmed().replace(',', '.')); }

// The company's VAT rates (item data: the code), then, with `tous`, "Tous"
// (item data -1) selected.
void RemplirTVA(QComboBox* combo, bool tous);

// The radio buttons 25986 "Mise à jour en :" (with 27058 "&Pourcentage"
// and its edit 27059, 27050 "&Valeur" and its edit 27060) and 25987
// "Fixer une nouvelle valeur :" with its edit 27063, 10 characters each.
struct ControlesValeur {
  QRadioButton *miseAJour, *pourcentage, *valeur, *fixer;
  QLineEdit *editPourcentage, *editValeur, *editFixe;

  ControlesValeur(QWidget* parent, QLayout* layout);
  // Enables the choices that the selected buttons leave open.
  void Appliquer() const;
  // Radio 25986, or 25987 with a value that is not 0.
  bool IsComplet() const { return miseAJour->isChecked() || Nombre(editFixe) != 0; }
};

}  // namespace controles_tarifs
