// The walks' checks of what a grid draws and of the dictionary's names:
// raw names, characters shown as boxes and cut texts, in cells and row
// titles, each found where it is and nowhere else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "tests/fixtures/QtWindows.h"
#include "tests/walk/Checks.h"

namespace checks_test {

using walk::Check;

// The checks `faults` holds, with how each one's text starts.
std::multimap<Check, QString> Found(const std::vector<walk::Fault>& faults) {
  std::multimap<Check, QString> found;
  for (const walk::Fault& fault : faults) found.emplace(fault.check, fault.detail);
  return found;
}

TEST(WalkChecks, TheNamesOfTablesAndFieldsNoUserTakesForAWord) {
  QTemporaryDir dictionary, strings;
  QFile table(dictionary.filePath(u"GEcheance.tbl"_qs));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write("table 29100 GEcheance\nvar 1 NomClient type 0 offset 0 width 8\nvar 2 Libelle type 0 offset 8 width 8\n"
              "var 3 Gamme1 type 0 offset 16 width 8\nvar 4 IDTransfert type 0 offset 24 width 4\n");
  table.close();
  QFile texts(strings.filePath(u"ui.fr-FR.txt"_qs));
  ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
  texts.write("100\tGamme1\n");
  texts.close();
  EXPECT_EQ(walk::DictionaryIdentifiers(dictionary.path(), strings.path()),
            (std::set<QString>{u"GEcheance"_qs, u"IDTransfert"_qs, u"NomClient"_qs}));
}

TEST(WalkChecks, ACellOrARowTitleWithARawNameABoxOrACutIsFound) {
  EnsureQt();
  const std::set<QString> identifiers{u"GEcheance"_qs};
  const struct {
    QString cell;  // in a column of 160 px
    QString rowTitle;
    Check check;   // kCheckCount: none
    const char* where;
  } cases[] = {
      {u"Pain de campagne"_qs, u"Tarif 1"_qs, walk::kCheckCount, ""},
      {u"GEcheance"_qs, u"Tarif 1"_qs, walk::kIdentifier, " cell"},
      {u"Tarif 1"_qs, u"GEcheance"_qs, walk::kIdentifier, " row title"},
      {QString(u"D\0p\0t"_qs), u"Tarif 1"_qs, walk::kBrokenText, " cell"},
      {u"Dépôt \x25A1"_qs, u"Tarif 1"_qs, walk::kBrokenText, " cell"},
      {u"Dépôt "_qs + QString::fromUcs4(U"\U0010FFFD"), u"Tarif 1"_qs, walk::kBrokenText, " cell"},
      {u"Baguette de tradition française au levain naturel"_qs, u"Tarif 1"_qs, walk::kCutShort, ": column 0"},
      {u"Pain"_qs, u"Un titre de ligne bien trop long pour elle"_qs, walk::kCutShort, ": row title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.toStdString() + " / " + c.rowTitle.toStdString());
    QWidget window;
    window.resize(400, 200);
    auto* grid = new QTableWidget(1, 1, &window);
    grid->setObjectName(u"grille"_qs);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->setHorizontalHeaderLabels({u"Désignation"_qs});
    grid->setVerticalHeaderLabels({c.rowTitle});
    grid->verticalHeader()->setFixedWidth(90);
    grid->setColumnWidth(0, 160);
    grid->setItem(0, 0, new QTableWidgetItem(c.cell));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    walk::Inspector inspector(QRect(0, 0, 1366, 768), &identifiers);
    const std::multimap<Check, QString> found = Found(inspector.Inspect(&window));
    for (const Check check : {walk::kIdentifier, walk::kBrokenText, walk::kCutShort}) {
      const auto [first, last] = found.equal_range(check);
      if (check != c.check) {
        EXPECT_EQ(first, last) << walk::CheckName(check) << ": " << (first != last ? first->second.toStdString() : "");
        continue;
      }
      ASSERT_NE(first, last) << walk::CheckName(check) << " not found";
      EXPECT_TRUE(first->second.startsWith(u"QTableWidget#grille"_qs + QString::fromLatin1(c.where)))
          << first->second.toStdString();
    }
  }
}

}  // namespace checks_test
