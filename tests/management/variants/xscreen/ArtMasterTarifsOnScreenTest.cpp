// The tariffs and complement pages of the generic article window on a real
// X server, driven by clicks and keys: the node "Rouge" clicked in the
// tree lists its two variants; a purchase price and a coefficient typed on
// the first line give its sale price; a right click on that line opens
// "&Frais d'approche", whose dialog, left with Escape, changes nothing;
// the VAT code picked among the company's rates by Space, End and Return;
// on "Complément" a main supplier typed for the line and Ctrl+S store it;
// the label shown when a variant is unavailable, its bar code and its
// customs nomenclature typed and stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/CNC8.h"
#include "dict/Fourn.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CDlgFraisApproche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterGestionGrille.h"
#include "management/variants/CArtMasterPageDepots.h"
#include "management/variants/CArtMasterView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/xscreen/TeeOnScreen.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_tarifs_on_screen_test {

namespace {

namespace A = dict::Article;

std::unique_ptr<GDataTable> TableEcran(uint32_t id) {
  if (id == CArtMaster::kTableId) return std::make_unique<CArtMaster>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

bool AttendreEcran(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

// The cached row of the variant `code`.
std::vector<uint8_t> Rangee(CArtMasterView& vue, const std::string& code) {
  for (const auto& row : vue.GetArbre()->GetCursorCache()->Rows())
    if (code == reinterpret_cast<const char*>(row.record.data() + A::CodeArt.offset)) return row.record;
  return {};
}

// The model column of the list's column showing `variable`; -1 when none.
int ColonneDe(CArtMasterGestionGrille& page, const char* variable) {
  for (uint32_t col = 1; !page.VariableColonne(col).IsEmpty(); ++col)
    if (page.VariableColonne(col) == variable) return static_cast<int>(col) - 1;
  return -1;
}

// The grid row of the variant `code`.
int LigneDe(CArtMasterGestionGrille& page, const std::string& code) {
  EGrid* grille = page.GetGrille();
  for (int r = 0; r < grille->GetNbRows(); ++r) {
    grille->SetFocus(r);
    if (code == reinterpret_cast<const char*>(static_cast<uint8_t*>(grille->GetBuffer()) + A::CodeArt.offset)) return r;
  }
  return -1;
}

// The program's area shown maximised, framed by the window manager.
bool MontrerZone(QMdiArea& zone) {
  zone.setWindowTitle(QStringLiteral("Korvane"));
  zone.showMaximized();
  if (!QTest::qWaitForWindowExposed(&zone)) return false;
  AttendreEcran([&] { return zone.frameGeometry() != zone.geometry(); });
  return true;
}

// The generic article's window at `position`, maximised and shown; null
// when it does not open.
CArtMasterView* OuvrirFiche(CFichiersDocTemplate& modele, long position) {
  CFichiersDoc* document = modele.OpenFiche(CArtMaster::kTableId, [] { return new CArtMasterView; }, position);
  CArtMasterView* vue = document ? document->FindView<CArtMasterView>() : nullptr;
  if (!vue) return nullptr;
  vue->parentWidget()->showMaximized();
  if (!QTest::qWaitForWindowExposed(vue)) return nullptr;
  QTest::qWait(50);
  return vue;
}

// The node "Rouge" of the tree clicked, its root unfolded first.
bool CliquerRouge(CArtMasterView& vue) {
  CArtMasterGammeDataTreeCtrl* arbre = vue.GetArbre();
  const QModelIndex racine = arbre->model()->index(0, 0);
  arbre->expand(racine);
  if (!AttendreEcran([&] { return arbre->model()->rowCount(racine) > 0; })) return false;
  const QModelIndex rouge = arbre->model()->index(0, 0, racine);
  EXPECT_TRUE(rouge.data().toString().contains(QStringLiteral("Rouge"))) << rouge.data().toString().toStdString();
  return e2e::ClickAt(arbre->viewport(), arbre->visualRect(rouge).center());
}

void TaperCellule(GGridWnd* grille, int row, int column, const char* texte) {
  ASSERT_TRUE(e2e::ClickCell(grille, row, column));
  e2e::TypeKeys(QString::fromUtf8(texte) + "\n");
  QApplication::processEvents();
}

}  // namespace

TEST(ArtMasterTarifsOnScreen, PricesLandedCostsAndASupplierTypedByClicksAndKeys) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  e2e::WorkAtScreen();
  ASSERT_TRUE(e2e::AtScreen());
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  long position = -1;
  TeeRougeMoyenLarge(dossier, position);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, "F1");
    ASSERT_GE(fournisseurs.Insert(), 0);
  }

  QMdiArea zone;
  ASSERT_TRUE(MontrerZone(zone));
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &TableEcran, [] { return new CBrowseViewTralon; }};
  CArtMasterView* vue = OuvrirFiche(modele, position);
  ASSERT_NE(vue, nullptr);

  // The "Tarifs" tab, then the node "Rouge" in the tree.
  QTabBar* onglets = vue->GetSheet()->tabBar();
  const auto onglet = [&](const QString& texte) {
    for (int i = 0; i < onglets->count(); ++i)
      if (onglets->tabText(i) == texte) return i;
    return -1;
  };
  ASSERT_GE(onglet(QStringLiteral("Tarifs")), 0);
  ASSERT_TRUE(e2e::ClickAt(onglets, onglets->tabRect(onglet(QStringLiteral("Tarifs"))).center()));
  CArtMasterTarifs* tarifs = vue->GetTarifsPage();
  ASSERT_TRUE(AttendreEcran([&] { return tarifs->isVisible(); }));
  ASSERT_TRUE(CliquerRouge(*vue));
  ASSERT_TRUE(AttendreEcran([&] { return !tarifs->IsMatrice() && tarifs->GetGrille()->GetNbRows() == 2; }));

  // Purchase price 10, then coefficient 3 on tariff 1: sale price 30.
  GGridWnd* grille = tarifs->GetFenetreGrille();
  const int ligne = LigneDe(*tarifs, "TEE0000RM");
  ASSERT_GE(ligne, 0);
  TaperCellule(grille, ligne, ColonneDe(*tarifs, "PxAchat"), "10");
  TaperCellule(grille, ligne, ColonneDe(*tarifs, "Coeff0"), "3");
  ASSERT_TRUE(AttendreEcran([&] {
    const std::vector<uint8_t> r = Rangee(*vue, "TEE0000RM");
    return !r.empty() && RecordGet<double>(r.data(), A::PxVenteHT0.offset) == 30;
  })) << RecordGet<double>(Rangee(*vue, "TEE0000RM").data(), A::PxVenteHT0.offset);
  EXPECT_EQ(RecordGet<double>(Rangee(*vue, "TEE0000RL").data(), A::PxVenteHT0.offset), 0);
  EXPECT_TRUE(vue->IsModified());

  // The VAT code of tariff 1: Space opens the company's rates on the cell,
  // End picks the last one, Return keeps it.
  const int colonneTVA = ColonneDe(*tarifs, "CodeTVA0");
  ASSERT_GE(colonneTVA, 0);
  ASSERT_TRUE(e2e::ClickCell(grille, ligne, colonneTVA));
  e2e::PressKey(Qt::Key_Space);
  ASSERT_TRUE(AttendreEcran([&] { return QApplication::activePopupWidget() != nullptr; })) << "the list of rates";
  QWidget* liste = QApplication::activePopupWidget();
  auto* taux = grille->findChild<QComboBox*>();
  ASSERT_NE(taux, nullptr);
  const int dernierCode = taux->itemData(taux->count() - 1).toInt();
  ASSERT_NE(Rangee(*vue, "TEE0000RM")[A::CodeTVA0.offset], dernierCode) << "a code the line has not";
  e2e::PressKeyFor(liste, Qt::Key_End);
  e2e::PressKeyFor(liste, Qt::Key_Return);
  ASSERT_TRUE(AttendreEcran([&] { return QApplication::activePopupWidget() == nullptr; }));
  e2e::PressKey(Qt::Key_Return);
  ASSERT_TRUE(AttendreEcran([&] {
    const std::vector<uint8_t> r = Rangee(*vue, "TEE0000RM");
    return !r.empty() && r[A::CodeTVA0.offset] == dernierCode;
  })) << int(Rangee(*vue, "TEE0000RM")[A::CodeTVA0.offset]) << " for " << dernierCode;

  // A right click on the line, "&Frais d'approche" by its key, the dialog
  // left with Escape: the row as it was.
  const std::vector<uint8_t> avant = Rangee(*vue, "TEE0000RM");
  bool dialogue = false, menuVu = false;
  QTimer suivre;
  suivre.setInterval(20);
  // Each key once: a second one would reach the window below.
  QObject::connect(&suivre, &QTimer::timeout, [&] {
    QWidget* actif = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    if (auto* menu = qobject_cast<QMenu*>(actif); menu && !menuVu) {
      menuVu = true;
      e2e::PressKeyFor(menu, Qt::Key_F);
    } else if (auto* dlg = dynamic_cast<CDlgFraisApproche*>(actif); dlg && !dialogue) {
      dialogue = true;
      e2e::PressKeyFor(dlg, Qt::Key_Escape);
    }
  });
  suivre.start();
  const QRect cellule = grille->visualRect(grille->model()->index(ligne, ColonneDe(*tarifs, "FraisApproche")));
  ASSERT_TRUE(e2e::ClickAt(grille->viewport(), cellule.center(), Qt::RightButton));
  ASSERT_TRUE(AttendreEcran([&] { return dialogue && !QApplication::activeModalWidget(); }))
      << "menu " << menuVu << " dialog " << dialogue;
  suivre.stop();
  EXPECT_EQ(Rangee(*vue, "TEE0000RM"), avant);

  // "Complément": the main supplier typed, then Ctrl+S.
  ASSERT_GE(onglet(QStringLiteral("Complément")), 0);
  ASSERT_TRUE(e2e::ClickAt(onglets, onglets->tabRect(onglet(QStringLiteral("Complément"))).center()));
  CArtMasterComplements* complements = vue->GetComplementsPage();
  ASSERT_TRUE(AttendreEcran([&] { return complements->isVisible() && complements->GetGrille()->GetNbRows() == 2; }));
  const int ligneComplement = LigneDe(*complements, "TEE0000RM");
  ASSERT_GE(ligneComplement, 0);
  TaperCellule(complements->GetFenetreGrille(), ligneComplement, ColonneDe(*complements, "ArtFournCodeFourn"), "F1");
  e2e::PressKey(Qt::Key_S, Qt::ControlModifier);
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "TEE0000RM";
  ASSERT_TRUE(AttendreEcran([&] {
    return articles.GetEqual(0, cle, sizeof cle) >= 0 &&
           std::strcmp(reinterpret_cast<const char*>(static_cast<uint8_t*>(articles.GetBuffer()) + A::CodeFourn.offset), "F1") == 0;
  })) << "the main supplier stored";
  EXPECT_EQ(RecordGet<double>(static_cast<uint8_t*>(articles.GetBuffer()), A::PxVenteHT0.offset), 30);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

// The level combo of "Tarifs" over the root of two levels, driven by a
// click and keys: its first item lays one value out for every variant, in
// one column titled with the value chosen; the window opened again comes
// back to that item.
TEST(ArtMasterTarifsOnScreen, TheLevelChosenByClickAndKeysComesBackAtTheNextOpening) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  e2e::WorkAtScreen();
  ASSERT_TRUE(e2e::AtScreen());
  std::string racineReglages = (std::filesystem::temp_directory_path() / "art-master-niveau-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(racineReglages.data()));
  ScopedEnv reglages("TRALON_SETTINGS_ROOT", racineReglages.c_str());
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  long position = -1;
  TeeRougeMoyenLarge(dossier, position);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  QMdiArea zone;
  ASSERT_TRUE(MontrerZone(zone));
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &TableEcran, [] { return new CBrowseViewTralon; }};
  // The window opened on "Tarifs", the root of the tree clicked.
  const auto ouvrir = [&]() -> CArtMasterTarifs* {
    CFichiersDoc* document = modele.OpenFiche(CArtMaster::kTableId, [] { return new CArtMasterView; }, position);
    CArtMasterView* vue = document ? document->FindView<CArtMasterView>() : nullptr;
    if (!vue) return nullptr;
    vue->parentWidget()->showMaximized();
    if (!QTest::qWaitForWindowExposed(vue)) return nullptr;
    QTabBar* onglets = vue->GetSheet()->tabBar();
    for (int i = 0; i < onglets->count(); ++i)
      if (onglets->tabText(i) == QStringLiteral("Tarifs")) e2e::ClickAt(onglets, onglets->tabRect(i).center());
    CArtMasterTarifs* tarifs = vue->GetTarifsPage();
    if (!AttendreEcran([&] { return tarifs->isVisible(); })) return nullptr;
    CArtMasterGammeDataTreeCtrl* arbre = vue->GetArbre();
    e2e::ClickAt(arbre->viewport(), arbre->visualRect(arbre->model()->index(0, 0)).center());
    QTest::qWait(50);
    return tarifs;
  };
  CArtMasterTarifs* tarifs = ouvrir();
  ASSERT_NE(tarifs, nullptr);
  CComboAxeArbre* niveau = tarifs->GetNiveau();
  ASSERT_TRUE(AttendreEcran([&] { return niveau->isVisible() && niveau->count() == 3; }));
  EXPECT_EQ(niveau->currentText(), QStringLiteral("Saisir les valeurs pour les articles finaux"));
  EXPECT_FALSE(tarifs->IsMatrice()) << "one line per variant";

  ASSERT_TRUE(e2e::ClickAt(niveau));
  ASSERT_TRUE(AttendreEcran([&] { return QApplication::activePopupWidget() != nullptr; }));
  QWidget* liste = QApplication::activePopupWidget();
  e2e::PressKeyFor(liste, Qt::Key_Home);
  e2e::PressKeyFor(liste, Qt::Key_Return);
  ASSERT_TRUE(AttendreEcran([&] { return tarifs->IsMatrice() && tarifs->GetGrille()->GetNbCols() == 1; }))
      << niveau->currentIndex();
  EXPECT_EQ(niveau->currentText(), QStringLiteral("Saisir la valeur commune pour l'ensemble des combinaisons"));
  EXPECT_EQ(tarifs->GetGrille()->GetColTitle(0), FromQString(tarifs->GetSelection()->currentText()));
  modele.CloseAllDocuments(true);
  QApplication::processEvents();

  tarifs = ouvrir();
  ASSERT_NE(tarifs, nullptr);
  ASSERT_TRUE(AttendreEcran([&] { return tarifs->IsMatrice() && tarifs->GetGrille()->GetNbCols() == 1; }))
      << "the choice kept under \"Axe2\"";
  EXPECT_EQ(tarifs->GetNiveau()->currentIndex(), 0);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
  std::filesystem::remove_all(racineReglages);
}


// The web shop's settings and the complement's codes of a variant on a
// real X server: on "Web::Infos" the label shown when the article is
// unavailable picked by Space, End and Return; on "Complément" a bar code
// and a customs nomenclature typed for the line; Ctrl+S stores them with
// the variant, the other variant left as it was.
TEST(ArtMasterTarifsOnScreen, AvailabilityLabelBarCodeAndNomenclatureTypedByClicksAndKeys) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen ecran(display);
  e2e::WorkAtScreen();
  ASSERT_TRUE(e2e::AtScreen());
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  long position = -1;
  TeeRougeMoyenLarge(dossier, position);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  {
    CArtMaster generiques;
    generiques.RePos(position);
    static_cast<uint8_t*>(generiques.GetBuffer())[dict::ArtMaster::Web.offset] = 1;
    ASSERT_GE(generiques.Update(position), 0);
    GDataTable nomenclatures(static_cast<int>(dict::CNC8::kTableId));
    nomenclatures.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(nomenclatures.GetBuffer()), dict::CNC8::CodeNC.offset, dict::CNC8::CodeNC.width,
                  "61091000");
    ASSERT_GE(nomenclatures.Insert(), 0);
  }

  QMdiArea zone;
  ASSERT_TRUE(MontrerZone(zone));
  CFichiersDocTemplate modele{CFichiersDocTemplate::IDR_FICHES, &zone, &TableEcran, [] { return new CBrowseViewTralon; }};
  CArtMasterView* vue = OuvrirFiche(modele, position);
  ASSERT_NE(vue, nullptr);
  QTabBar* onglets = vue->GetSheet()->tabBar();
  // A tab out of the bar's sight is brought into it as a person does, by
  // clicks on the bar's arrow.
  const auto cliquerOnglet = [&](const QString& texte) {
    for (int i = 0; i < onglets->count(); ++i) {
      if (onglets->tabText(i) != texte) continue;
      QToolButton* fleche = nullptr;
      for (QToolButton* bouton : onglets->findChildren<QToolButton*>())
        if (bouton->arrowType() == Qt::RightArrow) fleche = bouton;
      for (int n = 0; n < onglets->count() && fleche && fleche->isVisible() &&
                      !onglets->rect().contains(onglets->tabRect(i));
           ++n)
        e2e::ClickAt(fleche);
      return e2e::ClickAt(onglets, onglets->tabRect(i).center());
    }
    ADD_FAILURE() << "no tab " << texte.toStdString();
    return false;
  };

  // "Web::Infos", the node "Rouge".
  ASSERT_TRUE(cliquerOnglet(QStringLiteral("Web::Infos")));
  CArtMasterWebInfos* web = vue->GetWebInfosPage();
  ASSERT_TRUE(AttendreEcran([&] { return web->isVisible(); }));
  ASSERT_TRUE(CliquerRouge(*vue));
  ASSERT_TRUE(AttendreEcran([&] { return !web->IsMatrice() && web->GetGrille()->GetNbRows() == 2; }));
  GGridWnd* grille = web->GetFenetreGrille();
  const int ligne = LigneDe(*web, "TEE0000RM");
  ASSERT_GE(ligne, 0);
  const int colonneCause = ColonneDe(*web, "OptionGroupe7");
  ASSERT_GE(colonneCause, 0);
  ASSERT_TRUE(e2e::ClickCell(grille, ligne, colonneCause));
  e2e::PressKey(Qt::Key_Space);
  ASSERT_TRUE(AttendreEcran([&] { return QApplication::activePopupWidget() != nullptr; })) << "the four labels";
  QWidget* liste = QApplication::activePopupWidget();
  auto* libelles = grille->findChild<QComboBox*>();
  ASSERT_NE(libelles, nullptr);
  ASSERT_EQ(libelles->count(), 4);
  EXPECT_EQ(libelles->itemText(3), QStringLiteral("Article discontinué"));
  e2e::PressKeyFor(liste, Qt::Key_End);
  e2e::PressKeyFor(liste, Qt::Key_Return);
  ASSERT_TRUE(AttendreEcran([&] { return QApplication::activePopupWidget() == nullptr; }));
  e2e::PressKey(Qt::Key_Return);
  ASSERT_TRUE(AttendreEcran([&] {
    const std::vector<uint8_t> r = Rangee(*vue, "TEE0000RM");
    return !r.empty() && r[A::OptionGroupe7.offset] == 3;
  })) << int(Rangee(*vue, "TEE0000RM")[A::OptionGroupe7.offset]);

  // "Complément": the bar code and the nomenclature of the line, Ctrl+S.
  ASSERT_TRUE(cliquerOnglet(QStringLiteral("Complément")));
  CArtMasterComplements* complements = vue->GetComplementsPage();
  ASSERT_TRUE(AttendreEcran([&] { return complements->isVisible() && complements->GetGrille()->GetNbRows() == 2; }));
  const int ligneComplement = LigneDe(*complements, "TEE0000RM");
  ASSERT_GE(ligneComplement, 0);
  TaperCellule(complements->GetFenetreGrille(), ligneComplement, ColonneDe(*complements, "CodeOption2"), "61091000");
  TaperCellule(complements->GetFenetreGrille(), ligneComplement, ColonneDe(*complements, "CodeSecondaire"), "3012345678900");
  ASSERT_TRUE(AttendreEcran([&] {
    const std::vector<uint8_t> r = Rangee(*vue, "TEE0000RM");
    return !r.empty() && std::strcmp(reinterpret_cast<const char*>(r.data() + A::CodeOption2.offset), "61091000") == 0 &&
           std::strcmp(reinterpret_cast<const char*>(r.data() + A::CodeSecondaire.offset), "3012345678900") == 0;
  })) << "nc8 '" << reinterpret_cast<const char*>(Rangee(*vue, "TEE0000RM").data() + A::CodeOption2.offset) << "' bar code '"
      << reinterpret_cast<const char*>(Rangee(*vue, "TEE0000RM").data() + A::CodeSecondaire.offset) << "'";
  e2e::PressKey(Qt::Key_S, Qt::ControlModifier);
  CArticle articles;
  const auto stocke = [&](const char* code) -> const uint8_t* {
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) >= 0 ? static_cast<const uint8_t*>(articles.GetBuffer()) : nullptr;
  };
  ASSERT_TRUE(AttendreEcran([&] {
    const uint8_t* a = stocke("TEE0000RM");
    return a && std::strcmp(reinterpret_cast<const char*>(a + A::CodeOption2.offset), "61091000") == 0;
  })) << "the nomenclature stored; modified " << vue->IsModified() << " modal "
         << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none") << " nc8 '"
         << (stocke("TEE0000RM") ? reinterpret_cast<const char*>(stocke("TEE0000RM") + A::CodeOption2.offset) : "?") << "' bar '"
         << (stocke("TEE0000RM") ? reinterpret_cast<const char*>(stocke("TEE0000RM") + A::CodeSecondaire.offset) : "?") << "' cause "
         << (stocke("TEE0000RM") ? int(stocke("TEE0000RM")[A::OptionGroupe7.offset]) : -1);
  const uint8_t* rm = stocke("TEE0000RM");
  ASSERT_NE(rm, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(rm + A::CodeSecondaire.offset), "3012345678900");
  EXPECT_EQ(rm[A::OptionGroupe7.offset], 3);
  const uint8_t* rl = stocke("TEE0000RL");
  ASSERT_NE(rl, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(rl + A::CodeSecondaire.offset), "");
  EXPECT_STREQ(reinterpret_cast<const char*>(rl + A::CodeOption2.offset), "");
  EXPECT_EQ(rl[A::OptionGroupe7.offset], 0);
  modele.CloseAllDocuments(true);
  EWistral::ResetCurrentUser();
}

}  // namespace art_master_tarifs_on_screen_test
