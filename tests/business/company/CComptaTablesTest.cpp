// The tables of the linked accounting dossier, the entry totals and the
// breakdown tree.
#include "business/company/CComptaTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "base/Path.h"
#include "framework/orvasse/EDate.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include <filesystem>
#include "tests/business/company/CompanyDossier.h"

namespace {

uint8_t* Buffer(GDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

long AddAccount(CCompte& comptes, const char* number, char classe, int32_t kind = 0, int32_t never = 0) {
  comptes.InitBuffer();
  RecordPutText(Buffer(comptes), dict::Compte::NumeroCompte.offset, dict::Compte::NumeroCompte.width, number);
  Buffer(comptes)[dict::Compte::ChiffreClasse.offset] = static_cast<uint8_t>(classe);
  RecordPut<int32_t>(Buffer(comptes), dict::Compte::GroupeChiffreDeux.offset, (classe - '0') * 10 + 1);
  RecordPut<int32_t>(Buffer(comptes), dict::Compte::GroupeChiffreTrois.offset, (classe - '0') * 100 + 11);
  RecordPut<int32_t>(Buffer(comptes), dict::Compte::TypeCompte.offset, kind);
  RecordPut<int32_t>(Buffer(comptes), dict::Compte::ListeJamais.offset, never);
  return comptes.Insert();
}

struct Entry {
  const char* account;
  EDate date;
  double debit;
  double credit;
  uint8_t marked = 0;  // mark 273
  bool report = false;
};

void AddEntry(const Entry& e) {
  CEcriture ecritures;
  ecritures.InitBuffer();
  uint8_t* r = Buffer(ecritures);
  RecordPutText(r, dict::Ecriture::NumeroCompte.offset, dict::Ecriture::NumeroCompte.width, e.account);
  RecordPut<EDate>(r, dict::Ecriture::DateEcriture.offset, e.date);
  RecordPut<EDate>(r, dict::Ecriture::CompareDateJourSolde.offset, e.date);
  RecordPut<double>(r, dict::Ecriture::Debit.offset, e.debit);
  RecordPut<double>(r, dict::Ecriture::Credit.offset, e.credit);
  r[dict::Ecriture::DateRefAvantDate.offset] = e.marked;
  if (e.report) RecordPutText(r, dict::Ecriture::Libelle.offset, dict::Ecriture::Libelle.width, "REPORT A NOUVEAU");
  ASSERT_GE(ecritures.Insert(), 0);
}

EDate Today() {
  EDate today;
  today.Today();
  return today;
}

TEST(CCompte, ListsAndClassesAccounts) {
  CompanyDossier dossier;
  CCompte comptes;
  ASSERT_EQ(comptes.IsError(), 0);
  ASSERT_GE(AddAccount(comptes, "411000", '4', 1), 0);
  ASSERT_GE(AddAccount(comptes, "512000", '5', 2), 0);
  ASSERT_GE(AddAccount(comptes, "999999", '9', 1, 7), 0);
  auto listed = [&] {
    std::vector<std::string> numbers;
    for (long p = comptes.GetFirst(); p != -1; p = comptes.GetNext()) numbers.push_back(comptes.Numero());
    return numbers;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"411000", "512000"})) << "a marked account is never listed";
  int32_t kind = 1;
  comptes.SetFilter(&kind, 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"411000"}));
  comptes.SetFilter(nullptr, 0);

  ASSERT_NE(comptes.GetEqual(0, "512000", 6), -1);
  struct Case {
    int classe;
    bool expected;
  } cases[] = {{5, true}, {4, false}, {51, true}, {52, false}, {511, true}, {999, false}, {1000, false}, {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(comptes.IsClasse(c.classe), c.expected) << c.classe;
  EXPECT_TRUE(comptes.IsClasse5());
}

TEST(CCompte, TheBalanceSplitsAtToday) {
  CompanyDossier dossier;
  CCompte comptes;
  ASSERT_GE(AddAccount(comptes, "411000", '4'), 0);
  AddEntry({"411000", Today() - 3, 100.004, 0});
  AddEntry({"411000", Today(), 0, 30});
  AddEntry({"411000", Today() + 5, 12.5, 0});
  AddEntry({"411001", Today() - 3, 1000, 0});
  EXPECT_DOUBLE_EQ(comptes.Solde(nullptr, true), 100.00) << "today is not before today";
  EXPECT_DOUBLE_EQ(comptes.Solde(nullptr, false), -17.50);
}

TEST(CCompte, ReadsTheAccountingDossierOnTheSearchPath) {
  CompanyDossier dossier;
  const std::string folder = dossier.Folder() + "/Compta/RizoreZ.3";
  std::filesystem::create_directories(folder);
  const Chaine file = CombinePath(Chaine(folder.c_str()), ESchema::kDatabaseFile);
  ESchema* schema = ESchema::GetCurrent();
  {
    // The accounting dossier's own file, made as its program makes it.
    GDataTable accounts(schema->GetRubric(CCompte::kTableId), file, 0, false);
    GDataTable entries(schema->GetRubric(CEcriture::kTableId), file, 0, false);
    ASSERT_EQ(accounts.IsError(), 0);
    ASSERT_EQ(entries.IsError(), 0);
    accounts.InitBuffer();
    RecordPutText(Buffer(accounts), 0, dict::Compte::NumeroCompte.width, "411LINK");
    ASSERT_GE(accounts.Insert(), 0);
    entries.InitBuffer();
    RecordPutText(Buffer(entries), dict::Ecriture::NumeroCompte.offset, dict::Ecriture::NumeroCompte.width, "411LINK");
    RecordPut<EDate>(Buffer(entries), dict::Ecriture::CompareDateJourSolde.offset, Today() - 1);
    RecordPut<double>(Buffer(entries), dict::Ecriture::Debit.offset, 42.5);
    ASSERT_GE(entries.Insert(), 0);
  }
  schema->InsertPath(Chaine(folder.c_str()), true);
  CCompte comptes;
  ASSERT_EQ(comptes.IsError(), 0);
  ASSERT_NE(comptes.GetFirst(), -1);
  EXPECT_STREQ(comptes.Numero(), "411LINK");
  EXPECT_DOUBLE_EQ(comptes.Solde(nullptr, true), 42.5);
  schema->RemovePath(Chaine(folder.c_str()));
  CCompte own;
  EXPECT_EQ(own.GetFirst(), -1) << "the dossier's own table is another one";
}

TEST(CEcriture, CarryForwardEntriesFollowTheEarlierMarks) {
  CompanyDossier dossier;
  const EDate reference(2026, 1, 1);
  CDossier settings;
  settings.InitBuffer();
  RecordPut<EDate>(Buffer(settings), dict::Dossier::DateRef.offset, reference);
  ASSERT_GE(settings.Insert(), 0);
  CCompte comptes;
  ASSERT_GE(AddAccount(comptes, "411000", '4'), 0);
  ASSERT_GE(AddAccount(comptes, "411001", '4'), 0);
  // 411000: an earlier entry not marked; 411001: all earlier entries marked.
  AddEntry({"411000", EDate(2025, 6, 1), 10, 0, 0});
  AddEntry({"411000", EDate(2025, 12, 31), 10, 0, 0, true});
  AddEntry({"411001", EDate(2025, 6, 1), 10, 0, 1});
  AddEntry({"411001", EDate(2025, 12, 31), 10, 0, 0, true});
  AddEntry({"411001", EDate(2026, 2, 1), 5, 0});
  for (const char* account : {"411000", "411001"}) {
    ASSERT_NE(comptes.GetEqual(0, account, 6), -1);
    CFiltreEcritures filter;
    filter.reference = reference;
    filter.compte = &comptes;
    CEcriture ecritures;
    ecritures.SetFilter(&filter, 0);
    ecritures.SetRangeCompte(account, sDate(1, 1, 1), sDate(31, 12, 9999));
    std::vector<EDate> shown;
    for (long p = ecritures.GetFirst(); p != -1; p = ecritures.GetNext())
      shown.push_back(RecordGet<EDate>(Buffer(ecritures), dict::Ecriture::DateEcriture.offset));
    if (std::string(account) == "411000")
      EXPECT_EQ(shown, (std::vector<EDate>{EDate(2025, 6, 1)})) << "the carry-forward entry is hidden";
    else
      EXPECT_EQ(shown, (std::vector<EDate>{EDate(2025, 12, 31), EDate(2026, 2, 1)})) << "the marked one is hidden";
  }
}

TEST(CCompte, ThirdPartyAccountsFollowTheSettings) {
  CompanyDossier dossier;
  CCompte comptes;
  ASSERT_GE(AddAccount(comptes, "401000", '4'), 0);
  EXPECT_FALSE(comptes.EstCompteTiersParticulier()) << "no settings record";
  CDossier settings;
  settings.InitBuffer();
  RecordPutText(Buffer(settings), CDossier::kPremierCompte, CDossier::kTailleCompte, "410");
  RecordPutText(Buffer(settings), CDossier::kDernierCompte, CDossier::kTailleCompte, "411");
  RecordPutText(Buffer(settings), dict::Dossier::Texte844.offset, dict::Dossier::Texte844.width, "40");
  ASSERT_GE(settings.Insert(), 0);
  struct Case {
    const char* account;
    char classe;
    bool expected;
  } cases[] = {{"411000", '4', true}, {"512000", '5', true}, {"201000", '2', true}, {"421000", '4', false}};
  for (const Case& c : cases) {
    ASSERT_GE(AddAccount(comptes, c.account, c.classe), 0) << c.account;
    EXPECT_EQ(comptes.EstCompteTiersParticulier(), c.expected) << c.account;
  }
  ASSERT_NE(comptes.GetEqual(0, "401000", 6), -1);
  EXPECT_FALSE(comptes.EstCompteTiersParticulier());
  // With the kind 4, the roots count too.
  ASSERT_NE(settings.GetFirst(), -1);
  RecordPut<int32_t>(Buffer(settings), dict::Dossier::Entier76.offset, 4);
  ASSERT_GE(settings.Update(), 0);
  EXPECT_TRUE(comptes.EstCompteTiersParticulier());
}

TEST(CCodejal, ListsTheJournalsOfOneType) {
  CompanyDossier dossier;
  CCodejal journaux;
  for (const auto& [code, type] : std::vector<std::pair<const char*, int32_t>>{{"AC", 1}, {"VT", 2}}) {
    journaux.InitBuffer();
    RecordPutText(Buffer(journaux), 0, dict::Codejal::CodeJournal.width, code);
    RecordPut<int32_t>(Buffer(journaux), dict::Codejal::TypeJournal.offset, type);
    ASSERT_GE(journaux.Insert(), 0);
  }
  int32_t type = 2;
  journaux.SetFilter(&type, 0);
  ASSERT_NE(journaux.GetFirst(), -1);
  EXPECT_STREQ(reinterpret_cast<const char*>(journaux.GetBuffer()), "VT");
  EXPECT_EQ(journaux.GetNext(), -1);
}

TEST(CGrilles, TheSelectorsChooseTheIndicators) {
  CompanyDossier dossier;
  CGrilles grilles;
  ASSERT_EQ(grilles.IsError(), 0);
  uint8_t* record = Buffer(grilles);
  struct Case {
    std::vector<uint8_t> selectors;
    int32_t indicators[3];
    bool expected;
  } cases[] = {
      {{0, 0, 1, 0}, {0, 1, 0}, true},  {{0, 0, 1, 0}, {1, 0, 1}, false}, {{0, 1, 1, 1}, {0, 0, 0}, false},
      {{0, 1, 0, 0}, {5, 0, 0}, true},  {{0, 2, 2, 2}, {1, 1, 1}, false}, {{0, 0, 0, 1}, {0, 0, -1}, true},
  };
  for (const Case& c : cases) {
    RecordPut<int32_t>(record, dict::Grilles::IndicGrille.offset, c.indicators[0]);
    RecordPut<int32_t>(record, dict::Grilles::IndicGrille2.offset, c.indicators[1]);
    RecordPut<int32_t>(record, dict::Grilles::IndicGrille3.offset, c.indicators[2]);
    grilles.SetFilter(const_cast<uint8_t*>(c.selectors.data()), 0);
    EXPECT_EQ(grilles.IsInFilter(), c.expected) << int(c.selectors[1]) << int(c.selectors[2]) << int(c.selectors[3]);
  }
  grilles.SetFilter(nullptr, 0);
  EXPECT_FALSE(grilles.IsInFilter()) << "no filter: nothing";
}

TEST(TotauxEcritures, AddAndRemoveEntries) {
  std::vector<uint8_t> both(dict::Ecriture::kSize, 0), debit(dict::Ecriture::kSize, 0);
  RecordPut<double>(both.data(), dict::Ecriture::Debit.offset, 10.005);
  RecordPut<double>(both.data(), dict::Ecriture::Credit.offset, 4);
  RecordPut<double>(debit.data(), dict::Ecriture::Debit.offset, 6);
  TotauxEcritures t;
  CumulerEcritureCompta(t, 0, both.data());
  EXPECT_EQ(t.NbDebit, 1);
  EXPECT_EQ(t.NbCredit, 1);
  EXPECT_EQ(t.NbTotal, 2);
  EXPECT_DOUBLE_EQ(t.TotalDebit, 10.01);
  EXPECT_DOUBLE_EQ(t.Solde, 6.01);
  EXPECT_DOUBLE_EQ(t.SoldeDebiteur, 6.01);
  EXPECT_EQ(t.SoldeCrediteur, 0);
  const TotauxEcritures before = t;
  CumulerEcritureCompta(t, 0, debit.data());
  CumulerEcritureCompta(t, 1, debit.data());
  EXPECT_EQ(t.NbTotal, before.NbTotal);
  EXPECT_DOUBLE_EQ(t.TotalDebit, before.TotalDebit);
  EXPECT_DOUBLE_EQ(t.Solde, before.Solde);
  CumulerEcritureCompta(t, 2, debit.data());
  EXPECT_EQ(t.NbTotal, before.NbTotal) << "another mode changes nothing";
  // Taken off again: a balance of exactly 0 on neither side.
  CumulerEcritureCompta(t, 1, both.data());
  EXPECT_EQ(t.NbTotal, 0);
  EXPECT_EQ(t.Solde, 0);
  EXPECT_EQ(t.SoldeDebiteur, 0);
  EXPECT_EQ(t.SoldeCrediteur, 0);
  RecordPut<double>(debit.data(), dict::Ecriture::Debit.offset, 0);
  RecordPut<double>(debit.data(), dict::Ecriture::Credit.offset, 3);
  CumulerEcritureCompta(t, 0, debit.data());
  EXPECT_DOUBLE_EQ(t.SoldeCrediteur, 3);
  EXPECT_EQ(t.SoldeDebiteur, 0);
}

TEST(CArbreRepartition, ANewTreeAndItsDeletionCascade) {
  CompanyDossier dossier;
  CArbreRepartition arbres;
  arbres.InitBuffer();
  EXPECT_EQ(RecordGet<int32_t>(Buffer(arbres), dict::ArbreRepartition::MasqueGamme.offset), -1);
  EXPECT_EQ(RecordGet<int32_t>(Buffer(arbres), dict::ArbreRepartition::ModeAffichage.offset), 1);
  std::vector<long> trees;
  CCombiGammes combis;
  for (const char* code : {"T01", "T02"}) {
    arbres.InitBuffer();
    RecordPutText(Buffer(arbres), 0, dict::ArbreRepartition::Code.width, code);
    trees.push_back(arbres.Insert());
    ASSERT_GE(trees.back(), 0);
    for (const char* size : {"S", "M"}) {
      combis.InitBuffer();
      RecordPutText(Buffer(combis), 0, dict::CombiGammes::CodeProprietaire.width, code);
      RecordPutText(Buffer(combis), dict::CombiGammes::Gamme1.offset, dict::CombiGammes::Gamme1.width, size);
      ASSERT_GE(combis.Insert(), 0);
    }
  }
  EXPECT_TRUE(arbres.DeleteOne(trees[0]));
  EXPECT_FALSE(arbres.IsInTransaction());
  EXPECT_EQ(arbres.RePos(trees[0]), -1);
  EXPECT_EQ(arbres.RePos(trees[1]), trees[1]);
  std::vector<std::string> left;
  for (long p = combis.GetFirst(0); p != -1; p = combis.GetNext()) left.push_back(reinterpret_cast<const char*>(Buffer(combis)));
  EXPECT_EQ(left, (std::vector<std::string>{"T02", "T02"}));
  EXPECT_FALSE(arbres.DeleteOne(trees[0])) << "gone already";
}

TEST(CVentilation, IsATemporaryTable) {
  CompanyDossier dossier;
  CVentilation ventilation;
  EXPECT_EQ(ventilation.IsError(), 0);
  EXPECT_TRUE(ventilation.IsTemporaryFile());
}

}  // namespace
