// The supplier record view offscreen: what its pages write into the
// stored supplier, the save's checks on the code, the IBAN and the BIC, the
// family's rules, generated codes, the memo and the right to change; the
// working contacts and addresses written with the supplier or not at all,
// the payment mode's rules, the balances and the links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "business/parties/CStatTiers.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Adresses.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Contacts.h"
#include "dict/FamilleFourn.h"
#include "dict/ModeRegl.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDate.h"
#include "management/statpages/CCliStats.h"
#include "ui/grid/CGridCtrl.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CFournView.h"
#include "management/recordviews/RecordViewPages.h"
#include "tests/data/TestAppServices.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CClientListe.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace fourn_view_test {

namespace {

namespace F = dict::Fourn;

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}
Chaine Texte(const uint8_t* record, const DFieldLayout& field) { return Texte(record, field.offset, field.width); }

class FournView : public RecordViewFixture<CFournView, CFourn> {
 protected:
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  static long Insert(const char* code, const char* nom) {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
    RecordPutText(r, F::Code.offset, F::Code.width, code);
    RecordPutText(r, F::Nom.offset, F::Nom.width, nom);
    return fournisseurs.Insert();
  }
  // The stored supplier of `code` into `stored`; false when there is none.
  static bool Stored(const char* code, std::vector<uint8_t>& stored) {
    CFourn fournisseurs;
    char key[F::Code.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (fournisseurs.GetEqual(0, key, sizeof key) < 0) return false;
    const auto* r = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
    stored.assign(r, r + F::kSize);
    return true;
  }
  static long Count() {
    CFourn fournisseurs;
    long n = 0;
    for (long p = fournisseurs.GetFirst(0); p >= 0; p = fournisseurs.GetNext()) ++n;
    return n;
  }
  QLineEdit* Edit(CFournView* view, int id) { return view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id)); }
  static void Type(QWidget* edit, const char* text) {
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // A working contact (or address of `use`, main or not) of the view,
  // under the code its rows stand under.
  static void AddContact(CFournView* view, const char* nom) {
    CCliContactsTemp& contacts = view->GetContacts();
    contacts.InitBuffer();
    auto* row = static_cast<uint8_t*>(contacts.GetBuffer());
    row[dict::Contacts::TypeTiers.offset] = CContacts::tiersFournisseur;
    RecordPutText(row, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width,
                  view->GetCodeLignes().GetString());
    RecordPutText(row, dict::Contacts::NomContact.offset, dict::Contacts::NomContact.width, nom);
    view->GetCachet().Poser(row, dict::Contacts::DateModification.offset, dict::Contacts::HeureModification.offset);
    ASSERT_GE(contacts.GDataTable::Insert(), 0);
  }
  static void AddAdresse(CFournView* view, const char* ville, uint8_t use, bool principale) {
    CCliAdressesTemp& adresses = view->GetAdresses();
    adresses.InitBuffer();
    auto* row = static_cast<uint8_t*>(adresses.GetBuffer());
    row[CAdresses::kTypeTiers] = CAdresses::tiersFournisseur;
    RecordPutText(row, CAdresses::kCodeTiers, CAdresses::kCodeTiersSize, view->GetCodeLignes().GetString());
    RecordPutText(row, CAdresses::kVille, CAdresses::kVilleSize, ville);
    RecordPutText(row, CAdresses::kCP, CAdresses::kCPSize, "75001");
    row[CAdresses::kUsage] = use;
    row[CAdresses::kPrincipale] = principale ? 1 : 0;
    view->GetCachet().Poser(row, CAdresses::kDateModification, CAdresses::kHeureModification);
    ASSERT_GE(adresses.GDataTable::Insert(), 0);
  }
  // The names of the stored contacts and the towns of the stored addresses
  // of supplier `code`.
  static std::vector<std::string> StoredContacts(const char* code) {
    std::vector<std::string> noms;
    CContacts contacts;
    contacts.SetRangeFourn(code);
    for (long p = contacts.GetFirst(CContacts::cleTiersNom); p >= 0; p = contacts.GetNext())
      noms.emplace_back(Texte(static_cast<const uint8_t*>(contacts.GetBuffer()), dict::Contacts::NomContact).GetString());
    return noms;
  }
  static std::vector<std::string> StoredAdresses(const char* code) {
    std::vector<std::string> villes;
    CAdresses adresses;
    adresses.SetRangeFourn(code);
    for (long p = adresses.GetFirst(); p >= 0; p = adresses.GetNext())
      villes.emplace_back(Texte(static_cast<const uint8_t*>(adresses.GetBuffer()), dict::Adresses::Ville).GetString());
    std::sort(villes.begin(), villes.end());
    return villes;
  }
  // The view's working contacts, by name.
  static std::vector<std::string> WorkingContacts(CFournView* view) {
    std::vector<std::string> noms;
    CCliContactsTemp& contacts = view->GetContacts();
    contacts.SetKeyRange(nullptr);
    for (long p = contacts.GetFirst(); p >= 0; p = contacts.GetNext())
      noms.emplace_back(Texte(static_cast<const uint8_t*>(contacts.GetBuffer()), dict::Contacts::NomContact).GetString());
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  static void StoreContact(const char* code, const char* nom) {
    CContacts contacts;
    contacts.InitBuffer();
    auto* row = static_cast<uint8_t*>(contacts.GetBuffer());
    row[dict::Contacts::TypeTiers.offset] = CContacts::tiersFournisseur;
    RecordPutText(row, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width, code);
    RecordPutText(row, dict::Contacts::NomContact.offset, dict::Contacts::NomContact.width, nom);
    ASSERT_GE(contacts.GDataTable::Insert(), 0);
  }
};

// A window whose writes of contacts fail from the `s_echec`-th on, and
// those of article prices from the `s_echecPrix`-th on.
class FournViewEchec : public CFournView {
 public:
  static inline int s_echec = 1000;
  static inline int s_echecPrix = 1000;

 protected:
  long InsererContact(CContacts& contacts) override {
    return ++m_ecrits >= s_echec ? -1 : CFournView::InsererContact(contacts);
  }
  long InsererArticle(GDataTable& prix) override {
    return ++m_prix >= s_echecPrix ? -1 : CFournView::InsererArticle(prix);
  }

 private:
  int m_ecrits = 0;
  int m_prix = 0;
};

TEST_F(FournView, AnEmptyCodeIsRefusedAndATypedOneIsTidiedThenKept) {
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  Type(view->GetNomEdit(), "Brasserie du Nord");
  Type(view->GetCodeEdit(), "   ");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(view->IsModified());

  Type(view->GetCodeEdit(), " BRA  NORD ");
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("BRA NORD", r));
  EXPECT_EQ(Texte(r.data(), F::Nom), Chaine("Brasserie du Nord"));
  EDate today;
  today.Today();
  EXPECT_TRUE(RecordGet<EDate>(r.data(), F::DateModifDernier.offset) == today);
  // Stored, its code is read-only.
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
}

TEST_F(FournView, EveryPageWritesTheStoredSupplier) {
  for (int16_t id : {1, 2}) {
    CPays pays;
    pays.InitBuffer();
    auto* p = static_cast<uint8_t*>(pays.GetBuffer());
    RecordPut<int16_t>(p, CPays::kIDPays, id);
    RecordPutText(p, CPays::kNom, CPays::kTailleNom, id == 1 ? "FRANCE" : "BELGIQUE");
    RecordPutText(p, CPays::kCodeISO, CPays::kTailleCodeISO, id == 1 ? "FR" : "BE");
    ASSERT_GE(pays.Insert(), 0);
  }
  RecordPut<int16_t>(Societe(), CSociete::kPaysSociete, 1);
  {
    GDataTable villes(dict::Villes::kTableId);
    villes.InitBuffer();
    auto* v = static_cast<uint8_t*>(villes.GetBuffer());
    RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "59000");
    RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "LILLE");
    RecordPut<int16_t>(v, dict::Villes::Pays.offset, 1);
    ASSERT_GE(villes.Insert(), 0);
  }
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  QApplication::setActiveWindow(view->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  Type(view->GetCodeEdit(), "DUP");
  Type(view->GetNomEdit(), "Dupont");
  view->GetCivilite()->setCurrentText(QStringLiteral("SARL"));
  // The order address, then the pickup address in the other country.
  CCliAdresseControles& zone = view->GetAdressePage()->GetControles();
  Type(zone.GetTexte(), "3 rue Haute");
  Type(zone.GetCP(), "59000");
  Type(zone.GetVille(), "Lille");
  zone.GetBoutonType(true)->click();
  QComboBox* pays = zone.GetPaysCombo();
  ASSERT_GT(pays->count(), 1);
  const int autre = pays->currentIndex() == 0 ? 1 : 0;
  Choose(pays, autre);
  Type(zone.GetVille(), "Roubaix");

  // A European supplier with a VAT number reverse-charges; without the
  // number it does not.
  view->ShowPage(CFournView::pageAchat);
  Choose(view->GetType(), 1);
  EXPECT_FALSE(view->GetAutoLiquidation()->isChecked());
  Type(view->GetTva(), "FR12345678901");
  EXPECT_TRUE(view->GetAutoLiquidation()->isChecked());
  view->GetTva()->selectAll();
  QTest::keyClick(view->GetTva(), Qt::Key_Backspace);
  EXPECT_FALSE(view->GetAutoLiquidation()->isChecked());
  Type(view->GetTva(), "BE0123456789");
  Choose(view->GetRemise(), 1);
  Type(Edit(view, CFournView::IDC_EXEMPLAIRES), "3");
  Type(Edit(view, CFournView::IDC_DELAI), "12");
  // Anything but letters, digits, spaces and points becomes 0.
  view->ShowPage(CFournView::pageCompte);
  Type(view->GetNoCompte(), "401 D-P.1");
  view->ShowPage(CFournView::pageDivers);
  Choose(view->GetEtat(), view->GetEtat()->findData(1));
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(view->GetNoCompte()->text(), QStringLiteral("401 D0P.1"));

  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("DUP", r));
  EXPECT_EQ(Texte(r.data(), F::CodeTiers.offset, 21), Chaine("SARL"));
  EXPECT_EQ(Texte(r.data(), CFourn::kAdrCommande, CFourn::kTailleAdresseTexte), Chaine("3 rue Haute"));
  EXPECT_EQ(Texte(r.data(), F::CPAdresseCde), Chaine("59000"));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseCde), Chaine("Lille"));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::PaysEnlevement.offset), pays->itemData(autre).toInt());
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseEnlevement), Chaine("Roubaix"));
  EXPECT_EQ(r[F::TypeFourn.offset], 1);
  EXPECT_EQ(Texte(r.data(), F::NumTVAIntra), Chaine("BE0123456789"));
  EXPECT_EQ(r[F::AutoLiquidation.offset], 1);
  EXPECT_EQ(r[F::RemiseTTC.offset], 1);
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::NbExemplaires.offset), 3);
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::DelaiLivraison.offset), 12);
  EXPECT_EQ(Texte(r.data(), F::NoCompte), Chaine("401 D0P.1"));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::Etat.offset), 1);
  // The supplier table keeps the main order address equal to the block.
  CAdresses adresses;
  adresses.SetRangeFournUsage("DUP", CAdresses::usageFacturation);
  bool trouvee = false;
  for (long p = adresses.GetFirst(CAdresses::clePrincipale); p >= 0; p = adresses.GetNext())
    trouvee = trouvee || Texte(static_cast<const uint8_t*>(adresses.GetBuffer()), dict::Adresses::Ville) == "Lille";
  EXPECT_TRUE(trouvee);

  // Shown again, the record reads as stored.
  CFournView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetCivilite()->currentText(), QStringLiteral("SARL"));
  again->GetAdressePage()->GetControles().GetBoutonType(true)->click();
  EXPECT_EQ(again->GetAdressePage()->GetControles().GetPaysCombo()->currentIndex(), autre);
  EXPECT_EQ(again->GetType()->currentIndex(), 1);
  EXPECT_EQ(again->GetRemise()->currentIndex(), 1);
  EXPECT_EQ(again->GetEtat()->currentData().toInt(), 1);
  EXPECT_TRUE(again->GetAutoLiquidation()->isChecked());
}

// A post code typed in either address and left brings the town of the
// address's country, as on the customer's sheet; a code the country does
// not have stays as typed.
TEST_F(FournView, APostCodeTypedFillsTheTownOfTheAddresssCountry) {
  for (int16_t id : {1, 2}) {
    CPays pays;
    pays.InitBuffer();
    auto* p = static_cast<uint8_t*>(pays.GetBuffer());
    RecordPut<int16_t>(p, CPays::kIDPays, id);
    RecordPutText(p, CPays::kNom, CPays::kTailleNom, id == 1 ? "FRANCE" : "BELGIQUE");
    ASSERT_GE(pays.Insert(), 0);
  }
  RecordPut<int16_t>(Societe(), CSociete::kPaysSociete, 1);
  for (const auto& [id, cp, ville] : {std::tuple<int16_t, const char*, const char*>{1, "59000", "LILLE"},
                                      {2, "59000", "NULLEPART"}, {2, "1000", "BRUXELLES"}}) {
    GDataTable villes(dict::Villes::kTableId);
    villes.InitBuffer();
    auto* v = static_cast<uint8_t*>(villes.GetBuffer());
    RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, cp);
    RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, ville);
    RecordPut<int16_t>(v, dict::Villes::Pays.offset, id);
    ASSERT_GE(villes.Insert(), 0);
  }
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "CPV");
  view->ShowPage(CFournView::pageAdresse);
  // Focus moves as a person's Tab would: the window is the active one.
  QApplication::setActiveWindow(view->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  // The order address in the company's country.
  CCliAdresseControles& zone = view->GetAdressePage()->GetControles();
  Type(zone.GetCP(), "59000");
  zone.GetVille()->setFocus();
  EXPECT_EQ(zone.GetVille()->text(), QStringLiteral("LILLE"));
  // The pick-up address in Belgium.
  zone.GetBoutonType(true)->click();
  QComboBox* pays = zone.GetPaysCombo();
  Choose(pays, pays->findData(2));
  Type(zone.GetCP(), "1000");
  zone.GetVille()->setFocus();
  EXPECT_EQ(zone.GetVille()->text(), QStringLiteral("BRUXELLES"));
  EXPECT_EQ(pays->currentData().toInt(), 2);
  zone.GetBoutonType(false)->click();
  EXPECT_EQ(pays->currentData().toInt(), 1);
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("CPV", r));
  EXPECT_EQ(Texte(r.data(), F::CPAdresseCde), Chaine("59000"));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseCde), Chaine("LILLE"));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::PaysCommande.offset), 1);
  EXPECT_EQ(Texte(r.data(), F::CPAdresseEnlevement), Chaine("1000"));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseEnlevement), Chaine("BRUXELLES"));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::PaysEnlevement.offset), 2);
}

// An invalid IBAN: "Yes" (check it) refuses with nothing stored, "No"
// saves; the question names the French key for a French IBAN. A BIC that
// is no BIC is dropped with its message.
TEST_F(FournView, TheSaveAsksAboutAnInvalidIbanAndDropsABadBic) {
  const struct {
    const char* iban;
    const char* question;
  } cas[] = {{"FR0012345", "Clef R.I.B. inexacte\nVoulez-vous la vérifier ?"},
             {"DE00370400440532013000", "la clef IBAN est inexacte\nVoulez-vous la vérifier ?"}};
  int n = 0;
  for (const auto& c : cas) {
    CFournView* view = Open(-1);
    ASSERT_NE(view, nullptr);
    const std::string code = "IB" + std::to_string(++n);
    Type(view->GetCodeEdit(), code.c_str());
    view->ShowPage(CFournView::pageBanque);
    view->GetIbanEdit()->setFocus();
    view->GetIbanEdit()->setText(QString());
    QTest::keyClicks(view->GetIbanEdit(), QString::fromLatin1(c.iban));
    Type(view->GetBicEdit(), "NOTABIC!");
    view->ShowPage(CFournView::pageAdresse);
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    EXPECT_FALSE(view->Save()) << c.iban;
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine(c.question)));
    EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetIbanEdit()->parentWidget());
    std::vector<uint8_t> r;
    EXPECT_FALSE(Stored(code.c_str(), r));
    recorder.Clear();
    recorder.QueueAnswer(EAppServices::kIdNo);
    EXPECT_TRUE(view->Save());
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(ToQString(recorder.Messages()[1].content),
              ToQString(Chaine("La valeur du BIC est inexacte. Elle ne sera pas conservée")));
    EXPECT_TRUE(view->GetBicEdit()->text().isEmpty());
    ASSERT_TRUE(Stored(code.c_str(), r));
    EXPECT_EQ(RecordGet<EIBAN>(r.data(), CFournView::kCompte.iban).GetText(), Chaine(c.iban));
    EXPECT_TRUE(Texte(r.data(), F::BIC2).IsEmpty());
  }
}

TEST_F(FournView, TheFamilyIsAppliedOnlyWhenTheUserSaysYes) {
  {
    GDataTable familles(static_cast<int>(dict::FamilleFourn::kTableId));
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, dict::FamilleFourn::Code.offset, dict::FamilleFourn::Code.width, "IMPORT");
    RecordPutText(f, CFourn::kFamilleRacine, CFourn::kTailleFamilleRacine, "4017");
    f[CFourn::kFamilleType] = 2;
    f[CFourn::kFamilleModeNoCompte] = 2;
    ASSERT_GE(familles.Insert(), 0);
  }
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "ASIA");
  RecordPutText(view->GetBuffer(), F::CodeFamille.offset, F::CodeFamille.width, "IMPORT");
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  SendWindowMessage(view, CFournView::WM_VALUE_CHOSEN, CFournView::IDC_FAMILLE, 0);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(view->GetType()->currentIndex(), 0);
  EXPECT_NE(view->GetNoCompte()->text(), QStringLiteral("4017ASIA"));
  recorder.QueueAnswer(EAppServices::kIdYes);
  SendWindowMessage(view, CFournView::WM_VALUE_CHOSEN, CFournView::IDC_FAMILLE, 0);
  EXPECT_EQ(view->GetNoCompte()->text(), QStringLiteral("4017ASIA"));
  EXPECT_EQ(view->GetType()->currentIndex(), 2);
  // The account follows a changed code.
  Type(view->GetCodeEdit(), "ASIE");
  EXPECT_EQ(view->GetNoCompte()->text(), QStringLiteral("4017ASIE"));
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("ASIE", r));
  EXPECT_EQ(Texte(r.data(), F::NoCompte), Chaine("4017ASIE"));
  EXPECT_EQ(r[F::TypeFourn.offset], 2);
}

TEST_F(FournView, GeneratedCodesComeFromTheName) {
  Societe()[dict::Societe::FournsCodeAuto.offset] = 1;
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  EXPECT_EQ(view->focusWidget(), view->GetNomEdit());
  Type(view->GetNomEdit(), "Martin");
  ASSERT_TRUE(view->Save());
  Societe()[dict::Societe::FournsCodeAuto.offset] = 0;
  const Chaine code = Texte(view->GetBuffer(), F::Code);
  EXPECT_FALSE(code.IsEmpty());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored(code.GetString(), r));
  EXPECT_EQ(Texte(r.data(), F::Nom), Chaine("Martin"));
}

TEST_F(FournView, TheMemoIsSavedWithTheSupplierAndGoesWhenEmptied) {
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "MEMO");
  view->GetInfos()->setPlainText(QStringLiteral("Livre le mardi"));
  ASSERT_TRUE(view->Save());
  CMemos memos;
  ASSERT_GE(memos.Find(CMemos::memoFournisseur, "MEMO"), 0);
  CFournView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetInfos()->toPlainText().trimmed(), QStringLiteral("Livre le mardi"));
  again->GetInfos()->clear();
  ASSERT_TRUE(again->Save());
  EXPECT_LT(memos.Find(CMemos::memoFournisseur, "MEMO"), 0);
}

// The statistics page shows the purchases of the supplier shown, this
// month in the last line, each time it is shown; a new supplier's are
// zeros.
TEST_F(FournView, TheStatisticsPageShowsThePurchasesOfTheSupplierShown) {
  const long position = Insert("ACHAT", "Achats");
  ASSERT_GE(position, 0);
  std::vector<uint8_t> stored;
  ASSERT_TRUE(Stored("ACHAT", stored));
  EDate today;
  today.Today();
  CStatFrn achats;
  ASSERT_TRUE(achats.SeekStat(stored.data(), today.GetYear(), true));
  ASSERT_TRUE(achats.MajStatPiece(today.GetMonth(), 321.5, true));
  CFournView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageStatistiques);
  CGridCtrl* grid = view->GetStatPage()->GetGrid();
  const auto cell = [grid](int line) { return grid->model()->data(grid->model()->index(line, 0)).toString(); };
  EXPECT_EQ(cell(12), "321.50");
  EXPECT_EQ(cell(13), "321.50");
  EXPECT_EQ(grid->model()->headerData(12, Qt::Vertical).toString(),
            ToQString(EDate(today.GetYear(), today.GetMonth(), 1).DateToString(44)));
  // Booked meanwhile: shown again, the page reads it.
  ASSERT_TRUE(achats.SeekStat(stored.data(), today.GetYear(), true));
  ASSERT_TRUE(achats.MajStatPiece(today.GetMonth(), 10, true));
  view->ShowPage(CFournView::pageAdresse);
  view->ShowPage(CFournView::pageStatistiques);
  EXPECT_EQ(cell(12), "331.50");

  CFournView* nouveau = Open(-1);
  ASSERT_NE(nouveau, nullptr);
  nouveau->ShowPage(CFournView::pageStatistiques);
  CGridCtrl* vide = nouveau->GetStatPage()->GetGrid();
  for (int line = 0; line < 14; ++line)
    EXPECT_EQ(vide->model()->data(vide->model()->index(line, 0)).toString(), "0.00") << line;
}

TEST_F(FournView, WithoutTheRightNothingChangesAndACopyTakesACodeOfItsOwn) {
  const long position = Insert("ORIG", "Original");
  ASSERT_GE(position, 0);
  EWistral::SetCurrentUser("USER", {}, false);
  CFournView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetNomEdit(), "Autre");
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->Save());
  std::vector<uint8_t> stored;
  ASSERT_TRUE(Stored("ORIG", stored));
  EXPECT_EQ(Texte(stored.data(), F::Nom), Chaine("Original"));

  EWistral::SetCurrentUser("ADMIN", {}, true);
  CFichiersDoc* document = view->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CFournView*>(m_template.OpenView(document, [] { return new CFournView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), -1);
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_EQ(copy->GetNomEdit()->text(), QStringLiteral("Original"));
  QAction del(nullptr);
  copy->OnUpdateDelete(&del);
  EXPECT_FALSE(del.isEnabled());
  Type(copy->GetCodeEdit(), "COPIE");
  EXPECT_TRUE(copy->Save());
  std::vector<uint8_t> r;
  EXPECT_TRUE(Stored("COPIE", r));
  EXPECT_TRUE(Stored("ORIG", r));
}

TEST_F(FournView, ContactsAndAddressesFollowTheCodeOfANewSupplierAndMakeItsBlocks) {
  RecordPut<int16_t>(Societe(), CSociete::kPaysSociete, 7);
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "ANCIEN");
  AddContact(view, "Alice");
  AddContact(view, "Bruno");
  AddAdresse(view, "Paris", CAdresses::usageFacturation, true);
  Type(view->GetCodeEdit(), "NOUVEAU");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("NOUVEAU"), (std::vector<std::string>{"Alice", "Bruno"}));
  EXPECT_EQ(StoredAdresses("NOUVEAU"), (std::vector<std::string>{"Paris"}));
  EXPECT_TRUE(StoredContacts("ANCIEN").empty());
  EXPECT_TRUE(StoredAdresses("ANCIEN").empty());
  // The main order address is the order block; no main pickup address
  // leaves its block empty, in the company's country.
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("NOUVEAU", r));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseCde), Chaine("Paris"));
  EXPECT_EQ(Texte(r.data(), F::CPAdresseCde), Chaine("75001"));
  EXPECT_TRUE(Texte(r.data(), F::VilleAdresseEnlevement).IsEmpty());
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::PaysEnlevement.offset), 7);
  // Shown again, the window works on the stored rows.
  CFournView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(WorkingContacts(again), (std::vector<std::string>{"Alice", "Bruno"}));
}

TEST_F(FournView, TwoWindowsOpenedTogetherEachListOnlyTheirOwnContacts) {
  const long a = Insert("FA", "A");
  const long b = Insert("FB", "B");
  StoreContact("FA", "Anne");
  StoreContact("FA", "Arthur");
  StoreContact("FB", "Basile");
  CFournView* premiere = Open(a);
  CFournView* seconde = Open(b);
  ASSERT_NE(premiere, nullptr);
  ASSERT_NE(seconde, nullptr);
  EXPECT_EQ(WorkingContacts(premiere), (std::vector<std::string>{"Anne", "Arthur"}));
  EXPECT_EQ(WorkingContacts(seconde), (std::vector<std::string>{"Basile"}));
  // A contact added in one is not in the other.
  AddContact(seconde, "Berthe");
  EXPECT_EQ(WorkingContacts(premiere), (std::vector<std::string>{"Anne", "Arthur"}));
}

// The third contact cannot be written: nothing of the save stays, the
// window says so and keeps what was typed.
TEST_F(FournView, AFailedContactWriteLeavesTheStoredSupplierAsItWas) {
  const long position = Insert("ECHEC", "Avant");
  StoreContact("ECHEC", "Seul");
  {
    CAdresses adresses;
    adresses.InitBuffer();
    auto* row = static_cast<uint8_t*>(adresses.GetBuffer());
    row[CAdresses::kTypeTiers] = CAdresses::tiersFournisseur;
    RecordPutText(row, CAdresses::kCodeTiers, CAdresses::kCodeTiersSize, "ECHEC");
    RecordPutText(row, CAdresses::kVille, CAdresses::kVilleSize, "Lyon");
    ASSERT_GE(adresses.Insert(), 0);
    CMemos memos;
    ASSERT_TRUE(memos.Ecrire(CMemos::memoFournisseur, "ECHEC", Chaine("{\\rtf1 Avant}")));
  }
  FournViewEchec::s_echec = 3;
  CFichiersDoc* document = m_template.OpenFiche(CFourn::kTableId, [] { return new FournViewEchec; }, position);
  ASSERT_NE(document, nullptr);
  auto* view = dynamic_cast<CFournView*>(document->GetViews().back());
  ASSERT_NE(view, nullptr);
  Type(view->GetNomEdit(), "Apres");
  AddContact(view, "Deux");
  AddContact(view, "Trois");
  AddAdresse(view, "Nice", CAdresses::usageLivraison, false);
  view->GetInfos()->setPlainText(QStringLiteral("Nouveau memo"));
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("La Mise à jour a échoué")));
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetNomEdit()->text(), QStringLiteral("Apres"));
  EXPECT_FALSE(CFourn().IsInTransaction());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("ECHEC", r));
  EXPECT_EQ(Texte(r.data(), F::Nom), Chaine("Avant"));
  EXPECT_EQ(StoredContacts("ECHEC"), (std::vector<std::string>{"Seul"}));
  EXPECT_EQ(StoredAdresses("ECHEC"), (std::vector<std::string>{"Lyon"}));
  EXPECT_EQ(LireMemoRtf(CMemos::memoFournisseur, Chaine("ECHEC"), true), Chaine("{\\rtf1 Avant}"));
  // The rows typed are still there, to save once the writes work.
  EXPECT_EQ(WorkingContacts(view), (std::vector<std::string>{"Deux", "Seul", "Trois"}));
  FournViewEchec::s_echec = 1000;
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("ECHEC"), (std::vector<std::string>{"Deux", "Seul", "Trois"}));
  EXPECT_EQ(StoredAdresses("ECHEC"), (std::vector<std::string>{"Lyon", "Nice"}));
}

TEST_F(FournView, APaymentModeGivesItsRulesAndLocksThemWhenItHasSeveral) {
  namespace M = dict::ModeRegl;
  const auto mode = [](const char* code, int rules) {
    GDataTable modes(static_cast<int>(M::kTableId));
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, M::Code.offset, M::Code.width, code);
    m[M::AvecDelai.offset] = 1;
    for (int k = 0; k < rules; ++k) {
      RecordPut<int16_t>(m, M::Delai.offset + 2 * k, static_cast<int16_t>(30 * (k + 1)));
      m[M::RegleTerme.offset + k] = 1;
      m[M::JourEcheance.offset + k] = static_cast<uint8_t>(10 + k);
      m[M::Pourcentage.offset + k] = static_cast<uint8_t>(rules == 1 ? 100 : 33 + (k == 2));
      m[M::ModeCalcul.offset + k] = 1;
    }
    ASSERT_GE(modes.Insert(), 0);
  };
  mode("3FOIS", 3);
  mode("30FM", 1);
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "REGL");
  view->ShowPage(CFournView::pageBanque);
  const auto choisir = [view](const char* code) {
    RecordPutText(view->GetBuffer(), F::CodeModeRegl2.offset, F::CodeModeRegl2.width, code);
    SendWindowMessage(view, CFournView::WM_VALUE_CHOSEN, CFournView::IDC_MODE, 0);
  };
  choisir("3FOIS");
  EXPECT_FALSE(view->GetJours()->isEnabled());
  EXPECT_FALSE(view->GetTerme(CFournView::termeNet)->isEnabled());
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("REGL", r));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(RecordGet<int16_t>(r.data(), F::JoursRegleDateEch.offset + 2 * k), 30 * (k + 1)) << k;
    EXPECT_EQ(r[F::TypeRegleDateEch.offset + k], 1) << k;
    EXPECT_EQ(r[F::JourRegleDateEch.offset + k], 10 + k) << k;
    EXPECT_EQ(r[F::RegleDateEch.offset + k], 33 + (k == 2)) << k;
    EXPECT_EQ(r[F::RegleDateEch2.offset + k], 1) << k;
  }
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::JoursRegleDateEch.offset + 6), 0);
  EXPECT_EQ(Texte(r.data(), F::CodeModeRegl2), Chaine("3FOIS"));

  // A mode of one due date leaves the rule to edit; net and ten days
  // chosen by hand have no day of month.
  choisir("30FM");
  EXPECT_TRUE(view->GetJours()->isEnabled());
  EXPECT_TRUE(view->GetTerme(CFournView::termeFinMois)->isChecked());
  EXPECT_TRUE(view->GetJourMois()->isEnabled());
  EXPECT_EQ(view->GetJourMois()->value(), 10);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), F::JoursRegleDateEch.offset + 2), 0);
  for (uint8_t kind : {CFournView::termeNet, CFournView::termeDecade}) {
    view->GetTerme(kind)->setFocus();
    view->GetTerme(kind)->click();
    EXPECT_FALSE(view->GetJourMois()->isEnabled()) << int(kind);
    EXPECT_EQ(view->GetBuffer()[F::TypeRegleDateEch.offset], kind);
    EXPECT_EQ(view->GetBuffer()[F::JourRegleDateEch.offset], 0);
  }
  view->GetJours()->setValue(45);
  ASSERT_TRUE(view->Save());
  ASSERT_TRUE(Stored("REGL", r));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), F::JoursRegleDateEch.offset), 45);
  EXPECT_EQ(r[F::TypeRegleDateEch.offset], CFournView::termeDecade);
  // Shown again with ten days, the day of month is left to edit.
  CFournView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetTerme(CFournView::termeDecade)->isChecked());
  EXPECT_TRUE(again->GetJourMois()->isEnabled());
}

TEST_F(FournView, TheSheetTheCivilitiesTheBalancesAndTheLinks) {
  RecordPutText(Societe(), CSociete::kCivilite, CSociete::kTailleCivilite, "SARL");
  RecordPutText(Societe(), CSociete::kCivilite + CSociete::kTailleCivilite, CSociete::kTailleCivilite, "SA");
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  QStringList titres;
  for (int i = 0; i < view->GetSheet()->count(); ++i) titres << view->GetSheet()->tabText(i);
  QStringList ordre;
  for (const char* titre : {"Adresse", "Contacts", "Banque / Mode de règlement", "Compte", "Achat", "Articles",
                            "Infos.", "Statistiques", "Champs personnalisés", "Divers"})
    ordre << ToQString(Chaine(titre));
  EXPECT_EQ(titres, ordre);
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetPage(CFournView::pageAdresse));
  QStringList civilites;
  for (int i = 0; i < view->GetCivilite()->count(); ++i) civilites << view->GetCivilite()->itemText(i);
  ASSERT_GE(civilites.size(), 3);
  EXPECT_EQ(civilites.mid(0, 3), (QStringList{QString(), QStringLiteral("SARL"), QStringLiteral("SA")}));
  // The civility and the name are bounded as typed by what the record keeps.
  Type(view->GetCivilite()->lineEdit(), "Societe a responsabilite limitee");
  EXPECT_EQ(view->GetCivilite()->currentText().size(), 20);
  Type(view->GetNomEdit(), std::string(80, 'N').c_str());
  EXPECT_EQ(view->GetNomEdit()->text().size(), F::Nom.width - 1);

  // Without an accounting link the balances are empty and open nothing.
  view->ShowPage(CFournView::pageCompte);
  for (int which = 0; which < CFournView::kNbSoldes; ++which) {
    EXPECT_TRUE(view->GetSolde(which)->text().isEmpty()) << which;
    EXPECT_FALSE(view->GetSolde(which)->isEnabled()) << which;
  }

  // The map and the route go to the order address, else the pickup one.
  EXPECT_TRUE(view->LienMenu(CClientFiche::lienCarte).IsEmpty());
  uint8_t* r = view->GetBuffer();
  RecordPutText(r, CFourn::kAdrCommande, CFourn::kTailleAdresseTexte, "3 rue Haute");
  RecordPutText(r, F::CPAdresseEnlevement.offset, F::CPAdresseEnlevement.width, "59100");
  RecordPutText(r, F::VilleAdresseEnlevement.offset, F::VilleAdresseEnlevement.width, "Roubaix");
  EXPECT_EQ(ToQString(view->LienMenu(CClientFiche::lienItineraire)),
            QStringLiteral("https://www.openstreetmap.org/directions?to=59100%20Roubaix"));
  RecordPutText(r, F::CPAdresseCde.offset, F::CPAdresseCde.width, "59000");
  RecordPutText(r, F::VilleAdresseCde.offset, F::VilleAdresseCde.width, "Lille");
  EXPECT_EQ(ToQString(view->LienMenu(CClientFiche::lienCarte)),
            QStringLiteral("https://www.openstreetmap.org/search?query=3%20rue%20Haute%2059000%20Lille"));
  // A text that would add to the address's query makes no link.
  RecordPutText(r, F::VilleAdresseCde.offset, F::VilleAdresseCde.width, "Lille&x=1");
  EXPECT_TRUE(view->LienMenu(CClientFiche::lienCarte).IsEmpty());
}

// The default depot is offered to a company of more than two depots only.
TEST_F(FournView, TheDefaultDepotIsOfferedBeyondTwoDepots) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  CDepot().ChargerCache();
  CFournView* deux = Open(-1);
  ASSERT_NE(deux, nullptr);
  EXPECT_TRUE(deux->GetDepot()->isHidden());
  ASSERT_GE(m_dossier.AddDepot("3", "Quai"), 0);
  CDepot().ChargerCache();
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetDepot()->isHidden());
  Type(view->GetCodeEdit(), "DEP");
  Choose(view->GetDepot(), view->GetDepot()->findData(QStringLiteral("3")));
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("DEP", r));
  EXPECT_EQ(Texte(r.data(), F::CodeDepot), Chaine("3"));
  CDepot depots;
  for (const char* code : {"2", "3"}) {
    char key[CDepot::kCodeSize] = {};
    std::strcpy(key, code);
    if (depots.GetEqual(0, key, sizeof key) >= 0) depots.DeleteOne(depots.GetCurrent());
  }
  depots.ChargerCache();
}

// A new supplier opened from the supplier list.
class FournViewFromList : public FournView {
 protected:
  void SetUp() override {
    FournView::SetUp();
    CBrowseViewTralon::RegisterRecordView(F::kTableId, [] { return new CFournView; });
  }
  void TearDown() override {
    m_listes.CloseAllDocuments(true);
    FournView::TearDown();
  }
  CFournView* NewFromList(const char* text) {
    CFichiersDoc* document = m_listes.OpenDocumentFile(NewTable(F::kTableId)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!list) return nullptr;
    // Sorted by name, the search box takes a name.
    list->SortByField(F::Nom.id);
    auto* box = qobject_cast<QLineEdit*>(list->GetSearchBox());
    if (!box) return nullptr;
    box->setText(QString::fromUtf8(text));
    list->NewFiche();
    return document->FindView<CFournView>();
  }
  CFichiersDocTemplate m_listes{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                [] { return new CBrowseViewTralon; }};
};

TEST_F(FournViewFromList, ANewSupplierTakesTheSearchTextUnlessItsCodeExists) {
  CFournView* view = NewFromList("MARCHAND DE VINS");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCodeEdit()->text(), QStringLiteral("MARCHAND D"));
  EXPECT_EQ(view->GetNomEdit()->text(), QStringLiteral("MARCHAND DE VINS"));
  EXPECT_TRUE(view->IsModified());
  // The account number the company's rule gives without a family.
  CFourn regles;
  regles.InitBuffer();
  auto* attendu = static_cast<uint8_t*>(regles.GetBuffer());
  RecordPutText(attendu, F::Code.offset, F::Code.width, "MARCHAND D");
  RecordPutText(attendu, F::Nom.offset, F::Nom.width, "MARCHAND DE VINS");
  regles.CalcNoCompte(nullptr);
  EXPECT_EQ(Texte(view->GetBuffer(), F::NoCompte), Texte(attendu, F::NoCompte));
  EXPECT_FALSE(Texte(view->GetBuffer(), F::NoCompte).IsEmpty());
  ASSERT_TRUE(view->Save());
  m_listes.CloseAllDocuments(true);

  CFournView* taken = NewFromList("MARCHAND DE VINS");
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->GetCodeEdit()->text().isEmpty());
  EXPECT_TRUE(taken->GetNomEdit()->text().isEmpty());
  EXPECT_FALSE(taken->IsModified());
}

}  // namespace

}  // namespace fourn_view_test

namespace fourn_view_test {
namespace {

namespace L = dict::ArtFourn;
namespace AR = dict::Article;

// The addresses of supplier `code` as stored: town, use and main flag.
std::vector<std::tuple<std::string, int, int>> StoredAdressesUse(const char* code) {
  std::vector<std::tuple<std::string, int, int>> rows;
  CAdresses adresses;
  adresses.SetRangeFourn(code);
  for (long p = adresses.GetFirst(); p >= 0; p = adresses.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(adresses.GetBuffer());
    rows.emplace_back(Texte(a, dict::Adresses::Ville).GetString(), a[CAdresses::kUsage], a[CAdresses::kPrincipale]);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class FournPages : public FournView {
 protected:
  // A stored supplier with its main order address ("Lille") and main
  // pickup address ("Arras"), both main.
  long Fournisseur(const char* code) {
    const long position = Insert(code, "Nordique");
    CAdresses adresses;
    adresses.SetSynchroniserTiers(false);
    for (const auto& [ville, use] : {std::pair{"Lille", CAdresses::usageFacturation}, std::pair{"Arras", CAdresses::usageLivraison}}) {
      adresses.InitBuffer();
      auto* a = static_cast<uint8_t*>(adresses.GetBuffer());
      a[CAdresses::kTypeTiers] = CAdresses::tiersFournisseur;
      RecordPutText(a, CAdresses::kCodeTiers, CAdresses::kCodeTiersSize, code);
      RecordPutText(a, CAdresses::kAdresse, CAdresses::kTexteSize, (std::string("1 rue de ") + ville).c_str());
      RecordPutText(a, CAdresses::kVille, CAdresses::kVilleSize, ville);
      a[CAdresses::kUsage] = use;
      a[CAdresses::kPrincipale] = 1;
      EXPECT_GE(adresses.Insert(), 0);
    }
    return position;
  }
  static long Article(const char* code, double prix, float multiple) {
    GDataTable articles(dict::Article::kTableId);
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, AR::CodeArt.offset, AR::CodeArt.width, code);
    RecordPut(a, AR::PxAchat.offset, prix);
    RecordPut(a, AR::MultipleReappro.offset, multiple);
    const long position = articles.GDataTable::Insert();
    EXPECT_GE(position, 0);
    return position;
  }
  static void Prix(const char* fournisseur, const char* article, double prix) {
    CArtFourn table;
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, article);
    RecordPutText(r, L::CodeFournisseur.offset, L::CodeFournisseur.width, fournisseur);
    RecordPut(r, L::PrixAchat.offset, prix);
    ASSERT_GE(table.GDataTable::Insert(), 0);
  }
  static std::vector<std::string> StoredPrix(const char* fournisseur) {
    std::vector<std::string> codes;
    CArtFourn table;
    table.SetRangeArticles(Chaine(fournisseur), Chaine(fournisseur));
    for (long p = table.GetFirst(CArtFourn::kCleFournisseur); p >= 0; p = table.GetNext())
      codes.emplace_back(Texte(static_cast<const uint8_t*>(table.GetBuffer()), L::CodeArticle).GetString());
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  // The article at `position` chosen in the list of a new line's code.
  static void Choisir(EGrid& grid, long position) {
    ASSERT_TRUE(grid.SetFocus(grid.GetNbRows() - 1, L::CodeArticle.id));
    ASSERT_TRUE(grid.EditCurrent());
    auto* combo = dynamic_cast<GEditCombo*>(grid.GetEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetData()->RePos(position), position);
    grid.GetMsg()->OnSetData(L::CodeArticle.id, combo);
  }
};

class AppOuvreur : public TestAppServices {
 public:
  int OpenWithDesktop(const Chaine& target) override {
    ouverts.emplace_back(target.GetString());
    return 42;
  }
  std::vector<std::string> ouverts;
};
}  // namespace

TEST_F(FournPages, OneMainAddressPerUseAndAnEmptyAddressIsNeverSaved) {
  CFournView* view = Open(Fournisseur("NOR"));
  ASSERT_NE(view, nullptr);
  CFrnAdresse* page = view->GetAdressePage();
  view->ShowPage(CFournView::pageAdresse);
  CCliAdresseControles& zone = page->GetControles();
  // A second main pickup address takes the flag from the first.
  zone.GetBoutonType(true)->click();
  ASSERT_TRUE(page->Commande(CCliAdresse::ID_AJOUTER));
  Type(zone.GetTexte(), "2 quai Sud");
  Type(zone.GetVille(), "Douai");
  zone.GetPrincipale()->click();
  ASSERT_TRUE(page->Commande(CCliAdresse::ID_ENREGISTRER));
  // A country alone makes no address.
  ASSERT_TRUE(page->Commande(CCliAdresse::ID_AJOUTER));
  Choose(zone.GetPaysCombo(), zone.GetPaysCombo()->count() - 1);
  EXPECT_FALSE(page->Commande(CCliAdresse::ID_ENREGISTRER));
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredAdressesUse("NOR"),
            (std::vector<std::tuple<std::string, int, int>>{{"Arras", CAdresses::usageLivraison, 0},
                                                             {"Douai", CAdresses::usageLivraison, 1},
                                                             {"Lille", CAdresses::usageFacturation, 1}}));
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("NOR", r));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseEnlevement), Chaine("Douai"));
  EXPECT_EQ(Texte(r.data(), F::VilleAdresseCde), Chaine("Lille"));
}

TEST_F(FournPages, DeletingAMainOrderAddressAsksAndNoKeepsIt) {
  CFournView* view = Open(Fournisseur("DEL"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageAdresse);
  CFrnAdresse* page = view->GetAdressePage();
  m_dossier.Messages().Clear();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(page->Commande(CCliAdresse::ID_SUPPRIMER));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(std::string(m_dossier.Messages().Messages()[0].instruction.GetString())
                  .starts_with("Attention ! Vous êtes sur le point de supprimer l'adresse principale de commande."));
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
  // A pickup address neither main nor tied to a contact goes unasked.
  AddAdresse(view, "Lens", CAdresses::usageLivraison, false);
  page->GetControles().GetBoutonType(true)->click();
  page->GetListe()->Remplir(-1);
  ASSERT_EQ(page->GetListe()->GetRowCount(), 2);
  long lens = -1;
  for (int i = 0; i < 2; ++i) {
    CCliAdressesTemp& t = view->GetAdresses();
    if (t.RePos(page->GetListe()->GetPosition(i)) >= 0 &&
        Texte(static_cast<const uint8_t*>(t.GetBuffer()), dict::Adresses::Ville) == "Lens")
      lens = page->GetListe()->GetPosition(i);
  }
  ASSERT_GE(lens, 0);
  page->GetListe()->Remplir(lens);
  m_dossier.Messages().Clear();
  EXPECT_TRUE(page->Commande(CCliAdresse::ID_SUPPRIMER));
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
}

// An address a working contact points to asks 6710; "Non" keeps it.
TEST_F(FournPages, DeletingAnAddressOfAContactAsksAboutTheContacts) {
  CFournView* view = Open(Fournisseur("LIE"));
  ASSERT_NE(view, nullptr);
  AddAdresse(view, "Lens", CAdresses::usageLivraison, false);
  CCliAdressesTemp& t = view->GetAdresses();
  long lens = -1;
  t.SetRangeFournUsage("LIE", CAdresses::usageLivraison);
  for (long p = t.GetFirst(); p >= 0; p = t.GetNext())
    if (Texte(static_cast<const uint8_t*>(t.GetBuffer()), dict::Adresses::Ville) == "Lens") lens = p;
  ASSERT_GE(lens, 0);
  ASSERT_GE(t.RePos(lens), 0);
  static_cast<uint8_t*>(t.GetBuffer())[CAdresses::kNumAdresse] = 9;
  ASSERT_GE(t.GDataTable::Update(lens), 0);
  AddContact(view, "Marc");
  CCliContactsTemp& c = view->GetContacts();
  c.SetRangeFourn("LIE");
  ASSERT_GE(c.GetFirst(CContacts::cleTiersNom), 0);
  static_cast<uint8_t*>(c.GetBuffer())[CContacts::kNumAdresseLiv] = 9;
  ASSERT_GE(c.GDataTable::Update(c.GetCurrent()), 0);
  view->ShowPage(CFournView::pageAdresse);
  CFrnAdresse* page = view->GetAdressePage();
  page->GetControles().GetBoutonType(true)->click();
  page->GetListe()->Remplir(lens);
  m_dossier.Messages().Clear();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(page->Commande(CCliAdresse::ID_SUPPRIMER));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(std::string(m_dossier.Messages().Messages()[0].instruction.GetString())
                  .starts_with("Des contacts sont liés à cette adresse."));
  EXPECT_EQ(page->GetListe()->GetRowCount(), 2);
}

TEST_F(FournPages, ANewSuppliersOrderTextFillsTheEmptyPickupAddress) {
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  QApplication::setActiveWindow(view->window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  Type(view->GetCodeEdit(), "NEUF");
  view->ShowPage(CFournView::pageAdresse);
  CCliAdresseControles& zone = view->GetAdressePage()->GetControles();
  Type(zone.GetTexte(), "5 place Verte");
  zone.GetVille()->setFocus();
  Type(zone.GetVille(), "Lille");
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("NEUF", r));
  EXPECT_EQ(Texte(r.data(), CFourn::kAdrCommande, CFourn::kTailleAdresseTexte), Chaine("5 place Verte"));
  EXPECT_EQ(Texte(r.data(), F::AdrEnlevement), Chaine("5 place Verte"));
}

TEST_F(FournPages, AContactOfACivilityAloneIsNotStoredAndTheLinksAreChecked) {
  CFournView* view = Open(Fournisseur("CON"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageContacts);
  CFrnContact* page = view->GetContactPage();
  ASSERT_TRUE(view->OnFrameCommand(CCliContact::ID_AJOUTER));
  page->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CCliContact::IDC_CIVILITE))->setCurrentText(QStringLiteral("M."));
  EXPECT_FALSE(view->OnFrameCommand(CCliContact::ID_ENREGISTRER));
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(StoredContacts("CON").empty());

  // A contact with an e-mail and a web site that is no web address.
  view->ShowPage(CFournView::pageContacts);
  ASSERT_TRUE(view->OnFrameCommand(CCliContact::ID_AJOUTER));
  Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), "Paul");
  Type(page->GetChamp(CCliContact::IDC_MAIL), "a@b.fr");
  Type(page->GetChamp(CCliContact::IDC_WEB), "file:///etc/passwd");
  ASSERT_TRUE(view->OnFrameCommand(CCliContact::ID_ENREGISTRER));
  EXPECT_EQ(WorkingContacts(view), std::vector<std::string>{"Paul"});
  EXPECT_EQ(page->GetChamp(CCliContact::IDC_MOTDEPASSE), nullptr);
  AppOuvreur app;
  EAppServices::Register(&app);
  const bool mail = view->OnFrameCommand(CCliContact::ID_MAIL);
  const bool web = view->OnFrameCommand(CCliContact::ID_WEB);
  EAppServices::Register(&m_dossier.App());
  EXPECT_TRUE(mail);
  EXPECT_TRUE(web);
  EXPECT_EQ(app.ouverts, std::vector<std::string>{"mailto:a@b.fr"});
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredContacts("CON"), std::vector<std::string>{"Paul"});
}

TEST_F(FournPages, TheAgendaTakesTheAppointmentOfAStoredSupplier) {
  struct Agenda : IAgendaTiers {
    void NouveauRendezVous(uint8_t type, const Chaine& code, const uint8_t* contact) override {
      appels.emplace_back(type, code.GetString(), Texte(contact, dict::Contacts::NomContact).GetString());
    }
    std::vector<std::tuple<int, std::string, std::string>> appels;
  } agenda;
  StoreContact("RDV", "Anne");
  CFournView* view = Open(Fournisseur("RDV"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageContacts);
  // Without an agenda the command stays disabled.
  EXPECT_FALSE(view->OnFrameCommand(CCliContact::ID_RENDEZ_VOUS));
  view->SetAgenda(&agenda);
  view->GetContactPage()->UpdateButtons();
  EXPECT_TRUE(view->OnFrameCommand(CCliContact::ID_RENDEZ_VOUS));
  EXPECT_EQ(agenda.appels, (std::vector<std::tuple<int, std::string, std::string>>{{2, "RDV", "Anne"}}));
}

TEST_F(FournPages, AnOrderAddressChosenWhilePickupIsShownBecomesAPickupAddress) {
  CFournView* view = Open(Fournisseur("CHX"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageContacts);
  CFrnContact* page = view->GetContactPage();
  ASSERT_TRUE(view->OnFrameCommand(CCliContact::ID_AJOUTER));
  Type(page->GetChamp(CCliContact::IDC_INTERLOCUTEUR), "Luc");
  page->GetControles().GetBoutonType(true)->click();
  CAdresses stockees;
  const long commande = stockees.GetAdresseCommandeFourn("CHX");
  ASSERT_GE(commande, 0);
  page->PrendreAdresse(commande);
  const CCliAdresseEditeur::Adresse& a = page->GetEditeur().GetAdresses().Get(CCliAdresseEditeur::livraison);
  EXPECT_TRUE(a.nouvelle);
  EXPECT_EQ(Texte(a.row.data(), dict::Adresses::Adresse), Chaine("1 rue de Lille"));
  EXPECT_EQ(a.row[CAdresses::kUsage], CAdresses::usageLivraison);
  // The pickup address of that text exists: it is the one taken.
  const long enlevement = stockees.GetAdresseEnlevementFourn("CHX");
  ASSERT_GE(enlevement, 0);
  page->PrendreAdresse(enlevement);
  EXPECT_FALSE(page->GetEditeur().GetAdresses().Get(CCliAdresseEditeur::livraison).nouvelle);
  EXPECT_TRUE(page->GetEditeur().GetAdresses().Get(CCliAdresseEditeur::livraison).modifiee);
}

TEST_F(FournPages, AnArticleChosenTakesItsPriceAndTheReorderMultipleOfItsDepots) {
  const long vis = Article("VIS", 2.5, 12);
  {
    CArtReappro reappro;
    ASSERT_TRUE(reappro.Enregistrer(Chaine("VIS"), Chaine("3"), 0, 0, 40, true));
  }
  CFournView* view = Open(Fournisseur("ART"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageArticles);
  EGrid& grid = view->GetArticlesPage()->GetGrid();
  Choisir(grid, vis);
  auto* ligne = static_cast<const uint8_t*>(grid.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(ligne, L::PrixAchat.offset), 2.5);
  EXPECT_FLOAT_EQ(RecordGet<float>(ligne, L::MultipleReappro.offset), 12);
  grid.CancelCurrent();

  // Three depots: the current depot's multiple.
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Quai"), 0);
  CDepot().ChargerCache();
  m_dossier.App().SetCurrentDepot(Chaine("3"));
  Choisir(grid, vis);
  EXPECT_FLOAT_EQ(RecordGet<float>(static_cast<const uint8_t*>(grid.GetBuffer()), L::MultipleReappro.offset), 40);
  ASSERT_TRUE(grid.SaveCurrent(true));
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredPrix("ART"), std::vector<std::string>{"VIS"});
  m_dossier.App().SetCurrentDepot(Chaine());
  CDepot depots;
  for (const char* code : {"2", "3"}) {
    char key[CDepot::kCodeSize] = {};
    std::strcpy(key, code);
    if (depots.GetEqual(0, key, sizeof key) >= 0) depots.DeleteOne(depots.GetCurrent());
  }
  depots.ChargerCache();
}

TEST_F(FournPages, AnUnknownArticleIsRefusedAndTheLineStaysInEdition) {
  CFournView* view = Open(Fournisseur("INC"));
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageArticles);
  EGrid& grid = view->GetArticlesPage()->GetGrid();
  ASSERT_TRUE(grid.SetFocus(grid.GetNbRows() - 1, L::CodeArticle.id));
  ASSERT_TRUE(grid.EditCurrent());
  QTest::keyClicks(grid.GetEditor(), "XYZ");
  EMessageRecorder recorder;
  EXPECT_FALSE(grid.SaveCurrent(true));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), QStringLiteral("Code article incorrect !"));
  // The line is still the one in edition, not written.
  EXPECT_EQ(grid.GetFocusRow(), grid.GetNbRows() - 1);
  EXPECT_TRUE(grid.GetMsg()->IsModifyLine());
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(grid.GetBuffer()), L::CodeArticle), Chaine("XYZ"));
  // Nor does the save of the supplier go past it.
  Type(view->GetNomEdit(), "Autre nom");
  recorder.Clear();
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetArticlesPage());
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(StoredPrix("INC").empty());
}

TEST_F(FournPages, AFailedPriceWriteKeepsTheStoredPricesAndAnEmptyGridRemovesThem) {
  const long position = Fournisseur("QUA");
  for (const char* code : {"A1", "A2", "A3", "A4"}) {
    Article(code, 1, 1);
    Prix("QUA", code, 1);
  }
  FournViewEchec::s_echecPrix = 3;
  CFichiersDoc* document = m_template.OpenFiche(CFourn::kTableId, [] { return new FournViewEchec; }, position);
  ASSERT_NE(document, nullptr);
  auto* view = dynamic_cast<CFournView*>(document->GetViews().back());
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageArticles);
  EGrid& grid = view->GetArticlesPage()->GetGrid();
  EXPECT_EQ(grid.GetNbRows(), 5);
  ASSERT_TRUE(grid.SetFocus(0, L::PrixAchat.id));
  ASSERT_TRUE(grid.OnDelete());
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(StoredPrix("QUA"), (std::vector<std::string>{"A1", "A2", "A3", "A4"}));

  // Every line deleted and saved: the supplier has no price left.
  FournViewEchec::s_echecPrix = 1000;
  while (grid.GetNbRows() > 1) {
    ASSERT_TRUE(grid.SetFocus(0, L::PrixAchat.id));
    ASSERT_TRUE(grid.OnDelete());
  }
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(StoredPrix("QUA").empty());
}

TEST_F(FournPages, ANewSupplierLoadsNoPricesAndTheGridKeepsItsWidths) {
  Prix("", "A1", 1);
  CFournView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageArticles);
  EXPECT_EQ(view->GetArticlesPage()->GetGrid().GetNbRows(), 0);
  view->GetArticlesPage()->GetGridWnd()->horizontalHeader()->resizeSection(0, 173);
  TearDown();
  SetUp();
  view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CFournView::pageArticles);
  EXPECT_EQ(view->GetArticlesPage()->GetGridWnd()->horizontalHeader()->sectionSize(0), 173);
}

}  // namespace fourn_view_test
