#pragma once
// The data a remittance hands to the SEPA library: a direct debit
// (EDirectDebitData) or a credit transfer (ECreditTransferData), each made
// of payment-information blocks holding their transactions, and the
// messages of their checks (EBankingDataValidationMessageCollection) with
// the level shown for each format (EBankingDataQualityLevelSettings).
// Texts are in the program's code page (Windows-1252).
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"

// File formats of the serializers.
enum EBankingFormat { kBankingFormatSepa = 0, kBankingFormatCfonb = 1 };

// Level of a check's message: information, warning, error (the file is
// not written while an error stands).
enum EBankingQualityLevel { kBankingInfo = 0, kBankingWarning = 1, kBankingError = 2 };

struct EBankingDataValidationMessage {
  int level = kBankingError;
  Chaine reference;  // what the message is about: the payment, the block, the file
  Chaine text;
};

class EBankingDataValidationMessageCollection {
 public:
  void Add(int level, const Chaine& reference, const Chaine& text) { m_messages.push_back({level, reference, text}); }
  // Some message at `level` or above.
  bool HasMessage(int level = kBankingInfo) const;
  const std::vector<EBankingDataValidationMessage>& Messages() const { return m_messages; }
  bool IsEmpty() const { return m_messages.empty(); }
  void Clear() { m_messages.clear(); }

 private:
  std::vector<EBankingDataValidationMessage> m_messages;
};

class EBankingDataQualityLevelSettings {
 public:
  // The lowest level listed for the files of `format`: warnings.
  static int Default(int format);
};

struct EBankAccount {
  Chaine iban;      // the IBAN's text, without blanks
  Chaine bic;       // 8 or 11 characters; empty when not known
  Chaine bankName;
  Chaine currency;  // "EUR" or empty
  // The French bank identity of the IBAN (CFONB files).
  Chaine bankCode, branchCode, accountNumber;
};

// Sequence codes of a direct-debit block.
enum EDirectDebitSequence { kSeqFirst = 1, kSeqRecurrent = 2, kSeqFinal = 3, kSeqOneOff = 4 };
// Local instruments of a direct-debit block.
enum EDirectDebitInstrument { kInstrumentCore = 1, kInstrumentB2B = 2 };

struct EDirectDebitTransaction {
  Chaine reference;  // names the payment in the messages
  EBankAccount debtorAccount;
  Chaine debtorName;
  Chaine endToEndId;
  double amount = 0;
  Chaine currency = "EUR";
  Chaine remittanceInformation;
  Chaine mandateId;
  sDate mandateSignature;
};

// Block options shared by direct debits and credit transfers.
struct EBankingBlockCommon {
  int batchBooking = -1;  // -1 unset, 0 false, 1 true
  int serviceLevel = 3;   // 3: SEPA
  Chaine categoryPurpose;
  Chaine cfonbEmitter;    // the emitter number
  int cfonbOperation = 0;
  Chaine compteTP;        // the account reference of the CFONB records
  Chaine id;              // payment-information identification
  void SetCompteTP(const Chaine& reference) { compteTP = reference; }
};

struct EDirectDebitBlock : EBankingBlockCommon {
  sDate collectionDate;
  Chaine creditorName;
  EBankAccount creditorAccount;
  int localInstrument = kInstrumentCore;
  int sequence = kSeqOneOff;
  Chaine creditorId;  // the creditor identifier (ICS)
  std::vector<EDirectDebitTransaction> transactions;
};

struct ECreditTransferTransaction {
  Chaine reference;
  EBankAccount creditorAccount;
  Chaine creditorName;
  Chaine creditorSiret;
  Chaine endToEndId;
  double amount = 0;
  Chaine currency = "EUR";
  Chaine remittanceInformation;
};

struct ECreditTransferBlock : EBankingBlockCommon {
  sDate executionDate;
  Chaine instructionPriority;  // "HIGH", "NORM" or empty
  Chaine debtorName;
  EBankAccount debtorAccount;
  std::vector<ECreditTransferTransaction> transactions;
};

// Data common to the two kinds of file.
struct EBankingDataHeader {
  explicit EBankingDataHeader(const Chaine& application) : application(application) {}
  Chaine application;  // the program's short name
  Chaine initiatingPartyName;
  Chaine initiatingPartySiret;
  Chaine messageId;    // made from the date and time when empty
  // The moment of the file's creation; now when empty.
  sDate creationDate;
  int creationSeconds = -1;  // seconds since midnight; -1: now
};

struct EDirectDebitData : EBankingDataHeader {
  using EBankingDataHeader::EBankingDataHeader;
  void AddBlock(EDirectDebitBlock block) { blocks.push_back(std::move(block)); }
  std::vector<EDirectDebitBlock> blocks;
};

struct ECreditTransferData : EBankingDataHeader {
  using EBankingDataHeader::EBankingDataHeader;
  void AddBlock(ECreditTransferBlock block) { blocks.push_back(std::move(block)); }
  std::vector<ECreditTransferBlock> blocks;
};
