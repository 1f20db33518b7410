// The header tabs of the document window: the reverse-charge mention, the
// quote states offered, the address question of a contact, which controls
// the validable state and the focus enable, the delivery delay of a
// purchase, a document another station holds, the transport mode's row,
// a centralisation of register sales, the reference and the dates of a
// stored invoice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CTextes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "data/CLock.h"
#include "data/GDataTable.h"
#include "dict/ModeTransport.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CEnteteFrnTabView.h"
#include "management/editor/CEnteteTabView.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/GEditCombo.h"

namespace header_tab_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
void Pump() { QCoreApplication::processEvents(); }
uint8_t* Societe() { return static_cast<uint8_t*>(EAppServices::Get()->GetSociete()->GetBuffer()); }
// A company setting, stored: the numbering reads the company again.
void Reglage(int offset, uint8_t valeur) {
  EDataTable* societe = EAppServices::Get()->GetSociete();
  Societe()[offset] = valeur;
  ASSERT_GE(societe->Update(societe->GetCurrent()), 0);
}

class HeaderTabTest : public EditorFixture {
 protected:
  // A new document of `type`, its party `tiers` applied (none: null).
  CFactureDoc* Nouvelle(uint8_t type, const char* tiers = "C1") {
    CPieceEditorApp::Get().SetTypePiece(type);
    CFactureDoc* doc = modele->OpenDocumentFile(nullptr);
    if (!doc) return nullptr;
    Pump();
    if (tiers) {
      RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
      doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
      Pump();
    }
    return doc;
  }
  template <class T = QWidget>
  static T* Ctl(QWidget* page, int id) {
    return page->findChild<T*>(QStringLiteral("ctl%1").arg(id));
  }
  static QWidget* Entete(CFactureDoc* doc) { return doc->FindView<CEnteteTabView>(); }
  long Stocker(uint8_t type, const char* prefixe, int32_t numero, uint8_t etat = 0) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2026, 3, 2));
    R(pieces)[CPiece::kEtatDevis] = etat;
    return pieces.Insert();
  }
  bool Demande(unsigned id, const char* contient = "") {
    const std::string texte = static_cast<const char*>(Texte(id));
    const std::string debut = texte.substr(0, texte.find('%'));
    for (const ERecordedMessage& m : Messages())
      for (const Chaine* t : {&m.instruction, &m.content}) {
        const std::string shown = t->GetString();
        if (shown.rfind(debut, 0) == 0 && shown.find(contient) != std::string::npos) return true;
      }
    return false;
  }
};

TEST_F(HeaderTabTest, ReverseChargePutsTheCompanyTextInTheMentionAndLocksThePriceBasis) {
  const char* texte = "Autoliquidation - article 283-2 du CGI !";  // 40 characters
  ASSERT_EQ(std::strlen(texte), 40u);
  CTextes textes;
  textes.InitBuffer();
  Chaine rtf(texte);
  rtf.PlainTextToRtf();
  ASSERT_TRUE(textes.SetBlobValue(CTextes::kVariableTexte, rtf.GetString(), rtf.GetLength()));
  Chaine("Mention").CopyToBuffer(reinterpret_cast<char*>(R(textes) + CTextes::kTitre), CTextes::kTailleTitre, 0);
  ASSERT_GE(textes.Insert(), 0);
  RecordPut<int32_t>(Societe(), CSociete::kIdTexteAutoLiquidation, RecordGet<int32_t>(R(textes), CTextes::kId));

  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  QWidget* page = Entete(doc);
  ASSERT_NE(page, nullptr);
  auto* box = Ctl<QCheckBox>(page, CEnteteTabView::IDC_AUTOLIQUIDATION);
  auto* mention = Ctl<QLineEdit>(page, CEnteteTabView::IDC_MENTION);
  auto* ttc = Ctl<QCheckBox>(page, CEnteteTabView::IDC_TTC);
  ASSERT_TRUE(box && mention && ttc);
  ASSERT_TRUE(doc->IsValidable());
  EXPECT_TRUE(ttc->isEnabled());
  EXPECT_FALSE(mention->isEnabled());
  ttc->click();
  ASSERT_TRUE(R(doc->GetCopie())[CPiece::kSaisieTTC]);

  box->click();
  const uint8_t* c = R(doc->GetCopie());
  EXPECT_TRUE(c[CPiece::kAutoLiquidation]);
  EXPECT_EQ(FromQString(mention->text()), Chaine(std::string(texte, 29).c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c + dict::Piece::TexteAutoLiquidation.offset)),
            std::string(texte, 29));
  EXPECT_TRUE(mention->isEnabled());
  EXPECT_FALSE(ttc->isEnabled());
  EXPECT_FALSE(ttc->isChecked());
  EXPECT_FALSE(c[CPiece::kSaisieTTC]);
  EXPECT_TRUE(doc->IsModified());

  box->click();
  EXPECT_FALSE(c[CPiece::kAutoLiquidation]);
  EXPECT_TRUE(mention->text().isEmpty());
  EXPECT_EQ(c[dict::Piece::TexteAutoLiquidation.offset], 0);
  EXPECT_FALSE(mention->isEnabled());
  EXPECT_TRUE(ttc->isEnabled());
}

TEST_F(HeaderTabTest, TheQuoteStateComboOffersTheCurrentStateAndTheLaterOnes) {
  const struct {
    uint8_t etat;
    std::vector<int> offerts;
    bool modifiable;
  } cases[] = {
      {0, {0, 1, 2, 3}, true}, {1, {1, 2, 3}, false}, {2, {2, 3}, false}, {3, {3}, false},
  };
  int32_t numero = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.etat);
    ASSERT_GE(Stocker(TypePiece::kDevis, "DE", ++numero, k.etat), 0);
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kDevis, "DE", numero));
    ASSERT_NE(doc, nullptr);
    Pump();
    QWidget* page = Entete(doc);
    auto* etat = Ctl<QComboBox>(page, CEnteteTabView::IDC_ETAT);
    ASSERT_NE(etat, nullptr);
    std::vector<int> offerts;
    for (int i = 0; i < etat->count(); ++i) offerts.push_back(etat->itemData(i).toInt());
    EXPECT_EQ(offerts, k.offerts);
    EXPECT_EQ(etat->currentIndex(), 0);
    // Accepted or refused quotes, and quotes in progress where the company
    // keeps them, are read only.
    EXPECT_EQ(doc->IsValidable(), k.modifiable);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_ADRESSE_FACT)->isEnabled(), k.modifiable);
    modele->CloseAllDocuments(false);
  }
  // Choosing a later state stores it.
  ASSERT_GE(Stocker(TypePiece::kDevis, "DE", ++numero, 0), 0);
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kDevis, "DE", numero));
  ASSERT_NE(doc, nullptr);
  Pump();
  auto* etat = Ctl<QComboBox>(Entete(doc), CEnteteTabView::IDC_ETAT);
  etat->setCurrentIndex(2);
  emit etat->activated(2);
  EXPECT_EQ(R(doc->GetCopie())[CPiece::kEtatDevis], 2);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(HeaderTabTest, AContactWithAnotherStoredAddressAsksBeforeTakingIt) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  uint8_t* c = R(doc->GetCopie());
  std::strcpy(reinterpret_cast<char*>(c + CPiece::kAdresse1), "1 rue Haute");
  const auto contact = [&](const char* nom, uint8_t numero, const uint8_t* bloc) {
    CAdresses adresses;
    adresses.InitBuffer();
    uint8_t* a = R(adresses);
    std::strcpy(reinterpret_cast<char*>(a + CAdresses::kCodeTiers), "C1");
    a[CAdresses::kNumAdresse] = numero;
    a[CAdresses::kUsage] = 1;
    std::memcpy(a + CAdresses::kAdresse, bloc, CAdresses::kUniteSize);
    EXPECT_GE(adresses.Insert(), 0);
    CContacts contacts;
    const long pos = PartiesDossier::AddContact(contacts, "C1", nom, false);
    EXPECT_GE(pos, 0);
    contacts.RePos(pos);
    R(contacts)[CContacts::kNumAdresseFact] = numero;
    std::strcpy(reinterpret_cast<char*>(R(contacts) + CContacts::kNomContact), nom);
    EXPECT_GE(contacts.Update(pos), 0);
    return pos;
  };
  uint8_t autre[CAdresses::kUniteSize] = {};
  std::strcpy(reinterpret_cast<char*>(autre), "9 place Basse");
  const long jean = contact("Jean", 5, autre);
  const long paul = contact("Paul", 6, c + CPiece::kAdresse1);

  auto* combo = Ctl<GEditCombo>(Entete(doc), CEnteteTabView::IDC_CONTACT_FACT);
  ASSERT_NE(combo, nullptr);
  dossier.Messages().Clear();
  // The document's own address: taken without a question.
  combo->SetData(paul);
  EXPECT_TRUE(Messages().empty());
  // Another one: asked with "Facturation"; No keeps the document's.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  combo->SetData(jean);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Demande(CEnteteTabView::kQuestionAdresse, "Facturation"));
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CPiece::kAdresse1), "1 rue Haute");
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  combo->SetData(jean);
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CPiece::kAdresse1), "9 place Basse");
  EXPECT_EQ(FromQString(Ctl<QLineEdit>(Entete(doc), CEnteteTabView::IDC_ADRESSE_FACT)->text()), Chaine("9 place Basse"));
}

TEST_F(HeaderTabTest, AStoredAddressChosenReplacesTheDocumentsBlock) {
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  CAdresses adresses;
  adresses.InitBuffer();
  uint8_t* a = R(adresses);
  std::strcpy(reinterpret_cast<char*>(a + CAdresses::kCodeTiers), "C1");
  std::strcpy(reinterpret_cast<char*>(a + CAdresses::kAdresse), "12 quai Ouest");
  std::strcpy(reinterpret_cast<char*>(a + CAdresses::kVille), "Nantes");
  RecordPut<int16_t>(a, CAdresses::kPays, 33);
  const long pos = adresses.Insert();
  ASSERT_GE(pos, 0);
  auto* page = doc->FindView<CEnteteTabView>();
  doc->SetModifiedFlag(false);
  page->PrendreAdresse(false, -1);  // nothing chosen: nothing changes
  EXPECT_FALSE(doc->IsModified());
  page->PrendreAdresse(false, pos);
  const uint8_t* c = R(doc->GetCopie());
  EXPECT_STREQ(reinterpret_cast<const char*>(c + CPiece::kAdresse2), "12 quai Ouest");
  EXPECT_EQ(RecordGet<int16_t>(c, CPiece::kCodePays2), 33);
  EXPECT_EQ(Ctl<QLineEdit>(page, CEnteteTabView::IDC_VILLE_LIV)->text(), QStringLiteral("Nantes"));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_NE(Ctl(page, CEnteteTabView::IDC_CHOIX_ADRESSE_LIV), nullptr);
}

TEST_F(HeaderTabTest, ANewDocumentOpensOnlyThePartyEntryAsTheFocusSays) {
  const struct {
    const char* name;
    int focus;
    bool parNom;
    bool code, nom;
  } cases[] = {
      {"code, by code", CEnteteTabView::IDC_CODE, false, true, false},
      {"code, by name", CEnteteTabView::IDC_CODE, true, true, true},
      {"name", CEnteteTabView::IDC_NOM, false, true, false},
      {"none, by code", 0, false, true, false},
      {"none, by name", 0, true, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Societe()[dict::Societe::SocialeRaisonParTiers.offset] = k.parNom;
    CFactureDoc* doc = Nouvelle(TypePiece::kCommandeClient, nullptr);
    ASSERT_NE(doc, nullptr);
    QWidget* page = Entete(doc);
    ASSERT_FALSE(doc->IsValidable());
    ASSERT_FALSE(doc->IsCharge());
    Ctl(page, CEnteteTabView::IDC_NOM)->setEnabled(false);
    SendWindowMessage(page, CFactureDoc::WM_VALIDATION_CHANGED, k.focus);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_CODE)->isEnabled(), k.code);
    if (k.focus != CEnteteTabView::IDC_NOM) {
      EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_NOM)->isEnabled(), k.nom);
    }
    for (const int id : {CEnteteTabView::IDC_ADRESSE_FACT, CEnteteTabView::IDC_DATE, CEnteteTabView::IDC_TTC,
                         CEnteteTabView::IDC_ETAT})
      EXPECT_FALSE(Ctl(page, id)->isEnabled()) << id;
    // Once the party is there every data control opens, the code left as
    // it is unless the company makes the codes.
    RecordPutText(R(doc->GetCopie()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    doc->OnEnteteModified(CFactureDoc::IDC_CODE_TIERS);
    Ctl(page, CEnteteTabView::IDC_CODE)->setEnabled(false);
    Pump();
    EXPECT_TRUE(doc->IsValidable());
    for (const int id : {CEnteteTabView::IDC_ADRESSE_FACT, CEnteteTabView::IDC_DATE, CEnteteTabView::IDC_TTC,
                         CEnteteTabView::IDC_NOM, CEnteteTabView::IDC_LIEN_ADRESSE_FACT})
      EXPECT_TRUE(Ctl(page, id)->isEnabled()) << id;
    EXPECT_FALSE(Ctl(page, CEnteteTabView::IDC_CODE)->isEnabled());
    Societe()[dict::Societe::CodesClientAuto.offset] = 1;
    SendWindowMessage(page, CFactureDoc::WM_VALIDATION_CHANGED, CEnteteTabView::IDC_NOM);
    EXPECT_TRUE(Ctl(page, CEnteteTabView::IDC_CODE)->isEnabled());
    Societe()[dict::Societe::CodesClientAuto.offset] = 0;
    modele->CloseAllDocuments(false);
  }
}

TEST_F(HeaderTabTest, AStoredDocumentThatMayNotChangeOpensWithItsDataControlsDisabled) {
  const long pos = Stocker(TypePiece::kFacture, "FC", 7);
  ASSERT_GE(pos, 0);
  {
    CPiece pieces;
    ASSERT_GE(pieces.RePos(pos), 0);
    R(pieces)[CPiece::kValide] = 1;
    ASSERT_GE(pieces.Update(pos), 0);
  }
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", 7));
  ASSERT_NE(doc, nullptr);
  Pump();
  QWidget* page = Entete(doc);
  EXPECT_FALSE(doc->IsValidable());
  EXPECT_TRUE(doc->IsCharge());  // its commands still work
  for (const int id : {CEnteteTabView::IDC_CODE, CEnteteTabView::IDC_NOM, CEnteteTabView::IDC_ADRESSE_FACT,
                       CEnteteTabView::IDC_DATE, CEnteteTabView::IDC_AUTOLIQUIDATION})
    EXPECT_FALSE(Ctl(page, id)->isEnabled()) << id;
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(HeaderTabTest, ADocumentHeldByAnotherStationShowsWhyAndChangesNothing) {
  const long pos = Stocker(TypePiece::kCommandeClient, "CC", 3);
  ASSERT_GE(pos, 0);
  std::vector<uint8_t> avant(CPiece::kTailleRecord);
  CPiece ailleurs;  // the other station
  ASSERT_FALSE(ailleurs.IsPieceVerrouillee(nullptr, pos, false, false));
  std::memcpy(avant.data(), ailleurs.GetBuffer(), avant.size());
  dossier.Messages().Clear();
  EXPECT_EQ(modele->OpenPiece(PieceIdentite(TypePiece::kCommandeClient, "CC", 3)), nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(modele->GetDocumentCount(), 0);
  CPiece relue;
  ASSERT_GE(relue.RePos(pos), 0);
  EXPECT_EQ(std::memcmp(relue.GetBuffer(), avant.data(), avant.size()), 0);
  ailleurs.Unlock();
  // Released, it opens and may be changed.
  CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kCommandeClient, "CC", 3));
  ASSERT_NE(doc, nullptr);
  Pump();
  EXPECT_TRUE(doc->IsValidable());
  EXPECT_TRUE(Ctl(Entete(doc), CEnteteTabView::IDC_ADRESSE_FACT)->isEnabled());
}

// A new quote numbered at its creation shows the number it was offered,
// before its link is clicked; what is typed over it stays as typed.
TEST_F(HeaderTabTest, ANewQuoteShowsTheNumberItWasOffered) {
  Reglage(dict::Societe::LivraisonBonsEtCommandes.offset, 1);
  CFactureDoc* doc = Nouvelle(TypePiece::kDevis);
  ASSERT_NE(doc, nullptr);
  Pump();
  auto* page = doc->FindView<CEnteteTabView>();
  auto* numero = Ctl<QLineEdit>(page, CEnteteTabView::IDC_NUMERO);
  ASSERT_TRUE(numero->isVisibleTo(page));
  const PieceIdentite propose = doc->GetNumeroDemande();
  ASSERT_GT(propose.numero, 0);
  EXPECT_EQ(numero->text(), QStringLiteral("%1 %2").arg(QString::fromLatin1(propose.prefixe)).arg(propose.numero));
  numero->setFocus();
  numero->selectAll();
  QTest::keyClicks(numero, "DV77");
  Pump();
  EXPECT_EQ(numero->text(), QStringLiteral("DV77"));
  EXPECT_EQ(doc->GetNumeroDemande().numero, 77);
}

TEST_F(HeaderTabTest, NextNumberFollowsTheLastDocumentOfTheTypeElseTheCompanyCounter) {
  Reglage(dict::Societe::LivraisonBonsEtCommandes.offset, 1);
  CFactureDoc* doc = Nouvelle(TypePiece::kCommandeClient);
  ASSERT_NE(doc, nullptr);
  auto* page = doc->FindView<CEnteteTabView>();
  EXPECT_TRUE(Ctl(page, CEnteteTabView::IDC_NUMERO)->isVisibleTo(page));
  // None stored yet: the company's counter.
  page->ProposerNumeroSuivant();
  const PieceIdentite premier = doc->GetNumeroDemande();
  EXPECT_EQ(premier.type, TypePiece::kCommandeClient);
  EXPECT_GT(premier.numero, 0);
  ASSERT_GE(Stocker(TypePiece::kCommandeClient, "CX", 41), 0);
  ASSERT_GE(Stocker(TypePiece::kFacture, "FZ", 900), 0);  // another type
  page->ProposerNumeroSuivant();
  EXPECT_EQ(doc->GetNumeroDemande().numero, 42);
  EXPECT_STREQ(doc->GetNumeroDemande().prefixe, "CX");
  EXPECT_EQ(Ctl<QLineEdit>(page, CEnteteTabView::IDC_NUMERO)->text(), QStringLiteral("CX 42"));
}

TEST_F(HeaderTabTest, TheTransportModeRowFollowsTheUnionRegimeAndKeepsTheModeChosen) {
  GDataTable modes(static_cast<int>(dict::ModeTransport::kTableId));
  modes.InitBuffer();
  RecordPut<int32_t>(R(modes), dict::ModeTransport::Code.offset, 3);
  const long mode = modes.Insert();
  ASSERT_GE(mode, 0);
  CFactureDoc* doc = Nouvelle(TypePiece::kFacture);
  ASSERT_NE(doc, nullptr);
  QWidget* page = Entete(doc);
  auto* transport = Ctl<EEditModeTrans>(page, CEnteteTabView::IDC_MODE_TRANSPORT);
  auto* regime = Ctl<QComboBox>(page, CEnteteTabView::IDC_REGIME);
  ASSERT_TRUE(transport && regime);
  // Each branch of the regime, and back: only "U.E." shows the row.
  for (const int k : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(k);
    regime->setCurrentIndex(regime->findData(k));
    emit regime->activated(regime->currentIndex());
    Pump();
    EXPECT_EQ(R(doc->GetCopie())[CPiece::kRegimeTaxe], k);
    EXPECT_EQ(transport->isVisibleTo(page), k == CEnteteTabView::kRegimeUE);
  }
  regime->setCurrentIndex(regime->findData(1));
  emit regime->activated(regime->currentIndex());
  transport->SetData(mode);
  Pump();
  EXPECT_EQ(RecordGet<int32_t>(R(doc->GetCopie()), CPiece::kModeTransport), 3);
  EXPECT_TRUE(doc->IsModified());
  // The header's mode is shown again on a refresh.
  RecordPut<int32_t>(R(doc->GetCopie()), CPiece::kModeTransport, 7);
  doc->UpdateAllViews(nullptr, 1);
  EXPECT_EQ(transport->text(), QStringLiteral("7"));
}

TEST_F(HeaderTabTest, APurchaseShowsTheTransportModeForAKnownSupplierOfTheUnionOnly) {
  CFourn fournisseurs;
  for (const auto& [code, type] : {std::pair{"F1", 1}, std::pair{"F2", 0}}) {
    fournisseurs.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(fournisseurs)) + CFourn::kCode, code);
    R(fournisseurs)[CFourn::kTypeFourn] = static_cast<uint8_t>(type);
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  const struct {
    const char* code;
    uint8_t regime;
    bool visible;
  } cases[] = {{"F1", 1, true}, {"F2", 1, false}, {"F9", 1, false}, {nullptr, 1, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code ? k.code : "none");
    CFactureDoc* doc = Nouvelle(TypePiece::kCommandeFournisseur, k.code);
    ASSERT_NE(doc, nullptr);
    // The header's regime byte alone does not decide: the supplier's does.
    R(doc->GetCopie())[CPiece::kRegimeTaxe] = k.regime;
    doc->UpdateAllViews(nullptr, 1);
    Pump();
    auto* page = doc->FindView<CEnteteFrnTabView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_MODE_TRANSPORT)->isVisibleTo(page), k.visible);
    doc->SetModifiedFlag(false);
    doc->OnCloseDocument();
  }
}

TEST_F(HeaderTabTest, ACentralisationOfRegisterSalesNamesTheRegisterAndSwitchesOffItsTabs) {
  for (const bool centralisation : {true, false}) {
    SCOPED_TRACE(centralisation);
    const int32_t numero = centralisation ? 60 : 61;
    const long pos = Stocker(TypePiece::kFacture, "FC", numero);
    ASSERT_GE(pos, 0);
    {
      CPiece pieces;
      ASSERT_GE(pieces.RePos(pos), 0);
      R(pieces)[dict::Piece::SansEcheances.offset] = centralisation;
      ASSERT_GE(pieces.Update(pos), 0);
    }
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", numero));
    ASSERT_NE(doc, nullptr);
    Pump();
    QWidget* page = Entete(doc);
    QTabWidget* onglets = nullptr;
    for (QWidget* w = page; w && !onglets; w = w->parentWidget()) onglets = qobject_cast<QTabWidget*>(w);
    ASSERT_NE(onglets, nullptr);
    ASSERT_GT(onglets->count(), 3);
    EXPECT_EQ(FromQString(Ctl<QLabel>(page, CEnteteTabView::IDC_GROUPE_TIERS)->text()),
              centralisation ? Texte(CEnteteTabView::kCaisse) : Chaine("Client "));
    for (int i = 0; i < onglets->count(); ++i)
      EXPECT_EQ(onglets->isTabEnabled(i), !centralisation || i < 3 || i > 5) << i;
    // The till stands beside the group of a centralisation only.
    auto* icone = Ctl<QLabel>(page, CEnteteTabView::IDC_ICONE);
    EXPECT_EQ(icone->isVisibleTo(page), centralisation);
    if (centralisation) {
      EXPECT_EQ(icone->pixmap().toImage(), CBrowseGridData::DrawPicture(CBrowseGridData::pictureTill).toImage());
    }
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
  }
}

TEST_F(HeaderTabTest, PurchaseDeliveryDateAndDelayFollowEachOther) {
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fournisseurs)) + CFourn::kCode, "F1");
  ASSERT_GE(fournisseurs.Insert(), 0);
  CFactureDoc* doc = Nouvelle(TypePiece::kCommandeFournisseur, "F1");
  ASSERT_NE(doc, nullptr);
  auto* page = doc->FindView<CEnteteFrnTabView>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(doc->FindView<CEnteteTabView>(), page);  // the sales header's sibling
  ASSERT_TRUE(doc->IsValidable());
  uint8_t* c = R(doc->GetCopie());
  RecordPut<EDate>(c, CPiece::kDatePiece, EDate(2026, 5, 10));
  auto* livraison = Ctl<CDateEdit>(page, CEnteteFrnTabView::IDC_DATE_LIVRAISON_FRN);
  auto* delai = Ctl<QSpinBox>(page, CEnteteFrnTabView::IDC_DELAI);
  ASSERT_TRUE(livraison && delai);
  const struct {
    EDate date;
    int delai;
  } cases[] = {{EDate(2026, 5, 18), 8}, {EDate(2026, 5, 8), 0}, {EDate(2026, 5, 10), 0}, {EDate(2026, 5, 11), 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.delai);
    livraison->SetDate(EDate(2000, 1, 1));
    livraison->setDate(QDate(k.date.GetYear(), k.date.GetMonth(), k.date.GetDay()));
    Pump();
    EXPECT_EQ(RecordGet<EDate>(c, CPiece::kDateLivraison), k.date);
    EXPECT_EQ(RecordGet<uint16_t>(c, dict::Piece::DelaiLivraisonJours.offset), k.delai);
    EXPECT_EQ(delai->value(), k.delai);
  }
  // A typed delay dates the delivery from the document date.
  delai->setValue(30);
  Pump();
  EXPECT_EQ(RecordGet<EDate>(c, CPiece::kDateLivraison), EDate(2026, 6, 9));
  EXPECT_EQ(livraison->GetDate(), EDate(2026, 6, 9));
  EXPECT_EQ(delai->maximum(), CEnteteFrnTabView::kDelaiMax);
}

}  // namespace

TEST_F(HeaderTabTest, PaymentsOfAnInvoiceDecideWhetherItMayStillBeChanged) {
  // A payment remitted to the bank is told and leaves the invoice open; a
  // free payment allocated to a due date must be unpointed first.
  const struct {
    bool libre;
    unsigned message;
    bool validable;
  } cas[] = {{false, 5814, true}, {true, 5816, false}};
  int32_t numero = 20;
  for (const auto& k : cas) {
    ++numero;
    CPiece pieces;
    ASSERT_GE(pieces.RePos(Stocker(TypePiece::kFacture, "FC", numero)), 0);
    CGEcheance& echeances = *pieces.GetEcheances();
    echeances.InitBuffer();
    std::memcpy(R(echeances), R(pieces), CPiece::kTailleIdentite);
    echeances.NumeroterEcheance(TypePiece::kFacture, false);
    RecordPut<double>(R(echeances), CGEcheance::kMontant, 50);
    RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, numero);
    ASSERT_GE(pieces.InsererEcheance(R(echeances), nullptr, nullptr), 0);
    CPaiement paiements;
    const long paiement = DocumentsDossier::AjouterPaiement(paiements, pieces, 50, "Acompte", [&](uint8_t* p) {
      RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
      p[CPaiement::kRemisEnBanque] = !k.libre;
      if (k.libre) {
        p[CPaiement::kTypePiece] = 0;
        std::memset(p + CPaiement::kPrefixePiece, 0, 8);
      }
    }, 0);
    ASSERT_GE(paiement, 0);
    CEchLink liens;
    ASSERT_GE(liens.CreerLien(0, R(paiements), R(echeances), true), 0);

    dossier.Messages().Clear();
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(TypePiece::kFacture, "FC", numero));
    ASSERT_NE(doc, nullptr);
    Pump();
    EXPECT_TRUE(Demande(k.message)) << k.message;
    EXPECT_EQ(doc->IsValidable(), k.validable) << k.message;
    EXPECT_EQ(Ctl(Entete(doc), CEnteteTabView::IDC_ADRESSE_FACT)->isEnabled(), k.validable);
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
  }
}

TEST_F(HeaderTabTest, TheReferenceTypedIsSavedWithTheDocumentAndShownAgain) {
  const EffetsTiers effets;
  CFourn fournisseurs;
  fournisseurs.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fournisseurs)) + CFourn::kCode, "C1");
  ASSERT_GE(fournisseurs.Insert(), 0);
  const struct {
    uint8_t type;
    const char* prefixe;
    int id;
  } cases[] = {{TypePiece::kCommandeClient, "CC", CEnteteTabView::IDC_REFERENCE},
               {TypePiece::kCommandeFournisseur, "CF", CEnteteFrnTabView::IDC_REFERENCE_FRN}};
  // Longer than the field: what it holds is kept.
  const char* tape = "CDE-2026/118 chantier Lyon";
  const char* gardee = "CDE-2026/118 chantie";
  ASSERT_EQ(std::strlen(gardee), static_cast<size_t>(dict::Piece::Reference.width - 1));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.prefixe);
    const long pos = Stocker(k.type, k.prefixe, 8);
    ASSERT_GE(pos, 0);
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(k.type, k.prefixe, 8));
    ASSERT_NE(doc, nullptr);
    Pump();
    auto* reference = Ctl<QLineEdit>(Entete(doc), k.id);
    ASSERT_NE(reference, nullptr);
    ASSERT_TRUE(reference->isEnabled());
    EXPECT_TRUE(reference->text().isEmpty());
    EXPECT_FALSE(doc->IsModified());
    QTest::keyClicks(reference, tape);
    EXPECT_EQ(reference->text(), QString::fromLatin1(gardee));
    EXPECT_STREQ(reinterpret_cast<const char*>(R(doc->GetCopie()) + dict::Piece::Reference.offset), gardee);
    EXPECT_TRUE(doc->IsModified());
    CPiece lu;
    ASSERT_GE(lu.RePos(pos), 0);
    EXPECT_EQ(R(lu)[dict::Piece::Reference.offset], 0);  // not before the validation

    dossier.Messages().QueueAnswer(EAppServices::kIdYes);  // the save asks first
    ASSERT_TRUE(doc->Valider(false));
    ASSERT_GE(lu.RePos(pos), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(R(lu) + dict::Piece::Reference.offset), gardee);
    Pump();
    EXPECT_FALSE(doc->IsModified());
    modele->CloseAllDocuments(false);
    ASSERT_EQ(modele->GetDocumentCount(), 0);
    doc = modele->OpenPiece(PieceIdentite(k.type, k.prefixe, 8));
    ASSERT_NE(doc, nullptr);
    Pump();
    EXPECT_EQ(Ctl<QLineEdit>(Entete(doc), k.id)->text(), QString::fromLatin1(gardee));
    modele->CloseAllDocuments(false);
  }
}

TEST_F(HeaderTabTest, TheDatesOfAStoredInvoiceChangeOnlyWhenTheCompanyAllowsIt) {
  const struct {
    const char* nom;
    uint8_t type;
    bool stockee, validee, reglage;
    bool dates;
  } cases[] = {
      {"stored invoice, setting off", TypePiece::kFacture, true, false, false, false},
      {"stored invoice, setting on", TypePiece::kFacture, true, false, true, true},
      {"validated invoice, setting on", TypePiece::kFacture, true, true, true, false},
      {"new invoice, setting off", TypePiece::kFacture, false, false, false, true},
      {"new invoice, setting on", TypePiece::kFacture, false, false, true, true},
      {"stored order, setting off", TypePiece::kCommandeClient, true, false, false, true},
  };
  int32_t numero = 30;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.nom);
    Societe()[dict::Societe::DateFactureModifiable.offset] = k.reglage;
    CFactureDoc* doc = nullptr;
    if (k.stockee) {
      const long pos = Stocker(k.type, "FC", ++numero);
      ASSERT_GE(pos, 0);
      if (k.validee) {
        CPiece pieces;
        ASSERT_GE(pieces.RePos(pos), 0);
        R(pieces)[CPiece::kValide] = 1;
        ASSERT_GE(pieces.Update(pos), 0);
      }
      doc = modele->OpenPiece(PieceIdentite(k.type, "FC", numero));
    } else {
      doc = Nouvelle(k.type);
    }
    ASSERT_NE(doc, nullptr);
    Pump();
    QWidget* page = Entete(doc);
    EXPECT_EQ(doc->IsValidable(), !k.validee);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_DATE)->isEnabled(), k.dates);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_DATE_LIVRAISON)->isEnabled(), k.dates);
    // The rest of the header follows the validable state alone.
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_ADRESSE_FACT)->isEnabled(), !k.validee);
    // Applied again, as each change of the validable state does.
    SendWindowMessage(page, CFactureDoc::WM_VALIDATION_CHANGED, 0);
    EXPECT_EQ(Ctl(page, CEnteteTabView::IDC_DATE)->isEnabled(), k.dates);
    doc->SetModifiedFlag(false);
    doc->OnCloseDocument();
  }
  Societe()[dict::Societe::DateFactureModifiable.offset] = 0;
}

namespace {

// An order partly delivered (a supplier order partly received) opens with
// its message and may still be validated; a partly delivered document of
// another type opens the same way without a message.
TEST_F(HeaderTabTest, APartlyDeliveredOrderSaysSoWhenItOpens) {
  const struct {
    uint8_t type;
    const char* prefixe;
    unsigned message;
  } cases[] = {{TypePiece::kCommandeClient, "CC", 5854},
               {TypePiece::kCommandeFournisseur, "CF", 5933},
               {TypePiece::kDevis, "DV", 0}};
  for (const auto& c : cases) {
    const long pos = Stocker(c.type, c.prefixe, 4);
    ASSERT_GE(pos, 0);
    {
      CPiece pieces;
      ASSERT_GE(pieces.RePos(pos), 0);
      R(pieces)[CPiece::kEtatLivraisonPartielle] = 1;
      ASSERT_GE(pieces.Update(pos), 0);
    }
    dossier.Messages().Clear();
    CFactureDoc* doc = modele->OpenPiece(PieceIdentite(c.type, c.prefixe, 4));
    ASSERT_NE(doc, nullptr) << int(c.type);
    Pump();
    EXPECT_TRUE(doc->IsValidable()) << int(c.type);
    if (c.message) {
      EXPECT_TRUE(Demande(c.message)) << int(c.type);
    } else {
      EXPECT_TRUE(Messages().empty()) << int(c.type);
    }
    modele->CloseAllDocuments(false);
  }
}

}  // namespace

}  // namespace header_tab_test
