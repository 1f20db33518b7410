// The advanced reminders' selection: the criteria's refusals, the
// customer bounds, the due dates counted (lateness, levels, linked payments
// gone, currencies), and the level rule it shares with the dunning letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "business/parties/CClient.h"
#include "business/parties/RelancesAvancees.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "reports/payments/PrintRelances.h"
#include "tests/reports/ReportBench.h"

namespace advanced_reminders_test {

namespace E = dict::GEcheance;
using report_bench::Fields;

class AdvancedReminders : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
    m_criteres.dateReference = m_reference;
    m_criteres.seuilAuto = 0;
    std::strcpy(m_criteres.codeA, "ZZZZ");
    std::strcpy(m_criteres.nomA, "zzzz");
    std::strcpy(m_criteres.familleA, "ZZZZ");
    std::strcpy(m_criteres.representantA, "ZZZZ");
  }

  long Customer(const char* code, const Fields& fields = {}) {
    Fields all{{"CAVentes", 1000}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.Customer(code, code, all);
  }
  // An invoice due date of `amount` due `days` before the reference date.
  long Due(const char* customer, int number, int days, double amount, Fields fields = {}) {
    Fields all{{"TypePiece", 23},       {"PrefixePiece", "FA"},           {"NumeroPiece", number},
               {"NumEcheance", 1},      {"DatePiece", m_reference - days - 30}, {"DateEcheance", m_reference - days},
               {"CodeTiers", customer}, {"Montant", amount},              {"CodeDevise", m_company.c_str()},
               {"CodeDevisePiece", m_company.c_str()}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.Add("GEcheance", all);
  }
  std::vector<std::string> Codes() {
    m_selection = SelectionnerRelances(m_criteres);
    std::vector<std::string> codes;
    for (const ClientARelancer& c : m_selection.clients) codes.push_back(c.code.GetString());
    return codes;
  }

  const EDate m_reference{2024, 12, 31};
  std::string m_company;
  CriteresRelance m_criteres;
  ResultatRelances m_selection;
};

TEST(AdvancedReminderCriteria, RefusalsChangeNothingAndTheDaysFollowEachOther) {
  CriteresRelance c = CriteresRelance::Defaut();
  c.niveauIndique = 4;
  c.joursMini = 7;
  EXPECT_EQ(c.Valider(), Chaine(kTexteNiveauRelanceHorsBornes));
  EXPECT_EQ(c.joursNiveau[0], 0) << "a refusal leaves the criteria as typed";
  c.niveauIndique = 0;
  EXPECT_EQ(c.Valider(), Chaine(kTexteNiveauRelanceHorsBornes));
  c.niveauIndique = 3;
  EXPECT_TRUE(c.Valider().IsEmpty());
  EXPECT_EQ(c.joursNiveau[0], 7) << "outside mode 4 the level-1 days take the minimum";

  c.mode = RegleNiveauRelance::modeJours;
  for (const auto& days : {std::vector<int>{30, 30, 90}, {30, 90, 60}, {40, 30, 90}}) {
    std::copy(days.begin(), days.end(), c.joursNiveau);
    EXPECT_EQ(c.Valider(), Chaine(kTexteJoursNiveauxCroissants)) << days[0] << " " << days[1] << " " << days[2];
    EXPECT_EQ(c.joursMini, 7);
  }
  std::copy_n(std::vector<int>{15, 45, 75}.begin(), 3, c.joursNiveau);
  EXPECT_TRUE(c.Valider().IsEmpty());
  EXPECT_EQ(c.joursMini, 15) << "in mode 4 the minimum takes the level-1 days";
}

// One rule for the window and the letters: the dunning provider's levels
// are those of the advanced reminders for the same settings.
TEST(AdvancedReminderCriteria, BothCallersGiveTheSameLevels) {
  std::vector<uint8_t> due(E::kSize, 0), customer(dict::Client::kSize, 0);
  RecordPut<double>(customer.data(), CClient::kEncours, 500);
  RecordPut<int16_t>(customer.data(), dict::Client::NiveauRappel.offset, 2);
  RecordPut<double>(due.data(), E::Reste.offset, 100);
  const EDate reference(2025, 1, 31);
  struct Case {
    int mode, days, stored, level;
  } cases[] = {
      {4, 14, 0, 0}, {4, 15, 0, 1}, {4, 44, 0, 1}, {4, 45, 0, 2}, {4, 75, 0, 3}, {4, 400, 0, 3},
      {2, 20, 0, 1}, {2, 20, 2, 3}, {2, 20, 3, 3}, {3, 20, 0, 2}, {1, 20, 3, 2}, {2, -1, 0, 0},
  };
  for (const Case& k : cases) {
    CriteresRelance c;
    c.dateReference = reference;
    c.mode = k.mode;
    c.niveauIndique = 2;
    c.joursMini = 15;
    std::copy_n(std::vector<int>{15, 45, 75}.begin(), 3, c.joursNiveau);
    RecordPut<EDate>(due.data(), E::DateEcheance.offset, reference - k.days);
    due[E::AtteintNiveauRappel.offset] = static_cast<uint8_t>(k.stored);
    CPrintRelances letters;
    letters.m_options.dateReference = reference;
    letters.m_options.mode = k.mode;
    letters.m_options.niveauFixe = 2;
    letters.m_options.joursMini = 15;
    std::copy_n(c.joursNiveau, 3, letters.m_options.joursNiveau);
    const int level = NiveauRelance(c.Regle(), due.data(), customer.data(), false);
    EXPECT_EQ(level, k.level) << "mode " << k.mode << ", " << k.days << " days, stored " << k.stored;
    EXPECT_EQ(letters.CalcNiveau(due.data(), customer.data(), false), level) << "mode " << k.mode << ", " << k.days;
  }
}

TEST_F(AdvancedReminders, DueOnTheReferenceDateCountsOnlyWithoutMinimumDays) {
  Customer("C1");
  Due("C1", 1, 0, 100);
  // The reference date at a year's end: the due date of the 31st December.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
  ASSERT_EQ(m_selection.clients.size(), 1u);
  EXPECT_EQ(m_selection.clients[0].nombre, 1);
  EXPECT_DOUBLE_EQ(m_selection.clients[0].montant, 100);
  m_criteres.joursMini = 1;
  EXPECT_TRUE(Codes().empty());
}

TEST_F(AdvancedReminders, LevelsCountsAndAmounts) {
  Customer("C1");
  Due("C1", 1, 44, 100);
  Due("C1", 2, 75, 50);
  Due("C1", 3, -1, 70);  // not yet due
  Due("C1", 4, 10, 30);  // fewer days than the minimum
  Customer("C2", {{"CAVentes", 0}});  // owes nothing
  Due("C2", 5, 80, 100);
  m_criteres.mode = RegleNiveauRelance::modeJours;
  std::copy_n(std::vector<int>{15, 45, 75}.begin(), 3, m_criteres.joursNiveau);
  ASSERT_TRUE(m_criteres.Valider().IsEmpty());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(m_selection.clients[0].nombre, 2);
  EXPECT_DOUBLE_EQ(m_selection.clients[0].montant, 150);
  EXPECT_EQ(m_selection.niveauAtteint, 3);

  // A converted amount equal to the threshold is not enough.
  m_criteres.seuilFixe = 150;
  EXPECT_TRUE(Codes().empty());
  m_criteres.seuilFixe = 149.99;
  EXPECT_EQ(Codes().size(), 1u);
  // The automatic threshold is the customer's own maximum.
  m_criteres.seuilAuto = 1;
  Customer("C3", {{"EncoursMax", 200}});
  Due("C3", 6, 50, 200);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
}

TEST_F(AdvancedReminders, InModeTwoALevelThreeStaysAndResendDecides) {
  Customer("C1");
  const long due = Due("C1", 1, 40, 100);
  {
    CGEcheance table;
    ASSERT_GE(table.RePos(due), 0);
    static_cast<uint8_t*>(table.GetBuffer())[E::AtteintNiveauRappel.offset] = 3;
    ASSERT_GE(table.Update(due), 0);
  }
  Customer("C2");
  Due("C2", 2, 40, 100);  // never reminded: its level rises to 1
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C2"}));
  EXPECT_EQ(m_selection.clients[0].niveau, 3);
  m_criteres.renvoyer = 0;
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C2"})) << "C1's due date keeps its level";
}

TEST_F(AdvancedReminders, TheCustomerBounds) {
  Customer("A1", {{"CP", "75001"}, {"ModeEnvoi", 3}});
  Customer("B2", {{"CP", "13000"}, {"ModeEnvoi", 1}});
  Customer("C3", {{"CP", ""}, {"ModeEnvoi", 3}, {"DateRappelDernier", EDate(2024, 12, 20)}});
  for (const char* c : {"A1", "B2", "C3"}) Due(c, c[1] - '0', 40, 100);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A1", "B2", "C3"}));

  struct Case {
    const char* what;
    void (*set)(CriteresRelance&);
    std::vector<std::string> codes;
  } cases[] = {
      {"an empty postal code to admits every code from the lower bound",
       [](CriteresRelance& c) { std::strcpy(c.cpDe, "20000"); }, {"A1"}},
      {"a postal code range", [](CriteresRelance& c) { std::strcpy(c.cpA, "20000"); }, {"B2", "C3"}},
      {"an empty code to admits no customer with a code", [](CriteresRelance& c) { c.codeA[0] = 0; }, {}},
      {"a code range", [](CriteresRelance& c) {
         std::strcpy(c.codeDe, "B");
         std::strcpy(c.codeA, "B9");
       }, {"B2"}},
      {"only the fax customers", [](CriteresRelance& c) { c.typeRelance = CriteresRelance::typeTelecopie; },
       {"A1", "C3"}},
      {"reminded less than 15 days ago", [](CriteresRelance& c) {
         c.masquerRecentes = 1;
         c.joursMasquer = 15;
       }, {"A1", "B2"}},
      {"reminded 11 days ago, 11 days asked", [](CriteresRelance& c) {
         c.masquerRecentes = 1;
         c.joursMasquer = 11;
       }, {"A1", "B2", "C3"}},
  };
  const CriteresRelance base = m_criteres;
  for (const Case& k : cases) {
    m_criteres = base;
    k.set(m_criteres);
    EXPECT_EQ(Codes(), k.codes) << k.what;
  }
}

TEST_F(AdvancedReminders, ADueDateWhosePaymentIsGoneLeavesItsCustomer) {
  Customer("C1");
  Due("C1", 1, 40, 100, {{"NumLettrage", 7}, {"MontantRegle", 40}});
  m_dossier.Add("EchLink", {{"Type", 0}, {"CodeTiers", "C1"}, {"NumPaiement", 9}, {"PosPaiement", 9},
                            {"NumeroDateEch", 1}, {"PrefixePiece", "FA"}, {"NumeroPiece", 1},
                            {"AffecteMontantUnites", 40}});
  Customer("C2");
  Due("C2", 2, 40, 100);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C2"})) << "payment 9 does not exist";
  m_dossier.Add("Paiement", {{"Origine", 0}, {"CodeTiers", "C1"}, {"NumPaiement", 9}, {"PosPaiement", 9},
                             {"Montant", 40}, {"CodeDevise", m_company.c_str()}});
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C2"}));
  EXPECT_DOUBLE_EQ(m_selection.clients[0].montant, 60);
}

TEST_F(AdvancedReminders, EachCurrencyConvertedAtItsOwnRate) {
  m_dossier.Currency("USD", "Dollar", 2);
  m_dossier.Add("HistDev", {{"DeviseDossier", m_company.c_str()}, {"Devise", "USD"}, {"Date", EDate(2000, 1, 1)},
                            {"Taux", 2.0}});
  m_dossier.Currency("CHF", "Franc suisse", 4);
  m_dossier.Add("HistDev", {{"DeviseDossier", m_company.c_str()}, {"Devise", "CHF"}, {"Date", EDate(2000, 1, 1)},
                            {"Taux", 4.0}});
  Customer("C1");
  Due("C1", 1, 40, 100, {{"CodeDevise", "USD"}, {"CodeDevisePiece", "USD"}});
  Due("C1", 2, 30, 100, {{"CodeDevise", "CHF"}, {"CodeDevisePiece", "CHF"}});
  m_criteres.deviseLocale = 1;
  m_criteres.seuilFixe = 74;
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
  EXPECT_DOUBLE_EQ(m_selection.clients[0].montant, 75) << "50 and 25, not 200 at the last one's rate";
  m_criteres.seuilFixe = 75;
  EXPECT_TRUE(Codes().empty());

  // The currency range by the labels' French order: "Franc suisse" alone.
  m_criteres.seuilFixe = 0;
  std::strcpy(m_criteres.deviseDe, "Euro");
  std::strcpy(m_criteres.deviseA, "Franc suisse");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(m_selection.clients[0].nombre, 1);
  EXPECT_DOUBLE_EQ(m_selection.clients[0].montant, 25);
}

}  // namespace advanced_reminders_test
