// The figures pages of the generic article window offscreen, over article
// statistics the test gives per variant and depot: the statistics page sums
// the variants of the selected node for the depot of its tab, its stock
// column runs from the inventory whatever the order the rows are read in,
// "&K" shows the amounts in thousands, a family billed by time shows hours
// and a family outside stock the turnover alone; the stock-state page has
// one row per depot and the total.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtMaster.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "management/statpages/CGridStatData.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterStat.h"
#include "management/variants/CArtMasterView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/management/variants/StatistiquesVariantes.h"
#include "tests/ui/VariantRecords.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_stat_test {

namespace {

namespace AM = dict::ArtMaster;

// Entries 10 + k in each month, exits k, sales k, turnover 1234.5 * k and
// margin 100 * k, inventory `inventaire`, carried-over entries 5.
SStatFiche Figures(double k, double inventaire = 0) {
  SStatFiche s;
  for (auto& m : s.mois) {
    m.entrees.qte = 10 + k;
    m.sorties.qte = k;
    m.qteVendue = k;
    m.ca = 1234.5 * k;
    m.marge = 100 * k;
    m.nombre = 2;
  }
  s.report.entrees.qte = 5;
  s.total.entrees.qte = 5 + 12 * (10 + k);
  s.total.sorties.qte = 12 * k;
  s.inventaire.qte = inventaire;
  return s;
}

QString Cell(CGridCtrl* grid, int row, int column) {
  return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
}

// A cell's number, whatever its separators.
double Nombre(CGridCtrl* grid, int row, int column) {
  return Cell(grid, row, column).remove(' ').remove(QChar(0xA0)).replace(',', '.').toDouble();
}

class ArtMasterStat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_racine.data()));
    m_reglages = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_racine + "/settings").c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme1::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme2::kTableId, "M", "Moyen"}, std::tuple{dict::Gamme2::kTableId, "L", "Large"}})
      ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
    m_zone.resize(1000, 700);
    m_zone.show();
  }
  void TearDown() override {
    m_modele.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
    m_reglages.reset();
    std::filesystem::remove_all(m_racine);
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // "TEE" with its variants RM, RL, BM in family `famille` (may be empty).
  long Generique(const char* famille = "") {
    const long position = ::Generique(Societe(), "", true);
    if (*famille) {
      ChangerFamille(famille);
    }
    return position;
  }
  static void ChangerFamille(const char* famille) {
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    ASSERT_GE(generiques.GetEqual(0, cle, sizeof cle), 0);
    RecordPutText(static_cast<uint8_t*>(generiques.GetBuffer()), AM::CodeFam.offset, AM::CodeFam.width, famille);
    ASSERT_GE(generiques.Update(), 0);
  }
  // A family outside stock management, billed by time or not.
  static void Famille(const char* code, bool auTemps) {
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, code);
    f[CFamille::kHorsStock] = 1;
    f[CFamille::kOptionHorsStock] = auTemps ? 1 : 0;
    ASSERT_GE(familles.Insert(), 0);
  }
  CArtMasterView* Ouvrir(long position) {
    CFichiersDoc* document = m_modele.OpenFiche(AM::kTableId, [this] {
      auto* vue = new CArtMasterView;
      auto statistiques = std::make_unique<StatistiquesVariantes>();
      m_stats = statistiques.get();
      m_stats->m_figures = m_figures;
      vue->SetStatistiquesArticles(std::move(statistiques));
      return vue;
    }, position);
    CArtMasterView* vue = document ? document->FindView<CArtMasterView>() : nullptr;
    if (vue) vue->GetSheet()->setCurrentWidget(vue->GetStatPage());
    return vue;
  }
  static std::string Code(const char* couleur, const char* taille) { return CodeVariante(couleur, taille); }
  static CGridCtrl* Grille(CArtMasterView& vue, int which) { return vue.GetStatPage()->GetGrid(which); }

  DocumentsDossier m_dossier;
  std::string m_racine = (std::filesystem::temp_directory_path() / "art-master-stat-XXXXXX").string();
  std::unique_ptr<ScopedEnv> m_reglages;
  bool m_qt = (EnsureQt(), true);
  QMdiArea m_zone;
  CFichiersDocTemplate m_modele{CFichiersDocTemplate::IDR_FICHES, &m_zone,
                                [](uint32_t id) -> std::unique_ptr<GDataTable> {
                                  if (id == AM::kTableId) return std::make_unique<CArtMaster>();
                                  return std::make_unique<GDataTable>(static_cast<int>(id));
                                },
                                [] { return new CBrowseViewTralon; }};
  std::map<std::pair<std::string, std::string>, SStatFiche> m_figures;
  StatistiquesVariantes* m_stats = nullptr;
};

}  // namespace

// The turnover of the root sums every variant, that of the red node its
// two red variants only; the stock column is the inventory plus every
// entry minus every exit up to the row, read forwards, twice, or
// backwards; a variant without figures adds nothing.
TEST_F(ArtMasterStat, TheFiguresSumTheVariantsOfTheSelectedNode) {
  const long position = Generique();
  m_figures[{Code("R", "M"), ""}] = Figures(1, 7);
  m_figures[{Code("R", "L"), ""}] = Figures(2);
  m_figures[{Code("B", "M"), ""}] = Figures(4);
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CArtMasterStat* page = vue->GetStatPage();
  EXPECT_FALSE(page->GetAffichage()->isHidden());
  EXPECT_TRUE(page->GetDepots()->isHidden()) << "one depot";

  CGridCtrl* stock = Grille(*vue, CStatStockPage::kStockQte);
  // Inventory 7; carried over 3 x 5 entries; each month 3 x 10 + 7 in and
  // 7 out: the stock grows by 30 a month.
  const auto colonne = [&](bool inverse) {
    std::vector<QString> textes(15);
    for (int i = 0; i < 15; ++i) {
      const int r = inverse ? 14 - i : i;
      textes[static_cast<size_t>(r)] = Cell(stock, r, 2);
    }
    return textes;
  };
  const std::vector<QString> avant = colonne(false);
  EXPECT_EQ(Nombre(stock, 0, 2), 7);
  EXPECT_EQ(Nombre(stock, 1, 2), 22);
  EXPECT_EQ(Nombre(stock, 2, 2), 52);
  EXPECT_EQ(Nombre(stock, 13, 2), 22 + 12 * 30);
  EXPECT_EQ(Nombre(stock, 14, 2), 22 + 12 * 30) << "total";
  EXPECT_EQ(colonne(false), avant) << "read twice";
  EXPECT_EQ(colonne(true), avant) << "read backwards";

  CGridCtrl* ca = Grille(*vue, CStatStockPage::kCA);
  EXPECT_EQ(Nombre(ca, 1, 1), 1234.5 * 7);

  // The red node: RM and RL only.
  EDataExplorerTag rouge;
  rouge.Add(0, EDataExplorerValue("R", "Rouge"));
  vue->GetArbre()->Select(rouge);
  vue->OnSelectionArbre();
  EXPECT_EQ(Nombre(ca, 1, 1), 1234.5 * 3);
  EXPECT_EQ(Nombre(stock, 0, 2), 7);

  // Nothing computed for the blue variant: it adds nothing.
  m_stats->m_figures.erase({Code("B", "M"), ""});
  vue->GetArbre()->Select(EDataExplorerTag());
  vue->OnSelectionArbre();
  EXPECT_EQ(Nombre(ca, 1, 1), 1234.5 * 3);
}

// "&K": turnover and margin in thousands without decimals, quantity and
// count as they were, the box kept under "Stats en K" of the window's key.
TEST_F(ArtMasterStat, ThousandsDivideTheAmountsAlone) {
  const long position = Generique();
  m_figures[{Code("R", "M"), ""}] = Figures(3);
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CGridCtrl* ca = Grille(*vue, CStatStockPage::kCA);
  const QString quantite = Cell(ca, 1, 0), nombre = Cell(ca, 1, 3);
  EXPECT_EQ(Nombre(ca, 1, 1), 3703.5);
  EXPECT_EQ(Nombre(ca, 1, 2), 300);
  vue->GetStatPage()->GetEnK()->click();
  EXPECT_EQ(Cell(ca, 1, 1).remove(' '), QStringLiteral("4"));
  EXPECT_EQ(Cell(ca, 1, 2).remove(' '), QStringLiteral("0"));
  EXPECT_EQ(Cell(ca, 1, 0), quantite);
  EXPECT_EQ(Cell(ca, 1, 3), nombre);
  EXPECT_NE(ERegKey(Chaine(CArtMasterStat::kCleReglages))[Chaine("Stats en K")].Get(0u), 0u);
}

// A family billed by time: "Heures" heads the first column and 2.75 hours
// read "     2h45"; a family outside stock: the turnover alone, without the
// combo box, the quantities as quantities when not billed by time.
TEST_F(ArtMasterStat, TheFamilyDecidesHoursAndTheTurnoverAlone) {
  Famille("H", true);
  Famille("S", false);
  const long position = Generique("H");
  SStatFiche heures;
  heures.mois[0].qteVendue = 2.75;
  m_figures[{Code("R", "M"), ""}] = heures;
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CGridCtrl* ca = Grille(*vue, CStatStockPage::kCA);
  EXPECT_EQ(ca->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Heures"));
  EXPECT_EQ(Cell(ca, 1, 0), QStringLiteral("     2h45"));
  EXPECT_TRUE(vue->GetStatPage()->GetAffichage()->isHidden());
  m_modele.CloseAllDocuments(true);

  ChangerFamille("S");
  CArtMasterView* sans = Ouvrir(position);
  ASSERT_NE(sans, nullptr);
  CArtMasterStat* page = sans->GetStatPage();
  EXPECT_EQ(page->GetAffichage()->currentIndex(), CStatStockPage::kCA);
  EXPECT_EQ(page->GetAffichage()->currentText(), QStringLiteral("C.A. & Marges"));
  EXPECT_TRUE(page->GetAffichage()->isHidden());
  EXPECT_TRUE(page->GetGrid(CStatStockPage::kStockQte)->isHidden());
  EXPECT_TRUE(page->GetGrid(CStatStockPage::kStockVal)->isHidden());
  EXPECT_FALSE(page->GetGrid(CStatStockPage::kCA)->isHidden());
  EXPECT_EQ(Nombre(page->GetGrid(CStatStockPage::kCA), 1, 0), 2.75) << "a quantity, not hours";
}

// Three depots: the stock-state page lists each depot and the total; the
// statistics tab of depot 2 sums its figures alone.
TEST_F(ArtMasterStat, EachDepotHasItsRowAndItsTab) {
  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Boutique"), 0);
  const long position = Generique();
  for (const char* depot : {"1", "2", "3"}) {
    const double k = depot[0] - '0';
    SStatFiche s = Figures(k, 10 * k);
    m_figures[{Code("R", "M"), depot}] = s;
    m_figures[{Code("B", "M"), depot}] = s;
  }
  SStatFiche tous = Figures(100, 1000);
  m_figures[{Code("R", "M"), "*"}] = tous;
  m_figures[{Code("B", "M"), "*"}] = tous;
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CArtMasterStat* page = vue->GetStatPage();
  ASSERT_EQ(page->GetDepots()->count(), 4);
  CGridCtrl* ca = Grille(*vue, CStatStockPage::kCA);
  EXPECT_EQ(Nombre(ca, 1, 1), 2 * 123450) << "Tous";
  page->GetDepots()->setCurrentIndex(2);
  page->OnSelchangeDepot();
  ASSERT_EQ(page->GetDepots()->tabText(2), QStringLiteral("Entrepôt"));
  EXPECT_EQ(Nombre(ca, 1, 1), 2 * 2469);

  CArtMasterEtatStock* etat = vue->GetEtatStockPage();
  ASSERT_NE(etat, nullptr);
  vue->GetSheet()->setCurrentWidget(etat);
  const auto& lignes = etat->GetRows();
  ASSERT_EQ(lignes.size(), 4u);
  for (int d = 0; d < 3; ++d) {
    const double k = d + 1;
    EXPECT_EQ(lignes[static_cast<size_t>(d)].inventaire, 2 * 10 * k) << d;
    EXPECT_EQ(lignes[static_cast<size_t>(d)].stock, 2 * (10 * k + 5 + 12 * 10)) << d;
  }
  EXPECT_EQ(lignes[3].inventaire, 2000);
  EXPECT_EQ(Nombre(etat->GetGrid(), 3, 0), 2000);
  EXPECT_EQ(etat->GetGrid()->model()->headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("Total"));
}

// A generic article without variants: its tree is empty, every figure 0,
// nothing computed.
TEST_F(ArtMasterStat, AnEmptyTreeComputesNothing) {
  const long position = ::Generique(Societe(), "", false);
  m_figures[{Code("R", "M"), ""}] = Figures(3, 7);
  m_figures[{Code("R", "M"), "*"}] = Figures(3, 7);
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  vue->OnSelectionArbre();
  EXPECT_EQ(m_stats->m_calculs, 0);
  for (int r = 0; r < 13; ++r) {
    EXPECT_EQ(Nombre(Grille(*vue, CStatStockPage::kCA), r, 1), 0) << r;
    EXPECT_EQ(Nombre(Grille(*vue, CStatStockPage::kStockQte), r, 2), 0) << r;
  }
}

}  // namespace art_master_stat_test
