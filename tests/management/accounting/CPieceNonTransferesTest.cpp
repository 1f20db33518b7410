// The sheet of the items a transfer left out: a page for each list that
// holds something, its count and rows; the party names by the kind of
// payment and the currency names from the currencies table.
#include "management/accounting/CPieceNonTransferes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include "business/company/CDevises.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "dict/Devises.h"
#include "framework/qt/QtText.h"
#include "tests/business/accounting/AccountingDossier.h"

namespace c_piece_non_transferes_test {

void Application() {
  static int argc = 1;
  static char name[] = "test_management_accounting";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class PiecesNonTransferees : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    ASSERT_TRUE(m_dossier.IsReady());
    CDevises devises;
    devises.InitBuffer();
    AccountingDossier::Texte(static_cast<uint8_t*>(devises.GetBuffer()), dict::Devises::Code, "EUR");
    AccountingDossier::Texte(static_cast<uint8_t*>(devises.GetBuffer()), dict::Devises::Libelle, "Euro");
    ASSERT_GE(devises.Insert(), 0);
    AccountingDossier::AddClient("DUO", "Client Duo", "411DUO");
    AccountingDossier::AddFourn("DUO", "Fournisseur Duo", "401DUO");
  }
  static long Facture(int32_t numero, const char* devise) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FA", numero);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    AccountingDossier::Texte(e, dict::Piece::CodeDevise, devise);
    AccountingDossier::Texte(e, dict::Piece::CodeTiers, "DUO");
    AccountingDossier::Texte(e, dict::Piece::NomTiers, "Client Duo");
    return pieces.Insert();
  }
  static long Paiement(uint8_t origine) {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
    r[CPaiement::kOrigine] = origine;
    AccountingDossier::Texte(r, dict::Paiement::CodeTiers, "DUO");
    AccountingDossier::Texte(r, dict::Paiement::CodeDevise, "EUR");
    RecordPut<double>(r, CPaiement::kMontant, 12.5);
    paiements.InitNumeroPaiement(false);
    return paiements.Insert();
  }
  static std::vector<QString> Onglets(const CPieceNonTransferes& sheet) {
    std::vector<QString> titres;
    for (int i = 0; i < sheet.GetSheet()->count(); ++i) titres.push_back(sheet.GetSheet()->tabText(i));
    return titres;
  }
  static QString Nombre(const CPieceNonTransferes& sheet, int page) {
    auto* label = sheet.GetSheet()->widget(page)->findChild<QLabel*>(QStringLiteral("ctl25922"));
    return label ? label->text() : QString();
  }

  AccountingDossier m_dossier;
};

TEST_F(PiecesNonTransferees, PagesOnlyForListsWithItems) {
  const std::vector<int32_t> ventes{static_cast<int32_t>(Facture(1, "EUR")), static_cast<int32_t>(Facture(2, "EUR"))};
  const std::vector<int32_t> fourns{static_cast<int32_t>(Paiement(2))};
  const std::vector<int32_t> vide;
  CPieceNonTransferes sheet(ventes, vide, vide, fourns, &vide);
  EXPECT_EQ(Onglets(sheet), (std::vector<QString>{u"Ventes"_qs, u"Règlements fournisseurs"_qs}));
  EXPECT_EQ(Nombre(sheet, 0), u"2 enregistrement(s)"_qs);
  EXPECT_EQ(Nombre(sheet, 1), u"1 enregistrement(s)"_qs);
  EXPECT_EQ(sheet.windowTitle(), u"Pièces non transférées en comptabilité..."_qs);
  auto* liste = sheet.GetSheet()->widget(0)->findChild<QTreeWidget*>(QStringLiteral("ctl26388"));
  ASSERT_TRUE(liste);
  EXPECT_EQ(liste->topLevelItemCount(), 2);
  EXPECT_FALSE(liste->headerItem()->text(0).isEmpty());

  // No register-payment list: no page for it, whatever the others hold.
  const std::vector<int32_t> caisse{static_cast<int32_t>(Paiement(1))};
  CPieceNonTransferes sans(ventes, vide, caisse, vide, nullptr);
  EXPECT_EQ(Onglets(sans), (std::vector<QString>{u"Ventes"_qs, u"Réglements Clients"_qs}));
}

// Row texts: a register payment of a code both customer and supplier
// names the customer, a supplier payment the supplier; a currency missing
// from the table leaves its name empty; a record gone is skipped.
TEST_F(PiecesNonTransferees, RowTexts) {
  Chaine texte;
  ASSERT_TRUE(CPieceNonTransferes::TexteLigne(CPieceNonTransferes::kReglCaisse, Paiement(1), texte));
  EXPECT_STREQ(texte.GetString(), "12,50\tEuro\tDUO\tClient Duo");
  ASSERT_TRUE(CPieceNonTransferes::TexteLigne(CPieceNonTransferes::kReglFrn, Paiement(2), texte));
  EXPECT_STREQ(texte.GetString(), "12,50\tEuro\tDUO\tFournisseur Duo");
  const long usd = Facture(3, "USD");
  ASSERT_TRUE(CPieceNonTransferes::TexteLigne(CPieceNonTransferes::kVentes, usd, texte));
  EXPECT_EQ(std::string(texte.GetString()).rfind("\t", 0), 0u) << texte.GetString();
  EXPECT_NE(std::string(texte.GetString()).find("\tDUO - Client Duo"), std::string::npos) << texte.GetString();
  GDataTable pieces(CPiece::kTableId);
  ASSERT_GE(pieces.RePos(usd), 0);
  ASSERT_TRUE(pieces.DeleteOne(usd));
  EXPECT_FALSE(CPieceNonTransferes::TexteLigne(CPieceNonTransferes::kVentes, usd, texte));
  CPieceNonTransferes sheet({static_cast<int32_t>(usd)}, {}, {}, {}, nullptr);
  EXPECT_EQ(Nombre(sheet, 0), u"1 enregistrement(s)"_qs) << "the count is the list's";
}

}  // namespace c_piece_non_transferes_test
