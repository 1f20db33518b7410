// The footer tabs of a document window: the sales footer's terms, tax
// breakdown, discount including tax, payment zone and title; the purchase
// footer's reverse charge; the deposit invoice's payment and text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPiedFactureAcompteView.h"
#include "management/editor/CPiedFrnTabView.h"
#include "management/editor/CPiedTabView.h"
#include "ui/controls/ECurrencyStatic.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GSpinButton.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/ModesReglement.h"

namespace footers_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The footer with its written amounts at hand.
class Pied : public CPiedTabView {
 public:
  using CPiedTabView::CPiedTabView;
  using CPiedTabView::Controle;
  using CPiedTabView::EcrireMontants;
};

class FootersTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterPartyEffects();
    AjouterMode("CHQ", 0);
  }
  void TearDown() override {
    vues.clear();
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    EditorFixture::TearDown();
  }
  CFactureDoc* Nouvelle(uint8_t type) {
    CPieceEditorApp::Get().SetTypePiece(type);
    CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
    if (!doc) return nullptr;
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    return doc;
  }
  template <class Vue>
  Vue* Ouvrir(CFactureDoc* doc) {
    auto* vue = new Vue(doc, nullptr);
    vues.emplace_back(vue);
    vue->OnInitialUpdate();
    return vue;
  }
  static uint8_t* C(CFactureDoc* doc) { return R(doc->GetCopie()); }
  // Entry `n` of the header's table by rate (VAT: rate, base, VAT, base
  // and VAT on TPF) or of its TPF table (rate, base, amount).
  static void Taux(CFactureDoc* doc, int offset, int taille, int n, std::vector<double> valeurs) {
    std::memcpy(C(doc) + offset + n * taille * static_cast<int>(sizeof(double)), valeurs.data(),
                valeurs.size() * sizeof(double));
  }
  static size_t NbPaiements(CFactureDoc* doc) {
    CPiece& copie = doc->GetCopie();
    const std::vector<uint8_t> entete(R(copie), R(copie) + CPiece::kTailleRecord);
    copie.SetKeyRangePaiements();
    size_t n = 0;
    for (long pos = copie.GetPaiements()->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = copie.GetPaiements()->GetNext())
      ++n;
    std::memcpy(R(copie), entete.data(), entete.size());
    return n;
  }
  template <class Widget = QWidget>
  static Widget* W(QWidget* vue, int id) {
    return vue->findChild<Widget*>(QStringLiteral("ctl%1").arg(id));
  }

  std::vector<std::unique_ptr<QWidget>> vues;
};

TEST_F(FootersTest, TermsAboveTheirLimitBecomeOne) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  auto* pied = Ouvrir<Pied>(doc);
  const struct {
    int controle;
    const char* saisi;
    int attendu;
  } cas[] = {{CPiedTabView::IDC_JOURS, "400", 1},    {CPiedTabView::IDC_JOURS, "366", 1},
             {CPiedTabView::IDC_JOURS, "365", 365},  {CPiedTabView::IDC_JOURS, "300", 300},
             {CPiedTabView::IDC_JOUR_MOIS, "32", 1}, {CPiedTabView::IDC_JOUR_MOIS, "31", 31}};
  for (const auto& t : cas) {
    SCOPED_TRACE(std::to_string(t.controle) + " " + t.saisi);
    W<QLineEdit>(pied, t.controle)->setText(QString::fromLatin1(t.saisi));
    pied->OnPiedChange(t.controle);
    if (t.controle == CPiedTabView::IDC_JOURS) {
      EXPECT_EQ(RecordGet<int16_t>(C(doc), CPiece::kEchJours), t.attendu);
      EXPECT_EQ(RecordGet<int16_t>(C(doc), CPiece::kJoursEcheance), t.attendu);
    } else {
      EXPECT_EQ(C(doc)[CPiece::kEchJourMois], t.attendu);
      EXPECT_EQ(C(doc)[CPiece::kJourEcheance], t.attendu);
    }
    EXPECT_EQ(W<QLineEdit>(pied, t.controle)->text().toInt(), t.attendu);
  }
}

TEST_F(FootersTest, TheTermsArrowsStepWithinTheirRangeAndTheFooterTakesTheValue) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  doc->SetValidable(true);
  auto* pied = Ouvrir<Pied>(doc);
  const struct {
    int fleches, controle;
    const char* avant;
    int pas, attendu;
  } cas[] = {{CPiedTabView::IDC_SPIN_JOURS, CPiedTabView::IDC_JOURS, "30", 1, 31},
             {CPiedTabView::IDC_SPIN_JOURS, CPiedTabView::IDC_JOURS, "365", 1, 365},
             {CPiedTabView::IDC_SPIN_JOURS, CPiedTabView::IDC_JOURS, "0", -1, 0},
             {CPiedTabView::IDC_SPIN_JOURS, CPiedTabView::IDC_JOURS, "", 1, 1},
             {CPiedTabView::IDC_SPIN_JOUR_MOIS, CPiedTabView::IDC_JOUR_MOIS, "31", 1, 31},
             {CPiedTabView::IDC_SPIN_JOUR_MOIS, CPiedTabView::IDC_JOUR_MOIS, "10", -1, 9}};
  for (const auto& t : cas) {
    SCOPED_TRACE(std::to_string(t.controle) + " " + t.avant + " " + std::to_string(t.pas));
    W<QLineEdit>(pied, t.controle)->setText(QString::fromLatin1(t.avant));
    auto* fleches = W<GSpinButton>(pied, t.fleches);
    ASSERT_NE(fleches, nullptr);
    fleches->Step(t.pas);
    EXPECT_EQ(W<QLineEdit>(pied, t.controle)->text().toInt(), t.attendu);
    // The footer hears of it from the message loop, after the edit moved.
    QCoreApplication::processEvents();
    if (t.controle == CPiedTabView::IDC_JOURS)
      EXPECT_EQ(RecordGet<int16_t>(C(doc), CPiece::kJoursEcheance), t.attendu);
    else
      EXPECT_EQ(C(doc)[CPiece::kJourEcheance], t.attendu);
  }
  // A document that may not change: the arrows do nothing.
  doc->SetValidable(false);
  SendWindowMessage(pied, CFactureDoc::WM_VALIDATION_CHANGED);
  auto* fleches = W<GSpinButton>(pied, CPiedTabView::IDC_SPIN_JOURS);
  W<QLineEdit>(pied, CPiedTabView::IDC_JOURS)->setText(QStringLiteral("20"));
  fleches->Step(1);
  EXPECT_EQ(W<QLineEdit>(pied, CPiedTabView::IDC_JOURS)->text(), QStringLiteral("20"));
}

TEST_F(FootersTest, TheTaxBreakdownKeepsItsColumnWidthsFromOneWindowToTheNext) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  auto* pied = Ouvrir<Pied>(doc);
  auto* grille = W<QTableWidget>(pied, CPiedTabView::IDC_GRILLE_TAXES);
  EXPECT_EQ(grille->horizontalHeaderItem(0)->text(), QStringLiteral("Base"));
  EXPECT_EQ(grille->horizontalHeaderItem(2)->text(), QStringLiteral("Montant"));
  grille->setColumnWidth(0, 61);
  grille->setColumnWidth(1, 43);
  grille->setColumnWidth(2, 97);
  vues.clear();
  pied = Ouvrir<Pied>(doc);
  grille = W<QTableWidget>(pied, CPiedTabView::IDC_GRILLE_TAXES);
  EXPECT_EQ(grille->columnWidth(0), 61);
  EXPECT_EQ(grille->columnWidth(1), 43);
  EXPECT_EQ(grille->columnWidth(2), 97);
  // The purchase footer keeps them under the same name.
  CFactureDoc* achat = Nouvelle(TypePiece::kFactureFournisseur);
  ASSERT_NE(achat, nullptr);
  auto* frn = Ouvrir<CPiedFrnTabView>(achat);
  EXPECT_EQ(W<QTableWidget>(frn, CPiedTabView::IDC_GRILLE_TAXES)->columnWidth(2), 97);
}

TEST_F(FootersTest, TheTaxBreakdownShowsTheUsedRatesAndAnEmptyLastRow) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  Taux(doc, CPiece::kDetailTaux, CPiece::kTailleDetailTaux, 0, {5.5, 100, 5.5, 10, 0.55});
  Taux(doc, CPiece::kDetailTaux, CPiece::kTailleDetailTaux, 1, {20, 200, 40, 0, 0});
  Taux(doc, CPiece::kDetailTauxTPF, CPiece::kTailleDetailTauxTPF, 0, {1, 50, 0.5});
  auto* pied = Ouvrir<Pied>(doc);
  ASSERT_EQ(pied->CompterTaux(), 3);
  const struct {
    CPiedTabView::Table table;
    std::vector<std::vector<double>> lignes;
  } cas[] = {{CPiedTabView::tvaTable, {{100, 5.5, 5.5}, {200, 20, 40}, {0, 0, 0}}},
             {CPiedTabView::tpfTable, {{50, 1, 0.5}, {0, 0, 0}, {0, 0, 0}}},
             {CPiedTabView::tvaSurTpfTable, {{10, 5.5, 0.55}, {0, 20, 0}, {0, 0, 0}}}};
  auto* grille = W<QTableWidget>(pied, CPiedTabView::IDC_GRILLE_TAXES);
  for (const auto& t : cas) {
    SCOPED_TRACE(t.table);
    pied->SetTableTaux(t.table);
    ASSERT_EQ(grille->rowCount(), 3);
    for (int n = 0; n < 3; ++n) {
      const CPiedTabView::LigneTaux l = pied->GetLigneTaux(n);
      EXPECT_DOUBLE_EQ(l.base, t.lignes[n][0]) << n;
      EXPECT_DOUBLE_EQ(l.taux, t.lignes[n][1]) << n;
      EXPECT_DOUBLE_EQ(l.montant, t.lignes[n][2]) << n;
    }
  }
  EXPECT_EQ(grille->item(1, 0)->text(), QStringLiteral("0.00"));
  EXPECT_EQ(grille->item(2, 2)->text(), QStringLiteral("0.00"));
}

TEST_F(FootersTest, DiscountIncludingTaxHidesItsRowsAndComesBackToTheCustomerRate) {
  CClient clients;
  char code[CClient::kCodeSize] = "C1";
  ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
  RecordPut<double>(R(clients), CClient::kRemiseSupp, 7.5);
  ASSERT_GE(clients.Update(), 0);
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  C(doc)[CPiece::kSaisieTTC] = 1;
  doc->SetValidable(true);
  auto* pied = Ouvrir<Pied>(doc);
  pied->show();
  ASSERT_TRUE(pied->IsCommandeActive(CFactureDoc::ID_REMISE_TTC));
  const auto libelle = [&](int id) { return FromQString(W<QLabel>(pied, id)->text()); };
  const std::vector<int> lignes = {CPiedTabView::IDC_TAUX_SUPP, CPiedTabView::IDC_MONTANT_SUPP,
                                   CPiedTabView::IDC_RADIO_SUPP_TAUX, CPiedTabView::IDC_TAUX_ESCOMPTE,
                                   CPiedTabView::IDC_ESCOMPTE, CPiedTabView::IDC_NET_FINANCIER};
  ASSERT_TRUE(pied->OnCommande(CFactureDoc::ID_REMISE_TTC));
  EXPECT_EQ(C(doc)[CPiece::kRemiseTTC], 1);
  for (const int id : lignes) EXPECT_FALSE(W(pied, id)->isVisible()) << id;
  EXPECT_EQ(libelle(CPiedTabView::IDC_LIBELLE_BRUT), Texte(6484));
  EXPECT_EQ(libelle(CPiedTabView::IDC_LIBELLE_NET_COMMERCIAL), Texte(6893));

  // From the document's menu, shown over the footer.
  RecordPut<double>(C(doc), CPiece::kTauxRemiseSupp, 2);
  ASSERT_TRUE(doc->OnCommande(CFactureDoc::ID_REMISE_TTC, pied));
  EXPECT_EQ(C(doc)[CPiece::kRemiseTTC], 0);
  for (const int id : lignes) EXPECT_TRUE(W(pied, id)->isVisible()) << id;
  EXPECT_EQ(libelle(CPiedTabView::IDC_LIBELLE_BRUT), Texte(6892));
  EXPECT_EQ(libelle(CPiedTabView::IDC_LIBELLE_NET_COMMERCIAL), Texte(6897));
  EXPECT_DOUBLE_EQ(RecordGet<double>(C(doc), CPiece::kTauxRemiseSupp), 7.5);

  // Not offered while prices exclude tax.
  C(doc)[CPiece::kSaisieTTC] = 0;
  EXPECT_FALSE(pied->OnCommande(CFactureDoc::ID_REMISE_TTC));
  EXPECT_EQ(C(doc)[CPiece::kRemiseTTC], 0);
}

TEST_F(FootersTest, EcoTaxTotalsShowAsTheDocumentAndTheCompanySay) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  uint8_t* societe = dossier.SocieteRecord();
  const uint8_t avant = societe[CPiece::kSocieteExclureDEEEVentes];
  C(doc)[CPiece::kExclureEcoMobilier] = 1;
  const struct {
    const char* cas;
    uint8_t affichage, masqueSociete;
    int32_t detail;
    bool bouton, libelle, total;
  } deee[] = {{"masquee", 1, 0, 1, false, false, false},
              {"comme la societe, qui masque", CPiece::kNonDefini, 1, 1, false, false, false},
              {"comme la societe, avec detail", CPiece::kNonDefini, 0, 1, true, false, true},
              {"montree sans detail", 0, 1, 0, false, true, true}};
  for (const auto& t : deee) {
    SCOPED_TRACE(t.cas);
    C(doc)[CPiece::kExclureDEEE] = t.affichage;
    societe[CPiece::kSocieteExclureDEEEVentes] = t.masqueSociete;
    RecordPut<int32_t>(C(doc), CPiece::kModeDEEE, t.detail);
    auto* pied = Ouvrir<Pied>(doc);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_BOUTON_DEEE)->isVisibleTo(pied), t.bouton);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_LIBELLE_DEEE)->isVisibleTo(pied), t.libelle);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_DEEE)->isVisibleTo(pied), t.total);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_ICONE_ECO)->isVisibleTo(pied), t.bouton);
  }
  societe[CPiece::kSocieteExclureDEEEVentes] = avant;

  // The furniture eco-participation needs its detail marker; after a
  // change, a total of 0 hides its link.
  C(doc)[CPiece::kExclureDEEE] = 1;
  C(doc)[CPiece::kExclureEcoMobilier] = 0;
  RecordPut<int32_t>(C(doc), CPiece::kModeEcoMobilier, 0);
  auto* pied = Ouvrir<Pied>(doc);
  EXPECT_FALSE(W(pied, CPiedTabView::IDC_BOUTON_ECO_MOBILIER)->isVisibleTo(pied));
  EXPECT_FALSE(W(pied, CPiedTabView::IDC_ECO_MOBILIER)->isVisibleTo(pied));
  RecordPut<int32_t>(C(doc), CPiece::kModeEcoMobilier, 1);
  pied = Ouvrir<Pied>(doc);
  EXPECT_TRUE(W(pied, CPiedTabView::IDC_BOUTON_ECO_MOBILIER)->isVisibleTo(pied));
  EXPECT_TRUE(W(pied, CPiedTabView::IDC_ICONE_ECO)->isVisibleTo(pied));
  for (const double total : {0.0, 4.5}) {
    SCOPED_TRACE(total);
    RecordPut<double>(C(doc), CPiece::kTotalEcoMobilier, total);
    pied->MajEcoTaxes(false);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_BOUTON_ECO_MOBILIER)->isVisibleTo(pied), total != 0);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_ECO_MOBILIER)->isVisibleTo(pied), total != 0);
    EXPECT_EQ(W(pied, CPiedTabView::IDC_ICONE_ECO)->isVisibleTo(pied), total != 0);
  }
  // The links open the VAT detail of their eco-tax.
  for (const auto& [bouton, dialogue] : std::vector<std::pair<int, QString>>{
           {CPiedTabView::IDC_BOUTON_DEEE, QStringLiteral("dlg4764")},
           {CPiedTabView::IDC_BOUTON_ECO_MOBILIER, QStringLiteral("dlg28180")}}) {
    QString ouvert;
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ouvert = modal->objectName();
        modal->close();
      }
    });
    W<QPushButton>(pied, bouton)->click();
    EXPECT_EQ(ouvert, dialogue);
  }
}

TEST_F(FootersTest, ASecondPaymentTurnsThePaymentRowIntoItsTotal) {
  for (const uint8_t type : {TypePiece::kFacture, TypePiece::kCommandeClient}) {
    SCOPED_TRACE(static_cast<int>(type));
    CFactureDoc* doc = Nouvelle(type);
    ASSERT_NE(doc, nullptr);
    RecordPut<double>(C(doc), CPiece::kAjustementReste, 100);
    RecordPutText(C(doc), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
    RecordPut<double>(C(doc), CPiece::kTotalRegle, 30);
    doc->SyncReglementPied(false);
    ASSERT_EQ(NbPaiements(doc), 1u);
    auto* pied = Ouvrir<Pied>(doc);
    pied->show();
    const bool facture = type == TypePiece::kFacture;
    const int bouton = facture ? CPiedTabView::IDC_BOUTON_REGLEMENT : CPiedTabView::IDC_BOUTON_ACOMPTE;
    const int total = facture ? CPiedTabView::IDC_LIBELLE_TOTAL_REGLEMENTS : CPiedTabView::IDC_LIBELLE_TOTAL_ACOMPTES;
    EXPECT_TRUE(W(pied, CPiedTabView::IDC_REGLEMENT)->isVisible());
    EXPECT_TRUE(W(pied, bouton)->isVisible());
    EXPECT_FALSE(W(pied, total)->isVisible());

    // A second payment, as the payments tab writes it.
    CPaiement& paiements = *doc->GetCopie().GetPaiements();
    paiements.InitBuffer();
    std::memcpy(R(paiements) + CPaiement::kTypePiece, C(doc), CPiece::kTailleIdentite);
    RecordPutText(R(paiements), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
    RecordPut<double>(R(paiements), CPaiement::kMontant, 20);
    ASSERT_GE(paiements.Insert(), 0);
    pied->MajZoneReglement();
    EXPECT_FALSE(W(pied, CPiedTabView::IDC_REGLEMENT)->isVisible());
    EXPECT_FALSE(W(pied, CPiedTabView::IDC_MODE_REGLEMENT)->isVisible());
    EXPECT_FALSE(W(pied, bouton)->isVisible());
    EXPECT_TRUE(W(pied, total)->isVisible());
    EXPECT_TRUE(W(pied, CPiedTabView::IDC_TOTAL_REGLEMENTS)->isVisible());
    EXPECT_FALSE(W(pied, facture ? CPiedTabView::IDC_LIBELLE_TOTAL_ACOMPTES : CPiedTabView::IDC_LIBELLE_TOTAL_REGLEMENTS)
                     ->isVisible());
    vues.clear();
  }
}

TEST_F(FootersTest, AStoredInvoiceTurningNegativeIsTitledACreditNote) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  CLigne& lignes = *doc->GetCopie().GetLignes();
  doc->GetCopie().SetKeyRangeLignes();
  lignes.InitBuffer();
  std::memcpy(R(lignes), C(doc), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  R(lignes)[CLigne::kTypeLigne] = CLigne::kLigneTexte;
  ASSERT_GE(lignes.Insert(), 0);
  doc->SetValidable(true, 0);
  doc->SetModifiedFlag(true);
  ASSERT_TRUE(doc->EnregistrerPiece());
  ASSERT_TRUE(doc->IsStored());
  auto* pied = Ouvrir<Pied>(doc);
  const Chaine facture = doc->GetTitle();
  RecordPut<double>(C(doc), CPiece::kResteAPayer, 10);
  pied->EcrireMontants();
  EXPECT_EQ(doc->GetTitle(), facture);

  RecordPut<double>(C(doc), CPiece::kTotalHTBrut, -50);
  RecordPut<double>(C(doc), CPiece::kResteAPayer, -60);
  pied->EcrireMontants();
  const Chaine avoir = doc->GetTitle();
  EXPECT_NE(avoir, facture);
  EXPECT_NE(std::string(avoir.GetString()).find(TypePiece::GetNomAvoir().GetString()), std::string::npos);
  // The title does not wait for the net to pay to be painted, and stays
  // while the sign stays.
  pied->EcrireMontants();
  EXPECT_EQ(doc->GetTitle(), avoir);

  RecordPut<double>(C(doc), CPiece::kTotalHTBrut, 50);
  RecordPut<double>(C(doc), CPiece::kResteAPayer, 60);
  pied->EcrireMontants();
  EXPECT_EQ(doc->GetTitle(), facture);
}

TEST_F(FootersTest, PurchaseReverseChargeCaptionsAndRows) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFactureFournisseur);
  ASSERT_NE(doc, nullptr);
  uint8_t* c = C(doc);
  // Two codes of the same rate, one unused between them.
  for (const auto& [code, base, tva] : std::vector<std::tuple<int, double, double>>{{1, 100, 20}, {3, 50, 10}}) {
    RecordPut<double>(c, CPiece::kBaseHT + 8 * code, base);
    RecordPut<double>(c, CPiece::kTauxTVA + 8 * code, 20);
    RecordPut<double>(c, CPiece::kMontantTVA + 8 * code, tva);
  }
  Taux(doc, CPiece::kDetailTaux, CPiece::kTailleDetailTaux, 0, {20, 150, 30, 0, 0});
  auto* pied = Ouvrir<CPiedFrnTabView>(doc);
  EXPECT_EQ(pied->CompterTaux(), 2);
  const std::vector<std::vector<double>> parCode = {{100, 20, 20}, {50, 20, 10}, {0, 0, 0}};
  for (int n = 0; n < 3; ++n) {
    const CPiedTabView::LigneTaux l = pied->GetLigneTaux(n);
    EXPECT_DOUBLE_EQ(l.base, parCode[n][0]) << n;
    EXPECT_DOUBLE_EQ(l.montant, parCode[n][2]) << n;
  }
  EXPECT_EQ(FromQString(W<QLabel>(pied, CPiedTabView::IDC_LIBELLE_TVA_PORT)->text()), Chaine("TVA"));
  EXPECT_EQ(FromQString(W<QGroupBox>(pied, CPiedTabView::IDC_DETAIL_TAXES)->title()), Chaine("Total TVA"));
  EXPECT_TRUE(W(pied, CPiedTabView::IDC_DIVERS)->isEnabled());
  EXPECT_EQ(W(pied, CPiedTabView::IDC_RADIO_TPF)->isVisibleTo(pied), false);

  // Reverse charge: the self-assessed VAT of the article lines by code.
  c[CPiece::kAutoLiquidation] = 1;
  RecordPut<double>(c, CPiece::kAjustement, 12);
  CPiece& copie = doc->GetCopie();
  copie.SetKeyRangeLignes();
  for (const auto& [code, net] : std::vector<std::pair<uint8_t, double>>{{3, 40}, {1, 100}, {3, 10}}) {
    CLigne& lignes = *copie.GetLignes();
    lignes.InitBuffer();
    std::memcpy(R(lignes), c, CPiece::kTailleIdentite);
    lignes.NouveauGroupe();
    R(lignes)[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    R(lignes)[CLigne::kCodeTVAOrigine] = code;
    RecordPut<double>(R(lignes), CLigne::kMontantHTNet, net);
    ASSERT_GE(lignes.Insert(), 0);
  }
  pied->OnUpdate(nullptr, 2);
  EXPECT_EQ(FromQString(W<QLabel>(pied, CPiedTabView::IDC_LIBELLE_TVA_PORT)->text()), Chaine("TVA autoliquidée"));
  EXPECT_EQ(FromQString(W<QGroupBox>(pied, CPiedTabView::IDC_DETAIL_TAXES)->title()), Chaine("Total TVA auto-liquidée"));
  EXPECT_FALSE(W(pied, CPiedTabView::IDC_DIVERS)->isEnabled());
  EXPECT_TRUE(W<QLineEdit>(pied, CPiedTabView::IDC_DIVERS)->text().isEmpty());
  const std::vector<std::vector<double>> autoLiquidee = {{100, 20, 20}, {50, 20, 10}, {0, 0, 0}};
  for (int n = 0; n < 3; ++n) {
    const CPiedTabView::LigneTaux l = pied->GetLigneTaux(n);
    EXPECT_DOUBLE_EQ(l.base, autoLiquidee[n][0]) << n;
    EXPECT_DOUBLE_EQ(l.taux, autoLiquidee[n][1]) << n;
    EXPECT_DOUBLE_EQ(l.montant, autoLiquidee[n][2]) << n;
  }
}

TEST_F(FootersTest, DepositInvoicePaymentAndText) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFactureAcompte);
  ASSERT_NE(doc, nullptr);
  auto* pied = Ouvrir<CPiedFactureAcompteView>(doc);
  // A mode and an amount make the payment; emptying the mode removes it.
  RecordPutText(C(doc), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  RecordPut<double>(C(doc), CPiece::kTotalRegle, 80);
  pied->OnKillFocus(CPiedFactureAcompteView::IDC_REGLEMENT);
  ASSERT_EQ(NbPaiements(doc), 1u);
  std::memset(C(doc) + CPiece::kCodeReglement, 0, CPiece::kTailleCodeReglement);
  pied->OnPiedChange(CPiedFactureAcompteView::IDC_MODE_REGLEMENT);
  EXPECT_EQ(NbPaiements(doc), 0u);
  EXPECT_DOUBLE_EQ(RecordGet<double>(C(doc), CPiece::kTotalRegle), 0);
  EXPECT_TRUE(W<QLineEdit>(pied, CPiedFactureAcompteView::IDC_REGLEMENT)->text().toDouble() == 0);

  // An amount of 0 typed clears the mode.
  RecordPutText(C(doc), CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "CHQ");
  RecordPut<double>(C(doc), CPiece::kTotalRegle, 80);
  pied->OnKillFocus(CPiedFactureAcompteView::IDC_REGLEMENT);
  pied->OnInitialUpdate();
  RecordPut<double>(C(doc), CPiece::kTotalRegle, 0);
  pied->OnKillFocus(CPiedFactureAcompteView::IDC_REGLEMENT);
  EXPECT_EQ(C(doc)[CPiece::kCodeReglement], 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(C(doc), CPiece::kResteAPayer), 0);

  // A standard text replaces an empty text, and follows another one.
  Chaine standard("Acompte de commande");
  standard.PlainTextToRtf();
  doc->SetModifiedFlag(false);
  pied->InsererTexteStandard(standard);
  Chaine texte = pied->GetTexte()->GetRTF();
  texte.RtfToPlainText();
  EXPECT_EQ(texte, Chaine("Acompte de commande"));
  EXPECT_TRUE(doc->IsModified());
  pied->InsererTexteStandard(standard);
  texte = pied->GetTexte()->GetRTF();
  texte.RtfToPlainText();
  std::string deux = texte.GetString();
  std::erase(deux, '\r');
  EXPECT_EQ(deux, "Acompte de commande\nAcompte de commande");
}

// Every field of the footer that shows reads with its caption: a value
// shares its row with a caption, a label with what it names, and no
// choice is a bare radio button. For an invoice (with its terms) and an
// order (with its deposit).
TEST_F(FootersTest, EveryShownFieldOfTheFooterHasItsCaptionBesideIt) {
  for (const uint8_t type : {TypePiece::kFacture, TypePiece::kCommandeClient}) {
    SCOPED_TRACE(int(type));
    CFactureDoc* doc = Nouvelle(type);
    ASSERT_NE(doc, nullptr);
    auto* pied = Ouvrir<Pied>(doc);
    pied->show();
    QApplication::processEvents();
    auto* grille = pied->findChild<QGridLayout*>();
    ASSERT_NE(grille, nullptr);
    std::map<int, std::vector<QWidget*>> lignes;
    for (int i = 0; i < grille->count(); ++i) {
      QWidget* w = grille->itemAt(i)->widget();
      if (!w || !w->isVisibleTo(pied)) continue;
      int ligne = 0, colonne = 0, n = 0, m = 0;
      grille->getItemPosition(i, &ligne, &colonne, &n, &m);
      lignes[ligne].push_back(w);
    }
    const auto valeur = [](const QWidget* w) {
      return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
             qobject_cast<const QDateEdit*>(w) || dynamic_cast<const GSpinButton*>(w) ||
             dynamic_cast<const ECurrencyStatic*>(w) || dynamic_cast<const GStatic*>(w);
    };
    const auto legende = [&valeur](const QWidget* w) {
      if (const auto* bouton = qobject_cast<const QAbstractButton*>(w)) return !bouton->text().trimmed().isEmpty();
      const auto* label = qobject_cast<const QLabel*>(w);
      return label && !valeur(w) && !label->text().trimmed().isEmpty();
    };
    for (const auto& [ligne, widgets] : lignes) {
      std::string noms;
      for (const QWidget* w : widgets) noms += w->objectName().toStdString() + " ";
      const bool avecValeur = std::any_of(widgets.begin(), widgets.end(), valeur);
      const bool avecLegende = std::any_of(widgets.begin(), widgets.end(), legende);
      // The row of the document's date and its party, and the tax
      // breakdown's group, stand on their own.
      if (ligne < 2) continue;
      EXPECT_EQ(avecValeur, avecLegende) << "row " << ligne << ": " << noms;
      for (const QWidget* w : widgets)
        if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
          EXPECT_FALSE(radio->text().trimmed().isEmpty()) << radio->objectName().toStdString();
        }
    }
    // The terms' arrows step the field beside them.
    if (type == TypePiece::kFacture)
      for (const auto& [fleches, champ] : {std::pair{CPiedTabView::IDC_SPIN_JOURS, CPiedTabView::IDC_JOURS},
                                          std::pair{CPiedTabView::IDC_SPIN_JOUR_MOIS, CPiedTabView::IDC_JOUR_MOIS}}) {
        int l1 = -1, l2 = -2, c = 0, n = 0, m = 0;
        grille->getItemPosition(grille->indexOf(pied->Controle(fleches)), &l1, &c, &n, &m);
        grille->getItemPosition(grille->indexOf(pied->Controle(champ)), &l2, &c, &n, &m);
        EXPECT_EQ(l1, l2) << fleches;
        EXPECT_TRUE(pied->Controle(fleches)->isVisibleTo(pied));
      }
    vues.clear();
  }
}

}  // namespace

}  // namespace footers_test
