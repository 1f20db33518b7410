// The payment dialog's model on a sale of 10.00: amount due and change by
// kind of payment, the refusals of a payment, the customer's cheque given
// back, the card terminal, the bill split's entries, the validation and the
// sale on account, the ticket taken back, and the footer discounts.
#include <QDir>
#include <QFile>

#include "business/documents/CEchLink.h"
#include "business/documents/CLigne.h"
#include "business/documents/CMvtCaisse.h"
#include "register/till/STotauxCaisse.h"
#include "register/payment/CCashDro.h"
#include "register/payment/CEnCompteDlg.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/payment/FakePeers.h"
#include "tests/register/payment/model/PaymentFixture.h"
#include "ui/controls/GEditCombo.h"

namespace ReglementsModeleTest {

namespace PC = dict::Piece;

// An active cash machine whose program runs, with its exchange folders.
struct MachineEspeces {
  SettingsFile fichier;
  QString requetes = fichier.Folder("in"), reponses = fichier.Folder("out"), programme = fichier.Folder("exe");
  FakeClock horloge;
  FakePrograms programmes;
  bool configure = Configurer();
  CCashDro machine{fichier.settings, &horloge, &programmes};

  MachineEspeces() { machine.Lancer(); }
  bool Configurer() {
    SettingsFile::Touch(programme + "/CashDro.exe");
    QFile::setPermissions(programme + "/CashDro.exe", QFile::permissions(programme + "/CashDro.exe") | QFileDevice::ExeOwner);
    fichier.Write("[CashDro]\nActif=1\nCheminImport=" + requetes + "\nCheminTraite=" + reponses + "\nCheminExe=" +
                  programme + "\n");
    programmes.running = true;
    return true;
  }
};

TEST_F(PaymentTest, AmountDueAndChangeByKindOfPayment) {
  struct Paiement {
    const char* code;
    double montant;
  };
  struct Cas {
    std::vector<Paiement> paiements;
    bool monnaieTR;
    double reste, rendu;
    bool renduVisible;
  };
  PermettreSuperieur(true, false);
  const Cas cas[] = {
      {{{"ESP", 20}}, false, 0, 10, true},
      {{{"ESP", 5}, {"CHQ", 10}}, false, 0, 5, true},
      {{{"ESP", 2}, {"CHQ", 13}}, false, -3, 2, true},
      {{{"TR", 10}}, false, 0, 0, false},
      {{{"TR", 15}}, true, 0, 5, true},
      {{{"ESP", 1}, {"TR", 15}}, true, 0, 6, true},
      {{{"ESP", 4}}, false, 6, 0, false},
  };
  for (const Cas& c : cas) {
    SetReglements(register_settings::kMonnaieTR, c.monnaieTR ? "1" : "0");
    auto modele = Modele();
    ASSERT_EQ(modele->IsMonnaieTR(), c.monnaieTR);
    for (const Paiement& p : c.paiements) Payer(*modele, p.code, p.montant);
    ASSERT_EQ(modele->GetReglements().size(), c.paiements.size());
    EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), c.reste) << c.paiements.back().code;
    EXPECT_DOUBLE_EQ(modele->GetRenduMonnaie(), c.rendu) << c.paiements.back().code;
    EXPECT_EQ(modele->IsRenduVisible(), c.renduVisible) << c.paiements.back().code;
    EXPECT_FALSE(modele->IsPartageActif());
    EXPECT_FALSE(modele->IsOffrirActif());
  }
  // Vouchers alone above the amount due: nothing due, no change.
  auto modele = Modele();
  modele->AjouterLigne(CReglementRecord("", "Bon d'achat N° 1", 8, 2, CReglementsModele::kBonAchat, 1, 1, "", -1));
  modele->AjouterLigne(CReglementRecord("", "Bon d'achat N° 2", 7, 2, CReglementsModele::kBonAchat, 1, 2, "", -1));
  EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), 0);
  EXPECT_DOUBLE_EQ(modele->GetRenduMonnaie(), 0);
  EXPECT_FALSE(modele->IsLibelleResteVisible());
}

TEST_F(PaymentTest, RefusedPaymentsAddNothing) {
  // A cheque or a card above the amount due without the company's leave.
  for (const char* code : {"CHQ", "CB"}) {
    dossier.Messages().Clear();
    auto modele = Modele();
    Payer(*modele, code, 15);
    EXPECT_TRUE(modele->GetReglements().empty()) << code;
    EXPECT_EQ(Messages(), std::vector<unsigned>{6863}) << code;
    EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), 10);
  }
  ASSERT_FALSE(dossier.Messages().Messages().empty());
  EXPECT_NE(DernierTexte().find("Carte bancaire"), std::string::npos);
  // With it the cheque goes.
  PermettreSuperieur(true, false);
  auto permis = Modele();
  Payer(*permis, "CHQ", 15);
  EXPECT_EQ(permis->GetReglements().size(), 1u);
  // A meal or holiday voucher above the amount due while the register
  // gives no change on them: the excess would be kept unaccounted.
  AjouterMode("CV", "Chèque-Vacances", CModeRegl::natChequeVacances);
  for (const char* code : {"TR", "CV"}) {
    dossier.Messages().Clear();
    auto modele = Modele();
    Payer(*modele, code, 10.01);
    EXPECT_TRUE(modele->GetReglements().empty()) << code;
    EXPECT_EQ(Messages(), std::vector<unsigned>{6863}) << code;
  }
  EXPECT_NE(DernierTexte().find("Chèque-Vacances"), std::string::npos) << DernierTexte();
  // A mode that is gone: nothing.
  auto parti = Modele();
  Payer(*parti, "PARTI", 5);
  EXPECT_TRUE(parti->GetReglements().empty());
  // A negative amount with a meal voucher: nothing, no message.
  dossier.Messages().Clear();
  auto tr = Modele();
  Payer(*tr, "TR", -5);
  EXPECT_TRUE(tr->GetReglements().empty());
  EXPECT_TRUE(dossier.Messages().Messages().empty());
}

TEST_F(PaymentTest, ResteGivesTheChangeBackOnlyWhenTheDrawerHoldsIt) {
  auto modele = Modele();
  Payer(*modele, "ESP", 13);
  ASSERT_DOUBLE_EQ(modele->GetResteAPayer(), 0);
  ASSERT_DOUBLE_EQ(modele->GetRenduMonnaie(), 3);
  // Nothing due: "Reste" keys minus the change pending.
  modele->Reste();
  EXPECT_DOUBLE_EQ(modele->GetSaisie(), -3);
  hote.especes = 2;
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  modele->AjouterReglement(Chaine("ESP"));
  EXPECT_EQ(Messages(), std::vector<unsigned>{6715});
  EXPECT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_NE(DernierTexte().find("2.00"), std::string::npos);
  EXPECT_NE(DernierTexte().find("3.00"), std::string::npos);
  // Yes: the money goes out, nothing due and no change left.
  modele->Reste();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  modele->AjouterReglement(Chaine("ESP"));
  ASSERT_EQ(modele->GetReglements().size(), 2u);
  EXPECT_DOUBLE_EQ(modele->GetReglements().back().m_dMontant, -3);
  EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), 0);
  EXPECT_DOUBLE_EQ(modele->GetRenduMonnaie(), 0);
  // Enough cash: no question.
  hote.especes = 3.004;
  dossier.Messages().Clear();
  auto assez = Modele();
  Payer(*assez, "ESP", -3);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_EQ(assez->GetReglements().size(), 1u);
}

TEST_F(PaymentTest, NegativeChequeGivesTheCustomersChequeBack) {
  // The customer's cheque of 4.00 on an earlier ticket.
  CPiece ancien;
  R::NouvellePiece(ancien, 24, "007", 5);
  RecordPutText(R::Record(ancien), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "DIV001");
  const long cheque = R::AjouterPaiement(ancien, 4, "Chèque", [](uint8_t* p) { p[CPaiement::kNature] = 0; });
  ASSERT_GE(cheque, 0);
  RecordPutText(Entete(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "DIV001");
  for (bool oui : {true, false}) {
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(oui ? EAppServices::kIdYes : EAppServices::kIdNo);
    auto modele = Modele();
    Payer(*modele, "CHQ", -4);
    Payer(*modele, "ESP", 20);
    EXPECT_EQ(Messages(), std::vector<unsigned>{7346});
    ASSERT_EQ(modele->GetReglements().size(), 2u);
    const CReglementRecord& rendu = modele->GetReglements()[0];
    EXPECT_EQ(rendu.m_strCommentaire, Chaine(oui ? "Restitution chèque" : "Chèque au client"));
    EXPECT_EQ(rendu.m_nChequeARestituer, oui ? cheque : -1);
    const CReglementRecord& especes = modele->GetReglements()[1];
    EXPECT_TRUE(especes.m_strCommentaire.IsEmpty());
    EXPECT_EQ(especes.m_nChequeARestituer, -1);
  }
  // Another amount matches no cheque: no question.
  dossier.Messages().Clear();
  auto autre = Modele();
  Payer(*autre, "CHQ", -5);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_EQ(autre->GetReglements().at(0).m_strCommentaire, Chaine("Chèque au client"));
}

TEST_F(PaymentTest, CardPaymentsGoThroughTheTerminalWhenThereIsOne) {
  struct Cas {
    int terminal;
    size_t lignes;
  } cas[] = {{IReglementsHote::kSansTerminal, 1}, {IReglementsHote::kAnnule, 0}, {1, 1}};
  for (const Cas& c : cas) {
    hote.carte = c.terminal;
    hote.cartes.clear();
    auto modele = Modele();
    Payer(*modele, "CB", 6);
    EXPECT_EQ(modele->GetReglements().size(), c.lignes) << c.terminal;
    EXPECT_EQ(hote.cartes, std::vector<double>{6}) << c.terminal;
  }
}

TEST_F(PaymentTest, SplitEntriesAddUpToWhatEachPartReceivedWithoutTheCashMachine) {
  MachineEspeces cashDro;
  ASSERT_TRUE(cashDro.machine.IsDisponible());
  hote.cashDro = &cashDro.machine;
  const QString& requetes = cashDro.requetes;
  FakeClock& horloge = cashDro.horloge;

  auto modele = Modele();
  modele->AjouterReglementsPartage({{Chaine("ESP"), 10, 0, 3}, {Chaine("ESP"), 2, 1.5, 0}});
  ASSERT_EQ(modele->GetReglements().size(), 4u);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[0].m_dMontant, 3.33);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[1].m_dMontant, 3.33);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[2].m_dMontant, 3.34);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[3].m_dMontant, 2);
  EXPECT_TRUE(QDir(requetes).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(horloge.waits.empty());
  EXPECT_EQ(modele->GetResultat(), 0);
  // The dialog stays open on the split's payments: 2.00 too much.
  EXPECT_DOUBLE_EQ(modele->GetResteAPayer() + modele->GetRenduMonnaie(), 2);
  EXPECT_EQ(modele->GetSelection(), std::vector<int>{3});

  // Shares that round to nothing are no payment, and take nothing of what
  // is still due.
  auto centimes = Modele();
  centimes->AjouterReglementsPartage({{Chaine("ESP"), 0.01, 0, 3}});
  ASSERT_EQ(centimes->GetReglements().size(), 1u);
  EXPECT_DOUBLE_EQ(centimes->GetReglements()[0].m_dMontant, 0.01);
  EXPECT_DOUBLE_EQ(centimes->GetResteAPayer(), 9.99);
}

TEST_F(PaymentTest, ValidationOnAccountRefusesTheDefaultCustomer) {
  auto modele = Modele();
  Payer(*modele, "ESP", 5);
  // No: refused, nothing asked of the customer.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(modele->Valider(false), 0);
  EXPECT_EQ(Messages(), std::vector<unsigned>{6556});
  // Yes, then the default customer in the on-account dialog.
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  // The register's own on-account dialog: the default customer chosen
  // through the list is refused, the dialog stays until cancelled.
  bool resteOuvert = false;
  OnNextModal([&](QWidget* fenetre) {
    auto* dialogue = qobject_cast<CEnCompteDlg*>(fenetre);
    ASSERT_NE(dialogue, nullptr);
    CClient clients;
    char cle[CClient::kCodeSize] = "DIV001";
    dialogue->GetCombo()->SetData(clients.GetEqual(0, cle, sizeof cle));
    dialogue->GetOkButton()->click();
    resteOuvert = dialogue->isVisible();
    dialogue->GetCancelButton()->click();
  });
  EXPECT_EQ(modele->Valider(false), 0);
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(Messages(), (std::vector<unsigned>{6556, 6625}));
  EXPECT_TRUE(hote.clientsChanges.empty());
  EXPECT_EQ(modele->GetReglements().size(), 1u);
  // Another customer: the sale goes on account to him.
  AjouterClient("C2", "Martin", 0, 0, 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  hote.choisirClient = [](Chaine& code) {
    code = "C2";
    return true;
  };
  EXPECT_EQ(modele->Valider(true), CReglementsModele::kFacturette);
  EXPECT_EQ(hote.clientsChanges, std::vector<Chaine>{Chaine("C2")});
  // An unknown code, or a refusal of the ticket: the dialog stays open.
  hote.clientsChanges.clear();
  for (const char* code : {"INCONNU", "C2"}) {
    hote.changerClient = false;
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    hote.choisirClient = [code](Chaine& c) {
      c = code;
      return true;
    };
    EXPECT_EQ(modele->Valider(false), 0) << code;
  }
  EXPECT_EQ(hote.clientsChanges, std::vector<Chaine>{Chaine("C2")});
  EXPECT_EQ(hote.codesPostaux, 0);
}

TEST_F(PaymentTest, ValidationWithChangeOrCreditNotes) {
  // Change the drawer cannot give: No refuses.
  hote.especes = 5;
  auto modele = Modele();
  Payer(*modele, "ESP", 20);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(modele->Valider(false), 0);
  EXPECT_EQ(Messages(), std::vector<unsigned>{6715});
  hote.especes = 100;
  EXPECT_EQ(modele->Valider(false), CReglementsModele::kValide);
  EXPECT_DOUBLE_EQ(modele->GetRenduMonnaie(), 10);
  EXPECT_EQ(hote.codesPostaux, 1);
  // A credit note above the sale: a new one when the cashier says Yes.
  for (bool oui : {true, false}) {
    auto avoir = Modele();
    avoir->AjouterLigne(CReglementRecord("", "Avoir N° 3", 12, 2, CReglementsModele::kAvoir, 0, 3, "", -1));
    dossier.Messages().Clear();
    dossier.Messages().QueueAnswer(oui ? EAppServices::kIdYes : EAppServices::kIdNo);
    EXPECT_EQ(avoir->Valider(false), CReglementsModele::kValide);
    EXPECT_EQ(Messages(), std::vector<unsigned>{7017});
    EXPECT_EQ(avoir->IsNouvelAvoir(), oui);
  }
}

TEST_F(PaymentTest, TakenBackTicketOnlyChangesTheModeOfOnePayment) {
  hote.repris = true;
  CReglementsModele modele(ticket->GetPiece(), &settings, &hote);
  modele.AjouterLigne(CReglementRecord("CHQ", "Chèque", 4, 2, CReglementsModele::kCheque, 0, 0, "", -1));
  modele.AjouterLigne(CReglementRecord("", "Bon d'achat N° 1", 2, 2, CReglementsModele::kBonAchat, 1, 1, "", -1));
  modele.SetModificationReglements();
  modele.Initialiser();
  EXPECT_TRUE(modele.IsReglementsModifiables());
  EXPECT_FALSE(modele.IsOffrirActif());
  EXPECT_FALSE(modele.IsPartageActif());
  modele.Selectionner({1});
  EXPECT_FALSE(modele.IsBoutonsModesActifs());
  modele.Selectionner({0, 1});
  EXPECT_FALSE(modele.IsBoutonsModesActifs());
  modele.Selectionner({0});
  EXPECT_TRUE(modele.IsBoutonsModesActifs());
  Payer(modele, "ESP", 7);
  ASSERT_EQ(modele.GetReglements().size(), 2u);
  const CReglementRecord& change = modele.GetReglements()[0];
  EXPECT_EQ(change.m_strCode, Chaine("ESP"));
  EXPECT_EQ(change.m_nType, CReglementsModele::kEspeces);
  EXPECT_DOUBLE_EQ(change.m_dMontant, 4);
  // 4.00 still due, yet Valider closes without a question.
  dossier.Messages().Clear();
  EXPECT_EQ(modele.Valider(false), CReglementsModele::kValide);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  // A ticket closed by a Z keeps its modes.
  Entete()[CPiece::kTicketClos] = 1;
  CReglementsModele clos(ticket->GetPiece(), &settings, &hote);
  clos.AjouterLigne(CReglementRecord("CHQ", "Chèque", 4, 2, CReglementsModele::kCheque, 0, 0, "", -1));
  clos.SetModificationReglements();
  clos.Selectionner({0});
  Payer(clos, "ESP", 7);
  EXPECT_EQ(clos.GetReglements()[0].m_strCode, Chaine("CHQ"));
}

TEST_F(PaymentTest, FooterDiscountsAndTheirCancellation) {
  uint8_t* e = Entete();
  RecordPut<int32_t>(e, PC::VersionCreation.offset, 5969);
  const std::vector<uint8_t> avant(e, e + CPiece::kTailleRecord);
  const CRemisesPiedSauvees sauvees(ticket->GetPiece());
  auto modele = Modele();
  Payer(*modele, "ESP", 2);
  modele->SetSaisie(5);
  modele->AppliquerRemise(CReglementsModele::Remise::MontantTTC);
  e = Entete();
  EXPECT_EQ(e[PC::RemiseTTC.offset], 1);
  EXPECT_EQ(e[PC::RemiseTTCEnMontant.offset], 1);
  EXPECT_DOUBLE_EQ(M(D(e, PC::TauxRemise.offset)), 50);
  EXPECT_DOUBLE_EQ(modele->GetTauxRemiseTTC(), D(e, PC::TauxRemise.offset));
  EXPECT_DOUBLE_EQ(modele->GetMontantRemiseTTC(), 5);
  // The payment listed keeps its amount: 5.00 less 2.00.
  EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), 3);
  EXPECT_DOUBLE_EQ(modele->GetSaisie(), 0);
  // Cancelled: the record exactly as it was.
  sauvees.Restaurer(ticket->GetPiece());
  e = Entete();
  EXPECT_TRUE(std::equal(avant.begin(), avant.end(), e));

  // Rates in turn: the second replaces the first.
  auto taux = Modele();
  for (double t : {10.0, 5.0}) {
    taux->SetSaisie(t);
    taux->AppliquerRemise(CReglementsModele::Remise::TTC);
  }
  e = Entete();
  EXPECT_DOUBLE_EQ(D(e, PC::TauxRemise.offset), 5);
  EXPECT_DOUBLE_EQ(D(e, PC::TauxRemiseSupp.offset), 0);
  EXPECT_EQ(e[PC::RemiseTTCEnMontant.offset], 0);
  EXPECT_DOUBLE_EQ(taux->GetMontantRemiseTTC(), 0.5);
  EXPECT_DOUBLE_EQ(taux->GetResteAPayer(), 9.5);
  sauvees.Restaurer(ticket->GetPiece());
}

TEST_F(PaymentTest, LoyaltyQuestionOfTheFooterDiscount) {
  struct Cas {
    int genre;
    bool formation;
    int reponse;  // 0: no question
    bool remise, abandon;
  } cas[] = {
      {2, false, 0, true, false},
      {1, true, 0, true, false},
      {1, false, EAppServices::kIdYes, true, false},
      {3, false, EAppServices::kIdNo, true, true},
      {1, false, EAppServices::kIdCancel, false, false},
  };
  for (const Cas& c : cas) {
    const CRemisesPiedSauvees sauvees(ticket->GetPiece());
    RecordPut<int16_t>(Entete(), PC::FideliteUtilisee.offset, 4);
    hote.genreFidelite = c.genre;
    hote.formation = c.formation;
    hote.abandons = 0;
    dossier.Messages().Clear();
    if (c.reponse) dossier.Messages().QueueAnswer(c.reponse);
    auto modele = Modele();
    modele->SetSaisie(10);
    modele->AppliquerRemise(CReglementsModele::Remise::HT);
    EXPECT_EQ(Messages(), c.reponse ? std::vector<unsigned>{6864} : std::vector<unsigned>{}) << c.genre;
    EXPECT_EQ(D(Entete(), PC::TauxRemise.offset) == 10, c.remise) << c.genre;
    EXPECT_EQ(hote.abandons, c.abandon ? 1 : 0) << c.genre;
    EXPECT_EQ(RecordGet<int16_t>(Entete(), PC::FideliteUtilisee.offset), c.abandon ? 0 : 4) << c.genre;
    if (c.remise) {
      EXPECT_DOUBLE_EQ(modele->GetMontantRemiseHT(), 1) << c.genre;
    }
    sauvees.Restaurer(ticket->GetPiece());
  }
}

}  // namespace ReglementsModeleTest

namespace ReglementsModeleTest {

TEST_F(PaymentTest, AmountTtcDiscountRecomputesEveryLineAndARateDoesNot) {
  uint8_t* e = Entete();
  RecordPut<int32_t>(e, PC::VersionCreation.offset, 5969);
  RecordPutText(e, CPiece::kCodeDevise, CLigne::kTailleCodeDevise, "EUR");
  // The line as a recomputation would not leave it: in another currency.
  auto viderDevise = [this] {
    CPieceTemp& piece = ticket->GetPiece();
    piece.SetKeyRangeLignes();
    CLigne& lignes = *piece.GetLignes();
    ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
    RecordPutText(R::Record(lignes), CLigne::kCodeDevise, CLigne::kTailleCodeDevise, "USD");
    ASSERT_GE(lignes.Update(), 0);
  };
  auto devise = [this] {
    CPieceTemp& piece = ticket->GetPiece();
    piece.SetKeyRangeLignes();
    CLigne& lignes = *piece.GetLignes();
    return lignes.GetFirst(CLigne::kCleLigne) >= 0 ? R::Text(lignes, CLigne::kCodeDevise) : std::string("?");
  };
  struct Cas {
    CReglementsModele::Remise remise;
    bool lignes;
  } cas[] = {{CReglementsModele::Remise::TTC, false}, {CReglementsModele::Remise::MontantTTC, true}};
  for (const Cas& c : cas) {
    viderDevise();
    ASSERT_EQ(devise(), "USD");
    const CRemisesPiedSauvees sauvees(ticket->GetPiece());
    auto modele = Modele();
    modele->SetSaisie(2);
    modele->AppliquerRemise(c.remise);
    EXPECT_EQ(devise(), c.lignes ? "EUR" : "USD") << c.lignes;
    EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), c.lignes ? 8 : 9.8) << c.lignes;
    sauvees.Restaurer(ticket->GetPiece());
  }
  // An older ticket: the amount is taken as keyed, no flag, no line.
  RecordPut<int32_t>(Entete(), PC::VersionCreation.offset, 5968);
  viderDevise();
  auto ancien = Modele();
  ancien->SetSaisie(2.005);
  ancien->AppliquerRemise(CReglementsModele::Remise::MontantTTC);
  EXPECT_EQ(Entete()[PC::RemiseTTCEnMontant.offset], 0);
  EXPECT_EQ(devise(), "USD");
}

TEST_F(PaymentTest, OfferingTheTicketClosesTheDialogAsValidated) {
  struct OffreHost : PaymentHost {
    std::vector<int> natures;
    bool accepte = true;
    bool OffrirTicket(int nature) override {
      natures.push_back(nature);
      return accepte;
    }
  } offre;
  CReglementsModele modele(ticket->GetPiece(), &settings, &offre);
  modele.Initialiser();
  EXPECT_TRUE(modele.IsOffrirActif());
  // No offer nature in the dossier: nature 0 without asking.
  EXPECT_EQ(modele.OffrirTicket(), CReglementsModele::kValide);
  EXPECT_EQ(modele.GetResultat(), CReglementsModele::kValide);
  EXPECT_EQ(offre.natures, std::vector<int>{0});
  offre.accepte = false;
  CReglementsModele refuse(ticket->GetPiece(), &settings, &offre);
  EXPECT_EQ(refuse.OffrirTicket(), 0);
  EXPECT_EQ(refuse.GetResultat(), 0);
}

TEST_F(PaymentTest, TheDrawerHoldsTheLastFloatAndTheCashTakenSince) {
  dossier.App().SetCodeCaisse("007");
  const int32_t initialisation = STotauxCaisse::IdInitialisation();
  ASSERT_NE(initialisation, 0);
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  RecordPut<int32_t>(R::Record(mouvements), CMvtCaisse::kIdType, initialisation);
  RecordPut<double>(R::Record(mouvements), CMvtCaisse::kMontant, 2);
  ASSERT_GE(mouvements.Insert(), 0);
  CPiece vendu;
  R::NouvellePiece(vendu, 24, "007", 9);
  ASSERT_GE(R::AjouterPaiement(vendu, 1.5, "Espèces", [](uint8_t* p) { p[CPaiement::kNature] = 4; }), 0);
  IReglementsHote defaut;
  EXPECT_DOUBLE_EQ(M(defaut.EspecesEnCaisse()), 3.5);
}

}  // namespace ReglementsModeleTest

namespace ReglementsModeleTest {

TEST_F(PaymentTest, PaymentsOfATicketWithACustomerStayWhenOneIsAllocated) {
  CPieceTemp& piece = ticket->GetPiece();
  RecordPutText(Entete(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "DIV001");
  ASSERT_GE(R::AjouterPaiement(*piece.GetPaiements(), piece, 4, "Chèque", {}, 0), 0);
  EXPECT_TRUE(piece.PeutModifierReglements());
  piece.SetKeyRangePaiements();
  ASSERT_GE(piece.GetPaiements()->GetFirst(CPaiement::kCleDocument), 0);
  CEchLink liens;
  ASSERT_GE(liens.CreerLienPiece(R::Record(*piece.GetPaiements()), Entete()), 0);
  EXPECT_FALSE(piece.PeutModifierReglements());
  // Without customer the link does not count.
  std::memset(Entete() + CPiece::kCodeTiers, 0, CPiece::kTailleCodeTiers);
  EXPECT_TRUE(piece.PeutModifierReglements());
  // Nor is any other document's payment changed here.
  Entete()[CPiece::kTypePiece] = 23;
  EXPECT_FALSE(piece.PeutModifierReglements());
}

TEST_F(PaymentTest, CashTheMachineCollectedValidatesTheSale) {
  MachineEspeces cashDro;
  ASSERT_TRUE(cashDro.machine.IsDisponible());
  hote.cashDro = &cashDro.machine;
  const QString &requetes = cashDro.requetes, &reponses = cashDro.reponses;
  FakeClock& horloge = cashDro.horloge;
  // The machine answers each request with `reponse`.
  const char* reponse = nullptr;
  QByteArray contenu;
  horloge.onWait = [&] {
    if (!reponse || !QFile::exists(requetes + "/Vxxxxxxxxxxx.txt")) return;
    QFile::remove(requetes + "/Vxxxxxxxxxxx.txt");
    SettingsFile::Touch(reponses + "/" + reponse, contenu);
    reponse = nullptr;
  };
  // OK with the amount taken: the payment of that amount, the sale
  // validated at once with its change.
  reponse = "Vxxxxxxxxxxx.OK";
  contenu = "<?xml version=\"1.0\"?><Respuesta><ImporteCobrado>2000</ImporteCobrado></Respuesta>";
  auto modele = Modele();
  modele->AjouterReglement(Chaine("ESP"));
  ASSERT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[0].m_dMontant, 20);
  EXPECT_EQ(modele->GetResultat(), CReglementsModele::kValide);
  EXPECT_DOUBLE_EQ(modele->GetRenduMonnaie(), 10);
  // Refused: message 7431, the amount due added, the dialog stays open.
  dossier.Messages().Clear();
  reponse = "Vxxxxxxxxxxx.KO";
  contenu.clear();
  auto refuse = Modele();
  refuse->AjouterReglement(Chaine("ESP"));
  ASSERT_EQ(refuse->GetReglements().size(), 1u);
  EXPECT_DOUBLE_EQ(refuse->GetReglements()[0].m_dMontant, 10);
  EXPECT_EQ(refuse->GetResultat(), 0);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(DernierTexte().find("CashDro"), std::string::npos);
}

}  // namespace ReglementsModeleTest

namespace ReglementsModeleTest {

TEST_F(PaymentTest, RemovingOrCancellingGivesTheVouchersBack) {
  struct BonsHost : PaymentHost {
    std::vector<int32_t> liberes;
    void LibererBon(const CReglementRecord& ligne) override { liberes.push_back(ligne.m_nNumero); }
  } bons;
  const CReglementRecord bon("", "Bon d'achat N° 4", 3, 2, CReglementsModele::kBonAchat, 1, 4, "", -1);
  const CReglementRecord avoir("", "Avoir N° 6", 2, 2, CReglementsModele::kAvoir, 0, 6, "", -1);
  CReglementsModele modele(ticket->GetPiece(), &settings, &bons);
  modele.Initialiser();
  modele.AjouterLigne(bon);
  Payer(modele, "ESP", 1);
  modele.AjouterLigne(avoir);
  EXPECT_DOUBLE_EQ(modele.GetResteAPayer(), 4);
  // The cash and the voucher: the voucher is given back, the credit note
  // stays selected as the last line.
  modele.Selectionner({1, 0});
  modele.SupprimerReglements();
  EXPECT_EQ(bons.liberes, std::vector<int32_t>{4});
  ASSERT_EQ(modele.GetReglements().size(), 1u);
  EXPECT_EQ(modele.GetReglements()[0].m_nNumero, 6);
  EXPECT_EQ(modele.GetSelection(), std::vector<int>{0});
  EXPECT_DOUBLE_EQ(modele.GetResteAPayer(), 8);
  EXPECT_FALSE(modele.IsPartageActif());
  EXPECT_EQ(modele.Annuler(), CReglementsModele::kAnnule);
  EXPECT_EQ(bons.liberes, (std::vector<int32_t>{4, 6}));
  // The list emptied: offer and split again.
  modele.Selectionner({0});
  modele.SupprimerReglements();
  EXPECT_TRUE(modele.GetReglements().empty());
  EXPECT_TRUE(modele.IsOffrirActif());
  EXPECT_TRUE(modele.IsPartageActif());
  // A ticket taken back keeps its vouchers when cancelled.
  bons.liberes.clear();
  bons.repris = true;
  CReglementsModele repris(ticket->GetPiece(), &settings, &bons);
  repris.AjouterLigne(bon);
  repris.SetModificationReglements();
  repris.Initialiser();
  EXPECT_EQ(repris.Annuler(), CReglementsModele::kAnnule);
  EXPECT_TRUE(bons.liberes.empty());
}

TEST_F(PaymentTest, ChangeOfATakenBackTicketShowsOnlyWhenItRecordsOne) {
  for (double enregistre : {0.0, 10.0}) {
    RecordPut<double>(Entete(), PC::RenduMonnaie.offset, enregistre);
    CReglementsModele modele(ticket->GetPiece(), &settings, &hote);
    modele.AjouterLigne(CReglementRecord("ESP", "Espèces", 20, 2, CReglementsModele::kEspeces, 0, 0, "", -1));
    modele.SetModificationReglements();
    modele.Initialiser();
    EXPECT_DOUBLE_EQ(modele.GetRenduMonnaie(), 10);
    EXPECT_EQ(modele.IsRenduVisible(), enregistre != 0);
  }
}

}  // namespace ReglementsModeleTest
