// The dialogs that edit what a ticket line says: their text limits and
// the dimensions typed for a price formula.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "business/documents/LineAmountCalculator.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/CDialoguesLigne.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"

namespace dialogues_ligne_test {

namespace {

class DialoguesLigne : public DialoguesTest {
 protected:
  // The texts of the framework's message boxes, each closed as it shows.
  std::vector<QString> boites;
  void FermerLesBoites() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boites.push_back(boite->text());
        boite->done(QMessageBox::Ok);
      }
    });
    timer->start();
    m_timer = timer;
  }
  void TearDown() override {
    delete m_timer;
    DialoguesTest::TearDown();
  }
  QTimer* m_timer = nullptr;

  // Runs `dialogue` with `texte` typed into control `id`, then OK: its
  // result (it stays open when OK is refused; it is then cancelled).
  template <class D>
  int Valider(D& dialogue, int id, const QString& texte) {
    int resultat = -1;
    QTimer::singleShot(0, &dialogue, [&] {
      QWidget* edit = dialogue.template findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->setPlainText(texte);
      else QTest::keyClicks(edit, texte);
      QTest::mouseClick(dialogue.GetOkButton(), Qt::LeftButton);
      resultat = dialogue.isVisible() ? 0 : dialogue.result();
      if (dialogue.isVisible()) dialogue.reject();
    });
    dialogue.exec();
    return resultat;
  }
};

}  // namespace

TEST_F(DialoguesLigne, TextsAreRefusedPastTheirLimitAndTheDialogStaysOpen) {
  FermerLesBoites();
  const QString quatreVingts(80, QLatin1Char('x'));
  const QString longueur = [] {
    Chaine texte;
    texte.FormatMessageId(61716, "80");
    return ToQString(texte);
  }();
  {
    CInsertionCommentaire commentaire(nullptr);
    EXPECT_EQ(Valider(commentaire, CInsertionCommentaire::IDC_COMMENTAIRE, quatreVingts + "y"), 0);
    EXPECT_EQ(boites, std::vector<QString>{longueur});
  }
  {
    CInsertionCommentaire commentaire(nullptr);
    commentaire.m_strCommentaire = "avant";
    EXPECT_EQ(Valider(commentaire, CInsertionCommentaire::IDC_COMMENTAIRE, quatreVingts), QDialog::Accepted);
    EXPECT_EQ(commentaire.m_strCommentaire, FromQString(quatreVingts));
  }
  {
    CDesignationDlg designation("Pull rouge, Pull bleu", nullptr);
    designation.m_strDesignation = "Pull";
    EXPECT_EQ(Valider(designation, CDesignationDlg::IDC_DESIGNATION, quatreVingts + "y"), 0);
    auto* articles = designation.findChild<QLabel*>(QStringLiteral("ctl%1").arg(CDesignationDlg::IDC_ARTICLES));
    EXPECT_EQ(articles->text(), QStringLiteral("Pull rouge, Pull bleu"));
    EXPECT_EQ(Valider(designation, CDesignationDlg::IDC_DESIGNATION, quatreVingts), QDialog::Accepted);
    EXPECT_EQ(designation.m_strDesignation, FromQString(quatreVingts));
  }
  // The payment comment holds its stored field less the terminating zero;
  // the edit takes no more.
  CSaisieCommentaire paiement(nullptr);
  EXPECT_EQ(paiement.m_nLongueurMax, 81);
  EXPECT_EQ(Valider(paiement, CSaisieCommentaire::IDC_COMMENTAIRE, quatreVingts + "yz"), QDialog::Accepted);
  EXPECT_EQ(paiement.m_strCommentaire, FromQString(quatreVingts));
  EXPECT_EQ(boites, std::vector<QString>(2, longueur));  // only the two refusals above
}

TEST_F(DialoguesLigne, DimensionsReachTheLinesFormula) {
  AjouterArticle("PLANCHE", 10, [](uint8_t* a) {
    RecordPutText(a, CArticle::kFormule, CArticle::kFormuleSize, "A*B+C");
  });
  OuvrirEcran();
  ASSERT_NE(ticket->AjouterArticle("PLANCHE", 0, false, 0, 0, 0, 0), nullptr);
  CLigne& lignes = *ticket->GetPiece().GetLignes();
  uint8_t* ligne = static_cast<uint8_t*>(lignes.GetBuffer());
  CFormulaDlg dimensions(nullptr, ligne);
  QTimer::singleShot(0, &dimensions, [&] {
    // The width has the focus as the dialog opens.
    EXPECT_EQ(dimensions.focusWidget(), dimensions.GetEdit(CFormulaDlg::IDC_LARGEUR));
    QTest::keyClicks(dimensions.GetEdit(CFormulaDlg::IDC_LARGEUR), "2,5");
    QTest::keyClicks(dimensions.GetEdit(CFormulaDlg::IDC_LONGUEUR), "4");
    QTest::keyClicks(dimensions.GetEdit(CFormulaDlg::IDC_HAUTEUR), "1");
    QTest::keyClick(dimensions.GetEdit(CFormulaDlg::IDC_HAUTEUR), Qt::Key_Return);
  });
  ASSERT_EQ(dimensions.exec(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(D(ligne, dict::Ligne::Variable1.offset), 2.5);
  EXPECT_DOUBLE_EQ(D(ligne, dict::Ligne::Variable2.offset), 4);
  EXPECT_DOUBLE_EQ(D(ligne, dict::Ligne::Variable3.offset), 1);
  // The line's formula then counts 2.5 × 4 + 1 of the article.
  LineAmountCalculator& calcul = lignes.GetCalcul();
  calcul.CalcCoefficient();
  EXPECT_DOUBLE_EQ(D(ligne, dict::Ligne::Coefficient.offset), 11);
}

}  // namespace dialogues_ligne_test
