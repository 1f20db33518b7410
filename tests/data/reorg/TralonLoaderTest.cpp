// The program's dictionary loader: the dossier's labels kept across the
// merge into a newer dictionary, the reorganised byte.
#include "data/reorg/TralonLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/framework/orvasse/ReOrgDossier.h"

namespace {

// The program's dictionary at the new layout, as a file.
class ProgramDictionary {
 public:
  ProgramDictionary() { reorg::NewLayout(m_dico); }
  DDicoHandler& Dico() { return m_dico; }
  std::string Save() {
    m_dico.Save(0, Path().c_str(), 0);
    return Path();
  }
  std::string Path() const { return m_folder.Path() + "/tralon.dic"; }

 private:
  reorg::Folder m_folder;
  DDicoHandler m_dico;
};

// Gives the dossier's dictionary its user's labels.
void Relabel(const reorg::OldDossier& dossier, const char* header, const char* description, const char* axis) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(dossier.Dictionary().c_str()));
  dico.GetItem(reorg::kGamme2)->SetNativeHeader(header);
  dico.GetItem(reorg::kGamme2)->SetNativeDescription(description);
  dico.GetItem(reorg::kAxis2)->SetNativeDescription(axis);
  ASSERT_TRUE(dico.Save(0, nullptr, 0));
}

TEST(TralonLoader, UserLabelsSurviveTheMergeIntoTheProgramsDictionary) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  // A label on "Gamme2" (found by name) and only a description on an item
  // of the axis (found by id).
  Relabel(dossier, "Pointures", "Pointures du magasin", "Axe des pointures");
  ProgramDictionary program;
  program.Dico().SetUserVersion(0);  // a program that never numbered its data
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load(dossier.Dictionary().c_str()));
  stored.SetUserVersion(0);
  ASSERT_TRUE(stored.Save(0, nullptr, 0));
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(loader.TakeReorganised());
  EXPECT_FALSE(loader.TakeReorganised());
  // The merge took the program's defaults.
  EXPECT_EQ(loader.GetItem(reorg::kGamme2)->GetNativeHeader(), "Gamme 2");

  DDicoBase* gamme = loader.GetItem(reorg::kGamme2);
  loader.GetDico()->SetInternalFlag(DDicoBase::internalModified, true);
  const bool created = gamme->GetInternalFlag(DDicoBase::internalCreated);
  loader.ApplyRememberedLabels();
  EXPECT_EQ(gamme->GetNativeHeader(), "Pointures");
  EXPECT_EQ(gamme->GetNativeDescription(), "Pointures du magasin");
  EXPECT_EQ(loader.GetItem(reorg::kAxis2)->GetNativeHeader(), "Axe 2");
  EXPECT_EQ(loader.GetItem(reorg::kAxis2)->GetNativeDescription(), "Axe des pointures");
  EXPECT_EQ(gamme->GetInternalFlag(DDicoBase::internalCreated), created);
  EXPECT_FALSE(gamme->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_TRUE(loader.GetDico()->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_EQ(loader.GetUserVersion(), 1u);
  // Saved in the dossier.
  DDicoHandler saved;
  ASSERT_TRUE(saved.Load(dossier.Dictionary().c_str()));
  EXPECT_EQ(saved.GetItem(reorg::kGamme2)->GetNativeHeader(), "Pointures");
  EXPECT_EQ(saved.GetUserVersion(), 1u);
}

TEST(TralonLoader, SameLabelsAreNotRememberedAndNothingIsSaved) {
  reorg::OldDossier dossier(2);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program;
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(loader.TakeReorganised());
  // Nothing remembered: the dictionary file is not written again.
  std::filesystem::rename(dossier.Dictionary(), dossier.Dictionary() + ".kept");
  loader.ApplyRememberedLabels();
  EXPECT_FALSE(std::filesystem::exists(dossier.Dictionary()));
}

TEST(TralonLoader, AFailedReorganisationFailsTheLoadingAndLeavesTheDossier) {
  reorg::OldDossier dossier(12);
  ASSERT_TRUE(dossier.IsOk());
  Relabel(dossier, "Pointures", "", "");
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  // A code one character wide: "C1" and "C10" meet on the unique key.
  ProgramDictionary program;
  DRubricTable* client = program.Dico().GetDico()->FindRubric("Client");
  client->FindVariable(Chaine("Code"))->SetSize(2);
  client->GetKey(0)->SetSegmentVariable(0, client->FindVariable(Chaine("Code")));
  DKeySegment segment = client->GetKey(0)->GetSegment(0);
  segment.length = 2;
  client->DeleteChild(client->GetKey(0));
  auto key = std::make_unique<DKey>(1010, Chaine("Key"));
  key->AddSegment(segment);
  client->AddChild(std::move(key));
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  EXPECT_EQ(loader.OpenSchema(&schema, 0), -1);
  EXPECT_FALSE(schema.IsOpen());
  EXPECT_FALSE(loader.TakeReorganised());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), before);
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load(dossier.Dictionary().c_str()));
  ESchema check;
  ASSERT_TRUE(check.Open(&stored, dossier.Folder().c_str(), false));
  EDataTable table(reorg::kClient, &check);
  EXPECT_EQ(table.GetNbDatas(false), 12);
}

}  // namespace
