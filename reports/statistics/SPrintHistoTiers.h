#pragma once
// The party histories on the walk of SPrintHistoLignes: party by party,
// in the order and range chosen, the document lines of a period with the
// party's total and a total per currency block. SPrintHistoClient is the
// customer sales history (model family "Clients!Historique"),
// SPrintHistoFourn the supplier purchase history ("Fournisseur!Histo").
//
// Two stages, as the article histories. Fill walks the parties that pass
// the criteria and, per party and document type, its lines by the index
// of the listing (by date: index 2, party, type, date; by article code:
// index 11, party, type, article; not in the local currency: index 4,
// type, line kind, party, currency) and keeps the identity of each line
// retained: an article line in the period, within the currency and
// register bounds, not flagged "Avec composants", whose article exists and
// passes the article criteria (and, for the customers, whose sales rep
// passes the reps page and whose ticket was not taken over by an invoice).
// The callback then plays, per party: 0 the party's header before its
// first line, 1 a line (2 when its article is flagged "hors stock"), the
// article sub-total when listing by article code, the party's total; and
// the currency total when the currency changes (with a new page and the
// party's header again) and once at the end.
//
// A line whose document is missing is neither printed nor totalled.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "dict/Ligne.h"
#include "reports/statistics/SPrintHistoLignes.h"

class EDataTable;

class SPrintHistoTiers : public SPrintHistoLignes {
 public:
  enum { sectionTiers = 0, sectionLigneTiers = 1, sectionLigneTiersMarquee = 2, sectionTotalTiers = 3 };
  // "Pour chacun des clients, lister les articles vendus par" (the item
  // data of the choice); 0 when the history is not in the local currency.
  enum { kListerParDate = 18660, kListerParArticle = 18658 };

  // 0: invoices (supplier invoices), 1: notes.
  int m_mode = 0;
  int m_listerPar = kListerParDate;

  bool Fill(const CancelCheck& cancel = {}) override;
  // The parties kept by the last fill.
  long PartyCount() const { return static_cast<long>(m_codes.size()); }

 protected:
  struct SectionsTiers {
    int totalDevise;
    // Whether a line without currency breaks as any other currency (else
    // it stays in the current block).
    bool ruptureDeviseVide;
    // Whether a line always plays as section 1.
    bool toujoursLigne;
  };
  explicit SPrintHistoTiers(const char* famille);
  virtual SectionsTiers SectionsParties() const = 0;
  virtual uint32_t TiersTableId() const = 0;
  // The party table of the walk, its range, order and criteria set.
  virtual std::unique_ptr<EDataTable> TableTiers() const = 0;
  // Whether the party in `tiers`' buffer passes the criteria of its page.
  virtual bool TiersRetenu(EDataTable& tiers) const = 0;
  // The checks of a line the history adds to the article's (the sales
  // rep, the ticket).
  virtual bool LigneRetenue(const uint8_t*) { return true; }
  virtual bool AvecCaisses() const { return false; }
  Sections SectionsHisto() const override { return {0, 0, false}; }
  bool OptionBons() const override { return m_mode == 1; }
  int Play(SReport* handle) override;

 private:
  // Sets the range of the lines of type `type` of the party of code
  // `code` (its key's width) by the listing's index; the index number.
  int PlageLignes(EDataTable& lignes, const uint8_t* code, uint8_t type) const;
  // Whether the line in `l` is listed: an article line of the period
  // passing the line filter, its article the article criteria (`articles`
  // holds them; each article checked once a run), and the history's own
  // checks.
  bool LigneRetenueTiers(const uint8_t* l, CArticle& articles);
  // The parties with a line retained, in the walk's order.
  std::vector<std::string> m_codes;
  std::map<std::string, bool, std::less<>> m_articlesRetenus;
};

class SPrintHistoClient : public SPrintHistoTiers {
 public:
  enum { sectionSousTotalArticle = 4, sectionTotalDevise = 5 };
  enum { kStringTitre = 6165, kStringTitreBons = 7411 };

  // `caisse`: the register program's history, always in the local
  // currency, every line as section 1.
  explicit SPrintHistoClient(bool caisse = false);
  static Chaine TitreOf(int mode);

  bool m_caisse;
  // The customers page was shown: its criteria and classification.
  bool m_pageClients = false;
  ClientFilter m_clients{};
  // The reps page: m_repsActifs and its bounds (SPrintHistoLignes).

 protected:
  std::vector<uint8_t> TypesLues() const override;
  bool PieceComptee(const uint8_t* line) override { return TicketNonRepris(line); }
  SectionsTiers SectionsParties() const override { return {sectionTotalDevise, false, m_caisse}; }
  uint32_t TiersTableId() const override { return CClient::kTableId; }
  std::unique_ptr<EDataTable> TableTiers() const override;
  bool TiersRetenu(EDataTable& tiers) const override;
  bool LigneRetenue(const uint8_t* line) override;
  bool AvecCaisses() const override { return true; }
};

class SPrintHistoFourn : public SPrintHistoTiers {
 public:
  enum { sectionTotalDevise = 4 };
  enum { kStringTitre = 4869, kStringTitreBons = 7413 };

  SPrintHistoFourn();
  static Chaine TitreOf(int mode);

  bool m_pageFournisseurs = false;
  SupplierFilter m_fournisseurs{};

 protected:
  std::vector<uint8_t> TypesLues() const override;
  SectionsTiers SectionsParties() const override { return {sectionTotalDevise, true, false}; }
  uint32_t TiersTableId() const override { return CFourn::kTableId; }
  std::unique_ptr<EDataTable> TableTiers() const override;
  bool TiersRetenu(EDataTable& tiers) const override;
};

inline constexpr char kFamilleHistoClients[] = "Clients!Historique";
inline constexpr char kFamilleHistoFournisseurs[] = "Fournisseur!Histo";

class QWidget;

// "&Client..." of "&Historique des ventes" (6159, mode 0) and of
// "Historique des bons de livraisons" (20783, mode 1); "&Fournisseurs..."
// of "Histori&que des achats" (20085) and of "Historique des bons de
// réceptions" (20785): the dialog, the lines, then the output chosen.
// Whether a report was run.
bool RunHistoClient(QWidget* parent, int mode, bool caisse = false);
bool RunHistoFourn(QWidget* parent, int mode);
inline constexpr int kCommandHistoClient = 6159;
inline constexpr int kCommandHistoBonsLivraisonClient = 20783;
inline constexpr int kCommandHistoFourn = 20085;
inline constexpr int kCommandHistoBonsReceptionFourn = 20785;
