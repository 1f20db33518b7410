// The register's import dialog offscreen: its source and file rules,
// "LastImportXML", and command 20342 under its right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "exchange/ui/CImportSynchroDlg.h"
#include "exchange/ui/CPopupSynchro.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace import_synchro_dlg_test {

namespace fs = std::filesystem;

template <class W>
W* Control(QWidget* dialog, int id) {
  return dialog->findChild<W*>(QString("ctl%1").arg(id));
}

QPushButton* Importer(QWidget* dialog) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == u"&Importer"_qs) return button;
  return nullptr;
}

class ImportSynchroDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ERegKey("BO2FO").Delete("LastImportXML");
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  CatalogueDossier m_dossier;
};

TEST_F(ImportSynchroDlg, ImporterClosesItOnAFileOnlyAndCancelKeepsTheLastFile) {
  const std::string fichier = m_dossier.Folder() + "/caisse.b2f";
  std::ofstream(fichier) << "x";
  ERegValue(ERegKey("BO2FO"), "LastImportXML").Set(Chaine("/ancien/caisse.b2f"));
  {
    CImportSynchroDlg dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    auto* chemin = Control<EFileNameEdit>(&dialog, CImportSynchroDlg::IDC_CHEMIN);
    EXPECT_EQ(chemin->GetEdit()->text(), u"/ancien/caisse.b2f"_qs);
    EXPECT_FALSE(chemin->isEnabled()) << "the e-mail source first";
    ASSERT_TRUE(Importer(&dialog)->isEnabled());
    chemin->GetEdit()->clear();
    Importer(&dialog)->click();
    EXPECT_TRUE(dialog.isVisible()) << "the e-mail source and no file";
    Control<QRadioButton>(&dialog, CImportSynchroDlg::IDC_FICHIER)->click();
    EXPECT_TRUE(chemin->isEnabled());
    EXPECT_FALSE(Importer(&dialog)->isEnabled());
    chemin->GetEdit()->setText(QString::fromStdString(fichier));
    EXPECT_TRUE(Importer(&dialog)->isEnabled());
    dialog.reject();
    EXPECT_EQ(ERegValue(ERegKey("BO2FO"), "LastImportXML").Get(Chaine()), Chaine("/ancien/caisse.b2f"));
  }
  CImportSynchroDlg dialog(nullptr);
  dialog.show();
  QApplication::processEvents();
  Control<QRadioButton>(&dialog, CImportSynchroDlg::IDC_FICHIER)->click();
  Control<EFileNameEdit>(&dialog, CImportSynchroDlg::IDC_CHEMIN)->GetEdit()->setText(QString::fromStdString(fichier));
  Importer(&dialog)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetFichier(), Chaine(fichier.c_str()));
  EXPECT_EQ(ERegValue(ERegKey("BO2FO"), "LastImportXML").Get(Chaine()), Chaine(fichier.c_str()));
}

TEST_F(ImportSynchroDlg, TheCommandNeedsItsRightAndACancelImportsNothing) {
  EWistral::SetCurrentUser("U1", {});
  EXPECT_FALSE(CImportSynchroDlg::Commande(nullptr));  // a dialog shown would wait here
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  m_dossier.Messages().Clear();
  EWistral::SetCurrentUser("U1", {20342});
  bool shown = false;
  OnNextModal([&shown](QWidget* modal) {
    shown = dynamic_cast<CImportSynchroDlg*>(modal) != nullptr;
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(CImportSynchroDlg::Commande(nullptr));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
}

// The back office's popup: its text says what waits; a click on it closes
// it, then runs the import.
TEST_F(ImportSynchroDlg, ThePopupsLinkClosesItThenImports) {
  int runs = 0;
  auto* popup = new CPopupSynchro("Korvane", false, [&runs] { ++runs; });
  popup->setAttribute(Qt::WA_DeleteOnClose, false);
  popup->ShowAt(QPoint(10, 10));
  QApplication::processEvents();
  QLabel* link = nullptr;
  for (QLabel* label : popup->findChildren<QLabel*>())
    if (label->text() == u"Données du Tessary en attente"_qs) link = label;
  ASSERT_NE(link, nullptr);
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(runs, 0) << "not while the popup goes";
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  delete popup;
}

}  // namespace import_synchro_dlg_test
