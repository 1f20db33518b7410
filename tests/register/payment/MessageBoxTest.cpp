#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/AppIdentity.h"
#include "base/GlobalDico.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/touch/TouchFixture.h"

namespace {

using namespace screen_store;

class MessageBoxTest : public TouchFixture {
 protected:
  template <class Box = CCaisseMessageBox>
  static std::unique_ptr<Box> Make(int type, int defaultButton = 0) {
    auto box = std::make_unique<Box>(nullptr);
    box->m_message = QStringLiteral("Voulez-vous imprimer le chèque ?");
    box->m_caption = QStringLiteral("Caisse");
    box->m_type = type;
    box->m_defaultButton = defaultButton;
    box->Build();
    box->resize(420, 220);
    return box;
  }
};

TEST_F(MessageBoxTest, EveryButtonBecomesAThemedTouchButtonInOrder) {
  auto box = Make(EMessageBoxDlg::kYesNoCancel);
  box->show();
  ASSERT_EQ(box->TouchButtons().size(), 3u);
  EXPECT_TRUE(box->findChildren<QPushButton*>().isEmpty());
  const char* names[] = {"ctl6", "ctl7", "ctl2"};
  for (size_t i = 0; i < 3; ++i) {
    CHoverButtonEx* button = box->TouchButtons()[i];
    EXPECT_EQ(box->Buttons()[i], button);
    EXPECT_EQ(button->objectName(), QString::fromLatin1(names[i]));
    // A fresh settings root: orange face, black caption, all-zero font.
    EXPECT_EQ(button->GetFaceColor(), kOrange);
    EXPECT_EQ(ColorFromRef(button->GetFaceColor()), QColor(244, 168, 83));
    EXPECT_EQ(button->GetTextColor(), 0u);
  }
  // Answers by button.
  box->TouchButtons()[1]->click();
  EXPECT_EQ(box->result(), EMessageBoxDlg::kIdNo);
}

TEST_F(MessageBoxTest, StoredThemeAndGradient) {
  const ERegKey pane = PaneKey("Boîtes de dialogue");
  ASSERT_TRUE(pane["Bouton Couleur"].Set(0x00112233u));
  ASSERT_TRUE(pane["Bouton Couleur Police"].Set(0x00FFFFFFu));
  auto themed = Make(EMessageBoxDlg::kOk);
  themed->show();
  ASSERT_EQ(themed->TouchButtons().size(), 1u);
  EXPECT_EQ(themed->TouchButtons()[0]->GetFaceColor(), 0x00112233u);
  EXPECT_EQ(themed->TouchButtons()[0]->GetTextColor(), 0x00FFFFFFu);
  pane.Delete();

  auto box = Make(EMessageBoxDlg::kOk);
  box->show();
  const QImage image = box->grab().toImage();
  const int top = CCaisseDialog::kFrame + CCaisseDialog::kCaption;
  EXPECT_EQ(image.pixelColor(box->width() / 2, top), QColor(244, 168, 83));
  EXPECT_EQ(image.pixelColor(box->width() / 2, box->height() - CCaisseDialog::kFrame - 1), QColor(248, 243, 196));
  EXPECT_EQ(image.pixelColor(20, 8), QColor(Qt::black));
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButtonUnlessSwallowed) {
  for (bool swallow : {false, true}) {
    SCOPED_TRACE(swallow);
    auto box = Make(EMessageBoxDlg::kYesNo, 1);
    box->m_bSwallowEnter = swallow;
    box->open();
    QWidget* focus = box->focusWidget() ? box->focusWidget() : box.get();
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter);
    EXPECT_EQ(box->isVisible(), swallow);
    EXPECT_EQ(box->result(), swallow ? 0 : EMessageBoxDlg::kIdNo);
  }
}

// The box of an unknown code keeps the next code typed while it shows
// (a scanner types it, then Enter): its Enter closes the box with that
// code; Enter alone closes it with none.
TEST_F(MessageBoxTest, TheNextCodeTypedWhileAnUnknownCodeShowsClosesItAndIsKept) {
  for (const QString& tape : {QStringLiteral("3017620422003"), QString()}) {
    SCOPED_TRACE(tape.toStdString());
    auto box = Make(EMessageBoxDlg::kOk);
    box->m_bGarderCode = true;
    box->open();
    QWidget* focus = box->focusWidget() ? box->focusWidget() : box.get();
    QTest::keyClicks(focus, tape);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), EMessageBoxDlg::kIdOk);
    EXPECT_EQ(box->m_codeSuivant, tape);
  }
}

TEST_F(MessageBoxTest, EscapeCancelsOnlyWhereThereIsACancel) {
  struct Case {
    int type, answer;
    bool open;
  } cases[] = {{EMessageBoxDlg::kOk, 1, false}, {EMessageBoxDlg::kYesNoCancel, 2, false}, {EMessageBoxDlg::kYesNo, 0, true}};
  for (const Case& c : cases) {
    auto box = Make(c.type);
    box->open();
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_EQ(box->isVisible(), c.open) << c.type;
    EXPECT_EQ(box->result(), c.answer) << c.type;
  }
}

TEST_F(MessageBoxTest, ChangeBoxWritesItsMessageLargeBoldBlueCourier) {
  auto plain = Make(EMessageBoxDlg::kOk);
  const int base = QFontInfo(plain->findChild<QLabel*>("ctl54000")->font()).pixelSize();
  auto box = Make<CCaisseMessageRendueMonnaie>(EMessageBoxDlg::kOk);
  auto* message = box->findChild<QLabel*>("ctl54000");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->font().family(), QStringLiteral("Liberation Mono"));  // stands for "Courier New"
  EXPECT_TRUE(message->font().bold());
  EXPECT_EQ(message->font().pixelSize(), int(base * 1.5));
  EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(&box->MessageFont(), &box->MessageFont());  // made once
}

TEST_F(MessageBoxTest, UnderARecorderTheMessageIsRecordedAndAnswered) {
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(MessageBoxCaisse(nullptr, "Confirmez-vous ?", "Caisse", EMessageBoxDlg::kYesNo), 7);
  // Unanswered: the default button.
  EXPECT_EQ(MessageBoxCaisse(nullptr, "Encore ?", "Caisse", EMessageBoxDlg::kYesNoCancel, 2), 2);
  EXPECT_EQ(MessageBoxCaisse(nullptr, "Fini.", "Caisse", EMessageBoxDlg::kOk), 1);
  ASSERT_EQ(recorder.Messages().size(), 3u);
  EXPECT_EQ(recorder.Messages()[0].instruction, Chaine("Confirmez-vous ?"));
  EXPECT_EQ(recorder.Messages()[0].content, Chaine("Caisse"));
  EXPECT_EQ(recorder.Messages()[0].buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  EXPECT_EQ(recorder.Messages()[1].buttons,
            EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel);

  MessageRenduMonnaie(nullptr, 7.7, 2, "€", "Caisse");
  ASSERT_EQ(recorder.Messages().size(), 4u);
  EXPECT_EQ(recorder.Messages()[3].instruction, Chaine("Rendu monnaie 7.70 €"));
}

// A message given no caption is captioned with the application's title,
// not with the name of the program's file.
TEST_F(MessageBoxTest, WithoutACaptionTheApplicationsTitle) {
  SetAppName("Tessary");
  QString titre;
  QTimer fermer;
  fermer.setInterval(5);
  QObject::connect(&fermer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    titre = box->windowTitle();
    box->done(EMessageBoxDlg::kIdOk);
  });
  fermer.start();
  MessageBoxCaisse(nullptr, "Fini.", Chaine(), EMessageBoxDlg::kOk);
  EXPECT_EQ(titre, QStringLiteral("Tessary"));
  GlobalDico::Instance()->Remove("App.Name");
}

}  // namespace
