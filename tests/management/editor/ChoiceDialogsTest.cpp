// The choice of a new document's type and the quote-state comment.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "business/documents/CDetailsEtatDevis.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CAjoutComEtatDevisDlg.h"
#include "management/editor/CChoixTypePiece.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace {

TEST(TypeChooser, PurchaseChooserDefaultsToTheCurrentTypeAndOkKeepsIt) {
  EnsureQt();
  CChoixPieceAchatDlg choix(nullptr);
  choix.SetDefaultButton(TypePiece::kBonReception + CChoixPieceAchatDlg::kDecalage);
  EXPECT_EQ(choix.GetDefaultButton(), 61);
  ASSERT_NE(choix.GetButton(61), nullptr);
  EXPECT_EQ(choix.GetButton(61)->text(), ToQString(TypePiece::GetNom(TypePiece::kBonReception)));
  EXPECT_TRUE(static_cast<QPushButton*>(choix.GetButton(61))->isDefault());
  EXPECT_FALSE(static_cast<QPushButton*>(choix.GetButton(60))->isDefault());
  EXPECT_EQ(choix.GetButton(20), nullptr);

  const struct {
    int button;
    uint8_t type;
  } cases[] = {{CChoixTypePieceDlg::IDOK, 11}, {CChoixTypePieceDlg::IDCANCEL, 0}, {60, 10}, {62, 12}};
  for (const auto& c : cases) {
    choix.Choisir(c.button);
    EXPECT_EQ(choix.GetSelectedButtonId(), c.button);
    EXPECT_EQ(TypeChoisi(choix.GetSelectedButtonId(), 11, CChoixPieceAchatDlg::kDecalage), c.type) << c.button;
  }
  CChoixTypePiece vente(nullptr);
  for (int type : {20, 21, 22, 23}) EXPECT_NE(vente.GetButton(type), nullptr);
  EXPECT_EQ(TypeChoisi(22, 23, 0), 22);
}

class ChoiceDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    CPieceEditorApp::Get().Reset();
    EWistral::ResetCurrentUser();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    CPieceEditorApp::Get().Reset();
  }
  DocumentsDossier dossier;
};

TEST_F(ChoiceDialogsTest, CancelledOrRefusedTypeChoiceMakesNoDocument) {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  CPieceMultiDocTemplate modele;
  // Cancel: the customer prepared for the new document is let go.
  app.m_choixTypeVente = true;
  app.m_clientEnAttente = {1, 2, 3};
  OnNextModal([](QWidget* modal) { static_cast<CChoixTypePieceDlg*>(modal)->Choisir(CChoixTypePieceDlg::IDCANCEL); });
  EXPECT_EQ(modele.OpenDocumentFile(nullptr), nullptr);
  EXPECT_TRUE(app.m_clientEnAttente.empty());
  EXPECT_EQ(modele.GetDocumentCount(), 0);

  // A type the user may not create: refused with 5805.
  EWistral::SetCurrentUser("U", {106});
  OnNextModal([](QWidget* modal) { static_cast<CChoixTypePieceDlg*>(modal)->Choisir(TypePiece::kCommandeClient); });
  EXPECT_EQ(modele.OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(modele.GetDocumentCount(), 0);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages().back().content,
            Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalit\xE9 !"));
  EXPECT_EQ(app.GetTypeVente(), TypePiece::kCommandeClient);

  // A quote is allowed: the new document has that type.
  OnNextModal([](QWidget* modal) { static_cast<CChoixTypePieceDlg*>(modal)->Choisir(TypePiece::kDevis); });
  CFactureDoc* doc = modele.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetIdentite().type, TypePiece::kDevis);
}

TEST_F(ChoiceDialogsTest, QuoteCommentChosenAmongTheSavedOnesOrTyped) {
  CDetailsEtatDevis comments;
  ASSERT_GE(comments.Ajouter("En attente client"), 0);
  ASSERT_GE(comments.Ajouter("Relance faite"), 0);

  {  // A saved comment, whatever its case, is selected.
    CAjoutComEtatDevisDlg dlg;
    dlg.m_commentaire = dlg.m_commentaireInitial = "relance FAITE";
    dlg.show();
    QComboBox* combo = dlg.GetCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_GE(combo->itemData(1).toInt(), 0);
  }
  {  // One not saved is added last with -1; choosing it gives the comment back.
    CAjoutComEtatDevisDlg dlg;
    dlg.m_commentaire = dlg.m_commentaireInitial = "Nouveau";
    dlg.show();
    QComboBox* combo = dlg.GetCombo();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->itemData(2).toInt(), -1);
    combo->setCurrentIndex(0);
    EXPECT_EQ(dlg.m_commentaire, Chaine("En attente client"));
    combo->setCurrentIndex(2);
    EXPECT_EQ(dlg.m_commentaire, Chaine("Nouveau"));
    // Typing keeps 32 characters; OK saves the comment.
    combo->lineEdit()->setText(QString(40, u'x'));
    EXPECT_EQ(dlg.m_commentaire, Chaine(std::string(32, 'x').c_str()));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  CAjoutComEtatDevisDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.GetCombo()->count(), 3);
  EXPECT_EQ(dlg.GetCombo()->currentIndex(), -1);  // no comment: nothing selected
  EXPECT_EQ(dlg.GetCombo()->itemText(2), QString(32, u'x'));
  dlg.reject();  // "Ignorer" saves nothing
  CAjoutComEtatDevisDlg encore;
  encore.show();
  EXPECT_EQ(encore.GetCombo()->count(), 3);
}

}  // namespace
