// The two formats of the serializers: SEPA XML, written message part by
// message part through pugixml (so that the memory taken does not grow
// with the transactions), and CFONB 160-character records.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pugixml.hpp>
#include <sstream>

#include "framework/quenti/EIBAN.h"
#include "framework/sivorn/EBankingSerializer.h"

namespace {

std::string SivornCut(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  size_t start = 0;
  while (start < out.size() && out[start] == ' ') ++start;
  return out.substr(start);
}

std::string SivornSepa(const Chaine& text, size_t width) { return SivornCut(sivorn::SepaText(text), width); }

std::string SivornIsoDate(const sDate& d) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buffer;
}

std::string SivornAmount(double amount) {
  const int64_t cents = sivorn::Cents(amount);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return buffer;
}

// The moment of creation: the data's, else now; in local time with its
// offset, or in UTC.
std::string SivornCreationTime(const EBankingDataHeader& data, bool localTime) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (localTime)
    localtime_r(&now, &parts);
  else
    gmtime_r(&now, &parts);
  int year = parts.tm_year + 1900, month = parts.tm_mon + 1, day = parts.tm_mday;
  int seconds = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
  long offset = localTime ? parts.tm_gmtoff : 0;
  if (!data.creationDate.IsEmpty()) {
    year = data.creationDate.year;
    month = data.creationDate.month;
    day = data.creationDate.day;
    seconds = data.creationSeconds < 0 ? 0 : data.creationSeconds;
    offset = 0;
  }
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  std::string out = buffer;
  if (!localTime || !data.creationDate.IsEmpty()) return out;
  const char sign = offset < 0 ? '-' : '+';
  offset = offset < 0 ? -offset : offset;
  std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", sign, offset / 3600, offset / 60 % 60);
  return out + buffer;
}

std::string SivornMessageId(const EBankingDataHeader& data) {
  if (!data.messageId.IsEmpty()) return SivornSepa(data.messageId, 35);
  std::string time = SivornCreationTime(data, false);
  std::string digits;
  for (char c : time)
    if (c >= '0' && c <= '9') digits += c;
  return SivornCut(sivorn::SepaText(data.application) + digits.substr(0, 14), 35);
}

class SivornXml {
 public:
  SivornXml(std::ostream& out, bool indent) : m_out(out), m_indent(indent) {}
  // Writes the children of `doc`, escaped, at `depth`.
  void Print(const pugi::xml_document& doc, int depth) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
      if (m_indent) {
        node.print(m_out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8,
                   static_cast<unsigned>(depth));
      } else {
        node.print(m_out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
      }
    }
  }
 private:
  std::ostream& m_out;
  bool m_indent;
};

pugi::xml_node SivornText(pugi::xml_node parent, const char* name, const std::string& text) {
  pugi::xml_node node = parent.append_child(name);
  node.text().set(text.c_str());
  return node;
}

// A party by its name and, where the message takes an organisation's
// identification (`siret` not null), its SIRET.
void SivornParty(pugi::xml_node parent, const char* name, const Chaine& partyName, const Chaine* siret) {
  pugi::xml_node party = parent.append_child(name);
  SivornText(party, "Nm", SivornSepa(partyName, 70));
  const std::string id = siret ? SivornSepa(*siret, 35) : std::string();
  if (!id.empty()) {
    pugi::xml_node other = party.append_child("Id").append_child("OrgId").append_child("Othr");
    SivornText(other, "Id", id);
    SivornText(other.append_child("SchmeNm"), "Prtry", "SIRET");
  }
}

void SivornAccount(pugi::xml_node parent, const char* name, const EBankAccount& account, bool currency) {
  pugi::xml_node acct = parent.append_child(name);
  SivornText(acct.append_child("Id"), "IBAN", EIBAN(account.iban).GetText().GetString());
  if (currency && !account.currency.IsEmpty()) SivornText(acct, "Ccy", account.currency.GetString());
}

void SivornAgent(pugi::xml_node parent, const char* name, const EBankAccount& account) {
  pugi::xml_node id = parent.append_child(name).append_child("FinInstnId");
  if (!account.bic.IsEmpty())
    SivornText(id, "BIC", account.bic.GetString());
  else
    SivornText(id.append_child("Othr"), "Id", "NOTPROVIDED");
}

void SivornPaymentType(pugi::xml_node parent, const EBankingBlockCommon& block, const Chaine& priority,
                       const char* instrument, const char* sequence) {
  pugi::xml_node type = parent.append_child("PmtTpInf");
  if (!priority.IsEmpty()) SivornText(type, "InstrPrty", priority.GetString());
  SivornText(type.append_child("SvcLvl"), "Cd", "SEPA");
  if (instrument) SivornText(type.append_child("LclInstrm"), "Cd", instrument);
  if (sequence) SivornText(type, "SeqTp", sequence);
  if (!block.categoryPurpose.IsEmpty())
    SivornText(type.append_child("CtgyPurp"), "Cd", SivornSepa(block.categoryPurpose, 4));
}

template <class Block>
void SivornTotals(const std::vector<Block>& blocks, size_t& count, int64_t& cents) {
  for (const auto& block : blocks)
    for (const auto& tx : block.transactions) {
      ++count;
      cents += sivorn::Cents(tx.amount);
    }
}

std::string SivornCentsText(int64_t cents) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return buffer;
}

template <class Data>
void SivornGroupHeader(SivornXml& xml, const Data& data, bool localTime, bool organisationId) {
  size_t count = 0;
  int64_t cents = 0;
  SivornTotals(data.blocks, count, cents);
  pugi::xml_document doc;
  pugi::xml_node header = doc.append_child("GrpHdr");
  SivornText(header, "MsgId", SivornMessageId(data));
  SivornText(header, "CreDtTm", SivornCreationTime(data, localTime));
  SivornText(header, "NbOfTxs", std::to_string(count));
  SivornText(header, "CtrlSum", SivornCentsText(cents));
  SivornParty(header, "InitgPty", data.initiatingPartyName, organisationId ? &data.initiatingPartySiret : nullptr);
  xml.Print(doc, 2);
}

void SivornBlockHead(pugi::xml_node parent, const EBankingBlockCommon& block, const char* method, size_t count,
                     int64_t cents) {
  SivornText(parent, "PmtInfId", SivornSepa(block.id, 35));
  SivornText(parent, "PmtMtd", method);
  if (block.batchBooking >= 0) SivornText(parent, "BtchBookg", block.batchBooking ? "true" : "false");
  SivornText(parent, "NbOfTxs", std::to_string(count));
  SivornText(parent, "CtrlSum", SivornCentsText(cents));
}

const char* SivornSequence(int sequence) {
  switch (sequence) {
    case kSeqFirst: return "FRST";
    case kSeqRecurrent: return "RCUR";
    case kSeqFinal: return "FNAL";
    default: return "OOFF";
  }
}

// ---------------------------------------------------------------------------
// CFONB records

class SivornCfonb {
 public:
  SivornCfonb(std::ostream& out, bool lineBreak) : m_out(out), m_lineBreak(lineBreak) { Clear(); }
  void Clear() { std::memset(m_record, ' ', sizeof m_record); }
  // Text left-aligned at 1-based `position`, cut at `width`.
  void Text(int position, int width, const std::string& text) {
    for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i) m_record[position - 1 + i] = text[i];
  }
  // Number right-aligned, zero-padded.
  void Number(int position, int width, int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    const int len = static_cast<int>(std::strlen(buffer));
    Text(position, width, len > width ? std::string(buffer + len - width) : std::string(buffer));
  }
  void Date(int position, const sDate& d) {  // DDMMY
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d%02d%d", d.day, d.month, d.year % 10);
    Text(position, 5, buffer);
  }
  void Write() {
    m_out.write(m_record, sizeof m_record);
    if (m_lineBreak) m_out << "\r\n";
    Clear();
  }

 private:
  std::ostream& m_out;
  bool m_lineBreak;
  char m_record[160];
};

std::string SivornCf(const Chaine& text) { return sivorn::CfonbText(text); }

void SivornRib(const EBankAccount& account, Chaine& bank, Chaine& branch, Chaine& number) {
  bank = account.bankCode;
  branch = account.branchCode;
  number = account.accountNumber;
  if (!bank.IsEmpty()) return;
  const EIBAN iban(account.iban);
  if (iban.GetCountry() == "FR") {
    const Chaine content = iban.Content();
    if (content.GetLength() >= 21) {
      bank = Chaine(content.GetString(), 5);
      branch = Chaine(content.GetString() + 5, 5);
      number = Chaine(content.GetString() + 10, 11);
    }
  }
}

// The 03 header of a remittance: operation code, emitter, date, the
// emitter's name, the remittance reference, its account.
void SivornCfonbHeader(SivornCfonb& rec, int operation, const EBankingBlockCommon& block, const sDate& date,
                       const Chaine& name, const EBankAccount& account) {
  Chaine bank, branch, number;
  SivornRib(account, bank, branch, number);
  rec.Text(1, 2, "03");
  rec.Number(3, 2, operation);
  rec.Text(13, 6, SivornCf(block.cfonbEmitter));
  rec.Date(26, date);
  rec.Text(31, 24, SivornCf(name));
  rec.Text(55, 7, SivornCf(block.id));
  rec.Text(80, 1, "E");
  rec.Text(81, 5, SivornCf(branch));
  rec.Text(86, 11, SivornCf(number));
  rec.Text(97, 16, SivornCf(block.compteTP));
  rec.Text(150, 5, SivornCf(bank));
  rec.Write();
}

void SivornCfonbDetail(SivornCfonb& rec, int operation, const std::string& emitter, const Chaine& reference,
                       const Chaine& name, const EBankAccount& account, double amount, const Chaine& label) {
  Chaine bank, branch, number;
  SivornRib(account, bank, branch, number);
  rec.Text(1, 2, "06");
  rec.Number(3, 2, operation);
  rec.Text(13, 6, emitter);
  rec.Text(19, 12, SivornCf(reference));
  rec.Text(31, 24, SivornCf(name));
  rec.Text(55, 24, SivornCf(account.bankName));
  rec.Text(87, 5, SivornCf(branch));
  rec.Text(92, 11, SivornCf(number));
  rec.Number(103, 16, sivorn::Cents(amount));
  rec.Text(119, 31, SivornCf(label));
  rec.Text(150, 5, SivornCf(bank));
  rec.Write();
}

void SivornCfonbTotal(SivornCfonb& rec, int operation, const EBankingBlockCommon& block, int64_t cents) {
  rec.Text(1, 2, "08");
  rec.Number(3, 2, operation);
  rec.Text(13, 6, SivornCf(block.cfonbEmitter));
  rec.Number(103, 16, cents);
  rec.Write();
}

}  // namespace

void EDirectDebitSerializer::Render(const EDirectDebitData& data, std::ostream& out) const {
  if (m_format == kBankingFormatCfonb) {
    SivornCfonb rec(out, m_lineBreak);
    for (const auto& block : data.blocks) {
      const int operation = block.cfonbOperation ? block.cfonbOperation : 8;
      SivornCfonbHeader(rec, operation, block, block.collectionDate, block.creditorName, block.creditorAccount);
      const std::string emitter = SivornCf(block.cfonbEmitter);
      int64_t cents = 0;
      for (const auto& tx : block.transactions) {
        SivornCfonbDetail(rec, operation, emitter, tx.endToEndId, tx.debtorName, tx.debtorAccount, tx.amount,
                          tx.remittanceInformation);
        cents += sivorn::Cents(tx.amount);
      }
      SivornCfonbTotal(rec, operation, block, cents);
    }
    return;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (m_lineBreak) out << '\n';
  out << "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  SivornXml xml(out, m_lineBreak);
  out << (m_lineBreak ? "\n  <CstmrDrctDbtInitn>\n" : "<CstmrDrctDbtInitn>");
  // pain.008.001.02 identifies parties as persons only: no SIRET there.
  SivornGroupHeader(xml, data, m_localTime, false);
  for (const auto& block : data.blocks) {
    size_t count = 0;
    int64_t cents = 0;
    for (const auto& tx : block.transactions) {
      ++count;
      cents += sivorn::Cents(tx.amount);
    }
    if (!m_lineBreak) out << "<PmtInf>"; else out << "    <PmtInf>\n";
    pugi::xml_document head;
    SivornBlockHead(head, block, "DD", count, cents);
    SivornPaymentType(head, block, Chaine(), block.localInstrument == kInstrumentB2B ? "B2B" : "CORE",
                      SivornSequence(block.sequence));
    SivornText(head, "ReqdColltnDt", SivornIsoDate(block.collectionDate));
    SivornText(head.append_child("Cdtr"), "Nm", SivornSepa(block.creditorName, 70));
    SivornAccount(head, "CdtrAcct", block.creditorAccount, true);
    SivornAgent(head, "CdtrAgt", block.creditorAccount);
    SivornText(head, "ChrgBr", "SLEV");
    xml.Print(head, 3);
    const std::string creditorId = SivornSepa(block.creditorId, 35);
    for (const auto& tx : block.transactions) {
      pugi::xml_document doc;
      pugi::xml_node info = doc.append_child("DrctDbtTxInf");
      SivornText(info.append_child("PmtId"), "EndToEndId", SivornSepa(tx.endToEndId, 35));
      pugi::xml_node amount = SivornText(info, "InstdAmt", SivornAmount(tx.amount));
      amount.append_attribute("Ccy").set_value(tx.currency.GetString());
      pugi::xml_node mandate = info.append_child("DrctDbtTx").append_child("MndtRltdInf");
      SivornText(mandate, "MndtId", SivornSepa(tx.mandateId, 35));
      SivornText(mandate, "DtOfSgntr", SivornIsoDate(tx.mandateSignature));
      // The creditor identifier goes with each debit in this version of the message.
      pugi::xml_node scheme =
          mandate.parent().append_child("CdtrSchmeId").append_child("Id").append_child("PrvtId").append_child("Othr");
      SivornText(scheme, "Id", creditorId);
      SivornText(scheme.append_child("SchmeNm"), "Prtry", "SEPA");
      SivornAgent(info, "DbtrAgt", tx.debtorAccount);
      SivornText(info.append_child("Dbtr"), "Nm", SivornSepa(tx.debtorName, 70));
      SivornAccount(info, "DbtrAcct", tx.debtorAccount, false);
      const std::string label = SivornSepa(tx.remittanceInformation, 140);
      if (!label.empty()) SivornText(info.append_child("RmtInf"), "Ustrd", label);
      xml.Print(doc, 3);
    }
    if (!m_lineBreak) out << "</PmtInf>"; else out << "    </PmtInf>\n";
  }
  if (!m_lineBreak) out << "</CstmrDrctDbtInitn></Document>"; else out << "  </CstmrDrctDbtInitn>\n</Document>\n";
}

void ECreditTransferSerializer::Render(const ECreditTransferData& data, std::ostream& out) const {
  if (m_format == kBankingFormatCfonb) {
    SivornCfonb rec(out, m_lineBreak);
    for (const auto& block : data.blocks) {
      const int operation = block.cfonbOperation ? block.cfonbOperation : 2;
      SivornCfonbHeader(rec, operation, block, block.executionDate, block.debtorName, block.debtorAccount);
      const std::string emitter = SivornCf(block.cfonbEmitter);
      int64_t cents = 0;
      for (const auto& tx : block.transactions) {
        SivornCfonbDetail(rec, operation, emitter, tx.endToEndId, tx.creditorName, tx.creditorAccount, tx.amount,
                          tx.remittanceInformation);
        cents += sivorn::Cents(tx.amount);
      }
      SivornCfonbTotal(rec, operation, block, cents);
    }
    return;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (m_lineBreak) out << '\n';
  out << "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  SivornXml xml(out, m_lineBreak);
  out << (m_lineBreak ? "\n  <CstmrCdtTrfInitn>\n" : "<CstmrCdtTrfInitn>");
  SivornGroupHeader(xml, data, m_localTime, true);
  for (const auto& block : data.blocks) {
    size_t count = 0;
    int64_t cents = 0;
    for (const auto& tx : block.transactions) {
      ++count;
      cents += sivorn::Cents(tx.amount);
    }
    if (!m_lineBreak) out << "<PmtInf>"; else out << "    <PmtInf>\n";
    pugi::xml_document head;
    SivornBlockHead(head, block, "TRF", count, cents);
    SivornPaymentType(head, block, block.instructionPriority, nullptr, nullptr);
    SivornText(head, "ReqdExctnDt", SivornIsoDate(block.executionDate));
    SivornText(head.append_child("Dbtr"), "Nm", SivornSepa(block.debtorName, 70));
    SivornAccount(head, "DbtrAcct", block.debtorAccount, true);
    SivornAgent(head, "DbtrAgt", block.debtorAccount);
    SivornText(head, "ChrgBr", "SLEV");
    xml.Print(head, 3);
    for (const auto& tx : block.transactions) {
      pugi::xml_document doc;
      pugi::xml_node info = doc.append_child("CdtTrfTxInf");
      SivornText(info.append_child("PmtId"), "EndToEndId", SivornSepa(tx.endToEndId, 35));
      pugi::xml_node amount = SivornText(info.append_child("Amt"), "InstdAmt", SivornAmount(tx.amount));
      amount.append_attribute("Ccy").set_value(tx.currency.GetString());
      if (!tx.creditorAccount.bic.IsEmpty()) SivornAgent(info, "CdtrAgt", tx.creditorAccount);
      SivornParty(info, "Cdtr", tx.creditorName, &tx.creditorSiret);
      SivornAccount(info, "CdtrAcct", tx.creditorAccount, false);
      const std::string label = SivornSepa(tx.remittanceInformation, 140);
      if (!label.empty()) SivornText(info.append_child("RmtInf"), "Ustrd", label);
      xml.Print(doc, 3);
    }
    if (!m_lineBreak) out << "</PmtInf>"; else out << "    </PmtInf>\n";
  }
  if (!m_lineBreak) out << "</CstmrCdtTrfInitn></Document>"; else out << "  </CstmrCdtTrfInitn>\n</Document>\n";
}

bool EDirectDebitSerializer::Export(const EDirectDebitData& data, const Chaine& path) {
  return WriteFile(path, [&](std::ostream& out) { Render(data, out); });
}

bool ECreditTransferSerializer::Export(const ECreditTransferData& data, const Chaine& path) {
  return WriteFile(path, [&](std::ostream& out) { Render(data, out); });
}
