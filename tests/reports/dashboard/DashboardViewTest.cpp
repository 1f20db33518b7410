// The dashboard window on a small dossier: the program's links and those
// refused, the web links asked first, one window at most, back and forward
// in the pages of the work folder, and Save As with its pictures, asking
// before it replaces a file and writing nothing when told no.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <memory>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Representant.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/DashboardLinks.h"
#include "reports/dashboard/RegisterDashboard.h"
#include "reports/dashboard/ui/CTableauDeBordView.h"
#include "reports/framework/ReportAppServices.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"

namespace dashboard_view_test {

using namespace dashboard;

QString Q(const Chaine& text) { return QString::fromStdString(ToNativePath(text)); }

// --- the links, as the page holds them ---------------------------------------

TEST(DashboardLinks, WhatEachLinkDoes) {
  QTemporaryDir dir;
  const QString work = dir.filePath(QStringLiteral("travail"));
  QDir().mkpath(work);
  for (const char* name : {"TableauDeBord.htm", "autre.htm", "notes.txt"}) {
    QFile file(work + u'/' + QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  {
    QFile outside(dir.filePath(QStringLiteral("dehors.htm")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  }
  const QUrl page = QUrl::fromLocalFile(work + u"/TableauDeBord.htm"_qs);
  struct Case {
    const char* link;
    bool onRegister;
    LinkAction action;
    uint8_t type;
    const char* prefix;
    int number;
    uint32_t table;
    const char* code;
  } cases[] = {
      {"fiche:client:MARTIN", false, LinkAction::record, 0, "", 0, dict::Client::kTableId, "MARTIN"},
      {"FICHE:Piece:Devis:DV:7", false, LinkAction::piece, 20, "DV", 7, 0, ""},
      {"fiche:piece:facture:FA:12", false, LinkAction::piece, 23, "FA", 12, 0, ""},
      {"Fiche:Piece:Ticket:TK:3", true, LinkAction::piece, 24, "TK", 3, 0, ""},
      // The prefix keeps the three characters its key holds.
      {"Fiche:Piece:BL:ABCD:1", false, LinkAction::piece, 22, "ABC", 1, 0, ""},
      {"Fiche:Piece:Devis:DV:1%C2%A0234", false, LinkAction::piece, 20, "DV", 1234, 0, ""},
      {"Fiche:Piece:Devis:DV:sept", false, LinkAction::nothing, 0, "", 0, 0, ""},
      {"Fiche:Piece:Avoir:AV:1", false, LinkAction::nothing, 0, "", 0, 0, ""},
      {"Fiche:Piece:Devis", false, LinkAction::nothing, 0, "", 0, 0, ""},
      // Escapes decoded, the blank of a code kept.
      {"Fiche%3AArticle%3APOMME%20VERTE", false, LinkAction::record, 0, "", 0, dict::Article::kTableId,
       "POMME VERTE"},
      {"Fiche:Representant:JP", true, LinkAction::record, 0, "", 0, dict::Representant::kTableId, "JP"},
      {"Fiche:Famille:FRUITS", true, LinkAction::record, 0, "", 0, dict::Famille::kTableId, "FRUITS"},
      {"Fiche:FamCli:GROS", true, LinkAction::nothing, 0, "", 0, 0, ""},
      {"Fiche:Agenda", false, LinkAction::agenda, 0, "", 0, 0, ""},
      {"Fiche:Agenda", true, LinkAction::nothing, 0, "", 0, 0, ""},
      {"Fiche:RelanceDevis", false, LinkAction::quoteFollowUp, 0, "", 0, 0, ""},
      {"Fiche:Inconnu:X", false, LinkAction::nothing, 0, "", 0, 0, ""},
      {"relances", false, LinkAction::reminders, 0, "", 0, 0, ""},
      {"Echeances", false, LinkAction::schedule, 0, "", 0, 0, ""},
      {"TableauBord", false, LinkAction::dossiers, 0, "", 0, 0, ""},
      // The register knows only the "Fiche" links.
      {"Relances", true, LinkAction::refused, 0, "", 0, 0, ""},
      {"TableauBord", true, LinkAction::refused, 0, "", 0, 0, ""},
      {"http://www.exemple.fr/tarifs", false, LinkAction::web, 0, "", 0, 0, ""},
      {"HTTPS://www.exemple.fr", true, LinkAction::web, 0, "", 0, 0, ""},
      {"http://moi:secret@www.exemple.fr", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"file:///etc/passwd", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"javascript:alert(1)", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"mailto:a@b.fr", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"ftp://www.exemple.fr/x", false, LinkAction::refused, 0, "", 0, 0, ""},
      // The pages of the work folder are shown in place; nothing else is.
      {"autre.htm", false, LinkAction::page, 0, "", 0, 0, ""},
      {"autre.htm#haut", true, LinkAction::page, 0, "", 0, 0, ""},
      {"notes.txt", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"absente.htm", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"../dehors.htm", false, LinkAction::refused, 0, "", 0, 0, ""},
      {"", false, LinkAction::refused, 0, "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const DashboardLink link = ParseDashboardLink(QUrl(QString::fromLatin1(c.link)), page, work, c.onRegister);
    EXPECT_EQ(link.action, c.action);
    if (c.action == LinkAction::piece) {
      EXPECT_EQ(link.type, c.type);
      EXPECT_EQ(link.prefix, c.prefix);
      EXPECT_EQ(link.number, c.number);
    }
    if (c.action == LinkAction::record) {
      EXPECT_EQ(link.table, c.table);
      EXPECT_EQ(link.code, c.code);
    }
  }
  // A link longer than the limit is refused whatever it says.
  const QString longLink = u"Fiche:Client:"_qs + QString(kMaxLinkLength, u'A');
  EXPECT_EQ(ParseDashboardLink(QUrl(longLink), page, work, false).action, LinkAction::refused);
  const DashboardLink shown = ParseDashboardLink(QUrl(u"autre.htm#haut"_qs), page, work, false);
  EXPECT_EQ(shown.url.fragment(), u"haut"_qs);
  EXPECT_TRUE(shown.url.toLocalFile().endsWith(u"/travail/autre.htm"_qs));
}

// --- the window ---------------------------------------------------------------

// The application's side, recorded.
class Services : public ReportAppServices {
 public:
  struct Opened {
    uint32_t table;
    long position;
  };
  std::vector<Opened> records;
  std::vector<std::string> documents;
  std::vector<int> commands;

  std::unique_ptr<EDataTable> AllocTable(uint32_t) override { return nullptr; }
  ObjLib* GetModelLibrary() override { return nullptr; }
  GStatusBar* GetStatusBar() override { return nullptr; }
  bool IsDossierOpen() override { return true; }
  Chaine GetCurrentDossier() override { return Chaine(); }
  bool OpenDossier(const Chaine&) override { return false; }
  void CloseDossier() override {}
  bool SetDossierExclusive(bool) override { return false; }
  bool OpenRecordWindow(uint32_t table, long position) override {
    records.push_back({table, position});
    return true;
  }
  bool OpenDocumentWindow(uint8_t type, const Chaine& prefix, int32_t number) override {
    documents.push_back(std::to_string(type) + " " + prefix.GetString() + " " + std::to_string(number));
    return true;
  }
  bool RunCommand(int id) override {
    commands.push_back(id);
    return true;
  }
};

constexpr const char* kTemplate =
    "<html><head><title>Tableau</title></head><body bgcolor=\"#FFFFFF\" text=\"#000000\">"
    "<!--graph:Couleur1=#112233,#445566 taille=640x480-->"
    "<p><a href=\"fiche:client:MARTIN\">Martin</a> <a href=\"autre.htm\">Autre</a></p>"
    "<img src=\"graph.bmp\"><img src=\"logo.gif\"></body></html>";

class DashboardView : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    SpecialZelkPath::Set(0, FromNativePath(m_dir.filePath(QStringLiteral("data")).toStdString()));
    SpecialZelkPath::AddRule(kTemplateRule, 0, kTemplateRule);
    m_folder = m_dir.filePath(QStringLiteral("modele"));
    QDir().mkpath(m_folder);
    Write(m_folder + u"/TableauDeBord.htm"_qs, kTemplate);
    Write(m_folder + u"/logo.gif"_qs, "GIF89a");
    Write(m_folder + u"/notes.txt"_qs, "pas une image");
    ReportAppServices::Register(&m_services);
    CTableauDeBordView::SetUrlOpener([this](const QUrl& url) { m_opened.push_back(url); });
  }
  void TearDown() override {
    if (CTableauDeBordView* view = CTableauDeBordView::GetOuverte()) delete view;
    CTableauDeBordView::SetUrlOpener(nullptr);
    ReportAppServices::Register(nullptr);
    SpecialZelkPath::Reset();
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  CTableauDeBordView* Open() {
    return CTableauDeBordView::Ouvrir(nullptr, FromNativePath((m_folder + u"/TableauDeBord.htm"_qs).toStdString()));
  }
  void Click(CTableauDeBordView* view, const char* link) {
    emit view->GetBrowser()->anchorClicked(QUrl(QString::fromLatin1(link)));
  }

  std::unique_ptr<ScopedEnv> m_cache;
  QString m_folder;
  Services m_services;
  std::vector<QUrl> m_opened;
};

TEST_F(DashboardView, ShowsTheGeneratedPageWithItsChartAndOneWindowAtMost) {
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  const QString work = Q(view->GetWorkFolder());
  ASSERT_FALSE(work.isEmpty());
  EXPECT_EQ(Q(view->GetGeneratedPage()), work + u"/TableauDeBord.htm"_qs);
  EXPECT_EQ(view->GetBrowser()->source(), QUrl::fromLocalFile(work + u"/TableauDeBord.htm"_qs));
  const QImage chart(work + u"/graph.bmp"_qs);
  EXPECT_EQ(chart.size(), QSize(640, 480));
  EXPECT_TRUE(QFile::exists(work + u"/logo.gif"_qs));
  EXPECT_TRUE(view->GetBrowser()->toPlainText().contains(u"Martin"_qs));
  // A second opening brings the same window forward.
  EXPECT_EQ(Open(), view);
  EXPECT_EQ(CTableauDeBordView::GetOuverte(), view);
}

TEST_F(DashboardView, LinksOpenRecordsAndDocumentsAndNothingElse) {
  m_dossier.Customer("MARTIN", "Martin");
  m_dossier.AddDocument(20, "DV", 7, EDate(2026, 3, 2), "MARTIN");
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  const QUrl page = view->GetBrowser()->source();
  Click(view, "fiche:client:MARTIN");
  Click(view, "FICHE:Piece:Devis:DV:7");
  // A missing document opens nothing; a missing article its window on
  // no record.
  Click(view, "Fiche:Piece:Devis:DV:8");
  Click(view, "Fiche:Article:ABSENT");
  ASSERT_EQ(m_services.records.size(), 2u);
  EXPECT_EQ(m_services.records[0].table, dict::Client::kTableId);
  EXPECT_GE(m_services.records[0].position, 0);
  EXPECT_EQ(m_services.records[1].table, dict::Article::kTableId);
  EXPECT_EQ(m_services.records[1].position, -1);
  EXPECT_EQ(m_services.documents, std::vector<std::string>{"20 DV 7"});
  Click(view, "Relances");
  Click(view, "Echeances");
  Click(view, "TableauBord");
  Click(view, "Fiche:RelanceDevis");
  EXPECT_EQ(m_services.commands,
            (std::vector<int>{kCommandReminders, kCommandSchedule, kCommandDossiers, kCommandQuoteFollowUp}));
  // Refused links go nowhere and ask nothing.
  EMessageRecorder messages;
  Click(view, "file:///etc/passwd");
  Click(view, "javascript:alert(1)");
  Click(view, "Fiche:Agenda");
  EXPECT_EQ(view->GetBrowser()->source(), page);
  EXPECT_FALSE(view->GetBrowser()->isBackwardAvailable());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_TRUE(m_opened.empty());
  EXPECT_EQ(m_services.records.size(), 2u);
  EXPECT_EQ(m_services.commands.size(), 4u);
}

TEST_F(DashboardView, WebLinksAskFirst) {
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  const QUrl page = view->GetBrowser()->source();
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdNo);
  Click(view, "http://www.exemple.fr/tarifs");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find("www.exemple.fr/tarifs"), -1);
  EXPECT_TRUE(m_opened.empty());
  // Unanswered, the question says no.
  Click(view, "https://www.exemple.fr");
  EXPECT_TRUE(m_opened.empty());
  messages.QueueAnswer(EAppServices::kIdYes);
  Click(view, "https://www.exemple.fr");
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(m_opened[0], QUrl(u"https://www.exemple.fr"_qs));
  EXPECT_EQ(view->GetBrowser()->source(), page);
}

TEST_F(DashboardView, BackAndForwardFollowThePagesShown) {
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  const QString work = Q(view->GetWorkFolder());
  Write(work + u"/autre.htm"_qs, "<html><body><p>Autre page</p></body></html>");
  EXPECT_FALSE(view->IsCommandEnabled(CTableauDeBordView::ID_PRECEDENTE));
  EXPECT_FALSE(view->IsCommandEnabled(CTableauDeBordView::ID_SUIVANTE));
  Click(view, "autre.htm");
  EXPECT_TRUE(view->GetBrowser()->toPlainText().contains(u"Autre page"_qs));
  EXPECT_TRUE(view->IsCommandEnabled(CTableauDeBordView::ID_PRECEDENTE));
  EXPECT_TRUE(view->OnCommand(CTableauDeBordView::ID_PRECEDENTE));
  EXPECT_TRUE(view->GetBrowser()->toPlainText().contains(u"Martin"_qs));
  EXPECT_FALSE(view->IsCommandEnabled(CTableauDeBordView::ID_PRECEDENTE));
  EXPECT_TRUE(view->IsCommandEnabled(CTableauDeBordView::ID_SUIVANTE));
  // The menu shows the same states.
  std::unique_ptr<QMenu> menu = view->BuildContextMenu();
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{u"Page Pré&cédente"_qs, u"Page sui&vante"_qs, u"Enregistrer sous..."_qs,
                                u"&Imprimer"_qs, u"Actualis&er\tF5"_qs, u"&Propriétés"_qs}));
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) {
      EXPECT_EQ(action->isEnabled(), view->IsCommandEnabled(action->data().toInt()));
    }
  // A refresh generates the page again and starts a new history.
  QFile::remove(work + u"/TableauDeBord.htm"_qs);
  EXPECT_TRUE(view->OnCommand(CTableauDeBordView::ID_ACTUALISER));
  EXPECT_TRUE(QFile::exists(work + u"/TableauDeBord.htm"_qs));
  EXPECT_FALSE(view->IsCommandEnabled(CTableauDeBordView::ID_SUIVANTE));
}

TEST_F(DashboardView, SaveAsCopiesThePageWithItsPicturesAndAsksBeforeReplacing) {
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  EMessageRecorder messages;
  // Into a new folder: made, the page with its pictures beside it.
  const QString fresh = m_dir.filePath(QStringLiteral("export/neuf"));
  ASSERT_TRUE(view->SaveAs(fresh + u"/Bord.html"_qs));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Read(fresh + u"/Bord.html"_qs), Read(Q(view->GetGeneratedPage())));
  EXPECT_EQ(QImage(fresh + u"/graph.bmp"_qs).size(), QSize(640, 480));
  EXPECT_EQ(Read(fresh + u"/logo.gif"_qs), QByteArray("GIF89a"));
  EXPECT_FALSE(QFile::exists(fresh + u"/notes.txt"_qs));
  // Into a folder holding the user's own page: asked; no writes nothing.
  const QString mine = m_dir.filePath(QStringLiteral("mes pages"));
  QDir().mkpath(mine);
  Write(mine + u"/TableauDeBord.html"_qs, "le mien");
  messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(view->SaveAs(mine + u"/TableauDeBord.html"_qs));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find("TableauDeBord.html"), -1);
  EXPECT_EQ(Read(mine + u"/TableauDeBord.html"_qs), QByteArray("le mien"));
  EXPECT_EQ(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{u"TableauDeBord.html"_qs});
  // Unanswered, the question says no as well; yes replaces it.
  EXPECT_FALSE(view->SaveAs(mine + u"/TableauDeBord.html"_qs));
  EXPECT_EQ(Read(mine + u"/TableauDeBord.html"_qs), QByteArray("le mien"));
  messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(view->SaveAs(mine + u"/TableauDeBord.html"_qs));
  EXPECT_EQ(Read(mine + u"/TableauDeBord.html"_qs), Read(Q(view->GetGeneratedPage())));
  EXPECT_TRUE(QFile::exists(mine + u"/graph.bmp"_qs));
}

TEST_F(DashboardView, SaveAsThatCannotWriteLeavesNothing) {
  CTableauDeBordView* view = Open();
  ASSERT_TRUE(view);
  EMessageRecorder messages;
  // The folder cannot be made: a file stands in its way.
  Write(m_dir.filePath(QStringLiteral("bloque")), "fichier");
  EXPECT_FALSE(view->SaveAs(m_dir.filePath(QStringLiteral("bloque/dedans/Bord.html"))));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconError);
  // One file cannot be written (a folder holds its name): none of the
  // others is put in place, the page included.
  const QString blocked = m_dir.filePath(QStringLiteral("en partie"));
  QDir().mkpath(blocked + u"/graph.bmp"_qs);
  messages.Clear();
  messages.QueueAnswer(EAppServices::kIdYes);  // to replace "graph.bmp"
  EXPECT_FALSE(view->SaveAs(blocked + u"/Bord.html"_qs));
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(QDir(blocked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"graph.bmp"_qs});
}

TEST_F(DashboardView, TheRegistersDashboardWithItsSixCharts) {
  const QString folder = m_dir.filePath(QStringLiteral("caisse"));
  QDir().mkpath(folder);
  Write(folder + u"/TableauDeBord.htm"_qs,
        "<html><body><p>${Variable.ResJourCATTC}</p><p><a href=\"Relances\">Relances</a></p></body></html>");
  CTableauDeBordView* view = CTableauDeBordView::Ouvrir(
      nullptr, FromNativePath((folder + u"/TableauDeBord.htm"_qs).toStdString()), CTableauDeBordView::RegisterKind());
  ASSERT_TRUE(view);
  const QString work = Q(view->GetWorkFolder());
  EXPECT_TRUE(view->GetBrowser()->toPlainText().contains(u"0,00"_qs));
  for (const char* chart : kActivityFiles) EXPECT_TRUE(QFile::exists(work + u'/' + QString::fromLatin1(chart))) << chart;
  EXPECT_FALSE(QFile::exists(work + u"/graph.bmp"_qs));
  // The register knows only the "Fiche" links.
  Click(view, "Relances");
  Click(view, "Fiche:FamCli:GROS");
  EXPECT_TRUE(m_services.commands.empty());
  EXPECT_TRUE(m_services.records.empty());
  Click(view, "Fiche:Famille:FRUITS");
  ASSERT_EQ(m_services.records.size(), 1u);
  // Save As puts the six charts beside the page.
  EMessageRecorder messages;
  const QString saved = m_dir.filePath(QStringLiteral("export/caisse"));
  ASSERT_TRUE(view->SaveAs(saved + u"/Caisse.html"_qs));
  for (const char* chart : kActivityFiles) EXPECT_TRUE(QFile::exists(saved + u'/' + QString::fromLatin1(chart))) << chart;
}

}  // namespace dashboard_view_test
