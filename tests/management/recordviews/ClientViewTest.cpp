// The customer record window offscreen: a new customer from the list's
// text, the addresses and contacts kept in the window's own working rows
// until the save, the bank accounts, the sales terms, the link, the
// reminder warnings and the print models.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QSpinBox>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CStatut.h"
#include "business/parties/CHistReportCFClient.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Adresses.h"
#include "dict/Client.h"
#include "dict/Compte.h"
#include "dict/Ecriture.h"
#include "ui/controls/GEditCombo.h"
#include "ui/controls/GSpinButton.h"
#include "ui/controls/CWndImage.h"
#include "dict/Contacts.h"
#include "dict/HistReportCFClient.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/DeptCom.h"
#include "dict/Villes.h"
#include "dict/ModeRegl.h"
#include "dict/NAF.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EVarPerso.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtDivers.h"
#include "management/recordviews/COuvrirPiece.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "management/recordviews/CChampPerso.h"
#include "management/recordviews/CCliFidelite.h"
#include "management/recordviews/CCliHistoFidelite.h"
#include "management/recordviews/CClientFiche.h"
#include "ui/grid/CClientListe.h"
#include "management/recordviews/CClientView.h"
#include "management/recordviews/CConsulteCptaView.h"
#include "management/recordviews/CHistoriqueView.h"
#include "management/recordviews/PhoneAction.h"
#include "data/ReferenceCaches.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/recordviews/ChampsPersoFixture.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridProperty.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace client_view_test {

namespace {

namespace C = dict::Client;
namespace K = dict::Contacts;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CClient::kTableId) return std::make_unique<CClient>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

class Models : public IModelLibrary {
 public:
  void Refresh() override {}
  std::vector<Chaine> GetListeModele(const Chaine& family) override {
    return {family + " A", family + " B"};
  }
  bool IsEtiquette(const Chaine&, const Chaine&) override { return false; }
  bool IsForPreview(const Chaine&, const Chaine&) override { return false; }
  uint64_t GetMUID(const Chaine&, const Chaine& name) override { return name.GetLength() * 100 + name[name.GetLength() - 1]; }
};

class ClientView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CClientView* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(
        CClient::kTableId,
        [] {
          return new CClientView(std::make_unique<Models>(),
                                 [](int type, bool ttc) { return Chaine(ttc ? "TTC " : "HT ") + Chaine(type == 20 ? "Devis" : "Autre"); });
        },
        position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CClientView*>(document->GetViews().back());
  }
  static long InsertClient(const char* code) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(r, C::Code.offset, C::Code.width, code);
    RecordPutText(r, C::Nom.offset, C::Nom.width, code);
    return clients.Insert();
  }
  static long InsertContact(const char* code, const char* name, const char* mail, bool main) {
    CContacts contacts;
    contacts.InitBuffer();
    auto* r = static_cast<uint8_t*>(contacts.GetBuffer());
    r[K::TypeTiers.offset] = CContacts::tiersClient;
    RecordPutText(r, K::CodeTiers.offset, K::CodeTiers.width, code);
    RecordPutText(r, K::NomContact.offset, K::NomContact.width, name);
    RecordPutText(r, K::AdresseMail.offset, K::AdresseMail.width, mail);
    r[K::PrincipalFacturation.offset] = main ? 1 : 0;
    return contacts.Insert();
  }
  static int Count(GDataTable& table) {
    int n = 0;
    for (long p = table.GetFirst(); p >= 0; p = table.GetNext()) ++n;
    return n;
  }
  static int StoredContacts(const char* code) {
    CContacts contacts;
    contacts.SetRangeClient(code);
    return Count(contacts);
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, ToQString(Chaine(text)));
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // The customers' list of `lists`, once its rows are loaded up to the
  // record at `last`.
  static CBrowseViewTralon* OpenList(CFichiersDocTemplate& lists, long last) {
    CFichiersDoc* document = lists.OpenDocumentFile(CClient().GetRubric()->GetDDFName());
    auto* liste = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!liste) return nullptr;
    for (int i = 0; i < 2000 && liste->GetGrid()->GetDataSource()->FindRow(last, false, true) < 0; ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return liste;
  }
  // The record at `position` alone selected in `liste`.
  static bool SelectRow(CBrowseViewTralon* liste, long position) {
    CGridCtrl* grille = liste->GetGrid();
    const int row = grille->GetDataSource()->FindRow(position, false, true);
    grille->clearSelection();
    if (row >= 0)
      grille->selectionModel()->select(grille->GetDataSource()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return row >= 0;
  }
  // The customer codes of the windows of class View on `document`.
  template <class View>
  static std::vector<Chaine> CodesOf(const CFichiersDoc* document) {
    std::vector<Chaine> codes;
    for (CFichiersView* view : document->GetViews())
      if (dynamic_cast<View*>(view)) codes.push_back(Texte(view->GetBuffer(), C::Code));
    return codes;
  }
  static long InsertClientCompte(const char* code, const char* account) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(r, C::Code.offset, C::Code.width, code);
    RecordPutText(r, C::NoCompte.offset, C::NoCompte.width, account);
    return clients.Insert();
  }
  // An account of the chart with its debit and credit totals.
  static long InsertCompte(const char* account, double debit, double credit) {
    GDataTable comptes(static_cast<int>(dict::Compte::kTableId));
    comptes.InitBuffer();
    auto* r = static_cast<uint8_t*>(comptes.GetBuffer());
    RecordPutText(r, dict::Compte::NumeroCompte.offset, dict::Compte::NumeroCompte.width, account);
    RecordPut<double>(r, dict::Compte::DebitTotalCompte.offset, debit);
    RecordPut<double>(r, dict::Compte::CreditTotalCompte.offset, credit);
    return comptes.Insert();
  }
  static long InsertEcriture(const char* account, double debit, double credit, const EDate& due) {
    namespace E = dict::Ecriture;
    GDataTable entries(static_cast<int>(E::kTableId));
    entries.InitBuffer();
    auto* r = static_cast<uint8_t*>(entries.GetBuffer());
    RecordPutText(r, E::NumeroCompte.offset, E::NumeroCompte.width, account);
    RecordPut<EDate>(r, E::DateEcriture.offset, due - 30);
    RecordPut<double>(r, E::Debit.offset, debit);
    RecordPut<double>(r, E::Credit.offset, credit);
    RecordPut<EDate>(r, E::CompareDateJourSolde.offset, due);
    return entries.Insert();
  }
  // A new contact typed on the contacts page of `view`, not stored yet.
  static CCliContact* AddContact(CClientView* view, const char* name) {
    view->ShowPage(CClientFiche::pageContacts);
    CCliContact* page = view->GetContactsPage();
    page->Ajouter();
    Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), name);
    return page;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
};

// The item of command `id` in a list's context menu, enabled as the page
// allows now.
QAction* MenuItem(CClientListe* liste, int id) {
  liste->UpdateMenu();
  for (QAction* action : liste->GetGrid()->GetContextMenu()->actions())
    if (!action->isSeparator() && action->data().toInt() == id) return action;
  return nullptr;
}

std::vector<uint32_t> Columns(CClientListe* liste) {
  std::vector<uint32_t> fields;
  CGridData* data = liste->GetGrid()->GetDataSource();
  for (int c = 0; c < data->GetColumnCount(); ++c) fields.push_back(data->GetColumn(c)->fieldId);
  return fields;
}

TEST_F(ClientView, TheListTextGivesNameAndUpperCaseCodeUnlessThatCodeIsTaken) {
  std::vector<uint8_t> record(C::kSize, 0);
  CClientFiche fiche(record.data());
  EXPECT_TRUE(fiche.PrepareNouveau(Chaine("dupont")));
  EXPECT_EQ(Texte(record.data(), C::Code), Chaine("DUPONT"));
  EXPECT_EQ(Texte(record.data(), C::Nom), Chaine("dupont"));
  EXPECT_EQ(RecordGet<uint16_t>(record.data(), C::PaysLivraison.offset), CClientFiche::PaysDefaut());

  ASSERT_GE(InsertClient("DUPONT"), 0);
  std::vector<uint8_t> second(C::kSize, 0);
  CClientFiche taken(second.data());
  EXPECT_FALSE(taken.PrepareNouveau(Chaine("dupont")));
  EXPECT_TRUE(Texte(second.data(), C::Code).IsEmpty());
  EXPECT_TRUE(Texte(second.data(), C::Nom).IsEmpty());
}

TEST_F(ClientView, TwoWindowsOnTwoCustomersNeverShareWorkingRows) {
  ASSERT_GE(InsertClient("C1"), 0);
  ASSERT_GE(InsertClient("C2"), 0);
  ASSERT_GE(InsertContact("C1", "Alice", "", true), 0);
  ASSERT_GE(InsertContact("C2", "Bob", "", true), 0);
  ASSERT_GE(InsertContact("C2", "Carla", "", false), 0);
  std::vector<uint8_t> r1(C::kSize, 0), r2(C::kSize, 0);
  RecordPutText(r1.data(), C::Code.offset, C::Code.width, "C1");
  RecordPutText(r2.data(), C::Code.offset, C::Code.width, "C2");
  CClientFiche one(r1.data()), two(r2.data());
  EXPECT_FALSE(one.GetCachet().Porte(reinterpret_cast<const uint8_t*>(&two.GetCachet()), 0, sizeof(sDate)));
  EXPECT_EQ(StoredContacts("C1"), 1);
  one.ChargerLignes();
  one.PrendrePrecedent();
  two.ChargerLignes();
  one.GetContacts().SetKeyRange(nullptr);
  two.GetContacts().SetKeyRange(nullptr);
  EXPECT_EQ(Count(one.GetContacts()), 1);
  EXPECT_EQ(Count(two.GetContacts()), 2);
  // A window's rows follow its own code change, the other's stay.
  RecordPutText(r1.data(), C::Code.offset, C::Code.width, "C3");
  ASSERT_TRUE(one.DeplacerLignes());
  two.RangeContacts();
  EXPECT_EQ(Count(two.GetContacts()), 2);
  one.RangeContacts();
  EXPECT_EQ(Count(one.GetContacts()), 1);
}

TEST_F(ClientView, AMainAddressTakesTheFlagFromTheOtherOfItsUseOnly) {
  std::vector<uint8_t> record(C::kSize, 0);
  RecordPutText(record.data(), C::Code.offset, C::Code.width, "C1");
  CClientFiche fiche(record.data());
  fiche.SetNouveau(false);
  fiche.ChargerLignes();
  CCliAdresseEditeur editeur(fiche, true);
  auto store = [&](CCliAdresseEditeur::Type type, const char* text) {
    editeur.Vider(type);
    editeur.Get(type).nouvelle = true;
    RecordPutText(editeur.Row(type), CAdresses::kAdresse, CAdresses::kTexteSize, text);
    editeur.Row(type)[CAdresses::kPrincipale] = 1;
    return editeur.Stocker(type);
  };
  ASSERT_TRUE(store(CCliAdresseEditeur::livraison, "Dépôt"));
  ASSERT_TRUE(store(CCliAdresseEditeur::facturation, "1 rue A"));
  ASSERT_TRUE(store(CCliAdresseEditeur::facturation, "2 rue B"));
  CCliAdressesTemp& rows = fiche.GetAdresses();
  std::map<std::string, int> mains;
  rows.SetKeyRange(nullptr);
  for (long p = rows.GetFirst(); p >= 0; p = rows.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(rows.GetBuffer());
    mains[Texte(r, dict::Adresses::Adresse).GetString()] = r[CAdresses::kPrincipale];
  }
  EXPECT_EQ(mains["1 rue A"], 0);
  EXPECT_EQ(mains["2 rue B"], 1);
  EXPECT_EQ(mains["Dépôt"], 1);
  // An empty address marked new stores nothing.
  editeur.Vider(CCliAdresseEditeur::facturation);
  editeur.Get(CCliAdresseEditeur::facturation).nouvelle = true;
  EXPECT_TRUE(editeur.Stocker(CCliAdresseEditeur::facturation));
  EXPECT_EQ(Count(rows), 3);
}

TEST_F(ClientView, ANewCustomersBillingTextGoesToDeliveryAndBothAreSavedWithTheCustomer) {
  CClientView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "NEW1");
  CCliAdresse* page = view->GetAdressesPage();
  QPlainTextEdit* texte = page->GetControles().GetTexte();
  texte->setFocus();
  QTest::keyClicks(texte, "3 place du Marche");
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(texte, &out);
  const uint8_t* livraison = page->GetEditeur().Row(CCliAdresseEditeur::livraison);
  EXPECT_EQ(Texte(livraison, dict::Adresses::Adresse), Chaine("3 place du Marche"));
  EXPECT_TRUE(page->GetEditeur().Get(CCliAdresseEditeur::livraison).nouvelle);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "NEW1\0\0\0\0\0\0", C::Code.width), 0);
  const auto* saved = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_EQ(Texte(saved, C::AdresseFacturation), Chaine("3 place du Marche"));
  EXPECT_EQ(Texte(saved, C::AdresseLivraison), Chaine("3 place du Marche"));
  CAdresses adresses;
  adresses.SetRangeClient("NEW1");
  EXPECT_EQ(Count(adresses), 2);
}

TEST_F(ClientView, AContactWithAWebPasswordAloneIsEmptyAndNeverStored) {
  const long position = InsertClient("C1");
  ASSERT_GE(position, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  EXPECT_EQ(page->GetChamp(CCliContact::IDC_MOTDEPASSE)->echoMode(), QLineEdit::Password);
  Type(page->GetChamp(CCliContact::IDC_MOTDEPASSE), "secret12");
  EXPECT_TRUE(page->GetEditeur().IsNouveau());
  EXPECT_FALSE(page->GetEditeur().IsAStocker());
  view->SetModified(true);
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("C1"), 0);

  // A named contact is stored, its password only as a hash, and the list
  // shows no password column.
  Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), "M. Martin");
  Type(page->GetChamp(CCliContact::IDC_MOTDEPASSE), "secret12");
  EXPECT_TRUE(page->GetEditeur().IsAStocker());
  ASSERT_TRUE(view->Save());
  CContacts contacts;
  contacts.SetRangeClient("C1");
  ASSERT_GE(contacts.GetFirst(), 0);
  const auto* r = static_cast<const uint8_t*>(contacts.GetBuffer());
  EXPECT_EQ(Texte(r, K::NomContact), Chaine("M. Martin"));
  EXPECT_TRUE(Texte(r, K::MotDePasseWeb).IsEmpty());
  EXPECT_TRUE(contacts.VerifierMotDePasseWeb("secret12"));
  CGridData* data = page->GetListe()->GetGrid()->GetDataSource();
  ASSERT_GT(data->GetColumnCount(), 0);
  for (int c = 0; c < data->GetColumnCount(); ++c)
    for (uint32_t field : {K::MotDePasseWeb.id, K::HashMotDePasseWeb.id}) EXPECT_NE(data->GetColumn(c)->fieldId, field);
}

TEST_F(ClientView, DecliningToSaveDropsTheEditedContacts) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CCliContact* page = AddContact(view, "Bob");
  ASSERT_TRUE(page->Enregistrer());
  EXPECT_EQ(page->GetListe()->GetRowCount(), 2);
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->AskSave());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("C1"), 1);
  view->UpdateControls();
  view->ShowPage(CClientFiche::pageContacts);
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
}

TEST_F(ClientView, TheBankPagePadsTheRibAndFollowsOnlyAFrenchIban) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageBanque);
  CCliBanque* page = view->GetBanquePage();
  Type(page->GetRib(CBanqueFiche::ribBanque), "1234");
  QTest::keyClick(page->GetRib(CBanqueFiche::ribBanque), Qt::Key_Return);
  EXPECT_EQ(page->GetRib(CBanqueFiche::ribBanque)->text(), "01234");

  // Entry 2: a French IBAN of 23 national characters gives the four RIB fields.
  page->Entree(1);
  Type(page->GetPaysIban(), "FR");
  Type(page->GetCleIban(), "76");
  Type(page->GetNational(), "30006000011234567890189");
  EXPECT_EQ(page->GetRib(CBanqueFiche::ribBanque)->text(), "30006");
  EXPECT_EQ(page->GetRib(CBanqueFiche::ribGuichet)->text(), "00001");
  EXPECT_EQ(page->GetRib(CBanqueFiche::ribCompte)->text(), "12345678901");
  EXPECT_EQ(page->GetRib(CBanqueFiche::ribCle)->text(), "89");
  // Check digits typed wrong are put right from the RIB.
  Type(page->GetCleIban(), "00");
  EXPECT_EQ(page->GetCleIban()->text(), "76");
  EXPECT_EQ(RecordGet<EIBAN>(view->GetBuffer(), CClientFiche::CompteBancaire(1).iban).GetText(),
            Chaine("FR7630006000011234567890189"));
  // A foreign IBAN is kept as typed, the RIB fields cleared and hidden.
  Type(page->GetPaysIban(), "DE");
  Type(page->GetCleIban(), "89");
  Type(page->GetNational(), "370400440532013000");
  const CBanqueFiche::Compte compte = CClientFiche::CompteBancaire(1);
  EXPECT_EQ(RecordGet<EIBAN>(view->GetBuffer(), compte.iban).GetText(), Chaine("DE89370400440532013000"));
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) EXPECT_TRUE(page->GetRib(i)->text().isEmpty()) << i;
  EXPECT_FALSE(page->GetGroupeRib()->isVisibleTo(page));
  // Entry 1 kept its own bank code.
  EXPECT_EQ(Texte(view->GetBuffer(), C::RibBanque), Chaine("01234"));
  view->SetModified(false);
}

TEST_F(ClientView, EachBankEntryKeepsItsMandateAndAMandateTypedKeepsTheDateShown) {
  const long position = InsertClient("C1");
  {
    CClient clients;
    ASSERT_GE(clients.RePos(position), 0);
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(r, C::RefMandat0.offset, C::RefMandat0.width, "RUM-1");
    RecordPut<EDate>(r, C::DateSignatureMandat0.offset, EDate(2023, 5, 2));
    r[C::SequenceMandat0.offset] = 2;
    ASSERT_GE(clients.Update(position), 0);
  }
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageBanque);
  CCliBanque* page = view->GetBanquePage();
  EXPECT_EQ(page->GetRum()->text(), QStringLiteral("RUM-1"));
  EXPECT_EQ(page->GetSignature()->GetDate(), EDate(2023, 5, 2));
  EXPECT_EQ(page->GetSequence()->currentIndex(), 2);

  // Entry 2 has none: its date shows today, stored once a reference is typed.
  page->Entree(1);
  EDate today;
  today.Today();
  EXPECT_TRUE(page->GetRum()->text().isEmpty());
  EXPECT_EQ(page->GetSequence()->currentIndex(), 0);
  EXPECT_EQ(page->GetSignature()->GetDate(), today);
  EXPECT_FALSE(RecordGet<EDate>(view->GetBuffer(), C::DateSignatureMandat1.offset).IsValid());
  EXPECT_FALSE(view->IsModified());
  Type(page->GetRum(), "RUM-2");
  page->GetSequence()->setCurrentIndex(4);
  emit page->GetSequence()->activated(4);
  EXPECT_TRUE(view->IsModified());
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(Texte(r, C::RefMandat1), Chaine("RUM-2"));
  EXPECT_EQ(RecordGet<EDate>(r, C::DateSignatureMandat1.offset), today);
  EXPECT_EQ(r[C::SequenceMandat1.offset], 4);
  page->GetSignature()->setDate(QDate(2024, 3, 4));
  EXPECT_EQ(RecordGet<EDate>(r, C::DateSignatureMandat1.offset), EDate(2024, 3, 4));
  // The first entry's mandate is untouched.
  EXPECT_EQ(Texte(r, C::RefMandat0), Chaine("RUM-1"));
  EXPECT_EQ(RecordGet<EDate>(r, C::DateSignatureMandat0.offset), EDate(2023, 5, 2));
  EXPECT_EQ(r[C::SequenceMandat0.offset], 2);
  page->Entree(0);
  EXPECT_EQ(page->GetRum()->text(), QStringLiteral("RUM-1"));
  EXPECT_EQ(page->GetSequence()->currentIndex(), 2);
  view->SetModified(false);
}

TEST_F(ClientView, TheExemptionKindFollowsBothContributionBoxes) {
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageVente);
  CCliVente* page = view->GetVentePage();
  auto* deee = static_cast<QCheckBox*>(page->GetBouton(CCliVente::IDC_DEEE));
  auto* eco = static_cast<QCheckBox*>(page->GetBouton(CCliVente::IDC_ECO));
  EXPECT_FALSE(deee->isEnabled());
  QTest::mouseClick(page->GetBouton(CCliVente::IDC_EXONERATION), Qt::LeftButton);
  ASSERT_TRUE(deee->isEnabled());
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(r[C::TypeClient.offset], 3);
  struct Case {
    bool deee, eco;
    int kind;
  };
  for (const Case& c : {Case{true, true, 6}, Case{true, false, 4}, Case{false, true, 5}, Case{false, false, 3}}) {
    // A click on the box itself: a box as wide as its page leaves blank
    // room after its text, which takes no click.
    if (deee->isChecked() != c.deee) QTest::mouseClick(deee, Qt::LeftButton, {}, QPoint(8, deee->height() / 2));
    if (eco->isChecked() != c.eco) QTest::mouseClick(eco, Qt::LeftButton, {}, QPoint(8, eco->height() / 2));
    EXPECT_EQ(r[C::TypeClient.offset], c.kind) << c.deee << c.eco;
  }
  QTest::mouseClick(page->GetBouton(CCliVente::IDC_NATIONAL), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(r[C::TypeClient.offset], 0);
  EXPECT_FALSE(deee->isEnabled());
  // The VAT number loses its blanks as it is typed.
  Type(page->GetTVA(), "FR 12 345 678 901");
  EXPECT_EQ(Texte(r, C::NumTVAIntra), Chaine("FR12345678901"));
  EXPECT_EQ(page->GetTVA()->text(), "FR12345678901");
  ASSERT_TRUE(view->Save());
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::NumTVAIntra), Chaine("FR12345678901"));
}

TEST_F(ClientView, ALinkOver127CharactersIsCutWithMessage7042) {
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageInfos);
  CCliInfos* page = view->GetInfosPage();
  EMessageRecorder recorder;
  const std::string exact(127, 'a');
  page->GetLien()->setText(QString::fromStdString(exact));
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Texte(view->GetBuffer(), C::Lien), Chaine(exact.c_str()));
  EXPECT_TRUE(page->GetOuvrir()->isVisibleTo(page));
  EXPECT_TRUE(view->IsModified());
  page->GetLien()->setText(QString::fromStdString(std::string(128, 'b')));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Lien trop long (128 caractères): il ne doit pas dépasser 127 caractères")));
  EXPECT_EQ(page->GetLien()->text().size(), 127);
  EXPECT_EQ(Texte(view->GetBuffer(), C::Lien), Chaine(std::string(127, 'b').c_str()));
  page->GetLien()->clear();
  EXPECT_FALSE(page->GetOuvrir()->isVisibleTo(page));
  view->SetModified(false);
}

TEST_F(ClientView, TheReminderKindShowsTheWarningOfTheMainBillingContact) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "alice@example.org", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageCompte);
  CCliCompta* page = view->GetComptaPage();
  QComboBox* kind = page->GetTypeRelance();
  kind->setFocus();
  kind->setCurrentIndex(0);
  QTest::keyClick(kind, Qt::Key_Down);  // "E-Mail"
  ASSERT_EQ(view->GetBuffer()[C::ModeEnvoi.offset], CClientFiche::relanceMail);
  for (unsigned id : CCliCompta::kAvertissements) EXPECT_FALSE(page->GetAvertissement(id)->isVisibleTo(page)) << id;
  QTest::keyClick(kind, Qt::Key_Down);
  QTest::keyClick(kind, Qt::Key_Down);  // "Télécopie"
  ASSERT_EQ(view->GetBuffer()[C::ModeEnvoi.offset], CClientFiche::relanceFax);
  EXPECT_EQ(view->GetBuffer()[C::RelanceFax.offset], 1);
  EXPECT_TRUE(page->GetAvertissement(CClientFiche::kContactSansFax)->isVisibleTo(page));
  EXPECT_FALSE(page->GetAvertissement(CClientFiche::kContactSansMail)->isVisibleTo(page));
  // By mail without any billing address.
  QTest::keyClick(kind, Qt::Key_Up);  // "Courrier"
  EXPECT_TRUE(page->GetAvertissement(CClientFiche::kSansAdresseFacturation)->isVisibleTo(page));
  view->SetModified(false);
}

TEST_F(ClientView, TheModelsPageListsTheFamiliesModelsWhenTheCompanyKeepsThem) {
  Societe()[CSociete::kModeleParTiers] = 0;
  CClientView* without = Open(InsertClient("C1"));
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(without->GetModelesPage(), nullptr);
  const std::vector<int> pages = without->GetPagesShown();
  EXPECT_EQ(pages.front(), CClientFiche::pageAdresses);

  Societe()[CSociete::kModeleParTiers] = 1;
  CClientView* view = Open(InsertClient("C2"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageModeles);
  CCliModeles* page = view->GetModelesPage();
  ASSERT_NE(page, nullptr);
  CModelesCombo* devisHT = page->GetCombo(0);
  CModelesCombo* devisTTC = page->GetCombo(1);
  ASSERT_EQ(devisHT->count(), 3);  // the empty entry and the family's two models
  EXPECT_EQ(devisHT->itemText(1), ToQString(Chaine("HT Devis A")));
  EXPECT_EQ(devisTTC->itemText(2), ToQString(Chaine("TTC Devis B")));
  devisTTC->setFocus();
  devisTTC->setCurrentIndex(0);
  QTest::keyClick(devisTTC, Qt::Key_Down);
  const uint64_t chosen = devisTTC->GetSelectedModelId();
  EXPECT_NE(chosen, 0u);
  EXPECT_EQ(RecordGet<uint64_t>(view->GetBuffer(), CClient::kModelesImpression + 8), chosen);
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

TEST_F(ClientView, TheSaveRefusesAFutureBirthdayAndLeavesTheStoredRowsAlone) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  AddContact(view, "Bob");
  RecordPut<uint16_t>(view->GetBuffer(), C::JourAnniversaire.offset, 1);
  RecordPut<uint16_t>(view->GetBuffer(), C::MoisAnniversaire.offset, 1);
  RecordPut<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset, 2999);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("La date anniversaire est incorrecte.\nVeuillez la corriger. ")));
  EXPECT_EQ(StoredContacts("C1"), 1);
  EXPECT_TRUE(view->IsModified());
  // A year of 45 is 1945, and the pending contact goes with the save.
  RecordPut<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset, 45);
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset), 1945);
  EXPECT_EQ(StoredContacts("C1"), 2);
}

TEST_F(ClientView, TheLoyaltyCardTakesALoyaltyCodeButNoPaymentCard) {
  std::vector<uint8_t> record(C::kSize, 0);
  CClientFiche fiche(record.data());
  EXPECT_FALSE(fiche.PrendreCodeFidelite(nullptr, Chaine("4111111111111111")));  // passes the Luhn check
  EXPECT_FALSE(fiche.PrendreCodeFidelite(nullptr, Chaine(";4970101234567891=2512101?")));
  EXPECT_TRUE(Texte(record.data(), C::CodeCarteFid).IsEmpty());
  EXPECT_TRUE(fiche.PrendreCodeFidelite(nullptr, Chaine("FID0001234")));
  EXPECT_EQ(Texte(record.data(), C::CodeCarteFid), Chaine("FID0001234"));
  // A card already there: "No" keeps it.
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(fiche.PrendreCodeFidelite(nullptr, Chaine("FID0009999")));
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(Texte(record.data(), C::CodeCarteFid), Chaine("FID0001234"));
}

TEST_F(ClientView, LinksAreBuiltFromTheRecordAndRefuseInjectedParts) {
  EXPECT_EQ(CClientFiche::LienMail(Chaine("a.b@example.org")), Chaine("mailto:a.b@example.org"));
  EXPECT_TRUE(CClientFiche::LienMail(Chaine("a@example.org?bcc=x@y.z")).IsEmpty());
  EXPECT_TRUE(CClientFiche::LienMail(Chaine("a@example.org\r\nBcc: x")).IsEmpty());
  EXPECT_EQ(CClientFiche::LienWeb(Chaine("www.example.org")), Chaine("http://www.example.org"));
  EXPECT_TRUE(CClientFiche::LienWeb(Chaine("file:///etc/passwd")).IsEmpty());
  std::vector<uint8_t> record(C::kSize, 0);
  CClientFiche fiche(record.data());
  RecordPutText(record.data(), C::AdresseFacturation.offset, C::AdresseFacturation.width, "1 rue de la Paix");
  RecordPutText(record.data(), C::CP.offset, C::CP.width, "75002");
  RecordPutText(record.data(), C::Ville.offset, C::Ville.width, "Paris");
  EXPECT_EQ(fiche.LienMenu(CClientFiche::lienCarte),
            Chaine("https://www.openstreetmap.org/search?query=1%20rue%20de%20la%20Paix%2075002%20Paris"));
  RecordPutText(record.data(), C::AdresseFacturation.offset, C::AdresseFacturation.width, "1 rue&x=1");
  EXPECT_TRUE(fiche.LienMenu(CClientFiche::lienItineraire).IsEmpty());
}

}  // namespace

namespace {

long InsertModeRegl(const char* code, bool deuxEcheances, bool mois30 = false) {
  namespace M = dict::ModeRegl;
  GDataTable modes(static_cast<int>(M::kTableId));
  modes.InitBuffer();
  auto* r = static_cast<uint8_t*>(modes.GetBuffer());
  RecordPutText(r, M::Code.offset, M::Code.width, code);
  RecordPutText(r, M::Libelle.offset, M::Libelle.width, code);
  r[M::AvecDelai.offset] = 1;
  RecordPut<int16_t>(r, M::Delai.offset, 30);
  r[M::RegleTerme.offset] = 1;
  r[M::JourEcheance.offset] = 10;
  r[M::Pourcentage.offset] = deuxEcheances ? 50 : 100;
  r[M::ModeCalcul.offset] = mois30 ? 1 : 0;
  if (deuxEcheances) {
    RecordPut<int16_t>(r, M::Delai.offset + 2, 60);
    r[M::Pourcentage.offset + 1] = 50;
  }
  return modes.Insert();
}

}  // namespace

TEST_F(ClientView, APaymentModeGivesItsTermsAndOnlyASingleDueDateMayBeEdited) {
  ASSERT_GE(InsertModeRegl("30FM", false), 0);
  ASSERT_GE(InsertModeRegl("2X", true), 0);
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageBanque);
  CCliBanque* page = view->GetBanquePage();
  uint8_t* r = view->GetBuffer();
  for (const char* code : {"2X", "30FM"}) {
    RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, code);
    page->ModeChoisi();
    EXPECT_EQ(Texte(r, C::CodeModeReglConditions), Chaine(code));
    EXPECT_EQ(RecordGet<int16_t>(r, C::JoursRegleDateEch.offset), 30) << code;
    EXPECT_EQ(page->GetJours()->text(), "30") << code;
  }
  // The two lines of "2X" were copied although the terms could not be edited.
  RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, "2X");
  page->ModeChoisi();
  EXPECT_EQ(RecordGet<int16_t>(r, C::JoursRegleDateEch.offset + 2), 60);
  EXPECT_FALSE(page->GetTermes()->isEnabled());
  RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, "30FM");
  page->ModeChoisi();
  EXPECT_EQ(RecordGet<int16_t>(r, C::JoursRegleDateEch.offset + 2), 0);
  ASSERT_TRUE(page->GetTermes()->isEnabled());
  EXPECT_TRUE(page->GetTypeTerme(1)->isChecked());
  EXPECT_TRUE(page->GetJourDuMois()->isEnabled());
  // Net: no day of month.
  QTest::mouseClick(page->GetTypeTerme(0), Qt::LeftButton);
  EXPECT_EQ(r[C::TypeRegleDateEch.offset], 0);
  EXPECT_EQ(r[C::JourRegleDateEch.offset], 0);
  EXPECT_FALSE(page->GetJourDuMois()->isEnabled());
  view->SetModified(false);
}

TEST_F(ClientView, TheThirtyDayMonthFollowsThePaymentModeAndOnlyATermWithADayOfMonth) {
  ASSERT_GE(InsertModeRegl("30J", false, true), 0);
  ASSERT_GE(InsertModeRegl("30FM", false), 0);
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageBanque);
  CCliBanque* page = view->GetBanquePage();
  uint8_t* r = view->GetBuffer();
  auto* spinLe = page->findChild<GSpinButton*>(QStringLiteral("ctl%1").arg(CCliBanque::IDC_SPIN_LE));
  ASSERT_NE(spinLe, nullptr);
  for (const auto& [code, flag] : {std::pair{"30J", 1}, std::pair{"30FM", 0}, std::pair{"30J", 1}}) {
    RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, code);
    page->ModeChoisi();
    EXPECT_EQ(r[C::Mois30Jours.offset], flag) << code;
    EXPECT_EQ(page->GetMois30()->isChecked(), flag == 1) << code;
    EXPECT_TRUE(page->GetMois30()->isEnabled()) << code;
  }
  view->SetModified(false);
  QTest::mouseClick(page->GetMois30(), Qt::LeftButton, {}, QPoint(8, page->GetMois30()->height() / 2));
  EXPECT_EQ(r[C::Mois30Jours.offset], 0);
  EXPECT_TRUE(view->IsModified());
  // Net and ten days: no day of month, so no month of 30 days either.
  for (int kind : {0, 2}) {
    QTest::mouseClick(page->GetTypeTerme(kind), Qt::LeftButton);
    EXPECT_FALSE(page->GetMois30()->isEnabled()) << kind;
    EXPECT_FALSE(spinLe->isEnabled()) << kind;
  }
  QTest::mouseClick(page->GetTypeTerme(3), Qt::LeftButton);
  EXPECT_TRUE(page->GetMois30()->isEnabled());
  EXPECT_TRUE(spinLe->isEnabled());
  view->SetModified(false);
}

TEST_F(ClientView, TheTermsArrowsStoreTheirNumberWithinTheirRange) {
  ASSERT_GE(InsertModeRegl("30FM", false), 0);
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageBanque);
  CCliBanque* page = view->GetBanquePage();
  uint8_t* r = view->GetBuffer();
  RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, "30FM");
  page->ModeChoisi();
  struct Case {
    bool vente;
    int spin, edit, offset, width, start, delta, expected;
  };
  const Case cases[] = {
      {false, CCliBanque::IDC_SPIN_JOURS, CCliBanque::IDC_JOURS, C::JoursRegleDateEch.offset, 2, 30, 1, 31},
      {false, CCliBanque::IDC_SPIN_JOURS, CCliBanque::IDC_JOURS, C::JoursRegleDateEch.offset, 2, 365, 1, 365},
      {false, CCliBanque::IDC_SPIN_JOURS, CCliBanque::IDC_JOURS, C::JoursRegleDateEch.offset, 2, 0, -1, 0},
      {false, CCliBanque::IDC_SPIN_LE, CCliBanque::IDC_LE, C::JourRegleDateEch.offset, 1, 30, 1, 31},
      {false, CCliBanque::IDC_SPIN_LE, CCliBanque::IDC_LE, C::JourRegleDateEch.offset, 1, 31, 1, 31},
      {false, CCliBanque::IDC_SPIN_RELANCE, CCliBanque::IDC_RELANCE, C::NiveauRappel.offset, 2, 2, 1, 3},
      {false, CCliBanque::IDC_SPIN_RELANCE, CCliBanque::IDC_RELANCE, C::NiveauRappel.offset, 2, 3, 1, 3},
      {false, CCliBanque::IDC_SPIN_RELANCE, CCliBanque::IDC_RELANCE, C::NiveauRappel.offset, 2, 1, -1, 0},
      {true, CCliVente::IDC_SPIN_EXEMPLAIRES, CCliVente::IDC_EXEMPLAIRES, C::NbExemplaires.offset, 2, 98, 1, 99},
      {true, CCliVente::IDC_SPIN_EXEMPLAIRES, CCliVente::IDC_EXEMPLAIRES, C::NbExemplaires.offset, 2, 99, 1, 99},
  };
  auto get = [r](const Case& c) { return c.width == 1 ? r[c.offset] : RecordGet<int16_t>(r, c.offset); };
  // Each step made by the arrows, then by Up or Down typed in the edit:
  // the key steps the number and is used up, so the focus stays.
  for (const bool clavier : {false, true})
    for (const Case& c : cases) {
      view->ShowPage(c.vente ? CClientFiche::pageVente : CClientFiche::pageBanque);
      QWidget* onglet = c.vente ? static_cast<QWidget*>(view->GetVentePage()) : page;
      auto* spin = onglet->findChild<GSpinButton*>(QStringLiteral("ctl%1").arg(c.spin));
      auto* edit = onglet->findChild<EEdit*>(QStringLiteral("ctl%1").arg(c.edit));
      ASSERT_NE(spin, nullptr) << c.spin;
      ASSERT_NE(edit, nullptr) << c.edit;
      if (c.width == 1)
        r[c.offset] = static_cast<uint8_t>(c.start);
      else
        RecordPut<int16_t>(r, c.offset, static_cast<int16_t>(c.start));
      edit->UpdateFromRecord();
      view->SetModified(false);
      if (clavier) {
        QKeyEvent key(QEvent::KeyPress, c.delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(edit, &key);
        EXPECT_TRUE(key.isAccepted()) << c.edit;
      } else {
        spin->Step(c.delta);
      }
      EXPECT_EQ(get(c), c.expected) << c.spin << " from " << c.start << (clavier ? " by key" : "");
      // A step held at its limit changes nothing.
      EXPECT_EQ(view->IsModified(), c.expected != c.start) << c.spin << " from " << c.start;
    }
  // Another key, or an arrow key with a modifier, is the edit's own.
  auto* jours = page->findChild<EEdit*>(QStringLiteral("ctl%1").arg(CCliBanque::IDC_JOURS));
  view->ShowPage(CClientFiche::pageBanque);
  RecordPut<int16_t>(r, C::JoursRegleDateEch.offset, 30);
  jours->UpdateFromRecord();
  view->SetModified(false);
  QTest::keyClick(jours, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(jours, Qt::Key_PageUp);
  EXPECT_EQ(RecordGet<int16_t>(r, C::JoursRegleDateEch.offset), 30);
  EXPECT_FALSE(view->IsModified());
  view->SetModified(false);
}

TEST_F(ClientView, ASecondMainBillingContactClearsTheFirstAtTheSave) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "a@example.org", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CCliContact* page = AddContact(view, "Bob");
  QTest::mouseClick(page->GetPrincipalFact(), Qt::LeftButton);
  ASSERT_TRUE(view->Save());
  CContacts contacts;
  ASSERT_GE(contacts.GetContactFactClient("C1\0\0\0\0\0\0\0\0"), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(contacts.GetBuffer()), K::NomContact), Chaine("Bob"));
  EXPECT_EQ(StoredContacts("C1"), 2);
}

TEST_F(ClientView, TheMemoIsShownAgainAfterTheSaveAndAnEmptiedOneIsDeleted) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageInfos);
  view->GetInfosPage()->GetMemo()->setFocus();
  QTest::keyClicks(view->GetInfosPage()->GetMemo(), "Livrer le matin");
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CClientView* again = Open(position);
  ASSERT_NE(again, nullptr);
  again->ShowPage(CClientFiche::pageInfos);
  EXPECT_EQ(again->GetInfosPage()->GetMemo()->toPlainText().trimmed(), QStringLiteral("Livrer le matin"));
  again->GetInfosPage()->GetMemo()->setFocus();
  again->GetInfosPage()->GetMemo()->selectAll();
  QTest::keyClick(again->GetInfosPage()->GetMemo(), Qt::Key_Delete);
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(again->Save());
  CMemos memos;
  EXPECT_LT(memos.Find(CMemos::memoClient, "C1"), 0);
}

TEST_F(ClientView, TheSaveAsksOnceAboutAnIbanAndDropsABadBic) {
  std::vector<uint8_t> record(C::kSize, 0);
  RecordPutText(record.data(), C::Code.offset, C::Code.width, "C1");
  CClientFiche fiche(record.data());
  fiche.SetNouveau(false);
  fiche.ChargerLignes();
  RecordPut(record.data(), CClientFiche::CompteBancaire(0).iban, EIBAN(Chaine("FR7630006000011234567890180")));
  RecordPut(record.data(), CClientFiche::CompteBancaire(2).iban, EIBAN(Chaine("DE00370400440532013000")));
  // Blanks alone in the national part are not questioned.
  RecordPut(record.data(), CClientFiche::CompteBancaire(1).iban, EIBAN());
  std::memcpy(record.data() + CClientFiche::CompteBancaire(1).iban, "DE\0\0\0\0     ", 11);
  RecordPutText(record.data(), CClientFiche::CompteBancaire(3).texteBic, CClient::kTexteBICSize, "NOTABIC!");
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    CClientFiche::Validation v;
    EXPECT_FALSE(fiche.Validate(nullptr, v));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Clef R.I.B. inexacte\nVoulez-vous la vérifier ?")));
    EXPECT_EQ(v.pageFautive, CClientFiche::pageBanque);
  }
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  CClientFiche::Validation v;
  EXPECT_TRUE(fiche.Validate(nullptr, v));
  // No further IBAN question for entry 3; the BIC message once, its text cleared.
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].content),
            ToQString(Chaine("La valeur du BIC est inexacte. Elle ne sera pas conservée")));
  EXPECT_TRUE(Chaine(reinterpret_cast<const char*>(record.data() + CClientFiche::CompteBancaire(3).texteBic)).IsEmpty());
  // A reminder level of 4 is refused.
  RecordPut<uint16_t>(record.data(), C::NiveauRappel.offset, 4);
  recorder.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(fiche.Validate(nullptr, v));
  EXPECT_EQ(ToQString(recorder.Messages().back().content),
            ToQString(Chaine("Le niveau de relance doit être compris entre 1 et 3...\nVeuillez modifier la valeur.")));
}

TEST_F(ClientView, ANewCustomersContactsFollowItsCodeToTheSave) {
  CClientView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "AB");
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  for (const char* name : {"Alice", "Bob"}) {
    page->Ajouter();
    Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), name);
    ASSERT_TRUE(page->Enregistrer());
  }
  Type(view->GetCodeEdit(), "ABC");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("ABC"), 2);
  EXPECT_EQ(StoredContacts("AB"), 0);
}

TEST_F(ClientView, ChoosingAFamilyAsksBeforeApplyingItsSettings) {
  {
    CFamCli familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, CFamCli::kCode, dict::FamCli::Code.width, "PRO");
    RecordPutText(f, CFamCli::kLibelle, dict::FamCli::Libelle.width, "Professionnels");
    RecordPutText(f, CFamCli::kRacineCompte, dict::FamCli::RacineCompte.width, "4119");
    f[CFamCli::kModeNoCompte] = 2;
    ASSERT_GE(familles.Insert(), 0);
  }
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  RecordPutText(view->GetBuffer(), C::CodeFamille.offset, C::CodeFamille.width, "PRO");
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  SendWindowMessage(view, CClientView::WM_VALUE_CHOSEN, CClientView::IDC_FAMILLE, 0);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(Texte(view->GetBuffer(), C::NoCompte).Left(4) != Chaine("4119"));
  recorder.QueueAnswer(EAppServices::kIdYes);
  SendWindowMessage(view, CClientView::WM_VALUE_CHOSEN, CClientView::IDC_FAMILLE, 0);
  EXPECT_EQ(Texte(view->GetBuffer(), C::NoCompte), Chaine("4119C1"));
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

TEST_F(ClientView, APostCodeChosenForANewCustomerFillsBothAddressesAndTheRepresentative) {
  const uint16_t pays = CClientFiche::PaysDefaut();
  {
    GDataTable villes(static_cast<int>(dict::Villes::kTableId));
    villes.InitBuffer();
    auto* v = static_cast<uint8_t*>(villes.GetBuffer());
    RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "75001");
    RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "PARIS");
    RecordPut<uint16_t>(v, dict::Villes::Pays.offset, pays);
    ASSERT_GE(villes.Insert(), 0);
    GDataTable territoires(static_cast<int>(dict::DeptCom::kTableId));
    territoires.InitBuffer();
    auto* t = static_cast<uint8_t*>(territoires.GetBuffer());
    RecordPutText(t, dict::DeptCom::CodeRepres.offset, dict::DeptCom::CodeRepres.width, "REP1");
    RecordPutText(t, dict::DeptCom::CodeDepartement.offset, dict::DeptCom::CodeDepartement.width, "75");
    RecordPut<uint16_t>(t, dict::DeptCom::CodePays.offset, pays);
    ASSERT_GE(territoires.Insert(), 0);
  }
  CClientView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  CCliAdresse* page = view->GetAdressesPage();
  Type(page->GetControles().GetCP(), "75001");
  // Leaving the post code for the city.
  page->GetControles().GetCP()->OnKillFocus(page->GetControles().GetVille());
  QCoreApplication::sendPostedEvents();
  for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison}) {
    const uint8_t* row = page->GetEditeur().Row(type);
    EXPECT_EQ(Texte(row, dict::Adresses::CP), Chaine("75001")) << type;
    EXPECT_EQ(Texte(row, dict::Adresses::Ville), Chaine("PARIS")) << type;
  }
  EXPECT_EQ(page->GetControles().GetVille()->text(), "PARIS");
  EXPECT_EQ(Texte(view->GetBuffer(), C::CodeRepresentant), Chaine("REP1"));
  // The customer's own record was not written over by the address fields.
  EXPECT_TRUE(Texte(view->GetBuffer(), C::CP).IsEmpty());
  view->SetModified(false);
}

TEST_F(ClientView, TheRegisterShowsFourPagesAndSavesWithTheCompanyCurrency) {
  RecordPutText(Societe(), CSociete::kCodeDevise, CSociete::kTailleCodeDevise, "EUR");
  m_dossier.App().SetFrontOffice(true);
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPagesShown(),
            (std::vector<int>{CClientFiche::pageAdresses, CClientFiche::pageContacts, CClientFiche::pageVente,
                              CClientFiche::pageStatistiques}));
  RecordPutText(view->GetBuffer(), C::CodeDevise.offset, C::CodeDevise.width, "USD");
  // No bank check at the register.
  RecordPut<uint16_t>(view->GetBuffer(), C::NiveauRappel.offset, 9);
  view->SetModified(true);
  EXPECT_TRUE(view->Save());
  m_dossier.App().SetFrontOffice(false);
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::CodeDevise), Chaine("EUR"));
}

TEST_F(ClientView, WithoutRight34NothingCanBeChanged) {
  const long position = InsertClient("C1");
  EWistral::SetCurrentUser("VENDEUR", {}, false);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->SetModified(true);
  EXPECT_FALSE(view->IsModified());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
}

// A new sales document asked while the window is active goes through its
// list, on the customer the window shows, whatever row the list is on; a
// customer not stored yet, or a window without its list, leaves the
// command to the application.
TEST_F(ClientView, ANewSalesDocumentFromTheWindowTakesTheCustomerShown) {
  const long premier = InsertClient("C1");
  const long second = InsertClient("C2");
  CFichiersDocTemplate listes{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, [] { return new CBrowseViewTralon; }};
  CFichiersDoc* document = listes.OpenDocumentFile(CClient().GetRubric()->GetDDFName());
  auto* liste = document ? document->FindView<CBrowseViewTralon>() : nullptr;
  ASSERT_NE(liste, nullptr);
  CGridCtrl* grille = liste->GetGrid();
  auto choisir = [grille](long position) {
    const int row = grille->GetDataSource()->FindRow(position, false, true);
    grille->clearSelection();
    if (row >= 0)
      grille->selectionModel()->select(grille->GetDataSource()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return row >= 0;
  };
  for (int i = 0; i < 2000 && grille->GetDataSource()->FindRow(second, false, true) < 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  ASSERT_TRUE(choisir(premier));
  ASSERT_GE(liste->GetTable()->RePos(premier, true), 0);
  liste->OpenView([] { return new CClientView; }, 1);
  auto* view = document->FindView<CClientView>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Texte(view->GetBuffer(), C::Code), Chaine("C1"));
  ASSERT_TRUE(choisir(second));

  std::vector<int> ran;
  std::vector<Chaine> kept;
  CBrowseViewTralon::SetApplicationCommand([&ran](int id) { ran.push_back(id); });
  CBrowseViewTralon::SetPendingCustomer(
      [&kept](std::vector<uint8_t> record) { kept.push_back(Texte(record.data(), C::Code)); });
  EXPECT_TRUE(view->OnFrameCommand(CClientView::ID_NOUVELLE_PIECE));
  EXPECT_EQ(kept, std::vector<Chaine>{Chaine("C1")});
  EXPECT_EQ(ran, std::vector<int>{CClientView::ID_NOUVELLE_PIECE});
  // Other commands are the application's.
  EXPECT_FALSE(view->OnFrameCommand(5579));

  CClientView* seule = Open(second);
  ASSERT_NE(seule, nullptr);
  EXPECT_FALSE(seule->OnFrameCommand(CClientView::ID_NOUVELLE_PIECE));
  liste->GetTable()->ClearCurrent();
  liste->OpenView([] { return new CClientView; }, 0);
  CClientView* nouveau = nullptr;
  for (CFichiersView* v : document->GetViews())
    if (auto* c = dynamic_cast<CClientView*>(v); c && c->GetPosition() == -1) nouveau = c;
  ASSERT_NE(nouveau, nullptr);
  EXPECT_FALSE(nouveau->OnFrameCommand(CClientView::ID_NOUVELLE_PIECE));
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(kept.size(), 1u);
  CBrowseViewTralon::SetApplicationCommand(nullptr);
  CBrowseViewTralon::SetPendingCustomer(nullptr);
  listes.CloseAllDocuments(true);
}

TEST_F(ClientView, ThePicturePropertiesAreOfferedOnlyWithAPicture) {
  QTemporaryDir folder;
  const QString file = BmpFile(folder, 8, 6);
  ASSERT_FALSE(file.isEmpty());
  CStaticIcon::SetFileChooser([file](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return FromQString(file); });
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageInfos);
  CCliInfos* page = view->GetInfosPage();
  auto proprietes = [page] { page->GetImage()->OnCommand(CWndImage::ID_PROPRIETES); };
  // Without a picture the page still has its menu.
  ExpectPictureCommands(page, page, page->GetImage(), proprietes, QString());
  page->ChoisirImage();
  ASSERT_TRUE(page->HasImage());
  view->SetModified(false);
  ExpectPictureCommands(page, page, page->GetImage(), proprietes, QStringLiteral("8 x 6 points"));
  // Looking changes nothing.
  EXPECT_TRUE(page->HasImage());
  EXPECT_FALSE(view->IsModified());
  CStaticIcon::SetFileChooser([](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return Chaine(); });
}

TEST_F(ClientView, APictureChosenIsKeptWithTheCustomerAndRemovedAgain) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("logo.bmp"));
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(file, "BMP"));
  CStaticIcon::SetFileChooser([file](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return FromQString(file); });
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageInfos);
  CCliInfos* page = view->GetInfosPage();
  EXPECT_TRUE(page->GetInserer()->isVisibleTo(page));
  EXPECT_FALSE(page->GetSupprimer()->isEnabled());
  page->ChoisirImage();
  ASSERT_TRUE(page->HasImage());
  EXPECT_FALSE(page->GetInserer()->isVisibleTo(page));
  EXPECT_TRUE(page->GetSupprimer()->isEnabled());
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  CImages images;
  EXPECT_GE(images.Find(CImages::imageClient, Chaine("C1")), 0);
  page->SupprimerImage();
  EXPECT_FALSE(page->HasImage());
  ASSERT_TRUE(view->Save());
  EXPECT_LT(images.Find(CImages::imageClient, Chaine("C1")), 0);

  // The picture's own menu: delete greyed without a picture; choose, then
  // delete through it.
  auto item = [page](int id) {
    std::unique_ptr<QMenu> menu(page->GetImage()->BuildMenu(nullptr));
    for (QAction* action : menu->actions())
      if (action->data().toInt() == id) return action->isEnabled();
    ADD_FAILURE() << id;
    return false;
  };
  EXPECT_FALSE(item(CWndImage::ID_SUPPRIMER));
  view->SetModified(false);
  page->GetImage()->OnCommand(CWndImage::ID_CHOISIR);
  ASSERT_TRUE(page->HasImage());
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(item(CWndImage::ID_SUPPRIMER));
  ASSERT_TRUE(view->Save());
  page->GetImage()->OnCommand(CWndImage::ID_SUPPRIMER);
  EXPECT_FALSE(page->HasImage());
  EXPECT_TRUE(page->GetInserer()->isVisibleTo(page));
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
  CStaticIcon::SetFileChooser([](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return Chaine(); });
}

TEST_F(ClientView, TheDefaultDepotIsOfferedOnlyWithSeveralDepots) {
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageVente);
  EXPECT_FALSE(view->GetVentePage()->GetDepot()->isVisibleTo(view->GetVentePage()));
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  view->ShowPage(CClientFiche::pageVente);
  QComboBox* depot = view->GetVentePage()->GetDepot();
  ASSERT_TRUE(depot->isVisibleTo(view->GetVentePage()));
  ASSERT_EQ(depot->count(), 3);
  depot->setFocus();
  const int annexe = depot->findText(QStringLiteral("Annexe"));
  ASSERT_GT(annexe, 0);
  depot->setCurrentIndex(0);
  for (int i = 0; i < annexe; ++i) QTest::keyClick(depot, Qt::Key_Down);
  EXPECT_EQ(Texte(view->GetBuffer(), C::CodeDepot), Chaine("2"));
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

TEST_F(ClientView, AnAddressChosenInTheBookBecomesTheContactsMail) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CCliContact* page = AddContact(view, "Jean");
  EXPECT_TRUE(page->GetCarnet()->GetRecipients().empty());
  page->GetCarnet()->SetRecipients({{Chaine("Jean Dupont"), Chaine("jean@example.org")}});
  emit page->GetCarnet()->Chosen();
  EXPECT_EQ(page->GetChamp(CCliContact::IDC_MAIL)->text(), "jean@example.org");
  ASSERT_TRUE(page->GetEditeur().IsAStocker());
  ASSERT_TRUE(view->Save());
  CContacts contacts;
  contacts.SetRangeClient("C1");
  ASSERT_GE(contacts.GetFirst(), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(contacts.GetBuffer()), K::AdresseMail), Chaine("jean@example.org"));
}

TEST_F(ClientView, TheAccountAndOtherDataPagesShowTheRunningFigures) {
  CClient clients;
  clients.InitBuffer();
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  RecordPutText(r, C::Code.offset, C::Code.width, "C1");
  RecordPut<double>(r, C::CAVentes.offset, 200.0);
  RecordPut<double>(r, C::Solde.offset, 74.5);
  RecordPutText(r, C::PrefixeDerniereFacture.offset, C::PrefixeDerniereFacture.width, "FA");
  RecordPut<int32_t>(r, C::NumeroDerniereFacture.offset, 42);
  RecordPut(r, C::DateDerniereFacture.offset, EDate(2026, 3, 14));
  const long position = clients.Insert();
  ASSERT_GE(position, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageCompte);
  CCliCompta* compta = view->GetComptaPage();
  // No accounting entries in the dossier: the six balances stay empty.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(compta->GetSolde(i)->isEnabled()) << i;
    EXPECT_TRUE(compta->GetSolde(i)->text().isEmpty()) << i;
  }
  // The balance of its current operations: invoiced 200, settled 74.50.
  EXPECT_EQ(compta->GetEncours()->text(), "125.50");
  EXPECT_TRUE(compta->GetEncours()->styleSheet().contains(QStringLiteral("red")));
  view->ShowPage(CClientFiche::pageDivers);
  EXPECT_TRUE(view->GetDiversPage()->GetDernierePiece()->text().startsWith(QStringLiteral("FA 42")));
  EXPECT_TRUE(view->GetDiversPage()->GetDernierTicket()->text().isEmpty());
}

// The six balances of the account page come from the linked accounting:
// the account's entries by due date (today is not due yet), the chart's
// debit and credit totals; an account the chart does not hold shows six
// empty balances, and without the link they are greyed.
TEST_F(ClientView, TheAccountBalancesComeFromTheLinkedAccounting) {
  EDate today;
  today.Today();
  ASSERT_GE(InsertCompte("411C1", 500, 120.5), 0);
  ASSERT_GE(InsertEcriture("411C1", 100, 0, today - 1), 0);
  ASSERT_GE(InsertEcriture("411C1", 0, 30, today), 0);
  ASSERT_GE(InsertEcriture("411C1", 7, 0, today + 10), 0);
  ASSERT_GE(InsertEcriture("411C2", 999, 0, today - 1), 0);
  const long position = InsertClientCompte("C1", "411C1");
  ASSERT_GE(position, 0);
  m_dossier.App().SetLienComptaActif(true);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageCompte);
  CCliCompta* compta = view->GetComptaPage();
  auto soldes = [compta] {
    std::vector<QString> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(compta->GetSolde(i)->isEnabled() ? compta->GetSolde(i)->text() : "-");
    return texts;
  };
  EXPECT_EQ(soldes(), (std::vector<QString>{"100.00", "-23.00", "77.00", "500.00", "120.50", "379.50"}));
  // Another account typed: one the chart does not hold.
  Type(compta->GetCompte(), "411XX");
  EXPECT_EQ(soldes(), std::vector<QString>(6, QString()));
  Type(compta->GetCompte(), "411C1");
  EXPECT_EQ(soldes()[5], "379.50");
  m_dossier.App().SetLienComptaActif(false);
  view->ShowPage(CClientFiche::pageCompte);
  EXPECT_EQ(soldes(), std::vector<QString>(6, "-"));
}

// The history and the accounting entries asked from the window are the
// list's, on the customer the window shows whatever row the list is on;
// the entries only with the accounting link. A balance of the account page
// opens the entries with right 33 only: through the list, or in a new
// window of the document of a window without list; a customer not stored
// yet opens nothing.
TEST_F(ClientView, TheHistoryAndTheEntriesOpenOnTheCustomerShown) {
  const long premier = InsertClientCompte("C1", "411C1");
  const long second = InsertClientCompte("C2", "411C2");
  ASSERT_GE(InsertCompte("411C1", 10, 0), 0);
  CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdHistory, CClient::kTableId,
                                          [] { return new CHistoriqueView; });
  CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdAccountingEntries, CClient::kTableId,
                                          [] { return new CConsulteCptaView; });
  CFichiersDocTemplate listes{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, [] { return new CBrowseViewTralon; }};
  CBrowseViewTralon* liste = OpenList(listes, second);
  ASSERT_NE(liste, nullptr);
  CFichiersDoc* document = liste->GetDocument();
  ASSERT_TRUE(SelectRow(liste, premier));
  ASSERT_GE(liste->GetTable()->RePos(premier, true), 0);
  liste->OpenView([] { return new CClientView; }, 1);
  auto* view = document->FindView<CClientView>();
  ASSERT_NE(view, nullptr);
  const std::vector<Chaine> c1{Chaine("C1")};

  ASSERT_TRUE(SelectRow(liste, second));
  EXPECT_TRUE(view->OnFrameCommand(CClientView::ID_HISTORIQUE));
  EXPECT_EQ(CodesOf<CHistoriqueView>(document), c1);
  ASSERT_TRUE(SelectRow(liste, second));
  EXPECT_FALSE(view->OnFrameCommand(CClientView::ID_ECRITURES)) << "no accounting link";
  EXPECT_TRUE(CodesOf<CConsulteCptaView>(document).empty());

  m_dossier.App().SetLienComptaActif(true);
  view->ShowPage(CClientFiche::pageCompte);
  QPushButton* solde = view->GetComptaPage()->GetSolde(5);
  ASSERT_TRUE(solde->isEnabled());
  const auto fenetres = m_area.subWindowList().size();
  EWistral::SetCurrentUser("USER", {CClientView::kRightClients}, false);
  {
    EMessageRecorder recorder;
    solde->click();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content),
              ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
    EXPECT_EQ(m_area.subWindowList().size(), fenetres);
    EXPECT_TRUE(CodesOf<CConsulteCptaView>(document).empty());
  }
  EWistral::SetCurrentUser("USER", {CClientView::kRightEcritures}, false);
  ASSERT_TRUE(SelectRow(liste, second));
  solde->click();
  EXPECT_EQ(CodesOf<CConsulteCptaView>(document), c1);
  ASSERT_TRUE(SelectRow(liste, second));
  EXPECT_TRUE(view->OnFrameCommand(CClientView::ID_ECRITURES));
  EXPECT_EQ(CodesOf<CConsulteCptaView>(document), (std::vector<Chaine>{Chaine("C1"), Chaine("C1")}));
  // Without its list, the window opens the entries beside itself.
  CClientView* seule = Open(premier);
  ASSERT_NE(seule, nullptr);
  EXPECT_FALSE(seule->OnFrameCommand(CClientView::ID_ECRITURES));
  seule->ShowPage(CClientFiche::pageCompte);
  seule->GetComptaPage()->GetSolde(0)->click();
  EXPECT_EQ(CodesOf<CConsulteCptaView>(seule->GetDocument()), c1);
  EXPECT_EQ(seule->GetDocument()->GetViews().size(), 2u);

  liste->GetTable()->ClearCurrent();
  liste->OpenView([] { return new CClientView; }, 0);
  CClientView* nouveau = nullptr;
  for (CFichiersView* v : document->GetViews())
    if (auto* c = dynamic_cast<CClientView*>(v); c && c->GetPosition() == -1) nouveau = c;
  ASSERT_NE(nouveau, nullptr);
  const auto avant = m_area.subWindowList().size();
  nouveau->OuvrirEcritures();
  EXPECT_FALSE(nouveau->OnFrameCommand(CClientView::ID_HISTORIQUE));
  EXPECT_EQ(m_area.subWindowList().size(), avant);

  // C1 deleted meanwhile on another workstation, the list read again: the
  // list, left on C2, is asked nothing, and nothing opens.
  GDataTable autre(static_cast<int>(CClient::kTableId));
  ASSERT_EQ(autre.RePos(premier, true), premier);
  ASSERT_TRUE(autre.DeleteOne());
  liste->OnGridCommand(CBrowseViewTralon::cmdRequery);
  for (int i = 0; i < 2000 && liste->GetGrid()->GetDataSource()->FindRow(second, false, true) < 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  ASSERT_FALSE(SelectRow(liste, premier));
  ASSERT_TRUE(SelectRow(liste, second));
  EXPECT_FALSE(view->OnFrameCommand(CClientView::ID_HISTORIQUE));
  solde->click();
  EXPECT_EQ(m_area.subWindowList().size(), avant);
  EXPECT_EQ(CodesOf<CHistoriqueView>(document), c1);
  listes.CloseAllDocuments(true);
}

TEST_F(ClientView, TheLastDocumentsOpenOnlyWithTheSalesRightAndWhenStored) {
  CClient clients;
  clients.InitBuffer();
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  RecordPutText(r, C::Code.offset, C::Code.width, "C1");
  RecordPutText(r, C::PrefixeDerniereFacture.offset, C::PrefixeDerniereFacture.width, "FA");
  RecordPut<int32_t>(r, C::NumeroDerniereFacture.offset, 42);
  RecordPut(r, C::DateDerniereFacture.offset, EDate(2026, 3, 14));
  RecordPutText(r, C::PrefixeDernierTicket.offset, C::PrefixeDernierTicket.width, "TK");
  RecordPut<int32_t>(r, C::NumeroDernierTicket.offset, 7);
  RecordPut(r, C::DateDernierTicket.offset, EDate(2026, 3, 15));
  const long position = clients.Insert();
  ASSERT_GE(position, 0);
  ASSERT_GE(InsertPieceStockee(TypePiece::kFacture, "FA", 42), 0);
  std::vector<std::string> ouverts;
  COuvrirPiece::Set([&ouverts](uint8_t type, const Chaine& prefixe, int32_t numero, bool) {
    ouverts.push_back(std::to_string(type) + " " + prefixe.GetString() + " " + std::to_string(numero));
  });
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageDivers);
  CCliDivers* page = view->GetDiversPage();
  EXPECT_EQ(page->GetDernierePiece()->text(), "FA 42");
  EXPECT_EQ(page->GetDateDernierePiece()->text(), ToQString(EDate(2026, 3, 14).DateToString(EDate::formatFull)));
  EXPECT_EQ(page->GetDernierTicket()->text(), "TK 7");
  {
    // The ticket is not stored: nothing opens, nothing is said.
    EMessageRecorder recorder;
    page->GetDateDernierePiece()->click();
    page->GetDernierTicket()->click();
    EXPECT_EQ(ouverts, std::vector<std::string>{"23 FA 42"});
    EXPECT_TRUE(recorder.Messages().empty());
  }
  ASSERT_GE(InsertPieceStockee(TypePiece::kTicketCaisse, "TK", 7), 0);
  ouverts.clear();
  EWistral::SetCurrentUser("USER", {CArtDivers::kRightAchats}, false);
  {
    EMessageRecorder recorder;
    page->GetDernierePiece()->click();
    page->GetDateDernierTicket()->click();
    EXPECT_TRUE(ouverts.empty());
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content),
              ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  }
  EWistral::SetCurrentUser("USER", {CCliDivers::kRightPieces}, false);
  page->GetDateDernierTicket()->click();
  EXPECT_EQ(ouverts, std::vector<std::string>{"24 TK 7"});
  COuvrirPiece::Set({});
}

TEST_F(ClientView, TheTheoreticalStatusShowsTheClassificationsStatusOrNone) {
  CStatut().CreerStatutsStandard();
  Societe()[CSociete::kModeStatuts] = 2;
  const long position = InsertClient("C1");
  ASSERT_GE(position, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageDivers);
  CCliDivers* page = view->GetDiversPage();
  uint8_t* r = view->GetBuffer();
  const std::pair<int16_t, const char*> cases[] = {
      {CStatut::statutProspect, "Prospect"}, {0, "Aucun"}, {CStatut::statutInactif, "Inactif"}, {999, ""}};
  for (const auto& [code, nom] : cases) {
    RecordPut<int16_t>(r, C::StatutInitial.offset, code);
    page->OnSetActive();
    EXPECT_EQ(page->GetStatutTheorique()->text(), ToQString(Chaine(nom))) << code;
    EXPECT_TRUE(page->GetStatutTheorique()->isEnabled());
  }
  // A dossier without statuses greys it with the real status.
  Societe()[CSociete::kModeStatuts] = 0;
  page->OnSetActive();
  EXPECT_FALSE(page->GetStatutTheorique()->isEnabled());
  EXPECT_FALSE(page->GetStatut()->isEnabled());
  EXPECT_FALSE(view->IsModified());
}

TEST_F(ClientView, TheNafCodeComesFromItsTableAndIsSavedWithTheAccountFlag) {
  GDataTable codes(static_cast<int>(dict::NAF::kTableId));
  codes.InitBuffer();
  auto* n = static_cast<uint8_t*>(codes.GetBuffer());
  RecordPutText(n, dict::NAF::CodeNAF.offset, dict::NAF::CodeNAF.width, "4711B");
  RecordPutText(n, dict::NAF::LibelleNAF.offset, dict::NAF::LibelleNAF.width, "Commerce d'alimentation");
  const long naf = codes.Insert();
  ASSERT_GE(naf, 0);
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageDivers);
  CCliDivers* page = view->GetDiversPage();
  EXPECT_TRUE(page->GetLibelleNaf()->text().isEmpty());
  ASSERT_NE(page->GetNaf()->GetData(), nullptr);
  EXPECT_EQ(page->GetNaf()->GetData()->GetRubric()->GetAccelerator(), dict::NAF::kTableId);
  page->GetNaf()->SetData(naf);
  const uint8_t* r = view->GetBuffer();
  EXPECT_EQ(Texte(r, C::CodeNAF), Chaine("4711B"));
  EXPECT_EQ(page->GetLibelleNaf()->text(), ToQString(Chaine("Commerce d'alimentation")));
  EXPECT_TRUE(view->IsModified());
  // The longest label of the nomenclature shows whole, wrapped within the
  // page rather than widening it.
  {
    const int width = page->minimumSizeHint().width();
    const char* longest =
        "Administration publique (tutelle) de la sant\xe9, de la formation, de la culture et des services sociaux, "
        "autre que s\xe9" "curit\xe9 sociale";
    codes.InitBuffer();
    n = static_cast<uint8_t*>(codes.GetBuffer());
    RecordPutText(n, dict::NAF::CodeNAF.offset, dict::NAF::CodeNAF.width, "8412Z");
    RecordPutText(n, dict::NAF::LibelleNAF.offset, dict::NAF::LibelleNAF.width, longest);
    const long administration = codes.Insert();
    ASSERT_GE(administration, 0);
    page->GetNaf()->SetData(administration);
    EXPECT_EQ(page->GetLibelleNaf()->text(), ToQString(Chaine(longest)));
    EXPECT_LE(page->minimumSizeHint().width(), width);
    page->GetNaf()->SetData(naf);
    EXPECT_EQ(Texte(view->GetBuffer(), C::CodeNAF), Chaine("4711B"));
  }
  page->GetEnCompte()->click();
  EXPECT_EQ(r[C::ClientEnCompte.offset], 1);
  ASSERT_TRUE(view->Save());
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  const auto* stored = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_EQ(Texte(stored, C::CodeNAF), Chaine("4711B"));
  EXPECT_EQ(stored[C::ClientEnCompte.offset], 1);
  // Shown again from the record; a code the table lacks has no label.
  page->GetEnCompte()->setChecked(false);
  page->OnSetActive();
  EXPECT_TRUE(page->GetEnCompte()->isChecked());
  EXPECT_EQ(page->GetNaf()->text(), "4711B");
  EXPECT_FALSE(page->GetLibelleNaf()->text().isEmpty());
  RecordPutText(view->GetBuffer(), C::CodeNAF.offset, C::CodeNAF.width, "9999Z");
  page->OnSetActive();
  EXPECT_TRUE(page->GetLibelleNaf()->text().isEmpty());
  page->GetEnCompte()->click();
  EXPECT_EQ(view->GetBuffer()[C::ClientEnCompte.offset], 0);
  view->SetModified(false);
}

TEST_F(ClientView, TheSaveChecksTheBirthdayAndTheReminderLevel) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  const char* birthday = "La date anniversaire est incorrecte.\nVeuillez la corriger. ";
  const char* reminder = "Le niveau de relance doit être compris entre 1 et 3...\nVeuillez modifier la valeur.";
  EDate today;
  today.Today();
  struct Cas {
    const char* nom;
    uint16_t jour, mois, annee, relance;
    const char* message;  // null: saved
    uint16_t anneeStockee;
  };
  const uint16_t future = static_cast<uint16_t>(today.GetYear() + 1);
  const Cas cas[] = {
      {"29 February without a year (2008 a leap year)", 29, 2, 0, 0, nullptr, 0},
      {"year 45 is 1945", 3, 4, 45, 0, nullptr, 1945},
      {"no birthday at all", 0, 0, 0, 0, nullptr, 0},
      {"a year after this one", 3, 4, future, 0, birthday, future},
      {"30 February", 30, 2, 0, 0, birthday, 0},
      {"a day without a month", 3, 0, 0, 0, birthday, 0},
      {"year 1899", 3, 4, 1899, 0, birthday, 1899},
      {"year 99 is 1999", 3, 4, 99, 0, nullptr, 1999},
      {"year 1 is 1901", 3, 4, 1, 0, nullptr, 1901},
      {"year 100", 3, 4, 100, 0, birthday, 100},
      {"reminder level 3", 0, 0, 0, 3, nullptr, 0},
      {"reminder level 4", 0, 0, 0, 4, reminder, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    uint8_t* r = view->GetBuffer();
    RecordPut<uint16_t>(r, C::JourAnniversaire.offset, c.jour);
    RecordPut<uint16_t>(r, C::MoisAnniversaire.offset, c.mois);
    RecordPut<uint16_t>(r, C::AnneeAnniversaire.offset, c.annee);
    RecordPut<uint16_t>(r, C::NiveauRappel.offset, c.relance);
    view->SetModified(true);
    EMessageRecorder recorder;
    EXPECT_EQ(view->Save(), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(recorder.Messages().size(), 1u);
      EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine(c.message)));
      EXPECT_TRUE(view->IsModified());
    } else {
      EXPECT_TRUE(recorder.Messages().empty());
      EXPECT_FALSE(view->IsModified());
      CClient stored;
      ASSERT_EQ(stored.RePos(position), position);
      EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(stored.GetBuffer()), C::AnneeAnniversaire.offset),
                c.anneeStockee);
    }
    EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset), c.anneeStockee);
  }
}

// The civility chosen in the window's header, a title of the company or
// one typed, is the one stored.
TEST_F(ClientView, TheCivilityChosenIsStoredWithTheCustomer) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  auto* civilite = view->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CClientView::IDC_CIVILITE));
  ASSERT_NE(civilite, nullptr);
  for (const char* titre : {"Madame", "Maître"}) {
    SCOPED_TRACE(titre);
    civilite->setCurrentText(ToQString(Chaine(titre)));
    view->SetModified(true);
    ASSERT_TRUE(view->Save());
    CClient stored;
    ASSERT_EQ(stored.RePos(position), position);
    EXPECT_EQ(Texte(static_cast<const uint8_t*>(stored.GetBuffer()), C::Civilite), Chaine(titre));
  }
}

TEST_F(ClientView, TheAccountNumberCheckedIsTheOneStored) {
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  RecordPutText(view->GetBuffer(), C::NoCompte.offset, C::NoCompte.width, "41-1");
  view->SetModified(true);
  EMessageRecorder recorder;
  ASSERT_TRUE(view->Save());
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::NoCompte), Chaine("4101"));
  // A letter first is refused, nothing stored.
  RecordPutText(view->GetBuffer(), C::NoCompte.offset, C::NoCompte.width, "A-1");
  view->SetModified(true);
  EXPECT_FALSE(view->Save());
  EXPECT_FALSE(recorder.Messages().empty());
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::NoCompte), Chaine("4101"));
}

TEST_F(ClientView, ASaveFailingOnTheThirdContactLeavesTheCustomerItsRowsAndItsMemoAsBefore) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "", true), 0);
  {
    CAdresses adresses;
    adresses.InitBuffer();
    auto* a = static_cast<uint8_t*>(adresses.GetBuffer());
    a[dict::Adresses::TypeTiers.offset] = 0;
    RecordPutText(a, dict::Adresses::CodeTiers.offset, dict::Adresses::CodeTiers.width, "C1");
    RecordPutText(a, dict::Adresses::Adresse.offset, dict::Adresses::Adresse.width, "1 rue Haute");
    a[dict::Adresses::Usage.offset] = CAdresses::usageFacturation;
    a[dict::Adresses::Principale.offset] = 1;
    ASSERT_GE(adresses.Insert(), 0);
  }
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  for (const char* name : {"Bob A", "Bob B"}) ASSERT_TRUE(AddContact(view, name)->Enregistrer());
  RecordPutText(view->GetBuffer(), C::Nom.offset, C::Nom.width, "Nouveau nom");
  view->ShowPage(CClientFiche::pageInfos);
  view->GetInfosPage()->GetMemo()->setFocus();
  QTest::keyClicks(view->GetInfosPage()->GetMemo(), "Livrer le matin");
  QCoreApplication::sendPostedEvents();
  view->SetModified(true);
  // The third contact written (after Alice and "Bob A") breaks a rule of
  // the dossier: three first letters unique.
  CContacts contacts;
  const std::string table = contacts.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " +
                                                 std::to_string(K::NomContact.offset + 1) + ", 3))"));
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_FALSE(contacts.IsInTransaction());
  EXPECT_TRUE(view->IsModified());
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::Nom), Chaine("C1"));
  EXPECT_EQ(StoredContacts("C1"), 1);
  CAdresses adresses;
  adresses.SetRangeClient("C1");
  EXPECT_EQ(Count(adresses), 1);
  CMemos memos;
  EXPECT_LT(memos.Find(CMemos::memoClient, "C1"), 0);
  // The window keeps what was typed, the contacts and the memo included.
  EXPECT_EQ(view->GetInfosPage()->GetMemo()->toPlainText().trimmed(), QStringLiteral("Livrer le matin"));
  EXPECT_EQ(Texte(view->GetBuffer(), C::Nom), Chaine("Nouveau nom"));
  view->GetFiche()->RangeContacts();
  EXPECT_EQ(Count(view->GetFiche()->GetContacts()), 3);
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "DROP INDEX essai_refus"));
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("C1"), 3);
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(clients.GetBuffer()), C::Nom), Chaine("Nouveau nom"));
  EXPECT_GE(memos.Find(CMemos::memoClient, "C1"), 0);
}

namespace {
// The company manages loyalty cards of 12 months by default.
void GestionFidelite(uint8_t* societe) {
  societe[CSociete::kFideliteActive] = 1;
  RecordPut<uint16_t>(societe, CSociete::kDureeFideliteDefaut, 12);
}
}  // namespace

TEST_F(ClientView, TheLoyaltyPageOpensTheCardTodayAndSwitchingItOffResetsIt) {
  GestionFidelite(Societe());
  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EDate today;
  today.Today();
  EXPECT_FALSE(RecordGet<EDate>(view->GetBuffer(), C::DateDebutFidelite.offset).IsValid());
  view->ShowPage(CClientFiche::pageFidelite);
  CCliFidelite* page = view->GetFidelitePage();
  EXPECT_EQ(RecordGet<EDate>(view->GetBuffer(), C::DateDebutFidelite.offset), today);
  EXPECT_NE(RecordGet<int64_t>(view->GetBuffer(), C::HorodatageFidelite.offset), 0);
  EXPECT_EQ(page->GetDate()->date(), QDate(today.GetYear(), today.GetMonth(), today.GetDay()));
  EXPECT_TRUE(page->GetMembre()->isEnabled());
  EXPECT_FALSE(page->GetDuree()->isEnabled());
  // The year spin: 1900 to this year, below 1900 "not given".
  QSpinBox* annee = page->GetAnniversaire(2);
  EXPECT_EQ(annee->maximum(), today.GetYear());
  annee->setValue(1900);
  EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset), 1900);
  annee->stepDown();
  EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset), 0);
  annee->setValue(today.GetYear() + 5);
  EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), C::AnneeAnniversaire.offset), today.GetYear());

  struct Cas {
    const char* nom;
    int32_t reportPoints;
    bool razAttendue;
  };
  const Cas cas[] = {{"every total zero: only the validity", 0, false}, {"points carried: the card restarts", 7, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    uint8_t* r = view->GetBuffer();
    r[C::Fidelite.offset] = 1;
    RecordPut(r, C::DateDebutFidelite.offset, EDate(2020, 1, 15));
    RecordPut<uint16_t>(r, C::DureeFidelite.offset, 3);
    RecordPut<int32_t>(r, C::ReportPoints.offset, c.reportPoints);
    RecordPut<int32_t>(r, C::Points.offset, 0);
    view->GetFiche()->CalcTotauxFidelite();
    page->OnSetActive();
    EXPECT_TRUE(page->GetDuree()->isEnabled());
    page->GetMembre()->click();
    EXPECT_EQ(r[C::Fidelite.offset], 0);
    EXPECT_EQ(RecordGet<uint16_t>(r, C::DureeFidelite.offset), c.razAttendue ? 3 : 12);
    EXPECT_EQ(RecordGet<int32_t>(r, C::ReportPoints.offset), 0);
    EXPECT_EQ(RecordGet<int32_t>(r, C::TotalPoints.offset), 0);
    EXPECT_EQ(RecordGet<EDate>(r, C::DateDebutFidelite.offset), c.razAttendue ? today : EDate(2020, 1, 15));
    EXPECT_FALSE(page->GetDuree()->isEnabled());
  }
}

TEST_F(ClientView, ACarryForwardSavedTodayStaysClosedUntilTomorrow) {
  GestionFidelite(Societe());
  // A new customer can always type one.
  CClientView* nouveau = Open(-1);
  ASSERT_NE(nouveau, nullptr);
  nouveau->GetBuffer()[C::Fidelite.offset] = 1;
  nouveau->ShowPage(CClientFiche::pageFidelite);
  EXPECT_TRUE(nouveau->GetFidelitePage()->GetDetail(0)->GetReport(false)->isEnabled());
  EXPECT_TRUE(nouveau->GetFidelitePage()->GetDetail(0)->GetReport(true)->isEnabled());
  m_area.closeAllSubWindows();

  const long position = InsertClient("C1");
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->GetBuffer()[C::Fidelite.offset] = 1;
  view->ShowPage(CClientFiche::pageFidelite);
  CCliFidelite* page = view->GetFidelitePage();
  EEdit* report = page->GetDetail(0)->GetReport(false);
  ASSERT_TRUE(report->isEnabled());
  // The turnover counter has no turnover column.
  EXPECT_EQ(page->GetDetail(1)->GetReport(true), nullptr);
  Type(report, "25");
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(report, &out);
  Q_EMIT report->editingFinished();
  EXPECT_EQ(RecordGet<int32_t>(view->GetBuffer(), C::ReportPoints.offset), 25);
  EXPECT_EQ(RecordGet<int32_t>(view->GetBuffer(), C::TotalPoints.offset), 25);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  for (int kind = 0; kind < 3; ++kind) EXPECT_FALSE(page->GetDetail(kind)->GetReport(false)->isEnabled());
  EXPECT_FALSE(page->GetDetail(0)->GetReport(true)->isEnabled());
  // Saved as a member: the card's start instants are set.
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", C::Code.width), 0);
  const auto* saved = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_NE(RecordGet<int64_t>(saved, C::HorodatageFidelite.offset), 0);
  EXPECT_EQ(RecordGet<int64_t>(saved, C::HorodatageRazFidelite.offset),
            RecordGet<int64_t>(saved, C::HorodatageFidelite.offset));
}

TEST_F(ClientView, TheLoyaltyHistoryFollowsTheMemberFlagAndListsOnlyTheCustomersEntriesNewestFirst) {
  namespace F = dict::Piece;
  GestionFidelite(Societe());
  const long position = InsertClient("C1");
  InsertClient("C2");
  // Documents: (type, number, customer, day of January, points, amount).
  const struct {
    uint8_t type;
    int32_t numero;
    const char* client;
    int jour;
    int32_t points;
    double montant;
  } pieces[] = {{TypePiece::kTicketCaisse, 1, "C1", 10, 5, 0},
                {TypePiece::kTicketCaisse, 2, "C1", 12, 0, 0},   // no loyalty figure: left out
                {TypePiece::kTicketCaisse, 3, "C1", 20, 0, -3},  // a negative amount only: kept
                {TypePiece::kFacture, 4, "C1", 15, 8, 0},        // not a ticket
                {TypePiece::kTicketCaisse, 5, "C2", 18, 4, 0}};  // another customer
  for (const auto& d : pieces) {
    CPiece table;
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    r[F::TypePiece.offset] = d.type;
    RecordPut<int32_t>(r, F::NumeroPiece.offset, d.numero);
    RecordPutText(r, F::CodeTiers.offset, F::CodeTiers.width, d.client);
    RecordPut<EDate>(r, F::DatePiece.offset, EDate(2024, 1, d.jour));
    RecordPut<int32_t>(r, F::FidPoints.offset, d.points);
    RecordPut<double>(r, F::FidMontant.offset, d.montant);
    ASSERT_GE(table.Insert(), 0) << d.numero;
  }
  for (const auto& [client, numero] : std::initializer_list<std::pair<const char*, int32_t>>{{"C1", 1}, {"C1", 3}, {"C2", 5}}) {
    CHistFid gains;
    gains.InitBuffer();
    auto* r = static_cast<uint8_t*>(gains.GetBuffer());
    RecordPutText(r, CHistFid::kCodeClient, CHistFid::kCodeClientSize, client);
    RecordPut<int32_t>(r, CHistFid::kNumeroPiece, numero);
    ASSERT_GE(gains.Insert(), 0);
  }
  for (const auto& [client, instant] : std::initializer_list<std::pair<const char*, int64_t>>{{"C1", 100}, {"C1", 200}, {"C2", 150}}) {
    CHistReportCFClient reports;
    reports.InitBuffer();
    auto* r = static_cast<uint8_t*>(reports.GetBuffer());
    RecordPutText(r, CHistReportCFClient::kCodeClient, CHistReportCFClient::kCodeClientSize, client);
    RecordPut<int64_t>(r, CHistReportCFClient::kHorodatage, instant);
    RecordPut<int32_t>(r, CHistReportCFClient::kReportPoints, static_cast<int32_t>(instant));
    ASSERT_GE(reports.Insert(), 0);
  }

  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  const auto pages = [&] { return view->GetPagesShown(); };
  const auto montree = [&](int page) {
    const std::vector<int> liste = pages();
    return std::find(liste.begin(), liste.end(), page) != liste.end();
  };
  EXPECT_EQ(view->GetHistoFidelitePage(), nullptr);
  EXPECT_FALSE(montree(CClientFiche::pageHistoFidelite));

  view->ShowPage(CClientFiche::pageFidelite);
  view->GetFidelitePage()->GetMembre()->click();
  CCliHistoFidelite* histo = view->GetHistoFidelitePage();
  ASSERT_NE(histo, nullptr);
  ASSERT_TRUE(montree(CClientFiche::pageHistoFidelite));
  EXPECT_EQ(view->GetSheet()->indexOf(histo), view->GetSheet()->indexOf(view->GetFidelitePage()) + 1);
  EXPECT_EQ(histo->windowTitle(), ToQString(Chaine("Fidélité::Historique")));

  // The customer's tickets with loyalty figures, the newest first.
  CClientListe* tickets = histo->GetListe(CCliHistoFidelite::ongletTickets);
  ASSERT_EQ(tickets->GetRowCount(), 2);
  const auto numero = [](CClientListe* liste, int row, const DFieldLayout& champ, auto& table) {
    EXPECT_GE(table.RePos(liste->GetPosition(row)), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(table.GetBuffer()), champ.offset);
  };
  CPiece lecture;
  EXPECT_EQ(numero(tickets, 0, F::NumeroPiece, lecture), 3);
  EXPECT_EQ(numero(tickets, 1, F::NumeroPiece, lecture), 1);
  CClientListe* gains = histo->GetListe(CCliHistoFidelite::ongletGains);
  ASSERT_EQ(gains->GetRowCount(), 2);
  CClientListe* reports = histo->GetListe(CCliHistoFidelite::ongletReports);
  ASSERT_EQ(reports->GetRowCount(), 2);
  CHistReportCFClient lectureReports;
  EXPECT_EQ(numero(reports, 0, dict::HistReportCFClient::ReportPoints, lectureReports), 200);
  EXPECT_EQ(numero(reports, 1, dict::HistReportCFClient::ReportPoints, lectureReports), 100);

  // One list at a time, the tab's.
  view->ShowPage(CClientFiche::pageHistoFidelite);
  for (int onglet = 0; onglet < CCliHistoFidelite::kNbOnglets; ++onglet) {
    histo->GetOnglets()->setCurrentIndex(onglet);
    for (int autre = 0; autre < CCliHistoFidelite::kNbOnglets; ++autre)
      EXPECT_EQ(histo->GetListe(autre)->GetGrid()->isVisibleTo(histo), autre == onglet) << onglet << " " << autre;
  }

  // The card switched off: the page goes, whichever page was shown.
  view->ShowPage(CClientFiche::pageFidelite);
  view->GetFidelitePage()->GetMembre()->click();
  EXPECT_EQ(view->GetHistoFidelitePage(), nullptr);
  EXPECT_FALSE(montree(CClientFiche::pageHistoFidelite));

  // A member stored as such has the page from the start.
  CClient clients;
  ASSERT_GE(clients.RePos(position), 0);
  static_cast<uint8_t*>(clients.GetBuffer())[C::Fidelite.offset] = 1;
  ASSERT_GE(clients.Update(position), 0);
  view->SetModified(false);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  view = Open(position);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHistoFidelitePage(), nullptr);
  EXPECT_EQ(view->GetHistoFidelitePage()->GetListe(CCliHistoFidelite::ongletGains)->GetRowCount(), 2);
}

TEST_F(ClientView, AUseWhoseLineHasGoneIsGivenBackAndDeletedNeverAboveTheTotal) {
  const long position = InsertClient("C1");
  // Subscription 1: 5 uses, all left; subscription 2 for the other line.
  for (int32_t numero : {1, 2}) {
    CAbtUsage usages;
    usages.InitBuffer();
    auto* u = static_cast<uint8_t*>(usages.GetBuffer());
    RecordPut<int32_t>(u, CAbtUsage::kNumAbonnement, numero);
    RecordPutText(u, CAbtUsage::kCodeClient, CAbtUsage::kTailleCodeClient, "C1");
    RecordPut<uint16_t>(u, CAbtUsage::kNbPassages, 5);
    RecordPut<uint16_t>(u, CAbtUsage::kNbPassagesRestants, numero == 1 ? 5 : 3);
    RecordPut(u, CAbtUsage::kDateFin, EDate(2999, 1, 1));
    ASSERT_GE(usages.Insert(), 0);
  }
  // Line 77 went to subscription 2; line 78 is still subscription 1's.
  for (auto [id, numero] : {std::pair{77, 2}, std::pair{78, 1}}) {
    GDataTable lignes(dict::Ligne::kTableId);
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    RecordPut<int32_t>(l, dict::Ligne::IdLigne.offset, id);
    RecordPut<int32_t>(l, dict::Ligne::NumAbonnement.offset, numero);
    RecordPut<double>(l, dict::Ligne::Position.offset, id);
    ASSERT_GE(lignes.Insert(), 0);
  }
  long entrees[2] = {};
  for (int i = 0; i < 2; ++i) {
    CAbtHisto historique;
    historique.InitBuffer();
    auto* h = static_cast<uint8_t*>(historique.GetBuffer());
    RecordPut<int32_t>(h, CAbtHisto::kNumAbonnement, 1);
    RecordPutText(h, CAbtHisto::kCodeClient, CAbtUsage::kTailleCodeClient, "C1");
    RecordPut<int32_t>(h, CAbtHisto::kIdLigne, 77 + i);
    RecordPut<int32_t>(h, CAbtHisto::kNumeroPiece, i + 1);
    entrees[i] = historique.Insert();
    ASSERT_GE(entrees[i], 0);
  }
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageAbonnements);
  CCliAbo* page = view->GetAbonnementsPage();
  ASSERT_EQ(page->GetListe()->GetRowCount(), 2);
  EXPECT_FALSE(page->GetSupprimerLigne()->isEnabled());
  EXPECT_FALSE(MenuItem(page->GetListe(), CCliAbo::ID_SUPPRIMER_LIGNE)->isEnabled());
  // The entry whose line is still there cannot be deleted.
  EXPECT_FALSE(CCliAbo::IsUsageOrphelin(entrees[1]));
  EXPECT_FALSE(CCliAbo::SupprimerUsage(entrees[1]));
  int row = -1;
  for (int r = 0; r < 2; ++r)
    if (page->GetListe()->GetPosition(r) == entrees[0]) row = r;
  ASSERT_GE(row, 0);
  page->GetListe()->GetGrid()->GoToRow(row);
  ASSERT_TRUE(page->GetSupprimerLigne()->isEnabled());
  // Without right 34 nothing happens.
  EWistral::SetCurrentUser("VENDEUR", {}, false);
  EMessageRecorder recorder;
  page->GetSupprimerLigne()->click();
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(page->GetListe()->GetRowCount(), 2);
  EWistral::SetCurrentUser("ADMIN", {}, true);
  page->GetListe()->GetGrid()->GoToRow(row);
  ASSERT_TRUE(MenuItem(page->GetListe(), CCliAbo::ID_SUPPRIMER_LIGNE)->isEnabled());
  EXPECT_FALSE(MenuItem(page->GetListe(), CCliAbo::ID_SUPPRIMER_ABONNEMENT)->isEnabled());
  MenuItem(page->GetListe(), CCliAbo::ID_SUPPRIMER_LIGNE)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
  CAbtUsage usages;
  ASSERT_GE(usages.GetEqualId(1), 0);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(usages.GetBuffer()), CAbtUsage::kNbPassagesRestants), 5);
  // Line 77 keeps subscription 2.
  GDataTable lignes(dict::Ligne::kTableId);
  const int32_t id = 77;
  ASSERT_GE(lignes.GetEqual(14, &id, sizeof id), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(lignes.GetBuffer()), dict::Ligne::NumAbonnement.offset), 2);
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(page->GetSupprimerAbonnement()->isEnabled());

  // The sale of subscription 2, whose line has gone: deleted once
  // confirmed (its document is gone too: 7371).
  CAbtHisto historique;
  historique.InitBuffer();
  auto* h = static_cast<uint8_t*>(historique.GetBuffer());
  RecordPut<int32_t>(h, CAbtHisto::kNumAbonnement, 2);
  RecordPutText(h, CAbtHisto::kCodeClient, CAbtUsage::kTailleCodeClient, "C1");
  RecordPut<int32_t>(h, CAbtHisto::kIdLigne, 99);
  RecordPut<int32_t>(h, CAbtHisto::kNumeroPiece, 9);
  h[CAbtHisto::kCreation] = 1;
  const long vente = historique.Insert();
  ASSERT_GE(vente, 0);
  EXPECT_FALSE(CCliAbo::IsUsageOrphelin(vente));
  EXPECT_FALSE(CCliAbo::SupprimerUsage(vente));
  page->Refresh();
  for (const int answer : {EAppServices::kIdNo, EAppServices::kIdYes}) {
    for (int r = 0; r < page->GetListe()->GetRowCount(); ++r)
      if (page->GetListe()->GetPosition(r) == vente) page->GetListe()->GetGrid()->GoToRow(r);
    ASSERT_TRUE(page->GetSupprimerAbonnement()->isEnabled());
    recorder.Clear();
    recorder.QueueAnswer(answer);
    page->GetSupprimerAbonnement()->click();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Confirmez-vous la suppression de l'abonnement ?")));
    EXPECT_EQ(usages.GetEqualId(2) >= 0, answer == EAppServices::kIdNo);
  }
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
}

TEST_F(ClientView, TheContactListTakesItsKeptColumnsButNeverAPasswordAndKeepsThemOnClosing) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "alice@example.org", true), 0);
  const uint32_t defaults[] = {K::NomContact.id, K::Telephone1.id, K::Telephone2.id, K::Telephone3.id, K::AdresseMail.id};
  const struct {
    std::vector<uint32_t> kept;
    std::vector<uint32_t> shown;
  } cases[] = {
      {{K::AdresseMail.id, K::NomContact.id}, {K::AdresseMail.id, K::NomContact.id}},
      {{K::NomContact.id, K::MotDePasseWeb.id}, {std::begin(defaults), std::end(defaults)}},
      {{K::HashMotDePasseWeb.id}, {std::begin(defaults), std::end(defaults)}},
      {{}, {std::begin(defaults), std::end(defaults)}},
  };
  for (const auto& c : cases) {
    ERegKey key("Grilles/Client/Contacts");
    for (size_t n = 0; n < c.kept.size(); ++n)
      ERegValue(key, Chaine("Column") + Chaine(std::to_string(n + 1).c_str()))
          .Set(GLayoutSettings::FormatColumn(c.kept[n], 150, 0, 0));
    ERegValue(key, "#Columns").Set(static_cast<uint32_t>(c.kept.size()));
    CClientView* view = Open(position);
    ASSERT_NE(view, nullptr);
    view->ShowPage(CClientFiche::pageContacts);
    CClientListe* liste = view->GetContactsPage()->GetListe();
    EXPECT_EQ(Columns(liste), c.shown);
    EXPECT_EQ(liste->GetRowCount(), 1);
    liste->GetGrid()->setColumnWidth(0, 77);
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What the list showed is what is kept.
    EXPECT_EQ(ERegValue(ERegKey("Grilles/Client/Contacts"), "#Columns").Get(0u), c.shown.size());
    EXPECT_EQ(std::string(ERegValue(ERegKey("Grilles/Client/Contacts"), "Column1").Get(Chaine()).GetString()),
              std::string(GLayoutSettings::FormatColumn(c.shown[0], 77, 0, 0).GetString()));
  }
}

TEST_F(ClientView, TheListMenusFollowThePagesCommands) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "alice@example.org", true), 0);
  ASSERT_GE(InsertContact("C1", "Bob", "", false), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  CClientListe* liste = page->GetListe();
  ASSERT_EQ(liste->GetRowCount(), 2);
  // Alice is the main billing contact, shown first: she has an e-mail, no
  // web site.
  const struct {
    int id;
    bool enabled;
  } idle[] = {{CCliContact::ID_AJOUTER, true}, {CCliContact::ID_ENREGISTRER, false},
              {CCliContact::ID_SUPPRIMER, true}, {CCliContact::ID_MAIL, true},
              {CCliContact::ID_WEB, false}, {CGridCtrl::cmdProperties, true}};
  for (const auto& item : idle) {
    QAction* action = MenuItem(liste, item.id);
    ASSERT_NE(action, nullptr) << item.id;
    EXPECT_EQ(action->isEnabled(), item.enabled) << item.id;
  }
  // While a contact is typed, neither the menu nor the Delete key deletes.
  page->Ajouter();
  EXPECT_FALSE(MenuItem(liste, CCliContact::ID_SUPPRIMER)->isEnabled());
  EXPECT_FALSE(MenuItem(liste, CCliContact::ID_AJOUTER)->isEnabled());
  EXPECT_FALSE(MenuItem(liste, CCliContact::ID_ENREGISTRER)->isEnabled());
  liste->GetGrid()->setFocus();
  QTest::keyClick(liste->GetGrid(), Qt::Key_Delete);
  liste->OnGridCommand(CCliContact::ID_SUPPRIMER);
  QCoreApplication::processEvents();
  EXPECT_EQ(liste->GetRowCount(), 2);
  Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), "Carla");
  EXPECT_TRUE(MenuItem(liste, CCliContact::ID_ENREGISTRER)->isEnabled());
  MenuItem(liste, CCliContact::ID_ENREGISTRER)->trigger();
  QCoreApplication::processEvents();
  ASSERT_EQ(liste->GetRowCount(), 3);
  // Once stored, the Delete key deletes the current contact.
  liste->GetGrid()->GoToRow(0);
  const long first = liste->GetPosition(0);
  QTest::keyClick(liste->GetGrid(), Qt::Key_Delete);
  QCoreApplication::processEvents();
  ASSERT_EQ(liste->GetRowCount(), 2);
  EXPECT_NE(liste->GetPosition(0), first);
  EXPECT_EQ(StoredContacts("C1"), 2);

  // The address list: its own commands, and only those.
  view->ShowPage(CClientFiche::pageAdresses);
  CClientListe* adresses = view->GetAdressesPage()->GetListe();
  EXPECT_TRUE(MenuItem(adresses, CCliAdresse::ID_AJOUTER)->isEnabled());
  EXPECT_FALSE(MenuItem(adresses, CCliAdresse::ID_ENREGISTRER)->isEnabled());
  EXPECT_FALSE(MenuItem(adresses, CCliAdresse::ID_SUPPRIMER)->isEnabled());
  EXPECT_EQ(MenuItem(adresses, CCliContact::ID_MAIL), nullptr);
}

// The contact list's e-mail and web-site items open the contact's address
// with the desktop, and open nothing for a text that cannot make a clean
// link (a query or a line break in an e-mail, another scheme than http(s)).
TEST_F(ClientView, TheContactsMailAndWebItemsOpenOnlyCleanLinks) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "alice@example.org", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  const struct {
    int command, field;
    const char* text;
    bool opens;
  } cases[] = {{CCliContact::ID_MAIL, CCliContact::IDC_MAIL, "alice@example.org", true},
               {CCliContact::ID_MAIL, CCliContact::IDC_MAIL, "alice@example.org?bcc=eve@example.org", false},
               {CCliContact::ID_MAIL, CCliContact::IDC_MAIL, "alice@example.org&x", false},
               {CCliContact::ID_WEB, CCliContact::IDC_WEB, "www.example.org", true},
               {CCliContact::ID_WEB, CCliContact::IDC_WEB, "https://www.example.org/?a=1&b=2", true},
               {CCliContact::ID_WEB, CCliContact::IDC_WEB, "file:///etc/passwd", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Type(page->GetChamp(c.field), c.text);
    QAction* item = MenuItem(page->GetListe(), c.command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // No desktop in the tests: an opening is attempted and its failure told.
    EMessageRecorder recorder;
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.Messages().size(), c.opens ? 1u : 0u);
  }
  view->SetModified(false);
}

TEST_F(ClientView, TheMapLinkJoinsTheAddressLinesAndRefusesQueryCharacters) {
  const Chaine paris("75002"), ville("Paris");
  EXPECT_EQ(CClientFiche::LienLieu(CClientFiche::lienCarte, Chaine("1 rue de la Paix\r\nBat. B"), paris, ville,
                                   Chaine("France")),
            Chaine("https://www.openstreetmap.org/search?query=1%20rue%20de%20la%20Paix%20Bat.%20B%2075002%20Paris%20France"));
  EXPECT_EQ(CClientFiche::LienLieu(CClientFiche::lienItineraire, Chaine(), paris, Chaine()),
            Chaine("https://www.openstreetmap.org/directions?to=75002"));
  const struct {
    const char *adresse, *cp, *ville, *pays;
  } refuses[] = {{"1 rue?x=1", "75002", "Paris", ""}, {"1 rue", "75002", "Paris&x", ""},
                 {"1 rue", "75\n002", "Paris", ""}, {"1 rue", "75002", "Paris", "FR&x"}, {"", "", "Paris", ""}};
  for (const auto& r : refuses)
    EXPECT_TRUE(CClientFiche::LienLieu(CClientFiche::lienCarte, Chaine(r.adresse), Chaine(r.cp), Chaine(r.ville),
                                       Chaine(r.pays))
                    .IsEmpty())
        << r.adresse << "|" << r.cp << "|" << r.ville << "|" << r.pays;

  // The post-code button of the address page opens the address shown.
  CClientView* view = Open(InsertClient("C1"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageAdresses);
  CCliAdresseControles& controles = view->GetAdressesPage()->GetControles();
  controles.GetTexte()->setPlainText(QStringLiteral("1 rue de la Paix\nBat. B"));
  controles.GetVille()->setText(QStringLiteral("Paris"));
  Type(controles.GetCP(), "75002");
  EXPECT_TRUE(ToQString(controles.LienCarte()).startsWith(QStringLiteral(
      "https://www.openstreetmap.org/search?query=1%20rue%20de%20la%20Paix%20Bat.%20B%2075002%20Paris")));
  {
    // No desktop in the tests: the opening is attempted and its failure told.
    EMessageRecorder recorder;
    controles.GetCarte()->click();
    EXPECT_EQ(recorder.Messages().size(), 1u);
  }
  controles.GetVille()->setText(QStringLiteral("Paris&x=1"));
  EXPECT_TRUE(controles.LienCarte().IsEmpty());
  {
    EMessageRecorder recorder;
    controles.GetCarte()->click();
    EXPECT_TRUE(recorder.Messages().empty());
  }
  view->SetModified(false);
}

TEST_F(ClientView, AStoredAddressChosenForAContactIsItsWorkingRowOrANewOne) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "", true), 0);
  auto insert = [](const char* text, uint8_t use, bool main) {
    CAdresses adresses;
    adresses.InitBuffer();
    auto* a = static_cast<uint8_t*>(adresses.GetBuffer());
    RecordPutText(a, dict::Adresses::CodeTiers.offset, dict::Adresses::CodeTiers.width, "C1");
    RecordPutText(a, dict::Adresses::Adresse.offset, dict::Adresses::Adresse.width, text);
    a[dict::Adresses::Usage.offset] = use;
    a[dict::Adresses::Principale.offset] = main ? 1 : 0;
    return adresses.Insert();
  };
  const long haute = insert("1 rue Haute", CAdresses::usageFacturation, true);
  ASSERT_GE(haute, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  // Stored after the window read its rows: no working row has its text.
  const long basse = insert("2 rue Basse", CAdresses::usageFacturation, true);
  const long vide = insert("", CAdresses::usageFacturation, false);
  ASSERT_GE(basse, 0);
  ASSERT_GE(vide, 0);
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  CCliAdresseEditeur& adresses = page->GetEditeur().GetAdresses();
  CClientFiche& fiche = *view->GetFiche();
  auto working = [&] {
    fiche.RangeAdresses(CAdresses::usageFacturation);
    return Count(fiche.GetAdresses());
  };
  ASSERT_EQ(working(), 1);

  // A blank address changes nothing.
  page->PrendreAdresse(vide);
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(page->GetEditeur().IsAStocker());

  page->PrendreAdresse(haute);
  EXPECT_TRUE(view->IsModified());
  EXPECT_GE(adresses.Get(CCliAdresseEditeur::facturation).position, 0);
  EXPECT_FALSE(adresses.Get(CCliAdresseEditeur::facturation).nouvelle);
  EXPECT_EQ(page->GetControles().GetTexte()->toPlainText(), ToQString(Chaine("1 rue Haute")));
  ASSERT_TRUE(page->Enregistrer());
  EXPECT_EQ(working(), 1);
  const uint8_t numero = adresses.Row(CCliAdresseEditeur::facturation)[CAdresses::kNumAdresse];
  EXPECT_NE(numero, 0);
  EXPECT_EQ(page->GetEditeur().Row()[K::NumAdresseFact.offset], numero);

  // Another text: a new working address, which takes no main flag.
  page->PrendreAdresse(basse);
  EXPECT_TRUE(adresses.Get(CCliAdresseEditeur::facturation).nouvelle);
  ASSERT_TRUE(page->Enregistrer());
  EXPECT_EQ(working(), 2);
  const long principale = fiche.GetAdresses().GetPrincipale(CAdresses::tiersClient, fiche.Record(),
                                                            CAdresses::usageFacturation);
  ASSERT_GE(principale, 0);
  ASSERT_GE(fiche.GetAdresses().RePos(principale), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(fiche.GetAdresses().GetBuffer()), dict::Adresses::Adresse),
            Chaine("1 rue Haute"));
  EXPECT_NE(page->GetEditeur().Row()[K::NumAdresseFact.offset], numero);
}

TEST_F(ClientView, TheDisplayPropertiesReorderTheContactListKeepingItsRows) {
  const long position = InsertClient("C1");
  ASSERT_GE(InsertContact("C1", "Alice", "alice@example.org", true), 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  CClientListe* liste = view->GetContactsPage()->GetListe();
  // The sheet is modal: it is looked at and accepted once it shows.
  bool shown = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* sheet = dynamic_cast<CGridProperty*>(QApplication::activeModalWidget());
    if (!sheet) return;
    watch.stop();
    shown = true;
    sheet->GetColumnsPage()->MoveEntry(0, 1);
    sheet->accept();
  });
  watch.start();
  MenuItem(liste, CGridCtrl::cmdProperties)->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(shown && !QApplication::activeModalWidget(), 5000);
  const std::vector<uint32_t> order{K::Telephone1.id, K::NomContact.id, K::Telephone2.id, K::Telephone3.id,
                                    K::AdresseMail.id};
  EXPECT_EQ(Columns(liste), order);
  EXPECT_EQ(liste->GetRowCount(), 1);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  EXPECT_EQ(Columns(view->GetContactsPage()->GetListe()), order);
}

TEST_F(ClientView, ANewCustomerListsNoSubscriptionOfSalesWithoutCustomer) {
  CAbtHisto historique;
  historique.InitBuffer();
  RecordPut<int32_t>(static_cast<uint8_t*>(historique.GetBuffer()), CAbtHisto::kNumAbonnement, 1);
  ASSERT_GE(historique.Insert(), 0);
  CClientView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageAbonnements);
  EXPECT_EQ(view->GetAbonnementsPage()->GetListe()->GetRowCount(), 0);
  EXPECT_FALSE(MenuItem(view->GetAbonnementsPage()->GetListe(), CCliAbo::ID_SUPPRIMER_LIGNE)->isEnabled());
}

// The contact's telephone, fax and mobile buttons: each dials its own
// number for the customer and the contact, in the country chosen, and is
// offered only while the stored contact shown has that number.
TEST_F(ClientView, EachNumberButtonDialsItsOwnNumberOnlyWhileTheContactHasIt) {
  std::vector<SPhoneCall> calls;
  std::vector<QWidget*> buttons;
  // The action records into this test's vectors: gone with them, whatever
  // fails.
  struct Desinstaller {
    ~Desinstaller() { SetPhoneAction(nullptr); }
  } desinstaller;
  SetPhoneAction([&](QWidget* button, const SPhoneCall& call) {
    buttons.push_back(button);
    calls.push_back(call);
  });
  for (const auto& [id, nom, iso] : {std::tuple{int16_t(33), "France", "FR"}, std::tuple{int16_t(41), "Suisse", "CH"}}) {
    SPaysCache pays{};
    pays.id = id;
    std::memcpy(pays.nom, nom, std::strlen(nom));
    std::memcpy(pays.codeISO, iso, 2);
    EAppServices::Get()->GetCachePays().push_back(pays);
  }
  const long position = InsertClient("C1");
  const long contact = InsertContact("C1", "Alice", "", true);
  {
    CContacts contacts;
    ASSERT_EQ(contacts.RePos(contact, true), contact);
    auto* r = static_cast<uint8_t*>(contacts.GetBuffer());
    RecordPutText(r, K::Telephone1.offset, K::Telephone1.width, "0102030405");
    RecordPutText(r, K::Telephone3.offset, K::Telephone3.width, "0611223344");
    ASSERT_TRUE(contacts.Update());
  }
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CClientFiche::pageContacts);
  CCliContact* page = view->GetContactsPage();
  CClientListe* liste = page->GetListe();
  ASSERT_EQ(liste->GetRowCount(), 1);
  auto bouton = [page](int id) { return page->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id)); };
  // The country chosen for the contact's address is the number's.
  auto* combo = page->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CCliAdresseControles::IDC_PAYS));
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(combo->findText(QStringLiteral("Suisse")));
  const int16_t pays = 41;
  const struct {
    int bouton;
    int commande;
    const char* numero;  // null: none, so not offered
  } cases[] = {{CCliContact::IDC_BOUTON_TELEPHONE, CCliContact::ID_TELEPHONE, "0102030405"},
               {CCliContact::IDC_BOUTON_FAX, CCliContact::ID_FAX, nullptr},
               {CCliContact::IDC_BOUTON_PORTABLE, CCliContact::ID_PORTABLE, "0611223344"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bouton);
    QPushButton* b = bouton(c.bouton);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isEnabled(), c.numero != nullptr);
    EXPECT_EQ(MenuItem(liste, c.commande)->isEnabled(), c.numero != nullptr);
    if (!c.numero) continue;
    calls.clear();
    buttons.clear();
    b->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(buttons[0], b);
    EXPECT_STREQ(calls[0].number.GetString(), c.numero);
    EXPECT_STREQ(calls[0].partyName.GetString(), "C1");
    EXPECT_STREQ(calls[0].contactName.GetString(), "Alice");
    EXPECT_EQ(calls[0].countryId, pays);
    // The menu item runs the same action.
    MenuItem(liste, c.commande)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[1].number.GetString(), c.numero);
  }
  // A contact being typed has no number to dial yet.
  page->Ajouter();
  for (const auto& c : cases) EXPECT_FALSE(bouton(c.bouton)->isEnabled()) << c.bouton;
}

// Each kind of field shows its own value control; without custom fields
// the list is empty, no value control shows and the format button stays
// enabled.
TEST_F(ClientView, TheCustomFieldPageShowsTheValueControlOfEachKind) {
  const long position = InsertClient("C1");
  ASSERT_GE(position, 0);
  {
    CClientView* view = Open(position);
    ASSERT_NE(view, nullptr);
    CChampPerso* page = view->GetChampsPersoPage();
    EXPECT_EQ(page->findChild<QTreeWidget*>("ctl25153")->topLevelItemCount(), 0);
    for (const char* control : {"ctl25157", "ctl25155", "ctl25158"})
      EXPECT_TRUE(page->findChild<QWidget*>(control)->isHidden()) << control;
    EXPECT_TRUE(page->findChild<QPushButton*>("ctl25510")->isEnabled());
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ChampsDeTest champs(C::kTableId, {{990021, "Secteur", EVarPerso::kTexte, 3510, 20},
                                    {990022, "Visite", EVarPerso::kDate, 3530, 4},
                                    {990023, "Actif", EVarPerso::kBooleen, 3534, 1},
                                    {990024, "Effectif", EVarPerso::kEntier, 3535, 4}});
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CChampPerso* page = view->GetChampsPersoPage();
  view->GetSheet()->setCurrentWidget(page);
  QCoreApplication::processEvents();
  auto* liste = page->findChild<QTreeWidget*>("ctl25153");
  ASSERT_EQ(liste->topLevelItemCount(), 4);
  auto* texte = page->findChild<QLineEdit*>("ctl25157");
  // Text, date, yes/no, integer: the control shown for each.
  const char* shown[] = {"ctl25157", "ctl25155", "ctl25158", "ctl25157"};
  for (int row = 0; row < 4; ++row) {
    liste->setCurrentItem(liste->topLevelItem(row));
    for (const char* control : {"ctl25157", "ctl25155", "ctl25158"})
      EXPECT_EQ(page->findChild<QWidget*>(control)->isHidden(), std::strcmp(control, shown[row]) != 0)
          << row << " " << control;
    EXPECT_EQ(page->findChild<QLabel*>("ctl25156")->text(), liste->topLevelItem(row)->text(0));
  }
  // An integer takes eight characters at most.
  Type(texte, "123456789");
  EXPECT_EQ(texte->text(), QStringLiteral("12345678"));
  liste->setCurrentItem(liste->topLevelItem(2));
  page->findChild<QCheckBox*>("ctl25158")->click();
  EXPECT_EQ(static_cast<const uint8_t*>(view->GetBuffer())[3534], 1);
  EXPECT_EQ(liste->topLevelItem(2)->text(1), QStringLiteral("Oui"));
  EXPECT_TRUE(view->IsModified());
  // Closed while its fields are still in the dictionary, without saving.
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A custom number field with bounds: a value typed outside them never
// reaches the record, and leaving the field then is refused with the
// out-of-range message, the last accepted value back and the focus kept.
// Each limit is accepted; a field without bounds takes any value.
TEST_F(ClientView, ACustomNumberOutsideItsBoundsIsRefusedOnLeavingTheField) {
  ChampsDeTest champs(C::kTableId, {{990041, "Effectif", EVarPerso::kEntier, 3540, 4},
                                    {990042, "Surface", EVarPerso::kDecimal, 3544, 8},
                                    {990043, "Libre", EVarPerso::kEntier, 3552, 4}});
  champs.Borner(990041, 1, 500);
  champs.Borner(990042, 0.5, 99.5);
  const long position = InsertClient("C1");
  ASSERT_GE(position, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CChampPerso* page = view->GetChampsPersoPage();
  view->GetSheet()->setCurrentWidget(page);
  QApplication::setActiveWindow(&m_area);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_area));
  QCoreApplication::processEvents();
  auto* liste = page->findChild<QTreeWidget*>("ctl25153");
  auto* texte = page->findChild<QLineEdit*>("ctl25157");
  ASSERT_EQ(liste->topLevelItemCount(), 3);
  uint8_t* record = static_cast<uint8_t*>(view->GetBuffer());
  RecordPut<int32_t>(record, 3540, 20);
  RecordPut<double>(record, 3544, 10);
  // The list shows the values now in the record.
  liste->setCurrentItem(liste->topLevelItem(1));
  liste->setCurrentItem(liste->topLevelItem(0));
  const struct {
    int row;
    const char* typed;
    bool accepted;
    const char* shown;  // the text once the field is left
  } cases[] = {
      {0, "0", false, "20"},      {0, "501", false, "20"},  {0, "-3", false, "20"}, {0, "1", true, "1"},
      {0, "500", true, "500"},    {0, "5009", false, "500"}, {1, "0.4", false, "10"}, {1, "99.51", false, "10"},
      {1, "0.5", true, "0.5"},    {1, "99.5", true, "99.5"}, {2, "-99999", true, "-99999"},
      {2, "9999999", true, "9999999"},
  };
  for (const auto& c : cases) {
    liste->setCurrentItem(liste->topLevelItem(c.row));
    const auto value = [&] {
      return c.row == 1 ? RecordGet<double>(record, 3544) : RecordGet<int32_t>(record, c.row == 0 ? 3540 : 3552);
    };
    const double before = value();
    EMessageRecorder recorder;
    Type(texte, c.typed);
    // Nothing out of bounds is written, not even while typing.
    if (!c.accepted) {
      EXPECT_EQ(value(), before) << c.typed;
    }
    QTest::keyClick(texte, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(texte->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(value(), QString::fromLatin1(c.shown).toDouble()) << c.typed;
    EXPECT_EQ(liste->topLevelItem(c.row)->text(1), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(texte->hasFocus(), !c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_TRUE(recorder.Messages().empty()) << c.typed;
      continue;
    }
    ASSERT_EQ(recorder.Messages().size(), 1u) << c.typed;
    EXPECT_EQ(recorder.Messages()[0].content, Chaine("Valeur en dehors des limites"));
    EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconInformation);
    // Left again as shown, the field lets the focus go.
    recorder.Clear();
    QTest::keyClick(texte, Qt::Key_Tab);
    EXPECT_FALSE(texte->hasFocus()) << c.typed;
    EXPECT_TRUE(recorder.Messages().empty()) << c.typed;
  }
  // A stored value outside bounds given later is left as it is.
  RecordPut<int32_t>(record, 3540, 900);
  liste->setCurrentItem(liste->topLevelItem(0));
  EMessageRecorder recorder;
  texte->setFocus();
  QTest::keyClick(texte, Qt::Key_Tab);
  EXPECT_FALSE(texte->hasFocus());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(RecordGet<int32_t>(record, 3540), 900);
  // Closed while its fields are still in the dictionary, without saving.
  recorder.QueueAnswer(EAppServices::kIdNo);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The custom-field page: the customers' custom field listed and edited in
// the window's record; its add button asks to save a modified customer,
// saves it on Yes, closes the window and posts the command to the main
// window; Cancel keeps the window, its changes and posts nothing.
TEST_F(ClientView, TheCustomFieldPageEditsTheRecordAndItsAddButtonClosesTheWindowFirst) {
  constexpr int kOffset = 3510;
  ChampsDeTest champs(C::kTableId, {{990010, "Secteur", EVarPerso::kTexte, kOffset, 20}});
  // The main window, which records the commands posted to it.
  struct Main : QWidget {
    std::vector<int> commands;
    bool event(QEvent* event) override {
      if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == WM_COMMAND_MESSAGE) {
        commands.push_back(static_cast<int>(m->wParam & 0xFFFF));
        return true;
      }
      return QWidget::event(event);
    }
  } main;
  CVarPersoEditor::SetApplication(&main, nullptr);

  const long position = InsertClient("C1");
  ASSERT_GE(position, 0);
  CClientView* view = Open(position);
  ASSERT_NE(view, nullptr);
  CChampPerso* page = view->GetChampsPersoPage();
  ASSERT_NE(page, nullptr);
  view->GetSheet()->setCurrentWidget(page);
  QCoreApplication::processEvents();
  auto* liste = page->findChild<QTreeWidget*>("ctl25153");
  ASSERT_EQ(liste->topLevelItemCount(), 1);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), QStringLiteral("Secteur"));
  Type(page->findChild<QLineEdit*>("ctl25157"), "Nord");
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(liste->topLevelItem(0)->text(1), QStringLiteral("Nord"));

  auto* ajouter = page->findChild<QPushButton*>("ctl25159");
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdCancel);
    ajouter->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.Messages().size(), 1u);
  }
  EXPECT_TRUE(main.commands.empty());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(m_area.subWindowList().size(), 1);

  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    ajouter->click();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(main.commands, std::vector<int>{2330});
  EXPECT_TRUE(m_area.subWindowList().empty());
  CClient stored;
  ASSERT_GE(stored.RePos(position), 0);
  EXPECT_STREQ(static_cast<const char*>(stored.GetBuffer()) + kOffset, "Nord");
}

}  // namespace client_view_test
