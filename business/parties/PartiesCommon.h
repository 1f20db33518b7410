#pragma once
// What the party tables share: the rights their deletions ask, the refusal
// of a missing right, the guard every DeleteOne passes, codes copied into
// key buffers and the stamp of a record's last change.
#include <cstdint>

#include "base/Chaine.h"

class EDataTable;
class EIBAN;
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

// A French account: an IBAN of country "FR" whose national part has the
// 23 characters of a bank identity.
bool IsIBANFrancais(const EIBAN& iban);
// The French bank identity of such an IBAN: bank code (5), branch code (5),
// account number (11) and key (2), each written zero-ended into fields of
// 6, 6, 12 and 3 bytes.
void CopierRIB(const EIBAN& iban, char* banque, char* guichet, char* compte, char* cle);

// The code length a company setting at `offset` gives: 0 or more than 10
// mean 10.
int LongueurCode(int offset);
// The characters from length / 2 to length are digits.
bool IsCompteurNumerique(const char* code, int length);
// A free code of `length` characters (at most 10) made from `nom`: a stem
// of length / 2 characters (letters upper-cased without accents, digits,
// '0' for anything else or missing), then a counter going on from the
// greatest numbered code of the stem, found at or below the stem followed
// by '9's (one '9' fewer with `sondeCourte`). Codes taken meanwhile are
// passed over, within the digits the code has room for. The table's buffer
// is kept. False, with message `epuise` (one %s, the stem) over `parent`,
// when every counter is taken.
bool GenererCode(EDataTable& table, const Chaine& nom, int length, bool sondeCourte, unsigned epuise, char (&code)[11],
                 QWidget* parent);
// An account number from `texte`: accents, blanks and anything but letters
// and digits removed, upper-cased, cut to 15 characters (or to the linked
// accounting folder's account length + 6 when shorter), into 16 bytes.
void EcrireNoCompte(const Chaine& texte, char* noCompte);

// Today's date and the time now into a 4-byte date and a 4-byte time.
void Horodater(uint8_t* record, int dateOffset, int timeOffset);

}  // namespace parties
