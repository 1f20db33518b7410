// The dialogs of the document transfer: the targets offered by source,
// the supplier-order mode and its options, the kept option boxes, the
// rights and the reserved number; the list of the documents made.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "business/documents/TypePiece.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CCmdeClientCmdeFourn.h"
#include "management/editor/CPiecesGenereesDlg.h"
#include "management/editor/CTransfertPieceDlg.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"

namespace transfert_piece_dlg_test {

namespace {

using D = CTransfertPieceDlg;

class TransfertPieceDlgTest : public ListePiecesFixture {
 protected:
  // The record positions of the documents (type, prefix, number).
  static std::vector<long> Positions(uint8_t type, const char* prefix, std::initializer_list<int32_t> numbers) {
    std::vector<long> positions;
    CPiece pieces;
    for (int32_t n : numbers)
      if (pieces.GetPiece(type, prefix, n) >= 0) positions.push_back(pieces.GetCurrent());
    return positions;
  }
  void NumerotationManuelle(bool ventes, bool achats) {
    dossier.SocieteRecord()[dict::Societe::LivraisonBonsEtCommandes.offset] = ventes;
    dossier.SocieteRecord()[dict::Societe::FacturesEtReceptionBons.offset] = achats;
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
  }
  // The types whose radio is enabled, and the one checked.
  static std::pair<std::vector<int>, int> Cibles(const D& dlg, std::initializer_list<uint8_t> types) {
    std::vector<int> enabled;
    int checked = 0;
    for (uint8_t t : types) {
      if (dlg.GetCible(t)->isEnabled()) enabled.push_back(t);
      if (dlg.GetCible(t)->isChecked()) checked = t;
    }
    return {enabled, checked};
  }
};

constexpr std::initializer_list<uint8_t> kVentes = {20, 21, 22, 23};

TEST_F(TransfertPieceDlgTest, TargetsFollowTheSourceAndWhatWasTransferred) {
  ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 2), 0);
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 3, "C1", [](uint8_t* r) { r[CPiece::kTypeTransfert] = 22; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kBonReception, "BR", 4, "C1", [](uint8_t* r) { r[CPiece::kTypeTransfert] = 12; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 5), 0);
  ASSERT_GE(AddPiece(TypePiece::kBonLivraison, "BL", 6), 0);
  ASSERT_GE(AddPiece(TypePiece::kBonLivraison, "BL", 7, "C1", [](uint8_t* r) { r[CPiece::kTypeTransfert] = 23; }), 0);
  {
    // A delivery note goes to an invoice; one already transferred cannot,
    // and goes back to a quote.
    for (const auto& [numero, attendu] : {std::pair{6, std::make_pair(std::vector<int>{20, 21, 23}, 23)},
                                          std::pair{7, std::make_pair(std::vector<int>{20, 21}, 20)}}) {
      SCOPED_TRACE(numero);
      const std::vector<long> selection = Positions(TypePiece::kBonLivraison, "BL", {numero});
      D dlg;
      dlg.m_selection = &selection;
      dlg.show();
      EXPECT_EQ(Cibles(dlg, kVentes), attendu);
    }
  }
  {
    // The purchase dialog computes a new receipt date unless told not to.
    const std::vector<long> selection = Positions(TypePiece::kBonReception, "BR", {4});
    CTransfertPieceFrnDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    auto* date = dlg.findChild<QCheckBox*>(QStringLiteral("ctl26101"));
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->isChecked());
  }
  {
    // One invoice: back to a quote, no payment comment.
    const std::vector<long> selection = Positions(TypePiece::kFacture, "FA", {1});
    D dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(Cibles(dlg, kVentes), std::make_pair(std::vector<int>{20, 21, 22}, 20));
    EXPECT_TRUE(dlg.GetCommentaire()->isHidden());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Transfert en Devis"));
  }
  {
    // Two orders, one of them transferred: only a quote.
    const std::vector<long> selection = Positions(TypePiece::kCommandeClient, "", {2, 3});
    D dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(Cibles(dlg, kVentes), std::make_pair(std::vector<int>{20}, 20));
    EXPECT_TRUE(dlg.GetTiers()->isHidden());
  }
  {
    // A quote goes to an order; the payment comment is offered.
    const std::vector<long> selection = Positions(TypePiece::kDevis, "", {5});
    D dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(Cibles(dlg, kVentes), std::make_pair(std::vector<int>{21, 22, 23}, 21));
    EXPECT_FALSE(dlg.GetCommentaire()->isHidden());
    EXPECT_FALSE(dlg.GetTiers()->isHidden());
  }
  {
    // A receipt note already invoiced: back to an order.
    const std::vector<long> selection = Positions(TypePiece::kBonReception, "BR", {4});
    CTransfertPieceFrnDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(Cibles(dlg, {10, 11, 12}), std::make_pair(std::vector<int>{10}, 10));
  }
  {
    // A document gone: only Cancel.
    const std::vector<long> selection{123456};
    D dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("ctl1"))->isEnabled());
  }
}

TEST_F(TransfertPieceDlgTest, SupplierOrderModeComesAndGoesAndTheBoxesAreKept) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 1), 0);
  ERegKey key("Transfert Pièces Vente");
  key["Copier Textes"].Set(1u);
  key["Copier Textes2"].Set(0u);
  const std::vector<long> selection = Positions(TypePiece::kCommandeClient, "", {1});
  {
    D dlg;
    dlg.m_selection = &selection;
    dlg.show();
    const auto before = Cibles(dlg, kVentes);
    EXPECT_TRUE(dlg.GetTextes()->isChecked());
    dlg.GetCommandeFournisseur()->click();
    EXPECT_EQ(dlg.GetTypeCible(), TypePiece::kCommandeFournisseur);
    EXPECT_FALSE(dlg.GetTextes()->isChecked());
    EXPECT_EQ(Cibles(dlg, kVentes).first, std::vector<int>{});
    EXPECT_FALSE(dlg.GetTiers()->isEnabled());
    dlg.GetCommandeFournisseur()->click();
    EXPECT_EQ(Cibles(dlg, kVentes), before);
    EXPECT_EQ(dlg.GetTypeCible(), TypePiece::kBonLivraison);
    EXPECT_TRUE(dlg.GetTextes()->isChecked());
    // Cancelled: the boxes are still kept; a single depot: no depot box.
    dlg.GetTextes()->click();
    EXPECT_TRUE(dlg.GetDepot()->isHidden());
    dlg.reject();
  }
  EXPECT_EQ(key["Copier Textes"].Get(9u), 0u);
  EXPECT_EQ(key["Dépôt Tiers"].Get(9u), 9u);
}

TEST_F(TransfertPieceDlgTest, SupplierOrderOptionsAreAskedAndTheirLabelsKept) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 1), 0);
  const std::vector<long> selection = Positions(TypePiece::kCommandeClient, "", {1});
  ERegKey("Transfert Pièces Vente")["Libelles"].Set(1u);
  D dlg;
  dlg.m_selection = &selection;
  std::vector<bool> presets;
  bool accepte = false;
  dlg.m_optionsCommandes = [&](int nbPieces, CCommandesFournisseur::Options& options, QWidget*) {
    EXPECT_EQ(nbPieces, 1);
    presets.push_back(options.textesClient);
    options.textesClient = false;
    options.quantiteTotale = false;
    return accepte;
  };
  dlg.show();
  dlg.GetCommandeFournisseur()->click();
  dlg.accept();  // the options cancelled: the transfer dialog stays open
  EXPECT_TRUE(dlg.isVisible());
  accepte = true;
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(presets, (std::vector<bool>{true, true}));
  EXPECT_EQ(ERegKey("Transfert Pièces Vente")["Libelles"].Get(9u), 0u);
  CTransfertPieces::Choix choix;
  dlg.Lire(choix);
  EXPECT_EQ(choix.cible[CPiece::kTypePiece], TypePiece::kCommandeFournisseur);
  EXPECT_FALSE(choix.commandes.quantiteTotale);
}

TEST_F(TransfertPieceDlgTest, OptionsDialogGroupsOnlySeveralDocumentsAndAsksBeforeOK) {
  for (int count : {1, 3}) {
    CCmdeClientCmdeFourn dlg(count);
    dlg.m_options.textesClient = true;
    dlg.show();
    EXPECT_EQ(dlg.GetRegroupement()->isEnabled(), count > 1);
    EXPECT_TRUE(dlg.GetLibelles()->isChecked());
    if (count > 1) dlg.GetRegroupement()->click();
    dlg.GetReliquat()->click();
    dossier.Messages().QueueAnswer(EAppServices::kIdNo);
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_options.regroupement, count > 1);
    EXPECT_FALSE(dlg.m_options.quantiteTotale);
  }
}

TEST_F(TransfertPieceDlgTest, TargetRightAndTypedNumber) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeClient, "", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kBonLivraison, "BL", 7), 0);
  NumerotationManuelle(true, false);
  const std::vector<long> selection = Positions(TypePiece::kCommandeClient, "", {1});
  D dlg;
  dlg.m_selection = &selection;
  dlg.show();
  // A delivery note shows the number, an invoice never.
  EXPECT_FALSE(dlg.GetNumero()->isHidden());
  dlg.GetCible(TypePiece::kFacture)->click();
  EXPECT_TRUE(dlg.GetNumero()->isHidden());
  dlg.GetCible(TypePiece::kBonLivraison)->click();
  EXPECT_FALSE(dlg.GetNumero()->isHidden());
  dlg.OnProchain();
  EXPECT_EQ(std::string(dlg.GetNumeroValue().prefixe), "BL");
  EXPECT_EQ(dlg.GetNumeroValue().numero, 8);

  // Without the right of delivery notes: 5805, the dialog stays.
  EWistral::SetCurrentUser("U1", {106, 112});
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(Shown(5805));

  // A number in use: No keeps it typed, Yes takes the next free one.
  EWistral::SetCurrentUser("U2", {118});
  std::strcpy(dlg.GetNumeroValue().prefixe, "BL");
  dlg.GetNumeroValue().numero = 7;
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_FALSE(Messages().empty());
  const ERecordedMessage& question = Messages().back();
  EXPECT_NE((question.instruction + question.content).Find("Bon de livraison N° BL  7 existe déjà"), -1);
  EXPECT_EQ(dlg.GetNumeroValue().numero, 7);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_NE(RecordGet<int32_t>(dlg.Entete(), CPiece::kNumeroPiece), 7);
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(TransfertPieceDlgTest, AFreeTypedNumberGoesToTheDocumentAndTheCounter) {
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  NumerotationManuelle(false, true);
  const std::vector<long> selection = Positions(TypePiece::kCommandeFournisseur, "CF", {1});
  CTransfertPieceFrnDlg dlg;
  dlg.m_selection = &selection;
  dlg.show();
  EXPECT_EQ(dlg.GetTypeCible(), TypePiece::kBonReception);
  EXPECT_FALSE(dlg.GetNumero()->isHidden());
  std::strcpy(dlg.GetNumeroValue().prefixe, "BR");
  dlg.GetNumeroValue().numero = 40;
  dlg.accept();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  CTransfertPieces::Choix choix;
  dlg.Lire(choix);
  EXPECT_EQ(RecordGet<int32_t>(choix.cible.data(), CPiece::kNumeroPiece), 40);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(choix.cible.data() + CPiece::kPrefixePiece)), "BR");
  // The next number the company gives follows it.
  SNoPiece suivant;
  ASSERT_TRUE(dossier.Societe().GetNumeroPiece(nullptr, TypePiece::kBonReception, &suivant, false, false));
  EXPECT_GT(suivant.numero, 40);
}

using PiecesGenereesDlgTest = ListePiecesFixture;

TEST_F(PiecesGenereesDlgTest, TicksEnableTheButtonsAndModifyOpensTheTickedOnes) {
  ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", 1, "DUPONT"), 0);
  ASSERT_GE(AddPiece(TypePiece::kFacture, "FA", 2, "Établissements Durand et Fils de Bretagne"), 0);
  CPiece pieces;
  std::vector<long> positions;
  for (int32_t n : {1, 2})
    if (pieces.GetPiece(TypePiece::kFacture, "FA", n) >= 0) positions.push_back(pieces.GetCurrent());
  positions.push_back(987654);  // gone
  std::vector<int32_t> opened;
  CPiecesGenereesDlg dlg;
  dlg.m_titre.LoadString(4944);
  dlg.m_positions = &positions;
  dlg.m_ouvrir = [&](const PieceIdentite& id, bool) { opened.push_back(id.numero); };
  dlg.show();
  ASSERT_EQ(dlg.GetListe()->count(), 2);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Transfert des pièces sélectionnées..."));
  EXPECT_TRUE(dlg.GetListe()->item(0)->text().endsWith(QStringLiteral("   C1 - DUPONT")));
  // Its title and the longest entry are shown whole.
  EXPECT_GE(dlg.GetListe()->viewport()->width(), dlg.GetListe()->sizeHintForColumn(0));
  EXPECT_GT(dlg.width(), dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()));
  EXPECT_FALSE(dlg.GetModifier()->isEnabled());
  dlg.GetListe()->item(0)->setCheckState(Qt::Checked);
  dlg.GetListe()->item(1)->setCheckState(Qt::Checked);
  dlg.GetListe()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(dlg.GetModifier()->isEnabled());
  EXPECT_TRUE(dlg.GetImprimer()->isEnabled());
  dlg.GetListe()->item(0)->setCheckState(Qt::Checked);
  dlg.GetModifier()->click();
  EXPECT_EQ(opened, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(dlg.isVisible());

  // A stock document shows its caption alone; nothing ticked, nothing on.
  EXPECT_EQ(CPiecesGenereesDlg::TexteEntree(nullptr, Chaine("Inventaire N° 3"), true), Chaine("Inventaire N° 3"));
  const std::vector<long> none;
  CPiecesGenereesDlg empty;
  empty.m_positions = &none;
  empty.show();
  EXPECT_EQ(empty.GetListe()->count(), 0);
  EXPECT_FALSE(empty.GetModifier()->isEnabled());
  EXPECT_FALSE(empty.GetImprimer()->isEnabled());
}

}  // namespace

}  // namespace transfert_piece_dlg_test
