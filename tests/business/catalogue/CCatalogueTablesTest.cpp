// Storage locations, the stock figures sent to the web shop and the work
// table of the price update.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "data/EAppServices.h"
#include "tests/business/catalogue/CatalogueDossier.h"

TEST(CLocalisation, DeletionRefusedWhileAnArticleNamesIt) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CLocalisation rayons;
  for (const char* code : {"R1", "R2"}) {
    rayons.InitBuffer();
    std::strcpy(static_cast<char*>(rayons.GetBuffer()), code);
    ASSERT_GE(rayons.Insert(), 0);
  }
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "ART");
  std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeClassement, "R1");
  ASSERT_GE(articles.Insert(), 0);
  EMessageRecorder messages;
  QWidget* parent = reinterpret_cast<QWidget*>(1);
  ASSERT_GE(rayons.GetFirst(0), 0);
  EXPECT_FALSE(rayons.CanDelete(parent, true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Chaine("Le code Localisation ou Rayon R1 est attaché à l'article ART"));
  ASSERT_GE(rayons.GetNext(), 0);
  EXPECT_TRUE(rayons.CanDelete(parent, true));
  EXPECT_EQ(messages.Messages().size(), 1u);
  // A change is noted for the registers that hold the location.
  CJlEnvoiCaisse journal;
  ASSERT_TRUE(journal.Journaliser(CLocalisation::kJournalLocalisation, "C1", "R2", "", ""));
  EXPECT_EQ(journal.EstAEnvoyer(CLocalisation::kJournalLocalisation, "C1", "R2", "", ""), 0);
  std::strcpy(static_cast<char*>(rayons.GetBuffer()) + 7, "Allée 2");
  ASSERT_GE(rayons.Update(), 0);
  EXPECT_FALSE(rayons.IsInTransaction());
  EXPECT_EQ(journal.EstAEnvoyer(CLocalisation::kJournalLocalisation, "C1", "R2", "", ""), 1);
}

TEST(CISVStock, FiguresSentToTheWebShop) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CISVStock envois;
  double s1 = -1, s2 = -1;
  EXPECT_FALSE(envois.GetStock("ART", "", s1, s2));
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 0);
  EXPECT_LT(envois.Find("", "1"), 0);
  ASSERT_TRUE(envois.SetStock("ART", "1", 2.345678, 4));
  ASSERT_TRUE(envois.SetStock("ART", "1", 2.345678, 5));
  ETimeStamp quand;
  ASSERT_TRUE(envois.GetStock("ART", "1", s1, s2, &quand));
  EXPECT_DOUBLE_EQ(s1, 2.346);
  EXPECT_EQ(s2, 5);
  EXPECT_NE(quand.GetValue(), 0);
  EXPECT_FALSE(envois.GetStock("ART", "", s1, s2));
  EXPECT_EQ(envois.GetNbTotalDatas(true), 1);
}

TEST(CMAJArt, TemporaryTableWithoutComputedFigures) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CMAJArt travail;
  ASSERT_NE(travail.GetBuffer(), nullptr);
  EXPECT_TRUE(travail.IsTemporaryFile());
  travail.InitBuffer();
  std::strcpy(static_cast<char*>(travail.GetBuffer()), "ART");
  static_cast<uint8_t*>(travail.GetBuffer())[300] = 42;
  ASSERT_GE(travail.Insert(), 0);
  ASSERT_GE(travail.GetFirst(0), 0);
  EXPECT_EQ(static_cast<uint8_t*>(travail.GetBuffer())[300], 42);
  EXPECT_EQ(GDataTable(CMAJArt::kTableId).GetNbTotalDatas(true), 0);
}
