// The data recalculation's summary, its step list and its step window.
#include <gtest/gtest.h>

#include <QPushButton>

#include <QApplication>
#include <QScreen>
#include <chrono>
#include <filesystem>
#include <stdlib.h>
#include <string>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/repair/CRecalculDonneesDlg.h"
#include "management/repair/RecalculSummary.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EStepCtrl.h"

namespace {

std::string MadeSettingsRoot() {
  std::string root = "/tmp/recalcul-summary-XXXXXX";
  if (!mkdtemp(root.data())) return {};
  return root + "/settings";
}

}  // namespace

TEST(RecalculSummary, ElapsedTime) {
  using namespace std::chrono;
  const struct {
    steady_clock::duration elapsed;
    const char* text;
  } cases[] = {
      {seconds(0), "00:00:00"},
      {seconds(20), "00:00:20"},  // a run from 23:59:50 to 00:00:10
      {milliseconds(59999), "00:00:59"},
      {minutes(61) + seconds(1), "01:01:01"},
      {hours(25) + seconds(3), "25:00:03"},  // past a day, not taken modulo 24
      {seconds(-5), "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_STREQ(RecalculElapsedText(c.elapsed), c.text) << c.text;
}

TEST(RecalculSummary, CompanyKeyAndLines) {
  EXPECT_STREQ(RecalculCompanyKey("Quincaillerie Dumas"), "Quincaillerie Dumas");
  EXPECT_STREQ(RecalculCompanyKey("A/B\\C"), "A_B_C");
  EXPECT_STREQ(RecalculCompanyKey("  "), "Unknown");
  EXPECT_STREQ(RecalculCompanyKey(""), "Unknown");

  RecalculSummary summary;
  summary.company = "Dumas";
  summary.program = "Korvane";
  summary.today = "31/12/2026";
  summary.elapsed = std::chrono::seconds(3725);
  summary.sizes = {12, 40, 30, 7};
  summary.errors.tva = 1;
  summary.errors.misPieces = 2;
  summary.errors.codeArtMaster = 3;
  const auto lines = RecalculSummaryLines(summary);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_STREQ(lines[0], "Recapitulatif du recalcul sur Dumas (Korvane le 31/12/2026)");
  EXPECT_STREQ(lines[1], "Durée du traitement: 01:02:05\n");
  EXPECT_STREQ(lines[2], "Taille de la base: 12 pièces, 40 lignes (dont 30 lignes articles), 7 articles");
  EXPECT_STREQ(lines[3],
               "Erreurs corrigées: TVA:1 Qte:0 DEEE:0 FrnCode:0 ArtComp:0 MisPieces:2 WrongDate:0 Depots:0 "
               "Devises:0 CodeArtMaster:3");
  summary.company = "";
  EXPECT_STREQ(RecalculSummaryLines(summary)[0], "Recapitulatif du recalcul sur Unknown (Korvane le 31/12/2026)");
  // Documents without their party: the first twenty named, then "...".
  for (int n = 1; n <= 21; ++n) {
    Chaine piece;
    piece.Format("F%d", n);
    summary.tiersAbsents.push_back(piece);
  }
  const auto avecAbsents = RecalculSummaryLines(summary);
  ASSERT_EQ(avecAbsents.size(), 5u);
  const std::string cinquieme = avecAbsents[4].GetString();
  EXPECT_EQ(cinquieme.rfind("Pièces sans tiers (chiffres du tiers non recalculés): 21 : F1, F2, ", 0), 0u)
      << cinquieme;
  EXPECT_NE(cinquieme.find(", F20, ..."), std::string::npos) << cinquieme;
  EXPECT_EQ(cinquieme.find("F21"), std::string::npos) << cinquieme;
}

// Each run takes the next free number; once 1 to 99 are taken, every run
// writes over the plain key.
TEST(RecalculSummary, RunKeys) {
  const std::string root = MadeSettingsRoot();
  ASSERT_FALSE(root.empty());
  ScopedEnv settings("TRALON_SETTINGS_ROOT", root.c_str());
  const ERegKey base("Recalcul");
  RecalculSummary summary;
  summary.company = "Dumas/Fils";
  summary.today = "01/01/2027";

  ERegKey first = WriteRecalculSummary(summary, &base);
  EXPECT_STREQ(first.GetPath(), ERegKey("Recalcul\\Dumas_Fils\\Recalcul N°01").GetPath());
  summary.errors.tva = 4;
  ERegKey second = WriteRecalculSummary(summary, &base);
  EXPECT_STREQ(second.GetPath(), ERegKey("Recalcul\\Dumas_Fils\\Recalcul N°02").GetPath());
  EXPECT_STREQ(first[Chaine("Erreurs")].Get(Chaine()).Left(24), "Erreurs corrigées: TVA:0");
  EXPECT_STREQ(second[Chaine("Erreurs")].Get(Chaine()).Left(24), "Erreurs corrigées: TVA:4");
  EXPECT_STREQ(second[Chaine("Identification")].Get(Chaine()),
               "Recapitulatif du recalcul sur Dumas/Fils ( le 01/01/2027)");
  EXPECT_EQ(second.GetValueNames().size(), 4u);

  const ERegKey company = base.SubKey("Dumas_Fils");
  for (int n = 3; n <= 99; ++n) {
    Chaine name;
    name.Format("Recalcul N°%02d", n);
    company.SubKey(name)[Chaine("Durée")].Set(Chaine("x"));
  }
  summary.errors.tva = 7;
  ERegKey plain = WriteRecalculSummary(summary, &base);
  EXPECT_STREQ(plain.GetPath(), company.SubKey("Recalcul").GetPath());
  summary.errors.tva = 8;
  // A run with documents whose party is gone names them in a fifth value,
  // which a later run over the same key does not keep.
  summary.tiersAbsents = {"Facture FA N°1 (C9)"};
  EXPECT_STREQ(WriteRecalculSummary(summary, &base).GetPath(), plain.GetPath());
  EXPECT_STREQ(plain[Chaine("Erreurs")].Get(Chaine()).Left(24), "Erreurs corrigées: TVA:8");
  EXPECT_STREQ(plain[Chaine("Tiers absents")].Get(Chaine()),
               "Pièces sans tiers (chiffres du tiers non recalculés): 1 : Facture FA N°1 (C9)");
  summary.tiersAbsents.clear();
  WriteRecalculSummary(summary, &base);
  EXPECT_EQ(plain.GetValueNames().size(), 4u);
  // the numbered runs are left as they were
  EXPECT_STREQ(first[Chaine("Erreurs")].Get(Chaine()).Left(24), "Erreurs corrigées: TVA:0");
  std::filesystem::remove_all(std::filesystem::path(root).parent_path());
}

TEST(StepCtrl, States) {
  EnsureQt();
  EStepCtrl steps;
  steps.Init(true);
  steps.SetSteps("Un|Deux|Trois", false);
  ASSERT_EQ(steps.count(), 3);
  EXPECT_EQ(steps.item(1)->text(), QStringLiteral("Deux"));
  EXPECT_EQ(steps.GetState(0), EStepCtrl::stateCurrent);
  EXPECT_EQ(steps.GetState(2), EStepCtrl::stateWaiting);

  EXPECT_TRUE(steps.SetCurrent("Trois"));
  EXPECT_EQ(steps.GetState(0), EStepCtrl::stateDone);
  EXPECT_EQ(steps.GetState(1), EStepCtrl::stateDone);
  EXPECT_EQ(steps.GetState(2), EStepCtrl::stateCurrent);
  EXPECT_FALSE(steps.SetCurrent("Quatre"));  // unknown: nothing moves
  EXPECT_EQ(steps.GetCurrent(), 2);
  EXPECT_TRUE(steps.item(0)->icon().cacheKey() != steps.item(2)->icon().cacheKey());

  steps.Step();
  steps.Step();  // past the end stays there
  EXPECT_EQ(steps.GetCurrent(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(steps.GetState(i), EStepCtrl::stateDone);

  steps.Init(false);
  steps.SetSteps("A||C", false);  // an empty title keeps its place
  EXPECT_EQ(steps.count(), 3);
  EXPECT_EQ(steps.GetCurrent(), -1);
  EXPECT_EQ(steps.GetState(0), EStepCtrl::stateWaiting);
  steps.SetSteps("A|B", true);
  EXPECT_EQ(steps.GetState(1), EStepCtrl::stateDone);
  steps.SetSteps("", false);
  EXPECT_EQ(steps.count(), 0);
}

TEST(RecalculStepWindow, StepsAndSize) {
  EnsureQt();
  QWidget main;
  main.resize(1024, 768);
  main.show();
  CRecalculDonneesDlg dlg;
  ASSERT_TRUE(dlg.Create(&main));
  EXPECT_FALSE(main.isEnabled());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Recalcul des données en cours..."));
  EStepCtrl* steps = dlg.GetSteps();
  ASSERT_EQ(steps->count(), 16);
  EXPECT_EQ(steps->item(0)->text(), QStringLiteral("R.A.Z. Stats. Familles d'articles"));
  EXPECT_EQ(steps->item(9)->text(), QStringLiteral("M.A.J. des Mouvements de stock"));
  EXPECT_EQ(steps->item(15)->text(), QStringLiteral("Report Fidélité Clients"));
  EXPECT_EQ(steps->GetState(0), EStepCtrl::stateCurrent);
  EXPECT_LE(dlg.width(), 1024);
  EXPECT_LE(dlg.height(), 768);
  // every title shows whole in the list
  for (int i = 0; i < steps->count(); ++i)
    EXPECT_LE(steps->visualItemRect(steps->item(i)).right(), steps->viewport()->width()) << i;

  dlg.SetCurrentStep(9);
  EXPECT_EQ(steps->GetState(8), EStepCtrl::stateDone);
  EXPECT_EQ(steps->GetState(9), EStepCtrl::stateCurrent);
  dlg.NextStep();
  EXPECT_EQ(steps->GetState(10), EStepCtrl::stateCurrent);
  // "Annuler" asks the run to stop.
  auto* annuler = dlg.findChild<QPushButton*>(QStringLiteral("ctl2"));
  ASSERT_NE(annuler, nullptr);
  EXPECT_EQ(annuler->text(), QStringLiteral("Annuler"));
  EXPECT_FALSE(dlg.IsCancelled());
  annuler->click();
  EXPECT_TRUE(dlg.IsCancelled());
  dlg.DestroyWindow();
  EXPECT_TRUE(main.isEnabled());
}
