// The customer dialogs at the register: the customer created or shown with
// his contact, tax type, birthday and loyalty card; the postcode asked at
// payment; the serial number of a line.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CVilles.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/PartiesCommon.h"
#include "dict/Contacts.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/dialogs/CCodePostalDialog.h"
#include "register/ticket/dialogs/CNouveauClientDlg.h"
#include "register/ticket/dialogs/CNumeroSerieDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/fixtures/Engine.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"
#include "trace/TraceText.h"

namespace client_dialogues_test {

namespace {

namespace C = dict::Client;
namespace K = dict::Contacts;
namespace P = dict::Piece;
using Dlg = CNouveauClientDlg;

class ClientDialogues : public DialoguesTest {
 protected:
  void SetUp() override {
    DialoguesTest::SetUp();
    OuvrirEcran();
  }
  uint8_t* Societe() { return R::Record(dossier.Societe()); }

  static void Taper(QWidget* w, const char* texte) {
    w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->clear();
    QTest::keyClicks(w, QString::fromUtf8(texte));
  }
  static void Taper(const Dlg& d, int id, const char* texte) { Taper(d.Controle(id), texte); }
  static void Valider(CCaisseDialog& d) { Toucher(d.GetOkButton()); }
  static Chaine Champ(const uint8_t* r, const DFieldLayout& f) { return parties::Texte(r, f.offset, f.width); }

  // The customer `code` (key 0) into `clients`: false when absent.
  static bool Lire(CClient& clients, const char* code) {
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return clients.GetEqual(0, cle, sizeof cle) >= 0;
  }
  static int NbContacts() {
    CContacts contacts;
    int n = 0;
    for (long p = contacts.GetFirst(0); p >= 0; p = contacts.GetNext()) ++n;
    return n;
  }
  static int NbClients() {
    CClient clients;
    int n = 0;
    for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext()) ++n;
    return n;
  }
  std::vector<unsigned> Messages() const { return host.messages; }
  // Closes the first modal window of type T to show, after `voir` looked
  // at it; gives up after two seconds.
  template <class T>
  static void FermerModale(std::function<void(T&)> voir) {
    auto* minuterie = new QTimer;
    auto essais = std::make_shared<int>(0);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, essais, voir] {
      if (auto* modale = dynamic_cast<T*>(QApplication::activeModalWidget())) {
        voir(*modale);
        modale->reject();
      } else if (++*essais < 200) {
        return;
      }
      minuterie->deleteLater();
      minuterie->stop();
    });
    minuterie->start(10);
  }
};

// --- the customer dialog: saving and its refusals ------------------------------------

TEST_F(ClientDialogues, NewCustomerIsSavedWithHisMainContact) {
  Dlg d(nullptr, true);
  d.show();
  Taper(d, Dlg::IDC_CODE, "C100");
  Taper(d, Dlg::IDC_NOM, "Boulangerie Morel");
  Taper(d, Dlg::IDC_INTERLOCUTEUR, "Anne Morel");
  Taper(d, Dlg::IDC_TELEPHONE, "0102030405");
  auto* civilite = static_cast<QComboBox*>(d.Controle(Dlg::IDC_CIVILITE));
  civilite->setEditText(QStringLiteral("Madame"));
  Valider(d);
  ASSERT_EQ(d.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
  ASSERT_GE(d.GetPosition(), 0);

  CClient clients;
  ASSERT_TRUE(Lire(clients, "C100"));
  const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_EQ(Champ(c, C::Nom), "Boulangerie Morel");
  EXPECT_EQ(Champ(c, C::Civilite), "Madame");
  EXPECT_EQ(Champ(c, C::CodeDevise), "EUR");
  EXPECT_TRUE(RecordGet<EDate>(c, C::DateCreation.offset).IsValid());
  CContacts contacts;
  ASSERT_GE(contacts.GetContactFactClient(c + C::Code.offset), 0);
  const auto* k = static_cast<const uint8_t*>(contacts.GetBuffer());
  EXPECT_EQ(k[K::TypeTiers.offset], CContacts::tiersClient);
  EXPECT_EQ(Champ(k, K::NomContact), "Anne Morel");
  EXPECT_EQ(Champ(k, K::Telephone1), "0102030405");
  EXPECT_EQ(Champ(k, K::Civilite), "Madame");
  EXPECT_EQ(k[K::PrincipalFacturation.offset], 1);
  EXPECT_EQ(k[K::PrincipalLivraison.offset], 1);
}

TEST_F(ClientDialogues, RefusalsKeepTheDialogOpenAndWriteNothing) {
  EDate today;
  today.Today();
  const std::string apres = std::to_string(today.GetYear() + 1);
  struct Cas {
    const char *code, *jour, *mois, *annee;
    unsigned message;  // 0: saved
  } cas[] = {
      {"", "", "", "", Dlg::kMsgCodeVide},
      {"A1", "29", "2", "", 0},     // no year: a leap year stands for it
      {"A2", "31", "4", "", Dlg::kMsgAnniversaire},
      {"A3", "1", "1", apres.c_str(), Dlg::kMsgAnniversaire},
      {"A4", "5", "", "", Dlg::kMsgAnniversaire},   // a day without month
      {"A5", "", "", "", 0},
      {"A6", "12", "6", "1899", Dlg::kMsgAnniversaire},
      {"A7", "12", "6", "85", 0},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(k.code) + " " + k.jour + "/" + k.mois + "/" + k.annee);
    host.messages.clear();
    const int avant = NbClients(), contactsAvant = NbContacts();
    Dlg d(nullptr, true);
    d.show();
    Taper(d, Dlg::IDC_CODE, k.code);
    Taper(d, Dlg::IDC_NOM, "Nom");
    Taper(d, Dlg::IDC_JOUR, k.jour);
    Taper(d, Dlg::IDC_MOIS, k.mois);
    Taper(d, Dlg::IDC_ANNEE, k.annee);
    Valider(d);
    if (k.message) {
      EXPECT_EQ(Messages(), std::vector<unsigned>{k.message});
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(NbClients(), avant);
      EXPECT_EQ(NbContacts(), contactsAvant);
      EXPECT_FALSE(d.GetClient().IsInTransaction());
    } else {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(NbClients(), avant + 1);
    }
  }
  CClient clients;
  ASSERT_TRUE(Lire(clients, "A7"));
  EXPECT_EQ(RecordGet<int16_t>(static_cast<uint8_t*>(clients.GetBuffer()), C::AnneeAnniversaire.offset), 1985);
}

TEST_F(ClientDialogues, AnExistingCodeNamesTheCodeAndKeepsTheDialogOpen) {
  const int avant = NbContacts();
  Dlg d(nullptr, true);
  d.show();
  Taper(d, Dlg::IDC_CODE, "DIV001");
  Taper(d, Dlg::IDC_INTERLOCUTEUR, "Quelqu'un");
  Valider(d);
  Chaine attendu;
  attendu.FormatId(Dlg::kMsgExisteDeja, "DIV001");
  EXPECT_EQ(Messages(), std::vector<unsigned>{Dlg::kMsgExisteDeja});
  ASSERT_FALSE(host.textes.empty());
  EXPECT_EQ(host.textes.back(), attendu);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.GetPosition(), -1);
  EXPECT_EQ(NbContacts(), avant);
  EXPECT_FALSE(d.GetClient().IsInTransaction());
}

TEST_F(ClientDialogues, AContactThatCannotBeWrittenLeavesNeitherCustomerNorContact) {
  // A contact of another customer, then an index that refuses a second
  // contact record.
  CContacts autres;
  autres.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(autres.GetBuffer()), K::CodeTiers.offset, K::CodeTiers.width, "DIV001");
  ASSERT_GE(autres.Insert(), 0);
  const std::string table = autres.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(length(rec))"));
  const int clientsAvant = NbClients();

  Dlg d(nullptr, true);
  d.show();
  Taper(d, Dlg::IDC_CODE, "C200");
  Taper(d, Dlg::IDC_NOM, "Durand");
  Valider(d);
  EXPECT_EQ(Messages(), std::vector<unsigned>{Dlg::kMsgInsertion});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.GetPosition(), -1);
  EXPECT_FALSE(d.GetClient().IsInTransaction());
  CClient clients;
  EXPECT_FALSE(Lire(clients, "C200"));
  EXPECT_EQ(NbClients(), clientsAvant);
  EXPECT_EQ(NbContacts(), 1);

  // Once the dossier takes it again, the same dialog saves both.
  ASSERT_TRUE(DossierSql(dossier.Folder(), "DROP INDEX essai_refus"));
  host.messages.clear();
  Valider(d);
  EXPECT_EQ(d.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Lire(clients, "C200"));
  EXPECT_EQ(NbContacts(), 2);
}

TEST_F(ClientDialogues, AutomaticCodesGenerateTheCodeAndItsAccountNumber) {
  Societe()[dict::Societe::CodesClientAuto.offset] = 1;
  Societe()[CSociete::kModeNoCompteClient] = 2;
  RecordPutText(Societe(), CSociete::kRacineCompteClient, CSociete::kTailleCompte, "411");
  Dlg d(nullptr, true);
  d.show();
  // Settled as the dialog shows: nothing may move the focus after a tap.
  auto* code = static_cast<QLineEdit*>(d.Controle(Dlg::IDC_CODE));
  EXPECT_TRUE(code->isReadOnly());
  EXPECT_EQ(d.focusWidget(), d.Controle(Dlg::IDC_NOM));
  Taper(d, Dlg::IDC_NOM, "MARTIN");
  Valider(d);
  ASSERT_EQ(d.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
  const uint8_t* c = d.Record();
  const Chaine genere = Champ(c, C::Code);
  ASSERT_FALSE(genere.IsEmpty());
  EXPECT_EQ(Champ(c, C::NoCompte), Chaine("411") + genere);
}

TEST_F(ClientDialogues, ModifyModeShowsTheCustomerCardAndUpdatesHisContact) {
  CClient clients;
  ASSERT_TRUE(Lire(clients, "DIV001"));
  const long position = clients.GetCurrent();
  CContacts contacts;
  contacts.InitBuffer();
  auto* k = static_cast<uint8_t*>(contacts.GetBuffer());
  RecordPutText(k, K::CodeTiers.offset, K::CodeTiers.width, "DIV001");
  RecordPutText(k, K::NomContact.offset, K::NomContact.width, "Paul");
  k[K::PrincipalFacturation.offset] = 1;
  ASSERT_GE(contacts.Insert(), 0);

  Dlg d(nullptr, false, position);
  d.show();
  EXPECT_EQ(d.windowTitle(), ToQString(Texte(Dlg::kTitreFiche)));
  for (int id : {Dlg::IDC_CODE, Dlg::IDC_NOM, Dlg::IDC_INTERLOCUTEUR, Dlg::IDC_FONCTION})
    EXPECT_TRUE(static_cast<QLineEdit*>(d.Controle(id))->isReadOnly()) << id;
  EXPECT_FALSE(d.Controle(Dlg::IDC_CIVILITE)->isEnabled());
  EXPECT_FALSE(d.Controle(Dlg::IDC_FIDELITE)->isEnabled());
  EXPECT_EQ(static_cast<QLineEdit*>(d.Controle(Dlg::IDC_INTERLOCUTEUR))->text(), QStringLiteral("Paul"));
  Taper(d, Dlg::IDC_PORTABLE, "0611223344");
  Valider(d);
  ASSERT_EQ(d.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
  EXPECT_EQ(d.GetPosition(), position);
  EXPECT_EQ(NbContacts(), 1);
  CContacts relu;
  ASSERT_TRUE(Lire(clients, "DIV001"));
  ASSERT_GE(relu.GetContactFactClient(static_cast<uint8_t*>(clients.GetBuffer()) + C::Code.offset), 0);
  EXPECT_EQ(Champ(static_cast<uint8_t*>(relu.GetBuffer()), K::Telephone3), "0611223344");
}

TEST_F(ClientDialogues, ModifyModeWithoutACustomerClosesWithoutWriting) {
  const int avant = NbClients();
  Dlg d(nullptr, false);
  d.show();
  QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 1000);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(NbClients(), avant);
}

// --- tax type, loyalty card -------------------------------------------------------------

TEST_F(ClientDialogues, TaxBoxesGiveTheTypeAndFollowIt) {
  Dlg d(nullptr, true);
  d.show();
  auto* type = static_cast<QComboBox*>(d.Controle(Dlg::IDC_TYPE));
  auto* deee = static_cast<QCheckBox*>(d.Controle(Dlg::IDC_DEEE));
  auto* mobilier = static_cast<QCheckBox*>(d.Controle(Dlg::IDC_MOBILIER));
  auto choisir = [&](int valeur) {
    const int i = type->findData(valeur);
    type->setCurrentIndex(i);
    emit type->activated(i);
  };
  EXPECT_FALSE(deee->isEnabled());
  choisir(3);
  EXPECT_TRUE(deee->isEnabled());
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 3);
  Toucher(deee);
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 4);
  Toucher(mobilier);
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 6);
  EXPECT_EQ(type->currentData().toInt(), 6);
  Toucher(deee);
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 5);
  // Type 3 chosen with a box ticked takes what the boxes say.
  choisir(3);
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 5);
  choisir(2);
  EXPECT_FALSE(deee->isEnabled());
  EXPECT_FALSE(mobilier->isEnabled());
  EXPECT_EQ(d.Record()[C::TypeClient.offset], 2);
}

TEST_F(ClientDialogues, ACardReadTicksTheLoyaltyCardAndAPaymentCardIsRefused) {
  // Loyalty cards not in use: nothing read.
  {
    Dlg d(nullptr, true);
    d.show();
    d.OnCarteLue("LOY123", false);
    EXPECT_EQ(d.Record()[C::Fidelite.offset], 0);
    EXPECT_FALSE(d.Controle(Dlg::IDC_FIDELITE)->isEnabled());
  }
  Societe()[dict::Societe::ManagementFid.offset] = 1;
  RecordPut<int16_t>(Societe(), dict::Societe::TypeCarteFidDefaut.offset, 12);
  Dlg d(nullptr, true);
  d.show();
  // Track data holding a payment card number: refused, shown masked.
  const Chaine piste = "%B4111111111111111^DUPONT/JEAN^2612101?";
  d.OnCarteLue(piste, true);
  EXPECT_EQ(Messages(), std::vector<unsigned>{Dlg::kMsgCartePaiement});
  ASSERT_FALSE(host.textes.empty());
  // Only the masked number is shown: neither the number nor the rest of
  // the track.
  EXPECT_EQ(host.textes.back().Find("4111111111111111"), -1);
  EXPECT_NE(host.textes.back().Find("************1111"), -1);
  EXPECT_EQ(host.textes.back().Find("DUPONT"), -1);
  EXPECT_EQ(host.textes.back().Find("2612101"), -1);
  EXPECT_EQ(Champ(d.Record(), C::CodeCarteFid), "");
  EXPECT_EQ(d.Record()[C::Fidelite.offset], 0);

  d.OnCarteLue("9876543210ABCDEFGHIJKLMN", true);
  auto* fidelite = static_cast<QCheckBox*>(d.Controle(Dlg::IDC_FIDELITE));
  EXPECT_TRUE(fidelite->isChecked());
  EXPECT_EQ(Champ(d.Record(), C::CodeCarteFid), "9876543210ABCDEFGHIJ");
  EXPECT_EQ(static_cast<QLineEdit*>(d.Controle(Dlg::IDC_CODE_BARRE))->text(), QStringLiteral("9876543210ABCDEFGHIJ"));
  EDate today;
  today.Today();
  EXPECT_EQ(RecordGet<EDate>(d.Record(), C::DateDebutFidelite.offset).GetSDate(), today.GetSDate());
  EXPECT_NE(RecordGet<int64_t>(d.Record(), C::HorodatageFidelite.offset), 0);
  EXPECT_EQ(RecordGet<int16_t>(d.Record(), C::DureeFidelite.offset), 12);
  // The first enrolment takes the card's stamp when the customer is saved.
  Taper(d, Dlg::IDC_CODE, "F1");
  Valider(d);
  ASSERT_EQ(d.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
  EXPECT_EQ(RecordGet<int64_t>(d.Record(), C::HorodatageRazFidelite.offset),
            RecordGet<int64_t>(d.Record(), C::HorodatageFidelite.offset));
}

TEST_F(ClientDialogues, UntickingTheCardOfACustomerWithLoyaltyResetsIt) {
  Societe()[dict::Societe::ManagementFid.offset] = 1;
  Dlg d(nullptr, true);
  d.show();
  uint8_t* r = d.Record();
  auto* fidelite = static_cast<QCheckBox*>(d.Controle(Dlg::IDC_FIDELITE));
  Toucher(fidelite);
  ASSERT_TRUE(fidelite->isChecked());
  RecordPut<int32_t>(r, C::ReportPoints.offset, 40);
  RecordPut<double>(r, C::ReportMontant.offset, 250.0);
  RecordPut<int32_t>(r, C::TotalPoints.offset, 40);
  RecordPut<double>(r, C::TotalMontantFidelite.offset, 250.0);
  Toucher(fidelite);
  EXPECT_FALSE(fidelite->isChecked());
  EXPECT_EQ(RecordGet<int32_t>(r, C::ReportPoints.offset), 0);
  EXPECT_EQ(RecordGet<double>(r, C::ReportMontant.offset), 0.0);
  EXPECT_EQ(RecordGet<int32_t>(r, C::TotalPoints.offset), 0);
  EXPECT_FALSE(d.Controle(Dlg::IDC_POINTS)->isEnabled());
}

// --- lists of the combos ----------------------------------------------------------------

TEST_F(ClientDialogues, ACombosListIsTheRegistersChooser) {
  Dlg d(nullptr, true);
  d.show();
  QWidget* famille = d.Controle(Dlg::IDC_FAMILLE);
  bool chooser = false;
  FermerModale<CBrowseDlgCaisse>([&](CBrowseDlgCaisse&) { chooser = true; });
  EXPECT_EQ(SendWindowMessage(&d, EEditCombo::WM_OPEN_LISTE, Dlg::IDC_FAMILLE, reinterpret_cast<intptr_t>(famille)), -1);
  EXPECT_TRUE(chooser);
}

TEST_F(ClientDialogues, ATownChosenGivesTheTownAndItsCountry) {
  CVilles villes;
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, CVilles::kCode, CVilles::kTailleCode, "75001");
  RecordPutText(v, CVilles::kNom, dict::Villes::NomVille.width, "PARIS");
  RecordPut<int16_t>(v, CVilles::kPays, 3);
  ASSERT_GE(villes.Insert(), 0);
  Dlg d(nullptr, true);
  d.show();
  auto* cp = static_cast<ETactileEditComboCP*>(d.Controle(Dlg::IDC_CP));
  ASSERT_GE(cp->GetData()->GetFirst(0), 0);
  cp->SetData(cp->GetData()->GetCurrent());
  EXPECT_EQ(Champ(d.Record(), C::Ville), "PARIS");
  EXPECT_EQ(RecordGet<int16_t>(d.Record(), C::PaysFacturation.offset), 3);
  EXPECT_EQ(static_cast<QLineEdit*>(d.Controle(Dlg::IDC_VILLE))->text(), QStringLiteral("PARIS"));
}

TEST_F(ClientDialogues, TheChoosersCustomerKeysOpenTheCustomerDialog) {
  InstallerFicheClient();
  CBrowseDlgCaisse liste(CClient::kTableId, nullptr, true);
  liste.show();
  bool ouvert = false;
  FermerModale<CNouveauClientDlg>(
      [&](CNouveauClientDlg& fiche) { ouvert = fiche.windowTitle() == QStringLiteral("Nouveau client"); });
  ASSERT_NE(liste.Bouton(CBrowseDlgCaisse::kNouveau), nullptr);
  EXPECT_TRUE(liste.Bouton(CBrowseDlgCaisse::kNouveau)->isEnabled());
  Toucher(liste.Bouton(CBrowseDlgCaisse::kNouveau));
  QTRY_VERIFY_WITH_TIMEOUT(ouvert, 2000);
  CBrowseDlgCaisse::SetFicheClient({});
}

// --- the postcode dialog ----------------------------------------------------------------

class CodePostal : public ClientDialogues {
 protected:
  void SetUp() override {
    ClientDialogues::SetUp();
    ticket->DemarrerTicket();
    Remettre();
  }
  // The ticket's postcode given, customer CL1 without one.
  void Remettre() {
    AjouterClient("CL1", "Client un", 1, 0, 0);
    CClient clients;
    ASSERT_TRUE(Lire(clients, "CL1"));
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), C::CP.offset, C::CP.width, "");
    ASSERT_GE(clients.Update(), 0);
    uint8_t* e = Entete();
    RecordPutText(e, P::CP.offset, P::CP.width, "69001");
    RecordPutText(e, P::Ville.offset, P::Ville.width, "LYON");
    e[P::ReponseCP.offset] = 1;
  }
  uint8_t* Entete() { return static_cast<uint8_t*>(ticket->GetPiece().GetBuffer()); }
  Chaine CPClient(const char* code) {
    CClient clients;
    return Lire(clients, code) ? Champ(static_cast<uint8_t*>(clients.GetBuffer()), C::CP) : Chaine("?");
  }
};

TEST_F(CodePostal, EachAnswerChangesWhatItShould) {
  struct Cas {
    const char* nom;
    const char* client;
    int bouton;  // 1 OK, 2 Annuler, Refus
    const char *cpTicket, *villeTicket;
    uint8_t reponse;
    const char* cpClient;
  } cas[] = {
      {"OK for a customer", "CL1", 1, "99999", "NULLEPART", 1, "99999"},
      {"OK for the default customer", "DIV001", 1, "99999", "NULLEPART", 1, ""},
      {"refusal", "CL1", CCodePostalDialog::IDC_REFUS, "69001", "LYON", 0, ""},
      {"cancel", "CL1", 2, "69001", "LYON", 1, ""},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Remettre();
    CCodePostalDialog d(k.client);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // A postcode absent from the towns stays as typed.
    Taper(d.GetComboCP(), "99999");
    Taper(d.GetVille(), "NULLEPART");
    QTest::keyClick(d.GetVille(), Qt::Key_Tab);
    CHoverButtonEx* bouton = k.bouton == 1 ? d.GetOkButton() : k.bouton == 2 ? d.GetCancelButton() : d.GetRefus();
    Toucher(bouton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Champ(Entete(), P::CP), k.cpTicket);
    EXPECT_EQ(Champ(Entete(), P::Ville), k.villeTicket);
    EXPECT_EQ(Entete()[P::ReponseCP.offset], k.reponse);
    EXPECT_EQ(CPClient(k.client), k.cpClient);
    EXPECT_EQ(d.result(), k.bouton == 1 ? QDialog::Accepted : CCodePostalDialog::kRefus);
  }
}

TEST_F(CodePostal, ATownChosenFillsTheTown) {
  CVilles villes;
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, CVilles::kCode, CVilles::kTailleCode, "13001");
  RecordPutText(v, CVilles::kNom, dict::Villes::NomVille.width, "MARSEILLE");
  ASSERT_GE(villes.Insert(), 0);
  CCodePostalDialog d("CL1");
  d.show();
  ASSERT_GE(d.GetComboCP()->GetData()->GetFirst(0), 0);
  d.GetComboCP()->SetData(d.GetComboCP()->GetData()->GetCurrent());
  EXPECT_EQ(d.GetVille()->text(), QStringLiteral("MARSEILLE"));
  EXPECT_EQ(Champ(Entete(), P::CP), "13001");
}

// --- the serial number ------------------------------------------------------------------

TEST_F(ClientDialogues, TheSerialNumberIsTypedIntoTheLine) {
  std::vector<uint8_t> ligne(dict::Ligne::kSize, 0);
  RecordPutText(ligne.data(), dict::Ligne::NumeroSerie.offset, dict::Ligne::NumeroSerie.width, "ANCIEN");
  CNumeroSerieDlg d(nullptr, ligne.data());
  d.show();
  QApplication::setActiveWindow(&d);
  EXPECT_EQ(d.GetEdit()->text(), QStringLiteral("ANCIEN"));
  EXPECT_TRUE(d.GetEdit()->hasFocus());
  Taper(d.GetEdit(), "SN-2024-0001");
  EXPECT_EQ(Champ(ligne.data(), dict::Ligne::NumeroSerie), "SN-2024-0001");
  Toucher(d.GetOkButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(ContainsCardNumber, OnlyNumbersThatPassTheCheck) {
  EXPECT_TRUE(ContainsCardNumber("%B4111111111111111^X/Y^2612?"));
  EXPECT_TRUE(ContainsCardNumber("4111 1111 1111 1111"));
  EXPECT_FALSE(ContainsCardNumber("4111111111111112"));
  EXPECT_FALSE(ContainsCardNumber("LOY-000123"));
}

}  // namespace

}  // namespace client_dialogues_test
