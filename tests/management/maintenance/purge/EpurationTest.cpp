// The data purge itself: which documents and payments go (transfer
// state, closed tickets, periods capped at the limit date, kinds chosen),
// a PDF copy checked before each deletion, one transaction a group (a
// copy that cannot be written brings the group's documents back), the
// zip of the copies, and the articles' last inventory once inventories
// went.
#include "management/maintenance/purge/CEpurationDlg.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "reports/documents/PrintDocumentList.h"
#include "tests/fixtures/ZipEntries.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace fs = std::filesystem;
namespace P = dict::Piece;
using Sel = EpurationSelection;

struct EpurTestDoc {
  uint8_t type;
  const char* prefix;
  int32_t number;
  EDate date;
  uint8_t state;   // transfer state (validated for an inventory)
  uint8_t closed;  // ticket closed
  const char* depot;
};

class PurgeProcedure : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    CEpurationDlg::Services::Get().ecrirePdf = [this](long position, const Chaine& folder) {
      return Ecrire(position, folder);
    };
  }
  void TearDown() override {
    CEpurationDlg::Services::Get() = CEpurationDlg::Services();
    Dossier::TearDown();
  }

  // The copy of one document: its print's file name, a PDF's first bytes;
  // none for the document numbered m_failOn.
  Chaine Ecrire(long position, const Chaine& folder) {
    GDataTable pieces(P::kTableId);
    if (pieces.RePos(position) < 0) return Chaine();
    const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
    const auto number = RecordGet<int32_t>(h, P::NumeroPiece.offset);
    if (number == m_failOn) return Chaine();
    const Chaine name = DocumentPdfName(h[0], reinterpret_cast<const char*>(h + P::PrefixePiece.offset), number);
    const std::string path = std::string(folder.GetString()) + "/" + name.GetString();
    std::ofstream(path) << "%PDF-1.4 " << number;
    ++m_written;
    return Chaine(path.c_str());
  }

  static long Add(const EpurTestDoc& d) {
    GDataTable pieces(P::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[P::TypePiece.offset] = d.type;
    RecordPutText(r, P::PrefixePiece.offset, P::PrefixePiece.width, d.prefix);
    RecordPut<int32_t>(r, P::NumeroPiece.offset, d.number);
    RecordPut<EDate>(r, P::DatePiece.offset, d.date);
    r[P::Cloture.offset] = d.state;
    r[P::ClosTicket.offset] = d.closed;
    if (d.depot) RecordPutText(r, P::CodeDepot.offset, P::CodeDepot.width, d.depot);
    return pieces.Insert();
  }
  static void AddPayment(int32_t number, const EDate& date, uint8_t origine, bool marked) {
    namespace Pa = dict::Paiement;
    GDataTable paiements(Pa::kTableId);
    paiements.InitBuffer();
    auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
    RecordPutText(r, Pa::CodeTiers.offset, Pa::CodeTiers.width, origine == 0 ? "C1" : "F1");
    RecordPut<int32_t>(r, Pa::NumPaiement.offset, number);
    RecordPut<EDate>(r, Pa::DatePaiement.offset, date);
    RecordPutText(r, Pa::PrefixePiece.offset, Pa::PrefixePiece.width, "RG");
    RecordPut<int32_t>(r, Pa::NumeroPiece.offset, number);
    r[Pa::Origine.offset] = origine;
    r[Pa::MarqueTransfertCompta2.offset] = marked;
    ASSERT_GE(paiements.Insert(), 0);
  }
  static bool Exists(uint8_t type, const char* prefix, int32_t number) {
    CPiece pieces;
    return pieces.GetPiece(type, prefix, number) >= 0;
  }
  static long Payments() {
    GDataTable paiements(dict::Paiement::kTableId);
    long n = 0;
    for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) ++n;
    return n;
  }
  static std::set<std::string> Files(const Chaine& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(folder.GetString(), error)) names.insert(e.path().filename());
    return names;
  }
  bool RunPurge(Sel& s, CEpurationDlg& dlg) {
    if (!dlg.Prepare(m_data.c_str())) return false;
    dlg.Create(nullptr);
    const bool ok = dlg.Run();
    dlg.DestroyWindow();
    return ok;
  }

  int32_t m_failOn = -1;
  int m_written = 0;
};

// Sales to the end of 2018, stock entries and exits, payments: what goes
// and what stays, at the period's and the limit date's ends.
TEST_F(PurgeProcedure, OnlyWhatTheRulesLetGoIsDeletedWithACopyEach) {
  const EpurTestDoc docs[] = {
      {23, "FA", 1, EDate(2018, 1, 1), 2, 0, nullptr},    // goes: first day
      {23, "FA", 2, EDate(2018, 12, 31), 1, 0, nullptr},  // goes: last day, closed from a list
      {23, "FA", 3, EDate(2018, 6, 1), 0, 0, nullptr},    // stays: not transferred
      {23, "FA", 4, EDate(2019, 1, 1), 2, 0, nullptr},    // stays: after the period
      {23, "FA", 5, EDate(2017, 12, 31), 2, 0, nullptr},  // stays: before it
      {24, "TK", 6, EDate(2018, 3, 1), 2, 0, nullptr},    // stays: ticket not closed
      {24, "TK", 7, EDate(2018, 3, 2), 2, 1, nullptr},    // goes
      {22, "BL", 8, EDate(2018, 3, 3), 2, 0, nullptr},    // stays: kind not chosen
      {20, "DE", 9, EDate(2018, 3, 4), 2, 0, nullptr},    // goes
      {25, "SS", 10, EDate(2018, 12, 31), 0, 0, nullptr},  // goes: a stock exit needs no state
      {9, "INV", 11, EDate(2018, 2, 28), 0, 0, nullptr},   // stays: an inventory needs it
      {13, "SE", 12, EDate(2019, 1, 1), 0, 0, nullptr},    // stays: after the limit date
  };
  for (const auto& d : docs) ASSERT_GE(Add(d), 0) << d.number;
  AddPayment(1, EDate(2018, 5, 1), 0, true);   // goes
  AddPayment(2, EDate(2018, 5, 1), 0, false);  // stays: not transferred
  AddPayment(3, EDate(2018, 5, 2), 2, true);   // stays: supplier payments not chosen
  Sel s;
  s.m_dateLimite = EDate(2018, 12, 31);
  s.m_ventes = true;
  s.m_ventesDu = EDate(2018, 1, 1);
  s.m_ventesAu = EDate(2018, 12, 31);
  s.m_sortes[Sel::devis] = s.m_sortes[Sel::factures] = s.m_sortes[Sel::tickets] = true;
  // The stock period ends after the limit date, which caps it.
  s.m_stock = true;
  s.m_stockDu = EDate(2018, 1, 1);
  s.m_stockAu = EDate(2019, 6, 30);
  s.m_sortes[Sel::entrees] = s.m_sortes[Sel::sorties] = s.m_sortes[Sel::inventaires] = true;
  s.m_paiementsClients = true;
  s.m_paiementsDu = EDate(2018, 1, 1);
  s.m_paiementsAu = EDate(2018, 12, 31);
  Sel stock = s;
  {
    CEpurationDlg dlg(s);
    ASSERT_TRUE(RunPurge(s, dlg)) << dlg.GetErreur().GetString();
    EXPECT_EQ(s.m_nombres[Sel::factures], 2);
    EXPECT_EQ(s.m_nombres[Sel::tickets], 1);
    EXPECT_EQ(s.m_nombres[Sel::devis], 1);
    EXPECT_EQ(s.m_nombres[Sel::sorties], 1);
    EXPECT_EQ(s.m_nombres[Sel::inventaires], 0);
    ASSERT_EQ(s.m_listes[Sel::factures].size(), 2u);
    EXPECT_EQ(s.m_listes[Sel::factures][0].number, 1);
    EXPECT_STREQ(s.m_listes[Sel::factures][1].prefix, "FA");
    EXPECT_EQ(s.m_nbPaiementsClients, 1);
    EXPECT_EQ(s.m_listePaiementsClients.at(EDate(2018, 5, 1)).at(0).number, 1);
    EXPECT_EQ(m_written, 5);
    EXPECT_EQ(Files(dlg.GetPdfFolder()).size(), 5u);
  }
  for (int32_t n : {1, 2, 7, 9, 10}) EXPECT_FALSE(Exists(docs[n - 1].type, docs[n - 1].prefix, n)) << n;
  for (int32_t n : {3, 4, 5, 6, 8, 11}) EXPECT_TRUE(Exists(docs[n - 1].type, docs[n - 1].prefix, n)) << n;
  EXPECT_TRUE(Exists(13, "SE", 12));
  EXPECT_EQ(Payments(), 2);
  // A limit date before a whole period: nothing of that group goes.
  ASSERT_GE(Add({13, "SE", 14, EDate(2018, 6, 1), 0, 0, nullptr}), 0);
  stock.m_dateLimite = EDate(2017, 12, 31);
  stock.m_ventes = stock.m_paiementsClients = false;
  CEpurationDlg dlg(stock);
  ASSERT_TRUE(RunPurge(stock, dlg));
  EXPECT_TRUE(stock.RienSupprime());
  EXPECT_TRUE(Exists(13, "SE", 14));
}

TEST_F(PurgeProcedure, AnUncopiedDocumentStopsThePurgeAndItsGroupComesBack) {
  for (int32_t n = 1; n <= 3; ++n) ASSERT_GE(Add({23, "FA", n, EDate(2018, 2, n), 2, 0, nullptr}), 0);
  for (int32_t n = 11; n <= 13; ++n) ASSERT_GE(Add({12, "FF", n, EDate(2018, 3, n - 10), 2, 0, nullptr}), 0);
  Sel s;
  s.m_dateLimite = EDate(2018, 12, 31);
  s.m_ventes = s.m_achats = true;
  s.m_ventesDu = s.m_achatsDu = EDate(2018, 1, 1);
  s.m_ventesAu = s.m_achatsAu = EDate(2018, 12, 31);
  s.m_sortes[Sel::factures] = s.m_sortes[Sel::facturesFourn] = true;
  m_failOn = 12;  // the second supplier invoice
  CEpurationDlg dlg(s);
  EXPECT_FALSE(RunPurge(s, dlg));
  const std::string error = dlg.GetErreur().GetString();
  EXPECT_NE(error.find("PDF"), std::string::npos) << error;
  EXPECT_NE(error.find("12"), std::string::npos) << error;
  // The sales group went through; the purchases came back whole, with
  // their counter, and the copy of the first one left the folder.
  for (int32_t n = 1; n <= 3; ++n) EXPECT_FALSE(Exists(23, "FA", n)) << n;
  for (int32_t n = 11; n <= 13; ++n) EXPECT_TRUE(Exists(12, "FF", n)) << n;
  EXPECT_EQ(s.m_nombres[Sel::factures], 3);
  EXPECT_EQ(s.m_nombres[Sel::facturesFourn], 0);
  EXPECT_TRUE(s.m_listes[Sel::facturesFourn].empty());
  EXPECT_EQ(Files(dlg.GetPdfFolder()).size(), 3u);
  CPiece pieces;
  EXPECT_FALSE(pieces.IsInTransaction());
}

TEST_F(PurgeProcedure, AnnulerStopsThePurgeAndItsGroupComesBack) {
  for (int32_t n = 1; n <= 3; ++n) ASSERT_GE(Add({23, "FA", n, EDate(2018, 2, n), 2, 0, nullptr}), 0);
  Sel s;
  s.m_dateLimite = EDate(2018, 12, 31);
  s.m_ventes = true;
  s.m_ventesDu = EDate(2018, 1, 1);
  s.m_ventesAu = EDate(2018, 12, 31);
  s.m_sortes[Sel::factures] = true;
  CEpurationDlg dlg(s);
  // "Annuler" pressed while the second copy is written.
  dlg.SetEcrirePdf([this, &dlg](long position, const Chaine& folder) {
    auto* annuler = dlg.findChild<QPushButton*>(QStringLiteral("ctl2"));
    EXPECT_NE(annuler, nullptr);
    if (annuler && m_written == 1) annuler->click();
    return Ecrire(position, folder);
  });
  EXPECT_FALSE(RunPurge(s, dlg));
  EXPECT_EQ(std::string(dlg.GetErreur().GetString()), "Epuration annul\xE9" "e.");
  for (int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(Exists(23, "FA", n)) << n;
  EXPECT_TRUE(s.RienSupprime());
  EXPECT_TRUE(Files(dlg.GetPdfFolder()).empty());
}

TEST_F(PurgeProcedure, TheCopiesGoIntoOneZipUnderTheirNamesAndTheirFolderGoes) {
  ASSERT_GE(Add({23, "\";", 1, EDate(2018, 2, 1), 2, 0, nullptr}), 0);
  ASSERT_GE(Add({23, "FA", 2, EDate(2018, 2, 2), 2, 0, nullptr}), 0);
  Sel s;
  s.m_dateLimite = EDate(2018, 12, 31);
  s.m_ventes = true;
  s.m_ventesDu = EDate(2018, 1, 1);
  s.m_ventesAu = EDate(2018, 12, 31);
  s.m_sortes[Sel::factures] = true;
  CEpurationDlg dlg(s);
  ASSERT_TRUE(RunPurge(s, dlg));
  const std::string folder = dlg.GetPdfFolder().GetString();
  const std::string zip = dlg.ZipPdfCopies(QDateTime(QDate(2018, 12, 31), QTime(23, 59, 59))).GetString();
  ASSERT_FALSE(zip.empty());
  EXPECT_EQ(fs::path(zip).filename(), "Epuration20181231235959.zip");
  EXPECT_EQ(fs::path(zip).parent_path(), fs::path(m_data));
  const auto entries = ZipArchiveEntriesByName(zip);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries.count(DocumentPdfName(23, "\";", 1).GetString()));
  EXPECT_TRUE(entries.count("Vente FA 2.pdf"));
  EXPECT_FALSE(fs::exists(folder));
}

// Inventories of depots D1 and D2: once every one of D2 went, its
// articles show none, while D1's keep theirs.
TEST_F(PurgeProcedure, ArticlesOfAPurgedDepotLoseTheirLastInventory) {
  for (const char* code : {"D1", "D2", "D3"}) {
    CDepot depots;
    depots.InitBuffer();
    auto* r = static_cast<char*>(depots.GetBuffer());
    std::strcpy(r + CDepot::kCode, code);
    std::strcpy(r + CDepot::kLibelle, code);
    ASSERT_GE(depots.Insert(), 0);
  }
  const struct {
    int32_t number;
    const char* depot;
    EDate date;
    uint8_t validated;
  } inventories[] = {{1, "D1", EDate(2018, 3, 1), 0}, {2, "D2", EDate(2018, 4, 1), 1}, {3, "D2", EDate(2018, 5, 1), 1}};
  for (const auto& inv : inventories) {
    ASSERT_GE(Add({9, "INV", inv.number, inv.date, inv.validated, 0, inv.depot}), 0);
    CDepot depots;
    ASSERT_TRUE(depots.MAJDatesInventaire(inv.depot, inv.date, CDepot::MakeIdInventaire("INV", inv.number),
                                          inv.validated, false));
  }
  const struct {
    const char* code;
    int32_t inventory;
    EDate date;
  } articles[] = {{"A1", 1, EDate(2018, 3, 1)}, {"A2", 3, EDate(2018, 5, 1)}, {"A3", 2, EDate(2018, 4, 1)}};
  for (const auto& a : articles) {
    GDataTable table(dict::Article::kTableId);
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, a.code);
    RecordPut<EDate>(r, CArticle::kDateInventaire, a.date);
    RecordPutText(r, CArticle::kPrefixeInventaire, 4, "INV");
    RecordPut<int32_t>(r, CArticle::kNumeroInventaire, a.inventory);
    ASSERT_GE(table.Insert(), 0);
  }
  Sel s;
  s.m_dateLimite = EDate(2018, 12, 31);
  s.m_stock = true;
  s.m_stockDu = EDate(2018, 1, 1);
  s.m_stockAu = EDate(2018, 12, 31);
  s.m_sortes[Sel::inventaires] = true;
  CEpurationDlg dlg(s);
  ASSERT_TRUE(RunPurge(s, dlg)) << dlg.GetErreur().GetString();
  EXPECT_EQ(s.m_nombres[Sel::inventaires], 2);
  EXPECT_TRUE(Exists(9, "INV", 1));
  GDataTable table(dict::Article::kTableId);
  std::map<std::string, std::string> seen;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    const EDate date = RecordGet<EDate>(r, CArticle::kDateInventaire);
    seen[reinterpret_cast<const char*>(r)] = std::string(reinterpret_cast<const char*>(r + CArticle::kPrefixeInventaire)) +
                                              " " + std::to_string(RecordGet<int32_t>(r, CArticle::kNumeroInventaire)) +
                                              " " + (date.IsEmpty() ? "-" : date.DateToString().GetString());
  }
  EXPECT_EQ(seen["A1"].substr(0, 6), "INV 1 ");
  EXPECT_EQ(seen["A2"], " 0 -");
  EXPECT_EQ(seen["A3"], " 0 -");
  EXPECT_TRUE(CDepot::GetDateDernierInventaire("D2").IsEmpty());
  EXPECT_EQ(CDepot::GetDateDernierInventaire("D1"), EDate(2018, 3, 1));
}

}  // namespace
