// The register's preferences sheet on a real X server at the register's
// screen sizes (tools/x-screens.sh), driven by clicks and keys: it opens
// inside the screen, its tree leads to the pages, a default customer that
// does not exist sends the user back to the field on page "Caisse", and the
// salesperson boxes follow their rule; the printing pages show the POS
// printer's controls when it is chosen and grey the pending group, the
// welcome text typed is saved, and every page fits the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/VerifierDonneesCaisse.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/preferences/CCaissePrefImpr.h"
#include "register/settings/preferences/CCaissePrefLiens.h"
#include "register/settings/preferences/CCaissePrefPages.h"
#include "register/settings/preferences/CCaissePreferences.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace PreferencesOnScreenTest {

void Clic(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::qWait(80);
}
void Clic(QWidget* widget) { Clic(widget, widget->rect().center()); }
void ClicCase(QCheckBox* box) { Clic(box, QPoint(8, box->height() / 2)); }

// Clicks the tree's entry of `caption`.
bool ClicArbre(QTreeWidget* tree, const QString& caption) {
  const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  if (items.isEmpty()) return false;
  Clic(tree->viewport(), tree->visualItemRect(items.front()).center());
  return true;
}

// Whether `w` is shown and wholly inside `area`.
bool Dedans(const QRect& area, QWidget* w) {
  return w && w->isVisible() && area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

TEST(PreferencesOnScreen, TheSheetSendsTheUserBackToTheCustomerField) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 1));
  CSociete societe;
  ASSERT_GE(VerifierDonneesCaisse(societe, &settings, nullptr), 0);
  caisse_prefs::SDossier contexte;
  contexte.societe = &societe;
  contexte.settings = &settings;
  contexte.schema = dossier.Schema();
  contexte.numeroCaisse = "001";
  {
    CCaissePreferences sheet(contexte, nullptr, 240315);
    sheet.show();
    if (!QTest::qWaitForWindowActive(&sheet, 2000)) sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::qWait(200);
    const QRect area = sheet.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(sheet.frameGeometry())) << ScreenSize();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Préférences"));
    // The width asked, or more where a caption needs it.
    EXPECT_GE(sheet.GetTree()->width(), CCaissePreferences::kLargeurArbre);

    ASSERT_TRUE(ClicArbre(sheet.GetTree(), QStringLiteral("Caisse")));
    CCaissePrefCaisse* page = sheet.GetCaissePage();
    ASSERT_EQ(sheet.GetActivePage(), page);
    auto* premiere = dynamic_cast<QCheckBox*>(page->GetControl(CCaissePrefCaisse::IDC_PREMIERE_VENTE));
    auto* chaque = dynamic_cast<QCheckBox*>(page->GetControl(CCaissePrefCaisse::IDC_CHAQUE_VENTE));
    auto* verrous = dynamic_cast<QCheckBox*>(page->GetControl(CCaissePrefCaisse::IDC_VERROUS));
    ASSERT_TRUE(premiere && chaque && verrous);
    QTest::qWait(200);
    EXPECT_TRUE(area.contains(sheet.frameGeometry())) << ScreenSize();
    for (int id : {int{CCaissePrefCaisse::IDC_DECLARATION}, int{CCaissePrefCaisse::IDC_MODE_ESPECES}}) {
      QWidget* w = page->GetControl(id);
      EXPECT_TRUE(area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << id;
    }
    ClicCase(chaque);
    EXPECT_TRUE(chaque->isChecked());
    EXPECT_TRUE(verrous->isEnabled());
    ClicCase(premiere);
    EXPECT_TRUE(premiere->isChecked());
    EXPECT_FALSE(chaque->isChecked());
    ClicCase(premiere);
    EXPECT_FALSE(verrous->isEnabled());

    // A customer that does not exist, typed into the field; the chooser it
    // opens on leaving the field is closed without a choice.
    auto* client = dynamic_cast<QLineEdit*>(page->GetControl(CCaissePrefCaisse::IDC_CLIENT));
    ASSERT_NE(client, nullptr);
    Clic(client);
    QTest::keyClick(client, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(client, "ABSENT");
    QTimer fermeChoix;
    int choix = 0;
    QObject::connect(&fermeChoix, &QTimer::timeout, [&sheet, &choix] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d != &sheet && d->isVisible()) {
          d->reject();
          ++choix;
        }
    });
    fermeChoix.start(100);
    ASSERT_TRUE(ClicArbre(sheet.GetTree(), QStringLiteral("Règlements")));
    QTest::qWait(200);
    ASSERT_EQ(sheet.GetActivePage(), sheet.GetRegl());
    EXPECT_TRUE(area.contains(sheet.frameGeometry())) << ScreenSize();
    for (int id : {int{CCaissePrefRegl::IDC_ARRONDI}, CCaissePrefRegl::kTiroirs.back()}) {
      QWidget* w = sheet.GetRegl()->GetControl(id);
      EXPECT_TRUE(w->isVisible() && area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << id;
    }
    client->setText(QStringLiteral("ABSENT"));
    QPushButton* ok = sheet.GetButtons()->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    Clic(ok);
    QTest::qWait(200);
    EXPECT_GE(choix, 1);  // the chooser opened for the unknown code
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActivePage(), page);
    const auto& messages = dossier.Messages().Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_STREQ(messages.back().content.GetString(), "Vous devez saisir un client par défaut");
    EXPECT_EQ(QApplication::focusWidget(), client);
    EXPECT_EQ(client->selectedText(), client->text());

    Clic(sheet.GetButtons()->button(QDialogButtonBox::Cancel));
    QTest::qWait(200);
    fermeChoix.stop();
    EXPECT_FALSE(sheet.isVisible());
  }
}

TEST(PreferencesOnScreen, ThePrintingTextsAndMiscellaneousPagesByClicks) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 1));
  CSociete societe;
  ASSERT_GE(VerifierDonneesCaisse(societe, &settings, nullptr), 0);
  const std::string registre = dossier.Folder() + "/registre";
  setenv("TRALON_SETTINGS_ROOT", registre.c_str(), 1);
  caisse_prefs::SDossier contexte;
  contexte.societe = &societe;
  contexte.settings = &settings;
  contexte.schema = dossier.Schema();
  contexte.numeroCaisse = "001";
  contexte.dossierTheme = dossier.Folder().c_str();
  CCaissePreferences sheet(contexte, nullptr, 240315);
  sheet.show();
  if (!QTest::qWaitForWindowActive(&sheet, 2000)) sheet.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QTest::qWait(200);
  const QRect area = sheet.screen()->availableGeometry();

  // The node of the printing pages, opened from the keyboard, then its
  // ticket page.
  ASSERT_TRUE(ClicArbre(sheet.GetTree(), QStringLiteral("Impressions")));
  QTest::keyClick(sheet.GetTree(), Qt::Key_Right);
  QTest::qWait(100);
  ASSERT_TRUE(ClicArbre(sheet.GetTree(), QStringLiteral("Ticket")));
  CCaissePrefImprTicket* ticket = sheet.GetImprTicket();
  ASSERT_EQ(sheet.GetActivePage(), ticket);
  QTest::qWait(200);
  EXPECT_TRUE(area.contains(sheet.frameGeometry())) << ScreenSize();
  auto* pos = dynamic_cast<QRadioButton*>(ticket->GetControl(26552));
  ASSERT_NE(pos, nullptr);
  EXPECT_FALSE(ticket->GetControl(26690)->isVisible());
  Clic(pos, QPoint(8, pos->height() / 2));
  EXPECT_TRUE(pos->isChecked());
  EXPECT_TRUE(Dedans(area, ticket->GetControl(26690))) << ScreenSize();
  EXPECT_TRUE(Dedans(area, ticket->GetControl(CCaissePrefImprTicket::IDC_BANDE))) << ScreenSize();
  auto* attente = dynamic_cast<QCheckBox*>(ticket->GetControl(CCaissePrefImprTicket::IDC_ATTENTE));
  ASSERT_NE(attente, nullptr);
  if (!attente->isChecked()) ClicCase(attente);
  EXPECT_TRUE(ticket->GetControl(26694)->isEnabled());
  ClicCase(attente);
  EXPECT_FALSE(ticket->GetControl(26694)->isEnabled());
  EXPECT_FALSE(ticket->GetControl(CCaissePrefImprTicket::IDC_COPIES_ATTENTE)->isEnabled());
  for (int id : {int{CCaissePrefImprTicket::IDC_FACTURETTE_SEULE}, int{CCaissePrefImprTicket::IDC_COPIES}})
    EXPECT_TRUE(Dedans(area, ticket->GetControl(id))) << id << " " << ScreenSize();
  // The copies: 100 typed is refused at OK, on this page.
  auto* copies = dynamic_cast<QLineEdit*>(ticket->GetControl(CCaissePrefImprTicket::IDC_COPIES));
  Clic(copies);
  QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(copies, "100");
  QPushButton* ok = sheet.GetButtons()->button(QDialogButtonBox::Ok);
  Clic(ok);
  QTest::qWait(200);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.GetActivePage(), ticket);
  EXPECT_EQ(QApplication::focusWidget(), copies);
  QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(copies, "2");

  ASSERT_TRUE(ClicArbre(sheet.GetTree(), ToQString(Chaine("Chèque"))));
  QTest::qWait(200);
  EXPECT_TRUE(area.contains(sheet.frameGeometry())) << ScreenSize();

  ASSERT_TRUE(ClicArbre(sheet.GetTree(), QStringLiteral("Textes (Ticket & Accueil)")));
  QTest::qWait(200);
  auto* accueil = dynamic_cast<QPlainTextEdit*>(sheet.GetTextes()->GetControl(CCaissePrefTexteAccueil::IDC_ACCUEIL));
  ASSERT_NE(accueil, nullptr);
  EXPECT_TRUE(Dedans(area, accueil));
  Clic(accueil->viewport());
  QTest::keyClick(accueil, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(accueil, "Bienvenue");
  QTest::keyClick(accueil, Qt::Key_Return);
  QTest::keyClicks(accueil, "chez nous");

  for (const char* page : {"Périphériques", "CashDro", "Formats", "Divers"}) {
    ASSERT_TRUE(ClicArbre(sheet.GetTree(), ToQString(Chaine(page)))) << page;
    QTest::qWait(150);
    EXPECT_TRUE(area.contains(sheet.frameGeometry())) << page << " " << ScreenSize();
  }
  auto* vider = dynamic_cast<QCheckBox*>(sheet.GetDivers()->GetControl(CCaissePrefDivers::IDC_VIDER));
  ASSERT_TRUE(Dedans(area, vider));
  ClicCase(vider);
  Clic(ok);
  QTest::qWait(200);
  EXPECT_FALSE(sheet.isVisible());
  std::ifstream in(dossier.Folder() + "/Accueil.txt", std::ios::binary);
  std::stringstream texte;
  texte << in.rdbuf();
  EXPECT_EQ(texte.str(), "Bienvenue\r\nchez nous");
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(settings.GetPath()));
  EXPECT_EQ(relu.GetNumber(register_settings::kImpressions, register_settings::kNombreExemplaires), 2);
  EXPECT_TRUE(relu.GetBoolean(register_settings::kImpressions, register_settings::kImprimanteTicketSpecifique));
  unsetenv("TRALON_SETTINGS_ROOT");
}

}  // namespace PreferencesOnScreenTest
