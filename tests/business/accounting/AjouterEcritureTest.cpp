// The entry builder: lines merged into the work table's entry of their key,
// netted, kept apart by currency and analytic codes, mirrored into the
// transfer history; the grouping map; the entry key against the work
// table's key.
#include <gtest/gtest.h>

#include <string>

#include "business/parties/CBanque.h"
#include "dict/Banque.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/accounting/AccountingDossier.h"

namespace ajouter_ecriture_test {

using namespace entree_compta;
using Rows = std::vector<TransfertFixture::Row>;

class AjouterEcriture : public TransfertFixture {
 protected:
  // Debit and analytic code 2 of each entry, in id order.
  std::vector<std::pair<double, std::string>> DebitsEtCodes2() {
    std::vector<std::pair<double, std::string>> rows;
    for (long p = m_ecritures.GetFirst(0); p != -1; p = m_ecritures.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_ecritures.GetBuffer()) + CTransfert::kEntree;
      rows.emplace_back(RecordGet<double>(e, kDebit),
                        reinterpret_cast<const char*>(e + kAnalytique + kTailleAnalytique));
    }
    return rows;
  }
  int HistoriqueEntier() {
    CEcrituresCompta all;
    int count = 0;
    for (long p = all.GetFirst(0); p != -1; p = all.GetNext()) ++count;
    return count;
  }
};

TEST_F(AjouterEcriture, LinesOfOneKeyAreNettedAndAnEntryBackAtZeroIsGoneWithItsHistory) {
  struct Case {
    std::vector<std::pair<double, double>> lines;
    Rows expected;
  };
  const Case cases[] = {
      {{{100.00, 0}, {0, 30.00}}, {{"411", 70.00, 0, "Vente"}}},
      {{{30.00, 0}, {0, 100.00}}, {{"411", 0, 70.00, "Vente"}}},
      {{{100.00, 0}, {0, 100.00}}, {}},
      // A line without amounts is dropped; a line after the entry was
      // deleted starts a new one.
      {{{0, 0}}, {}},
      {{{50.00, 0}, {0, 50.00}, {20.00, 0}}, {{"411", 20.00, 0, "Vente"}}},
  };
  for (const Case& c : cases) {
    m_ecritures.DeleteLoop();
    m_run->SetNbEcritures(0);
    ASSERT_GE(m_histo.NoteTransfert(ParamTransfert().OptionsHistorique()), 0);
    for (const auto& [debit, credit] : c.lines) {
      Ligne("411", debit, credit);
      Ajouter();
    }
    EXPECT_EQ(Entrees(), c.expected) << c.lines.size();
    EXPECT_EQ(m_run->GetNbEcritures(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(Historique(), c.expected);
  }
}

TEST_F(AjouterEcriture, DifferingLabelsLeaveTheFirstOneCutAndMarked) {
  const std::string first(60, 'A');
  Ligne("411", 10, 0, first.c_str());
  Ajouter();
  Ligne("411", 20, 0, "Vente B");
  Ajouter();
  const std::string cut = std::string(55, 'A') + "(...)";
  EXPECT_EQ(Entrees(), (Rows{{"411", 30, 0, cut}}));
  // The mark stays; the history takes each line's label.
  Ligne("411", 5, 0, "Vente C");
  Ajouter();
  EXPECT_EQ(Entrees(), (Rows{{"411", 35, 0, cut}}));
  EXPECT_EQ(Historique(), (Rows{{"411", 35, 0, "Vente C"}}));
  // A label that differs only by case leaves the entry's as it is.
  Ligne("512", 10, 0, "Vente B");
  Ajouter();
  Ligne("512", 10, 0, "VENTE B");
  Ajouter();
  EXPECT_EQ(Entrees().back(), (TransfertFixture::Row{"512", 20, 0, "Vente B"}));
}

TEST_F(AjouterEcriture, AnotherCurrencyOrAForcedNewEntryKeepsTwoEntriesOfOneKey) {
  Ligne("411", 10, 0, "Vente", "EUR");
  const long euros = Ajouter();
  Ligne("411", 20, 0, "Vente", "USD");
  EXPECT_NE(Ajouter(), euros);
  Ligne("411", 5, 0);
  EXPECT_NE(Ajouter(true), euros);
  EXPECT_EQ(Entrees(), (Rows{{"411", 10, 0, "Vente"}, {"411", 20, 0, "Vente"}, {"411", 5, 0, "Vente"}}));
  EXPECT_EQ(m_run->GetNbEcritures(), 3);
  EXPECT_EQ(Historique().size(), 3u) << "a forced entry has a history record of its own";
  // A later line of the key joins the first entry of the key.
  Ligne("411", 1, 0);
  EXPECT_EQ(Ajouter(), euros);
  EXPECT_EQ(Entrees().front(), (TransfertFixture::Row{"411", 11, 0, "Vente"}));
}

// Lines of one key whose analytic code 2 differs stay apart. With the
// grouping map the map follows the newest entry, so later lines of that
// code join it; without it the search finds the first entry again and each
// later line of the other code becomes an entry of its own.
TEST_F(AjouterEcriture, AnotherAnalyticCodeKeepsEntriesApartTheMapFollowingTheNewest) {
  const auto ecrire = [&](double debit, const char* code, CTransfertComptable::ByModeRegl* map) {
    Ligne("706", debit, 0).SetAnalytique(2, code);
    Ajouter(false, map);
  };
  ecrire(10, "A", nullptr);
  ecrire(20, "B", nullptr);
  ecrire(30, "B", nullptr);
  EXPECT_EQ(DebitsEtCodes2(), (std::vector<std::pair<double, std::string>>{{10, "A"}, {20, "B"}, {30, "B"}}));

  m_ecritures.DeleteLoop();
  CTransfertComptable::ByModeRegl map;
  ecrire(10, "A", &map);
  ecrire(20, "B", &map);
  ecrire(30, "B", &map);
  ecrire(40, "A", &map);
  EXPECT_EQ(DebitsEtCodes2(), (std::vector<std::pair<double, std::string>>{{10, "A"}, {50, "B"}, {40, "A"}}));
  EXPECT_EQ(map.GetCount(), 1);
}

TEST_F(AjouterEcriture, AccountsGoToAsciiUpperCaseAndTextsLoseTabsQuotesAndLineBreaks) {
  Ligne("411abc", 10, 0);
  Ajouter();
  Ligne("411ABC", 5, 0);
  Ajouter();
  EXPECT_EQ(Entrees(), (Rows{{"411ABC", 15, 0, "Vente"}})) << "one key, typed in either case";
  // Accented letters stay as typed.
  Ligne("411é", 1, 0);
  Ajouter();
  EXPECT_EQ(std::get<0>(Entrees().back()), "411é");

  m_ecritures.DeleteLoop();
  for (int i = 0; i < 2; ++i) {
    EcritureTransfert& line = Ligne("4\t11", 10, 0, "Vente\t\"X\"\r\n");
    line.SetPiece("FA\t1");
    line.SetJournal("V\"E");
    line.SetNomCompte("Client\tA");
    Ajouter();
  }
  ASSERT_EQ(Entrees().size(), 1u) << "the cleaned lines share their key";
  ASSERT_NE(m_ecritures.GetFirst(0), -1);
  const auto* e = static_cast<const uint8_t*>(m_ecritures.GetBuffer()) + CTransfert::kEntree;
  const auto text = [e](int offset) { return std::string(reinterpret_cast<const char*>(e + offset)); };
  EXPECT_EQ(text(kLibelle), "Vente  X   ");
  EXPECT_EQ(text(kPiece), "FA 1");
  EXPECT_EQ(text(kJournal), "V E");
  EXPECT_EQ(text(kCompte), "4 11");
  EXPECT_EQ(text(kNomCompte), "Client A");
  EXPECT_EQ(RecordGet<double>(e, kDebit), 20);
}

TEST_F(AjouterEcriture, BankJournalLinesAreDroppedWhenTheCompanyIgnoresThem) {
  CBanque banques;
  banques.InitBuffer();
  AccountingDossier::Texte(static_cast<uint8_t*>(banques.GetBuffer()), dict::Banque::Code, "CIC");
  AccountingDossier::Texte(static_cast<uint8_t*>(banques.GetBuffer()), dict::Banque::CodeJournal, "CI");
  ASSERT_GE(banques.Insert(), 0);
  SetSociete(dict::Societe::CodeJournal3, "BNP");
  Ligne("512", 10, 0).SetJournal("BQ");
  const long existing = Ajouter();
  ASSERT_NE(existing, -1);

  SetOption(dict::Societe::IgnorerJournalBanque, true);
  Ligne("512", 10, 0).SetJournal("BQ");
  EXPECT_EQ(Ajouter(), existing) << "the entry of the key, unchanged";
  for (const char* journal : {"BNP", "CI"}) {
    Ligne("512", 10, 0).SetJournal(journal);
    EXPECT_EQ(Ajouter(), -1) << journal;
  }
  Ligne("512", 10, 0).SetJournal("VE");
  Ajouter();
  EXPECT_EQ(Entrees(), (Rows{{"512", 10, 0, "Vente"}, {"512", 10, 0, "Vente"}}));
  EXPECT_EQ(m_run->GetNbEcritures(), 2);
  EXPECT_EQ(Historique().size(), 2u) << "nothing of the dropped lines either";
}

TEST_F(AjouterEcriture, APreviewFillsTheWorkTableAndLeavesTheHistoryAlone) {
  m_run->GetEtat().apercu = true;
  Ligne("411", 10, 0);
  Ajouter();
  Ligne("411", 0, 4);
  Ajouter();
  Ligne("706", 0, 6);
  Ajouter(true);
  EXPECT_EQ(Entrees(), (Rows{{"411", 6, 0, "Vente"}, {"706", 0, 6, "Vente"}}));
  EXPECT_EQ(HistoriqueEntier(), 0);
}

TEST_F(AjouterEcriture, GroupedLinesTakeTheCommonPieceAndTheDaysCentralisationLabel) {
  ParamTransfert param;
  param.CentralisationVtesComptoir = true;
  param.SetPieceCommune("CAISSES20240305");
  m_run->PrendreOptions(param);
  for (const char* piece : {"TK1", "TK2"}) {
    Ligne("411", 10, 0).SetPiece(piece);
    m_run->AjouterEcriture(true, false, CTransfertComptable::kVentesDuJour, CTransfertComptable::kSansType, nullptr);
  }
  EXPECT_EQ(Entrees(), (Rows{{"411", 20, 0, "Centralisation des ventes du 05/03/2024"}}));
  EXPECT_STREQ(m_run->GetLigne().Piece(), "CAISSES20240305");

  // Payments grouped through the map: one entry per payment kind, labelled
  // with the account name and the kind's name.
  m_ecritures.DeleteLoop();
  CTransfertComptable::ByModeRegl map;
  for (const int kind : {0, 0, 3}) {
    Ligne("512", 5, 0, "Remise").SetNomCompte("Banque");
    m_run->AjouterEcriture(true, false, CTransfertComptable::kLibelleRecherche, kind, &map);
  }
  EXPECT_EQ(Entrees(), (Rows{{"512", 10, 0, "Banque (Chèque)"}, {"512", 5, 0, "Banque (Carte bancaire)"}}));
  EXPECT_EQ(map.GetCount(), 2);
  // Without a common piece number the piece is empty.
  m_run->PrendreOptions(ParamTransfert());
  Ligne("706", 0, 3);
  m_run->AjouterEcriture(true, false, CTransfertComptable::kLibelleGarde, CTransfertComptable::kSansType, nullptr);
  EXPECT_EQ(m_run->GetLigne().Piece(), Chaine());
}

TEST_F(AjouterEcriture, TheMapComparesAccountsWithoutCaseAndIgnoresTheOrigin) {
  EcritureTransfert line;
  line.SetCompte("411a");
  line.SetTexte(kOrigine, kTailleOrigine, "Korvane");
  CTransfertComptable::ByModeRegl map;
  map.SetAt({0, line.Cle(), "EUR", 0}, 7);
  EcritureTransfert other = line;
  other.SetCompte("411A");
  other.SetTexte(kOrigine, kTailleOrigine, "Tessary");
  ASSERT_NE(map.Lookup({0, other.Cle(), "EUR", 0}), nullptr);
  EXPECT_EQ(*map.Lookup({0, other.Cle(), "EUR", 0}), 7);
  EXPECT_EQ(map.Lookup({3, other.Cle(), "EUR", 0}), nullptr);
  EXPECT_EQ(map.Lookup({0, other.Cle(), "USD", 0}), nullptr);
  other.SetPiece("FA2");
  EXPECT_EQ(map.Lookup({0, other.Cle(), "EUR", 0}), nullptr);
}

// An entry the engine refuses: -1, the count and the map as they were; the
// history still takes the line.
TEST_F(AjouterEcriture, ARefusedInsertLeavesTheCountAndTheMap) {
  CTransfert permanent;
  ASSERT_EQ(permanent.IsError(), 0);
  CTransfertComptable run(CTransfertComptable::TablesTravail{&permanent, &m_echeances, &m_reglements, &m_analytiques},
                          &m_histo);
  CTransfertComptable::ByModeRegl map;
  const auto ecrire = [&](const char* account) {
    run.InitEcriture(3, sDate(5, 3, 2024), "EUR", nullptr, Chaine(), false, false, Chaine(), Chaine(), Chaine());
    run.GetLigne().SetCompte(account);
    run.GetLigne().SetDebit(10);
    return run.AjouterEcriture(false, false, CTransfertComptable::kLibelleGarde, 0, &map);
  };
  ASSERT_NE(ecrire("706"), -1);
  // One record at most from now on.
  const std::string table = permanent.GetRubric()->GetName().GetString();
  ASSERT_TRUE(m_dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  EXPECT_EQ(ecrire("411"), -1);
  EXPECT_EQ(run.GetNbEcritures(), 1);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_FALSE(permanent.IsInTransaction());
  EXPECT_EQ(Historique().size(), 2u);
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX essai_refus"));
  EXPECT_NE(ecrire("411"), -1);
  EXPECT_EQ(run.GetNbEcritures(), 2);
  EXPECT_EQ(map.GetCount(), 2);
}

// The grouping key is key 2 of the work table and, after the run's id, of
// the history: a record is found by the key built from its line.
TEST_F(AjouterEcriture, TheEntryKeyIsTheWorkTablesKeyTwo) {
  ESchema* schema = m_dossier.Schema();
  const DKey* work = schema->GetRubric(dict::Transfert::kTableId)->GetKey(2);
  const DKey* history = schema->GetRubric(dict::EcrituresCompta::kTableId)->GetKey(2);
  ASSERT_NE(work, nullptr);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(work->GetNbSegments(), static_cast<int>(std::size(kSegmentsCle)));
  ASSERT_EQ(history->GetNbSegments(), work->GetNbSegments() + 1);
  int length = 0;
  for (int i = 0; i < work->GetNbSegments(); ++i) {
    EXPECT_EQ(work->GetSegment(i).offset - CTransfert::kEntree, kSegmentsCle[i].offset) << i;
    EXPECT_EQ(work->GetSegment(i).length, kSegmentsCle[i].width) << i;
    EXPECT_EQ(history->GetSegment(i + 1).offset - CEcrituresCompta::kEntete, kSegmentsCle[i].offset) << i;
    EXPECT_EQ(history->GetSegment(i + 1).length, kSegmentsCle[i].width) << i;
    length += kSegmentsCle[i].width;
  }
  EXPECT_EQ(length, CleEcriture::Size());
  EXPECT_EQ(CleEcriture::Size(), 63);
  EXPECT_EQ(EcritureTransfert::kTaille, 252);

  EcritureTransfert& line = Ligne("411", 10, 0);
  const long position = Ajouter();
  const CleEcriture key = line.Cle();
  ASSERT_NE(m_ecritures.GetFirst(0), -1);
  EXPECT_EQ(m_ecritures.GetEqual(2, key.Data(), CleEcriture::Size()), position);
  CEcrituresCompta links;
  EXPECT_NE(links.Find(m_histo, key.Data()), -1);
}

}  // namespace ajouter_ecriture_test
