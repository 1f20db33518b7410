// The window walk: the program started on a real X server (a screen of
// the size TRALON_WALK_SCREEN names, "1366x768" or "1024x768", whose
// display tools/x-screens.sh exports as TRALON_X_<size>), every command
// of its menus and tool bars run in turn, each window it opens measured
// (a record list's Insert too) and closed. The walk prints, per check,
// how many windows fail it, and each fault with the way to its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "management/accounting/CTransfertCptJlBqDlg.h"
#include "management/app/CMainFrame.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/walk/Checks.h"
#include "tests/walk/Walker.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/window-walk-XXXXXX");

// Commands the walk does not run: they end the program or the dossier,
// open another dossier, or hand the session to another program.
bool Skipped(const QString& caption) {
  static const QStringList words{u"Quitter"_qs,    u"Fermer"_qs,   u"Nouveau..."_qs, u"Ouvrir..."_qs,
                                 u"Restaurer"_qs,  u"Sauvegarder"_qs, u"Changer d'utilisateur"_qs,
                                 u"Verrouiller"_qs, u"Réorganiser"_qs, u"Réindexer"_qs, u"Lancer Tessary"_qs};
  const QString plain = e2e::Plain(caption);
  for (const QString& word : words)
    if (plain.startsWith(word, Qt::CaseInsensitive)) return true;
  return false;
}

TEST(WindowWalk, EveryWindowFitsItsScreenAndShowsItsTexts) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  QElapsedTimer clock;
  clock.start();
  const std::set<QString> identifiers = walk::Identifiers();
  ASSERT_FALSE(identifiers.empty());

  e2e::KorvaneRun korvane(g_tmp.Path() + "/" + screenSize.toStdString());
  int windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> failing;
  korvane.Session([&](e2e::Driver&) {
    CMainFrame& frame = korvane.Frame();
    const QRect screen = walk::Framed(frame, screenSize);
    ASSERT_FALSE(testing::Test::HasFailure());
    walk::Walker walker(frame, screen, &identifiers, Skipped);
    walker.Run();
    // The question an accounting transfer asks of a bank line without
    // journal, which no menu opens.
    EcritureTransfert line;
    line.SetLibelle("Remise N° RB 12 du 05/03/2024");
    walker.Step(u"transfert en comptabilité > journal de banque"_qs, [&line] {
      CTransfertCptJlBqDlg question(line, nullptr);
      question.exec();
    });
    windows = walker.Windows();
    failing = walker.Failing();
    EXPECT_EQ(walker.Stuck(), 0) << "windows that would not close";
    EXPECT_EQ(walker.Hidden(), 0) << "lists whose grid never showed";
  });

  EXPECT_GT(windows, 50);
  walk::Report(screenSize, windows, clock.elapsed() / 1000.0, failing);
}

}  // namespace
