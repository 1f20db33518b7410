// The custom-fields tab of the document window: the documents table's
// custom fields listed from the dictionary, a value typed into the working
// copy and stored with the document, the editors closed until the document
// may be validated.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceVarPersoView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A byte range of the header that no field of the program uses.
constexpr int kOffsetChamp = 3402;
constexpr int kTailleChamp = 20;

class CustomFieldsTabTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterPartyEffects();
    // The dossier's dictionary with one custom field on the documents.
    EDataTable pieces(CPiece::kTableId, nullptr);
    rubric = pieces.GetRubric();
    ASSERT_NE(rubric, nullptr);
    auto groupe = std::make_unique<DRubric>(DDicoBase::kindRubric, 990001, Chaine("ChampsPerso"));
    auto champ = std::make_unique<DVariable>(990002, Chaine("Chantier"));
    champ->SetType(0);
    champ->SetOffset(kOffsetChamp);
    champ->SetSize(kTailleChamp);
    groupe->AddChild(std::move(champ));
    ajoute = rubric->AddChild(std::move(groupe));
  }
  void TearDown() override {
    modele->CloseAllDocuments(false);
    if (rubric && ajoute) rubric->DeleteChild(ajoute);
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    EditorFixture::TearDown();
  }
  template <class T = QWidget>
  static T* Ctl(QWidget* page, int id) {
    return page->findChild<T*>(QStringLiteral("ctl%1").arg(id));
  }

  DRubricTable* rubric = nullptr;
  DDicoBase* ajoute = nullptr;
};

TEST_F(CustomFieldsTabTest, AValueTypedGoesIntoTheDocumentAndIsStoredWithIt) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kDevis, "DE", 5);
  RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2026, 4, 1));
  const long pos = pieces.Insert();
  ASSERT_GE(pos, 0);
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kDevis, "DE", 5));
  ASSERT_NE(doc, nullptr);
  QCoreApplication::processEvents();
  auto* page = doc->FindView<CPieceVarPersoView>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetEditor().GetCount(), 1);
  auto* liste = Ctl<QTreeWidget>(page, CPieceVarPersoView::IDC_LISTE);
  ASSERT_EQ(liste->topLevelItemCount(), 1);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), QStringLiteral("Chantier"));
  auto* texte = Ctl<QLineEdit>(page, CPieceVarPersoView::IDC_TEXTE);
  ASSERT_TRUE(texte && texte->isEnabled());
  EXPECT_FALSE(doc->IsModified());

  QTest::keyClicks(texte, "Lyon Part-Dieu");
  EXPECT_STREQ(reinterpret_cast<const char*>(R(doc->GetCopie()) + kOffsetChamp), "Lyon Part-Dieu");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(liste->topLevelItem(0)->text(1), QStringLiteral("Lyon Part-Dieu"));
  // Not stored before the validation.
  CPiece lu;
  ASSERT_GE(lu.RePos(pos), 0);
  EXPECT_EQ(R(lu)[kOffsetChamp], 0);

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  ASSERT_GE(lu.RePos(pos), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(lu) + kOffsetChamp), "Lyon Part-Dieu");
}

TEST_F(CustomFieldsTabTest, TheEditorsOpenOnceThePartyIsChosen) {
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  QCoreApplication::processEvents();
  auto* page = doc->FindView<CPieceVarPersoView>();
  ASSERT_NE(page, nullptr);
  auto* texte = Ctl<QLineEdit>(page, CPieceVarPersoView::IDC_TEXTE);
  EXPECT_FALSE(texte->isEnabled());
  RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
  QCoreApplication::processEvents();
  EXPECT_TRUE(texte->isEnabled());
  EXPECT_TRUE(Ctl(page, CPieceVarPersoView::IDC_LISTE)->isEnabled());
}

}  // namespace
