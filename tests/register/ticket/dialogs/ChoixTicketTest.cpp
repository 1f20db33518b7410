// The dialogs that change the ticket as a whole: the price list chosen by
// touch or typed, the loyalty gift chosen in its paged grid or typed, and
// the recall lists of the held and of the cashed tickets.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "business/catalogue/CArtLie.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "base/ETimeStamp.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/dialogs/CChoixArticleFideliteDlg.h"
#include "register/ticket/dialogs/CSelectionRappelTicket.h"
#include "register/ticket/dialogs/CSelectionTarifDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace choix_ticket_test {
namespace {

namespace P = dict::Piece;

class ChoixTicket : public DialoguesTest {
 protected:
  // Runs `dialogue`, `etapes` done once it shows; cancelled after them when
  // still open.
  template <class D>
  static int Lancer(D& dialogue, const std::function<void(D&)>& etapes) {
    QTimer::singleShot(0, &dialogue, [&] {
      etapes(dialogue);
      if (dialogue.isVisible()) dialogue.done(QDialog::Rejected);
    });
    return dialogue.exec();
  }
  static void Frapper(QWidget* cible, const QString& texte) {
    QKeyEvent touche(QEvent::KeyPress, 0, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(cible, &touche);
  }
  // A loyalty programme that offers `n` articles O01...
  std::vector<uint8_t> Programme(int16_t numero, int n) {
    CArticleOffertFidelite offerts;
    for (int i = 1; i <= n; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "O%02d", i);
      AjouterArticle(code, 2.0 * i);
      offerts.InitBuffer();
      uint8_t* r = R::Record(offerts);
      RecordPut<int16_t>(r, CArticleOffertFidelite::kProgramme, numero);
      RecordPutText(r, dict::ArticleOffertFideli::CodeArt.offset, dict::ArticleOffertFideli::CodeArt.width, code);
      EXPECT_GE(offerts.Insert(), 0);
    }
    std::vector<uint8_t> programme(CTicket::kTailleFidelite, 0);
    RecordPut<int16_t>(programme.data(), dict::Fidelite::CodeFidelite.offset, numero);
    return programme;
  }
  static std::vector<std::string> Legendes(const CChoixArticleFideliteDlg& d) {
    return DialoguesTest::Legendes(d, d.GetBoutons());
  }
  // A document of type `type` of the register `prefixe`, closed by a Z
  // when `clos`.
  static long Document(CPiece& pieces, uint8_t type, const char* prefixe, int32_t numero, const char* vendeur,
                       bool clos = false) {
    R::NouvellePiece(pieces, type, prefixe, numero);
    uint8_t* e = R::Record(pieces);
    RecordPutText(e, P::CodeRepresentant.offset, P::CodeRepresentant.width, vendeur);
    if (clos) {
      ETimeStamp z;
      z.SetCurrent(1);
      RecordPut<ETimeStamp>(e, P::HorodatageCloture.offset, z);
    }
    return pieces.Insert();
  }
  // The positions a recall list shows.
  static std::vector<long> Rangees(CBrowseDlgCaisse& liste) {
    std::vector<long> lignes;
    for (long p : liste.GetGrid()->GetDataSource()->GetRowPositions())
      if (p >= 0) lignes.push_back(p);
    return lignes;
  }
};

TEST_F(ChoixTicket, PriceListsByTouchOrTypedDigit) {
  OuvrirEcran();
  CSelectionTarifDlg d(nullptr);
  Lancer<CSelectionTarifDlg>(d, [&](CSelectionTarifDlg& dlg) {
    // The company's names as captions.
    auto* troisieme = dlg.findChild<CHoverButtonEx*>(QStringLiteral("ctl26705"));
    ASSERT_TRUE(troisieme);
    EXPECT_EQ(troisieme->text(), QStringLiteral("Gros"));
    // "0", "6" and letters do nothing; "3" chooses the third.
    for (const char* rien : {"0", "6", "a", "T"}) Frapper(&dlg, QString::fromLatin1(rien));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.GetTarif(), -1);
    Frapper(&dlg, QStringLiteral("3"));
  });
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.GetTarif(), 2);
  EXPECT_EQ(host.etat.tarifCourant, 2);
  CSelectionTarifDlg touche(nullptr);
  EXPECT_EQ(Lancer<CSelectionTarifDlg>(touche, [](CSelectionTarifDlg& dlg) {
              Toucher(dlg.findChild<CHoverButtonEx*>(QStringLiteral("ctl26707")));
            }),
            QDialog::Accepted);
  EXPECT_EQ(host.etat.tarifCourant, 4);
}

TEST_F(ChoixTicket, TheGiftGridPagesWithItsCells) {
  OuvrirEcran();
  // As many offered articles as cells: all shown, no ">>".
  std::vector<uint8_t> programme = Programme(3, 0);
  int cellules = 0;
  {
    CChoixArticleFideliteDlg mesure(nullptr, *ticket, programme.data(), 1);
    Lancer<CChoixArticleFideliteDlg>(mesure, [&](CChoixArticleFideliteDlg& dlg) {
      cellules = dlg.GetGrille().GetNbCellules();
    });
  }
  ASSERT_GE(cellules, 3);
  programme = Programme(3, cellules);
  CChoixArticleFideliteDlg juste(nullptr, *ticket, programme.data(), 1);
  Lancer<CChoixArticleFideliteDlg>(juste, [&](CChoixArticleFideliteDlg& dlg) {
    const std::vector<std::string> l = Legendes(dlg);
    ASSERT_EQ(static_cast<int>(l.size()), cellules);
    EXPECT_EQ(std::count(l.begin(), l.end(), ">>"), 0);
  });
  // One more: ">>" last, and page 2 "<<" then the last two.
  CArticleOffertFidelite offerts;
  AjouterArticle("Z99", 1);
  offerts.InitBuffer();
  RecordPut<int16_t>(R::Record(offerts), CArticleOffertFidelite::kProgramme, 3);
  RecordPutText(R::Record(offerts), dict::ArticleOffertFideli::CodeArt.offset, 17, "Z99");
  ASSERT_GE(offerts.Insert(), 0);
  CChoixArticleFideliteDlg plus(nullptr, *ticket, programme.data(), 1);
  Lancer<CChoixArticleFideliteDlg>(plus, [&](CChoixArticleFideliteDlg& dlg) {
    std::vector<std::string> l = Legendes(dlg);
    ASSERT_EQ(static_cast<int>(l.size()), cellules);
    EXPECT_EQ(l.back(), ">>");
    Toucher(DialoguesTest::Bouton(dlg, dlg.GetBoutons(), ">>"));
    l = Legendes(dlg);
    char avantDernier[8];
    std::snprintf(avantDernier, sizeof avantDernier, "O%02d", cellules);
    EXPECT_EQ(l, (std::vector<std::string>{"<<", avantDernier, "Z99"}));
  });
}

TEST_F(ChoixTicket, TheGiftTypedOrTouchedIsAddedOffered) {
  OuvrirEcran();
  std::vector<uint8_t> programme = Programme(4, 2);
  // A code the programme does not offer: 64449, nothing added.
  CChoixArticleFideliteDlg refus(nullptr, *ticket, programme.data(), 3);
  Lancer<CChoixArticleFideliteDlg>(refus, [&](CChoixArticleFideliteDlg& dlg) {
    QLineEdit* code = dlg.GetCode();
    QTest::keyClicks(code, QStringLiteral("O0"));
    EXPECT_FALSE(dlg.GetDesignation()->isVisibleTo(&dlg));
    QTest::keyClicks(code, QStringLiteral("2"));
    // The designation as soon as the code matches, gone when a character goes.
    EXPECT_TRUE(dlg.GetDesignation()->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.GetDesignation()->text(), QStringLiteral("O02"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_FALSE(dlg.GetDesignation()->isVisibleTo(&dlg));
    QTest::keyClicks(code, QStringLiteral("9"));
    QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
  });
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), 64449u);
  EXPECT_TRUE(Lignes(*ticket).empty());
  // A touched one: the offered line, the multiple and the programme kept.
  CChoixArticleFideliteDlg choix(nullptr, *ticket, programme.data(), 3);
  EXPECT_EQ(Lancer<CChoixArticleFideliteDlg>(choix, [&](CChoixArticleFideliteDlg& dlg) {
              Toucher(DialoguesTest::Bouton(dlg, dlg.GetBoutons(), "O02"));
            }),
            QDialog::Accepted);
  const auto lignes = Lignes(*ticket);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(lignes[0].data()) + dict::Ligne::CodeArticle.offset, "O02");
  EXPECT_EQ(ticket->GetMultipleFidelite(), 3);
  EXPECT_EQ(RecordGet<int16_t>(ticket->GetFidelite(), dict::Fidelite::CodeFidelite.offset), 4);
}

TEST_F(ChoixTicket, TheRecallListsShowTheirOwnTickets) {
  OuvrirEcran();
  CPieceFO attente;
  const long mien = Document(attente, 24, "007", 1, "VD");
  Document(attente, 24, "007", 2, "NR");
  CPiece pieces;
  const long ouvert = Document(pieces, 24, "007", 10, "VD");
  Document(pieces, 24, "007", 11, "VD", true);  // closed by a Z
  Document(pieces, 24, "008", 12, "VD");        // another register
  Document(pieces, 23, "007", 13, "VD");        // an invoice
  // Held tickets: the salesperson's own.
  {
    std::unique_ptr<CPiece> table = CSelectionRappelTicket::CreerTable(CSelectionRappelTicket::kEnAttente);
    CPiece* brut = table.get();
    brut->SetFilter(host.etat.vendeur.data(), CPieceFOVendeur::kFiltreVendeur);
    CBrowseDlgCaisse liste(std::unique_ptr<GDataTable>(table.release()), 5446, CBrowseDlgCaisse::kTablePieces, nullptr);
    liste.show();
    QTest::qWait(50);
    EXPECT_EQ(Rangees(liste), std::vector<long>{mien});
    EXPECT_EQ(liste.windowTitle(), QStringLiteral("Rappel d'une vente en attente"));
  }
  // Cashed tickets: this register's, not closed.
  {
    CBrowseDlgCaisse liste(CSelectionRappelTicket::CreerTable(CSelectionRappelTicket::kEncaisse), 64391,
                           CBrowseDlgCaisse::kTablePieces, nullptr);
    liste.show();
    QTest::qWait(50);
    EXPECT_EQ(Rangees(liste), std::vector<long>{ouvert});
  }
  // The dialog: the held list chosen, its first row taken.
  CSelectionRappelTicket rappel(nullptr);
  QTimer::singleShot(0, &rappel, [&] {
    QTimer::singleShot(50, [] {
      auto* liste = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (auto* choix = dynamic_cast<CBrowseDlgCaisse*>(liste)) choix->Bouton(1)->click();
    });
    Toucher(rappel.findChild<CHoverButtonEx*>(QStringLiteral("ctl28354")));
  });
  EXPECT_EQ(rappel.exec(), QDialog::Accepted);
  EXPECT_EQ(rappel.GetType(), CSelectionRappelTicket::kEnAttente);
  EXPECT_EQ(rappel.GetPosition(), mien);
  // A cashed ticket taken back marks the screen.
  CSelectionRappelTicket encaisse(nullptr);
  QTimer::singleShot(0, &encaisse, [&] {
    QTimer::singleShot(50, [] {
      if (auto* choix = dynamic_cast<CBrowseDlgCaisse*>(QApplication::activeModalWidget())) choix->Bouton(1)->click();
    });
    Toucher(encaisse.findChild<CHoverButtonEx*>(QStringLiteral("ctl28355")));
  });
  ASSERT_EQ(encaisse.exec(), QDialog::Accepted);
  EXPECT_EQ(encaisse.GetPosition(), ouvert);
  EXPECT_FALSE(host.etat.ticketRepris);
  std::unique_ptr<CPiece> table = encaisse.CreerTable();
  EXPECT_TRUE(host.etat.ticketRepris);
  EXPECT_GE(table->RePos(ouvert, true), 0);
  // Its own way out: "Annuler" chooses nothing.
  CSelectionRappelTicket aucun(nullptr);
  QTimer::singleShot(0, &aucun, [&] { Toucher(aucun.findChild<CHoverButtonEx*>(QStringLiteral("ctl2"))); });
  EXPECT_EQ(aucun.exec(), QDialog::Rejected);
  EXPECT_EQ(aucun.GetPosition(), -1);
}

}  // namespace
}  // namespace choix_ticket_test
