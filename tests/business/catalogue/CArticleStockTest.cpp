// Stock movements of document lines, derived figures, reorder quantities
// and the quantities on open documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CArticleQteReappro.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_article_stock_test {

namespace {

using namespace LigneStock;

double D(CArticle& a, int offset) { return RecordGet<double>(static_cast<const uint8_t*>(a.GetBuffer()), offset); }
double DepotD(CArticle& a, int k, int field) { return D(a, CArticle::kDepots + CArticle::kTailleDepot * k + field); }

long NewArticle(CArticle& articles, const char* code, uint8_t typeArt = 0, bool horsStock = false) {
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r), code);
  RecordPut(r, CArticle::kPxAchat, 4.0);
  r[CArticle::kTypeArt] = typeArt;
  r[CArticle::kHorsStock] = horsStock;
  return articles.Insert();
}

void Read(CArticle& articles, const char* code) {
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  ASSERT_GE(articles.GetEqual(0, key, sizeof key), 0);
}

// A document line of the line table's layout.
struct Ligne {
  std::vector<uint8_t> r;
  Ligne(uint8_t type, const char* article, double qte, const char* depot = "1", int32_t numero = 1,
        EDate date = EDate(2024, 6, 12), double prix = 2.0) {
    GDataTable lignes(kTableLigne);
    r.assign(lignes.GetSizeBuffer(), 0);
    r[kType] = type;
    std::memcpy(r.data() + kPrefixe, "A", 1);
    RecordPut(r.data(), kNumero, numero);
    std::strcpy(reinterpret_cast<char*>(r.data() + kCodeArticle), article);
    RecordPut(r.data(), kDate, date);
    RecordPut(r.data(), kQuantite, qte);
    std::strcpy(reinterpret_cast<char*>(r.data() + kCodeDepot), depot);
    RecordPut(r.data(), kPxUnitaire, prix);
    RecordPut(r.data(), kMontantNet, qte * 3);
  }
  uint8_t* data() { return r.data(); }
  // Stored in the line table, as the document model stores it.
  void Store() {
    GDataTable lignes(kTableLigne);
    lignes.ReceiveBuffer(r.data());
    RecordPut(static_cast<uint8_t*>(lignes.GetBuffer()), 13, static_cast<double>(RecordGet<int32_t>(r.data(), kNumero)));
    ASSERT_GE(lignes.Insert(), 0);
  }
};

}  // namespace

// Each document type moves its overall and per-depot figures; removing the
// line puts them back.
TEST(CArticleStock, EachDocumentTypeMovesItsFiguresAndRemovingUndoesIt) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    uint8_t type;
    int champ;       // overall quantity field
    int champDepot;  // per-depot quantity field
    double sens;     // +1 in, -1 out of the stock
  } cases[] = {{9, CArticle::kQteInventaire, CArticle::kDepotQteInventaire, 1},
               {10, CArticle::kQteCdeFourn, CArticle::kDepotQteCdeFourn, 0},
               {11, CArticle::kQteEntrees, CArticle::kDepotQteEntrees, 1},
               {12, CArticle::kQteEntrees, CArticle::kDepotQteEntrees, 1},
               {13, CArticle::kQteEntrees, CArticle::kDepotQteEntrees, 1},
               {21, CArticle::kQteCdeClient, CArticle::kDepotQteCdeClient, 0},
               {22, CArticle::kQteSorties, CArticle::kDepotQteSorties, -1},
               {23, CArticle::kQteSorties, CArticle::kDepotQteSorties, -1},
               {24, CArticle::kQteSorties, CArticle::kDepotQteSorties, -1},
               {25, CArticle::kQteSorties, CArticle::kDepotQteSorties, -1}};
  CArticle articles;
  int n = 0;
  for (const Case& c : cases) {
    const std::string code = "T" + std::to_string(n++);
    ASSERT_GE(NewArticle(articles, code.c_str()), 0);
    Ligne ligne(c.type, code.c_str(), 4);
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), true)) << int(c.type);
    Read(articles, code.c_str());
    EXPECT_EQ(D(articles, c.champ), 4) << int(c.type);
    EXPECT_EQ(DepotD(articles, 0, c.champDepot), 4) << int(c.type);
    EXPECT_EQ(D(articles, CArticle::kStockReel), 4 * c.sens) << int(c.type);
    if (c.type == 24) {
      EXPECT_EQ(D(articles, CArticle::kQteVenteCaisse), 4);
      EXPECT_EQ(D(articles, CArticle::kValVenteCaisse), 12);
      EXPECT_EQ(DepotD(articles, 0, CArticle::kDepotQteVenteCaisse + 8), 12);
    }
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), false));
    Read(articles, code.c_str());
    EXPECT_EQ(D(articles, c.champ), 0) << int(c.type);
    EXPECT_EQ(D(articles, c.champ + 8), 0) << int(c.type);
    EXPECT_EQ(DepotD(articles, 0, c.champDepot), 0) << int(c.type);
    EXPECT_EQ(DepotD(articles, 0, CArticle::kDepotQteVenteCaisse + 8), 0) << int(c.type);
    EXPECT_EQ(D(articles, CArticle::kValStock), 0) << int(c.type);
  }
}

TEST(CArticleStock, NonStockArticlesMoveOnlyOnInvoicesAndTickets) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "HS", 0, true), 0);
  Ligne livraison(22, "HS", 2), ticket(24, "HS", 3);
  ASSERT_TRUE(articles.MAJStockLigne(livraison.data(), true));
  Read(articles, "HS");
  EXPECT_EQ(D(articles, CArticle::kQteSorties), 0);
  ASSERT_TRUE(articles.MAJStockLigne(ticket.data(), true));
  Read(articles, "HS");
  EXPECT_EQ(D(articles, CArticle::kQteSorties), 3);
  EXPECT_EQ(D(articles, CArticle::kQteVenteCaisse), 3);
  ASSERT_TRUE(articles.MAJStockLigne(ticket.data(), false));
  Read(articles, "HS");
  for (int f : {CArticle::kQteSorties, CArticle::kValSorties, CArticle::kQteVenteCaisse, CArticle::kValVenteCaisse})
    EXPECT_EQ(D(articles, f), 0);
}

TEST(CArticleStock, TransfersAndManufacturingOrders) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "TR"), 0);
  Ligne transfert(27, "TR", 5, "1");
  std::strcpy(reinterpret_cast<char*>(transfert.data() + kCodeDepotDest), "2");
  ASSERT_TRUE(articles.MAJStockLigne(transfert.data(), true));
  Read(articles, "TR");
  EXPECT_EQ(D(articles, CArticle::kStockReel), 0);
  EXPECT_EQ(DepotD(articles, 0, CArticle::kDepotQteSorties), 5);
  EXPECT_EQ(DepotD(articles, 1, CArticle::kDepotQteEntrees), 5);
  EXPECT_EQ(D(articles, CArticle::kStocksDepots + CArticle::kTailleStocksDepot), 5);

  ASSERT_GE(NewArticle(articles, "SIMPLE", CArticle::typeSimple), 0);
  ASSERT_GE(NewArticle(articles, "COMPOSE", CArticle::typeCompose), 0);
  Ligne of1(26, "SIMPLE", -3), of2(26, "COMPOSE", 2);
  ASSERT_TRUE(articles.MAJStockLigne(of1.data(), true));
  ASSERT_TRUE(articles.MAJStockLigne(of2.data(), true));
  Read(articles, "SIMPLE");
  EXPECT_EQ(D(articles, CArticle::kQteSorties), 3);
  Read(articles, "COMPOSE");
  EXPECT_EQ(D(articles, CArticle::kQteEntrees), 2);

  // A line followed by its components leaves the movement to them, except
  // the made article of a manufacturing order.
  Ligne kit(22, "SIMPLE", 4), fabrique(26, "COMPOSE", 1);
  kit.r[kSansEffetStock] = 1;
  fabrique.r[kSansEffetStock] = 1;
  ASSERT_TRUE(articles.MAJStockLigne(kit.data(), true));
  ASSERT_TRUE(articles.MAJStockLigne(fabrique.data(), true));
  Read(articles, "SIMPLE");
  EXPECT_EQ(D(articles, CArticle::kQteSorties), 3);
  Read(articles, "COMPOSE");
  EXPECT_EQ(D(articles, CArticle::kQteEntrees), 3);
}

// Once the five depot entries are taken, a movement in a sixth depot
// still moves the overall figures; only its per-depot entry is skipped.
TEST(CArticleStock, ASixthDepotMovesTheOverallFiguresOnly) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  for (const char* d : {"2", "3", "4", "5", "6"}) ASSERT_GE(dossier.AddDepot(d, d), 0);
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "SIX"), 0);
  for (const char* d : {"1", "2", "3", "4", "5"}) {
    Ligne entree(13, "SIX", 10, d);
    ASSERT_TRUE(articles.MAJStockLigne(entree.data(), true)) << d;
  }
  Read(articles, "SIX");
  const std::vector<uint8_t> depots(static_cast<uint8_t*>(articles.GetBuffer()) + CArticle::kDepots,
                                    static_cast<uint8_t*>(articles.GetBuffer()) + CArticle::kDepots +
                                        CArticle::kTailleDepot * 5);
  struct Cas {
    const char* nom;
    uint8_t type;
    double entrees, sorties;
  };
  const Cas cas[] = {
      {"receipt", 11, 52, 0},
      {"invoice", 23, 52, 3},
      {"transfer into depot 1", 27, 52, 7},
  };
  int32_t numero = 2;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const double quantite = c.type == 11 ? 2 : c.type == 23 ? 3 : 4;
    Ligne ligne(c.type, "SIX", quantite, "6", numero++);
    if (c.type == 27) std::strcpy(reinterpret_cast<char*>(ligne.data() + kCodeDepotDest), "1");
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), true)) << articles.GetErreurStock().GetString();
    EXPECT_FALSE(articles.IsInTransaction());
    Read(articles, "SIX");
    EXPECT_EQ(D(articles, CArticle::kQteEntrees), c.entrees + (c.type == 27 ? 4 : 0));
    EXPECT_EQ(D(articles, CArticle::kQteSorties), c.sorties);
    if (c.type != 27) {
      EXPECT_TRUE(std::equal(depots.begin(), depots.end(),
                             static_cast<uint8_t*>(articles.GetBuffer()) + CArticle::kDepots))
          << "the five depot entries unchanged";
    }
  }
  EXPECT_EQ(DepotD(articles, 0, CArticle::kDepotQteEntrees), 14) << "depot 1 received the transfer";
}

TEST(CArticleStock, ValueIsZeroWithAZeroStockWhateverTheBufferHeld) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "A1"), 0);
  ASSERT_GE(NewArticle(articles, "A2"), 0);
  Ligne entree(13, "A1", 2, "1", 1, EDate(2024, 6, 12), 5.0);
  ASSERT_TRUE(articles.MAJStockLigne(entree.data(), true));
  Read(articles, "A1");
  EXPECT_EQ(D(articles, CArticle::kValStock), 10);
  EXPECT_EQ(D(articles, CArticle::kPMP), 5);
  Read(articles, "A2");  // the buffer held A1's value
  EXPECT_EQ(D(articles, CArticle::kValStock), 0);
  EXPECT_EQ(D(articles, CArticle::kValStockVirtuel), 0);
  EXPECT_EQ(D(articles, CArticle::kPMP), D(articles, CArticle::kPxRevient));
}

TEST(CArticleStock, RemovingTheLastPurchasePutsBackThePreviousOne) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "ACH"), 0);
  Ligne ancienne(11, "ACH", 2, "1", 1, EDate(2024, 6, 1), 3.0), recente(11, "ACH", 7, "1", 2, EDate(2024, 6, 5), 4.0);
  for (Ligne* l : {&ancienne, &recente}) {
    l->Store();
    ASSERT_TRUE(articles.MAJStockLigne(l->data(), true));
  }
  Read(articles, "ACH");
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kNumeroDernierAchat), 2);
  EXPECT_EQ(D(articles, CArticle::kDerniereQteAchat), 7);
  ASSERT_TRUE(articles.MAJStockLigne(recente.data(), false));
  Read(articles, "ACH");
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kNumeroDernierAchat), 1);
  EXPECT_EQ(RecordGet<EDate>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kDateDernierAchat),
            EDate(2024, 6, 1));
  EXPECT_EQ(D(articles, CArticle::kDerniereQteAchat), 2);
  EXPECT_EQ(D(articles, CArticle::kDernierPxAchat), 3);
  // The only receipt removed (its own document skipped): cleared.
  {
    GDataTable lignes(kTableLigne);
    ASSERT_EQ(lignes.DeleteLoop(), 2);
  }
  ASSERT_TRUE(articles.MAJStockLigne(ancienne.data(), false));
  Read(articles, "ACH");
  EXPECT_EQ(static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeDernierAchat], 0);
  EXPECT_EQ(D(articles, CArticle::kDerniereQteAchat), 0);
}

// A movement dated before the article's rotating inventory in the depot
// does not count; the last purchase still moves.
TEST(CArticleStock, MovementsBeforeTheInventoryDoNotCount) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArtInventaire inventaires;
  const int64_t id = CDepot::MakeIdInventaire("INV", 42);
  ASSERT_TRUE(inventaires.Enregistrer("INVA", "1", id, EDate(2024, 6, 10), false));
  ASSERT_TRUE(inventaires.Enregistrer("INVA", "1", id, EDate(2024, 6, 10), false));
  ASSERT_GE(inventaires.Find("INVA", "1", false), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(inventaires.GetBuffer())[CArtInventaire::kNbSaisies], 1);
  EXPECT_STREQ(static_cast<const char*>(inventaires.GetBuffer()) + CArtInventaire::kLibelle, "INV 42");
  ASSERT_TRUE(inventaires.ValiderInventaire(id, true));
  EXPECT_FALSE(inventaires.IsPosterieurInventaire("INVA", "1", EDate(2024, 6, 9), EDate()));
  EXPECT_TRUE(inventaires.IsPosterieurInventaire("INVA", "1", EDate(2024, 6, 9), EDate(2024, 6, 10)));

  CArticle articles;
  ASSERT_GE(NewArticle(articles, "INVA"), 0);
  Ligne avant(11, "INVA", 3, "1", 1, EDate(2024, 6, 9)), apres(11, "INVA", 2, "1", 2, EDate(2024, 6, 11));
  ASSERT_TRUE(articles.MAJStockLigne(avant.data(), true));
  Read(articles, "INVA");
  EXPECT_EQ(D(articles, CArticle::kQteEntrees), 0);
  EXPECT_EQ(D(articles, CArticle::kDerniereQteAchat), 3);
  ASSERT_TRUE(articles.MAJStockLigne(apres.data(), true));
  Read(articles, "INVA");
  EXPECT_EQ(D(articles, CArticle::kQteEntrees), 2);
}

TEST(CArticleStock, QuantityToOrder) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPut(r, CArticle::kSeuilReappro, 5.0f);
  RecordPut(r, CArticle::kStockMaxi, 20.0f);
  RecordPut(r, CArticle::kMultipleReappro, 6.0f);
  struct Case {
    double stock, multiple, attendu;
  } cases[] = {{3, 0, 18}, {5, 0, 18}, {6, 0, 0}, {20, 0, 0}, {3, 1, 17}, {2, 0, 18}};
  for (const Case& c : cases)
    EXPECT_EQ(articles.CalcQteACommander(3, c.multiple, Chaine(), c.stock, 0), c.attendu) << c.stock;
  // Threshold 20 = target: a stock equal to the target orders nothing.
  RecordPut(r, CArticle::kSeuilReappro, 20.0f);
  EXPECT_EQ(articles.CalcQteACommander(3, 0, Chaine(), 20, 0), 0);
}

// The reorder cache answers per document type and depot.
TEST(CArticleStock, QuantitiesOnOpenOrdersArePerDepot) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  {
    GDataTable pieces(kTablePiece);
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[kPieceType] = 10;
    std::memcpy(p + kPiecePrefixe, "A", 1);
    RecordPut<int32_t>(p, kPieceNumero, 1);
    RecordPut(p, kPieceDate, EDate(2024, 6, 12));
    ASSERT_GE(pieces.Insert(), 0);
  }
  for (const char* depot : {"1", "2"}) {
    Ligne l(10, "CDE", 0, depot, 1);
    l.r[21] = 1;
    RecordPut(l.data(), kQteRestante, depot[0] == '1' ? 4.0 : 6.0);
    RecordPut(l.data(), 9, depot[0] == '1' ? 1 : 2);
    l.Store();
  }
  CArticle simple;
  ASSERT_GE(NewArticle(simple, "CDE"), 0);
  Read(simple, "CDE");
  EXPECT_EQ(simple.CalcQteEnCours(10, Chaine()), 10);
  EXPECT_EQ(simple.CalcQteEnCours(10, "2"), 6);
  CArticleQteReappro cache;
  Read(cache, "CDE");
  EXPECT_EQ(cache.CalcQteEnCours(10, "1"), 4);
  EXPECT_EQ(cache.CalcQteEnCours(10, "2"), 6);
  EXPECT_EQ(cache.CalcQteEnCours(10, Chaine()), 10);
  EXPECT_EQ(cache.CalcQteEnCours(21, Chaine()), 0);
}

// Two workstations moving one article at once lose no movement.
TEST(CArticleStock, TwoProcessesLoseNoMovement) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  {
    CArticle articles;
    ASSERT_GE(NewArticle(articles, "CONC"), 0);
  }
  constexpr int kN = 40;
  auto work = [] {
    CArticle articles;
    bool ok = true;
    for (int i = 0; i < kN && ok; ++i) {
      Ligne l(13, "CONC", 1);
      ok = articles.MAJStockLigne(l.data(), true);
    }
    return ok;
  };
  Pipe go, done;
  const pid_t pid = fork();
  if (pid == 0) {
    bool ok = false;
    {
      TralonDossier other(dossier.Folder(), false);
      go.Receive();
      ok = other.IsOpen() && work();
    }
    done.Send(ok ? 'y' : 'n');
    _exit(0);
  }
  ChildGuard guard(pid);
  go.Send('g');
  EXPECT_TRUE(work());
  EXPECT_EQ(done.Receive(), 'y');
  CArticle articles;
  Read(articles, "CONC");
  EXPECT_EQ(D(articles, CArticle::kQteEntrees), 2 * kN);
  EXPECT_EQ(DepotD(articles, 0, CArticle::kDepotQteEntrees), 2 * kN);
}

// The virtual stock counts what suppliers will deliver and takes off what
// customers ordered, overall and in each depot.
TEST(CArticleStock, VirtualStockAddsSupplierOrdersAndTakesCustomerOrders) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "VIRT"), 0);
  // Depot 1: 10 in, 4 on order from a supplier, 1 ordered by a customer;
  // depot 2: 2 ordered by a customer.
  Ligne lignes[] = {{13, "VIRT", 10, "1"}, {10, "VIRT", 4, "1"}, {21, "VIRT", 1, "1"}, {21, "VIRT", 2, "2"}};
  for (Ligne& l : lignes) ASSERT_TRUE(articles.MAJStockLigne(l.data(), true));
  Read(articles, "VIRT");
  EXPECT_EQ(D(articles, CArticle::kStockReel), 10);
  EXPECT_EQ(D(articles, CArticle::kStockVirtuel), 11);
  const struct {
    double stock, virtuel;
  } depots[] = {{10, 13}, {0, -2}};
  for (int k = 0; k < 2; ++k) {
    const int s = CArticle::kStocksDepots + CArticle::kTailleStocksDepot * k;
    EXPECT_EQ(D(articles, s), depots[k].stock) << k;
    EXPECT_EQ(D(articles, s + 16), depots[k].virtuel) << k;
  }
}

}  // namespace c_article_stock_test
