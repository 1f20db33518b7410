#pragma once
// What the operations of the document window share: its messages, the
// wait cursor, the text fields of records, the parties of a document.
#include <QApplication>
#include <QComboBox>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"

class CPiece;
class CSociete;
class EControl;
class EDataTable;
class EDate;
class EGrid;
class GLayoutSettings;
class QWidget;

namespace facture {

// The display flags of the payment-mode column in the default layouts of
// the due-date and payment grids, kept with the layout.
constexpr uint32_t kFlagsColonneModeRegl = 0x40000004;

// The columns of `grille` kept under the layout key `cle`, else `defauts`.
void ColonnesGardees(GLayoutSettings& layout, EGrid& grille, EDataTable& table, const Chaine& cle,
                     const std::vector<uint32_t>& defauts);

class WaitCursor {
 public:
  WaitCursor() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The message `id` of the string table (its "%s" filled with `argument`
// when given) with `buttons` and `icon`; the answer.
int Message(QWidget* parent, unsigned id, int buttons, int icon, const Chaine& argument = Chaine());
inline int Information(QWidget* parent, unsigned id, const Chaine& argument = Chaine()) {
  return Message(parent, id, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation, argument);
}
inline bool Question(QWidget* parent, unsigned id, const Chaine& argument = Chaine()) {
  return Message(parent, id, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                 EAppServices::kTaskIconInformation, argument) == EAppServices::kIdYes;
}

// A text field of a record, up to its zero.
inline Chaine Texte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}
inline bool MemeTexte(const uint8_t* a, const uint8_t* b, int taille) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), taille) == 0;
}

// A new row of a grid numbered within its document: after the last row
// the next number at the largest position; before a row its number, at
// the middle of the two positions when the row before has the same
// number, else at half the position of the row after; 1 in an empty grid.
// `numero` (int32) and `position` (double) are the two fields' offsets.
void NumeroterNouvelleLigne(uint8_t* ligne, const uint8_t* avant, const uint8_t* apres, int numero, int position);


// The due-date rules (Net, end of month, end of ten days, end of month
// and days), item n for rule n.
void RemplirRegles(QComboBox* combo);
// Every depot of the cache by its code, each item carrying the depot's
// record position.
void RemplirDepots(QComboBox* combo);
// A drop-down list in place of the editor the grid made for the cell of
// `column` (`control`, deleted here), bound to the same field and filled by
// `remplir`; with `codes` each item's data is the value stored. Null when
// the grid made no editor.
EControl* ListeCellule(uint32_t column, EControl* control, QWidget* parent, const std::function<void(QComboBox*)>& remplir, bool codes);

// The company object of the open dossier; null when none.
CSociete* Societe();
// Invoices and supplier invoices: the documents whose due dates must
// cover their amount.
bool EstFacture(uint8_t type);

// The party of the document of type `type`, read by its code into
// `tiers` (the customers for a sale, the suppliers for a purchase): its
// position, or -1.
long LireTiers(EDataTable& tiers, const uint8_t* entete);
uint32_t TableTiers(uint8_t type);

// The direct-debit mandate as a payment keeps it: reference and signature
// date, then the sequence byte.
inline constexpr int kTailleMandat = dict::Paiement::RefMandat.width + dict::Paiement::Date2.width;
// The customer's first mandate (reference, signature date, sequence; a
// sequence out of 0 to 4 becomes 0) into the payment `paiement`.
void CopierMandatClient(uint8_t* paiement, const uint8_t* client);

// Writes into `piece`, after its other lines, the sub-total line of group
// `groupe` dated `date` that closes the part named `reference` ("Sous-total
// %s"); false when it cannot be written.
bool InsererSousTotal(CPiece& piece, int32_t groupe, const EDate& date, const Chaine& reference);

}  // namespace facture
