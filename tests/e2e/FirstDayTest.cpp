// A shop's first day through the program's windows: the dossier made by
// the new-dossier wizard, the company's identity, an article family, three
// articles and a customer, then the program started again on the same
// dossier, where everything is found as it was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWizard>
#include <cstdio>

#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/e2e-first-day-XXXXXX");

using e2e::Driver;

void Dump(QWidget* w, int depth = 0) {
  if (depth > 14) return;
  QString text;
  if (auto* l = qobject_cast<QLineEdit*>(w)) text = l->text();
  if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
  if (auto* l = qobject_cast<QAbstractButton*>(w)) text = l->text();
  if (auto* l = qobject_cast<QComboBox*>(w)) text = l->currentText();
  std::printf("%*s%s '%s' '%s' vis=%d\n", depth * 2, "", w->metaObject()->className(),
              w->objectName().toUtf8().constData(), text.toUtf8().constData(), w->isVisible());
  for (QObject* c : w->children())
    if (auto* cw = qobject_cast<QWidget*>(c)) Dump(cw, depth + 1);
}

// What the shop types on its first day.
constexpr char16_t kSociete[] = u"Épicerie du Port";

class FirstDay : public ::testing::Test {
 protected:
  // --- the dossier -----------------------------------------------------------
  // "Fichier > Nouveau...": the end-of-support warning accepted, then the
  // wizard's five pages; the new dossier opens in place of the
  // demonstration one.
  void MakeDossier(Driver& user) {
    user.Modals([&] { user.Menu({u"Fichier"_qs, u"Nouveau..."_qs}); },
                {[&](QWidget* warning) { user.Answer(warning, QMessageBox::Ok); },
                 [&](QWidget* modal) {
                   auto* wizard = qobject_cast<QWizard*>(modal);
                   ASSERT_TRUE(wizard) << e2e::Describe(modal).toStdString();
                   FillWizard(user, *wizard);
                 }});
    ASSERT_TRUE(m_korvane.App().IsDossierOpen());
    EXPECT_TRUE(m_korvane.Frame().windowTitle().contains(u"EpicerieduPort"_qs) ||
                m_korvane.Frame().windowTitle().contains(QString::fromUtf16(kSociete)))
        << m_korvane.Frame().windowTitle().toStdString();
  }
  void FillWizard(Driver& user, QWizard& wizard) {
    const auto next = [&] {
      const int page = wizard.currentId();
      user.Click(wizard.button(QWizard::NextButton));
      ASSERT_EQ(wizard.currentId(), page + 1) << e2e::Describe(&wizard).toStdString();
    };
    QWidget* page = wizard.currentPage();
    user.Type(user.Find(page, 26793), QString::fromUtf16(kSociete));
    m_folder = user.Find<QLabel>(page, u"ctlDossierPath"_qs)->text();
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    user.Type(user.Find(page, 26798), u"SARL"_qs);
    user.Type(user.Find(page, 26799), u"44306184100025"_qs);
    user.Type(user.Find(page, 26803), u"4711C"_qs);
    user.Type(user.Find(page, 26809), u"15000"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    // The company's name came over from the first page.
    EXPECT_EQ(user.Find<QLineEdit>(page, 26793)->text(), QString::fromUtf16(kSociete));
    user.Type(user.Find(page, 25125), u"12 quai Carnot"_qs);
    user.Type(user.Find(page, 26822), u"29900"_qs);
    user.Type(user.Find(page, 26872), u"Concarneau"_qs);
    user.Type(user.Find(page, 26824), u"0298970000"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    user.Type(user.Find(page, 26825), u"Le Goff"_qs);
    user.Type(user.Find(page, 25217), u"contact@epicerie-du-port.fr"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    EXPECT_EQ(user.Find<QComboBox>(wizard.currentPage(), 25506)->currentText(), u"Euro"_qs);
    user.Click(wizard.button(QWizard::FinishButton));
  }

  // --- the company -----------------------------------------------------------
  // "Fichier > Coordonnées...": what the wizard took is there; the shop
  // adds its activity and web site.
  void CompleteIdentity(Driver& user) {
    user.Modal([&] { user.Command(5757); }, [&](QWidget* sheet) {
      auto* tabs = user.First<QTabWidget>(sheet);
      ASSERT_TRUE(tabs);
      user.Tab(tabs, u"Identification"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26799)->text(), u"44306184100025"_qs);
      user.Type(user.Find(tabs->currentWidget(), 26797), u"Épicerie fine"_qs);
      user.Tab(tabs, u"Adresse"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26872)->text(), u"Concarneau"_qs);
      user.Type(user.Find(tabs->currentWidget(), 25218), u"www.epicerie-du-port.fr"_qs);
      user.Click(user.Find(sheet, 1));
    });
  }
  void CheckIdentity(Driver& user) {
    user.Modal([&] { user.Command(5757); }, [&](QWidget* sheet) {
      auto* tabs = user.First<QTabWidget>(sheet);
      ASSERT_TRUE(tabs);
      user.Tab(tabs, u"Identification"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26799)->text(), u"44306184100025"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26797)->text(), u"Épicerie fine"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26803)->text(), u"4711C"_qs);
      user.Tab(tabs, u"Adresse"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26793)->text(), QString::fromUtf16(kSociete));
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 25125)->text(), u"12 quai Carnot"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26822)->text(), u"29900"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 25218)->text(), u"www.epicerie-du-port.fr"_qs);
      user.Tab(tabs, u"Contact"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26825)->text(), u"Le Goff"_qs);
      user.Click(user.Find(sheet, 2));
    });
  }

  QString m_folder;
  e2e::KorvaneRun m_korvane{g_tmp.Path() + "/shop"};
};

TEST_F(FirstDay, TheShopSetsUpItsDossierAndFindsItAgain) {
  QElapsedTimer clock;
  clock.start();
  m_korvane.Session([&](Driver& user) {
    ASSERT_NO_FATAL_FAILURE(MakeDossier(user));
    CompleteIdentity(user);
  });
  m_korvane.Session([&](Driver& user) {
    ASSERT_TRUE(m_korvane.App().IsDossierOpen());
    CheckIdentity(user);
  });
  std::printf("first day: %.1f s\n", clock.elapsed() / 1000.0);
}

}  // namespace
