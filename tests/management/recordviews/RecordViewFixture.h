#pragma once
// What the offscreen tests of the record windows share: a dossier with its
// company, an administrator, a settings root of the test's own, a shown
// MDI area and a record-window template whose tables are `Table` for the
// window's table and plain tables for the others.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CWndImage.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

// `text` typed into the cell of `grid` at `row` and `column`, which is
// then left, its row written.
inline void TypeInGridCell(EGrid& grid, int row, uint32_t column, const char* text) {
  ASSERT_TRUE(grid.SetFocus(row, column));
  ASSERT_TRUE(grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  grid.SaveCurrent(true);
}

// A stored document header of that type, prefix and number; its position.
inline long InsertPieceStockee(uint8_t type, const char* prefixe, int32_t numero) {
  CPiece pieces;
  pieces.InitBuffer();
  auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
  p[dict::Piece::TypePiece.offset] = type;
  RecordPutText(p, dict::Piece::PrefixePiece.offset, dict::Piece::PrefixePiece.width, prefixe);
  RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, numero);
  return pieces.Insert();
}

// What the picture properties dialog that `run` opens shows (its
// dimensions and colours) and on which window; nothing shown: an empty
// parent.
struct ProprietesImage {
  QWidget* parent = nullptr;
  QString dimensions, couleurs;
};
inline ProprietesImage ProprietesOuvertes(const std::function<void()>& run) {
  ProprietesImage vu;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&vu] {
    auto* dialog = dynamic_cast<CInfoImage*>(QApplication::activeModalWidget());
    if (!dialog) return;
    vu.parent = dialog->parentWidget();
    vu.dimensions = dialog->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CInfoImage::IDC_DIMENSIONS))->text();
    vu.couleurs = dialog->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CInfoImage::IDC_COULEURS))->text();
    dialog->reject();
  });
  timer.start(10);
  run();
  return vu;
}

// The items of the menu a right click on `widget` shows (command, enabled);
// empty when none shows.
inline std::map<int, bool> MenuDuClic(QWidget* widget) {
  std::map<int, bool> items;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) items[action->data().toInt()] = action->isEnabled();
    menu->close();
  });
  timer.start(10);
  const QPoint point(2, 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
  QApplication::sendEvent(widget, &event);
  return items;
}

// A picture file of `width` × `height` points in `folder`; empty when it
// could not be written.
inline QString BmpFile(const QTemporaryDir& folder, int width, int height) {
  const QString file = folder.filePath(QStringLiteral("image.bmp"));
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  return image.save(file, "BMP") ? file : QString();
}

// A picture page's commands as the user finds them: the picture menu
// (choose always, delete and properties only with a picture), which a
// right click on `clicked` shows without a picture and the picture window
// itself with one (the page then shows no second); and the properties
// that `proprietes` opens over `page`: `dimensions` and the colours of the
// picture shown, nothing without a picture.
inline void ExpectPictureCommands(QWidget* page, QWidget* clicked, CWndImage* image,
                                  const std::function<void()>& proprietes, const QString& dimensions) {
  const bool avec = !image->GetBitmap().isNull();
  std::map<int, bool> menu;
  const std::unique_ptr<QMenu> picture(image->BuildMenu(nullptr));
  for (QAction* action : picture->actions())
    if (!action->isSeparator()) menu[action->data().toInt()] = action->isEnabled();
  ASSERT_EQ(menu.count(CWndImage::ID_PROPRIETES), 1u);
  EXPECT_TRUE(menu[CWndImage::ID_CHOISIR]);
  EXPECT_EQ(menu[CWndImage::ID_SUPPRIMER], avec);
  EXPECT_EQ(menu[CWndImage::ID_PROPRIETES], avec);
  if (avec) {
    EXPECT_TRUE(MenuDuClic(image).empty());
  } else {
    EXPECT_EQ(MenuDuClic(clicked), menu);
  }
  const ProprietesImage vu = ProprietesOuvertes(proprietes);
  EXPECT_EQ(vu.parent, avec ? page : nullptr);
  EXPECT_EQ(vu.dimensions, avec ? dimensions : QString());
  if (avec) {
    EXPECT_EQ(vu.couleurs, QString::number(uint64_t(1) << image->GetBitmap().depth()));
  }
}

template <class View, class Table>
class RecordViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_area.resize(800, 700);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  // The record window on the record at `position` (-1: a new record).
  View* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(Table::kTableId, [] { return new View; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<View*>(document->GetViews().back());
  }

  static std::unique_ptr<GDataTable> NewTable(uint32_t id) {
    if (id == static_cast<uint32_t>(Table::kTableId)) return std::make_unique<Table>();
    return std::make_unique<GDataTable>(static_cast<int>(id));
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
};
