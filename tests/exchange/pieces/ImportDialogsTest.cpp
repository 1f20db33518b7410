// The chooser and the progress window of the import of received
// documents, offscreen: the rows offered and what each choice gives, the
// keys that do not close the chooser, the owner given back its state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <stdexcept>

#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "exchange/ui/CImportCommandeChoixClient.h"
#include "exchange/ui/CImportPieces.h"
#include "tests/exchange/pieces/PiecesDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace import_dialogs_test {

using namespace pieces_dossier;

class ImportDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    std::memset(m_recu, 0, sizeof m_recu);
    PutIdentite(m_recu, {21, "CC", 12});
    Put(m_recu, dict::Piece::CodeTiers, "C9");
    Put(m_recu, dict::Piece::NomTiers, "Martin");
  }
  static std::vector<uint8_t> Client(const char* code, const char* nom, const char* ville) {
    std::vector<uint8_t> r(dict::Client::kSize, 0);
    Put(r.data(), dict::Client::Code, code);
    Put(r.data(), dict::Client::Nom, nom);
    Put(r.data(), dict::Client::Ville, ville);
    return r;
  }
  static QTreeWidget* Liste(CImportCommandeChoixClient& d) {
    return d.findChild<QTreeWidget*>(QString("ctl%1").arg(CImportCommandeChoixClient::IDC_LISTE));
  }
  static QPushButton* Ok(CImportCommandeChoixClient& d) { return d.findChild<QPushButton*>(u"ctl1"_qs); }
  static void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }

  PiecesDossier m_dossier;
  uint8_t m_recu[dict::Piece::kSize];
};

TEST_F(ImportDialogs, TheChooserOffersTheCandidatesThenANewCustomer) {
  const std::vector<uint8_t> a = Client("C9", "Martin SA", "Lille"), b = Client("MART1", "Martin", "Roubaix");
  const struct {
    int row;
    const char* expected;
  } cas[] = {{0, "C9"}, {1, "MART1"}, {2, ""}};
  for (const auto& c : cas) {
    CImportCommandeChoixClient d(IImportChoix::kClient, m_recu, nullptr);
    d.AjouterClient(a.data());
    d.AjouterClient(b.data());
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), u"Choix du client..."_qs);
    const QString texte =
        d.findChild<QLabel*>(QString("ctl%1").arg(CImportCommandeChoixClient::IDC_TEXTE))->text();
    EXPECT_TRUE(texte.contains(u"la commande CC 12 :"_qs)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"code client : C9\n\traison sociale : Martin"_qs)) << texte.toStdString();
    QTreeWidget* liste = Liste(d);
    ASSERT_EQ(liste->topLevelItemCount(), 3);
    EXPECT_EQ(liste->columnCount(), 5);
    EXPECT_EQ(liste->topLevelItem(1)->text(4), u"Roubaix"_qs);
    EXPECT_EQ(liste->topLevelItem(2)->text(0), u"<Nouveau client...>"_qs);
    EXPECT_FALSE(Ok(d)->isEnabled()) << "nothing chosen yet";
    Ok(d)->setEnabled(true);
    Ok(d)->click();
    EXPECT_TRUE(d.isVisible()) << "OK without a row does nothing";
    liste->setCurrentItem(liste->topLevelItem(c.row));
    EXPECT_TRUE(Ok(d)->isEnabled());
    Ok(d)->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.GetResultat(), Chaine(c.expected)) << c.row;
  }
}

TEST_F(ImportDialogs, WithoutCandidateOnlyTheLastRowAndEscapeLeavesItOpen) {
  uint8_t ligne[dict::Ligne::kSize] = {};
  PutIdentite(ligne, {21, "CC", 12});
  Put(ligne, dict::Ligne::CodeArticle, "A1");
  CImportCommandeChoixClient d(IImportChoix::kArticle, ligne, nullptr);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), u"Choix de l'article..."_qs);
  QTreeWidget* liste = Liste(d);
  ASSERT_EQ(liste->topLevelItemCount(), 1);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), u"<Nouvel article...>"_qs);
  Key(&d, Qt::Key_Escape);
  d.close();
  d.reject();
  QApplication::processEvents();
  EXPECT_TRUE(d.isVisible()) << "the user must choose";
  liste->setCurrentItem(liste->topLevelItem(0));
  Key(liste, Qt::Key_Return);
  Ok(d)->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.GetResultat(), Chaine());
}

TEST_F(ImportDialogs, TheOwnerIsEnabledAgainWhenTheProgressGoesAnErrorIncluded) {
  QMainWindow owner;
  owner.show();
  try {
    CImportPieces progress;
    ASSERT_TRUE(progress.Create(&owner));
    EXPECT_FALSE(owner.isEnabled());
    progress.m_texteDocument = "Commande N\xB0 CC 12";
    progress.m_texteLigne = "Chaise pliante";
    progress.UpdateTexts();
    progress.SetPiecesRange(3);
    progress.SetPiecesPos(1);
    EXPECT_EQ(progress.findChild<QLabel*>(QString("ctl%1").arg(CImportPieces::IDC_LIGNE))->text(), u"Chaise pliante"_qs);
    EXPECT_EQ(progress.GetBarrePieces()->value(), 1);
    progress.close();
    EXPECT_TRUE(progress.isVisible()) << "the import closes it, not the user";
    throw std::runtime_error("import failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(owner.isEnabled());

  // An owner disabled before stays so.
  owner.setEnabled(false);
  {
    CImportPieces progress;
    ASSERT_TRUE(progress.Create(&owner));
  }
  EXPECT_FALSE(owner.isEnabled());
}

}  // namespace import_dialogs_test
