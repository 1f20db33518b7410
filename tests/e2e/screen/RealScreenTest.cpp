// The shop's day at a real screen (an X server at 1366x768 with a window
// manager): after the dossier, the articles and the customer are set up,
// a quote is typed as a person types it, clicks where the fields and
// cells show and keys into whatever has the focus, its last cell left
// open, and the window closed by its title bar's button: the stored quote
// holds every line the window showed, and the lines grid draws its
// column titles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "tests/e2e/FirstDay.h"
#include "tests/e2e/screen/Person.h"

namespace {

using e2e::Driver;
namespace person = e2e::screen;

template <class T>
T* Control(QWidget* parent, int id) {
  return parent ? parent->findChild<T*>(QStringLiteral("ctl%1").arg(id)) : nullptr;
}

// The stored article lines of documents of type `type`: "code|quantity".
std::vector<std::string> StoredLines(uint8_t type) {
  std::vector<std::string> lines;
  CLigne lignes;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (l[CLigne::kTypePiece] != type || l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    char quantity[32];
    std::snprintf(quantity, sizeof quantity, "%g", RecordGet<double>(l, CLigne::kQuantite));
    lines.push_back(std::string(reinterpret_cast<const char*>(l + CLigne::kCodeArticle)) + "|" + quantity);
  }
  return lines;
}

class RealScreen : public e2e::FirstDay {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_qs) << "run through on-screen.sh";
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_EQ(screen, QSize(1366, 768));
  }

  // The tab `index` of the document window's tabs, clicked where it shows.
  static void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    ASSERT_TRUE(person::Click(bar, bar->tabRect(index).center()));
    ASSERT_EQ(tabs->currentIndex(), index);
  }

  // A new quote from the quotes list: the customer typed in its field, two
  // lines typed into the lines grid, the second one's last cell left in
  // edition; the foot page shown; the window closed by its button and the
  // save question answered "Oui" by a click.
  void TypeQuoteAndClose(Driver& user) {
    QMdiSubWindow* list = user.Command(6214);
    ASSERT_NE(list, nullptr);
    auto* rows = Control<QTableView>(list, 27207);
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(person::Click(rows->viewport(), QPoint(5, 5)));
    person::Key(Qt::Key_Insert);
    ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }));
    QMdiSubWindow* window = user.ActiveWindow();
    auto* tabs = Control<QTabWidget>(window, 100);
    ASSERT_NE(tabs, nullptr);

    ASSERT_TRUE(person::Click(Control<QWidget>(window, 25514)));
    person::Keys(u"KERBRAT\t"_qs);
    EXPECT_EQ(Control<QLineEdit>(window, 27253)->text(), u"Crêperie Kerbrat"_qs);

    ASSERT_NO_FATAL_FAILURE(ClickTab(tabs, 1));
    auto* lines = Control<QTableView>(tabs->currentWidget(), 26742);
    ASSERT_NE(lines, nullptr);
    const QStringList titles = person::VisibleTitles(lines);
    EXPECT_GE(titles.size(), 4) << titles.join(u" | "_qs).toStdString();
    ASSERT_TRUE(person::ClickCell(lines, 0, 0));
    person::Keys(u"CAFE250\t\t4\t"_qs);
    ASSERT_TRUE(person::ClickCell(lines, 1, 0));
    person::Keys(u"THE100\t\t10\t"_qs);
    // The window shows both lines, the second one still in edition.
    EXPECT_GE(user.FindRow(lines, u"THE100"_qs), 0);

    person::Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    QString question;
    user.Modal([&] { ASSERT_TRUE(person::ClickClose(window)); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr) << e2e::Describe(modal).toStdString();
                 question = box->text();
                 person::Click(box->button(QMessageBox::Yes));
               });
    EXPECT_EQ(question, u"Voulez-vous enregistrer la pièce ?"_qs);
    ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() == list; }));
    list->close();
    e2e::Settle();
  }
};

TEST_F(RealScreen, AQuoteTypedAsAPersonTypesItKeepsEveryLineItsWindowShowed) {
  m_korvane.Session([&](Driver& user) {
    ASSERT_NO_FATAL_FAILURE(MakeDossier(user));
    MakeFamily(user);
    for (const Article& article : kArticles) MakeArticle(user, article);
    MakePaymentTerms(user);
    MakeCustomer(user);
    ASSERT_NO_FATAL_FAILURE(TypeQuoteAndClose(user));
    EXPECT_EQ(StoredLines(TypePiece::kDevis), (std::vector<std::string>{"CAFE250|4", "THE100|10"}));
  });
}

}  // namespace
