#include "framework/orvasse/EWinApp.h"

#include <gtest/gtest.h>

#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"

TEST(EWinApp, TheApplicationsSchemaIsTheOneTablesUse) {
  TestFolder folder;
  Dossier dossier(folder.Path());
  ASSERT_TRUE(dossier.IsOpen());
  EWinApp app;
  EXPECT_TRUE(app.GetPathFile().IsEmpty());
  app.SetSchema(dossier.Schema());
  EXPECT_EQ(ESchema::GetCurrent(), dossier.Schema());
  EXPECT_EQ(std::string(app.GetPathFile().GetString()), folder.Path());
  EDataTable table(family::id, nullptr);
  EXPECT_EQ(table.IsError(), 0);
  EXPECT_EQ(table.GetSchema(), app.GetSchema());
  app.SetSchema(nullptr);
  EXPECT_EQ(ESchema::GetCurrent(), nullptr);
  EXPECT_TRUE(app.GetPathFile().IsEmpty());
}
