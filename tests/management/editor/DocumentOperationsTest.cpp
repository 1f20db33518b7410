// What the pages of a document window ask of its document: due dates for
// the amount not covered and the new-due-dates schedule, the footer's
// single payment and terms, the down-payment invoice choice and the shared
// commands with their rights.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Contacts.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CGenererFA.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/ModesReglement.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace document_operations_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

struct Echeance {
  double montant, converti;
  EDate date;
  std::string mode;
};

std::vector<Echeance> Echeances(CFactureDoc& doc) {
  CPiece& copie = doc.GetCopie();
  const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
  copie.SetKeyRangeEcheances();
  CGEcheance& table = *copie.GetEcheances();
  std::vector<Echeance> liste;
  for (long pos = table.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = table.GetNext()) {
    const uint8_t* e = R(table);
    liste.push_back({RecordGet<double>(e, CGEcheance::kMontant), RecordGet<double>(e, CGEcheance::kMontantDevise),
                     RecordGet<EDate>(e, CGEcheance::kDateEcheance),
                     reinterpret_cast<const char*>(e + CGEcheance::kCodeModeRegl)});
  }
  std::memcpy(R(copie), entete.data(), entete.size());
  return liste;
}

std::vector<double> Paiements(CFactureDoc& doc, std::vector<long>* positions = nullptr) {
  CPiece& copie = doc.GetCopie();
  const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
  copie.SetKeyRangePaiements();
  CPaiement& table = *copie.GetPaiements();
  std::vector<double> montants;
  for (long pos = table.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = table.GetNext()) {
    montants.push_back(RecordGet<double>(R(table), CPaiement::kMontant));
    if (positions) positions->push_back(pos);
  }
  std::memcpy(R(copie), entete.data(), entete.size());
  return montants;
}

class DocumentOperationsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(c(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    RecordPut<EDate>(c(), CPiece::kDatePiece, EDate(2024, 1, 10));
  }
  void TearDown() override {
    for (const int commande : {CFactureDoc::ID_FICHE_CLIENT, CFactureDoc::ID_FICHE_MODE_REGL})
      CFactureDoc::SetOuvreurFiche(commande, nullptr);
    EditorFixture::TearDown();
  }
  uint8_t* c() { return R(doc->GetCopie()); }
  // A document without lines whose amount is its adjustment: `regle` paid,
  // `reste` still due.
  void Montants(double regle, double reste) {
    RecordPut<double>(c(), CPiece::kTotalRegle, regle);
    RecordPut<double>(c(), CPiece::kAjustementReste, regle + reste);
    doc->GetCopie().CalcResteAPayer();
    ASSERT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kResteAPayer), reste);
  }

  CFactureDoc* doc = nullptr;
};

TEST_F(DocumentOperationsTest, NewDueDatesSplitTheAmountDueWithTheRemainderOnTheLast) {
  Montants(0, 100);
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(doc->NouvellesEcheances(3, 30, "CHQ"));
  const std::vector<Echeance> liste = Echeances(*doc);
  ASSERT_EQ(liste.size(), 3u);
  const struct {
    double montant;
    EDate date;
  } attendu[] = {{33.33, EDate(2024, 2, 9)}, {33.33, EDate(2024, 3, 10)}, {33.34, EDate(2024, 4, 9)}};
  for (size_t i = 0; i < liste.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(liste[i].montant, attendu[i].montant);
    EXPECT_EQ(liste[i].date, attendu[i].date);
    EXPECT_EQ(liste[i].mode, "CHQ");
    // One rate for all of them, the last one's remainder too.
    EXPECT_DOUBLE_EQ(liste[i].converti, liste[i].montant);
  }
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalEcheances), 100);
  EXPECT_TRUE(doc->IsModified());
  const CFactureDoc::TotauxEcheances totaux = doc->RefreshEcheances();
  EXPECT_DOUBLE_EQ(totaux.net, 100);
  EXPECT_DOUBLE_EQ(totaux.reste, 0);

  // No due date asked for: nothing changes.
  EXPECT_FALSE(doc->NouvellesEcheances(0, 30, "CHQ"));
  EXPECT_EQ(Echeances(*doc).size(), 3u);
}

TEST_F(DocumentOperationsTest, DueDatesForTheAmountNotCovered) {
  // A credit note gets one due date for the whole amount.
  Montants(0, -50);
  doc->GenererEcheancesReste(false);
  std::vector<Echeance> liste = Echeances(*doc);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_DOUBLE_EQ(liste[0].montant, -50);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalEcheances), -50);

  // Already covered with an amount paid: nothing is made again.
  doc->RecalcEcheances(false);
  Montants(20, 80);
  RecordPutText(c(), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  doc->SyncReglementPied(false);
  ASSERT_EQ(Paiements(*doc), std::vector<double>{20});
  doc->GenererEcheancesReste(false);
  liste = Echeances(*doc);
  ASSERT_FALSE(liste.empty());
  double total = 0;
  for (const Echeance& e : liste) total += e.montant;
  EXPECT_DOUBLE_EQ(total, 100);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalEcheances), 100);
  doc->GenererEcheancesReste(false);
  EXPECT_EQ(Echeances(*doc).size(), liste.size());
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalEcheances), 100);
  EXPECT_DOUBLE_EQ(doc->RefreshEcheances().reste, 0);
}

TEST_F(DocumentOperationsTest, FooterPaymentFollowsTheAmountAndZeroDeletesThePayments) {
  Montants(30, 70);
  RecordPutText(c(), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  doc->SyncReglementPied(false);
  std::vector<long> avant;
  EXPECT_EQ(Paiements(*doc, &avant), std::vector<double>{30});
  // A new amount updates the one payment in place.
  RecordPut<double>(c(), CPiece::kTotalRegle, 40);
  doc->SyncReglementPied(false);
  std::vector<long> apres;
  EXPECT_EQ(Paiements(*doc, &apres), std::vector<double>{40});
  EXPECT_EQ(apres, avant);
  // 0 deletes every payment of the document.
  RecordPut<double>(c(), CPiece::kTotalRegle, 0);
  doc->SyncReglementPied(false);
  EXPECT_TRUE(Paiements(*doc).empty());

  // A footer payment without a payment mode is refused.
  std::memset(c() + CPiece::kCodeReglement, 0, CPiece::kTailleCodeReglement);
  RecordPut<double>(c(), CPiece::kTotalRegle, 15);
  doc->OnPiedModified(CFactureDoc::IDC_REGLEMENT);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(5649));
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalRegle), 0);
}

TEST_F(DocumentOperationsTest, FooterTermsOutsideTheRulesLeaveTheDueDate) {
  const EDate avant(2024, 1, 10);
  const struct {
    uint8_t regle;
    int16_t jours;
    bool change;
  } cas[] = {{0, 30, true}, {31, 30, true}, {32, 30, false}, {0, 364, true}, {0, 365, false}};
  for (const auto& t : cas) {
    SCOPED_TRACE(std::to_string(t.regle) + " / " + std::to_string(t.jours));
    RecordPut<EDate>(c(), CPiece::kEchDate, avant);
    RecordPut<int16_t>(c(), CPiece::kJoursEcheance, 0);
    c()[CPiece::kEchRegle] = t.regle;
    RecordPut<int16_t>(c(), CPiece::kEchJours, t.jours);
    doc->OnPiedModified(CFactureDoc::IDC_REGLE);
    EXPECT_EQ(RecordGet<EDate>(c(), CPiece::kEchDate) != avant, t.change);
    EXPECT_EQ(RecordGet<int16_t>(c(), CPiece::kJoursEcheance), t.change ? t.jours : 0);
  }
}

TEST_F(DocumentOperationsTest, HeaderChangesReachTheWorkingCopy) {
  // A new date moves the delivery date by the delay and the due date by
  // the terms.
  RecordPut<int16_t>(c(), CPiece::kDelaiLivraison, 5);
  RecordPut<int16_t>(c(), CPiece::kJoursEcheance, 30);
  c()[CPiece::kTypeEcheance] = 0;
  RecordPut<EDate>(c(), CPiece::kDatePiece, EDate(2024, 3, 1));
  doc->OnEnteteModified(CFactureDoc::IDC_DATE);
  EXPECT_EQ(RecordGet<EDate>(c(), CPiece::kDateLivraison), EDate(2024, 3, 6));
  EXPECT_EQ(RecordGet<EDate>(c(), CPiece::kEchDate), EDate(2024, 3, 31));
  EXPECT_TRUE(doc->IsModified());

  // A chosen contact's block goes into the header.
  CContacts contacts;
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Martin", true), 0);
  const std::vector<uint8_t> contact(R(contacts), R(contacts) + dict::Contacts::kSize);
  doc->OnEnteteModified(CFactureDoc::IDC_CONTACT_LIV, contact.data());
  EXPECT_EQ(std::memcmp(c() + CPiece::kContactLivraison, contact.data() + dict::Contacts::CodeTiers.End(),
                        CPiece::kTailleContact),
            0);

  // Reverse charge prices exclusive of tax.
  c()[CPiece::kSaisieTTC] = 1;
  c()[CPiece::kAutoLiquidation] = 1;
  doc->OnEnteteModified(CFactureDoc::IDC_AUTOLIQUIDATION);
  EXPECT_EQ(c()[CPiece::kSaisieTTC], 0);

  // The stock shown for an article of the lines.
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles)), "A1");
  RecordPut<double>(R(articles), CArticle::kQteEntrees, 12.5);
  ASSERT_GE(articles.Insert(), 0);
  doc->CalcStockArticle("A1", "1");
  EXPECT_DOUBLE_EQ(doc->GetStockArticle(), 12.5);
  doc->CalcStockArticle("INCONNU", "1");
  EXPECT_DOUBLE_EQ(doc->GetStockArticle(), 0);
}

TEST_F(DocumentOperationsTest, AnotherCurrencyTakesItsRateAtTheDocumentDate) {
  ASSERT_GE(AjouterDevise("USD", "Dollar"), 0);
  ASSERT_GE(AjouterDevise("GBP", "Livre"), 0);
  char societe[CHistDev::kTailleCode] = {};
  ASSERT_TRUE(CHistDev::GetDeviseDossier(societe));
  CHistDev taux;
  taux.InitBuffer();
  std::strcpy(static_cast<char*>(taux.GetBuffer()) + CHistDev::kDeviseDossier, societe);
  std::strcpy(static_cast<char*>(taux.GetBuffer()) + CHistDev::kDevise, "USD");
  RecordPut<EDate>(R(taux), CHistDev::kDate, EDate(2024, 1, 1));
  RecordPut<double>(R(taux), CHistDev::kTaux, 1.1);
  ASSERT_GE(taux.Insert(), 0);

  RecordPutText(c(), CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "USD");
  doc->OnEnteteModified(CFactureDoc::IDC_DEVISE);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTauxDevise), 1.1);
  Chaine enDevise;
  enDevise.FormatId(6378, Chaine("Dollar"));
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption() + enDevise);
  EXPECT_TRUE(Messages().empty());

  // A currency without a rate says so and keeps the rate it had.
  RecordPutText(c(), CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "GBP");
  doc->OnEnteteModified(CFactureDoc::IDC_DEVISE);
  ASSERT_EQ(Messages().size(), 1u);
  Chaine sansCours;
  sansCours.FormatId(5832, Chaine("Livre"));
  EXPECT_EQ(Messages()[0].content, sansCours);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTauxDevise), 1.1);

  // Back to the company currency: rate 1, no currency in the title.
  RecordPutText(c(), CPiece::kCodeDevise, CPiece::kTailleCodeDevise, societe);
  doc->OnEnteteModified(CFactureDoc::IDC_DEVISE);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTauxDevise), 1);
  EXPECT_EQ(doc->GetTitle(), doc->GetCaption());
}

TEST_F(DocumentOperationsTest, DownPaymentChoiceKeepsTheTickedOnesAndCancelNone) {
  const std::vector<Chaine> lignes = {"CHQ Chèque : 10.00", "ESP Espèces : 1250.50", "CB Carte : 3.00"};
  {
    CGenererFA dialogue;
    for (const Chaine& l : lignes) dialogue.AjouterReglement(l);
    dialogue.show();
    QListWidget* liste = dialogue.GetListe();
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(1)->text(), ToQString(lignes[1]));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(liste->item(i)->checkState(), Qt::Checked);
    liste->item(1)->setCheckState(Qt::Unchecked);
    dialogue.accept();
    EXPECT_EQ(dialogue.GetResultats(), (std::vector<int>{1, 0, 1}));
  }
  {
    CGenererFA dialogue;
    for (const Chaine& l : lignes) dialogue.AjouterReglement(l);
    dialogue.show();
    dialogue.reject();
    EXPECT_EQ(dialogue.GetResultats(), (std::vector<int>{0, 0, 0}));
  }
  // The save's down payments go through the dialog.
  std::vector<CPiece::ChoixAcompte> choix(3);
  for (size_t i = 0; i < choix.size(); ++i) choix[i].texte = lignes[i];
  OnNextModal([](QWidget* modal) {
    modal->findChild<QListWidget*>(QStringLiteral("ctl26415"))->item(0)->setCheckState(Qt::Unchecked);
    static_cast<QDialog*>(modal)->accept();
  });
  CGenererFA::Choisir(nullptr, choix);
  EXPECT_FALSE(choix[0].coche);
  EXPECT_TRUE(choix[1].coche);
  EXPECT_TRUE(choix[2].coche);
}

TEST_F(DocumentOperationsTest, RecordCommandsAskTheirRightAndStayOffWithoutAWindow) {
  // Nothing registered to open: off in the menu and refused.
  EXPECT_FALSE(doc->IsCommandeActive(CFactureDoc::ID_FICHE_CLIENT));
  EXPECT_FALSE(doc->OnCommande(CFactureDoc::ID_FICHE_CLIENT, nullptr));
  EXPECT_TRUE(Messages().empty());

  std::vector<long> ouvertes;
  CFactureDoc::SetOuvreurFiche(CFactureDoc::ID_FICHE_CLIENT, [&](CFactureDoc&, long pos) {
    ouvertes.push_back(pos);
    return true;
  });
  EXPECT_TRUE(doc->IsCommandeActive(CFactureDoc::ID_FICHE_CLIENT));
  EWistral::SetCurrentUser("SANS", {123});
  EXPECT_FALSE(doc->OnCommande(CFactureDoc::ID_FICHE_CLIENT, nullptr));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(5805));
  EXPECT_TRUE(ouvertes.empty());
  EWistral::SetCurrentUser("AVEC", {1, 123});
  EXPECT_TRUE(doc->OnCommande(CFactureDoc::ID_FICHE_CLIENT, nullptr));
  EXPECT_EQ(ouvertes, std::vector<long>{positionClient});

  // The payment-mode window of a header without a mode and without due
  // dates opens on a new record.
  CFactureDoc::SetOuvreurFiche(CFactureDoc::ID_FICHE_MODE_REGL, [&](CFactureDoc&, long pos) {
    ouvertes.push_back(pos);
    return true;
  });
  EWistral::SetCurrentUser("AVEC", {59});
  for (int offset : {CPiece::kCodeReglementDefaut, CPiece::kCodeReglementTicket, CPiece::kCodeReglement})
    std::memset(c() + offset, 0, CPiece::kTailleCodeReglement);
  EXPECT_TRUE(doc->OnCommande(CFactureDoc::ID_FICHE_MODE_REGL, nullptr));
  EXPECT_EQ(ouvertes.back(), -1);
}

// The payment-mode window opens on the document's mode; from the footer's
// payment, on the payment's mode first.
TEST_F(DocumentOperationsTest, ThePaymentModeWindowOpensOnTheDocumentsMode) {
  AjouterMode("CB", 1);
  AjouterMode("CHQ", 2);
  const auto position = [](const char* code) {
    CModeRegl modes;
    char cle[CModeRegl::kTailleCode] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return modes.GetEqual(0, cle, sizeof cle);
  };
  for (int offset : {CPiece::kCodeReglementDefaut, CPiece::kCodeReglementTicket, CPiece::kCodeReglement})
    std::memset(c() + offset, 0, CPiece::kTailleCodeReglement);
  RecordPutText(c(), CPiece::kCodeReglementTicket, CPiece::kTailleCodeReglement, "CB");
  EXPECT_EQ(doc->PositionModeRegl(false), position("CB"));
  EXPECT_EQ(doc->PositionModeRegl(true), position("CB"));
  RecordPutText(c(), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  EXPECT_EQ(doc->PositionModeRegl(true), position("CHQ"));
  EXPECT_EQ(doc->PositionModeRegl(false), position("CB"));
  // A shown mode that names no stored mode: a new record.
  RecordPutText(c(), CPiece::kCodeReglementTicket, CPiece::kTailleCodeReglement, "XX");
  EXPECT_EQ(doc->PositionModeRegl(false), -1);
  // No shown mode: the terms' mode, not the payment's.
  std::memset(c() + CPiece::kCodeReglementTicket, 0, CPiece::kTailleCodeReglement);
  RecordPutText(c(), CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement, "CB");
  EXPECT_EQ(doc->PositionModeRegl(false), position("CB"));
}

TEST_F(DocumentOperationsTest, ContextMenuStatesAndTheTabsSide) {
  doc->SetModifiedFlag(false);
  std::unique_ptr<QMenu> menu(doc->CreerMenuContextuel(nullptr));
  const auto action = [&](int commande) -> QAction* {
    for (QAction* a : menu->findChildren<QAction*>())
      if (a->data().toInt() == commande) return a;
    return nullptr;
  };
  ASSERT_NE(action(CFactureDoc::ID_VALIDER), nullptr);
  EXPECT_FALSE(action(CFactureDoc::ID_VALIDER)->isEnabled());
  EXPECT_FALSE(action(CFactureDoc::ID_FICHE_COMMERCIAL)->isEnabled());
  EXPECT_TRUE(action(CFactureDoc::ID_IMPRIMER)->isEnabled());
  EXPECT_TRUE(action(CFactureDoc::ID_ONGLETS_BAS)->isChecked());
  EXPECT_EQ(action(CFactureDoc::ID_ETIQUETTES), nullptr);  // purchases only

  doc->SetModifiedFlag(true);
  action(CFactureDoc::ID_ONGLETS_GAUCHE)->trigger();
  EXPECT_EQ(doc->GetPositionOnglets(), CFactureTabbedView::kGauche);
  menu.reset(doc->CreerMenuContextuel(nullptr));
  EXPECT_TRUE(action(CFactureDoc::ID_VALIDER)->isEnabled());
  EXPECT_TRUE(action(CFactureDoc::ID_ONGLETS_GAUCHE)->isChecked());
  EXPECT_FALSE(action(CFactureDoc::ID_ONGLETS_BAS)->isChecked());
  // The jumps to the payment and due-date tabs.
  EXPECT_TRUE(doc->OnCommande(CFactureDoc::ID_ECHEANCES, nullptr));
  EXPECT_TRUE(doc->OnCommande(CFactureDoc::ID_REGLEMENTS, nullptr));
}

}  // namespace

}  // namespace document_operations_test
