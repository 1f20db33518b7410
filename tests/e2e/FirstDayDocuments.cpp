// A shop's first day, its documents: the program's main window, on a
// dossier holding the shop's records, a quote typed in the document editor
// as a user types it (one line found by its article's bar code, one chosen
// in the article list), validated, then found in the quotes list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/ModeRegl.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "programs/korvane/DocumentWindows.h"
#include "tests/management/app/AppFolders.h"

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Inserts the buffer of `table` unless its key 0 `code` (of `width` bytes)
// is there already.
void InsertNew(EDataTable& table, const char* code, int width) {
  std::vector<uint8_t> record(R(table), R(table) + table.GetSizeBuffer());
  std::vector<char> cle(static_cast<size_t>(width), 0);
  std::strncpy(cle.data(), code, cle.size() - 1);
  if (table.GetEqual(0, cle.data(), width) >= 0) return;
  std::memcpy(R(table), record.data(), record.size());
  ASSERT_GE(table.Insert(), 0) << code;
}

// Stands in for the record steps of the scenario until they run through
// their windows: the family "DECO" (coefficient 2), three articles with
// their bar codes (20 % and 5.5 % VAT), the payment modes "CHQ" and
// "T3060" (30 % at 30 days, 70 % at 60 days end of month) and the
// customer "DUPONT" paying by the latter.
void SeedFirstDayRecordsStandIn() {
  CModeRegl modes;
  modes.InitBuffer();
  RecordPutText(R(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "CHQ");
  RecordPutText(R(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "Cheque");
  R(modes)[CModeRegl::kNature] = CModeRegl::natCheque;
  InsertNew(modes, "CHQ", CModeRegl::kTailleCode);
  modes.InitBuffer();
  uint8_t* m = R(modes);
  RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, "T3060");
  RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "30% 30 j, 70% 60 j fin de mois");
  m[CModeRegl::kNature] = CModeRegl::natCheque;
  m[dict::ModeRegl::Pourcentage.offset] = 30;
  m[dict::ModeRegl::Pourcentage.offset + 1] = 70;
  RecordPut<int16_t>(m, CModeRegl::kDelai, 30);
  RecordPut<int16_t>(m, CModeRegl::kDelai + 2, 60);
  m[CModeRegl::kRegleTerme + 1] = CModeRegl::regleFinDeMois;
  InsertNew(modes, "T3060", CModeRegl::kTailleCode);

  CFamille familles;
  familles.InitBuffer();
  RecordPutText(R(familles), dict::Famille::Code.offset, dict::Famille::Code.width, "DECO");
  RecordPutText(R(familles), dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Decoration");
  RecordPut<double>(R(familles), dict::Famille::Coeff0.offset, 2);
  InsertNew(familles, "DECO", dict::Famille::Code.width);

  struct Article {
    const char *code, *designation, *barre;
    double achat, vente;
    uint8_t tva;
  };
  for (const Article& a : {Article{"LAMPE", "Lampe de chevet", "3760123450012", 20, 40, 1},
                           Article{"BOUGIE", "Bougie parfumee", "3760123450029", 2.5, 6, 3},
                           Article{"VASE", "Vase en gres", "3760123450036", 15, 30, 1}}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* r = R(articles);
    RecordPutText(r, CArticle::kCodeArt, CArticle::kCodeArtSize, a.code);
    RecordPutText(r, CArticle::kDesignation, CArticle::kDesignationSize, a.designation);
    RecordPutText(r, CArticle::kCodeFam, CArticle::kCodeFamSize, "DECO");
    RecordPutText(r, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, a.barre);
    RecordPut<double>(r, CArticle::kPxAchat, a.achat);
    RecordPut<double>(r, CArticle::kPxRevient, a.achat);
    for (int i = 0; i < 5; ++i) {
      RecordPut<double>(r, CArticle::kPxVenteHT + 8 * i, a.vente);
      RecordPut<double>(r, dict::Article::Coeff0.offset + 8 * i, a.vente / a.achat);
      r[CArticle::kCodeTVA + i] = a.tva;
    }
    InsertNew(articles, a.code, CArticle::kCodeArtSize);
  }

  CClient clients;
  clients.InitBuffer();
  uint8_t* c = R(clients);
  RecordPutText(c, CClient::kCode, CClient::kCodeSize, "DUPONT");
  RecordPutText(c, CClient::kNom, CClient::kNomSize, "Boutique Dupont");
  RecordPutText(c, CClient::kAdrFacturation, CClient::kAdresseTexteSize, "12 rue des Lilas");
  RecordPutText(c, CClient::kCodeModeRegl, CClient::kCodeModeReglSize, "T3060");
  InsertNew(clients, "DUPONT", CClient::kCodeSize);
}

template <class T>
T* Control(QWidget* parent, int id) {
  return parent ? parent->findChild<T*>(QStringLiteral("ctl%1").arg(id)) : nullptr;
}

// The text of the cells of `view`, row by row.
std::vector<QStringList> Rows(QTableView* view, int columns) {
  std::vector<QStringList> rows;
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < columns; ++c) cells << view->model()->index(r, c).data().toString();
    rows.push_back(cells);
  }
  return rows;
}

class FirstDayDocuments : public AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    m_app = std::make_unique<CTralonApp>();
    InstallDocumentWindows(*m_app);
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_TRUE(m_app->IsDossierOpen());
  }
  void TearDown() override {
    if (m_app) {
      // Whatever a failed step left open goes without being saved.
      QTimer refus;
      QObject::connect(&refus, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == QStringLiteral("Non")) return b->click();
          modal->reject();
        }
      });
      refus.start(10);
      if (CMainFrame* frame = m_app->GetMainFrame()) frame->GetMdiArea()->closeAllSubWindows();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      m_app->ExitInstance();
      m_app.reset();
    }
    AppFolders::TearDown();
  }

  // A command of the menu bar, its menu opened first as a user opens it.
  void Menu(int id) {
    CMainFrame* frame = m_app->GetMainFrame();
    QAction* action = frame->FindCommand(id);
    ASSERT_NE(action, nullptr) << id;
    for (QAction* top : frame->menuBar()->actions())
      if (top->menu() && top->menu()->actions().contains(action)) {
        top->menu()->popup(QPoint(0, 0));
        QTest::qWait(10);
        top->menu()->hide();
      }
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
    QTest::qWait(50);
  }
  // The window of the document area shown last.
  QMdiSubWindow* Window() {
    const QList<QMdiSubWindow*> windows =
        m_app->GetMainFrame()->GetMdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    return windows.isEmpty() ? nullptr : windows.last();
  }
  // Keys typed into whatever has the focus, one after the other.
  static void Type(const QString& text) {
    for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }
  static void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QTest::qWait(20);
  }
  static void Click(QTableView* view, int row, int column, bool twice = false) {
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(20);
  }
  static void Tab(QTabWidget* tabs, int index) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    QTest::qWait(20);
  }
  // The item `text` of the context menu of `owner`, as a right click shows
  // it; false when the menu has no such item, enabled.
  static bool ContextMenu(QWidget* owner, const QString& text) {
    bool chosen = false;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text, &chosen] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      timer->deleteLater();
      for (QAction* action : menu->actions())
        if (action->isEnabled() && action->text().remove(u'&').section(u'\t', 0, 0) == text) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          chosen = true;
          return;
        }
      menu->close();
    });
    timer->start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), owner->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(owner, &event);
    return chosen;
  }
  // The next message box is answered with its button `button`; its text
  // goes to `text`.
  static void Answer(const QString& button, QString* text) {
    OnNextModal([button, text](QWidget* modal) {
      if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) *text = label->text();
      for (QPushButton* b : modal->findChildren<QPushButton*>())
        if (b->text().remove(u'&') == button) {
          QTest::mouseClick(b, Qt::LeftButton);
          return;
        }
      static_cast<QDialog*>(modal)->reject();
    });
  }
  // Runs `step` and records how long it took under `name`.
  template <class Step>
  void Timed(const char* name, Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    RecordProperty(name, std::to_string(timer.elapsed()) + " ms");
    std::printf("[ step     ] %s: %lld ms\n", name, static_cast<long long>(timer.elapsed()));
  }

  std::unique_ptr<CTralonApp> m_app;
};

// The footer figure of control `id` of the document window `window`.
QString Footer(QWidget* window, int id) {
  auto* label = Control<QLabel>(window, id);
  return label ? label->text() : QStringLiteral("<none>");
}

TEST_F(FirstDayDocuments, AQuoteOfTwoLinesTypedInTheEditor) {
  SeedFirstDayRecordsStandIn();
  if (HasFatalFailure()) return;

  QMdiSubWindow* liste = nullptr;
  QMdiSubWindow* devis = nullptr;
  QTabWidget* onglets = nullptr;
  QTableView* lignes = nullptr;
  Timed("open a new quote", [&] {
    // Sales > Quotes, then Insert in the list.
    Menu(6214);
    liste = Window();
    ASSERT_NE(liste, nullptr);
    auto* grille = Control<QTableView>(liste, 27207);
    ASSERT_NE(grille, nullptr);
    grille->setFocus();
    QTest::keyClick(grille, Qt::Key_Insert);
    QTest::qWait(100);
    devis = Window();
    ASSERT_NE(devis, liste);
    EXPECT_EQ(devis->windowTitle(), QStringLiteral("Nouveau Devis"));
    onglets = Control<QTabWidget>(devis, 100);
    ASSERT_NE(onglets, nullptr);
  });
  if (HasFatalFailure()) return;

  Timed("customer and lines", [&] {
    auto* code = Control<QLineEdit>(devis, 25514);
    ASSERT_NE(code, nullptr);
    code->setFocus();
    Type("DUPONT");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Control<QLineEdit>(devis, 27253)->text(), QStringLiteral("Boutique Dupont"));

    Tab(onglets, 1);
    lignes = Control<QTableView>(onglets->currentWidget(), 26742);
    ASSERT_NE(lignes, nullptr);
    // The first line by the bar code of its article, then its quantity.
    lignes->setFocus();
    Type("3760123450012");
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    Type("4");
    Key(Qt::Key_Down);
    // The second one chosen in the article list that the cell's button
    // opens.
    auto* cellule = Control<QLineEdit>(lignes, 18658);
    ASSERT_NE(cellule, nullptr);
    QWidget* bouton = nullptr;
    for (QWidget* w : cellule->findChildren<QWidget*>())
      if (QString::fromLatin1(w->metaObject()->className()).contains(QStringLiteral("Button"))) bouton = w;
    ASSERT_NE(bouton, nullptr);
    QTest::mouseClick(bouton, Qt::LeftButton);
    QTest::qWait(100);
    QMdiSubWindow* articles = Window();
    ASSERT_NE(articles, devis);
    EXPECT_EQ(articles->windowTitle(), QStringLiteral("Articles"));
    auto* choix = articles->findChild<QTableView*>();
    ASSERT_NE(choix, nullptr);
    for (int i = 0; i < 100 && choix->model()->rowCount() < 3; ++i) QTest::qWait(10);
    ASSERT_EQ(choix->model()->index(0, 0).data().toString(), QStringLiteral("BOUGIE"));
    Click(choix, 0, 0, true);
    // Back in the document: the code cell, on to the quantity.
    Click(lignes, 1, 0);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Type("10");
    Key(Qt::Key_Down);
  });
  if (HasFatalFailure()) return;

  const std::vector<QStringList> attendu{
      {"LAMPE", "Lampe de chevet", "4", "0", "40", "0", "40", "160", "1"},
      {"BOUGIE", "Bougie parfumee", "10", "0", "6", "0", "6", "60", "3"},
  };
  std::vector<QStringList> saisies = Rows(lignes, 9);
  ASSERT_GE(saisies.size(), 2u);
  saisies.resize(2);
  EXPECT_EQ(saisies, attendu);

  Timed("validate the quote", [&] {
    Tab(onglets, 0);
    QString question;
    Answer(QStringLiteral("Oui"), &question);
    ASSERT_TRUE(ContextMenu(onglets->currentWidget(), QStringLiteral("Valider")));
    QTest::qWait(50);
    EXPECT_EQ(question, QStringLiteral("Voulez-vous enregistrer la pièce ?"));
  });
  if (HasFatalFailure()) return;
  EXPECT_EQ(devis->windowTitle(), QStringLiteral("Devis N° DV  1"));

  // The footer: 160 + 60 excluding tax; 32.00 at 20 % and 3.30 at 5.5 %.
  Tab(onglets, 2);
  EXPECT_EQ(Footer(devis, 27173), QStringLiteral("220"));
  EXPECT_EQ(Footer(devis, 27183), QStringLiteral("35.3"));
  EXPECT_EQ(Footer(devis, 27172), QStringLiteral("255.30 €"));

  // The quotes list shows it once the window is closed.
  devis->close();
  QTest::qWait(50);
  auto* grille = Control<QTableView>(liste, 27207);
  QTest::keyClick(grille, Qt::Key_F5);
  for (int i = 0; i < 100 && grille->model()->rowCount() < 1; ++i) QTest::qWait(10);
  ASSERT_EQ(grille->model()->rowCount(), 1);
  bool trouve = false;
  for (int c = 0; c < grille->model()->columnCount(); ++c)
    trouve = trouve || grille->model()->index(0, c).data().toString().contains(QStringLiteral("Dupont"));
  EXPECT_TRUE(trouve);
}

}  // namespace
