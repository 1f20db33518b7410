// The register's chooser on a dossier of customers: its navigation keys
// follow the current row, the customer keys reach the customer dialog the
// program installs, the gift cheques and the documents get their titles,
// and it cannot be made narrower than its row of keys.
#include "register/screen/lists/CBrowseDlgCaisse.h"

#include <gtest/gtest.h>

#include "tests/register/screen/lists/ListsFixture.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <chrono>
#include <filesystem>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "register/touch/CHoverButtonEx.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace cbrowsedlgcaisse_test {
namespace {

using Dlg = CBrowseDlgCaisse;

class CBrowseDlgCaisseTest : public ListsFixture {
 protected:
  void TearDown() override {
    Dlg::SetFicheClient({});
    ListsFixture::TearDown();
  }
  void AddClients(int n) {
    CClient clients;
    for (int i = 0; i < n; ++i) PartiesDossier::AddClient(clients, ("C" + std::to_string(100 + i)).c_str());
  }
  static bool On(const Dlg& dlg, int id) { return dlg.Bouton(id) && dlg.Bouton(id)->isEnabled(); }
  static std::string Navigation(const Dlg& dlg) {
    std::string s;
    for (int id : {Dlg::kPremier, Dlg::kPrecedent, Dlg::kSuivant, Dlg::kDernier}) s += On(dlg, id) ? '1' : '0';
    return s;
  }
  static int Row(const Dlg& dlg) { return dlg.GetGrid()->currentIndex().row(); }

  // Active articles, as the article window makes them: the chooser lists
  // the active ones unless told otherwise.
  static void AddArticle(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    ASSERT_GE(articles.Insert(), 0);
  }
  // Waits until `ready` holds (three seconds at most), whenever the list's
  // sort index, built in the background at the first opening, comes.
  template <class Ready>
  static bool Attendre(Ready ready) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!ready() && std::chrono::steady_clock::now() < fin) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    }
    return ready();
  }
  // The articles' list opened and closed once, as at a dossier's first
  // opening: its layout is saved.
  static void PremiereOuverture(int lignes) {
    Dlg premiere(1116, nullptr);
    premiere.show();
    ASSERT_TRUE(Attendre([&] { return Pret(premiere, lignes); }));
    premiere.reject();
  }
  static bool Pret(const Dlg& dlg, int lignes) {
    const CSortIndexBuild* index = dlg.GetMethod() ? dlg.GetMethod()->GetIndexBuilder() : nullptr;
    return (!index || !index->IsBuilding()) && dlg.GetGrid()->GetDataSource()->rowCount() == lignes;
  }
  // What an opening shows: the search text, the rows' records, the current
  // row, the rows selected, the sort and the columns in order.
  struct Etat {
    QString recherche;
    std::vector<long> lignes;
    int courante = -1;
    std::vector<int32_t> choisies;
    std::string tri;
    std::vector<uint32_t> colonnes;
    bool operator==(const Etat&) const = default;
  };
  static Etat EtatDe(Dlg& dlg) {
    Etat e;
    e.recherche = dlg.GetSearch()->GetValue().toString();
    e.lignes = dlg.GetGrid()->GetDataSource()->GetRowPositions();
    e.courante = Row(dlg);
    dlg.GetGrid()->GetSelectedRows();
    e.choisies = dlg.GetGrid()->m_SelectedPositions;
    if (const EIxIndex* tri = dlg.GetMethod()->GetSortIndex()) e.tri = tri->Encode();
    for (unsigned c : dlg.GetGrid()->GetColumnOrder())
      if (const CGridCol* colonne = dlg.GetGrid()->GetDataSource()->GetColumn(static_cast<int>(c)))
        e.colonnes.push_back(colonne->fieldId);
    return e;
  }
};

TEST_F(CBrowseDlgCaisseTest, TheNavigationKeysFollowTheCurrentRow) {
  // The dossier's own customer and two more.
  AddClients(2);
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  CheckModel(dlg.GetGrid()->GetDataSource());
  ASSERT_EQ(dlg.GetGrid()->GetDataSource()->rowCount(), 3);
  // First row: back disabled, forward enabled; the last row the opposite.
  EXPECT_EQ(Row(dlg), 0);
  EXPECT_EQ(Navigation(dlg), "0011");
  dlg.Bouton(Dlg::kSuivant)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 1);
  EXPECT_EQ(Navigation(dlg), "1111");
  dlg.Bouton(Dlg::kDernier)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 2);
  EXPECT_EQ(Navigation(dlg), "1100");
  dlg.Bouton(Dlg::kPrecedent)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 1);
  dlg.Bouton(Dlg::kPremier)->click();
  Settle();
  EXPECT_EQ(Row(dlg), 0);
  EXPECT_EQ(Navigation(dlg), "0011");
  // The grid moved by itself: the keys follow.
  dlg.GetGrid()->GoToRow(2);
  Settle();
  EXPECT_EQ(Navigation(dlg), "1100");
  // OK reads the chosen record, the last row, into the list's table.
  dlg.Bouton(1)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_STREQ(static_cast<const char*>(dlg.GetTable()->GetBuffer()) + CClient::kCode, "DIV001");
}

// More customers than the list reads in one step: "Dernier" reaches the
// last of them with the rows before it in order, and "Premier" the first.
TEST_F(CBrowseDlgCaisseTest, TheLastKeyReachesTheLastRecordBeyondTheRowsRead) {
  AddClients(CGridData::kStep + 20);
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  CGridData* lignes = dlg.GetGrid()->GetDataSource();
  const auto code = [&](int row) {
    CClient clients;
    if (clients.RePos(lignes->GetRowPosition(row)) < 0) return std::string();
    return std::string(static_cast<const char*>(clients.GetBuffer()) + CClient::kCode);
  };
  ASSERT_LT(lignes->rowCount(), CGridData::kStep + 21);
  dlg.Bouton(Dlg::kDernier)->click();
  Settle();
  const int derniere = Row(dlg);
  ASSERT_EQ(derniere, lignes->rowCount() - 1);
  EXPECT_EQ(code(derniere), "DIV001");
  EXPECT_EQ(code(derniere - 1), "C" + std::to_string(100 + CGridData::kStep + 19));
  EXPECT_EQ(code(derniere - 2), "C" + std::to_string(100 + CGridData::kStep + 18));
  EXPECT_EQ(Navigation(dlg), "1100");
  dlg.Bouton(Dlg::kPremier)->click();
  Settle();
  EXPECT_EQ(code(Row(dlg)), "C100");
  EXPECT_EQ(Navigation(dlg), "0011");
  CheckModel(lignes);
}

TEST_F(CBrowseDlgCaisseTest, OneRowLeavesEveryNavigationKeyDisabledAndTheWidthHasItsFloor) {
  // The dossier's own customer alone.
  Dlg dlg(browse_tables::kClients, nullptr);
  dlg.show();
  Settle();
  ASSERT_EQ(dlg.GetGrid()->GetDataSource()->rowCount(), 1);
  EXPECT_EQ(Navigation(dlg), "0000");
  // Eight pitches of the buttons, six with the customer buttons, frame
  // included.
  ASSERT_EQ(dlg.Pas(), 105);
  dlg.resize(10, dlg.height());
  EXPECT_EQ(dlg.minimumWidth(), 840);
  EXPECT_EQ(dlg.width(), 840);
  Dlg clients(browse_tables::kClients, nullptr, true);
  clients.show();
  Settle();
  ASSERT_EQ(clients.Pas(), 105);
  clients.resize(10, clients.height());
  EXPECT_EQ(clients.minimumWidth(), 630);
  EXPECT_EQ(clients.width(), 630);
  EXPECT_FALSE(clients.Bouton(Dlg::kPremier));
}

TEST_F(CBrowseDlgCaisseTest, TheCustomerKeysReachTheCustomerDialogOnlyOnTheCustomers) {
  AddClients(2);
  std::vector<std::pair<bool, long>> asked;
  long made = -1;
  Dlg::SetFicheClient([&](QWidget*, bool creation, long& position) {
    asked.emplace_back(creation, position);
    if (creation) {
      CClient clients;
      position = made = PartiesDossier::AddClient(clients, "C000");
    }
    return true;
  });
  Dlg dlg(browse_tables::kClients, nullptr, true);
  dlg.show();
  Settle();
  CheckModel(dlg.GetGrid()->GetDataSource());
  ASSERT_TRUE(On(dlg, Dlg::kNouveau));
  // "Modifier" without a selected row does nothing.
  dlg.GetGrid()->clearSelection();
  dlg.Bouton(Dlg::kModifier)->click();
  EXPECT_TRUE(asked.empty());
  dlg.Bouton(Dlg::kNouveau)->click();
  Settle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].first);
  // The rows are read again, on the new customer.
  ASSERT_GE(made, 0);
  EXPECT_EQ(dlg.GetGrid()->GetDataSource()->GetRowPosition(Row(dlg)), made);
  dlg.GetGrid()->GetSelectedRows();
  ASSERT_FALSE(dlg.GetGrid()->m_SelectedPositions.empty());
  const long chosen = dlg.GetGrid()->m_SelectedPositions.front();
  dlg.Bouton(Dlg::kModifier)->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[1].first);
  EXPECT_EQ(asked[1].second, chosen);
  // On another list the keys do nothing, even when made to.
  Dlg articles(1116, nullptr, true);
  articles.show();
  Settle();
  CheckModel(articles.GetGrid()->GetDataSource());
  articles.Bouton(Dlg::kNouveau)->click();
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(CBrowseDlgCaisseTest, GiftChequesAndDocumentsHaveTheirTitles) {
  Dlg cheques(Dlg::kTableBonsAchat, nullptr);
  cheques.SetFiltre(2, 1);
  cheques.show();
  Settle();
  CheckModel(cheques.GetGrid()->GetDataSource());
  EXPECT_EQ(cheques.windowTitle(), QStringLiteral("Chèques cadeau"));
  auto* another = cheques.findChild<QComboBox*>(QStringLiteral("ctl26805"));
  ASSERT_TRUE(another);
  EXPECT_FALSE(another->isVisible());
  Dlg bons(Dlg::kTableBonsAchat, nullptr);
  bons.SetFiltre(1, 1);
  bons.show();
  Settle();
  CheckModel(bons.GetGrid()->GetDataSource());
  EXPECT_EQ(bons.windowTitle(), QStringLiteral("Bons d'achat"));
  Dlg pieces(std::make_unique<GDataTable>(static_cast<int>(Dlg::kTablePieces)), 6656, Dlg::kTablePieces, nullptr);
  pieces.show();
  Settle();
  CheckModel(pieces.GetGrid()->GetDataSource());
  EXPECT_EQ(pieces.windowTitle(), QStringLiteral("Bons d'achat"));
  ASSERT_TRUE(pieces.GetTable());
}

// The sales screen keeps its article chooser: reopened, it shows what a
// new one shows, with an article added meanwhile, an empty search box, the
// first row alone selected, and the sort chosen at its last opening.
TEST_F(CBrowseDlgCaisseTest, AKeptChooserReopensAsANewOneWouldOpen) {
  for (const char* code : {"A1", "A2", "A3"}) AddArticle(code);
  PremiereOuverture(3);
  QWidget ecran;
  Dlg& liste = Dlg::Gardee(1116, &ecran);
  liste.show();
  ASSERT_TRUE(Attendre([&] { return Pret(liste, 3); }));
  CheckModel(liste.GetGrid()->GetDataSource());
  // Another sort, a search typed, the last row chosen.
  auto* tri = liste.findChild<QComboBox*>(QStringLiteral("ctl5538"));
  ASSERT_TRUE(tri);
  ASSERT_GT(tri->count(), 1);
  tri->setCurrentIndex(tri->currentIndex() == 1 ? 2 : 1);
  QTest::keyClicks(liste.GetSearch()->GetTextEditor(), QStringLiteral("A"));
  ASSERT_TRUE(Attendre([&] { return Pret(liste, 3); }));
  const std::string triChoisi = liste.GetMethod()->GetSortIndex()->Encode();
  liste.GetGrid()->GoToRow(2);
  liste.Bouton(1)->click();
  ASSERT_EQ(liste.result(), QDialog::Accepted);
  EXPECT_FALSE(liste.isVisible());
  AddArticle("A0");

  Dlg& encore = Dlg::Gardee(1116, &ecran);
  EXPECT_EQ(&encore, &liste);
  encore.show();
  ASSERT_TRUE(Attendre([&] { return Pret(encore, 4); }));
  const Etat reouverte = EtatDe(encore);
  EXPECT_TRUE(reouverte.recherche.isEmpty());
  EXPECT_EQ(reouverte.courante, 0);
  EXPECT_EQ(reouverte.choisies, std::vector<int32_t>{static_cast<int32_t>(reouverte.lignes.front())});
  EXPECT_EQ(reouverte.tri, triChoisi);
  EXPECT_EQ(Navigation(encore), "0011");
  // A new chooser over the same settings shows the same.
  Dlg neuve(1116, nullptr);
  neuve.show();
  ASSERT_TRUE(Attendre([&] { return Pret(neuve, 4); }));
  const Etat nouvelle = EtatDe(neuve);
  EXPECT_EQ(nouvelle.recherche, reouverte.recherche);
  EXPECT_EQ(nouvelle.lignes, reouverte.lignes);
  EXPECT_EQ(nouvelle.courante, reouverte.courante);
  EXPECT_EQ(nouvelle.choisies, reouverte.choisies);
  EXPECT_EQ(nouvelle.tri, reouverte.tri);
  EXPECT_EQ(nouvelle.colonnes, reouverte.colonnes);
  neuve.reject();
  encore.reject();
  EXPECT_EQ(&Dlg::Gardee(1116, &ecran), &liste);
}

// A column moved in another list of the articles, or another dossier
// opened, and the kept chooser goes: the next opening is a new one, on the
// layout as saved now.
TEST_F(CBrowseDlgCaisseTest, ASavedLayoutChangedElsewhereMakesTheNextOpeningANewOne) {
  AddArticle("A1");
  PremiereOuverture(1);
  QWidget ecran;
  Dlg& liste = Dlg::Gardee(1116, &ecran);
  liste.show();
  ASSERT_TRUE(Attendre([&] { return Pret(liste, 1); }));
  liste.reject();
  ASSERT_TRUE(liste.GetGrid()->GetColumnOrder().size() >= 3);
  const std::vector<uint32_t> avant = EtatDe(liste).colonnes;
  {
    Dlg autre(1116, nullptr);
    autre.show();
    ASSERT_TRUE(Attendre([&] { return Pret(autre, 1); }));
    autre.GetGrid()->horizontalHeader()->moveSection(0, 2);
    autre.reject();
  }
  std::vector<uint32_t> deplacees = avant;
  std::rotate(deplacees.begin(), deplacees.begin() + 1, deplacees.begin() + 3);
  QPointer<Dlg> ancienne(&liste);
  Dlg& nouvelle = Dlg::Gardee(1116, &ecran);
  EXPECT_TRUE(ancienne.isNull());
  nouvelle.show();
  ASSERT_TRUE(Attendre([&] { return Pret(nouvelle, 1); }));
  EXPECT_EQ(EtatDe(nouvelle).colonnes, deplacees);
  nouvelle.reject();
  // Unchanged since, it is kept.
  Dlg& gardee = Dlg::Gardee(1116, &ecran);
  EXPECT_EQ(&gardee, &nouvelle);
  gardee.show();
  ASSERT_TRUE(Attendre([&] { return Pret(gardee, 1); }));
  EXPECT_EQ(EtatDe(gardee).colonnes, deplacees);
  gardee.reject();
  // Another dossier made current meanwhile: a new one again.
  ESchema* dossier = ESchema::GetCurrent();
  ESchema::SetCurrent(nullptr);
  ESchema::SetCurrent(dossier);
  QPointer<Dlg> avantDossier(&gardee);
  Dlg::Gardee(1116, &ecran);
  EXPECT_TRUE(avantDossier.isNull());
}

}  // namespace
}  // namespace cbrowsedlgcaisse_test
