// The custom-fields tab of the document window: the documents table's
// custom fields listed from the dictionary, a value typed into the working
// copy and stored with the document, the editors closed until the document
// may be validated.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/fonsar/CFormat.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/fonsar/CTreeFormat.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/ketrine/DVariable.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceVarPersoView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/layout/GLayoutSettings.h"

namespace custom_fields_tab_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Byte ranges of the header that no field of the program uses.
constexpr int kOffsetChamp = 3430;
constexpr int kTailleChamp = 20;
constexpr int kOffsetSurface = 3456;

class CustomFieldsTabTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterPartyEffects();
    // The dossier's dictionary with one custom field on the documents.
    EDataTable pieces(CPiece::kTableId, nullptr);
    rubric = pieces.GetRubric();
    ASSERT_NE(rubric, nullptr);
    auto champ = std::make_unique<DVariable>(990002, Chaine("vp_990002"));
    champ->SetHeader("Chantier");
    champ->SetFlags(1u << DDicoBase::flagCustomField);
    champ->SetType(0);
    champ->SetOffset(kOffsetChamp);
    champ->SetSize(kTailleChamp);
    ajoute = rubric->AddChild(std::move(champ));
  }
  // A decimal field besides, and the application's formats.
  void AjouterSurface() {
    auto surface = std::make_unique<DVariable>(990003, Chaine("vp_990003"));
    surface->SetHeader("Surface");
    surface->SetFlags(1u << DDicoBase::flagCustomField);
    surface->SetType(2);
    surface->SetOffset(kOffsetSurface);
    surface->SetSize(8);
    ajouteSurface = rubric->AddChild(std::move(surface));
    formats.SetPaths((root + "/aucun/Formats.xml").c_str(), (root + "/Formats.xml").c_str());
    ASSERT_TRUE(formats.LoadXml());
    CVarPersoEditor::SetApplication(nullptr, &formats);
  }
  void TearDown() override {
    modele->CloseAllDocuments(false);
    if (rubric && ajoute) rubric->DeleteChild(ajoute);
    if (rubric && ajouteSurface) rubric->DeleteChild(ajouteSurface);
    CVarPersoEditor::SetApplication(nullptr, nullptr);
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
  DDicoBase* ajouteSurface = nullptr;
  CListFormat formats;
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

// A format chosen for one field shows on its line only, is kept for the
// next document, and a kept format of another kind gives way to the
// kind's default.
TEST_F(CustomFieldsTabTest, AFormatChosenForAFieldShowsOnItsLineAndIsKeptForTheNextDocument) {
  AjouterSurface();
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kDevis, "DE", 6);
  RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  RecordPutText(R(pieces), kOffsetChamp, kTailleChamp, "Nord");
  RecordPut<double>(R(pieces), kOffsetSurface, 1234.5);
  ASSERT_GE(pieces.Insert(), 0);
  const CFormat* montant = formats.GetFormat("Montant");
  const CFormat* defaut = formats.GetDefault(CFormat::kDouble);
  ASSERT_TRUE(montant && defaut && montant != defaut);
  ASSERT_NE(montant->FormatDouble(1234.5), defaut->FormatDouble(1234.5));
  const auto ouvrir = [&] {
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kDevis, "DE", 6));
    QCoreApplication::processEvents();
    return doc ? doc->FindView<CPieceVarPersoView>() : nullptr;
  };
  auto* page = ouvrir();
  ASSERT_NE(page, nullptr);
  auto* liste = Ctl<QTreeWidget>(page, CPieceVarPersoView::IDC_LISTE);
  ASSERT_EQ(liste->topLevelItemCount(), 2);
  EXPECT_EQ(liste->topLevelItem(1)->text(1), ToQString(defaut->FormatDouble(1234.5)));

  // Without a selection the dialog does not open.
  liste->setCurrentItem(nullptr);
  page->GetEditor().ChoisirFormat();
  liste->setCurrentItem(liste->topLevelItem(1));
  Chaine propose;
  OnNextModal([&propose](QWidget* modal) {
    auto* arbre = modal->findChild<CTreeFormat*>("ctl25154");
    propose = arbre->GetSelectedIdentifier();
    arbre->SelectFormat("Montant");
    modal->findChild<QPushButton*>("ctl1")->click();
  });
  Ctl<QPushButton>(page, CPieceVarPersoView::IDC_FORMAT)->click();
  EXPECT_EQ(propose, defaut->name);
  EXPECT_EQ(liste->topLevelItem(1)->text(1), ToQString(montant->FormatDouble(1234.5)));
  EXPECT_EQ(liste->topLevelItem(0)->text(1), QStringLiteral("Nord"));
  modele->CloseAllDocuments(false);

  page = ouvrir();
  ASSERT_NE(page, nullptr);
  liste = Ctl<QTreeWidget>(page, CPieceVarPersoView::IDC_LISTE);
  EXPECT_EQ(liste->topLevelItem(1)->text(1), ToQString(montant->FormatDouble(1234.5)));
  modele->CloseAllDocuments(false);

  GLayoutSettings(Chaine(CPieceVarPersoView::kCleReglages)).SetString("vp_990003", "Date");
  page = ouvrir();
  ASSERT_NE(page, nullptr);
  liste = Ctl<QTreeWidget>(page, CPieceVarPersoView::IDC_LISTE);
  EXPECT_EQ(liste->topLevelItem(1)->text(1), ToQString(defaut->FormatDouble(1234.5)));
}

}  // namespace

}  // namespace custom_fields_tab_test
