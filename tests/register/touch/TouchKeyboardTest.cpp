#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <memory>

#include "base/ELoc.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/touch/COSKController.h"
#include "register/touch/COSKDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/register/touch/TouchFixture.h"

namespace {

// The key events a widget receives: the keys and texts pressed, the
// releases counted.
class KeyLog : public QObject {
 public:
  explicit KeyLog(QObject* watched) { watched->installEventFilter(this); }
  QStringList presses;
  QStringList texts;
  int releases = 0;
  Qt::KeyboardModifiers lastModifiers;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      presses << QString::number(key->key());
      texts << key->text();
      lastModifiers = key->modifiers();
    } else if (event->type() == QEvent::KeyRelease) {
      ++releases;
    }
    return false;
  }
};

// Counts the keyboard's hides and shows.
class ShowLog : public QObject {
 public:
  explicit ShowLog(QObject* watched) { watched->installEventFilter(this); }
  int shows = 0, hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

std::vector<QString> g_messages;
void RecordMessage(QWidget*, const Chaine& text) { g_messages.push_back(ToQString(text)); }

class TouchKeyboardTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    COSKController::SetRegisterSettings(&m_settings);
    g_messages.clear();
    SetFieldMessage(&RecordMessage);
  }
  void TearDown() override {
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    COSKController::SetRegisterSettings(nullptr);
    SetFieldMessage(nullptr);
    TouchFixture::TearDown();
  }
  // The register settings with "Clavier Tactile" set to `value` (null:
  // absent).
  void Settings(const char* value) {
    std::ofstream file(m_folder + "/Prefs001.ini");
    file << "[Ventes]\n";
    if (value) file << "Clavier Tactile=" << value << "\n";
    file.close();
    ASSERT_TRUE(m_settings.Open(Chaine(m_folder.c_str()), 1));
  }
  // A window holding `widgets`, shown and active, the focus nowhere in it.
  QWidget* Window(std::initializer_list<QWidget*> widgets) {
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_other);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_other->setFocus();
    QCoreApplication::processEvents();
    return m_window.get();
  }
  static bool Shown() {
    COSKDlg* keyboard = COSKController::GetKeyboardWindow();
    return keyboard && keyboard->isVisible();
  }
  // Taps the key of `index` on the keyboard as a finger does.
  static void Tap(COSKDlg* keyboard, int index) {
    QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->KeyRects()[index].center().toPoint());
    QCoreApplication::processEvents();
  }
  // The record index of the first character key of `normal`.
  static int KeyOf(COSKDlg* keyboard, unsigned char normal) {
    const auto& keys = keyboard->Layout();
    for (size_t i = 0; i < keys.size(); ++i)
      if (static_cast<unsigned char>(keys[i].normal) == normal && keys[i].width > 0 && keys[i].normal != -1)
        return static_cast<int>(i);
    return -1;
  }
  static int SpecialKey(COSKDlg* keyboard, int code) {
    const auto& keys = keyboard->Layout();
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i].normal == 0 && static_cast<unsigned char>(keys[i].shifted) == code) return static_cast<int>(i);
    return -1;
  }

  CRegisterSettings m_settings;
  std::unique_ptr<QWidget> m_window;
  QLineEdit* m_other = nullptr;
};

}  // namespace

TEST_F(TouchKeyboardTest, TheRegisterSettingDecidesUnlessTheControlForcesOrIsDisabled) {
  struct Case {
    const char* setting;
    bool force;
    bool enabled;
    bool shown;
  } cases[] = {
      {nullptr, false, true, false}, {"0", false, true, false}, {"1", false, true, true},
      {"2", false, true, true},      {nullptr, true, true, true}, {"1", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "absent") + (c.force ? " forced" : "") +
                 (c.enabled ? "" : " disabled"));
    Settings(c.setting);
    auto* edit = new ETactileEdit(100, nullptr);
    edit->force = c.force;
    edit->enabled = c.enabled;
    Window({edit});
    edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(COSKController::Target() == edit, c.shown);
    m_window.reset();
    EXPECT_EQ(COSKController::GetKeyboardWindow(), nullptr);
  }
}

TEST_F(TouchKeyboardTest, ReadOnlyEditsOpenNoKeyboardButReadOnlyEditCombosDo) {
  Settings("1");
  struct Case {
    const char* name;
    std::function<QLineEdit*()> make;
    bool shown;
  } cases[] = {
      {"line edit", [] { return new CTactileEdit; }, false},
      {"data edit", [] { return new ETactileEdit(100, nullptr); }, false},
      {"search edit", [] { return new TactileEditSearch(100, nullptr); }, false},
      {"edit-combo", [] { return new ETactileEditCombo(100, nullptr); }, true},
      {"postcode edit-combo", [] { return new ETactileEditComboCP(100, nullptr); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit* edit = c.make();
    edit->setReadOnly(true);
    Window({edit});
    edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), c.shown);
    m_window.reset();
  }
}

TEST_F(TouchKeyboardTest, FocusMovedToAnotherTouchEditMovesTheTarget) {
  Settings("1");
  auto* first = new ETactileEdit(100, nullptr);
  auto* second = new ETactileEditCombo(101, nullptr);
  second->SetValidate(false);  // no table behind it
  auto* combo = new ETactileComboBox(102, nullptr);
  combo->setEditable(true);
  Window({first, second, combo});
  first->setFocus();
  QCoreApplication::processEvents();
  COSKDlg* keyboard = COSKController::GetKeyboardWindow();
  ASSERT_TRUE(keyboard && keyboard->isVisible());
  ShowLog shows(keyboard);
  KeyLog firstKeys(first), secondKeys(second);

  second->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(shows.hides, 1);
  EXPECT_EQ(shows.shows, 1);
  EXPECT_TRUE(keyboard->isVisible());
  EXPECT_EQ(COSKController::GetKeyboardWindow(), keyboard);  // the same keyboard, not a new one
  Tap(keyboard, KeyOf(keyboard, 'a'));
  EXPECT_EQ(second->text(), QStringLiteral("a"));
  EXPECT_TRUE(firstKeys.presses.isEmpty());
  EXPECT_EQ(first->text(), QString());

  // An editable combo box takes the keys into its text too.
  combo->setFocus();
  QCoreApplication::processEvents();
  Tap(keyboard, KeyOf(keyboard, 'z'));
  EXPECT_EQ(combo->currentText(), QStringLiteral("z"));
  EXPECT_EQ(second->text(), QStringLiteral("a"));

  // Focus to a plain line edit: hidden, the target kept for nothing else.
  m_other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(keyboard->isVisible());
}

TEST_F(TouchKeyboardTest, TapsReachTheTargetOnlyWhileAnotherWindowHasTheFocus) {
  Settings("1");
  auto* edit = new CTactileEdit;
  Window({edit});
  edit->setFocus();
  QCoreApplication::processEvents();
  COSKDlg* keyboard = COSKController::GetKeyboardWindow();
  ASSERT_NE(keyboard, nullptr);

  QWidget other;
  auto* foreign = new QLineEdit(&other);
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  foreign->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(foreign->hasFocus());
  KeyLog foreignKeys(foreign);

  for (unsigned char c : {'b', 'o', 'n'}) Tap(keyboard, KeyOf(keyboard, c));
  Tap(keyboard, SpecialKey(keyboard, COSKDlg::kBackspace));
  EXPECT_EQ(edit->text(), QStringLiteral("bo"));
  EXPECT_TRUE(foreignKeys.presses.isEmpty());
  EXPECT_EQ(foreign->text(), QString());
  EXPECT_TRUE(foreign->hasFocus());  // the keyboard took no focus either
}

TEST_F(TouchKeyboardTest, CharactersShiftCapsAndTheWindows1252Glyphs) {
  COSKDlg keyboard;
  CTactileEdit edit;
  COSKController::SetTarget(&edit);
  keyboard.show();
  QCoreApplication::processEvents();
  auto tap = [&](int index) { Tap(&keyboard, index); };
  const int shift = SpecialKey(&keyboard, COSKDlg::kShift);
  KeyLog log(&edit);

  tap(KeyOf(&keyboard, '&'));  // & alone, 1 after Shift
  tap(shift);
  tap(KeyOf(&keyboard, '&'));
  tap(shift);  // Shift was released after the character: held again
  tap(shift);  // a second tap keeps it down
  EXPECT_TRUE(keyboard.GetState() & COSKDlg::kShiftDown);
  tap(KeyOf(&keyboard, 'a'));
  EXPECT_FALSE(keyboard.GetState() & COSKDlg::kShiftDown);
  tap(KeyOf(&keyboard, 'a'));
  tap(SpecialKey(&keyboard, COSKDlg::kCaps));
  tap(KeyOf(&keyboard, 'q'));
  tap(KeyOf(&keyboard, 0xE9));  // é, Caps Lock leaves it alone
  tap(SpecialKey(&keyboard, COSKDlg::kCaps));
  tap(KeyOf(&keyboard, 0xB2));  // ²
  tap(shift);
  tap(KeyOf(&keyboard, ')'));  // °
  tap(shift);
  tap(KeyOf(&keyboard, '!'));  // §
  EXPECT_EQ(edit.text(), QStringLiteral(u"&1AaQ\u00e9\u00b2\u00b0\u00a7"));
  EXPECT_EQ(log.releases, log.presses.size());

  // AltGr sends nothing; Ctrl makes the next key a command without text.
  const int before = log.presses.size();
  tap(SpecialKey(&keyboard, COSKDlg::kAltGr));
  EXPECT_EQ(log.presses.size(), before);
  tap(SpecialKey(&keyboard, COSKDlg::kCtrl));
  tap(KeyOf(&keyboard, 'a'));
  EXPECT_EQ(log.presses.last().toInt(), Qt::Key_A);
  EXPECT_EQ(log.texts.last(), QString());
  EXPECT_EQ(log.lastModifiers, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), QStringLiteral(u"&1AaQ\u00e9\u00b2\u00b0\u00a7"));
  EXPECT_EQ(edit.selectedText(), edit.text());  // Ctrl+A selected all

  // Closing with Shift held releases it to the target.
  tap(shift);
  const int releases = log.releases;
  keyboard.ReleaseModifiers();
  QCoreApplication::processEvents();
  EXPECT_EQ(log.releases, releases + 1);
  EXPECT_FALSE(keyboard.GetState() & COSKDlg::kShiftDown);
}

TEST_F(TouchKeyboardTest, NumericKeysFollowNumLockAndGapsSendNothing) {
  COSKDlg keyboard;
  // Row 1: 7, a gap, 8; row 2: Num and the decimal point.
  keyboard.SetLayout({{0, 0, 1},
                      {0, COSKDlg::kPad0 + 7, 10},
                      {-1, -1, 10},
                      {0, COSKDlg::kPad0 + 8, 10},
                      {0, 0, 2},
                      {0, COSKDlg::kNum, 10},
                      {0, COSKDlg::kDecimal, 10}});
  CTactileEdit edit;
  COSKController::SetTarget(&edit);
  keyboard.show();
  QCoreApplication::processEvents();
  KeyLog log(&edit);

  Tap(&keyboard, 1);
  EXPECT_EQ(log.presses.value(0).toInt(), Qt::Key_7);
  EXPECT_EQ(log.texts.value(0), QStringLiteral("7"));
  EXPECT_TRUE(log.lastModifiers & Qt::KeypadModifier);
  Tap(&keyboard, 5);  // Num Lock off
  Tap(&keyboard, 1);
  EXPECT_EQ(log.presses.last().toInt(), Qt::Key_Home);
  EXPECT_EQ(log.texts.last(), QString());
  Tap(&keyboard, 6);
  EXPECT_EQ(log.presses.last().toInt(), Qt::Key_Delete);

  // Between 7 and 8, beside the short second row, under the last row and
  // on the caption bar: no key.
  const int count = log.presses.size();
  const QRectF seven = keyboard.KeyRects()[1], eight = keyboard.KeyRects()[3];
  const QRect client = keyboard.KeyArea();
  for (QPoint point : {QPoint(int((seven.right() + eight.left()) / 2), int(seven.center().y())),
                       QPoint(client.right() - 2, client.bottom() - 2), QPoint(client.center().x(), client.bottom() + 2),
                       QPoint(client.center().x(), 5)}) {
    SCOPED_TRACE(point.x() * 10000 + point.y());
    EXPECT_EQ(keyboard.KeyAt(point), -1);
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(log.presses.size(), count);
  EXPECT_EQ(COSKDlg::SpecialLabel(99), QStringLiteral("#ERR#"));
}

TEST_F(TouchKeyboardTest, KeysScaleWithTheWindowAndTheLastRowSetsNoWidth) {
  COSKDlg keyboard;
  keyboard.resize(864 + 10 + 2 * CCaisseDialog::kFrame, 250 + 10 + 2 * CCaisseDialog::kFrame + CCaisseDialog::kCaption);
  // Every row of the French layout fills the width exactly.
  for (const QRectF& rect : keyboard.KeyRects()) {
    if (rect.isEmpty()) continue;
    EXPECT_LE(rect.right(), keyboard.KeyArea().left() + keyboard.KeyArea().width() + 1e-6);
  }
  EXPECT_DOUBLE_EQ(keyboard.KeyUnit(), 60.0);
  const QRectF backspace = keyboard.KeyRects()[SpecialKey(&keyboard, COSKDlg::kBackspace)];
  EXPECT_NEAR(backspace.right(), keyboard.KeyArea().left() + 864, 1e-6);

  // A layout whose last row is the widest: the rows before set the unit.
  keyboard.SetLayout({{0, 0, 1}, {'a', 'A', 10}, {'b', 'B', 10}, {0, 0, 2}, {'c', 'C', 10}, {'d', 'D', 30}});
  const double unit = keyboard.KeyUnit();
  EXPECT_DOUBLE_EQ(unit, keyboard.KeyArea().width() / 2.0);
  const std::vector<QRectF> before = keyboard.KeyRects();
  keyboard.resize(keyboard.width() / 2, keyboard.height() * 2);
  const std::vector<QRectF> after = keyboard.KeyRects();
  const double sx = keyboard.KeyArea().width() / double(864), sy = after[1].height() / before[1].height();
  EXPECT_NEAR(sy, keyboard.KeyArea().height() / 250.0, 1e-9);
  for (size_t i : {1u, 2u, 4u, 5u}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(after[i].width(), before[i].width() * sx, 1e-6);
    EXPECT_NEAR(after[i].height(), before[i].height() * sy, 1e-6);
  }
}

TEST_F(TouchKeyboardTest, ShownAgainWhereItWasHiddenAndInsideTheScreen) {
  Settings("1");
  auto* edit = new CTactileEdit;
  Window({edit});
  edit->setFocus();
  QCoreApplication::processEvents();
  COSKDlg* keyboard = COSKController::GetKeyboardWindow();
  ASSERT_NE(keyboard, nullptr);
  keyboard->resize(600, 200);
  keyboard->move(40, 300);
  m_other->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(keyboard->isVisible());
  keyboard->move(0, 0);  // what the system may do to a hidden window
  edit->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(keyboard->pos(), QPoint(40, 300));

  // A new keyboard starts where the last one was hidden, pulled inside the
  // screen when that place is now off it.
  const QRect area = keyboard->screen()->availableGeometry();
  keyboard->move(area.right() - 10, area.bottom() - 10);
  m_other->setFocus();
  m_window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* again = new CTactileEdit;
  Window({again});
  again->setFocus();
  QCoreApplication::processEvents();
  COSKDlg* second = COSKController::GetKeyboardWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(area.contains(second->geometry()));
  EXPECT_EQ(second->geometry().bottomRight(), area.bottomRight());
}

TEST_F(TouchKeyboardTest, TheLastTouchControlEndsTheKeyboardAndANewFocusStartsOne) {
  Settings("1");
  const int before = COSKController::ControlCount();
  auto* first = new CTactileEdit;
  auto* second = new TactileEditSearch(100, nullptr);
  Window({first, second});
  EXPECT_EQ(COSKController::ControlCount(), before + 2);
  first->setFocus();
  QCoreApplication::processEvents();
  QPointer<COSKDlg> keyboard = COSKController::GetKeyboardWindow();
  ASSERT_TRUE(keyboard);
  delete first;
  EXPECT_EQ(COSKController::GetKeyboardWindow(), keyboard);  // one control left
  delete second;
  EXPECT_EQ(COSKController::GetKeyboardWindow(), nullptr);
  EXPECT_EQ(COSKController::Target(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(keyboard);

  auto* third = new ETactileEdit(101, m_window.get());
  m_window->layout()->addWidget(third);
  third->show();
  third->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(COSKController::Target(), third);
}

TEST_F(TouchKeyboardTest, AnOutOfBoundsValueKeepsTheFocusWithTheStandardText) {
  Settings("1");
  int32_t record = 5;
  auto* edit = new ETactileEdit(100, nullptr);
  edit->Bind(EFieldDesc{1, 0, 4, 0});
  edit->SetMinMax(0, 10);
  Window({edit});
  EControl::SetOrigin(edit, &record);
  edit->setFocus();
  QCoreApplication::processEvents();
  edit->selectAll();
  QTest::keyClicks(edit, "99");
  m_other->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], ToQString(ELoc::GetMessage(1)));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(COSKController::Target(), edit);
  EXPECT_EQ(record, 5);

  // A value within the bounds leaves without a message.
  edit->selectAll();
  QTest::keyClicks(edit, "7");
  m_other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_FALSE(edit->hasFocus());
  EXPECT_FALSE(Shown());
}

TEST_F(TouchKeyboardTest, KeysTakeThePaneColoursUnlessTheControlGivesItsOwn) {
  ASSERT_TRUE(screen_store::PaneKey("Clavier Visuel")["Bouton Couleur"].Set(0x0000FFu));  // red
  auto* plain = new CTactileEdit;
  auto* styled = new CTactileEdit;
  plain->force = styled->force = true;
  styled->SetKeyboardLook(0xFFFFFF, 0xFF0000, 0, screen_store::LogFont());  // blue keys on white
  Window({plain, styled});
  // The top of a key: its key colour, the gradient just begun.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
  };
  auto keyTop = [] {
    COSKDlg* keyboard = COSKController::GetKeyboardWindow();
    const QRectF key = keyboard->KeyRects()[KeyOf(keyboard, 'q')];
    return keyboard->grab().toImage().pixelColor(QPoint(int(key.center().x()), int(key.top()) + 5));
  };
  plain->setFocus();
  QCoreApplication::processEvents();
  EXPECT_PRED2(near, keyTop(), QColor(255, 0, 0));
  styled->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(COSKController::GetKeyboardWindow()->HasCustomLook());
  EXPECT_PRED2(near, keyTop(), QColor(0, 0, 255));
}
