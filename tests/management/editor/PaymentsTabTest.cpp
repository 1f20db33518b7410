// The payments tab of a document window: the conversion between the
// document's currency and the payment's, the payments that may no longer
// change, where a new payment goes, the checks before a payment is
// written and the document's figures after.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QLabel>
#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "dict/Devises.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CPiedTabView.h"
#include "management/editor/CReglementsPieceMsg.h"
#include "management/editor/CReglementsTabView.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/grid/EPropFields.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/ModesReglement.h"

namespace payments_tab_test {

namespace {

namespace P = dict::Paiement;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }


class PaymentsTabTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    AjouterMode("CHQ", 0);
    AjouterMode("PRL", CModeRegl::natPrelevement);
  }
  void TearDown() override {
    vue.reset();
    EditorFixture::TearDown();
  }
  void Ouvrir(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    doc = modele->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    RecordPutText(c(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, TypePiece::IsAchat(type) ? "F1" : "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    doc->SetValidable(true);
    vue = std::make_unique<CReglementsTabView>(doc, nullptr);
    vue->OnInitialUpdate();
  }
  uint8_t* c() { return R(doc->GetCopie()); }
  uint8_t* p() { return static_cast<uint8_t*>(vue->GetGrid().GetBuffer()); }
  Chaine Devise() { return Chaine(reinterpret_cast<const char*>(c() + CPiece::kCodeDevise)); }
  // The conversion flag of currency `code`.
  static void Conversion(const Chaine& code, int in) {
    CDevises devises;
    char cle[CDevises::kTailleCode] = {};
    code.CopyToBuffer(cle, sizeof cle, 0);
    long pos = devises.GetEqual(0, cle, sizeof cle);
    if (pos < 0) pos = AjouterDevise(code.GetString(), code.GetString());
    ASSERT_GE(pos, 0);
    ASSERT_GE(devises.RePos(pos), 0);
    std::memcpy(R(devises) + CDevises::kDeviseIN, &in, sizeof in);
    ASSERT_GE(devises.Update(pos), 0);
  }
  // A payment of the document written into the working copy.
  long Paiement(double montant, const char* mode, int32_t numero) {
    CPaiement& table = *doc->GetCopie().GetPaiements();
    table.InitBuffer();
    uint8_t* r = R(table);
    std::memcpy(r + CPaiement::kTypePiece, c(), CPiece::kTailleIdentite);
    RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, "C1");
    RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
    RecordPut<int32_t>(r, CPaiement::kNumPaiement, numero);
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPut<double>(r, CPaiement::kMontantDevise, montant);
    return table.Insert();
  }

  CFactureDoc* doc = nullptr;
  std::unique_ptr<CReglementsTabView> vue;
};

TEST_F(PaymentsTabTest, AmountsFollowTheRateAndTheCurrencies) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_GE(AjouterDevise("USD", "Dollar"), 0);
  const Chaine piece = Devise();
  const struct {
    uint32_t colonne;
    bool autre;  // the payment in another currency than the document
    int in;      // the conversion flag of the payment currency
    double a, b, taux, attenduA, attenduB;
  } cas[] = {
      {CReglementsPieceMsg::colMontantDevise, true, 0, 0, 100, 2, 50, 100},
      {CReglementsPieceMsg::colMontantDevise, true, 1, 0, 100, 2, 50, 100},
      {CReglementsPieceMsg::colMontantDevise, false, 0, 0, 100, 2, 50, 100},
      {CReglementsPieceMsg::colMontantDevise, false, 1, 0, 100, 2, 200, 100},
      {CReglementsPieceMsg::colMontantDevise, true, 0, 0, 100, 3, 33.33, 100},
      {CReglementsPieceMsg::colMontant, true, 0, 100, 0, 2, 100, 200},
      {CReglementsPieceMsg::colMontant, true, 1, 100, 0, 2, 100, 200},
      {CReglementsPieceMsg::colMontant, false, 0, 100, 0, 2, 100, 200},
      {CReglementsPieceMsg::colMontant, false, 1, 100, 0, 2, 100, 50},
      {CReglementsPieceMsg::colMontant, false, 1, 100, 0, 3, 100, 33.33},
      {CReglementsPieceMsg::colTaux, true, 0, 0, 40, 1.5, 60, 40},
  };
  for (const auto& t : cas) {
    SCOPED_TRACE(std::to_string(t.colonne) + (t.autre ? " autre" : " meme") + " in " + std::to_string(t.in) +
                 " taux " + std::to_string(t.taux));
    Conversion(t.autre ? Chaine("USD") : piece, t.in);
    std::memset(p(), 0, CPaiement::kTailleRecord);
    RecordPutText(p(), CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, t.autre ? "USD" : piece.GetString());
    RecordPut<double>(p(), CPaiement::kTaux, t.taux);
    RecordPut<double>(p(), CPaiement::kMontant, t.a);
    RecordPut<double>(p(), CPaiement::kMontantDevise, t.b);
    vue->GetMsg().OnModifyControl(t.colonne, 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), t.attenduA);
    EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontantDevise), t.attenduB);
    // The row always names the document's currency.
    EXPECT_EQ(Chaine(reinterpret_cast<const char*>(p() + P::CodeDevisePiece.offset)), piece);
  }
  EXPECT_TRUE(doc->IsModified());

  // A payment in the document's own currency: rate 1, equal amounts; an
  // empty currency becomes the document's.
  std::memset(p(), 0, CPaiement::kTailleRecord);
  RecordPut<EDate>(p(), CPaiement::kDatePaiement, EDate(2024, 1, 10));
  RecordPut<double>(p(), CPaiement::kMontantDevise, 75);
  vue->GetMsg().OnModifyControl(CReglementsPieceMsg::colDevise, 0);
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(p() + CPaiement::kCodeDevise)), piece);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTaux), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), 75);

  // Changing the currency on a document outside the national VAT regime
  // clears the deposit mark.
  c()[CPiece::kRegimeTaxe] = 1;
  p()[CPaiement::kAvecFactureAcompte] = 1;
  p()[CPaiement::kCodeTVAAcompte] = 2;
  vue->GetMsg().OnModifyControl(CReglementsPieceMsg::colDevise, 0);
  EXPECT_EQ(p()[CPaiement::kAvecFactureAcompte], 0);
  EXPECT_EQ(p()[CPaiement::kCodeTVAAcompte], 0);
}

TEST_F(PaymentsTabTest, ColumnsByKindOfDocumentAndKeptFromOneWindowToTheNext) {
  const auto colonnes = [&] {
    std::vector<uint32_t> liste;
    for (int n = 0; n < vue->GetGrid().GetNbCols(); ++n) liste.push_back(vue->GetGrid().GetColId(n));
    return liste;
  };
  const auto contient = [](const std::vector<uint32_t>& liste, uint32_t colonne) {
    return std::find(liste.begin(), liste.end(), colonne) != liste.end();
  };
  Ouvrir(TypePiece::kFactureFournisseur);
  EXPECT_FALSE(contient(colonnes(), CReglementsPieceMsg::colRum));
  EXPECT_FALSE(contient(colonnes(), CReglementsPieceMsg::colDateSignature));
  vue.reset();
  Ouvrir(TypePiece::kFacture);
  std::vector<uint32_t> avant = colonnes();
  ASSERT_FALSE(avant.empty());
  EXPECT_EQ(avant.front(), CReglementsPieceMsg::colMode);
  EXPECT_TRUE(contient(avant, CReglementsPieceMsg::colRum));
  EXPECT_TRUE(contient(avant, CReglementsPieceMsg::colDateSignature));
  // A column taken off stays off in the next window of a sales document.
  ASSERT_TRUE(vue->GetGrid().RemoveCol(CReglementsPieceMsg::colDevise));
  avant.erase(std::find(avant.begin(), avant.end(), CReglementsPieceMsg::colDevise));
  vue.reset();
  vue = std::make_unique<CReglementsTabView>(doc, nullptr);
  vue->OnInitialUpdate();
  EXPECT_EQ(colonnes(), avant);
}

TEST_F(PaymentsTabTest, WhichCellsMayChange) {
  Ouvrir(TypePiece::kCommandeClient);
  CReglementsPieceMsg& msg = vue->GetMsg();
  const auto editable = [&](uint32_t colonne) { return msg.IsEditCol(colonne) != 0; };
  std::memset(p(), 0, CPaiement::kTailleRecord);
  RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
  EXPECT_TRUE(editable(CReglementsPieceMsg::colMontant));
  EXPECT_TRUE(editable(CReglementsPieceMsg::colAcompte));
  EXPECT_FALSE(editable(CReglementsPieceMsg::colTauxTVA));
  EXPECT_FALSE(editable(CReglementsPieceMsg::colRum));
  for (const uint32_t jamais : {CReglementsPieceMsg::colPrefixeAcompte, CReglementsPieceMsg::colNumeroAcompte,
                                CReglementsPieceMsg::colLectureSeule1, CReglementsPieceMsg::colLectureSeule4})
    EXPECT_FALSE(editable(jamais)) << jamais;
  // The deposit's VAT rate once the mark is set; the mandate for a direct
  // debit.
  p()[CPaiement::kAvecFactureAcompte] = 1;
  EXPECT_TRUE(editable(CReglementsPieceMsg::colTauxTVA));
  RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "PRL");
  EXPECT_TRUE(editable(CReglementsPieceMsg::colRum));
  EXPECT_TRUE(editable(CReglementsPieceMsg::colDateSignature));

  // Remitted, pointed, or a deposit already invoiced: nothing.
  const struct {
    const char* cas;
    int offset;
  } verrous[] = {{"remis", CPaiement::kRemisEnBanque}, {"pointe", P::TickDialogValidation.offset},
                 {"facture", CPaiement::kNumeroAcompte}};
  for (const auto& v : verrous) {
    SCOPED_TRACE(v.cas);
    std::memset(p(), 0, CPaiement::kTailleRecord);
    if (v.offset == CPaiement::kNumeroAcompte) {
      p()[CPaiement::kAvecFactureAcompte] = 1;
      RecordPut<int32_t>(p(), CPaiement::kNumeroAcompte, 7);
    } else {
      p()[v.offset] = 1;
    }
    for (const uint32_t colonne : {CReglementsPieceMsg::colMode, CReglementsPieceMsg::colDate,
                                   CReglementsPieceMsg::colMontant, CReglementsPieceMsg::colAcompte})
      EXPECT_FALSE(editable(colonne)) << colonne;
    EXPECT_EQ(msg.BeforeDeleteLine(), 0);
  }
  // A deposit mark without its invoice stays open; off an order, no mark.
  std::memset(p(), 0, CPaiement::kTailleRecord);
  p()[CPaiement::kAvecFactureAcompte] = 1;
  EXPECT_EQ(msg.BeforeDeleteLine(), 1);
}

TEST_F(PaymentsTabTest, ARemittedPaymentStaysWhenDeleted) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_GE(Paiement(30, "CHQ", 2), 0);
  CPaiement& table = *doc->GetCopie().GetPaiements();
  R(table)[CPaiement::kRemisEnBanque] = 1;
  ASSERT_GE(table.Update(), 0);
  EGrid& grille = vue->GetGrid();
  grille.Reset();
  ASSERT_TRUE(grille.SetFocus(0));
  // The grid's menu offers the row's commands once a payment is in focus.
  const std::unique_ptr<QMenu> menu(vue->CreerMenuGrille());
  ASSERT_EQ(menu->actions().size(), 3);
  for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled()) << action->data().toInt();
  doc->SetModifiedFlag(false);
  EXPECT_FALSE(vue->OnCommande(CReglementsTabView::ID_SUPPRIMER));
  doc->GetCopie().SetKeyRangePaiements();
  EXPECT_GE(table.GetFirst(CPaiement::kCleDocument), 0);
  EXPECT_FALSE(doc->IsModified());
  // The same payment not remitted goes.
  R(table)[CPaiement::kRemisEnBanque] = 0;
  ASSERT_GE(table.Update(), 0);
  grille.Reset();
  ASSERT_TRUE(grille.SetFocus(0));
  EXPECT_TRUE(vue->OnCommande(CReglementsTabView::ID_SUPPRIMER));
  doc->GetCopie().SetKeyRangePaiements();
  EXPECT_LT(table.GetFirst(CPaiement::kCleDocument), 0);
}

TEST_F(PaymentsTabTest, ANewPaymentTakesItsNumberAndPositionFromItsNeighbours) {
  Ouvrir(TypePiece::kFacture);
  const auto ligne = [](int32_t numero, double position) {
    std::vector<uint8_t> r(CPaiement::kTailleRecord, 0);
    RecordPut<int32_t>(r.data(), CPaiement::kNumPaiement, numero);
    RecordPut<double>(r.data(), CPaiement::kPosPaiement, position);
    return r;
  };
  const double fin = CReglementsPieceMsg::kPositionFin;
  const struct {
    const char* cas;
    std::vector<uint8_t> avant, apres;
    int32_t numero;
    double position;
  } cas[] = {{"vide", {}, {}, 1, fin},
             {"apres la derniere", ligne(4, 10), {}, 5, fin},
             {"entre deux du meme numero", ligne(4, 10), ligne(4, 20), 4, 15},
             {"avant un autre numero", ligne(3, 10), ligne(4, 20), 4, 10},
             {"en tete", {}, ligne(4, 20), 4, 10}};
  for (const auto& t : cas) {
    SCOPED_TRACE(t.cas);
    std::memset(p(), 0, CPaiement::kTailleRecord);
    vue->GetMsg().BeforeInsertLine(t.avant.empty() ? nullptr : t.avant.data(), t.apres.empty() ? nullptr : t.apres.data());
    EXPECT_EQ(RecordGet<int32_t>(p(), CPaiement::kNumPaiement), t.numero);
    EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kPosPaiement), t.position);
    EXPECT_EQ(p()[CPaiement::kOrigine], CPaiement::origineVente);
    EXPECT_TRUE(RecordGet<EDate>(p(), CPaiement::kDatePaiement).IsValid());
    EXPECT_EQ(Chaine(reinterpret_cast<const char*>(p() + CPaiement::kCodeDevise)), Devise());
    EXPECT_EQ(std::memcmp(p() + CPaiement::kTypePiece, c(), CPiece::kTailleIdentite), 0);
  }
}

TEST_F(PaymentsTabTest, APaymentIsCheckedThenCounted) {
  Ouvrir(TypePiece::kFacture);
  ASSERT_GE(AjouterDevise("USD", "Dollar"), 0);
  CReglementsPieceMsg& msg = vue->GetMsg();
  const auto remplir = [&](const char* mode, double montant, const char* devise, double taux) {
    std::memset(p(), 0, CPaiement::kTailleRecord);
    RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
    RecordPut<double>(p(), CPaiement::kMontant, montant);
    RecordPutText(p(), CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, devise);
    RecordPut<double>(p(), CPaiement::kTaux, taux);
  };
  const Chaine piece = Devise();
  const struct {
    const char* mode;
    double montant;
    const char* devise;
    double taux;
    int message;  // 0: none
  } refus[] = {{"XXX", 10, piece.GetString(), 1, CReglementsPieceMsg::kModeIncorrect},
               {"", 10, piece.GetString(), 1, CReglementsPieceMsg::kModeIncorrect},
               {"CHQ", 0, piece.GetString(), 1, 0},
               {"CHQ", 0.001, piece.GetString(), 1, 0},
               {"CHQ", 10, "ZZZ", 1, CReglementsPieceMsg::kDeviseIncorrecte},
               {"CHQ", 10, "USD", 0, CReglementsPieceMsg::kCoursManquant}};
  for (const auto& t : refus) {
    SCOPED_TRACE(std::string(t.mode) + " " + std::to_string(t.montant) + " " + t.devise);
    const size_t avant = Messages().size();
    remplir(t.mode, t.montant, t.devise, t.taux);
    EXPECT_EQ(msg.BeforeWriteLine(), 0);
    ASSERT_EQ(Messages().size(), avant + (t.message ? 1 : 0));
    if (t.message) {
      Chaine attendu;
      attendu.FormatId(static_cast<unsigned>(t.message), Chaine("USD"));
      EXPECT_EQ(Messages().back().content, t.message == CReglementsPieceMsg::kCoursManquant ? attendu : Texte(t.message));
    }
    // Nothing reached the document.
    EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalRegle), 0);
  }
  Conversion(piece, 0);
  remplir("CHQ", 25, piece.GetString(), 1);
  EXPECT_EQ(msg.BeforeWriteLine(), 1);
  EXPECT_TRUE(RecordGet<EDate>(p(), CPaiement::kDatePaiement).IsValid());

  // Written through the grid: the amount counts, the mode becomes the
  // document's, the figures follow.
  RecordPut<double>(c(), CPiece::kAjustementReste, 100);
  doc->GetCopie().CalcResteAPayer();
  EGrid& grille = vue->GetGrid();
  grille.Reset();
  ASSERT_TRUE(grille.OnInsert());
  // Typing in the new row fills it from the document.
  ASSERT_TRUE(grille.EditCurrent());
  EXPECT_EQ(std::memcmp(p() + CPaiement::kTypePiece, c(), CPiece::kTailleIdentite), 0);
  RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
  RecordPut<double>(p(), CPaiement::kMontant, 25);
  msg.OnModifyControl(CReglementsPieceMsg::colMontant, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontantDevise), 25);
  msg.SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalRegle), 25);
  EXPECT_STREQ(reinterpret_cast<const char*>(c() + CPiece::kCodeReglement), "CHQ");
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kResteAPayer), 75);
  EXPECT_TRUE(vue->findChild<QLabel*>("ctl25194")->text().startsWith(QStringLiteral("75.00")));
  ASSERT_TRUE(grille.SetFocus(0));
  ASSERT_TRUE(vue->OnCommande(CReglementsTabView::ID_SUPPRIMER));
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalRegle), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kResteAPayer), 100);
}

TEST_F(PaymentsTabTest, ADirectDebitTakesTheCustomersMandate) {
  MandatClient("C1", "CHQ", "RUM-C1", EDate(2023, 5, 2), 2);
  const struct {
    const char* cas;
    uint8_t type;
    const char* mode;
    bool mandat;
  } cas[] = {{"vente prelevement", TypePiece::kFacture, "PRL", true},
             {"vente cheque", TypePiece::kFacture, "CHQ", false},
             {"achat prelevement", TypePiece::kFactureFournisseur, "PRL", false}};
  for (const auto& t : cas) {
    SCOPED_TRACE(t.cas);
    vue.reset();
    Ouvrir(t.type);
    std::memset(p(), 0, CPaiement::kTailleRecord);
    RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, t.mode);
    vue->GetMsg().OnModifyControl(CReglementsPieceMsg::colMode, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(p() + P::RefMandat.offset), t.mandat ? "RUM-C1" : "");
    EXPECT_EQ(RecordGet<EDate>(p(), P::Date2.offset), t.mandat ? EDate(2023, 5, 2) : EDate());
    EXPECT_EQ(p()[P::FinalRecurrentPremierOFF.offset], t.mandat ? 2 : 0);
  }
}

TEST_F(PaymentsTabTest, TheDepositRateAndTheSequenceAreChosenFromLists) {
  Ouvrir(TypePiece::kCommandeClient);
  for (int n = 0; n < 3; ++n)
    RecordPut<double>(c(), CPiece::kTauxTVA + n * static_cast<int>(sizeof(double)), n == 0 ? 0 : n == 1 ? 5.5 : 20);
  CReglementsPieceMsg& msg = vue->GetMsg();
  std::memset(p(), 0, CPaiement::kTailleRecord);
  p()[CPaiement::kAvecFactureAcompte] = 1;
  QWidget parent;
  const auto choisir = [&](uint32_t colonne, int index) {
    std::unique_ptr<EControl> controle(msg.GetControl(colonne, &parent));
    auto* liste = dynamic_cast<QComboBox*>(controle->GetWidget());
    EControl::SetOrigin(liste, p());
    EXPECT_EQ(liste->count(), colonne == CReglementsPieceMsg::colSequence ? 5 : CPiece::kNbCodesTaxe);
    EXPECT_FALSE(liste->isEditable());
    liste->setCurrentIndex(index);
    emit liste->activated(index);
    msg.OnModifyControl(colonne, 0);
    return liste->itemText(index);
  };
  // The rate shown is the document's at the index chosen, and the row's
  // rate follows it.
  EXPECT_EQ(choisir(CReglementsPieceMsg::colTauxTVA, 2), QStringLiteral("20.00"));
  EXPECT_EQ(p()[CPaiement::kCodeTVAAcompte], 2);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTauxTVAAcompte), 20);
  EXPECT_EQ(choisir(CReglementsPieceMsg::colTauxTVA, 1), QStringLiteral("5.50"));
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTauxTVAAcompte), 5.5);
  EXPECT_EQ(choisir(CReglementsPieceMsg::colSequence, 4), QString::fromUtf16(u"Dernier prélèvement d’une série (FINAL)"));
  EXPECT_EQ(p()[P::FinalRecurrentPremierOFF.offset], 4);
  // A stored sequence shows as its item.
  p()[P::FinalRecurrentPremierOFF.offset] = 1;
  std::unique_ptr<EControl> sequence(msg.GetControl(CReglementsPieceMsg::colSequence, &parent));
  EControl::SetOrigin(sequence->GetWidget(), p());
  EXPECT_EQ(dynamic_cast<QComboBox*>(sequence->GetWidget())->currentIndex(), 1);
}

TEST_F(PaymentsTabTest, ACurrencyChosenWhileItsColumnIsHiddenIsTakenOnceTheGridSettles) {
  Ouvrir(TypePiece::kFacture);
  // The document's own currency: rate 1 once taken.
  const Chaine piece = Devise();
  Conversion(piece, 0);
  CReglementsPieceMsg& msg = vue->GetMsg();
  EEditCombo combo(CReglementsPieceMsg::colDevise, nullptr);
  ASSERT_TRUE(combo.Init(CDevises::kTableId, 0, -1, dict::Devises::Code.id));
  char cle[CDevises::kTailleCode] = {};
  piece.CopyToBuffer(cle, sizeof cle, 0);
  ASSERT_GE(combo.GetData()->GetEqual(0, cle, sizeof cle), 0);
  const auto preparer = [&] {
    std::memset(p(), 0, CPaiement::kTailleRecord);
    RecordPut<EDate>(p(), CPaiement::kDatePaiement, EDate(2024, 1, 10));
    RecordPutText(p(), P::CodeDevisePiece.offset, CPaiement::kTailleCodeDevise, piece.GetString());
    RecordPut<double>(p(), CPaiement::kMontantDevise, 30);
  };
  QCoreApplication::processEvents();
  ASSERT_TRUE(vue->GetGrid().RemoveCol(CReglementsPieceMsg::colDevise));
  // The choice is made on the row in edition: the new one.
  ASSERT_TRUE(vue->GetGrid().SetFocus(0));
  ASSERT_EQ(vue->GetGrid().GetFocusLine(), EGrid::lineNew);
  preparer();
  msg.OnSetData(CReglementsPieceMsg::colDevise, &combo);
  // The code is the row's; the rest waits.
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(p() + CPaiement::kCodeDevise)), piece);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTaux), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), 0);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTaux), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), 30);
  // Shown, the choice is taken at once, the same way.
  ASSERT_TRUE(vue->GetGrid().AddCol(CReglementsPieceMsg::colDevise, Chaine(), 80));
  preparer();
  msg.OnSetData(CReglementsPieceMsg::colDevise, &combo);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kTaux), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), 30);
  // No second handling comes from the message loop.
  RecordPut<double>(p(), CPaiement::kMontant, 1);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(RecordGet<double>(p(), CPaiement::kMontant), 1);
}

TEST_F(PaymentsTabTest, ThePropertiesOfferNeitherTheRemittedMarkNorAPurchasesDeposits) {
  const struct {
    uint8_t type;
    bool acomptes;
  } cas[] = {{TypePiece::kCommandeClient, true}, {TypePiece::kCommandeFournisseur, false}};
  for (const auto& t : cas) {
    SCOPED_TRACE(t.type);
    vue.reset();
    Ouvrir(t.type);
    bool vu = false;
    QTimer::singleShot(0, [&] {
      auto* feuille = dynamic_cast<EGridPropSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(feuille, nullptr);
      feuille->GetTabs()->setCurrentIndex(0);
      EPropFields* champs = feuille->GetFieldsPage();
      ASSERT_NE(champs, nullptr);
      champs->EnsureCreated();
      vu = true;
      EXPECT_EQ(champs->FindItem(P::RemisEnBanque.id, 0), nullptr);
      EXPECT_NE(champs->FindItem(P::Libelle.id, 0), nullptr);
      for (const uint32_t acompte : {P::AvecFactureAcompte.id, P::PrefixeAcompte.id, P::NumeroAcompte.id})
        if (!t.acomptes) {
          EXPECT_EQ(champs->FindItem(acompte, 0), nullptr) << acompte;
        }
      feuille->reject();
    });
    EXPECT_TRUE(vue->OnCommande(CReglementsTabView::ID_PROPRIETES));
    EXPECT_TRUE(vu);
  }
}

TEST_F(PaymentsTabTest, TheTabsOfAWindowTakeTheFooterPaymentBetweenThem) {
  // The editor's own pages, whatever another test put in their place.
  CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPied, &CPiedTabView::Creer);
  CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgReglements, &CReglementsTabView::Creer);
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
  CFactureDoc* fenetre = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(fenetre, nullptr);
  auto* cadre = static_cast<CFactureMDIChildWnd*>(fenetre->GetFrame());
  ASSERT_NE(cadre, nullptr);
  CFactureTabbedView* onglets = cadre->GetTabbedView();
  auto* reglements = fenetre->FindView<CReglementsTabView>();
  auto* pied = fenetre->FindView<CPiedTabView>();
  ASSERT_NE(reglements, nullptr);
  ASSERT_NE(pied, nullptr);
  const auto index = [&](CFacturePage* page) {
    for (int i = 0; i < onglets->GetTabCount(); ++i)
      if (onglets->GetPage(i) == page) return i;
    return -1;
  };
  uint8_t* entete = R(fenetre->GetCopie());
  RecordPutText(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  fenetre->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
  QCoreApplication::processEvents();
  ASSERT_TRUE(fenetre->IsValidable());
  RecordPut<double>(entete, CPiece::kAjustementReste, 100);
  onglets->SelectTab(index(pied));
  // The footer's payment, typed there, is in the payments tab's grid.
  RecordPutText(entete, CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  RecordPut<double>(entete, CPiece::kTotalRegle, 40);
  onglets->SelectTab(index(reglements));
  // The payment and the new-line row.
  EXPECT_EQ(reglements->GetGrid().GetNbRows(), 2);
  EXPECT_GE(reglements->GetGrid().GetLine(0), 0);
  EXPECT_TRUE(reglements->findChild<QLabel*>("ctl25259")->text().startsWith(QStringLiteral("40.00")));
  EXPECT_TRUE(reglements->findChild<QLabel*>("ctl25194")->text().startsWith(QStringLiteral("60.00")));
  onglets->SelectTab(index(pied));
  EXPECT_TRUE(pied->findChild<QWidget*>("ctl27154")->isVisibleTo(pied));
  modele->CloseAllDocuments(false);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
}

// A payment row of amount 0 is refused without a word of its own: saving
// tells why and keeps the row; closing asks whether to give the row up,
// and going on leads to the save question with the written payments kept.
TEST_F(PaymentsTabTest, APaymentRowOfZeroSaysWhyAndMayBeGivenUpOnClosing) {
  CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgReglements, &CReglementsTabView::Creer);
  CPieceEditorApp::Get().SetTypePiece(TypePiece::kFacture);
  CFactureDoc* fenetre = modele->OpenDocumentFile(nullptr);
  ASSERT_NE(fenetre, nullptr);
  CFactureTabbedView* onglets = static_cast<CFactureMDIChildWnd*>(fenetre->GetFrame())->GetTabbedView();
  auto* reglements = fenetre->FindView<CReglementsTabView>();
  ASSERT_NE(reglements, nullptr);
  uint8_t* entete = R(fenetre->GetCopie());
  RecordPutText(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  fenetre->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
  QCoreApplication::processEvents();
  ASSERT_TRUE(fenetre->IsValidable());
  RecordPut<double>(entete, CPiece::kAjustementReste, 100);
  Conversion(Chaine(reinterpret_cast<const char*>(entete + CPiece::kCodeDevise)), 0);
  for (int i = 0; i < onglets->GetTabCount(); ++i)
    if (onglets->GetPage(i) == reglements) onglets->SelectTab(i);
  EGrid& grille = reglements->GetGrid();
  CReglementsPieceMsg& msg = reglements->GetMsg();
  uint8_t* p = static_cast<uint8_t*>(grille.GetBuffer());
  const auto saisir = [&](double montant) {
    ASSERT_TRUE(grille.OnInsert());
    ASSERT_TRUE(grille.EditCurrent());
    RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
    RecordPut<double>(p, CPaiement::kMontant, montant);
    msg.OnModifyControl(CReglementsPieceMsg::colMontant, 0);
    msg.SetModifyLine(true);
  };
  saisir(25);
  ASSERT_TRUE(grille.SaveCurrent(true));
  saisir(0);
  Chaine nul, abandon;
  nul.LoadString(CReglementsPieceMsg::kMontantNul);
  abandon.LoadString(65087);

  // Ctrl+S: the reason, and the row stays to be put right.
  size_t avant = Messages().size();
  EXPECT_FALSE(fenetre->Valider(false));
  ASSERT_EQ(Messages().size(), avant + 1);
  EXPECT_EQ(Messages().back().content, nul);
  EXPECT_TRUE(msg.IsModifyLine());

  // Closing, answered No: nothing given up, the window stays.
  avant = Messages().size();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(fenetre->SaveModified());
  ASSERT_EQ(Messages().size(), avant + 1);
  EXPECT_EQ(Messages().back().content, nul + "\n" + abandon);
  EXPECT_TRUE(msg.IsModifyLine());
  EXPECT_DOUBLE_EQ(RecordGet<double>(entete, CPiece::kTotalRegle), 25);

  // Answered Yes: the row goes, the save question follows (Cancel keeps
  // the window) and the written payment is still there.
  avant = Messages().size();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(fenetre->SaveModified());
  ASSERT_EQ(Messages().size(), avant + 2);
  EXPECT_EQ(Messages().back().buttons & EAppServices::kTaskButtonCancel, EAppServices::kTaskButtonCancel);
  EXPECT_FALSE(msg.IsModifyLine());
  EXPECT_DOUBLE_EQ(RecordGet<double>(entete, CPiece::kTotalRegle), 25);
  EXPECT_EQ(grille.GetNbRows(), 2) << "the written payment and the new-line row";
  modele->CloseAllDocuments(false);
}

// The due dates of a document: amount and whether a payment settles it.
struct Echeance {
  double montant;
  bool reglee;
  bool operator==(const Echeance&) const = default;
};

void PrintTo(const Echeance& e, std::ostream* os) { *os << e.montant << (e.reglee ? " settled" : " open"); }

std::vector<Echeance> Echeances(CPiece& piece) {
  piece.SetKeyRangeEcheances();
  CGEcheance& table = *piece.GetEcheances();
  std::vector<Echeance> liste;
  for (long pos = table.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = table.GetNext())
    liste.push_back({RecordGet<double>(R(table), CGEcheance::kMontant),
                     RecordGet<int32_t>(R(table), CGEcheance::kNumLettrage) != 0});
  std::sort(liste.begin(), liste.end(), [](const Echeance& a, const Echeance& b) {
    return a.reglee != b.reglee ? a.reglee : a.montant < b.montant;
  });
  return liste;
}

// A payment typed in the grid settles part of the document: the due dates
// are those of its payments, one each, then the terms' due dates for what
// remains, in the window, once stored and on the printed document.
TEST_F(PaymentsTabTest, APartPaymentLeavesTheTermsDueDatesForWhatRemains) {
  // The save moves the customer's balance.
  const EffetsTiers effets;
  // The terms: 30 % at 30 days, 70 % at 60 days.
  CModeRegl modes;
  modes.InitBuffer();
  uint8_t* m = R(modes);
  RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, "T37");
  m[CModeRegl::kPourcentage] = 30;
  m[CModeRegl::kPourcentage + 1] = 70;
  RecordPut<int16_t>(m, CModeRegl::kDelai, 30);
  RecordPut<int16_t>(m, CModeRegl::kDelai + 2, 60);
  ASSERT_GE(modes.Insert(), 0);
  const std::vector<uint8_t> termes37(m, m + modes.GetSizeBuffer());
  const struct {
    const char* cas;
    double total;
    std::vector<double> paiements;
    std::vector<Echeance> echeances;
    std::vector<double> imprimees;
  } cas[] = {
      {"one cheque", 18.67, {5.60}, {{5.60, true}, {3.92, false}, {9.15, false}}, {3.92, 9.15}},
      {"two payments", 18.67, {5.60, 2}, {{2, true}, {5.60, true}, {3.32, false}, {7.75, false}}, {3.32, 7.75}},
      {"credit note", -40, {-10}, {{-10, true}, {-30, false}}, {-30}},
  };
  for (const auto& t : cas) {
    SCOPED_TRACE(t.cas);
    Ouvrir(TypePiece::kFacture);
    Conversion(Devise(), 0);
    doc->GetCopie().CopierConditions(termes37.data());
    RecordPut<double>(c(), CPiece::kAjustementReste, t.total);
    doc->GetCopie().CalcResteAPayer();
    doc->RecalcEcheances(false);
    const std::vector<Echeance> termes =
        t.total > 0 ? std::vector<Echeance>{{5.60, false}, {13.07, false}} : std::vector<Echeance>{{-40, false}};
    ASSERT_EQ(Echeances(doc->GetCopie()), termes);

    EGrid& grille = vue->GetGrid();
    CReglementsPieceMsg& msg = vue->GetMsg();
    for (const double montant : t.paiements) {
      grille.Reset();
      ASSERT_TRUE(grille.SetFocus(grille.GetNbRows() - 1));
      ASSERT_TRUE(grille.OnInsert());
      ASSERT_TRUE(grille.EditCurrent());
      RecordPutText(p(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
      RecordPut<double>(p(), CPaiement::kMontant, montant);
      msg.OnModifyControl(CReglementsPieceMsg::colMontant, 0);
      msg.SetModifyLine(true);
      ASSERT_TRUE(grille.SaveCurrent(true));
    }
    double regle = 0;
    for (const double montant : t.paiements) regle += montant;
    EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalRegle), regle);
    EXPECT_DOUBLE_EQ(RecordGet<double>(c(), CPiece::kTotalEcheances), t.total);
    EXPECT_EQ(Echeances(doc->GetCopie()), t.echeances);
    EXPECT_DOUBLE_EQ(doc->RefreshEcheances().reste, 0);

    doc->SetModifiedFlag(true);
    ASSERT_TRUE(doc->EnregistrerPiece()) << (Messages().empty() ? std::string() : Messages().back().content.GetString());
    CPiece& piece = doc->GetPiece();
    uint8_t* r = R(piece);
    EXPECT_NEAR(RecordGet<double>(r, CPiece::kResteAPayer), t.total - regle, 1e-9);
    EXPECT_NEAR(RecordGet<double>(r, CPiece::kTotalEcheances), t.total, 1e-9);
    EXPECT_EQ(Echeances(piece), t.echeances);
    piece.MajEcheancesImpression(false);
    std::vector<double> imprimees;
    for (int i = 0; i < CPiece::kNbEch && RecordGet<double>(r, CPiece::kEchMontant + 8 * i) != 0; ++i)
      imprimees.push_back(RecordGet<double>(r, CPiece::kEchMontant + 8 * i));
    EXPECT_EQ(imprimees, t.imprimees);
    vue.reset();
    modele->CloseAllDocuments(false);
  }
}

}  // namespace

}  // namespace payments_tab_test
