#pragma once
// What the copy and the transfer dialogs of documents share about the
// header of the new documents: its proposed date and its check against the
// depot's inventory, the party combo, whether the company lets the user
// type the number, the number that follows the last document of a type,
// the reservation of a typed number under the company record's lock, the
// check of the party, and whether the dossier has several depots.
// User-interface thread.
#include <cstdint>

#include "ui/controls/EEditNoPiece.h"

class CDateEdit;
class CPiece;
class EDate;
class GEditCombo;
class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace nouvellepiece {

// Today, moved forward to the last inventory of the header's depot when
// that is later, into the header and the date edit.
void ProposerDate(uint8_t* entete, CDateEdit* date);
// `date` is not before the last inventory of the header's depot, or the
// user confirms it (5654) after the depot's message.
bool DateAcceptee(QWidget* parent, const uint8_t* entete, const EDate& date);
// One document: the combo on the customers (suppliers) shows the header's
// party; several: the combo and its label are hidden.
void InitTiers(GEditCombo* combo, QLabel* libelle, const uint8_t* entete, bool achat, bool unSeul);
// The row of the number: the flat button "N° de Pièce :" (26309) and the
// number edit (25450), added to `layout`.
void AjouterNumero(QWidget* parent, QBoxLayout* layout, QPushButton*& prochain, EEditNoPiece*& numero);
// The company numbers new sales (purchase) documents as the user types.
bool NumerotationManuelle(bool achat);
// The prefix and the number plus one of the last document of `type` in
// key order; false, `numero` unchanged, when the type has no document.
bool SuivantDuDernier(uint8_t type, SNoPiece& numero);
// Gives `entete` (its type set) the typed `numero` when no document of
// the type has it, and moves the type's counter to it; when it is taken,
// asks 5571 with that document's caption: Yes gives the header and
// `numero` the type's next number, any other answer returns false (the
// user stays in his dialog). `contexte` names the operation for the
// chronology check.
bool Reserver(QWidget* parent, CPiece& entete, SNoPiece& numero, const char* contexte);
// The party named by the header `entete` cannot take a new document (a
// customer that cannot be invoiced, a supplier whose address is
// incomplete), its message shown; an unknown or empty code passes.
bool TiersRefuse(QWidget* parent, const uint8_t* entete, bool achat);
// The dossier has two depots or more.
bool DepotsMultiples();

}  // namespace nouvellepiece
