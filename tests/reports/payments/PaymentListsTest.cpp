// The back office's payment lists: the payments of each origin, the due
// dates they settle, totals by group and by currency, a selection's totals
// running across its parties, and the promissory notes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CHistDev.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CFourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PrintPaiements.h"
#include "tests/reports/ReportBench.h"

namespace payment_lists_test {

using report_bench::Fields;
using S = SPrintPaiement;

class PaymentLists : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    m_company = company;
    m_dossier.Currency(company, "Euro", 1);
    m_dossier.Currency("USD", "Dollar US", 2);
    m_dossier.Customer("C1", "Martin");
    m_dossier.Supplier("F1", "Dupont");
    m_dossier.Supplier("F2", "Durand");
    Mode("TCHQ", CModeRegl::natCheque);
    Mode("TBOR", CModeRegl::natBilletOrdre);
  }
  void Mode(const char* code, uint8_t nature) {
    m_dossier.Add("ModeRegl", {{"Code", code}, {"Nature", int(nature)}});
  }
  // A payment of the origin, dated today unless a field says.
  void Payment(uint8_t origine, const char* party, int number, double amount, Fields fields = {}) {
    Fields all{{"Origine", int(origine)}, {"CodeTiers", party}, {"NumPaiement", number}, {"PosPaiement", number},
               {"DatePaiement", Today()}, {"CodeModeRegl", "TCHQ"}, {"Montant", amount},
               {"CodeDevise", m_company.c_str()}, {"Libelle2", ("P" + std::to_string(number)).c_str()}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Add("Paiement", all);
  }
  // An invoice due date settled by payment `number` of `party` under the
  // matching number `lettrage`, and the link between them.
  void Settled(uint8_t origine, const char* party, int number, int invoice, double amount, int lettrage) {
    const int type = origine == S::kOrigineFournisseurs ? 12 : 23;
    m_dossier.Add("GEcheance", {{"TypePiece", type}, {"PrefixePiece", "FA"}, {"NumeroPiece", invoice}, {"NumEcheance", 1},
                                {"DatePiece", Today()}, {"DateEcheance", Today()}, {"CodeTiers", party},
                                {"Origine", int(origine)}, {"Montant", amount}, {"MontantRegle", amount},
                                {"NumLettrage", lettrage}});
    m_dossier.Add("EchLink", {{"Type", int(origine)}, {"CodeTiers", party}, {"NumPaiement", number},
                              {"PosPaiement", number}, {"NumeroDateEch", 1}, {"PrefixePiece", "FA"},
                              {"NumeroPiece", invoice}, {"AffecteMontantUnites", amount}});
  }
  static S* Provider(uint8_t origine, uint32_t groupe = S::kGroupeDate, bool billets = false) {
    auto* p = new S(origine, billets);
    for (SCriteresPaiements* c : {&p->m_criteres, &p->m_criteresFournisseurs}) {
      c->debut = Today() - 30;
      c->fin = Today() + 30;
    }
    p->m_groupe = groupe;
    p->m_printEuro = 0;
    return p;
  }
  std::string Play(S* p) {
    m_run.Play(p, p->m_origine == S::kOrigineFournisseurs ? PrintPaiementsFournCbk : PrintPaiementsClientsCbk);
    return m_run.Text();
  }

  std::string m_company;
  report_bench::Run m_run{S::kFamille,
                          {{0, {"Paiement.Libelle2", "Paiement.Montant"}},
                           {1, {"Paiement.Montant"}},
                           {2, {"Paiement.Montant", "Devises.Code"}},
                           {3, {}},
                           {4, {"GEcheance.NumeroPiece"}},
                           {5, {}}}};
};

TEST_F(PaymentLists, GroupsByDateAndCurrenciesOnTheirOwnPages) {
  Payment(S::kOrigineClients, "C1", 1, 10, {{"DatePaiement", Today() - 1}});
  Payment(S::kOrigineClients, "C1", 2, 20);
  Payment(S::kOrigineClients, "C1", 3, 30);
  Payment(S::kOrigineClients, "C1", 4, 40, {{"CodeDevise", "USD"}});
  // A register ticket's payment is not the back office's.
  Payment(S::kOrigineCaisse, "C1", 5, 50);
  EXPECT_EQ(Play(Provider(S::kOrigineClients)),
            "0 P1 10 | 1 10 | 0 P2 20 | 0 P3 30 | 1 50 | 2 60 " + m_company + " | 0 P4 40 | 1 40 | 2 40 USD");
  // Totals in the company currency: one currency, no break.
  S* local = Provider(S::kOrigineClients);
  local->m_printEuro = 1;
  EXPECT_EQ(Play(local), "0 P1 10 | 1 10 | 0 P2 20 | 0 P3 30 | 0 P4 40 | 1 90 | 2 100 " + m_company);
}

TEST_F(PaymentLists, APaymentShowsTheDueDatesItSettles) {
  Payment(S::kOrigineClients, "C1", 1, 150, {{"NumLettrage", 10}});
  Settled(S::kOrigineClients, "C1", 1, 101, 100, 10);
  Settled(S::kOrigineClients, "C1", 1, 102, 50, 10);
  Payment(S::kOrigineClients, "C1", 2, 30);  // settles nothing
  EXPECT_EQ(Play(Provider(S::kOrigineClients)),
            "0 P1 150 | 3 | 4 101 | 4 102 | 5 | 0 P2 30 | 1 180 | 2 180 " + m_company);
}

TEST_F(PaymentLists, TheSuppliersModelShowsTheSettledDueDates) {
  Payment(S::kOrigineFournisseurs, "F1", 1, 150, {{"NumLettrage", 10}});
  Settled(S::kOrigineFournisseurs, "F1", 1, 301, 150, 10);
  const QString text = report_bench::PlayProgramModel(Provider(S::kOrigineFournisseurs), PrintPaiementsFournCbk,
                                                      m_dir.filePath(QStringLiteral("paiements.pdf")));
  ASSERT_FALSE(text.isEmpty());
  const qsizetype settled = text.indexOf(QStringLiteral("Echéances réglées"));
  EXPECT_GT(settled, text.indexOf(QStringLiteral("Dupont"))) << text.toStdString();
  EXPECT_GT(text.indexOf(QStringLiteral("301")), settled) << text.toStdString();
  EXPECT_GT(text.indexOf(QStringLiteral("Total des paiements")), settled) << text.toStdString();
}

TEST_F(PaymentLists, ASelectionOfSuppliersRunsItsTotalsAcrossThem) {
  Payment(S::kOrigineFournisseurs, "F2", 1, 20);
  Payment(S::kOrigineFournisseurs, "F1", 2, 10);
  Payment(S::kOrigineFournisseurs, "F1", 3, 5, {{"CodeModeRegl", "TBOR"}});
  std::vector<int32_t> positions;
  for (const char* code : {"F2", "F1"}) {
    CFourn suppliers;
    char key[CFourn::kTailleCode] = {};
    std::strncpy(key, code, sizeof key - 1);
    const long position = suppliers.GetEqual(0, key, sizeof key);
    ASSERT_GE(position, 0);
    positions.push_back(static_cast<int32_t>(position));
  }
  S* p = Provider(S::kOrigineFournisseurs, S::kGroupeClient);
  p->Selection() = positions;
  EXPECT_EQ(Play(p), "0 P1 20 | 1 20 | 0 P2 10 | 0 P3 5 | 1 15 | 2 35 " + m_company);
}

TEST_F(PaymentLists, PromissoryNotesPrintTheirLinesAlone) {
  Payment(S::kOrigineFournisseurs, "F1", 1, 10, {{"CodeModeRegl", "TBOR"}, {"RemisEnBanque", 1}, {"CodeDevise", "EUR"},
                                               {"NumLettrage", 10}});
  Settled(S::kOrigineFournisseurs, "F1", 1, 201, 10, 10);
  Payment(S::kOrigineFournisseurs, "F1", 2, 20, {{"CodeModeRegl", "TBOR"}, {"CodeDevise", "EUR"}});  // not remitted
  Payment(S::kOrigineFournisseurs, "F1", 3, 30, {{"RemisEnBanque", 1}, {"CodeDevise", "EUR"}});  // a cheque
  Payment(S::kOrigineFournisseurs, "F1", 4, 40, {{"CodeModeRegl", "TBOR"}, {"RemisEnBanque", 1}, {"CodeDevise", "USD"}});
  Payment(S::kOrigineFournisseurs, "F2", 5, 50, {{"CodeModeRegl", "TBOR"}, {"RemisEnBanque", 1}, {"CodeDevise", "EUR"},
                                               {"DatePaiement", Today() + 1}});
  EXPECT_EQ(Play(Provider(S::kOrigineFournisseurs, S::kGroupeDate, true)), "0 P1 10 | 0 P5 50");
}

TEST_F(PaymentLists, TheDialogOffersThePagesOfItsUse) {
  const struct {
    uint8_t origine;
    bool billets;
    const char* title;
    bool currencies, suppliers;
  } cases[] = {
      {S::kOrigineClients, false, "Impression des paiements clients", true, false},
      {S::kOrigineFournisseurs, false, "Impression des paiements fournisseurs", true, true},
      {S::kOrigineFournisseurs, true, "Impression des billets à ordre", false, true},
      {S::kOrigineCaisse, false, "Paiements", false, false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<S> provider(c.origine == S::kOrigineCaisse ? new S : new S(c.origine, c.billets));
    CPrintPaiements dialog(provider.get());
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), ToQString(Chaine(c.title)));
    EXPECT_EQ(dialog.GetPageDevises() != nullptr, c.currencies) << c.title;
    EXPECT_EQ(dialog.GetPageFournisseurs() != nullptr, c.suppliers) << c.title;
    EXPECT_EQ(dialog.GetPageModes() == nullptr, c.billets) << c.title;
    ASSERT_TRUE(dialog.ApplyOptions());
    if (c.origine != S::kOrigineCaisse && !c.billets) {
      EXPECT_EQ(provider->m_printEuro, 1) << "\"DeviseLocale\" by default";
    }
  }
}

}  // namespace payment_lists_test
