// The footer-text dialog offscreen: the commands offered where the focus
// is (formatting and colour in the proposal only, copying wherever text is
// selected, select-all only without a selection), the read-only edit's
// menu, a paste that reaches the proposal as plain text or RTF and posts
// 2125, and an emptied proposal that keeps the dialog open. And the rich
// edits' RTF, which keeps the formatting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>

#include "framework/orvasse/controls/ERtfDocument.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CMajTextePieceDlg.h"
#include "ui/controls/CRichEditCtrlMajTextePiece.h"

namespace maj_texte_piece_dlg_test {

namespace {

using R = ERichEditCtrl;

// The numbered messages a window receives.
class Messages : public QObject {
 public:
  explicit Messages(QObject* target) { target->installEventFilter(this); }
  int Count(int message) const { return m_counts.count(message) ? m_counts.at(message) : 0; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (EWindowMessage* m = EWindowMessage::From(event)) ++m_counts[m->message];
    return false;
  }

 private:
  std::map<int, int> m_counts;
};

std::map<int, bool> Menu(CRichEditCtrlMajTextePiece* edit) {
  std::unique_ptr<QMenu> menu(edit->CreateMenu4611());
  std::map<int, bool> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items[action->data().toInt()] = action->isEnabled();
  return items;
}

class MajTextePieceDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    Chaine actuel("Paiement à 30 jours");
    actuel.PlainTextToRtf();
    m_dialog = std::make_unique<CMajTextePieceDlg>(actuel, nullptr);
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
  }
  void TearDown() override { m_dialog.reset(); }
  static void Focus(QWidget* w) {
    w->setFocus();
    QApplication::processEvents();
  }
  std::unique_ptr<CMajTextePieceDlg> m_dialog;
};

TEST_F(MajTextePieceDlg, TheCurrentTextOffersOnlyCopyingAndOnlyWithASelection) {
  CRichEditCtrlMajTextePiece* actuel = m_dialog->GetTexteActuel();
  EXPECT_EQ(actuel->toPlainText(), ToQString(Chaine("Paiement à 30 jours")));
  EXPECT_TRUE(m_dialog->GetPropositionEdit()->toPlainText().startsWith(u"Escompte pour"_qs));
  Focus(actuel);
  for (int id : {R::ID_BOLD, R::ID_ITALIC, R::ID_UNDERLINE, R::ID_ALIGN_LEFT, R::ID_ALIGN_CENTER, R::ID_ALIGN_RIGHT,
                 R::ID_TEXT_COLOR}) {
    EXPECT_FALSE(m_dialog->IsCommandEnabled(id)) << id;
    EXPECT_FALSE(m_dialog->GetAction(id)->isEnabled()) << id;
  }
  EXPECT_TRUE(m_dialog->GetAction(CMajTextePieceDlg::kPolice)->isEnabled());
  EXPECT_FALSE(m_dialog->IsCommandEnabled(R::ID_COPY));
  for (const auto& [id, enabled] : Menu(actuel)) EXPECT_FALSE(enabled) << id;
  actuel->selectAll();
  EXPECT_TRUE(m_dialog->IsCommandEnabled(R::ID_COPY));
  EXPECT_FALSE(m_dialog->IsCommandEnabled(R::ID_SELECT_ALL));
  const std::map<int, bool> menu = Menu(actuel);
  EXPECT_EQ(menu.size(), CRichEditCtrlMajTextePiece::MenuCommands().size());
  for (const auto& [id, enabled] : menu) EXPECT_EQ(enabled, id == R::ID_COPY) << id;
  m_dialog->OnCommand(R::ID_COPY);
  EXPECT_EQ(QApplication::clipboard()->text(), ToQString(Chaine("Paiement à 30 jours")));
}

TEST_F(MajTextePieceDlg, TheProposalIsFormattedAndSelectAllWaitsForNoSelection) {
  CRichEditCtrlMajTextePiece* propose = m_dialog->GetPropositionEdit();
  Focus(propose);
  QTextCursor cursor = propose->textCursor();
  cursor.clearSelection();
  propose->setTextCursor(cursor);
  EXPECT_TRUE(m_dialog->GetAction(R::ID_BOLD)->isEnabled());
  EXPECT_TRUE(m_dialog->IsCommandEnabled(R::ID_SELECT_ALL));
  EXPECT_FALSE(m_dialog->IsCommandEnabled(R::ID_CUT));
  std::map<int, bool> menu = Menu(propose);
  EXPECT_FALSE(menu[R::ID_CUT]);
  EXPECT_FALSE(menu[R::ID_COPY]);
  EXPECT_TRUE(menu[R::ID_BOLD]);
  m_dialog->OnCommand(R::ID_SELECT_ALL);
  EXPECT_TRUE(propose->textCursor().hasSelection());
  EXPECT_FALSE(m_dialog->IsCommandEnabled(R::ID_SELECT_ALL));
  EXPECT_FALSE(m_dialog->GetAction(R::ID_SELECT_ALL)->isEnabled());
  EXPECT_TRUE(m_dialog->IsCommandEnabled(R::ID_CUT));
  m_dialog->OnCommand(R::ID_BOLD);
  m_dialog->OnCommand(R::ID_ALIGN_CENTER);
  // The colour is red until another is chosen.
  EXPECT_EQ(m_dialog->GetCouleur(), QColor(255, 0, 0));
  m_dialog->OnCommand(R::ID_TEXT_COLOR);
  EXPECT_TRUE(m_dialog->GetAction(R::ID_BOLD)->isChecked());
  EXPECT_TRUE(Menu(propose)[R::ID_BOLD]);

  // OK gives the formatting back as RTF.
  m_dialog->findChild<QPushButton*>(QStringLiteral("ctl1"))->click();
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  QTextDocument relu;
  RtfVersDocument(m_dialog->GetProposition(), relu);
  EXPECT_TRUE(relu.toPlainText().startsWith(u"Escompte pour"_qs));
  QTextCursor lu(&relu);
  lu.setPosition(3);
  EXPECT_GE(lu.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(lu.charFormat().foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(relu.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(MajTextePieceDlg, APasteReachesTheProposalAsTextOrRtfAndPosts2125) {
  CRichEditCtrlMajTextePiece* propose = m_dialog->GetPropositionEdit();
  Messages messages(m_dialog.get());
  propose->clear();
  Focus(propose);
  QApplication::clipboard()->setText(u"Net à 45 jours"_qs);
  ASSERT_TRUE(m_dialog->IsCommandEnabled(R::ID_PASTE));
  m_dialog->OnCommand(R::ID_PASTE);
  QApplication::processEvents();
  EXPECT_EQ(propose->toPlainText(), u"Net à 45 jours"_qs);
  EXPECT_EQ(messages.Count(R::WM_CONTROL_MODIFIED), 1);

  propose->clear();
  auto* rtf = new QMimeData;
  rtf->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b Gras} \\'e9t\\'e9}"));
  QApplication::clipboard()->setMimeData(rtf);
  m_dialog->OnCommand(R::ID_PASTE);
  QApplication::processEvents();
  EXPECT_EQ(propose->toPlainText(), u"Gras été"_qs);
  QTextCursor lu(propose->document());
  lu.setPosition(2);
  EXPECT_GE(lu.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(messages.Count(R::WM_CONTROL_MODIFIED), 2);
}

TEST_F(MajTextePieceDlg, OkOnAnEmptiedProposalKeepsTheDialogOpen) {
  m_dialog->GetPropositionEdit()->clear();
  m_dialog->findChild<QPushButton*>(QStringLiteral("ctl1"))->click();
  EXPECT_TRUE(m_dialog->isVisible());
  EXPECT_TRUE(m_dialog->GetProposition().IsEmpty());
}

// What the writer gives, the reader and the base library's plain-text
// reader read back; a hostile document stays bounded.
TEST(RtfDocument, TheFormattingGoesThroughAndTheBaseReaderSeesTheText) {
  EnsureQt();
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat gras;
  gras.setFontWeight(QFont::Bold);
  cursor.insertText(u"Première "_qs);
  cursor.insertText(u"ligne"_qs, gras);
  cursor.insertBlock();
  QTextBlockFormat droite;
  droite.setAlignment(Qt::AlignRight);
  cursor.setBlockFormat(droite);
  QTextCharFormat souligne;
  souligne.setFontUnderline(true);
  souligne.setForeground(QColor(0, 0, 255));
  const QString omega(QChar(0x03A9));
  cursor.insertText(u"{Seconde} \\ € "_qs + omega, souligne);
  const Chaine rtf = DocumentVersRtf(document);
  ASSERT_TRUE(rtf.IsRtf());
  Chaine texte = rtf;
  EXPECT_EQ(std::string(texte.RtfToPlainText()), std::string(Chaine("Première ligne\r\n{Seconde} \\ € ?")));

  QTextDocument relu;
  RtfVersDocument(rtf, relu);
  EXPECT_EQ(relu.toPlainText(), u"Première ligne\n{Seconde} \\ € "_qs + omega);
  ASSERT_EQ(relu.blockCount(), 2);
  QTextCursor lu(&relu);
  lu.setPosition(3);
  EXPECT_NE(lu.charFormat().fontWeight(), QFont::Bold);
  lu.setPosition(12);
  EXPECT_EQ(lu.charFormat().fontWeight(), QFont::Bold);
  const QTextBlock second = relu.begin().next();
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  lu.setPosition(second.position() + 2);
  EXPECT_TRUE(lu.charFormat().fontUnderline());
  EXPECT_EQ(lu.charFormat().foreground().color(), QColor(0, 0, 255));
  // Written again, the same document.
  EXPECT_EQ(std::string(DocumentVersRtf(relu).GetString()), std::string(rtf.GetString()));

  // Ten thousand open groups, a colour table of a million entries and a
  // huge number: read, with the text kept.
  std::string hostile = "{\\rtf1";
  hostile += std::string(10000, '{');
  hostile += "{\\colortbl";
  for (int i = 0; i < 100000; ++i) hostile += "\\red999999999999;";
  hostile += "}\\cf4000000000\\fs99999999999 fin\\u-99999999 x";
  QTextDocument borne;
  RtfVersDocument(Chaine(hostile.data(), static_cast<int>(hostile.size())), borne);
  EXPECT_TRUE(borne.toPlainText().startsWith(u"fin"_qs));
  // Not RTF: nothing.
  RtfVersDocument(Chaine("texte simple"), borne);
  EXPECT_TRUE(borne.isEmpty());
}

}  // namespace

}  // namespace maj_texte_piece_dlg_test
