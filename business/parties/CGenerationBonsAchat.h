#pragma once
// CGenerationBonsAchat: the generation of purchase vouchers and gift
// cheques, shared by the back office's wizard and the register. Its
// settings (filled by a wizard's pages, or for one customer by the
// ticket's save through InitClient) choose loyalty vouchers for the card
// holders the ranges name, or a plain run of offered vouchers (kind 1,
// sold or offered) or gift cheques (kind 2, new); GenererBonsFidelite
// writes the vouchers and keeps the record positions of those it made, for
// the caller to print them. Each customer's vouchers, the voucher counter
// and the customer's loyalty figures are written in one transaction, and
// so is each plain run. GenererBonsAchat is the command of both programs:
// it runs a wizard under the dossier-wide lock of the operation, generates
// and prints. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CBonAchats;
class CClient;
class QWidget;

struct SParamBonsAchat {
  enum Mode { kFidelite = 0, kSerie = 1 };
  Mode mode = kFidelite;
  // Plain run: gift cheques, else vouchers that can be spent at once.
  bool chequesCadeau = false;
  // The customer range, used when on and its "to" code is not empty; the
  // customer-family range likewise.
  bool plageClients = false;
  Chaine clientDe, clientA;
  bool plageFamilles = false;
  Chaine familleDe, familleA;
  // Record positions of the loyalty programmes chosen, in the order chosen.
  std::vector<long> programmes;
  EDate date;
  Chaine libelle;
  double montant = 0;  // plain run
  int nombre = 0;      // plain run: how many documents
  uint16_t validite = 0;
};

class CGenerationBonsAchat {
 public:
  // Messages and texts.
  enum : unsigned {
    kTitreGeneration = 6658,   // "Génération des bons d'achat"
    kOperation = 6656,         // "Bons d'achat": the name of the operation's lock
    kMsgEnCoursAilleurs = 6657,
    kTitreImpossible = 6553,
    kMsgAucunBon = 4701,
    kTitreImpression = 6655,
  };
  // The most documents one plain run makes.
  static constexpr int kMaxSerie = 100000;

  // `clientExclu`: a customer that never gets vouchers (the register's
  // default customer), or empty.
  explicit CGenerationBonsAchat(const Chaine& clientExclu = Chaine());
  virtual ~CGenerationBonsAchat() = default;

  // Loyalty mode for customer `code` alone, the validity of loyalty
  // vouchers taken from the company settings.
  void InitClient(const Chaine& code);

  // Runs the generation with the settings. `programme` (a loyalty
  // programme record, may be null) forces the programme; `piece` (a
  // document header, may be null) is the sale that earned the vouchers,
  // `paiement` (may be null) its current payment record. The positions
  // of the vouchers written are in GetBons.
  void GenererBonsFidelite(const uint8_t* programme, const uint8_t* piece, const uint8_t* paiement = nullptr);

  const std::vector<int32_t>& GetBons() const { return m_bons; }
  int GetNbBons() const { return static_cast<int>(m_bons.size()); }

  SParamBonsAchat m_param;

  // The trace lines of the last generation (programmes refused, customers
  // skipped).
  const std::vector<Chaine>& GetTraces() const { return m_traces; }

  // Told of the run's progress, when set: each customer of a loyalty run
  // (its code and name; `total` 0), each document of a plain run (its
  // index, of `total`, and its caption "Bon d'achat N° 12").
  std::function<void(int index, int total, const Chaine& action, const Chaine& detail)> m_progression;

 protected:
  // The next voucher number of `kind`; false when none is given.
  virtual bool NumeroterBon(uint8_t kind, int32_t& numero);
  // Today's date (the card validity is checked against it).
  virtual EDate Aujourdhui() const;
  // Writes the voucher in `bons`' buffer; its position, or < 0 when refused.
  virtual long InsererBon(CBonAchats& bons);

 private:
  void GenererFidelite(const uint8_t* programme, const uint8_t* piece, const uint8_t* paiement);
  void GenererSerie();
  // The vouchers of the customer in `clients`' buffer.
  void GenererClient(CClient& clients, const uint8_t* programme, const uint8_t* piece, const uint8_t* paiement);
  void Tracer(const Chaine& texte);
  // A voucher of `kind` in `bons`' buffer with the date, label, amount and
  // validity of the settings.
  uint8_t* NouveauBon(CBonAchats& bons, uint8_t kind, double montant) const;

  Chaine m_clientExclu;
  std::vector<int32_t> m_bons;
  std::vector<Chaine> m_traces;
};

// The command of both programs: takes the dossier-wide lock of the operation
// (held elsewhere: message 6657, nothing done), runs `assistant` (the
// wizard: true for Finish), generates with no programme and no document,
// then prints the vouchers made through `imprimer` (their positions and
// the mode 1 for vouchers, 2 for gift cheques) or, when none was made,
// says so (4701). The lock is released on every way out. True when the
// wizard ran to its end.
bool GenererBonsAchat(QWidget* parent, CGenerationBonsAchat& wizard, const std::function<bool(CGenerationBonsAchat&)>& assistant,
                      const std::function<void(const std::vector<int32_t>&, int)>& imprimer);
