// The sales-representative record view offscreen: the save's checks on the
// code and the passwords, what the two pages write into the stored record,
// the notes, the state that greys the days, and the right to change.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Contacts.h"
#include "dict/Representant.h"
#include "dict/Villes.h"
#include "business/company/CSociete.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRepresentantView.h"
#include "management/recordviews/PhoneAction.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"
#include "ui/controls/EEditComboScoped.h"

namespace representant_view_test {

namespace {

namespace R = dict::Representant;

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

class RepresentantView : public RecordViewFixture<CRepresentantView, CRepresentant> {
 protected:
  static bool Stored(const char* code, std::vector<uint8_t>& stored) {
    CRepresentant representants;
    char key[R::Code.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (representants.GetEqual(0, key, sizeof key) < 0) return false;
    const auto* r = static_cast<const uint8_t*>(representants.GetBuffer());
    stored.assign(r, r + R::kSize);
    return true;
  }
  static QWidget* Control(CRepresentantView* view, int id) {
    return view->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
  }
  static void Type(QWidget* edit, const char* text) {
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
};

// Each refusal names its fault, shows where to mend it and stores nothing;
// a web password reaches the dossier as its hash only.
TEST_F(RepresentantView, TheSaveRefusesAnEmptyCodeAShortPasswordAndAHandHeldWithoutOne) {
  CRepresentantView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCodeLabel()->isEnabled());
  Type(Control(view, CRepresentantView::IDC_NOM), "Le Goff");
  view->ShowPage(CRepresentantView::pageInfos);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());

  Type(view->GetCodeEdit(), "LG");
  Type(view->GetMotDePasse(), "abc");
  recorder.Clear();
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            u"Le mot de passe de chacun des contacts doit être composé de 4 caractères au minimum !"_qs);
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetMotDePasse()->parentWidget());
  std::vector<uint8_t> r;
  EXPECT_FALSE(Stored("LG", r));

  Type(view->GetMotDePasse(), "abcd");
  view->GetBuffer()[CRepresentant::kDisponiblePDA] = 1;
  recorder.Clear();
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(ToQString(recorder.Messages()[0].content).startsWith(u"En cochant la disponibilité sur PDA"_qs));
  EXPECT_FALSE(Stored("LG", r));

  view->GetBuffer()[CRepresentant::kDisponiblePDA] = 0;
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  ASSERT_TRUE(Stored("LG", r));
  EXPECT_TRUE(Texte(r.data(), CRepresentant::kMotDePasseWeb, CRepresentant::kMotDePasseWebSize).IsEmpty());
  EXPECT_FALSE(Texte(r.data(), CRepresentant::kHashMotDePasseWeb, CRepresentant::kHashMotDePasseWebSize).IsEmpty());
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  EXPECT_FALSE(view->GetCodeLabel()->isEnabled());
  // Saved again with its password kept, nothing is asked.
  Type(Control(view, CRepresentantView::IDC_REGION), "Ouest");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(RepresentantView, BothPagesAndTheNotesReachTheStoredRepresentative) {
  // The post code is chosen among the known ones.
  GDataTable villes(dict::Villes::kTableId);
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "56100");
  RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "LORIENT");
  RecordPut<int16_t>(v, dict::Villes::Pays.offset,
                     RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete));
  const long lorient = villes.Insert();
  ASSERT_GE(lorient, 0);
  CRepresentantView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "MARC");
  Type(Control(view, CRepresentantView::IDC_NOM), "Marchand");
  Type(Control(view, CRepresentantView::IDC_PRENOM), "Anne");
  Type(Control(view, CRepresentantView::IDC_QUALITE), "Attachee");
  Type(Control(view, CRepresentantView::IDC_ADRESSE), "1 place Neuve");
  // As chosen in the list of post codes.
  view->GetCP()->setFocus();
  view->GetCP()->SetData(lorient);
  QCoreApplication::sendPostedEvents();
  Type(Control(view, CRepresentantView::IDC_VILLE), "Lorient");
  Type(Control(view, CRepresentantView::IDC_TELEPHONE), "0297000000");
  Type(Control(view, CRepresentantView::IDC_MAIL), "anne@example.fr");
  view->ShowPage(CRepresentantView::pageInfos);
  // A new representative works every day: Saturday and Sunday taken off.
  for (int jour = 0; jour < 7; ++jour) EXPECT_TRUE(view->GetJour(jour)->isChecked()) << jour;
  view->GetJour(5)->click();
  view->GetJour(6)->click();
  // Inactive: the days are greyed at once, active again they come back.
  view->GetEtat()->setCurrentIndex(1);
  emit view->GetEtat()->activated(1);
  for (int jour = 0; jour < 7; ++jour) EXPECT_FALSE(view->GetJour(jour)->isEnabled()) << jour;
  view->GetEtat()->setCurrentIndex(0);
  emit view->GetEtat()->activated(0);
  EXPECT_TRUE(view->GetJour(3)->isEnabled());
  view->GetEtat()->setCurrentIndex(1);
  emit view->GetEtat()->activated(1);
  view->GetInfos()->setPlainText(QStringLiteral("Tournée le jeudi"));
  ASSERT_TRUE(view->Save());

  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("MARC", r));
  EXPECT_EQ(Texte(r.data(), R::Prenom.offset, R::Prenom.width), Chaine("Anne"));
  EXPECT_EQ(ToQString(Texte(r.data(), R::Qualite.offset, R::Qualite.width)), u"Attachee"_qs);
  EXPECT_EQ(Texte(r.data(), R::Adresse.offset, R::Adresse.width), Chaine("1 place Neuve"));
  EXPECT_EQ(Texte(r.data(), R::CP.offset, R::CP.width), Chaine("56100"));
  EXPECT_EQ(Texte(r.data(), R::Ville.offset, R::Ville.width), Chaine("Lorient"));
  EXPECT_EQ(Texte(r.data(), R::NumeroTel.offset, 21), Chaine("0297000000"));
  EXPECT_EQ(Texte(r.data(), R::Mail.offset, dict::Contacts::AdresseMail.width), Chaine("anne@example.fr"));
  EXPECT_EQ(RecordGet<int16_t>(r.data(), CRepresentant::kEtat), 1);
  const uint8_t jours[7] = {1, 1, 1, 1, 1, 0, 0};
  EXPECT_EQ(std::memcmp(r.data() + CRepresentant::kJoursActivite, jours, 7), 0);
  EDate today;
  today.Today();
  EXPECT_TRUE(RecordGet<EDate>(r.data(), R::TamponDate.offset) == today);
  CMemos memos;
  ASSERT_GE(memos.Find(CMemos::memoRepresentant, "MARC"), 0);

  CRepresentantView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetEtat()->currentData().toInt(), 1);
  EXPECT_FALSE(again->GetJour(5)->isChecked());
  EXPECT_TRUE(again->GetJour(4)->isChecked());
  EXPECT_FALSE(again->GetJour(4)->isEnabled());
  EXPECT_EQ(again->GetInfos()->toPlainText().trimmed(), QStringLiteral("Tournée le jeudi"));
  again->GetInfos()->clear();
  ASSERT_TRUE(again->Save());
  EXPECT_LT(memos.Find(CMemos::memoRepresentant, "MARC"), 0);
}

TEST_F(RepresentantView, WithoutTheRightNothingIsSavedAndACopyTakesACodeOfItsOwn) {
  CRepresentant representants;
  representants.InitBuffer();
  auto* p = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(p, R::Code.offset, R::Code.width, "ORIG");
  RecordPutText(p, R::Nom.offset, R::Nom.width, "Original");
  const long position = representants.Insert();
  ASSERT_GE(position, 0);
  EWistral::SetCurrentUser("USER", {}, false);
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(Control(view, CRepresentantView::IDC_NOM), "Autre");
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("ORIG", r));
  EXPECT_EQ(Texte(r.data(), R::Nom.offset, R::Nom.width), Chaine("Original"));

  EWistral::SetCurrentUser("ADMIN", {}, true);
  CFichiersDoc* document = view->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CRepresentantView*>(m_template.OpenView(document, [] { return new CRepresentantView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(copy->GetCodeEdit()->isReadOnly());
  QAction del(nullptr);
  copy->OnUpdateDelete(&del);
  EXPECT_FALSE(del.isEnabled());
  Type(copy->GetCodeEdit(), "COPIE");
  EXPECT_TRUE(copy->Save());
  EXPECT_TRUE(Stored("COPIE", r));
}

// The numbers' labels dial them with the representative's name and the
// country chosen, an empty number dials nothing; the address chosen in the
// book becomes the e-mail, a choice without address changes nothing.
TEST_F(RepresentantView, TheNumbersAreDialledAndTheBookGivesTheMail) {
  namespace C = dict::Contacts;
  CRepresentant representants;
  representants.InitBuffer();
  auto* p = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(p, R::Code.offset, R::Code.width, "TEL");
  RecordPutText(p, R::Nom.offset, R::Nom.width, "Marchand");
  RecordPutText(p, R::Prenom.offset, R::Prenom.width, "Anne");
  RecordPutText(p, R::NumeroTel.offset, C::Telephone1.width, "0297000000");
  const int mobile = R::NumeroTel.offset - C::Telephone1.offset + C::Telephone3.offset;
  RecordPutText(p, mobile, C::Telephone3.width, "0611223344");
  RecordPutText(p, R::Mail.offset, C::AdresseMail.width, "anne@example.fr");
  const int16_t pays = RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete);
  RecordPut<int16_t>(p, R::Pays.offset, pays);
  const long position = representants.Insert();
  ASSERT_GE(position, 0);
  std::vector<SPhoneCall> calls;
  std::vector<QWidget*> at;
  SetPhoneAction([&](QWidget* button, const SPhoneCall& call) {
    calls.push_back(call);
    at.push_back(button);
  });
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CRepresentantView::pageAdresse);
  struct Bouton {
    int id;
    const char* tip;
    const char* number;
  };
  const Bouton boutons[] = {{CRepresentantView::IDC_BOUTON_TELEPHONE, "Composer le numéro...", "0297000000"},
                            {CRepresentantView::IDC_BOUTON_FAX, "Composer le numéro...", nullptr},
                            {CRepresentantView::IDC_BOUTON_PORTABLE, "Composer le numéro...", "0611223344"},
                            {CRepresentantView::IDC_BOUTON_MAIL, "Lancer Outook Express...", nullptr},
                            {CRepresentantView::IDC_BOUTON_WEB, "Lancer Internet Explorer...", nullptr}};
  for (const Bouton& b : boutons) {
    auto* button = qobject_cast<QPushButton*>(Control(view, b.id));
    ASSERT_NE(button, nullptr) << b.id;
    EXPECT_EQ(button->toolTip(), ToQString(Chaine(b.tip))) << b.id;
    if (b.id == CRepresentantView::IDC_BOUTON_MAIL || b.id == CRepresentantView::IDC_BOUTON_WEB) continue;
    calls.clear();
    at.clear();
    button->click();
    if (!b.number) {
      EXPECT_TRUE(calls.empty()) << b.id;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << b.id;
    EXPECT_EQ(calls[0].number, Chaine(b.number));
    EXPECT_EQ(calls[0].partyName, Chaine("Marchand Anne"));
    EXPECT_EQ(calls[0].countryId, pays);
    EXPECT_EQ(at[0], button);
  }
  SetPhoneAction(nullptr);
  EXPECT_FALSE(view->IsModified());

  // The book opens on the e-mail shown, then on what is typed.
  CButtonAdrBook* carnet = view->GetCarnet();
  ASSERT_NE(carnet, nullptr);
  ASSERT_EQ(carnet->GetRecipients().size(), 1u);
  EXPECT_EQ(carnet->GetRecipients()[0].address, Chaine("anne@example.fr"));
  // A choice without address leaves the e-mail and the record as they are.
  carnet->SetRecipients({{Chaine("Sans adresse"), Chaine()}});
  emit carnet->Chosen();
  auto* mail = qobject_cast<QLineEdit*>(Control(view, CRepresentantView::IDC_MAIL));
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->text(), QStringLiteral("anne@example.fr"));
  EXPECT_FALSE(view->IsModified());
  carnet->SetRecipients({{Chaine("Paul"), Chaine("paul@example.org")}});
  emit carnet->Chosen();
  EXPECT_EQ(mail->text(), QStringLiteral("paul@example.org"));
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(carnet->GetRecipients()[0].address, Chaine("paul@example.org"));
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("TEL", r));
  EXPECT_EQ(Texte(r.data(), R::Mail.offset, C::AdresseMail.width), Chaine("paul@example.org"));

  // Without the right to change, a choice changes nothing.
  EWistral::SetCurrentUser("USER", {}, false);
  CRepresentantView* other = Open(position);
  ASSERT_NE(other, nullptr);
  {
    EMessageRecorder recorder;
    other->GetCarnet()->SetRecipients({{Chaine("Zoe"), Chaine("zoe@example.org")}});
    emit other->GetCarnet()->Chosen();
  }
  EXPECT_FALSE(other->IsModified());
  EXPECT_EQ(qobject_cast<QLineEdit*>(Control(other, CRepresentantView::IDC_MAIL))->text(),
            QStringLiteral("paul@example.org"));
  EWistral::SetCurrentUser("ADMIN", {}, true);
}

}  // namespace

}  // namespace representant_view_test
