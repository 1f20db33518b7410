#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <string>

#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CStatut.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/parties/PartiesDossier.h"

namespace familles_statuts_test {

namespace {

std::string Text(const void* record, int offset, int size) {
  return std::string(static_cast<const char*>(record) + offset, strnlen(static_cast<const char*>(record) + offset, size));
}

long AddFamille(CFamCli& familles, const char* code) {
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(f), code);
  f[CFamCli::kTypeClient] = 5;
  f[CFamCli::kTarif] = 3;
  RecordPut<double>(f, CFamCli::kRemise, 7.5);
  RecordPut<double>(f, CFamCli::kRemiseSupp, 2);
  f[CFamCli::kFidelite] = 1;
  f[CFamCli::kAutoLiquidation] = 1;
  return familles.Insert();
}

std::vector<std::pair<std::string, int>> Items(const QComboBox& combo) {
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < combo.count(); ++i) items.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i).toInt());
  return items;
}

}  // namespace

TEST(CFamCli, SettingsGoToTheCustomerByGroupWithThePeriodicInvoicing) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamCli familles;
  ASSERT_GE(AddFamille(familles, "PRO"), 0);
  CFactPeriode settings;
  settings.InitBuffer();
  auto* s = static_cast<uint8_t*>(settings.GetBuffer());
  s[CFactPeriode::kGenreTiers] = CFactPeriode::genreFamille;
  std::strcpy(reinterpret_cast<char*>(s) + CFactPeriode::kCodeTiers, "PRO");
  s[CFactPeriode::kPeriodicite] = CFactPeriode::mensuelle;
  ASSERT_GE(settings.Insert(), 0);
  // The family's derived regime text keeps to the four first ones.
  ASSERT_GE(familles.GetEqual(0, "PRO", 7), 0);
  EXPECT_EQ(Text(familles.GetBuffer(), CFamCli::kLibelleTypeClient, 71), "National");

  CClient clients;
  clients.InitBuffer();
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(c), "C1");
  CFactPeriode working(true);
  CClient::GroupesFamille groups;
  groups.tarif = false;
  groups.fidelite = false;
  clients.AppliquerFamille(familles.GetBuffer(), groups, &working);
  EXPECT_EQ(c[CClient::kTypeClient], 5);
  EXPECT_EQ(c[CClient::kTarif], 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CClient::kRemise), 7.5);
  EXPECT_EQ(c[CClient::kFidelite], 0);
  EXPECT_EQ(c[CClient::kAutoLiquidation], 1);  // always
  working.SetRangeTiers(CFactPeriode::genreClient, "C1");
  ASSERT_GE(working.GetFirst(1), 0);
  EXPECT_EQ(static_cast<uint8_t*>(working.GetBuffer())[CFactPeriode::kPeriodicite], CFactPeriode::mensuelle);
  EXPECT_LT(working.GetNext(), 0);

  // A used family stays; an unused one goes with its settings.
  std::strcpy(reinterpret_cast<char*>(c) + CClient::kCodeFamille, "PRO");
  ASSERT_GE(clients.Insert(), 0);
  const long pos = familles.GetEqual(0, "PRO", 7);
  EXPECT_FALSE(familles.IsSupprimable(reinterpret_cast<QWidget*>(&dossier), true));
  EXPECT_STREQ(dossier.Messages().Messages().back().content.GetString(),
               "Il existe une ou plusieurs fiches clients rattachées au code famille PRO...");
  EXPECT_FALSE(familles.DeleteOne(pos));
  ASSERT_TRUE(clients.DeleteOne(clients.GetEqual(0, "C1", 11)));
  ASSERT_TRUE(familles.DeleteOne(familles.GetEqual(0, "PRO", 7)));
  settings.SetRangeTiers(CFactPeriode::genreFamille, "PRO");
  EXPECT_LT(settings.GetFirst(1), 0);
}

TEST(CStatut, OfferedStatusesFollowTheCompanyMode) {
  OffscreenApp();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CStatut statuts;
  statuts.CreerStatutsStandard();
  statuts.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(statuts.GetBuffer()), 0, 60);
  std::strcpy(static_cast<char*>(statuts.GetBuffer()) + CStatut::kLibelle, "Revendeur");
  ASSERT_GE(statuts.Insert(), 0);
  uint8_t* societe = dossier.SocieteRecord();

  QComboBox combo;
  societe[CSociete::kModeStatuts] = 0;
  statuts.RemplirComboStatut(&combo, true, 0);
  EXPECT_EQ(combo.count(), 0);

  societe[CSociete::kModeStatuts] = 1;
  statuts.RemplirComboStatut(&combo, true, 51);
  using Items_ = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Items(combo), (Items_{{"Tous", 0}, {"Client", 52}, {"Prospect", 51}, {"Inactif", 53}}));
  EXPECT_EQ(combo.currentData().toInt(), 51);

  // Advanced mode without Prospect and Inactif: a prospect finds no item.
  societe[CSociete::kModeStatuts] = 2;
  societe[CSociete::kStatutsProspectInactif] = 0;
  statuts.RemplirComboStatutFiche(&combo, 2, false, 51);
  EXPECT_EQ(Items(combo), (Items_{{"Aucun", 50}, {"Revendeur", 60}}));
  EXPECT_EQ(combo.currentIndex(), 0);
  societe[CSociete::kStatutsProspectInactif] = 1;
  statuts.RemplirComboStatutFiche(&combo, 2, false, 51);
  EXPECT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.currentData().toInt(), 51);

  // Emptying the table leaves the four built-in statuses.
  statuts.SetKeyRange(0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(statuts.DeleteLoop(), 5);
  EXPECT_EQ(statuts.GetNbDatas(true), 4);
}

}  // namespace familles_statuts_test
