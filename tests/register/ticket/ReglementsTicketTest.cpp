// The payments of the sale ticket: one payment, the payment dialog's
// payments (through its controller), the direct payment-mode keys and the
// hold.
#include <filesystem>

#include "base/StringText.h"
#include "framework/ketrine/DRubricTable.h"

#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CBonAchats.h"
#include "dict/Piece.h"
#include "register/payment/CReglementsModele.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "tests/fixtures/Engine.h"
#include "tests/register/ticket/TicketFixture.h"

namespace reglements_ticket_test {

namespace P = dict::Piece;

std::string Champ(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

// The payment dialogs as the test answers them, and what they were asked.
class FakeReglements : public IReglementsTicket {
 public:
  SResultatReglements reglements;
  SResultatReglement reglement = Valide();
  static SResultatReglement Valide() {
    SResultatReglement r;
    r.resultat = CReglementsModele::kValide;
    return r;
  }
  std::vector<SDemandeReglement> demandes;
  int dialoguesReglements = 0, lecteursBloques = 0;
  double especes = 1000;
  // Changes the document as the dialog would (a discount keyed) before it
  // answers.
  std::function<void(CPiece&)> saisie;
  SResultatReglements OuvrirReglements(CPiece& piece, const std::vector<CReglementRecord>&) override {
    ++dialoguesReglements;
    if (saisie) saisie(piece);
    return reglements;
  }
  SResultatReglement OuvrirReglement(const SDemandeReglement& demande) override {
    demandes.push_back(demande);
    return reglement;
  }
  void BloquerLecteurs(bool bloquer) override { lecteursBloques += bloquer ? 1 : -1; }
  double EspecesEnCaisse() override { return especes; }
};

class ReglementsTicket : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    for (auto [code, nature] : {std::pair{"CHQ", 0}, std::pair{"CB", 3}, std::pair{"ESP", 4}, std::pair{"TR", 14}}) {
      CModeRegl modes;
      const bool existe = LireOuNouveau(modes, code, CModeRegl::kTailleCode);
      RecordPutText(R::Record(modes), CModeRegl::kCode, CModeRegl::kTailleCode, code);
      R::Record(modes)[CModeRegl::kNature] = static_cast<uint8_t>(nature);
      ASSERT_GE(existe ? modes.Update() : modes.Insert(), 0) << code;
    }
    fichier = std::filesystem::path(dossier.Folder()) / "affichage-test.xml";
    std::filesystem::remove(fichier);
  }
  // A ticket on screen holding one article of `prix`, with the test's
  // dialogs and a save that answers `resultatSave`.
  std::unique_ptr<CTicket> Ticket(double prix) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A80";
    if (articles.GetEqual(0, cle, sizeof cle) < 0) AjouterArticle("A80", prix);
    auto ticket = std::make_unique<CTicket>(&host, &settings, &caisse);
    ticket->SetHoteReglements(&dialogues);
    ticket->m_strFichierAffichage = Chaine(fichier.c_str());
    ticket->m_enregistrerPiece = [this](bool facturette, bool echange, bool enCompte) {
      saves.push_back({facturette, echange, enCompte});
      return resultatSave;
    };
    EXPECT_NE(ticket->AjouterArticle("A80", 0, false, 0, 0, 1, 0), nullptr);
    return ticket;
  }
  // The "Divers" keys of the layout file: command, payment mode.
  void Touches(const std::vector<std::pair<const char*, const char*>>& touches) {
    CFichierBoutons layout;
    layout.Load(Chaine(fichier.c_str()));
    CParamBtnsXML boutons;
    boutons.ReadFromElement(layout.HolderDivers());
    for (auto [code, donnee] : touches) {
      SBoutonCaisse bouton;
      bouton.code = code;
      bouton.data = donnee;
      boutons.AddBouton()->WriteElement(bouton);
    }
    ASSERT_TRUE(layout.Save(true, Chaine(fichier.c_str())));
  }
  struct Paiement {
    std::string code;
    double montant;
    uint8_t nature;
    std::string libelle;
    bool restitue;
  };
  static std::vector<Paiement> Paiements(CTicket& ticket) {
    std::vector<Paiement> liste;
    CPiece& piece = ticket.GetPiece();
    piece.SetKeyRangePaiements();
    CPaiement& p = *piece.GetPaiements();
    for (long pos = p.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = p.GetNext()) {
      const uint8_t* r = R::Record(p);
      liste.push_back({reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl), D(r, CPaiement::kMontant),
                       r[CPaiement::kNature], reinterpret_cast<const char*>(r + CPaiement::kLibelle),
                       r[CPaiement::kRemboursement] != 0 && r[CPaiement::kRemboursement2] != 0});
    }
    return liste;
  }
  // A stored register cheque of the customer DIV001: its position.
  long ChequeAnterieur(double montant) {
    CPiece ticket;
    R::NouvellePiece(ticket, 24, "007", 3);
    RecordPutText(R::Record(ticket), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "DIV001");
    return R::AjouterPaiement(ticket, montant, "", [](uint8_t* p) {
      p[CPaiement::kNature] = 0;
      RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
    });
  }
  // A voucher of kind `type` and state `etat`, held for the ticket
  // `prefixe`, `numero` when given.
  static void Bon(uint8_t type, int32_t numero, int32_t etat, const char* prefixe = "", int32_t ticket = 0) {
    CBonAchats bons;
    bons.InitBuffer();
    uint8_t* b = R::Record(bons);
    b[CBonAchats::kTypeBon] = type;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
    RecordPut<double>(b, CBonAchats::kMontant, 10);
    EDate emission;
    emission.Today();
    RecordPut<EDate>(b, CBonAchats::kDateEmission, emission);
    RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, etat);
    RecordPutText(b, CBonAchats::kReglPrefixe, 4, prefixe);
    RecordPut<int32_t>(b, CBonAchats::kReglNumero, ticket);
    ASSERT_GE(bons.Insert(), 0);
  }
  static std::vector<uint8_t> LireBon(uint8_t type, int32_t numero) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {type};
    RecordPut<int32_t>(cle, CBonAchats::kNumBon, numero);
    if (bons.GetEqual(0, cle, sizeof cle) < 0) return {};
    return std::vector<uint8_t>(R::Record(bons), R::Record(bons) + CBonAchats::kTailleRecord);
  }
  static int32_t NumeroTicket(CTicket& t) { return RecordGet<int32_t>(R::Record(t.GetPiece()), P::NumeroPiece.offset); }

  struct Save {
    bool facturette, echange, enCompte;
  };
  FakeReglements dialogues;
  std::vector<Save> saves;
  int resultatSave = 12;
  std::filesystem::path fichier;
};

TEST_F(ReglementsTicket, TheKeysModeComesFromItsDiversButtonElseFromTheFirstModeOfItsKind) {
  auto ticket = Ticket(80);
  char code[7];
  // No layout file, then a file whose keys name other modes or none.
  EXPECT_TRUE(ticket->GetModeReglementTouche(CTicket::kToucheMode2, code));
  EXPECT_STREQ(code, "CHQ");
  Touches({{"6557", "TR"}, {"6559x", "CB"}, {"6558", ""}});
  struct Cas {
    int commande;
    bool trouve;
    const char* code;
  } cas[] = {
      {CTicket::kToucheMode1, true, "TR"},        // its button
      {CTicket::kToucheMode2, false, ""},         // a button without mode does not fall back
      {CTicket::kToucheMode3, true, "ES"},        // no button of that number: the dossier's first cash mode
      {CTicket::kToucheValidation, true, "ES"},   // counts as the third key
      {4571, false, ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(ticket->GetModeReglementTouche(c.commande, code), c.trouve) << c.commande;
    EXPECT_STREQ(code, c.code) << c.commande;
  }
  // The key without mode says so and changes nothing.
  const double reste = D(R::Record(ticket->GetPiece()), CPiece::kResteAPayer);
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode2), -1);
  EXPECT_EQ(host.messages.back(), CTicket::kMsgSansModeReglement);
  EXPECT_TRUE(Paiements(*ticket).empty());
  EXPECT_FALSE(ticket->IsSaisieReglements());
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(D(R::Record(ticket->GetPiece()), CPiece::kResteAPayer), reste);
}

TEST_F(ReglementsTicket, AChequePaidOverGivesBackTheCustomersEarlierCheque) {
  const long ancien = ChequeAnterieur(20);
  ASSERT_GE(ancien, 0);
  auto ticket = Ticket(80);
  host.pave = 100;
  dialogues.reglement.montant = 100;
  ASSERT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode2), resultatSave);
  EXPECT_EQ(host.questions, std::vector<unsigned>{CTicket::kMsgRestituerCheque});
  ASSERT_EQ(dialogues.demandes.size(), 1u);
  EXPECT_EQ(dialogues.demandes[0].chequeARestituer, ancien);
  const auto paiements = Paiements(*ticket);
  ASSERT_EQ(paiements.size(), 1u);
  EXPECT_EQ(paiements[0].code, "CHQ");
  EXPECT_EQ(paiements[0].montant, 100);
  EXPECT_TRUE(paiements[0].restitue);
  CPaiement dossierPaiements;
  ASSERT_GE(dossierPaiements.RePos(ancien), 0);
  EXPECT_EQ(R::Record(dossierPaiements)[CPaiement::kRemboursement], 1);
  EXPECT_EQ(R::Record(dossierPaiements)[CPaiement::kRemboursement2], 1);
  EXPECT_EQ(D(R::Record(ticket->GetPiece()), CPiece::kRenduMonnaie), 20);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].facturette || saves[0].echange || saves[0].enCompte);
}

TEST_F(ReglementsTicket, OnlyAStoredSaleCountsInTheDaysTurnover) {
  for (int resultat : {-1, 7}) {
    saves.clear();
    resultatSave = resultat;
    auto ticket = Ticket(80);
    const double avant = ticket->CAJour();
    host.pave = 0;
    dialogues.reglement.montant = 80;
    EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode3), resultat);
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(M(ticket->CAJour()), M(avant + (resultat >= 0 ? 80 : 0))) << resultat;
  }
}

TEST_F(ReglementsTicket, CancelledDialogsKeepNoPaymentAndPutTheDiscountsBack) {
  // The whole payment dialog (a meal voucher paid over), then the
  // one-payment dialog.
  auto ticket = Ticket(80);
  host.pave = 90;
  dialogues.saisie = [](CPiece& piece) {
    RecordPut<double>(R::Record(piece), P::TauxRemise.offset, 10);
    RecordPut<double>(R::Record(piece), P::TauxRemiseSupp.offset, 5);
    piece.CalcTotaux();
    piece.CalcResteAPayer();
  };
  Touches({{"6557", "TR"}});
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode1), -1);
  EXPECT_EQ(dialogues.dialoguesReglements, 1);
  EXPECT_EQ(dialogues.lecteursBloques, 0);
  const uint8_t* e = R::Record(ticket->GetPiece());
  EXPECT_EQ(D(e, P::TauxRemise.offset), 0);
  EXPECT_EQ(D(e, P::TauxRemiseSupp.offset), 0);
  EXPECT_EQ(M(D(e, CPiece::kResteAPayer)), 80);
  EXPECT_TRUE(Paiements(*ticket).empty());
  EXPECT_FALSE(ticket->IsSaisieReglements());

  host.pave = 0;
  dialogues.reglement.resultat = CReglementsModele::kAnnule;
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode3), -1);
  EXPECT_TRUE(Paiements(*ticket).empty());
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(ticket->GetNbLignes(), 1);

  // "Facturette" in the whole dialog: its payments, then the save.
  host.pave = 90;
  dialogues.saisie = nullptr;
  dialogues.reglements.resultat = CReglementsModele::kFacturette;
  dialogues.reglements.lignes = {CReglementRecord("TR", "TR", 90, 2, 14, 0, 0, "", -1)};
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode1), resultatSave);
  const auto paiements = Paiements(*ticket);
  ASSERT_EQ(paiements.size(), 1u);
  EXPECT_EQ(paiements[0].nature, 14);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].facturette);
  EXPECT_EQ(dialogues.lecteursBloques, 0);
}

TEST_F(ReglementsTicket, ASelfTestTicketPaysWhatIsDueWithTheModeGiven) {
  AjouterArticle("A80", 80);
  CTicket ticket(nullptr, &settings, &caisse);
  ticket.SetHoteReglements(&dialogues);
  ticket.m_enregistrerPiece = [this](bool facturette, bool echange, bool enCompte) {
    saves.push_back({facturette, echange, enCompte});
    return resultatSave;
  };
  ticket.DemarrerTicket("DIV001");
  ticket.AjouterArticle("A80", 0, false, 0, 0, 1, 0);  // no row without a grid
  ASSERT_EQ(Lignes(ticket).size(), 1u);
  EXPECT_EQ(ticket.ReglerParTouche(CTicket::kToucheMode2), -1) << "no mode given";
  EXPECT_EQ(ticket.ReglerParTouche(CTicket::kToucheMode2, "CHQ"), resultatSave);
  EXPECT_TRUE(dialogues.demandes.empty());
  const auto paiements = Paiements(ticket);
  ASSERT_EQ(paiements.size(), 1u);
  EXPECT_EQ(paiements[0].code, "CHQ");
  EXPECT_EQ(M(paiements[0].montant), 80);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), CPiece::kResteAPayer)), 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReglementsTicket, ValidationAndChangeAreCheckedBeforeAnyDialog) {
  auto ticket = Ticket(32.4);
  // 7380 with something left to pay does nothing.
  Touches({{"6559", "ESP"}});
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheValidation), -1);
  EXPECT_TRUE(dialogues.demandes.empty());
  // Cash of 50 with 10 in the till: asked first, No stops.
  dialogues.especes = 10;
  host.pave = 50;
  host.reponses[CTicket::kMsgFondInsuffisant] = false;
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode3), -1);
  EXPECT_EQ(host.questions, std::vector<unsigned>{CTicket::kMsgFondInsuffisant});
  EXPECT_NE(std::string(host.textes.back().GetString()).find("17.60"), std::string::npos) << host.textes.back().GetString();
  EXPECT_TRUE(dialogues.demandes.empty());
  EXPECT_TRUE(Paiements(*ticket).empty());
  // Yes: the payment of 50, the change 17.60.
  host.reponses[CTicket::kMsgFondInsuffisant] = true;
  dialogues.reglement.montant = 50;
  EXPECT_EQ(ticket->ReglerParTouche(CTicket::kToucheMode3), resultatSave);
  EXPECT_EQ(M(D(R::Record(ticket->GetPiece()), CPiece::kRenduMonnaie)), 17.6);
}

TEST_F(ReglementsTicket, OnePaymentIsLabelledAndOpensTheDrawerAsTheSettingsSay) {
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kReglements, register_settings::kEspeces, "1"));
    ASSERT_TRUE(w.Set(register_settings::kReglements, register_settings::kCB, "0"));
    ASSERT_TRUE(w.Commit());
  }
  auto ticket = Ticket(80);
  EXPECT_EQ(ticket->AjouterPaiement(0, "CHQ", 0), -1);
  EXPECT_GE(ticket->AjouterPaiement(3, "CB", 10), 0);
  EXPECT_FALSE(ticket->m_bOuvrirTiroir);
  EXPECT_GE(ticket->AjouterPaiement(0, "CHQ", -5), 0);
  EXPECT_GE(ticket->AjouterPaiement(0, "CHQ", -6, "rendu"), 0);
  EXPECT_GE(ticket->AjouterPaiement(4, "ESP", 20), 0);
  EXPECT_TRUE(ticket->m_bOuvrirTiroir);
  const auto paiements = Paiements(*ticket);
  ASSERT_EQ(paiements.size(), 4u);
  EXPECT_EQ(paiements[1].libelle, std::string(Texte(CTicket::kTexteChequeAuClient).GetString()));
  EXPECT_EQ(paiements[2].libelle, "rendu");
  CPiece& piece = ticket->GetPiece();
  piece.SetKeyRangePaiements();
  ASSERT_GE(piece.GetPaiements()->GetFirst(CPaiement::kCleDocument), 0);
  const uint8_t* p = R::Record(*piece.GetPaiements());
  EXPECT_EQ(p[CPaiement::kOrigine], CPaiement::origineCaisse);
  EXPECT_EQ(Champ(p, CPaiement::kCodeTiers), "DIV001");
  EXPECT_EQ(Champ(p, CPaiement::kCodeDevise), "EUR");
  EXPECT_EQ(RecordGet<int32_t>(p, CPaiement::kNumeroPiece), NumeroTicket(*ticket));
  EXPECT_EQ(D(p, CPaiement::kTaux), 1);
}

// Each kind of payment opens the drawer by its own key of "Reglements":
// its key alone set opens it, every key but its own leaves it shut; a
// credit note never opens it.
TEST_F(ReglementsTicket, EachPaymentKindOpensTheDrawerByItsOwnKey) {
  namespace N = register_settings;
  const std::pair<uint8_t, const char*> cles[] = {{0, N::kCheques}, {3, N::kCB}, {4, N::kEspeces},
                                                  {14, N::kTR},     {15, N::kBA}, {18, N::kChequeVacances}};
  const auto regler = [&](const char* seule, bool valeur) {
    CRegisterSettings::Writer w(settings);
    for (auto [nature, cle] : cles) ASSERT_TRUE(w.Set(N::kReglements, cle, (cle == seule) == valeur ? "1" : "0"));
    ASSERT_TRUE(w.Commit());
  };
  const auto ouvre = [&](uint8_t nature) {
    auto ticket = Ticket(80);
    EXPECT_GE(ticket->AjouterPaiement(nature, "X", 10), 0);
    return ticket->m_bOuvrirTiroir != 0;
  };
  for (auto [nature, cle] : cles) {
    SCOPED_TRACE(cle);
    regler(cle, true);
    EXPECT_TRUE(ouvre(nature)) << "its key alone set";
    regler(cle, false);
    EXPECT_FALSE(ouvre(nature)) << "every key set but its own";
  }
  regler(nullptr, false);
  EXPECT_FALSE(ouvre(16));
}

// The dialog's controller closes with a voucher that does not exist among
// its payments: nothing of the attempt stays.
TEST_F(ReglementsTicket, AnUnknownOrSpentVoucherRefusesTheWholeAttempt) {
  auto ticket = Ticket(80);
  ASSERT_GE(ticket->AjouterPaiement(4, "ESP", 5), 0);  // from an earlier attempt
  Bon(2, 8, CBonAchats::kRegle, "009", 4);            // spent by another ticket
  const long ancien = ChequeAnterieur(20);
  for (int32_t numero : {77, 8}) {
    host.messages.clear();
    CReglementsModele modele(ticket->GetPiece(), &settings, nullptr);
    modele.Initialiser();
    modele.AjouterLigne(CReglementRecord("CHQ", "CHQ", -20, 2, 0, 0, 0, "", static_cast<int32_t>(ancien)));
    modele.SetSaisie(50);
    modele.AjouterReglement("ESP");
    modele.AjouterLigne(CReglementRecord("", "Chèque cadeau", 50, 2, 15, 2, numero, "", -1));
    EXPECT_EQ(ticket->ReprendreReglements(SResultatReglements::De(modele, modele.Valider(false))), false);
    EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgBonInconnu}) << numero;
    const auto paiements = Paiements(*ticket);
    ASSERT_EQ(paiements.size(), 1u);
    EXPECT_EQ(paiements[0].montant, 5);
    EXPECT_TRUE(ticket->GetBonsReglement().empty());
    EXPECT_FALSE(ticket->GetPiece().IsInTransaction());
    CPaiement dossierPaiements;
    ASSERT_GE(dossierPaiements.RePos(ancien), 0);
    EXPECT_EQ(R::Record(dossierPaiements)[CPaiement::kRemboursement], 0) << "the earlier cheque is not given back";
  }
  EXPECT_EQ(RecordGet<int32_t>(LireBon(2, 8).data(), CBonAchats::kEtatBon), CBonAchats::kRegle);
}

// A voucher the dialog took for this ticket is held, not marked: the save
// links it in its transaction, and a rolled-back save leaves it as it was.
TEST_F(ReglementsTicket, TheVouchersSpentAreHandedToTheSaveUnmarked) {
  auto ticket = Ticket(80);
  Bon(1, 5, CBonAchats::kReglementEnCours, "007", NumeroTicket(*ticket));
  const std::vector<uint8_t> avant = LireBon(1, 5);
  CReglementsModele modele(ticket->GetPiece(), &settings, nullptr);
  modele.Initialiser();
  modele.AjouterLigne(CReglementRecord("", "Bon d'achat", 10, 2, 15, 1, 5, "", -1));
  modele.SetSaisie(90);
  modele.AjouterReglement("ESP");
  SResultatReglements resultat = SResultatReglements::De(modele, CReglementsModele::kValide);
  resultat.avoirReste = true;
  ASSERT_TRUE(ticket->ReprendreReglements(resultat));
  const auto paiements = Paiements(*ticket);
  ASSERT_EQ(paiements.size(), 3u);
  EXPECT_EQ(paiements[0].nature, 15);
  EXPECT_EQ(paiements[2].nature, 16);
  EXPECT_EQ(M(paiements[2].montant), -20);
  EXPECT_EQ(LireBon(1, 5), avant);
  const auto& bons = ticket->GetBonsReglement();
  ASSERT_EQ(bons.size(), 2u);
  EXPECT_EQ(bons[0].numero, 5);
  EXPECT_EQ(bons[1].numero, 0) << "the credit note to issue";
  EXPECT_EQ(M(bons[1].montant), -20);

  CBonAchats bonsTable;
  ASSERT_TRUE(bonsTable.StartTransaction());
  ASSERT_TRUE(ticket->LierBonsReglement());
  const std::vector<uint8_t> lie = LireBon(1, 5);
  ASSERT_TRUE(bonsTable.AbortTransaction());
  EXPECT_EQ(LireBon(1, 5), avant);
  CPaiement& p = *ticket->GetPiece().GetPaiements();
  ASSERT_GE(p.RePos(bons[0].paiement), 0);
  EXPECT_EQ(RecordGet<int32_t>(lie.data(), CBonAchats::kReglNumPaiement), RecordGet<int32_t>(R::Record(p), CPaiement::kNumPaiement));
  EXPECT_EQ(RecordGet<int32_t>(lie.data(), CBonAchats::kReglNumero), NumeroTicket(*ticket));
}

TEST_F(ReglementsTicket, CashPaidOverGivesTheChangeAndLeavesNothingToPay) {
  auto ticket = Ticket(80);
  CReglementsModele modele(ticket->GetPiece(), &settings, nullptr);
  modele.Initialiser();
  modele.SetSaisie(100);
  modele.AjouterReglement("ESP");
  ASSERT_TRUE(ticket->ReprendreReglements(SResultatReglements::De(modele, CReglementsModele::kValide)));
  const uint8_t* e = R::Record(ticket->GetPiece());
  EXPECT_EQ(M(D(e, CPiece::kRenduMonnaie)), 20);
  EXPECT_EQ(M(D(e, CPiece::kResteAPayer)), 0);
  EXPECT_EQ(M(D(e, CPiece::kTotalRegle)), 80);
}

class AttenteTicket : public ReglementsTicket {
 protected:
  static int32_t DernierEnAttente() {
    CPieceFO attente;
    const uint8_t cle[4] = {24, '0', '0', '7'};
    attente.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
    return attente.GetLast(0) >= 0 ? RecordGet<int32_t>(R::Record(attente), P::NumeroPiece.offset) : 0;
  }
};

TEST_F(AttenteTicket, HoldsTakeTheNextNumbersAndTheirLines) {
  {
    CPieceFO attente;
    R::NouvellePiece(attente, 24, "007", 41);
    ASSERT_GE(attente.Insert(), 0);
    R::NouvellePiece(attente, 24, "008", 90);  // another register's
    ASSERT_GE(attente.Insert(), 0);
  }
  for (int32_t attendu : {42, 43}) {
    auto ticket = Ticket(80);
    ASSERT_NE(ticket->AjouterArticle("A80", 0, false, 0, 0, 2, 0), nullptr);
    ASSERT_TRUE(ticket->MettreEnAttente(nullptr, false));
    EXPECT_FALSE(ticket->IsTicketEnCours());
    EXPECT_EQ(DernierEnAttente(), attendu);
    EXPECT_EQ(LignesEnAttente(attendu), 2);
    CPieceFO attente;
    ASSERT_GE(attente.ChercherTicket("007", attendu), 0);
    EXPECT_EQ(M(D(R::Record(attente), CPiece::kResteAPayer)), 240);
  }
}

TEST_F(AttenteTicket, ARefusedHoldLeavesNothingHeld) {
  auto ticket = Ticket(80);
  ASSERT_NE(ticket->AjouterArticle("A80", 0, false, 0, 0, 2, 0), nullptr);
  host.etat.modeFormation = true;
  EXPECT_FALSE(ticket->MettreEnAttente(nullptr, false));
  host.etat.modeFormation = false;
  EXPECT_EQ(DernierEnAttente(), 0);
  // The second line of a held ticket breaks the index.
  CLigneFO lignes;
  const std::string table = lignes.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 9))"));
  EXPECT_FALSE(ticket->MettreEnAttente(nullptr, false));
  EXPECT_EQ(DernierEnAttente(), 0);
  EXPECT_EQ(LignesEnAttente(1), -1);
  CPieceFO attente;
  attente.SetKeyRangeLignes();
  EXPECT_TRUE(ticket->IsTicketEnCours());
  EXPECT_EQ(ticket->GetNbLignes(), 2);
  EXPECT_FALSE(ticket->GetPiece().IsInTransaction());
  EXPECT_FALSE(attente.IsInTransaction());
}

}  // namespace reglements_ticket_test
