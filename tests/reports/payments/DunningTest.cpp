// The dunning letters: the levels, which customers get a letter, the
// letters' sections (currency breaks, the telephone list), what the run
// writes and when it writes nothing (a customer another station holds, a
// currency without a rate, a preview, no right, fax), and the dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/CDlgPrintRelances.h"
#include "reports/payments/PaymentsText.h"
#include "reports/payments/PrintRelances.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace dunning_test {

namespace E = dict::GEcheance;
using report_bench::Fields;

EDate DaysAgo(int days) { return Today() - days; }
QString TextOf(unsigned id) { return ToQString(TextePaiements(id)); }

// One letter run as the engine played it: its sections with the fields of
// the test's model.
struct Letter {
  std::vector<int> sections;
  std::vector<std::vector<std::string>> values;
  std::vector<int> Of(int section, size_t field = 0) const;
};

// The test's model: each section prints the customer's code, then the due
// date's number and remaining amount.
const std::vector<report_bench::Section> kSections = {
    {0, {"Client.Code"}},
    {1, {"Client.Code", "GEcheance.NumeroPiece"}},
    {2, {"Client.Code"}},
    {3, {"Client.Code", "GEcheance.NumeroPiece", "GEcheance.Reste"}},
    {4, {"Client.Code", "GEcheance.Reste", "GEcheance.CodeDevise"}},
    {5, {"Client.Code", "GEcheance.Reste", "GEcheance.CodeDevise"}},
    {6, {"Client.Code", "GEcheance.Reste", "GEcheance.CodeDevise"}},
};

class Dunning : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
    m_saved = SPrintOption::GetServices();
    // Each letter's run traces its sections into a file of its own.
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      auto* letter = dynamic_cast<CPrintRelances*>(provider);
      if (letter && !dynamic_cast<SPreparePrintRelances*>(provider)) {
        const QString trace = m_run.Folder() + QStringLiteral("/lettre%1.txt").arg(m_traces.size());
        letter->SetTraceOutput(FromQString(trace));
        m_traces.push_back(trace);
      }
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
  }
  void TearDown() override {
    SPrintOption::GetServices() = m_saved;
    EWistral::ResetCurrentUser();
  }

  long Customer(const char* code, const char* name, const Fields& fields = {}) {
    Fields all{{"CAVentes", 1000}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.Customer(code, name, all);
  }
  // An invoice due date of `amount` due `days` ago.
  long Due(const char* customer, int number, int days, double amount, Fields fields = {}) {
    Fields all{{"TypePiece", 23},          {"PrefixePiece", "FA"},      {"NumeroPiece", number},
               {"NumEcheance", 1},         {"DatePiece", DaysAgo(days + 30)}, {"DateEcheance", DaysAgo(days)},
               {"CodeTiers", customer},    {"Montant", amount},         {"CodeDevise", m_company.c_str()},
               {"CodeDevisePiece", m_company.c_str()}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.Add("GEcheance", all);
  }
  // A currency with its rate (units for one of the company's) from long ago.
  void Currency(const char* code, const char* label, double rate) {
    m_dossier.Currency(code, label, rate);
    if (rate != 0)
      m_dossier.Add("HistDev", {{"DeviseDossier", m_company.c_str()}, {"Devise", code}, {"Date", EDate(2000, 1, 1)},
                                {"Taux", rate}});
  }

  // A whole run's provider with the options the test gives.
  static std::unique_ptr<SPreparePrintRelances> Provider() {
    auto provider = std::make_unique<SPreparePrintRelances>();
    provider->m_options.dateReference = Today();
    // The threshold fixed at 0 unless the test says.
    provider->m_options.seuilAuto = 0;
    return provider;
  }
  // Runs the selection with `command`; the letters as they played.
  std::vector<Letter> Remind(std::unique_ptr<SPreparePrintRelances> provider, int command = ID_REPORT_PRINT,
                             const EIxIndex* sort = nullptr) {
    m_traces.clear();
    provider->m_outputCommand = command;
    SPreparePrintRelances* run = provider.release();
    m_run.Play(run, [command](SReport* handle) {
      static_cast<SPreparePrintRelances*>(handle->pProvider)->m_outputCommand = command;
      return OnPrepareRelances(handle);
    }, sort);
    std::vector<Letter> letters;
    for (const QString& path : m_traces) {
      Letter letter;
      QFile file(path);
      if (file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
          const QStringList cells = line.split(u'\t');
          letter.sections.push_back(cells.value(0).toInt());
          std::vector<std::string> values;
          for (int i = 1; i < cells.size(); ++i) values.push_back(cells[i].toStdString());
          letter.values.push_back(values);
        }
      letters.push_back(letter);
    }
    return letters;
  }
  static std::vector<std::string> Codes(const std::vector<Letter>& letters) {
    std::vector<std::string> codes;
    for (const Letter& l : letters) codes.push_back(l.values.empty() ? "" : l.values.front().front());
    return codes;
  }
  static int Level(long due) {
    CGEcheance table;
    EXPECT_GE(table.RePos(due), 0);
    return static_cast<const uint8_t*>(table.GetBuffer())[E::AtteintNiveauRappel.offset];
  }
  static EDate LastReminder(long customer) {
    CClient table;
    EXPECT_GE(table.RePos(customer), 0);
    return RecordGet<EDate>(static_cast<const uint8_t*>(table.GetBuffer()), dict::Client::DateRappelDernier.offset);
  }

  std::string m_company;
  report_bench::Run m_run{CPrintRelances::kFamille, kSections};
  std::vector<QString> m_traces;
  SPrintOption::Services m_saved;
};

std::vector<int> Letter::Of(int section, size_t field) const {
  std::vector<int> numbers;
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i] == section && field < values[i].size()) numbers.push_back(std::stoi(values[i][field]));
  return numbers;
}

TEST(DunningLevels, TheLevelOfADueDateByModeAndDays) {
  std::vector<uint8_t> due(E::kSize, 0), customer(dict::Client::kSize, 0);
  RecordPut<double>(customer.data(), CClient::kEncours, 500);
  RecordPut<int16_t>(customer.data(), dict::Client::NiveauRappel.offset, 2);
  RecordPut<double>(due.data(), E::Reste.offset, 100);
  const EDate reference(2024, 3, 1);
  struct Case {
    int mode;
    int days;  // overdue on the reference date; negative: not yet due
    int stored;
    int minimum;
    int level;
  } cases[] = {
      // A due date on the reference date counts only without a least
      // number of days; one after it never.
      {2, 0, 0, 0, 1}, {2, 0, 0, 1, 0}, {2, -1, 0, 0, 0},
      // Thresholds 10, 20 and 30 (the least number of days then 10).
      {4, 9, 0, 10, 0}, {4, 10, 0, 10, 1}, {4, 19, 0, 10, 1}, {4, 20, 0, 10, 2}, {4, 29, 0, 10, 2}, {4, 30, 0, 10, 3},
      {4, 400, 0, 10, 3},
      // Automatic increment, up to 3; any other mode behaves the same.
      {2, 5, 0, 0, 1}, {2, 5, 2, 0, 3}, {2, 5, 3, 0, 3}, {7, 5, 1, 0, 2},
      // The customer file's level, whatever the days above the minimum.
      {3, 1, 0, 0, 2}, {3, 300, 3, 0, 2}, {3, 1, 0, 5, 0},
      {1, 50, 3, 0, 1},
  };
  for (const Case& c : cases) {
    CPrintRelances provider;
    provider.m_options.dateReference = reference;
    provider.m_options.mode = c.mode;
    provider.m_options.joursMini = c.minimum;
    provider.m_options.joursNiveau[0] = 10;
    provider.m_options.joursNiveau[1] = 20;
    provider.m_options.joursNiveau[2] = 30;
    RecordPut<EDate>(due.data(), E::DateEcheance.offset, reference - c.days);
    due[E::AtteintNiveauRappel.offset] = static_cast<uint8_t>(c.stored);
    EXPECT_EQ(provider.CalcNiveau(due.data(), customer.data(), false), c.level)
        << "mode " << c.mode << ", " << c.days << " days, stored " << c.stored << ", minimum " << c.minimum;
  }
  // Nothing owed, or nothing left on the due date: no level.
  CPrintRelances provider;
  provider.m_options.dateReference = reference;
  RecordPut<EDate>(due.data(), E::DateEcheance.offset, reference - 40);
  RecordPut<double>(customer.data(), CClient::kEncours, 0);
  EXPECT_EQ(provider.CalcNiveau(due.data(), customer.data(), false), 0);
  RecordPut<double>(customer.data(), CClient::kEncours, 500);
  RecordPut<double>(due.data(), E::Reste.offset, 0);
  EXPECT_EQ(provider.CalcNiveau(due.data(), customer.data(), false), 0);
  // The highest level found for the customer, when asked and the rule on.
  RecordPut<double>(due.data(), E::Reste.offset, 100);
  provider.m_options.niveauAtteint = 3;
  due[E::AtteintNiveauRappel.offset] = 0;
  EXPECT_EQ(provider.CalcNiveau(due.data(), customer.data(), true), 3);
  EXPECT_EQ(provider.CalcNiveau(due.data(), customer.data(), false), 1);
}

TEST_F(Dunning, WhoGetsALetterAndWhatItPlays) {
  Customer("C1", "Martin");
  Customer("C2", "Bernard", {{"CAVentes", 0}});  // owes nothing
  Customer("C3", "Durand");
  Customer("C4", "Petit", {{"EncoursMax", 150}});
  Due("C1", 1, 40, 100);
  Due("C1", 2, 10, 50);
  Due("C1", 3, -5, 70);  // not yet due
  Due("C2", 4, 40, 100);
  Due("C3", 5, 40, 100);  // exactly the threshold below
  Due("C4", 6, 40, 150);
  auto provider = Provider();
  provider->m_options.montantMini = 100;
  std::vector<Letter> letters = Remind(std::move(provider));
  ASSERT_EQ(Codes(letters), (std::vector<std::string>{"C1", "C4"}));
  EXPECT_EQ(letters[0].sections, (std::vector<int>{0, 3, 3, 4}));
  EXPECT_EQ(letters[0].Of(3, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(letters[0].values.back()[1], "150") << "the closing carries the total";

  // The automatic threshold: the customer's own maximum; 0 lets any total.
  provider = Provider();
  provider->m_options.seuilAuto = 1;
  letters = Remind(std::move(provider));
  EXPECT_EQ(Codes(letters), (std::vector<std::string>{"C1", "C3"})) << "C4's total is its maximum";
}

TEST_F(Dunning, APreviewWritesTheDateAndAPrintAfterItTheLevels) {
  const long c1 = Customer("C1", "Martin");
  const long first = Due("C1", 1, 40, 100), second = Due("C1", 2, 10, 50);
  Remind(Provider(), ID_REPORT_PREVIEW);
  EXPECT_EQ(LastReminder(c1), Today());
  EXPECT_EQ(Level(first), 0);
  EXPECT_EQ(Level(second), 0);
  std::vector<Letter> letters = Remind(Provider(), ID_REPORT_PRINT);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(Level(first), 1);
  EXPECT_EQ(Level(second), 1);
  // Without the resend flag a level already sent is not sent again.
  auto provider = Provider();
  provider->m_options.renvoyer = 0;
  provider->m_options.mode = DunningOptions::modeFixe;
  EXPECT_TRUE(Remind(std::move(provider)).empty());
}

TEST_F(Dunning, EachCurrencyItsLetterUnlessInTheCompanyCurrency) {
  Currency("USD", "Dollar US", 2);
  const long c1 = Customer("C1", "Martin");
  Due("C1", 1, 40, 100);
  Due("C1", 2, 30, 60, {{"CodeDevise", "USD"}, {"CodeDevisePiece", "USD"}});
  auto provider = Provider();
  provider->m_options.deviseLocale = 0;
  std::vector<Letter> letters = Remind(std::move(provider), ID_REPORT_PREVIEW);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].sections, (std::vector<int>{0, 3, 4, 0, 3, 4}));
  EXPECT_EQ(letters[0].values[2][2], m_company);
  EXPECT_EQ(letters[0].values[5][1], "60");
  EXPECT_EQ(letters[0].values[5][2], "USD");
  // In the company currency: one letter, the dollars at their rate.
  provider = Provider();
  provider->m_options.deviseLocale = 1;
  letters = Remind(std::move(provider));
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].sections, (std::vector<int>{0, 3, 3, 4}));
  EXPECT_EQ(letters[0].values[3][1], "130") << "100 and 60 dollars at 2 for one";
  EXPECT_EQ(LastReminder(c1), Today());
}

TEST_F(Dunning, ACurrencyWithoutRateStopsThatCustomerOnly) {
  Currency("XXX", "Devise abimée", 0);
  const long c1 = Customer("C1", "Martin"), c2 = Customer("C2", "Bernard");
  const long broken = Due("C1", 1, 40, 100, {{"CodeDevise", "XXX"}, {"CodeDevisePiece", "XXX"}});
  Due("C2", 2, 40, 100);
  EMessageRecorder messages;
  std::vector<Letter> letters = Remind(Provider());
  EXPECT_EQ(Codes(letters), std::vector<std::string>{"C2"});
  EXPECT_FALSE(LastReminder(c1).IsValid());
  EXPECT_EQ(Level(broken), 0);
  EXPECT_EQ(LastReminder(c2), Today());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(ToQString(messages.Messages()[0].content).contains(QStringLiteral("Martin")));
}

TEST_F(Dunning, TheTelephoneListOneHeadAndFootPerCustomerInSelectionOrder) {
  Customer("C1", "Martin");
  Customer("C2", "Bernard");
  Due("C1", 1, 40, 100);
  Due("C2", 2, 40, 100);
  Due("C2", 3, 20, 100);
  auto provider = Provider();
  provider->m_telephone = true;
  std::vector<Letter> letters = Remind(std::move(provider));
  ASSERT_EQ(letters.size(), 1u) << "one list for the whole run";
  EXPECT_EQ(letters[0].sections, (std::vector<int>{0, 1, 2, 0, 1, 1, 2}));
  EXPECT_EQ(letters[0].values[0][0], "C1");
  EXPECT_EQ(letters[0].values[2][0], "C1");
  EXPECT_EQ(letters[0].values[6][0], "C2");
}

TEST_F(Dunning, NamesSortByTheLocalesCollation) {
  Customer("C1", "Zoé");
  Customer("C2", "Émile");
  Customer("C3", "Eva");
  for (int i = 1; i <= 3; ++i) Due(("C" + std::to_string(i)).c_str(), i, 40, 100);
  const EIxIndex byName = m_dossier.Sort("Client", {"Nom"});
  auto provider = Provider();
  provider->KeyRange().key = byName.KeyNumber();
  EXPECT_EQ(Codes(Remind(std::move(provider), ID_REPORT_PRINT, &byName)),
            (std::vector<std::string>{"C2", "C3", "C1"}));
}

// Another station holding customer `code` locked until it is killed.
[[noreturn]] void HoldCustomer(const std::string& folder, const char* code, Pipe& toParent) {
  TralonDossier station(folder, false);
  CClient clients;
  char key[CClient::kCodeSize] = {};
  std::strcpy(key, code);
  const long position = station.IsOpen() ? clients.GetEqual(0, key, sizeof key) : -1;
  toParent.Send(position >= 0 && clients.MultipleLock(position, false) >= 0 ? 'r' : 'f');
  pause();
  _exit(0);
}

TEST_F(Dunning, ACustomerHeldByAnotherStationIsLeftWholeAndNamed) {
  const long c1 = Customer("C1", "Martin"), c2 = Customer("C2", "Bernard");
  const long held = Due("C1", 1, 40, 100), free = Due("C2", 2, 40, 100);
  Pipe toParent;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) HoldCustomer(m_dossier.Folder(), "C1", toParent);
  ChildGuard child(pid);
  ASSERT_EQ(toParent.Receive(), 'r');
  EMessageRecorder messages;
  std::vector<Letter> letters = Remind(Provider());
  EXPECT_EQ(Codes(letters), std::vector<std::string>{"C2"});
  EXPECT_FALSE(LastReminder(c1).IsValid());
  EXPECT_EQ(Level(held), 0);
  EXPECT_EQ(LastReminder(c2), Today());
  EXPECT_EQ(Level(free), 1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(ToQString(messages.Messages()[0].content).contains(QStringLiteral("Martin")));
  EXPECT_FALSE(ToQString(messages.Messages()[0].content).contains(QStringLiteral("Bernard")));
}

TEST_F(Dunning, TheOptionsAreKeptButNeverTheReferenceDate) {
  {
    CPrintRelances defaults;
    EXPECT_EQ(defaults.m_options.mode, DunningOptions::modeAuto);
    EXPECT_EQ(defaults.m_options.seuilAuto, 1);
    EXPECT_EQ(defaults.m_options.renvoyer, 1);
    EXPECT_EQ(defaults.m_options.niveauFixe, 1);
    defaults.m_options.mode = DunningOptions::modeJours;
    defaults.m_options.montantMini = 12.5;
    defaults.m_options.joursNiveau[2] = 45;
    defaults.m_options.renvoyer = 0;
    defaults.m_options.dateReference = EDate(2020, 1, 31);
    defaults.SaveOptions();
  }
  CPrintRelances kept;
  EXPECT_EQ(kept.m_options.mode, DunningOptions::modeJours);
  EXPECT_DOUBLE_EQ(kept.m_options.montantMini, 12.5);
  EXPECT_EQ(kept.m_options.joursNiveau[2], 45);
  EXPECT_EQ(kept.m_options.renvoyer, 0);
  EXPECT_EQ(kept.m_options.dateReference, Today());
}

TEST_F(Dunning, NoRightOrFaxWritesNothing) {
  const long c1 = Customer("C1", "Martin");
  const long due = Due("C1", 1, 40, 100);
  {
    EWistral::SetCurrentUser("VENDEUR", {}, false);
    EMessageRecorder messages;
    EXPECT_FALSE(OnModalOf([] { ImprimerRelances(nullptr, false); }, [](QWidget* widget) { widget->close(); }));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, TextePaiements(5805));
    EWistral::ResetCurrentUser();
  }
  EMessageRecorder messages;
  OnNextModal([](QWidget* widget) { static_cast<CDlgPrintRelances*>(widget)->OnCommand(ID_REPORT_FAX); });
  ImprimerRelances(nullptr, false);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Chaine("La télécopie n'est pas disponible sur ce poste."));
  EXPECT_FALSE(LastReminder(c1).IsValid());
  EXPECT_EQ(Level(due), 0);
}

TEST_F(Dunning, TheDialogsChecksAndMirroredEdits) {
  SPreparePrintRelances provider;
  CDlgPrintRelances dialog(&provider, nullptr, false);
  Show(dialog);
  COptionRelances* page = dialog.GetGeneralPage();
  EXPECT_EQ(dialog.windowTitle(), ToQString(Chaine("Impression des Lettres de Relance")));
  EXPECT_EQ(page->GetDateEdit()->GetDate(), Today());
  // Typing in one of the two day edits shows the number in the other.
  QLineEdit* minimum = page->Edit(COptionRelances::IDC_JOURS);
  QLineEdit* first = page->Edit(COptionRelances::IDC_NIVEAU1);
  minimum->clear();
  QTest::keyClicks(minimum, QStringLiteral("15"));
  EXPECT_EQ(first->text(), QStringLiteral("15"));
  page->Radio(COptionRelances::IDC_MODE_JOURS)->click();
  first->clear();
  QTest::keyClicks(first, QStringLiteral("7"));
  EXPECT_EQ(minimum->text(), QStringLiteral("7"));
  // Mode 1 enables the fixed level, keeps the least days, disables the
  // levels' days; mode 4 the other way round.
  page->Radio(COptionRelances::IDC_MODE_FIXE)->click();
  EXPECT_TRUE(page->Edit(COptionRelances::IDC_NIVEAU)->isEnabled());
  EXPECT_TRUE(minimum->isEnabled());
  EXPECT_FALSE(first->isEnabled());
  page->Radio(COptionRelances::IDC_MODE_JOURS)->click();
  EXPECT_FALSE(page->Edit(COptionRelances::IDC_NIVEAU)->isEnabled());
  EXPECT_FALSE(minimum->isEnabled());
  EXPECT_TRUE(page->Edit(COptionRelances::IDC_NIVEAU3)->isEnabled());

  struct Case {
    int mode;
    const char* levels[3];
    const char* fixed;
    QString message;  // empty: accepted
  } cases[] = {
      {COptionRelances::IDC_MODE_JOURS, {"10", "20", "15"}, "1", TextOf(7209)},
      {COptionRelances::IDC_MODE_JOURS, {"10", "10", "30"}, "1", TextOf(7209)},
      {COptionRelances::IDC_MODE_FIXE, {"5", "10", "20"}, "4", TextOf(5972)},
      {COptionRelances::IDC_MODE_FIXE, {"5", "10", "20"}, "0", TextOf(5972)},
      {COptionRelances::IDC_MODE_JOURS, {"5", "10", "20"}, "1", QString()},
  };
  for (const Case& c : cases) {
    page->Radio(c.mode)->click();
    const int ids[] = {COptionRelances::IDC_NIVEAU1, COptionRelances::IDC_NIVEAU2, COptionRelances::IDC_NIVEAU3};
    for (int i = 0; i < 3; ++i) page->Edit(ids[i])->setText(QString::fromLatin1(c.levels[i]));
    page->Edit(COptionRelances::IDC_NIVEAU)->setText(QString::fromLatin1(c.fixed));
    EMessageRecorder messages;
    const bool accepted = dialog.ApplyOptions();
    EXPECT_EQ(accepted, c.message.isEmpty()) << c.levels[0] << " " << c.levels[1] << " " << c.levels[2] << " " << c.fixed;
    if (!c.message.isEmpty()) {
      ASSERT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(ToQString(messages.Messages()[0].content), c.message);
    }
  }
  EXPECT_EQ(provider.m_options.joursMini, 5) << "the first level's days become the least number";
  EXPECT_EQ(provider.m_options.mode, DunningOptions::modeJours);
}

TEST_F(Dunning, FromTheDashboardTheReferenceDateIsYesterday) {
  SPreparePrintRelances provider;
  CDlgPrintRelances dialog(&provider, nullptr, true);
  Show(dialog);
  EXPECT_EQ(dialog.GetGeneralPage()->GetDateEdit()->GetDate(), Today() - 1);
  // With the view's settings, the page shows them.
  AdvancedReminderSettings settings;
  settings.dateReference = EDate(2024, 12, 31);
  settings.mode = DunningOptions::modeFiche;
  settings.joursMini = 12;
  SPreparePrintRelances other;
  CDlgPrintRelances fromView(&other, &settings, false);
  Show(fromView);
  EXPECT_EQ(fromView.GetGeneralPage()->GetDateEdit()->GetDate(), EDate(2024, 12, 31));
  EXPECT_TRUE(fromView.GetGeneralPage()->Radio(COptionRelances::IDC_MODE_FICHE)->isChecked());
  EXPECT_EQ(fromView.GetGeneralPage()->Edit(COptionRelances::IDC_JOURS)->text(), QStringLiteral("12"));
}

TEST_F(Dunning, TheViewsCustomersAndTheKeyRangeOfTheirCodes) {
  for (const char* code : {"C1", "C2", "C3", "C4"}) {
    Customer(code, code);
    Due(code, code[1] - '0', 40, 100);
  }
  AdvancedReminderSettings settings;
  settings.dateReference = Today();
  settings.seuilAuto = 0;
  std::strcpy(settings.criteres.codeDe, "C2");
  std::strcpy(settings.criteres.codeA, "C3");
  auto provider = Provider();
  {
    CDlgPrintRelances dialog(provider.get(), &settings, false);
    Show(dialog);
    // The customers page shows the view's bounds.
    EXPECT_EQ(dialog.GetCustomerPage()->GetBound(COptionClient::rangeCode, false), Chaine("C2"));
    EXPECT_EQ(dialog.GetCustomerPage()->GetBound(COptionClient::rangeCode, true), Chaine("C3"));
    ASSERT_TRUE(dialog.ApplyOptions());
  }
  EXPECT_EQ(Codes(Remind(std::move(provider), ID_REPORT_PREVIEW)), (std::vector<std::string>{"C2", "C3"}));
  // Ordered by code, the bounds make the key range of the customers read.
  const EIxIndex byCode = m_dossier.Sort("Client", {"Code"});
  provider = Provider();
  std::strcpy(provider->m_options.criteres.codeDe, "C3");
  std::strcpy(provider->m_options.criteres.codeA, "C4");
  provider->KeyRange().key = byCode.KeyNumber();
  CDlgPrintRelances::KeyRangeOf(&byCode, *provider);
  EXPECT_EQ(provider->m_bounded, 1);
  EXPECT_EQ(Codes(Remind(std::move(provider), ID_REPORT_PREVIEW, &byCode)), (std::vector<std::string>{"C3", "C4"}));
}

TEST_F(Dunning, PrintedWithTheProgramsModels) {
  Customer("C1", "Martin");
  Customer("C2", "Bernard");
  Due("C1", 4101, 40, 100);
  Due("C1", 4102, 10, 50);
  Due("C2", 4201, 40, 80);
  for (bool telephone : {false, true}) {
    auto provider = Provider();
    provider->m_telephone = telephone;
    provider->SetModelFamily(telephone ? Chaine(CPrintRelances::kFamille) + "2" : Chaine(CPrintRelances::kFamille));
    provider->StartComposite("Relances");
    const QString text = report_bench::PlayProgramModel(provider.release(), OnPrepareRelances,
                                                        m_dir.filePath(QStringLiteral("relances.pdf")));
    for (const char* expected : {"Martin", "Bernard", "4101", "4102", "4201"})
      EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << telephone << ": " << text.toStdString();
    EXPECT_EQ(text.contains(ToQString(Chaine("Total dû"))), !telephone) << text.toStdString();
    if (!telephone) {
      EXPECT_TRUE(text.contains(QStringLiteral("150,00"))) << text.toStdString();
    }
  }
}

// One customer's letter by e-mail: a PDF of that customer's letter to the
// address typed, its reminder date and levels written once the mail went;
// a refused sending, a fax, a cancel and a missing right write nothing.
TEST_F(Dunning, ALetterByMailIsWrittenOnlyOnceTheMailWent) {
  const long c1 = Customer("C1", "Martin");
  const long c2 = Customer("C2", "Bernard");
  const long due = Due("C1", 1, 40, 100);
  const long other = Due("C2", 2, 40, 100);
  // The program's letter models, offered by the sending dialog.
  QTemporaryDir models;
  ObjLib library(FromQString(models.path()), "FR");
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  const ERegKey mail("Mail");
  mail["Serveur"].Set(Chaine("127.0.0.1"));
  mail["Expediteur"].Set(Chaine("boutique@example.org"));
  AdvancedReminderSettings settings;
  settings.dateReference = Today();
  settings.seuilAuto = 0;
  std::vector<uint8_t> record;
  {
    CClient clients;
    ASSERT_GE(clients.RePos(c1), 0);
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    record.assign(r, r + clients.GetRubric()->GetRecordSize());
  }
  const auto nothingWritten = [&](const char* what) {
    EXPECT_FALSE(LastReminder(c1).IsValid()) << what;
    EXPECT_EQ(Level(due), 0) << what;
  };
  const auto said = [](const EMessageRecorder& messages, const char* text) {
    for (const auto& m : messages.Messages())
      if (ToQString(m.content).contains(ToQString(Chaine(text)))) return true;
    return false;
  };
  const auto send = [&](const char* address) {
    OnNextModal([address](QWidget* widget) {
      auto* dialog = dynamic_cast<CFaxPiecesDlg*>(widget);
      ASSERT_TRUE(dialog);
      dialog->GetToCombo()->setEditText(QString::fromLatin1(address));
      dialog->OnPrint();
    });
    EnvoyerRelanceClient(settings, record.data(), CFaxPiecesDlg::kModeMail, nullptr);
  };

  {
    // The server refuses the sender.
    SmtpListener server(550);
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    EMessageRecorder messages;
    send("martin@example.org");
    EXPECT_TRUE(said(messages, "L'envoi du courrier a échoué"));
  }
  nothingWritten("a refused sending");
  {
    EMessageRecorder messages;
    EnvoyerRelanceClient(settings, record.data(), CFaxPiecesDlg::kModeFax, nullptr);
    EXPECT_TRUE(said(messages, "télécopie"));
  }
  nothingWritten("a fax");
  EXPECT_TRUE(OnModalOf([&] { EnvoyerRelanceClient(settings, record.data(), CFaxPiecesDlg::kModeMail, nullptr); },
                        [](QWidget* widget) { widget->close(); }));
  nothingWritten("a cancel");
  {
    EWistral::SetCurrentUser("VENDEUR", {}, false);
    EMessageRecorder messages;
    EXPECT_FALSE(OnModalOf([&] { EnvoyerRelanceClient(settings, record.data(), CFaxPiecesDlg::kModeMail, nullptr); },
                           [](QWidget* widget) { widget->close(); }));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, TextePaiements(5805));
    EWistral::ResetCurrentUser();
  }
  nothingWritten("no right");

  {
    SmtpListener server;
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    send("martin@example.org");
    EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<martin@example.org>"}));
    const std::string data = server.Data();
    EXPECT_NE(data.find("Subject: Relance au"), std::string::npos);
    EXPECT_NE(data.find("Content-Type: application/pdf"), std::string::npos);
    EXPECT_NE(data.find("JVBERi0"), std::string::npos) << "the attachment is no PDF";
  }
  EXPECT_EQ(LastReminder(c1), Today());
  EXPECT_EQ(Level(due), 1);
  // That customer alone.
  EXPECT_FALSE(LastReminder(c2).IsValid());
  EXPECT_EQ(Level(other), 0);
}

}  // namespace dunning_test
