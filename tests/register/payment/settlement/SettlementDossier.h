#pragma once
// A dossier for the payments entry: register "001", customer "C1", cash,
// cheque and card modes, and helpers that write open tickets and read
// back what a settlement wrote.
#include <cstring>
#include <string>
#include <vector>

#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "dict/Avoirs.h"
#include "dict/Piece.h"
#include "register/payment/CSaisieReglementsModele.h"
#include "register/payment/CTicketNonRegle.h"
#include "tests/register/till/TillDossier.h"

class SettlementDossier : public TillDossier {
 public:
  SettlementDossier() {
    Mode("AAA", "Virement", CModeRegl::natVirement);
    Mode("CHQ", "Chèque", CModeRegl::natCheque);
    Mode("CB", "Carte bancaire", CModeRegl::natCarte);
    Mode("ESP", "Espèces", CModeRegl::natEspeces);
    Mode("ESQ", "Espèces 2", CModeRegl::natEspeces);
    CClient clients;
    clients.InitBuffer();
    RecordPutText(Record(clients), CClient::kCode, CClient::kCodeSize, "C1");
    RecordPutText(Record(clients), CClient::kNom, 20, "Martin");
    EXPECT_GE(clients.Insert(), 0);
  }
  static void Mode(const char* code, const char* libelle, uint8_t nature) {
    CModeRegl modes;
    char cle[CModeRegl::kTailleCode] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    const bool existe = modes.GetEqual(0, cle, sizeof cle) >= 0;
    if (!existe) modes.InitBuffer();
    RecordPutText(Record(modes), CModeRegl::kCode, CModeRegl::kTailleCode, code);
    RecordPutText(Record(modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
    Record(modes)[CModeRegl::kNature] = nature;
    EXPECT_GE(existe ? modes.Update() : modes.Insert(), 0);
  }
  // An open ticket of "C1" due `reste`, saved by build `version`.
  static long Ouvert(int32_t numero, double reste, int32_t version = 6000, double rendu = 0, const char* client = "C1") {
    const long pos = AjouterTicket({.numero = numero, .quand = Local(2026, 3, 2, 10, 0, 0), .rendu = rendu, .reste = reste});
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(pos), 0);
    uint8_t* r = Record(pieces);
    RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, client);
    RecordPut<int32_t>(r, CPiece::kVersion, version);
    RecordPut<double>(r, CPiece::kNetAPayer, reste);
    r[dict::Piece::Compte.offset] = 1;
    EXPECT_GE(pieces.Update(pos), 0);
    return pos;
  }
  // A free credit note of "C1" issued today: its number.
  static uint32_t Avoir(double montant) {
    CAvoirs avoirs;
    avoirs.InitBuffer();
    uint8_t* a = Record(avoirs);
    RecordPut<double>(a, CAvoirs::kMontant, montant);
    RecordPutText(a, CAvoirs::kCodeClient, dict::Avoirs::CodeClient.width, "C1");
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(a, CAvoirs::kDateAvoir, aujourdhui);
    EXPECT_GE(avoirs.Insert(), 0);
    return RecordGet<uint32_t>(Record(avoirs), CAvoirs::kNumAvoir);
  }
  static const uint8_t* Lire(GDataTable& t, long pos) {
    EXPECT_GE(t.RePos(pos), 0);
    return Record(t);
  }
  static double Reste(long ticket) {
    GDataTable pieces(CPiece::kTableId);
    return RecordGet<double>(Lire(pieces, ticket), CPiece::kResteAPayer);
  }
  static double Rendu(long ticket) {
    GDataTable pieces(CPiece::kTableId);
    return RecordGet<double>(Lire(pieces, ticket), CPiece::kRenduMonnaie);
  }
  static uint8_t EnCompte(long ticket) {
    GDataTable pieces(CPiece::kTableId);
    return Lire(pieces, ticket)[dict::Piece::Compte.offset];
  }
  static double Solde() {
    CClient clients;
    char cle[CClient::kCodeSize] = "C1";
    EXPECT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<double>(Record(clients), CClient::kSolde);
  }
  // Every stored record of a table, as bytes, in position order.
  static std::vector<std::string> Contenu(int table, int taille) {
    GDataTable t(table);
    std::vector<std::string> lignes;
    for (long p = t.GetNextPhysical(-1); p >= 0; p = t.GetNextPhysical(p))
      lignes.emplace_back(reinterpret_cast<const char*>(Record(t)), taille);
    return lignes;
  }
  struct Lien {
    std::string prefixe;
    int32_t numero;
    double montant;
    int32_t paiement;
  };
  static std::vector<Lien> Liens() {
    GDataTable t(CEchLink::kTableId);
    std::vector<Lien> liens;
    for (long p = t.GetNextPhysical(-1); p >= 0; p = t.GetNextPhysical(p)) {
      const uint8_t* l = Record(t);
      liens.push_back({std::string(reinterpret_cast<const char*>(l + CEchLink::kPrefixePiece), 3),
                       RecordGet<int32_t>(l, CEchLink::kNumeroPiece), RecordGet<double>(l, CEchLink::kMontant),
                       RecordGet<int32_t>(l, CEchLink::kNumPaiement)});
    }
    return liens;
  }
  struct Paiement {
    long position;
    double montant;
    uint8_t nature, remis;
    std::string prefixe;
    int32_t numeroPiece;
    int32_t numero;
    std::string mode, caisse, commentaire;
  };
  static std::vector<Paiement> Paiements() {
    GDataTable t(CPaiement::kTableId);
    std::vector<Paiement> paiements;
    for (long p = t.GetNextPhysical(-1); p >= 0; p = t.GetNextPhysical(p)) {
      const uint8_t* r = Record(t);
      paiements.push_back({p, RecordGet<double>(r, CPaiement::kMontant), r[CPaiement::kNature], r[CPaiement::kRemisEnBanque],
                           reinterpret_cast<const char*>(r + CPaiement::kPrefixePiece),
                           RecordGet<int32_t>(r, CPaiement::kNumeroPiece), RecordGet<int32_t>(r, CPaiement::kNumPaiement),
                           reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl),
                           reinterpret_cast<const char*>(r + CPaiement::kCodeCaisse),
                           reinterpret_cast<const char*>(r + CPaiement::kLibelle)});
    }
    return paiements;
  }
  static sDate Jour() {
    EDate d(2026, 3, 5);
    return d.GetSDate();
  }
};
