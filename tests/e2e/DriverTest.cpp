// The driver itself. Its own failures (a window nobody answers, a window
// that never shows, a command the user cannot reach), each failing the
// test with what was on screen and leaving nothing open, so that a
// scenario never hangs on them: offscreen, and at a real screen. At a real
// screen (the X server of 1366x768 of tools/x-screens.sh, else the tests
// of the X server's input are skipped, or fail under CI=true), its input
// is the server's: a text typed in any keyboard layout arrives whole, a
// click lands at the point of the widget asked wherever the window manager
// put its window, and a click on a covered widget is refused.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "tests/e2e/Driver.h"
#include "tests/e2e/XInput.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/XScreen.h"

// A new window is shown once the window manager has mapped it: seconds
// more than a step's wait when the machine is loaded.
constexpr int kExposed = 3 * e2e::kTimeout;

namespace driver_test {

// The application, on the X server of 1366x768 when one runs and the
// process was not told to work offscreen; the driver then works at the
// screen.
void StartQt() {
  if (!QApplication::instance() && qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen"_qs) {
    const std::string display = XScreenDisplay("1366x768");
    setenv("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb", 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  }
  EnsureQt();
  if (QGuiApplication::platformName() == u"xcb"_qs && !e2e::AtScreen()) e2e::WorkAtScreen();
}

class DriverFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    QMenu* menu = m_frame.menuBar()->addMenu(u"&Fichier"_qs);
    m_ask = menu->addAction(u"&Demander"_qs);
    m_ask->setObjectName(u"ctl7001"_qs);
    QObject::connect(m_ask, &QAction::triggered, [this] {
      ++m_asked;
      m_answer = QMessageBox::question(&m_frame, u"Korvane"_qs, u"Stock négatif : continuer ?"_qs);
    });
    m_nothing = menu->addAction(u"&Rien"_qs);
    QObject::connect(m_nothing, &QAction::triggered, [this] { ++m_asked; });
    m_frame.resize(400, 300);
    m_frame.show();
  }
  void TearDown() override { EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window stayed open"; }

  struct QtFirst {
    QtFirst() { StartQt(); }
  } m_qt;
  QMainWindow m_frame;
  QAction* m_ask = nullptr;
  QAction* m_nothing = nullptr;
  int m_asked = 0;
  int m_answer = -1;
};

TEST_F(DriverFailures, AMessageNobodyAnswersIsClosedAndSaid) {
  e2e::Driver user(m_frame, 300);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Demander"_qs}), "continuer ?");
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(m_answer, QMessageBox::No) << "closed as the user escapes it";
  ASSERT_EQ(user.Unexpected().size(), 1);
  // The same message answered: no failure, the answer taken.
  EXPECT_EQ(user.Message([&] { user.Command(7001); }, QMessageBox::Yes), u"Stock négatif : continuer ?"_qs);
  EXPECT_EQ(m_answer, QMessageBox::Yes);
  EXPECT_EQ(user.Unexpected().size(), 1);
}

TEST_F(DriverFailures, AWindowThatNeverShowsFailsTheStep) {
  e2e::Driver user(m_frame, 300);
  bool stepped = false;
  EXPECT_NONFATAL_FAILURE(user.Modal([&] { user.Menu({u"Fichier"_qs, u"Rien"_qs}); },
                                     [&](QWidget*) { stepped = true; }, 200),
                          "did not show");
  EXPECT_FALSE(stepped);
  EXPECT_EQ(m_asked, 1);
  // Of two windows expected, the second never comes.
  int steps = 0;
  EXPECT_NONFATAL_FAILURE(
      user.Modals([&] { user.Command(7001); },
                  {[&](QWidget* box) { ++steps, user.Answer(box, QMessageBox::Yes); }, [&](QWidget*) { ++steps; }},
                  200),
      "window 2 of 2 did not show");
  EXPECT_EQ(steps, 1);
}

TEST_F(DriverFailures, AStepThatLeavesItsWindowOpenFails) {
  e2e::Driver user(m_frame, 300);
  EXPECT_NONFATAL_FAILURE(user.Modal([&] { user.Command(7001); }, [](QWidget*) {}, 200), "stayed open");
  EXPECT_EQ(m_answer, QMessageBox::No);
}

TEST_F(DriverFailures, ACommandTheUserCannotReachIsRefused) {
  e2e::Driver user(m_frame, 300);
  m_nothing->setEnabled(false);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Rien"_qs}), "is disabled");
  m_nothing->setEnabled(true);
  m_nothing->setVisible(false);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Rien"_qs}), "is hidden");
  EXPECT_NONFATAL_FAILURE(user.Command(7999), "no menu holds command 7999");
  EXPECT_EQ(m_asked, 0);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stayed open";
}

// --- what a view draws --------------------------------------------------------------

// A delegate that paints its own text, as the register's grids do: the
// reader takes what it paints.
struct OwnPainter : QStyledItemDelegate {
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->drawText(option.rect, Qt::AlignLeft, u"« "_qs + index.data().toString() + u" »"_qs);
  }
};

TEST(DriverReads, TheTextsAViewDrawsNotOnlyItsModel) {
  StartQt();
  QTableWidget grid(3, 2);
  grid.setLocale(QLocale(QLocale::French, QLocale::France));
  grid.setHorizontalHeaderLabels({u"Désignation"_qs, u"Prix"_qs});
  grid.setVerticalHeaderLabels({u"Tarif 1"_qs, u"Un titre de ligne bien trop long"_qs, u"T3"_qs});
  grid.verticalHeader()->setFixedWidth(60);
  grid.setColumnWidth(0, 60);
  grid.setColumnWidth(1, 90);
  grid.setItem(0, 0, new QTableWidgetItem(u"Pain"_qs));
  grid.setItem(1, 0, new QTableWidgetItem(u"Baguette de tradition française"_qs));
  auto* price = new QTableWidgetItem;
  price->setData(Qt::DisplayRole, 2.5);
  grid.setItem(0, 1, price);
  grid.setItem(1, 1, new QTableWidgetItem(u"Croissant"_qs));
  grid.setItemDelegateForColumn(1, new OwnPainter);
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, kExposed));

  // The number as the delegate writes it in the view's locale, not as the
  // model holds it.
  const e2e::Drawn pain = e2e::CellText(&grid, grid.model()->index(0, 0));
  EXPECT_EQ(pain.text.toStdString(), "Pain");
  EXPECT_FALSE(pain.Cut());
  const e2e::Drawn long_ = e2e::CellText(&grid, grid.model()->index(1, 0));
  EXPECT_TRUE(long_.Cut()) << long_.painted.toStdString();
  EXPECT_NE(long_.painted, long_.text);
  EXPECT_GT(long_.need, long_.room);
  const e2e::Drawn own = e2e::CellText(&grid, grid.model()->index(1, 1));
  EXPECT_EQ(own.painted, u"« Croissant »"_qs) << own.painted.toStdString();
  const std::vector<QStringList> rows = e2e::DrawnRows(&grid);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].join(u'|').toStdString(), "Pain|2,5");
  // A hidden column is not read.
  grid.setColumnHidden(0, true);
  EXPECT_EQ(e2e::DrawnRows(&grid)[0].join(u'|').toStdString(), "2,5");
  grid.setColumnHidden(0, false);

  const std::vector<e2e::Drawn> titles = e2e::RowTitles(&grid);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_FALSE(titles[0].Cut());
  EXPECT_TRUE(titles[1].Cut()) << titles[1].need << " px in " << titles[1].room;
  const std::vector<e2e::Drawn> columns = e2e::ColumnTitles(&grid);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].painted.toStdString(), columns[0].text.toStdString());
  grid.verticalHeader()->hide();
  EXPECT_TRUE(e2e::RowTitles(&grid).empty());

  QMessageBox box(QMessageBox::Warning, u"Korvane"_qs, u"<b>Stock négatif</b> pour PAIN"_qs);
  box.setInformativeText(u"Continuer ?"_qs);
  EXPECT_EQ(e2e::MessageText(&box), u"Stock négatif pour PAIN\nContinuer ?"_qs) << e2e::MessageText(&box).toStdString();
}

// --- at a real screen --------------------------------------------------------------

class DriverAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    StartQt();
    if (e2e::AtScreen()) return;
    // Where the servers are required, each of these tests fails.
    if (QGuiApplication::platformName() != u"xcb"_qs) XScreenDisplay("1366x768");
    GTEST_SKIP() << "no X server of 1366x768 (tools/x-screens.sh)";
  }
  void TearDown() override { EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window stayed open"; }
};

// The X server's keyboard layout set to `layout` for the life of the
// object ("" leaves the server's own), then the one before.
class Layout {
 public:
  explicit Layout(const QString& layout) {
    if (layout.isEmpty()) return;
    QProcess query;
    query.start(u"setxkbmap"_qs, {u"-query"_qs});
    EXPECT_TRUE(query.waitForFinished(5000)) << "setxkbmap (tools/setup.sh installs x11-xkb-utils)";
    for (const QString& line : QString::fromUtf8(query.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(u"layout:"_qs)) m_before = line.section(u':', 1).trimmed();
    EXPECT_EQ(QProcess::execute(u"setxkbmap"_qs, {layout}), 0) << layout.toStdString();
    Taken();
  }
  ~Layout() {
    if (m_before.isEmpty()) return;
    EXPECT_EQ(QProcess::execute(u"setxkbmap"_qs, {m_before}), 0);
    Taken();
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

 private:
  // The new layout taken by the program, from the server's notice, which
  // comes before the answer to a request of its own, and by the window
  // manager, which binds its keys again on every window: on a loaded
  // machine, seconds, as long as a window may take to show.
  static void Taken() {
    QGuiApplication::sync();
    EXPECT_TRUE(e2e::xinput::WindowManagerCaughtUp(kExposed)) << "the window manager did not take the layout";
  }
  QString m_before;
};

TEST_F(DriverAtScreen, TypedTextArrivesWholeInAnyLayoutAndAtEachPace) {
  // The program's French texts: accents, capitals with them, ligatures,
  // "€" and "°", and the digits and signs that some layouts give only
  // shifted or not at all.
  const QString french =
      u"Crème brûlée à 4,50 € ; Œuf n°3 : 18 °C. ÀÉÈÊÙÇ ôîûâëïüÿæœ « déjà » (1/2) 12% 7*8=56 + - _ @ # & ! ? ' \" ~ ` ^ | \\ < > [ ] { } $"_qs;
  const struct {
    e2e::Pace pace;
    QString layout;
    QString text;
  } cases[] = {
      {e2e::Pace::kFast, QString(), french},
      {e2e::Pace::kFast, u"fr"_qs, french},
      {e2e::Pace::kFast, u"de"_qs, french},
      {e2e::Pace::kPerson, u"fr"_qs, u"Pâte brisée 2,90 € à 18 °C"_qs},
  };
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  auto* column = new QVBoxLayout(&window);
  column->addWidget(edit);
  column->addWidget(other);
  window.resize(900, 120);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kExposed));
  QMainWindow frame;
  e2e::Driver user(frame);
  for (const auto& c : cases) {
    SCOPED_TRACE((c.layout.isEmpty() ? u"the server's layout"_qs : c.layout).toStdString() +
                 (c.pace == e2e::Pace::kPerson ? " at a person's pace" : " fast"));
    const Layout layout(c.layout);
    const e2e::PaceFor pace(c.pace);
    edit->setText(u"ce qui était là"_qs);
    user.Type(edit, c.text);
    EXPECT_EQ(edit->text().toStdString(), c.text.toStdString());
    // Tab took the focus on, as the server's focus goes.
    EXPECT_TRUE(other->hasFocus());
    // Shortcuts with their modifiers: all of it selected, then cut.
    e2e::PressKey(Qt::Key_Backtab);
    EXPECT_TRUE(edit->hasFocus());
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::PressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "");
  }
}

// A button that keeps where each press landed in it.
struct Target : QPushButton {
  explicit Target(const QString& caption, QWidget* parent = nullptr) : QPushButton(caption, parent) {
    connect(this, &QPushButton::clicked, [this] { ++clicks; });
  }
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->position().toPoint());
    QPushButton::mousePressEvent(event);
  }
  std::vector<QPoint> presses;
  int clicks = 0;
};

TEST_F(DriverAtScreen, AClickLandsWhereTheWidgetShows) {
  // A window the window manager frames and places, and a frameless
  // dialog moved to the middle of the screen, whose place the toolkit
  // may still take for its first one.
  QWidget framed;
  framed.resize(300, 200);
  auto* inFramed = new Target(u"Valider"_qs, &framed);
  inFramed->setGeometry(170, 120, 110, 60);
  QDialog frameless(nullptr, Qt::FramelessWindowHint);
  frameless.resize(240, 160);
  auto* inFrameless = new Target(u"Annuler"_qs, &frameless);
  inFrameless->setGeometry(20, 30, 120, 50);
  for (const auto& [window, target] : {std::pair<QWidget*, Target*>{&framed, inFramed}, {&frameless, inFrameless}}) {
    SCOPED_TRACE(target->text().toStdString());
    window->show();
    if (window == &frameless) window->move(563, 304);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kExposed));
    for (const QPoint at : {QPoint(7, 5), QPoint(100, 44)}) {
      ASSERT_TRUE(e2e::ClickAt(target, at));
      ASSERT_FALSE(target->presses.empty());
      EXPECT_EQ(target->presses.back(), at);
    }
    EXPECT_EQ(target->clicks, 2);
    window->hide();
  }
}

TEST_F(DriverAtScreen, AClickOnACoveredWidgetFails) {
  QWidget window;
  window.resize(400, 240);
  auto* covered = new Target(u"Supprimer"_qs, &window);
  covered->setGeometry(40, 40, 160, 60);
  auto* beside = new Target(u"Garder"_qs, &window);
  beside->setGeometry(220, 40, 160, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kExposed));
  // Covered within its window by a label laid over it, then by another
  // window over its window: each click fails once two seconds have shown
  // the widget covered all along.
  {
    const e2e::ReachPatienceFor patience(1000);
    auto* label = new QLabel(u"Étiquette"_qs, &window);
    label->setGeometry(30, 30, 180, 80);
    label->setAutoFillBackground(true);
    label->show();
    label->raise();
    EXPECT_NONFATAL_FAILURE(e2e::ClickAt(covered), "is covered by");
    delete label;
  }
  {
    const e2e::ReachPatienceFor patience(1000);
    QWidget over(nullptr, Qt::ToolTip);
    over.setGeometry(QRect(e2e::OnScreen(covered, QPoint(-10, -10)), QSize(180, 80)));
    over.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&over, kExposed));
    EXPECT_NONFATAL_FAILURE(e2e::ClickAt(covered), "is covered by");
  }
  EXPECT_EQ(covered->clicks, 0);
  // The widget beside, not covered, takes its click; then the one
  // uncovered.
  EXPECT_TRUE(e2e::ClickAt(beside));
  EXPECT_TRUE(e2e::ClickAt(covered));
  EXPECT_EQ(beside->clicks, 1);
  EXPECT_EQ(covered->clicks, 1);
}

}  // namespace driver_test
