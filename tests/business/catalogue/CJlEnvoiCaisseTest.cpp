#include "business/catalogue/CJlEnvoiCaisse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "business/catalogue/CArticle.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/fixtures/Engine.h"

namespace c_jl_envoi_caisse_test {

namespace {

long Find(CArticle& articles, const char* code) {
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  return articles.GetEqual(0, key, sizeof key);
}

void Rename(CArticle& articles, const char* code, const char* designation) {
  ASSERT_GE(Find(articles, code), 0);
  auto* r = static_cast<char*>(articles.GetBuffer());
  std::memset(r + CArticle::kDesignation, 0, 81);
  std::strcpy(r + CArticle::kDesignation, designation);
  ASSERT_GE(articles.Update(), 0);
}

// Ends the export of a till when the test leaves, however it ends.
struct ExportEnCours {
  explicit ExportEnCours(const char* caisse) { CJlEnvoiCaisse::SetExportEnCours(caisse); }
  ~ExportEnCours() { CJlEnvoiCaisse::SetExportEnCours(Chaine()); }
};

}  // namespace

TEST(CJlEnvoiCaisse, EachTillFollowsTheItemsItWasSentAndTheirChanges) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "ART");
  ASSERT_GE(articles.Insert(), 0);
  CJlEnvoiCaisse journal;
  const int art = CJlEnvoiCaisse::typeArticle;

  // Never sent: every till must receive it, and a change notes nothing.
  Rename(articles, "ART", "Premier nom");
  EXPECT_EQ(journal.GetNbTotalDatas(true), 0);
  EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 1);

  // Sent to 001 and 002: up to date there.
  ASSERT_TRUE(journal.Journaliser(art, "001", "ART", "", ""));
  ASSERT_TRUE(journal.Journaliser(art, "002", "ART", "", ""));
  EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 0);
  EXPECT_EQ(journal.EstAEnvoyer(art, "003", "ART", "", ""), 1);

  // An update that changes nothing notes nothing.
  Rename(articles, "ART", "Premier nom");
  EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 0);

  // A change: every till that had it must receive it again.
  Rename(articles, "ART", "Second nom");
  EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 1);
  EXPECT_EQ(journal.EstAEnvoyer(art, "002", "ART", "", ""), 1);
  EXPECT_EQ(journal.GetNbTotalDatas(true), 2);

  // Sent again to 001 only.
  ASSERT_TRUE(journal.Journaliser(art, "001", "ART", "", ""));
  EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 0);
  EXPECT_EQ(journal.EstAEnvoyer(art, "002", "ART", "", ""), 1);
  EXPECT_EQ(journal.GetNbTotalDatas(true), 2);
}

TEST(CJlEnvoiCaisse, DuringAnExportTheExportedTillKeepsTheItemAsSent) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  for (const char* code : {"ART", "NEUF"}) {
    articles.InitBuffer();
    std::strcpy(static_cast<char*>(articles.GetBuffer()), code);
    ASSERT_GE(articles.Insert(), 0);
  }
  CJlEnvoiCaisse journal;
  const int art = CJlEnvoiCaisse::typeArticle;
  ASSERT_TRUE(journal.Journaliser(art, "001", "ART", "", ""));
  ASSERT_TRUE(journal.Journaliser(art, "002", "ART", "", ""));
  {
    ExportEnCours export002("002");
    Rename(articles, "ART", "Pendant l'envoi");
    EXPECT_EQ(journal.EstAEnvoyer(art, "001", "ART", "", ""), 1);
    EXPECT_EQ(journal.EstAEnvoyer(art, "002", "ART", "", ""), 0);
    // An item that till 002 never had is written for it as sent.
    Rename(articles, "NEUF", "Nouveau");
    EXPECT_EQ(journal.EstAEnvoyer(art, "002", "NEUF", "", ""), 0);
    EXPECT_EQ(journal.EstAEnvoyer(art, "001", "NEUF", "", ""), 1);
    EDate today, sent;
    today.Today();
    ASSERT_GE(journal.GetEqual(0, "002", 4), 0);
    std::memcpy(&sent, static_cast<const char*>(journal.GetBuffer()) + CJlEnvoiCaisse::kDateEnvoi, sizeof sent);
    EXPECT_EQ(sent, today);
  }
  // A promotion item carries its three codes and is found with them.
  ASSERT_TRUE(journal.Journaliser(CJlEnvoiCaisse::typePromoItem, "002", "0", "PROMO", "ART"));
  EXPECT_EQ(journal.EstAEnvoyer(CJlEnvoiCaisse::typePromoItem, "002", "0", "PROMO", "ART"), 0);
  EXPECT_EQ(journal.EstAEnvoyer(CJlEnvoiCaisse::typePromoItem, "002", "0", "PROMO", "VIS"), 1);
}

TEST(CJlEnvoiCaisse, KindsOutsideTheNotedOnesAreIgnored) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "ART");
  ASSERT_GE(articles.Insert(), 0);
  CJlEnvoiCaisse journal;
  ASSERT_TRUE(journal.Journaliser(17, "001", "ART", "", ""));
  ASSERT_TRUE(journal.Journaliser(16, "001", "ART", "", ""));
  ASSERT_TRUE(journal.Journaliser(0, "001", "ART", "", ""));
  std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kDesignation, "Autre");
  for (int kind : {-1, 17}) journal.NoteModification(articles, kind, "ART", "", "");
  EXPECT_EQ(journal.EstAEnvoyer(17, "001", "ART", "", ""), 0);
  journal.NoteModification(articles, 16, "ART", "", "");
  EXPECT_EQ(journal.EstAEnvoyer(16, "001", "ART", "", ""), 1);
  journal.NoteModification(articles, 0, "ART", "", "");
  EXPECT_EQ(journal.EstAEnvoyer(0, "001", "ART", "", ""), 1);
}

// A station rewriting the record of a till that had the article (its date
// sent) while the article is changed beside it: the change waits for that
// station's end, then marks the record as that station left it; neither
// the date nor the mark is lost.
TEST(CJlEnvoiCaisse, AChangeBesideAnotherStationMarksTheRecordAsThatStationLeftIt) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "ART");
  ASSERT_GE(articles.Insert(), 0);
  CJlEnvoiCaisse journal;
  const int art = CJlEnvoiCaisse::typeArticle;
  ASSERT_TRUE(journal.Journaliser(art, "001", "ART", "", ""));
  const EDate envoi(2026, 1, 15);
  std::unique_ptr<CJlEnvoiCaisse> theirs;
  StationBeside other(dossier.Folder(), {[&] {
                                           // As a writer beside others reads it.
                                           theirs = std::make_unique<CJlEnvoiCaisse>();
                                           theirs->LockRowsRead(true);
                                           if (!theirs->StartConcurrentTransaction()) return false;
                                           const long pos = theirs->GetEqual(0, "001", 4);
                                           std::memcpy(static_cast<char*>(theirs->GetBuffer()) +
                                                           CJlEnvoiCaisse::kDateEnvoi,
                                                       &envoi, sizeof envoi);
                                           return pos >= 0 && theirs->Update(pos) >= 0;
                                         },
                                         [&] {
                                           std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                           return theirs->CloseTransaction();
                                         }});
  ASSERT_TRUE(other.IsReady());
  other.Next();
  ASSERT_TRUE(other.Done(1));
  other.Next();
  ASSERT_TRUE(articles.StartConcurrentTransaction());
  Rename(articles, "ART", "Autre nom");
  ASSERT_TRUE(articles.CloseTransaction());
  EXPECT_TRUE(other.Done(2));
  ASSERT_GE(journal.GetEqual(0, "001", 4), 0);
  const auto* r = static_cast<const char*>(journal.GetBuffer());
  EDate lue;
  std::memcpy(&lue, r + CJlEnvoiCaisse::kDateEnvoi, sizeof lue);
  EXPECT_EQ(lue, envoi);
  EXPECT_EQ(r[CJlEnvoiCaisse::kEtat], CJlEnvoiCaisse::etatModifie);
}

}  // namespace c_jl_envoi_caisse_test
