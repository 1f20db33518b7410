#pragma once
// What the tests of the transfer's preview and export share: a report
// dossier, a provider with its work tables, and writers of the work
// tables' rows and of the linked accounting dossier's journals and grids.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "reports/accounting/SPrintTransfert.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace transfert_bench {

class TransfertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    NouveauProvider();
    m_dossier.Currency("EUR", "Euro", 1);
    m_dossier.Currency("USD", "Dollar", 1.1);
  }
  // A new provider (of class P) with empty work tables, which the writers
  // below fill.
  template <class P = SPrintTransfert, class... Args>
  P* NouveauProvider(Args... args) {
    auto* provider = new P(args...);
    m_provider.reset(provider);
    EXPECT_TRUE(m_provider->CreerTablesTravail());
    return provider;
  }

  // An entry of the work table in `journal`, `currency`, on `account`;
  // its id.
  int32_t Entree(const char* journal, const char* account, double debit, double credit,
                 const report_bench::Fields& more = {}, const char* currency = "EUR") {
    CTransfert& t = *m_provider->Ecritures();
    t.InitBuffer();
    report_bench::Fields fields{{"CodeJournal", journal}, {"NumeroCompte", account}, {"CodeDevise", currency},
                                {"Debit", debit},         {"Credit", credit}};
    fields.insert(fields.end(), more.begin(), more.end());
    report_bench::Put(report_bench::Table("Transfert"), static_cast<uint8_t*>(t.GetBuffer()), fields);
    EXPECT_GE(t.Insert(), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(t.GetBuffer()), 0);
  }
  // An analytic line of entry `entry`.
  void Analytique(int32_t entry, int kind, const char* section, double amount) {
    CTransAna& a = *m_provider->Analytiques();
    a.InitBuffer();
    report_bench::Put(report_bench::Table("TransAna"), static_cast<uint8_t*>(a.GetBuffer()),
                      {{"Entier0", entry}, {"TypeLigne", kind}, {"CodeSection", section}, {"Double26", amount}});
    EXPECT_GE(a.Insert(), 0);
  }
  // A due date of entry `entry`.
  void Echeance(int32_t entry, const EDate& date) {
    CTransEch& e = *m_provider->Echeances();
    e.InitBuffer();
    report_bench::Put(report_bench::Table("TransEch"), static_cast<uint8_t*>(e.GetBuffer()),
                      {{"NumeroEcriture", entry}, {"DateEcheance", date}});
    EXPECT_GE(e.Insert(), 0);
  }
  // A journal and a grid line of the linked accounting dossier.
  void Journal(const char* code, const char* label, int type = 0, const char* account = "") {
    m_dossier.Add("Codejal",
                  {{"CodeJournal", code}, {"LibelleJournal", label}, {"TypeJournal", type}, {"CompteJournal", account}});
  }
  void Grille(const char* code, double percent) { m_dossier.Add("LigGrilles", {{"CodeGrille", code}, {"Pourc", percent}}); }
  void LienCompta() { m_dossier.App().SetLienComptaActif(true); }
  // A text field of the company record.
  void Societe(const DFieldLayout& field, const char* text) {
    RecordPutText(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()), field.offset, field.width, text);
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<SPrintTransfert> m_provider;
};

}  // namespace transfert_bench
