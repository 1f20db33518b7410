#pragma once
// The parameters of one accounting transfer, the destinations a transfer
// may have (its types) and what the transfer history keeps of a run.
// Any thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "business/company/CHistoTransfertsCompta.h"
#include "framework/orvasse/EDate.h"

// What a transfer takes and where it goes: filled from the transfer
// dialog, from a section of the saved configuration, or kept between a
// preview and the transfer started from it.
struct ParamTransfert {
  // The common piece number holds 32 characters at most.
  static constexpr int kTaillePiece = 32;

  // Every date today, every kind, option and the type off.
  ParamTransfert();

  EDate DebutExercice;     // 1 January of the start's year: the export's first date
  EDate FinExercice;       // 31 December of the end's year: the export's last date
  EDate DateDebTransfert;  // the period, both days included
  EDate DateFinTransfert;
  bool Ventes = false;            // invoices
  bool Achats = false;            // supplier invoices
  bool PaiementsClients = false;
  bool PaiementsFourns = false;
  bool TicketCaisse = false;      // register tickets
  bool PaiementsCaisse = false;   // register payments
  bool MvtCaisse = false;         // cash movements
  bool FacturesValidees = false;  // only the validated invoices and tickets
  int32_t TypeTransfert = 0;      // TypesTransfert
  bool Analytique = false;        // analytic lines too
  bool Retransfert = false;       // the items transferred already as well
  bool CentralisationCaisse = false;        // register entries under the common piece number
  bool CentralisationVtesComptoir = false;  // counter sales under the common piece number
  bool CentralisationReglements = false;    // register receipts and disbursements grouped
  // The common piece number (32 characters, zero-padded); all zero unless
  // a centralisation is set.
  char CentralisationCaissePiece[kTaillePiece] = {};

  // One of the seven kinds of items is taken.
  bool PrendUneSorte() const;
  // One of the three centralisations is set.
  bool Centralise() const { return CentralisationCaisse || CentralisationVtesComptoir || CentralisationReglements; }
  // The common piece number as text.
  Chaine PieceCommune() const;
  // `piece`, cut to 32 characters, becomes the common piece number.
  void SetPieceCommune(const Chaine& piece);
  // What the transfer history records of a run with these parameters; the
  // history keeps the common piece number only under one of the first two
  // centralisations (CHistoTransfertsCompta::NoteTransfert).
  CHistoTransfertsCompta::Options OptionsHistorique() const;
};

// The destinations of a transfer (TypeTransfert).
namespace TypesTransfert {
enum : int32_t {
  kFormatZelk = 0,          // export file in the maker's text format (every Mulvane run)
  kFormatExpert = 1,        // export file
  kZelkComptabilite = 2,    // the linked accounting dossier's transfer tables
  kFormatAPI = 3,
  kFormatCCMX = 4,
  kFormatCEGIDSisco = 5,    // "SI#####.TRT" in a chosen folder
  kFormatCIEL = 6,
  kFormatCOALA = 7,
  kFormatCoteOuest = 8,
  kInterfaceExpertCoala = 9,
  kFormatCEGIDPGI = 10,     // "PGI#####.TRA" in a chosen folder
  kFormatGestimum = 11,
};

// The caption of a type; empty for another value.
Chaine Libelle(int32_t type);

// The types a transfer offers, in the order of its type combo: the maker's
// two formats, the linked dossier when one exists, then, when the
// transfer was started asking for them (`etendus`), the other packages'.
struct Offre {
  std::vector<int32_t> types;
  int32_t preselection = kFormatZelk;  // the linked dossier when offered, else the first
};
Offre Offerts(bool etendus, bool dossierLie);
}  // namespace TypesTransfert
