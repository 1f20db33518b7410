#include "framework/qt/DialogLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"

namespace {

void App() {
  static int argc = 1;
  static char name[] = "test_framework_qt";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A label with a mnemonic mark leads to the control after it in whatever
// layout holds it; a label that leads nowhere shows its text without the
// mark, "&&" staying one "&"; rich text and labels with a buddy are left
// as they are. The application's labels are mended as they show.
TEST(LabelMnemonics, LeadToTheirFieldOrLoseTheMark) {
  App();
  InstallLabelMnemonics();
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* form = new QFormLayout;
  auto* formEdit = new QLineEdit;
  auto* formLabel = new QLabel(u"&Libellé :"_qs);
  form->addRow(formLabel, formEdit);
  column->addLayout(form);
  auto* grid = new QGridLayout;
  auto* gridLabel = new QLabel(u"&Taux :"_qs);
  auto* gridEdit = new QLineEdit;
  grid->addWidget(gridLabel, 0, 0);
  grid->addWidget(gridEdit, 0, 1);
  auto* lone = new QLabel(u"Nombre d'e&xemplaires"_qs);
  grid->addWidget(lone, 1, 2);
  column->addLayout(grid);
  auto* row = new QHBoxLayout;
  auto* boxLabel = new QLabel(u"C&ivilité"_qs);
  auto* boxCheck = new QCheckBox(u"Actif"_qs);
  row->addWidget(boxLabel);
  row->addWidget(boxCheck);
  column->addLayout(row);
  auto* last = new QLabel(u"Prix && remises &Net"_qs);
  auto* rich = new QLabel(u"<b>R&amp;D</b>"_qs);
  auto* owned = new QLabel(u"&Code"_qs);
  auto* buddy = new QLineEdit;
  owned->setBuddy(buddy);
  column->addWidget(last);
  column->addWidget(rich);
  column->addWidget(owned);
  column->addWidget(buddy);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(formLabel->buddy(), formEdit);
  EXPECT_EQ(gridLabel->buddy(), gridEdit);
  EXPECT_EQ(boxLabel->buddy(), boxCheck);
  EXPECT_EQ(formLabel->text(), u"&Libellé :"_qs);
  EXPECT_EQ(lone->buddy(), nullptr);
  EXPECT_EQ(lone->text(), u"Nombre d'exemplaires"_qs);
  EXPECT_EQ(last->text(), u"Prix & remises Net"_qs);
  EXPECT_EQ(rich->text(), u"<b>R&amp;D</b>"_qs);
  EXPECT_EQ(owned->buddy(), buddy);
  EXPECT_EQ(owned->text(), u"&Code"_qs);
  // A label built after the others is mended when it shows.
  auto* later = new QLabel(u"&Remise"_qs, &window);
  later->show();
  EXPECT_EQ(later->text(), u"Remise"_qs);
}

}  // namespace
