#pragma once
// The sales screen on a real X server at one of the register's screen
// sizes (tools/x-screens.sh), over a maximised main window, on the test
// dossier of register 7; skipped without a server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "register/screen/CEcranVenteFrame.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/ticket/TicketFixture.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace EcranVenteOnScreenFixture {

class EcranVenteOnScreen : public TicketTest {
 protected:
  void SetUp() override {
    if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    m_ecran = std::make_unique<OnScreen>(ScreenDisplay());
    TicketTest::SetUp();
    m_reglages = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (dossier.Folder() + "/reglages").c_str());
    std::filesystem::create_directories(dossier.Folder() + "/themes");
    principale = std::make_unique<QMainWindow>();
    principale->setWindowTitle(QStringLiteral("Tessary"));
    principale->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principale.get()));
    QTest::qWait(300);
    SContexteEcranVente contexte;
    contexte.principale = principale.get();
    contexte.settings = &settings;
    contexte.caisse = &caisse;
    contexte.titre = "Tessary";
    contexte.dossierTheme = (dossier.Folder() + "/themes").c_str();
    CEcranVenteFrame::SetContexte(contexte);
  }
  void TearDown() override {
    if (!m_ecran) return;
    delete CEcranVenteFrame::Instance();
    CEcranVenteFrame::SetContexte(SContexteEcranVente());
    principale.reset();
    m_reglages.reset();
    TicketTest::TearDown();
    m_ecran.reset();
  }
  // A click of `bouton` at `point` of `widget`, through its window as the
  // screen's own events come (a right click also asks for a context menu).
  static void Cliquer(QWidget* widget, Qt::MouseButton bouton, QPoint point) {
    QWidget* fenetre = widget->window();
    QTest::mouseClick(fenetre->windowHandle(), bouton, Qt::NoModifier, widget->mapTo(fenetre, point));
    QTest::qWait(100);
  }
  // Runs `f` on the next popup once it shows (menus run their own loop,
  // so the click that opens one returns once it closed); `f` closes it.
  static void Pendant(const std::function<void(QWidget*)>& f) {
    auto* attente = new QTimer;
    auto essais = std::make_shared<int>(0);
    QObject::connect(attente, &QTimer::timeout, [attente, essais, f] {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup && ++*essais < 60) return;
      attente->stop();
      attente->deleteLater();
      if (popup) {
        QTest::qWait(200);
        f(popup);
      }
    });
    attente->start(50);
  }

  std::unique_ptr<OnScreen> m_ecran;
  std::unique_ptr<QMainWindow> principale;
  std::unique_ptr<ScopedEnv> m_reglages;
};

}  // namespace EcranVenteOnScreenFixture
