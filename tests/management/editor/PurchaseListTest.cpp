// The purchase document list: its tabs and state boxes, the supplier
// criteria, and the commands whose rules are its own (deletion of
// accounted invoices and partly received orders, closing, creation from a
// tab, the application's list commands).
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/CLock.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/COuvrirPiecesFrnView.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/MajTVAPieces.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/ETabCtrl.h"

namespace purchase_list_test {

namespace {

using PurchaseListTest = ListePiecesFixture;
using V = COuvrirPiecesFrnView;

void ChooseTab(COuvrirPiecesView* view, uint8_t type) {
  for (int i = 0; i < view->GetTabs()->count(); ++i)
    if (view->GetTabs()->tabData(i).toInt() == type) view->GetTabs()->setCurrentIndex(i);
  view->OnCritereModifie(COuvrirPiecesView::IDC_TABS);
}

const ERecordedMessage* Find(const std::vector<ERecordedMessage>& messages, unsigned id) {
  for (const ERecordedMessage& m : messages)
    if (m.instruction == Texte(id) || (m.instruction.IsEmpty() && m.content == Texte(id))) return &m;
  return nullptr;
}

bool Exists(uint8_t type, const char* prefix, int32_t number) {
  CPiece pieces;
  return pieces.GetPiece(type, prefix, number) >= 0;
}

bool NothingHeld(uint8_t type, const char* prefix, int32_t number) {
  CPiece pieces;
  if (pieces.GetPiece(type, prefix, number) < 0) return true;
  CLock locks;
  return locks.FindLock(pieces.GetBuffer()) < 0;
}

// The supplier of the fixture's documents.
void Fournisseur(const char* code) {
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
  RecordPutText(r, CFourn::kCode, CFourn::kTailleCode, code);
  RecordPutText(r, CFourn::kNom, CFourn::kTailleNom, code);
  ASSERT_GE(fournisseurs.Insert(), 0);
}

void WaitIndex(COuvrirPiecesView* view) {
  for (int i = 0; i < 500 && view->GetMethod()->IsBuilding(); ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(10);
  }
}

TEST_F(PurchaseListTest, TabsColumnsAndStateBoxesFollowThePurchaseTypes) {
  COuvrirPiecesView* view = Open(TypePiece::kBonReception);
  EXPECT_NE(dynamic_cast<COuvrirPiecesFrnView*>(view), nullptr);
  EXPECT_EQ(view->GetDocument()->GetTitle(), Chaine("Pièces d'achat"));
  ASSERT_EQ(view->GetTabs()->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->GetTabs()->tabData(i).toInt(), TypePiece::kCommandeFournisseur + i);
  EXPECT_EQ(view->GetTabs()->currentIndex(), 1);
  std::vector<uint32_t> columns;
  for (int i = 0; i < view->GetRows().GetColumnCount(); ++i)
    if (const CGridCol* c = view->GetRows().GetColumn(i); c && c->variable)
      columns.push_back(c->variable->GetAccelerator());
  EXPECT_EQ(columns, (std::vector<uint32_t>{17412, 17413, 17414, 17416, 17417, 17419, 17455, 19877}));

  CCliSearchPanel* panel = view->GetPanel();
  ASSERT_NE(panel->GetCode(), nullptr);
  EXPECT_EQ(panel->GetRepresentant(), nullptr);
  EXPECT_EQ(panel->GetEtatDevis(), nullptr);
  EXPECT_EQ(panel->GetCase(CCliSearchPanel::IDC_VALIDEES), nullptr);
  const auto shown = [&](int id) { return !panel->GetCase(id)->isHidden(); };
  struct Case {
    uint8_t type;
    bool avoirs, partiel;
  } cases[] = {{TypePiece::kCommandeFournisseur, false, true},
               {TypePiece::kFactureFournisseur, true, false},
               {TypePiece::kBonReception, false, false}};
  for (const Case& c : cases) {
    ChooseTab(view, c.type);
    EXPECT_EQ(CPieceEditorApp::Get().GetTypeAchat(), c.type);
    EXPECT_EQ(shown(CCliSearchPanel::IDC_AVOIRS), c.avoirs) << int(c.type);
    EXPECT_EQ(shown(CCliSearchPanel::IDC_PARTIEL_ACHAT), c.partiel) << int(c.type);
    EXPECT_TRUE(shown(CCliSearchPanel::IDC_IMPRIMEES));
  }
  // Closing and receiving orders only on the orders' tab, settling only on
  // the invoices'.
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1), 0);
  ChooseTab(view, TypePiece::kFactureFournisseur);
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_CLOTURER2));
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_VALIDER));
  // The application's list commands and a tab's new document are not for
  // the main window's task panel.
  for (int id : {V::ID_LISTE_COMMANDES, V::ID_LISTE_RECEPTIONS, V::ID_LISTE_FACTURES, V::ID_NOUVELLE_ONGLET2}) {
    EXPECT_TRUE(view->IsCommandEnabled(id)) << id;
    EXPECT_FALSE(view->IsCommandEnabled(id, true)) << id;
  }
  EXPECT_FALSE(view->OnCommand(V::ID_LISTE_FACTURES));  // the application's to run
}

TEST_F(PurchaseListTest, OneWindowComesForwardOnTheTypeAskedBesideTheSalesOne) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  area = std::make_unique<QMdiArea>();
  COuvrirPiecesDocTemplate achats(area.get(), modele.get(), true);
  COuvrirPiecesDocTemplate ventes(area.get(), modele.get());
  CPieceEditorApp::Get().SetTypeAchat(TypePiece::kCommandeFournisseur);
  COuvrirPiecesView* first = achats.Open();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsCommandEnabled(V::ID_CLOTURER2));
  // "Factures ou Avoirs" while the orders show: the same window, the
  // invoices' tab, no closing or reception there.
  CPieceEditorApp::Get().SetTypeAchat(TypePiece::kFactureFournisseur);
  EXPECT_EQ(achats.Open(), first);
  EXPECT_EQ(first->GetTypePiece(), TypePiece::kFactureFournisseur);
  EXPECT_FALSE(first->IsCommandEnabled(V::ID_CLOTURER2));
  EXPECT_FALSE(first->IsCommandEnabled(V::ID_RECEPTION_GLOBALE));
  CPieceEditorApp::Get().SetTypeVente(TypePiece::kDevis);
  COuvrirPiecesView* sales = ventes.Open();
  EXPECT_NE(sales, first);
  EXPECT_EQ(dynamic_cast<COuvrirPiecesFrnView*>(sales), nullptr);
  EXPECT_EQ(area->subWindowList().size(), 2);
}

TEST_F(PurchaseListTest, CreditNoteBoxKeepsNegativeInvoicesAndLeavesOrdersAlone) {
  const auto total = [](double amount) {
    return [amount](uint8_t* r) { RecordPut<double>(r, CPiece::kTotalHTBrut, amount); };
  };
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1, "F1", total(-10.0)), 0);
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 2, "F1", total(50.0)), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 3, "F1", total(-10.0)), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFactureFournisseur);
  CCaseTroisEtats* box = view->GetPanel()->GetCase(CCliSearchPanel::IDC_AVOIRS);
  ASSERT_NE(box, nullptr);
  ERegValue saved(ERegKey("FiltresPiecesAchat"), "Avoir");
  box->click();
  EXPECT_EQ(saved.Get(9u), 1u);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1}));
  box->click();
  EXPECT_EQ(saved.Get(9u), 2u);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2}));
  // The hidden box still filters, but credit notes are invoices only.
  ChooseTab(view, TypePiece::kCommandeFournisseur);
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{3}));

  // Left indeterminate, the box opens so the next time and filters at once.
  frame.reset();
  view = Open(TypePiece::kFactureFournisseur);
  EXPECT_EQ(view->GetPanel()->GetCase(CCliSearchPanel::IDC_AVOIRS)->GetEtat(), 2);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2}));
  // The sales list keeps its own.
  EXPECT_EQ(ERegValue(ERegKey("FiltresPiecesVente"), "Avoir").Get(9u), 9u);
}

TEST_F(PurchaseListTest, PartlyReceivedBoxFiltersTheOrders) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1, "F1",
                     [](uint8_t* r) { r[CPiece::kEtatLivraisonPartielle] = 1; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 2), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  CCaseTroisEtats* box = view->GetPanel()->GetCase(CCliSearchPanel::IDC_PARTIEL_ACHAT);
  ASSERT_NE(box, nullptr);
  box->click();
  EXPECT_EQ(view->GetFiltres().partiel, 1);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1}));
  EXPECT_EQ(ERegValue(ERegKey("FiltresPiecesAchat"), "Partiel").Get(9u), 1u);
}

TEST_F(PurchaseListTest, SupplierNameKeepsTheNamesThatBeginWithIt) {
  int32_t n = 0;
  for (const char* name : {"ABEILLE", "ABC", "XAB", "MARTIN"})
    ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", ++n, name), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  CCliSearchPanel* panel = view->GetPanel();
  panel->ExpandOnlyGroup(CCliSearchPanel::kGroupeNom);
  WaitIndex(view);
  ASSERT_FALSE(view->GetMethod()->IsBuilding());
  const auto type = [&](const char* text) {
    panel->GetNom()->setText(QString::fromLatin1(text));
    SendWindowMessage(panel, 2125, CCliSearchPanel::IDC_NOM, 0);
  };
  type("A");  // the first change only arms the list
  type("AB");
  std::vector<std::string> names;
  CPiece reader;
  for (long p : view->GetRows().GetRowPositions())
    if (reader.RePos(p) >= 0)
      names.emplace_back(reinterpret_cast<const char*>(reader.GetBuffer()) + dict::Piece::NomTiers.offset);
  EXPECT_EQ(names, (std::vector<std::string>{"ABC", "ABEILLE"}));

  // The supplier code group sorts and bounds on the code.
  panel->ExpandGroupForField(CBrowseGridPiecesMethod::kChampCodeTiers);
  EXPECT_EQ(panel->GetExpandedGroup(), CCliSearchPanel::kGroupeCodeFournisseur);
}

TEST_F(PurchaseListTest, ASupplierCodeKeepsAllElevenCharacters) {
  const auto code = [](const char* text) {
    // The field's eleven bytes, without a terminator when the code fills them.
    return [text](uint8_t* r) {
      std::memset(r + CPiece::kCodeTiers, 0, dict::Piece::CodeTiers.width);
      std::memcpy(r + CPiece::kCodeTiers, text, std::strlen(text));
    };
  };
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1, "UN", code("FOURNISSE01")), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 2, "DEUX", code("FOURNISSE02")), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 3, "TROIS", code("FOURNISSE0")), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  CCliSearchPanel* panel = view->GetPanel();
  panel->ExpandOnlyGroup(CCliSearchPanel::kGroupeCodeFournisseur);
  WaitIndex(view);
  ASSERT_FALSE(view->GetMethod()->IsBuilding());
  const auto type = [&](const char* text) {
    panel->GetCode()->setText(QString::fromLatin1(text));
    SendWindowMessage(panel, 2125, CCliSearchPanel::IDC_CODE_FOURNISSEUR, 0);
  };
  type("F");  // the first change only arms the list
  type("FOURNISSE02");
  EXPECT_EQ(view->GetMethod()->GetCodeTiers(), Chaine("FOURNISSE02"));
  std::vector<int32_t> numbers;
  CPiece reader;
  for (long p : view->GetRows().GetRowPositions())
    if (reader.RePos(p) >= 0) numbers.push_back(RecordGet<int32_t>(static_cast<const uint8_t*>(reader.GetBuffer()), CPiece::kNumeroPiece));
  EXPECT_EQ(numbers, (std::vector<int32_t>{2}));
}

using PurchaseListCommandsTest = ListePiecesFixture;

TEST_F(PurchaseListCommandsTest, DeletionStopsAtAnAccountedInvoiceOrAPartlyReceivedOrder) {
  Fournisseur("C1");
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 2, "F1", [](uint8_t* r) { r[CPiece::kCloture] = 1; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 3), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFactureFournisseur);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  Select(view, {1, 2, 3});
  ASSERT_TRUE(view->OnCommand(V::ID_SUPPRIMER2));
  EXPECT_FALSE(Exists(TypePiece::kFactureFournisseur, "FF", 1));
  EXPECT_TRUE(Exists(TypePiece::kFactureFournisseur, "FF", 2));
  EXPECT_TRUE(Exists(TypePiece::kFactureFournisseur, "FF", 3));
  bool accounted = false;
  int confirmations = 0;
  for (const ERecordedMessage& m : Messages()) {
    accounted = accounted || m.instruction == Chaine("La pièce N° FF 2 a déjà été comptabilisée !");
    confirmations += m.instruction == Texte(5653);
  }
  EXPECT_TRUE(accounted);
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2, 3}));
  for (int32_t n : {2, 3}) EXPECT_TRUE(NothingHeld(TypePiece::kFactureFournisseur, "FF", n)) << n;
  EXPECT_FALSE(dossier.App().IsInTransaction());

  // A partly received order that is still open is kept; without the
  // deletion right of receipt notes nothing is asked.
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 4, "F1",
                     [](uint8_t* r) { r[CPiece::kEtatLivraisonPartielle] = 1; }), 0);
  ChooseTab(view, TypePiece::kCommandeFournisseur);
  dossier.Messages().Clear();
  Select(view, {4});
  ASSERT_TRUE(view->OnCommand(V::ID_SUPPRIMER2));
  EXPECT_NE(Find(Messages(), 5933), nullptr);
  EXPECT_EQ(Find(Messages(), 5653), nullptr);
  EXPECT_TRUE(Exists(TypePiece::kCommandeFournisseur, "CF", 4));
  EXPECT_TRUE(NothingHeld(TypePiece::kCommandeFournisseur, "CF", 4));

  EWistral::SetCurrentUser("U1", {131, 132, 170});
  ASSERT_GE(AddPiece(TypePiece::kBonReception, "BR", 5), 0);
  ChooseTab(view, TypePiece::kBonReception);
  dossier.Messages().Clear();
  Select(view, {5});
  ASSERT_TRUE(view->OnCommand(V::ID_SUPPRIMER2));
  EXPECT_NE(Find(Messages(), 5805), nullptr);
  EXPECT_TRUE(Exists(TypePiece::kBonReception, "BR", 5));
}

TEST_F(PurchaseListCommandsTest, ClosingAnOrderMarksItClosedAndClearsItsPartReception) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1, "F1",
                     [](uint8_t* r) { r[CPiece::kEtatLivraisonPartielle] = 1; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  const auto header = [] {
    CPiece pieces;
    pieces.GetPiece(TypePiece::kCommandeFournisseur, "CF", 1);
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    return std::vector<int>{r[CPiece::kCloture], r[CPiece::kEtatLivraisonPartielle],
                            r[dict::Piece::EffacePiece.offset]};
  };
  Select(view, {1});
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->OnCommand(V::ID_CLOTURER2));
  EXPECT_EQ(header(), (std::vector<int>{0, 1, 0}));
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->OnCommand(V::ID_CLOTURER2));
  EXPECT_EQ(header(), (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(NothingHeld(TypePiece::kCommandeFournisseur, "CF", 1));
  EXPECT_FALSE(dossier.App().IsInTransaction());
  // A closed order then passes the "Transférées" box.
  CCaseTroisEtats* box = view->GetPanel()->GetCase(CCliSearchPanel::IDC_TRANSFEREES);
  box->click();
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1}));
}

// "Réception de commande(s)": on the orders' tab, with an order of the
// selection not transferred yet; the reception opens on those orders only,
// all pointed for "Globale".
TEST_F(PurchaseListCommandsTest, ReceptionOpensOnTheSelectedOpenOrders) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 2, "C1",
                     [](uint8_t* r) { r[CPiece::kCloture] = TypePiece::kBonReception; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  Select(view, {1, 2});
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_RECEPTION_GLOBALE)) << "no reception dialog";
  std::vector<std::pair<std::vector<int32_t>, bool>> ouvertes;
  CListePiecesServices::Get().reception = [&](const std::vector<PieceIdentite>& commandes, bool globale, QWidget*) {
    std::vector<int32_t> numeros;
    for (const PieceIdentite& c : commandes) numeros.push_back(c.numero);
    ouvertes.emplace_back(numeros, globale);
  };
  for (int id : {V::ID_RECEPTION_GLOBALE, V::ID_RECEPTION_PARTIELLE}) {
    ASSERT_TRUE(view->IsCommandEnabled(id)) << id;
    ASSERT_TRUE(view->OnCommand(id)) << id;
  }
  EXPECT_EQ(ouvertes, (std::vector<std::pair<std::vector<int32_t>, bool>>{{{1}, true}, {{1}, false}}));
  Select(view, {2});
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_RECEPTION_GLOBALE)) << "received already";
  ASSERT_GE(AddPiece(TypePiece::kBonReception, "BR", 3), 0);
  ChooseTab(view, TypePiece::kBonReception);
  Select(view, {3});
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_RECEPTION_PARTIELLE)) << "not an order";
}

TEST_F(PurchaseListCommandsTest, NewDocumentOfATabTakesEveryRightBeforeIt) {
  COuvrirPiecesView* view = Open(TypePiece::kFactureFournisseur);
  const int before = modele->GetDocumentCount();
  // Right 141 without 135: the tab's "&Nouvelle" ends without a word, the
  // list's own new document opens.
  EWistral::SetCurrentUser("U1", {131, 141, 170});
  dossier.Messages().Clear();
  ASSERT_TRUE(view->OnCommand(V::ID_NOUVELLE_ONGLET));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(modele->GetDocumentCount(), before);
  ASSERT_TRUE(view->OnCommand(V::ID_NOUVELLE_ACHAT));
  EXPECT_EQ(modele->GetDocumentCount(), before + 1);
  EXPECT_EQ(CPieceEditorApp::Get().GetTypeAchat(), TypePiece::kFactureFournisseur);
  // Without 141 the list's new document says why.
  EWistral::SetCurrentUser("U2", {131, 135, 170});
  ASSERT_TRUE(view->OnCommand(V::ID_NOUVELLE_ACHAT));
  EXPECT_NE(Find(Messages(), 5805), nullptr);
  EXPECT_EQ(modele->GetDocumentCount(), before + 1);
  // Opening a supplier document takes right 170.
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1), 0);
  view->OnCommand(V::ID_RAFRAICHIR);
  EWistral::SetCurrentUser("U3", {131, 135, 141});
  dossier.Messages().Clear();
  Select(view, {1});
  ASSERT_TRUE(view->OnCommand(V::ID_MODIFIER_PIECES));
  EXPECT_NE(Find(Messages(), 5805), nullptr);
  EXPECT_EQ(modele->GetDocumentCount(), before + 1);
}

TEST_F(PurchaseListCommandsTest, ControlWithTheMailCommandSwitchesTheMailMethod) {
  Fournisseur("C1");
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  ERegValue ancienne(ERegKey("Settings"), "Envoyer les mails par l'anciènne méthode");
  ancienne.Set(0u);
  const COuvrirPiecesDoc::FusionDialog saved = COuvrirPiecesDoc::Dialogue();
  int merged = 0;
  COuvrirPiecesDoc::Dialogue() = [&](long, COuvrirPiecesDoc::Fusion&, QWidget*) {
    ++merged;
    return false;
  };
  Select(view, {1});
  area->show();
  QWindow* window = area->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
  ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  ASSERT_TRUE(view->OnCommand(V::ID_MAIL2));
  QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
  COuvrirPiecesDoc::Dialogue() = saved;
  // The old method from now on, said once; the document went through it.
  EXPECT_EQ(ancienne.Get(9u), 1u);
  const ERecordedMessage* said = Find(Messages(), 6807);
  ASSERT_NE(said, nullptr);
  EXPECT_NE((said->instruction + said->content).Find("faites CTRL+\"Envoyer par e-mail\""), -1);
  EXPECT_EQ(merged, 1);
}

}  // namespace

namespace {

using DocumentListsCommandsTest = ListePiecesFixture;

// The line search, the VAT update and the transfer from both lists.
TEST_F(DocumentListsCommandsTest, LineSearchOpensOnTheListsType) {
  COuvrirPiecesView* view = Open(TypePiece::kCommandeClient);
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_RECHERCHE_LIGNES));  // no line search in the program
  std::vector<std::pair<int, int>> asked;
  CListePiecesServices::Get().rechercheLignes = [&](int command, uint8_t type) { asked.emplace_back(command, type); };
  ASSERT_TRUE(view->OnCommand(V::ID_RECHERCHE_LIGNES));
  frame.reset();
  view = Open(TypePiece::kBonReception);
  ASSERT_TRUE(view->OnCommand(V::ID_RECHERCHE_LIGNES));
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{20392, 21}, {20393, 11}}));
}

TEST_F(DocumentListsCommandsTest, TransferOfSupplierOrdersLeavesTheReceivedOnes) {
  Fournisseur("C1");
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  {
    CPiece commande;
    ASSERT_GE(commande.GetPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
    commande.SetKeyRangeLignes();
    CLigne& ligne = *commande.GetLignes();
    ligne.InitBuffer();
    auto* l = static_cast<uint8_t*>(ligne.GetBuffer());
    std::memcpy(l, commande.GetBuffer(), CPiece::kTailleIdentite);
    ligne.NouveauGroupe();
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
    RecordPut<double>(l, CLigne::kQuantite, 2);
    ASSERT_GE(ligne.Insert(), 0);
  }
  // What the received orders brought goes to the search for customer
  // orders to deliver.
  std::vector<std::vector<Chaine>> recus;
  CListePiecesServices::Get().transfert.commandesALivrer = [&](QWidget*, const std::vector<Chaine>& codes) {
    recus.push_back(codes);
  };
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 2, "F1", [](uint8_t* r) { r[CPiece::kCloture] = 1; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  Select(view, {1});
  EXPECT_TRUE(view->IsCommandEnabled(V::ID_TRANSFERT));  // the editor's transfer dialog
  CListePiecesServices::Get().transfert.transfert = {};
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_TRANSFERT));
  int asked = 0;
  EDate today;
  today.Today();
  CListePiecesServices::Get().transfert.transfert = [&](QWidget*, const std::vector<long>&,
                                                        CTransfertPieces::Choix& choix) {
    ++asked;
    choix.cible[CPiece::kTypePiece] = TypePiece::kBonReception;
    RecordPut<EDate>(choix.cible.data(), CPiece::kDatePiece, today);
    return true;
  };
  ASSERT_TRUE(view->IsCommandEnabled(V::ID_TRANSFERT));

  // Only received orders: 6058 and no dialog.
  Select(view, {2});
  ASSERT_TRUE(view->OnCommand(V::ID_TRANSFERT));
  EXPECT_NE(Find(Messages(), 6058), nullptr);
  EXPECT_EQ(asked, 0);

  // Both: the open one becomes a receipt note, the received one is left.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);  // not shown now
  Select(view, {1, 2});
  ASSERT_TRUE(view->OnCommand(V::ID_TRANSFERT));
  EXPECT_EQ(asked, 1);
  std::vector<int32_t> receipts;
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (long p = pieces.GetFirst(); p >= 0; p = pieces.GetNext())
    if (const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer()); r[CPiece::kTypePiece] == TypePiece::kBonReception)
      receipts.push_back(RecordGet<int32_t>(r, CPiece::kNumeroPiece));
  EXPECT_EQ(receipts.size(), 1u);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().instruction, Chaine("1 pièce(s) générée(s)"));
  ASSERT_EQ(pieces.GetPiece(TypePiece::kCommandeFournisseur, "CF", 1) >= 0, true);
  EXPECT_NE(static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kCloture], 0);
  EXPECT_EQ(recus, (std::vector<std::vector<Chaine>>{{"A"}}));

  // A receipt note already invoiced is not invoiced again.
  ASSERT_GE(AddPiece(TypePiece::kBonReception, "BR", 9, "C1", [](uint8_t* r) {
              r[CPiece::kCloture] = 1;
              r[CPiece::kTypeTransfert] = TypePiece::kFactureFournisseur;
            }), 0);
  ChooseTab(view, TypePiece::kBonReception);
  CListePiecesServices::Get().transfert.transfert = [&](QWidget*, const std::vector<long>&,
                                                        CTransfertPieces::Choix& choix) {
    choix.cible[CPiece::kTypePiece] = TypePiece::kFactureFournisseur;
    RecordPut<EDate>(choix.cible.data(), CPiece::kDatePiece, today);
    return true;
  };
  Select(view, {9});
  ASSERT_TRUE(view->OnCommand(V::ID_TRANSFERT));
  int invoices = 0;
  for (long p = pieces.GetFirst(); p >= 0; p = pieces.GetNext())
    invoices += static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kFactureFournisseur;
  EXPECT_EQ(invoices, 0);
  EXPECT_EQ(recus.size(), 1u) << "only received orders look for customer orders";
  EXPECT_TRUE(NothingHeld(TypePiece::kBonReception, "BR", 9));
  for (int32_t n : {1, 2}) EXPECT_TRUE(NothingHeld(TypePiece::kCommandeFournisseur, "CF", n)) << n;
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(DocumentListsCommandsTest, VATUpdateFollowsTheRuleOfTheSelection) {
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFactureFournisseur);
  Select(view, {1});
  EXPECT_EQ(view->IsCommandEnabled(V::ID_MAJ_TVA), majtva::IsMajTVAPossible(view->GetSelection()));
  Select(view, {});
  EXPECT_FALSE(view->IsCommandEnabled(V::ID_MAJ_TVA));
}

}  // namespace

}  // namespace purchase_list_test
