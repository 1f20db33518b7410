// The bank files of a remittance on a dossier: the LCR file byte for byte,
// the direct-debit and credit-transfer files through Sivorn, their
// refusals (no file, the payment named), the file names and the mandates
// turned RECURRENT by the recording of a remittance.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/MandatSepa.h"
#include "data/GDataTable.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Paiement.h"
#include "dict/Societe.h"
#include "exchange/bank/BankFiles.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/dravik/EDlgShowErrors.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/SepaSchema.h"

namespace bank_files_test {

namespace {

namespace B = dict::Banque;
namespace P = dict::Paiement;

const char* kIbanBank = "FR7630006000011234567890189";
const char* kIbanCustomer = "FR1420041010050500013M02606";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void PutIban(uint8_t* r, int offset, const char* text) {
  const EIBAN iban{Chaine(text)};
  std::memcpy(r + offset, static_cast<const void*>(&iban), sizeof iban);
}
void PutBic(uint8_t* r, int offset, const char* text) {
  const EBIC bic{Chaine(text)};
  std::memcpy(r + offset, static_cast<const void*>(&bic), sizeof bic);
}
void PutText(uint8_t* r, const DFieldLayout& f, const char* text) { RecordPutText(r, f.offset, f.width, text); }

class BankFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    banque.assign(dict::Banque::kSize, 0);
    uint8_t* b = banque.data();
    PutText(b, B::Code, "BNP");
    PutText(b, B::Chiffres, "NNE 123456");
    PutText(b, B::NomBanque, "BNP Paribas Nantes");
    PutText(b, B::ICS, "FR72ZZZ123456");
    PutIban(b, B::IBAN.offset, kIbanBank);
    PutBic(b, B::BIC.offset, "BNPAFRPPXXX");
    b[B::FichierFormate.offset] = 1;
    remittance.banque = b;
    remittance.companyName = "Boutique du Port";
    remittance.companySiret = "12345678900011";
    remittance.prefix = "RB";
    remittance.number = 12;
    remittance.societe = &dossier.Societe();
    remittance.today = EDate(2024, 2, 9);
    folder = dossier.Folder() + "/remises";
    std::filesystem::create_directories(folder);
  }

  void AddClient(const char* code, const char* name, uint8_t firstSequence = 2) {
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r + CClient::kCode), code);
    std::strcpy(reinterpret_cast<char*>(r + CClient::kNom), name);
    PutIban(r, CClient::kIBAN, kIbanCustomer);
    PutBic(r, CClient::kBIC, "CRLYFRPP");
    PutText(r, mandat::kMandats[0].reference, "RUM-0001");
    RecordPut<sDate>(r, mandat::kMandats[0].signature.offset, sDate(1, 1, 2024));
    r[mandat::kMandats[0].sequence.offset] = firstSequence;
    ASSERT_GE(clients.Insert(), 0);
  }

  // A ticked payment of `party`.
  void AddPayment(const char* party, double amount, uint8_t sequence = 0, uint32_t id = 0,
                  const char* iban = kIbanCustomer, bool ticked = true) {
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    PutText(p, P::CodeTiers, party);
    RecordPut<int32_t>(p, P::NumPaiement.offset, ++numero);
    RecordPut<double>(p, P::Montant.offset, amount);
    RecordPut<sDate>(p, P::DatePaiement.offset, sDate(31, 1, 2024));
    RecordPut<sDate>(p, P::DateEcheance.offset, sDate(29, 2, 2024));
    RecordPut<uint32_t>(p, P::IdPaiement.offset, id ? id : 100 + numero);
    p[P::TypePiece.offset] = 23;
    PutText(p, P::PrefixePiece, "FA");
    RecordPut<int32_t>(p, P::NumeroPiece.offset, 40 + numero);
    PutIban(p, P::IBAN.offset, iban);
    PutBic(p, P::BIC.offset, "CRLYFRPP");
    PutText(p, P::NomBanque, "LCL Nantes");
    PutText(p, P::RefTire, "T0000001");
    PutText(p, P::NomTireur, "Tireur SARL");
    PutText(p, P::RefMandat, "rum-0001");
    RecordPut<sDate>(p, P::Date2.offset, sDate(1, 1, 2024));
    p[P::FinalRecurrentPremierOFF.offset] = sequence;
    p[P::TickDialogValidation.offset] = ticked ? 1 : 0;
    ASSERT_GE(paiements.Insert(), 0);
  }

  // Every payment of `party` (every one when null) ticked or not.
  void Tick(const char* party, bool ticked) {
    for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (party && std::strcmp(reinterpret_cast<const char*>(p + P::CodeTiers.offset), party) != 0) continue;
      p[P::TickDialogValidation.offset] = ticked ? 1 : 0;
      ASSERT_GE(paiements.Update(pos), 0);
    }
  }
  // The purchase side for the payments of `party`.
  void Purchase(const char* party) {
    for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (std::strcmp(reinterpret_cast<const char*>(p + P::CodeTiers.offset), party) != 0) continue;
      p[P::TypePiece.offset] = 3;
      ASSERT_GE(paiements.Update(pos), 0);
    }
  }

  std::string Path(const char* name) const { return folder + "/" + name; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }
  // The main text of the last message (its content when it has no instruction).
  std::string LastInstruction() {
    const auto& m = dossier.Messages().Messages();
    if (m.empty()) return std::string();
    return m.back().instruction.IsEmpty() ? m.back().content.GetString() : m.back().instruction.GetString();
  }
  std::string LastContent() {
    const auto& m = dossier.Messages().Messages();
    return m.empty() ? std::string() : m.back().content.GetString();
  }
  std::vector<std::vector<uint8_t>> Ticked() {
    std::vector<std::vector<uint8_t>> out;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (p[P::TickDialogValidation.offset]) out.emplace_back(p, p + dict::Paiement::kSize);
    }
    return out;
  }
  uint8_t ClientSequence(const char* code) {
    char key[CClient::kCodeSize] = {};
    std::strcpy(key, code);
    EXPECT_GE(clients.GetEqual(0, key, CClient::kCodeSize), 0);
    return static_cast<const uint8_t*>(clients.GetBuffer())[mandat::kMandats[0].sequence.offset];
  }
  std::vector<uint8_t> PaymentSequences() {
    std::vector<uint8_t> out;
    for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext())
      out.push_back(static_cast<const uint8_t*>(paiements.GetBuffer())[P::FinalRecurrentPremierOFF.offset]);
    return out;
  }

  PartiesDossier dossier;
  CClient clients;
  CFourn fourns;
  GDataTable paiements{dict::Paiement::kTableId};
  std::vector<uint8_t> banque;
  bankfiles::Remittance remittance;
  bankfiles::LcrOptions lcr{2, 0, EDate(2024, 2, 9), EDate(2024, 2, 12)};
  std::string folder;
  int numero = 0;
};

TEST_F(BankFilesTest, LcrRecordsByteForByte) {
  AddClient("C1", "Nom de client de trente signes");  // 31 characters: cut at 24
  AddClient("C2", "Dix signes");
  AddPayment("C1", 1234.5);
  AddPayment("C2", 0.07);
  AddPayment("C2", 99, 0, 0, kIbanCustomer, false);  // not ticked
  lcr.acceptation = bankfiles::kAcceptationEndossee;
  ASSERT_TRUE(bankfiles::WriteLcrFile(remittance, Path("lcr.txt").c_str(), lcr, paiements, clients));
  EXPECT_EQ(ReadAll(Path("lcr.txt")), ReadAll(std::string(BANK_GOLDEN) + "lcr-endossees.txt"));
  struct stat st {};
  ASSERT_EQ(stat(Path("lcr.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Accepted bills without line breaks: five records on one line.
  lcr.acceptation = 1;
  banque[B::FichierFormate.offset] = 0;
  AddPayment("C1", 10);
  ASSERT_TRUE(bankfiles::WriteLcrFile(remittance, Path("lcr2.txt").c_str(), lcr, paiements, clients));
  const std::string flat = ReadAll(Path("lcr2.txt"));
  ASSERT_EQ(flat.size(), 800u);
  EXPECT_EQ(flat.substr(320 + 78, 1), "1");
  EXPECT_EQ(flat.substr(640, 12), "086000000005");
  EXPECT_EQ(flat.substr(640 + 102, 12), "000000124457");
}

TEST_F(BankFilesTest, LcrWithoutBillsHasItsHeaderOnly) {
  AddClient("C1", "Client");
  AddPayment("C1", 10, 0, 0, kIbanCustomer, false);
  ASSERT_TRUE(bankfiles::WriteLcrFile(remittance, Path("lcr.txt").c_str(), lcr, paiements, clients));
  const std::string file = ReadAll(Path("lcr.txt"));
  ASSERT_EQ(file.size(), 162u);
  EXPECT_EQ(file.substr(0, 12), "036000000001");
  EXPECT_EQ(file.substr(78, 1), "3");  // entry code 2 + 1
}

TEST_F(BankFilesTest, LcrRefusalsNameThePaymentAndLeaveNoFile) {
  AddClient("C1", "Client Un");
  struct {
    const char* what;
    const char* party;
    double amount;
    const char* iban;
    const char* content;
  } cases[] = {
      {"check digit", "C1", 10, "FR1520041010050500013M02606",
       "\nC1 Client Un\n\n20041 . 01005 . 0500013M026 . 06 : R.I.B invalide"},
      {"no bank details", "C1", 10, "", "\nC1 Client Un\n\n .  .  .  : R.I.B invalide"},
      {"customer gone", "C9", 10, kIbanCustomer, "client de ce règlement n'existe plus"},
      {"negative bill", "C1", -12.34, kIbanCustomer, "montant positif"},
  };
  for (const auto& c : cases) {
    paiements.GetFirst(0);
    ASSERT_GE(paiements.DeleteLoop(), 0);
    AddPayment("C1", 5);
    AddPayment(c.party, c.amount, 0, 0, c.iban);
    dossier.Messages().Clear();
    EXPECT_FALSE(bankfiles::WriteLcrFile(remittance, Path("lcr.txt").c_str(), lcr, paiements, clients)) << c.what;
    EXPECT_EQ(LastInstruction(), "Procédure de remise annulée") << c.what;
    EXPECT_NE(LastContent().find(c.content), std::string::npos) << c.what << ": " << LastContent();
    EXPECT_TRUE(Files().empty()) << c.what;
  }
}

TEST_F(BankFilesTest, SepaDirectDebitByBlocksValidAndLogged) {
  AddClient("C1", "Crème & Café <Nord>");
  AddPayment("C1", 10, 3);   // RECURRENT
  AddPayment("C1", 20, 0);   // not set: one-off
  AddPayment("C1", 30, 2);   // FIRST
  AddPayment("C1", 40, 1);   // ONE-OFF
  PutText(banque.data(), B::SepaBoutEnBout, "E$J-$P");
  PutText(banque.data(), B::SepaIdMessage, "PRL$A$J$X");
  EStatsLog stats((dossier.Folder() + "/stats/usage.log").c_str());
  remittance.stats = &stats;
  EDlgShowErrors::Recorder shown;
  bankfiles::DebitOptions options;
  options.collectionDate = EDate(2024, 2, 15);
  ASSERT_TRUE(bankfiles::ExportDirectDebitFile(remittance, Path("prl.xml").c_str(), options, paiements, clients));
  EXPECT_TRUE(shown.Lists().empty());
  const std::string xml = ReadAll(Path("prl.xml"));
  EXPECT_EQ(SepaSchemaErrors(std::string(SEPA_SCHEMAS) + "pain.008.001.02.xsd", xml), "");
  const size_t ooff = xml.find("<SeqTp>OOFF</SeqTp>"), frst = xml.find("<SeqTp>FRST</SeqTp>"),
               rcur = xml.find("<SeqTp>RCUR</SeqTp>");
  ASSERT_NE(ooff, std::string::npos);
  EXPECT_LT(ooff, frst);
  EXPECT_LT(frst, rcur);
  EXPECT_EQ(xml.find("<SeqTp>FNAL</SeqTp>"), std::string::npos);
  EXPECT_NE(xml.find("<MsgId>PRL24040001</MsgId>"), std::string::npos);
  EXPECT_NE(xml.find("<EndToEndId>E040-103</EndToEndId>"), std::string::npos);
  EXPECT_NE(xml.find("<Nm>Creme &amp; Cafe &lt;Nord&gt;</Nm>"), std::string::npos);
  EXPECT_NE(xml.find("<Ustrd>Prelevement FA42</Ustrd>"), std::string::npos);
  EXPECT_NE(xml.find("<PmtInfId>RB12</PmtInfId>"), std::string::npos);
  // One-off block: the payments not set and ONE-OFF.
  EXPECT_LT(xml.find("<NbOfTxs>2</NbOfTxs>", xml.find("<PmtInf>")), ooff);
  const std::string log = ReadAll(stats.GetPath().GetString());
  EXPECT_NE(log.find("\t3000"), std::string::npos);
  EXPECT_EQ(log.find("FR14"), std::string::npos);
  EXPECT_EQ(log.find("RUM"), std::string::npos);
  // The file's sequence moved on; writing the file left the mandates FIRST.
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(dossier.Societe().GetBuffer()),
                               dict::Societe::SepaSequence.offset), 2);
  EXPECT_EQ(ClientSequence("C1"), 2);
}

TEST_F(BankFilesTest, SepaDebitRefusedWithThePaymentNamedAndNoFile) {
  AddClient("C1", "Client Un");
  AddPayment("C1", 10, 2, 501);
  AddPayment("C1", 20, 2, 502, "FR1520041010050500013M02606");
  EDlgShowErrors::Recorder shown;
  bankfiles::DebitOptions options;
  options.collectionDate = EDate(2024, 2, 15);
  EXPECT_FALSE(bankfiles::ExportDirectDebitFile(remittance, Path("prl.xml").c_str(), options, paiements, clients));
  ASSERT_EQ(shown.Lists().size(), 1u);
  EXPECT_FALSE(shown.Lists()[0].written);
  EXPECT_EQ(shown.Lists()[0].title,
            "Des erreurs ont été rencontrées lors de l'export du fichier.\nLe fichier n'a pas été généré !");
  ASSERT_EQ(shown.Lists()[0].messages.size(), 1u);
  EXPECT_EQ(Chaine(shown.Lists()[0].messages[0].reference).Find("Règlement 502, C1 Client Un"), 0);
  EXPECT_TRUE(Files().empty());
  // Nothing advanced for a file not written.
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(dossier.Societe().GetBuffer()),
                               dict::Societe::SepaSequence.offset), 0);
}

TEST_F(BankFilesTest, FirstMandatesTurnRecurrentWhenASepaRemittanceIsRecorded) {
  AddClient("C1", "Client Un");
  AddPayment("C1", 10, 2);
  AddPayment("C1", 20, 2, 0, kIbanCustomer, false);  // an earlier FIRST of the same mandate, not in this remittance
  const auto remitted = Ticked();
  // A cancelled recording: everything stays FIRST.
  ASSERT_TRUE(paiements.StartTransaction());
  ASSERT_TRUE(bankfiles::PromoteFirstMandates(true, remitted, paiements, clients));
  ASSERT_TRUE(paiements.AbortTransaction());
  EXPECT_EQ(ClientSequence("C1"), 2);
  EXPECT_EQ(PaymentSequences(), (std::vector<uint8_t>{2, 2}));
  // CFONB: unchanged.
  ASSERT_TRUE(bankfiles::PromoteFirstMandates(false, remitted, paiements, clients));
  EXPECT_EQ(ClientSequence("C1"), 2);
  // SEPA, recorded.
  ASSERT_TRUE(paiements.StartTransaction());
  ASSERT_TRUE(bankfiles::PromoteFirstMandates(true, remitted, paiements, clients));
  ASSERT_TRUE(paiements.CloseTransaction());
  EXPECT_EQ(ClientSequence("C1"), 3);
  EXPECT_EQ(PaymentSequences(), (std::vector<uint8_t>{3, 3}));
}

TEST_F(BankFilesTest, CreditTransferToSuppliersAndTheDaySequence) {
  fourns.InitBuffer();
  auto* f = static_cast<uint8_t*>(fourns.GetBuffer());
  PutText(f, dict::Fourn::Code, "F1");
  PutText(f, dict::Fourn::Nom, "Fournitures Ouest");
  ASSERT_GE(fourns.Insert(), 0);
  AddClient("C1", "Client Un");
  PutText(banque.data(), B::SepaIdMessage, "VIR$J$X");
  PutText(banque.data(), B::SepaPriorite, "NORM");
  EDlgShowErrors::Recorder shown;
  // A customer file, then a supplier file the same day: consecutive sequences.
  AddPayment("C1", 12, 3);
  bankfiles::DebitOptions options;
  options.collectionDate = EDate(2024, 2, 15);
  ASSERT_TRUE(bankfiles::ExportDirectDebitFile(remittance, Path("prl.xml").c_str(), options, paiements, clients));
  EXPECT_NE(ReadAll(Path("prl.xml")).find("<MsgId>VIR040001</MsgId>"), std::string::npos);
  Tick("C1", false);
  AddPayment("F1", 250.5);
  Purchase("F1");
  ASSERT_TRUE(bankfiles::WriteSepaTransferFile(remittance, Path("vir.xml").c_str(), true, 0, EDate(2024, 2, 12),
                                               paiements, clients, fourns));
  EXPECT_TRUE(shown.Lists().empty());
  const std::string xml = ReadAll(Path("vir.xml"));
  EXPECT_EQ(SepaSchemaErrors(std::string(SEPA_SCHEMAS) + "pain.001.001.03.xsd", xml), "");
  EXPECT_NE(xml.find("<MsgId>VIR040002</MsgId>"), std::string::npos);
  EXPECT_NE(xml.find("<Nm>Fournitures Ouest</Nm>"), std::string::npos);
  EXPECT_NE(xml.find("<InstrPrty>NORM</InstrPrty>"), std::string::npos);
  EXPECT_NE(xml.find("<Ustrd>Virement FA42</Ustrd>"), std::string::npos);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(dossier.Societe().GetBuffer()),
                               dict::Societe::SepaSequence.offset), 3);
  // No ticked payment: no file, and true.
  Tick(nullptr, false);
  EXPECT_TRUE(bankfiles::WriteSepaTransferFile(remittance, Path("vide.txt").c_str(), false, 0, EDate(2024, 2, 12),
                                               paiements, clients, fourns));
  EXPECT_FALSE(std::filesystem::exists(Path("vide.txt")));
}

TEST_F(BankFilesTest, FileNamesAndTheBankIban) {
  EXPECT_EQ(bankfiles::ProposedFileName(remittance, true), "RB12.xml");
  EXPECT_EQ(bankfiles::ProposedFileName(remittance, false), "RB12.txt");
  PutText(banque.data(), B::SepaNomFichier, "PRL/$J.xml");
  EXPECT_EQ(bankfiles::ProposedFileName(remittance, true), "PRL/040");
  EXPECT_EQ(bankfiles::ProposedFileName(remittance, false), "RB12.txt");
  banque[B::SepaModeleNomFichier.offset] = 1;
  PutText(banque.data(), B::SepaIdMessage, "ID$A");
  EXPECT_EQ(bankfiles::ProposedFileName(remittance, true), "ID24");
  dossier.Messages().Clear();
  EXPECT_FALSE(bankfiles::CheckFileName(nullptr, "PRL/040"));
  EXPECT_EQ(LastInstruction(),
            "Options avancées SEPA :  Les caractères \\/:*?<>| sont interdits dans les noms de fichier XML");
  EXPECT_TRUE(bankfiles::CheckFileName(nullptr, "PRL040"));

  EXPECT_TRUE(bankfiles::CheckBankIban(nullptr, banque.data()));
  PutIban(banque.data(), B::IBAN.offset, "FR7730006000011234567890189");
  EXPECT_FALSE(bankfiles::CheckBankIban(nullptr, banque.data()));
  EXPECT_EQ(LastInstruction(), "L'IBAN de la banque n'est pas valide !");
  std::memset(banque.data() + B::IBAN.offset, 0, B::IBAN.width);
  EXPECT_FALSE(bankfiles::CheckBankIban(nullptr, banque.data()));
  EXPECT_EQ(LastInstruction(), "Veuillez renseigner l'IBAN de la banque...");
}

}  // namespace
}  // namespace bank_files_test
