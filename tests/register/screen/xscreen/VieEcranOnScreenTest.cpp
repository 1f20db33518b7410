// The sales screen's place on a real screen: where the window manager puts
// it from its first map on, and after its one-second tick, which hides the
// main window under it and leaves the screen where it was (the main window
// comes back when the screen goes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "register/screen/CEcranVenteFrame.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"

namespace VieEcranOnScreenTest {

using EcranVenteOnScreenFixture::EcranVenteOnScreen;

TEST_F(EcranVenteOnScreen, TheTickHidesTheMainWindowAndTheScreenKeepsItsPlace) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(300);
  const QRect place = frame->geometry();
  EXPECT_EQ(place, principale->frameGeometry().adjusted(4, 4, -4, -4)) << ScreenSize();
  // The tick itself, after its second.
  QTRY_VERIFY_WITH_TIMEOUT(!principale->isVisible(), 3000);
  QTest::qWait(500);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->geometry(), place) << ScreenSize();
  delete frame;
  QTRY_VERIFY_WITH_TIMEOUT(principale->isVisible(), 3000);
}

// The screen's X window as the server shows it each time the window is
// mapped or moved, from its first map on: its top-left in the root's
// coordinates and the rectangle of each of its panes.
class VieEcranPlacesX : public QAbstractNativeEventFilter {
 public:
  struct SVue {
    QPoint place;
    std::map<int, QRect> panes;
  };
  VieEcranPlacesX() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~VieEcranPlacesX() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  static constexpr int kPanes[] = {CEcranVenteFrame::kPaneTicket,    CEcranVenteFrame::kPaneFamilles,
                                   CEcranVenteFrame::kPaneArticles,  CEcranVenteFrame::kPaneFonctions,
                                   CEcranVenteFrame::kPaneBandeau,   CEcranVenteFrame::kPanePaveNum,
                                   CEcranVenteFrame::kPaneAfficheur, CEcranVenteFrame::kPaneRayons};
  static std::map<int, QRect> Panes(CEcranVenteFrame* frame) {
    std::map<int, QRect> panes;
    for (int id : kPanes)
      if (QWidget* pane = frame->GetPane(id); pane && pane->isVisible())
        panes[id] = QRect(pane->mapTo(frame, QPoint(0, 0)), pane->size());
    return panes;
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    xcb_window_t fenetre = 0;
    if (kind == XCB_MAP_NOTIFY)
      fenetre = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
    else if (kind == XCB_CONFIGURE_NOTIFY)
      fenetre = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
    else
      return false;
    CEcranVenteFrame* frame = CEcranVenteFrame::Instance();
    if (!frame || fenetre != static_cast<xcb_window_t>(frame->internalWinId())) return false;
    if (kind == XCB_MAP_NOTIFY) m_mappe = true;
    if (!m_mappe) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 ? x11->connection() : nullptr;
    if (!connexion) return false;
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(connexion, xcb_translate_coordinates(connexion, fenetre, racine, 0, 0), nullptr);
    if (place) m_vues.push_back(SVue{QPoint(place->dst_x, place->dst_y), Panes(frame)});
    std::free(place);
    return false;
  }
  std::vector<SVue> m_vues;

 private:
  bool m_mappe = false;
};

std::string VieEcranTexte(const std::map<int, QRect>& panes) {
  std::string texte;
  for (const auto& [id, r] : panes)
    texte += std::to_string(id) + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
             std::to_string(r.width()) + "x" + std::to_string(r.height()) + "; ";
  return texte;
}

// Opened over a main window that the window manager maximises as the
// screen opens (as at the program's start), the screen is where it
// belongs from its first map, its panes in their places: nothing moves
// under a touch that comes at once.
TEST_F(EcranVenteOnScreen, TheScreenAndItsPanesAreInTheirPlacesFromTheFirstMap) {
  VieEcranPlacesX vues;
  principale.reset(new QMainWindow);
  principale->setWindowTitle(QStringLiteral("Tessary"));
  principale->showMaximized();
  SContexteEcranVente contexte = CEcranVenteFrame::GetContexte();
  contexte.principale = principale.get();
  CEcranVenteFrame::SetContexte(contexte);
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(700);
  const QPoint attendue = principale->frameGeometry().topLeft() + QPoint(4, 4);
  const std::map<int, QRect> panes = VieEcranPlacesX::Panes(frame);
  ASSERT_EQ(panes.size(), 8u) << VieEcranTexte(panes);
  ASSERT_FALSE(vues.m_vues.empty()) << ScreenSize();
  for (size_t i = 0; i < vues.m_vues.size(); ++i) {
    EXPECT_EQ(vues.m_vues[i].place, attendue) << "view " << i << " of " << vues.m_vues.size() << " " << ScreenSize();
    EXPECT_EQ(VieEcranTexte(vues.m_vues[i].panes), VieEcranTexte(panes))
        << "view " << i << " of " << vues.m_vues.size() << " " << ScreenSize();
  }
  EXPECT_EQ(frame->mapToGlobal(QPoint(0, 0)), attendue) << ScreenSize();
  delete frame;
}

}  // namespace VieEcranOnScreenTest
