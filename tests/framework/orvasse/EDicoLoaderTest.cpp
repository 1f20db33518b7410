// The dossier's dictionary loader: a dossier at the program's dictionary
// opens as it is; an older one is merged and reorganised first, keeping
// the fields it created itself; one that cannot be brought up is refused
// and left as it was.
#include "framework/orvasse/EDicoLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ReOrgDossier.h"
#include "framework/ketrine/DDico.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"

namespace {

// The program's dictionary file, at the new layout (or the old one).
class ProgramDictionary {
 public:
  explicit ProgramDictionary(bool newLayout = true) {
    DDicoHandler dico;
    if (newLayout)
      reorg::NewLayout(dico);
    else
      reorg::OldLayout(dico);
    dico.Save(0, Path().c_str(), 0);
  }
  std::string Path() const { return m_folder.Path() + "/tralon.dic"; }

 private:
  reorg::Folder m_folder;
};

TEST(EDicoLoader, ADossierOfTheProgramsDictionaryOpensAsItIs) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program(false);
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(schema.IsOpen());
  EXPECT_EQ(loader.GetUserVersion(), 5u);
  EXPECT_EQ(loader.GetFolderName(), dossier.Folder().c_str());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), before);
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));
}

TEST(EDicoLoader, AnOlderDossierIsMergedAndReorganisedKeepingItsOwnFields) {
  reorg::OldDossier dossier(10, true);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program;
  EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "2026");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, EReOrgLauncher::optionBackup), dlOk);
  EXPECT_EQ(loader.GetUserVersion(), 7u);
  // The dossier's own field follows the program's fields, with its values.
  DRubricTable* client = loader.GetDico()->FindRubric("Client");
  ASSERT_NE(client, nullptr);
  DVariable* perso = client->FindVariable(Chaine("Perso"));
  ASSERT_NE(perso, nullptr);
  EXPECT_EQ(perso->GetAccelerator(), 1020u);
  EXPECT_EQ(perso->GetOffset(), 70);
  EXPECT_EQ(client->GetRecordSize(), 74);
  EXPECT_TRUE(perso->HasMinMax());
  EXPECT_EQ(perso->GetMin(), 1000);
  EXPECT_EQ(perso->GetMax(), 2000);
  EXPECT_EQ(client->FindVariable(Chaine("Vieux")), nullptr);  // dropped by the program
  EDataTable table(reorg::kClient, &schema);
  ASSERT_GE(table.GetEqual(0, "C4", 0), 0);
  EXPECT_EQ(reorg::GetInt(table.GetBuffer(), 70), 1004);
  EXPECT_EQ(reorg::GetInt(table.GetBuffer(), 50), 7);
  // The run's backup went with it.
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));
  // The dossier's file is the merged dictionary now: opened again, nothing
  // is left to do.
  schema.Close();
  EDicoLoader again(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
  ASSERT_EQ(again.OpenSchema(&schema, 0), dlOk);
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));
  const DVariable* kept = again.GetDico()->FindRubric("Client")->FindVariable(Chaine("Perso"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetMax(), 2000);
}

// The decimals are the dossier's: an upgrade keeps its precisions and its
// own categories and adds the program's new ones; a dossier of the
// program's version without categories takes the program's, and its
// fields the categories the program gives them, leaving its file as it is.
TEST(EDicoLoader, TheDossiersDecimalsSurviveItsUpgrade) {
  auto categories = [](const std::string& path, std::vector<DDico::Category> list) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(path.c_str()));
    dico.GetDico()->GetCategories() = std::move(list);
    ASSERT_TRUE(dico.Save(0, path.c_str(), 0));
  };
  ProgramDictionary program;
  categories(program.Path(), {{"Prix", "Prix", 2}, {"Taux", "Taux", 2}});
  {
    reorg::OldDossier dossier(10, true);
    ASSERT_TRUE(dossier.IsOk());
    categories(dossier.Dictionary(), {{"Prix", "Prix", 3}, {"Perso", "Perso", 1}});
    EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "2026");
    ESchema schema;
    ASSERT_EQ(loader.OpenSchema(&schema, EReOrgLauncher::optionBackup), dlOk);
    schema.Close();
    DDicoHandler saved;
    ASSERT_TRUE(saved.Load(dossier.Dictionary().c_str()));
    EXPECT_EQ(saved.GetPrecision("Prix", 0), 3);
    EXPECT_EQ(saved.GetPrecision("Taux", 0), 2);
    EXPECT_EQ(saved.GetPrecision("Perso", 0), 1);
  }
  ProgramDictionary same(false);
  categories(same.Path(), {{"Prix", "Prix", 4}});
  {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(same.Path().c_str()));
    dico.GetDico()->FindRubric("Client")->FindVariable(Chaine("Solde"))->SetCategory("Prix");
    ASSERT_TRUE(dico.Save(0, same.Path().c_str(), 0));
  }
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  EDicoLoader loader(dossier.Dictionary().c_str(), same.Path().c_str(), "", "");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_EQ(loader.GetPrecision("Prix", 0), 4);
  const DVariable* solde = loader.GetDico()->FindRubric("Client")->FindVariable(Chaine("Solde"));
  EXPECT_EQ(solde->GetCategory(), "Prix");
  EXPECT_EQ(solde->GetPrecision(nullptr, 0), 4);
  EXPECT_TRUE(loader.GetDico()->FindRubric("Client")->FindVariable(Chaine("Nom"))->GetCategory().IsEmpty());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), before);
}

TEST(EDicoLoader, RefusalsLeaveTheDossierAsItWas) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  ProgramDictionary program;
  ESchema schema;
  {
    EDicoLoader loader(dossier.Dictionary().c_str(), (dossier.Folder() + "/none.dic").c_str(), "", "");
    EXPECT_EQ(loader.OpenSchema(&schema, 0), dlReferenceNotFound);
  }
  {
    EDicoLoader loader((dossier.Folder() + "/none.dic").c_str(), program.Path().c_str(), "", "");
    EXPECT_EQ(loader.OpenSchema(&schema, 0), dlDicoNotFound);
  }
  {
    // The program is older than the dossier.
    DDicoHandler older;
    reorg::NewLayout(older);
    older.SetUserVersion(4);
    older.Save(0, (dossier.Folder() + "/older.dic").c_str(), 0);
    EDicoLoader loader(dossier.Dictionary().c_str(), (dossier.Folder() + "/older.dic").c_str(), "", "");
    EXPECT_EQ(loader.OpenSchema(&schema, 0), dlDossierNewer);
  }
  {
    // Another program has it open while it must be reorganised.
    DDicoHandler other;
    ASSERT_TRUE(other.Load(dossier.Dictionary().c_str()));
    ESchema open;
    ASSERT_TRUE(open.Open(&other, dossier.Folder().c_str(), false));
    EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
    EXPECT_EQ(loader.OpenSchema(&schema, 0), dlDossierInUse);
  }
  EXPECT_FALSE(schema.IsOpen());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), before);
}

// A dossier whose dictionary was changed outside the program (a field
// moved) would have every record reorganised on the wrong layout: its
// checksum stops the opening, and nothing is touched.
TEST(EDicoLoader, ADamagedDossierDictionaryStopsTheOpening) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program(false);
  const std::string written = reorg::FileBytes(dossier.Dictionary());
  DDicoHandler moved;
  ASSERT_TRUE(moved.Load(dossier.Dictionary().c_str()));
  moved.GetDico()->FindRubric("Client")->FindVariable(Chaine("Solde"))->SetOffset(34);
  ASSERT_TRUE(moved.Save(0, (dossier.Folder() + "/moved.dic").c_str(), 0));
  // The dossier's file with the field's new offset and nothing else changed.
  const std::string other = reorg::FileBytes(dossier.Folder() + "/moved.dic");
  std::string damaged = written;
  size_t at = 0;
  while (at < damaged.size() && damaged[at] == other[at]) ++at;
  ASSERT_LT(at + 4, damaged.size());
  damaged.replace(at, 4, other, at, 4);
  std::ofstream(dossier.Dictionary(), std::ios::binary | std::ios::trunc) << damaged;
  const std::string database = reorg::FileBytes(dossier.Folder() + "/" + ESchema::kDatabaseFile);

  EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
  ESchema schema;
  EXPECT_EQ(loader.OpenSchema(&schema, EReOrgLauncher::optionBackup), dlDicoInvalid);
  const std::string error = loader.GetLoadError().GetString();
  EXPECT_EQ(error.rfind(dossier.Dictionary() + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("checksum"), std::string::npos) << error;
  EXPECT_FALSE(schema.IsOpen());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), damaged);
  EXPECT_EQ(reorg::FileBytes(dossier.Folder() + "/" + ESchema::kDatabaseFile), database);
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));

  // The program's own dictionary damaged: refused, and said so.
  std::string programBytes = reorg::FileBytes(program.Path());
  programBytes[programBytes.size() / 2] ^= 0x10;
  std::ofstream(program.Path(), std::ios::binary | std::ios::trunc) << programBytes;
  std::ofstream(dossier.Dictionary(), std::ios::binary | std::ios::trunc) << written;
  EDicoLoader again(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
  EXPECT_EQ(again.OpenSchema(&schema, 0), dlReferenceInvalid);
  EXPECT_EQ(again.GetLoadError().Find((program.Path() + ": ").c_str()), 0) << again.GetLoadError().GetString();
  EXPECT_FALSE(schema.IsOpen());
}

TEST(EDicoLoader, ExclusiveUseForTheDictionaryAndTheDatabase) {
  reorg::OldDossier dossier(1);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program(false);
  EDicoLoader loader(dossier.Dictionary().c_str(), program.Path().c_str(), "", "");
  EXPECT_FALSE(loader.SetExclusive(true));  // no dossier open yet
  EXPECT_TRUE(loader.SetExclusive(false));
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  ASSERT_TRUE(loader.SetDBExclusive(true, false));
  ASSERT_TRUE(loader.SetExclusive(true));
  EXPECT_TRUE(loader.SetDBExclusive(false, false));
  EXPECT_TRUE(schema.IsExclusive());  // still held for the dictionary
  EXPECT_TRUE(loader.SetExclusive(false));
  EXPECT_FALSE(schema.IsExclusive());
  // Refused while another program has the dossier open.
  DDicoHandler other;
  ASSERT_TRUE(other.Load(dossier.Dictionary().c_str()));
  ESchema open;
  ASSERT_TRUE(open.Open(&other, dossier.Folder().c_str(), false));
  EXPECT_FALSE(loader.SetDBExclusive(true, false));
  EXPECT_FALSE(loader.SetExclusive(true));
  open.Close();
  EXPECT_TRUE(loader.SetExclusive(true));
  EXPECT_TRUE(loader.CloseFile());
  EXPECT_FALSE(schema.IsExclusive());
}

}  // namespace
