#include "business/catalogue/CJlEnvoiOxatis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/sTime.h"
#include "dict/Article.h"
#include "framework/orvasse/EDate.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace {

template <typename T>
void Put(uint8_t* p, int offset, T v) {
  std::memcpy(p + offset, &v, sizeof v);
}

template <typename T>
T Get(const uint8_t* p, int offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

sTime Heure(int h) {
  sTime t;
  t.hours = static_cast<uint8_t>(h);
  return t;
}

// A record of the journal written as the synchronisation stamps it.
void Stamp(CJlEnvoiOxatis& table, uint8_t type, const char* code, int date, int heure, const EDate& d, int h) {
  const long pos = table.Trouver(type, code);
  if (pos < 0) {
    table.InitBuffer();
    table.Record()[0] = type;
    std::strcpy(reinterpret_cast<char*>(table.Record() + 1), code);
  }
  Put(table.Record(), date, d);
  Put(table.Record(), heure, Heure(h));
  ASSERT_GE(pos < 0 ? table.Insert() : table.Update(pos), 0);
}

}  // namespace

TEST(CJlEnvoiOxatis, MergeKeepsTheLaterSendingOfEachAspectDateAndTimeTogether) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const EDate neuf(2024, 5, 9), dix(2024, 5, 10);
  {
    CJlEnvoiOxatis journal;
    Stamp(journal, 0, "ART", 81, 85, dix, 9);     // main data 10/05 09:00
    Stamp(journal, 0, "ART", 89, 93, neuf, 9);    // picture 09/05 09:00
  }
  CJlEnvoiOxatisTemp temp;
  ASSERT_TRUE(temp.GetBuffer());
  Stamp(temp, 0, "ART", 81, 85, neuf, 15);  // older day, later hour
  Stamp(temp, 0, "ART", 89, 93, dix, 8);    // later day, earlier hour
  Stamp(temp, 6, "FAM", 81, 85, dix, 12);   // a new object
  Put(temp.Record(), CJlEnvoiOxatis::kLibelleFamille, 'X');
  ASSERT_GE(temp.Update(), 0);
  ASSERT_TRUE(temp.Fusionner());

  CJlEnvoiOxatis journal;
  ASSERT_GE(journal.Trouver(0, "ART"), 0);
  EXPECT_EQ(Get<EDate>(journal.Record(), 81), dix);
  EXPECT_EQ(Get<sTime>(journal.Record(), 85), Heure(9));
  EXPECT_EQ(Get<EDate>(journal.Record(), 89), dix);
  EXPECT_EQ(Get<sTime>(journal.Record(), 93), Heure(8));
  ASSERT_GE(journal.Trouver(6, "FAM"), 0);
  EXPECT_EQ(Get<sTime>(journal.Record(), 85), Heure(12));
  EXPECT_FALSE(journal.IsInTransaction());
}

TEST(CJlEnvoiOxatis, CustomersAndFamiliesAreSentWhenNewOrChanged) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CJlEnvoiOxatis journal;
  std::vector<uint8_t> client(3671, 0);
  std::strcpy(reinterpret_cast<char*>(client.data()), "C001");
  std::strcpy(reinterpret_cast<char*>(client.data() + 11), "Dupont");
  // Never sent: to be sent.
  EXPECT_TRUE(journal.ClientModifie(client.data()));
  ASSERT_TRUE(journal.NoteEnvoiClient(client.data()));
  EXPECT_FALSE(journal.ClientModifie(client.data()));
  client[1757] = 1;
  EXPECT_TRUE(journal.ClientModifie(client.data()));
  client[1757] = 0;
  std::strcpy(reinterpret_cast<char*>(client.data() + 11), "Durand");
  EXPECT_TRUE(journal.ClientModifie(client.data()));

  std::vector<uint8_t> famille(1300, 0);
  std::strcpy(reinterpret_cast<char*>(famille.data()), "FAM");
  std::strcpy(reinterpret_cast<char*>(famille.data() + 9), "Outils");
  EXPECT_TRUE(journal.FamilleModifiee(famille.data()));
  ASSERT_TRUE(journal.NoteEnvoiFamille(famille.data()));
  EXPECT_FALSE(journal.FamilleModifiee(famille.data()));
  std::strcpy(reinterpret_cast<char*>(famille.data() + 9), "Outillage");
  EXPECT_TRUE(journal.FamilleModifiee(famille.data()));
}

TEST(CJlEnvoiOxatis, ArticlesComparePricesToTheLastDecimalAndTheirTaxInclusiveTariffs) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CJlEnvoiOxatis journal;
  std::vector<uint8_t> article(dict::Article::kSize, 0);
  std::strcpy(reinterpret_cast<char*>(article.data()), "ART");
  Put(article.data(), 186, 10.0);        // PxVenteHT0
  Put(article.data(), 186 + 8, 20.0);    // PxVenteHT1
  Put(article.data(), 2692 + 8, 24.0);   // PxVenteTTC1
  article[2687 + 1] = 1;                 // Arrondi1
  EXPECT_TRUE(journal.ArticleModifie(article.data(), "", 0));
  ASSERT_TRUE(journal.NoteEnvoiArticle(article.data(), "", 0));
  ASSERT_GE(journal.Trouver(0, "ART"), 0);
  EXPECT_EQ(Get<double>(journal.Record(), CJlEnvoiOxatis::kTarifs), 10.0);
  EXPECT_EQ(Get<double>(journal.Record(), CJlEnvoiOxatis::kTarifs + 8), 24.0);
  EXPECT_FALSE(journal.ArticleModifie(article.data(), "", 0));
  Put(article.data(), 186, 10.004);  // below half a unit of the last decimal
  EXPECT_FALSE(journal.ArticleModifie(article.data(), "", 0));
  Put(article.data(), 186, 10.01);
  EXPECT_TRUE(journal.ArticleModifie(article.data(), "", 0));

  // A picture is stale when its source is newer, date and time together.
  std::vector<uint8_t> image(52, 0);
  std::strcpy(reinterpret_cast<char*>(image.data()), "ART");
  Put(image.data(), 42, EDate(2000, 1, 1));
  EXPECT_TRUE(journal.IsAEnvoyer(CJlEnvoiOxatis::aspectImageWebArticle, image.data()));
  ASSERT_TRUE(journal.NoteEnvoi(CJlEnvoiOxatis::aspectImageWebArticle, image.data()));
  EXPECT_FALSE(journal.IsAEnvoyer(CJlEnvoiOxatis::aspectImageWebArticle, image.data()));
  Put(image.data(), 42, EDate(2999, 1, 1));
  EXPECT_TRUE(journal.IsAEnvoyer(CJlEnvoiOxatis::aspectImageWebArticle, image.data()));
}
