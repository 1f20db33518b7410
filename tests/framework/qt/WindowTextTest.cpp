#include "framework/qt/WindowText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include "framework/qt/QtText.h"

namespace window_text_test {

namespace {

// One application object for every test of the program, whichever runs first.
void App() {
  static int argc = 1;
  static char name[] = "test_framework_qt";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class WindowText : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    m_dialog = new QDialog;
    m_edit = Named(new QLineEdit(m_dialog), 101);
    m_combo = Named(new QComboBox(m_dialog), 102);
    m_combo->addItems({u"Espèces"_qs, u"Chèque"_qs, u"Carte bancaire"_qs});
    m_list = Named(new QListWidget(m_dialog), 103);
    m_list->addItems({u"Dépôt principal"_qs, u"Dépôt annexe"_qs});
  }
  void TearDown() override { delete m_dialog; }

  template <class W>
  W* Named(W* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
  }

  QDialog* m_dialog = nullptr;
  QLineEdit* m_edit = nullptr;
  QComboBox* m_combo = nullptr;
  QListWidget* m_list = nullptr;
};

TEST_F(WindowText, TextOfControls) {
  SetWindowText(m_edit, "Remise été");
  EXPECT_STREQ(GetWindowText(m_edit), "Remise été");
  QLabel label;
  SetWindowText(&label, "Libellé");
  EXPECT_STREQ(GetWindowText(&label), "Libellé");
  QTextEdit text;
  SetWindowText(&text, "ligne 1\nligne 2");
  EXPECT_STREQ(GetWindowText(&text), "ligne 1\nligne 2");
  SetWindowText(m_dialog, "Règlement");
  EXPECT_STREQ(GetWindowText(m_dialog), "Règlement");
  EXPECT_TRUE(GetWindowText(nullptr).IsEmpty());
  EXPECT_EQ(GetDlgItemHandle(m_dialog, 102), m_combo);
  EXPECT_EQ(GetDlgItemHandle(m_dialog, 999), nullptr);

  m_combo->setCurrentIndex(1);
  EXPECT_STREQ(GetComboText(m_combo, -1), "Chèque");
  EXPECT_STREQ(GetComboText(m_combo, 2), "Carte bancaire");
  EXPECT_TRUE(GetComboText(m_combo, 7).IsEmpty());
  QComboBox editable;
  editable.setEditable(true);
  editable.setEditText(u"saisi"_qs);
  EXPECT_STREQ(GetComboText(&editable, -1), "saisi");
}

TEST_F(WindowText, ExchangeLoadsAndSaves) {
  EDataExchange load{m_dialog, false};
  Chaine name("Dupont"), mode("car"), depot("dépôt a");
  m_edit->setText(u"Dupont"_qs);
  m_edit->setCursorPosition(2);
  DDX_Chaine(load, 101, name);
  EXPECT_EQ(m_edit->cursorPosition(), 2);  // same text: left alone
  name = "Durand";
  DDX_Chaine(load, 101, name);
  EXPECT_EQ(m_edit->text(), u"Durand"_qs);
  DDX_ComboChaine(load, 102, mode);
  EXPECT_EQ(m_combo->currentIndex(), 2);  // the entry beginning with "car", case ignored
  DDX_ListChaine(load, 103, depot);
  EXPECT_EQ(m_list->currentRow(), 1);

  m_edit->setText(u"Martin"_qs);
  m_combo->setCurrentIndex(0);
  m_list->clearSelection();
  EDataExchange save{m_dialog, true};
  DDX_Chaine(save, 101, name);
  DDX_ComboChaine(save, 102, mode);
  DDX_ListChaine(save, 103, depot);
  EXPECT_STREQ(name, "Martin");
  EXPECT_STREQ(mode, "Espèces");
  EXPECT_TRUE(depot.IsEmpty());
  EXPECT_FALSE(save.failed);
}

TEST_F(WindowText, MaximumLength) {
  Chaine name("abc");
  EDataExchange load{m_dialog, false};
  DDX_Chaine(load, 101, name);
  DDV_MaxCharsChaine(load, 5, name);
  EXPECT_EQ(m_edit->maxLength(), 5);

  EDataExchange save{m_dialog, true};
  m_edit->setMaxLength(100);
  m_edit->setText(u"beaucoup trop long"_qs);
  DDX_Chaine(save, 101, name);
  QString shown;
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  DDV_MaxCharsChaine(save, 5, name);
  EXPECT_TRUE(save.failed);
  EXPECT_EQ(shown, u"Entrez au plus 5 caractères."_qs);
}

}  // namespace

}  // namespace window_text_test
