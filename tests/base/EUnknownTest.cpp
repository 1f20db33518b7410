#include "base/EUnknown.h"

#include <gtest/gtest.h>

#include "base/Guid.h"

namespace {

class Counted : public ECountedUnknown {
 public:
  explicit Counted(int* deletions) : m_deletions(deletions) {}

 protected:
  ~Counted() override { ++*m_deletions; }

 private:
  int* m_deletions;
};

TEST(ECountedUnknown, LastReleaseDeletes) {
  int deletions = 0;
  EUnknown* once = new Counted(&deletions);
  EXPECT_EQ(once->Release(), 0);
  EXPECT_EQ(deletions, 1);

  EUnknown* twice = new Counted(&deletions);
  EXPECT_EQ(twice->AddRef(), 2);
  EXPECT_EQ(twice->Release(), 1);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(twice->Release(), 0);
  EXPECT_EQ(deletions, 2);
}

TEST(EUnknown, QueryInterfaceAnswersNoInterface) {
  int deletions = 0;
  EUnknown* object = new Counted(&deletions);
  Guid iid;
  iid.Create();
  HRESULT code = S_OK;
  EXPECT_EQ(object->QueryInterface(iid, &code), nullptr);
  EXPECT_EQ(code, E_NOINTERFACE);
  EXPECT_EQ(object->QueryInterface(iid), nullptr);
  object->Release();
}

}  // namespace
