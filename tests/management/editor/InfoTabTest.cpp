// The information tab of the document window: the external link kept to
// its field's size, the link opened only as a web address or a file after
// the user saw it, the standard texts, the party caption.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CTextes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/SystemHelpers.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceTabInfosView.h"
#include "tests/management/editor/EditorFixture.h"

namespace info_tab_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class InfoTabTest : public EditorFixture {
 protected:
  CPieceTabInfosView* Ouvrir(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    if (!doc) return nullptr;
    QCoreApplication::processEvents();
    return doc->FindView<CPieceTabInfosView>();
  }
  QLineEdit* Lien(CPieceTabInfosView* page) {
    return page->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CPieceTabInfosView::IDC_LIEN));
  }
  std::string ChampLien() { return reinterpret_cast<const char*>(R(doc->GetCopie()) + dict::Piece::LienExterne.offset); }
  static long TexteStandard(const char* texte) {
    CTextes textes;
    textes.InitBuffer();
    Chaine rtf(texte);
    rtf.PlainTextToRtf();
    if (!textes.SetBlobValue(CTextes::kVariableTexte, rtf.GetString(), rtf.GetLength())) return -1;
    Chaine("Standard").CopyToBuffer(reinterpret_cast<char*>(R(textes) + CTextes::kTitre), CTextes::kTailleTitre, 0);
    return textes.Insert();
  }
  static std::string EnClair(const Chaine& rtf) {
    Chaine texte = rtf;
    texte.RtfToPlainText();
    return texte.GetString();
  }

  CFactureDoc* doc = nullptr;
};

TEST_F(InfoTabTest, ALinkLongerThanItsFieldIsCutAfterAMessage) {
  CPieceTabInfosView* page = Ouvrir(TypePiece::kFacture);
  ASSERT_NE(page, nullptr);
  QLineEdit* lien = Lien(page);
  ASSERT_NE(lien, nullptr);
  const struct {
    int longueur;
    bool message;
  } cases[] = {{126, false}, {127, false}, {128, true}, {200, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.longueur);
    dossier.Messages().Clear();
    doc->SetModifiedFlag(false);
    const std::string texte = "/srv/docs/" + std::string(static_cast<size_t>(k.longueur) - 10, 'a' + k.longueur % 26);
    lien->setText(QString::fromStdString(texte));
    const std::string garde = texte.substr(0, 127);
    if (k.message) {
      ASSERT_EQ(Messages().size(), 1u);
      Chaine attendu;
      attendu.Format(Texte(CPieceTabInfosView::kLienTropLong).GetString(), k.longueur, 127);
      EXPECT_EQ(Messages().back().content.GetString() + std::string(Messages().back().instruction.GetString()),
                std::string(attendu.GetString()));
    } else {
      EXPECT_TRUE(Messages().empty());
    }
    EXPECT_EQ(lien->text().toStdString(), garde);
    EXPECT_EQ(ChampLien(), garde);
    EXPECT_TRUE(doc->IsModified());
  }
  // The open button follows the link.
  auto* ouvrir = page->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(CPieceTabInfosView::IDC_OUVRIR));
  EXPECT_TRUE(ouvrir->isVisibleTo(page));
  lien->clear();
  EXPECT_FALSE(ouvrir->isVisibleTo(page));
  EXPECT_EQ(ChampLien(), "");
}

TEST_F(InfoTabTest, TheLinkOpensOnlyAsAWebAddressOrAFileAfterTheUserSawIt) {
  CPieceTabInfosView* page = Ouvrir(TypePiece::kFacture);
  ASSERT_NE(page, nullptr);
  QLineEdit* lien = Lien(page);
  for (const char* refuse : {"ftp://example.org/f", "file:///etc/passwd", "javascript:alert(1)", "smb://srv/x"}) {
    SCOPED_TRACE(refuse);
    dossier.Messages().Clear();
    lien->setText(refuse);
    EXPECT_FALSE(page->OuvrirLien());
    ASSERT_EQ(Messages().size(), 1u);  // the refusal, nothing asked
    EXPECT_EQ(Messages().back().content, Texte(CPieceTabInfosView::kLienRefuse));
  }
  // A web address is shown first; No opens nothing.
  dossier.Messages().Clear();
  lien->setText("https://example.org/devis.pdf");
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(page->OuvrirLien());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(std::string(Messages().back().content.GetString()).find("https://example.org/devis.pdf"), std::string::npos);
  // A program is never run: it is refused before anything is asked.
  dossier.Messages().Clear();
  lien->setText("/bin/sh");
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(page->OuvrirLien());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages().back().content, Texte(CPieceTabInfosView::kLienRefuse));
}

TEST_F(InfoTabTest, AStandardTextReplacesAnEmptyTextAndFollowsAnyOther) {
  CPieceTabInfosView* page = Ouvrir(TypePiece::kFacture);
  ASSERT_NE(page, nullptr);
  const long conditions = TexteStandard("Conditions de vente");
  ASSERT_GE(conditions, 0);
  auto* texte = page->findChild<ERichEditCtrl*>(QStringLiteral("ctl%1").arg(CPieceTabInfosView::IDC_TEXTE));
  ASSERT_NE(texte, nullptr);

  page->AppliquerTexteStandard(conditions);
  EXPECT_EQ(EnClair(Chaine(doc->GetTexte().GetTexte().c_str())), "Conditions de vente");
  EXPECT_EQ(texte->toPlainText().toStdString(), "Conditions de vente");
  EXPECT_TRUE(doc->IsModified());

  texte->setPlainText("Livraison au quai 3");
  EXPECT_EQ(EnClair(Chaine(doc->GetTexte().GetTexte().c_str())), "Livraison au quai 3");
  page->AppliquerTexteStandard(conditions);
  const std::string joint = EnClair(Chaine(doc->GetTexte().GetTexte().c_str()));
  EXPECT_EQ(joint.find("Livraison au quai 3"), 0u);
  EXPECT_NE(joint.find("Conditions de vente"), std::string::npos);
  EXPECT_GT(joint.find("Conditions de vente"), joint.find("quai 3"));
  EXPECT_EQ(texte->toPlainText().toStdString(), "Livraison au quai 3\nConditions de vente");
  // No text chosen: nothing changes.
  page->AppliquerTexteStandard(-1);
  EXPECT_EQ(EnClair(Chaine(doc->GetTexte().GetTexte().c_str())), joint);
}

TEST_F(InfoTabTest, ThePartyCaptionFollowsTheDocumentKind) {
  CPieceTabInfosView* vente = Ouvrir(TypePiece::kFacture);
  ASSERT_NE(vente, nullptr);
  EXPECT_EQ(vente->GetLibelleTiers(), Chaine("Client "));
  // An invoice made at the register (a centralisation of its sales).
  static_cast<uint8_t*>(vente->GetDocument()->GetCopie().GetBuffer())[CPiece::kSansEcheances] = 1;
  EXPECT_EQ(vente->GetLibelleTiers(), Chaine("Caisse"));
  CPieceTabInfosView* achat = Ouvrir(TypePiece::kCommandeFournisseur);
  ASSERT_NE(achat, nullptr);
  EXPECT_EQ(achat->GetLibelleTiers(), Chaine("Fournisseur :"));
  auto* groupe = achat->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CPieceTabInfosView::IDC_GROUPE_TIERS));
  EXPECT_EQ(FromQString(groupe->text()), Chaine("Fournisseur :"));
}

TEST_F(InfoTabTest, ValidatingANewDocumentWithNothingToSaveClosesItsWindowWithoutAsking) {
  CPieceTabInfosView* page = Ouvrir(TypePiece::kFacture);
  ASSERT_NE(page, nullptr);
  // Something typed, but no party, no line: nothing to save.
  page->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CPieceTabInfosView::IDC_LIEN))->setText("https://example.org");
  ASSERT_TRUE(doc->IsModified());
  dossier.Messages().Clear();
  EXPECT_TRUE(doc->OnCommande(CFactureDoc::ID_VALIDER, page));
  EXPECT_FALSE(doc->IsStored());
  EXPECT_FALSE(doc->IsModified());
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace

}  // namespace info_tab_test
