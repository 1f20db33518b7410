#include "device/CDeviceInifile.h"

#include <gtest/gtest.h>

#include <string>

#include "device/CMigrationBase.h"
#include "tests/device/TemplateFiles.h"

namespace {

// A converter that answers as told.
class FakeMigration : public CMigrationBase {
 public:
  FakeMigration(int state, const Chaine& converted, int* runs) : m_result(state), m_runs(runs) {
    m_convertedPath = converted;
  }
  bool Migrate() override {
    ++*m_runs;
    m_state = m_result;
    return m_result == kCurrent || m_result == kConverted;
  }

 private:
  int m_result;
  int* m_runs;
};

// A file of the kind "[GENERAL]" with its "Version", at version 2.
class DriverFile : public CDeviceInifile {
 public:
  DriverFile() : CDeviceInifile(2) {}
  unsigned long GetVersion() const override { return Section("GENERAL").GetValue("Version").ToInt(); }
  Chaine Get(const char* section, const char* key) const { return Section(section).GetValue(key); }
  void Set(const char* section, const char* key, const char* value) { Section(section).SetValue(key, value); }
  bool Has(const char* section) const { return HasSection(section); }
  void Remove(const char* section) { RemoveSection(section); }

  bool withMigration = true;
  int migrationState = CMigrationBase::kConverted;
  Chaine convertedPath;
  mutable int runs = 0;

 protected:
  std::unique_ptr<CMigrationBase> GetMigration() const override {
    if (!withMigration) return nullptr;
    return std::make_unique<FakeMigration>(migrationState, convertedPath, &runs);
  }
  bool IsValid() const override { return HasSection("General"); }
};

}  // namespace

// An older file is converted before use; what the converter answers
// decides whether it opens, and from which path.
TEST(CDeviceInifile, OlderFilesOpenOnlyThroughTheirConverter) {
  TemplateFolder folder;
  const Chaine old = folder / "pilote.ini";
  const Chaine converted = folder / "pilote-2.ini";
  WriteFile(old, "[GENERAL]\r\nVersion=1\r\nNom=Ancien\r\n");
  WriteFile(converted, "[GENERAL]\r\nVersion=2\r\nNom=Converti\r\n");
  const struct {
    bool withMigration;
    int state;
    bool opens;
    const char* name;
    const char* path;
  } cases[] = {
      {true, CMigrationBase::kConverted, true, "Converti", "pilote-2.ini"},
      {true, CMigrationBase::kCurrent, true, "Ancien", "pilote.ini"},
      {true, CMigrationBase::kFailed, false, "", "pilote.ini"},
      {true, CMigrationBase::kMissing, false, "", "pilote.ini"},
      {true, -8, false, "", "pilote.ini"},
      {false, 0, false, "", "pilote.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    DriverFile file;
    file.withMigration = c.withMigration;
    file.migrationState = c.state;
    file.convertedPath = converted;
    EXPECT_EQ(file.Open(old, false), c.opens);
    EXPECT_EQ(file.IsOpen(), c.opens);
    EXPECT_EQ(file.Get("General", "Nom"), c.name);
    EXPECT_EQ(file.GetFilePath(), folder / c.path);
    EXPECT_EQ(file.runs, c.withMigration ? 1 : 0);
  }
  // At the required version or above, and as a new file, no converter runs.
  for (const char* version : {"2", "3"}) {
    WriteFile(old, std::string("[GENERAL]\r\nVersion=") + version + "\r\n");
    DriverFile file;
    EXPECT_TRUE(file.Open(old, false));
    EXPECT_EQ(file.runs, 0);
  }
  WriteFile(old, "[GENERAL]\r\nVersion=1\r\n");
  DriverFile fresh;
  EXPECT_TRUE(fresh.Open(old, true));
  EXPECT_EQ(fresh.runs, 0);
}

TEST(CDeviceInifile, SectionsByName) {
  TemplateFolder folder;
  const Chaine path = folder / "pilote.ini";
  WriteFile(path, "[GENERAL]\r\nVersion=2\r\n[CODES]\r\nGras=27,69\r\n[general]\r\nNom=Second\r\n");
  DriverFile file;
  ASSERT_TRUE(file.Open(path, false));
  // A section repeated in the file is one section, the first key winning.
  EXPECT_EQ(file.Get("General", "Nom"), "Second");
  EXPECT_EQ(file.Get("codes", "GRAS"), "27,69");
  // Reading a missing section makes none; writing one makes it at the end.
  EXPECT_FALSE(file.Has("TIMEOUT"));
  EXPECT_EQ(file.Get("TIMEOUT", "Lecture"), "");
  EXPECT_FALSE(file.Has("TIMEOUT"));
  file.Remove("Absente");
  file.Set("TIMEOUT", "Lecture", "2500");
  file.Remove("codes");
  EXPECT_FALSE(file.Has("CODES"));
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(ReadFile(path), "[GENERAL]\r\nVersion=2\r\nNom=Second\r\n[TIMEOUT]\r\nLecture=2500\r\n");
}
