// The history of the accounting transfers: merging of entries, re-transfer
// and purge.
#include "business/company/CHistoTransfertsCompta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "tests/business/company/CompanyDossier.h"

namespace {

using namespace entree_compta;

// An entry in `currency` on the journal "VT" with a debit and a credit.
std::vector<uint8_t> Ligne(const char* currency, double debit, double credit, const char* label = "Vente") {
  std::vector<uint8_t> line(kTaille, 0);
  RecordPutText(line.data(), kJournal, kTailleJournal, "VT");
  RecordPutText(line.data(), kDevise, kTailleDevise, currency);
  RecordPutText(line.data(), kLibelle, kTailleLibelle, label);
  RecordPut<double>(line.data(), kDebit, debit);
  RecordPut<double>(line.data(), kCredit, credit);
  RecordPut<double>(line.data(), kQuantite, 1);
  return line;
}

// The grouping key of an entry.
std::vector<uint8_t> Cle(const std::vector<uint8_t>& line) {
  const CleEcriture key(line.data());
  return std::vector<uint8_t>(key.Data(), key.Data() + CleEcriture::Size());
}

class HistoTransferts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_histo.NoteTransfert(Options()), 0);
    ASSERT_GT(m_histo.GetIdTransfert(), 0);
    m_param.cumul = m_ecritures.Entree();
    m_param.table = &m_ecritures;
    m_param.ecritures = &m_ecritures;
    m_param.histo = &m_histo;
    m_algo.SetParam(&m_param);
  }

  static CHistoTransfertsCompta::Options Options() {
    CHistoTransfertsCompta::Options options;
    options.debut = sDate(1, 3, 2026);
    options.fin = sDate(31, 3, 2026);
    options.type = 2;
    return options;
  }

  // The transfer's way: the accumulated record looked up, then merged.
  int Merge(const std::vector<uint8_t>& line) {
    m_param.nouvelle = line.data();
    m_param.position = m_ecritures.Find(m_histo, Cle(line).data());
    return m_algo.Execute();
  }

  // Debit and credit of every entry of the transfer, by currency.
  std::vector<std::tuple<std::string, double, double>> Entries(int32_t id) {
    CEcrituresCompta all;
    all.SetRangeTransfert(id);
    std::vector<std::tuple<std::string, double, double>> rows;
    for (long p = all.GetFirst(); p != -1; p = all.GetNext())
      rows.emplace_back(reinterpret_cast<const char*>(all.Entree()) + kDevise, RecordGet<double>(all.Entree(), kDebit),
                        RecordGet<double>(all.Entree(), kCredit));
    return rows;
  }

  CompanyDossier m_dossier;
  CHistoTransfertsCompta m_histo;
  CEcrituresCompta m_ecritures;
  CParamTraitementEcritureHistorisee m_param;
  AlgoTraitementEcritureHistorisee m_algo;
};

using Rows = std::vector<std::tuple<std::string, double, double>>;

TEST_F(HistoTransferts, TheHistoryRecordCopiesTheTransfer) {
  const auto* record = static_cast<const uint8_t*>(m_histo.GetBuffer());
  EXPECT_EQ(RecordGet<sDate>(record, dict::HistoTransfertsCompta::DateFinTransfert.offset), sDate(31, 3, 2026));
  EXPECT_EQ(RecordGet<int32_t>(record, dict::HistoTransfertsCompta::TypeTransfert.offset), 2);
  // The text option only with one of its two option bytes.
  CHistoTransfertsCompta::Options options = Options();
  std::strcpy(options.texte, "FA");
  CHistoTransfertsCompta other;
  ASSERT_GE(other.NoteTransfert(options), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(other.GetBuffer())[CHistoTransfertsCompta::kTexte], 0);
  options.options2[2] = 1;
  ASSERT_GE(other.NoteTransfert(options), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(other.GetBuffer()) + CHistoTransfertsCompta::kTexte, "FA");
  EXPECT_NE(other.GetIdTransfert(), m_histo.GetIdTransfert());
  // The copy of a record prints an earlier transfer.
  CHistoTransfertsCompta copy(record);
  EXPECT_EQ(copy.GetIdTransfert(), m_histo.GetIdTransfert());
  // Not kept: nothing is written.
  other.SetHistorise(false);
  EXPECT_EQ(other.NoteTransfert(options), -1);
  EXPECT_EQ(m_ecritures.Ajouter(Ligne("EUR", 1, 0).data(), other), -1);
}

// The register program keeps neither the till options, nor the
// centralisations, nor the text option; the other options stay.
TEST_F(HistoTransferts, TheRegisterLeavesOutTheTillOptionsAndTheText) {
  CHistoTransfertsCompta::Options options = Options();
  std::memset(options.options, 1, sizeof options.options);
  std::memset(options.options2, 1, sizeof options.options2);
  std::strcpy(options.texte, "FA");
  CHistoTransfertsCompta backOffice;
  ASSERT_GE(backOffice.NoteTransfert(options), 0);
  const std::vector<uint8_t> complet(static_cast<const uint8_t*>(backOffice.GetBuffer()),
                                     static_cast<const uint8_t*>(backOffice.GetBuffer()) + backOffice.GetSizeBuffer());
  m_dossier.App().SetFrontOffice(true);
  CHistoTransfertsCompta caisse;
  const long position = caisse.NoteTransfert(options);
  ASSERT_GE(position, 0);
  CHistoTransfertsCompta copie(complet.data());
  m_dossier.App().SetFrontOffice(false);
  CHistoTransfertsCompta lu;
  ASSERT_GE(lu.RePos(position), 0);
  for (const CHistoTransfertsCompta* histo : {&lu, &copie}) {
    const auto* r = static_cast<const uint8_t*>(histo->GetBuffer());
    for (int offset = 16; offset < 32; ++offset) {
      const bool caisseSeule = (offset >= 16 && offset <= 18) || (offset >= 29 && offset <= 31);
      if (offset >= dict::HistoTransfertsCompta::TypeTransfert.offset && offset < 27) continue;
      EXPECT_EQ(r[offset], caisseSeule ? 0 : 1) << offset;
    }
    EXPECT_EQ(r[CHistoTransfertsCompta::kTexte], 0);
    EXPECT_EQ(RecordGet<int32_t>(r, dict::HistoTransfertsCompta::TypeTransfert.offset), 2);
  }
  EXPECT_EQ(copie.GetIdTransfert(), backOffice.GetIdTransfert());
  EXPECT_STREQ(reinterpret_cast<const char*>(complet.data()) + CHistoTransfertsCompta::kTexte, "FA");
}

TEST_F(HistoTransferts, LinesOfOneKeyAndCurrencyAreNetted) {
  struct Case {
    std::vector<std::pair<double, double>> lines;
    Rows expected;
  };
  const Case cases[] = {
      {{{100.00, 0}, {0, 30.00}}, {{"EUR", 70.00, 0}}},
      {{{0, 30.00}, {100.00, 0}}, {{"EUR", 70.00, 0}}},
      {{{30.00, 0}, {0, 100.00}}, {{"EUR", 0, 70.00}}},
      {{{50.00, 0}, {0, 50.00}}, {}},
      // Rounded to the amount decimals before they are added.
      {{{0.004, 0}, {0.004, 0}}, {}},
      // The next line after a deletion starts a new entry.
      {{{50.00, 0}, {0, 50.00}, {20.00, 0}}, {{"EUR", 20.00, 0}}},
      // A line without amounts is dropped.
      {{{0, 0}}, {}},
      {{{10.00, 0}, {0, 0}, {5.00, 0}}, {{"EUR", 15.00, 0}}},
  };
  for (const Case& c : cases) {
    ASSERT_GE(m_histo.NoteTransfert(Options()), 0);
    for (const auto& [debit, credit] : c.lines) Merge(Ligne("EUR", debit, credit));
    EXPECT_EQ(Entries(m_histo.GetIdTransfert()), c.expected) << c.lines.size() << " " << c.lines[0].first;
  }
}

TEST_F(HistoTransferts, TheMergedEntryTakesTheLastLabelAndAddsTheOtherAmounts) {
  Merge(Ligne("EUR", 100, 0, "Facture 1"));
  const long position = Merge(Ligne("EUR", 0, 30, "Facture 2"));
  ASSERT_GE(position, 0);
  CEcrituresCompta read;
  ASSERT_EQ(read.RePos(position), position);
  EXPECT_STREQ(reinterpret_cast<const char*>(read.Entree()) + kLibelle, "Facture 2");
  EXPECT_EQ(RecordGet<double>(read.Entree(), kQuantite), 2);
  EXPECT_EQ(read.GetLockedPosition(), -1);
  EXPECT_EQ(m_ecritures.GetLockedPosition(), -1) << "the lock ends with the merge";
}

TEST_F(HistoTransferts, AnotherCurrencyOrNoMergeStartsANewEntry) {
  Merge(Ligne("EUR", 100, 0));
  Merge(Ligne("USD", 0, 30));
  EXPECT_EQ(Entries(m_histo.GetIdTransfert()), (Rows{{"EUR", 100, 0}, {"USD", 0, 30}}));
  // Same key, but the caller's accumulated record is in another currency.
  const std::vector<uint8_t> line = Ligne("EUR", 0, 10);
  m_param.nouvelle = line.data();
  m_param.position = m_ecritures.Find(m_histo, Cle(Ligne("USD", 0, 0)).data());
  m_algo.Execute();
  // A group code changed: no merge.
  const std::vector<uint8_t> again = Ligne("EUR", 0, 5);
  m_param.nouvelle = again.data();
  m_param.position = m_ecritures.Find(m_histo, Cle(again).data());
  m_param.sansCumul = true;
  m_algo.Execute();
  EXPECT_EQ(Entries(m_histo.GetIdTransfert()).size(), 4u);
}

TEST_F(HistoTransferts, TheMergeWritesStraightIntoAnEntriesTable) {
  CTransfertCreateTemp work;
  ASSERT_EQ(work.IsError(), 0);
  CParamTraitementEcritureNormal param;
  param.table = &work;
  param.cumul = static_cast<uint8_t*>(work.GetBuffer()) + CTransfert::kEntree;
  AlgoTraitementEcritureNormal algo;
  algo.SetParam(&param);
  const std::vector<uint8_t> lines[] = {Ligne("EUR", 100, 0), Ligne("EUR", 0, 30), Ligne("EUR", 0, 70)};
  param.nouvelle = lines[0].data();
  EXPECT_GE(algo.Execute(), 0);
  EXPECT_EQ(param.compteur, 1);
  param.nouvelle = lines[1].data();
  EXPECT_GE(algo.Execute(), 0);
  EXPECT_EQ(param.compteur, 1);
  param.nouvelle = lines[2].data();
  EXPECT_EQ(algo.Execute(), -1);
  EXPECT_EQ(param.position, -1);
  EXPECT_EQ(param.compteur, 0);
  EXPECT_EQ(work.GetNbDatas(true), 0);
}

// One transfer's links: an entry per currency, a due date, a payment and an
// analytic line, each marked with `mark`.
void Remplir(CHistoTransfertsCompta& histo, uint8_t mark, const std::vector<const char*>& accounts) {
  CEcrituresCompta ecritures;
  for (const char* account : accounts) ASSERT_GE(ecritures.Ajouter(Ligne(account, mark, 0).data(), histo), 0);
  std::vector<uint8_t> due(CEcheancesCompta::kTaille, mark);
  std::vector<uint8_t> payment(CReglementsCompta::kTaille, mark);
  std::vector<uint8_t> analytic(CAnalytiquesCompta::kTaille, mark);
  ASSERT_GE(CEcheancesCompta().Ajouter(due.data(), histo), 0);
  ASSERT_GE(CReglementsCompta().Ajouter(payment.data(), histo), 0);
  ASSERT_GE(CEcheancesCompta().Ajouter(due.data(), histo), 0) << "several due dates per transfer";
  ASSERT_GE(CAnalytiquesCompta().Ajouter(analytic.data(), histo), 0);
}

template <class Table>
long Count(int32_t id) {
  Table table;
  table.SetRangeTransfert(id);
  return table.GetNbDatas(true);
}

TEST_F(HistoTransferts, ReTransferReloadsOnlyThatTransfer) {
  Remplir(m_histo, 7, {"EUR", "706"});
  const long first = m_histo.GetCurrent();
  const int32_t firstId = m_histo.GetIdTransfert();
  CHistoTransfertsCompta second;
  ASSERT_GE(second.NoteTransfert(Options()), 0);
  Remplir(second, 9, {"401"});

  ASSERT_EQ(m_histo.RePos(first), first);
  CTransfertCreateTemp entries;
  CTransEchCreateTemp dues;
  CTransRegCreateTemp payments;
  CTransAnaCreateTemp analytics;
  CParamTransfertRizoreZvecRetransfert param;
  param.histo = &m_histo;
  param.ecritures = &entries;
  param.echeances = &dues;
  param.reglements = &payments;
  param.analytiques = &analytics;
  CTransfertRizoreZvecRetransfert retransfer;
  retransfer.SetParam(&param);
  EXPECT_EQ(retransfer.Execute(), 2);
  EXPECT_EQ(entries.GetNbDatas(true), 2);
  EXPECT_EQ(dues.GetNbDatas(true), 2);
  EXPECT_EQ(payments.GetNbDatas(false), 1) << "a table without keys";
  ASSERT_EQ(analytics.GetNbDatas(true), 1);
  ASSERT_NE(analytics.GetFirst(), -1);
  const auto* line = static_cast<const uint8_t*>(analytics.GetBuffer());
  EXPECT_EQ(line[0], 7);
  EXPECT_EQ(line[CAnalytiquesCompta::kTaille - 1], 7);
  EXPECT_EQ(line[CAnalytiquesCompta::kTaille], 0) << "one record size: 128 bytes copied";
  ASSERT_NE(entries.GetFirst(), -1);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(entries.GetBuffer()) + CTransfert::kEntree, kDebit), 7);

  // Purging the first transfer takes its links from the four tables.
  EXPECT_TRUE(m_histo.DeleteOne(first));
  EXPECT_EQ(m_histo.RePos(first), -1);
  EXPECT_EQ(Count<CEcrituresCompta>(firstId), 0);
  EXPECT_EQ(Count<CEcheancesCompta>(firstId), 0);
  EXPECT_EQ(Count<CReglementsCompta>(firstId), 0);
  EXPECT_EQ(Count<CAnalytiquesCompta>(firstId), 0);
  EXPECT_EQ(Count<CEcrituresCompta>(second.GetIdTransfert()), 1);
  EXPECT_EQ(Count<CEcheancesCompta>(second.GetIdTransfert()), 2);
  EXPECT_EQ(Count<CReglementsCompta>(second.GetIdTransfert()), 1);
  EXPECT_EQ(Count<CAnalytiquesCompta>(second.GetIdTransfert()), 1);
  EXPECT_FALSE(m_histo.IsInTransaction());

  // Not kept: nothing is deleted.
  second.SetHistorise(false);
  EXPECT_TRUE(second.DeleteOne(second.GetCurrent()));
  EXPECT_EQ(Count<CEcrituresCompta>(second.GetIdTransfert()), 1);
}

TEST_F(HistoTransferts, AnAnalyticLineIsRewrittenWithItsOwnSize) {
  std::vector<uint8_t> line(CAnalytiquesCompta::kTaille, 3);
  CAnalytiquesCompta analytics;
  ASSERT_GE(analytics.Ajouter(line.data(), m_histo), 0);
  const long position = analytics.Find(m_histo, line.data());
  ASSERT_GE(position, 0);
  line.back() = 4;
  EXPECT_GE(analytics.Modifier(position, line.data(), m_histo), 0);
  CAnalytiquesCompta read;
  ASSERT_EQ(read.RePos(position), position);
  EXPECT_EQ(std::vector<uint8_t>(read.Ligne(), read.Ligne() + CAnalytiquesCompta::kTaille), line);
  EXPECT_EQ(analytics.Modifier(-1, line.data(), m_histo), -1);
}

}  // namespace
