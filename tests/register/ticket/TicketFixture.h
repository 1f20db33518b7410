#pragma once
// A test dossier of register 7 for the sale ticket: its company record
// (currency "EUR" shown "€", five price-list names), its register, its
// settings file naming the default customer, salespersons with and without
// the right to sell, and a host that answers the prompts and records what
// the ticket shows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/NumberText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CRepresentant.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Representant.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/CUserCommercial.h"
#include "register/ticket/ITicketHost.h"
#include "tests/business/documents/DocumentsDossier.h"

// A scale that answers what the test says and records what it was sent.
class FakeBalance : public ILienBalance {
 public:
  int demarrage = 0;
  double poids = 0;
  int pesees = 0, affichages = 0, raz = 0;
  int Demarrer() override { return demarrage; }
  double Peser(const CArticle&, int) override {
    ++pesees;
    return poids;
  }
  void AfficherArticle(int, double, const Chaine&) override { ++affichages; }
  void RazTicket() override { ++raz; }
};

class RecordingHost : public ITicketHost {
 public:
  Etat etat;
  CGrilleTicket grille;
  SAfficheurTextes afficheur;
  bool avecAfficheur = true;
  std::vector<unsigned> messages;
  std::vector<Chaine> textes;
  std::vector<int> commandes;
  std::map<int, bool> touches;  // the keys the pane has, and their checked state
  double pave = 0;
  int decimalesPave = -1;
  double prixSaisi = 0;  // the unit-price prompt's answer (0: cancelled)
  int promptsPrix = 0;
  int majBoutons = 0;
  std::vector<CLigneRecord*> ajoutees;
  // The scale the next link is made of (null: none configured).
  std::unique_ptr<FakeBalance> balance;
  FakeBalance* derniereBalance = nullptr;

  RecordingHost() {
    for (int id : CTicket::kTouchesTarif) touches[id] = false;
  }

  Etat& GetEtat() override { return etat; }
  void MessageBoxCaisse(unsigned id, const Chaine& texte, Icone) override {
    messages.push_back(id);
    textes.push_back(texte);
  }
  void EnvoyerCommande(int commande) override { commandes.push_back(commande); }
  CGrilleTicket* GetGrille() override { return &grille; }
  void OnLigneAjoutee(CLigneRecord* ligne) override {
    if (ligne) ajoutees.push_back(ligne);
  }
  void MAJBoutonsFonctions() override { ++majBoutons; }
  SAfficheurTextes* GetAfficheur() override { return avecAfficheur ? &afficheur : nullptr; }
  void UpdateCaptions() override {}
  bool HasTouche(int commande) override { return touches.count(commande) != 0; }
  void SetToucheCochee(int commande, bool coche) override { touches[commande] = coche; }
  double GetValeurPave() override { return pave; }
  int GetNbDecimalesPave() override { return decimalesPave; }
  void SetValeurPave(double valeur) override { pave = valeur; }
  void EffacerPave() override { pave = 0; }
  bool SaisirPrixUnitaire(const Chaine&, double& prix) override {
    ++promptsPrix;
    prix = prixSaisi;
    return prixSaisi != 0;
  }
  bool ChoisirGamme(const Chaine&, bool) override { return false; }
  std::vector<SArticleLie> ChoisirArticlesLies(const Chaine&, const std::vector<SArticleLie>& lies) override {
    return lies;
  }
  bool SaisirVendeur() override { return true; }
  // The answers to the questions by string number (Yes when not given),
  // and the questions asked.
  std::map<unsigned, bool> reponses;
  std::vector<unsigned> questions;
  bool Demander(unsigned id, const Chaine& texte, Icone, bool) override {
    questions.push_back(id);
    textes.push_back(texte);
    const auto it = reponses.find(id);
    return it == reponses.end() || it->second;
  }
  int cadeauxFidelite = 0;
  bool ChoisirArticleFidelite(const uint8_t*, int) override {
    ++cadeauxFidelite;
    return true;
  }
  bool motDePasseVendeur = true;  // the password prompt's answer
  std::vector<Chaine> motsDePasseDemandes;
  bool SaisirMotDePasseVendeur(const Chaine& code) override {
    motsDePasseDemandes.push_back(code);
    return motDePasseVendeur;
  }
  void Fermer() override {}
  // A real link in place of the fake one, when given.
  std::function<std::unique_ptr<ILienBalance>()> fabriqueBalance;
  std::unique_ptr<ILienBalance> CreerLienBalance() override {
    if (fabriqueBalance) return fabriqueBalance();
    derniereBalance = balance.get();
    return std::move(balance);
  }
};

class TicketTest : public ::testing::Test {
 protected:
  using R = DocumentsDossier;

  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    EWistral::ResetCurrentUser();
    uint8_t* s = R::Record(dossier.Societe());
    RecordPutText(s, CSociete::kCodeDevise, 9, "EUR");
    const char* tarifs[] = {"Public", "Revendeur", "Gros", "Export", "Personnel"};
    for (int i = 0; i < 5; ++i)
      RecordPutText(s, CSociete::kNomTarif + i * CSociete::kTailleNomTarif, CSociete::kTailleNomTarif, tarifs[i]);
    CDevises devises;
    devises.InitBuffer();
    RecordPutText(R::Record(devises), CDevises::kCode, CDevises::kTailleCode, "EUR");
    RecordPutText(R::Record(devises), CDevises::kSymbole, CDevises::kTailleSymbole, "\x80");
    ASSERT_GE(devises.Insert(), 0);

    caisse.InitBuffer();
    RecordPutText(R::Record(caisse), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, "007");
    R::Record(caisse)[CIDCaisse::kActive] = 1;
    ASSERT_GE(caisse.Insert(), 0);
    ASSERT_GE(caisse.GetFirst(0), 0);

    ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 7));
    SetClientParDefaut("DIV001");
    AjouterClient("DIV001", "Divers", 1, 1234.5, 12);
    AjouterVendeur("VD", "Dupont", "Jean", true, true);
    AjouterVendeur("NR", "Martin", "Paul", false);
    host.etat.vendeur = Vendeur("VD");
    connexion = std::make_unique<CContexteConnexion>(&settings);
  }
  void TearDown() override {
    connexion.reset();
    EWistral::ResetCurrentUser();
  }

  void SetClientParDefaut(const char* code) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kClientParDefaut, code));
    ASSERT_TRUE(w.Commit());
  }
  // `table` on the record of `code` (key 0, `taille` bytes) when the
  // dossier has it already (true), else on a new record.
  static bool LireOuNouveau(EDataTable& table, const char* code, int taille) {
    std::vector<char> cle(static_cast<size_t>(taille), 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    if (table.GetEqual(0, cle.data(), taille) >= 0) return true;
    table.InitBuffer();
    return false;
  }
  void AjouterClient(const char* code, const char* nom, uint8_t tarif, double ca, int32_t passages,
                     uint8_t mode1 = 0, uint8_t mode2 = 0) {
    CClient clients;
    const bool existe = LireOuNouveau(clients, code, CClient::kCodeSize);
    uint8_t* c = R::Record(clients);
    RecordPutText(c, CClient::kCode, CClient::kCodeSize, code);
    RecordPutText(c, CClient::kNom, CClient::kNomSize, nom);
    c[CClient::kTarif] = tarif;
    RecordPut<double>(c, CClient::kCATickets, ca);
    RecordPut<int32_t>(c, CClient::kNbTickets, passages);
    c[dict::Client::TypeClient.offset] = mode1;
    c[dict::Client::TypeClient.offset + 1] = mode2;
    ASSERT_GE(existe ? clients.Update() : clients.Insert(), 0);
  }
  void AjouterVendeur(const char* code, const char* nom, const char* prenom, bool vente, bool admin = false,
                      const std::function<void(uint8_t*)>& completer = {}) {
    CRepresentant vendeurs;
    const bool existe = LireOuNouveau(vendeurs, code, CRepresentant::kCodeSize);
    uint8_t* v = R::Record(vendeurs);
    RecordPutText(v, CRepresentant::kCode, CRepresentant::kCodeSize, code);
    RecordPutText(v, CRepresentant::kNom, CRepresentant::kNomSize, nom);
    RecordPutText(v, CRepresentant::kPrenom, CRepresentant::kPrenomSize, prenom);
    v[dict::Representant::Administrator.offset] = admin ? 1 : 0;
    if (completer) completer(v);
    ASSERT_GE(existe ? vendeurs.Update() : vendeurs.Insert(), 0);
    ERightsUser droits;
    if (vente) droits.AddRight(CTicket::kDroitVente);
    ASSERT_TRUE(vendeurs.EcrireDroits(droits));
  }
  std::vector<uint8_t> Vendeur(const char* code) {
    CRepresentant vendeurs;
    char cle[CRepresentant::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    EXPECT_GE(vendeurs.GetEqual(0, cle, sizeof cle), 0);
    const uint8_t* v = R::Record(vendeurs);
    return std::vector<uint8_t>(v, v + dict::Representant::kSize);
  }
  // An article sold `prix` incl. tax in every price list; `completer` may
  // set more fields before it is written.
  void AjouterArticle(const char* code, double prix, const std::function<void(uint8_t*)>& completer = {}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = R::Record(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(a, CArticle::kDesignation, dict::Article::Designation.width, code);
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      RecordPut<double>(a, CArticle::kPxVenteTTC + 8 * i, prix);
      RecordPut<double>(a, CArticle::kPxVenteHT + 8 * i, prix);
    }
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    a[CArticle::kHorsStock] = 1;
    if (completer) completer(a);
    ASSERT_GE(articles.Insert(), 0);
  }
  // A programme on `base` (0 points, 1 turnover, 2 visits); its position.
  static long Programme(int16_t code, int32_t base, double seuil, double valeur) {
    CFidelite programmes;
    programmes.InitBuffer();
    uint8_t* f = R::Record(programmes);
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, code);
    RecordPut<int32_t>(f, CFidelite::kTypeCarte, base);
    RecordPut<double>(f, CFidelite::kSeuil, seuil);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
    RecordPut<double>(f, CFidelite::kValeurGain, valeur);
    f[CFidelite::kActive] = 1;
    const long pos = programmes.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
  // A card holder with `points`, his card of `mois` months from `debut`.
  void Porteur(const char* code, int32_t points, const EDate& debut = EDate(2000, 1, 1), int16_t mois = 1200) {
    AjouterClient(code, code, 1, 0, 0);
    CClient clients;
    ASSERT_TRUE(LireOuNouveau(clients, code, CClient::kCodeSize));
    uint8_t* c = R::Record(clients);
    c[CClient::kFidelite] = 1;
    RecordPut<EDate>(c, CClient::kDateDebutFidelite, debut);
    RecordPut<int16_t>(c, dict::Client::DureeFidelite.offset, mois);
    RecordPut<int32_t>(c, CClient::kPoints, points);
    clients.CalcTotauxFidelite();
    ASSERT_GE(clients.Update(), 0);
  }
  // The lines of the sale in key order.
  std::vector<std::vector<uint8_t>> Lignes(CTicket& ticket) {
    std::vector<std::vector<uint8_t>> lignes;
    if (!ticket.IsTicketEnCours()) return lignes;
    CPieceTemp& piece = ticket.GetPiece();
    piece.SetKeyRangeLignes();
    CLigne& l = *piece.GetLignes();
    for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext())
      lignes.emplace_back(R::Record(l), R::Record(l) + CLigne::kTailleRecord);
    return lignes;
  }
  static double D(const std::vector<uint8_t>& r, int offset) { return RecordGet<double>(r.data(), offset); }
  static double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
  // Rounded to the amount decimals, as every comparison of money is.
  static double M(double v) { return RoundToDigits(v, 2); }
  // The lines of the held ticket of register 7 numbered `numero`; -1
  // when it is not held.
  static int LignesEnAttente(int32_t numero) {
    CPieceFO attente;
    if (attente.ChercherTicket("007", numero) < 0) return -1;
    attente.SetKeyRangeLignes();
    int n = 0;
    for (long p = attente.GetLignes()->GetFirst(CLigne::kCleLigne); p >= 0; p = attente.GetLignes()->GetNext()) ++n;
    return n;
  }
  // Whether the temporary table holds any header.
  static bool EnteteExiste(CTicket& ticket) { return ticket.GetPiece().GetFirst(0) >= 0; }

  DocumentsDossier dossier;
  CIDCaisse caisse;
  CRegisterSettings settings;
  RecordingHost host;
  // The salespersons given to the login, as the dossier opening does.
  std::unique_ptr<CContexteConnexion> connexion;
};
