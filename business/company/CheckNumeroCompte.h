#pragma once
// The check of an account number typed in the settings: required when
// `required`, and beginning with two digits. A refusal is shown with
// `context` appended (" (context)."), under `parent`.
#include "base/Chaine.h"

class QWidget;

bool CheckNumeroCompte(QWidget* parent, const Chaine& account, bool required, const Chaine& context);
