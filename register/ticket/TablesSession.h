#pragma once
// The tables a sale ticket reads and writes through from one sale to the
// next while the dossier stays the same (CTicket::TablesSession): opening a
// table checks the stored table, a good part of a save or a scan when done
// again each time. User-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "business/documents/CModeRegl.h"
#include "business/documents/CNumTemp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistFid.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/RecusEnAttente.h"

struct CTicket::STablesSession {
  CPiece pieces;      // the documents written
  GDataTable numeros;  // the documents read for the next number
  // The workstation's counter of the sales' temporary numbers, which it
  // takes 100 at a time.
  CNumTemp numerosTemporaires;
  static constexpr int32_t kBlocTemporaires = 100;
  CClient clients;
  CFidelite fidelites;
  CFideliteExclurePromo exclusPromo;
  CFideliteExclureAbt exclusAbonnements;
  CFideliteExclureRemiseLigne exclusRemises;
  CFideliteExclureCqCadeau exclusCheques;
  CHistFid historiqueFidelite;
  CReservArt reservations;
  CCouponSupp coupons;
  // The payment modes as read while the dossier's data were at `modesLus`
  // (DataStamp): the first of each kind, and each one's kind.
  CModeRegl modes;
  std::pair<uint64_t, uint64_t> modesLus{~uint64_t{0}, ~uint64_t{0}};
  std::map<int, Chaine> modeParNature;
  std::map<Chaine, int> natureParMode;
  // Reads them again when the dossier's data may have changed since.
  void LireModes();
  // The register's journal of receipts to print, opened at its first use;
  // shared with the receipts still in the print queue, whose end answers
  // their line.
  std::shared_ptr<CJournalRecus> journalRecus;
  STablesSession();
  // Whether every table opened: tables that did not (a server away) are
  // made again at the start of the next sale or save.
  bool Ouvertes() const;
  bool ouvertes = true;
};
