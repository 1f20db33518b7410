// The title of a document window by type and state, and the "Toutes"
// period of a list's combo, read from the documents of its type.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "business/catalogue/CDepot.h"
#include "business/company/CDevises.h"
#include "business/documents/CLigne.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

class TitleAndPeriodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    root = "/tmp/editor-title-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
    CPieceEditorApp::Get().Reset();
    EWistral::ResetCurrentUser();
  }
  void TearDown() override {
    modele.reset();
    CPieceEditorApp::Get().Reset();
    settings.reset();
    std::filesystem::remove_all(root);
  }
  // A document of that identity, dated `date`, changed by `completer`.
  long Ecrire(uint8_t type, const char* prefixe, int32_t numero, const EDate& date,
              void (*completer)(uint8_t*) = nullptr) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    uint8_t* r = DocumentsDossier::Record(pieces);
    RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(r, CPiece::kDatePiece, date);
    if (completer) completer(r);
    return pieces.Insert();
  }

  DocumentsDossier dossier;
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  std::unique_ptr<CPieceMultiDocTemplate> modele = std::make_unique<CPieceMultiDocTemplate>();
};

TEST_F(TitleAndPeriodTest, TitleFollowsCurrencyModificationAndState) {
  CDevises devises;
  devises.InitBuffer();
  auto* d = static_cast<char*>(devises.GetBuffer());
  std::strcpy(d + CDevises::kCode, "USD");
  std::strcpy(d + CDevises::kLibelle, "Dollar US");
  ASSERT_GE(devises.Insert(), 0);

  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 5, EDate(2017, 3, 1),
                   [](uint8_t* r) {
                     std::memset(r + CPiece::kCodeDevise, 0, CPiece::kTailleCodeDevise);
                     std::memcpy(r + CPiece::kCodeDevise, "USD", 3);
                     r[CPiece::kValide] = 1;
                   }),
            0);
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", 5));
  ASSERT_NE(doc, nullptr);
  const Chaine caption = doc->GetCaption();
  EXPECT_EQ(caption, Chaine("Facture N\xB0 FC  5"));
  const Chaine etat = " (Document valid\xE9)";
  EXPECT_EQ(doc->GetTitle(), caption + " en Dollar US" + etat);
  doc->SetModifiedFlag(true);
  EXPECT_EQ(doc->GetTitle(), caption + " en Dollar US *" + etat);

  // A new document in the company's currency: its new-document caption
  // alone.
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kDevis);
  CFactureDoc* devis = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(devis, nullptr);
  EXPECT_EQ(devis->GetTitle(), devis->GetCaption());
  EXPECT_FALSE(devis->GetCaption().IsEmpty());
  devis->SetModifiedFlag(true);  // edited, never stored: no star
  EXPECT_TRUE(devis->IsModified());
  EXPECT_EQ(devis->GetTitle(), devis->GetCaption());
}

TEST_F(TitleAndPeriodTest, NewDocumentTakesThePartyPreparedForIt) {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  app.SetTypePiece(TypePiece::kFacture);
  app.m_clientEnAttente.assign(dict::Client::kSize, 0);
  std::memcpy(app.m_clientEnAttente.data() + dict::Client::Code.offset, "CLI01", 5);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(DocumentsDossier::Text(doc->GetCopie(), CPiece::kCodeTiers), "CLI01");
  EXPECT_EQ(doc->GetIdentite().type, TypePiece::kFacture);
  // A currency unknown to the currency table becomes the company's.
  const Chaine societe(reinterpret_cast<const char*>(EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise));
  ASSERT_FALSE(societe.IsEmpty());
  std::memcpy(app.m_clientEnAttente.data() + dict::Client::CodeDevise.offset, "ZZZ", 3);
  doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(DocumentsDossier::Text(doc->GetCopie(), CPiece::kCodeTiers), "CLI01");
  EXPECT_EQ(DocumentsDossier::Text(doc->GetCopie(), CPiece::kCodeDevise), societe.GetString());
  // A record too short to be a customer's is not applied.
  app.m_clientEnAttente.assign(10, 'x');
  doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(DocumentsDossier::Text(doc->GetCopie(), CPiece::kCodeTiers), "");
  // The document goes: the prepared records with it.
  modele->CloseAllDocuments(false);
  EXPECT_TRUE(app.m_clientEnAttente.empty());
}

TEST_F(TitleAndPeriodTest, AllPeriodSpansTheDocumentsOfTheListedType) {
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 1, EDate(2016, 11, 4)), 0);
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 2, EDate(2017, 2, 20)), 0);
  ASSERT_GE(Ecrire(TypePiece::kDevis, "DE", 1, EDate(2015, 1, 1)), 0);  // another type
  QWidget owner;
  EComboDefaultDate combo(12, &owner);
  combo.SetToday(EDate(2017, 3, 15));
  combo.SetNotifyAfterInit(false);
  EDate start, end;
  combo.Init(nullptr, nullptr, &start, &end, nullptr, CPiece::kTableId, TypePiece::kFacture, 0, 0, false);
  ASSERT_EQ(combo.count(), 18);
  EXPECT_EQ(combo.itemText(0), ToQString(Chaine("Toutes")));
  EXPECT_EQ(combo.currentIndex(), 0);
  ASSERT_TRUE(combo.AppliquerPeriode());
  EXPECT_TRUE(start == EDate(2016, 11, 4));
  EXPECT_TRUE(end == EDate(2017, 2, 20));

  // Over the document lines: the lines of the type, by the first segment
  // of their key.
  {
    CPiece pieces;
    CLigne lignes;
    for (auto [type, prefixe, numero] : {std::tuple{TypePiece::kFacture, "FC", 1}, std::tuple{TypePiece::kFacture, "FC", 2},
                                         std::tuple{TypePiece::kDevis, "DE", 1}}) {
      ASSERT_GE(pieces.GetPiece(type, prefixe, numero), 0);
      ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, pieces, 1, 1), 0);
    }
  }
  EComboDefaultDate surLignes(14, &owner);
  surLignes.SetToday(EDate(2017, 3, 15));
  surLignes.SetNotifyAfterInit(false);
  surLignes.Init(nullptr, nullptr, &start, &end, nullptr, CLigne::kTableId, TypePiece::kFacture, 0, 0, false);
  ASSERT_TRUE(surLignes.AppliquerPeriode());
  EXPECT_TRUE(start == EDate(2016, 11, 4));
  EXPECT_TRUE(end == EDate(2017, 2, 20));

  // No document of the type: the dates stay today's.
  EComboDefaultDate vide(13, &owner);
  vide.SetToday(EDate(2017, 3, 15));
  vide.SetNotifyAfterInit(false);
  vide.Init(nullptr, nullptr, &start, &end, nullptr, CPiece::kTableId, TypePiece::kBonLivraison, 0, 0, false);
  ASSERT_TRUE(vide.AppliquerPeriode());
  EXPECT_TRUE(start == EDate(2017, 3, 15));
  EXPECT_TRUE(end == EDate(2017, 3, 15));
}

TEST_F(TitleAndPeriodTest, LastInventoryOfferedOnASingleDepotWithAnInventoryDate) {
  const auto offered = [] {
    QWidget owner;
    EComboDefaultDate combo(12, &owner);
    combo.SetToday(EDate(2017, 3, 15));
    combo.SetNotifyAfterInit(false);
    EDate start, end;
    combo.Init(nullptr, nullptr, &start, &end, nullptr, 0, 0, 0, 0, true);
    if (combo.count() != 18) return EDate();
    combo.setCurrentIndex(17);
    EXPECT_TRUE(end == EDate(2017, 3, 15));
    return start;
  };
  EXPECT_TRUE(offered().IsEmpty());  // no inventory yet
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("1", EDate(2017, 1, 31), CDepot::MakeIdInventaire("INV", 1), true, false));
  EXPECT_TRUE(offered() == EDate(2017, 1, 31));
  // A second depot: no single inventory date to offer.
  ASSERT_GE(dossier.AddDepot("2", "R\xE9serve"), 0);
  EXPECT_TRUE(offered().IsEmpty());
}

}  // namespace
