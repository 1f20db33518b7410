// The delivery of customer orders: the list of the period or of the
// orders chosen in the sales list, the deliverable status worked out in
// list order, pointing and partial delivery with their locks, the clearing
// of every mark when the dialog closes, and the transfer into delivery
// notes that delivers exactly what was marked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CLivraisonPartielleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "ui/controls/CDateEdit.h"
#include "tests/management/editor/CommandesFixture.h"

namespace livraison_commandes_test {

namespace {

using namespace commandes_test;
namespace P = dict::Piece;
namespace L = dict::Ligne;

class LivraisonCommandesTest : public CommandesFixture {
 protected:
  long Commande(const char* prefixe, int32_t numero, int jours, const std::vector<Ligne>& lignes) {
    return CommandesFixture::Commande(TypePiece::kCommandeClient, prefixe, numero, jours, lignes);
  }
  static std::function<int(CLivraisonPartielleDlg&)> Partielle(std::vector<const char*> quantites, bool ok = true) {
    return CommandesFixture::Partielle<CLivraisonPartielleDlg>(std::move(quantites), ok);
  }
};

// An empty list leaves the partial delivery and "Tout pointer" disabled
// and greys every entry of the menu.
TEST_F(LivraisonCommandesTest, AnEmptyListOffersNothing) {
  CLivraisonGlobaleDlg dialogue;
  dialogue.m_choisirMenu = [](const std::vector<std::pair<int, bool>>&, QPoint) { return 0; };
  Executer(dialogue, {}, false, [&] {
    EXPECT_EQ(dialogue.GetGrille().GetNbRows(), 0);
    for (int id : {CLivraisonGlobaleDlg::IDC_PARTIELLE, CLivraisonGlobaleDlg::IDC_POINTER,
                   CLivraisonGlobaleDlg::IDC_DEPOINTER, CLivraisonGlobaleDlg::IDC_BL, CLivraisonGlobaleDlg::IDC_FACTURE})
      EXPECT_FALSE(dialogue.GetBouton(id)->isEnabled()) << id;
    dialogue.OnMenu(QPoint(), false);
    ASSERT_EQ(dialogue.GetDernierMenu().size(), 6u);
    for (const auto& [id, actif] : dialogue.GetDernierMenu()) EXPECT_FALSE(actif) << id;
  });
}

// Orders chosen in the list: every order of their dates whose number is
// one of theirs is listed, whatever its prefix; with "Globale" each is
// pointed at once, with "Partielle" on one order its partial delivery
// opens at once.
TEST_F(LivraisonCommandesTest, ChosenOrdersListEveryOrderOfTheirNumberPointedOrOpenedAtOnce) {
  Article("A", 100);
  const long cc1 = Commande("CC", 1, 3, {{"A", 2}});
  const long cd1 = Commande("CD", 1, 1, {{"A", 2}});
  const long cc2 = Commande("CC", 2, 2, {{"A", 2}});
  ASSERT_GE(cc2, 0);
  {
    CLivraisonGlobaleDlg dialogue;
    Executer(dialogue, {PieceIdentite(TypePiece::kCommandeClient, "CC", 1), PieceIdentite(TypePiece::kCommandeClient, "CD", 1)},
             true, [&] {
               EXPECT_EQ(Lignes(dialogue), (std::vector<long>{cc1, cd1})) << "in date order";
               EXPECT_EQ(dialogue.GetNbMarquees(), 2);
               EXPECT_EQ(Lire(cc1).pointe, 1);
               EXPECT_EQ(Lire(cd1).pointe, 1);
               EXPECT_TRUE(Verrouillee(cc1));
               EXPECT_FALSE(dialogue.GetDu()->isEnabled());
             });
  }
  int ouvertes = 0;
  CLivraisonGlobaleDlg dialogue;
  dialogue.m_executerPartielle = [&](CLivraisonPartielleDlg& partielle) {
    ++ouvertes;
    EXPECT_EQ(partielle.GetLignes().GetFirst(CLigne::kCleLigne) >= 0, true);
    return static_cast<int>(QDialog::Rejected);
  };
  Executer(dialogue, {PieceIdentite(TypePiece::kCommandeClient, "CC", 2)}, false, [&] {
    EXPECT_EQ(Lignes(dialogue), (std::vector<long>{cc2}));
    EXPECT_EQ(ouvertes, 1);
    EXPECT_EQ(dialogue.GetNbMarquees(), 0);
  });
  for (long p : {cc1, cd1, cc2}) {
    EXPECT_EQ(Lire(p).pointe, 0) << "closing clears the marks";
    EXPECT_FALSE(Verrouillee(p)) << "and lets the orders go";
  }
}

// The orders take the simulated stock in list order: of two orders that
// both need the whole stock, the earlier one is deliverable, the later
// one not; an order without article lines is; one whose article is gone
// is not. Closing clears the stored status and its mark.
TEST_F(LivraisonCommandesTest, TheDeliverableStatusDependsOnTheListOrder) {
  Article("S", 5);
  const long premiere = Commande("CC", 1, 3, {{"S", 5}});
  const long seconde = Commande("CC", 2, 2, {{"S", 5}});
  const long texte = Commande("CC", 3, 1, {{"", 0}});
  const long inconnu = Commande("CC", 4, 0, {{"X", 1}});
  CLivraisonGlobaleDlg dialogue;
  Executer(dialogue, {}, false, [&] {
    ASSERT_EQ(Lignes(dialogue), (std::vector<long>{premiere, seconde, texte, inconnu}));
    EXPECT_EQ(Lire(premiere).livrable, 1);
    EXPECT_EQ(Lire(premiere).evalue, 1);
    EXPECT_EQ(Lire(seconde).livrable, 0);
    EXPECT_EQ(Lire(texte).livrable, 1);
    EXPECT_EQ(Lire(inconnu).livrable, 0);
    EXPECT_TRUE(dialogue.GetBouton(CLivraisonGlobaleDlg::IDC_POINTER)->isEnabled());
    EXPECT_FALSE(dialogue.GetBouton(CLivraisonGlobaleDlg::IDC_BL)->isEnabled());
  });
  for (long p : {premiere, seconde, texte, inconnu}) {
    EXPECT_EQ(Lire(p).livrable, 0);
    EXPECT_EQ(Lire(p).evalue, 0);
  }
}

// Pointing an order marks and locks it and enables the transfers;
// pointing it again lets it go. An order another station holds is refused
// with the lock's message and left as it was; "Tout pointer" skips it.
TEST_F(LivraisonCommandesTest, PointingLocksTheOrderAndAnOrderHeldElsewhereIsLeftAsItWas) {
  Article("A", 100);
  const long libre = Commande("CC", 1, 2, {{"A", 2}});
  const long tenue = Commande("CC", 2, 1, {{"A", 2}});
  uint8_t cle[CPiece::kTailleRecord] = {};
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(tenue));
    std::memcpy(cle, p.GetBuffer(), sizeof cle);
  }
  OtherStation ailleurs(dossier.Folder(), [&] { return CLock().AddLock(cle) >= 0; });
  ASSERT_TRUE(ailleurs.IsReady());
  CLivraisonGlobaleDlg dialogue;
  Executer(dialogue, {}, false, [&] {
    dialogue.PointerCommande(libre);
    EXPECT_EQ(Lire(libre).pointe, 1);
    EXPECT_TRUE(Verrouillee(libre));
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);
    EXPECT_TRUE(dialogue.GetBouton(CLivraisonGlobaleDlg::IDC_BL)->isEnabled());

    dossier.Messages().Clear();
    dialogue.PointerCommande(tenue);
    ASSERT_EQ(Messages().size(), 1u);
    CPiece titre;
    std::memcpy(titre.GetBuffer(), cle, sizeof cle);
    Chaine attendu;
    attendu.FormatId(6804, titre.GetTitrePiece(false));
    EXPECT_EQ(Messages().back().content, attendu);
    EXPECT_EQ(Lire(tenue).pointe, 0);
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);

    dialogue.PointerCommande(libre);
    EXPECT_EQ(Lire(libre).pointe, 0);
    EXPECT_FALSE(Verrouillee(libre));
    EXPECT_EQ(dialogue.GetNbMarquees(), 0);
    EXPECT_FALSE(dialogue.GetBouton(CLivraisonGlobaleDlg::IDC_BL)->isEnabled());

    dossier.Messages().Clear();
    dialogue.ToutPointer(true);
    EXPECT_TRUE(Messages().empty()) << "skipped silently";
    EXPECT_EQ(Lire(libre).pointe, 1);
    EXPECT_EQ(Lire(tenue).pointe, 0);
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);
    dialogue.ToutPointer(false);
    EXPECT_EQ(Lire(libre).pointe, 0);
    EXPECT_FALSE(Verrouillee(libre));
    EXPECT_EQ(dialogue.GetNbMarquees(), 0);
    EXPECT_TRUE(dialogue.GetBouton(CLivraisonGlobaleDlg::IDC_PARTIELLE)->isEnabled());
  });
}

// The partial delivery: the typed quantities go onto the lines, the
// components follow in proportion (3 on a line of 2 gives 6 to a
// component of 4), the order becomes partial; a line already delivered
// cannot be typed on. Confirming with every quantity back at 0 removes the
// mark; closing clears every quantity to deliver.
TEST_F(LivraisonCommandesTest, APartialDeliveryMarksTheOrderUntilItsQuantitiesGoBackToZero) {
  Article("A", 100);
  const long commande = Commande("CC", 1, 1, {{"A", 2}, {"A", 4, 4}});
  Composant(commande, "A", 4);
  auto composant = [&] { return LireComposant(commande).second; };
  CLivraisonGlobaleDlg dialogue;
  Executer(dialogue, {}, false, [&] {
    dialogue.m_executerPartielle = [&](CLivraisonPartielleDlg& partielle) {
      partielle.show();
      EXPECT_EQ(partielle.GetGrille().GetNbRows(), 2);
      EXPECT_TRUE(partielle.GetGrille().SetFocus(1, L::QteSoldee.id));
      EXPECT_FALSE(partielle.GetGrille().EditCurrent()) << "delivered already";
      Saisir(partielle, 0, "3");
      partielle.accept();
      return partielle.result();
    };
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande), (Etat{0, 1, 1, 1, 0, 0, {{0, 3}, {4, 0}}}));
    EXPECT_DOUBLE_EQ(composant(), 6);
    EXPECT_TRUE(Verrouillee(commande));
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);

    dialogue.m_executerPartielle = Partielle({"0"});
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande).partiel, 0);
    EXPECT_EQ(Lire(commande).lignes[0].second, 0);
    EXPECT_DOUBLE_EQ(composant(), 0) << "the component goes back with its line";
    EXPECT_FALSE(Verrouillee(commande));
    EXPECT_EQ(dialogue.GetNbMarquees(), 0);

    dialogue.m_executerPartielle = Partielle({"1"});
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande).partiel, 1);
  });
  EXPECT_EQ(Lire(commande), (Etat{0, 0, 0, 0, 0, 0, {{0, 0}, {4, 0}}}));
  EXPECT_DOUBLE_EQ(composant(), 0);
  EXPECT_FALSE(Verrouillee(commande));
}

// Cancelling the partial dialog after a change sets every quantity to
// deliver of the order back to 0, those of an earlier visit too; the
// order's mark stays as it was.
TEST_F(LivraisonCommandesTest, CancellingAfterAChangeClearsEveryQuantityToDeliver) {
  Article("A", 100);
  const long commande = Commande("CC", 1, 1, {{"A", 5}, {"A", 5}});
  CLivraisonGlobaleDlg dialogue;
  Executer(dialogue, {}, false, [&] {
    dialogue.m_executerPartielle = Partielle({"2", "1"});
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande).lignes, (std::vector<std::pair<double, double>>{{0, 2}, {0, 1}}));
    dialogue.m_executerPartielle = Partielle({"", ""}, false);
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande).lignes, (std::vector<std::pair<double, double>>{{0, 2}, {0, 1}}))
        << "nothing changed: nothing cleared";
    dialogue.m_executerPartielle = Partielle({"4"}, false);
    dialogue.LivraisonPartielle(commande);
    EXPECT_EQ(Lire(commande).lignes, (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
    EXPECT_EQ(Lire(commande).partiel, 1);
  });
}

// The transfer into delivery notes: 3 of 10 delivered leaves 7 on order,
// the order partly delivered and no longer marked or locked; a second
// delivery of the rest closes it. A pointed order goes whole.
TEST_F(LivraisonCommandesTest, TransferDeliversWhatWasMarkedAndASecondDeliveryClosesTheOrder) {
  Article("A", 100);
  const long partielle = Commande("CC", 1, 2, {{"A", 10}});
  const long pointee = Commande("CC", 2, 1, {{"A", 4, 1}});
  std::vector<long> generees;
  auto livrer = [&](const std::function<void(CLivraisonGlobaleDlg&)>& marquer) {
    CLivraisonGlobaleDlg dialogue;
    dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg& transfert) {
      transfert.show();
      EXPECT_EQ(transfert.GetTypeCible(), TypePiece::kBonLivraison);
      dossier.Messages().QueueAnswer(EAppServices::kIdYes);
      dossier.Messages().QueueAnswer(EAppServices::kIdNo);
      transfert.accept();
      generees = transfert.GetGenerees();
      return transfert.result();
    };
    Executer(dialogue, {}, false, [&] {
      marquer(dialogue);
      dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
      EXPECT_EQ(dialogue.GetNbMarquees(), 0) << "the transferred orders are no longer marked";
    });
  };
  livrer([&](CLivraisonGlobaleDlg& dialogue) {
    dialogue.m_executerPartielle = Partielle({"3"});
    dialogue.LivraisonPartielle(partielle);
    dialogue.PointerCommande(pointee);
  });
  ASSERT_EQ(generees.size(), 2u);
  EXPECT_EQ(Lire(partielle), (Etat{0, 0, 0, 0, 0, 1, {{3, 0}}}));
  EXPECT_EQ(Lire(pointee).lignes, (std::vector<std::pair<double, double>>{{4, 0}}));
  EXPECT_NE(Lire(pointee).cloture, 0);
  for (long p : {partielle, pointee}) EXPECT_FALSE(Verrouillee(p));
  EXPECT_EQ(Pieces(TypePiece::kBonLivraison), generees);
  EXPECT_DOUBLE_EQ(Quantite(generees[0]), 3);

  livrer([&](CLivraisonGlobaleDlg& dialogue) {
    EXPECT_EQ(Lignes(dialogue), (std::vector<long>{partielle})) << "the closed order is no longer listed";
    dialogue.m_executerPartielle = Partielle({"7"});
    dialogue.LivraisonPartielle(partielle);
  });
  ASSERT_EQ(generees.size(), 1u);
  const Etat fin = Lire(partielle);
  EXPECT_EQ(fin.lignes, (std::vector<std::pair<double, double>>{{10, 0}}));
  EXPECT_NE(fin.cloture, 0);
  EXPECT_EQ(fin.partiellementLivree, 0);
}

// Without the right of the target the transfer shows 5805 and changes
// nothing: the order keeps its mark and its lock, no document is made.
TEST_F(LivraisonCommandesTest, ATransferWithoutItsRightChangesNothing) {
  Article("A", 100);
  const long commande = Commande("CC", 1, 1, {{"A", 2}});
  EWistral::SetCurrentUser("SANS", {123});
  bool ouvert = false;
  CLivraisonGlobaleDlg dialogue;
  dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg&) {
    ouvert = true;
    return static_cast<int>(QDialog::Rejected);
  };
  Executer(dialogue, {}, false, [&] {
    dialogue.PointerCommande(commande);
    dossier.Messages().Clear();
    dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
    EXPECT_FALSE(ouvert);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages().back().instruction == Texte(5805) || Messages().back().content == Texte(5805));
    EXPECT_EQ(Lire(commande).pointe, 1);
    EXPECT_TRUE(Verrouillee(commande));
  });
  EXPECT_TRUE(Pieces(TypePiece::kBonLivraison).empty());
}

}  // namespace

namespace {

// An order the run stops at (its stock falls short and the user answers
// No) is left as it was and named: marked, locked, its quantities to
// deliver, no note; the other order of the run is delivered. Closing then
// lets it go.
TEST_F(LivraisonCommandesTest, AnOrderTheRunStopsAtIsLeftMarkedAndWhole) {
  Article("A", 100);
  Article("B", 0);
  const long seule = Commande("CC", 1, 2, {{"A", 4}});
  const long deux = Commande("CC", 2, 1, {{"A", 5}, {"B", 6}});
  // The company checks the stock before a transfer.
  dossier.SocieteRecord()[dict::Societe::WarnNegativeStockMakes.offset] = 1;
  ASSERT_GE(dossier.Societe().Update(), 0);
  std::vector<long> generees;
  CLivraisonGlobaleDlg dialogue;
  dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg& transfert) {
    transfert.show();
    for (int reponse : {EAppServices::kIdYes, EAppServices::kIdNo, EAppServices::kIdOk, EAppServices::kIdNo})
      dossier.Messages().QueueAnswer(reponse);
    dossier.Messages().Clear();
    transfert.accept();
    generees = transfert.GetGenerees();
    return transfert.result();
  };
  Executer(dialogue, {}, false, [&] {
    dialogue.m_executerPartielle = Partielle({"1", "2"});
    dialogue.LivraisonPartielle(deux);
    dialogue.PointerCommande(seule);
    dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
    ASSERT_EQ(generees.size(), 1u);
    CPiece titre;
    ASSERT_TRUE(titre.RePosPiece(deux));
    EXPECT_TRUE(Dit(CTransfertCommandeDlg::IDS_ECHEC, titre.GetTitrePiece(false))) << "the order left behind is named";
    EXPECT_EQ(Lire(seule).lignes, (std::vector<std::pair<double, double>>{{4, 0}}));
    EXPECT_EQ(Lire(deux), (Etat{0, 1, 0, 0, 0, 0, {{0, 1}, {0, 2}}})) << "B is short: not deliverable, as stored";
    EXPECT_TRUE(Verrouillee(deux));
    EXPECT_EQ(dialogue.GetNbMarquees(), 1);
  });
  EXPECT_DOUBLE_EQ(Stock("A", CArticle::kQteSorties), 4) << "only the note made moved the stock";
  EXPECT_FALSE(Verrouillee(deux));
  EXPECT_EQ(Lire(deux).lignes, (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
}

// Runs `etape` once on the modal window of type T, as soon as it shows.
template <class T>
void QuandModal(const std::function<void(T&)>& etape) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, etape] {
    auto* fenetre = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!fenetre) return;
    minuterie->stop();
    minuterie->deleteLater();
    etape(*fenetre);
  });
  minuterie->start();
}

// The partial delivery of one order chosen in the sales list, as the user
// works it: a click on the cell of the quantity to deliver, the quantity
// typed, Return (the remainder follows at once); OK marks the order with
// the line's quantity and enables the transfer; Escape then closes the
// delivery and clears everything.
TEST_F(LivraisonCommandesTest, AQuantityTypedInTheCellIsTheLinesOnceOk) {
  Article("A", 100);
  Article("B", 0);
  const long commande = Commande("CC", 1, 0, {{"A", 4}, {"B", 10}});
  bool transfert = false;
  Etat marquee{};
  std::vector<std::string> lignes;
  CLivraisonGlobaleDlg dialogue;
  QuandModal<CLivraisonPartielleDlg>([&](CLivraisonPartielleDlg& partielle) {
    // Back in the delivery of orders once the partial dialog is gone.
    QuandModal<CLivraisonGlobaleDlg>([&](CLivraisonGlobaleDlg& globale) {
      transfert = globale.GetBouton(CLivraisonGlobaleDlg::IDC_BL)->isEnabled();
      marquee = Lire(commande);
      QTest::keyClick(&globale, Qt::Key_Escape);
    });
    auto* vue = partielle.findChild<QTableView*>(QStringLiteral("ctl%1").arg(CLivraisonPartielleDlg::IDC_GRILLE));
    int colonne = -1;
    for (int c = 0; c < partielle.GetGrille().GetNbCols(); ++c)
      if (partielle.GetGrille().GetColId(c) == L::QteSoldee.id) colonne = c;
    if (vue && colonne >= 0) {
      QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(0, colonne)).center());
      QCoreApplication::processEvents();
      QTest::keyClick(vue, '3');
      QCoreApplication::processEvents();
      QWidget* edition = QApplication::focusWidget();
      EXPECT_TRUE(edition && vue->isAncestorOf(edition)) << "the cell opens no editor";
      if (edition) QTest::keyClick(edition, Qt::Key_Return);
      QCoreApplication::processEvents();
      for (int row = 0; row < vue->model()->rowCount(); ++row) {
        QStringList cellules;
        for (int c = 0; c < vue->model()->columnCount(); ++c) cellules << vue->model()->index(row, c).data().toString();
        lignes.push_back(cellules.join(u'|').toStdString());
      }
    }
    QTest::mouseClick(partielle.findChild<QPushButton*>(QStringLiteral("ctl1")), Qt::LeftButton);
  });
  const std::vector<PieceIdentite> choisie{PieceIdentite(TypePiece::kCommandeClient, "CC", 1)};
  dialogue.DoModalCommandes(&choisie, false);
  EXPECT_EQ(lignes, (std::vector<std::string>{"A||4.000|0.000|3.000|1.000", "B||10.000|0.000|0.000|10.000"}));
  EXPECT_TRUE(transfert) << "the order is marked";
  EXPECT_EQ(marquee.partiel, 1);
  EXPECT_EQ(marquee.lignes, (std::vector<std::pair<double, double>>{{0, 3}, {0, 0}}));
  EXPECT_EQ(Lire(commande), (Etat{0, 0, 0, 0, 0, 0, {{0, 0}, {0, 0}}}));
  EXPECT_FALSE(Verrouillee(commande));
}

}  // namespace

namespace {

// A line of a document as the grouping writes it: its kind, group,
// label and quantity.
struct LigneEcrite {
  uint8_t type;
  int32_t groupe;
  std::string designation;
  double quantite;
};

std::vector<LigneEcrite> LignesEcrites(long position) {
  CPiece note;
  EXPECT_TRUE(note.RePosPiece(position));
  note.SetKeyRangeLignes();
  CLigne& l = *note.GetLignes();
  std::vector<LigneEcrite> lignes;
  for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext())
    lignes.push_back({R(l)[CLigne::kTypeLigne], RecordGet<int32_t>(R(l), CLigne::kGroupe),
                      reinterpret_cast<const char*>(R(l) + CLigne::kDesignation), D(l, CLigne::kQuantite)});
  return lignes;
}

class RegroupementCommandesTest : public LivraisonCommandesTest {
 protected:
  // Gives the order at `position` the customer `client`.
  void Client(long position, const char* client) {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(position));
    RecordPutText(R(p), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, client);
    ASSERT_GE(p.Update(), 0);
  }
  // Points `commandes` and delivers them with the grouping boxes as
  // given, answering the run's questions with `reponses`; `ensuite` runs
  // on the documents made while the delivery dialog is still open.
  std::vector<long> Livrer(const std::vector<long>& commandes, bool regrouper, bool sousTotal,
                           std::vector<int> reponses,
                           const std::function<void(const std::vector<long>&)>& ensuite = {}) {
    std::vector<long> generees;
    CLivraisonGlobaleDlg dialogue;
    dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg& transfert) {
      transfert.show();
      EXPECT_FALSE(transfert.GetSousTotal()->isEnabled()) << "no sub-total without the grouping";
      transfert.GetRegrouper()->setChecked(regrouper);
      EXPECT_EQ(transfert.GetSousTotal()->isEnabled(), regrouper);
      transfert.GetSousTotal()->setChecked(sousTotal);
      for (int reponse : reponses) dossier.Messages().QueueAnswer(reponse);
      dossier.Messages().Clear();
      transfert.accept();
      generees = transfert.GetGenerees();
      return transfert.result();
    };
    Executer(dialogue, {}, false, [&] {
      for (long commande : commandes) dialogue.PointerCommande(commande);
      dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
      if (ensuite) ensuite(generees);
    });
    return generees;
  }
  static Chaine Titre(long position) {
    CPiece p;
    EXPECT_TRUE(p.RePosPiece(position));
    return p.GetTitrePiece(false);
  }
};

// Orders of 5 and 3 of article A of one customer: grouped, one note
// where each order follows the line naming it (and its sub-total), with
// groups that keep rising; not grouped, one note each. Another customer
// always has its own note, and every order is closed and let go.
TEST_F(RegroupementCommandesTest, OrdersOfOneCustomerGoIntoOneNoteOnlyWhenGrouped) {
  struct Cas {
    bool regrouper, sousTotal;
    size_t notes;
    std::vector<uint8_t> types;  // the lines of the first note
  };
  constexpr uint8_t A = CLigne::kLigneArticle, T = CLigne::kLigneTexte, S = CLigne::kLigneSousTotal;
  const Cas cas[] = {
      {true, true, 2, {T, A, S, T, A, S}},
      {true, false, 2, {T, A, T, A}},
      {false, false, 3, {T, A}},
  };
  Article("A", 100);
  int32_t numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.regrouper ? (c.sousTotal ? "grouped with sub-totals" : "grouped") : "not grouped");
    const size_t avant = Pieces(TypePiece::kBonLivraison).size();
    const long cinq = Commande("CC", ++numero, 3, {{"A", 5}});
    const long autre = Commande("CC", ++numero, 2, {{"A", 1}});
    Client(autre, "C2");
    const long trois = Commande("CC", ++numero, 1, {{"A", 3}});
    const std::vector<long> generees =
        Livrer({cinq, autre, trois}, c.regrouper, c.sousTotal, {EAppServices::kIdYes, EAppServices::kIdNo});
    ASSERT_EQ(generees.size(), c.notes);
    EXPECT_EQ(Pieces(TypePiece::kBonLivraison).size(), avant + c.notes);
    const std::vector<LigneEcrite> lignes = LignesEcrites(generees[0]);
    std::vector<uint8_t> types;
    for (const LigneEcrite& l : lignes) types.push_back(l.type);
    EXPECT_EQ(types, c.types);
    for (size_t i = 1; i < lignes.size(); ++i) EXPECT_GT(lignes[i].groupe, lignes[i - 1].groupe);
    EXPECT_DOUBLE_EQ(Quantite(generees[0]), c.regrouper ? 8 : 5);
    EXPECT_DOUBLE_EQ(Quantite(generees.back()), c.regrouper ? 1 : 3);
    if (c.sousTotal) {
      Chaine reference;
      reference.Format(Texte(CTransfertCommandeDlg::IDS_REFERENCE).GetString(), Titre(trois).GetString(),
                       (aujourdhui - 1).DateToString().GetString());
      Chaine sousTotal;
      sousTotal.Format(Texte(CTransfertCommandeDlg::IDS_SOUS_TOTAL).GetString(), reference.GetString());
      EXPECT_EQ(lignes.back().designation, std::string(sousTotal.GetString()));
    }
    for (long commande : {cinq, autre, trois}) {
      EXPECT_NE(Lire(commande).cloture, 0);
      EXPECT_FALSE(Verrouillee(commande));
    }
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(trois));
    CPiece note;
    ASSERT_TRUE(note.RePosPiece(generees[c.regrouper ? 0 : 2]));
    EXPECT_EQ(std::memcmp(R(p) + CPiece::kIdentiteTransfert, R(note), CPiece::kTailleIdentite), 0)
        << "the order names the note it went into";
  }
}

// Grouped orders add their amounts up; a rate they do not share becomes
// an amount, one the document has not yet is taken.
TEST_F(RegroupementCommandesTest, GroupedOrdersAddTheirAmountsAndKeepOnlyASharedRate) {
  Article("A", 100);
  const long une = Commande("CC", 1, 2, {{"A", 5}});
  const long deux = Commande("CC", 2, 1, {{"A", 3}});
  for (const auto& [position, port, remise, remiseSupp] :
       {std::tuple{une, 4.0, 10.0, 0.0}, std::tuple{deux, 6.0, 20.0, 5.0}}) {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(position));
    RecordPut<double>(R(p), P::FraisPortHT.offset, port);
    RecordPut<double>(R(p), P::TauxRemise.offset, remise);
    RecordPut<double>(R(p), P::TauxRemiseSupp.offset, remiseSupp);
    ASSERT_GE(p.Update(), 0);
  }
  const std::vector<long> generees = Livrer({une, deux}, true, false, {EAppServices::kIdYes, EAppServices::kIdNo});
  ASSERT_EQ(generees.size(), 1u);
  CPiece note;
  ASSERT_TRUE(note.RePosPiece(generees[0]));
  EXPECT_DOUBLE_EQ(D(note, P::FraisPortHT.offset), 10);
  EXPECT_DOUBLE_EQ(D(note, P::TauxRemise.offset), 0);
  EXPECT_EQ(R(note)[P::RemiseEnMontant.offset], 1);
  EXPECT_DOUBLE_EQ(D(note, P::TauxRemiseSupp.offset), 5);
  EXPECT_EQ(R(note)[P::RemiseSuppEnMontant.offset], 0);
}

// A partial delivery does not carry the discount the whole order was
// given as an amount.
TEST_F(RegroupementCommandesTest, APartialDeliveryLeavesTheOrdersDiscountAmountBehind) {
  Article("A", 100);
  const long commande = Commande("CC", 1, 1, {{"A", 10}});
  {
    CPiece p;
    ASSERT_TRUE(p.RePosPiece(commande));
    R(p)[P::RemiseEnMontant.offset] = 1;
    RecordPut<double>(R(p), P::MontantRemise.offset, 30);
    ASSERT_GE(p.Update(), 0);
  }
  std::vector<long> generees;
  CLivraisonGlobaleDlg dialogue;
  dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg& transfert) {
    transfert.show();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    dossier.Messages().QueueAnswer(EAppServices::kIdNo);
    transfert.accept();
    generees = transfert.GetGenerees();
    return transfert.result();
  };
  Executer(dialogue, {}, false, [&] {
    dialogue.m_executerPartielle = Partielle({"2"});
    dialogue.LivraisonPartielle(commande);
    dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
  });
  ASSERT_EQ(generees.size(), 1u);
  CPiece note;
  ASSERT_TRUE(note.RePosPiece(generees[0]));
  EXPECT_EQ(R(note)[P::RemiseEnMontant.offset], 0);
  EXPECT_DOUBLE_EQ(D(note, P::MontantRemise.offset), 0);
  EXPECT_DOUBLE_EQ(Quantite(generees[0]), 2);
}

// An order of the group the run cannot carry (its stock is short and the
// user answers No) leaves the whole note unmade: every order of the
// customer stays marked, locked and undelivered, and both are named; the
// other customer's note is made and is the only one counted.
TEST_F(RegroupementCommandesTest, AFailedOrderLeavesItsCustomersNoteUnmade) {
  Article("A", 100);
  Article("B", 0);
  dossier.SocieteRecord()[dict::Societe::WarnNegativeStockMakes.offset] = 1;
  ASSERT_GE(dossier.Societe().Update(), 0);
  const long une = Commande("CC", 1, 3, {{"A", 5}});
  const long deux = Commande("CC", 2, 2, {{"B", 3}});
  const long autre = Commande("CC", 3, 1, {{"A", 1}});
  Client(autre, "C2");
  Livrer({une, deux, autre}, true, false,
         {EAppServices::kIdYes, EAppServices::kIdNo, EAppServices::kIdOk, EAppServices::kIdNo},
         [&](const std::vector<long>& generees) {
           ASSERT_EQ(generees.size(), 1u);
           EXPECT_EQ(Pieces(TypePiece::kBonLivraison), generees);
           EXPECT_TRUE(Dit(CTransfertCommandeDlg::IDS_ECHEC_GROUPE, Titre(une) + ", " + Titre(deux)));
           for (long commande : {une, deux}) {
             EXPECT_EQ(Lire(commande).pointe, 1);
             EXPECT_EQ(Lire(commande).cloture, 0);
             EXPECT_EQ(Lire(commande).lignes[0].first, 0);
             EXPECT_TRUE(Verrouillee(commande));
           }
           EXPECT_NE(Lire(autre).cloture, 0);
           CPiece p;
           EXPECT_FALSE(p.IsInTransaction());
         });
  EXPECT_DOUBLE_EQ(Stock("A", CArticle::kQteSorties), 1) << "only the note made moved the stock";
}

}  // namespace

}  // namespace livraison_commandes_test
