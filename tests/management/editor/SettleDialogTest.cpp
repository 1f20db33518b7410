// Settling an invoice in one step: the due date of exactly the amount
// still due is settled by one payment linked to it, the party's balance
// and the document's totals follow, all or nothing; a process killed in
// the middle leaves no half-settled invoice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CReglerPieceDlg.h"
#include "ui/controls/CDateEdit.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/management/editor/EditorFixture.h"
#include "tests/management/editor/ModesReglement.h"

namespace settle_dialog_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

template <class Table>
size_t Compter(Table&& table) {
  size_t n = 0;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++n;
  return n;
}


// A stored document of `type` of party `tiers` whose amount still due is
// the sum of its due dates `echeances`.
void Piece(uint8_t type, int32_t numero, const char* tiers, std::initializer_list<double> echeances) {
  CPiece pieces;
  pieces.InitBuffer();
  uint8_t* r = R(pieces);
  r[CPiece::kTypePiece] = type;
  RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
  RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
  RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2024, 1, 10));
  double total = 0;
  for (const double e : echeances) total += e;
  RecordPut<double>(r, CPiece::kAjustementReste, total);
  RecordPut<double>(r, CPiece::kResteAPayer, total);
  ASSERT_GE(pieces.Insert(), 0);
  CGEcheance table;
  int32_t n = 0;
  for (const double montant : echeances) {
    table.InitBuffer();
    uint8_t* e = R(table);
    std::memcpy(e, r, CGEcheance::kTailleIdentite);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, ++n);
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, EDate(2024, 2, 10));
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, tiers);
    e[CGEcheance::kOrigine] = TypePiece::IsAchat(type) ? CPaiement::origineAchat : CPaiement::origineVente;
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantDevise, montant);
    ASSERT_GE(table.Insert(), 0);
  }
}

bool Lire(CPiece& pieces, uint8_t type, int32_t numero) { return pieces.GetPiece(type, "", numero) >= 0; }

double Solde(const char* code) {
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  return clients.GetEqual(0, cle, sizeof cle) >= 0 ? RecordGet<double>(R(clients), CClient::kSolde) : -1;
}

struct Echeance {
  int32_t lettrage;
  double regle;
};

std::vector<Echeance> Echeances(uint8_t type, int32_t numero) {
  CPiece pieces;
  std::vector<Echeance> liste;
  if (!Lire(pieces, type, numero)) return liste;
  pieces.SetKeyRangeEcheances();
  CGEcheance& table = *pieces.GetEcheances();
  for (long pos = table.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = table.GetNext())
    liste.push_back({RecordGet<int32_t>(R(table), CGEcheance::kNumLettrage),
                     RecordGet<double>(R(table), CGEcheance::kMontantRegle)});
  return liste;
}

class SettleDialogTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    AjouterMode("CHQ", 0);
    AjouterMode("PRL", CModeRegl::natPrelevement);
  }
  // The dialog on the document, shown, with payment mode `mode`.
  std::unique_ptr<CReglerPieceDlg> Ouvrir(CPiece& pieces, const char* mode) {
    auto dialogue = std::make_unique<CReglerPieceDlg>(pieces, nullptr);
    dialogue->show();
    RecordPutText(dialogue->GetPaiement(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
    return dialogue;
  }
  static void Ok(CReglerPieceDlg& dialogue) { dialogue.findChild<QPushButton*>("ctl1")->click(); }
  static QCheckBox* Copie(CReglerPieceDlg& dialogue) { return dialogue.findChild<QCheckBox*>("ctl27578"); }
  // Nothing of a settlement in the dossier, the invoice as it was.
  void RienEcrit(int32_t numero, size_t echeances) {
    EXPECT_EQ(Compter(CPaiement()), 0u);
    EXPECT_EQ(Compter(CEchLink()), 0u);
    EXPECT_DOUBLE_EQ(Solde("C1"), 0);
    const std::vector<Echeance> liste = Echeances(TypePiece::kFacture, numero);
    EXPECT_EQ(liste.size(), echeances);
    for (const Echeance& e : liste) {
      EXPECT_EQ(e.lettrage, 0);
      EXPECT_DOUBLE_EQ(e.regle, 0);
    }
    CPiece pieces;
    ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, numero));
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kTotalRegle), 0);
  }
};

TEST_F(SettleDialogTest, OnlyADueDateOfTheWholeAmountIsSettled) {
  Piece(TypePiece::kFacture, 1, "C1", {60, 60});
  CPiece pieces;
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  auto dialogue = Ouvrir(pieces, "CHQ");
  Ok(*dialogue);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(CReglerPieceDlg::kAucuneEcheance));
  EXPECT_TRUE(dialogue->isVisible());
  EXPECT_NE(dialogue->result(), QDialog::Accepted);
  RienEcrit(1, 2);

  // Without a payment mode nothing happens, without a word.
  Piece(TypePiece::kFacture, 2, "C1", {120});
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 2));
  dialogue = Ouvrir(pieces, "");
  Ok(*dialogue);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(dialogue->isVisible());
  RienEcrit(2, 1);
}

TEST_F(SettleDialogTest, ASingleDueDateIsSettledLinkedAndCounted) {
  // 120.00 due as 119.999... after the document's sums: equal once rounded.
  Piece(TypePiece::kFacture, 1, "C1", {120.0000000001});
  CPiece pieces;
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  RecordPut<double>(R(pieces), CPiece::kResteAPayer, 119.99999999);
  auto dialogue = Ouvrir(pieces, "CHQ");
  Copie(*dialogue)->setChecked(true);
  Ok(*dialogue);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(dialogue->result(), QDialog::Accepted);

  CPaiement paiements;
  ASSERT_EQ(Compter(paiements), 1u);
  paiements.GetFirst(0);
  const uint8_t* p = R(paiements);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p, CPaiement::kMontant), 120);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p, CPaiement::kMontantDevise), 120);
  EXPECT_EQ(p[CPaiement::kOrigine], CPaiement::origineVente);
  EXPECT_DOUBLE_EQ(RecordGet<double>(p, CPaiement::kTaux), 1);
  EXPECT_EQ(RecordGet<int32_t>(p, CPaiement::kNumLettrage), 1);
  EXPECT_EQ(p[CPaiement::kTypePiece], TypePiece::kFacture);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl), "CHQ");

  CEchLink liens;
  ASSERT_EQ(Compter(liens), 1u);
  liens.GetFirst(0);
  EXPECT_EQ(R(liens)[CEchLink::kOrigine], 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(liens), CEchLink::kMontant), 120);
  const std::vector<Echeance> liste = Echeances(TypePiece::kFacture, 1);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].lettrage, 1);
  EXPECT_DOUBLE_EQ(liste[0].regle, 120);
  EXPECT_DOUBLE_EQ(Solde("C1"), 120);
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kTotalRegle), 120);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kResteAPayer), 0);

  // The check box keeps its last state from one settlement to the next.
  Piece(TypePiece::kFacture, 2, "C1", {50});
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 2));
  dialogue = Ouvrir(pieces, "CHQ");
  EXPECT_TRUE(Copie(*dialogue)->isChecked());
}

TEST_F(SettleDialogTest, AFailedBalanceUpdateLeavesNothing) {
  // The party of the invoice cannot be read: the balance fails last but
  // one, and the due date, payment and link already made go with it.
  Piece(TypePiece::kFacture, 1, "ABSENT", {120});
  CPiece pieces;
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  auto dialogue = Ouvrir(pieces, "CHQ");
  Copie(*dialogue)->setChecked(true);
  Ok(*dialogue);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(CReglerPieceDlg::kEchec));
  EXPECT_TRUE(dialogue->isVisible());
  RienEcrit(1, 1);
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(pieces), CPiece::kResteAPayer), 120);
}

TEST_F(SettleDialogTest, TheMandateIsOfferedForADirectDebitOfAnInvoiceOnly) {
  Piece(TypePiece::kFacture, 1, "C1", {120});
  Piece(TypePiece::kFactureFournisseur, 1, "F1", {80});
  const struct {
    uint8_t type;
    const char* mode;
    const char* rum;
    bool groupe, sequence;
  } cas[] = {{TypePiece::kFacture, "PRL", "RUM-1", true, true},
             {TypePiece::kFacture, "PRL", "", true, false},
             {TypePiece::kFacture, "CHQ", "RUM-1", false, false},
             {TypePiece::kFactureFournisseur, "PRL", "RUM-1", false, false}};
  for (const auto& t : cas) {
    SCOPED_TRACE(std::string(t.mode) + " " + t.rum + " " + std::to_string(t.type));
    CPiece pieces;
    ASSERT_TRUE(Lire(pieces, t.type, 1));
    auto dialogue = Ouvrir(pieces, t.mode);
    auto* rum = dialogue->findChild<QLineEdit*>("ctl28290");
    rum->setText(QString::fromLatin1(t.rum));
    RecordPutText(dialogue->GetPaiement(), dict::Paiement::RefMandat.offset, dict::Paiement::RefMandat.width, t.rum);
    SendWindowMessage(dialogue.get(), 2125, CReglerPieceDlg::IDC_MODE);
    EXPECT_EQ(dialogue->findChild<QGroupBox*>("ctl27040")->isEnabled(), t.groupe);
    EXPECT_EQ(rum->isEnabled(), t.groupe);
    EXPECT_EQ(dialogue->findChild<QComboBox*>("ctl28345")->isEnabled(), t.sequence);
    EXPECT_EQ(dialogue->findChild<QWidget*>("ctl26298")->isEnabled(), t.sequence);
  }
  // Emptying the reference clears the sequence chosen.
  CPiece pieces;
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  auto dialogue = Ouvrir(pieces, "PRL");
  auto* sequence = dialogue->findChild<QComboBox*>("ctl28345");
  auto* rum = dialogue->findChild<QLineEdit*>("ctl28290");
  rum->setText("RUM-2");
  sequence->setCurrentIndex(2);
  rum->clear();
  EXPECT_EQ(sequence->currentIndex(), -1);
}

TEST_F(SettleDialogTest, TheCustomersMandateComesWithItsDirectDebitMode) {
  namespace P = dict::Paiement;
  EDate aujourdhui;
  aujourdhui.Today();
  const struct {
    const char* cas;
    const char* mode;
    EDate signature;
    uint8_t sequence;
    // What the dialog offers and the payment keeps.
    EDate dateAttendue;
    int sequenceAttendue;
    bool mandatEcrit;
  } cas[] = {
      {"prelevement", "PRL", EDate(2023, 5, 2), 3, EDate(2023, 5, 2), 3, true},
      {"sans date, sequence inconnue", "PRL", EDate(), 9, aujourdhui, 0, true},
      {"cheque", "CHQ", EDate(2023, 5, 2), 3, EDate(2023, 5, 2), 3, false},
  };
  int32_t numero = 0;
  for (const auto& t : cas) {
    SCOPED_TRACE(t.cas);
    MandatClient("C1", t.mode, "RUM-C1", t.signature, t.sequence);
    Piece(TypePiece::kFacture, ++numero, "C1", {120});
    CPiece pieces;
    ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, numero));
    CReglerPieceDlg dialogue(pieces, nullptr);
    dialogue.show();
    EXPECT_STREQ(reinterpret_cast<const char*>(dialogue.GetPaiement() + CPaiement::kCodeModeRegl), t.mode);
    EXPECT_EQ(dialogue.findChild<QLineEdit*>("ctl28290")->text(), QStringLiteral("RUM-C1"));
    EXPECT_EQ(dialogue.findChild<GDateEdit*>("ctl26298")->GetDate(), t.dateAttendue);
    EXPECT_EQ(dialogue.findChild<QComboBox*>("ctl28345")->currentIndex(), t.sequenceAttendue);
    EXPECT_EQ(dialogue.findChild<QComboBox*>("ctl28345")->isEnabled(), t.mandatEcrit);
    // The payment carries the document, to be found again.
    Copie(dialogue)->setChecked(true);
    Ok(dialogue);
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);

    CPaiement paiements;
    std::vector<uint8_t> paiement;
    for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext())
      if (R(paiements)[CPaiement::kTypePiece] == TypePiece::kFacture &&
          RecordGet<int32_t>(R(paiements), CPaiement::kNumeroPiece) == numero)
        paiement.assign(R(paiements), R(paiements) + CPaiement::kTailleRecord);
    ASSERT_FALSE(paiement.empty());
    const uint8_t* p = paiement.data();
    if (t.mandatEcrit) {
      EXPECT_STREQ(reinterpret_cast<const char*>(p + P::RefMandat.offset), "RUM-C1");
      EXPECT_EQ(RecordGet<EDate>(p, P::Date2.offset), t.dateAttendue);
      EXPECT_EQ(p[P::FinalRecurrentPremierOFF.offset], t.sequenceAttendue);
    } else {
      // Not a direct debit: no mandate goes with the payment.
      const std::vector<uint8_t> vide(P::FinalRecurrentPremierOFF.End() - P::RefMandat.offset, 0);
      EXPECT_EQ(std::memcmp(p + P::RefMandat.offset, vide.data(), vide.size()), 0);
    }
  }
}

TEST_F(SettleDialogTest, TheCommandAsksTheModifyRightOfTheType) {
  Piece(TypePiece::kFacture, 1, "C1", {120});
  CPiece pieces;
  ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, 1));
  EWistral::SetCurrentUser("SANS", {141});
  EXPECT_FALSE(CReglerPieceDlg::Regler(pieces, nullptr));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].content, Texte(5805));
  RienEcrit(1, 1);
}

// Settles the unsettled invoices 1 to `nombre` one after the other,
// answering 's' after each, until killed or done ('d').
[[noreturn]] void Regler(const std::string& folder, PartiesDossier& parent, Pipe& versParent, int nombre) {
  TralonDossier station(folder, false);
  CSociete societe;
  const bool pret = station.IsOpen() && societe.InitSociete() >= 0;
  parent.App().SetSociete(&societe);
  versParent.Send(pret ? 'r' : 'f');
  if (!pret) _exit(1);
  for (int32_t numero = 1; numero <= nombre; ++numero) {
    CPiece pieces;
    if (!Lire(pieces, TypePiece::kFacture, numero) || RecordGet<double>(R(pieces), CPiece::kResteAPayer) == 0) continue;
    CReglerPieceDlg dialogue(pieces, nullptr);
    dialogue.show();
    RecordPutText(dialogue.GetPaiement(), CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
    dialogue.findChild<QCheckBox*>("ctl27578")->setChecked(true);
    if (dialogue.Enregistrer() != CReglerPieceDlg::rRegle) {
      versParent.Send('f');
      _exit(1);
    }
    versParent.Send('s');
  }
  versParent.Send('d');
  _exit(0);
}

TEST_F(SettleDialogTest, KilledSettlementsLeaveEachInvoiceWholeOrUntouched) {
  constexpr int kFactures = 40;
  for (int32_t n = 1; n <= kFactures; ++n) Piece(TypePiece::kFacture, n, "C1", {120});
  std::mt19937 hasard(20261219);
  std::uniform_int_distribution<int> attente(0, 2), delai(0, 20000);
  int reglees = 0;
  for (int tue = 0; tue < 30 && reglees < kFactures; ++tue) {
    SCOPED_TRACE("kill " + std::to_string(tue));
    Pipe versParent;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Regler(dossier.Folder(), dossier, versParent, kFactures);
    ChildGuard enfant(pid);
    ASSERT_EQ(versParent.Receive(), 'r');
    for (int i = attente(hasard); i > 0; --i) {
      const char c = versParent.Receive();
      ASSERT_TRUE(c == 's' || c == 'd');
      if (c == 'd') break;
    }
    const timespec pause{0, delai(hasard) * 1000L};
    nanosleep(&pause, nullptr);
    enfant.Kill();

    int vues = 0;
    size_t paiements = 0;
    for (int32_t n = 1; n <= kFactures; ++n) {
      CPiece pieces;
      ASSERT_TRUE(Lire(pieces, TypePiece::kFacture, n));
      const double regle = RecordGet<double>(R(pieces), CPiece::kTotalRegle);
      const std::vector<Echeance> liste = Echeances(TypePiece::kFacture, n);
      ASSERT_EQ(liste.size(), 1u);
      pieces.SetKeyRangePaiements();
      const size_t siens = Compter(*pieces.GetPaiements());
      paiements += siens;
      if (regle == 0) {
        EXPECT_EQ(liste[0].lettrage, 0) << n;
        EXPECT_EQ(siens, 0u) << n;
      } else {
        EXPECT_DOUBLE_EQ(regle, 120) << n;
        EXPECT_EQ(liste[0].lettrage, 1) << n;
        EXPECT_EQ(siens, 1u) << n;
        ++vues;
      }
    }
    EXPECT_EQ(Compter(CPaiement()), paiements);
    EXPECT_EQ(Compter(CEchLink()), static_cast<size_t>(vues));
    EXPECT_DOUBLE_EQ(Solde("C1"), 120.0 * vues);
    EXPECT_GE(vues, reglees);
    reglees = vues;
    if (HasFailure()) return;
  }
  EXPECT_GT(reglees, 0);
}

}  // namespace

}  // namespace settle_dialog_test
