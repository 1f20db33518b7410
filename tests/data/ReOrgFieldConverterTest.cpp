// The reorganisation converts a field whose kind changed through the field
// buffers of the record layer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"
#include "tests/framework/orvasse/ReOrgDictionary.h"

TEST(ReOrgFieldConverter, AFieldOfAnotherKindIsConvertedRecordByRecord) {
  char name[] = "/tmp/reorg-XXXXXX";
  const std::string folder = mkdtemp(name);
  {
    DDicoHandler old;
    reorg::OldLayout(old);
    ASSERT_TRUE(old.Save(0, (folder + "/tralon.dic").c_str(), 0));
    ESchema schema;
    ASSERT_TRUE(schema.Open(&old, folder.c_str(), true));
    EDataTable client(reorg::kClient, &schema);
    for (int32_t balance : {-12, 0, 123456}) {
      client.InitBuffer();
      std::memcpy(client.GetBuffer(), std::to_string(balance).c_str(), std::to_string(balance).size());
      std::memcpy(static_cast<char*>(client.GetBuffer()) + 30, &balance, 4);
      ASSERT_GE(client.Insert(), 0);
    }
  }
  DDicoHandler fresh;
  reorg::NewLayout(fresh);
  EReOrgLauncher launcher(&fresh, true, nullptr, 0);
  launcher.SetFolderName(folder.c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);

  ESchema schema;
  ASSERT_TRUE(schema.Open(&fresh, folder.c_str(), false));
  EDataTable client(reorg::kClient, &schema);
  int seen = 0;
  for (long pos = client.GetFirst(0); pos >= 0; pos = client.GetNext(), ++seen) {
    const char* record = static_cast<const char*>(client.GetBuffer());
    double balance;
    std::memcpy(&balance, record + 42, 8);
    EXPECT_EQ(balance, std::stod(record)) << record;  // the int32 became a double
    int32_t discount;
    std::memcpy(&discount, record + 50, 4);
    EXPECT_EQ(discount, 7);
  }
  EXPECT_EQ(seen, 3);
  schema.Close();
  std::filesystem::remove_all(folder);
}
