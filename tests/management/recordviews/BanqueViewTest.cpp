// The bank record view offscreen: the RIB fields follow a French IBAN and
// build it back, but never overwrite a foreign one; the save's checks on
// the code, the IBAN and the BIC.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBanque.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Banque.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CBanqueFiche.h"
#include "management/recordviews/CBanqueView.h"
#include "management/recordviews/CSepaOptions.h"
#include "business/company/CMemos.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/EDataTable.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace banque_view_test {

namespace {

namespace B = dict::Banque;
constexpr const char* kFrancais = "FR7630006000011234567890189";
constexpr const char* kAllemand = "DE89370400440532013000";

Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

class BanqueView : public RecordViewFixture<CBanqueView, CBanque> {
 protected:
  static long Insert(const char* code, const char* iban) {
    CBanque banques;
    banques.InitBuffer();
    auto* r = static_cast<uint8_t*>(banques.GetBuffer());
    RecordPutText(r, B::Code.offset, B::Code.width, code);
    RecordPut(r, CBanque::kIBAN, EIBAN(Chaine(iban)));
    return banques.Insert();
  }
  static long Find(CBanque& banques, const char* code) {
    char key[CBanque::kTailleCode] = {};
    std::strncpy(key, code, sizeof key - 1);
    return banques.GetEqual(0, key, sizeof key);
  }
  static Chaine StoredIban(const char* code) {
    CBanque banques;
    if (Find(banques, code) < 0) return Chaine("(none)");
    return RecordGet<EIBAN>(static_cast<const uint8_t*>(banques.GetBuffer()), CBanque::kIBAN).GetText();
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

// A bank copied from its list keeps its details and takes a code of its
// own: saved under the original's code it would be refused.
TEST_F(BanqueView, ACopyTakesACodeOfItsOwn) {
  const long original = Insert("BQ1", kAllemand);
  ASSERT_GE(original, 0);
  CBanqueView* first = Open(original);
  ASSERT_NE(first, nullptr);
  CFichiersDoc* document = first->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CBanqueView*>(m_template.OpenView(document, [] { return new CBanqueView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), -1);
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(copy->GetCodeEdit()->isReadOnly());
  EXPECT_EQ(copy->GetIbanEdit()->text().remove(u' '), QString::fromLatin1(kAllemand));
  Type(copy->GetCodeEdit(), "BQ2");
  EXPECT_TRUE(copy->Save());
  EXPECT_EQ(StoredIban("BQ2"), StoredIban("BQ1"));
}

TEST_F(BanqueView, AForeignIbanIsKeptOverSavesWhateverTheRibFieldsHold) {
  const long position = Insert("DE", kAllemand);
  ASSERT_GE(position, 0);
  CBanqueView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CBanqueView::pageIban);
  EXPECT_FALSE(view->GetRibGroup()->isVisibleTo(view));
  for (int save = 0; save < 2; ++save) {
    // French fields left over from another bank read before.
    uint8_t* r = view->GetBuffer();
    RecordPutText(r, B::CodeBanque.offset, B::CodeBanque.width, "30006");
    RecordPutText(r, B::CodeGuichet.offset, B::CodeGuichet.width, "00001");
    RecordPutText(r, B::NumCompte.offset, B::NumCompte.width, "12345678901");
    RecordPutText(r, B::CleRIB.offset, B::CleRIB.width, "89");
    view->SetModified(true);
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(StoredIban("DE"), Chaine(kAllemand));
  }
}

TEST_F(BanqueView, TheRibFollowsAFrenchIbanOnlyAndBuildsItBack) {
  CBanqueView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CBanqueView::pageIban);
  EXPECT_TRUE(view->GetRibGroup()->isVisibleTo(view));
  Type(view->GetIbanEdit(), kFrancais);
  EXPECT_TRUE(view->GetRibGroup()->isVisibleTo(view));
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribBanque)->text(), "30006");
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribGuichet)->text(), "00001");
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribCompte)->text(), "12345678901");
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribCle)->text(), "89");
  Type(view->GetIbanEdit(), kAllemand);
  EXPECT_FALSE(view->GetRibGroup()->isVisibleTo(view));
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) EXPECT_TRUE(view->GetRibEdit(i)->text().isEmpty()) << i;

  // Typed RIB fields make the French IBAN; a short one is padded on leaving.
  view->GetIbanEdit()->selectAll();
  QTest::keyClick(view->GetIbanEdit(), Qt::Key_Backspace);
  EXPECT_TRUE(view->GetRibGroup()->isVisibleTo(view));
  Type(view->GetRibEdit(CBanqueFiche::ribBanque), "30006");
  Type(view->GetRibEdit(CBanqueFiche::ribGuichet), "1");
  QTest::keyClick(view->GetRibEdit(CBanqueFiche::ribGuichet), Qt::Key_Return);
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribGuichet)->text(), "00001");
  Type(view->GetRibEdit(CBanqueFiche::ribCompte), "12345678901");
  Type(view->GetRibEdit(CBanqueFiche::ribCle), "89");
  EXPECT_EQ(view->GetIbanEdit()->text(), kFrancais);
  view->SetModified(false);
}

// Wrong check digits typed with a French national part are put right on
// screen and in the stored record.
TEST_F(BanqueView, AFrenchIbanTakesTheCheckDigitsOfItsRib) {
  CBanqueView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "BQ");
  Type(view->GetIbanEdit(), "FR0030006000011234567890189");
  EXPECT_EQ(view->GetRibEdit(CBanqueFiche::ribCle)->text(), "89");
  EXPECT_EQ(view->GetIbanEdit()->text(), kFrancais);
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(StoredIban("BQ"), Chaine(kFrancais));
}

TEST_F(BanqueView, TheSaveRefusesAnEmptyCodeAsksAboutTheIbanAndDropsABadBic) {
  CBanqueView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetIbanEdit(), "DE00370400440532013000");
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(StoredIban(""), Chaine("(none)"));

  // An invalid IBAN: "Yes" (check it) refuses, "No" saves.
  Type(view->GetCodeEdit(), "BQ");
  Type(view->GetBicEdit(), "NOTABIC!");
  recorder.Clear();
  recorder.QueueAnswer(EAppServices::kIdYes);
  view->ShowPage(CBanqueView::pageAdresse);
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetIbanEdit()->parentWidget());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Clef R.I.B. inexacte\nVoulez-vous la vérifier ?")));
  EXPECT_EQ(StoredIban("BQ"), Chaine("(none)"));
  Type(view->GetBicEdit(), "NOTABIC!");
  recorder.Clear();
  recorder.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].content),
            ToQString(Chaine("La valeur du BIC est inexacte. Elle ne sera pas conservée")));
  EXPECT_EQ(StoredIban("BQ"), Chaine("DE00370400440532013000"));
  CBanque banques;
  ASSERT_GE(Find(banques, "BQ"), 0);
  const auto* r = static_cast<const uint8_t*>(banques.GetBuffer());
  EXPECT_TRUE(RecordGet<EBIC>(r, CBanque::kBIC).IsEmpty());
  EXPECT_TRUE(Texte(r, B::TexteBIC).IsEmpty());
  EXPECT_TRUE(view->GetBicEdit()->text().isEmpty());

  // A valid BIC is kept.
  Type(view->GetBicEdit(), "DEUTDEFF");
  recorder.Clear();
  recorder.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(view->Save());
  ASSERT_GE(Find(banques, "BQ"), 0);
  EXPECT_EQ(RecordGet<EBIC>(static_cast<const uint8_t*>(banques.GetBuffer()), CBanque::kBIC).GetText(),
            Chaine("DEUTDEFF"));
}

// The account, then the journal: a refusal keeps the bank unsaved with
// the focus on the refused field; empty ones are checked and accepted.
TEST_F(BanqueView, TheSaveChecksTheAccountThenTheJournal) {
  CBanqueView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->show();
  Type(view->GetCodeEdit(), "CA");
  auto* journal = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_JOURNAL));
  auto* compte = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_NUMERO_COMPTE));
  Type(journal, "B?");
  Type(compte, "51");
  const struct {
    const char *compteRefuse, *journalRefuse;
    QLineEdit* focus;
  } cas[] = {{"51", "", compte}, {"", "B?", journal}};
  for (const auto& c : cas) {
    m_dossier.App().SetCompteRefuse(Chaine(c.compteRefuse));
    m_dossier.App().SetJournalRefuse(Chaine(c.journalRefuse));
    m_dossier.App().JournauxVerifies().clear();
    // Refused from another page: the accounting page comes forward.
    view->ShowPage(CBanqueView::pageIban);
    EXPECT_FALSE(view->Save()) << c.compteRefuse << c.journalRefuse;
    EXPECT_EQ(view->GetSheet()->currentWidget(), c.focus->parentWidget());
    EXPECT_EQ(view->focusWidget(), c.focus);
    // A refused account leaves the journal unchecked.
    EXPECT_EQ(m_dossier.App().JournauxVerifies().size(), c.focus == compte ? 0u : 1u);
    CBanque banques;
    EXPECT_LT(Find(banques, "CA"), 0);
  }
  m_dossier.App().SetCompteRefuse(Chaine());
  m_dossier.App().SetJournalRefuse(Chaine());
  EXPECT_TRUE(view->Save());
  CBanque banques;
  EXPECT_GE(Find(banques, "CA"), 0);
}

TEST_F(BanqueView, AccountingSepaOptionsAndMemoAreSavedWithTheBankAndOnlyAfterOk) {
  CBanqueView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "SG");
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_JOURNAL)), "BQ1");
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_NUMERO_COMPTE)), "512100");
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_ICS)), "FR12ZZZ123456");
  view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_UTF8))->setChecked(true);
  view->GetComptabilisation()->setCurrentIndex(2);
  emit view->GetComptabilisation()->activated(2);
  // Cancel leaves the options as they were; OK gives them to the bank.
  OnNextModal([](QWidget* modal) {
    static_cast<CSepaOptions*>(modal)->GetTexte(0)->setText(QStringLiteral("IGNORED"));
    static_cast<QDialog*>(modal)->reject();
  });
  view->OnOptionsSepa();
  EXPECT_EQ(Texte(view->GetBuffer(), B::SepaIdMessage), Chaine());
  OnNextModal([](QWidget* modal) {
    auto* dialog = static_cast<CSepaOptions*>(modal);
    dialog->GetTexte(0)->setText(QStringLiteral("MSG$D"));
    // The previews follow the typing: the macros expanded, "$P" named.
    dialog->GetTexte(1)->setText(QStringLiteral("$P-$X.xml"));
    EXPECT_EQ(dialog->GetApercu(0)->text(), QStringLiteral("MSG$D"));
    EXPECT_EQ(dialog->GetApercu(1)->text(), QStringLiteral("IdPaiement-001"));
    dialog->GetTexte(1)->clear();
    dialog->GetModeleNom()->setChecked(true);
    EXPECT_FALSE(dialog->GetTexte(2)->isEnabled());
    dialog->GetPriorite()->setCurrentText(QStringLiteral("HIGH"));
    dialog->accept();
  });
  view->OnOptionsSepa();
  view->GetInfos()->setPlainText(QStringLiteral("Agence du centre"));
  ASSERT_TRUE(view->Save());

  CBanque banques;
  ASSERT_GE(Find(banques, "SG"), 0);
  const auto* r = static_cast<const uint8_t*>(banques.GetBuffer());
  EXPECT_EQ(Texte(r, B::CodeJournal), Chaine("BQ1"));
  EXPECT_EQ(Texte(r, B::NumeroCompte), Chaine("512100"));
  EXPECT_EQ(Texte(r, B::ICS), Chaine("FR12ZZZ123456"));
  EXPECT_EQ(r[B::IgnorerUTF8.offset], 1);
  EXPECT_EQ(r[B::FichierFormate.offset], 0);
  EXPECT_EQ(r[B::ModeComptabilisation.offset], 2);
  EXPECT_EQ(Texte(r, B::SepaIdMessage), Chaine("MSG$D"));
  EXPECT_EQ(r[B::SepaModeleNomFichier.offset], 1);
  EXPECT_EQ(Texte(r, B::SepaPriorite), Chaine("HIGH"));
  CMemos memos;
  ASSERT_GE(memos.Find(CMemos::memoBanque, "SG"), 0);
  EXPECT_EQ(ToQString(Chaine(static_cast<const char*>(memos.GetBuffer()) + CMemos::kExtrait, CMemos::kTailleExtrait,
                             true))
                .trimmed(),
            QStringLiteral("Agence du centre"));

  // An emptied memo goes with the next save.
  view->GetInfos()->clear();
  ASSERT_TRUE(view->Save());
  EXPECT_LT(memos.Find(CMemos::memoBanque, "SG"), 0);
}

TEST_F(BanqueView, AMemoThatCannotBeWrittenUndoesTheBanksSave) {
  const long position = Insert("LCL", kFrancais);
  ASSERT_GE(position, 0);
  {
    CMemos memos;
    memos.InitBuffer();
    const Chaine rtf = Chaine("Ancien").PlainTextToRtf();
    memos.SetBlobValue(CMemos::kVarCorps, rtf.GetString(), rtf.GetLength());
    ASSERT_GE(memos.Enregistrer(CMemos::memoBanque, "LCL", false), 0);
  }
  // Another workstation holds the memo: removing it cannot be done.
  OtherStation other(m_dossier.Folder(), [] {
    EDataTable memos(CMemos::kTableId, nullptr);
    const long pos = memos.GetFirst(0);
    return pos >= 0 && memos.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  CBanqueView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetInfos()->toPlainText().trimmed(), QStringLiteral("Ancien"));
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CBanqueView::IDC_JOURNAL)), "BQ2");
  view->GetInfos()->clear();
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("La Mise à jour a échoué")));
  CBanque banques;
  EXPECT_FALSE(banques.IsInTransaction());
  ASSERT_GE(Find(banques, "LCL"), 0);
  EXPECT_EQ(Texte(static_cast<const uint8_t*>(banques.GetBuffer()), B::CodeJournal), Chaine());
  CMemos memos;
  EXPECT_GE(memos.Find(CMemos::memoBanque, "LCL"), 0);
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

}  // namespace

}  // namespace banque_view_test
