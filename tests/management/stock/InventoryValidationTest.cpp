// Validating an inventory from its window: the counts become the stock at
// the inventory's date, duplicate counts merge, earlier stock documents
// may go, the month's later movements are applied again; a failure leaves
// everything as it was; the validation lock holds between stations; a
// rotating inventory's marks refuse an article counted elsewhere; the last
// inventory can be reopened from the list.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ELockFile.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "dict/ArtInventaire.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/LigDesc.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EPgLocks.h"
#include "management/stock/CDlgValidInventaire.h"
#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/CPreparationInventaire.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class InventoryValidationTest : public StockFixture {
 protected:
  // A document of kind `type` dated `date`, its lines (article, quantity,
  // depot) typed and saved.
  void Mouvement(uint8_t type, const EDate& date,
                 std::initializer_list<std::tuple<const char*, double, const char*>> lignes) {
    ASSERT_NE(Nouveau(type), nullptr);
    RecordPut<EDate>(doc->Entete(), CPiece::kDatePiece, date);
    for (const auto& [code, q, depot] : lignes) ASSERT_TRUE(Saisir(code, q, depot));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(doc->OnFileSave());
    modele->CloseAllDocuments(false);
  }
  // An inventory header as the preparation leaves it: of depot `depot`,
  // of every depot when none (the header's depot left empty, not the
  // station's the buffer starts with).
  PieceIdentite Inventaire(int32_t numero, const EDate& date, const char* depot, bool tournant) {
    CPiece pieces;
    pieces.InitBuffer();
    const PieceIdentite id(TypePiece::kInventaire, "INV", numero);
    id.VersCle(R(pieces));
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, date);
    RecordPutText(R(pieces), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, depot ? depot : "");
    R(pieces)[dict::Piece::Tournant.offset] = tournant;
    EXPECT_GE(pieces.EnregistrerEntete(), 0);
    return id;
  }
  bool Ouvrir(const PieceIdentite& id) {
    modele->SetDemanderType(false);
    doc = modele->OpenDocumentFile(&id, false);
    if (!doc) return false;
    vue = modele->GetFrame(doc)->GetTabbedView()->GetStockView();
    grille = &vue->GetGrille();
    return true;
  }
  // Save, yes to the validation; a full inventory's dialog answered OK
  // (the operation confirmed).
  bool Valider(bool complet) {
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    if (complet) {
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      OnNextModal([](QWidget* w) {
        if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("ctl1"))) ok->click();
      });
    }
    return doc->OnFileSave();
  }
  static double StockDepot(const char* code, const char* depot) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1e9;
    return articles.GetStockDepot(depot);
  }
  static bool Existe(const PieceIdentite& id) {
    CPiece pieces;
    return pieces.GetPiece(id.type, id.prefixe, id.numero) >= 0;
  }
  static bool Valide(const PieceIdentite& id) {
    CPiece pieces;
    return pieces.GetPiece(id.type, id.prefixe, id.numero) >= 0 && R(pieces)[CPiece::kCloture];
  }
  // The validated inventory `id` reopened from the list, the question
  // answered OK.
  bool Rouvrir(const PieceIdentite& id) {
    COuvrirPiecesStock liste(modele.get(), TypePiece::kInventaire, nullptr);
    CPiece pieces;
    const long pos = pieces.GetPiece(id.type, id.prefixe, id.numero);
    for (int row = 0; row < liste.GetRows().rowCount(); ++row) {
      liste.GetGrid()->selectRow(row);
      if (liste.GetSelection() == std::vector<long>{pos}) break;
    }
    dossier.Messages().QueueAnswer(EAppServices::kIdOk);
    return liste.OnCommand(COuvrirPiecesStock::ID_DEVALIDER) && !Valide(id);
  }
  void DeuxDepots() {
    dossier.AddDepot("2", "Annexe");
    CDepot().ChargerCache();
  }
  // Every record a validation writes or deletes (articles, statistics,
  // documents and their lines, inventory records, depots), by table and
  // position: a validation that fails must leave them all as they were.
  static std::map<int, std::map<long, std::vector<uint8_t>>> Enregistrements() {
    std::map<int, std::map<long, std::vector<uint8_t>>> tables;
    for (const int id :
         {dict::Article::kTableId, dict::StatArt::kTableId, dict::StatArtMaster::kTableId,
          dict::StatCollection::kTableId, dict::StatFamArt::kTableId, dict::Piece::kTableId, dict::Ligne::kTableId,
          dict::LigDesc::kTableId, dict::ArtInventaire::kTableId, dict::Depot::kTableId}) {
      GDataTable table(id);
      auto& lignes = tables[id];
      for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
        lignes[p].assign(r, r + table.GetSizeBuffer());
      }
    }
    return tables;
  }
  // The lines of the document `id` (article, depot, quantity, valuation).
  static std::vector<std::tuple<std::string, std::string, double, double>> Lignes(const PieceIdentite& id) {
    std::vector<std::tuple<std::string, std::string, double, double>> lignes;
    CPiece pieces;
    if (pieces.GetPiece(id.type, id.prefixe, id.numero) < 0) return lignes;
    pieces.SetKeyRangeLignes();
    CLigne& l = *pieces.GetLignes();
    for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext())
      lignes.emplace_back(Texte(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                          Texte(R(l), CLigne::kCodeDepot, CLigne::kTailleCodeDepot),
                          RecordGet<double>(R(l), CLigne::kQuantite), RecordGet<double>(R(l), CLigne::kPxValorisation));
    return lignes;
  }
  static std::string Texte(const uint8_t* r, int offset, int taille) {
    return std::string(reinterpret_cast<const char*>(r + offset),
                       strnlen(reinterpret_cast<const char*>(r + offset), taille));
  }
  // The statistics record of (code, depot, year) of table `table`, whose
  // key is the code (of `taille` bytes), the depot and the year: its
  // inventory quantity and the quantities of the month's entries and
  // exits; nothing when there is no record.
  static std::vector<double> Stat(int table, int taille, const std::string& code, const char* depot, int annee,
                                  int mois, int inventaire, int entrees, int sorties) {
    GDataTable t(table);
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
      const uint8_t* r = R(t);
      if (Texte(r, 0, taille) != code || Texte(r, taille, 5) != depot || RecordGet<uint16_t>(r, taille + 5) != annee)
        continue;
      return {RecordGet<double>(r, inventaire), RecordGet<double>(r, entrees + 16 * (mois - 1)),
              RecordGet<double>(r, sorties + 16 * (mois - 1))};
    }
    return {};
  }
  static std::vector<double> StatArticle(const std::string& code, const char* depot, int annee, int mois) {
    namespace S = dict::StatArt;
    return Stat(S::kTableId, S::CodeArt.width, code, depot, annee, mois, S::QteInventaire.offset, S::EntreesMois.offset,
                S::SortiesMois.offset);
  }
  static std::vector<double> StatFamille(const std::string& code, const char* depot, int annee, int mois) {
    namespace F = dict::StatFamArt;
    return Stat(F::kTableId, F::Code.width, code, depot, annee, mois, F::QteInventaire.offset, F::Entrees.offset,
                F::Sorties.offset);
  }
  static long Position(int table, const char* code, int taille) {
    GDataTable t(table);
    std::vector<char> cle(static_cast<size_t>(taille), 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    return t.GetEqual(0, cle.data(), taille);
  }
};

TEST_F(InventoryValidationTest, AFullInventoryOfOneDepotMakesTheCountTheStockAndLeavesTheOtherDepot) {
  DeuxDepots();
  AjouterArticle("A");
  AjouterArticle("B");
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 3, 2), {{"A", 9, "1"}, {"A", 5, "2"}});
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 3, 3), {{"B", 1, "1"}});
  const PieceIdentite id = Inventaire(1, EDate(2026, 3, 10), "1", false);
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Saisir("A", 12));
  // Two counts of B merge into one line.
  ASSERT_TRUE(Saisir("B", 2));
  ASSERT_TRUE(Saisir("B", 4));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  EXPECT_DOUBLE_EQ(StockDepot("A", "1"), 12);
  EXPECT_DOUBLE_EQ(StockDepot("A", "2"), 5);
  EXPECT_DOUBLE_EQ(StockDepot("B", "1"), 6);
  EXPECT_TRUE(Valide(id));
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(id.type, id.prefixe, id.numero), 0);
  pieces.SetKeyRangeLignes();
  size_t lignes = 0;
  for (long p = pieces.GetLignes()->GetFirst(CLigne::kCleLigne); p >= 0; p = pieces.GetLignes()->GetNext()) ++lignes;
  EXPECT_EQ(lignes, 2u);
  EXPECT_EQ(CDepot::GetDateDernierInventaireValide("1"), EDate(2026, 3, 10));
  // No lock is left behind.
  EXPECT_TRUE(CLockDossier(0, CPiece::ovValidIn).IsLocked());
}

TEST_F(InventoryValidationTest, TheMonthsLaterMovementsAreAppliedAgainAndEarlierDocumentsGoWhenAsked) {
  AjouterArticle("A");
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 2, 20), {{"A", 20, nullptr}});
  Mouvement(TypePiece::kSortieStock, EDate(2026, 2, 21), {{"A", 2, nullptr}});
  Mouvement(TypePiece::kSortieStock, EDate(2026, 3, 20), {{"A", 1, nullptr}});
  Mouvement(TypePiece::kSortieStock, EDate(2026, 4, 2), {{"A", 1, nullptr}});
  const PieceIdentite id = Inventaire(1, EDate(2026, 3, 10), "1", false);
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Saisir("A", 12));
  doc->SetSupprimerAnterieurs(true);
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  // 12 counted, the exit of 20 March applied again, that of April kept
  // as it was booked (after the inventory's month).
  EXPECT_DOUBLE_EQ(Stock("A"), 12 - 1 - 1);
  // The entry and exit of February are gone, the later exits stay.
  CPiece pieces;
  size_t entrees = 0, sorties = 0;
  for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
    entrees += R(pieces)[CPiece::kTypePiece] == TypePiece::kEntreeStock;
    sorties += R(pieces)[CPiece::kTypePiece] == TypePiece::kSortieStock;
  }
  EXPECT_EQ(entrees, 0u);
  EXPECT_EQ(sorties, 2u);
}

// A full inventory of every depot, with the earlier documents kept and
// deleted: each counted article's stock, its statistics and its family's
// start from its count in each depot, an article counted in one depot
// only or in none goes to zero elsewhere, and the month's later exit is
// applied again. The figures of the year before and of the month up to
// the inventory are cleared.
TEST_F(InventoryValidationTest, AFullInventoryOfEveryDepotStartsEachDepotsFiguresFromItsCount) {
  DeuxDepots();
  const auto article = StatArticle;
  const auto famille = StatFamille;
  int numero = 1;
  for (const bool anterieurs : {false, true}) {
    SCOPED_TRACE(anterieurs ? "earlier documents deleted" : "earlier documents kept");
    const std::string p = anterieurs ? "S" : "K", a = p + "A", b = p + "B", c = p + "C", f = p + "F";
    // The second round's dates follow the first's inventory.
    const int annee = anterieurs ? 2027 : 2026, mois = 3;
    for (const std::string& code : {a, b})
      AjouterArticle(code.c_str(), 2, [&](uint8_t* r) {
        RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, f.c_str());
      });
    AjouterArticle(c.c_str());
    Mouvement(TypePiece::kEntreeStock, EDate(annee - 1, 12, 5), {{a.c_str(), 4, "1"}});
    Mouvement(TypePiece::kEntreeStock, EDate(annee, mois, 2),
              {{a.c_str(), 9, "1"}, {a.c_str(), 5, "2"}, {b.c_str(), 3, "2"}, {c.c_str(), 7, "1"}});
    Mouvement(TypePiece::kSortieStock, EDate(annee, mois, 20), {{a.c_str(), 1, "2"}});
    const PieceIdentite id = Inventaire(numero++, EDate(annee, mois, 10), nullptr, false);
    ASSERT_TRUE(Ouvrir(id));
    ASSERT_TRUE(Saisir(a.c_str(), 12, "1"));
    ASSERT_TRUE(Saisir(a.c_str(), 6, "2"));
    ASSERT_TRUE(Saisir(b.c_str(), 2, "1"));
    doc->SetSupprimerAnterieurs(anterieurs);
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    EXPECT_TRUE(Valide(id));
    EXPECT_DOUBLE_EQ(StockDepot(a.c_str(), "1"), 12);
    EXPECT_DOUBLE_EQ(StockDepot(a.c_str(), "2"), 6 - 1);
    EXPECT_DOUBLE_EQ(StockDepot(b.c_str(), "1"), 2);
    EXPECT_DOUBLE_EQ(StockDepot(b.c_str(), "2"), 0);
    EXPECT_DOUBLE_EQ(StockDepot(c.c_str(), "1"), 0);
    EXPECT_DOUBLE_EQ(Stock(a.c_str()), 12 + 6 - 1);
    EXPECT_DOUBLE_EQ(Stock(b.c_str()), 2);
    EXPECT_DOUBLE_EQ(Stock(c.c_str()), 0);
    // (inventory, the month's entries, its exits)
    EXPECT_EQ(article(a, "1", annee, mois), (std::vector<double>{12, 0, 0}));
    EXPECT_EQ(article(a, "2", annee, mois), (std::vector<double>{6, 0, 1}));
    EXPECT_EQ(article(a, "1", annee - 1, 12), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(article(b, "1", annee, mois), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(article(b, "2", annee, mois), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(article(c, "1", annee, mois), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(famille(f, "1", annee, mois), (std::vector<double>{14, 0, 0}));
    EXPECT_EQ(famille(f, "2", annee, mois), (std::vector<double>{6, 0, 1}));
  }
}

// A count booked in a year whose statistics record of the article and
// depot is there before the validation, the inventory dated on the last
// day of a month and of the year, of one depot and of every depot: the
// record starts from the count, the year's earlier entries and the
// month's are cleared, and the exit of the next day (the next month's,
// in the same record, or the next year's) stays booked and in the stock.
// An article counted for the first time in the year gets its record, and
// a depot not counted keeps its figures or goes to zero.
TEST_F(InventoryValidationTest, ACountInAYearWithARecordStartsItFromTheCountAtAMonthsAndAYearsEnd) {
  DeuxDepots();
  struct Cas {
    const char* nom;
    EDate date;
    bool tous;
  };
  const Cas cas[] = {{"month's end, one depot", EDate(2026, 4, 30), false},
                     {"month's end, every depot", EDate(2027, 4, 30), true},
                     {"year's end, one depot", EDate(2028, 12, 31), false},
                     {"year's end, every depot", EDate(2029, 12, 31), true}};
  int numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string p = std::to_string(numero), a = p + "A", b = p + "B";
    const int annee = c.date.GetYear(), mois = c.date.GetMonth();
    AjouterArticle(a.c_str());
    AjouterArticle(b.c_str());
    const EDate lendemain = c.date + 1;
    Mouvement(TypePiece::kEntreeStock, EDate(annee, 2, 3), {{a.c_str(), 4, "1"}});
    Mouvement(TypePiece::kEntreeStock, EDate(annee, mois, 15), {{a.c_str(), 9, "1"}, {a.c_str(), 5, "2"}});
    Mouvement(TypePiece::kSortieStock, lendemain, {{a.c_str(), 1, "1"}, {a.c_str(), 2, "2"}});
    const PieceIdentite id = Inventaire(numero++, c.date, c.tous ? nullptr : "1", false);
    ASSERT_TRUE(Ouvrir(id));
    ASSERT_TRUE(Saisir(a.c_str(), 12, "1"));
    ASSERT_TRUE(Saisir(b.c_str(), 3, "1"));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    EXPECT_TRUE(Valide(id));
    EXPECT_DOUBLE_EQ(StockDepot(a.c_str(), "1"), 12 - 1);
    EXPECT_DOUBLE_EQ(StockDepot(a.c_str(), "2"), c.tous ? -2 : 5 - 2);
    EXPECT_DOUBLE_EQ(StockDepot(b.c_str(), "1"), 3);
    EXPECT_DOUBLE_EQ(Stock(a.c_str()), c.tous ? 12 - 1 - 2 : 12 - 1 + 5 - 2);
    // (inventory, the month's entries, its exits)
    EXPECT_EQ(StatArticle(a, "1", annee, mois), (std::vector<double>{12, 0, 0}));
    EXPECT_EQ(StatArticle(a, "1", annee, 2), (std::vector<double>{12, 0, 0}));
    EXPECT_EQ(StatArticle(a, "1", lendemain.GetYear(), lendemain.GetMonth()),
              (std::vector<double>{lendemain.GetYear() == annee ? 12.0 : 0.0, 0, 1}));
    EXPECT_EQ(StatArticle(a, "2", annee, mois), (std::vector<double>{0, c.tous ? 0.0 : 5.0, 0}));
    EXPECT_EQ(StatArticle(a, "2", lendemain.GetYear(), lendemain.GetMonth()), (std::vector<double>{0, 0, 2}));
    EXPECT_EQ(StatArticle(b, "1", annee, mois), (std::vector<double>{3, 0, 0}));
    // Both articles' last inventory is this one.
    for (const std::string& code : {a, b}) {
      CArticle articles;
      char cle[CArticle::kCodeArtSize] = {};
      std::strncpy(cle, code.c_str(), sizeof cle - 1);
      ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
      EXPECT_EQ(RecordGet<EDate>(R(articles), CArticle::kDateInventaire), c.date) << code;
      EXPECT_EQ(Texte(R(articles), CArticle::kPrefixeInventaire, 4), "INV") << code;
      EXPECT_EQ(RecordGet<int32_t>(R(articles), CArticle::kNumeroInventaire), id.numero) << code;
    }
  }
}

// An inventory prepared over every depot, opened in its window as the
// user does and validated: its header keeps no depot, so every depot
// starts from its count (the proposed stock of a depot left as it was
// stays, it is not added to what was there).
TEST_F(InventoryValidationTest, APreparedInventoryOfEveryDepotKeepsNoDepotAndResetsEachDepot) {
  DeuxDepots();
  AjouterArticle("A");
  AjouterArticle("B");
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 3, 2), {{"A", 9, "1"}, {"A", 5, "2"}, {"B", 4, "2"}});
  CPreparationInventaire::Parametres p;
  p.date = EDate(2026, 3, 10);
  CPreparationInventaire preparation(p);
  ASSERT_TRUE(preparation.Generer());
  const PieceIdentite id = preparation.GetIdentite();
  ASSERT_TRUE(Ouvrir(id));
  EXPECT_EQ(Texte(doc->Entete(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot), "");
  // 3 more of A found in depot 1 (its proposed 9 and these merge), B of
  // depot 2 counted at 1 more than proposed.
  ASSERT_TRUE(Saisir("A", 3, "1"));
  ASSERT_TRUE(Saisir("B", 1, "2"));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  EXPECT_TRUE(Valide(id));
  EXPECT_DOUBLE_EQ(StockDepot("A", "1"), 12);
  EXPECT_DOUBLE_EQ(StockDepot("A", "2"), 5);
  EXPECT_DOUBLE_EQ(StockDepot("B", "1"), 0);
  EXPECT_DOUBLE_EQ(StockDepot("B", "2"), 5);
  EXPECT_DOUBLE_EQ(Stock("A"), 17);
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(id.type, id.prefixe, id.numero), 0);
  EXPECT_EQ(Texte(R(pieces), CPiece::kCodeDepot, CPiece::kTailleCodeDepot), "");
  for (const char* depot : {"1", "2"})
    EXPECT_EQ(CDepot::GetDateDernierInventaireValide(depot), EDate(2026, 3, 10)) << depot;
}

// A validation that fails at its last step leaves the stock, the
// documents and the inventory as they were, the inventory still open.
class PanneValidation : public CStockDoc {
 public:
  using CStockDoc::CStockDoc;
  bool EtapeValidation(int etape) override { return etape != 4; }
};

TEST_F(InventoryValidationTest, AValidationFailingAtItsLastStepChangesNothing) {
  AjouterArticle("A");
  AjouterArticle("C");
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 3, 2), {{"A", 9, nullptr}, {"C", 3, nullptr}});
  Mouvement(TypePiece::kSortieStock, EDate(2026, 3, 20), {{"A", 1, nullptr}});
  const PieceIdentite id = Inventaire(1, EDate(2026, 3, 10), "1", true);
  // Counted and saved once: the rotating inventory's record of A.
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Saisir("A", 12));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);
  CArtInventaire marques;
  ASSERT_GE(marques.Find("A", "1", false), 0);

  PanneValidation panne(nullptr, TypePiece::kInventaire);
  ASSERT_TRUE(panne.OnOpenDocument(id));
  panne.SetModeInventaire(CStockDoc::kModeAppliquer);
  panne.SetModifiedFlag(true);
  EXPECT_FALSE(panne.DoFileSave());
  EXPECT_DOUBLE_EQ(Stock("A"), 8);
  EXPECT_DOUBLE_EQ(Stock("C"), 3);
  EXPECT_FALSE(Valide(id));
  EXPECT_GE(marques.Find("A", "1", false), 0);
  EXPECT_LT(marques.Find("A", "1", true), 0);
  EXPECT_FALSE(CDepot::GetDateDernierInventaireValide("1").IsValid());
  EXPECT_FALSE(panne.GetPiece().IsInTransaction());
  panne.OnCloseDocument();

  // The same validation, sound: a rotating inventory counting A only.
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Valider(false));
  modele->CloseAllDocuments(false);
  EXPECT_DOUBLE_EQ(Stock("A"), 11);
  EXPECT_DOUBLE_EQ(Stock("C"), 3);
  EXPECT_GE(marques.Find("A", "1", true), 0);
}

// A validation refused half-way through its lines, by a record another
// station holds (the article of the second line; the inventory's second
// stored line, which the validation writes again where it is), changes no
// record at all; the inventory then validates.
TEST_F(InventoryValidationTest, AValidationRefusedHalfWayLeavesEveryRecordAsItWas) {
  for (const bool ligneTenue : {false, true}) {
    SCOPED_TRACE(ligneTenue ? "a stored line held" : "an article held");
    const std::string a = ligneTenue ? "LA" : "AA", b = ligneTenue ? "LB" : "AB";
    AjouterArticle(a.c_str());
    AjouterArticle(b.c_str());
    const int mois = ligneTenue ? 4 : 3;
    Mouvement(TypePiece::kEntreeStock, EDate(2026, mois, 2), {{a.c_str(), 9, nullptr}, {b.c_str(), 4, nullptr}});
    const PieceIdentite id = Inventaire(ligneTenue ? 2 : 1, EDate(2026, mois, 10), "1", false);
    ASSERT_TRUE(Ouvrir(id));
    ASSERT_TRUE(Saisir(a.c_str(), 12));
    ASSERT_TRUE(Saisir(b.c_str(), 3));
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(EAppServices::kIdNo);
    ASSERT_TRUE(doc->OnFileSave());
    modele->CloseAllDocuments(false);
    const auto avant = Enregistrements();
    const EDate dernier = CDepot::GetDateDernierInventaireValide("1");
    {
      OtherLocks station(dossier.Folder());
      ASSERT_TRUE(station.IsReady());
      long tenu = -1;
      Chaine fichier;
      if (ligneTenue) {
        CPiece pieces;
        ASSERT_GE(pieces.GetPiece(id.type, id.prefixe, id.numero), 0);
        pieces.SetKeyRangeLignes();
        CLigne& lignes = *pieces.GetLignes();
        ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
        tenu = lignes.GetNext();
        fichier = lignes.GetRubric()->GetFileName();
      } else {
        tenu = Position(dict::Article::kTableId, b.c_str(), CArticle::kCodeArtSize);
        fichier = CArticle().GetRubric()->GetFileName();
      }
      ASSERT_GE(tenu, 0);
      ASSERT_TRUE(station->Lock(fichier, tenu, false));
      ASSERT_TRUE(Ouvrir(id));
      EXPECT_FALSE(Valider(true));
      modele->CloseAllDocuments(false);
      EXPECT_TRUE(Enregistrements() == avant);
      EXPECT_FALSE(Valide(id));
      EXPECT_EQ(CDepot::GetDateDernierInventaireValide("1"), dernier);
      station->Unlock(fichier, tenu);
    }
    ASSERT_TRUE(Ouvrir(id));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    EXPECT_DOUBLE_EQ(Stock(a.c_str()), 12);
    EXPECT_DOUBLE_EQ(Stock(b.c_str()), 3);
    EXPECT_TRUE(Valide(id));
  }
}

// Validated, reopened and validated again: the same stock and the same
// lines, each written where it was.
TEST_F(InventoryValidationTest, ASecondValidationAfterReopeningGivesTheSameStockAndLines) {
  AjouterArticle("A", 3);
  AjouterArticle("B", 5);
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 2, 2), {{"A", 9, nullptr}, {"B", 2, nullptr}});
  // The inventory before it, which a reopening goes back to.
  const PieceIdentite premier = Inventaire(1, EDate(2026, 2, 28), "1", false);
  ASSERT_TRUE(Ouvrir(premier));
  ASSERT_TRUE(Saisir("A", 8));
  ASSERT_TRUE(Saisir("B", 2));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  Mouvement(TypePiece::kSortieStock, EDate(2026, 3, 20), {{"A", 1, nullptr}});
  const PieceIdentite id = Inventaire(2, EDate(2026, 3, 10), "1", false);
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Saisir("A", 12));
  ASSERT_TRUE(Saisir("B", 1));
  ASSERT_TRUE(Saisir("B", 6));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  const auto stocks = [] { return std::vector<double>{Stock("A"), Stock("B")}; };
  EXPECT_EQ(stocks(), (std::vector<double>{11, 7}));
  const auto lignes = Lignes(id);
  ASSERT_EQ(lignes.size(), 2u);
  const auto positions = [] {
    GDataTable table(dict::Ligne::kTableId);
    std::vector<long> p;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) p.push_back(pos);
    return p;
  };
  const std::vector<long> avant = positions();
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    ASSERT_TRUE(Rouvrir(id));
    // Each reopening gives back the stock of the inventory before it: its
    // count, and the exit after it.
    EXPECT_EQ(stocks(), (std::vector<double>{7, 2}));
    ASSERT_TRUE(Ouvrir(id));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    EXPECT_TRUE(Valide(id));
    EXPECT_EQ(stocks(), (std::vector<double>{11, 7}));
    EXPECT_EQ(Lignes(id), lignes);
    EXPECT_EQ(positions(), avant);
  }
}

// Reopened, the inventory gives each counted article back the stock of the
// inventory before it in its depot: that count and the movements from its
// date on, those before the reopened inventory's date included; the other
// depot keeps its stock.
TEST_F(InventoryValidationTest, AReopenedInventoryGivesBackTheEarlierCountAndTheMovementsSince) {
  struct Cas {
    const char* nom;
    EDate avant, entree, entre, inventaire, apres;
  } const cas[] = {
      {"a year's end", EDate(2025, 12, 31), EDate(2025, 12, 15), EDate(2026, 1, 5), EDate(2026, 1, 10),
       EDate(2026, 1, 20)},
      {"a month's end", EDate(2026, 2, 28), EDate(2026, 2, 2), EDate(2026, 3, 5), EDate(2026, 3, 10),
       EDate(2026, 3, 20)},
      // The exits on the two inventories' days.
      {"the same month", EDate(2026, 4, 2), EDate(2026, 4, 1), EDate(2026, 4, 2), EDate(2026, 4, 10),
       EDate(2026, 4, 10)},
  };
  DeuxDepots();
  AjouterArticle("A");
  AjouterArticle("B");
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The cases one after the other in time: depot 2 gains 4 each time.
    Mouvement(TypePiece::kEntreeStock, c.entree, {{"A", 9, "1"}, {"B", 2, "1"}, {"A", 5, "2"}});
    const PieceIdentite premier = Inventaire(++numero, c.avant, "1", false);
    ASSERT_TRUE(Ouvrir(premier));
    // A count of its own in each case.
    const double compte = 7 + numero;
    ASSERT_TRUE(Saisir("A", compte, "1"));
    ASSERT_TRUE(Saisir("B", 2, "1"));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    Mouvement(TypePiece::kSortieStock, c.entre, {{"A", 1, "1"}, {"A", 1, "2"}});
    Mouvement(TypePiece::kSortieStock, c.apres, {{"A", 2, "1"}});
    const PieceIdentite second = Inventaire(++numero, c.inventaire, "1", false);
    ASSERT_TRUE(Ouvrir(second));
    ASSERT_TRUE(Saisir("A", 12, "1"));
    ASSERT_TRUE(Saisir("B", 7, "1"));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    const auto stocks = [] {
      return std::vector<double>{StockDepot("A", "1"), StockDepot("B", "1"), StockDepot("A", "2")};
    };
    const double a2 = 4.0 * numero / 2;
    EXPECT_EQ(stocks(), (std::vector<double>{10, 7, a2}));
    ASSERT_TRUE(Rouvrir(second));
    EXPECT_EQ(stocks(), (std::vector<double>{compte - 3, 2, a2}));
    EXPECT_DOUBLE_EQ(Stock("A"), compte - 3 + a2);
    // Validated again for the next case.
    ASSERT_TRUE(Ouvrir(second));
    ASSERT_TRUE(Valider(true));
    modele->CloseAllDocuments(false);
    EXPECT_EQ(stocks(), (std::vector<double>{10, 7, a2}));
  }
}

TEST_F(InventoryValidationTest, AnotherStationValidatingRefusesTheValidationAndKeepsTheWindow) {
  AjouterArticle("A");
  const PieceIdentite id = Inventaire(1, EDate(2026, 3, 10), "1", true);
  ASSERT_TRUE(Ouvrir(id));
  ASSERT_TRUE(Saisir("A", 12));
  {
    // The other station, on its own connection to the dossier, holds
    // "ValidIn": the server's lock of that name, or the dossier folder's
    // file.
    const Chaine nom = EAppServices::TypeLockName(0, CPiece::ovValidIn);
    OtherLocks station(dossier.Folder());
    std::unique_ptr<ELockFile> fichier;
    if (auto* serveur = dynamic_cast<EPgLocks*>(station.operator->())) {
      ASSERT_TRUE(serveur->LockName(nom));
    } else {
      fichier = ELockFile::Open(EAppServices::Get()->GetDossierFolder() + "/" + nom);
      ASSERT_NE(fichier, nullptr);
    }
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_TRUE(Message(CStockDoc::kMsgValidationAilleurs));
    EXPECT_FALSE(Valide(id));
    EXPECT_DOUBLE_EQ(Stock("A"), 0);
  }
  ASSERT_TRUE(Valider(false));
  EXPECT_TRUE(Valide(id));
}

TEST_F(InventoryValidationTest, ARotatingInventorysMarkRefusesTheArticleElsewhereUntilItsLinesGo) {
  AjouterArticle("C");
  AjouterArticle("D");
  const PieceIdentite premier = Inventaire(1, EDate(2026, 3, 10), "1", true);
  const PieceIdentite second = Inventaire(2, EDate(2026, 3, 11), "1", true);
  ASSERT_TRUE(Ouvrir(premier));
  ASSERT_TRUE(Saisir("C", 1));
  ASSERT_TRUE(Saisir("C", 2));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);

  ASSERT_TRUE(Ouvrir(second));
  ASSERT_TRUE(Saisir("D", 1));
  EXPECT_FALSE(Saisir("C", 5));
  EXPECT_TRUE(Message(CStockGridMsg::kEnCoursInventaire));
  grille->CancelCurrent();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(doc->OnFileSave());
  modele->CloseAllDocuments(false);

  // The first inventory's two lines of C deleted: its mark goes.
  ASSERT_TRUE(Ouvrir(premier));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(grille->SetFocus(0, CStockGridMsg::colArticle));
    ASSERT_TRUE(grille->OnDelete());
  }
  CArtInventaire marques;
  EXPECT_LT(marques.Find("C", "1", false), 0);
  modele->CloseAllDocuments(false);
  ASSERT_TRUE(Ouvrir(second));
  EXPECT_TRUE(Saisir("C", 5));
}

TEST_F(InventoryValidationTest, OnlyTheLastInventoryIsReopenedFromTheList) {
  AjouterArticle("A");
  Mouvement(TypePiece::kEntreeStock, EDate(2026, 3, 2), {{"A", 9, nullptr}});
  const PieceIdentite premier = Inventaire(1, EDate(2026, 3, 10), "1", false);
  ASSERT_TRUE(Ouvrir(premier));
  ASSERT_TRUE(Saisir("A", 12));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  const PieceIdentite second = Inventaire(2, EDate(2026, 4, 10), "1", false);
  ASSERT_TRUE(Ouvrir(second));
  ASSERT_TRUE(Saisir("A", 7));
  ASSERT_TRUE(Valider(true));
  modele->CloseAllDocuments(false);
  ASSERT_DOUBLE_EQ(Stock("A"), 7);

  COuvrirPiecesStock liste(modele.get(), TypePiece::kInventaire, nullptr);
  const auto choisir = [&](const PieceIdentite& id) {
    CPiece pieces;
    const long pos = pieces.GetPiece(id.type, id.prefixe, id.numero);
    for (int row = 0; row < liste.GetRows().rowCount(); ++row) {
      liste.GetGrid()->selectRow(row);
      if (liste.GetSelection() == std::vector<long>{pos}) return;
    }
    ADD_FAILURE() << "inventory not listed";
  };
  choisir(premier);
  EXPECT_TRUE(liste.OnCommand(COuvrirPiecesStock::ID_DEVALIDER));
  EXPECT_TRUE(Message(COuvrirPiecesStock::kPasDernierInventaire));
  EXPECT_TRUE(Valide(premier));
  EXPECT_DOUBLE_EQ(Stock("A"), 7);

  choisir(second);
  dossier.Messages().QueueAnswer(EAppServices::kIdOk);
  EXPECT_TRUE(liste.OnCommand(COuvrirPiecesStock::ID_DEVALIDER));
  EXPECT_FALSE(Valide(second));
  EXPECT_TRUE(Valide(premier));
}

}  // namespace
