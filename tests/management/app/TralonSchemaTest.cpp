#include "management/app/TralonSchema.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/QuentiFolders.h"
#include "tests/PrivateTmpdir.h"

namespace fs = std::filesystem;

// The application's temporary folder is made in a private system temporary
// folder, gone at the end.
[[maybe_unused]] static const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/tralon-management-XXXXXX");

TEST(TralonSchema, TemporaryFilesGoBesideTheDossierOnlyInClientServerMode) {
  char settings[] = "/tmp/tralonschema-settings-XXXXXX";
  char dossier[] = "/tmp/tralonschema-dossier-XXXXXX";
  ASSERT_TRUE(mkdtemp(settings));
  ASSERT_TRUE(mkdtemp(dossier));
  setenv("TRALON_SETTINGS_ROOT", settings, 1);
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(RECORDS_DICTIONARY));
  TralonSchema schema;
  ASSERT_TRUE(schema.Open(&dico, dossier, true));

  EXPECT_EQ(schema.GetTempFolder(), GetTempAppDirectory());
  ERegValue(ERegKey("Client-Serveur"), "Mode").Set(1u);
  const Chaine folder = schema.GetTempFolder();
  EXPECT_EQ(folder, Chaine(dossier) + "/temp/");
  EXPECT_TRUE(fs::is_directory(folder.GetString()));
  ERegValue(ERegKey("Client-Serveur"), "Mode").Set(0u);
  EXPECT_EQ(schema.GetTempFolder(), GetTempAppDirectory());

  schema.Close();
  unsetenv("TRALON_SETTINGS_ROOT");
  fs::remove_all(settings);
  fs::remove_all(dossier);
}

namespace {

// The program's dictionary over an empty dossier of the test's own.
class SchemaPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mkdtemp(m_root));
    setenv("TRALON_SETTINGS_ROOT", (std::string(m_root) + "/settings").c_str(), 1);
    ASSERT_TRUE(m_dico.Load(TRALON_DIC));
    ASSERT_TRUE(m_schema.Open(&m_dico, (std::string(m_root) + "/data").c_str(), true));
    m_schema.SetTempPrefix("TQ5");
  }
  void TearDown() override {
    m_schema.Close();
    for (const std::string& file : m_made) fs::remove(file);
    unsetenv("TRALON_SETTINGS_ROOT");
    fs::remove_all(m_root);
  }
  DRubricTable* Rubric(int id) { return m_schema.GetRubric(id); }
  std::string Path(int id, const char* name, int kind) {
    const std::string path = m_schema.GetPathFile(id ? Rubric(id) : nullptr, name, kind).GetString();
    if (!path.empty() && path.rfind(GetTempAppDirectory().GetString(), 0) == 0) m_made.push_back(path);
    return path;
  }

  char m_root[40] = "/tmp/tralonschema-paths-XXXXXX";
  DDicoHandler m_dico;
  TralonSchema m_schema;
  std::vector<std::string> m_made;
};

}  // namespace

TEST_F(SchemaPaths, EachKindComposesItsPath) {
  const std::string data = std::string(m_root) + "/data";
  const std::string temp = GetTempAppDirectory().GetString();
  EXPECT_EQ(Path(1116, "", ESchema::pathData), data + "/" + Rubric(1116)->GetFileName().GetString());
  // The saved filters' file, whatever the table.
  EXPECT_EQ(Path(1116, "", ESchema::pathFilters), data + "/FilterAc.btr");
  EXPECT_EQ(Path(1190, "", ESchema::pathFilters), data + "/FilterAc.btr");
  // A given name goes into the temporary folder as it is.
  EXPECT_EQ(Path(2005, "copie.db", ESchema::pathTempCopy), temp + "copie.db");
  // Only the logical-lock table has a default path.
  EXPECT_EQ(Path(1116, "", ESchema::pathDefault), "");
  EXPECT_EQ(Path(9852, "", ESchema::pathDefault), data + "/" + Rubric(9852)->GetFileName().GetString());
  EXPECT_EQ(Path(9852, "verrous", ESchema::pathDefault), data + "/verrous");
  // The register's own files belong to the register program only.
  EXPECT_EQ(Path(2005, "", TralonSchema::pathRegisterDocuments), "");
  EXPECT_EQ(Path(2005, "", 5), "");
}

TEST_F(SchemaPaths, ANamedTemporaryCopyIsMadeAfreshUnderTheSameName) {
  const std::string first = Path(2005, "", ESchema::pathTempCopy);
  EXPECT_EQ(first, std::string(GetTempAppDirectory().GetString()) + "Piece.tmp");
  ASSERT_TRUE(fs::exists(first));
  // Private to the user and empty.
  EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  { std::ofstream(first) << "old content"; }
  EXPECT_EQ(Path(2005, "", ESchema::pathTempCopy), first);
  EXPECT_EQ(fs::file_size(first), 0u);
}

TEST_F(SchemaPaths, TheNameOfATemporaryCopyIsCutByTheTableFlags) {
  // Contacts (14979) is copied by name.
  DRubricTable* contacts = Rubric(14979);
  ASSERT_NE(contacts, nullptr);
  const std::string temp = GetTempAppDirectory().GetString();
  contacts->SetFlags(1u << 21);
  EXPECT_EQ(Path(14979, "", ESchema::pathTempCopy), temp + "Contacts.tmp");
  contacts->SetName("ContactsDuDossier");
  EXPECT_EQ(Path(14979, "", ESchema::pathTempCopy), temp + "Contacts.tmp");
  contacts->SetFlags((1u << 21) | (1u << 20));
  EXPECT_EQ(Path(14979, "", ESchema::pathTempCopy), temp + "Contact.tmp");
}

TEST_F(SchemaPaths, OtherTemporaryFilesAreNewEachTime) {
  const std::string a = Path(1116, "", ESchema::pathTempCopy);
  const std::string b = Path(1116, "", ESchema::pathTempCopy);
  const std::string c = Path(2005, "", ESchema::pathTempFile);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  for (const std::string& path : {a, b, c}) {
    EXPECT_EQ(path.rfind(std::string(GetTempAppDirectory().GetString()) + "TQ5", 0), 0u) << path;
    EXPECT_TRUE(fs::exists(path));
  }
}

TEST_F(SchemaPaths, AStaleLockFileIsRemovedButAHeldOneIsKept) {
  const std::string path = Path(9852, "", ESchema::pathDefault);
  { std::ofstream(path) << "stale"; }
  Path(9852, "", ESchema::pathDefault);
  EXPECT_FALSE(fs::exists(path));
  // Another holder (its own open file description) has the file locked.
  { std::ofstream(path) << "held"; }
  const int fd = open(path.c_str(), O_RDWR);
  struct flock whole {};
  whole.l_type = F_RDLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &whole), 0);
  Path(9852, "", ESchema::pathDefault);
  EXPECT_TRUE(fs::exists(path));
  close(fd);
}
