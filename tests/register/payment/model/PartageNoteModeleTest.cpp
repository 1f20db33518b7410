// The bill split's model: its rows and their texts, the units cut from the
// ticket's lines with their share of the discount, the sharing of one
// unit, the payment-mode pages and which keys may be pressed, the order of
// the entries at "Valider", and the article pictures; its item models pass
// Qt's model checks.
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <cstring>

#include "business/catalogue/pictures/CImages.h"
#include "register/payment/CPartageNoteModele.h"
#include "tests/register/payment/model/PaymentFixture.h"

namespace PartageNoteModeleTest {

using Montants = std::vector<double>;

Montants MontantsUnites(CPartageNoteModele& m) {
  Montants montants;
  for (int i = 0; i < m.Unites().GetSize(); ++i) montants.push_back(m.Unites().Get(i)->GetMontant());
  return montants;
}

SLignePartage Ligne(double montant, double quantite = 1, uint8_t type = 1, const char* code = "A") {
  SLignePartage l;
  l.type = type;
  l.code = code;
  l.libelle = Chaine("Article ") + code;
  l.quantite = quantite;
  l.montant = montant;
  return l;
}

std::string Cellule(const CPartageRecord& r, int c) { return r.GetCellule(c).GetString(); }

TEST(PartageRecordTest, AmountsAreRoundedAndWrittenWithTheSymbol) {
  FDictionnary<int> images;
  images.SetAt("A10", 0);
  const CPartageRecord unite("A10", "Vin", "EUR", 12.345, 0, 0, 2, &images, 0);
  EXPECT_DOUBLE_EQ(unite.GetMontant(), 12.35);
  EXPECT_EQ(Cellule(unite, 1), "12.35 EUR");
  EXPECT_EQ(unite.GetIcone(0), 0);
  EXPECT_EQ(unite.GetIcone(1), -1);
  const CPartageRecord autre("B", "Eau", "", -2.5, 0, 0, 2, &images, 0);
  EXPECT_EQ(Cellule(autre, 1), "-2.50");
  EXPECT_EQ(autre.GetIcone(0), -1);
  // A part: no change gives an empty cell, a kept amount of 0 still shows.
  const CPartageRecord partie("", "Personne 1", "EUR", 20, 0, 0, 2, nullptr, 20);
  EXPECT_EQ(Cellule(partie, 0), "Personne 1");
  EXPECT_EQ(Cellule(partie, 2), "");
  EXPECT_EQ(Cellule(partie, 3), "0.00 EUR");
  EXPECT_EQ(partie.GetIcone(0), -1);
  const CPartageRecord rendu("", "Personne 2", "EUR", 50, 20, 30, 2, nullptr, 30);
  EXPECT_EQ(Cellule(rendu, 2), "20.00 EUR");
  EXPECT_EQ(Cellule(rendu, 3), "30.00 EUR");
}

TEST(PartageUnitesTest, EachUnitCarriesItsShareOfWhatIsLeft) {
  struct Cas {
    const char* nom;
    std::vector<SLignePartage> lignes;
    double reste;
    Montants unites;
  };
  const Cas cas[] = {
      {"equal discount share", {Ligne(10), Ligne(5)}, 14, {9.5, 4.5}},
      {"remainder on the last line", {Ligne(10), Ligne(10), Ligne(10)}, 29, {9.67, 9.67, 9.66}},
      {"remainder on the last unit", {Ligne(10, 3)}, 10, {3.33, 3.33, 3.34}},
      {"fractional quantity: one unit", {Ligne(10, 2.5)}, 10, {10}},
      {"negative quantity: one unit", {Ligne(10, -2)}, 10, {10}},
      {"quantity 0 counts in the share", {Ligne(10, 0), Ligne(5)}, 14, {4.5}},
      {"amount 0 and other kinds do not count", {Ligne(0), Ligne(6, 1, 2), Ligne(10)}, 9, {9}},
      {"no counted line", {Ligne(0), Ligne(4, 1, 3)}, 0, {}},
      {"a huge quantity: one unit", {Ligne(10, 1e9)}, 10, {10}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CPartageNoteModele m(c.reste, 2, "EUR");
    m.RemplirUnites(c.lignes);
    EXPECT_EQ(MontantsUnites(m), c.unites);
  }
}

class PartageModeleTest : public PaymentTest {
 protected:
  void SetUp() override {
    PaymentTest::SetUp();
    // The four modes of the fixture alone.
    CModeRegl modes;
    for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext()) {
      const Chaine code(static_cast<const char*>(modes.GetBuffer()) + CModeRegl::kCode, CModeRegl::kTailleCode, true);
      if (code != "CB" && code != "CHQ" && code != "ESP" && code != "TR") {
        ASSERT_TRUE(modes.DeleteOne(p));
      }
    }
  }
  std::unique_ptr<CPartageNoteModele> Modele(const std::vector<SLignePartage>& lignes, double reste) {
    auto m = std::make_unique<CPartageNoteModele>(reste, 2, "EUR");
    m->RemplirUnites(lignes);
    return m;
  }
  std::vector<std::string> Libelles(CPartageNoteModele& m) {
    std::vector<std::string> libelles;
    for (int i = 0; i < m.Unites().GetSize(); ++i) libelles.push_back(Cellule(*m.Unites().Get(i), 0));
    return libelles;
  }
  static sReglementPartage Entree(const char* code, double compte, double rendu = 0) {
    sReglementPartage e;
    e.SetCode(code);
    e.montantCompte = e.montantRecu = compte;
    e.rendu = rendu;
    return e;
  }
  static std::vector<std::pair<std::string, double>> Ordre(CPartageNoteModele& m) {
    std::vector<std::pair<std::string, double>> ordre;
    for (int i = 0; i < m.Reglements().GetSize(); ++i)
      ordre.emplace_back(m.Reglements()[i].GetCode().GetString(), m.Reglements()[i].montantCompte);
    return ordre;
  }
  std::vector<std::string> Touches(const CPartageNoteModele::PageModes& page) {
    std::vector<std::string> textes;
    for (const auto& t : page.touches)
      if (t.visible) textes.push_back(t.texte.GetString());
    return textes;
  }
  void AjouterImage(const char* code, const QByteArray& octets) {
    CImages images;
    images.InitBuffer();
    auto* r = static_cast<uint8_t*>(images.GetBuffer());
    RecordPutText(r, CImages::kCode, CImages::kCodeSize, code);
    r[CImages::kTypeImage] = CImages::imageArticleVignette;
    r[CImages::kFormat] = 1;
    ASSERT_TRUE(images.SetBlobValue(CImages::kVarImage, octets.constData(), static_cast<size_t>(octets.size())));
    ASSERT_GE(images.Insert(), 0);
  }
  static QByteArray Bmp(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "BMP");
    return octets;
  }
};

TEST_F(PartageModeleTest, TheTicketsLinesGiveTheUnits) {
  ASSERT_NE(ticket->AjouterArticle("A10", 0, false, 0, 0, 3, 0), nullptr);
  const std::vector<SLignePartage> lignes = CPartageNoteModele::LireLignes(ticket->GetPiece());
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(std::string(lignes[1].code.GetString()), "A10");
  EXPECT_DOUBLE_EQ(lignes[1].quantite, 3);
  EXPECT_DOUBLE_EQ(lignes[1].montant, 30);
  auto m = Modele(lignes, 36);
  EXPECT_EQ(MontantsUnites(*m), Montants({8, 9.33, 9.33, 9.34}));
}

TEST_F(PartageModeleTest, ShareOneUnit) {
  auto m = Modele({Ligne(1, 1, 1, "A"), Ligne(2, 1, 1, "B"), Ligne(10, 1, 1, "C"), Ligne(4, 1, 1, "D")}, 17);
  QAbstractItemModelTester verif(&m->Unites(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Nothing marked: nothing to share.
  EXPECT_FALSE(m->PartagerProduit(3));
  m->BasculerArticle(2);
  EXPECT_TRUE(m->MAJBoutonsReglement().partageProduit);
  EXPECT_FALSE(m->PartagerProduit(0));
  ASSERT_TRUE(m->PartagerProduit(3));
  EXPECT_EQ(MontantsUnites(*m), Montants({1, 2, 3.33, 3.33, 3.34, 4}));
  EXPECT_EQ(Libelles(*m), std::vector<std::string>({"Article A", "Article B", "Article C (Partage)",
                                                    "Article C (Partage)", "Article C (Partage)", "Article D"}));
  EXPECT_EQ(m->m_nNbMarques, 0);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 0);
  EXPECT_DOUBLE_EQ(m->m_dTotalMarque, 0);
  // A share is never shared again, although its key is enabled.
  m->BasculerArticle(3);
  EXPECT_TRUE(m->MAJBoutonsReglement().partageProduit);
  EXPECT_FALSE(m->PartagerProduit(2));
  EXPECT_EQ(m->Unites().GetSize(), 6);
  m->BasculerArticle(3);
  // The third row shared in two: rows 3 and 4, the fourth becomes the fifth.
  auto d = Modele({Ligne(1, 1, 1, "A"), Ligne(2, 1, 1, "B"), Ligne(6, 1, 1, "C"), Ligne(4, 1, 1, "D")}, 13);
  d->BasculerArticle(2);
  ASSERT_TRUE(d->PartagerProduit(2));
  EXPECT_EQ(MontantsUnites(*d), Montants({1, 2, 3, 3, 4}));
  EXPECT_EQ(Libelles(*d)[4], "Article D");
}

TEST_F(PartageModeleTest, SharesOfATinyUnit) {
  auto m = Modele({Ligne(0.01)}, 0.01);
  m->BasculerArticle(0);
  ASSERT_TRUE(m->PartagerProduit(2));
  EXPECT_EQ(MontantsUnites(*m), Montants({0.01, 0}));
  EXPECT_EQ(Cellule(*m->Unites().Get(1), 1), "0.00 EUR");
  auto t = Modele({Ligne(0.01)}, 0.01);
  t->BasculerArticle(0);
  EXPECT_FALSE(t->PartagerProduit(3));
  EXPECT_EQ(MontantsUnites(*t), Montants({0.01}));
  EXPECT_TRUE(t->Unites().Get(0)->m_bMarque);
}

TEST_F(PartageModeleTest, PaymentModePages) {
  AjouterMode("CV", "Chèque vacances", CModeRegl::natChequeVacances);
  AjouterMode("VIR", "", CModeRegl::natVirement);
  auto m = Modele({Ligne(10)}, 10);
  CPartageNoteModele::PageModes page;
  ASSERT_TRUE(m->AfficherModesReglement(false, page));
  EXPECT_EQ(Touches(page), std::vector<std::string>({"Carte bancaire", "Chèque", "Chèque vacances", "Espèces"}));
  EXPECT_EQ(page.fleches, CPartageNoteModele::kSuivante);
  EXPECT_EQ(std::string(m->GetCodeTouche(CPartageNoteModele::kModeRegl1 + 3).GetString()), "ESP");
  m->SetPage(1);
  ASSERT_TRUE(m->AfficherModesReglement(false, page));
  // A mode without a label shows its code, on the key and in its tooltip.
  EXPECT_EQ(Touches(page), std::vector<std::string>({"Titre restaurant", "VIR"}));
  EXPECT_EQ(std::string(page.touches[1].infobulle.GetString()), "VIR");
  EXPECT_FALSE(page.touches[2].visible);
  EXPECT_FALSE(page.touches[3].visible);
  EXPECT_EQ(page.fleches, CPartageNoteModele::kPrecedente);
  // Back to the first page from its recorded start; codes on the keys.
  m->SetPage(0);
  ASSERT_TRUE(m->AfficherModesReglement(true, page));
  EXPECT_EQ(Touches(page), std::vector<std::string>({"CB", "CHQ", "CV", "ESP"}));
  // The first mode of the second page deleted: that page shows nothing.
  {
    CModeRegl modes;
    ASSERT_GE(modes.GetEqual(0, "TR\0\0\0\0", CModeRegl::kTailleCode), 0);
    ASSERT_TRUE(modes.DeleteOne());
  }
  m->SetPage(1);
  ASSERT_TRUE(m->AfficherModesReglement(false, page));
  EXPECT_TRUE(Touches(page).empty());
  EXPECT_EQ(page.fleches, CPartageNoteModele::kPrecedente);
}

TEST_F(PartageModeleTest, ExactlyFourModesNeedNoPageKey) {
  auto m = Modele({Ligne(10)}, 10);
  CPartageNoteModele::PageModes page;
  ASSERT_TRUE(m->AfficherModesReglement(false, page));
  EXPECT_EQ(Touches(page).size(), 4u);
  EXPECT_EQ(page.fleches, CPartageNoteModele::kSansFleche);
}

TEST_F(PartageModeleTest, WhichKeysMayBePressed) {
  auto m = Modele({Ligne(4.5), Ligne(3.2), Ligne(2)}, 9.7);
  CPartageNoteModele::PageModes page;
  ASSERT_TRUE(m->AfficherModesReglement(false, page));  // CB CHQ ESP TR
  auto modes = [&] {
    const auto etat = m->MAJBoutonsReglement();
    return std::vector<bool>(etat.modes, etat.modes + CPartageNoteModele::kModesParPage);
  };
  // Nothing marked, nothing keyed: the part takes everything left.
  EXPECT_EQ(modes(), std::vector<bool>(4, true));
  EXPECT_TRUE(m->MAJBoutonsReglement().multiReglements);
  m->BasculerArticle(0);
  m->BasculerArticle(1);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 7.7);
  EXPECT_DOUBLE_EQ(m->m_dSaisie, 7.7);
  EXPECT_FALSE(m->MAJBoutonsReglement().partageProduit);
  m->m_dSaisie = 0;
  EXPECT_EQ(modes(), std::vector<bool>(4, false));
  // A quantity of vouchers: only the voucher modes.
  m->m_dSaisie = 8.5;
  m->m_nQuantite = 3;
  EXPECT_EQ(modes(), std::vector<bool>({false, false, false, true}));
  m->m_nQuantite = 0;
  m->BasculerArticle(0);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 3.2);
  EXPECT_TRUE(m->MAJBoutonsReglement().partageProduit);
  // No unit left: no payment key and no multi-payment.
  m->Unites().Vider();
  m->m_dSaisie = 5;
  EXPECT_EQ(modes(), std::vector<bool>(4, false));
  EXPECT_FALSE(m->MAJBoutonsReglement().multiReglements);
}

TEST_F(PartageModeleTest, ValidationOrdersTheEntries) {
  struct Cas {
    const char* nom;
    std::vector<sReglementPartage> entrees;
    bool cheque, carte;
    std::vector<std::pair<std::string, double>> ordre;
  };
  const Cas cas[] = {
      {"cheques then cards, latest first",
       {Entree("CHQ", 20), Entree("CHQ", 15), Entree("CB", 10)}, false, false,
       {{"CHQ", 15}, {"CHQ", 20}, {"CB", 10}}},
      {"last payment in cash: only the change orders",
       {Entree("CHQ", 20), Entree("CHQ", 15), Entree("CB", 10), Entree("ESP", 0, 2), Entree("ESP", 1)}, false, false,
       {{"CHQ", 20}, {"CHQ", 15}, {"CB", 10}, {"ESP", 1}, {"ESP", 0}}},
      {"both allowed above the ticket", {Entree("CHQ", 20), Entree("CHQ", 15), Entree("CB", 10)}, true, true,
       {{"CHQ", 20}, {"CHQ", 15}, {"CB", 10}}},
      {"increasing change, equal ones in order",
       {Entree("ESP", 1, 0), Entree("ESP", 2, 3), Entree("TR", 3, 0), Entree("ESP", 4, 1)}, false, false,
       {{"ESP", 1}, {"TR", 3}, {"ESP", 4}, {"ESP", 2}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto m = Modele({Ligne(40)}, 40);
    for (const sReglementPartage& e : c.entrees) m->Reglements().Add(e);
    m->OrdonnerReglements(c.cheque, c.carte);
    EXPECT_EQ(Ordre(*m), c.ordre);
  }
}

TEST_F(PartageModeleTest, ArticlePicturesAreThumbnails) {
  QImage grande(64, 48, QImage::Format_RGB32);
  grande.fill(QColor(10, 20, 30));
  grande.setPixel(10, 10, qRgb(200, 0, 0));
  AjouterImage("A10", Bmp(grande));
  AjouterImage("B", QByteArray("BM\x10\0\0\0not a picture", 19));
  auto m = Modele({Ligne(10, 1, 1, "A10"), Ligne(5, 1, 1, "B")}, 15);
  m->ChargerImages({Ligne(10, 1, 1, "A10"), Ligne(5, 1, 1, "B")}, true);
  ASSERT_EQ(m->GetImages().size(), 1u);
  EXPECT_EQ(m->GetImages()[0].size(), QSize(32, 32));
  // The corner's colour is the transparent one.
  EXPECT_EQ(qAlpha(m->GetImages()[0].pixel(0, 0)), 0);
  EXPECT_EQ(m->Unites().Get(0)->GetIcone(0), 0);
  EXPECT_EQ(m->Unites().Get(1)->GetIcone(0), -1);
  EXPECT_FALSE(m->Unites().data(m->Unites().index(1, 0), Qt::DecorationRole).isValid());
  EXPECT_TRUE(m->Unites().data(m->Unites().index(0, 0), Qt::DecorationRole).isValid());
  // The shares keep their article's picture.
  m->BasculerArticle(0);
  ASSERT_TRUE(m->PartagerProduit(2));
  EXPECT_EQ(m->Unites().Get(1)->GetIcone(0), 0);
  // Without transparency the key colour is the register's own.
  CPartageNoteModele opaque(10, 2, "EUR");
  opaque.AjouterImage("A10", grande, false);
  EXPECT_EQ(qAlpha(opaque.GetImages()[0].pixel(0, 0)), 255);
}

TEST_F(PartageModeleTest, PartsGridPassesTheModelChecks) {
  auto m = Modele({Ligne(10)}, 10);
  QAbstractItemModelTester verif(&m->Parties(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  m->Parties().SetTitres({QStringLiteral("Ventilation"), QStringLiteral("Montant perçu")});
  m->Parties().Ajouter(std::make_unique<CPartageRecord>("", "Personne 1", "EUR", 10, 0, 10, 2, nullptr, 10));
  EXPECT_FALSE(m->Parties().data(m->Parties().index(0, 0), Qt::DecorationRole).isValid());
  EXPECT_EQ(m->Parties().data(m->Parties().index(0, 2), Qt::DisplayRole).toString(), QString());
  EXPECT_EQ(m->Parties().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Montant perçu"));
  m->Parties().Retirer(0);
  EXPECT_EQ(m->Parties().rowCount(), 0);
}

}  // namespace PartageNoteModeleTest
