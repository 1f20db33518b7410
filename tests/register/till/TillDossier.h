#pragma once
// A dossier for the till: register "001" on this workstation, the default
// movement types, and helpers that write movements, tickets, payments and
// credit notes at chosen moments of the local clock.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/parties/CBonAchats.h"
#include "data/GDataTable.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

class TillDossier : public DocumentsDossier {
 public:
  static constexpr int32_t kEntree = 1, kSortie = 2, kInit = 3;

  TillDossier() {
    EnsureQt();
    App().SetCodeCaisse("001");
    CTypeMvtCaisse types(true);
  }
  // The moment that the local clock shows as these parts.
  static ETimeStamp Local(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    const ETimeStamp wall(y, mo, d, h, mi, s, ms);
    return wall + ETimeZone::GetLocal().GetUtcBias(wall);
  }
  static void Locales(const ETimeStamp& t, sDate& date, sTime& heure) {
    const ETimeStamp local = t + ETimeZone::GetLocal().GetLocalOffset(t);
    date = local.GetDate();
    heure = local.GetTime();
  }
  // A difference type labelled with string `texte`; its id.
  static int32_t TypeEcart(unsigned texte, const char* libelle = nullptr) {
    CTypeMvtCaisse types(true);
    if (libelle) {
      types.InitBuffer();
      uint8_t* t = Record(types);
      std::strcpy(reinterpret_cast<char*>(t + CTypeMvtCaisse::kLibelle), libelle);
      t[CTypeMvtCaisse::kGenre] = CTypeMvtCaisse::gEcart;
      EXPECT_GE(types.Insert(), 0);
    } else {
      EXPECT_TRUE(types.CreerTypeEcart(texte));
    }
    types.SetKeyRange(0, nullptr, 0, nullptr, 0);
    EXPECT_GE(types.GetLast(0), 0);
    return RecordGet<int32_t>(Record(types), CTypeMvtCaisse::kIdType);
  }
  static long Mouvement(const char* caisse, int32_t type, double montant, const ETimeStamp& quand,
                        const ETimeStamp& cloture = ETimeStamp()) {
    CMvtCaisse mouvements;
    mouvements.InitBuffer();
    uint8_t* m = Record(mouvements);
    std::memset(m + CMvtCaisse::kCodeCaisse, 0, CMvtCaisse::kTailleCodeCaisse);
    std::strcpy(reinterpret_cast<char*>(m + CMvtCaisse::kCodeCaisse), caisse);
    RecordPut<int32_t>(m, CMvtCaisse::kIdType, type);
    RecordPut<double>(m, CMvtCaisse::kMontant, montant);
    RecordPut<ETimeStamp>(m, CMvtCaisse::kHorodatage, quand);
    RecordPut<ETimeStamp>(m, CMvtCaisse::kHorodatageCloture, cloture);
    return mouvements.Insert();
  }
  struct Paiement {
    const char* caisse = "001";
    uint8_t nature = 4;
    double montant = 0;
    ETimeStamp quand{};
    uint8_t origine = 1;
    uint8_t typePiece = 24;
    int32_t numeroPiece = 1;
    int32_t numero = 0;  // 0: the next one
    uint8_t remis = 0;
    ETimeStamp cloture{};
    const char* mode = "";
  };
  // Written as stored, with its date and time of creation kept.
  static long AjouterPaiement(const Paiement& p) {
    static int32_t suivant = 0;
    GDataTable paiements(CPaiement::kTableId);
    paiements.InitBuffer();
    uint8_t* r = Record(paiements);
    r[CPaiement::kOrigine] = p.origine;
    r[CPaiement::kTypePiece] = p.typePiece;
    std::strcpy(reinterpret_cast<char*>(r + CPaiement::kPrefixePiece), p.caisse);
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, p.numeroPiece);
    RecordPut<int32_t>(r, CPaiement::kNumPaiement, p.numero ? p.numero : ++suivant + 1000);
    RecordPut<double>(r, CPaiement::kPosPaiement, 1);
    r[CPaiement::kNature] = p.nature;
    std::strncpy(reinterpret_cast<char*>(r + CPaiement::kCodeModeRegl), p.mode, CPaiement::kTailleCodeModeRegl - 1);
    r[CPaiement::kRemisEnBanque] = p.remis;
    RecordPut<double>(r, CPaiement::kMontant, p.montant);
    sDate date;
    sTime heure;
    Locales(p.quand, date, heure);
    RecordPut<sDate>(r, CPaiement::kDatePaiement, date);
    RecordPut<sTime>(r, CPaiement::kHeureCreation, heure);
    RecordPut<ETimeStamp>(r, dict::Paiement::Horodatage.offset, p.cloture);
    return paiements.Insert();
  }
  // How many payments the document (type, prefix, number) holds.
  static size_t PaiementsDe(uint8_t type, const char* prefixe, int32_t numero) {
    GDataTable paiements(CPaiement::kTableId);
    size_t n = 0;
    for (long p = paiements.GetNextPhysical(-1); p >= 0; p = paiements.GetNextPhysical(p)) {
      const uint8_t* r = Record(paiements);
      n += r[CPaiement::kTypePiece] == type && std::strcmp(reinterpret_cast<const char*>(r + CPaiement::kPrefixePiece), prefixe) == 0 &&
           RecordGet<int32_t>(r, CPaiement::kNumeroPiece) == numero;
    }
    return n;
  }
  struct Ticket {
    const char* caisse = "001";
    int32_t numero = 1;
    ETimeStamp quand{};
    double rendu = 0;
    double reste = 0;
    uint8_t clos = 0;
    uint8_t typeTransfert = 0;
  };
  // A ticket of register `caisse` dated by `quand`, due `total` (net
  // excluding tax total / 1.2, VAT code 1 at 20 %, sales person "V1"),
  // with one article line of article "ART" per amount including tax.
  static long TicketVendu(int32_t numero, const ETimeStamp& quand, double total, const std::vector<double>& lignes,
                          double rendu = 0, const char* caisse = "001") {
    const long pos = AjouterTicket({.caisse = caisse, .numero = numero, .quand = quand, .rendu = rendu});
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(pos), 0);
    uint8_t* r = Record(pieces);
    RecordPut<double>(r, CPiece::kTotalTTCBrut, total);
    RecordPut<double>(r, CPiece::kTotalHTNet, total / 1.2);
    RecordPut<double>(r, CPiece::kTauxTVA + 8, 20);
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeRepresentant), "V1");
    EXPECT_GE(pieces.Update(pos), 0);
    GDataTable table(CLigne::kTableId);
    double position = 1;
    for (double ttc : lignes) {
      table.InitBuffer();
      uint8_t* l = Record(table);
      std::memcpy(l, r, CPiece::kTailleIdentite);
      RecordPut<double>(l, CLigne::kPosition, position++);
      l[CLigne::kTypeLigne] = 1;
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "ART");
      RecordPut<double>(l, CLigne::kQuantite, 1);
      l[CLigne::kCodeTVA] = 1;
      RecordPut<double>(l, CLigne::kMontantBrutTTC, ttc);
      RecordPut<double>(l, CLigne::kMontantTTCNet, ttc);
      RecordPut<double>(l, CLigne::kMontantHTNet, ttc / 1.2);
      EXPECT_GE(table.Insert(), 0);
    }
    return pos;
  }

  static long AjouterTicket(const Ticket& t) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    uint8_t* r = Record(pieces);
    r[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), t.caisse);
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, t.numero);
    sDate date;
    sTime heure;
    Locales(t.quand, date, heure);
    RecordPut<sDate>(r, CPiece::kDatePiece, date);
    RecordPut<sTime>(r, CPiece::kHeureModif, heure);
    RecordPut<double>(r, CPiece::kRenduMonnaie, t.rendu);
    RecordPut<double>(r, CPiece::kResteAPayer, t.reste);
    r[dict::Piece::ClosTicket.offset] = t.clos;
    r[CPiece::kTypeTransfert] = t.typeTransfert;
    return pieces.Insert();
  }
  // `code` logged in with `droits` for the life of the object.
  struct Connecte {
    Connecte(const char* code, const std::set<int>& droits) { EWistral::SetCurrentUser(Chaine(code), droits); }
    ~Connecte() { EWistral::ResetCurrentUser(); }
  };
  // The dossier's events of kind "SUP" (deletions), oldest first.
  struct Evenement {
    std::string texte, details, utilisateur;
    int64_t quand = 0;
  };
  static std::vector<Evenement> Suppressions() {
    ESchema* schema = ESchema::GetCurrent();
    EEventLog log(schema->GetDico()->GetDico()->FindRubric("EventLog"), schema);
    std::vector<Evenement> evenements;
    EDataTable* table = log.GetTable();
    if (!table) return evenements;
    const auto blob = [table](const char* champ) {
      std::string texte;
      table->GetBlobValue(table->Fields()[champ].GetID(), texte);
      if (texte.empty()) texte = static_cast<const char*>(table->Fields()[champ].GetData());
      return texte;
    };
    for (long p = table->GetFirst(0); p >= 0; p = table->GetNext()) {
      if (EEventLog::KindOf(table->Fields()[EEventLog::kKindField]) != Chaine("SUP")) continue;
      Evenement e{blob(EEventLog::kTextField), blob(EEventLog::kDetailsField),
                  static_cast<const char*>(table->Fields()[EEventLog::kUserField].GetData())};
      std::memcpy(&e.quand, table->Fields()[EEventLog::kTimeField].GetData(), sizeof e.quand);
      evenements.push_back(e);
    }
    return evenements;
  }
  // A credit note of state `etat` issued by the payment (prefix, number,
  // payment number, position 1).
  static long AjouterAvoir(const char* prefixe, int32_t numero, int32_t numPaiement, int32_t etat) {
    CAvoirs avoirs;
    avoirs.InitBuffer();
    uint8_t* a = Record(avoirs);
    std::strcpy(reinterpret_cast<char*>(a + CAvoirs::kEmisPrefixe), prefixe);
    RecordPut<int32_t>(a, CAvoirs::kEmisNumero, numero);
    RecordPut<int32_t>(a, CAvoirs::kEmisNumPaiement, numPaiement);
    RecordPut<double>(a, CAvoirs::kEmisPosition, 1);
    RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, etat);
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(a, CAvoirs::kDateAvoir, aujourdhui);
    return avoirs.Insert();
  }
};
