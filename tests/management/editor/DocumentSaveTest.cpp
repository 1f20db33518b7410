// Validation of a document in its window: the save question, the checks
// that refuse it, the number of a new document and its lock taken before
// anything is written, validate-and-new, and a save killed at random
// points that leaves each document whole or absent, and a station whose
// server restarts under a save.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/RegisterPartyEffects.h"
#include "data/CLock.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CEnteteTabView.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "reports/documents/SPrintPiece.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersView.h"
#include "reports/framework/ReportKeys.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/OwnCluster.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace document_save_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The parts of a document in the working copy: a line of kind `type` at
// its end, `remplir` giving its content.
void AjouterLigne(CFactureDoc& doc, uint8_t type, const std::function<void(uint8_t*)>& remplir) {
  CPiece& copie = doc.GetCopie();
  const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
  copie.SetKeyRangeLignes();
  CLigne& lignes = *copie.GetLignes();
  lignes.InitBuffer();
  uint8_t* l = R(lignes);
  std::memcpy(l, entete.data(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  l[CLigne::kTypeLigne] = type;
  remplir(l);
  ASSERT_GE(lignes.Insert(), 0);
  std::memcpy(R(copie), entete.data(), entete.size());
}

void AjouterLigneTexte(CFactureDoc& doc, const char* texte) {
  AjouterLigne(doc, CLigne::kLigneTexte,
               [texte](uint8_t* l) { std::strcpy(reinterpret_cast<char*>(l + CLigne::kDesignation), texte); });
}

void AjouterLigneArticle(CFactureDoc& doc, const char* article, double quantite, double prix) {
  AjouterLigne(doc, CLigne::kLigneArticle, [=](uint8_t* l) {
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
    RecordPut(l, CLigne::kQuantite, quantite);
    RecordPut(l, CLigne::kPxUnitHT, prix);
  });
}

void AjouterPaiement(CFactureDoc& doc, double montant) {
  CPiece& copie = doc.GetCopie();
  const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
  copie.SetKeyRangePaiements();
  CPaiement& paiements = *copie.GetPaiements();
  paiements.InitBuffer();
  uint8_t* p = R(paiements);
  const uint8_t* c = entete.data();
  p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(c[CPiece::kTypePiece]);
  std::memcpy(p + CPaiement::kCodeTiers, c + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  std::memcpy(p + CPaiement::kTypePiece, c, CPiece::kTailleIdentite);
  RecordPut(p, CPaiement::kMontant, montant);
  RecordPut(p, CPaiement::kMontantDevise, montant);
  RecordPut<EDate>(p, CPaiement::kDatePaiement, RecordGet<EDate>(c, CPiece::kDatePiece));
  RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
  paiements.InitNumeroPaiement(false);
  ASSERT_GE(paiements.Insert(), 0);
  std::memcpy(R(copie), entete.data(), entete.size());
}

size_t Compter(GDataTable&& table) {
  size_t n = 0;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++n;
  return n;
}

class DocumentSaveTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterPartyEffects();
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    EditorFixture::TearDown();
  }
  CFactureDoc* Nouvelle(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    return modele->OpenDocumentFile(nullptr);
  }
  // The party typed in the header's code field.
  static void Tiers(CFactureDoc& doc, const char* code) {
    RecordPutText(R(doc.GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, code);
    doc.OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
  }
  // A new document of customer C1 with a text line, modified.
  CFactureDoc* Saisie(uint8_t type) {
    CFactureDoc* doc = Nouvelle(type);
    if (!doc) return nullptr;
    Tiers(*doc, "C1");
    AjouterLigneTexte(*doc, "Prestation");
    doc->SetModifiedFlag(true);
    return doc;
  }
  bool Montre(unsigned id) {
    for (const ERecordedMessage& m : Messages())
      if (m.content == Texte(id)) return true;
    return false;
  }
  // The company numbers documents of both sides when they are created.
  void NumerotationCreation(bool on) {
    uint8_t* s = dossier.SocieteRecord();
    s[dict::Societe::LivraisonBonsEtCommandes.offset] = on;
    s[dict::Societe::FacturesEtReceptionBons.offset] = on;
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
  }
  static int Onglet(CFactureDoc* doc) {
    return static_cast<CFactureMDIChildWnd*>(doc->GetFrame())->GetTabbedView()->GetTabControl()->currentIndex();
  }
};

TEST_F(DocumentSaveTest, SaveQuestionOfANewAndOfAStoredDocument) {
  CFactureDoc* doc = Saisie(TypePiece::kCommandeClient);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->IsValidable());
  // Cancel keeps the document modified; No drops the edits.
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(doc->SaveModified());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(5684));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->IsFermeture());
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_EQ(Compter(CPiece()), 0u);

  // Yes saves it; the stored document asks with its title.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  EXPECT_TRUE(doc->IsStored());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Compter(CPiece()), 1u);
  doc->SetModifiedFlag(true);
  const Chaine titre = doc->GetTitle();
  ASSERT_EQ(titre.Right(2), Chaine(" *"));
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(doc->SaveModified());
  Chaine question;
  question.FormatId(4649, titre.Left(titre.GetLength() - 2));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, question + " ?");
  // Not modified: nothing asked.
  doc->SetModifiedFlag(false);
  dossier.Messages().Clear();
  EXPECT_TRUE(doc->Valider(false));
  EXPECT_TRUE(Messages().empty());
}

// A new quote is valid for the company's number of days from its date.
TEST_F(DocumentSaveTest, ANewQuoteIsValidForTheCompanysDaysFromItsDate) {
  dossier.SocieteRecord()[dict::Societe::ValiditeDevisJours.offset] = 30;
  CFactureDoc* devis = Saisie(TypePiece::kDevis);
  ASSERT_NE(devis, nullptr);
  const uint8_t* c = R(devis->GetCopie());
  ASSERT_TRUE(RecordGet<EDate>(c, CPiece::kDatePiece).IsValid());
  EXPECT_EQ(RecordGet<EDate>(c, dict::Piece::DateFollow.offset), RecordGet<EDate>(c, CPiece::kDatePiece) + 30);
}

// A quote whose date was changed asks whether its validity follows: Yes
// moves it, No keeps it; a save after no date change asks nothing.
TEST_F(DocumentSaveTest, AQuoteWhoseDateMovedAsksAboutItsValidity) {
  dossier.SocieteRecord()[dict::Societe::ValiditeDevisJours.offset] = 30;
  for (const int reponse : {EAppServices::kIdYes, EAppServices::kIdNo}) {
    SCOPED_TRACE(reponse);
    CFactureDoc* doc = Saisie(TypePiece::kDevis);
    ASSERT_NE(doc, nullptr);
    uint8_t* c = R(doc->GetCopie());
    RecordPut<EDate>(c, dict::Piece::DateFollow.offset, EDate(2024, 1, 31));
    RecordPut<EDate>(c, CPiece::kDatePiece, EDate(2024, 2, 10));
    doc->OnEnteteModified(CFactureDoc::IDC_DATE);
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(reponse);
    ASSERT_TRUE(doc->Valider(false));
    ASSERT_GE(Messages().size(), 2u);
    Chaine question;
    question.FormatId(7005, EDate(2024, 3, 11).DateToString(EDate::formatFull));
    EXPECT_EQ(Messages()[1].content, question);
    CPiece pieces;
    ASSERT_GE(pieces.GetPiece(TypePiece::kDevis, doc->GetIdentite().prefixe, doc->GetIdentite().numero), 0);
    EXPECT_EQ(RecordGet<EDate>(R(pieces), dict::Piece::DateFollow.offset),
              reponse == EAppServices::kIdYes ? EDate(2024, 3, 11) : EDate(2024, 1, 31));
    // Saved again without a date change: no question.
    doc->SetModifiedFlag(true);
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(doc->Valider(false));
    EXPECT_EQ(Messages().size(), 1u);
    modele->CloseAllDocuments(false);
  }
}

TEST_F(DocumentSaveTest, ChecksThatRefuseTheSaveLeaveNothingWritten) {
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fournisseurs) + CFourn::kCode), "F1");
  ASSERT_GE(fournisseurs.Insert(), 0);
  const auto echeanceAvantLaPiece = [](CFactureDoc& doc) {
    CPiece& copie = doc.GetCopie();
    RecordPut<EDate>(R(copie), CPiece::kDatePiece, EDate(2024, 1, 10));
    ASSERT_TRUE(doc.NouvellesEcheances(1, 0, "CHQ"));
    copie.SetKeyRangeEcheances();
    CGEcheance& e = *copie.GetEcheances();
    ASSERT_GE(e.GetFirst(CGEcheance::kCleDocument), 0);
    RecordPut<EDate>(R(e), CGEcheance::kDateEcheance, EDate(2024, 1, 9));
    ASSERT_GE(e.Update(e.GetCurrent()), 0);
  };
  struct Cas {
    const char* name;
    uint8_t type;
    std::function<void(CFactureDoc&)> preparer;
    unsigned message;
    int onglet;  // selected after the refusal; -1 any
  };
  const Cas cas[] = {
      {"unknown party", TypePiece::kCommandeClient,
       [](CFactureDoc& doc) { RecordPutText(R(doc.GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "ZZ"); },
       6255, 0},
      {"due date before the document", TypePiece::kFacture, echeanceAvantLaPiece, 5845, -1},
      {"due date before a supplier invoice", TypePiece::kFactureFournisseur,
       [&](CFactureDoc& doc) {
         Tiers(doc, "F1");
         echeanceAvantLaPiece(doc);
       },
       5845, -1},
      {"due dates that stay off the amount", TypePiece::kFacture,
       [](CFactureDoc& doc) {
         // A payment that the due dates stand for and that the header no
         // longer counts: the regenerated due dates still miss the amount.
         AjouterPaiement(doc, 10);
         ASSERT_TRUE(doc.NouvellesEcheances(1, 30, "CHQ"));
         RecordPut<double>(R(doc.GetCopie()), CPiece::kTotalRegle, 0);
       },
       5683, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.name);
    CFactureDoc* doc = Saisie(c.type);
    ASSERT_NE(doc, nullptr);
    c.preparer(*doc);
    doc->SelectOnglet(1);
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(Montre(c.message));
    if (c.onglet >= 0) {
      EXPECT_EQ(Onglet(doc), c.onglet);
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsStored());
    EXPECT_EQ(Compter(CPiece()), 0u);
    modele->CloseAllDocuments(false);
  }
}

TEST_F(DocumentSaveTest, DocumentBeforeTheLastInventorySavesAfterTheWarnings) {
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("1", EDate(2024, 3, 1), CDepot::MakeIdInventaire("INV", 1), true, false));
  const struct {
    uint8_t type;
    std::vector<unsigned> avertissements;
  } cas[] = {
      {TypePiece::kFacture, {5764, 6099}},
      {TypePiece::kBonLivraison, {5764, 6101}},
      {TypePiece::kCommandeClient, {5764}},
  };
  size_t enregistrees = 0;
  for (const auto& t : cas) {
    SCOPED_TRACE(static_cast<int>(t.type));
    CFactureDoc* doc = Saisie(t.type);
    ASSERT_NE(doc, nullptr);
    RecordPut<EDate>(R(doc->GetCopie()), CPiece::kDatePiece, EDate(2024, 2, 1));
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "1");
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(doc->Valider(false));
    EXPECT_EQ(Compter(CPiece()), ++enregistrees);
    std::vector<Chaine> montres;
    for (size_t i = 1; i < Messages().size(); ++i) montres.push_back(Messages()[i].content);
    ASSERT_EQ(montres.size(), t.avertissements.size());
    for (size_t i = 0; i < montres.size(); ++i)
      EXPECT_EQ(montres[i].Left(20), Texte(t.avertissements[i]).Left(20));
  }
}

TEST_F(DocumentSaveTest, ARecordWindowOfThePartyBeingModifiedHoldsTheSave) {
  struct Fiche : CFichiersView {
    Fiche() : CFichiersView(4101) {}
  };
  QMdiArea zone;
  CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, &zone,
                              [](uint32_t id) -> std::unique_ptr<GDataTable> {
                                if (id == CClient::kTableId) return std::make_unique<CClient>();
                                return std::make_unique<GDataTable>(static_cast<int>(id));
                              },
                              CViewFactory());
  CPieceEditorApp::Get().m_fiches = &fiches;
  CFichiersDoc* fiche = fiches.OpenFiche(CClient::kTableId, [] { return new Fiche; }, positionClient);
  ASSERT_NE(fiche, nullptr);
  ASSERT_FALSE(fiche->GetViews().empty());
  fiche->GetViews().back()->SetModified(true);

  CFactureDoc* doc = Saisie(TypePiece::kCommandeClient);
  ASSERT_NE(doc, nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->SaveModified());
  Chaine enCours;
  enCours.FormatId(4646, Chaine("C1"), Chaine("C1"));
  EXPECT_EQ(Messages().back().content, enCours);
  EXPECT_EQ(Compter(CPiece()), 0u);
  // Saved, the record window no longer holds it.
  fiche->GetViews().back()->SetModified(false);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_EQ(Compter(CPiece()), 1u);
  modele->CloseAllDocuments(false);
  fiches.CloseAllDocuments(false);
  CPieceEditorApp::Get().m_fiches = nullptr;
}

TEST_F(DocumentSaveTest, BlockedCustomerLeavesTheDocumentNotValidable) {
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "BLOQ"), 0);
  R(clients)[CClient::kCompteBloque] = 1;
  ASSERT_GE(clients.Update(clients.GetCurrent()), 0);

  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  Tiers(*doc, "BLOQ");
  Chaine bloque;
  bloque.FormatId(5844, Chaine("BLOQ"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, bloque);
  EXPECT_FALSE(doc->IsValidable());
  EXPECT_TRUE(doc->IsTiersManquant());
  // The header warns of the refused customer.
  QCoreApplication::processEvents();
  auto* entete = doc->FindView<CEnteteTabView>();
  ASSERT_NE(entete, nullptr);
  auto* icone = entete->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CEnteteTabView::IDC_ICONE));
  ASSERT_NE(icone, nullptr);
  EXPECT_TRUE(icone->isVisibleTo(entete));
  EXPECT_FALSE(icone->pixmap().isNull());
  // Nothing typed: closing asks nothing and drops it.
  dossier.Messages().Clear();
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(Messages().empty());

  // With a line typed, the document is not dropped unasked, and Yes
  // cannot save it under that party.
  AjouterLigneTexte(*doc, "Prestation");
  doc->SetModifiedFlag(true);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->SaveModified());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].content, Texte(5684));
  EXPECT_EQ(Messages()[1].content, Texte(6255));
  EXPECT_EQ(Compter(CPiece()), 0u);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(doc->SaveModified());
  // A valid customer makes it validable again.
  Tiers(*doc, "C1");
  EXPECT_TRUE(doc->IsValidable());
}

TEST_F(DocumentSaveTest, ProposedNumberInUseAsksForTheNextOne) {
  NumerotationCreation(true);
  CFactureDoc* premier = Saisie(TypePiece::kDevis);
  ASSERT_NE(premier, nullptr);
  CFactureDoc* second = Saisie(TypePiece::kDevis);
  ASSERT_NE(second, nullptr);
  // Both were offered the same next number.
  ASSERT_EQ(premier->GetNumeroDemande(), second->GetNumeroDemande());
  const PieceIdentite numero = premier->GetNumeroDemande();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(premier->Valider(false));
  EXPECT_EQ(premier->GetIdentite(), numero);

  // No keeps the second one unsaved; Yes gives it the next number.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(second->Valider(false));
  ASSERT_EQ(Messages().size(), 2u);
  Chaine existe;
  existe.FormatId(5571, premier->GetCaption());
  EXPECT_EQ(Messages()[1].content, existe);
  EXPECT_EQ(Compter(CPiece()), 1u);
  EXPECT_FALSE(second->IsStored());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(second->Valider(false));
  EXPECT_EQ(second->GetIdentite().numero, numero.numero + 1);
  EXPECT_EQ(Compter(CPiece()), 2u);
}

TEST_F(DocumentSaveTest, ValidateAndNewStartsTheNextDocumentInTheSameWindow) {
  CFactureDoc* doc = Saisie(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  QWidget* fenetre = doc->GetFrame();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(true));
  EXPECT_EQ(Compter(CPiece()), 1u);
  EXPECT_EQ(doc->GetFrame(), fenetre);
  EXPECT_FALSE(doc->IsStored());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->IsValidable());
  EXPECT_EQ(doc->GetCaption(), doc->GetCopie().GetTitrePiece(true));
  EXPECT_EQ(R(doc->GetCopie())[CPiece::kTypePiece], TypePiece::kFacture);
  // The saved invoice is no longer held: another window may open it.
  CPiece pieces;
  ASSERT_GE(pieces.GetFirst(0), 0);
  CLock verrous;
  EXPECT_LT(verrous.FindLock(R(pieces)), 0);
  // The next one saves under the next number.
  Tiers(*doc, "C1");
  AjouterLigneTexte(*doc, "Suite");
  doc->SetModifiedFlag(true);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  EXPECT_EQ(Compter(CPiece()), 2u);
  EXPECT_EQ(doc->GetIdentite().numero, RecordGet<int32_t>(R(pieces), CPiece::kNumeroPiece) + 1);

  // A print model that prints at each validation prints the saved one.
  SPrintBase modele;
  DocumentModelName(TypePiece::kFacture, false, modele, nullptr, false);
  ReportKey(modele.GetModelFamily())["Print Fact"].Set(1u);
  bool imprime = false;
  OnNextModal([&](QWidget* modal) {
    imprime = true;
    static_cast<QDialog*>(modal)->reject();
  });
  AjouterLigneTexte(*doc, "Encore");
  doc->SetModifiedFlag(true);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(true));
  EXPECT_TRUE(imprime);
  // The stored invoice took its new line.
  EXPECT_EQ(Compter(CPiece()), 2u);
  EXPECT_EQ(Compter(CLigne()), 3u);
  EXPECT_FALSE(doc->IsStored());
}

TEST_F(DocumentSaveTest, DownPaymentsOfTheWindowsSaveAreOfferedAnInvoice) {
  CFactureDoc* doc = Saisie(TypePiece::kCommandeClient);
  ASSERT_NE(doc, nullptr);
  AjouterPaiement(*doc, 30);
  {
    CPiece& copie = doc->GetCopie();
    const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
    copie.SetKeyRangePaiements();
    CPaiement& paiements = *copie.GetPaiements();
    ASSERT_GE(paiements.GetFirst(CPaiement::kCleDocument), 0);
    R(paiements)[CPaiement::kAvecFactureAcompte] = 1;
    ASSERT_GE(paiements.Update(paiements.GetCurrent()), 0);
    std::memcpy(R(copie), entete.data(), entete.size());
  }
  QStringList lignes;
  OnNextModal([&](QWidget* modal) {
    auto* liste = modal->findChild<QListWidget*>(QStringLiteral("ctl26415"));
    for (int i = 0; liste && i < liste->count(); ++i) lignes << liste->item(i)->text();
    static_cast<QDialog*>(modal)->reject();
  });
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  ASSERT_EQ(lignes.size(), 1);
  EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("CHQ ")));
  // Cancelled: stored without an invoice and without its down-payment data.
  CPaiement paiements;
  ASSERT_GE(paiements.GetFirst(0), 0);
  EXPECT_EQ(R(paiements)[CPaiement::kAvecFactureAcompte], 0);
  EXPECT_EQ(Compter(CPiece()), 1u);
}

// A stored invoice saved again from its window moves its stock and its
// customer's figures once: what the stored document moved is taken back
// first. When it cannot be, the save is refused and nothing moves.
TEST_F(DocumentSaveTest, AStoredInvoiceSavedAgainMovesItsStockAndItsCustomerOnce) {
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles) + CArticle::kCodeArt), "A");
  RecordPut(R(articles), CArticle::kQteEntrees, 12.0);
  ASSERT_GE(articles.Insert(), 0);
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  Tiers(*doc, "C1");
  AjouterLigneArticle(*doc, "A", 3, 10);
  AjouterPaiement(*doc, 10);
  struct Chiffres {
    double sorties, ventes, regle;
    bool operator==(const Chiffres&) const = default;
  };
  const auto chiffres = [] {
    CArticle a;
    char code[CArticle::kCodeArtSize] = "A";
    CClient c;
    char client[CClient::kCodeSize] = "C1";
    if (a.GetEqual(0, code, sizeof code) < 0 || c.GetEqual(0, client, sizeof client) < 0) return Chiffres{-1, -1, -1};
    return Chiffres{RecordGet<double>(R(a), CArticle::kQteSorties), RecordGet<double>(R(c), CClient::kCAVentes),
                    RecordGet<double>(R(c), CClient::kSolde)};
  };
  doc->SetModifiedFlag(true);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  const Chiffres premiere = chiffres();
  EXPECT_EQ(premiere.sorties, 3);
  EXPECT_GT(premiere.ventes, 0);
  EXPECT_EQ(premiere.regle, 10);
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois);
    doc->SetModifiedFlag(true);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(doc->Valider(false));
    EXPECT_EQ(chiffres(), premiere);
  }

  // The customer's figures refuse to give the invoice up.
  const auto reel = PartyEffects::GetMajCumulsClient();
  PartyEffects::SetMajCumulsClient(
      [&](uint8_t* piece, bool ajout, double regle, bool majSolde) { return ajout && reel(piece, ajout, regle, majSolde); });
  doc->SetModifiedFlag(true);
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->Valider(false));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->GetPiece().IsInTransaction());
  EXPECT_EQ(chiffres(), premiere);
  EXPECT_EQ(Compter(CPiece()), 1u);
}

// A new invoice dated before the last stored one is refused by the
// company's chronology, with nothing written; a stored invoice saved again
// at such a date is not asked about.
TEST_F(DocumentSaveTest, TheChronologyOfInvoicesIsCheckedForANewDocumentOnly) {
  const auto valider = [&](CFactureDoc* doc, const EDate& date) {
    RecordPut<EDate>(R(doc->GetCopie()), CPiece::kDatePiece, date);
    doc->SetModifiedFlag(true);
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    return doc->Valider(false);
  };
  CFactureDoc* premiere = Saisie(TypePiece::kFacture);
  ASSERT_NE(premiere, nullptr);
  ASSERT_TRUE(valider(premiere, EDate(2024, 3, 10)));
  CFactureDoc* seconde = Saisie(TypePiece::kFacture);
  ASSERT_NE(seconde, nullptr);
  ASSERT_TRUE(valider(seconde, EDate(2024, 3, 20)));

  CFactureDoc* nouvelle = Saisie(TypePiece::kFacture);
  ASSERT_NE(nouvelle, nullptr);
  EXPECT_FALSE(valider(nouvelle, EDate(2024, 3, 15)));
  ASSERT_EQ(Messages().size(), 2u);  // the save question, then the refusal
  EXPECT_EQ(Messages()[1].icon, EAppServices::kTaskIconError);
  EXPECT_FALSE(nouvelle->IsStored());
  EXPECT_TRUE(nouvelle->IsModified());
  EXPECT_FALSE(nouvelle->GetPiece().IsInTransaction());
  EXPECT_EQ(Compter(CPiece()), 2u);

  EXPECT_TRUE(valider(premiere, EDate(2024, 3, 12)));
  EXPECT_EQ(Messages().size(), 1u);  // the save question alone
  EXPECT_EQ(Compter(CPiece()), 2u);
}

// A receipt note whose line brings another purchase price than its
// article's offers the update of the article once saved; one that
// changes nothing does not.
TEST_F(DocumentSaveTest, AReceiptNoteThatChangesAPurchasePriceOffersItsUpdateOnceSaved) {
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fournisseurs) + CFourn::kCode), "F1");
  ASSERT_GE(fournisseurs.Insert(), 0);
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles) + CArticle::kCodeArt), "A");
  RecordPut(R(articles), CArticle::kPxAchat, 10.0);
  ASSERT_GE(articles.Insert(), 0);
  for (const double prix : {12.0, 10.0}) {
    SCOPED_TRACE(prix);
    CFactureDoc* doc = Nouvelle(TypePiece::kBonReception);
    ASSERT_NE(doc, nullptr);
    Tiers(*doc, "F1");
    AjouterLigneArticle(*doc, "A", 0, prix);
    doc->SetModifiedFlag(true);
    QString offert;
    OnNextModal([&](QWidget* modal) {
      offert = modal->objectName();
      static_cast<QDialog*>(modal)->reject();
    });
    ASSERT_TRUE(doc->Valider(false));
    if (prix == 10.0) {
      EXPECT_TRUE(offert.isEmpty());
      // The waiting step takes a dialog of the test's own instead.
      QDialog vide;
      vide.setObjectName(QStringLiteral("vide"));
      vide.setModal(true);
      vide.show();
      for (int k = 0; k < 100 && offert.isEmpty(); ++k) QTest::qWait(10);
      EXPECT_EQ(offert, QStringLiteral("vide"));
    } else {
      EXPECT_EQ(offert, QStringLiteral("dlg4067"));
    }
    modele->CloseAllDocuments(false);
  }
}

TEST_F(DocumentSaveTest, ASecondSaveAskedWhileOneRunsIsRefused) {
  CFactureDoc* doc = Saisie(TypePiece::kCommandeClient);
  ASSERT_NE(doc, nullptr);
  int interieur = -1;
  // Pumped by the first save before it asks anything.
  QMetaObject::invokeMethod(qApp, [&] { interieur = doc->Valider(false) ? 1 : 0; }, Qt::QueuedConnection);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(doc->Valider(false));
  EXPECT_EQ(interieur, 0);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Compter(CPiece()), 1u);
  EXPECT_EQ(Compter(CLigne()), 1u);
}

TEST_F(DocumentSaveTest, ALockHeldElsewhereRefusesTheSaveBeforeAnythingIsWritten) {
  CFactureDoc* doc = Saisie(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  AjouterPaiement(*doc, 20);
  doc->MajTotalReglements();
  // The number the invoice is to get, held by another station.
  uint8_t cle[CPiece::kTailleRecord] = {TypePiece::kFacture};
  ASSERT_TRUE(dossier.Societe().GetNumeroPiece(nullptr, TypePiece::kFacture, cle + CPiece::kPrefixePiece, false, false));
  const PieceIdentite attendu = PieceIdentite::DepuisCle(cle);
  auto ailleurs = std::make_unique<OtherStation>(dossier.Folder(), [&] { return CLock().AddLock(cle) >= 0; });
  ASSERT_TRUE(ailleurs->IsReady());

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->Valider(false));
  Chaine verrouillee;
  {
    CPiece titre;
    std::memcpy(titre.GetBuffer(), cle, CPiece::kTailleRecord);
    verrouillee.FormatId(6804, titre.GetTitrePiece(false));
  }
  EXPECT_EQ(Messages().back().content, verrouillee);
  EXPECT_EQ(Compter(CPiece()), 0u);
  EXPECT_EQ(Compter(CLigne()), 0u);
  EXPECT_EQ(Compter(CPaiement()), 0u);
  EXPECT_EQ(Compter(CGEcheance()), 0u);
  EXPECT_FALSE(doc->IsStored());
  EXPECT_TRUE(doc->IsModified());
  // The counter did not move and the working copy is whole.
  uint8_t encore[CPiece::kTailleRecord] = {TypePiece::kFacture};
  ASSERT_TRUE(dossier.Societe().GetNumeroPiece(nullptr, TypePiece::kFacture, encore + CPiece::kPrefixePiece, false, false));
  EXPECT_EQ(PieceIdentite::DepuisCle(encore), attendu);

  ailleurs.reset();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc->Valider(false));
  EXPECT_EQ(doc->GetIdentite(), attendu);
  EXPECT_EQ(Compter(CPiece()), 1u);
  EXPECT_EQ(Compter(CLigne()), 1u);
  EXPECT_EQ(Compter(CPaiement()), 1u);
  CLock verrous;
  EXPECT_GE(verrous.FindLock(cle), 0);
}

// Saves new invoices through the document window, answering 's' after each,
// until killed; 'f' and stops on a refused save.
[[noreturn]] void Sauver(const std::string& folder, PartiesDossier& parent, Pipe& versParent) {
  TralonDossier station(folder, false);
  CSociete societe;
  const bool pret = station.IsOpen() && societe.InitSociete() >= 0;
  parent.App().SetSociete(&societe);
  CDepot().ChargerCache();
  versParent.Send(pret ? 'r' : 'f');
  if (!pret) _exit(1);
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
  for (;;) {
    CFactureDoc doc;
    doc.OnNewDocument();
    RecordPutText(R(doc.GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    AjouterLigneTexte(doc, "Prestation");
    AjouterLigneTexte(doc, "Livraison");
    AjouterPaiement(doc, 25);
    doc.SetValidable(true, 0);
    doc.SetModifiedFlag(true);
    if (!doc.EnregistrerPiece()) {
      versParent.Send('f');
      _exit(1);
    }
    versParent.Send('s');
  }
}

TEST_F(DocumentSaveTest, KilledSavesLeaveEachDocumentWholeOrAbsentAndNumbersUsedOnce) {
  std::mt19937 hasard(20261219);
  std::uniform_int_distribution<int> attente(0, 2), delai(0, 30000);
  int sauvees = 0;
  constexpr int kTues = 42;
  for (int tue = 0; tue < kTues; ++tue) {
    SCOPED_TRACE("kill " + std::to_string(tue));
    Pipe versParent;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Sauver(dossier.Folder(), dossier, versParent);
    ChildGuard enfant(pid);
    ASSERT_EQ(versParent.Receive(), 'r');
    for (int i = attente(hasard); i > 0; --i) ASSERT_EQ(versParent.Receive(), 's');
    const timespec pause{0, delai(hasard) * 1000L};
    nanosleep(&pause, nullptr);
    enfant.Kill();

    std::set<int32_t> numeros;
    CPiece pieces;
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
      const std::vector<uint8_t> e(R(pieces), R(pieces) + CPiece::kTailleRecord);
      const int32_t numero = RecordGet<int32_t>(e.data(), CPiece::kNumeroPiece);
      EXPECT_TRUE(numeros.insert(numero).second) << "number " << numero << " used twice";
      CPiece piece;
      ASSERT_GE(piece.GetPiece(TypePiece::kFacture, reinterpret_cast<const char*>(e.data() + CPiece::kPrefixePiece),
                               numero),
                0);
      piece.SetKeyRangeLignes();
      int lignes = 0;
      for (long l = piece.GetLignes()->GetFirst(0); l >= 0; l = piece.GetLignes()->GetNext()) ++lignes;
      EXPECT_EQ(lignes, 2);
      EXPECT_DOUBLE_EQ(RecordGet<double>(e.data(), CPiece::kTotalRegle), 25);
    }
    // Nothing of an absent document, numbers without a gap.
    EXPECT_EQ(Compter(CLigne()), 2 * numeros.size());
    EXPECT_EQ(Compter(CPaiement()), numeros.size());
    if (!numeros.empty()) {
      EXPECT_EQ(*numeros.begin(), 1);
      EXPECT_EQ(*numeros.rbegin(), static_cast<int32_t>(numeros.size()));
    }
    EXPECT_GE(static_cast<int>(numeros.size()), sauvees);
    sauvees = static_cast<int>(numeros.size());
    if (HasFailure()) return;
  }
  printf("%d invoices saved across %d kills\n", sauvees, kTues);
  EXPECT_GT(sauvees, 0);
}

class ServerRestartTest : protected OwnServer, public DocumentSaveTest {
 protected:
  void SetUp() override {
    if (!cluster) GTEST_SKIP() << "the server run only: starts a cluster of its own";
    if (!dossiers) GTEST_SKIP() << cluster->Missing();
    DocumentSaveTest::SetUp();
  }
  size_t PertesDites() {
    size_t n = 0;
    for (const ERecordedMessage& m : Messages()) n += m.instruction == Texte(kConnexionPerdue);
    return n;
  }
  static constexpr unsigned kConnexionPerdue = 65290;
};

TEST_F(ServerRestartTest, AStationWhoseServerRestartsTellsItOnceKeepsTheDocumentAndSavesItOnceBack) {
  CFactureDoc* premiere = Saisie(TypePiece::kFacture);
  ASSERT_NE(premiere, nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(premiere->Valider(false));
  const PieceIdentite acquise = premiere->GetIdentite();

  // A second invoice typed when the server goes, as a power cut would
  // take it.
  CFactureDoc* doc = Saisie(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  AjouterLigneTexte(*doc, "Livraison");
  ASSERT_TRUE(cluster->Stop());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->Valider(false));
  // Said once, before the save's own message, with libpq's words.
  ASSERT_EQ(PertesDites(), 1u);
  const auto dite = std::find_if(Messages().begin(), Messages().end(),
                                 [](const ERecordedMessage& m) { return m.instruction == Texte(kConnexionPerdue); });
  EXPECT_NE(std::string(dite->content.GetString()).find("server"), std::string::npos) << dite->content.GetString();
  EXPECT_NE(dite + 1, Messages().end());
  // The window keeps its document, unsaved; a second try while the server
  // is away is refused, not told again.
  EXPECT_FALSE(doc->IsStored());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_NE(doc->GetFrame(), nullptr);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(doc->Valider(false));
  EXPECT_EQ(PertesDites(), 1u);

  // Back: the station connects again by itself (at most one try a second)
  // and the same window saves its invoice, once.
  ASSERT_TRUE(cluster->Start());
  bool sauvee = false;
  for (const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !sauvee && std::chrono::steady_clock::now() < fin;) {
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    sauvee = doc->Valider(false);
    if (!sauvee) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(sauvee) << (Messages().empty() ? "" : Messages().back().content.GetString());
  EXPECT_TRUE(doc->IsStored());
  EXPECT_EQ(PertesDites(), 1u);
  // Nothing acknowledged lost, nothing written twice or by halves.
  EXPECT_NE(doc->GetIdentite(), acquise);
  EXPECT_EQ(Compter(CPiece()), 2u);
  EXPECT_EQ(Compter(CLigne()), 3u);
  CPiece pieces;
  EXPECT_GE(pieces.GetPiece(acquise.type, acquise.prefixe, acquise.numero), 0);
}

}  // namespace

}  // namespace document_save_test
