// The address and contact record windows offscreen: opened from their
// lists, changed and saved; the party and use of an address fixed once it
// exists, a post code giving its city and country; a contact's party kind
// following its list or the document that prepared it, checked at the
// save, and its mail and web buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Adresses.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Fourn.h"
#include "dict/Villes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CAdresseView.h"
#include "management/recordviews/CContactView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace adresse_contact_view_test {

namespace {

namespace A = dict::Adresses;
namespace K = dict::Contacts;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CClient::kTableId) return std::make_unique<CClient>();
  if (id == CContacts::kTableId) return std::make_unique<CContacts>();
  if (id == CAdresses::kTableId) return std::make_unique<CAdresses>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

class AdresseContactView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    CBrowseViewTralon::RegisterRecordView(CAdresses::kTableId, [] { return new CAdresseView; });
    CBrowseViewTralon::RegisterRecordView(CContacts::kTableId, [] { return new CContactView; });
    m_area.resize(900, 700);
    m_area.show();
    ASSERT_GE(Party(dict::Client::kTableId, "C1"), 0);
    ASSERT_GE(Party(dict::Fourn::kTableId, "F1"), 0);
    const struct {
      int16_t id;
      const char* nom;
      const char* iso;
    } pays[] = {{1, "France", "FR"}, {2, "Belgique", "BE"}};
    for (const auto& p : pays) {
      CPays table;
      table.InitBuffer();
      auto* r = static_cast<uint8_t*>(table.GetBuffer());
      RecordPut<int16_t>(r, CPays::kIDPays, p.id);
      RecordPutText(r, CPays::kNom, CPays::kTailleNom, p.nom);
      RecordPutText(r, CPays::kCodeISO, CPays::kTailleCodeISO, p.iso);
      ASSERT_GE(table.Insert(), 0);
    }
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  static long Party(uint32_t table, const char* code) {
    std::unique_ptr<GDataTable> parties = NewTable(table);
    parties->InitBuffer();
    auto* r = static_cast<uint8_t*>(parties->GetBuffer());
    RecordPutText(r, 0, 11, code);
    return parties->Insert();
  }
  // The list of table `id`, with its record window on `position` (-1: a
  // new record).
  template <class View>
  View* FromList(uint32_t id, long position, const std::function<void(CBrowseViewTralon*)>& prepare = {}) {
    CFichiersDoc* document = m_template.OpenDocumentFile(NewTable(id)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!list) return nullptr;
    if (prepare) prepare(list);
    if (position < 0) {
      list->NewFiche();
    } else {
      if (document->GetTable()->RePos(position) != position) return nullptr;
      list->OpenView([] { return new View; }, 1);
    }
    return document->FindView<View>();
  }
  template <class View>
  View* Alone() {
    CFichiersDoc* document = m_template.OpenFiche(
        std::is_same_v<View, CAdresseView> ? CAdresses::kTableId : CContacts::kTableId, [] { return new View; }, -1);
    return document ? document->FindView<View>() : nullptr;
  }
  static void Post(QWidget* control, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    ASSERT_NE(edit, nullptr);
    edit->setText(ToQString(Chaine(text)));
    Q_EMIT edit->textEdited(edit->text());
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

TEST_F(AdresseContactView, AnAddressOpenedFromItsListIsChangedAndSavedButKeepsItsPartyAndUse) {
  CAdresses adresses;
  adresses.InitBuffer();
  auto* a = static_cast<uint8_t*>(adresses.GetBuffer());
  RecordPutText(a, A::CodeTiers.offset, A::CodeTiers.width, "C1");
  RecordPutText(a, A::Adresse.offset, A::Adresse.width, "1 rue Basse");
  a[A::Usage.offset] = CAdresses::usageLivraison;
  const long position = adresses.Insert();
  ASSERT_GE(position, 0);
  auto* view = FromList<CAdresseView>(CAdresses::kTableId, position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCode()->isReadOnly());
  for (bool b : {false, true}) {
    EXPECT_FALSE(view->GetUsage(b)->isEnabled());
    EXPECT_FALSE(view->GetTiers(b)->isEnabled());
  }
  EXPECT_TRUE(view->GetUsage(false)->isChecked());
  EXPECT_EQ(view->GetUsage(true)->text(), ToQString(Chaine("&Facturation")));
  // A post code of another country brings its city and country.
  GDataTable villes(dict::Villes::kTableId);
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "1000");
  RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "BRUXELLES");
  const int paysIndex = view->GetPays()->count() - 1;
  ASSERT_GE(paysIndex, 0);
  const auto pays = static_cast<uint16_t>(view->GetPays()->itemData(paysIndex).toInt());
  RecordPut<uint16_t>(v, dict::Villes::Pays.offset, pays);
  ASSERT_GE(villes.Insert(), 0);
  auto* cp = view->findChild<EEditComboCP*>(QStringLiteral("ctl%1").arg(CAdresseView::IDC_CP));
  ASSERT_NE(cp, nullptr);
  RecordPutText(view->GetBuffer(), A::CP.offset, A::CP.width, "1000");
  // Chosen in the post codes' list, whatever the country.
  ASSERT_NE(cp->GetData(), nullptr);
  ASSERT_GE(cp->GetData()->GetFirst(0), 0);
  EWindowMessage chosen(EEditCombo::WM_VALUE_FROM_TABLE, CAdresseView::IDC_CP, reinterpret_cast<intptr_t>(cp));
  QCoreApplication::sendEvent(view, &chosen);
  EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), A::Pays.offset), pays);
  EXPECT_EQ(view->GetPays()->currentIndex(), paysIndex);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(adresses.RePos(position), position);
  EXPECT_EQ(Texte(a, A::Ville), Chaine("BRUXELLES"));
  EXPECT_EQ(RecordGet<uint16_t>(a, A::Pays.offset), pays);
  EXPECT_EQ(a[A::Usage.offset], CAdresses::usageLivraison);
  EXPECT_EQ(Texte(a, A::CodeTiers), Chaine("C1"));
  QAction remove;
  view->OnUpdateDelete(&remove);
  EXPECT_FALSE(remove.isEnabled());
}

TEST_F(AdresseContactView, ANewAddressTakesItsPartyFromTheListOrTheDocument) {
  // The list of delivery addresses gives a delivery address.
  auto* view = FromList<CAdresseView>(CAdresses::kTableId, -1, [](CBrowseViewTralon* list) {
    if (auto* m = dynamic_cast<CBrowseGridMethodAdresses*>(list->GetMethod())) m->m_typeAdresse = 2;
  });
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetUsage(false)->isChecked());
  EXPECT_TRUE(view->GetTiers(false)->isChecked());
  EXPECT_FALSE(view->GetCode()->isReadOnly());
  // Switching to a supplier clears the code typed and relabels the uses.
  RecordPutText(view->GetBuffer(), A::CodeTiers.offset, A::CodeTiers.width, "C1");
  view->GetTiers(true)->click();
  EXPECT_EQ(Texte(view->GetBuffer(), A::CodeTiers), Chaine());
  EXPECT_EQ(view->GetBuffer()[A::TypeTiers.offset], CAdresses::tiersFournisseur);
  EXPECT_EQ(view->GetUsage(true)->text(), ToQString(Chaine("&Commande")));
  EXPECT_EQ(view->GetUsage(false)->text(), ToQString(Chaine("&Enlèvement")));
  // An empty code, then a code no supplier has, are refused.
  EMessageRecorder recorder;
  view->SetModified(true);
  EXPECT_FALSE(view->Save());
  RecordPutText(view->GetBuffer(), A::CodeTiers.offset, A::CodeTiers.width, "F9");
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(ToQString(recorder.Messages()[1].content), ToQString(Chaine("Vérifiez le code fournisseur...")));
  CAdresses adresses;
  EXPECT_LT(adresses.GetFirst(0), 0);
  RecordPutText(view->GetBuffer(), A::CodeTiers.offset, A::CodeTiers.width, "F1");
  ASSERT_TRUE(view->Save());
  adresses.SetRangeFourn("F1");
  ASSERT_GE(adresses.GetFirst(), 0);
  EXPECT_EQ(static_cast<uint8_t*>(adresses.GetBuffer())[A::Usage.offset], CAdresses::usageLivraison);
  m_template.CloseAllDocuments(true);

  // The document editor's supplier: fixed, its uses "Commande" and
  // "Enlèvement".
  CAdresseView::PreparerNouvelle(1, CAdresses::tiersFournisseur, "F1");
  auto* prepared = Alone<CAdresseView>();
  ASSERT_NE(prepared, nullptr);
  EXPECT_TRUE(prepared->GetTiers(true)->isChecked());
  EXPECT_TRUE(prepared->GetCode()->isReadOnly());
  EXPECT_FALSE(prepared->GetUsage(true)->isEnabled());
  EXPECT_TRUE(prepared->GetUsage(true)->isChecked());
  EXPECT_EQ(prepared->GetUsage(true)->text(), ToQString(Chaine("&Commande")));
  EXPECT_EQ(Texte(prepared->GetBuffer(), A::CodeTiers), Chaine("F1"));
}

TEST_F(AdresseContactView, AContactOpenedFromItsListIsChangedAndSaved) {
  CContacts contacts;
  contacts.InitBuffer();
  auto* k = static_cast<uint8_t*>(contacts.GetBuffer());
  RecordPutText(k, K::CodeTiers.offset, K::CodeTiers.width, "C1");
  RecordPutText(k, K::NomContact.offset, K::NomContact.width, "Alice");
  const long position = contacts.Insert();
  ASSERT_GE(position, 0);
  auto* view = FromList<CContactView>(CContacts::kTableId, position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetMode(), CContacts::tiersClient);
  EXPECT_TRUE(view->GetCode()->isReadOnly());
  EXPECT_FALSE(view->GetBoutonMail()->isEnabled());
  EXPECT_FALSE(view->GetBoutonWeb()->isEnabled());
  Post(view->GetChamp(CContactView::IDC_MAIL), "alice@example.org");
  EXPECT_TRUE(view->GetBoutonMail()->isEnabled());
  EXPECT_EQ(view->GetCarnet()->GetRecipients().size(), 1u);
  Post(view->GetChamp(CContactView::IDC_FAX), "0102030405");
  Post(view->GetChamp(CContactView::IDC_MOTDEPASSE), "secret1");
  view->GetCivilite()->setCurrentText(ToQString(Chaine("Madame")));
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(contacts.RePos(position), position);
  EXPECT_EQ(Texte(k, K::AdresseMail), Chaine("alice@example.org"));
  EXPECT_EQ(Texte(k, K::Telephone2), Chaine("0102030405"));
  EXPECT_EQ(Texte(k, K::Civilite), Chaine("Madame"));
  EXPECT_EQ(k[K::TypeTiers.offset], CContacts::tiersClient);
  // The password is kept as its hash only.
  EXPECT_EQ(Texte(k, K::MotDePasseWeb), Chaine());
  EXPECT_TRUE(contacts.VerifierMotDePasseWeb("secret1"));
}

TEST_F(AdresseContactView, AContactsPartyIsCheckedAndWithoutOneItBelongsToNoParty) {
  // Prepared by a purchase document: a supplier's contact, no web password.
  CContactView::PreparerNouveau(CContacts::tiersFournisseur, Chaine());
  auto* view = Alone<CContactView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTiersLabel()->text(), ToQString(Chaine("Fournisseur  :")));
  EXPECT_FALSE(view->GetChamp(CContactView::IDC_MOTDEPASSE)->isVisibleTo(view));
  EXPECT_TRUE(view->GetCode()->isVisibleTo(view));
  Post(view->GetChamp(CContactView::IDC_INTERLOCUTEUR), "Bob");
  RecordPutText(view->GetBuffer(), K::CodeTiers.offset, K::CodeTiers.width, "C1");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vérifiez le code fournisseur...")));
  CContacts contacts;
  EXPECT_LT(contacts.GetFirst(0), 0);
  // Without a code: no party.
  std::memset(view->GetBuffer() + K::CodeTiers.offset, 0, K::CodeTiers.width);
  ASSERT_TRUE(view->Save());
  ASSERT_GE(contacts.GetFirst(0), 0);
  const long position = contacts.GetCurrent();
  EXPECT_EQ(static_cast<uint8_t*>(contacts.GetBuffer())[K::TypeTiers.offset], CContacts::tiersAucun);
  m_template.CloseAllDocuments(true);
  // Reopened, it shows no party field.
  auto* reopened = FromList<CContactView>(CContacts::kTableId, position);
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->GetCode()->isVisibleTo(reopened));
  EXPECT_FALSE(reopened->GetTiersLabel()->isVisibleTo(reopened));
}

}  // namespace

}  // namespace adresse_contact_view_test
