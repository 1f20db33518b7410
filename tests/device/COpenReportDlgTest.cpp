#include "device/ui/COpenReportDlg.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/EAppServices.h"
#include "device/ui/CModeleTreeModel.h"
#include "framework/qt/QtText.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/QtWindows.h"

namespace {

class OpenTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    for (const char* sub : {"systeme", "partages"}) std::filesystem::create_directory(root.path / sub);
    folders = {{CDeviceReportList::DirSystem, root / "systeme"}, {CDeviceReportList::DirShared, root / "partages"}};
    WriteFile(root / "systeme/s.krd", TemplateText("Ticket", "Caisse"));
    WriteFile(root / "systeme/a.krd", TemplateText("Afficheur", "Client"));
    WriteFile(root / "partages/p.krv", TemplateText("Ticket", "Retour"));
    // A user's template under the name of a system one.
    WriteFile(root / "partages/q.krv", TemplateText("Ticket", "Caisse"));
  }

  static QTreeView* Tree(QWidget* dialog) { return dialog->findChild<QTreeView*>(QStringLiteral("ctl25020")); }
  static QPushButton* Button(QWidget* dialog, int id) {
    return dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
  }
  // The rows of the tree, as "family" and "family/name".
  static std::vector<std::string> Rows(QTreeView* tree) {
    std::vector<std::string> rows;
    const QAbstractItemModel* model = tree->model();
    for (int f = 0; f < model->rowCount(); ++f) {
      const QModelIndex family = model->index(f, 0);
      rows.push_back(family.data().toString().toStdString());
      for (int t = 0; t < model->rowCount(family); ++t)
        rows.push_back(rows[rows.size() - 1 - t] + "/" + model->index(t, 0, family).data().toString().toStdString());
    }
    return rows;
  }
  // Clicks on the row's place, opening its family first with a double
  // click as a user would.
  static void ClickRow(QTreeView* tree, const QString& family, const QString& name = QString()) {
    const QAbstractItemModel* model = tree->model();
    for (int f = 0; f < model->rowCount(); ++f) {
      const QModelIndex index = model->index(f, 0);
      if (index.data().toString() != family) continue;
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
      if (name.isEmpty()) return;
      if (!tree->isExpanded(index)) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
      for (int t = 0; t < model->rowCount(index); ++t) {
        const QModelIndex child = model->index(t, 0, index);
        if (child.data().toString() == name)
          QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(child).center());
      }
    }
  }

  TemplateFolder root;
  CDeviceReportList::Folders folders;
};

}  // namespace

TEST_F(OpenTemplate, TheTreeModelHoldsFamiliesAndNames) {
  const CDeviceReportList list(folders);
  CModeleTreeModel model(*list.GetListeModele());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rowCount(), 2);
  const QModelIndex ticket = model.index(1, 0);
  EXPECT_EQ(ToQString(model.GetFamily(ticket)), QStringLiteral("Ticket"));
  EXPECT_TRUE(CModeleTreeModel::IsFamily(ticket));
  ASSERT_EQ(model.rowCount(ticket), 2);
  EXPECT_EQ(model.index(1, 0, ticket).data().toString(), QStringLiteral("Retour"));
  EXPECT_EQ(model.GetFamily(model.index(1, 0, ticket)), "Ticket");
  EXPECT_FALSE(model.data(model.index(0, 0, ticket), Qt::DecorationRole).value<QIcon>().isNull());
}

// "OK" on a family says that no template is chosen and keeps the dialog;
// on a template it gives that template's file.
TEST_F(OpenTemplate, OkOnAFamilyAsksForATemplate) {
  EMessageRecorder messages;
  bool stayedOpen = false;
  OnNextModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(u"Ouvrir un modèle"));
    EXPECT_TRUE(Button(dialog, 25021)->isVisible());
    QTreeView* tree = Tree(dialog);
    EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Afficheur", "Afficheur/Client", "Ticket", "Ticket/Caisse",
                                                    "Ticket/Retour"}));
    ClickRow(tree, QStringLiteral("Ticket"));
    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
    stayedOpen = dialog->isVisible();
    ClickRow(tree, QStringLiteral("Ticket"), QStringLiteral("Caisse"));
    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
  });
  Chaine result = "avant";
  EXPECT_EQ(ShowOpenReportDlg(result, folders, 0, Chaine()), 1u);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, "Vous n'avez pas sélectionné de modèle.");
  EXPECT_EQ(messages.Messages()[0].buttons, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel);
  EXPECT_EQ(result, root / "systeme/s.krd");
}

// Flag 3: no "&Nouveau", user templates only, and the one chosen is the
// user's file even where a system template has its name.
TEST_F(OpenTemplate, FlagThreeShowsOnlyUserTemplates) {
  OnNextModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choisir"));
    EXPECT_FALSE(Button(dialog, 25021)->isVisible());
    QTreeView* tree = Tree(dialog);
    EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Ticket", "Ticket/Caisse", "Ticket/Retour"}));
    ClickRow(tree, QStringLiteral("Ticket"), QStringLiteral("Caisse"));
    const QModelIndex caisse = tree->currentIndex();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(caisse).center());
  });
  Chaine result;
  EXPECT_EQ(ShowOpenReportDlg(result, folders, 3, "Choisir"), 1u);
  EXPECT_EQ(result, root / "partages/q.krv");
}

TEST_F(OpenTemplate, NewAndCancelLeaveTheResult) {
  for (const auto& [button, answer] : {std::pair{25021, 25021u}, {2, 2u}}) {
    OnNextModal([button = button](QWidget* dialog) { QTest::mouseClick(Button(dialog, button), Qt::LeftButton); });
    Chaine result = "avant";
    EXPECT_EQ(ShowOpenReportDlg(result, folders, 0, Chaine()), answer);
    EXPECT_EQ(result, "avant");
  }
  OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  Chaine result = "avant";
  EXPECT_EQ(ShowOpenReportDlg(result, folders, 0, Chaine()), 2u);
  EXPECT_EQ(result, "avant");
}
