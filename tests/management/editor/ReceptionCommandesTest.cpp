// The reception of supplier orders: the partial reception with its own
// column titles, the transfer into receipt notes that receives exactly
// what was marked and hands on the articles received, the clearing of
// every quantity to receive on closing, the rights of the two transfers
// and a write that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CReceptionGlobaleDlg.h"
#include "management/editor/CReceptionPartielleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "tests/fixtures/Engine.h"
#include "ui/controls/CDateEdit.h"
#include "tests/management/editor/CommandesFixture.h"

namespace reception_commandes_test {

namespace {

using namespace commandes_test;
namespace L = dict::Ligne;
using Dlg = CReceptionGlobaleDlg;

class ReceptionCommandesTest : public CommandesFixture {
 protected:
  void SetUp() override {
    CommandesFixture::SetUp();
    PartyEffects::SetMajCumulsFournisseur([](uint8_t*, bool, double, bool) { return true; });
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsFournisseur({});
    CommandesFixture::TearDown();
  }
  long Commande(const char* prefixe, int32_t numero, int jours, const std::vector<Ligne>& lignes) {
    return CommandesFixture::Commande(TypePiece::kCommandeFournisseur, prefixe, numero, jours, lignes);
  }
  static std::function<int(CReceptionPartielleDlg&)> Partielle(std::vector<const char*> quantites, bool ok = true) {
    return CommandesFixture::Partielle<CReceptionPartielleDlg>(std::move(quantites), ok);
  }
  // The transfer confirmed, the documents made not asked for; what it
  // made and received is kept.
  void Transferer(Dlg& dialogue) {
    dialogue.m_executerTransfert = [this](CTransfertCommandeDlg& transfert) {
      transfert.show();
      typeCible = transfert.GetTypeCible();
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      dossier.Messages().QueueAnswer(EAppServices::kIdNo);
      transfert.accept();
      generees = transfert.GetGenerees();
      return transfert.result();
    };
    dialogue.m_commandesALivrer = [this](const std::vector<Chaine>& codes) { recus = codes; ++recherches; };
  }
  uint8_t typeCible = 0;
  std::vector<long> generees;
  std::vector<Chaine> recus;
  int recherches = 0;
};

// A partial reception of 3 of 10 (its component of 20 following with 6)
// and a pointed order with 1 of 4 received already: two receipt notes of
// 3, the first order left open, partly received, the second closed, both
// let go; the stock takes the 6 received and the search for customer
// orders gets the articles received, components included.
TEST_F(ReceptionCommandesTest, AFullAndAPartialReceptionMakeTheirReceiptNotes) {
  Article("A", 0);
  Article("B", 0);
  const long partielle = Commande("CF", 1, 2, {{"A", 10}});
  Composant(partielle, "B", 20);
  const long pointee = Commande("CF", 2, 1, {{"A", 4, 1}});
  Dlg dialogue;
  Transferer(dialogue);
  Executer(dialogue, {}, false, [&] {
    EXPECT_EQ(Lignes(dialogue), (std::vector<long>{partielle, pointee}));
    dialogue.m_executerPartielle = [&](CReceptionPartielleDlg& fenetre) {
      fenetre.show();
      EXPECT_TRUE(fenetre.windowTitle().startsWith(ToQString(Chaine(CReceptionPartielleDlg::kTitre))));
      EXPECT_NE(fenetre.findChild<QLabel*>(QStringLiteral("ctl25512")), nullptr);
      EGrid& grille = fenetre.GetGrille();
      std::vector<Chaine> titres;
      for (int col = 0; col < grille.GetNbCols(); ++col)
        if (grille.GetColId(col) == L::QteSoldee.id || grille.GetColId(col) == L::QteLivree.id)
          titres.push_back(grille.GetColTitle(col));
      EXPECT_EQ(titres, (std::vector<Chaine>{"Qté déjà réceptionnée", "Qté à réceptionner"}));
      Saisir(fenetre, 0, "3");
      fenetre.accept();
      return fenetre.result();
    };
    dialogue.Partielle(partielle);
    EXPECT_EQ(LireComposant(partielle), (std::pair<double, double>{0, 6}));
    dialogue.PointerCommande(pointee);
    EXPECT_EQ(dialogue.GetNbMarquees(), 2);
    dialogue.OnCommande(Dlg::IDC_RECEPTION);
    EXPECT_EQ(dialogue.GetNbMarquees(), 0);
  });
  EXPECT_EQ(typeCible, TypePiece::kBonReception);
  ASSERT_EQ(generees.size(), 2u);
  EXPECT_EQ(Pieces(TypePiece::kBonReception), generees);
  EXPECT_DOUBLE_EQ(Quantite(generees[0]), 3);
  EXPECT_DOUBLE_EQ(Quantite(generees[1]), 3);
  EXPECT_EQ(Lire(partielle), (Etat{0, 0, 0, 0, 0, 1, {{3, 0}}}));
  EXPECT_EQ(LireComposant(partielle), (std::pair<double, double>{6, 0}));
  EXPECT_EQ(Lire(pointee).lignes, (std::vector<std::pair<double, double>>{{4, 0}}));
  EXPECT_NE(Lire(pointee).cloture, 0);
  for (long p : {partielle, pointee}) EXPECT_FALSE(Verrouillee(p));
  EXPECT_DOUBLE_EQ(Stock("A", CArticle::kQteEntrees), 6);
  EXPECT_EQ(recus, (std::vector<Chaine>{"A", "B"}));
  EXPECT_EQ(recherches, 1);
}

// The reception's transfer: "&Bon de Réception", the two date radios
// enabled only while a new date is asked; the order's delivery delay moves
// the receipt note's delivery date; the options are kept under "Réception
// Commandes Achat" whatever the end.
TEST_F(ReceptionCommandesTest, TheDelayOfTheOrderMovesTheDateAndTheOptionsAreKept) {
  Article("A", 0);
  const long commande = Commande("CF", 1, 1, {{"A", 2}});
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(commande));
    RecordPut<int16_t>(R(p), CPiece::kDelaiLivraison, 5);
    ASSERT_GE(p.Update(commande), 0);
  }
  Dlg dialogue;
  Transferer(dialogue);
  const auto executer = dialogue.m_executerTransfert;
  EDate date;
  dialogue.m_executerTransfert = [&](CTransfertCommandeDlg& transfert) {
    transfert.show();
    EXPECT_EQ(transfert.GetBL()->text(), ToQString(Chaine("&Bon de Réception")));
    transfert.GetNouvelleDate()->setChecked(false);
    EXPECT_FALSE(transfert.GetDateDelai()->isEnabled());
    transfert.GetNouvelleDate()->setChecked(true);
    EXPECT_TRUE(transfert.GetDateDelai()->isEnabled());
    EXPECT_TRUE(transfert.GetDateDelai()->isChecked()) << "the delay by default";
    date = transfert.GetDate()->GetDate();
    return executer(transfert);
  };
  Executer(dialogue, {}, false, [&] {
    dialogue.PointerCommande(commande);
    dialogue.OnCommande(Dlg::IDC_RECEPTION);
  });
  ASSERT_EQ(generees.size(), 1u);
  CPiece note;
  ASSERT_TRUE(note.RePosPiece(generees[0]));
  EXPECT_EQ(RecordGet<EDate>(R(note), CPiece::kDateLivraison), date + 5);
  ERegKey cle("Réception Commandes Achat");
  EXPECT_EQ(cle["Date"].Get(9u), 1u);
  EXPECT_EQ(cle["DelaiLiv"].Get(9u), 1u);
  EXPECT_EQ(cle["Copier Textes"].Get(9u), 1u);
}

// Pointing all enables the partial reception, unpointing all disables it
// while the list holds orders; a double click on an unpointed order still
// opens it, and the menu's entries follow their buttons. Closing clears
// the quantities to receive of the lines and of their components.
TEST_F(ReceptionCommandesTest, ButtonsFollowTheMarksAndClosingClearsEveryQuantityToReceive) {
  Article("A", 0);
  const long commande = Commande("CF", 1, 1, {{"A", 2}});
  Composant(commande, "A", 4);
  Dlg dialogue;
  dialogue.m_choisirMenu = [](const std::vector<std::pair<int, bool>>&, QPoint) { return 0; };
  int ouvertes = 0;
  Executer(dialogue, {}, false, [&] {
    QPushButton* partielle = dialogue.GetBouton(Dlg::IDC_PARTIELLE);
    dialogue.ToutPointer(true);
    EXPECT_TRUE(partielle->isEnabled());
    EXPECT_TRUE(dialogue.GetBouton(Dlg::IDC_RECEPTION)->isEnabled());
    dialogue.ToutPointer(false);
    EXPECT_FALSE(partielle->isEnabled());
    EXPECT_FALSE(Verrouillee(commande));
    dialogue.OnMenu(QPoint(), false);
    const std::vector<std::pair<int, bool>> menu = {{Dlg::ID_PARTIELLE, false}, {Dlg::ID_POINTER, true},
                                                    {Dlg::ID_DEPOINTER, false}, {Dlg::ID_RECEPTION, false},
                                                    {Dlg::ID_FACTURE, false},   {Dlg::ID_PROPRIETES, true}};
    EXPECT_EQ(dialogue.GetDernierMenu(), menu);

    dialogue.m_executerPartielle = [&](CReceptionPartielleDlg& fenetre) {
      ++ouvertes;
      return Partielle({"3"})(fenetre);
    };
    dialogue.GetGrille().SetFocus(0, dict::Piece::NumeroPiece.id);
    dialogue.GetGrille().GetMsg()->OnDblClick(0, 0);
    EXPECT_EQ(ouvertes, 1);
    EXPECT_EQ(Lire(commande).partiel, 1);
    EXPECT_EQ(LireComposant(commande), (std::pair<double, double>{0, 6}));
  });
  EXPECT_EQ(Lire(commande), (Etat{0, 0, 0, 0, 0, 0, {{0, 0}}}));
  EXPECT_EQ(LireComposant(commande), (std::pair<double, double>{0, 0}));
  EXPECT_FALSE(Verrouillee(commande));
}

// Each transfer needs its right: without it (the button's, or the target's
// chosen in the transfer dialog) 5805 is shown and nothing changes: the
// order stays pointed and locked, no document is made, no customer order
// is looked for.
TEST_F(ReceptionCommandesTest, EachTransferWithoutItsRightChangesNothing) {
  Article("A", 0);
  const long commande = Commande("CF", 1, 1, {{"A", 2}});
  struct Cas {
    int bouton;
    std::set<int> droits;
    bool ouvert;  // the transfer dialog opens, its invoice target chosen
  };
  const Cas cas[] = {{Dlg::IDC_RECEPTION, {141}, false},
                     {Dlg::IDC_FACTURE, {135}, false},
                     {Dlg::IDC_RECEPTION, {135}, true}};
  for (const Cas& c : cas) {
    EWistral::SetCurrentUser("SANS", c.droits);
    bool ouvert = false;
    Dlg dialogue;
    dialogue.m_executerTransfert = [&](CTransfertCommandeDlg& transfert) {
      ouvert = true;
      transfert.show();
      transfert.GetFacture()->click();
      dossier.Messages().Clear();
      transfert.accept();
      return transfert.result();
    };
    dialogue.m_commandesALivrer = [&](const std::vector<Chaine>&) { ++recherches; };
    Executer(dialogue, {}, false, [&] {
      dialogue.PointerCommande(commande);
      dossier.Messages().Clear();
      dialogue.OnCommande(c.bouton);
      EXPECT_EQ(ouvert, c.ouvert) << c.bouton;
      EXPECT_TRUE(Dit(5805)) << c.bouton;
      EXPECT_EQ(Lire(commande).pointe, 1);
      EXPECT_TRUE(Verrouillee(commande));
      EXPECT_EQ(dialogue.GetNbMarquees(), 1);
    });
    EXPECT_EQ(recherches, 0);
    EXPECT_TRUE(Pieces(TypePiece::kBonReception).empty());
    EXPECT_TRUE(Pieces(TypePiece::kFactureFournisseur).empty());
    EXPECT_FALSE(Verrouillee(commande));
  }
}

// A receipt note whose lines cannot be written: the order keeps its
// quantities, its mark and its lock, the run names it, the stock and the
// dossier are as before and no customer order is looked for.
TEST_F(ReceptionCommandesTest, AFailedWriteLeavesTheOrderAsItWasAndSaysSo) {
  Article("A", 0);
  const long refusee = Commande("CF", 1, 2, {{"A", 10}, {"A", 5}});
  CLigne lignes;
  const std::string table = lignes.GetRubric()->GetName().GetString();
  // The second line of a receipt note breaks the index.
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table +
                                               "\"(substr(k0, 1, 9)) WHERE substr(k0, 1, 1) = X'0B'"));
  Dlg dialogue;
  Transferer(dialogue);
  Executer(dialogue, {}, false, [&] {
    dialogue.m_executerPartielle = Partielle({"3", "2"});
    dialogue.Partielle(refusee);
    dossier.Messages().Clear();
    dialogue.OnCommande(Dlg::IDC_RECEPTION);
    CPiece titre;
    ASSERT_TRUE(titre.RePosPiece(refusee));
    EXPECT_TRUE(Dit(CTransfertCommandeDlg::IDS_ECHEC, titre.GetTitrePiece(false)));
    ASSERT_FALSE(Messages().empty());
    EXPECT_FALSE(Messages().back().content.IsEmpty()) << "with the save's reason";
    EXPECT_EQ(Lire(refusee), (Etat{0, 1, 0, 0, 0, 0, {{0, 3}, {0, 2}}}));
    EXPECT_TRUE(Verrouillee(refusee));
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);
    EXPECT_FALSE(dossier.App().IsInTransaction());
  });
  EXPECT_TRUE(generees.empty());
  EXPECT_TRUE(Pieces(TypePiece::kBonReception).empty());
  EXPECT_DOUBLE_EQ(Stock("A", CArticle::kQteEntrees), 0);
  EXPECT_EQ(recherches, 0);
  EXPECT_FALSE(Verrouillee(refusee));
  EXPECT_EQ(Lire(refusee).lignes, (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
}

}  // namespace

}  // namespace reception_commandes_test
