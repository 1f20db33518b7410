// The sales-representative record view offscreen, its departments and the
// customers they reach: the new record from the list's search text, the
// "Région" page's working copy and its refusals, question 4708 and the
// customer update that follows it, the post code and the links of the
// address page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDeptCom.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Depart.h"
#include "dict/DeptCom.h"
#include "dict/FamCli.h"
#include "dict/Representant.h"
#include "dict/Villes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CModifFicheClient.h"
#include "management/recordviews/CRepresentantView.h"
#include "management/recordviews/EGridDeptComMsg.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/layout/GGridWnd.h"
#include <QApplication>
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace representant_departements_test {

namespace {

namespace R = dict::Representant;
namespace DC = dict::DeptCom;
namespace CL = dict::Client;

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

class RepresentantDepartements : public RecordViewFixture<CRepresentantView, CRepresentant> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    m_pays = RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete);
    for (const auto& [code, nom] : {std::pair{"04", "Alpes-de-Haute-Provence"}, std::pair{"33", "Gironde"},
                                    std::pair{"69", "Rhône"}}) {
      GDataTable departements(dict::Depart::kTableId);
      departements.InitBuffer();
      auto* d = static_cast<uint8_t*>(departements.GetBuffer());
      RecordPutText(d, dict::Depart::CodeDepartement.offset, dict::Depart::CodeDepartement.width, code);
      RecordPutText(d, dict::Depart::NomDepartement.offset, dict::Depart::NomDepartement.width, nom);
      RecordPut<int16_t>(d, dict::Depart::IDPays.offset, m_pays);
      ASSERT_GE(departements.Insert(), 0);
    }
    for (const char* famille : {"A", "B", "C"}) {
      GDataTable familles(dict::FamCli::kTableId);
      familles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), dict::FamCli::Code.offset, dict::FamCli::Code.width,
                    famille);
      ASSERT_GE(familles.Insert(), 0);
    }
  }

  long InsertRepresentant(const char* code, std::initializer_list<const char*> departements) {
    CRepresentant representants;
    representants.InitBuffer();
    auto* r = static_cast<uint8_t*>(representants.GetBuffer());
    RecordPutText(r, R::Code.offset, R::Code.width, code);
    RecordPutText(r, R::Nom.offset, R::Nom.width, code);
    const long position = representants.Insert();
    for (const char* d : departements) {
      CDeptCom rows;
      rows.InitBuffer();
      auto* row = static_cast<uint8_t*>(rows.GetBuffer());
      RecordPutText(row, DC::CodeRepres.offset, DC::CodeRepres.width, code);
      RecordPutText(row, DC::CodeDepartement.offset, DC::CodeDepartement.width, d);
      RecordPut<int16_t>(row, DC::CodePays.offset, m_pays);
      EXPECT_GE(rows.Insert(), 0);
    }
    return position;
  }

  static std::vector<std::string> Stored(const char* code) {
    std::vector<std::string> rows;
    CDeptCom stored;
    stored.SetRangeRepresentant(code);
    for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext())
      rows.emplace_back(Texte(static_cast<const uint8_t*>(stored.GetBuffer()), DC::CodeDepartement.offset,
                              DC::CodeDepartement.width)
                            .GetString());
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  long InsertClient(const char* code, const char* cp, const char* famille, const char* representant,
                    int16_t pays = -1) {
    CClient clients;
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(r, CL::Code.offset, CL::Code.width, code);
    RecordPutText(r, CL::Nom.offset, CL::Nom.width, code);
    RecordPutText(r, CL::CP.offset, CL::CP.width, cp);
    RecordPutText(r, CL::CodeFamille.offset, CL::CodeFamille.width, famille);
    RecordPutText(r, CL::CodeRepresentant.offset, CL::CodeRepresentant.width, representant);
    RecordPut<int16_t>(r, CL::PaysFacturation.offset, pays == -1 ? m_pays : pays);
    return clients.Insert();
  }

  static std::string RepresentantDe(long position) {
    CClient clients;
    if (clients.RePos(position) < 0) return "?";
    return Texte(static_cast<const uint8_t*>(clients.GetBuffer()), CL::CodeRepresentant.offset,
                 CL::CodeRepresentant.width)
        .GetString();
  }

  // A department row of the grid's layout, for `representant`.
  std::vector<uint8_t> Row(const char* representant, const char* departement) const {
    std::vector<uint8_t> row(DC::kSize, 0);
    RecordPutText(row.data(), DC::CodeRepres.offset, DC::CodeRepres.width, representant);
    RecordPutText(row.data(), DC::CodeDepartement.offset, DC::CodeDepartement.width, departement);
    return row;
  }

  // The grid's lines holding a row (not the new line).
  static int Lignes(EGrid& grid) {
    int n = 0;
    for (int row = 0; row < grid.GetNbRows(); ++row) n += grid.GetLine(row) >= 0 ? 1 : 0;
    return n;
  }

  static int RowOf(EGrid& grid, const char* departement) {
    for (int row = 0; row < grid.GetNbRows(); ++row)
      if (grid.GetCellText(row, 0) == Chaine(departement)) return row;
    return -1;
  }

  static bool Heard(const EMessageRecorder& recorder, const QString& start) {
    return std::any_of(recorder.Messages().begin(), recorder.Messages().end(),
                       [&start](const ERecordedMessage& m) { return ToQString(m.content).startsWith(start); });
  }

  int16_t m_pays = 0;
};

// What the page shows of a representative stored with "04" and "33", and
// what its refusals leave.
TEST_F(RepresentantDepartements, TheWorkingCopyRefusesTwiceTheSameDepartmentAndAnUnknownOne) {
  const long position = InsertRepresentant("REP1", {"04", "33"});
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  // Saved without its departments shown: they stay as stored.
  QLineEdit* nom = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM));
  nom->selectAll();
  QTest::keyClicks(nom, "Dupont");
  EXPECT_FALSE(view->IsDepartementsCharges());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored("REP1"), (std::vector<std::string>{"04", "33"}));

  view->ShowPage(CRepresentantView::pageDepartements);
  EXPECT_TRUE(view->IsDepartementsCharges());
  EGrid& grid = view->GetDepartements();
  ASSERT_EQ(Lignes(grid), 2);
  // Removed and added back before the save: accepted, stored once.
  ASSERT_TRUE(grid.SetFocus(RowOf(grid, "04")));
  ASSERT_TRUE(grid.OnDelete());
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(view->IsModified());
  EMessageRecorder recorder;
  EXPECT_GE(grid.NewData(Row("REP1", "04").data(), true), 0);
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_GE(grid.NewData(Row("REP1", "69").data(), true), 0);
  // The second "69" is refused by its name, an unknown department by 5714.
  EXPECT_LT(grid.NewData(Row("REP1", "69").data(), true), 0);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), u"le département : '69 Rhône' existe déjà"_qs);
  recorder.Clear();
  EXPECT_LT(grid.NewData(Row("REP1", "99").data(), true), 0);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), u"Code département incorrect !"_qs);
  EXPECT_EQ(Lignes(grid), 3);
  // Nothing reached the stored rows yet.
  EXPECT_EQ(Stored("REP1"), (std::vector<std::string>{"04", "33"}));

  // "Non" to 4708 still stores the departments, and no customer changes.
  const long client = InsertClient("C1", "69005", "A", "");
  recorder.Clear();
  recorder.QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            u"Voulez-vous appliquer les modifications aux fiches clients ?"_qs);
  EXPECT_EQ(Stored("REP1"), (std::vector<std::string>{"04", "33", "69"}));
  EXPECT_EQ(RepresentantDe(client), "");
  // Saved again unchanged: no question.
  recorder.Clear();
  QTest::keyClicks(nom, "x");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Stored("REP1"), (std::vector<std::string>{"04", "33", "69"}));
}

// Typed in the grid's new line: the department is taken from its list.
TEST_F(RepresentantDepartements, ADepartmentTypedInTheNewLineIsAdded) {
  const long position = InsertRepresentant("REP1", {"33"});
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CRepresentantView::pageDepartements);
  EGrid& grid = view->GetDepartements();
  GGridWnd* grille = view->GetDepartementsWnd();
  grille->resize(400, 300);
  QCoreApplication::processEvents();
  const QRect cellule = grille->visualRect(grille->model()->index(1, 0));
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule.center());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, "69");
  focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lignes(grid), 2);
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

// A save whose departments cannot be written undoes the representative's
// write with them and keeps the working copy.
TEST_F(RepresentantDepartements, ANewRepresentativeStoresItsDepartmentsInItsTransaction) {
  CRepresentantView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  QTest::keyClicks(view->GetCodeEdit(), "NEUF");
  view->ShowPage(CRepresentantView::pageDepartements);
  EGrid& grid = view->GetDepartements();
  ASSERT_GE(grid.NewData(Row("NEUF", "33").data(), true), 0);
  QCoreApplication::sendPostedEvents();
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(Heard(recorder, u"Voulez-vous appliquer"_qs));
  EXPECT_EQ(Stored("NEUF"), (std::vector<std::string>{"33"}));
  // Another record shown: the working copy is that record's.
  const long autre = InsertRepresentant("AUTRE", {"69"});
  CRepresentantView* second = Open(autre);
  ASSERT_NE(second, nullptr);
  second->ShowPage(CRepresentantView::pageDepartements);
  EXPECT_EQ(Lignes(second->GetDepartements()), 1);
  EXPECT_EQ(second->GetDepartements().GetCellText(0, 0), Chaine("69"));
}

// "Oui", families "A" to "B": the customers of the new department get the
// representative, those of the department removed lose it when it was his;
// one held by another station is named and not counted.
TEST_F(RepresentantDepartements, YesCarriesTheChangeToTheCustomersOfTheFamilyRange) {
  const long position = InsertRepresentant("REP1", {"33"});
  const long donne = InsertClient("C1", "69005", "A", "");
  const long horsFamille = InsertClient("C2", "69005", "C", "");
  const long retire = InsertClient("C3", "33000", "A", "REP1");
  const long autre = InsertClient("C4", "33000", "A", "OTHER");
  const long tenu = InsertClient("C5", "69005", "B", "");
  const long dejaLui = InsertClient("C6", "69010", "A", "REP1");
  const long etranger = InsertClient("C7", "69005", "A", "", static_cast<int16_t>(m_pays + 1));
  OtherStation other(m_dossier.Folder(), [tenu] { return CClient().MultipleLock(tenu, false) == tenu; });
  ASSERT_TRUE(other.IsReady());

  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->ShowPage(CRepresentantView::pageDepartements);
  EGrid& grid = view->GetDepartements();
  ASSERT_TRUE(grid.SetFocus(RowOf(grid, "33")));
  ASSERT_TRUE(grid.OnDelete());
  ASSERT_GE(grid.NewData(Row("REP1", "69").data(), true), 0);
  QCoreApplication::sendPostedEvents();

  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdYes);
  bool vu = false;
  OnNextModal([&vu](QWidget* modal) {
    auto* dialogue = dynamic_cast<CModifFicheClient*>(modal);
    if (!dialogue) return;
    vu = true;
    dialogue->GetDu()->setText(QStringLiteral("A"));
    dialogue->GetAu()->setText(QStringLiteral("B"));
    dialogue->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(vu);
  EXPECT_EQ(Stored("REP1"), (std::vector<std::string>{"69"}));
  EXPECT_EQ(RepresentantDe(donne), "REP1");
  EXPECT_EQ(RepresentantDe(horsFamille), "");
  EXPECT_EQ(RepresentantDe(retire), "");
  EXPECT_EQ(RepresentantDe(autre), "OTHER");
  EXPECT_EQ(RepresentantDe(tenu), "");
  EXPECT_EQ(RepresentantDe(dejaLui), "REP1");
  EXPECT_EQ(RepresentantDe(etranger), "");
  // The held one named, the two changed counted.
  auto held = std::find_if(recorder.Messages().begin(), recorder.Messages().end(),
                           [](const ERecordedMessage& m) { return ToQString(m.content).contains(u"C5"_qs); });
  EXPECT_NE(held, recorder.Messages().end());
  EXPECT_TRUE(Heard(recorder, u"2 Fiche(s) Client modifiée(s)"_qs));
  EXPECT_FALSE(CClient().IsInTransaction());
}

// The update without its dialog: an empty "to" family keeps to the
// customers without one; a stop between two customers keeps what is done;
// no change, no message.
// Asks the stop once `apres` customers were about to be changed.
class Arret : public ListeProgression {
 public:
  explicit Arret(int apres) : m_apres(apres) {}
  void SetTitre(const Chaine&) override {}
  void Ajouter(const Chaine&) override { ++m_vus; }
  bool IsArretDemande() override { return m_demandes++ >= m_apres; }
  int m_vus = 0;

 private:
  int m_apres;
  int m_demandes = 0;
};

TEST_F(RepresentantDepartements, TheUpdateKeepsToItsFamiliesAndStopsBetweenTwoCustomers) {
  const long sansFamille = InsertClient("D1", "69001", "", "");
  const long avecFamille = InsertClient("D2", "69002", "A", "");
  const long second = InsertClient("D3", "69003", "", "");
  // Below the department's range.
  const long autreDepartement = InsertClient("D4", "6", "", "");
  MajCommerciaux maj;
  maj.paysSociete = m_pays;
  DepartementCommercial d{};
  RecordPutText(d.data(), DC::CodeRepres.offset, DC::CodeRepres.width, "REP2");
  RecordPutText(d.data(), DC::CodeDepartement.offset, DC::CodeDepartement.width, "69");
  maj.apres = {d};
  Arret unSeul(1);
  MajCommerciaux::Resultat r = maj.Appliquer("REP2", &unSeul);
  EXPECT_TRUE(r.arrete);
  EXPECT_EQ(r.modifies, 1);
  // Every customer of the range was examined and listed.
  EXPECT_EQ(unSeul.m_vus, 2);
  EXPECT_EQ(RepresentantDe(sansFamille), "REP2");
  EXPECT_EQ(RepresentantDe(second), "");
  r = maj.Appliquer("REP2", nullptr);
  EXPECT_FALSE(r.arrete);
  EXPECT_EQ(r.modifies, 1);
  EXPECT_EQ(RepresentantDe(second), "REP2");
  EXPECT_EQ(RepresentantDe(avecFamille), "");
  EXPECT_EQ(RepresentantDe(autreDepartement), "");
  // Done again: nothing left to change.
  EXPECT_EQ(maj.Appliquer("REP2", nullptr).modifies, 0);

  // Through the dialog, nothing to change shows no message.
  EMessageRecorder recorder;
  CModifFicheClient dialogue("REP2", {}, {d}, nullptr);
  OnNextModal([&dialogue](QWidget* modal) {
    dialogue.GetDu()->setText(QString());
    dialogue.GetAu()->setText(QString());
    modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  dialogue.exec();
  EXPECT_EQ(dialogue.GetResultat().modifies, 0);
  EXPECT_TRUE(recorder.Messages().empty());
}

// A new representative from a list whose search text is "DURANDEAU".
class RepresentantFromList : public RepresentantDepartements {
 protected:
  void SetUp() override {
    RepresentantDepartements::SetUp();
    CBrowseViewTralon::RegisterRecordView(R::kTableId, [] { return new CRepresentantView; });
  }
  void TearDown() override {
    m_listes.CloseAllDocuments(true);
    RepresentantDepartements::TearDown();
  }
  CRepresentantView* NewFromList(const char* text) {
    CFichiersDoc* document = m_listes.OpenDocumentFile(NewTable(R::kTableId)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!list) return nullptr;
    list->SortByField(R::Nom.id);
    auto* box = qobject_cast<QLineEdit*>(list->GetSearchBox());
    if (!box) return nullptr;
    box->setText(QString::fromUtf8(text));
    list->NewFiche();
    return document->FindView<CRepresentantView>();
  }
  CFichiersDocTemplate m_listes{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                [] { return new CBrowseViewTralon; }};
};

TEST_F(RepresentantFromList, ANewRepresentativeTakesTheSearchTextUnlessItsCodeExists) {
  CRepresentantView* view = NewFromList("DURANDEAU");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCodeEdit()->text(), QStringLiteral("DURAND"));
  EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM))->text(),
            QStringLiteral("DURANDEAU"));
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  m_listes.CloseAllDocuments(true);
  CRepresentantView* taken = NewFromList("DURANDEAU");
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->GetCodeEdit()->text().isEmpty());
  EXPECT_TRUE(taken->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM))->text().isEmpty());
  EXPECT_FALSE(taken->IsModified());
}

// The post code "69005" brings its city and its country; the links of
// the e-mail, the web site and the map.
TEST_F(RepresentantDepartements, ThePostCodeFillsTheCityAndCountryAndTheLinksAreBuiltSafely) {
  const int16_t autrePays = static_cast<int16_t>(m_pays + 1);
  for (const auto& [id, nom] : {std::pair{m_pays, "France"}, std::pair{autrePays, "Belgique"}}) {
    CPays table;
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut<int16_t>(r, CPays::kIDPays, id);
    RecordPutText(r, CPays::kNom, CPays::kTailleNom, nom);
    table.Insert();
  }
  GDataTable villes(dict::Villes::kTableId);
  villes.InitBuffer();
  auto* v = static_cast<uint8_t*>(villes.GetBuffer());
  RecordPutText(v, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, "69005");
  RecordPutText(v, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, "LYON");
  RecordPut<int16_t>(v, dict::Villes::Pays.offset, autrePays);
  const long lyon = villes.Insert();
  ASSERT_GE(lyon, 0);
  const long position = InsertRepresentant("REP3", {});
  CRepresentantView* view = Open(position);
  ASSERT_NE(view, nullptr);
  // Chosen in the combo's list.
  EEditComboCP* cp = view->GetCP();
  ASSERT_NE(cp->GetData(), nullptr);
  cp->SetData(lyon);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Texte(view->GetBuffer(), R::CP.offset, R::CP.width), Chaine("69005"));
  EXPECT_EQ(Texte(view->GetBuffer(), R::Ville.offset, R::Ville.width), Chaine("LYON"));
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), R::Pays.offset), autrePays);
  EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_VILLE))->text(),
            QStringLiteral("LYON"));
  EXPECT_EQ(view->GetPays()->currentData().toInt(), autrePays);

  auto put = [view](const char* mail, const char* web) {
    namespace C = dict::Contacts;
    const int bloc = CRepresentant::kMotDePasseWeb - C::MotDePasseWeb.offset;
    RecordPutText(view->GetBuffer(), bloc + C::AdresseMail.offset, C::AdresseMail.width, mail);
    RecordPutText(view->GetBuffer(), bloc + C::SiteWeb.offset, C::SiteWeb.width, web);
  };
  put("anne@example.fr", "https://example.fr/a");
  EXPECT_EQ(view->LienMail(), Chaine("mailto:anne@example.fr"));
  EXPECT_EQ(view->LienWeb(), Chaine("https://example.fr/a"));
  put("anne@example.fr?bcc=x@y.z", "javascript:alert(1)");
  EXPECT_TRUE(view->LienMail().IsEmpty());
  EXPECT_TRUE(view->LienWeb().IsEmpty());
  put("", "file:///etc/passwd");
  EXPECT_TRUE(view->LienMail().IsEmpty());
  EXPECT_TRUE(view->LienWeb().IsEmpty());
  RecordPutText(view->GetBuffer(), R::Adresse.offset, R::Adresse.width, "1 quai; Bat. B");
  EXPECT_EQ(view->LienCarte(),
            Chaine("https://www.openstreetmap.org/search?query=1%20quai%3B%20Bat.%20B%2069005%20LYON%20Belgique"));
  view->SetModified(false);
}

}  // namespace

}  // namespace representant_departements_test
