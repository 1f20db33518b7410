#include "framework/qt/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWizard>

#include "base/EResources.h"

namespace {

QString CancelText() {
  QMessageBox box;
  return box.addButton(QMessageBox::Cancel)->text();
}

}  // namespace

// Qt's own texts follow the language of the program's texts from the
// application's start (French by default), and another language on request.
TEST(QtTranslations, QtsOwnTextsSpeakTheProgramsLanguage) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  ASSERT_EQ(GetResourceUILanguage(), LANG_FRENCH_FRANCE);
  QApplication* app = new QApplication(argc, argv);
  EXPECT_EQ(CancelText().remove('&'), "Annuler");
  QWizard wizard;
  EXPECT_NE(wizard.buttonText(QWizard::CancelButton).remove('&'), "Cancel");

  EXPECT_TRUE(InstallQtTranslations(app, 0x0807));  // German (Switzerland)
  EXPECT_EQ(CancelText().remove('&'), "Abbrechen");
  EXPECT_FALSE(InstallQtTranslations(app, 0x0409));  // English: Qt's own
  EXPECT_EQ(CancelText().remove('&'), "Cancel");
  EXPECT_FALSE(InstallQtTranslations(nullptr, LANG_FRENCH_FRANCE));
}
