// The register's salesperson window offscreen: the rights tree filled from
// the rights descriptions without marking the window changed, the tie of
// rights 212 and 257, what the save writes, the password asked twice and
// kept as its hash only, who may change what, and the descriptions' reader.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/EventLog.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EButton.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ENewPasswordDlg.h"
#include "framework/wistral/ERightsDescriptions.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/CRepresentantView.h"
#include "register/settings/ERightsRepresentantTreeCtrl.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CUserCommercial.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace representant_caisse_test {

namespace {

namespace R = dict::Representant;
using caisse::CRepresentantView;

class RepresentantCaisse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    ASSERT_TRUE(m_settings.Open(Chaine(m_dossier.Folder().c_str()), 7));
    Connexions(true);
    m_area.resize(800, 700);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_connexion.reset();
    EWistral::ResetCurrentUser();
  }
  // Logins in use or not, as the register's settings say.
  void Connexions(bool enUsage) {
    m_connexion.reset();
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, enUsage ? "1" : "0"));
    ASSERT_TRUE(w.Commit());
    m_connexion = std::make_unique<CContexteConnexion>(&m_settings);
  }
  CRepresentantView* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(
        CRepresentant::kTableId, [] { return new CRepresentantView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    auto* view = dynamic_cast<CRepresentantView*>(document->GetViews().back());
    // The filling's end, as the window's timer makes it.
    QTest::qWait(20);
    return view;
  }
  static long Ajouter(const char* code, const char* nom, std::initializer_list<int> droits) {
    CRepresentant table;
    table.InitBuffer();
    RecordPutText(table.Record(), CRepresentant::kCode, CRepresentant::kCodeSize, code);
    RecordPutText(table.Record(), CRepresentant::kNom, CRepresentant::kNomSize, nom);
    const long position = table.Insert();
    if (position < 0 || droits.size() == 0) return position;
    ERightsUser set;
    for (int d : droits) set.AddRight(d);
    return table.EcrireDroitsMiseANiveau(set) ? position : -1;
  }
  static bool Stocke(const char* code, std::vector<uint8_t>& record, ERightsUser* droits = nullptr) {
    CRepresentant table;
    char cle[CRepresentant::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (table.GetEqual(0, cle, sizeof cle) < 0) return false;
    record.assign(table.Record(), table.Record() + R::kSize);
    if (droits) table.LireDroits(*droits);
    return true;
  }
  // The texts and details of the event log's rights entries.
  static std::vector<std::string> Journal() {
    GDataTable log(dict::EventLog::kTableId);
    std::vector<std::string> lus;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) {
      if (std::string(static_cast<const char*>(log.GetBuffer()) + dict::EventLog::TypeEvenement.offset)
              .rfind(CRepresentantView::kEvenementDroits, 0) != 0)
        continue;
      std::string texte, details;
      log.GetBlobValue(dict::EventLog::Texte.id, texte);
      log.GetBlobValue(dict::EventLog::Details.id, details);
      lus.push_back(texte + "|" + details);
    }
    return lus;
  }
  static bool LignesDroits(const char* code) {
    CRepresentantDroits table;
    table.SetRangeRepresentant(code);
    return table.GetFirst() >= 0;
  }
  // A check changed as a click on it changes it.
  static void Cocher(CRepresentantView* view, int droit, bool coche) {
    QTreeWidgetItem* item = view->GetDroits()->FindRight(droit);
    ASSERT_NE(item, nullptr) << droit;
    item->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
  }
  static void Taper(QWidget* edit, const char* texte) {
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(texte));
  }
  // The password button clicked; `steps` run on the dialog in turn, the
  // last one closing it. False when no dialog showed.
  static bool MotDePasse(CRepresentantView* view, const std::vector<std::function<void(ENewPasswordDlg*)>>& steps) {
    size_t etape = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = dynamic_cast<ENewPasswordDlg*>(QApplication::activeModalWidget());
      if (!dialog || etape >= steps.size()) return;
      steps[etape++](dialog);
    });
    timer.start(10);
    QTest::mouseClick(view->GetBoutonMotDePasse(), Qt::LeftButton);
    return etape == steps.size() && etape > 0;
  }
  static std::function<void(ENewPasswordDlg*)> Saisir(const char* nouveau, const char* confirmation) {
    return [nouveau, confirmation](ENewPasswordDlg* dialog) {
      Taper(dialog->GetPasswordEdit(), nouveau);
      Taper(dialog->GetConfirmationEdit(), confirmation);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ctl1")), Qt::LeftButton);
    };
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_root;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_root.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  CRegisterSettings m_settings;
  std::unique_ptr<CContexteConnexion> m_connexion;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area,
                                  [](uint32_t id) -> std::unique_ptr<GDataTable> {
                                    if (id == static_cast<uint32_t>(CRepresentant::kTableId))
                                      return std::make_unique<CRepresentant>();
                                    return std::make_unique<GDataTable>(static_cast<int>(id));
                                  },
                                  CViewFactory()};
};

// The program's checks of the stored rights leave the window unchanged,
// before and after the timer; the register's rights are in the tree.
TEST_F(RepresentantCaisse, OpeningAPersonLeavesTheWindowUnchangedWithHisRightsChecked) {
  const long position = Ajouter("V1", "Durand", {204, 212, 257});
  ASSERT_GE(position, 0);
  EMessageRecorder recorder;
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(view->IsRemplissage());
  EXPECT_TRUE(recorder.Messages().empty());
  ERightsUser attendu;
  for (int d : {204, 212, 257}) attendu.AddRight(d);
  EXPECT_EQ(view->GetDroits()->GetCheckedUserRights(), attendu);
  for (int d : {55, 204, 212, 257, 299, 5590}) EXPECT_NE(view->GetDroits()->FindRight(d), nullptr) << d;
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  EXPECT_TRUE(view->GetBoutonMotDePasse()->isVisibleTo(view));
  EXPECT_TRUE(view->GetDroits()->isEnabled());
}

// Unchecking 212 takes 257 with it; checking 257 brings 212; 212 alone
// and 257 alone when the other is already as needed. Each marks the
// window changed.
TEST_F(RepresentantCaisse, Rights212And257GoTogetherBothWays) {
  CRepresentantView* view = Open(Ajouter("V1", "Durand", {212, 257}));
  ASSERT_NE(view, nullptr);
  ERightsRepresentantTreeCtrl* arbre = view->GetDroits();
  Cocher(view, 212, false);
  EXPECT_TRUE(view->IsModified());
  EXPECT_FALSE(arbre->IsRightChecked(212));
  EXPECT_FALSE(arbre->IsRightChecked(257));
  Cocher(view, 257, true);
  EXPECT_TRUE(arbre->IsRightChecked(212));
  EXPECT_TRUE(arbre->IsRightChecked(257));
  Cocher(view, 257, false);
  EXPECT_TRUE(arbre->IsRightChecked(212));
  EXPECT_FALSE(arbre->IsRightChecked(257));
  Cocher(view, 212, false);
  Cocher(view, 212, true);
  EXPECT_FALSE(arbre->IsRightChecked(257));
}

// The save writes exactly the rights checked, in the record's transaction;
// a person saved without any right has no rights row; the login's list
// knows the new rights at once.
TEST_F(RepresentantCaisse, TheSaveWritesTheCheckedRightsAndNothingElse) {
  CRepresentantView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Taper(view->GetCodeEdit(), "V2");
  Taper(view->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM)), "Martin");
  ASSERT_TRUE(view->Save());
  QTest::qWait(20);
  EXPECT_FALSE(LignesDroits("V2"));
  Cocher(view, 204, true);
  Cocher(view, 257, true);
  ASSERT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ERightsUser droits;
  ASSERT_TRUE(Stocke("V2", r, &droits));
  ERightsUser attendu;
  for (int d : {204, 212, 257}) attendu.AddRight(d);
  EXPECT_EQ(droits, attendu);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + CRepresentant::kNom), "Martin");
  // Who changed whose rights, and how: one entry, for the change of rights.
  const std::vector<std::string> journal = Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_NE(journal[0].find("V2"), std::string::npos) << journal[0];
  EXPECT_NE(journal[0].find("ADMIN"), std::string::npos) << journal[0];
  EXPECT_NE(journal[0].find("204, 212, 257"), std::string::npos) << journal[0];
  EXPECT_FALSE(view->IsModified());
  IUser* user = m_connexion->Liste().GetUser(Chaine("V2"));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->HasRight(257) || user->IsAdministrator());
  user->Release();
  // Unchanged rights are not written again: their row stays the one there.
  Taper(view->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_PRENOM)), "Luc");
  ASSERT_TRUE(view->Save());
  ASSERT_TRUE(Stocke("V2", r, &droits));
  EXPECT_EQ(droits, attendu);
  EXPECT_EQ(Journal().size(), 1u);
}

// Typed twice, the password goes into the record as its hash only: the
// clear field holds no byte of it, the stored hash is accepted by the
// login's list, which is built again at the save. Two different texts
// keep the dialog open; a cancelled dialog changes nothing.
TEST_F(RepresentantCaisse, ThePasswordIsAskedTwiceAndKeptAsItsHashOnly) {
  const long position = Ajouter("V3", "Petit", {204});
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  std::vector<uint8_t> avant;
  ASSERT_TRUE(Stocke("V3", avant));
  ASSERT_TRUE(MotDePasse(view, {[](ENewPasswordDlg* d) { d->reject(); }}));
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(std::memcmp(view->GetBuffer(), avant.data(), R::kSize), 0);

  bool refuse = false;
  ASSERT_TRUE(MotDePasse(view, {Saisir("Secret42", "Secret43"), [&refuse](ENewPasswordDlg* d) {
                                  refuse = d->isVisible() && !d->GetError()->text().isEmpty();
                                  Saisir("Secret42", "Secret42")(d);
                                }}));
  EXPECT_TRUE(refuse);
  EXPECT_TRUE(view->IsModified());
  const uint8_t* b = view->GetBuffer();
  for (int i = 0; i < CRepresentant::kMotDePasseSize; ++i) EXPECT_EQ(b[CRepresentant::kMotDePasseCaisse + i], 0) << i;
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stocke("V3", r));
  const std::string tout(reinterpret_cast<const char*>(r.data()), r.size());
  EXPECT_EQ(tout.find("Secret42"), std::string::npos);
  EXPECT_EQ(tout.find("SECRET42"), std::string::npos);
  EXPECT_TRUE(CRepresentant::VerifierMotDePasseCaisse(r.data(), "Secret42"));
  IUser* user = m_connexion->Liste().GetUser(Chaine("V3"));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->CheckPassword("Secret42"));
  EXPECT_FALSE(user->CheckPassword("Secret43"));
  user->Release();
  // The same password again changes nothing; a longer one than allowed is
  // refused in the dialog.
  ASSERT_TRUE(MotDePasse(view, {Saisir("Secret42", "Secret42")}));
  EXPECT_FALSE(view->IsModified());
  bool long_refuse = false;
  ASSERT_TRUE(
      MotDePasse(view, {Saisir("A23456789012345678901", "A23456789012345678901"), [&long_refuse](ENewPasswordDlg* d) {
                          long_refuse = d->isVisible() && !d->GetError()->text().isEmpty();
                          d->reject();
                        }}));
  EXPECT_TRUE(long_refuse);
  EXPECT_FALSE(view->IsModified());
}

// Without right 55 nothing can be changed: a tick is undone with 5805 and
// nothing stored; opening says nothing. An empty code is refused with 5652,
// the focus on the code, nothing stored.
TEST_F(RepresentantCaisse, WithoutRight55NothingChangesAndAnEmptyCodeIsRefused) {
  const long position = Ajouter("V4", "Roux", {204});
  EWistral::SetCurrentUser("V9", {204}, false);
  EMessageRecorder recorder;
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(recorder.Messages().empty());
  Cocher(view, 204, false);
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->GetDroits()->IsRightChecked(204));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            u"Vous n'avez pas le droit d'utiliser cette fonctionnalité !"_qs);
  ERightsUser droits;
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stocke("V4", r, &droits));
  EXPECT_TRUE(droits.HasRight(204));

  EWistral::SetCurrentUser("ADMIN", {}, true);
  CRepresentantView* nouveau = Open(-1);
  ASSERT_NE(nouveau, nullptr);
  Taper(nouveau->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM)), "Sans Code");
  Cocher(nouveau, 204, true);
  recorder.Clear();
  CRepresentant table;
  const long avant = table.GetNbDatas(true);
  EXPECT_FALSE(nouveau->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), u"Vous devez saisir un code..."_qs);
  EXPECT_EQ(nouveau->focusWidget(), nouveau->GetCodeEdit());
  EXPECT_TRUE(nouveau->IsModified());
  EXPECT_EQ(table.GetNbDatas(true), avant);
  EXPECT_FALSE(LignesDroits(""));
}

// A user holding right 55 who is no administrator: the administrator box
// is not his to tick, a right he lacks cannot be given (nothing stored),
// one he holds can; his own rights and box are out of his hand.
TEST_F(RepresentantCaisse, ANonAdministratorGivesOnlyTheRightsHeHoldsAndNeverHisOwn) {
  const long autre = Ajouter("V5", "Blanc", {});
  const long soi = Ajouter("CHEF", "Chef", {55, 204});
  EWistral::SetCurrentUser("CHEF", {55, 204}, false);
  EMessageRecorder recorder;
  CRepresentantView* view = Open(autre);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetAdministrateur()->isEnabled());
  EXPECT_TRUE(view->GetDroits()->isEnabled());
  EXPECT_FALSE(view->GetDroits()->FindRight(257)->flags() & Qt::ItemIsUserCheckable);
  Cocher(view, 299, true);
  recorder.Clear();
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(ToQString(recorder.Messages()[0].content).contains(u"299"_qs));
  EXPECT_FALSE(LignesDroits("V5"));
  // Even written past the window, the table refuses it.
  {
    CRepresentant table;
    std::vector<uint8_t> r;
    ASSERT_TRUE(Stocke("V5", r));
    std::memcpy(table.Record(), r.data(), r.size());
    ERightsUser donne;
    donne.AddRight(299);
    EXPECT_FALSE(table.EcrireDroits(donne));
  }
  QTest::qWait(20);
  Cocher(view, 299, false);
  Cocher(view, 204, true);
  recorder.Clear();
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  ERightsUser droits;
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stocke("V5", r, &droits));
  EXPECT_TRUE(droits.HasRight(204));
  EXPECT_FALSE(droits.HasRight(299));

  CRepresentantView* propre = Open(soi);
  ASSERT_NE(propre, nullptr);
  EXPECT_FALSE(propre->GetDroits()->isEnabled());
  EXPECT_FALSE(propre->GetAdministrateur()->isEnabled());
}

// With logins not in use the password is not asked and the tree is out of
// reach.
TEST_F(RepresentantCaisse, WithoutLoginsThePasswordButtonIsAbsentAndTheTreeDisabled) {
  Connexions(false);
  CRepresentantView* view = Open(Ajouter("V6", "Noir", {204}));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetBoutonMotDePasse()->isVisibleTo(view));
  EXPECT_FALSE(view->GetDroits()->isEnabled());
  EXPECT_FALSE(view->IsModified());
}

// The reader of the rights descriptions: the shipped file, and a table of
// damaged ones, each refused whole with its line; the macro filter.
TEST(RightsDescriptions, TheShippedFileReadsAndDamagedOnesAreRefused) {
  const ERightsDescriptions& livre = CRepresentantView::Descriptions();
  EXPECT_GT(livre.OfKind(CRepresentantView::kGenreDroits, {}).size(), 30u);

  struct Cas {
    const char* texte;
    bool bon;
  };
  const Cas cas[] = {
      {"# titre\n\n2\t204\tVentes\tVendre\n2\t55\tAdmin\tG\xc3\xa9rer\r\n", true},
      {"2\t204\tVentes\n", false},                // a field missing
      {"2\t204\tVentes\tVendre\tA\tB\n", false},  // one too many
      {"x\t204\tVentes\tVendre\n", false},        // no kind
      {"2\t0\tVentes\tVendre\n", false},          // no right 0
      {"2\t100000\tVentes\tVendre\n", false},     // beyond the bound
      {"2\t204 \tVentes\tVendre\n", false},       // not a number
      {"2\t204\t\tVendre\n", false},              // an empty group
      {"2\t204\tVentes\tVen\x01"
       "dre\n",
       false},                                                // a control character
      {"2\t204\tVentes\tVendre\n2\t204\tAutre\tX\n", false},  // twice
      {"2\t204\tVentes\t\xff\xfe\n", false},                  // no UTF-8
      {"2\t204\tVentes\tVendre\t,\n", false},                 // an empty macro
  };
  for (const Cas& c : cas) {
    ERightsDescriptions d;
    Chaine erreur;
    EXPECT_EQ(d.Read(c.texte, &erreur), c.bon) << c.texte;
    if (!c.bon) {
      EXPECT_TRUE(d.All().empty()) << c.texte;
      EXPECT_FALSE(erreur.IsEmpty()) << c.texte;
    }
  }
  ERightsDescriptions grand;
  EXPECT_FALSE(grand.Read(std::string(ERightsDescriptions::kMaxSize + 1, '#')));

  ERightsDescriptions d;
  ASSERT_TRUE(d.Read("2\t1\tG\tToujours\n2\t2\tG\tAvec A\tA,B\n1\t3\tG\tAutre genre\n"));
  EXPECT_EQ(d.OfKind(2, {}).size(), 1u);
  EXPECT_EQ(d.OfKind(2, {Chaine("B")}).size(), 2u);
  EXPECT_EQ(d.OfKind(1, {}).size(), 1u);
}

}  // namespace

}  // namespace representant_caisse_test
