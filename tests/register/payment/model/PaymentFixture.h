#pragma once
// A sale of 10.00 in the ticket dossier of register 7, the payment modes
// the dialog treats apart, and a host that answers as the test says and
// notes what the dialog asked of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "dict/Piece.h"
#include "register/payment/CReglementsModele.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/ticket/TicketFixture.h"

class PaymentHost : public IReglementsHote {
 public:
  bool repris = false, formation = false;
  int genreFidelite = 0;
  int abandons = 0;
  int carte = kSansTerminal;  // the terminal's answer
  std::vector<double> cartes;
  double especes = 100;  // the cash in the drawer
  std::function<bool(Chaine&)> choisirClient;
  std::vector<Chaine> clientsChanges;
  bool changerClient = true;
  int codesPostaux = 0;
  CCashDro* cashDro = nullptr;

  bool IsTicketRepris() override { return repris; }
  bool IsModeFormation() override { return formation; }
  Chaine CodeClient() override { return Chaine("DIV001"); }
  int GenreFidelite() override { return genreFidelite; }
  void AbandonnerFidelite() override {
    ++abandons;
    genreFidelite = 0;
  }
  int AutoriserCarte(double montant, int) override {
    cartes.push_back(montant);
    return carte;
  }
  bool ChoisirClientEnCompte(Chaine& code, const CRegisterSettings* settings) override {
    return choisirClient ? choisirClient(code) : IReglementsHote::ChoisirClientEnCompte(code, settings);
  }
  bool ChangerClient(const std::vector<uint8_t>& client) override {
    clientsChanges.emplace_back(reinterpret_cast<const char*>(client.data()));
    return changerClient;
  }
  void DemanderCodePostal() override { ++codesPostaux; }
  CCashDro* GetCashDro() override { return cashDro; }
  int tiroirsBalance = 0;  // drawers opened through the scale
  bool OuvrirTiroirBalance() override { return ++tiroirsBalance > 0; }
  double EspecesEnCaisse() override { return especes; }
};

class PaymentTest : public TicketTest {
 protected:
  void SetUp() override {
    EnsureQt();
    TicketTest::SetUp();
    AjouterMode("ESP", "Espèces", CModeRegl::natEspeces);
    AjouterMode("CHQ", "Chèque", CModeRegl::natCheque);
    AjouterMode("CB", "Carte bancaire", CModeRegl::natCarte);
    AjouterMode("TR", "Titre restaurant", CModeRegl::natTitreRestaurant);
    AjouterArticle("A10", 10);
    ticket = std::make_unique<CTicket>(&host, &settings, &caisse);
    ASSERT_NE(ticket->AjouterArticle("A10", 0, false, 0, 0, 1, 0), nullptr);
    ASSERT_DOUBLE_EQ(M(D(Entete(), dict::Piece::ResteAPayer.offset)), 10.0);
  }
  void AjouterMode(const char* code, const char* libelle, uint8_t nature) {
    CModeRegl modes;
    const bool existe = LireOuNouveau(modes, code, CModeRegl::kTailleCode);
    RecordPutText(R::Record(modes), CModeRegl::kCode, CModeRegl::kTailleCode, code);
    RecordPutText(R::Record(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
    R::Record(modes)[CModeRegl::kNature] = nature;
    ASSERT_GE(existe ? modes.Update() : modes.Insert(), 0);
  }
  void SetReglements(const char* cle, const char* valeur) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kReglements, cle, valeur));
    ASSERT_TRUE(w.Commit());
  }
  // The company lets cheques (and cards) go above the amount due.
  void PermettreSuperieur(bool cheque, bool carte) {
    R::Record(dossier.Societe())[dict::Societe::Param.offset] = cheque;
    R::Record(dossier.Societe())[dict::Societe::Param2.offset] = carte;
  }
  std::unique_ptr<CReglementsModele> Modele() {
    auto modele = std::make_unique<CReglementsModele>(ticket->GetPiece(), &settings, &hote);
    modele->m_strDevise = "EUR";
    modele->Initialiser();
    return modele;
  }
  static void Payer(CReglementsModele& modele, const char* code, double montant) {
    modele.SetSaisie(montant);
    modele.AjouterReglement(Chaine(code));
  }
  uint8_t* Entete() { return R::Record(ticket->GetPiece()); }
  // The text of a recorded message, whichever part holds it.
  static std::string Texte(const ERecordedMessage& m) {
    return m.content.IsEmpty() ? m.instruction.GetString() : m.content.GetString();
  }
  std::string DernierTexte() {
    return dossier.Messages().Messages().empty() ? std::string() : Texte(dossier.Messages().Messages().back());
  }
  // The string numbers of the messages recorded: each begins with its
  // string's text up to the first field.
  std::vector<unsigned> Messages() {
    std::vector<unsigned> ids;
    for (const ERecordedMessage& m : dossier.Messages().Messages()) {
      const std::string texte = Texte(m);
      for (unsigned id : {6715u, 6863u, 6556u, 7017u, 6864u, 6625u, 5844u, 7346u}) {
        Chaine modele;
        modele.LoadString(id);
        std::string debut = modele.GetString();
        debut = debut.substr(0, debut.find('%'));
        if (!debut.empty() && texte.compare(0, debut.size(), debut) == 0) ids.push_back(id);
      }
    }
    return ids;
  }

  PaymentHost hote;
  std::unique_ptr<CTicket> ticket;
};
