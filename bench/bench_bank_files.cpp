// A direct-debit remittance of 50,000 debits written as a SEPA XML file and
// as a CFONB file by the SEPA library, beside the same bytes written by
// hand with fwrite (the texts put in the SEPA character set by the same
// function) and, for the XML, beside a whole pugixml document saved at
// once. Alternated blocks in one process; prints each side's time per
// file, the ratio with its spread, the growth from 10,000 to 50,000 debits
// and the peak memory of the process before and after the writing. Fails
// when the hand-written bytes differ from the library's.
#include <sys/resource.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "bench/Alternate.h"
#include "framework/sivorn/EBankingSerializer.h"

namespace {

EDirectDebitData BankBenchData(int count) {
  EDirectDebitData data("Korvane");
  data.initiatingPartyName = "Boutique du Port";
  data.messageId = "PRL24036001";
  data.creationDate = sDate(5, 2, 2024);
  data.creationSeconds = 36000;
  EDirectDebitBlock block;
  block.id = "RB12";
  block.collectionDate = sDate(10, 2, 2024);
  block.creditorName = "Boutique du Port";
  block.creditorAccount.iban = "FR7630006000011234567890189";
  block.creditorAccount.bic = "BNPAFRPPXXX";
  block.creditorAccount.currency = "EUR";
  block.creditorId = "FR72ZZZ123456";
  block.cfonbEmitter = "123456";
  block.SetCompteTP("123456");
  block.cfonbOperation = 8;
  block.sequence = kSeqRecurrent;
  block.transactions.reserve(count);
  for (int i = 0; i < count; ++i) {
    EDirectDebitTransaction tx;
    tx.debtorAccount.iban = "FR1420041010050500013M02606";
    tx.debtorAccount.bic = "CRLYFRPP";
    tx.debtorAccount.bankName = "LCL Nantes";
    tx.debtorAccount.bankCode = "20041";
    tx.debtorAccount.branchCode = "01005";
    tx.debtorAccount.accountNumber = "0500013M026";
    char name[40];
    std::snprintf(name, sizeof name, "Crème & Café n°%d", i);
    tx.debtorName = name;
    tx.endToEndId = std::to_string(100000 + i).c_str();
    tx.amount = 10 + i % 1000 / 100.0;
    tx.remittanceInformation = "Prélèvement FA123";
    tx.mandateId = "RUM-0001";
    tx.mandateSignature = sDate(1, 1, 2024);
    block.transactions.push_back(tx);
  }
  data.AddBlock(std::move(block));
  return data;
}

void BankBenchEscaped(FILE* f, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': std::fputs("&amp;", f); break;
      case '<': std::fputs("&lt;", f); break;
      case '>': std::fputs("&gt;", f); break;
      default: std::fputc(c, f);
    }
  }
}

std::string BankBenchCents(double amount) {
  const int64_t cents = sivorn::Cents(amount);
  char b[32];
  std::snprintf(b, sizeof b, "%" PRId64 ".%02" PRId64, cents / 100, cents % 100);
  return b;
}

// The library's raw XML, by hand.
void BankBenchPlainXml(const EDirectDebitData& d, FILE* f) {
  const auto& b = d.blocks[0];
  int64_t cents = 0;
  for (const auto& tx : b.transactions) cents += sivorn::Cents(tx.amount);
  const std::string sum = BankBenchCents(static_cast<double>(cents) / 100);
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><CstmrDrctDbtInitn><GrpHdr><MsgId>PRL24036001</MsgId>"
               "<CreDtTm>2024-02-05T10:00:00</CreDtTm><NbOfTxs>%zu</NbOfTxs><CtrlSum>%s</CtrlSum><InitgPty><Nm>",
               b.transactions.size(), sum.c_str());
  BankBenchEscaped(f, sivorn::SepaText(d.initiatingPartyName));
  std::fprintf(f,
               "</Nm></InitgPty></GrpHdr><PmtInf><PmtInfId>RB12</PmtInfId><PmtMtd>DD</PmtMtd><NbOfTxs>%zu</NbOfTxs>"
               "<CtrlSum>%s</CtrlSum><PmtTpInf><SvcLvl><Cd>SEPA</Cd></SvcLvl><LclInstrm><Cd>CORE</Cd></LclInstrm>"
               "<SeqTp>RCUR</SeqTp></PmtTpInf><ReqdColltnDt>2024-02-10</ReqdColltnDt><Cdtr><Nm>",
               b.transactions.size(), sum.c_str());
  BankBenchEscaped(f, sivorn::SepaText(b.creditorName));
  std::fputs("</Nm></Cdtr><CdtrAcct><Id><IBAN>FR7630006000011234567890189</IBAN></Id><Ccy>EUR</Ccy></CdtrAcct>"
             "<CdtrAgt><FinInstnId><BIC>BNPAFRPPXXX</BIC></FinInstnId></CdtrAgt><ChrgBr>SLEV</ChrgBr>",
             f);
  for (const auto& tx : b.transactions) {
    std::fputs("<DrctDbtTxInf><PmtId><EndToEndId>", f);
    BankBenchEscaped(f, sivorn::SepaText(tx.endToEndId));
    std::fprintf(f, "</EndToEndId></PmtId><InstdAmt Ccy=\"EUR\">%s</InstdAmt><DrctDbtTx><MndtRltdInf><MndtId>",
                 BankBenchCents(tx.amount).c_str());
    BankBenchEscaped(f, sivorn::SepaText(tx.mandateId));
    std::fprintf(f, "</MndtId><DtOfSgntr>2024-01-01</DtOfSgntr></MndtRltdInf><CdtrSchmeId><Id><PrvtId><Othr>"
                    "<Id>FR72ZZZ123456</Id><SchmeNm><Prtry>SEPA</Prtry></SchmeNm></Othr></PrvtId></Id></CdtrSchmeId>"
                    "</DrctDbtTx><DbtrAgt><FinInstnId><BIC>%s"
                    "</BIC></FinInstnId></DbtrAgt><Dbtr><Nm>", tx.debtorAccount.bic.GetString());
    BankBenchEscaped(f, sivorn::SepaText(tx.debtorName));
    std::fprintf(f, "</Nm></Dbtr><DbtrAcct><Id><IBAN>%s</IBAN></Id></DbtrAcct><RmtInf><Ustrd>",
                 tx.debtorAccount.iban.GetString());
    BankBenchEscaped(f, sivorn::SepaText(tx.remittanceInformation));
    std::fputs("</Ustrd></RmtInf></DrctDbtTxInf>", f);
  }
  std::fputs("</PmtInf></CstmrDrctDbtInitn></Document>", f);
}

// The same document built whole with pugixml, then saved.
void BankBenchPugi(const EDirectDebitData& d, std::ostream& out) {
  pugi::xml_document doc;
  auto root = doc.append_child("Document");
  root.append_attribute("xmlns").set_value("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
  auto pmt = root.append_child("CstmrDrctDbtInitn").append_child("PmtInf");
  for (const auto& tx : d.blocks[0].transactions) {
    auto info = pmt.append_child("DrctDbtTxInf");
    info.append_child("PmtId").append_child("EndToEndId").text().set(sivorn::SepaText(tx.endToEndId).c_str());
    auto amount = info.append_child("InstdAmt");
    amount.append_attribute("Ccy").set_value("EUR");
    amount.text().set(BankBenchCents(tx.amount).c_str());
    auto mandate = info.append_child("DrctDbtTx").append_child("MndtRltdInf");
    mandate.append_child("MndtId").text().set(sivorn::SepaText(tx.mandateId).c_str());
    mandate.append_child("DtOfSgntr").text().set("2024-01-01");
    info.append_child("DbtrAgt").append_child("FinInstnId").append_child("BIC").text().set(tx.debtorAccount.bic.GetString());
    info.append_child("Dbtr").append_child("Nm").text().set(sivorn::SepaText(tx.debtorName).c_str());
    info.append_child("DbtrAcct").append_child("Id").append_child("IBAN").text().set(tx.debtorAccount.iban.GetString());
    info.append_child("RmtInf").append_child("Ustrd").text().set(sivorn::SepaText(tx.remittanceInformation).c_str());
  }
  doc.save(out, "", pugi::format_raw);
}

// The library's CFONB records, by hand.
void BankBenchPlainCfonb(const EDirectDebitData& d, FILE* f) {
  const auto& b = d.blocks[0];
  char rec[161];
  std::snprintf(rec, sizeof rec, "%-2s%02d%8s%-6s%7s%02d%02d%d%-24s%-7s%18s%-1s%-5s%-11s%-16s%37s%-5s%6s", "03", 8, "",
                "123456", "", 10, 2, 4, sivorn::CfonbText(b.creditorName).substr(0, 24).c_str(), "RB12", "", "E", "00001",
                "12345678901", "123456", "", "30006", "");
  std::fwrite(rec, 1, 160, f);
  std::fputs("\r\n", f);
  int64_t total = 0;
  for (const auto& tx : b.transactions) {
    const int64_t cents = sivorn::Cents(tx.amount);
    total += cents;
    std::snprintf(rec, sizeof rec, "%-2s%02d%8s%-6s%-12s%-24s%-24s%8s%-5s%-11s%016" PRId64 "%-31s%-5s%6s", "06", 8, "",
                  "123456", sivorn::CfonbText(tx.endToEndId).substr(0, 12).c_str(),
                  sivorn::CfonbText(tx.debtorName).substr(0, 24).c_str(),
                  sivorn::CfonbText(tx.debtorAccount.bankName).substr(0, 24).c_str(), "", "01005", "0500013M026", cents,
                  sivorn::CfonbText(tx.remittanceInformation).substr(0, 31).c_str(), "20041", "");
    std::fwrite(rec, 1, 160, f);
    std::fputs("\r\n", f);
  }
  std::snprintf(rec, sizeof rec, "%-2s%02d%8s%-6s%84s%016" PRId64 "%42s", "08", 8, "", "123456", "", total, "");
  std::fwrite(rec, 1, 160, f);
  std::fputs("\r\n", f);
}

long BankBenchPeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string BankBenchLibrary(EDirectDebitSerializer& s, const EDirectDebitData& d) {
  std::ostringstream out;
  s.Render(d, out);
  return out.str();
}

std::string BankBenchFile(void (*write)(const EDirectDebitData&, FILE*), const EDirectDebitData& d) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  write(d, f);
  std::fclose(f);
  std::string out(buffer, size);
  free(buffer);
  return out;
}

}  // namespace

int main() {
  const char* sink = "/dev/null";
  EDirectDebitSerializer sepa(kBankingFormatSepa), cfonb(kBankingFormatCfonb);
  sepa.SetOptions(false, true, false);
  cfonb.SetOptions(true, true, false);
  double perFile[2] = {};
  for (int count : {10000, 50000}) {
    const EDirectDebitData data = BankBenchData(count);
    const long before = BankBenchPeakKb();
    const int rounds = count == 50000 ? 9 : 5;
    auto library = [&](EDirectDebitSerializer& s) {
      return [&] {
        std::ofstream out(sink, std::ios::binary);
        s.Render(data, out);
      };
    };
    auto plain = [&](void (*write)(const EDirectDebitData&, FILE*)) {
      return [&, write] {
        FILE* f = std::fopen(sink, "wb");
        write(data, f);
        std::fclose(f);
      };
    };
    library(sepa)();
    library(cfonb)();
    const long afterLibrary = BankBenchPeakKb();
    const Alternated x = Alternate(rounds, 1, library(sepa), plain(BankBenchPlainXml));
    const Alternated p = Alternate(rounds, 1, library(sepa), [&] {
      std::ofstream out(sink, std::ios::binary);
      BankBenchPugi(data, out);
    });
    const Alternated c = Alternate(rounds, 1, library(cfonb), plain(BankBenchPlainCfonb));
    std::printf("%d debits: SEPA %.1f ms, fwrite %.1f ms: ratio %.2f (%.2f-%.2f); pugixml document %.1f ms: ratio %.2f"
                " (%.2f-%.2f)\n",
                count, x.framework * 1e3, x.plain * 1e3, x.ratio, x.low, x.high, p.plain * 1e3, p.ratio, p.low, p.high);
    std::printf("%d debits: CFONB %.1f ms, fwrite %.1f ms: ratio %.2f (%.2f-%.2f)\n", count, c.framework * 1e3,
                c.plain * 1e3, c.ratio, c.low, c.high);
    std::printf("%d debits: peak memory %ld kB with the debits, %ld kB after the library's files, %ld kB after the pugixml"
                " document\n", count, before, afterLibrary, BankBenchPeakKb());
    perFile[count == 50000] = x.framework;
    if (BankBenchLibrary(sepa, data) != BankBenchFile(BankBenchPlainXml, data) ||
        BankBenchLibrary(cfonb, data) != BankBenchFile(BankBenchPlainCfonb, data)) {
      std::fprintf(stderr, "the hand-written bytes differ from the library's\n");
      return 1;
    }

  }
  std::printf("growth 10,000 -> 50,000 debits: SEPA time x%.2f\n", perFile[1] / perFile[0]);
  return 0;
}
