#pragma once
// The writers of the SEPA library: EDirectDebitSerializer writes a direct
// debit, ECreditTransferSerializer a credit transfer, each for a format
// (kBankingFormatSepa: SEPA XML, pain.008.001.02 and pain.001.001.03, UTF-8
// in the SEPA character set; kBankingFormatCfonb: CFONB records of 160
// characters, 03 header, 06 details, 08 total, upper-case ASCII).
//
// CanExport checks the data (IBAN, BIC, creditor identifier, mandates,
// names, amounts, lengths) and lists what it finds; Export writes the file
// whole into a temporary file of the target folder (mode 0600) and renames
// it into place only when complete: a failure leaves no file.
#include <functional>
#include <ostream>
#include <string>

#include "base/Chaine.h"
#include "framework/sivorn/EBankingData.h"

class EBankingSerializer {
 public:
  explicit EBankingSerializer(int format) : m_format(format) {}
  virtual ~EBankingSerializer() = default;

  // `lineBreak`: each CFONB record followed by a line break (CR LF), the
  // XML indented; `utf8`: kept for the banks' settings, the SEPA
  // character set leaving nothing outside ASCII; `localTime`: the
  // creation time of a SEPA file in local time with its offset, else UTC.
  void SetOptions(bool lineBreak, bool utf8, bool localTime) {
    m_lineBreak = lineBreak;
    m_utf8 = utf8;
    m_localTime = localTime;
  }
  int GetFormat() const { return m_format; }
  // Why the last Export failed.
  const Chaine& GetErrorText() const { return m_error; }

 protected:
  bool WriteFile(const Chaine& path, const std::function<void(std::ostream&)>& write);

  int m_format;
  bool m_lineBreak = true;
  bool m_utf8 = true;
  bool m_localTime = false;
  Chaine m_error;
};

class EDirectDebitSerializer : public EBankingSerializer {
 public:
  using EBankingSerializer::EBankingSerializer;
  // True when the data may be written: no error among the messages added.
  bool CanExport(const EDirectDebitData& data, EBankingDataValidationMessageCollection& messages) const;
  bool Export(const EDirectDebitData& data, const Chaine& path);
  // The file's content, as Export writes it.
  void Render(const EDirectDebitData& data, std::ostream& out) const;
};

class ECreditTransferSerializer : public EBankingSerializer {
 public:
  using EBankingSerializer::EBankingSerializer;
  bool CanExport(const ECreditTransferData& data, EBankingDataValidationMessageCollection& messages) const;
  bool Export(const ECreditTransferData& data, const Chaine& path);
  void Render(const ECreditTransferData& data, std::ostream& out) const;
};

namespace sivorn {
// `text` (Windows-1252) in the SEPA character set, as UTF-8: letters
// transliterated to basic Latin, what has no such form replaced by a
// blank; the XML writer escapes & < > " '.
std::string SepaText(const Chaine& text);
// `text` in the characters of the CFONB records: upper-case ASCII, the
// rest a blank.
std::string CfonbText(const Chaine& text);
// The creditor identifier's form and check digits (ISO 7064 mod 97).
bool IsValidCreditorId(const Chaine& ics);
// The amount in cents, rounded to the nearest.
int64_t Cents(double amount);
// Writes the file at `path` through `write`: into a temporary file of its
// folder (mode 0600), renamed into place when complete. False, `error`
// telling why and no file left, when it cannot be written.
bool WriteWholeFile(const Chaine& path, const std::function<void(std::ostream&)>& write, Chaine& error);
}  // namespace sivorn
