// The invoice statements: which customers get one, which due dates it
// lists, and its totals by currency.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "business/company/CHistDev.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PrintReleves.h"
#include "tests/reports/ReportBench.h"

namespace statements_test {

using report_bench::Fields;

// A statement as played: its sections, each with the fields printed.
struct Statement {
  std::vector<int> sections;
  std::vector<std::vector<std::string>> values;
};

class Statements : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
    m_dossier.Customer("C1", "Martin");
    m_dossier.Customer("C2", "Bernard");
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      if (!dynamic_cast<SPreparePrintRelevesPeriodique*>(provider)) {
        m_traces.push_back(m_run.Folder() + QStringLiteral("/releve%1.txt").arg(m_traces.size()));
        provider->SetTraceOutput(FromQString(m_traces.back()));
      }
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
  }
  void TearDown() override { SPrintOption::GetServices() = m_saved; }

  void Due(const char* customer, int number, double amount, Fields fields = {}) {
    Fields all{{"TypePiece", 23},      {"PrefixePiece", "FA"}, {"NumeroPiece", number}, {"NumEcheance", 1},
               {"DatePiece", Today()}, {"DateEcheance", Today() + 30}, {"CodeTiers", customer}, {"Montant", amount},
               {"CodeDevise", m_company.c_str()}, {"CodeDevisePiece", m_company.c_str()}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Add("GEcheance", all);
  }
  static SPreparePrintRelevesPeriodique* Provider() {
    auto* run = new SPreparePrintRelevesPeriodique;
    run->m_printEuro = 0;
    return run;
  }
  std::vector<Statement> Print(SPreparePrintRelevesPeriodique* run) {
    m_traces.clear();
    run->m_outputCommand = ID_REPORT_PDF;
    m_run.Play(run, OnPrepareReleves);
    std::vector<Statement> statements;
    for (const QString& path : m_traces) {
      Statement statement;
      QFile file(path);
      if (file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
          const QStringList cells = line.split(u'\t');
          statement.sections.push_back(cells.value(0).toInt());
          std::vector<std::string> values;
          for (int i = 1; i < cells.size(); ++i) values.push_back(cells[i].toStdString());
          statement.values.push_back(values);
        }
      statements.push_back(statement);
    }
    return statements;
  }

  std::string m_company;
  report_bench::Run m_run{SPrintRelevesPeriodique::kFamille,
                          {{0, {"Client.Code", "GEcheance.NumeroPiece"}},
                           {1, {"Client.Code", "GEcheance.NumeroPiece", "GEcheance.Reste", "Devises.Code"}}}};
  std::vector<QString> m_traces;
  SPrintOption::Services m_saved;
};

TEST_F(Statements, TheDialogsDefaultsKeepTheDocumentsOfTheDayAndDueCustomers) {
  Due("C1", 1, 100);
  Due("C1", 2, 50, {{"DatePiece", Today() - 1}});
  Due("C2", 3, 80, {{"MontantRegle", 80}});  // all paid: no statement
  auto* run = Provider();
  {
    CPrintReleveDlg dialog(run);
    Show(dialog);
    ASSERT_TRUE(dialog.ApplyOptions());
  }
  run->m_printEuro = 0;
  const std::vector<Statement> statements = Print(run);
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].sections, (std::vector<int>{0, 1}));
  EXPECT_EQ(statements[0].values[0][1], "1");
  // One due date: the total names its document.
  EXPECT_EQ(statements[0].values[1][1], "1");
}

TEST_F(Statements, OneTotalPerCurrencyUnlessInTheCompanyCurrency) {
  m_dossier.Currency("USD", "Dollar US", 2);
  m_dossier.Add("HistDev", {{"DeviseDossier", m_company.c_str()}, {"Devise", "USD"}, {"Date", EDate(2000, 1, 1)},
                            {"Taux", 2.0}});
  Due("C1", 1, 100);
  Due("C1", 2, 50);
  Due("C1", 3, 30, {{"CodeDevise", "USD"}, {"CodeDevisePiece", "USD"}});
  std::vector<Statement> statements = Print(Provider());
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].sections, (std::vector<int>{0, 0, 1, 0, 1}));
  EXPECT_EQ(statements[0].values[2][1], "0") << "several documents: the total names none";
  EXPECT_EQ(statements[0].values[2][2], "150");
  EXPECT_EQ(statements[0].values[4][3], "USD");
  auto* local = Provider();
  local->m_printEuro = 1;
  statements = Print(local);
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].sections, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(Statements, ACurrencyTheTableDoesNotKnowPassesTheRange) {
  m_dossier.Currency("USD", "Dollar US", 2);
  Due("C1", 1, 100, {{"CodeDevise", "XYZ"}, {"CodeDevisePiece", "XYZ"}});
  Due("C1", 2, 100, {{"CodeDevise", "USD"}, {"CodeDevisePiece", "USD"}});
  auto* run = Provider();
  run->m_deviseDe = "Euro";
  run->m_deviseA = "Franc";
  const std::vector<Statement> statements = Print(run);
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].sections, (std::vector<int>{0, 1})) << "the dollar lies outside, XYZ passes";
  EXPECT_EQ(statements[0].values[0][1], "1");
}

}  // namespace statements_test
