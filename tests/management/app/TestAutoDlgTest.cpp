// The settings dialog of the register's automatic self-test: the creation
// boxes rule their controls, the counts keep their limits, and the wipes
// empty their tables only, for an administrator who says yes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTestAutoDlg.h"
#include "framework/orvasse/ESchema.h"
#include "tests/management/app/DossierFixture.h"

namespace {

QString Id(int id) { return QString(u"ctl%1"_qs).arg(id); }

class TestAutoDlg : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_dialog = std::make_unique<CTestAutoDlg>();
    m_dialog->show();
  }
  void TearDown() override {
    m_dialog.reset();
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  QWidget* Control(int id) { return m_dialog->findChild<QWidget*>(Id(id)); }
  // `n` records of `table`, numbered 1 to n at byte `at` (a number, or
  // with `code` a code "<n>").
  void Insert(uint32_t table, int n, int at, bool code = false) {
    for (int i = 1; i <= n; ++i) {
      GDataTable t(static_cast<int>(table));
      t.InitBuffer();
      auto* r = static_cast<uint8_t*>(t.GetBuffer());
      if (code)
        RecordPutText(r, at, 8, std::to_string(i).c_str());
      else
        RecordPut<int32_t>(r, at, i);
      ASSERT_GE(t.Insert(), 0) << table;
    }
  }
  int Count(uint32_t table) { return static_cast<int>(GDataTable(static_cast<int>(table)).GetNbTotalDatas(true)); }
  std::unique_ptr<CTestAutoDlg> m_dialog;
};

TEST_F(TestAutoDlg, EachCreationBoxRulesItsControlsOnly) {
  // Nothing created: every dependent control off; the others stay on.
  for (int id : {CTestAutoDlg::IDC_NB_PIECES, CTestAutoDlg::IDC_CONSERVER, CTestAutoDlg::IDC_MESSAGE_DETAILLE,
                 CTestAutoDlg::IDC_NB_ARTICLES, CTestAutoDlg::IDC_NON_REMISABLES, CTestAutoDlg::IDC_NB_CLIENTS,
                 CTestAutoDlg::IDC_REMISE_SUPPLEMENTAIRE})
    EXPECT_FALSE(Control(id)->isEnabled()) << id;
  for (int id : {CTestAutoDlg::IDC_TESTER_EXISTANTES, CTestAutoDlg::IDC_IMPRIMER_TICKETS, CTestAutoDlg::IDC_LOG_RAZ,
                 CTestAutoDlg::IDC_VIDER_PIECES, CTestAutoDlg::IDC_CREER_ARTICLES})
    EXPECT_TRUE(Control(id)->isEnabled()) << id;
  static_cast<QCheckBox*>(Control(CTestAutoDlg::IDC_CREER_ARTICLES))->setChecked(true);
  for (int id : {CTestAutoDlg::IDC_LIB_NB_ARTICLES, CTestAutoDlg::IDC_GROUPE_ARTICLES, CTestAutoDlg::IDC_NB_ARTICLES,
                 CTestAutoDlg::IDC_NON_REMISABLES})
    EXPECT_TRUE(Control(id)->isEnabled()) << id;
  EXPECT_FALSE(Control(CTestAutoDlg::IDC_NB_CLIENTS)->isEnabled());
  EXPECT_FALSE(Control(CTestAutoDlg::IDC_NB_PIECES)->isEnabled());
  static_cast<QCheckBox*>(Control(CTestAutoDlg::IDC_CREER_PIECES))->setChecked(true);
  EXPECT_TRUE(Control(CTestAutoDlg::IDC_MESSAGE_DETAILLE)->isEnabled());
  EXPECT_FALSE(Control(CTestAutoDlg::IDC_ESCOMPTE)->isEnabled()) << "never enabled";
  ASSERT_TRUE(m_dialog->UpdateData(true));
  EXPECT_TRUE(m_dialog->Options().creerArticles);
  EXPECT_EQ(m_dialog->Options().fichierLog, 2);
  EXPECT_EQ(m_dialog->Options().conserverPieces, 1);
}

TEST_F(TestAutoDlg, CountsOutsideTheirLimitsKeepTheDialogOpen) {
  struct Case {
    int edit;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {CTestAutoDlg::IDC_NB_ARTICLES, "1000001", false}, {CTestAutoDlg::IDC_NB_ARTICLES, "-1", false},
      {CTestAutoDlg::IDC_NB_ARTICLES, "1000000", true},  {CTestAutoDlg::IDC_NB_CLIENTS, "0", true},
      {CTestAutoDlg::IDC_NB_CLIENTS, "2000000", false},  {CTestAutoDlg::IDC_NB_CLIENTS, "douze", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_dialog->UpdateData(false);
    static_cast<QLineEdit*>(Control(c.edit))->setText(QString::fromLatin1(c.text));
    // Answers the warning, if one comes, while the exchange waits for it;
    // gone with the case otherwise.
    QString shown;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    answer.start(0);
    EXPECT_EQ(m_dialog->UpdateData(true), c.accepted);
    EXPECT_EQ(shown.isEmpty(), c.accepted) << shown.toStdString();
    static_cast<QLineEdit*>(Control(c.edit))->setText(u"10"_qs);
  }
}

TEST_F(TestAutoDlg, WipingAsksThenEmptiesItsTablesOnlyForAnAdministrator) {
  Insert(dict::Piece::kTableId, 2, dict::Piece::NumeroPiece.offset);
  Insert(dict::Ligne::kTableId, 3, dict::Ligne::NumPiece.offset);
  Insert(dict::LigneComp::kTableId, 1, dict::LigneComp::NumPiece.offset);
  Insert(dict::PieceID::kTableId, 2, dict::PieceID::NumeroPiece.offset);
  // The dossier holds a customer of its own.
  const int clients = Count(dict::Client::kTableId) + 2;
  Insert(dict::Client::kTableId, 2, dict::Client::Code.offset, true);
  Insert(dict::Article::kTableId, 2, dict::Article::CodeArt.offset, true);
  const auto counts = [&] {
    return std::to_string(Count(dict::Piece::kTableId)) + std::to_string(Count(dict::Ligne::kTableId)) +
           std::to_string(Count(dict::LigneComp::kTableId)) + std::to_string(Count(dict::PieceID::kTableId)) + " " +
           std::to_string(Count(dict::Client::kTableId) - clients) + std::to_string(Count(dict::Article::kTableId));
  };
  ASSERT_EQ(counts(), "2312 02");

  // No: nothing deleted, nothing more said.
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  m_dialog->OnViderPieces();
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(m_messages.Messages()[0].content.Find("la totalité des 2 pièces et des 3 lignes du dossier"), -1);
  EXPECT_NE(m_messages.Messages()[0].content.Find(Chaine("Dossier ") + ESchema::GetCurrent()->GetPathFile()), -1);
  EXPECT_EQ(counts(), "2312 02");

  // Not an administrator: refused before anything is asked.
  EWistral::SetCurrentUser("MARIE", {4}, false);
  m_messages.Clear();
  m_dialog->OnViderArticles();
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(counts(), "2312 02");
  EWistral::ResetCurrentUser();

  // Yes: the documents, their identities, lines and component lines go;
  // customers and articles stay.
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  m_dialog->OnViderPieces();
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  EXPECT_EQ(std::string(m_messages.Messages()[1].content.GetString()),
            "Suppression terminée.\n Il y avait 2 pièces, il en reste 0.  Il y avait 3 lignes, il en reste 0");
  EXPECT_EQ(counts(), "0000 02");
  m_messages.QueueAnswer(EAppServices::kIdYes);
  m_dialog->OnViderClients();
  EXPECT_EQ(Count(dict::Client::kTableId), 0);
  EXPECT_EQ(Count(dict::Article::kTableId), 2);
}

}  // namespace
