// The edit view of a template section (offscreen): its tokens coloured as
// they close, line by line, outside the undo stack; its lines to text and
// back; its changes marking the document. The device command pane: its
// classes and commands, their order, what a drag offers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/Path.h"
#include "editor/CCommandTreeCtrl.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "editor/CTemplateEditView.h"
#include "editor/TemplateText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/editor/EditorFixture.h"

namespace edit_view_test {

using editor_fixture::EditorTest;
using template_text::TokenKind;

PTableau<Chaine> Section(const std::vector<std::string>& lines) {
  PTableau<Chaine> section;
  for (const std::string& line : lines) section.Add(Chaine(line.c_str()));
  return section;
}

std::vector<std::string> Lines(const PTableau<Chaine>& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.GetSize(); ++i) out.emplace_back(lines[i].GetString());
  return out;
}

// The colour the view shows at `column` of line `line`.
QColor ColourAt(const CTemplateEditView& view, int line, int column) {
  const QTextBlock block = view.document()->findBlockByNumber(line);
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (column >= range.start && column < range.start + range.length) return range.format.foreground().color();
  return Qt::black;
}

const QColor kBlack(Qt::black);

TEST(TemplateText, TokensOfALine) {
  struct Case {
    const char* line;
    std::vector<std::pair<int, int>> tokens;  // start, length
    std::vector<TokenKind> kinds;
  };
  const std::vector<Case> cases = {
      {"a ${Nom} b", {{2, 6}}, {TokenKind::field}},
      {"${#Gras#}${Nom,T:10}", {{0, 9}, {9, 11}}, {TokenKind::command, TokenKind::field}},
      // A command whose "}" has no "#" before it is none; the scan goes on
      // after its "$".
      {"${#Gras}", {}, {}},
      {"${#Gras} ${#Centre#}", {{9, 11}}, {TokenKind::command}},
      {"${#${Nom}", {{3, 6}}, {TokenKind::field}},
      {"${#}", {{0, 4}}, {TokenKind::command}},
      {"${}", {{0, 3}}, {TokenKind::field}},
      // Not closed before the end of the line or a carriage return.
      {"${Nom", {}, {}},
      {"${Nom\r} ${A}", {{8, 4}}, {TokenKind::field}},
      {"$ {Nom} {Nom}$", {}, {}},
      {"$${A}}", {{1, 4}}, {TokenKind::field}},
  };
  for (const Case& c : cases) {
    const auto tokens = template_text::ScanLine(QString::fromLatin1(c.line));
    ASSERT_EQ(tokens.size(), c.tokens.size()) << c.line;
    for (size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].start, c.tokens[i].first) << c.line;
      EXPECT_EQ(tokens[i].length, c.tokens[i].second) << c.line;
      EXPECT_EQ(tokens[i].kind, c.kinds[i]) << c.line;
    }
  }
}

TEST(TemplateText, SectionLinesToTextAndBack) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"\"\"", "\"\"", "\"\""}, "\n\n"},
      {{"Bonjour", "\"\"", "${Nom}"}, "Bonjour\n\n${Nom}"},
      {{"\"\""}, ""},
      {{" a\t"}, " a\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(template_text::SectionToText(Section(c.lines)).GetString()), c.text);
    EXPECT_EQ(Lines(template_text::TextToSection(Chaine(c.text.c_str()))), c.lines) << c.text;
  }
  // Returns go from both ends of every line when the text has several; a
  // single line keeps them.
  EXPECT_EQ(Lines(template_text::TextToSection("\r a\r\r\n\r\nb")), (std::vector<std::string>{" a", "\"\"", "b"}));
  EXPECT_EQ(Lines(template_text::TextToSection("a\r")), std::vector<std::string>{"a\r"});
}

using EditView = editor_fixture::EditorAppTest;

// Typed by keys, a token takes its colour with its closing brace; a
// command needs its "#" before it; the colours are no step of Undo.
TEST_F(EditView, TypedTokensColourWhenTheyCloseAndUndoKeepsNoColourStep) {
  CTemplateEditView view(nullptr);
  view.show();
  QTest::keyClicks(&view, "${Nom");
  EXPECT_EQ(ColourAt(view, 0, 2), kBlack);
  QTest::keyClicks(&view, "}");
  EXPECT_EQ(ColourAt(view, 0, 0), CTemplateHighlighter::FieldColour());
  EXPECT_EQ(ColourAt(view, 0, 5), CTemplateHighlighter::FieldColour());
  QTest::keyClicks(&view, " x");
  EXPECT_EQ(ColourAt(view, 0, 7), kBlack);
  // Undo takes the typing back whole; nothing is left to undo.
  view.undo();
  EXPECT_TRUE(view.toPlainText().isEmpty());
  EXPECT_FALSE(view.document()->isUndoAvailable());

  QTest::keyClicks(&view, "${#Gras#");
  EXPECT_EQ(ColourAt(view, 0, 3), kBlack);
  QTest::keyClicks(&view, "}");
  EXPECT_EQ(ColourAt(view, 0, 3), CTemplateHighlighter::CommandColour());
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClicks(&view, "${#Gras}");
  EXPECT_EQ(ColourAt(view, 1, 3), kBlack);
  // Breaking the first token across two lines takes its colour.
  QTest::keyClick(&view, Qt::Key_Up);
  QTest::keyClick(&view, Qt::Key_Home);
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(Lines(view.GetSectionText()), (std::vector<std::string>{"${#G", "ras#}", "${#Gras}"}));
  EXPECT_EQ(ColourAt(view, 0, 0), kBlack);
  EXPECT_EQ(ColourAt(view, 1, 4), kBlack);
}

TEST_F(EditView, ASectionShownIsReadBackAndShowingItIsNoChange) {
  CTemplateDoc document;
  CTemplateEditView view(&document);
  ASSERT_TRUE(document.OnOpenDocument(CombinePath(m_shared, "retour.krv")));
  EXPECT_EQ(view.toPlainText(), u"Bonjour"_qs);
  // A section of empty lines shows as empty lines and reads back the same.
  view.SetSectionText(Section({"\"\"", "\"\"", "\"\""}));
  EXPECT_EQ(view.toPlainText(), u"\n\n"_qs);
  EXPECT_EQ(Lines(view.GetSectionText()), (std::vector<std::string>{"\"\"", "\"\"", "\"\""}));
  view.SetSectionText(Section({"${Nom", "}"}));
  EXPECT_EQ(ColourAt(view, 0, 0), kBlack);
  EXPECT_EQ(ColourAt(view, 1, 0), kBlack);
  document.SelectSection(1);
  document.SelectSection(0);
  EXPECT_FALSE(document.IsModified());
  EXPECT_FALSE(view.document()->isUndoAvailable());

  // An edit marks the document and reaches its preview at once.
  view.SetSectionText(Section({"Bonjour"}));
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&view, " Zo");
  QKeyEvent accent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, u"é"_qs);
  QApplication::sendEvent(&view, &accent);
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(Lines(document.GetSection(0)), std::vector<std::string>{"Bonjour Zoé"});
  EXPECT_NE(document.GetPreviewText().Find("Bonjour Zo"), -1) << document.GetPreviewText().GetString();
}

// A text dropped on the view (a device command, a dictionary variable)
// is inserted as it is, and coloured.
TEST_F(EditView, ADroppedCommandComesInAsItsText) {
  struct DropView : CTemplateEditView {
    using CTemplateEditView::CTemplateEditView;
    using QPlainTextEdit::insertFromMimeData;
  } view(nullptr);
  view.SetSectionText(Section({"ab"}));
  QTextCursor cursor = view.textCursor();
  cursor.setPosition(1);
  view.setTextCursor(cursor);
  std::unique_ptr<QMimeData> data(CCommandTreeCtrl::CreateDragData(nullptr));
  EXPECT_FALSE(data);
  CCommandTreeCtrl pane;
  pane.FillCommands();
  ASSERT_EQ(pane.GetClassItems().size(), 2u);
  const QTreeWidgetItem* gras = nullptr;
  QTreeWidgetItem* printer = pane.GetClassItems()[1];
  for (int i = 0; i < printer->childCount(); ++i)
    if (printer->child(i)->text(0) == u"Gras"_qs) gras = printer->child(i);
  ASSERT_TRUE(gras);
  data.reset(CCommandTreeCtrl::CreateDragData(gras));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->text(), u"${#Gras#}"_qs);
  EXPECT_EQ(data->data(u"text/rtf"_qs), QByteArray("${#Gras#}"));
  view.insertFromMimeData(data.get());
  EXPECT_EQ(view.toPlainText(), u"a${#Gras#}b"_qs);
  EXPECT_EQ(ColourAt(view, 0, 1), CTemplateHighlighter::CommandColour());
}

TEST(DeviceCommands, NamesSortWithTheirOpposites) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"FinCodeBarreCode39", "DebutCodeBarreCode39", 0},
      {"fincodebarre", "Debutcodebarre", 0},
      {"NonGras", "Gras", 0},
      {"nonGras", "Gras", 0},
      {"NONGras", "Gras", 0},
      {"Normal", "Gras", 1},  // its third letter is no "n"
      {"Fi", "Debut", 1},
      {"Police1", "Police2", -1},
      {"Police", "Police1", -1},
      {"Zoom", "\xe9", -1},  // bytes compare unsigned
      {"Gras", "Gras", 0},
  };
  for (const Case& c : cases) {
    const int r = CompareCommandNames(c.a, c.b), back = CompareCommandNames(c.b, c.a);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.a << " " << c.b;
  }
}

std::vector<std::string> Children(const QTreeWidgetItem* item) {
  std::vector<std::string> names;
  for (int i = 0; i < item->childCount(); ++i) names.push_back(item->child(i)->text(0).toStdString());
  return names;
}

// A pane that notes the drags it would start.
struct CommandPane : CCommandTreeCtrl {
  void ExecDrag(QMimeData* data) override {
    texts.push_back(data->text());
    delete data;
  }
  std::vector<QString> texts;
};

TEST_F(EditView, TheCommandPaneListsTheClassesAndTheirSortedCommands) {
  CommandPane pane;
  pane.FillCommands();
  ASSERT_EQ(pane.topLevelItemCount(), 2);
  QTreeWidgetItem* display = pane.topLevelItem(0);
  QTreeWidgetItem* printer = pane.topLevelItem(1);
  EXPECT_EQ(display->text(0), u"Afficheur client"_qs);
  EXPECT_EQ(printer->text(0), u"Imprimante POS"_qs);
  EXPECT_FALSE(printer->icon(0).isNull());
  const std::vector<std::string> displayCommands = {"AffichageClignotant", "AffichageClignotantInverse",
                                                    "AffichageInverse", "AffichageNormal"};
  EXPECT_EQ(Children(display), displayCommands);
  std::vector<std::string> printerCommands = displayCommands;
  for (const char* name :
       {"AvancePapier", "Centre", "Couleur1 (Noir)", "Couleur2 (Rouge)", "Coupure", "DebutCodeBarreCode39",
        "FinCodeBarreCode39", "DoubleHauteur", "DoubleLargeur", "DoubleLargeurHauteur", "Droite", "Exposant",
        "NonExposant", "Gauche", "Gras", "NonGras", "Indice", "NonIndice", "Italique", "NonItalique", "Logo",
        "Normal", "Ombre", "Police1", "Police2", "RetourPapier", "Rotation90Gauche", "Souligne", "NonSouligne",
        "TailleNormale", "VideoInverse", "NonVideoInverse", "ZoomHorizontal", "ZoomVertical"})
    printerCommands.push_back(name);
  EXPECT_EQ(Children(printer), printerCommands);

  // A class item dragged is only selected.
  pane.OnBeginDrag(printer);
  EXPECT_TRUE(pane.texts.empty());
  EXPECT_EQ(pane.currentItem(), printer);
  pane.OnBeginDrag(printer->child(0));
  EXPECT_EQ(pane.texts, std::vector<QString>{u"${#AffichageClignotant#}"_qs});
  EXPECT_EQ(pane.currentItem(), printer->child(0));
}

}  // namespace edit_view_test
