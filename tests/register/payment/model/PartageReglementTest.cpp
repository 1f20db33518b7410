// Paying the parts of a bill split, without widgets: the split keypad, the
// change and its questions, the cash check and the drawer, one payment or
// several, refusals and cancellations that put everything back, the
// overpayment carried to the next payer, marking units, cancelling a part,
// the multi-payment dialog's model and the rows of a part's breakdown.
#include "register/payment/CDetailsReglementPartageNote.h"
#include "register/payment/CMultiReglementPartageNote.h"
#include "register/payment/CPartageNoteModele.h"
#include "tests/register/payment/model/PaymentFixture.h"

namespace PartageReglementTest {

// The peers, answered as a test says.
struct HotePartage : IPartageHote {
  std::vector<std::string> questions, avertissements;
  std::vector<bool> reponses;  // the answers in order; No beyond
  double especes = 1000;
  int tiroirs = 0;
  int carte = kSansTerminal;
  std::vector<double> cartes;
  // The multi-payment dialog: its call, and its lines when confirmed.
  int multiAppels = 0;
  double multiTotal = 0, multiMontant = 0;
  int multiQuantite = 0;
  std::string multiCode;
  bool multiConfirme = false;
  std::vector<sReglementMultiple> multiLignes;
  int details = 0, annulationVue = -1;
  bool annuler = false;

  bool Demander(const Chaine& t) override {
    questions.emplace_back(t.GetString());
    return questions.size() <= reponses.size() && reponses[questions.size() - 1];
  }
  void Avertir(const Chaine& t) override { avertissements.emplace_back(t.GetString()); }
  double EspecesEnCaisse() override { return especes; }
  void OuvrirTiroir() override { ++tiroirs; }
  int AutoriserCarte(double montant) override {
    cartes.push_back(montant);
    return carte;
  }
  bool MultiReglements(double total, double montant, int quantite, const Chaine& code,
                       std::vector<sReglementMultiple>& lignes) override {
    ++multiAppels;
    multiTotal = total;
    multiMontant = montant;
    multiQuantite = quantite;
    multiCode = code.GetString();
    if (multiConfirme) lignes = multiLignes;
    return multiConfirme;
  }
  bool DetailsPartie(const sDetailsVentilation&, int annulationPossible) override {
    ++details;
    annulationVue = annulationPossible;
    return annuler;
  }
};

sReglementMultiple Ligne(const char* code, double montant, int quantite = 0) {
  sReglementMultiple l;
  l.SetCode(code);
  l.montant = montant;
  l.quantite = quantite;
  return l;
}

SLignePartage Article(double montant, const char* code = "A") {
  SLignePartage l;
  l.code = code;
  l.libelle = Chaine("Article ") + code;
  l.montant = montant;
  return l;
}

class PartageReglementTest : public PaymentTest {
 protected:
  void SetUp() override {
    PaymentTest::SetUp();
    AjouterMode("CV", "Chèque vacances", CModeRegl::natChequeVacances);
  }
  std::unique_ptr<CPartageNoteModele> Split(const std::vector<double>& unites, SReglesPartage regles = {}) {
    std::vector<SLignePartage> lignes;
    double total = 0;
    char code[] = "A";
    for (double u : unites) {
      lignes.push_back(Article(u, code));
      ++code[0];
      total += u;
    }
    auto m = std::make_unique<CPartageNoteModele>(total, 2, "EUR");
    m->RemplirUnites(lignes);
    m->SetHote(&h);
    m->SetRegles(regles);
    return m;
  }
  static void Taper(CPartageNoteModele& m, const std::string& touches) {
    for (char c : touches) {
      if (c == '.')
        m.OnTouche(CPartageNoteModele::kVirgule);
      else if (c == 'E')
        m.OnTouche(CPartageNoteModele::kEffacer);
      else if (c == 'Q')
        m.OnTouche(CPartageNoteModele::kQuantiteTouche);
      else
        m.OnTouche(CPartageNoteModele::kChiffre0 + (c - '0'));
    }
  }
  static double Compte(CPartageNoteModele& m) {
    double total = 0;
    for (int i = 0; i < m.Reglements().GetSize(); ++i) total += m.Reglements()[i].montantCompte;
    return total;
  }
  static std::string Texte(const Chaine& c) { return c.GetString(); }

  HotePartage h;
};

TEST_F(PartageReglementTest, KeypadBuildsTheAmountFromItsFigures) {
  struct Cas {
    const char* touches;
    const char* affichage;
    double saisie;
    int quantite;
  };
  const Cas cas[] = {
      {"E1", "1", 1, 0},
      {"E12", "12", 12, 0},
      {"E12.", "12.0", 12, 0},
      {"E12.5", "12.5", 12.5, 0},
      {"E1..5", "1.5", 1.5, 0},            // a second "." does nothing
      {"E.1", "0.1", 0.1, 0},
      {"E0.29", "0.29", 0.29, 0},          // never 0.28999...
      {"E1.239", "1.23", 1.23, 0},         // no more decimals than amounts have
      {"E3Q", "0", 0, 3},
      {"E3Q8.5", "8.5", 8.5, 3},
      {"E3QE", "0", 0, 0},                 // "Eff" clears the quantity too
      {"E007", "7", 7, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touches);
    auto m = Split({10});
    Taper(*m, c.touches);
    EXPECT_EQ(Texte(m->GetAffichage()), c.affichage);
    EXPECT_EQ(m->m_dSaisie, c.saisie);
    EXPECT_EQ(m->m_nQuantite, c.quantite);
  }
}

TEST_F(PartageReglementTest, ChangeOnAPayment) {
  struct Cas {
    const char* nom;
    const char* mode;
    bool monnaieTR;
    double saisie, partie, plafond, especes;
    std::vector<bool> reponses;
    double rendu;
    size_t questions;
    int tiroirs;
  };
  const Cas cas[] = {
      {"cash, drawer covers it", "ESP", false, 50, 30, 50, 100, {true}, 20, 1, 1},
      {"cash, drawer short, refused", "ESP", false, 50, 30, 50, 15, {true, false}, 0, 2, 0},
      {"cash, drawer short, accepted", "ESP", false, 50, 30, 50, 15, {true, true}, 20, 2, 1},
      {"cash, drawer just enough", "ESP", false, 50, 30, 50, 20, {true}, 20, 1, 1},
      {"cash, first question refused", "ESP", false, 50, 30, 50, 100, {false}, 0, 1, 0},
      {"meal voucher without MonnaieTR", "TR", false, 35, 30, 35, 100, {true}, 0, 0, 0},
      {"holiday voucher with MonnaieTR", "CV", true, 35, 30, 35, 100, {true}, 5, 1, 1},
      {"ceiling of the cash handed over", "ESP", false, 50, 30, 12, 100, {true}, 12, 1, 1},
      {"card: never", "CB", true, 50, 30, 50, 100, {true}, 0, 0, 0},
      {"part of 0", "ESP", false, 5, 0, 5, 100, {true}, 0, 0, 0},
      {"part below 0", "ESP", false, 5, -2, 5, 100, {true}, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SReglesPartage regles;
    regles.monnaieTR = c.monnaieTR;
    regles.tiroirEspeces = regles.tiroirChequeVacances = true;
    auto m = Split({30}, regles);
    h = HotePartage();
    h.reponses = c.reponses;
    h.especes = c.especes;
    m->m_dSaisie = c.saisie;
    m->m_dMontantPartie = c.partie;
    EXPECT_DOUBLE_EQ(m->RendreMonnaie(CPartageNoteModele::TypeMode(c.mode), c.plafond), c.rendu);
    EXPECT_EQ(h.questions.size(), c.questions);
    EXPECT_EQ(h.tiroirs, c.tiroirs);
    EXPECT_DOUBLE_EQ(m->m_dSaisie, c.rendu > 0 ? c.partie : c.saisie);
  }
  // The questions name the amounts.
  auto m = Split({30});
  h = HotePartage();
  h.reponses = {true, false};
  h.especes = 15;
  m->m_dSaisie = 50;
  m->m_dMontantPartie = 30;
  m->RendreMonnaie(CModeRegl::natEspeces, 50);
  ASSERT_EQ(h.questions.size(), 2u);
  EXPECT_NE(h.questions[0].find("20.00 EUR"), std::string::npos) << h.questions[0];
  EXPECT_NE(h.questions[1].find("15.00 EUR"), std::string::npos) << h.questions[1];
  EXPECT_NE(h.questions[1].find("20.00 EUR"), std::string::npos) << h.questions[1];
  // The drawer of meal vouchers has its own setting.
  SReglesPartage tr;
  tr.monnaieTR = true;
  tr.tiroirEspeces = true;
  auto t = Split({30}, tr);
  h = HotePartage();
  h.reponses = {true};
  t->m_dSaisie = 35;
  t->m_dMontantPartie = 30;
  EXPECT_DOUBLE_EQ(t->RendreMonnaie(CModeRegl::natTitreRestaurant, 35), 5);
  EXPECT_EQ(h.tiroirs, 0);
}

TEST_F(PartageReglementTest, NothingMarkedThePartTakesAllThatIsLeft) {
  auto m = Split({10, 20});
  m->OnTouche(CPartageNoteModele::kEffacer);
  ASSERT_TRUE(m->ReglerPartie("ESP"));
  EXPECT_EQ(m->Unites().GetSize(), 0);
  EXPECT_TRUE(m->ValiderPossible());
  ASSERT_EQ(m->Reglements().GetSize(), 1);
  const sReglementPartage& e = m->Reglements()[0];
  EXPECT_DOUBLE_EQ(e.montantCompte, 30);
  EXPECT_DOUBLE_EQ(e.montantRecu, 30);
  EXPECT_DOUBLE_EQ(e.montantPartie, 30);
  EXPECT_EQ(e.partie, m->Parties().Get(0));
  EXPECT_DOUBLE_EQ(m->m_dResteAPartager, 0);
  EXPECT_DOUBLE_EQ(m->m_dSaisie, 0);
  EXPECT_EQ(Texte(m->GetAffichage()), "0");
  EXPECT_EQ(Texte(m->Parties().Get(0)->GetCellule(0)), "Personne 1");
  EXPECT_TRUE(h.questions.empty());
  const sDetailsVentilation& d = m->Ventilations().at(m->Parties().Get(0));
  EXPECT_EQ(d.libelles.size(), 2u);
  EXPECT_EQ(d.codes, std::vector<Chaine>{"ESP"});

  // 50.00 in cash for the 30.00 left, the change refused: it counts 50.00
  // and nothing is carried.
  auto r = Split({10, 20});
  Taper(*r, "50");
  ASSERT_TRUE(r->ReglerPartie("ESP"));
  EXPECT_EQ(h.questions.size(), 1u);
  EXPECT_EQ(r->Unites().GetSize(), 0);
  EXPECT_DOUBLE_EQ(r->Reglements()[0].montantCompte, 50);
  EXPECT_DOUBLE_EQ(r->Reglements()[0].rendu, 0);
  EXPECT_DOUBLE_EQ(r->m_dTropPercu, 0);
  EXPECT_DOUBLE_EQ(r->m_dSaisie, 0);
  EXPECT_EQ(r->m_nAnnulationPossible, 1);
  // The same with the change given: the entries count the ticket's net.
  auto g = Split({10, 20});
  h = HotePartage();
  h.reponses = {true};
  Taper(*g, "50");
  ASSERT_TRUE(g->ReglerPartie("ESP"));
  EXPECT_DOUBLE_EQ(g->Reglements()[0].rendu, 20);
  EXPECT_DOUBLE_EQ(g->Reglements()[0].montantRecu, 50);
  EXPECT_DOUBLE_EQ(Compte(*g), g->GetResteAPayerTicket());
}

TEST_F(PartageReglementTest, AnOverpaymentIsCarriedToTheNextPayer) {
  auto m = Split({10, 20, 15, 15});
  m->BasculerArticle(0);
  m->BasculerArticle(1);
  Taper(*m, "50");
  ASSERT_TRUE(m->ReglerPartie("ESP"));  // the change refused
  EXPECT_DOUBLE_EQ(m->m_dTropPercu, -20);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, -20);
  EXPECT_EQ(Texte(m->TexteTropPercu()), "20.00 EUR");
  EXPECT_EQ(Texte(m->GetAffichage()), "-20.00");
  EXPECT_EQ(m->m_nAnnulationPossible, 0);
  EXPECT_DOUBLE_EQ(m->m_dResteAPartager, 30);
  EXPECT_DOUBLE_EQ(m->Ventilations().at(m->Parties().Get(0)).tropPercu, 20);
  // Marking a unit of 15.00 with 20.00 carried: -5.00 on the keypad.
  m->BasculerArticle(1);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, -5);
  EXPECT_EQ(Texte(m->GetAffichage()), "-5.00");
  m->BasculerArticle(1);
  // Cancelling a part is refused from now on, whatever the cashier asks.
  h.annuler = true;
  EXPECT_FALSE(m->OuvrirDetailsPartie(0));
  EXPECT_EQ(h.annulationVue, 0);
  EXPECT_EQ(m->Parties().GetSize(), 1);
  // The next payer owes 20.00 less: 10.00 for the last two units.
  ASSERT_TRUE(m->ReglerPartie("ESP"));
  EXPECT_EQ(m->Unites().GetSize(), 0);
  EXPECT_DOUBLE_EQ(m->m_dResteAPartager, 0);
  EXPECT_DOUBLE_EQ(m->Reglements()[1].montantCompte, 10);
  EXPECT_DOUBLE_EQ(m->m_dTropPercu, 0);
  EXPECT_EQ(Texte(m->TexteTropPercu()), "");

  // An overpayment larger than all that is left: the units go, the rest
  // stays carried.
  auto g = Split({10, 10, 10});
  h = HotePartage();
  g->BasculerArticle(0);
  Taper(*g, "50");
  ASSERT_TRUE(g->ReglerPartie("ESP"));
  EXPECT_EQ(g->Unites().GetSize(), 0);
  EXPECT_DOUBLE_EQ(g->m_dResteAPartager, 0);
  EXPECT_DOUBLE_EQ(g->m_dTropPercu, -20);
  EXPECT_EQ(Texte(g->TexteTropPercu()), "20.00 EUR");
  EXPECT_TRUE(g->ValiderPossible());
}

TEST_F(PartageReglementTest, RefusedOrCancelledPaymentsPutEverythingBack) {
  // A card above the part, cards above not allowed.
  auto m = Split({10, 20});
  m->BasculerArticle(1);
  Taper(*m, "25");
  EXPECT_FALSE(m->ReglerPartie("CB"));
  ASSERT_EQ(h.avertissements.size(), 1u);
  EXPECT_NE(h.avertissements[0].find("Carte bancaire"), std::string::npos) << h.avertissements[0];
  EXPECT_DOUBLE_EQ(m->m_dSaisie, 25);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 20);
  EXPECT_EQ(Texte(m->GetAffichage()), "25");
  EXPECT_EQ(m->Reglements().GetSize(), 0);
  EXPECT_EQ(m->Parties().GetSize(), 0);
  EXPECT_EQ(m->Unites().GetSize(), 2);
  EXPECT_TRUE(h.cartes.empty());
  // A cheque likewise; allowed, it goes through.
  EXPECT_FALSE(m->ReglerPartie("CHQ"));
  EXPECT_EQ(h.avertissements.size(), 2u);

  // The terminal's wait cancelled, in whole-remaining mode.
  auto c = Split({10, 20});
  h = HotePartage();
  h.carte = IPartageHote::kAnnule;
  Taper(*c, "30");
  EXPECT_FALSE(c->ReglerPartie("CB"));
  EXPECT_EQ(h.cartes, std::vector<double>{30});
  EXPECT_DOUBLE_EQ(c->m_dSaisie, 30);
  EXPECT_DOUBLE_EQ(c->m_dMontantPartie, 0);
  EXPECT_EQ(c->Reglements().GetSize(), 0);
  EXPECT_EQ(c->Unites().GetSize(), 2);
  // Accepted, it pays.
  h.carte = 1;
  EXPECT_TRUE(c->ReglerPartie("CB"));
  EXPECT_EQ(c->Reglements().GetSize(), 1);

  // 20.00 keyed for a part of 30.00: the multi-payment dialog, cancelled.
  auto p = Split({30, 5});
  h = HotePartage();
  p->BasculerArticle(0);
  Taper(*p, "20");
  EXPECT_FALSE(p->ReglerPartie("ESP"));
  EXPECT_EQ(h.multiAppels, 1);
  EXPECT_DOUBLE_EQ(h.multiTotal, 30);
  EXPECT_DOUBLE_EQ(h.multiMontant, 20);
  EXPECT_EQ(h.multiCode, "ESP");
  EXPECT_DOUBLE_EQ(p->m_dSaisie, 20);
  EXPECT_DOUBLE_EQ(p->m_dMontantPartie, 30);
  EXPECT_EQ(Texte(p->GetAffichage()), "20");
  EXPECT_EQ(p->Reglements().GetSize(), 0);
  EXPECT_TRUE(p->m_multiReglements.empty());
  // Confirmed with a meal voucher for the rest.
  h.multiConfirme = true;
  h.multiLignes = {Ligne("ESP", 20), Ligne("TR", 10)};
  EXPECT_TRUE(p->ReglerPartie("ESP"));
  ASSERT_EQ(p->Reglements().GetSize(), 2);
  EXPECT_DOUBLE_EQ(Compte(*p), 30);
  EXPECT_EQ(p->Unites().GetSize(), 1);
  EXPECT_TRUE(p->m_multiReglements.empty());
}

TEST_F(PartageReglementTest, SeveralPayments) {
  // "Qté" 3, 8.50 and the meal voucher for 25.50: one entry of 3.
  auto q = Split({25.5, 4});
  q->BasculerArticle(0);
  Taper(*q, "3Q8.5");
  ASSERT_TRUE(q->ReglerPartie("TR"));
  ASSERT_EQ(q->Reglements().GetSize(), 1);
  EXPECT_DOUBLE_EQ(q->Reglements()[0].montantRecu, 25.5);
  EXPECT_EQ(q->Reglements()[0].quantite, 3);
  const sDetailsVentilation& d = q->Ventilations().at(q->Parties().Get(0));
  EXPECT_EQ(d.montants, std::vector<double>{25.5});
  EXPECT_EQ(d.unitaires, std::vector<double>{8.5});
  EXPECT_EQ(d.quantites, std::vector<int32_t>{3});
  EXPECT_EQ(q->m_nQuantite, 0);

  // Cash 20.00 and a meal voucher of 15.00 for 30.00, with MonnaieTR: 5.00
  // of change, carried by the last entry.
  SReglesPartage regles;
  regles.monnaieTR = true;
  auto m = Split({30}, regles);
  h.reponses = {true};
  h.multiConfirme = true;
  h.multiLignes = {Ligne("ESP", 20), Ligne("TR", 15)};
  ASSERT_TRUE(m->OnTouche(CPartageNoteModele::kMultiReglements));
  EXPECT_DOUBLE_EQ(h.multiTotal, 30);
  EXPECT_DOUBLE_EQ(h.multiMontant, 0);
  ASSERT_EQ(h.questions.size(), 1u);
  EXPECT_NE(h.questions[0].find("5.00 EUR"), std::string::npos);
  ASSERT_EQ(m->Reglements().GetSize(), 2);
  EXPECT_DOUBLE_EQ(m->Reglements()[0].rendu, 0);
  EXPECT_DOUBLE_EQ(m->Reglements()[1].rendu, 5);
  EXPECT_DOUBLE_EQ(m->Reglements()[1].montantRecu, 15);
  EXPECT_DOUBLE_EQ(Compte(*m), 30);
  EXPECT_EQ(m->Unites().GetSize(), 0);
  EXPECT_EQ(m->Reglements()[1].partie, m->Parties().Get(0));
  EXPECT_DOUBLE_EQ(m->Parties().Get(0)->GetMontant2(), 5);
  // Without MonnaieTR only the cash counts towards the change: none here.
  auto s = Split({30});
  h = HotePartage();
  h.reponses = {true};
  h.multiConfirme = true;
  h.multiLignes = {Ligne("TR", 15), Ligne("ESP", 20)};
  ASSERT_TRUE(s->SaisirMultiReglements(0, Chaine()));
  EXPECT_EQ(h.questions.size(), 1u);  // 5.00 out of the 20.00 of cash
  EXPECT_DOUBLE_EQ(s->Reglements()[1].rendu, 5);
  EXPECT_DOUBLE_EQ(Compte(*s), 30);
}

TEST_F(PartageReglementTest, MarkingUnits) {
  auto m = Split({4.5, 3.2});
  m->BasculerArticle(0);
  m->BasculerArticle(1);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 7.7);
  EXPECT_DOUBLE_EQ(m->m_dSaisie, 7.7);
  EXPECT_EQ(Texte(m->GetAffichage()), "7.70");
  EXPECT_TRUE(m->m_bNouvelleSaisie);
  m->BasculerArticle(0);
  EXPECT_DOUBLE_EQ(m->m_dMontantPartie, 3.2);
  // The next figure starts a new number.
  Taper(*m, "5");
  EXPECT_DOUBLE_EQ(m->m_dSaisie, 5);
  // A unit below 0 (a discount larger than its line) without a carry: the
  // entry clears.
  auto n = std::make_unique<CPartageNoteModele>(5, 2, "EUR");
  n->RemplirUnites({Article(10), Article(1, "B")});
  ASSERT_DOUBLE_EQ(n->Unites().Get(1)->GetMontant(), -2);
  n->BasculerArticle(1);
  EXPECT_DOUBLE_EQ(n->m_dMontantPartie, -2);
  EXPECT_DOUBLE_EQ(n->m_dSaisie, 0);
  EXPECT_EQ(Texte(n->GetAffichage()), "0");
}

TEST_F(PartageReglementTest, CancellingAPartPutsItsUnitsBack) {
  auto m = Split({1, 2, 3, 4, 5});
  auto payer = [&](std::vector<int> lignes) {
    for (int l : lignes) m->BasculerArticle(l);
    ASSERT_TRUE(m->ReglerPartie("ESP"));
  };
  payer({0});     // Personne 1: 1
  payer({1, 3});  // Personne 2: rows 1 and 3 of 2, 3, 4, 5: 3 and 5
  payer({1});     // Personne 3: 4
  ASSERT_EQ(m->Unites().GetSize(), 1);
  ASSERT_EQ(m->Reglements().GetSize(), 3);
  const CPartageRecord* troisieme = m->Parties().Get(2);
  const CPartageRecord* premier = m->Parties().Get(0);
  const double reste = m->m_dResteAPartager;
  h.annuler = true;
  ASSERT_TRUE(m->OuvrirDetailsPartie(1));
  EXPECT_EQ(h.annulationVue, 1);
  std::vector<double> unites;
  for (int i = 0; i < m->Unites().GetSize(); ++i) unites.push_back(m->Unites().Get(i)->GetMontant());
  // Rows 1 and 3 again: row 3 lies beyond the two rows there, appended.
  EXPECT_EQ(unites, std::vector<double>({2, 3, 5}));
  EXPECT_DOUBLE_EQ(m->m_dResteAPartager, reste + 8);
  ASSERT_EQ(m->Parties().GetSize(), 2);
  EXPECT_EQ(m->Parties().Get(1), troisieme);
  EXPECT_EQ(Texte(troisieme->GetCellule(0)), "Personne 2");
  ASSERT_EQ(m->Reglements().GetSize(), 2);
  EXPECT_EQ(m->Reglements()[0].partie, premier);
  EXPECT_EQ(m->Reglements()[1].partie, troisieme);
  EXPECT_EQ(m->Ventilations().size(), 2u);
  EXPECT_EQ(m->Ventilations().at(troisieme).numero, 2);
  // Declined in the details: nothing changes.
  h.annuler = false;
  EXPECT_FALSE(m->OuvrirDetailsPartie(0));
  EXPECT_EQ(m->Parties().GetSize(), 2);
  // The part paid again is the third.
  ASSERT_TRUE(m->ReglerPartie("ESP"));
  EXPECT_EQ(Texte(m->Parties().Get(2)->GetCellule(0)), "Personne 3");
  EXPECT_TRUE(m->ValiderPossible());
  EXPECT_DOUBLE_EQ(Compte(*m), 15);
}

TEST_F(PartageReglementTest, MultiPaymentModel) {
  auto modele = [&](double du, SReglesPartage regles = {}) {
    auto m = std::make_unique<CMultiReglementModele>(du, 2, "EUR");
    m->SetHote(&h);
    m->SetRegles(regles);
    CPagesModesPartage::PageModes page;
    m->AfficherModesReglement(true, page);
    return m;
  };
  auto taper = [](CMultiReglementModele& m, const std::string& touches) {
    for (char c : touches)
      m.OnTouche(c == 'Q' ? CPartageNoteModele::kQuantiteTouche
                 : c == '.' ? CPartageNoteModele::kVirgule
                            : CPartageNoteModele::kChiffre0 + (c - '0'));
  };
  // Three holiday vouchers of 10: one row of 30, only voucher keys while
  // the quantity is set.
  auto v = modele(30);
  taper(*v, "3Q10");
  EXPECT_FALSE(v->ModeActif("ESP"));
  EXPECT_TRUE(v->ModeActif("CV"));
  EXPECT_TRUE(v->ModeActif("TR"));
  ASSERT_TRUE(v->AjouterReglement("CV"));
  ASSERT_EQ(v->Valider().size(), 1u);
  EXPECT_DOUBLE_EQ(v->Valider()[0].montant, 30);
  EXPECT_EQ(v->Valider()[0].quantite, 3);
  EXPECT_TRUE(v->ValiderPossible());
  // Nothing keyed pays the whole remaining; cash 50 for 30 shows 50.
  auto z = modele(30);
  ASSERT_TRUE(z->AjouterReglement("ESP"));
  EXPECT_DOUBLE_EQ(z->Valider()[0].montant, 30);
  auto e = modele(30);
  taper(*e, "50");
  ASSERT_TRUE(e->AjouterReglement("ESP"));
  EXPECT_DOUBLE_EQ(e->GetReste(), 0);
  EXPECT_TRUE(e->ValiderPossible());
  EXPECT_DOUBLE_EQ(e->Valider()[0].montant, 50);
  EXPECT_EQ(Texte(e->Lignes().Get(0)->GetCellule(1)), "50.00 EUR");
  for (const char* code : {"ESP", "CB", "TR", "CV"}) EXPECT_FALSE(e->ModeActif(code)) << code;
  // Cancelling the only row gives the remaining back.
  e->AnnulerReglement(0);
  EXPECT_DOUBLE_EQ(e->GetReste(), 30);
  EXPECT_FALSE(e->ValiderPossible());
  EXPECT_TRUE(e->Valider().empty());
  // A card above the remaining: refused unless allowed; its wait
  // cancelled: no row, the amount kept.
  auto c = modele(30);
  taper(*c, "40");
  EXPECT_FALSE(c->AjouterReglement("CB"));
  EXPECT_EQ(h.avertissements.size(), 1u);
  EXPECT_EQ(c->Lignes().GetSize(), 0);
  SReglesPartage cartes;
  cartes.carteSuperieur = true;
  auto a = modele(30, cartes);
  h.carte = IPartageHote::kAnnule;
  taper(*a, "20");
  EXPECT_FALSE(a->AjouterReglement("CB"));
  EXPECT_EQ(a->Lignes().GetSize(), 0);
  EXPECT_EQ(Texte(a->GetAffichage()), "20");
  EXPECT_DOUBLE_EQ(a->GetReste(), 30);
  // A row beyond the remaining cancelled while others stay: only its
  // counted part comes back, and none while the rest is still overpaid.
  auto r = modele(30);
  taper(*r, "20");
  ASSERT_TRUE(r->AjouterReglement("TR"));
  taper(*r, "25");
  ASSERT_TRUE(r->AjouterReglement("ESP"));
  EXPECT_DOUBLE_EQ(r->GetTotalPaye(), 45);
  r->AnnulerReglement(1);
  EXPECT_DOUBLE_EQ(r->GetReste(), 10);
  auto s = modele(30);
  taper(*s, "40");
  ASSERT_TRUE(s->AjouterReglement("ESP"));
  taper(*s, "5");
  EXPECT_FALSE(s->AjouterReglement("TR"));  // nothing remains
  // The first payment given before the start.
  auto p = modele(30);
  p->PreRemplir(20, 0, "ESP");
  p->Demarrer();
  ASSERT_EQ(p->Lignes().GetSize(), 1);
  EXPECT_DOUBLE_EQ(p->GetReste(), 10);
  EXPECT_EQ(Texte(p->TexteNet()), "10.00 EUR");
}

TEST_F(PartageReglementTest, BreakdownRows) {
  sDetailsVentilation d;
  d.codes = {"TR", "ESP"};
  d.montants = {25.5, 4};
  d.unitaires = {8.5, 4};
  d.quantites = {3, 1};
  d.libelles = {{2, "Vin"}, {0, "Pain"}};
  d.montantsUnites = {{2, 20}, {0, 9.5}};
  CPartageListe reglements(4), unites(2);
  CDetailsReglementPartageNote::Remplir(d, "EUR", 2, reglements, unites);
  ASSERT_EQ(reglements.GetSize(), 2);
  auto cellules = [](const CPartageRecord* r) {
    std::vector<std::string> c;
    for (int i = 0; i < 4; ++i) c.emplace_back(r->GetCellule(i).GetString());
    return c;
  };
  EXPECT_EQ(cellules(reglements.Get(0)), std::vector<std::string>({"TR", "3", "8.50 EUR", "25.50 EUR"}));
  EXPECT_EQ(cellules(reglements.Get(1)), std::vector<std::string>({"ESP", "", "", "4.00 EUR"}));
  ASSERT_EQ(unites.GetSize(), 2);
  EXPECT_EQ(Texte(unites.Get(0)->GetCellule(0)), "Pain");
  EXPECT_EQ(Texte(unites.Get(1)->GetCellule(1)), "20.00 EUR");
}

}  // namespace PartageReglementTest
