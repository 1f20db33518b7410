// The register's chooser on a real X server at the register's screen sizes
// (tools/x-screens.sh): inside the screen, its title and every key whole
// within the rounded window, the navigation and OK keys used with the
// mouse as a cashier would.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <filesystem>

#include "business/parties/CClient.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "ui/browse/BrowseTables.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"

namespace CBrowseDlgCaisseOnScreenTest {

class ChooserOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    m_ecran = std::make_unique<OnScreen>(ScreenDisplay());
    m_dossier = std::make_unique<PartiesDossier>();
    ASSERT_TRUE(m_dossier->IsReady());
    m_listes = m_dossier->Folder() + "/listes";
    std::filesystem::create_directories(m_listes);
    CListeIni::SetFolder(m_listes.c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
  }
  void TearDown() override {
    if (!m_ecran) return;
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_dossier.reset();
    m_ecran.reset();
  }
  static void Cliquer(QWidget* widget) {
    QWidget* fenetre = widget->window();
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(fenetre, widget->rect().center()));
    QTest::qWait(150);
  }

  std::unique_ptr<OnScreen> m_ecran;
  std::unique_ptr<PartiesDossier> m_dossier;
  std::string m_listes;
};

TEST_F(ChooserOnScreen, FitsTheScreenShowsItsKeysWholeAndAnswersTheMouse) {
  CClient clients;
  for (const char* code : {"C1", "C2"}) PartiesDossier::AddClient(clients, code);
  CBrowseDlgCaisse dlg(browse_tables::kClients, nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::qWait(300);
  const QRect ecran = dlg.screen()->availableGeometry();
  EXPECT_TRUE(ecran.contains(dlg.frameGeometry())) << ScreenSize();
  // The title fits its caption bar.
  const QFontMetrics metrique(dlg.font());
  EXPECT_LE(metrique.height(), CCaisseDialog::kCaption);
  EXPECT_LT(metrique.horizontalAdvance(dlg.windowTitle()), dlg.width() - 2 * CCaisseDialog::kCorner);
  // Every key whole, inside the window and clear of its rounded corners.
  const QRect interieur = dlg.rect().adjusted(CCaisseDialog::kFrame, CCaisseDialog::kFrame + CCaisseDialog::kCaption,
                                              -CCaisseDialog::kFrame, -CCaisseDialog::kFrame);
  for (int id : {1, 2, 57670, int(CBrowseDlgCaisse::kPremier), int(CBrowseDlgCaisse::kPrecedent),
                 int(CBrowseDlgCaisse::kSuivant), int(CBrowseDlgCaisse::kDernier)}) {
    CHoverButtonEx* bouton = dlg.Bouton(id);
    ASSERT_TRUE(bouton) << id;
    EXPECT_TRUE(bouton->isVisible()) << id;
    const QRect place(bouton->mapTo(&dlg, QPoint(0, 0)), bouton->size());
    EXPECT_TRUE(interieur.contains(place)) << id << " at " << ScreenSize();
    const QFontMetrics texte(bouton->font());
    EXPECT_LE(texte.horizontalAdvance(bouton->text()), bouton->width()) << id;
  }
  // The mouse: "Suivant" moves down a row, "Dernier" to the end, OK takes it.
  const int lignes = dlg.GetGrid()->GetDataSource()->rowCount();
  ASSERT_GE(lignes, 3);
  Cliquer(dlg.Bouton(CBrowseDlgCaisse::kSuivant));
  EXPECT_EQ(dlg.GetGrid()->currentIndex().row(), 1);
  Cliquer(dlg.Bouton(CBrowseDlgCaisse::kDernier));
  EXPECT_EQ(dlg.GetGrid()->currentIndex().row(), lignes - 1);
  EXPECT_FALSE(dlg.Bouton(CBrowseDlgCaisse::kSuivant)->isEnabled());
  Cliquer(dlg.Bouton(1));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace CBrowseDlgCaisseOnScreenTest
