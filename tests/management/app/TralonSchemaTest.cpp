#include "management/app/TralonSchema.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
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
