#include "business/company/TauxControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QLineEdit>

#include "base/Chaine.h"
#include "framework/qt/QtText.h"

namespace TauxControls {

QLineEdit* Saisie(QWidget* parent, QFormLayout* form, int id, const char* label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString("ctl%1").arg(id));
  form->addRow(ToQString(Chaine(label)), edit);
  return edit;
}

void Nommer(QAbstractButton* button, QButtonGroup* group, int id) {
  button->setObjectName(QString("ctl%1").arg(id));
  group->addButton(button, id);
}

void AfficherNombre(QLineEdit* edit, double value, int decimals) { edit->setText(QString::number(value, 'f', decimals)); }

double LireNombre(const QLineEdit* edit) {
  QString text = edit->text().trimmed();
  text.replace(',', '.');
  return text.toDouble();
}

void AfficherCompte(QLineEdit* edit, const uint8_t* field) {
  edit->setText(ToQString(Chaine(reinterpret_cast<const char*>(field), kTailleCompte, true)));
}

void LireCompte(const QLineEdit* edit, uint8_t* field) {
  FromQString(edit->text().trimmed()).CopyToBuffer(reinterpret_cast<char*>(field), kTailleCompte, 0);
}

}  // namespace TauxControls
