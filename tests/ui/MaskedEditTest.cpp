// Document-number and duration edits, and the search edit that passes the
// list keys to its list window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QListWidget>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <string>

#include "framework/qt/QtText.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/controls/EEditSearch.h"
#include "ui/controls/IListHost.h"

namespace {

void Type(EMaskEdit& edit, int at, const char* text) {
  edit.setCursorPosition(at);
  QTest::keyClicks(&edit, ToQString(Chaine(text)));
  QTest::keyClick(&edit, Qt::Key_Return);
}

TEST(MaskedEdit, DocumentNumberKeepsItsPrefixAndRefusesANumberTooLarge) {
  EnsureQt();
  CompanyDossier dossier;
  QWidget form;
  EEditNoPiece edit(4001, &form);
  edit.InitMask();
  EXPECT_EQ(edit.GetMask(), Chaine("Préfixe: AAA N°:##########"));
  const int digits = Chaine("Préfixe: AAA N°:").GetLength();
  SNoPiece identity;
  std::strcpy(identity.prefixe, "FA");
  edit.SetNoPiece(&identity);
  EXPECT_EQ(edit.GetMaskedChars(), Chaine("FA           "));
  Type(edit, digits, "12");
  EXPECT_STREQ(identity.prefixe, "FA");
  EXPECT_EQ(identity.numero, 12);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  // One letter: the trailing spaces go.
  edit.SetMaskedChars("B  12");
  edit.setModified(true);
  edit.OnModifyValue();
  EXPECT_STREQ(identity.prefixe, "B");
  // Ten nines pass the largest number: message 5569, the number is 0.
  Type(edit, digits, "9999999999");
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  const ERecordedMessage& message = dossier.Messages().Messages()[0];
  EXPECT_NE(std::string(message.content).find("2147483647"), std::string::npos);
  EXPECT_EQ(message.icon, int(EAppServices::kTaskIconError));
  EXPECT_EQ(identity.numero, 0);
  EXPECT_EQ(edit.GetMaskedChars(), Chaine("B            "));
  // The largest number itself is taken.
  Type(edit, digits, "2147483647");
  EXPECT_EQ(identity.numero, 2147483647);
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
}

TEST(MaskedEdit, DurationCarriesMinutesAboveSixtyIntoTheHours) {
  EnsureQt();
  const struct {
    const char* typed;  // six positions of hours, two of minutes
    double hours;
    const char* text;   // the text field afterwards
  } cases[] = {
      {"     275", 3.25, "     3h15"},
      {"    -230", -2.5, "    -2h30"},
      {"     160", 2.0, "     1h60"},  // 60 minutes stay 60
      {"       0", 0.0, "previous"},    // all zero: the text is kept
  };
  for (const auto& c : cases) {
    QWidget form;
    EEditHeure edit(4002, &form);
    edit.InitMask();
    char text[16] = "previous";
    double hours = 7;
    edit.SetBuffer(text, sizeof text, &hours);
    EXPECT_EQ(edit.GetMaskedChars(), Chaine("     700"));
    edit.SetMaskedChars(c.typed);
    edit.OnModifyValue();
    EXPECT_DOUBLE_EQ(hours, c.hours) << c.typed;
    EXPECT_STREQ(text, c.text) << c.typed;
  }
  // A letter never enters a position of digits.
  QWidget form;
  EEditHeure edit(4002, &form);
  edit.InitMask();
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, QStringLiteral("x2"));
  EXPECT_EQ(edit.GetMaskedChars(), Chaine("2       "));
}

// The document-number edit, with where its cursor stands on the screen
// and what a drop on it does.
class NoPieceProbe : public EEditNoPiece {
 public:
  using EEditNoPiece::EEditNoPiece;
  using QLineEdit::cursorRect;
  using QLineEdit::dropEvent;
};

// What a position of the mask does not take is refused however it comes:
// typed, pasted, dropped or inserted by the program.
TEST(MaskedEdit, PastedDroppedAndInsertedTextFollowsTheMask) {
  EnsureQt();
  CompanyDossier dossier;
  QWidget form;
  NoPieceProbe edit(4001, &form);
  edit.InitMask();
  form.show();
  const int digits = Chaine("Préfixe: AAA N°:").GetLength();
  SNoPiece identity;
  std::strcpy(identity.prefixe, "FA");
  identity.numero = 12;
  edit.SetNoPiece(&identity);
  const Chaine before = edit.GetMaskedChars();
  const auto enter = [&] { QTest::keyClick(&edit, Qt::Key_Return); };
  const auto drop = [&](const QString& text) {
    edit.setCursorPosition(digits);
    QMimeData data;
    data.setText(text);
    QDropEvent event(QPointF(edit.cursorRect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    edit.dropEvent(&event);
  };
  const struct {
    const char* how;
    std::function<void(const QString&)> put;
  } ways[] = {
      {"paste",
       [&](const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         edit.setCursorPosition(digits);
         edit.paste();
       }},
      {"drop", drop},
      {"insert",
       [&](const QString& text) {
         edit.setCursorPosition(digits);
         edit.insert(text);
       }},
      {"typing",
       [&](const QString& text) {
         edit.setCursorPosition(digits);
         QTest::keyClicks(&edit, text);
       }},
  };
  for (const auto& way : ways) {
    edit.SetNoPiece(&identity);
    way.put(QStringLiteral("4x5"));
    enter();
    EXPECT_NE(identity.numero, 4) << way.how;
    EXPECT_EQ(std::string(edit.GetMaskedChars()).find('x'), std::string::npos) << way.how;
    if (std::string(way.how) != "typing") {
      // Refused whole: the edit and the number are as they were.
      EXPECT_EQ(edit.GetMaskedChars(), before) << way.how;
      EXPECT_EQ(identity.numero, 12) << way.how;
    }
    // What the positions take goes in by the same way.
    edit.SetNoPiece(&identity);
    way.put(QStringLiteral("45"));
    enter();
    EXPECT_EQ(identity.numero, 45) << way.how;
    identity.numero = 12;
  }
  EXPECT_TRUE(dossier.Messages().Messages().empty());

  // The duration edit alike.
  EEditHeure duree(4002, &form);
  duree.InitMask();
  char text[16] = "previous";
  double hours = 7;
  duree.SetBuffer(text, sizeof text, &hours);
  QGuiApplication::clipboard()->setText(QStringLiteral("1x"));
  duree.setCursorPosition(0);
  duree.paste();
  EXPECT_EQ(duree.GetMaskedChars(), Chaine("     700"));
}

// A chooser dialog with a list grid.
class Chooser : public QDialog, public IListHost {
 public:
  Chooser() : grid(new QListWidget(this)), search(new EEditSearch(4003, this)) {
    grid->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    grid->setCurrentRow(0);
  }
  Kind GetListKind() const override { return chooserDialog; }
  QWidget* GetListGrid() const override { return grid; }
  QListWidget* grid;
  EEditSearch* search;
};

TEST(SearchEdit, ListKeysReachTheListAndNothingElseOnAnOrdinaryDialog) {
  EnsureQt();
  Chooser chooser;
  chooser.show();
  QTest::keyClick(chooser.search, Qt::Key_Down);
  EXPECT_EQ(chooser.grid->currentRow(), 1);
  QTest::keyClick(chooser.search, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(chooser.result(), int(QDialog::Accepted));

  QDialog plain;
  auto* search = new EEditSearch(4003, &plain);
  plain.show();
  QTest::keyClick(search, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(plain.isVisible());
  QTest::keyClicks(search, QStringLiteral("ab"));
  EXPECT_EQ(search->text(), QStringLiteral("ab"));
}

}  // namespace
