// The batch commands of the sales document list on the selected
// documents: deletion in numbering order, validation, grouping, copy,
// quote status, e-mail; after each refusal nothing is left held.
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CReglerPieceDlg.h"
#include "ui/browse/CSearchDateDlg.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditNoPiece.h"

namespace sales_list_commands_test {

namespace {

using SalesListCommandsTest = ListePiecesFixture;

bool Exists(uint8_t type, const char* prefix, int32_t number) {
  CPiece pieces;
  return pieces.GetPiece(type, prefix, number) >= 0;
}

// No document of the dossier is held any more.
bool NothingHeld(int32_t number, uint8_t type = TypePiece::kFacture, const char* prefix = "FA") {
  CPiece pieces;
  if (pieces.GetPiece(type, prefix, number) < 0) return true;
  CLock locks;
  return locks.FindLock(pieces.GetBuffer()) < 0;
}

const ERecordedMessage* Find(const std::vector<ERecordedMessage>& messages, unsigned id) {
  for (const ERecordedMessage& m : messages)
    if (m.instruction == Texte(id) || (m.instruction.IsEmpty() && m.content == Texte(id))) return &m;
  return nullptr;
}

TEST_F(SalesListCommandsTest, InvoicesAreDeletedFromTheLastNumberDown) {
  for (int32_t n : {10, 11, 12}) ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", n), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  ASSERT_EQ(Numbers(view), (std::vector<int32_t>{10, 11, 12}));

  // 10 and 11 while 12 remains: refused before anything goes.
  Select(view, {10, 11});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  const ERecordedMessage* refus = Find(Messages(), 5843);
  ASSERT_NE(refus, nullptr);
  EXPECT_EQ(refus->content, Chaine("Pour la suppression de la pièce N°: FA 10, vous devez commencer par la suppression "
                                   "de toutes les pièces à partir du N°: FA 12"));
  EXPECT_EQ(refus->icon, EAppServices::kTaskIconError);
  EXPECT_EQ(Find(Messages(), 5653), nullptr);  // nothing was offered for deletion
  for (int32_t n : {10, 11, 12}) {
    EXPECT_TRUE(Exists(TypePiece::kFacture, "FA", n)) << n;
    EXPECT_TRUE(NothingHeld(n)) << n;
  }
  EXPECT_FALSE(dossier.App().IsInTransaction());
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{10, 11, 12}));

  // 11 and 12 selected in ascending order: 12 goes first, then 11.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  Select(view, {11, 12});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Find(Messages(), 5843), nullptr);
  EXPECT_FALSE(Exists(TypePiece::kFacture, "FA", 12));
  EXPECT_FALSE(Exists(TypePiece::kFacture, "FA", 11));
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{10}));
  EXPECT_TRUE(NothingHeld(10));
}

TEST_F(SalesListCommandsTest, DeletedRowsLeaveTheGridWhateverTheSelectionOrder) {
  for (int32_t n : {1, 2, 3, 4}) ASSERT_GE(AddPiece(TypePiece::kDevis, "", n), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);  // 2 is kept
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  Select(view, {3, 2, 1});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(Exists(TypePiece::kDevis, "", 2));
  EXPECT_TRUE(NothingHeld(2, TypePiece::kDevis, ""));

  // Without the deletion right: 5805 and nothing goes.
  EWistral::SetCurrentUser("U1", {169});
  dossier.Messages().Clear();
  Select(view, {4});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_TRUE(Shown(5805));
  EXPECT_TRUE(Exists(TypePiece::kDevis, "", 4));
}

// "Régler" on one invoice still due opens the editor's settle dialog; an
// invoice already settled says so instead.
TEST_F(SalesListCommandsTest, SettlingOneInvoiceStillDueOpensTheSettleDialog) {
  const long position = AddPiece(TypePiece::kFacture, "", 7, "C1", [](uint8_t* r) {
    RecordPut<double>(r, CPiece::kResteAPayer, 120.0);
    RecordPut<double>(r, CPiece::kAjustementReste, 120.0);
  });
  ASSERT_GE(position, 0);
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(TypePiece::kFacture, "", 7), 0);
  CGEcheance echeances;
  echeances.InitBuffer();
  auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
  std::memcpy(e, pieces.GetBuffer(), CGEcheance::kTailleIdentite);
  RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
  RecordPut<double>(e, CGEcheance::kMontant, 120.0);
  ASSERT_GE(echeances.Insert(), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  ASSERT_EQ(Numbers(view), std::vector<int32_t>{7});
  Select(view, {7});
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->IsCommandEnabled(COuvrirPiecesView::ID_REGLER));
  QString vu;
  OnNextModal([&vu](QWidget* modal) {
    vu = modal->objectName();
    static_cast<QDialog*>(modal)->reject();
  });
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_REGLER));
  EXPECT_EQ(vu, QStringLiteral("dlg%1").arg(CReglerPieceDlg::IDD));
  EXPECT_TRUE(NothingHeld(7, TypePiece::kFacture, ""));
  ASSERT_GE(pieces.GetPiece(TypePiece::kFacture, "", 7), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kResteAPayer), 120.0);
}

TEST_F(SalesListCommandsTest, ValidationStopsAtAnInvoiceOpenInItsWindow) {
  dossier.SocieteRecord()[dict::Societe::AvoirsOuFacturesValidation.offset] = 1;
  for (int32_t n : {1, 2, 3}) ASSERT_GE(AddPiece(TypePiece::kFacture, "", n), 0);
  ASSERT_NE(modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "", 2)), nullptr);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  Select(view, {1, 2, 3});
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_VALIDER));
  const auto valide = [](int32_t n) {
    CPiece pieces;
    return pieces.GetPiece(TypePiece::kFacture, "", n) >= 0 &&
           static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kValide] != 0;
  };
  EXPECT_TRUE(valide(1));
  EXPECT_FALSE(valide(2));
  EXPECT_FALSE(valide(3));
  EXPECT_TRUE(NothingHeld(1, TypePiece::kFacture, ""));
  EXPECT_TRUE(NothingHeld(3, TypePiece::kFacture, ""));

  // One validated invoice alone: greyed; nothing left to validate: 6768.
  Select(view, {1});
  EXPECT_FALSE(view->IsCommandEnabled(COuvrirPiecesView::ID_VALIDER));
  dossier.Messages().Clear();
  view->OnValiderFactures();
  EXPECT_TRUE(Shown(6768));
  EXPECT_FALSE(Shown(6762));

  // The validation has its own right beyond the one that opens documents.
  EWistral::SetCurrentUser("U1", {169});
  dossier.Messages().Clear();
  Select(view, {3});
  view->OnValiderFactures();
  EXPECT_TRUE(Shown(5805));
  EXPECT_FALSE(valide(3));
}

TEST_F(SalesListCommandsTest, GroupingRefusesWhatWasRefusedOrAlreadyProcessed) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 1, "C1", [](uint8_t* r) { r[CPiece::kEtatDevis] = 3; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 2, "C1", [](uint8_t* r) { r[CPiece::kEtatDevis] = 3; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 3, "C1", [](uint8_t* r) { r[CPiece::kCloture] = 1; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 4), 0);
  std::vector<size_t> grouped;
  CListePiecesServices::Get().regroupement = [&](uint8_t cible, uint8_t source,
                                                 const std::vector<std::vector<uint8_t>>& entetes, QWidget*) {
    EXPECT_EQ(cible, TypePiece::kCommandeClient);
    EXPECT_EQ(source, TypePiece::kDevis);
    grouped.push_back(entetes.size());
    return true;
  };
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  struct Case {
    std::vector<int32_t> selected;
    unsigned message;
  } cases[] = {{{1, 2}, 7006}, {{1, 3}, 6058}, {{3, 1}, 6058}, {{4}, 5796}};
  for (const Case& c : cases) {
    dossier.Messages().Clear();
    Select(view, c.selected);
    ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_REGROUPER2));
    EXPECT_TRUE(Shown(c.message)) << c.message;
    for (int32_t n : c.selected) EXPECT_TRUE(NothingHeld(n, TypePiece::kDevis, "")) << n;
  }
  EXPECT_TRUE(grouped.empty());
  Select(view, {1, 4});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_REGROUPER2));
  EXPECT_EQ(grouped, (std::vector<size_t>{1}));
  EXPECT_TRUE(NothingHeld(4, TypePiece::kDevis, ""));
}

TEST_F(SalesListCommandsTest, CopyPastTheEndOfAChosenPeriodWidensIt) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  CSearchDateDlg* dates = view->GetPanel()->GetDates();
  dates->GetCombo()->setCurrentIndex(0);  // the period typed by hand
  EDate today;
  today.Today();
  dates->m_fin = today;
  const EDate later = today + 40;
  CListePiecesServices::Copie copie;
  copie.type = TypePiece::kDevis;
  copie.date = later;
  Select(view, {1});
  view->CopierSelection(copie);
  EXPECT_TRUE(dates->m_fin == later);
  EXPECT_TRUE(view->GetMethod()->m_fin == later);
  EXPECT_EQ(Numbers(view).size(), 2u);
  EXPECT_TRUE(NothingHeld(1, TypePiece::kDevis, ""));
}

TEST_F(SalesListCommandsTest, QuoteStatusOnlyMovesForward) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 2, "C1", [](uint8_t* r) { r[CPiece::kEtatDevis] = 2; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  Select(view, {2});
  EXPECT_FALSE(view->IsCommandEnabled(COuvrirPiecesView::ID_DEVIS_EN_COURS));
  EXPECT_TRUE(view->IsCommandChecked(COuvrirPiecesView::ID_DEVIS_ACCEPTE));
  EXPECT_FALSE(view->IsCommandEnabled(COuvrirPiecesView::ID_DEVIS_PREPARATION));
  Select(view, {1, 2});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_DEVIS_EN_COURS));
  const auto etat = [](int32_t n) {
    CPiece pieces;
    pieces.GetPiece(TypePiece::kDevis, "", n);
    return static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kEtatDevis];
  };
  EXPECT_EQ(etat(1), 1);
  EXPECT_EQ(etat(2), 2);
  EXPECT_TRUE(NothingHeld(1, TypePiece::kDevis, ""));
}

class SalesListMailTest : public ListePiecesFixture {
 protected:
  void SetUp() override {
    ListePiecesFixture::SetUp();
    saved = COuvrirPiecesDoc::Dialogue();
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    COuvrirPiecesDoc::Dialogue() = saved;
    ListePiecesFixture::TearDown();
  }
  void Server(int port) {
    const ERegKey mail("Mail");
    ERegValue(mail, "Serveur").Set(Chaine("127.0.0.1"));
    ERegValue(mail, "Port").Set(static_cast<uint32_t>(port));
    ERegValue(mail, "Expediteur").Set(Chaine("boutique@example.org"));
  }
  // The e-mail dialog: `cancelled` positions are not confirmed.
  void Dialog(const std::vector<long>& cancelled, const char* address = "client@example.org") {
    COuvrirPiecesDoc::Dialogue() = [this, cancelled, address](long position, COuvrirPiecesDoc::Fusion& f, QWidget*) {
      shown.push_back(position);
      if (std::find(cancelled.begin(), cancelled.end(), position) != cancelled.end()) return false;
      f.fichier = FromQString(folder.filePath(QStringLiteral("Devis.html")));
      QFile file(ToQString(f.fichier));
      file.open(QIODevice::WriteOnly);
      file.write("<p>devis</p>");
      f.adresse = address;
      f.objet = "Votre devis";
      f.message = "Bonjour";
      return true;
    };
  }
  COuvrirPiecesDoc::FusionDialog saved;
  QTemporaryDir folder;
  std::vector<long> shown;
};

TEST_F(SalesListMailTest, OneDocumentIsShownBeforeItGoesSeveralAreNot) {
  const long first = AddPiece(TypePiece::kDevis, "", 1);
  const long second = AddPiece(TypePiece::kDevis, "", 2);
  COuvrirPiecesDoc document;
  {
    SmtpListener server;
    Server(server.Port());
    Dialog({});
    document.SendDocumentsByMail({first}, nullptr);
    EXPECT_NE(server.Data().find("Subject: Votre devis"), std::string::npos);
    EXPECT_NE(server.Data().find("Devis.html"), std::string::npos);
  }
  const ERecordedMessage* asked = nullptr;
  for (const ERecordedMessage& m : Messages())
    if (m.content.Find("Objet : Votre devis") >= 0) asked = &m;
  EXPECT_NE(asked, nullptr);

  // Two documents, the first dialog cancelled: asked whether to stop (No),
  // the second goes without being shown.
  dossier.Messages().Clear();
  shown.clear();
  {
    SmtpListener server;
    Server(server.Port());
    Dialog({first});
    dossier.Messages().QueueAnswer(EAppServices::kIdNo);
    document.SendDocumentsByMail({first, second}, nullptr);
    EXPECT_EQ(server.Recipients().size(), 1u);
  }
  EXPECT_EQ(shown, (std::vector<long>{first, second}));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Find(Messages(), 4620), nullptr);
}

TEST_F(SalesListMailTest, AnAddressThatWouldAddAHeaderIsRefused) {
  const long first = AddPiece(TypePiece::kDevis, "", 1);
  SmtpListener server;
  Server(server.Port());
  Dialog({}, "client@example.org\r\nBcc: autre@example.org");
  COuvrirPiecesDoc document;
  document.SendDocumentsByMail({first}, nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_NE(Messages()[0].content.Find("n'est pas valide"), -1);  // and no failed send either
}

}  // namespace

namespace {

TEST_F(SalesListCommandsTest, ClosingOrdersLeavesTheProcessedOnesAlone) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 1, "C1",
                     [](uint8_t* r) { r[CPiece::kEtatLivraisonPartielle] = 1; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 2, "C1", [](uint8_t* r) { r[CPiece::kCloture] = 1; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeClient);
  const auto header = [](int32_t n) {
    CPiece pieces;
    pieces.GetPiece(TypePiece::kCommandeClient, "", n);
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    return std::pair<int, int>(r[CPiece::kCloture], r[CPiece::kEtatLivraisonPartielle]);
  };
  Select(view, {2});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_CLOTURER2));
  EXPECT_TRUE(Shown(6058));

  // Answered No: nothing closed.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  Select(view, {1, 2});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_CLOTURER2));
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages()[0].content.Find("Confirmez-vous la clôture de la pièce"), -1);
  EXPECT_EQ(header(1), std::make_pair(0, 1));

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_CLOTURER2));
  EXPECT_EQ(header(1), std::make_pair(1, 0));
  EXPECT_TRUE(NothingHeld(1, TypePiece::kCommandeClient, ""));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

// A document saved in its window while the list is open shows in the
// list, current on its type's tab.
TEST_F(SalesListCommandsTest, ADocumentSavedInItsWindowShowsInTheOpenList) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  ASSERT_EQ(Numbers(view), std::vector<int32_t>{1});
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 2), 0);
  const auto enregistrer = [this](uint8_t type, const char* prefixe, int32_t numero) {
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(type, prefixe, numero));
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->EnregistrerPiece());
  };
  ASSERT_NO_FATAL_FAILURE(enregistrer(TypePiece::kDevis, "DV", 2));
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1, 2}));
  const QModelIndex current = view->GetGrid()->currentIndex();
  ASSERT_TRUE(current.isValid());
  EXPECT_EQ(current.row(), 1);
  // A list closed is told nothing more.
  frame.reset();
  ASSERT_NO_FATAL_FAILURE(enregistrer(TypePiece::kDevis, "DV", 1));
}

TEST_F(SalesListCommandsTest, OneListWindowAndAListOfItsOwnToChooseADocument) {
  ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", 7), 0);
  area = std::make_unique<QMdiArea>();
  COuvrirPiecesDocTemplate listes(area.get(), modele.get());
  CPieceEditorApp::Get().SetTypeVente(TypePiece::kDevis);
  COuvrirPiecesView* first = listes.Open();
  ASSERT_NE(first, nullptr);
  CPieceEditorApp::Get().SetTypeVente(TypePiece::kFacture);
  EXPECT_EQ(listes.Open(), first);  // brought forward on the invoices' tab
  EXPECT_EQ(first->GetTypePiece(), TypePiece::kFacture);
  EXPECT_EQ(area->subWindowList().size(), 1);

  // A list of its own to choose a document for an edit.
  QWidget owner;
  EEditNoPiece edit(25165, &owner);
  SNoPiece value;
  edit.SetNoPiece(&value);
  COuvrirPiecesView* pick = listes.OpenForPick(&edit, &value, &owner);
  ASSERT_NE(pick, first);
  EXPECT_TRUE(pick->IsCommandEnabled(COuvrirPiecesView::ID_SELECTIONNER));
  EXPECT_FALSE(first->IsCommandEnabled(COuvrirPiecesView::ID_SELECTIONNER));
  Select(pick, {7});
  ASSERT_TRUE(pick->OnCommand(COuvrirPiecesView::ID_SELECTIONNER));
  EXPECT_STREQ(value.prefixe, "FA");
  EXPECT_EQ(value.numero, 7);
  EXPECT_EQ(pick->GetDocument()->GetPickEdit(), nullptr);
}

// "Etiquettes..." hands the selected documents to the labels, which the
// list offers from the start.
TEST_F(SalesListCommandsTest, LabelsTakeTheSelectedDocuments) {
  const long first = AddPiece(TypePiece::kBonLivraison, "BL", 1), second = AddPiece(TypePiece::kBonLivraison, "BL", 2);
  ASSERT_GE(second, 0);
  COuvrirPiecesView* view = Open(TypePiece::kBonLivraison);
  EXPECT_TRUE(view->IsCommandEnabled(COuvrirPiecesView::ID_ETIQUETTES2));
  std::vector<long> asked;
  CListePiecesServices::Get().etiquettes = [&](EDataTable&, const std::vector<long>& selection) { asked = selection; };
  Select(view, {2, 1});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_ETIQUETTES2));
  CListePiecesServices::Get().etiquettes = &CListePiecesServices::Etiquettes;
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<long>{first, second}));
}

}  // namespace

// "Envoi par e-mail (saisie déportée)" hands the tab's type and the
// selected documents to the exchange, on every tab but the down-payment
// invoices and the tickets.
TEST_F(SalesListCommandsTest, SendingTakesTheTypeAndTheSelection) {
  const long first = AddPiece(TypePiece::kDevis, "DE", 1), second = AddPiece(TypePiece::kDevis, "DE", 2);
  for (uint8_t type : {TypePiece::kFactureAcompte, TypePiece::kTicketCaisse}) ASSERT_GE(AddPiece(type, "", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  uint8_t sentType = 0;
  std::vector<long> asked;
  CListePiecesServices::Get().envoi = [&](uint8_t type, const std::vector<long>& selection, QWidget*) {
    sentType = type;
    asked = selection;
  };
  for (uint8_t type : {TypePiece::kFactureAcompte, TypePiece::kTicketCaisse, TypePiece::kDevis}) {
    view->SelectType(type);
    EXPECT_EQ(view->IsCommandEnabled(COuvrirPiecesView::ID_ENVOI_ZEPHAL), type == TypePiece::kDevis) << int(type);
  }
  Select(view, {2, 1});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_ENVOI_ZEPHAL));
  CListePiecesServices::Get().envoi = nullptr;
  EXPECT_FALSE(view->IsCommandEnabled(COuvrirPiecesView::ID_ENVOI_ZEPHAL)) << "no exchange, no command";
  EXPECT_EQ(sentType, TypePiece::kDevis);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<long>{first, second}));
}

}  // namespace sales_list_commands_test
