#pragma once
// What the party tables share: the rights their deletions ask, the refusal
// of a missing right, the guard every DeleteOne passes, codes copied into
// key buffers and the stamp of a record's last change.
#include <cstdint>

#include "base/Chaine.h"

class EDataTable;
class QWidget;

namespace parties {

// Rights of the login service.
constexpr int kDroitClients = 1;               // the customer file
constexpr int kDroitContactsClients = 34;      // customers' contacts and addresses
constexpr int kDroitContactsFournisseurs = 42; // suppliers' contacts and addresses
// "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
constexpr unsigned kPasLeDroit = 5805;
// "Suppression impossible"
constexpr unsigned kSuppressionImpossible = 6817;

// The checks every deletion of the party tables makes before it deletes:
// the current user holds `right` (else message 5805 over `parent` when
// `tell`), and the record at `position` exists and can be locked (it is
// not held by another workstation; the lock is the table's until it is
// released). False, nothing changed and no lock kept, when one fails.
bool PeutSupprimer(EDataTable& table, long position, int right, QWidget* parent, bool tell);

// The refusal of a deletion: instruction 6817 with the content `content`
// (a format with one %s, given `code`), OK, error icon.
void MontrerRefus(QWidget* parent, unsigned content, const char* code);

// A code of a record (at most `size` - 1 characters) copied zero-padded
// into a key buffer of `size` bytes.
void CopierCode(char* out, const char* code, int size);
// The text of a zero-terminated field of `size` bytes.
Chaine Texte(const uint8_t* record, int offset, int size);

// Inserts the buffer of `table`, whose key 0 is the uint16 at `offset`;
// a number of 0 becomes the highest stored + 1 first (left 0 when the
// insertion fails, or when every number is taken).
long InsererNumero16(EDataTable& table, int offset);

// Today's date and the time now into a 4-byte date and a 4-byte time.
void Horodater(uint8_t* record, int dateOffset, int timeOffset);

}  // namespace parties
