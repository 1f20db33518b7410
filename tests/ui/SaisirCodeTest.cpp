// The copy of a record under a new code from its list: the code dialog of
// each kind, what each kind's copy takes along and starts afresh, the
// codes the dossier makes from a name, the rights, the refusals that leave
// nothing, the article's initial stock and the register's five kinds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "data/GTableClasses.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/Adresses.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtFourn.h"
#include "dict/Client.h"
#include "dict/CombiGammes.h"
#include "dict/Contacts.h"
#include "dict/Depot.h"
#include "dict/CouponArtFam.h"
#include "dict/CouponSupp.h"
#include "dict/DeptCom.h"
#include "dict/FactPeriode.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Formule.h"
#include "dict/Fourn.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/Memos.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "dict/Representant.h"
#include "dict/RepresentantDroits.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/browse/CSaisirCodeArt.h"
#include "ui/browse/CSaisirCodeDlg.h"
#include "ui/controls/CDateEdit.h"

namespace saisir_code_test {
namespace {

std::unique_ptr<GDataTable> Table(uint32_t id) {
  const GTableClasses::Maker make = GTableClasses::Find(id);
  return make ? make() : std::make_unique<GDataTable>(static_cast<int>(id));
}

void Texte(uint8_t* r, const DFieldLayout& champ, const char* texte) {
  std::memset(r + champ.offset, 0, static_cast<size_t>(champ.width));
  std::strncpy(reinterpret_cast<char*>(r + champ.offset), texte, static_cast<size_t>(champ.width - 1));
}
std::string Lire(const uint8_t* r, const DFieldLayout& champ) {
  return std::string(reinterpret_cast<const char*>(r + champ.offset),
                     strnlen(reinterpret_cast<const char*>(r + champ.offset), static_cast<size_t>(champ.width)));
}

// A record of table `id` made by `remplir`; its position.
long Ajouter(uint32_t id, const std::function<void(uint8_t*)>& remplir) {
  std::unique_ptr<GDataTable> table = Table(id);
  table->InitBuffer();
  remplir(static_cast<uint8_t*>(table->GetBuffer()));
  return table->Insert();
}

// The records of table `id` whose field `champ` holds `code`, as records.
std::vector<std::vector<uint8_t>> Fiches(uint32_t id, const DFieldLayout& champ, const char* code) {
  std::vector<std::vector<uint8_t>> fiches;
  GDataTable table(static_cast<int>(id));
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    if (Lire(r, champ) == code) fiches.emplace_back(r, r + table.GetSizeBuffer());
  }
  return fiches;
}
size_t Nombre(uint32_t id, const DFieldLayout& champ, const char* code) { return Fiches(id, champ, code).size(); }

class SaisirCode : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    m_dossier.App().SetFrontOffice(false);
  }

  // The dialog of `table` on the record at `position`.
  std::unique_ptr<CSaisirCodeDlg> Dialogue(uint32_t table, long position) {
    std::unique_ptr<GDataTable> t = Table(table);
    EXPECT_EQ(t->RePos(position), position);
    const auto* r = static_cast<const uint8_t*>(t->GetBuffer());
    std::unique_ptr<CSaisirCodeDlg> dialog;
    if (table == dict::Article::kTableId)
      dialog = std::make_unique<CSaisirCodeArt>(table, r, r[CArticle::kTypeArt]);
    else
      dialog = std::make_unique<CSaisirCodeDlg>(CSaisirCodeDlg::IDD, table, r, nullptr);
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }
  // Types `texte` as a person does and presses OK; true when the dialog
  // closed with OK.
  static bool Saisir(CSaisirCodeDlg& dialog, const char* texte) {
    QTest::keyClicks(dialog.GetCodeEdit(), texte);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    QApplication::processEvents();
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
  }
  // The messages shown since the last call, by string number; a text with
  // details is known by its fixed parts, in order.
  std::vector<unsigned> Messages() {
    std::vector<unsigned> ids;
    for (const ERecordedMessage& message : m_dossier.Messages().Messages())
      for (unsigned id : {unsigned(CSaisirCodeDlg::IDS_CODE_EXISTE), unsigned(CSaisirCodeDlg::IDS_PAS_LE_DROIT),
                          unsigned(CSaisirCodeDlg::IDS_COPIE_REFUSEE)}) {
        const std::string texte = Chaine(id, FindResourceModule("ui_browse")).GetString();
        const Chaine& dit = message.instruction.IsEmpty() ? message.content : message.instruction;
        const std::string montre = dit.GetString();
        size_t debut = 0, trouve = 0;
        bool ok = true;
        while (ok && debut <= texte.size()) {
          const size_t fin = std::min(texte.find("%s", debut), texte.size());
          const std::string partie = texte.substr(debut, fin - debut);
          trouve = montre.find(partie, trouve);
          ok = trouve != std::string::npos;
          trouve += partie.size();
          debut = fin + 2;
        }
        if (ok) ids.push_back(id);
      }
    m_dossier.Messages().Clear();
    return ids;
  }
  long Client(const char* code, const char* famille = "") {
    return Ajouter(dict::Client::kTableId, [&](uint8_t* r) {
      Texte(r, dict::Client::Code, code);
      Texte(r, dict::Client::Nom, "Dupont SA");
      Texte(r, dict::Client::AdresseFacturation, "1 rue Haute");
      Texte(r, dict::Client::CodeFamille, famille);
      Texte(r, dict::Client::CodeCarteFid, "CARTE42");
      RecordPut<int32_t>(r, dict::Client::Points.offset, 120);
      RecordPut<double>(r, dict::Client::CATickets.offset, 55.5);
    });
  }
  void Periodique(uint8_t genre, const char* tiers, uint8_t typePiece) {
    ASSERT_GE(Ajouter(dict::FactPeriode::kTableId,
                      [&](uint8_t* r) {
                        r[dict::FactPeriode::GenreTiers.offset] = genre;
                        Texte(r, dict::FactPeriode::CodeTiers, tiers);
                        r[dict::FactPeriode::TypePiece.offset] = typePiece;
                        r[dict::FactPeriode::Periodicite.offset] = 2;
                      }),
              0);
  }

  PartiesDossier m_dossier;
};

}  // namespace

// A customer with two contacts, an address and two periodic-invoicing
// settings: the copy has them all under its code, its periodic flag set,
// its running figures and loyalty afresh; the source is unchanged. A code in use is refused and nothing is written.
TEST_F(SaisirCode, ACustomerIsCopiedWithWhatHangsOnIt) {
  const long source = Client("C1");
  ASSERT_GE(source, 0);
  CContacts contacts;
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Alice", true), 0);
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Bob", false), 0);
  ASSERT_GE(Ajouter(dict::Adresses::kTableId,
                    [](uint8_t* r) {
                      Texte(r, dict::Adresses::CodeTiers, "C1");
                      Texte(r, dict::Adresses::Adresse, "2 rue Basse");
                    }),
            0);
  Periodique(0, "C1", TypePiece::kFacture);
  Periodique(0, "C1", TypePiece::kBonLivraison);
  const std::vector<uint8_t> avant = Fiches(dict::Client::kTableId, dict::Client::Code, "C1").at(0);

  auto dialog = Dialogue(dict::Client::kTableId, source);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dupliquer le code C1"));
  EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(), QStringLiteral("Saisir le nouveau code "));
  EXPECT_EQ(dialog->GetCodeEdit()->maxLength(), dict::Client::Code.width - 1);
  EXPECT_FALSE(dialog->GetOkButton()->isEnabled());
  QTest::keyClicks(dialog->GetCodeEdit(), "c");
  EXPECT_TRUE(dialog->GetOkButton()->isEnabled());
  EXPECT_EQ(dialog->GetCodeEdit()->text(), QStringLiteral("C"));
  ASSERT_TRUE(Saisir(*dialog, "2"));
  EXPECT_EQ(std::string(dialog->GetNouveauCode().GetString()), "C2");

  const auto copies = Fiches(dict::Client::kTableId, dict::Client::Code, "C2");
  ASSERT_EQ(copies.size(), 1u);
  const uint8_t* copie = copies[0].data();
  EXPECT_EQ(Lire(copie, dict::Client::Nom), "Dupont SA");
  EXPECT_EQ(copie[dict::Client::AvecFactPeriodique.offset], 1);
  EXPECT_EQ(Lire(copie, dict::Client::CodeCarteFid), "");
  EXPECT_EQ(RecordGet<int32_t>(copie, dict::Client::Points.offset), 0);
  EXPECT_EQ(RecordGet<double>(copie, dict::Client::CATickets.offset), 0);
  EXPECT_EQ(Nombre(dict::Contacts::kTableId, dict::Contacts::CodeTiers, "C2"), 2u);
  // The addresses (the billing block's among them) come from the records.
  EXPECT_EQ(Nombre(dict::Adresses::kTableId, dict::Adresses::CodeTiers, "C2"),
            Nombre(dict::Adresses::kTableId, dict::Adresses::CodeTiers, "C1"));
  EXPECT_EQ(Lire(copie, dict::Client::AdresseFacturation), "1 rue Haute");
  EXPECT_EQ(Nombre(dict::FactPeriode::kTableId, dict::FactPeriode::CodeTiers, "C2"), 2u);
  // The source as it was, with its own dependants.
  EXPECT_EQ(Fiches(dict::Client::kTableId, dict::Client::Code, "C1").at(0), avant);
  EXPECT_EQ(Nombre(dict::Contacts::kTableId, dict::Contacts::CodeTiers, "C1"), 2u);
  EXPECT_EQ(Nombre(dict::FactPeriode::kTableId, dict::FactPeriode::CodeTiers, "C1"), 2u);

  // A customer without periodic invoicing gives a copy whose flag is 0.
  const long seul = Client("C3");
  auto sans = Dialogue(dict::Client::kTableId, seul);
  ASSERT_TRUE(Saisir(*sans, "C4"));
  EXPECT_EQ(Fiches(dict::Client::kTableId, dict::Client::Code, "C4").at(0)[dict::Client::AvecFactPeriodique.offset], 0);

  // A memo left under "C9" by another program: the copy's memo cannot be
  // written, so neither the customer nor anything of his is.
  CMemos memos;
  ASSERT_TRUE(memos.Ecrire(CMemos::memoClient, "C1", Chaine("{\\rtf1 Bon client}")));
  ASSERT_TRUE(memos.Ecrire(CMemos::memoClient, "C9", Chaine("{\\rtf1 Ancien}")));
  Messages();
  auto echec = Dialogue(dict::Client::kTableId, source);
  EXPECT_FALSE(Saisir(*echec, "C9"));
  EXPECT_TRUE(echec->isVisible());
  EXPECT_EQ(Messages(), std::vector<unsigned>{CSaisirCodeDlg::IDS_COPIE_REFUSEE});
  EXPECT_EQ(Nombre(dict::Client::kTableId, dict::Client::Code, "C9"), 0u);
  for (const auto& [table, champ] : {std::pair{dict::Contacts::kTableId, dict::Contacts::CodeTiers},
                                     std::pair{dict::Adresses::kTableId, dict::Adresses::CodeTiers},
                                     std::pair{dict::FactPeriode::kTableId, dict::FactPeriode::CodeTiers}})
    EXPECT_EQ(Nombre(table, champ, "C9"), 0u) << table;

  // A code in use: 5650, the dialog open, nothing written.
  Messages();
  auto refus = Dialogue(dict::Client::kTableId, source);
  EXPECT_FALSE(Saisir(*refus, "C2"));
  EXPECT_TRUE(refus->isVisible());
  EXPECT_EQ(Messages(), std::vector<unsigned>{CSaisirCodeDlg::IDS_CODE_EXISTE});
  EXPECT_EQ(Nombre(dict::Contacts::kTableId, dict::Contacts::CodeTiers, "C2"), 2u);
  EXPECT_EQ(Nombre(dict::FactPeriode::kTableId, dict::FactPeriode::CodeTiers, "C2"), 2u);
}

// With automatic customer codes the dialog asks the company name as typed;
// the copy gets the name and a code made from it.
TEST_F(SaisirCode, AutomaticCodesAskTheName) {
  const long source = Client("C1");
  ASSERT_GE(source, 0);
  m_dossier.SocieteRecord()[dict::Societe::CodesClientAuto.offset] = 1;
  auto dialog = Dialogue(dict::Client::kTableId, source);
  EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(), QStringLiteral("Saisir la raison sociale "));
  EXPECT_EQ(dialog->GetCodeEdit()->maxLength(), dict::Client::Nom.width - 1);
  ASSERT_TRUE(Saisir(*dialog, "Martin et fils"));
  const std::string code = dialog->GetNouveauCode().GetString();
  EXPECT_FALSE(code.empty());
  EXPECT_NE(code, "C1");
  const auto copies = Fiches(dict::Client::kTableId, dict::Client::Code, code.c_str());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Lire(copies[0].data(), dict::Client::Nom), "Martin et fils");
  EXPECT_TRUE(Messages().empty()) << "no uniqueness message with automatic codes";
  m_dossier.SocieteRecord()[dict::Societe::CodesClientAuto.offset] = 0;

  // The same for an article and its designation.
  const long article = Ajouter(dict::Article::kTableId, [](uint8_t* r) {
    Texte(r, dict::Article::CodeArt, "TABLE");
    Texte(r, dict::Article::Designation, "Table ronde");
  });
  ASSERT_GE(article, 0);
  m_dossier.SocieteRecord()[dict::Societe::ArticlesCodeAuto.offset] = 1;
  auto art = Dialogue(dict::Article::kTableId, article);
  EXPECT_EQ(art->findChild<QGroupBox*>()->title(), QStringLiteral("Saisir la désignation "));
  ASSERT_TRUE(Saisir(*art, "Table carree"));
  const std::string nouveau = art->GetNouveauCode().GetString();
  EXPECT_FALSE(nouveau.empty());
  const auto articles = Fiches(dict::Article::kTableId, dict::Article::CodeArt, nouveau.c_str());
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(Lire(articles[0].data(), dict::Article::Designation), "Table carree");
  m_dossier.SocieteRecord()[dict::Societe::ArticlesCodeAuto.offset] = 0;
}

// A representative's copy takes his formulas and departments, neither his
// passwords nor his administrator flag nor his register rights; at the
// register the same holds for a sales person.
TEST_F(SaisirCode, ARepresentativeTakesHisFormulasNotHisLogin) {
  for (bool caisse : {false, true}) {
    SCOPED_TRACE(caisse ? "register" : "back office");
    m_dossier.App().SetFrontOffice(caisse);
    const char* source = caisse ? "V1" : "R1";
    const char* nouveau = caisse ? "V2" : "R2";
    const long position = Ajouter(dict::Representant::kTableId, [&](uint8_t* r) {
      Texte(r, dict::Representant::Code, source);
      Texte(r, dict::Representant::Nom, "Durand");
      r[dict::Representant::Administrator.offset] = 1;
      Texte(r, dict::Representant::MotsDePasseHaches, "$argon2id$secret");
      Texte(r, dict::Representant::HashMotDePasseWeb, "$argon2id$web");
    });
    ASSERT_GE(position, 0);
    for (const char* famille : {"F1", "F2"})
      ASSERT_GE(Ajouter(dict::Formule::kTableId,
                        [&](uint8_t* r) {
                          Texte(r, dict::Formule::CodeRepresentant, source);
                          Texte(r, dict::Formule::CodeFamille, famille);
                        }),
                0);
    for (const char* departement : {"75", "92", "93"})
      ASSERT_GE(Ajouter(dict::DeptCom::kTableId,
                        [&](uint8_t* r) {
                          Texte(r, dict::DeptCom::CodeRepres, source);
                          Texte(r, dict::DeptCom::CodeDepartement, departement);
                        }),
                0);
    ASSERT_GE(Ajouter(dict::RepresentantDroits::kTableId,
                      [&](uint8_t* r) { Texte(r, dict::RepresentantDroits::CodeRepresentant, source); }),
              0);
    auto dialog = Dialogue(dict::Representant::kTableId, position);
    ASSERT_TRUE(Saisir(*dialog, nouveau));
    const auto copies = Fiches(dict::Representant::kTableId, dict::Representant::Code, nouveau);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Lire(copies[0].data(), dict::Representant::Nom), "Durand");
    EXPECT_EQ(copies[0][dict::Representant::Administrator.offset], 0);
    EXPECT_EQ(Lire(copies[0].data(), dict::Representant::MotsDePasseHaches), "");
    EXPECT_EQ(Lire(copies[0].data(), dict::Representant::HashMotDePasseWeb), "");
    EXPECT_EQ(Nombre(dict::Formule::kTableId, dict::Formule::CodeRepresentant, nouveau), 2u);
    EXPECT_EQ(Nombre(dict::DeptCom::kTableId, dict::DeptCom::CodeRepres, nouveau), 3u);
    EXPECT_EQ(Nombre(dict::RepresentantDroits::kTableId, dict::RepresentantDroits::CodeRepresentant, nouveau), 0u);
    EXPECT_EQ(Fiches(dict::Representant::kTableId, dict::Representant::Code, source).at(0)
                  [dict::Representant::Administrator.offset],
              1);
  }
}

// A promotion whose third item cannot be written (its key is taken under
// the new code): no promotion and no item are left, a message names the
// kind and the code, the dialog stays open.
TEST_F(SaisirCode, AFailedDependantLeavesNothing) {
  const long promo = Ajouter(dict::Promo::kTableId, [](uint8_t* r) { Texte(r, dict::Promo::CodePromo, "ETE"); });
  ASSERT_GE(promo, 0);
  for (const char* article : {"A1", "A2", "A3", "A4"})
    ASSERT_GE(Ajouter(dict::PromItem::kTableId,
                      [&](uint8_t* r) {
                        Texte(r, dict::PromItem::CodePromo, "ETE");
                        Texte(r, dict::PromItem::CodeItem, article);
                      }),
              0);
  // An item left under the new code by another program.
  ASSERT_GE(Ajouter(dict::PromItem::kTableId,
                    [](uint8_t* r) {
                      Texte(r, dict::PromItem::CodePromo, "HIVER");
                      Texte(r, dict::PromItem::CodeItem, "A3");
                    }),
            0);
  Messages();
  auto dialog = Dialogue(dict::Promo::kTableId, promo);
  EXPECT_FALSE(Saisir(*dialog, "HIVER"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Messages(), std::vector<unsigned>{CSaisirCodeDlg::IDS_COPIE_REFUSEE});
  EXPECT_EQ(Nombre(dict::Promo::kTableId, dict::Promo::CodePromo, "HIVER"), 0u);
  EXPECT_EQ(Nombre(dict::PromItem::kTableId, dict::PromItem::CodePromo, "HIVER"), 1u);
  // Without the stray item the copy goes through with its four items.
  auto second = Dialogue(dict::Promo::kTableId, promo);
  ASSERT_TRUE(Saisir(*second, "PRINTEMPS"));
  EXPECT_EQ(Nombre(dict::PromItem::kTableId, dict::PromItem::CodePromo, "PRINTEMPS"), 4u);
}

// Each kind copies its own dependants under the new code, the source
// keeping its own.
TEST_F(SaisirCode, EachKindTakesItsDependants) {
  struct Cas {
    uint32_t table;
    DFieldLayout code;
    uint32_t dependant;
    DFieldLayout proprietaire;
    DFieldLayout autre;  // a field that tells the dependants apart
  };
  const std::vector<Cas> cas = {
      {dict::Remise::kTableId, dict::Remise::CodeRemise, dict::RemiseGrille::kTableId, dict::RemiseGrille::CodeRemise,
       dict::RemiseGrille::CodeGrille},
      {dict::GrilleTarifs::kTableId, dict::GrilleTarifs::CodeGrille, dict::GTArtFam::kTableId,
       dict::GTArtFam::CodeGrille, dict::GTArtFam::Code},
      {dict::ArbreRepartition::kTableId, dict::ArbreRepartition::Code, dict::CombiGammes::kTableId,
       dict::CombiGammes::CodeProprietaire, dict::CombiGammes::Gamme1},
      {dict::CouponSupp::kTableId, dict::CouponSupp::CodeCoupon, dict::CouponArtFam::kTableId,
       dict::CouponArtFam::BelongsConditionCoupon, dict::CouponArtFam::CodeArtFam},
      {dict::AbtDesc::kTableId, dict::AbtDesc::CodeAbtDesc, dict::AbtDescLigne::kTableId,
       dict::AbtDescLigne::CodeAbtDesc, dict::AbtDescLigne::CodeArticle},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.table);
    const long source = Ajouter(c.table, [&](uint8_t* r) { Texte(r, c.code, "S1"); });
    ASSERT_GE(source, 0);
    int n = 0;
    for (const char* autre : {"X1", "X2"})
      ASSERT_GE(Ajouter(c.dependant,
                        [&](uint8_t* r) {
                          Texte(r, c.proprietaire, "S1");
                          Texte(r, c.autre, autre);
                          if (c.dependant == dict::AbtDescLigne::kTableId)
                            RecordPut<double>(r, dict::AbtDescLigne::Position.offset, ++n);
                        }),
                0);
    auto dialog = Dialogue(c.table, source);
    ASSERT_TRUE(Saisir(*dialog, "S2"));
    EXPECT_EQ(Nombre(c.table, c.code, "S2"), 1u);
    const auto copies = Fiches(c.dependant, c.proprietaire, "S2");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(Lire(copies[1].data(), c.autre), "X2");
    EXPECT_EQ(Nombre(c.dependant, c.proprietaire, "S1"), 2u);
  }
  // An article family takes its memo, no other family's.
  const long famArt = Ajouter(dict::Famille::kTableId, [](uint8_t* r) { Texte(r, dict::Famille::Code, "FA1"); });
  ASSERT_GE(famArt, 0);
  CMemos memos;
  ASSERT_TRUE(memos.Ecrire(CMemos::memoFamille, "FA1", Chaine("{\\rtf1 Rayon bois}")));
  ASSERT_TRUE(memos.Ecrire(CMemos::memoClient, "FA1", Chaine("{\\rtf1 Un client}")));
  auto famille1 = Dialogue(dict::Famille::kTableId, famArt);
  ASSERT_TRUE(Saisir(*famille1, "FA2"));
  EXPECT_GE(memos.Find(CMemos::memoFamille, "FA2"), 0);
  EXPECT_LT(memos.Find(CMemos::memoClient, "FA2"), 0);

  // A customer family takes its periodic-invoicing settings (kind 1).
  const long famille = Ajouter(dict::FamCli::kTableId, [](uint8_t* r) { Texte(r, dict::FamCli::Code, "FC1"); });
  Periodique(1, "FC1", TypePiece::kFacture);
  Periodique(0, "FC1", TypePiece::kFacture);  // a customer of the same code
  auto dialog = Dialogue(dict::FamCli::kTableId, famille);
  ASSERT_TRUE(Saisir(*dialog, "FC2"));
  const auto reglages = Fiches(dict::FactPeriode::kTableId, dict::FactPeriode::CodeTiers, "FC2");
  ASSERT_EQ(reglages.size(), 1u);
  EXPECT_EQ(reglages[0][dict::FactPeriode::GenreTiers.offset], 1);
}

// A supplier's copy takes his prices, none of them main any more, and his
// inactive state starts afresh.
TEST_F(SaisirCode, ASuppliersPricesAreNoMainOnes) {
  const long fournisseur = Ajouter(dict::Fourn::kTableId, [](uint8_t* r) {
    Texte(r, dict::Fourn::Code, "F1");
    Texte(r, dict::Fourn::Nom, "Bois et Cie");
    RecordPut<int16_t>(r, dict::Fourn::Etat.offset, 1);
  });
  ASSERT_GE(fournisseur, 0);
  for (const char* article : {"A1", "A2"})
    ASSERT_GE(Ajouter(dict::ArtFourn::kTableId,
                      [&](uint8_t* r) {
                        Texte(r, dict::ArtFourn::CodeArticle, article);
                        Texte(r, dict::ArtFourn::CodeFournisseur, "F1");
                        r[dict::ArtFourn::Principal.offset] = 1;
                        RecordPut<double>(r, dict::ArtFourn::PrixAchat.offset, 12.5);
                      }),
              0);
  auto dialog = Dialogue(dict::Fourn::kTableId, fournisseur);
  ASSERT_TRUE(Saisir(*dialog, "F2"));
  const auto copie = Fiches(dict::Fourn::kTableId, dict::Fourn::Code, "F2");
  ASSERT_EQ(copie.size(), 1u);
  EXPECT_EQ(RecordGet<int16_t>(copie[0].data(), dict::Fourn::Etat.offset), 0);
  const auto prix = Fiches(dict::ArtFourn::kTableId, dict::ArtFourn::CodeFournisseur, "F2");
  ASSERT_EQ(prix.size(), 2u);
  for (const auto& p : prix) {
    EXPECT_EQ(p[dict::ArtFourn::Principal.offset], 0);
    EXPECT_EQ(RecordGet<double>(p.data(), dict::ArtFourn::PrixAchat.offset), 12.5);
  }
  for (const auto& p : Fiches(dict::ArtFourn::kTableId, dict::ArtFourn::CodeFournisseur, "F1"))
    EXPECT_EQ(p[dict::ArtFourn::Principal.offset], 1);
}

// Without the right of the kind's record view: 5805 and nothing written.
// At the register only five kinds are copied.
TEST_F(SaisirCode, RightsAndTheRegistersKinds) {
  const long remise = Ajouter(dict::Remise::kTableId, [](uint8_t* r) { Texte(r, dict::Remise::CodeRemise, "R1"); });
  ASSERT_GE(remise, 0);
  EWistral::SetCurrentUser("VENDEUR", {34}, false);
  Messages();
  auto dialog = Dialogue(dict::Remise::kTableId, remise);
  EXPECT_FALSE(Saisir(*dialog, "R2"));
  EXPECT_EQ(Messages(), std::vector<unsigned>{CSaisirCodeDlg::IDS_PAS_LE_DROIT});
  EXPECT_EQ(Nombre(dict::Remise::kTableId, dict::Remise::CodeRemise, "R2"), 0u);
  EWistral::SetCurrentUser("VENDEUR", {80}, false);
  auto permis = Dialogue(dict::Remise::kTableId, remise);
  EXPECT_TRUE(Saisir(*permis, "R2"));

  m_dossier.App().SetFrontOffice(true);
  for (uint32_t table : {dict::Client::kTableId, dict::Remise::kTableId, dict::Representant::kTableId,
                         dict::AbtDesc::kTableId, dict::CouponSupp::kTableId})
    EXPECT_TRUE(CSaisirCodeDlg::IsCopiable(table)) << table;
  for (uint32_t table : {dict::Article::kTableId, dict::Famille::kTableId, dict::Fourn::kTableId,
                         dict::Promo::kTableId, dict::GrilleTarifs::kTableId, dict::FamCli::kTableId})
    EXPECT_FALSE(CSaisirCodeDlg::IsCopiable(table)) << table;
}

// An article of one depot: the quantity and the date (the later of today
// and the last inventory) are asked, a package asks neither; a quantity
// makes one stock entry at its date, 0 makes none.
TEST_F(SaisirCode, AnArticlesInitialStock) {
  const auto article = [](const char* code, uint8_t genre) {
    return Ajouter(dict::Article::kTableId, [&](uint8_t* r) {
      Texte(r, dict::Article::CodeArt, code);
      Texte(r, dict::Article::Designation, "Table ronde");
      r[CArticle::kTypeArt] = genre;
    });
  };
  const long forfait = article("POSE", CArticle::typeForfait);
  const long table = article("TABLE", CArticle::typeSimple);
  ASSERT_GE(forfait, 0);
  ASSERT_GE(table, 0);
  auto pose = Dialogue(dict::Article::kTableId, forfait);
  auto* art = dynamic_cast<CSaisirCodeArt*>(pose.get());
  ASSERT_TRUE(art);
  EXPECT_FALSE(art->GetQuantiteEdit()->isVisible());
  EXPECT_FALSE(art->GetDateEdit()->isVisible());
  ASSERT_TRUE(Saisir(*pose, "POSE2"));

  const auto entrees = [](const char* code) {
    std::vector<std::pair<EDate, double>> e;
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (r[CLigne::kTypePiece] == TypePiece::kEntreeStock &&
          std::string(reinterpret_cast<const char*>(r + CLigne::kCodeArticle)) == code)
        e.emplace_back(RecordGet<EDate>(r, CLigne::kDatePiece), RecordGet<double>(r, CLigne::kQuantite));
    }
    return e;
  };
  EXPECT_TRUE(entrees("POSE2").empty());

  auto tableDlg = Dialogue(dict::Article::kTableId, table);
  art = dynamic_cast<CSaisirCodeArt*>(tableDlg.get());
  ASSERT_TRUE(art);
  EXPECT_TRUE(art->GetQuantiteEdit()->isVisible());
  EDate today;
  today.Today();
  EXPECT_EQ(art->GetDateEdit()->GetDate(), today);
  art->GetQuantiteEdit()->selectAll();
  QTest::keyClicks(art->GetQuantiteEdit(), "5");
  ASSERT_TRUE(Saisir(*tableDlg, "TABLE2"));
  EXPECT_EQ(entrees("TABLE2"), (std::vector<std::pair<EDate, double>>{{today, 5}}));

  // After an inventory dated at a year's end to come, the date starts
  // there and the stock entry is dated so.
  const EDate finAnnee(2099, 12, 31);
  {
    CDepot depots;
    char code[CDepot::kCodeSize] = "1";
    const long depot = depots.GetEqual(0, code, sizeof code);
    ASSERT_GE(depot, 0);
    RecordPut(static_cast<uint8_t*>(depots.GetBuffer()), dict::Depot::DateDernierInventaire.offset, finAnnee);
    ASSERT_GE(depots.Update(depot), 0);
    depots.ChargerCache();
  }
  auto inventaire = Dialogue(dict::Article::kTableId, table);
  art = dynamic_cast<CSaisirCodeArt*>(inventaire.get());
  EXPECT_EQ(art->GetDateEdit()->GetDate(), finAnnee);
  art->GetQuantiteEdit()->selectAll();
  QTest::keyClicks(art->GetQuantiteEdit(), "2");
  ASSERT_TRUE(Saisir(*inventaire, "TABLE4"));
  EXPECT_EQ(entrees("TABLE4"), (std::vector<std::pair<EDate, double>>{{finAnnee, 2}}));

  // A quantity that is no number keeps the dialog open, nothing written.
  auto faux = Dialogue(dict::Article::kTableId, table);
  art = dynamic_cast<CSaisirCodeArt*>(faux.get());
  art->GetQuantiteEdit()->selectAll();
  QTest::keyClicks(art->GetQuantiteEdit(), "abc");
  EXPECT_FALSE(Saisir(*faux, "TABLE3"));
  EXPECT_EQ(Nombre(dict::Article::kTableId, dict::Article::CodeArt, "TABLE3"), 0u);
}

}  // namespace saisir_code_test
