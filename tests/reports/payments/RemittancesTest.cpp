// The remittance slips: which payments the bank slips and the transfer
// reprint print, the remittances' ends and breakdowns, the documents taken
// from the due-date links, and the transfer remittance of the view: its
// number, the payments it validates in one transaction, and what stays
// untouched when it fails.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"
#include "dict/Devises.h"
#include "dict/ModeRegl.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "base/AmountInWords.h"
#include "reports/payments/PrintLettresCheques.h"
#include "reports/payments/PrintRemises.h"
#include "tests/reports/ReportBench.h"

namespace remittances_test {

namespace P = dict::Paiement;
using report_bench::Fields;

const std::vector<report_bench::Section> kSections = {
    {0, {"Paiement.CodeTiers", "Paiement.PrefixeRemise", "Paiement.NumeroRemise", "Paiement.PrefixePiece",
         "Paiement.NumeroPiece"}},
    {1, {"Devises.Code", "Paiement.Montant"}},
    {2, {"TQtemp.Code"}},
    {3, {"TQtemp.Code", "TQtemp.NumeroEntreesType", "TQtemp.QteSecond"}},
    {4, {"TQtemp.QteSecond"}},
};

class Remittances : public report_bench::DialogTest {
 protected:
  // A payment of `party` remitted under `prefix` `number`.
  long Payment(const char* party, int32_t payment, const char* prefix, int32_t number, double amount,
               Fields fields = {}) {
    Fields all{{"CodeTiers", party},   {"NumPaiement", payment},     {"PosPaiement", 1},
               {"CodeModeRegl", "CHQ"}, {"Montant", amount},          {"PrefixeRemise", prefix},
               {"NumeroRemise", number}, {"DateRemise", EDate(2024, 3, 15)}, {"RemisEnBanque", 1},
               {"CodeDevise", "EUR"}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.Add("Paiement", all);
  }
  // The bank slips of `provider`'s criteria, every remittance (no order).
  std::vector<report_bench::Played> Slips(SPrintRemiseBanque* provider, bool transfers = false) {
    provider->m_tableId = P::kTableId;
    // By remittance, as the slips' pages order them.
    const EIxIndex sort = m_dossier.Sort("Paiement", {"Origine", "PrefixeRemise", "NumeroRemise"});
    provider->KeyRange().key = sort.KeyNumber();
    m_run.Play(provider, transfers ? PrintRemiseVirementCbk : PrintRemiseBanqueCbk, &sort);
    return m_run.Stream();
  }
  static std::vector<std::string> Column(const std::vector<report_bench::Played>& stream, int section,
                                         const std::string& field) {
    std::vector<std::string> values;
    for (const report_bench::Played& p : stream)
      if (p.section == section) values.push_back(p[field]);
    return values;
  }

  report_bench::Run m_run{"BordereaudeRemise", kSections};
};

TEST_F(Remittances, EachRemittanceEndsWithItsBreakdownByMode) {
  m_dossier.Currency("EUR", "Euro", 1);
  m_dossier.Currency("USD", "Dollar US", 1.1);
  Payment("C1", 1, "RB", 10, 100);
  Payment("C2", 1, "RB", 10, 50, {{"CodeModeRegl", "CB"}});
  Payment("C3", 1, "RB", 10, 25);
  Payment("C1", 2, "RB", 11, 70, {{"CodeDevise", "USD"}});
  std::vector<report_bench::Played> stream = Slips(new SPrintRemiseBanque);
  EXPECT_EQ(m_run.Sections(), (std::vector<int>{0, 0, 0, 1, 2, 3, 3, 4, 0, 1, 2, 3, 4})) << m_run.Text();
  // The modes' counts add up to the remittance's payments.
  EXPECT_EQ(Column(stream, 3, "TQtemp.Code"), (std::vector<std::string>{"CB", "CHQ", "CHQ"}));
  EXPECT_EQ(Column(stream, 3, "TQtemp.NumeroEntreesType"), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(Column(stream, 4, "TQtemp.QteSecond"), (std::vector<std::string>{"175", "70"}));
  // The end of the euro remittance shows the euro, not the next one's
  // dollar; its payment fields are empty.
  EXPECT_EQ(Column(stream, 1, "Devises.Code"), (std::vector<std::string>{"EUR", "USD"}));
  EXPECT_EQ(stream[3]["Paiement.Montant"], "0");
}

TEST_F(Remittances, WhichPaymentsTheBankSlipsPrint) {
  Payment("C1", 1, "RB", 5, 10);
  Payment("C1", 2, "RB", 6, 10, {{"Nature", 4}});             // cash
  Payment("F1", 3, "RB", 7, 10, {{"Origine", 2}});            // a supplier's
  Payment("C1", 4, "", 0, 10);                                // not remitted under a number
  Payment("C1", 5, "RB", 8, 10, {{"TypePiece", 12}});         // of a purchase document
  Payment("C1", 6, "RC", 1, 10, {{"Origine", 1}});            // a register ticket's
  Payment("C1", 7, "RB", 9, 10);
  Payment("C1", 8, "RD", 99, 10);
  struct Case {
    SNoPiece from, to;
    std::vector<std::string> numbers;
  } cases[] = {
      {{}, {}, {"5", "9", "1", "99"}},
      // Same prefix: the numbers bound it.
      {{{'R', 'B'}, 5}, {{'R', 'B'}, 8}, {"5"}},
      // Two prefixes: every remittance between them, whatever its number.
      {{{'R', 'B'}, 9}, {{'R', 'C'}, 0}, {"5", "9", "1"}},
  };
  for (const Case& c : cases) {
    auto* provider = new SPrintRemiseBanque;
    provider->m_remiseFrom = c.from;
    provider->m_remiseTo = c.to;
    std::vector<report_bench::Played> stream = Slips(provider);
    std::vector<std::string> numbers = Column(stream, 0, "Paiement.NumeroRemise");
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> expected = c.numbers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(numbers, expected) << m_run.Text();
  }
}

TEST_F(Remittances, AtARegisterOnlyItsOwnRemittances) {
  Payment("C1", 1, "RB", 5, 10, {{"Code", "CA1"}});
  Payment("C1", 2, "RB", 6, 10, {{"Code", "CA2"}});
  Payment("C1", 3, "RB", 7, 10, {{"Code", "CA2"}, {"RemisEnBanque", 0}});
  m_dossier.App().SetFrontOffice(true);
  m_dossier.App().SetCodeCaisse("ca1");
  std::vector<std::string> numbers = Column(Slips(new SPrintRemiseBanque), 0, "Paiement.NumeroRemise");
  m_dossier.App().SetFrontOffice(false);
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "7"})) << "a remittance of another register is not this one's";
  EXPECT_EQ(Column(Slips(new SPrintRemiseBanque), 0, "Paiement.NumeroRemise"),
            (std::vector<std::string>{"5", "6", "7"}));
}

TEST_F(Remittances, APaymentWithoutDocumentTakesItsLinksLast) {
  Payment("C1", 1, "RB", 5, 10);
  Payment("C1", 2, "RB", 5, 20, {{"PrefixePiece", "FA"}, {"NumeroPiece", 42}});
  for (int32_t number : {300, 301})
    m_dossier.Add("EchLink", {{"Type", 0}, {"CodeTiers", "C1"}, {"NumPaiement", 1}, {"PosPaiement", 1},
                              {"NumeroDateEch", 1}, {"PrefixePiece", "FA"}, {"NumeroPiece", number}});
  std::vector<report_bench::Played> stream = Slips(new SPrintRemiseBanque);
  EXPECT_EQ(Column(stream, 0, "Paiement.NumeroPiece"), (std::vector<std::string>{"301", "42"})) << m_run.Text();
}

TEST_F(Remittances, TheTransferReprintGroupsTheSuppliersPayments) {
  Payment("F1", 1, "DE", 1, 10, {{"Origine", 2}, {"Nature", 4}});
  Payment("F2", 1, "DE", 1, 20, {{"Origine", 2}, {"TypePiece", 12}});
  Payment("F1", 2, "DE", 2, 30, {{"Origine", 2}});
  Payment("F1", 3, "DE", 3, 30, {{"Origine", 2}, {"TypePiece", 23}});  // a sales document
  Payment("C1", 1, "DE", 2, 30);                                       // a customer's
  std::vector<report_bench::Played> stream = Slips(new SPrintRemiseVirement, true);
  EXPECT_EQ(m_run.Sections(), (std::vector<int>{0, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4})) << m_run.Text();
  EXPECT_EQ(Column(stream, 0, "Paiement.CodeTiers"), (std::vector<std::string>{"F1", "F2", "F1"}));
}

// A transfer remittance view of the tests: every supplier payment, the
// bank "BQ1", its label and date.
class View : public IRemiseVirementView {
 public:
  sKeyRange GetKeyRange() const override {
    sKeyRange range;
    range.key = 3;
    range.low[0] = range.high[0] = 2;
    range.lowLength = range.highLength = 1;
    return range;
  }
  bool IsInFilter(const uint8_t*) const override { return true; }
  Chaine GetLibelle() const override { return "Virements de mars"; }
  const uint8_t* GetBanque() const override { return bank.data(); }
  EDate GetDateRemise() const override { return EDate(2024, 3, 31); }
  bool IsDefinitive() const override { return definitive; }
  void SetDefinitive(bool on) override { definitive = on; }
  bool GetNumeroRemise(char* prefix, int32_t& number) const override {
    if (numero == 0) return false;
    std::strcpy(prefix, "VX");
    number = numero;
    return true;
  }
  std::vector<uint8_t> bank = std::vector<uint8_t>(1024, 0);
  bool definitive = false;
  int32_t numero = 0;  // the number the view shows; 0: none
};

class Transfers : public Remittances {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Remittances::SetUp());
    std::strcpy(reinterpret_cast<char*>(m_view.bank.data()), "BQ1");
    for (int32_t n = 1; n <= 3; ++n)
      m_payments.push_back(Payment("F1", n, "", 0, 10 * n, {{"Origine", 2}, {"RemisEnBanque", 0}, {"TickDialogValidation", 1}}));
    m_unselected = Payment("F2", 1, "", 0, 99, {{"Origine", 2}, {"RemisEnBanque", 0}});
    SetCounter("VI", 41);
  }
  static void SetCounter(const char* prefix, int32_t number) {
    EDataTable company(dict::Societe::kTableId, nullptr);
    ASSERT_GE(company.GetFirst(0), 0);
    auto* r = static_cast<uint8_t*>(company.GetBuffer());
    RecordPutText(r, dict::Societe::PrefixeDecaissement.offset, dict::Societe::PrefixeDecaissement.width, prefix);
    RecordPut<int32_t>(r, dict::Societe::NumeroDecaissement.offset, number);
    ASSERT_GE(company.Update(), 0);
  }
  static int32_t Counter() {
    EDataTable company(dict::Societe::kTableId, nullptr);
    EXPECT_GE(company.GetFirst(0), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(company.GetBuffer()), dict::Societe::NumeroDecaissement.offset);
  }
  static std::vector<uint8_t> Record(long position) {
    EDataTable table(P::kTableId, nullptr);
    EXPECT_GE(table.RePos(position), 0);
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    return std::vector<uint8_t>(r, r + P::ResteAAffecter.offset);
  }
  // The view's slip, printed or (definitive) validated.
  std::vector<report_bench::Played> Print(bool definitive) {
    m_view.definitive = definitive;
    auto* provider = new SPrintRemiseVir(&m_view);
    m_run.Play(provider, PrintRemiseVirCbk);
    return m_run.Stream();
  }

  View m_view;
  std::vector<long> m_payments;
  long m_unselected = -1;
};

TEST_F(Transfers, APrintShowsTheNextNumberAndChangesNothing) {
  const std::vector<uint8_t> before = Record(m_payments[0]);
  for (int i = 0; i < 2; ++i) {
    std::vector<report_bench::Played> stream = Print(false);
    EXPECT_EQ(Column(stream, 0, "Paiement.NumeroRemise"), (std::vector<std::string>{"42", "42", "42"})) << m_run.Text();
    EXPECT_EQ(Column(stream, 0, "Paiement.CodeTiers"), (std::vector<std::string>{"F1", "F1", "F1"}));
    EXPECT_EQ(Column(stream, 1, "Paiement.Montant"), std::vector<std::string>{"60"}) << "the remittance's sum";
  }
  EXPECT_EQ(Counter(), 41);
  EXPECT_EQ(Record(m_payments[0]), before);
}

TEST_F(Transfers, APrintShowsTheNumberTheViewShowsAndAValidationTheCounters) {
  m_view.numero = 57;
  std::vector<report_bench::Played> stream = Print(false);
  EXPECT_EQ(Column(stream, 0, "Paiement.NumeroRemise"), (std::vector<std::string>{"57", "57", "57"})) << m_run.Text();
  EXPECT_EQ(Counter(), 41);
  Print(true);
  EXPECT_EQ(Counter(), 42);
  EXPECT_EQ(RecordGet<int32_t>(Record(m_payments[0]).data(), P::NumeroRemise.offset), 42);
}

TEST_F(Transfers, ValidatingNumbersTheSelectedPaymentsOnce) {
  const std::vector<uint8_t> unselected = Record(m_unselected);
  Print(true);
  EXPECT_EQ(Counter(), 42);
  for (long position : m_payments) {
    const std::vector<uint8_t> r = Record(position);
    EXPECT_EQ(RecordGet<int32_t>(r.data(), P::NumeroRemise.offset), 42);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + P::PrefixeRemise.offset), "VI");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + P::CodeBanque.offset), "BQ1");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + P::Libelle.offset), "Virements de mars");
    EXPECT_EQ(RecordGet<EDate>(r.data(), P::DateRemise.offset), EDate(2024, 3, 31));
    EXPECT_EQ(r[P::RemisEnBanque.offset], 1);
  }
  EXPECT_EQ(Record(m_unselected), unselected) << "a payment not selected stays as it was";
}

TEST_F(Transfers, AFailureOrAFullCounterValidatesNothing) {
  std::vector<std::vector<uint8_t>> before;
  for (long position : m_payments) before.push_back(Record(position));
  // The second payment's save fails: two payments may not hold the
  // remittance number 42.
  const std::string number = "substr(rec, " + std::to_string(P::NumeroRemise.offset + 1) + ", 4)";
  ASSERT_TRUE(m_dossier.Sql("CREATE UNIQUE INDEX refus ON \"" + std::string(P::kFile) + "\"(" + number + ") WHERE " +
                            number + " = X'2A000000'"));
  {
    EMessageRecorder messages;
    Print(true);
  }
  EXPECT_EQ(Counter(), 41);
  for (size_t i = 0; i < m_payments.size(); ++i) EXPECT_EQ(Record(m_payments[i]), before[i]) << i;
  EXPECT_FALSE(m_view.definitive);
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX refus"));
  // A counter at its maximum gives no number: 5569, nothing validated.
  SetCounter("VI", 0x7FFFFFFF);
  EMessageRecorder messages;
  Print(true);
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_TRUE(ToQString(messages.Messages()[0].content).contains(QStringLiteral("dépasse le maximum")))
      << ToQString(messages.Messages()[0].content).toStdString();
  for (size_t i = 0; i < m_payments.size(); ++i) EXPECT_EQ(Record(m_payments[i]), before[i]) << i;
}

// The cheque letters of the view's remittance.
class ChequeLetters : public Transfers {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Transfers::SetUp());
    m_dossier.Currency("EUR", "Euro", 1);
    EDataTable currencies(dict::Devises::kTableId, nullptr);
    char code[dict::Devises::Code.width] = "EUR";
    ASSERT_GE(currencies.GetEqual(0, code, sizeof code), 0);
    auto* d = static_cast<uint8_t*>(currencies.GetBuffer());
    RecordPutText(d, dict::Devises::NomUniteDevise.offset, dict::Devises::NomUniteDevise.width, "euro");
    RecordPutText(d, dict::Devises::NomUniteSousDevise.offset, dict::Devises::NomUniteSousDevise.width, "centime");
    ASSERT_GE(currencies.Update(), 0);
    // The first payment settles three invoice due dates, the second none.
    for (int32_t i = 1; i <= 3; ++i) {
      m_dossier.Add("GEcheance", {{"TypePiece", 12}, {"PrefixePiece", "FF"}, {"NumeroPiece", 700 + i}, {"NumEcheance", 1},
                                  {"PosEcheance", 1}, {"CodeTiers", "F1"}, {"Montant", 10}, {"Origine", 2}});
      m_dossier.Add("EchLink", {{"Type", 2}, {"CodeTiers", "F1"}, {"NumPaiement", 1}, {"PosPaiement", 1},
                                {"NumeroDateEch", 1}, {"PositionDateEch", 1}, {"PrefixePiece", "FF"},
                                {"NumeroPiece", 700 + i}});
    }
  }
  // The view's letters, each traced into a file of its own.
  std::vector<std::vector<report_bench::Played>> Letters() {
    std::vector<std::vector<report_bench::Played>> letters;
    auto* run = new SPreparePrintLettreCheque(&m_view);
    SPrintOption::Services saved = SPrintOption::GetServices();
    std::vector<QString> traces;
    SPrintOption::GetServices().createReport = [&](const Chaine& title, const ReportCallback& callback,
                                                   SPrintBase* provider, CompositeDoc* composite, int mode) {
      if (provider != run) {
        traces.push_back(m_letters.Folder() + QStringLiteral("/lettre%1.txt").arg(traces.size()));
        provider->SetTraceOutput(FromQString(traces.back()));
      }
      return saved.createReport(title, callback, provider, composite, mode);
    };
    m_letters.Play(run, PreparePrintLettreChequeCbk);
    SPrintOption::GetServices() = saved;
    for (const QString& trace : traces) {
      std::vector<report_bench::Played> letter;
      QFile file(trace);
      if (file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
          const QStringList cells = line.split(u'\t');
          report_bench::Played played;
          played.section = cells.value(0).toInt();
          played.values["GEcheance.NumeroPiece"] = cells.value(1).toStdString();
          played.values["Paiement.NumeroRemise"] = cells.value(2).toStdString();
          letter.push_back(played);
        }
      letters.push_back(letter);
    }
    return letters;
  }

  report_bench::Run m_letters{"LettreCheque", {{0, {"GEcheance.NumeroPiece", "Paiement.NumeroRemise"}}}};
};

TEST_F(ChequeLetters, ALinePerSettledDueDateAndTheNumberOfTheSlip) {
  const std::vector<std::vector<report_bench::Played>> letters = Letters();
  ASSERT_EQ(letters.size(), 4u) << "every payment of the view, the one not selected an empty letter";
  std::vector<std::string> numbers;
  for (const report_bench::Played& line : letters[0]) numbers.push_back(line["GEcheance.NumeroPiece"]);
  EXPECT_EQ(numbers, (std::vector<std::string>{"701", "702", "703"}));
  ASSERT_EQ(letters[1].size(), 1u) << "a payment settling nothing: one line";
  EXPECT_EQ(letters[1][0]["GEcheance.NumeroPiece"], "0");
  // The remittance number the slip of the view shows; the counter unmoved.
  EXPECT_EQ(letters[0][0]["Paiement.NumeroRemise"], "42");
  EXPECT_EQ(Counter(), 41);
  for (const std::vector<report_bench::Played>& letter : letters) {
    for (const report_bench::Played& line : letter) EXPECT_EQ(line["Paiement.NumeroRemise"], "42");
  }
}

TEST_F(ChequeLetters, TheAmountInWordsOfItsCurrency) {
  std::vector<uint8_t> payment(dict::Paiement::kSize, 0);
  RecordPut<double>(payment.data(), P::Montant.offset, 1234.56);
  RecordPutText(payment.data(), P::CodeDevise.offset, P::CodeDevise.width, "EUR");
  const LettreChequeMontant amount = MontantLettreCheque(payment.data());
  Chaine words;
  FormatAmountInWords(words, 1234.56, "euro", "centime", 2, false);
  EXPECT_FALSE(words.IsEmpty());
  EXPECT_EQ(amount.lettres, words);
  EXPECT_TRUE(ToQString(amount.chiffres).remove(QRegularExpression(QStringLiteral("\\D"))) == QStringLiteral("123456"))
      << amount.chiffres.GetString();
}

TEST_F(ChequeLetters, TheReprintOnlyPrintsChequePayments) {
  // Remitted supplier payments: a cheque and a transfer.
  EDataTable modes(dict::ModeRegl::kTableId, nullptr);
  for (const auto& [code, nature] : {std::pair<const char*, int>{"CHQF", 0}, {"VIRF", 8}}) {
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, dict::ModeRegl::Code.offset, dict::ModeRegl::Code.width, code);
    m[dict::ModeRegl::Nature.offset] = static_cast<uint8_t>(nature);
    ASSERT_GE(modes.Insert(), 0);
  }
  Payment("F3", 1, "DE", 5, 10, {{"Origine", 2}, {"CodeModeRegl", "CHQF"}});
  Payment("F4", 1, "DE", 5, 10, {{"Origine", 2}, {"CodeModeRegl", "VIRF"}});
  CPaiementLettreChequeDlg payments;
  SPrintLettreChequeDlg criteria;
  payments.SetCriteres(&criteria);
  std::vector<std::string> parties;
  for (long pos = payments.GetFirst(0); pos >= 0; pos = payments.GetNext())
    parties.push_back(reinterpret_cast<const char*>(payments.GetBuffer()));
  // The view's payments are cheques ("CHQ") too; the transfer is left out.
  EXPECT_EQ(std::count(parties.begin(), parties.end(), "F3"), 1);
  EXPECT_EQ(std::count(parties.begin(), parties.end(), "F4"), 0);
}

TEST_F(Remittances, PrintedWithTheProgramsModels) {
  Payment("C1", 1, "RB", 10, 1234.5);
  auto* provider = new SPrintRemiseBanque;
  provider->SetModelFamily("BordereaudeRemise");
  const QString text = report_bench::PlayProgramModel(provider, PrintRemiseBanqueCbk, m_dir.filePath(QStringLiteral("remise.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Bordereau de remise en banque"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("1 234,50")) || text.contains(QString::fromUtf8("1\u00a0234,50")) ||
              text.contains(QStringLiteral("1234,50")))
      << text.toStdString();
}

// The statement of the bank remittance window: the ticked payments under
// the number the recording will store, written nowhere.
class BankStatement : public Remittances {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Remittances::SetUp());
    m_dossier.Currency("EUR", "Euro", 1);
    for (auto [party, mode, amount] : {std::tuple{"C1", "CHQ", 100.0}, std::tuple{"C2", "CB", 50.0},
                                       std::tuple{"C3", "CHQ", 25.0}, std::tuple{"C4", "CHQ", 7.0}})
      m_positions.push_back(Payment(party, ++m_number, "", 0, amount,
                                    {{"CodeModeRegl", mode}, {"RemisEnBanque", 0}, {"DateRemise", EDate()},
                                     {"DatePaiement", EDate(2024, 3, 10)}, {"TickDialogValidation", party[1] != '4'}}));
  }
  SPrintRemiseBq* Provider() {
    auto* provider = new SPrintRemiseBq;
    provider->SetModelFamily("BordereaudeRemise");
    provider->m_filtre.source = remise_bq::kTous;
    provider->m_filtre.du = EDate(2024, 1, 1);
    provider->m_filtre.au = EDate(2024, 12, 31);
    std::strcpy(provider->m_numero.prefixe, "RE");
    provider->m_numero.numero = 8;
    provider->m_libelle = "Remise de mars";
    provider->m_date = EDate(2024, 3, 31);
    provider->m_imprime = &m_printed;
    return provider;
  }
  std::vector<std::vector<uint8_t>> Records() {
    std::vector<std::vector<uint8_t>> records;
    EDataTable table(P::kTableId, nullptr);
    for (long pos : m_positions) {
      EXPECT_GE(table.RePos(pos), 0);
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      records.emplace_back(r, r + P::ResteAAffecter.offset);
    }
    return records;
  }
  std::vector<long> m_positions;
  int32_t m_number = 0;
  bool m_printed = false;
};

TEST_F(BankStatement, TwoModesPlayTheHeadingOnceAndEachModeOnce) {
  const auto before = Records();
  EXPECT_EQ(m_run.Play(Provider(), PrintRemiseBqCbk), 0);
  EXPECT_TRUE(m_printed);
  EXPECT_EQ(m_run.Sections(), (std::vector<int>{0, 0, 0, 1, 2, 3, 3, 4})) << m_run.Text();
  EXPECT_EQ(Column(m_run.Stream(), 0, "Paiement.NumeroRemise"), (std::vector<std::string>{"8", "8", "8"}));
  EXPECT_EQ(Column(m_run.Stream(), 1, "Paiement.Montant"), (std::vector<std::string>{"175"}));
  EXPECT_EQ(Column(m_run.Stream(), 4, "TQtemp.QteSecond"), (std::vector<std::string>{"175"}));
  EXPECT_EQ(Records(), before) << "the statement writes nothing";
}

TEST_F(BankStatement, AStatementCutShortIsNotPrinted) {
  report_bench::Run stopping{"BordereaudeRemise",
                             {{0, {"Paiement.CodeTiers"}, true}, {1, {"Paiement.Montant"}}}};
  auto* provider = new report_bench::Stopping<SPrintRemiseBq>(2);
  provider->SetModelFamily("BordereaudeRemise");
  provider->m_filtre.source = remise_bq::kTous;
  provider->m_imprime = &m_printed;
  EXPECT_NE(stopping.Play(provider, PrintRemiseBqCbk), 0);
  EXPECT_FALSE(m_printed);
}

TEST_F(BankStatement, PrintedWithTheProgramsModel) {
  const QString text =
      report_bench::PlayProgramModel(Provider(), PrintRemiseBqCbk, m_dir.filePath(QStringLiteral("bordereau.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Bordereau de remise en banque"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("RE"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("175,00"))) << text.toStdString();
}

}  // namespace remittances_test
