// The payment schedules: which due dates each side lists, the subtotals of
// the sort's group, the totals and pages by currency, a selection's order,
// and the dialog's choices as the run takes them.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "business/company/CHistDev.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PrintEcheancier.h"
#include "tests/reports/ReportBench.h"

namespace schedule_test {

using report_bench::Fields;

class Schedule : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
    m_dossier.Currency(company, "Euro", 1);
  }

  // A due date of an invoice (a supplier invoice for the supplier side),
  // due in ten days, in the company currency.
  void Due(const char* party, int number, double amount, Fields fields = {}, int side = SPrintEcheancier::kClients) {
    const bool supplier = side == SPrintEcheancier::kFournisseurs;
    Fields all{{"TypePiece", supplier ? 12 : 23}, {"PrefixePiece", "FA"}, {"NumeroPiece", number},
               {"NumEcheance", 1}, {"DatePiece", Today()}, {"DateEcheance", Today() + 10},
               {"CodeTiers", party}, {"Origine", side}, {"Montant", amount},
               {"CodeModeRegl", "CHQ"}, {"CodeDevise", m_company.c_str()}, {"CodeDevisePiece", m_company.c_str()}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Add("GEcheance", all);
  }
  // A provider of the side over the next month, every due date shown.
  SPrintEcheancier* Provider(int side = SPrintEcheancier::kClients, uint32_t groupe = SPrintEcheancier::kGroupeDate) {
    auto* p = new SPrintEcheancier(side);
    p->Criteres().debut = Today();
    p->Criteres().fin = Today() + 40;
    p->m_groupe = groupe;
    p->m_printEuro = 0;
    return p;
  }
  // The stream of a run in the order of `fields` after the side.
  std::string Play(SPrintEcheancier* p, std::initializer_list<const char*> fields = {"Origine", "DateEcheance"}) {
    std::vector<const char*> sort{fields};
    const EIxIndex index = Sort(sort);
    p->m_cleTiers = sort.size() > 1 && std::string(sort[1]) == "CodeTiers";
    const int side = p->m_side;
    EXPECT_EQ(m_run.Play(p, side == SPrintEcheancier::kFournisseurs ? PrintEcheancierFournisseurs : PrintEcheancierClients,
                         &index),
              0);
    return m_run.Text();
  }
  EIxIndex Sort(const std::vector<const char*>& fields) {
    switch (fields.size()) {
      case 2: return m_dossier.Sort("GEcheance", {fields[0], fields[1]});
      case 3: return m_dossier.Sort("GEcheance", {fields[0], fields[1], fields[2]});
      default: return m_dossier.Sort("GEcheance", {fields[0]});
    }
  }

  std::string m_company;
  report_bench::Run m_run{SPrintEcheancier::kFamilleClients,
                          {{0, {"GEcheance.CodeTiers", "GEcheance.NumeroPiece", "GEcheance.Reste"}},
                           {1, {"GEcheance.Reste"}},
                           {2, {"GEcheance.Reste", "Devises.Code"}}}};
};

TEST_F(Schedule, EachSideListsItsOwnDueDatesOnly) {
  m_dossier.Customer("C1", "Martin", {{"CAVentes", 100}});
  m_dossier.Supplier("C1", "Même code", {{"CAAchats", 40}});
  Due("C1", 1, 100);
  Due("C1", 2, 40, {}, SPrintEcheancier::kFournisseurs);
  // A purchase document's due date recorded on the customer side.
  Due("C1", 3, 70, {{"TypePiece", 12}});
  Due("C1", 4, 30, {{"Ignore", 1}});  // settled in the payments view
  EXPECT_EQ(Play(Provider()), "0 C1 1 100 | 1 100 | 2 100 " + m_company);
  EXPECT_EQ(Play(Provider(SPrintEcheancier::kFournisseurs)), "0 C1 2 40 | 1 40 | 2 40 " + m_company);
}

// The parties' main contacts are read for a model that prints their
// blocks (without the party page as well), and only there.
TEST_F(Schedule, TheMainContactsForAModelThatPrintsThem) {
  m_dossier.Customer("C1", "Martin", {{"CAVentes", 100}});
  m_dossier.Supplier("F1", "Dupont", {{"CAAchats", 40}});
  m_dossier.Add("Contacts", {{"TypeTiers", 0}, {"CodeTiers", "C1"}, {"NomContact", "Durand"}, {"PrincipalFacturation", 1}});
  m_dossier.Add("Contacts", {{"TypeTiers", 2}, {"CodeTiers", "F1"}, {"NomContact", "Leroy"}, {"PrincipalFacturation", 1}});
  Due("C1", 1, 100);
  Due("F1", 2, 40, {}, SPrintEcheancier::kFournisseurs);
  const EIxIndex index = Sort({"Origine", "DateEcheance"});
  report_bench::Run clients{SPrintEcheancier::kFamilleClients, {{0, {"GEcheance.CodeTiers", "Client.Contact"}}}};
  ASSERT_EQ(clients.Play(Provider(), PrintEcheancierClients, &index), 0);
  EXPECT_EQ(clients.Text(), "0 C1 Durand | 1 | 2");
  report_bench::Run suppliers{SPrintEcheancier::kFamilleFournisseurs,
                              {{0, {"GEcheance.CodeTiers", "Fourn.ContactImporte"}}}};
  ASSERT_EQ(suppliers.Play(Provider(SPrintEcheancier::kFournisseurs), PrintEcheancierFournisseurs, &index), 0);
  ASSERT_EQ(suppliers.Of(0).size(), 1u);
  // A raw field: its bytes up to the first zero.
  EXPECT_STREQ(suppliers.Of(0)[0]["Fourn.ContactImporte"].c_str(), "Leroy");
  // A model printing none of their bytes prints as before.
  report_bench::Run without{SPrintEcheancier::kFamilleClients, {{0, {"GEcheance.CodeTiers", "Client.Nom"}}}};
  ASSERT_EQ(without.Play(Provider(), PrintEcheancierClients, &index), 0);
  EXPECT_EQ(without.Text(), "0 C1 Martin | 1 | 2");
}

TEST_F(Schedule, PaidDueDatesAndPartiesWithoutBalance) {
  m_dossier.Customer("C1", "Martin", {{"CAVentes", 100}});
  m_dossier.Customer("C2", "Soldé");  // outstanding balance 0
  m_dossier.Supplier("F1", "Dupont");  // balance 0
  Due("C1", 1, 100);
  Due("C1", 2, 50, {{"MontantRegle", 50}});  // fully paid
  Due("C2", 3, 80);
  Due("F1", 4, 60, {}, SPrintEcheancier::kFournisseurs);
  Due("GONE", 5, 20);  // its customer no longer exists
  const struct {
    bool nonReglees, soldeNonNul;
    int side;
    const char* stream;
  } cases[] = {
      {true, false, SPrintEcheancier::kClients, "0 C1 1 100 | 0 C2 3 80 | 1 180 | 2 180 "},
      {false, false, SPrintEcheancier::kClients, "0 C1 1 100 | 0 C1 2 0 | 0 C2 3 80 | 1 180 | 2 180 "},
      {true, true, SPrintEcheancier::kClients, "0 C1 1 100 | 1 100 | 2 100 "},
      {true, false, SPrintEcheancier::kFournisseurs, "0 F1 4 60 | 1 60 | 2 60 "},
      {true, true, SPrintEcheancier::kFournisseurs, ""},
  };
  for (const auto& c : cases) {
    SPrintEcheancier* p = Provider(c.side);
    p->m_nonReglees = c.nonReglees;
    p->m_soldeNonNul = c.soldeNonNul;
    const std::string expected = c.stream[0] ? c.stream + m_company : std::string();
    EXPECT_EQ(Play(p), expected) << c.nonReglees << c.soldeNonNul << c.side;
  }
  // With a selection the balance is weighed too.
  SPrintEcheancier* p = Provider();
  p->m_soldeNonNul = true;
  p->m_printSelection = 1;
  p->Selection() = {static_cast<int32_t>(m_dossier.Customer("C3", "Sans encours"))};
  Due("C3", 6, 10);
  EXPECT_EQ(Play(p, {"Origine", "CodeTiers"}), "");
}

TEST_F(Schedule, SubtotalsFollowTheSortsGroup) {
  m_dossier.Customer("C1", "Martin");
  m_dossier.Customer("C2", "Bernard");
  Due("C1", 1, 100, {{"CodeModeRegl", "CHQ"}});
  Due("C2", 2, 50, {{"CodeModeRegl", "CHQ"}, {"DateEcheance", Today() + 20}});
  Due("C1", 3, 30, {{"CodeModeRegl", "VIR"}, {"DateEcheance", Today() + 20}});
  // By payment mode: a subtotal at each change of mode.
  EXPECT_EQ(Play(Provider(SPrintEcheancier::kClients, SPrintEcheancier::kGroupeMode), {"Origine", "CodeModeRegl"}),
            "0 C1 1 100 | 0 C2 2 50 | 1 150 | 0 C1 3 30 | 1 30 | 2 180 " + m_company);
  // By due date: one subtotal per date, none per mode.
  EXPECT_EQ(Play(Provider(), {"Origine", "DateEcheance", "NumeroPiece"}),
            "0 C1 1 100 | 1 100 | 0 C2 2 50 | 0 C1 3 30 | 1 80 | 2 180 " + m_company);
  // By party.
  EXPECT_EQ(Play(Provider(SPrintEcheancier::kClients, SPrintEcheancier::kGroupeTiers), {"Origine", "CodeTiers", "NumeroPiece"}),
            "0 C1 1 100 | 0 C1 3 30 | 1 130 | 0 C2 2 50 | 1 50 | 2 180 " + m_company);
}

TEST_F(Schedule, ACurrencyChangeClosesTheGroupAndTheCurrencyOnItsOwnPage) {
  m_dossier.Currency("USD", "Dollar US", 2);
  for (const auto& [code, rate] : {std::pair{m_company.c_str(), 1.0}, std::pair{"USD", 2.0}})
    m_dossier.Add("HistDev", {{"DeviseDossier", m_company.c_str()}, {"Devise", code}, {"Date", EDate(2000, 1, 1)},
                              {"Taux", rate}});
  m_dossier.Customer("C1", "Martin");
  Due("C1", 1, 100);
  Due("C1", 2, 40, {{"CodeDevise", "USD"}, {"CodeDevisePiece", "USD"}});
  // One due date, two currencies: each closes its group and its currency.
  EXPECT_EQ(Play(Provider(), {"Origine", "DateEcheance", "NumeroPiece"}),
            "0 C1 1 100 | 1 100 | 2 100 " + m_company + " | 0 C1 2 40 | 1 40 | 2 40 USD");
  // In the company currency a currency never breaks.
  SPrintEcheancier* local = Provider();
  local->m_clients.deviseLocale = 1;
  EXPECT_EQ(Play(local, {"Origine", "DateEcheance", "NumeroPiece"}), "0 C1 1 100 | 0 C1 2 40 | 1 140 | 2 140 " + m_company);
  // The model that comes with the program: the dollars on the second page.
  const EIxIndex sort = m_dossier.Sort("GEcheance", {"Origine", "DateEcheance", "NumeroPiece"});
  const QString text = report_bench::PlayProgramModel(Provider(), PrintEcheancierClients,
                                                      m_dir.filePath(QStringLiteral("echeancier.pdf")), &sort);
  ASSERT_FALSE(text.isEmpty());
  const qsizetype second = text.indexOf(QStringLiteral("Page 2"));
  ASSERT_GT(second, 0) << text.toStdString();
  EXPECT_LT(text.indexOf(ToQString(Chaine(m_company.c_str()))), second);
  EXPECT_GT(text.indexOf(QStringLiteral("USD")), second);
}

TEST_F(Schedule, BoundsAndASelectionsOrder) {
  int number = 0;
  for (const char* code : {"B900", "C001", "C002", "D100"}) {
    m_dossier.Customer(code, code);
    Due(code, ++number, 10);
  }
  // An empty "to" leaves the range open above.
  SPrintEcheancier* p = Provider();
  std::strcpy(p->m_clients.codeDe, "C001");
  EXPECT_EQ(Play(p, {"Origine", "CodeTiers"}), "0 C001 2 10 | 0 C002 3 10 | 0 D100 4 10 | 1 30 | 2 30 " + m_company);
  // Three customers in the order of the selection, each with its own due dates.
  std::vector<int32_t> positions;
  for (const char* code : {"D100", "B900", "C002"}) {
    CClient clients;
    char key[CClient::kCodeSize] = {};
    std::strncpy(key, code, sizeof key - 1);
    const long position = clients.GetEqual(0, key, sizeof key);
    ASSERT_GE(position, 0);
    positions.push_back(static_cast<int32_t>(position));
  }
  p = Provider(SPrintEcheancier::kClients, SPrintEcheancier::kGroupeTiers);
  p->m_printSelection = 1;
  p->Selection() = positions;
  EXPECT_EQ(Play(p, {"Origine", "CodeTiers"}),
            "0 D100 4 10 | 1 10 | 0 B900 1 10 | 1 10 | 0 C002 3 10 | 1 10 | 2 30 " + m_company);
}

TEST_F(Schedule, TheDialogTakesTheSideTheOptionsAndTheGrouping) {
  m_dossier.Customer("C1", "Martin");
  for (int side : {SPrintEcheancier::kClients, SPrintEcheancier::kFournisseurs}) {
    SPrintEcheancier provider(side);
    CPrintEcheancierDlg dialog(&provider, side);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression de l'échéancier"));
    EXPECT_EQ(side == SPrintEcheancier::kFournisseurs, dialog.GetSupplierPage() != nullptr);
    EXPECT_EQ(side == SPrintEcheancier::kClients, dialog.GetCustomerPage() != nullptr);
    auto* all = dialog.GetGeneralPage()->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(COptionEcheancier::IDC_ALL));
    ASSERT_TRUE(all);
    all->click();
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider.m_side, side);
    EXPECT_TRUE(provider.Criteres().debut.IsValid() && provider.Criteres().fin.IsValid());
    EXPECT_FALSE(provider.m_nonReglees);
  }
}

TEST(ScheduleGrouping, TheSegmentAfterTheSideOrAfterTheCurrencyOrTheSelectedParty) {
  using S = SPrintEcheancier;
  const struct {
    std::vector<uint32_t> fields;
    bool selection;
    uint32_t groupe;
  } cases[] = {
      {{S::kChampOrigine, S::kGroupeDate}, false, S::kGroupeDate},
      {{S::kChampOrigine, S::kGroupeMode, S::kGroupeDate}, false, S::kGroupeMode},
      {{S::kChampOrigine, S::kGroupeTiers, S::kGroupeMode}, false, S::kGroupeTiers},
      {{S::kChampOrigine, S::kGroupeTiers, S::kGroupeMode}, true, S::kGroupeMode},
      {{S::kChampOrigine, S::kChampDevise, S::kGroupeTiers}, false, S::kGroupeTiers},
      {{S::kChampOrigine, S::kGroupeTiers}, true, S::kGroupeTiers},
      {{S::kGroupeMode}, false, S::kGroupeMode},
  };
  for (const auto& c : cases) {
    EIxIndex index;
    for (uint32_t field : c.fields) index.AddField(field);
    EXPECT_EQ(GroupeEcheancier(index, c.selection), c.groupe) << c.fields.size() << c.selection;
  }
}

}  // namespace schedule_test
