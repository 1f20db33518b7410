#pragma once
// The stock-shortage warning of the document transfers when the company
// makes transfer notes between depots: the question, the articles short of
// stock, and the box "Si oui, souhaitez-vous modifier les quantités en
// fonction du stock des dépôts ?" (control 28149), whose state comes in and
// goes out through `coche`. Recorded instead of shown, the box unchanged,
// while messages are recorded or in a batch run. Yes (6) or No (7).
#include "base/Chaine.h"

class CTralonApp;
class QWidget;

int AvertirRuptureStock(CTralonApp& app, QWidget* parent, const Chaine& question, const Chaine& detail, bool& coche);
// Gives the documents' stock check this warning and the dialog of the
// stock per depot.
void InstallerDialoguesRupture(CTralonApp& app);
