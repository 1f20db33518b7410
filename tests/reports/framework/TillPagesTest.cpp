// The pages of the till statistics: the registers and the depots page, the
// opening hours and the tables kept under "StatCA", the subtotals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QTimeEdit>
#include <cstring>
#include <ctime>
#include <memory>

#include "business/company/CIDCaisse.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriodeHoraire.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/reports/framework/PageTestBase.h"
#include "ui/views/EPropertySheet.h"

namespace {

class TillPagesTest : public PageTestBase {
 protected:
  static void Caisse(uint16_t id, const char* nom) {
    CIDCaisse caisses;
    caisses.InitBuffer();
    auto* r = static_cast<char*>(caisses.GetBuffer());
    std::memcpy(r + CIDCaisse::kIDCaisse, &id, sizeof id);
    std::strncpy(r + CIDCaisse::kNom, nom, CIDCaisse::kNomSize - 1);
    ASSERT_GE(caisses.Insert(), 0);
  }
  static void Choisir(COptionCaisses* page, int index) {
    page->GetCombo()->setCurrentIndex(index);
    page->OnSelEndOkCaisses();
  }
  SPrintOption m_provider;
};

TEST_F(TillPagesTest, TheRegistersComeAfterAllOfThemAndOneRegisterTakesTheDepotsPageOut) {
  Caisse(2, "Comptoir");
  Caisse(1, "Entrée");
  CPrintDlg dialog(1116, &m_provider);
  auto* periode = new COptionPeriode;
  auto* depots = new COptionPrintDepots;
  auto* caisses = new COptionCaisses;
  dialog.AddOptionPage(periode);
  dialog.AddOptionPage(depots);
  dialog.AddOptionPage(caisses);
  dialog.show();
  QCoreApplication::processEvents();
  dialog.ActivatePage(caisses);
  QComboBox* combo = caisses->GetCombo();
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Toutes les caisses"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Entrée"));  // key order: id 1 first
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Comptoir"));
  EXPECT_EQ(caisses->GetCaisse(), 0);
  EXPECT_EQ(caisses->GetDepotsPage(), depots);

  EPropertySheet* sheet = dialog.GetSheet();
  Choisir(caisses, 2);
  EXPECT_EQ(caisses->GetCaisse(), 2);
  EXPECT_EQ(sheet->indexOf(depots), -1);
  EXPECT_EQ(depots->GetChoice(), COptionPrintDepots::kChoiceCurrent);
  Choisir(caisses, 1);  // another register: the page stays out
  EXPECT_EQ(sheet->indexOf(depots), -1);
  Choisir(caisses, 0);
  EXPECT_EQ(caisses->GetCaisse(), 0);
  EXPECT_EQ(sheet->indexOf(depots), sheet->count() - 1);  // back as the last page
  EXPECT_EQ(sheet->indexOf(caisses), 1);
  EXPECT_EQ(depots->GetChoice(), COptionPrintDepots::kChoiceCurrent);
}

TEST_F(TillPagesTest, WithoutTillsOrDepotsPageTheListHoldsAllRegistersAlone) {
  CPrintDlg dialog(1116, &m_provider);
  auto* caisses = new COptionCaisses;
  dialog.AddOptionPage(caisses);
  dialog.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(caisses->GetCombo()->count(), 1);
  EXPECT_EQ(caisses->GetDepotsPage(), nullptr);
  Choisir(caisses, 0);
  EXPECT_EQ(caisses->GetCaisse(), 0);
}

TEST_F(TillPagesTest, HoursAndTablesAreKeptUnderStatCAEvenWhenTheDialogIsCancelled) {
  {
    CPrintDlg dialog(1116, &m_provider);
    auto* page = new COptionPeriodeHoraire;
    dialog.AddOptionPage(page);
    dialog.show();
    QCoreApplication::processEvents();
    // Without a key: 8:00, 20:00 and the three boxes ticked.
    EXPECT_EQ(page->GetOuverture()->time(), QTime(8, 0));
    EXPECT_EQ(page->GetFermeture()->time(), QTime(20, 0));
    EXPECT_TRUE(page->GetRecapJour()->isChecked());
    EXPECT_TRUE(page->GetTabVendeur()->isChecked());
    EXPECT_TRUE(page->GetAfficherTout()->isChecked());
    EXPECT_EQ(page->GetOuverture()->displayFormat(), QStringLiteral("H:mm"));
    page->GetOuverture()->setTime(QTime(9, 45));
    page->GetFermeture()->setTime(QTime(18, 15));
    page->GetAfficherTout()->setChecked(false);
    dialog.reject();
  }
  ERegKey cle = ReportKey("StatCA");
  EXPECT_EQ(cle["HeureDebut"].Get(0u), 585u);
  EXPECT_EQ(cle["HeureFin"].Get(0u), 1095u);
  EXPECT_EQ(cle["AfficherTout"].Get(1u), 0u);
  CPrintDlg dialog(1116, &m_provider);
  auto* page = new COptionPeriodeHoraire;
  dialog.AddOptionPage(page);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(page->GetOuverture()->time(), QTime(9, 45));
  EXPECT_EQ(page->GetFermeture()->time(), QTime(18, 15));
  EXPECT_EQ(page->Ouverture, 585);
  EXPECT_FALSE(page->GetAfficherTout()->isChecked());
}

TEST_F(TillPagesTest, OneTableAtLeastStaysTicked) {
  CPrintDlg dialog(1116, &m_provider);
  auto* page = new COptionPeriodeHoraire;
  dialog.AddOptionPage(page);
  dialog.show();
  QCoreApplication::processEvents();
  QCheckBox* recap = page->GetRecapJour();
  QCheckBox* vendeur = page->GetTabVendeur();
  recap->click();  // clears the recap: the other stays
  EXPECT_FALSE(recap->isChecked());
  EXPECT_TRUE(vendeur->isChecked());
  vendeur->click();  // clearing the last one ticks the recap again
  EXPECT_TRUE(recap->isChecked());
  EXPECT_FALSE(vendeur->isChecked());
  recap->click();  // and the other way round
  EXPECT_FALSE(recap->isChecked());
  EXPECT_TRUE(vendeur->isChecked());
  EXPECT_FALSE(page->RecapJour);
  EXPECT_TRUE(page->TabVendeur);
}

TEST_F(TillPagesTest, StoredHoursReadAsMinutesOlderStampsAreRewrittenAndOthersFallBack) {
  // 9:30 local on 12 October 1979, as the older form stored it.
  std::tm local{};
  local.tm_year = 79;
  local.tm_mon = 9;
  local.tm_mday = 12;
  local.tm_hour = 9;
  local.tm_min = 30;
  local.tm_isdst = -1;
  const auto stamp = static_cast<uint32_t>(static_cast<int32_t>(std::mktime(&local)));
  bool ancien = false;
  struct {
    uint32_t stocke;
    int attendu;
    bool ancien;
  } cas[] = {{0, 0, false},        {1439, 1439, false}, {1440, 480, false},
             {86399, 480, false},  {stamp, 570, true},  {0xFFFFFFFFu, -1, true}};
  for (const auto& c : cas) {
    const int minutes = COptionPeriodeHoraire::LireMinutes(c.stocke, 480, ancien);
    if (c.attendu >= 0) {
      EXPECT_EQ(minutes, c.attendu) << c.stocke;
    }
    EXPECT_EQ(ancien, c.ancien) << c.stocke;
    EXPECT_GE(minutes, 0);
    EXPECT_LT(minutes, 1440);
  }
  ReportKey("StatCA")["HeureDebut"].Set(stamp);
  ReportKey("StatCA")["HeureFin"].Set(5000u);
  {
    COptionPeriodeHoraire page;
    EXPECT_EQ(page.Ouverture, 570);
    EXPECT_EQ(page.Fermeture, 20 * 60);
    EXPECT_EQ(ReportKey("StatCA")["HeureDebut"].Get(0u), 570u);  // rewritten at once
  }
}

TEST_F(TillPagesTest, SubtotalsDefaultToBothAndAreKept) {
  {
    CPrintDlg dialog(1116, &m_provider);
    auto* page = new COptionPeriodeSousTotaux;
    dialog.AddOptionPage(page);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->GetSemaine()->isChecked());
    EXPECT_TRUE(page->GetMois()->isChecked());
    page->GetMois()->click();
    dialog.reject();
  }
  EXPECT_EQ(ReportKey("StatCA")["Semaine"].Get(0u), 1u);
  EXPECT_EQ(ReportKey("StatCA")["Mois"].Get(1u), 0u);
  COptionPeriodeSousTotaux page;
  EXPECT_TRUE(page.Semaine);
  EXPECT_FALSE(page.Mois);
}

}  // namespace

namespace {

TEST_F(TillPagesTest, TheTariffsRunFromTheFirstToTheFifthUnlessChosen) {
  SPrintOption provider;
  CPrintDlg dialog(1116, &provider);
  auto* periode = new COptionPeriode;
  auto* tarifs = new COptionTarifs;
  dialog.AddOptionPage(periode);
  dialog.AddOptionPage(tarifs);
  // Never shown: the whole range.
  EXPECT_EQ(tarifs->GetTarifDu(), 0);
  EXPECT_EQ(tarifs->GetTarifAu(), 4);
  dialog.show();
  QCoreApplication::processEvents();
  dialog.ActivatePage(tarifs);
  ASSERT_EQ(tarifs->GetDu()->count(), 5);
  ASSERT_EQ(tarifs->GetAu()->count(), 5);
  EXPECT_EQ(tarifs->GetTarifDu(), 0);
  EXPECT_EQ(tarifs->GetTarifAu(), 4);
  tarifs->GetDu()->setCurrentIndex(1);
  tarifs->GetAu()->setCurrentIndex(2);
  EXPECT_EQ(tarifs->GetTarifDu(), 1);
  EXPECT_EQ(tarifs->GetTarifAu(), 2);
}

}  // namespace
