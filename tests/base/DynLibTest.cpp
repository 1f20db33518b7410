#include "base/DynLib.h"

#include <gtest/gtest.h>

#include "base/Path.h"

namespace {

using Answer = int (*)();

const Chaine kModule("libtest_dynmodule.so");

TEST(DynLib, LoadsOnlyFromTheProgramsFolder) {
  DynLib inFolder(kModule, true);
  EXPECT_EQ(inFolder.GetName(), CombinePath(GetModuleDirectory(), kModule));
  EXPECT_TRUE(inFolder.Exists());
  EXPECT_TRUE(inFolder.EnsureLoaded());
  EXPECT_EQ(inFolder.GetPath(), inFolder.GetName());

  // A bare name, a path outside the folder or one that climbs out of it is refused.
  const Chaine refused[] = {
      kModule,
      Chaine("libm.so.6"),
      Chaine("/usr/lib/x86_64-linux-gnu/libm.so.6"),
      GetModuleDirectory() + "/../bin/../../" + kModule,
  };
  for (const Chaine& name : refused) {
    DynLib lib(name, false);
    EXPECT_FALSE(lib.Exists()) << name.GetString();
    EXPECT_FALSE(lib.EnsureLoaded()) << name.GetString();
    EXPECT_TRUE(lib.GetPath().IsEmpty());
  }
}

TEST(DynLib, AFailedLoadIsNotRetried) {
  DynLib missing(Chaine("libabsent.so"), true);
  EXPECT_FALSE(missing.Exists());
  EXPECT_FALSE(missing.EnsureLoaded());
  EXPECT_FALSE(missing.EnsureLoaded());
  missing.SetName(CombinePath(GetModuleDirectory(), kModule));  // a new name: tried afresh
  EXPECT_TRUE(missing.EnsureLoaded());
}

TEST(DynLib, CopiesHoldTheirOwnReference) {
  auto* original = new DynLib(kModule, true);
  ASSERT_TRUE(original->EnsureLoaded());
  DynLib copy(*original);
  delete original;
  ASSERT_NE(copy.GetHandle(), nullptr);
  DynProc proc("TralonModuleAnswer", copy.GetHandle());
  ASSERT_TRUE(proc.IsValid());
  EXPECT_EQ(proc.As<Answer>()(), 42);
  EXPECT_TRUE(IsModuleLoaded(copy.GetPath()));
  EXPECT_EQ(GetModuleHandleByName(copy.GetPath()), copy.GetHandle());
  EXPECT_FALSE(IsModuleLoaded("libnever-loaded.so"));
}

TEST(DynProc, CopyOfAnOwningProcedureOutlivesTheOriginal) {
  const Chaine path = CombinePath(GetModuleDirectory(), kModule);
  auto* original = new DynProc("TralonModuleAnswer", path);
  ASSERT_TRUE(original->IsValid());
  DynProc copy(*original);
  DynProc assigned;
  assigned = *original;
  delete original;
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(copy.As<Answer>()(), 42);
  EXPECT_EQ(assigned.As<Answer>()(), 42);

  EXPECT_FALSE(copy.Set("NoSuchProcedure", path));
  EXPECT_FALSE(copy.IsValid());
  EXPECT_FALSE(DynProc("TralonModuleAnswer", kModule).IsValid());  // bare name: refused
  copy.Resolve("TralonModuleAnswer");
  EXPECT_TRUE(copy.IsValid());
  EXPECT_TRUE(copy.Clear());
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(copy.GetModule(), nullptr);
}

}  // namespace
