// The supplier record view offscreen: what its pages write into the
// stored supplier, the save's checks on the code, the IBAN and the BIC, the
// family's rules, generated codes, the memo and the right to change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstring>
#include <tuple>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CFournView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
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
  Type(view->findChild<QPlainTextEdit*>(QStringLiteral("ctl%1").arg(CFournView::IDC_ADRESSE_CDE)), "3 rue Haute");
  Type(Edit(view, CFournView::IDC_CP_CDE), "59000");
  Type(Edit(view, CFournView::IDC_VILLE_CDE), "Lille");
  QComboBox* pays = view->GetPays(true);
  ASSERT_GT(pays->count(), 1);
  const int autre = pays->currentIndex() == 0 ? 1 : 0;
  Choose(pays, autre);
  Type(Edit(view, CFournView::IDC_VILLE_ENL), "Roubaix");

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
  EXPECT_EQ(again->GetPays(true)->currentIndex(), autre);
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
  Type(Edit(view, CFournView::IDC_CP_CDE), "59000");
  Edit(view, CFournView::IDC_VILLE_CDE)->setFocus();
  EXPECT_EQ(Edit(view, CFournView::IDC_VILLE_CDE)->text(), QStringLiteral("LILLE"));
  // The pick-up address in Belgium.
  QComboBox* pays = view->GetPays(true);
  Choose(pays, pays->findData(2));
  Type(Edit(view, CFournView::IDC_CP_ENL), "1000");
  Edit(view, CFournView::IDC_VILLE_ENL)->setFocus();
  EXPECT_EQ(Edit(view, CFournView::IDC_VILLE_ENL)->text(), QStringLiteral("BRUXELLES"));
  EXPECT_EQ(pays->currentData().toInt(), 2);
  EXPECT_EQ(view->GetPays(false)->currentData().toInt(), 1);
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

}  // namespace

}  // namespace fourn_view_test
