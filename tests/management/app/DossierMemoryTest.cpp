// Closing and opening a dossier again and again in the started program:
// what an opening builds goes with its closing.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCoreApplication>
#include <memory>

#include "management/app/CDemoDossier.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"

namespace {

// The bytes the allocator hands out now.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

class DossierMemory : public AppFolders {};

TEST_F(DossierMemory, TwoHundredClosingsAndOpeningsKeepTheProcessFlat) {
  CTralonApp app;
  app.SetCommandLine({});
  ASSERT_TRUE(app.InitInstance());
  ASSERT_TRUE(app.IsDossierOpen());
  const Chaine path = app.GetDossierPath();
  const auto cycle = [&] {
    if (!app.CloseDossier() || !app.OpenDossierFile(path)) return false;
    // The events the program would handle in its loop, and what the
    // windows drop.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  };
  // The first cycles fill the caches that stay for the process.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(cycle());
  const size_t before = HeapInUse();
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(cycle()) << i;
  const long grown = static_cast<long>(HeapInUse()) - static_cast<long>(before);
  // A leak of 270 kB a cycle would grow the heap by 54 MB.
  EXPECT_LT(grown, 2L * 1024 * 1024) << "grew by " << grown / 1024 << " kB";
  app.ExitInstance();
}

}  // namespace
