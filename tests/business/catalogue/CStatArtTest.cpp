// The article statistics: what each kind of document line books and where,
// the year records the stock updates keep, the figures of a period and the
// list of the articles' statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/CStatArt2.h"
#include "business/catalogue/CStatArtEtatStock.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CStatGroupe.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtMaster.h"
#include "dict/ArtInventaire.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "dict/Famille.h"
#include "dict/StatArt2.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_stat_art_test {

namespace {

namespace S = dict::StatArt;
namespace A = dict::Article;
using namespace LigneStock;

// --- the rules ---------------------------------------------------------------

struct Attendu {
  CStatArt::Famille famille;
  CStatArt::DateStat date;
  bool oppose = false;
};
bool operator==(const CStatArt::Ecriture& e, const Attendu& a) {
  return e.famille == a.famille && e.date == a.date && e.oppose == a.oppose;
}

constexpr auto E = CStatArt::famEntrees, So = CStatArt::famSorties, FF = CStatArt::famFacturesFourn,
               V = CStatArt::famVentes, CC = CStatArt::famCommandesClient, CF = CStatArt::famCommandesFourn,
               Inv = CStatArt::famInventaire, VC = CStatArt::famVentesCaisse, M = CStatArt::famMarges,
               MC = CStatArt::famMargesCaisse;
constexpr auto St = CStatArt::dateStock, Doc = CStatArt::dateDocument;

// --- the dossier ----------------------------------------------------------------

long NouvelArticle(const char* code, uint8_t genre = 0, bool horsStock = false, double pxAchat = 2.5,
                   double pxCout = 0) {
  CArticle articles;
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r), code);
  // The cost that the purchase price gives through the neutral formula.
  RecordPut(r, A::PxAchat.offset, pxAchat);
  RecordPut(r, A::PxRevient.offset, pxAchat);
  RecordPut(r, A::DernierPxAchat.offset, pxCout);
  r[A::TypeArt.offset] = genre;
  r[A::HorsStock.offset] = horsStock;
  return articles.Insert();
}

std::vector<uint8_t> LireArticle(const char* code) {
  CArticle articles;
  char cle[A::CodeArt.width] = {};
  std::strcpy(cle, code);
  if (articles.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
  return std::vector<uint8_t>(r, r + articles.GetSizeBuffer());
}

// A document line of the line table's layout.
struct Ligne {
  std::vector<uint8_t> r;
  Ligne(uint8_t type, const char* article, double qte, EDate date, EDate livraison = EDate(), const char* depot = "1",
        double prix = 2.0) {
    GDataTable lignes(kTableLigne);
    r.assign(static_cast<size_t>(lignes.GetSizeBuffer()), 0);
    r[kType] = type;
    std::memcpy(r.data() + kPrefixe, "A", 1);
    RecordPut<int32_t>(r.data(), kNumero, 1);
    std::strcpy(reinterpret_cast<char*>(r.data() + kCodeArticle), article);
    RecordPut(r.data(), kDate, date);
    RecordPut(r.data(), kDateEffetStock, livraison);
    RecordPut(r.data(), kQuantite, qte);
    std::strcpy(reinterpret_cast<char*>(r.data() + kCodeDepot), depot);
    RecordPut(r.data(), kPxUnitaire, prix);
  }
  uint8_t* data() { return r.data(); }
};

bool Mouvoir(Ligne& ligne, bool ajout = true) {
  CArticle articles;
  return articles.MAJStockLigne(ligne.data(), ajout);
}

// The stored record of (article, depot, year); empty when there is none.
std::vector<uint8_t> Fiche(const char* article, const char* depot, int annee) {
  GDataTable stats(S::kTableId);
  uint8_t cle[S::Annee.End()] = {};
  RecordPutText(cle, S::CodeArt.offset, S::CodeArt.width, article);
  RecordPutText(cle, S::CodeDepot.offset, S::CodeDepot.width, depot);
  RecordPut<uint16_t>(cle, S::Annee.offset, static_cast<uint16_t>(annee));
  if (stats.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
  return std::vector<uint8_t>(r, r + CStatArt::kTailleStockee);
}
// The pair of month `mois` of the family at `famille` of a record.
double Qte(const std::vector<uint8_t>& r, int famille, int mois) { return RecordGet<double>(r.data(), famille + 16 * (mois - 1)); }
double Val(const std::vector<uint8_t>& r, int famille, int mois) {
  return RecordGet<double>(r.data(), famille + 16 * (mois - 1) + 8);
}
int NombreFiches(const char* article) {
  GDataTable stats(S::kTableId);
  char cle[S::CodeArt.width] = {};
  std::strcpy(cle, article);
  stats.SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
  int n = 0;
  for (long p = stats.GetFirst(0); p >= 0; p = stats.GetNext()) ++n;
  return n;
}
double F(CStatArt& stats, const DFieldLayout& champ, int i = 0) {
  return RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), champ.At(i));
}

// The depot's last full inventory, as its validation leaves it.
void InventaireDepot(const char* depot, const EDate& date) {
  CDepot depots;
  char cle[CDepot::kCodeSize] = {};
  std::strcpy(cle, depot);
  const long pos = depots.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(pos, 0);
  RecordPut(static_cast<uint8_t*>(depots.GetBuffer()), CDepot::kDateDernierInventaireComplet, date);
  ASSERT_GE(depots.Update(pos), 0);
  depots.ChargerCache();
}

}  // namespace

// Every rule of the document types, case by case: which families a line
// books, at the month of its stock date or of its document date.
TEST(CStatArtRegles, EachDocumentTypeBooksItsFamilies) {
  struct Cas {
    const char* nom;
    CStatArt::Regles regles;
    std::vector<Attendu> attendu;
    uint8_t type;
    bool negatif = false;
  };
  const auto R = [](uint8_t type, bool posterieur = true, bool horsStock = false, uint8_t genre = 0,
                    bool marges = false, bool destination = false) {
    CStatArt::Regles r;
    r.type = type, r.posterieur = posterieur, r.horsStock = horsStock, r.genreArticle = genre;
    r.avecMarges = marges, r.destination = destination;
    return r;
  };
  const auto Comp = [](uint8_t type, int genreComposant, uint8_t genre = 0, bool horsStock = false,
                       bool marges = false, bool posterieur = true) {
    CStatArt::Regles r;
    r.type = type, r.composant = true, r.genreComposant = genreComposant, r.genreArticle = genre;
    r.horsStock = horsStock, r.avecMarges = marges, r.posterieur = posterieur;
    return r;
  };
  const Cas cas[] = {
      {"inventory", R(9), {{Inv, St}}, 9},
      {"inventory of a non-stock article", R(9, true, true), {}, 9},
      {"supplier order", R(10), {{CF, Doc}}, 10},
      {"receipt", R(11), {{E, St}}, 11},
      {"receipt before the inventory", R(11, false), {}, 11},
      {"receipt of a non-stock article", R(11, true, true), {{E, St}}, 11},
      {"supplier invoice", R(12), {{E, St}, {FF, Doc}}, 12},
      {"supplier invoice of a non-stock article", R(12, true, true), {{FF, Doc}}, 12},
      {"supplier invoice before the inventory", R(12, false), {{FF, Doc}}, 12},
      {"stock entry", R(13), {{E, St}}, 13},
      {"stock entry of a non-stock article", R(13, true, true), {}, 13},
      {"stock entry before the inventory", R(13, false), {}, 13},
      {"customer order", R(21), {{CC, Doc}}, 21},
      {"delivery note", R(22), {{So, St}}, 22},
      {"delivery note before the inventory", R(22, false), {}, 22},
      {"invoice", R(23), {{So, St}, {V, Doc}}, 23},
      {"invoice with margins", R(23, true, false, 0, true), {{So, St}, {V, Doc}, {M, Doc}}, 23},
      {"invoice before the inventory", R(23, false), {{V, Doc}}, 23},
      {"ticket with margins", R(24, true, false, 0, true), {{So, St}, {V, Doc}, {VC, Doc}, {MC, Doc}, {M, Doc}}, 24},
      {"ticket without margins", R(24), {{So, St}, {V, Doc}, {VC, Doc}}, 24},
      {"stock exit", R(25), {{So, St}}, 25},
      {"stock exit of a non-stock article", R(25, true, true), {{So, St}}, 25},
      {"manufacturing order of the made article", R(26, true, false, 1), {{E, St}}, 13},
      {"manufacturing order of a non-stock made article", R(26, true, true, 1), {}, 13},
      {"manufacturing order of a component", R(26), {{So, St}}, 25, true},
      {"transfer, its depot", R(27), {{So, St}}, 25},
      {"transfer, its destination", R(27, true, false, 0, false, true), {{E, St}}, 13},
      {"quote", R(20), {}, 20},
      {"component of a package's supplier order", Comp(10, 2), {{CF, Doc}}, 10},
      {"component of a composed article's supplier order", Comp(10, 1), {}, 10},
      {"component of a customer order of the third kind", Comp(21, 3), {{CC, Doc}}, 21},
      {"component of a composed article's customer order", Comp(21, 1), {}, 21},
      {"component of a package's delivery", Comp(22, 2), {{So, St}}, 22},
      {"component of a composed article's delivery", Comp(22, 1), {}, 22},
      {"component of a composed article's invoice", Comp(23, 1), {{V, Doc}}, 23},
      {"component of a package's invoice with margins", Comp(23, 2, 0, false, true), {{So, St}, {V, Doc}, {M, Doc}}, 23},
      {"component of a package's ticket with margins", Comp(24, 2, 0, false, true),
       {{So, St}, {V, Doc}, {VC, Doc}, {MC, Doc}, {M, Doc}}, 24},
      {"component of a stock entry, made article", Comp(13, 0, 1), {{E, St}}, 13},
      {"component of a stock entry, simple article", Comp(13, 0, 0), {{So, St, true}}, 13},
      {"component of a stock entry before the inventory", Comp(13, 0, 1, false, false, false), {}, 13},
      {"component of a stock exit", Comp(25, 1), {{So, St}}, 25},
      {"component of a stock exit, non-stock article", Comp(25, 1, 0, true), {}, 25},
      {"component of a manufacturing order", Comp(26, 1), {{So, St}}, 25, true},
      {"component of a transfer", Comp(27, 2), {}, 27},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const CStatArt::Plan plan = CStatArt::PlanStat(c.regles);
    EXPECT_EQ(plan.type, c.type);
    EXPECT_EQ(plan.negatif, c.negatif);
    ASSERT_EQ(plan.nombre, static_cast<int>(c.attendu.size()));
    for (int k = 0; k < plan.nombre; ++k) EXPECT_TRUE(plan.ecritures[k] == c.attendu[static_cast<size_t>(k)]) << k;
  }
}

// A receipt books its entry in the month of its delivery; an invoice
// delivered in the next year books its exit in January of that year and
// its sales in December of the document's, and taking it back leaves both
// records as they were, byte for byte. An order delivered in another year
// books in its own year only.
TEST(CStatArtReservations, DeliveryAndDocumentMonthsAndTakingALineBack) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(NouvelArticle("A"), 0);
  Ligne reception(11, "A", 6, EDate(2025, 2, 14), EDate(2025, 3, 3));
  ASSERT_TRUE(Mouvoir(reception));
  std::vector<uint8_t> y2025 = Fiche("A", "1", 2025);
  ASSERT_FALSE(y2025.empty());
  EXPECT_EQ(Qte(y2025, S::EntreesMois.offset, 3), 6);
  EXPECT_EQ(Val(y2025, S::EntreesMois.offset, 3), 6 * RecordGet<double>(reception.data(), kPxValorisation));
  EXPECT_EQ(Qte(y2025, S::EntreesMois.offset, 2), 0);

  // A record of 2024 before the invoice.
  Ligne decembre(13, "A", 1, EDate(2024, 12, 1), EDate(), "1", 2.5);
  ASSERT_TRUE(Mouvoir(decembre));
  const std::vector<uint8_t> avant2024 = Fiche("A", "1", 2024), avant2025 = Fiche("A", "1", 2025);
  Ligne facture(23, "A", 4, EDate(2024, 12, 30), EDate(2025, 1, 2));
  RecordPut(facture.data(), dict::Ligne::QteSaisie.offset, 4.0);
  ASSERT_TRUE(Mouvoir(facture));
  const std::vector<uint8_t> apres2024 = Fiche("A", "1", 2024), apres2025 = Fiche("A", "1", 2025);
  EXPECT_EQ(Qte(apres2025, S::SortiesMois.offset, 1), 4);
  EXPECT_EQ(Qte(apres2025, S::VentesMois.offset, 1), 0);
  EXPECT_EQ(Qte(apres2024, S::VentesMois.offset, 12), 4);
  EXPECT_EQ(RecordGet<double>(apres2024.data(), S::MontantVentes.At(11)), 4);
  EXPECT_EQ(Qte(apres2024, S::SortiesMois.offset, 12), 0);
  // The stock update booked no margins.
  EXPECT_EQ(RecordGet<double>(apres2024.data(), S::MontantVentesNet.At(11)), 0);
  ASSERT_TRUE(Mouvoir(facture, false));
  EXPECT_EQ(Fiche("A", "1", 2024), avant2024);
  EXPECT_EQ(Fiche("A", "1", 2025), avant2025);

  Ligne commande(10, "A", 5, EDate(2025, 11, 20), EDate(2026, 1, 15));
  ASSERT_TRUE(Mouvoir(commande));
  EXPECT_EQ(Qte(Fiche("A", "1", 2025), S::CdesFournMois.offset, 11), 5);
  EXPECT_TRUE(Fiche("A", "1", 2026).empty());
  EXPECT_EQ(NombreFiches("A"), 2);
}

// Two depots of an article keep two records, two years of a depot two
// records; a transfer takes out of its depot and brings into its
// destination.
TEST(CStatArtReservations, DepotsYearsAndTransfers) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(NouvelArticle("A"), 0);
  Ligne un(13, "A", 3, EDate(2025, 5, 2), EDate(), "1"), deux(13, "A", 7, EDate(2025, 5, 2), EDate(), "2");
  Ligne suivante(13, "A", 1, EDate(2026, 1, 5), EDate(), "1");
  ASSERT_TRUE(Mouvoir(un));
  ASSERT_TRUE(Mouvoir(deux));
  ASSERT_TRUE(Mouvoir(suivante));
  EXPECT_EQ(NombreFiches("A"), 3);
  EXPECT_EQ(Qte(Fiche("A", "1", 2025), S::EntreesMois.offset, 5), 3);
  EXPECT_EQ(Qte(Fiche("A", "2", 2025), S::EntreesMois.offset, 5), 7);
  EXPECT_EQ(Qte(Fiche("A", "1", 2026), S::EntreesMois.offset, 1), 1);

  Ligne transfert(27, "A", 2, EDate(2025, 6, 10), EDate(), "1");
  std::strcpy(reinterpret_cast<char*>(transfert.data() + kCodeDepotDest), "2");
  ASSERT_TRUE(Mouvoir(transfert));
  EXPECT_EQ(Qte(Fiche("A", "1", 2025), S::SortiesMois.offset, 6), 2);
  EXPECT_EQ(Qte(Fiche("A", "1", 2025), S::EntreesMois.offset, 6), 0);
  EXPECT_EQ(Qte(Fiche("A", "2", 2025), S::EntreesMois.offset, 6), 2);
  EXPECT_EQ(Qte(Fiche("A", "2", 2025), S::SortiesMois.offset, 6), 0);
}

// An article kept out of inventories and entries books its stock exits
// but not its stock entries; a movement dated before the depot's
// inventory books no movement; an inventory sets the year's inventory.
TEST(CStatArtReservations, NonStockArticlesInventoriesAndMovementsBeforeThem) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(NouvelArticle("HS", 0, true), 0);
  Ligne sortie(25, "HS", 2, EDate(2025, 4, 1)), entree(13, "HS", 5, EDate(2025, 4, 1));
  ASSERT_TRUE(Mouvoir(sortie));
  ASSERT_TRUE(Mouvoir(entree));
  const std::vector<uint8_t> hs = Fiche("HS", "1", 2025);
  EXPECT_EQ(Qte(hs, S::SortiesMois.offset, 4), 2);
  EXPECT_EQ(Qte(hs, S::EntreesMois.offset, 4), 0);

  ASSERT_GE(NouvelArticle("A"), 0);
  InventaireDepot("1", EDate(2025, 3, 1));
  Ligne inventaire(9, "A", 10, EDate(2025, 3, 1), EDate(), "1", 3.0);
  ASSERT_TRUE(Mouvoir(inventaire));
  Ligne avant(11, "A", 4, EDate(2025, 2, 20)), apres(11, "A", 1, EDate(2025, 3, 2));
  ASSERT_TRUE(Mouvoir(avant));
  ASSERT_TRUE(Mouvoir(apres));
  const std::vector<uint8_t> a = Fiche("A", "1", 2025);
  EXPECT_EQ(RecordGet<double>(a.data(), S::QteInventaire.offset), 10);
  EXPECT_EQ(RecordGet<double>(a.data(), S::Inventaire.offset), 30);
  EXPECT_EQ(Qte(a, S::EntreesMois.offset, 2), 0);
  EXPECT_EQ(Qte(a, S::EntreesMois.offset, 3), 1);
}

// A ticket line booked with its margins: its net amount, its amount
// including tax and its margin in the month of its date, in the register's
// figures too; a line of a reserved article adds the reservation's net
// amount to both net amounts, a line of another kind does not.
TEST(CStatArtReservations, ATicketLineOfAReservedArticleAddsItsReservation) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(NouvelArticle("A"), 0);
  const std::vector<uint8_t> article = LireArticle("A");
  namespace Li = dict::Ligne;
  struct Cas {
    const char* nom;
    uint8_t genre;
    double net;
  };
  for (const Cas& c : {Cas{"a reserved article", 4, 25}, Cas{"another kind", 0, 20}}) {
    SCOPED_TRACE(c.nom);
    Ligne ticket(24, "A", 2, EDate(2025, 7, 14));
    ticket.data()[Li::TypeLigneTicket.offset] = c.genre;
    RecordPut(ticket.data(), Li::MontantHTNet.offset, 20.0);
    RecordPut(ticket.data(), Li::MontantTTCNet.offset, 24.0);
    CStatArt::Mouvement m(2, 4, true, 1);
    m.avecMarges = true;
    m.marge = 6;
    m.montantReserve = 5;
    CStatArt stats;
    const std::vector<uint8_t> avant = Fiche("A", "1", 2025);
    ASSERT_TRUE(stats.SeekStat(article.data(), "1", 2025, true));
    ASSERT_TRUE(stats.MajStatLigne(ticket.data(), article.data(), m));
    const std::vector<uint8_t> apres = Fiche("A", "1", 2025);
    const auto ajoute = [&](const DFieldLayout& f) {
      const int at = f.offset + 8 * 6;
      return RecordGet<double>(apres.data(), at) - (avant.empty() ? 0.0 : RecordGet<double>(avant.data(), at));
    };
    EXPECT_EQ(ajoute(S::MontantVentesNet), c.net);
    EXPECT_EQ(ajoute(S::MontantVentesNetCaisse), c.net);
    EXPECT_EQ(ajoute(S::MontantTTCMois), 24);
    EXPECT_EQ(ajoute(S::Marge), 6);
    EXPECT_EQ(ajoute(S::MargeCaisse), 6);
  }
}

// A record made by seek-or-create starts with every figure at zero,
// whatever the buffer held; the figures computed after the stored part
// are not stored.
TEST(CStatArtReservations, ANewYearStartsAtZeroAndTheComputedPartIsNotStored) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(NouvelArticle("A"), 0);
  const std::vector<uint8_t> article = LireArticle("A");
  CStatArt stats;
  auto* r = static_cast<uint8_t*>(stats.GetBuffer());
  std::memset(r, 0xFF, static_cast<size_t>(stats.GetSizeBuffer()));
  ASSERT_TRUE(stats.SeekStat(article.data(), "1", 2025, true));
  for (int i = S::EntreesMois.offset; i < CStatArt::kTailleStockee; ++i) ASSERT_EQ(r[i], 0) << i;
  EXPECT_EQ(stats.GetAnneeStat(), 2025);
  std::memset(r + CStatArt::kTailleStockee, 0x7F, static_cast<size_t>(stats.GetSizeBuffer() - CStatArt::kTailleStockee));
  stats.MajEntrees(1, 1, 2, true);
  ASSERT_GE(stats.UpdateStat(), 0);
  ASSERT_TRUE(stats.SeekStat(article.data(), "1", 2025, false));
  EXPECT_EQ(RecordGet<double>(r, S::EntreesMois.offset), 1);
  for (int i = CStatArt::kTailleStockee; i < stats.GetSizeBuffer(); ++i) ASSERT_EQ(r[i], 0) << i;
  EXPECT_FALSE(stats.SeekStat(article.data(), "1", 2030, false));
  EXPECT_EQ(stats.GetPositionStat(), -1);
}

// --- figures of a period -------------------------------------------------------

class CStatArtPeriode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_GE(NouvelArticle("A", 0, false, 2.5, 4.0), 0);
    article = LireArticle("A");
  }
  // Books entries and exits of the months of `annee` straight into its
  // record: entries 10 * m + 1 at value 2 per unit, exits m.
  void Annee(int annee, const char* depot = "1") {
    CStatArt stats;
    ASSERT_TRUE(stats.SeekStat(article.data(), depot, annee, true));
    for (int m = 1; m <= 12; ++m) {
      stats.MajEntrees(m, 10 * m + 1, 2 * (10 * m + 1), true);
      stats.MajSorties(m, m, 2 * m, true);
      stats.MajVentes(m, m, 1, 3 * m, true);
      stats.MajMarges(m, 5 * m, 6 * m, m, true);
    }
    ASSERT_GE(stats.UpdateStat(), 0);
  }
  CatalogueDossier dossier;
  std::vector<uint8_t> article;
};

// Whole months: the period's totals, the time before it and the end of
// it; a period ending on the 10th of March counts the whole of March.
TEST_F(CStatArtPeriode, WholeMonthsBeforeDuringAndAtTheEnd) {
  Annee(2025);
  for (const EDate& fin : {EDate(2025, 3, 31), EDate(2025, 3, 10)}) {
    CStatArt stats;
    ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2025, 2, 1), fin));
    EXPECT_EQ(F(stats, S::QteEntrees3), 21 + 31);
    EXPECT_EQ(F(stats, S::Entrees3), 2 * (21 + 31));
    EXPECT_EQ(F(stats, S::QteSorties4), 2 + 3);
    EXPECT_EQ(F(stats, S::QteVentes3), 5);
    EXPECT_EQ(F(stats, S::MontantVentesNet4), 25);
    EXPECT_EQ(F(stats, S::QteEntrees2), 11);
    EXPECT_EQ(F(stats, S::QteSorties), 1);
    EXPECT_EQ(F(stats, S::QteSorties2), 1);
    EXPECT_EQ(F(stats, S::AvantQteSortiesQte), 10);
    EXPECT_EQ(F(stats, S::QteEntrees), 11 + 21 + 31);
    EXPECT_EQ(F(stats, S::Sorties), 6);
    EXPECT_EQ(F(stats, S::QteSorties3), 6);
    EXPECT_EQ(F(stats, S::QteStock), 63 - 6);
    EXPECT_EQ(F(stats, S::Stock), 2 * 63 - 2 * 6);
    // At the cost price, else at the purchase price.
    EXPECT_EQ(F(stats, S::StockPxCout), 57 * 4.0);
    EXPECT_EQ(F(stats, S::RRangStockEntrees, 2 * 11), 31);
    EXPECT_EQ(F(stats, S::RRangStockEntrees, 2 * 10), 21);
    EXPECT_EQ(F(stats, S::RRangStockEntrees, 2 * 9), 0);
    EXPECT_EQ(F(stats, S::NetQteNetSerie, 11), 31 - 3);
  }
}

// The series: the i-th month back from the end of the period takes slot
// 11 - i % 12, whatever the days of its bounds; over eighteen months the
// totals take every month and the series the first twelve.
TEST_F(CStatArtPeriode, MonthsOfTheSeries) {
  Annee(2024);
  Annee(2025);
  struct Cas {
    const char* nom;
    EDate debut, fin;
    std::vector<std::pair<int, double>> mois;  // slot, entries
    double total;
  };
  const Cas cas[] = {
      {"one day in March", EDate(2025, 3, 17), EDate(2025, 3, 17), {{11, 31}, {10, 0}}, 31},
      {"31 January to 28 February", EDate(2025, 1, 31), EDate(2025, 2, 28), {{10, 11}, {11, 21}, {9, 0}}, 32},
      {"15 January to 10 March", EDate(2025, 1, 15), EDate(2025, 3, 10), {{9, 11}, {10, 21}, {11, 31}}, 63},
      {"eighteen months", EDate(2024, 1, 1), EDate(2025, 6, 30),
       {{6, 11}, {7, 21}, {11, 61}, {0, 71}, {5, 121}}, 792 + 11 + 21 + 31 + 41 + 51 + 61},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CStatArt stats;
    ASSERT_TRUE(stats.CalcStats(article.data(), "1", c.debut, c.fin));
    EXPECT_EQ(F(stats, S::QteEntrees3), c.total);
    for (const auto& [slot, entrees] : c.mois) EXPECT_EQ(F(stats, S::RRangStockEntrees, 2 * slot), entrees) << slot;
  }
  CStatArt stats;
  ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2024, 1, 1), EDate(2025, 6, 30)));
  const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
  const auto libelle = [r](int slot) { return std::string(reinterpret_cast<const char*>(r + S::SerieLibelleMois.At(slot))); };
  EXPECT_EQ(libelle(6), EDate(2024, 1, 1).DateToString(EDate::formatMonthYear).GetString());
  EXPECT_EQ(libelle(5), EDate(2024, 12, 1).DateToString(EDate::formatMonthYear).GetString());
  EXPECT_EQ(libelle(0), EDate(2024, 7, 1).DateToString(EDate::formatMonthYear).GetString());
}

// The inventory that applies: the one of the article's depot when it lies
// before or inside the period; the stock starts from it.
TEST_F(CStatArtPeriode, TheInventoryThatApplies) {
  InventaireDepot("1", EDate(2025, 3, 1));
  Ligne inventaire(9, "A", 10, EDate(2025, 3, 1), EDate(), "1", 3.0);
  ASSERT_TRUE(Mouvoir(inventaire));
  Ligne entree(11, "A", 4, EDate(2025, 3, 12)), sortie(25, "A", 1, EDate(2025, 4, 2));
  ASSERT_TRUE(Mouvoir(entree));
  ASSERT_TRUE(Mouvoir(sortie));
  for (const EDate& debut : {EDate(2025, 1, 1), EDate(2025, 6, 1)}) {
    SCOPED_TRACE(debut.DateToString(EDate::formatMonthYear).GetString());
    CStatArt stats;
    ASSERT_TRUE(stats.CalcStats(article.data(), "1", debut, EDate(2025, 12, 31)));
    EXPECT_EQ(F(stats, S::QteInventaire2), 10);
    EXPECT_EQ(F(stats, S::AppliqueInventaire), 30);
    EXPECT_EQ(F(stats, S::QteStock), 10 + 4 - 1);
  }
}

// The period's exits and end stock alone (a rotation ranking's pass) come
// out as the whole computation gives them, to the bit: the inventory after,
// inside and before the period, its year before the first one loaded,
// fractional quantities, years' ends; false where the whole computation
// fails.
TEST_F(CStatArtPeriode, ExitsAndStockAloneAsTheWholeFigures) {
  Ligne avant(11, "A", 2.125, EDate(2024, 12, 31)), sortieAvant(25, "A", 0.333, EDate(2024, 11, 30));
  ASSERT_TRUE(Mouvoir(avant));
  ASSERT_TRUE(Mouvoir(sortieAvant));
  InventaireDepot("1", EDate(2025, 3, 1));
  Ligne inventaire(9, "A", 10, EDate(2025, 3, 1), EDate(), "1", 3.0);
  ASSERT_TRUE(Mouvoir(inventaire));
  Ligne entree(11, "A", 4.1, EDate(2025, 3, 12)), sortie(25, "A", 1.7, EDate(2025, 4, 2)),
      tard(25, "A", 0.2, EDate(2026, 1, 1));
  for (Ligne* l : {&entree, &sortie, &tard}) ASSERT_TRUE(Mouvoir(*l));
  const std::pair<EDate, EDate> periods[] = {
      {EDate(2024, 1, 1), EDate(2024, 12, 31)}, {EDate(2025, 1, 1), EDate(2025, 12, 31)},
      {EDate(2025, 6, 1), EDate(2025, 12, 31)}, {EDate(2024, 11, 30), EDate(2026, 1, 31)},
      {EDate(2026, 1, 1), EDate(2026, 1, 1)},   {EDate(2025, 3, 1), EDate(2025, 2, 28)},
      {EDate(2020, 1, 1), EDate(2020, 12, 31)}};
  CStatArt whole, alone;
  for (const auto& [from, to] : periods) {
    SCOPED_TRACE(from.DateToString().GetString() + std::string(" ") + to.DateToString().GetString());
    const bool computed = whole.CalcStats(article.data(), "1", from, to);
    CStatArt::SortiesStock figures;
    ASSERT_EQ(alone.CalcSortiesStock(article.data(), "1", from, to, figures), computed);
    if (!computed) continue;
    const double exits = F(whole, S::QteSorties4), stock = F(whole, S::QteStock);
    EXPECT_EQ(std::memcmp(&figures.sorties, &exits, sizeof exits), 0) << figures.sorties << " " << exits;
    EXPECT_EQ(std::memcmp(&figures.stock, &stock, sizeof stock), 0) << figures.stock << " " << stock;
  }
  // The inventory counted with every movement kept in the records (only
  // an inventory's validation clears those before it), rounded to the
  // quantities' decimals.
  CStatArt::SortiesStock figures;
  ASSERT_TRUE(alone.CalcSortiesStock(article.data(), "1", EDate(2025, 6, 1), EDate(2025, 12, 31), figures));
  EXPECT_EQ(figures.stock, 14.192);
  EXPECT_EQ(figures.sorties, 0);
}

// A stock valued below zero with a positive quantity is valued at the
// purchase price; quantities are rounded to the dossier's decimals.
TEST_F(CStatArtPeriode, NegativeValuesAndRounding) {
  CStatArt stats;
  ASSERT_TRUE(stats.SeekStat(article.data(), "1", 2025, true));
  stats.MajEntrees(1, 0.1, -8, true);
  stats.MajEntrees(2, 0.2, 0, true);
  stats.MajSorties(1, 0, 1, true);
  ASSERT_GE(stats.UpdateStat(), 0);
  ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 2, 28)));
  EXPECT_EQ(F(stats, S::QteEntrees3), 0.3);
  EXPECT_EQ(F(stats, S::QteStock), 0.3);
  EXPECT_EQ(F(stats, S::Stock), 0.75);
  EXPECT_EQ(F(stats, S::NetQteNetSerie, 10), 0.1);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), S::NetQteNetSerie.At(10) + 8), 0.25);
  ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2025, 2, 1), EDate(2025, 2, 28)));
  EXPECT_EQ(F(stats, S::AvantSortiesEntrees), 0.25);
}

// A table that computed an article's figures computes them again from
// what was booked since, in a depot it had read as in one it had not.
TEST_F(CStatArtPeriode, AComputationFollowsTheBookingsMadeSince) {
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  Annee(2025);
  CStatArt stats;
  ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(F(stats, S::QteEntrees3), 11);
  EXPECT_FALSE(stats.CalcStats(article.data(), "2", EDate(2025, 1, 1), EDate(2025, 1, 31)));
  Ligne un(13, "A", 4, EDate(2025, 1, 20), EDate(), "1"), deux(13, "A", 3, EDate(2025, 1, 21), EDate(), "2");
  ASSERT_TRUE(Mouvoir(un));
  ASSERT_TRUE(Mouvoir(deux));
  ASSERT_TRUE(stats.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(F(stats, S::QteEntrees3), 15);
  ASSERT_TRUE(stats.CalcStats(article.data(), "2", EDate(2025, 1, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(F(stats, S::QteEntrees3), 3);
}

// No record, or an end before the start: nothing, the buffer cleared.
TEST_F(CStatArtPeriode, NothingToCompute) {
  CStatArt stats;
  EXPECT_FALSE(stats.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 12, 31)));
  EXPECT_FALSE(stats.CalcStatsAllDepots(article.data(), EDate(2025, 1, 1), EDate(2025, 12, 31)));
  Annee(2026);
  EXPECT_FALSE(stats.CalcStats(article.data(), "1", EDate(2025, 1, 1), EDate(2025, 12, 31)));
  Annee(2025);
  EXPECT_FALSE(stats.CalcStats(article.data(), "1", EDate(2025, 3, 1), EDate(2025, 2, 1)));
  const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
  for (int i = 0; i < stats.GetSizeBuffer(); ++i) ASSERT_EQ(r[i], 0) << i;
}

// Over every depot: each depot's figures added, a depot without stock
// adding no stock value; with one depot, the workstation's, whatever
// depot is asked.
TEST_F(CStatArtPeriode, AllDepots) {
  {
    CStatArt stats;
    ASSERT_TRUE(stats.SeekStat(article.data(), "1", 2025, true));
    stats.MajEntrees(1, 5, 20, true);
    ASSERT_GE(stats.UpdateStat(), 0);
    EXPECT_TRUE(stats.CalcStats(article.data(), "2", EDate(2025, 1, 1), EDate(2025, 1, 31)));
    EXPECT_EQ(F(stats, S::QteStock), 5);
    EXPECT_TRUE(stats.CalcStatsAllDepots(article.data(), EDate(2025, 1, 1), EDate(2025, 1, 31)));
    EXPECT_EQ(F(stats, S::QteStock), 5);
  }
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  CStatArt stats;
  ASSERT_TRUE(stats.SeekStat(article.data(), "2", 2025, true));
  stats.MajSorties(1, 3, 12, true);
  stats.MajVentes(1, 3, 3, 12, true);
  ASSERT_GE(stats.UpdateStat(), 0);
  ASSERT_TRUE(stats.CalcStatsAllDepots(article.data(), EDate(2025, 1, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(F(stats, S::QteEntrees3), 5);
  EXPECT_EQ(F(stats, S::QteSorties4), 3);
  EXPECT_EQ(F(stats, S::QteVentes3), 3);
  EXPECT_EQ(F(stats, S::QteStock), 5 - 3);
  EXPECT_EQ(F(stats, S::Stock), 20);
  EXPECT_EQ(F(stats, S::CoutUniteMoyen), 10);
  EXPECT_EQ(F(stats, S::RRangStockEntrees, 2 * 11), 5);
  EXPECT_TRUE(stats.HasFigures(0));
  EXPECT_TRUE(stats.HasFigures(1));
  stats.RazFigures();
  EXPECT_FALSE(stats.HasFigures(0));
  EXPECT_FALSE(stats.HasFigures(1));
}

// Read ahead, the figures are those of the reads article by article,
// whatever the order the articles come in: across the end of a read (one
// inside an article's records), for
// an article without records, for one with more records than a read takes,
// and after a booking made since.
TEST_F(CStatArtPeriode, ReadAheadGivesTheSameFigures) {
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  std::vector<std::string> codes{"A"};
  Annee(2025);
  {
    CStatArt stats;
    // Article "A" in 2 depots over 300 years: more records than one read.
    for (int annee = 1700; annee < 2000; ++annee)
      for (const char* depot : {"1", "2"}) {
        ASSERT_TRUE(stats.SeekStat(article.data(), depot, annee, true));
        stats.MajEntrees(1, annee % 7 + 1, 1, true);
        ASSERT_GE(stats.UpdateStat(), 0);
      }
    // 300 articles of one year in both depots, one without any record.
    for (int n = 0; n < 300; ++n) {
      char code[8];
      std::snprintf(code, sizeof code, "B%03d", n);
      ASSERT_GE(NouvelArticle(code), 0);
      codes.push_back(code);
      if (n == 150) continue;
      const std::vector<uint8_t> b = LireArticle(code);
      for (const char* depot : {"1", "2"}) {
        ASSERT_TRUE(stats.SeekStat(b.data(), depot, 2025, true));
        stats.MajSorties(1 + n % 12, n + 1, 2 * (n + 1), true);
        stats.MajEntrees(1, *depot == '1' ? 1000 : 10, 3, true);
        ASSERT_GE(stats.UpdateStat(), 0);
      }
      // One article more with a year before: a read then ends inside an
      // article's records.
      if (n == 100) {
        ASSERT_TRUE(stats.SeekStat(b.data(), "1", 2024, true));
        stats.MajEntrees(6, 7, 7, true);
        ASSERT_GE(stats.UpdateStat(), 0);
      }
    }
  }
  const EDate debut(2025, 1, 1), fin(2025, 12, 31);
  const auto figures = [&](CStatArt& stats, const std::string& code, int sorte) {
    const std::vector<uint8_t> a = LireArticle(code.c_str());
    const bool found = sorte == 2 ? stats.CalcStatsAllDepots(a.data(), debut, fin)
                                  : stats.CalcStats(a.data(), sorte == 0 ? "1" : "2", debut, fin);
    const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
    return std::make_pair(found, std::vector<uint8_t>(r, r + stats.GetSizeBuffer()));
  };
  const auto compare = [&](const std::vector<std::string>& order) {
    CStatArt ahead, alone;
    ahead.SetReadAhead(true);
    for (const std::string& code : order)
      for (int sorte = 0; sorte < 3; ++sorte) {
        const auto a = figures(ahead, code, sorte), b = figures(alone, code, sorte);
        ASSERT_EQ(a.first, b.first) << code << " " << sorte;
        ASSERT_TRUE(a.second == b.second) << code << " " << sorte;
        ASSERT_EQ(a.first, code != "B150") << code << " " << sorte;
      }
  };
  compare(codes);
  compare(std::vector<std::string>(codes.rbegin(), codes.rend()));
  CStatArt ahead;
  ahead.SetReadAhead(true);
  EXPECT_EQ(figures(ahead, "B010", 0).second, figures(ahead, "B010", 0).second);
  EXPECT_EQ(F(ahead, S::QteSorties4), 11);
  EXPECT_EQ(F(ahead, S::QteEntrees3), 1000);
  figures(ahead, "B009", 0);
  Ligne entree(13, "B010", 4, EDate(2025, 3, 20), EDate(), "1");
  ASSERT_TRUE(Mouvoir(entree));
  figures(ahead, "B010", 0);
  EXPECT_EQ(F(ahead, S::QteEntrees3), 1004);
}

// The list of the articles' statistics, in a dossier of one depot: two
// records for the article, its depot's and all depots', with its figures
// of today; nothing of the dossier is written, and writes are refused.
TEST(CStatArtListe, OneDepotGivesTwoRecordsAndWritesNothing) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(NouvelArticle("A"), 0);
  EDate aujourdhui;
  aujourdhui.Today();
  Ligne entree(13, "A", 6, aujourdhui);
  ASSERT_TRUE(Mouvoir(entree));
  const int fiches = NombreFiches("A");
  CStatArt2 liste;
  std::vector<std::string> depots;
  for (long p = liste.GetFirst(0); p >= 0; p = liste.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(liste.GetBuffer());
    EXPECT_STREQ(reinterpret_cast<const char*>(r + dict::StatArt2::CodeArt.offset), "A");
    depots.emplace_back(reinterpret_cast<const char*>(r + dict::StatArt2::CodeDepot.offset));
    EXPECT_EQ(RecordGet<double>(r, S::QteStock.offset), 6);
  }
  EXPECT_EQ(depots, (std::vector<std::string>{"", "1"}));
  EXPECT_EQ(liste.GetNbTotalDatas(false), 2);
  EXPECT_LT(liste.Insert(), 0);
  EXPECT_FALSE(liste.DeleteOne(liste.GetFirst(0)));
  EXPECT_EQ(NombreFiches("A"), fiches);
  GDataTable stockee(dict::StatArt2::kTableId);
  EXPECT_LT(stockee.GetNextPhysical(-1), 0);
  // A new article shows at the next walk.
  ASSERT_GE(NouvelArticle("B"), 0);
  EXPECT_EQ(liste.GetNbTotalDatas(false), 4);
}

// --- the generic article, collection and family -------------------------------

// Where each group table books what the article books, rule by rule.
TEST(CStatGroupeRegles, EachTableBooksByItsOwnRules) {
  using G = CStatGroupe;
  struct Cas {
    const char* nom;
    G::Regle regle;
    G::Passage p;
    bool horsStock;
    std::vector<G::Ecriture> attendu;
  };
  const auto P = [](uint8_t type, bool composant = false, int genreComposant = 0, bool posterieur = true) {
    G::Passage p;
    p.type = type, p.composant = composant, p.genreComposant = genreComposant, p.posterieur = posterieur;
    return p;
  };
  constexpr auto Gen = G::regleGenerique, Col = G::regleCollection, Fam = G::regleFamille;
  constexpr uint8_t St = 0, Doc = 1;
  const Cas cas[] = {
      {"generic: a delivery at the stock month", Gen, P(22), false, {{G::famSorties, St, false}}},
      {"collection: a delivery at the document month", Col, P(22), false, {{G::famSorties, Doc, false}}},
      {"family: a delivery at the stock month", Fam, P(22), false, {{G::famSorties, St, false}}},
      {"generic: an invoice books its margins, sales in their own year", Gen, P(23), false,
       {{G::famSorties, St, false}, {G::famVentes, Doc, true}, {G::famMarges, Doc, true}}},
      {"collection: an invoice, all in the record positioned", Col, P(23), false,
       {{G::famSorties, Doc, false}, {G::famVentes, Doc, false}, {G::famMarges, Doc, false}}},
      {"collection: a ticket before the inventory", Col, P(24, false, 0, false), false,
       {{G::famVentes, Doc, false}, {G::famMarges, Doc, false}, {G::famVentesCaisse, Doc, false},
        {G::famMargesCaisse, Doc, false}}},
      {"generic: a supplier order in its own year", Gen, P(10), false, {{G::famCommandesFourn, Doc, true}}},
      {"collection: a supplier order in the record positioned", Col, P(10), false,
       {{G::famCommandesFourn, Doc, false}}},
      {"generic: an inventory of an out-of-stock family", Gen, P(9), true, {{G::famInventaire, St, false}}},
      {"family out of stock: no inventory", Fam, P(9), true, {}},
      {"family out of stock: no entry of a supplier invoice", Fam, P(12), true,
       {{G::famFacturesFourn, Doc, true}}},
      {"family out of stock: no stock entry", Fam, P(13), true, {}},
      {"family out of stock: a receipt", Fam, P(11), true, {{G::famEntrees, St, false}}},
      {"family out of stock: a stock exit", Fam, P(25), true, {{G::famSorties, St, false}}},
      {"family out of stock: no component's stock exit", Fam, P(25, true, 1), true, {}},
      {"generic: no component's stock entry", Gen, P(13, true, 1), false, {}},
      {"generic: no component's supplier order", Gen, P(10, true, 2), false, {}},
      {"generic: a component's order stays in its record", Gen, P(21, true, 2), false,
       {{G::famCommandesClient, Doc, false}}},
      {"family: a component's order in its own year", Fam, P(21, true, 3), false,
       {{G::famCommandesClient, Doc, true}}},
      {"collection: a package component's delivery at its stock month", Col, P(22, true, 2), false,
       {{G::famSorties, St, false}}},
      {"collection: a composed article's component delivers nothing", Col, P(22, true, 1), false, {}},
      {"collection: a composed article's component invoice", Col, P(23, true, 1), false,
       {{G::famVentes, Doc, false}, {G::famMarges, Doc, false}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const G::Plan plan = G::PlanStat(c.regle, c.p, c.horsStock);
    ASSERT_EQ(plan.nombre, static_cast<int>(c.attendu.size()));
    for (int k = 0; k < plan.nombre; ++k) {
      const G::Ecriture &e = plan.ecritures[k], &a = c.attendu[static_cast<size_t>(k)];
      EXPECT_EQ(e.famille, a.famille) << k;
      EXPECT_EQ(e.date, a.date) << k;
      EXPECT_EQ(e.autreAnnee, a.autreAnnee) << k;
    }
  }
}

namespace {

namespace Ma = dict::StatArtMaster;
namespace Co = dict::StatCollection;
namespace Fa = dict::StatFamArt;

long Variante(const char* code, const char* generique, const char* collection, const char* famille) {
  CArticle articles;
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r), code);
  RecordPut(r, A::PxAchat.offset, 2.5);
  RecordPut(r, A::PxRevient.offset, 2.5);
  RecordPutText(r, A::CodeArtMaster.offset, A::CodeArtMaster.width, generique);
  RecordPutText(r, A::CodeCollection.offset, A::CodeCollection.width, collection);
  RecordPutText(r, A::CodeFam.offset, A::CodeFam.width, famille);
  return articles.Insert();
}

long Famille(const char* code, bool horsStock) {
  GDataTable familles(dict::Famille::kTableId);
  familles.InitBuffer();
  auto* r = static_cast<uint8_t*>(familles.GetBuffer());
  RecordPutText(r, dict::Famille::Code.offset, dict::Famille::Code.width, code);
  r[dict::Famille::HorsStock.offset] = horsStock;
  return familles.Insert();
}

// The stored record of a group table; empty when there is none.
std::vector<uint8_t> FicheGroupe(int table, const DFieldLayout& champCode, const DFieldLayout& champDepot,
                                 const DFieldLayout& champAnnee, int taille, const char* code, int annee) {
  GDataTable stats(table);
  std::vector<uint8_t> cle(static_cast<size_t>(champAnnee.End()), 0);
  RecordPutText(cle.data(), champCode.offset, champCode.width, code);
  RecordPutText(cle.data(), champDepot.offset, champDepot.width, "1");
  RecordPut<uint16_t>(cle.data(), champAnnee.offset, static_cast<uint16_t>(annee));
  if (stats.GetEqual(0, cle.data(), static_cast<int>(cle.size())) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
  return std::vector<uint8_t>(r, r + taille);
}
std::vector<uint8_t> Generique(const char* code, int annee) {
  return FicheGroupe(Ma::kTableId, Ma::CodeArtMaster, Ma::CodeDepot, Ma::Annee, Ma::TaxeTTCMontantVentes.End(), code,
                     annee);
}
std::vector<uint8_t> Collection(const char* code, int annee) {
  return FicheGroupe(Co::kTableId, Co::Code, Co::CodeDepot, Co::Annee, Co::Entrees2.offset, code, annee);
}
std::vector<uint8_t> FamilleStat(const char* code, int annee) {
  return FicheGroupe(Fa::kTableId, Fa::Code, Fa::CodeDepot, Fa::Annee, Fa::TaxeTTCMontantVentes.End(), code, annee);
}

}  // namespace

// A delivery dated at the end of June and delivered in July: the generic
// article and the family book it in July, the collection in June; taking it
// back leaves every record as it was. Two variants counted in one inventory
// give their groups the sum of their counts.
TEST(CStatGroupeReservations, MonthsOfEachGroupAndInventoriesAddedUp) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(Famille("FAM", false), 0);
  ASSERT_GE(Variante("V1", "G", "COL", "FAM"), 0);
  ASSERT_GE(Variante("V2", "G", "COL", "FAM"), 0);
  Ligne entree(13, "V2", 1, EDate(2025, 1, 10));
  ASSERT_TRUE(Mouvoir(entree));
  const std::vector<uint8_t> g0 = Generique("G", 2025), c0 = Collection("COL", 2025), f0 = FamilleStat("FAM", 2025);
  ASSERT_FALSE(g0.empty());
  ASSERT_FALSE(c0.empty());
  ASSERT_FALSE(f0.empty());
  EXPECT_EQ(Qte(g0, Ma::FamillesChiffre.offset, 1), 1);

  Ligne livraison(22, "V1", 3, EDate(2025, 6, 27), EDate(2025, 7, 1));
  ASSERT_TRUE(Mouvoir(livraison));
  const std::vector<uint8_t> g = Generique("G", 2025), c = Collection("COL", 2025), f = FamilleStat("FAM", 2025);
  EXPECT_EQ(Qte(g, Ma::Sorties.offset, 7), 3);
  EXPECT_EQ(Qte(g, Ma::Sorties.offset, 6), 0);
  EXPECT_EQ(Val(g, Ma::Sorties.offset, 7), Val(Fiche("V1", "1", 2025), S::SortiesMois.offset, 7));
  EXPECT_EQ(Qte(c, Co::Sorties.offset, 6), 3);
  EXPECT_EQ(Qte(c, Co::Sorties.offset, 7), 0);
  EXPECT_EQ(Qte(f, Fa::Sorties.offset, 7), 3);
  EXPECT_EQ(Qte(f, Fa::Sorties.offset, 6), 0);
  ASSERT_TRUE(Mouvoir(livraison, false));
  EXPECT_EQ(Generique("G", 2025), g0);
  EXPECT_EQ(Collection("COL", 2025), c0);
  EXPECT_EQ(FamilleStat("FAM", 2025), f0);

  Ligne un(9, "V1", 5, EDate(2025, 8, 31), EDate(), "1", 2.0), deux(9, "V2", 7, EDate(2025, 8, 31), EDate(), "1", 2.0);
  ASSERT_TRUE(Mouvoir(un));
  ASSERT_TRUE(Mouvoir(deux));
  EXPECT_EQ(RecordGet<double>(Generique("G", 2025).data(), Ma::QteInventaire.offset), 12);
  EXPECT_EQ(RecordGet<double>(Collection("COL", 2025).data(), Co::QteInventaire.offset), 12);
  EXPECT_EQ(RecordGet<double>(FamilleStat("FAM", 2025).data(), Fa::QteInventaire.offset), 12);
  EXPECT_EQ(RecordGet<double>(Generique("G", 2025).data(), Ma::Inventaire.offset),
            RecordGet<double>(Fiche("V1", "1", 2025).data(), S::Inventaire.offset) +
                RecordGet<double>(Fiche("V2", "1", 2025).data(), S::Inventaire.offset));
  // The article's own inventory is its count, not the sum.
  EXPECT_EQ(RecordGet<double>(Fiche("V1", "1", 2025).data(), S::QteInventaire.offset), 5);
}

// An invoice of December delivered in January: the generic article and the
// family take its exit into January of the new year and its sales into
// December of the old; the collection keeps both in the record of the
// delivery's year, at the document's month. A family marked out of stock
// takes no stock entry; an article without groups books only its own.
TEST(CStatGroupeReservations, YearsOfAnInvoiceAndAFamilyOutOfStock) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(Famille("FAM", false), 0);
  ASSERT_GE(Famille("FHS", true), 0);
  ASSERT_GE(Variante("V1", "G", "COL", "FAM"), 0);
  ASSERT_GE(Variante("H", "", "COL", "FHS"), 0);
  Ligne facture(23, "V1", 4, EDate(2024, 12, 30), EDate(2025, 1, 2));
  RecordPut(facture.data(), dict::Ligne::QteSaisie.offset, 4.0);
  RecordPut(facture.data(), dict::Ligne::MontantHTNet.offset, 40.0);
  RecordPut(facture.data(), dict::Ligne::MontantTTCNet.offset, 48.0);
  ASSERT_TRUE(Mouvoir(facture));
  const std::vector<uint8_t> g24 = Generique("G", 2024), g25 = Generique("G", 2025);
  const std::vector<uint8_t> f24 = FamilleStat("FAM", 2024), f25 = FamilleStat("FAM", 2025);
  const std::vector<uint8_t> c24 = Collection("COL", 2024), c25 = Collection("COL", 2025);
  ASSERT_FALSE(g24.empty() || g25.empty() || f24.empty() || f25.empty() || c25.empty());
  EXPECT_TRUE(c24.empty());
  EXPECT_EQ(Qte(g25, Ma::Sorties.offset, 1), 4);
  EXPECT_EQ(Qte(g24, Ma::Ventes.offset, 12), 4);
  EXPECT_EQ(RecordGet<double>(g24.data(), Ma::MontantVentesNet.At(11)), 40);
  EXPECT_EQ(RecordGet<double>(g24.data(), Ma::TaxeTTCMontantVentes.At(11)), 48);
  EXPECT_EQ(Qte(f25, Fa::Sorties.offset, 1), 4);
  EXPECT_EQ(Qte(f24, Fa::Ventes.offset, 12), 4);
  EXPECT_EQ(RecordGet<double>(f24.data(), Fa::TaxeTTCMontantVentes.At(11)), 48);
  EXPECT_EQ(Qte(c25, Co::Sorties.offset, 12), 4);
  EXPECT_EQ(Qte(c25, Co::Ventes.offset, 12), 4);
  EXPECT_EQ(RecordGet<double>(c25.data(), Co::MontantVentesNet.At(11)), 40);
  // The article itself booked no margins.
  EXPECT_EQ(RecordGet<double>(Fiche("V1", "1", 2024).data(), S::MontantVentesNet.At(11)), 0);

  Ligne entree(13, "H", 6, EDate(2025, 3, 3));
  ASSERT_TRUE(Mouvoir(entree));
  EXPECT_EQ(Qte(FamilleStat("FHS", 2025), Fa::Entrees.offset, 3), 0);
  EXPECT_EQ(Qte(Collection("COL", 2025), Co::Entrees.offset, 3), 6);
  EXPECT_TRUE(Generique("", 2025).empty());
}

namespace {

// The article statistics whose own record writes fail from the `n`th on.
class StatEnPanne : public CStatArt {
 public:
  explicit StatEnPanne(int n) : m_reste(n) {}
  long Update(long position = -1) override { return --m_reste < 0 ? -1 : CStatArt::Update(position); }

 private:
  int m_reste;
};

// Writes the inventory lines of one document into the line table.
void EnregistrerLignes(std::vector<Ligne*> lignes) {
  GDataTable table(kTableLigne);
  double position = 0;
  for (Ligne* l : lignes) {
    RecordPut<double>(l->data(), dict::Ligne::Position.offset, ++position);
    std::memcpy(table.GetBuffer(), l->data(), l->r.size());
    ASSERT_GE(table.Insert(), 0);
  }
}

}  // namespace

// Taking an inventory back out brings back what its lines had added to the
// article, the generic article, the collection and the family; a write
// that fails on the second line leaves every record as it was.
TEST(CStatGroupeReservations, TakingAnInventoryBackOut) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(Famille("FAM", false), 0);
  ASSERT_GE(Variante("V1", "G", "COL", "FAM"), 0);
  ASSERT_GE(Variante("V2", "G", "COL", "FAM"), 0);
  Ligne avant(9, "V1", 2, EDate(2025, 1, 31), EDate(), "1", 2.0);
  ASSERT_TRUE(Mouvoir(avant));
  const auto etat = [] {
    return std::vector<std::vector<uint8_t>>{Fiche("V1", "1", 2025), Fiche("V2", "1", 2025), Generique("G", 2025),
                                             Collection("COL", 2025), FamilleStat("FAM", 2025)};
  };
  Ligne un(9, "V1", 5, EDate(2025, 5, 15), EDate(), "1", 2.0), deux(9, "V2", 7, EDate(2025, 5, 15), EDate(), "1", 3.0);
  std::memcpy(un.data() + kPrefixe, "INV", 3);
  std::memcpy(deux.data() + kPrefixe, "INV", 3);
  // The article's inventory is replaced by its count; the groups' add up.
  const std::vector<std::vector<uint8_t>> avantInventaire = etat();
  ASSERT_TRUE(Mouvoir(un));
  ASSERT_TRUE(Mouvoir(deux));
  EnregistrerLignes({&un, &deux});
  const std::vector<std::vector<uint8_t>> inventorie = etat();
  EXPECT_EQ(RecordGet<double>(inventorie[2].data(), Ma::QteInventaire.offset), 14);

  StatEnPanne panne(1);
  EXPECT_FALSE(panne.DevaliderInventaire(un.data(), nullptr));
  EXPECT_EQ(etat(), inventorie);
  EXPECT_FALSE(panne.IsInTransaction());

  CStatArt stats;
  ASSERT_TRUE(stats.DevaliderInventaire(un.data(), nullptr));
  const std::vector<std::vector<uint8_t>> apres = etat();
  EXPECT_EQ(RecordGet<double>(apres[0].data(), S::QteInventaire.offset), 0);
  EXPECT_EQ(RecordGet<double>(apres[1].data(), S::QteInventaire.offset), 0);
  // The groups are back to the count made before.
  for (size_t k = 2; k < apres.size(); ++k) EXPECT_EQ(apres[k], avantInventaire[k]) << k;
}


// --- figures of a period of the groups ---------------------------------------------

namespace {

// One group table and where it keeps the figures the test reads.
struct TableGroupe {
  const char* nom;
  std::function<std::unique_ptr<CStatGroupe>()> table;
  DFieldLayout periodeEntrees, avantEntrees, serieEntrees, qteStock, stock, inventaire, prixMoyen, libelles;
  double inventaire2023a2025;  // the inventory that applies to the period below
  bool serieDouzeMois;         // the twelve months that end with the period
};
const std::vector<TableGroupe>& TablesGroupes() {
  static const std::vector<TableGroupe> tables = {
      {"generic article", [] { return std::make_unique<CStatArtMaster>(); }, Ma::QteEntrees3, Ma::QteEntrees2,
       Ma::RRangStockEntrees, Ma::QteStock, Ma::Stock, Ma::AppliqueQteInventaire, Ma::CoutUniteMoyen, Ma::LibellesMois,
       5 + 7 + 11, false},
      {"collection", [] { return std::make_unique<CStatCollection>(); }, Co::Entrees4, Co::Entrees3,
       Co::EmplacementSerieEntrees, Co::QteStock, Co::Stock, Co::AppliqueInventaire, Co::CoutUniteMoyen, Co::SerieLibelle,
       7 + 11, true},
      {"family", [] { return std::make_unique<CStatFamArt>(); }, Fa::Entrees4, Fa::Entrees3, Fa::EmplacementSerieEntrees,
       Fa::QteStock, Fa::Stock, Fa::AppliqueInventaire, Fa::CoutUniteMoyen, Fa::SerieLibelle, 7 + 11, true},
  };
  return tables;
}
double G(CStatGroupe& t, int offset) { return RecordGet<double>(static_cast<const uint8_t*>(t.GetBuffer()), offset); }

// Writes a year of `code`: its inventory, and entries of m pieces at 2
// each in each month m of `moisEntrees`.
void AnneeGroupe(CStatGroupe& t, const char* code, const char* depot, int annee, double inventaire,
                 std::initializer_list<int> moisEntrees, double sortieAvril = 0) {
  ASSERT_TRUE(t.SeekStat(code, depot, annee, true));
  ASSERT_TRUE(t.VerrouillerStat());
  t.AjouterInventaire(inventaire, 2 * inventaire, true);
  for (int m : moisEntrees) t.MajEntrees(m, m, 2 * m, true);
  if (sortieAvril != 0) t.MajSorties(4, 1, sortieAvril, true);
  ASSERT_GE(t.UpdateStat(), 0);
}

}  // namespace

// A period from 10 March to 20 April 2025 over three years of records, for
// each group table: the whole months of the period and what comes before;
// the generic article's series holds the period's months only, the
// collection's and the family's the twelve months back to May 2024; the
// generic article counts the inventory of every year up to the period, the
// others those of the years their period and series reach. A stock value
// that comes out negative counts nothing, and the average cost of a code
// without stock is 0 after one with stock.
TEST(CStatGroupePeriode, EachTableComputesByItsOwnRules) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const std::initializer_list<int> annee = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (const TableGroupe& tg : TablesGroupes()) {
    SCOPED_TRACE(tg.nom);
    const std::unique_ptr<CStatGroupe> t = tg.table();
    AnneeGroupe(*t, "X", "1", 2023, 5, {});
    AnneeGroupe(*t, "X", "1", 2024, 7, annee);
    AnneeGroupe(*t, "X", "1", 2025, 11, annee, 1000);
    AnneeGroupe(*t, "Y", "1", 2025, 4, {});
    ASSERT_TRUE(t->CalcStats("Y", "1", EDate(2025, 1, 1), EDate(2025, 1, 31)));
    t->CalcPrixMoyen();
    EXPECT_EQ(G(*t, tg.prixMoyen.offset), 2);

    ASSERT_TRUE(t->CalcStats("X", "1", EDate(2025, 3, 10), EDate(2025, 4, 20)));
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset), 3 + 4);
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset + 8), 2 * (3 + 4));
    EXPECT_EQ(G(*t, tg.avantEntrees.offset), 78 + 1 + 2);
    const auto slot = [&](int s) { return G(*t, tg.serieEntrees.offset + 16 * s); };
    EXPECT_EQ(slot(11), 4);
    EXPECT_EQ(slot(10), 3);
    EXPECT_EQ(slot(9), tg.serieDouzeMois ? 2 : 0);
    EXPECT_EQ(slot(0), tg.serieDouzeMois ? 5 : 0);
    const auto* r = static_cast<const uint8_t*>(t->GetBuffer());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + tg.libelles.offset + 21 * 11)),
              EDate(2025, 4, 1).DateToString(EDate::formatMonthYear).GetString());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + tg.libelles.offset)),
              tg.serieDouzeMois ? EDate(2024, 5, 1).DateToString(EDate::formatMonthYear).GetString() : "");
    EXPECT_EQ(G(*t, tg.inventaire.offset), tg.inventaire2023a2025);
    EXPECT_EQ(G(*t, tg.qteStock.offset), tg.inventaire2023a2025 + 78 + 10 - 1);
    EXPECT_EQ(G(*t, tg.stock.offset), 0);
    t->CalcPrixMoyen();
    EXPECT_EQ(G(*t, tg.prixMoyen.offset), 0);
    EXPECT_TRUE(t->HasFigures(0));
    EXPECT_TRUE(t->HasFigures(1));

    // Nothing to compute.
    EXPECT_FALSE(t->CalcStats("Z", "1", EDate(2025, 3, 10), EDate(2025, 4, 20)));
    EXPECT_FALSE(t->CalcStats("X", "1", EDate(2025, 4, 20), EDate(2025, 3, 10)));
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset), 0);
    EXPECT_FALSE(t->HasFigures(1));
    // A code without figures after one with an average cost has none.
    ASSERT_TRUE(t->CalcStats("Y", "1", EDate(2025, 1, 1), EDate(2025, 1, 31)));
    t->CalcPrixMoyen();
    ASSERT_EQ(G(*t, tg.prixMoyen.offset), 2);
    EXPECT_FALSE(t->CalcStats("Z", "1", EDate(2025, 1, 1), EDate(2025, 1, 31)));
    t->CalcPrixMoyen();
    EXPECT_EQ(G(*t, tg.prixMoyen.offset), 0);
  }
}

// Over every depot: the depots' figures added up; without quantities only
// the values are.
TEST(CStatGroupePeriode, AllDepotsAndSumsWithoutQuantities) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  for (const TableGroupe& tg : TablesGroupes()) {
    SCOPED_TRACE(tg.nom);
    const std::unique_ptr<CStatGroupe> t = tg.table(), autre = tg.table();
    AnneeGroupe(*t, "X", "1", 2025, 0, {3});
    AnneeGroupe(*t, "X", "2", 2025, 0, {3, 4});
    ASSERT_TRUE(t->CalcStatsAllDepots("X", EDate(2025, 3, 1), EDate(2025, 4, 30)));
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset), 3 + 3 + 4);
    EXPECT_EQ(G(*t, tg.qteStock.offset), 10);
    EXPECT_FALSE(t->CalcStatsAllDepots("Z", EDate(2025, 3, 1), EDate(2025, 4, 30)));

    ASSERT_TRUE(autre->CalcStats("X", "2", EDate(2025, 3, 1), EDate(2025, 4, 30)));
    t->RazFigures();
    t->AjouterStats(static_cast<uint8_t*>(autre->GetBuffer()), false);
    t->AjouterStats(static_cast<uint8_t*>(autre->GetBuffer()), false);
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset), 0);
    EXPECT_EQ(G(*t, tg.periodeEntrees.offset + 8), 2 * 2 * (3 + 4));
    EXPECT_EQ(G(*t, tg.qteStock.offset), 0);
    EXPECT_EQ(G(*t, tg.stock.offset), 2 * 14);
    EXPECT_EQ(G(*autre, tg.prixMoyen.offset), 2);
  }
}

// --- clearing before an inventory ----------------------------------------------------

namespace {

long NouveauGenerique(const char* code, double qteEntrees) {
  GDataTable generiques(dict::ArtMaster::kTableId);
  generiques.InitBuffer();
  auto* r = static_cast<uint8_t*>(generiques.GetBuffer());
  RecordPutText(r, dict::ArtMaster::CodeArtMaster.offset, dict::ArtMaster::CodeArtMaster.width, code);
  RecordPut(r, dict::ArtMaster::QteEntrees.offset, qteEntrees);
  return generiques.Insert();
}
std::vector<uint8_t> LireGenerique(const char* code) {
  GDataTable generiques(dict::ArtMaster::kTableId);
  char cle[dict::ArtMaster::CodeArtMaster.width] = {};
  std::strcpy(cle, code);
  if (generiques.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(generiques.GetBuffer());
  return std::vector<uint8_t>(r, r + generiques.GetSizeBuffer());
}

}  // namespace

// An inventory of 15 May 2025: the article's records in the depot lose
// their entries and exits of 2024 and of January to May 2025, June and
// later stay, and so do the article's own figures and its collection's
// and family's records; the generic article's likewise. A write that fails
// halfway changes no record and leaves the article as it was; the
// all-depots form clears every depot.
TEST(CStatGroupeInventaire, ClearingTheMonthsUpToAnInventory) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(Famille("FAM", false), 0);
  ASSERT_GE(Variante("V1", "G", "COL", "FAM"), 0);
  ASSERT_GE(NouveauGenerique("G", 0), 0);
  Ligne e24(13, "V1", 3, EDate(2024, 11, 5)), e1(13, "V1", 10, EDate(2025, 1, 10)), s3(25, "V1", 2, EDate(2025, 3, 10)),
      e6(13, "V1", 4, EDate(2025, 6, 10)), autre(13, "V1", 6, EDate(2025, 2, 1), EDate(), "2");
  for (Ligne* l : {&e24, &e1, &s3, &e6, &autre}) ASSERT_TRUE(Mouvoir(*l));
  const auto etat = [] {
    return std::vector<std::vector<uint8_t>>{Fiche("V1", "1", 2024), Fiche("V1", "1", 2025), Fiche("V1", "2", 2025),
                                             Generique("G", 2024),   Generique("G", 2025),   Collection("COL", 2025),
                                             FamilleStat("FAM", 2025)};
  };
  const std::vector<std::vector<uint8_t>> avant = etat();
  const std::vector<uint8_t> article = LireArticle("V1");
  EXPECT_EQ(RecordGet<double>(article.data(), A::QteEntrees.offset), 3 + 10 + 4 + 6);
  Ligne inventaire(9, "V1", 8, EDate(2025, 5, 15));

  std::vector<uint8_t> enPanne = article;
  StatEnPanne panne(1);
  EXPECT_FALSE(panne.RazAvantInventaire(inventaire.data(), enPanne.data(), EDate(2025, 5, 15)));
  EXPECT_EQ(etat(), avant);
  EXPECT_EQ(enPanne, article);
  EXPECT_FALSE(panne.IsInTransaction());

  std::vector<uint8_t> a = article;
  CStatArt stats;
  ASSERT_TRUE(stats.RazAvantInventaire(inventaire.data(), a.data(), EDate(2025, 5, 15)));
  const std::vector<std::vector<uint8_t>> apres = etat();
  EXPECT_EQ(Qte(apres[0], S::EntreesMois.offset, 11), 0);
  EXPECT_EQ(Qte(apres[1], S::EntreesMois.offset, 1), 0);
  EXPECT_EQ(Val(apres[1], S::EntreesMois.offset, 1), 0);
  EXPECT_EQ(Qte(apres[1], S::SortiesMois.offset, 3), 0);
  EXPECT_EQ(Qte(apres[1], S::EntreesMois.offset, 6), 4);
  EXPECT_EQ(apres[2], avant[2]);
  EXPECT_EQ(RecordGet<double>(a.data(), A::QteEntrees.offset), 4 + 6);
  EXPECT_EQ(RecordGet<double>(a.data(), A::QteSorties.offset), 0);
  const uint8_t* slot = a.data() + CArticle::kDepots;
  EXPECT_STREQ(reinterpret_cast<const char*>(slot), "1");
  EXPECT_EQ(RecordGet<double>(slot, CArticle::kDepotQteEntrees), 4);
  for (size_t k : {size_t{5}, size_t{6}}) {
    const int entrees = k == 5 ? Co::Entrees.offset : Fa::Entrees.offset;
    EXPECT_EQ(Qte(apres[k], entrees, 1), 0) << k;
    EXPECT_EQ(Qte(apres[k], entrees, 6), 4) << k;
  }
  // The generic article's own records are its table's to clear.
  EXPECT_EQ(apres[4], avant[4]);
  std::vector<uint8_t> g = LireGenerique("G");
  RecordPut(g.data(), dict::ArtMaster::QteEntrees.offset, 17.0);
  CStatArtMaster generiques;
  ASSERT_TRUE(generiques.RazAvantInventaire(inventaire.data(), g.data(), EDate(2025, 5, 15)));
  EXPECT_EQ(RecordGet<double>(g.data(), dict::ArtMaster::QteEntrees.offset), 4);
  EXPECT_EQ(Qte(Generique("G", 2024), Ma::FamillesChiffre.offset, 11), 0);
  EXPECT_EQ(Qte(Generique("G", 2025), Ma::FamillesChiffre.offset, 1), 0);
  EXPECT_EQ(Qte(Generique("G", 2025), Ma::FamillesChiffre.offset, 6), 4);

  // Every depot.
  std::vector<uint8_t> b = article;
  RecordPut<int32_t>(b.data(), A::NumeroInventaire.offset, 7);
  ASSERT_TRUE(stats.RazAvantInventaireTousDepots(inventaire.data(), b.data(), EDate(2025, 5, 15)));
  EXPECT_EQ(Qte(Fiche("V1", "2", 2025), S::EntreesMois.offset, 2), 0);
  EXPECT_EQ(Qte(Fiche("V1", "1", 2025), S::EntreesMois.offset, 6), 4);
  // No line of the document stored: the article is left with no last
  // inventory. One stored, counted in the second depot: the document is
  // the article's last inventory, whichever depot is cleared.
  EXPECT_EQ(RecordGet<int32_t>(b.data(), A::NumeroInventaire.offset), 0);
  {
    Ligne stockee(9, "V1", 8, EDate(2025, 5, 15), EDate(), "2");
    GDataTable lignes(kTableLigne);
    std::memcpy(lignes.GetBuffer(), stockee.data(), stockee.r.size());
    ASSERT_GE(lignes.Insert(), 0);
  }
  std::vector<uint8_t> c = article;
  ASSERT_TRUE(stats.RazAvantInventaireTousDepots(inventaire.data(), c.data(), EDate(2025, 5, 15)));
  EXPECT_EQ(RecordGet<EDate>(c.data(), A::DateInventaire.offset), EDate(2025, 5, 15));
  EXPECT_STREQ(reinterpret_cast<const char*>(c.data() + A::PrefixeInventaire.offset), "A");
  EXPECT_EQ(RecordGet<int32_t>(c.data(), A::NumeroInventaire.offset), 1);
}


// --- the stock state of a period cut inside months --------------------------------

namespace {

// Every record of a table, in its key 0 order.
std::vector<std::vector<uint8_t>> Table(uint32_t id) {
  GDataTable table(static_cast<int>(id));
  std::vector<std::vector<uint8_t>> records;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    records.emplace_back(r, r + table.GetSizeBuffer());
  }
  return records;
}
// The tables the replay writes.
std::vector<std::vector<std::vector<uint8_t>>> TablesRejeu() {
  std::vector<std::vector<std::vector<uint8_t>>> tables;
  for (uint32_t id : {uint32_t{S::kTableId}, uint32_t{A::kTableId}, dict::Depot::kTableId, dict::ArtInventaire::kTableId,
                      uint32_t{Ma::kTableId}, uint32_t{Co::kTableId}, uint32_t{Fa::kTableId}})
    tables.push_back(Table(id));
  return tables;
}

class EtatStock : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_GE(Famille("FAM", false), 0);
    ASSERT_GE(Variante("A", "G", "COL", "FAM"), 0);
    Ligne entree(13, "A", 20, EDate(2025, 3, 10)), le3(25, "A", 2, EDate(2025, 4, 3)),
        le10(25, "A", 3, EDate(2025, 4, 10)), le25(25, "A", 4, EDate(2025, 4, 25));
    for (Ligne* l : {&entree, &le3, &le10, &le25}) {
      ASSERT_TRUE(Mouvoir(*l));
      std::memcpy(l->data() + kPrefixe, "S", 1);
      RecordPut<int32_t>(l->data(), kNumero, ++numero);
    }
    EnregistrerLignes({&entree, &le3, &le10, &le25});
  }
  double Figure(CStatArt& stats, const DFieldLayout& champ) { return F(stats, champ); }
  CatalogueDossier dossier;
  int numero = 0;
};

}  // namespace

// From the 5th to the 20th of April: the exit of the 25th is out of it, the
// one of the 3rd comes before it, the one of the 10th is in it; every table
// the replay wrote is as it was, and a period of whole months is the
// article statistics' own.
TEST_F(EtatStock, APeriodInsideAMonthCountsItsDaysAndLeavesNothing) {
  const std::vector<uint8_t> article = LireArticle("A");
  const auto avant = TablesRejeu();
  CStatArtEtatStock etat;
  ASSERT_TRUE(etat.CalcStats(article.data(), "1", EDate(2025, 4, 5), EDate(2025, 4, 20)));
  EXPECT_EQ(F(etat, S::QteSorties4), 3);
  EXPECT_EQ(F(etat, S::QteSorties), 2);
  EXPECT_EQ(F(etat, S::QteStock), 20 - 2 - 3);
  EXPECT_EQ(F(etat, S::SortiesMensuel, 2 * 11), 3);
  EXPECT_EQ(TablesRejeu(), avant);
  EXPECT_FALSE(etat.IsInTransaction());

  CStatArt mois;
  ASSERT_TRUE(mois.CalcStats(article.data(), "1", EDate(2025, 4, 1), EDate(2025, 4, 30)));
  ASSERT_TRUE(etat.CalcStats(article.data(), "1", EDate(2025, 4, 1), EDate(2025, 4, 30)));
  EXPECT_EQ(F(etat, S::QteSorties4), 9);
  EXPECT_EQ(std::memcmp(etat.GetBuffer(), mois.GetBuffer(), static_cast<size_t>(mois.GetSizeBuffer())), 0);
  EXPECT_EQ(TablesRejeu(), avant);
}

// Inside a transaction the caller keeps open, the replay gives back only
// its own writes.
TEST_F(EtatStock, InsideTheCallersTransaction) {
  CArticle articles;
  ASSERT_TRUE(articles.StartTransaction());
  ASSERT_GE(NouvelArticle("B"), 0);
  const std::vector<uint8_t> article = LireArticle("A");
  const auto avant = TablesRejeu();
  CStatArtEtatStock etat;
  ASSERT_TRUE(etat.CalcStats(article.data(), "1", EDate(2025, 4, 5), EDate(2025, 4, 20)));
  EXPECT_EQ(F(etat, S::QteSorties4), 3);
  EXPECT_TRUE(articles.IsInTransaction());
  EXPECT_EQ(TablesRejeu(), avant);
  EXPECT_FALSE(LireArticle("B").empty());
  ASSERT_TRUE(articles.CloseTransaction());
  EXPECT_FALSE(LireArticle("B").empty());
}

// An inventory validated on the 2nd is set aside while the days before the
// start are replayed; the depots, the inventory dates and every other table
// are given back. A replay that fails halfway leaves nothing either.
TEST_F(EtatStock, InventoriesSetAsideAndAFailureHalfway) {
  {
    GDataTable pieces(dict::Piece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[dict::Piece::TypePiece.offset] = 9;
    std::memcpy(r + dict::Piece::PrefixePiece.offset, "INV", 3);
    RecordPut<int32_t>(r, dict::Piece::NumeroPiece.offset, 7);
    RecordPut(r, dict::Piece::DatePiece.offset, EDate(2025, 4, 2));
    r[dict::Piece::Cloture.offset] = 1;
    ASSERT_GE(pieces.Insert(), 0);
    InventaireDepot("1", EDate(2025, 4, 2));
    CArtInventaire dates;
    ASSERT_TRUE(dates.Enregistrer("A", "1", (int64_t{7} << 32) | 0x564E49, EDate(2025, 4, 2), true));
  }
  const std::vector<uint8_t> article = LireArticle("A");
  const auto avant = TablesRejeu();
  ASSERT_FALSE(avant[3].empty());
  const EDate dernier = CDepot::GetDateDernierInventaire("1"), complet = CDepot::GetDateDernierInventaireComplet("1");
  ASSERT_EQ(complet, EDate(2025, 4, 2));
  CStatArtEtatStock etat;
  ASSERT_TRUE(etat.CalcStats(article.data(), "1", EDate(2025, 4, 5), EDate(2025, 4, 20)));
  EXPECT_EQ(F(etat, S::QteSorties4), 3);
  EXPECT_EQ(TablesRejeu(), avant);
  EXPECT_EQ(CDepot::GetDateDernierInventaire("1"), dernier);
  EXPECT_EQ(CDepot::GetDateDernierInventaireComplet("1"), complet);

  // The article's record cannot be written from its second write on: the
  // lines before the start are replayed, the one after the end is not.
  struct EnPanne : CStatArtEtatStock {
    struct Articles : CArticle {
      long Update(long position = -1) override { return ++ecrits > 1 ? -1 : CArticle::Update(position); }
      int ecrits = 0;
    };
    std::unique_ptr<CArticle> NouvelleTableArticles() const override { return std::make_unique<Articles>(); }
  };
  EnPanne panne;
  const std::vector<uint8_t> bloque = LireArticle("A");
  const auto avantPanne = TablesRejeu();
  EXPECT_FALSE(panne.CalcStats(bloque.data(), "1", EDate(2025, 4, 5), EDate(2025, 4, 20)));
  EXPECT_EQ(TablesRejeu(), avantPanne);
  EXPECT_FALSE(panne.IsInTransaction());
  EXPECT_EQ(CDepot::GetDateDernierInventaireComplet("1"), complet);
}

}  // namespace c_stat_art_test
