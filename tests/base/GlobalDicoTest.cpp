#include "base/GlobalDico.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/EProcessSingleton.h"

namespace {

TEST(GlobalDico, OneDictionaryPerProcess) {
  GlobalDico* dico = GlobalDico::Instance();
  ASSERT_NE(dico, nullptr);
  EXPECT_EQ(GlobalDico::Instance(), dico);
  // Another library asking by name gets the same dictionary.
  EProcessSingleton<GlobalDico> other("ProcessDico");
  EXPECT_EQ(other.Get(), dico);
  other.Get()->SetValue("Test.Partagé", "oui");
  EXPECT_EQ(dico->GetValue("TEST.PARTAGÉ"), "oui");
  EXPECT_TRUE(dico->Remove("test.partagé"));
}

TEST(GlobalDico, KeysWithoutCase) {
  GlobalDico* dico = GlobalDico::Instance();
  const int size = dico->GetSize();
  dico->SetValue("Test.Name", "Caisse");
  EXPECT_EQ(dico->GetValue("TEST.NAME"), "Caisse");
  dico->SetValue("test.clé.été", "à");
  EXPECT_TRUE(dico->Exists("TEST.CLÉ.ÉTÉ"));
  EXPECT_EQ(dico->GetValue("Test.Clé.Été"), "à");
  dico->SetValue("TEST.NAME", "Comptoir");
  EXPECT_EQ(dico->GetSize(), size + 2) << "one pair per key";
  EXPECT_EQ(dico->GetValue("test.name"), "Comptoir");

  EXPECT_EQ(dico->GetValue("Test.Absent", "défaut"), "défaut");
  EXPECT_FALSE(dico->Exists("Test.Absent"));
  EXPECT_TRUE(dico->Remove("Test.Absent"));
  EXPECT_EQ(dico->GetSize(), size + 2);

  EXPECT_TRUE(dico->Remove("TEST.name"));
  EXPECT_TRUE(dico->Remove("test.CLÉ.été"));
  EXPECT_EQ(dico->GetSize(), size);
}

TEST(GlobalDico, ThreadsShareTheDictionary) {
  GlobalDico* dico = GlobalDico::Instance();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([dico, t] {
      for (int i = 0; i < 200; ++i) {
        Chaine key = Chaine("Test.Fil") + char('A' + t) + Chaine(char('a' + i % 26), 1 + i / 26);
        dico->SetValue(key, key);
        EXPECT_EQ(dico->GetValue(key), key);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 200; ++i) {
      Chaine key = Chaine("test.fil") + char('a' + t) + Chaine(char('A' + i % 26), 1 + i / 26);
      EXPECT_TRUE(dico->Exists(key));
      dico->Remove(key);
    }
  }
}

}  // namespace
