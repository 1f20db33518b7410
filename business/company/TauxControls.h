#pragma once
// What the pages of the rate sheet share: controls named by their number,
// and the exchange of numbers and 16-byte accounts with a record.
#include <cstdint>

#include "dict/Societe.h"

class QAbstractButton;
class QButtonGroup;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace TauxControls {

constexpr int kTailleCompte = dict::Societe::CompteTPFAchat.width;

// An edit "ctl<id>" added to `form` under `label` (Windows-1252).
QLineEdit* Saisie(QWidget* parent, QFormLayout* form, int id, const char* label);
// A button "ctl<id>" of `group` (id as the group's id).
void Nommer(QAbstractButton* button, QButtonGroup* group, int id);
// A number shown with `decimals` decimals, and read back ("," or ".").
void AfficherNombre(QLineEdit* edit, double value, int decimals);
double LireNombre(const QLineEdit* edit);
// An account of the record at `field`, and back.
void AfficherCompte(QLineEdit* edit, const uint8_t* field);
void LireCompte(const QLineEdit* edit, uint8_t* field);

}  // namespace TauxControls
