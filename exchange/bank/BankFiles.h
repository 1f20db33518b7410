#pragma once
// The bank files of a remittance. Bills of exchange: the LCR file of
// 160-character records (0360 header, 0660 bills, 0760 endorsements, 0860
// total). Direct debits and credit transfers: the data handed to Sivorn,
// written as SEPA XML or CFONB. Every file is written whole into a
// temporary file of its folder (mode 0600) and renamed into place when
// complete: a refusal or a failure leaves no file.
//
// A payment takes part when it is ticked for the remittance. A payment
// whose customer no longer exists, without bank details, or of an amount
// that is not positive refuses the whole file, the payment named: nothing
// is left out in silence. IBANs and mandate references never reach the
// usage log.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CClient;
class CFourn;
class CSociete;
class EDataTable;
class EStatsLog;
class QWidget;

namespace bankfiles {

// Usage-log events of the files written.
enum { kEventSepaDebit = 3000, kEventCfonbDebit = 3001, kEventSepaTransfer = 3002, kEventCfonbTransfer = 3003 };

// What the remittance window holds for its files.
struct Remittance {
  QWidget* parent = nullptr;        // owns the messages
  const uint8_t* banque = nullptr;  // the remittance bank's record
  Chaine companyName;               // from the company information record
  Chaine companySiret;
  Chaine prefix;                    // the remittance number
  int32_t number = 0;
  CSociete* societe = nullptr;      // the SEPA file sequence; none: sequence 1, not advanced
  EStatsLog* stats = nullptr;       // none: nothing logged
  EDate today;                      // empty: today
};

// LCR choices of the remittance dialog.
struct LcrOptions {
  int entryCode = 0;       // 0-6: "Escompte" ... ; written 1 to 7
  int acceptation = 0;     // 0-3: "L.C.R. non acceptée" ... "L.C.R. ou B.O.R. endossés"
  EDate remittanceDate;
  EDate valueDate;
};
inline constexpr int kAcceptationEndossee = 3;

// Writes the LCR file of the ticked payments of `paiements` (the table as
// the window reads it: its key range, filter and order). False, with a
// message naming the payment, when a payment cannot go to the bank, or when
// the file cannot be written.
bool WriteLcrFile(const Remittance& remittance, const Chaine& path, const LcrOptions& options, EDataTable& paiements,
                  CClient& clients);

// Direct-debit choices of the remittance dialog.
struct DebitOptions {
  bool sepa = true;
  bool b2b = false;          // SEPA: B2B scheme, else Core
  bool accelere = false;     // CFONB: "Prélèvement Accéléré", else ordinary
  EDate collectionDate;
};

// Writes the direct-debit file of the ticked payments: the one-off block
// (sequences not set and ONE-OFF), then FIRST, RECURRENT and FINAL. True
// when written or when no payment is ticked (no file); false after a
// refusal, whose messages were listed.
bool ExportDirectDebitFile(const Remittance& remittance, const Chaine& path, const DebitOptions& options,
                           EDataTable& paiements, CClient& clients);

// Writes the credit-transfer file of the ticked payments (transfer type
// 0, 1 or 2), to suppliers or to customers as the payment's document says.
bool WriteSepaTransferFile(const Remittance& remittance, const Chaine& path, bool sepa, int transferType,
                           const EDate& executionDate, EDataTable& paiements, CClient& clients, CFourn& fourns);

// The FIRST mandates of a SEPA direct-debit remittance read RECURRENT: the
// customer mandates and the payments recorded with the same account,
// reference and signature date. Run by the recording of the remittance, in
// its transaction; a CFONB remittance (`sepa` false) changes nothing.
// False when a record cannot be written.
bool PromoteFirstMandates(bool sepa, const std::vector<std::vector<uint8_t>>& remitted, EDataTable& paiements,
                          CClient& clients);

// True when the bank's IBAN is filled in and valid; otherwise the message
// over `dialog` and false.
bool CheckBankIban(QWidget* dialog, const uint8_t* banque);

// The proposed name of a bank file: with SEPA and a template, the template
// expanded; otherwise the remittance prefix and number and ".xml" (SEPA) or
// ".txt".
Chaine ProposedFileName(const Remittance& remittance, bool sepa);
// False, with the "Options avancées SEPA" message, when `name` holds a
// character that no file name may hold.
bool CheckFileName(QWidget* parent, const Chaine& name);
// The save dialog's filter.
const char* FileFilter(bool sepa);

}  // namespace bankfiles
