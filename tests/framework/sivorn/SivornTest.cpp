// The SEPA library: its checks, its SEPA XML (validated against the
// published schemas) and CFONB writers, and the file left only when whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/sivorn/EBankingSerializer.h"
#include "tests/fixtures/SepaSchema.h"

namespace sivorn_test {

namespace {

const char* kIbanFr = "FR7630006000011234567890189";
const char* kIbanFr2 = "FR1420041010050500013M02606";

EBankAccount Account(const char* iban, const char* bic, const char* bank) {
  EBankAccount a;
  a.iban = iban;
  a.bic = bic;
  a.bankName = bank;
  return a;
}

EDirectDebitData Debits(int count = 2) {
  EDirectDebitData data("Korvane");
  data.initiatingPartyName = "Boutique du Port";
  data.initiatingPartySiret = "12345678900011";
  data.messageId = "PRL24036001";
  data.creationDate = sDate(5, 2, 2024);
  data.creationSeconds = 10 * 3600;
  EDirectDebitBlock block;
  block.id = "RB12";
  block.collectionDate = sDate(10, 2, 2024);
  block.creditorName = "Boutique du Port";
  block.creditorAccount = Account(kIbanFr, "BNPAFRPPXXX", "BNP");
  block.creditorAccount.currency = "EUR";
  block.creditorId = "FR72ZZZ123456";
  block.cfonbEmitter = "123456";
  block.cfonbOperation = 8;
  block.sequence = kSeqFirst;
  block.batchBooking = 1;
  for (int i = 0; i < count; ++i) {
    EDirectDebitTransaction tx;
    tx.reference = Chaine("Règlement ") + Chaine(std::to_string(i + 1).c_str());
    tx.debtorAccount = Account(kIbanFr2, i % 2 ? "" : "CRLYFRPP", "LCL Nantes");
    tx.debtorName = i == 0 ? "Crème & Café <Nord>" : "Dupont \"Père\"";
    tx.endToEndId = std::to_string(100 + i).c_str();
    tx.amount = 12.345 + i;
    tx.remittanceInformation = "Prélèvement FA123";
    tx.mandateId = "RUM-0001";
    tx.mandateSignature = sDate(1, 1, 2024);
    block.transactions.push_back(tx);
  }
  data.AddBlock(block);
  return data;
}

ECreditTransferData Transfers() {
  ECreditTransferData data("Korvane");
  data.initiatingPartyName = "Boutique du Port";
  data.messageId = "VIR24036001";
  data.creationDate = sDate(31, 12, 2024);
  data.creationSeconds = 0;
  ECreditTransferBlock block;
  block.id = "VR7";
  block.executionDate = sDate(31, 12, 2024);
  block.instructionPriority = "HIGH";
  block.categoryPurpose = "SUPP";
  block.debtorName = "Boutique du Port";
  block.debtorAccount = Account(kIbanFr, "BNPAFRPP", "BNP");
  block.cfonbEmitter = "123456";
  block.cfonbOperation = 2;
  ECreditTransferTransaction tx;
  tx.reference = "Règlement 9";
  tx.creditorAccount = Account(kIbanFr2, "CRLYFRPP", "LCL");
  tx.creditorName = "Fournitures Œuvre";
  tx.creditorSiret = "98765432100019";
  tx.endToEndId = "9";
  tx.amount = 1500;
  tx.remittanceInformation = "Virement FF42";
  block.transactions.push_back(tx);
  data.AddBlock(block);
  return data;
}

template <class S, class D>
std::string Render(S& serializer, const D& data) {
  std::ostringstream out;
  serializer.Render(data, out);
  return out.str();
}

struct SivornFolder {
  SivornFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sivornXXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~SivornFolder() { std::filesystem::remove_all(path); }
  const std::string& Path() const { return path; }
  std::string path;
};

std::string Schema(const char* name) { return std::string(SEPA_SCHEMAS) + name; }

}  // namespace

TEST(SivornText, SepaAndCfonbCharacterSets) {
  EXPECT_EQ(sivorn::SepaText("Crème & Café <Nord>"), "Creme & Cafe <Nord>");
  EXPECT_EQ(sivorn::SepaText("Œuvre été 50€ #1"), "OEuvre ete 50   1");
  EXPECT_EQ(sivorn::CfonbText("Crème & Café <Nord>"), "CREME & CAFE  NORD ");
}

TEST(SivornText, CreditorIdentifierCheckDigits) {
  EXPECT_TRUE(sivorn::IsValidCreditorId("FR72ZZZ123456"));
  EXPECT_TRUE(sivorn::IsValidCreditorId("fr72 zzz 123456"));
  EXPECT_FALSE(sivorn::IsValidCreditorId("FR73ZZZ123456"));
  EXPECT_FALSE(sivorn::IsValidCreditorId("FR72"));
}

TEST(SivornSepa, DirectDebitIsEscapedAndValidAgainstItsSchema) {
  for (bool indent : {true, false}) {
    EDirectDebitSerializer serializer(kBankingFormatSepa);
    serializer.SetOptions(indent, true, false);
    const EDirectDebitData data = Debits();
    EBankingDataValidationMessageCollection messages;
    ASSERT_TRUE(serializer.CanExport(data, messages));
    const std::string xml = Render(serializer, data);
    EXPECT_NE(xml.find("<Nm>Creme &amp; Cafe &lt;Nord&gt;</Nm>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<InstdAmt Ccy=\"EUR\">12.35</InstdAmt>"), std::string::npos);
    EXPECT_NE(xml.find("<CtrlSum>25.70</CtrlSum>"), std::string::npos);
    EXPECT_NE(xml.find("<SeqTp>FRST</SeqTp>"), std::string::npos);
    EXPECT_NE(xml.find("<Id>NOTPROVIDED</Id>"), std::string::npos);  // a debtor without BIC
    EXPECT_NE(xml.find("<CreDtTm>2024-02-05T10:00:00</CreDtTm>"), std::string::npos);
    EXPECT_EQ(SepaSchemaErrors(Schema("pain.008.001.02.xsd"), xml), "");
  }
}

TEST(SivornSepa, CreditTransferIsValidAgainstItsSchema) {
  ECreditTransferSerializer serializer(kBankingFormatSepa);
  const ECreditTransferData data = Transfers();
  EBankingDataValidationMessageCollection messages;
  ASSERT_TRUE(serializer.CanExport(data, messages));
  const std::string xml = Render(serializer, data);
  EXPECT_NE(xml.find("<InstrPrty>HIGH</InstrPrty>"), std::string::npos);
  EXPECT_NE(xml.find("<Nm>OEuvre</Nm>") == std::string::npos ? xml.find("Fournitures OEuvre") : 0, std::string::npos);
  EXPECT_EQ(SepaSchemaErrors(Schema("pain.001.001.03.xsd"), xml), "");
}

TEST(SivornChecks, EachFaultIsRefusedWithWhatItNames) {
  struct Case {
    const char* what;
    void (*spoil)(EDirectDebitData&);
    const char* reference;
    const char* text;
  } cases[] = {
      {"check digit", [](EDirectDebitData& d) { d.blocks[0].transactions[1].debtorAccount.iban = "FR7730006000011234567890189"; },
       "Règlement 2", "IBAN du débiteur invalide"},
      {"no IBAN", [](EDirectDebitData& d) { d.blocks[0].transactions[0].debtorAccount.iban = ""; }, "Règlement 1",
       "IBAN du débiteur absent"},
      {"BIC", [](EDirectDebitData& d) { d.blocks[0].transactions[0].debtorAccount.bic = "12AB"; }, "Règlement 1",
       "BIC du débiteur invalide"},
      {"creditor id", [](EDirectDebitData& d) { d.blocks[0].creditorId = "FR73ZZZ123456"; }, "Lot RB12",
       "Identifiant de créancier SEPA (ICS) invalide"},
      {"no creditor id", [](EDirectDebitData& d) { d.blocks[0].creditorId = ""; }, "Lot RB12",
       "Identifiant de créancier SEPA (ICS) absent"},
      {"mandate", [](EDirectDebitData& d) { d.blocks[0].transactions[0].mandateId = ""; }, "Règlement 1",
       "Référence unique du mandat (RUM) absente"},
      {"signature", [](EDirectDebitData& d) { d.blocks[0].transactions[0].mandateSignature = sDate(); }, "Règlement 1",
       "Date de signature du mandat absente"},
      {"signed after", [](EDirectDebitData& d) { d.blocks[0].transactions[0].mandateSignature = sDate(11, 2, 2024); },
       "Règlement 1", "Mandat signé après"},
      {"name", [](EDirectDebitData& d) { d.blocks[0].transactions[0].debtorName = "€"; }, "Règlement 1",
       "Nom du débiteur absent"},
      {"amount", [](EDirectDebitData& d) { d.blocks[0].transactions[0].amount = 0.004; }, "Règlement 1",
       "Montant nul ou négatif"},
      {"identifier length", [](EDirectDebitData& d) { d.blocks[0].transactions[0].endToEndId = Chaine('1', 36); },
       "Règlement 1", "Référence de bout en bout de plus de 35"},
  };
  for (const auto& c : cases) {
    EDirectDebitData data = Debits();
    c.spoil(data);
    EDirectDebitSerializer serializer(kBankingFormatSepa);
    EBankingDataValidationMessageCollection messages;
    EXPECT_FALSE(serializer.CanExport(data, messages)) << c.what;
    bool found = false;
    for (const auto& m : messages.Messages())
      found = found || (m.reference == c.reference && Chaine(m.text).Find(c.text) == 0 && m.level == kBankingError);
    EXPECT_TRUE(found) << c.what;
  }
}

TEST(SivornCfonb, DirectDebitRecordsByteForByte) {
  EDirectDebitSerializer serializer(kBankingFormatCfonb);
  serializer.SetOptions(true, true, false);
  EDirectDebitData data = Debits();
  data.blocks[0].SetCompteTP("123456");
  EBankingDataValidationMessageCollection messages;
  ASSERT_TRUE(serializer.CanExport(data, messages));
  const std::string got = Render(serializer, data);
  std::ifstream golden(std::string(BANK_GOLDEN) + "cfonb-prelevements.txt", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(got, expected.str());
  // The zones that carry the data, by their positions.
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t end; (end = got.find("\r\n", start)) != std::string::npos; start = end + 2)
    records.push_back(got.substr(start, end - start));
  ASSERT_EQ(records.size(), 4u);
  for (const auto& r : records) EXPECT_EQ(r.size(), 160u);
  auto zone = [&](int record, int position, int width) { return records[record].substr(position - 1, width); };
  EXPECT_EQ(zone(0, 1, 4), "0308");
  EXPECT_EQ(zone(0, 13, 6), "123456");
  EXPECT_EQ(zone(0, 26, 5), "10024");
  EXPECT_EQ(zone(0, 80, 1), "E");
  EXPECT_EQ(zone(0, 81, 16), "0000112345678901");
  EXPECT_EQ(zone(0, 150, 5), "30006");
  EXPECT_EQ(zone(1, 31, 24), "CREME & CAFE  NORD      ");
  EXPECT_EQ(zone(1, 87, 16), "010050500013M026");
  EXPECT_EQ(zone(1, 103, 16), "0000000000001235");
  EXPECT_EQ(zone(2, 103, 16), "0000000000001335");
  EXPECT_EQ(zone(3, 1, 4), "0808");
  EXPECT_EQ(zone(3, 103, 16), "0000000000002570");
}

TEST(SivornFile, WrittenWholeWithOwnerRightsOrNotAtAll) {
  SivornFolder dir;
  const std::string path = dir.Path() + "/sepa.xml";
  EDirectDebitSerializer serializer(kBankingFormatSepa);
  ASSERT_TRUE(serializer.Export(Debits(), path.c_str()));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A folder that does not exist: no file, a reason, nothing left over.
  EXPECT_FALSE(serializer.Export(Debits(), (dir.Path() + "/none/sepa.xml").c_str()));
  EXPECT_FALSE(serializer.GetErrorText().IsEmpty());
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

}  // namespace sivorn_test
