#include "framework/sivorn/EBankingSerializer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/CodePage.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

bool EBankingDataValidationMessageCollection::HasMessage(int level) const {
  for (const auto& m : m_messages)
    if (m.level >= level) return true;
  return false;
}

int EBankingDataQualityLevelSettings::Default(int) { return kBankingWarning; }

namespace sivorn {

namespace {

const icu::Transliterator* SivornLatinAscii() {
  static std::once_flag once;
  static std::unique_ptr<icu::Transliterator> translit;
  std::call_once(once, [] {
    UErrorCode status = U_ZERO_ERROR;
    translit.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) translit.reset();
  });
  return translit.get();
}

// The text transliterated to basic Latin, one byte a character: what
// stays outside ASCII becomes a NUL, for the callers to replace.
std::string SivornAscii(const Chaine& text) {
  const char* bytes = text.GetString();
  const int length = text.GetLength();
  int i = 0;
  while (i < length && static_cast<unsigned char>(bytes[i]) < 0x80 && bytes[i] != 0) ++i;
  if (i == length) return std::string(bytes, static_cast<size_t>(length));  // nothing to transliterate
  const std::u16string wide = Cp1252ToWide(text.GetString(), text.GetLength());
  icu::UnicodeString u(wide.data(), static_cast<int32_t>(wide.size()));
  if (const auto* t = SivornLatinAscii()) t->transliterate(u);
  std::string out;
  out.reserve(static_cast<size_t>(u.length()));
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    const UChar32 c = u.char32At(i);
    out += c > 0 && c < 0x80 ? static_cast<char>(c) : '\0';
  }
  return out;
}

}  // namespace

std::string SepaText(const Chaine& text) {
  std::string out = SivornAscii(text);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                    std::strchr("/-?:().,'+ &<>\"", u) != nullptr;
    if (!ok || u == 0) c = ' ';
  }
  return out;
}

std::string CfonbText(const Chaine& text) {
  std::string out = SivornAscii(text);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
      c = static_cast<char>(u - 'a' + 'A');
    else if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || std::strchr("/-?:().,'+ &*", u)) || u == 0)
      c = ' ';
  }
  return out;
}

bool IsValidCreditorId(const Chaine& ics) {
  // CC kk BBB national: the check digits over the national part, the
  // country and "00", letters as 10 to 35; the creditor business code
  // (BBB) takes no part.
  std::string s;
  for (int i = 0; i < ics.GetLength(); ++i)
    if (ics.GetString()[i] != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(ics.GetString()[i])));
  if (s.size() < 8 || s.size() > 35) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0])) || !std::isalpha(static_cast<unsigned char>(s[1])) ||
      !std::isdigit(static_cast<unsigned char>(s[2])) || !std::isdigit(static_cast<unsigned char>(s[3])))
    return false;
  const std::string moved = s.substr(7) + s.substr(0, 2) + s.substr(2, 2);
  int rest = 0;
  for (char c : moved) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) {
      rest = (rest * 10 + (u - '0')) % 97;
    } else if (std::isalpha(u)) {
      const int v = u - 'A' + 10;
      rest = (rest * 100 + v) % 97;
    } else {
      return false;
    }
  }
  return rest == 1;
}

int64_t Cents(double amount) { return static_cast<int64_t>(std::llround(amount * 100.0)); }

}  // namespace sivorn

// ---------------------------------------------------------------------------
// Writing the file

bool EBankingSerializer::WriteFile(const Chaine& path, const std::function<void(std::ostream&)>& write) {
  return sivorn::WriteWholeFile(path, write, m_error);
}

bool sivorn::WriteWholeFile(const Chaine& path, const std::function<void(std::ostream&)>& write, Chaine& error) {
  error.Empty();
  const std::string target = path.GetString();
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  std::string temp = folder + "/.sivorn-XXXXXX";
  const int fd = mkstemp(temp.data());  // mode 0600
  if (fd < 0) {
    error = Chaine("Le fichier ne peut être créé : ") + Chaine(std::strerror(errno));
    return false;
  }
  close(fd);
  bool ok;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    write(out);
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (ok) {
    const int sync = ::open(temp.c_str(), O_RDONLY);
    ok = sync >= 0 && fsync(sync) == 0;
    if (sync >= 0) close(sync);
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    error = Chaine("Le fichier ne peut être écrit : ") + Chaine(std::strerror(errno));
    unlink(temp.c_str());
  }
  return ok;
}

namespace {

// ---------------------------------------------------------------------------
// Checks

using Messages = EBankingDataValidationMessageCollection;

void SivornCheckAccount(const EBankAccount& account, const Chaine& ref, const char* whose, int format,
                        Messages& messages) {
  const EIBAN iban(account.iban);
  if (account.iban.IsEmpty() || iban.IsEmpty())
    messages.Add(kBankingError, ref, Chaine("IBAN ") + whose + " absent");
  else if (!iban.IsValid())
    messages.Add(kBankingError, ref, Chaine("IBAN ") + whose + " invalide : " + iban.GetPrintable());
  if (!account.bic.IsEmpty() && !EBIC(account.bic).IsValid())
    messages.Add(kBankingError, ref, Chaine("BIC ") + whose + " invalide : " + account.bic);
  if (format == kBankingFormatCfonb && iban.IsValid() && iban.GetCountry() != "FR")
    messages.Add(kBankingError, ref, Chaine("Compte ") + whose + " hors de France : pas de RIB pour le fichier CFONB");
}

void SivornCheckName(const Chaine& name, const Chaine& ref, const char* what, Messages& messages) {
  if (sivorn::SepaText(name).find_first_not_of(' ') == std::string::npos)
    messages.Add(kBankingError, ref, Chaine("Nom ") + what + " absent");
  else if (name.GetLength() > 70)
    messages.Add(kBankingWarning, ref, Chaine("Nom ") + what + " coupé à 70 caractères");
}

void SivornCheckId(const Chaine& id, const Chaine& ref, const char* what, Messages& messages) {
  if (id.GetLength() > 35) messages.Add(kBankingError, ref, Chaine(what) + " de plus de 35 caractères : " + id);
  if (id.FindChar('/') == 0 || id.Find("//") >= 0)
    messages.Add(kBankingError, ref, Chaine(what) + " ne peut commencer par « / » ni tenir « // » : " + id);
}

void SivornCheckAmount(double amount, const Chaine& ref, Messages& messages) {
  const int64_t cents = sivorn::Cents(amount);
  if (cents <= 0)
    messages.Add(kBankingError, ref, "Montant nul ou négatif");
  else if (cents > 99999999999LL)
    messages.Add(kBankingError, ref, "Montant trop grand");
}

void SivornCheckHeader(const EBankingDataHeader& data, Messages& messages) {
  SivornCheckName(data.initiatingPartyName, "Fichier", "de l'émetteur", messages);
  SivornCheckId(data.messageId, "Fichier", "Identifiant du message", messages);
}

void SivornCheckBlock(const EBankingBlockCommon& block, const Chaine& ref, int format, Messages& messages) {
  SivornCheckId(block.id, ref, "Identifiant du lot", messages);
  if (format == kBankingFormatCfonb) {
    bool digits = block.cfonbEmitter.GetLength() == 6;
    for (int i = 0; digits && i < 6; ++i) digits = std::isdigit(static_cast<unsigned char>(block.cfonbEmitter.GetString()[i]));
    if (!digits) messages.Add(kBankingError, ref, "Numéro d'émetteur absent ou de forme invalide (6 chiffres)");
  }
}

}  // namespace

bool EDirectDebitSerializer::CanExport(const EDirectDebitData& data, Messages& messages) const {
  SivornCheckHeader(data, messages);
  if (data.blocks.empty()) messages.Add(kBankingError, "Fichier", "Aucun prélèvement");
  for (const auto& block : data.blocks) {
    const Chaine ref = Chaine("Lot ") + block.id;
    SivornCheckBlock(block, ref, m_format, messages);
    SivornCheckName(block.creditorName, ref, "du créancier", messages);
    SivornCheckAccount(block.creditorAccount, ref, "du créancier", m_format, messages);
    if (!block.collectionDate.IsValid()) messages.Add(kBankingError, ref, "Date de prélèvement invalide");
    if (m_format == kBankingFormatSepa) {
      if (block.creditorId.IsEmpty())
        messages.Add(kBankingError, ref, "Identifiant de créancier SEPA (ICS) absent");
      else if (!sivorn::IsValidCreditorId(block.creditorId))
        messages.Add(kBankingError, ref, Chaine("Identifiant de créancier SEPA (ICS) invalide : ") + block.creditorId);
    }
    if (block.transactions.empty()) messages.Add(kBankingError, ref, "Lot sans prélèvement");
    for (const auto& tx : block.transactions) {
      SivornCheckAccount(tx.debtorAccount, tx.reference, "du débiteur", m_format, messages);
      SivornCheckName(tx.debtorName, tx.reference, "du débiteur", messages);
      SivornCheckAmount(tx.amount, tx.reference, messages);
      SivornCheckId(tx.endToEndId, tx.reference, "Référence de bout en bout", messages);
      if (m_format == kBankingFormatSepa) {
        if (tx.mandateId.IsEmpty())
          messages.Add(kBankingError, tx.reference, "Référence unique du mandat (RUM) absente");
        else
          SivornCheckId(tx.mandateId, tx.reference, "Référence unique du mandat (RUM)", messages);
        if (!tx.mandateSignature.IsValid())
          messages.Add(kBankingError, tx.reference, "Date de signature du mandat absente ou invalide");
        else if (block.collectionDate.IsValid() && block.collectionDate < tx.mandateSignature)
          messages.Add(kBankingError, tx.reference, "Mandat signé après la date de prélèvement");
      }
      if (tx.remittanceInformation.GetLength() > 140)
        messages.Add(kBankingWarning, tx.reference, "Libellé coupé à 140 caractères");
    }
  }
  return !messages.HasMessage(kBankingError);
}

bool ECreditTransferSerializer::CanExport(const ECreditTransferData& data, Messages& messages) const {
  SivornCheckHeader(data, messages);
  if (data.blocks.empty()) messages.Add(kBankingError, "Fichier", "Aucun virement");
  for (const auto& block : data.blocks) {
    const Chaine ref = Chaine("Lot ") + block.id;
    SivornCheckBlock(block, ref, m_format, messages);
    SivornCheckName(block.debtorName, ref, "du donneur d'ordre", messages);
    SivornCheckAccount(block.debtorAccount, ref, "du donneur d'ordre", m_format, messages);
    if (!block.executionDate.IsValid()) messages.Add(kBankingError, ref, "Date d'exécution invalide");
    if (!block.instructionPriority.IsEmpty() && block.instructionPriority != "HIGH" &&
        block.instructionPriority != "NORM")
      messages.Add(kBankingError, ref, Chaine("Priorité invalide : ") + block.instructionPriority);
    if (block.transactions.empty()) messages.Add(kBankingError, ref, "Lot sans virement");
    for (const auto& tx : block.transactions) {
      SivornCheckAccount(tx.creditorAccount, tx.reference, "du bénéficiaire", m_format, messages);
      SivornCheckName(tx.creditorName, tx.reference, "du bénéficiaire", messages);
      SivornCheckAmount(tx.amount, tx.reference, messages);
      SivornCheckId(tx.endToEndId, tx.reference, "Référence de bout en bout", messages);
      if (tx.remittanceInformation.GetLength() > 140)
        messages.Add(kBankingWarning, tx.reference, "Libellé coupé à 140 caractères");
    }
  }
  return !messages.HasMessage(kBankingError);
}
