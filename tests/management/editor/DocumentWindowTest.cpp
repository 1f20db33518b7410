// The document window: opening a stored document under its lock, one
// window per document, read-only without the modify right, the title, the
// tabs of each type and the keys that move through them.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "business/catalogue/CDepot.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "ui/views/ETabFormView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    root = "/tmp/editor-settings-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
    CPieceEditorApp::Get().Reset();
    EWistral::ResetCurrentUser();
  }
  void TearDown() override {
    modele.reset();
    EWistral::ResetCurrentUser();
    CPieceEditorApp::Get().Reset();
    settings.reset();
    std::filesystem::remove_all(root);
  }
  long Ecrire(uint8_t type, const char* prefixe, int32_t numero) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    RecordPutText(DocumentsDossier::Record(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    return pieces.Insert();
  }
  static bool Verrouillee(const PieceIdentite& id) {
    uint8_t cle[PieceIdentite::kTaille + 64] = {};
    id.VersCle(cle);
    CLock locks;
    return locks.FindLock(cle) >= 0;
  }
  static CFactureMDIChildWnd* Frame(CFactureDoc* doc) { return static_cast<CFactureMDIChildWnd*>(doc->GetFrame()); }
  static QStringList Onglets(CFactureDoc* doc) {
    QStringList list;
    QTabWidget* tabs = Frame(doc)->GetTabbedView()->GetTabControl();
    for (int i = 0; i < tabs->count(); ++i) list << tabs->tabText(i);
    return list;
  }
  static int OngletCourant(CFactureDoc* doc) {
    return Frame(doc)->GetTabbedView()->GetTabControl()->currentIndex();
  }
  static QStringList Textes(std::initializer_list<const char*> textes) {
    QStringList list;
    for (const char* t : textes) list << ToQString(Chaine(t));
    return list;
  }

  DocumentsDossier dossier;
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  std::unique_ptr<CPieceMultiDocTemplate> modele = std::make_unique<CPieceMultiDocTemplate>();
};

TEST_F(DocumentWindowTest, OpeningTakesTheLockAndASecondOpenActivatesTheFirstWindow) {
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 1), 0);
  const PieceIdentite id(TypePiece::kFacture, "FC", 1);
  CFactureDoc* doc = modele->OpenPiece(id);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(Verrouillee(id));
  EXPECT_TRUE(doc->IsStored());
  EXPECT_TRUE(doc->IsPieceOuverte(id));
  EXPECT_FALSE(doc->IsModified());
  // A stored invoice opens on its lines.
  EXPECT_EQ(OngletCourant(doc), 1);
  EXPECT_EQ(CPieceEditorApp::Get().GetTypeVente(), TypePiece::kFacture);

  EXPECT_EQ(modele->OpenPiece(id), nullptr);
  EXPECT_EQ(modele->GetDocumentCount(), 1);
  EXPECT_TRUE(dossier.Messages().Messages().empty());  // activated, not refused

  // Closing releases the lock and the window.
  Frame(doc)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
  EXPECT_FALSE(Verrouillee(id));
}

TEST_F(DocumentWindowTest, SecondOpenBringsTheDocumentsWindowToTheFront) {
  QMdiArea area;
  area.show();
  CPieceEditorApp::Get().m_area = &area;
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 1), 0);
  ASSERT_GE(Ecrire(TypePiece::kDevis, "DE", 1), 0);
  const PieceIdentite facture(TypePiece::kFacture, "FC", 1);
  CFactureDoc* premier = modele->OpenPiece(facture);
  ASSERT_NE(premier, nullptr);
  CFactureDoc* second = modele->OpenPiece(PieceIdentite(TypePiece::kDevis, "DE", 1));
  ASSERT_NE(second, nullptr);
  area.setActiveSubWindow(Frame(second));
  ASSERT_EQ(area.activeSubWindow(), Frame(second));

  EXPECT_EQ(modele->OpenPiece(facture), nullptr);
  EXPECT_EQ(area.activeSubWindow(), Frame(premier));
  EXPECT_EQ(area.subWindowList().size(), 2);
  EXPECT_TRUE(Verrouillee(facture));  // still held by the first window
  modele->CloseAllDocuments(false);
  EXPECT_FALSE(Verrouillee(facture));
  CPieceEditorApp::Get().m_area = nullptr;
}

TEST_F(DocumentWindowTest, StockDocumentWithLinesBeforeTheInventoryWarnsAndStillOpens) {
  const EDate inventaire(2017, 3, 1);
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("1", inventaire, CDepot::MakeIdInventaire("INV", 1), true, false));
  const Chaine facture = "Attention : cette facture contient des lignes dat\xE9"
                         "es d'avant le dernier inventaire de leur d\xE9p\xF4t.";
  const Chaine fournisseur = "Attention : cette facture fournisseur contient des lignes dat\xE9"
                             "es d'avant le dernier inventaire de leur d\xE9p\xF4t.";
  const Chaine autre = "Attention : cette pi\xE8"
                       "ce contient des lignes dat\xE9"
                       "es d'avant le dernier inventaire de leur d\xE9p\xF4t.";
  const struct {
    const char* name;
    uint8_t type;
    EDate date;
    uint8_t kind;  // of its line
    bool valide;
    Chaine warning;  // empty: none
  } cases[] = {
      {"invoice", TypePiece::kFacture, EDate(2017, 2, 1), CLigne::kLigneArticle, false, facture},
      {"supplier invoice", TypePiece::kFactureFournisseur, EDate(2017, 2, 1), CLigne::kLigneArticle, false,
       fournisseur},
      {"delivery note", TypePiece::kBonLivraison, EDate(2017, 2, 1), CLigne::kLigneArticle, false, autre},
      {"receipt note", TypePiece::kBonReception, EDate(2017, 2, 1), CLigne::kLigneArticle, false, autre},
      {"customer order", TypePiece::kCommandeClient, EDate(2017, 2, 1), CLigne::kLigneArticle, false, {}},
      {"supplier order", TypePiece::kCommandeFournisseur, EDate(2017, 2, 1), CLigne::kLigneArticle, false, {}},
      {"validated invoice", TypePiece::kFacture, EDate(2017, 2, 1), CLigne::kLigneArticle, true, {}},
      {"text line only", TypePiece::kFacture, EDate(2017, 2, 1), CLigne::kLigneTexte, false, {}},
      {"on the inventory day", TypePiece::kFacture, inventaire, CLigne::kLigneArticle, false, {}},
  };
  int32_t numero = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dossier.Messages().Clear();
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, c.type, "INV", ++numero);
    uint8_t* r = DocumentsDossier::Record(pieces);
    RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(r, CPiece::kDatePiece, c.date);
    r[CPiece::kValide] = c.valide;
    ASSERT_GE(pieces.Insert(), 0);
    CLigne lignes;
    lignes.InitBuffer();
    DocumentsDossier::Record(lignes)[CLigne::kTypeLigne] = c.kind;
    std::memcpy(lignes.GetBuffer(), pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<EDate>(DocumentsDossier::Record(lignes), CLigne::kDatePiece, c.date);
    ASSERT_GE(lignes.Insert(), 0);

    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(c.type, "INV", numero));
    ASSERT_NE(doc, nullptr);  // the warning never stops the open
    const auto& shown = dossier.Messages().Messages();
    if (c.warning.IsEmpty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown.back().content, c.warning);
    }
    modele->CloseAllDocuments(false);
  }
}

TEST_F(DocumentWindowTest, MissingOrLockedDocumentOpensNoWindowAndLeavesNoLock) {
  EXPECT_EQ(modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", 9)), nullptr);
  EXPECT_EQ(modele->GetDocumentCount(), 0);

  const long pos = Ecrire(TypePiece::kCommandeClient, "CC", 4);
  ASSERT_GE(pos, 0);
  const PieceIdentite id(TypePiece::kCommandeClient, "CC", 4);
  CPiece ailleurs;  // another window holds it
  ASSERT_FALSE(ailleurs.IsPieceVerrouillee(nullptr, pos, false, false));
  EXPECT_EQ(modele->OpenPiece(id), nullptr);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(Verrouillee(id));  // still the other holder's
  ailleurs.Unlock();
  EXPECT_FALSE(Verrouillee(id));
  CFactureDoc* doc = modele->OpenPiece(id);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(Verrouillee(id));
}

TEST_F(DocumentWindowTest, WithoutTheModifyRightTheDocumentNeverBecomesModified) {
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 2), 0);
  const PieceIdentite id(TypePiece::kFacture, "FC", 2);
  EWistral::SetCurrentUser("LECT", {169});
  CFactureDoc* doc = modele->OpenPiece(id);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->HasDroitModif());
  const Chaine titre = doc->GetTitle();
  doc->SetModifiedFlag(true);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetTitle(), titre);
  EXPECT_TRUE(doc->SaveModified());  // nothing to ask
  Frame(doc)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(modele->GetDocumentCount(), 0);

  // With the right, an edit shows the star and the window stays open
  // when the save question is cancelled.
  EWistral::SetCurrentUser("VEND", {123});
  doc = modele->OpenPiece(id);
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag(true);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption() + " *");
  EXPECT_EQ(Frame(doc)->windowTitle(), ToQString(doc->GetTitle()));
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(Frame(doc)->close());
  EXPECT_TRUE(Verrouillee(id));
  doc->SetModifiedFlag(false);
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption());
}

// A document made by centralising register transfers names its
// centralisation after its title, a star before it once edited.
TEST_F(DocumentWindowTest, ACentralisationOfRegisterTransfersNamesItsNumberInTheTitle) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FC", 3);
  uint8_t* r = DocumentsDossier::Record(pieces);
  r[CPiece::kSansEcheances] = 1;
  RecordPut<int32_t>(r, CPiece::kNumeroCentralisation, 17);
  ASSERT_GE(pieces.Insert(), 0);
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 4), 0);
  EWistral::SetCurrentUser("VEND", {123});
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", 3));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption() + " Centralisation transfert de caisse 17");
  doc->SetModifiedFlag(true);
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption() + " * Centralisation transfert de caisse 17");
  doc->SetModifiedFlag(false);
  CFactureDoc* autre = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", 4));
  ASSERT_NE(autre, nullptr);
  EXPECT_EQ(autre->GetTitle(), autre->GetCaption());
}

TEST_F(DocumentWindowTest, TabsFollowTheDocumentType) {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  app.SetTypePiece(TypePiece::kFacture);
  CFactureDoc* facture = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(facture, nullptr);
  EXPECT_EQ(Onglets(facture), Textes({"Entête", "Corps", "Pied", "Infos", "Règlements", " Echéances",
                                      "Champ personnalisés"}));
  EXPECT_EQ(OngletCourant(facture), 0);
  // A new document: no star even once edited.
  EXPECT_FALSE(facture->IsStored());
  facture->SetModifiedFlag(true);
  EXPECT_EQ(facture->GetTitle(), facture->GetCaption());

  app.SetTypePiece(TypePiece::kTicketCaisse);
  CFactureDoc* ticket = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(Onglets(ticket), Textes({"Entête", "Corps", "Pied"}));

  app.SetTypePiece(TypePiece::kDevis);
  CFactureDoc* devis = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(devis, nullptr);
  EXPECT_EQ(Onglets(devis), Textes({"Entête", "Corps", "Pied", "Infos", "Règlements", "Champ personnalisés"}));

  ASSERT_GE(Ecrire(TypePiece::kFactureAcompte, "FA", 3), 0);
  CFactureDoc* acompte = modele->OpenPiece(PieceIdentite(TypePiece::kFactureAcompte, "FA", 3));
  ASSERT_NE(acompte, nullptr);
  EXPECT_EQ(Onglets(acompte), Textes({"Entête", "Pied", "Champ personnalisés"}));
  EXPECT_EQ(OngletCourant(acompte), 1);  // the footer
  EXPECT_EQ(modele->GetDocumentCount(), 4);
}

TEST_F(DocumentWindowTest, PageUpAndPageDownWrapThroughTheTabs) {
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kTicketCaisse);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CFactureMDIChildWnd* frame = Frame(doc);
  const struct {
    int key;
    int tab;
  } steps[] = {{Qt::Key_PageUp, 2}, {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 0},
               {Qt::Key_PageDown, 1}};
  for (const auto& s : steps) {
    EXPECT_TRUE(frame->PreTranslateKey(s.key, Qt::NoModifier));
    EXPECT_EQ(OngletCourant(doc), s.tab);
  }
  // F2 on a document not modified: eaten, nothing done.
  bool valide = false;
  frame->SetValiderEtNouveau([&](CFactureDoc&) { valide = true; });
  EXPECT_TRUE(frame->PreTranslateKey(Qt::Key_F2, Qt::NoModifier));
  EXPECT_FALSE(valide);
  doc->SetModifiedFlag(true);
  EXPECT_FALSE(frame->PreTranslateKey(Qt::Key_F2, Qt::ControlModifier));
  EXPECT_FALSE(valide);
  EXPECT_TRUE(frame->PreTranslateKey(Qt::Key_F2, Qt::NoModifier));
  EXPECT_TRUE(valide);
  EXPECT_FALSE(frame->PreTranslateKey(Qt::Key_A, Qt::NoModifier));
}

TEST_F(DocumentWindowTest, TabSideKeptPerDocumentType) {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  app.SetTypePiece(TypePiece::kFacture);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  auto* view = Frame(doc)->GetTabbedView();
  EXPECT_EQ(view->GetPosition(), CFactureTabbedView::kBas);
  view->SetPosition(CFactureTabbedView::kGauche);
  modele->CloseAllDocuments(false);
  EXPECT_EQ(modele->GetDocumentCount(), 0);

  doc = modele->OpenDocumentFile(nullptr);
  EXPECT_EQ(Frame(doc)->GetTabbedView()->GetPosition(), CFactureTabbedView::kGauche);
  app.SetTypePiece(TypePiece::kDevis);
  doc = modele->OpenDocumentFile(nullptr);
  EXPECT_EQ(Frame(doc)->GetTabbedView()->GetPosition(), CFactureTabbedView::kBas);
  // A value outside the four sides is ignored.
  ERegKey(TypePiece::GetNom(TypePiece::kCommandeClient))["Onglets"].Set(7u);
  app.SetTypePiece(TypePiece::kCommandeClient);
  doc = modele->OpenDocumentFile(nullptr);
  EXPECT_EQ(Frame(doc)->GetTabbedView()->GetPosition(), CFactureTabbedView::kBas);
}

TEST_F(DocumentWindowTest, RegisteredPagesAreViewsOfTheDocumentAndAnswerTheFrameKey) {
  struct Pied : CFacturePageOf<ETabFormView> {
    Pied(CFactureDoc* doc, QWidget* parent) : CFacturePageOf<ETabFormView>(doc, 4011u, parent) {}
    void OnUpdate(CFacturePage*, long hint) override { hints.push_back(hint); }
    std::vector<long> hints;
  };
  Pied* pied = nullptr;
  auto editeur = CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPied, [&](CFactureDoc* doc, QWidget* parent) {
    return pied = new Pied(doc, parent);
  });
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kTicketCaisse);
  CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
  CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPied, std::move(editeur));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(pied, nullptr);
  EXPECT_EQ(doc->GetViews().size(), 3u);
  EXPECT_EQ(doc->FindView<Pied>(), pied);
  doc->UpdateAllViews(nullptr, 8);
  doc->UpdateAllViews(pied, 14);  // not back to its sender
  EXPECT_EQ(pied->hints, std::vector<long>{8});
  // The ticket's lines page is a bare page; its header and footer forms.
  Frame(doc)->SelectTab(1);
  EXPECT_EQ(Frame(doc)->GetFrameKey(), Chaine("Facture"));
  Frame(doc)->SelectTab(2);
  EXPECT_EQ(Frame(doc)->GetFrameKey(), doc->GetCaption());
  modele->CloseAllDocuments(false);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
}

}  // namespace
