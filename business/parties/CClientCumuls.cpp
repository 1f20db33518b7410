// The customer's running figures kept by the documents and payments, and
// the loyalty counters kept by the loyalty programmes and vouchers.
#include <cmath>
#include <cstring>
#include <optional>

#include "base/ETimeStamp.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistAction.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CHistReportCFClient.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CStrat.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Piece.h"

namespace {

constexpr uint8_t kDevis = 20, kFacture = 23, kTicketClientCumuls = 24;
// The document's loyalty basis by programme kind (points, amount, visits).
constexpr int kFidBasePoints = dict::Piece::FidBasePoints.offset, kFidMontant = dict::Piece::FidMontant.offset,
              kFidBasePassages = dict::Piece::FidBasePassages.offset;
// The five carry-forwards and the five period values.
constexpr int kReportsDoubles[] = {CClient::kReportMontant, CClient::kReportBasePoints, CClient::kReportBasePassages};
constexpr int kReportsEntiers[] = {CClient::kReportPoints, CClient::kReportPassages};

bool RecalculEnCours() { return EAppServices::CurrentRecalculEnCours(); }

int Decimales() { return EAppServices::CurrentDecimals().amounts; }

double ArrondiClientCumuls(double value) {
  RoundToDecimals(value, Decimales());
  return value;
}

void AjouterClientCumuls(uint8_t* r, int offset, double value) { RecordPut(r, offset, ArrondiClientCumuls(RecordGet<double>(r, offset) + value)); }

Chaine Prefixe(const uint8_t* r, int offset) {
  return Chaine(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset), 3), true);
}

int64_t MinuitDe(const EDate& date) {
  ETimeStamp stamp;
  stamp.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
  return stamp.GetValue();
}

// Whether the invoice was made from a register ticket.
bool FactureDeTicket(const uint8_t* piece) {
  CLiensPieces liens;
  if (liens.GetEqual(1, piece, CPiece::kTailleIdentite) < 0) return false;
  return static_cast<const uint8_t*>(liens.GetBuffer())[CLiensPieces::kIdentite] == kTicketClientCumuls;
}

}  // namespace

int64_t CClient::GetMaintenant() const {
  ETimeStamp now;
  now.SetCurrent(1);
  return now.GetValue();
}

bool CClient::ReportsDifferents(const uint8_t* a, const uint8_t* b) {
  for (int offset : kReportsDoubles)
    if (RecordGet<double>(a, offset) != RecordGet<double>(b, offset)) return true;
  for (int offset : kReportsEntiers)
    if (RecordGet<int32_t>(a, offset) != RecordGet<int32_t>(b, offset)) return true;
  return false;
}

bool CClient::MajCumulsPiece(uint8_t* piece, bool ajout, double, bool majSolde) {
  const uint8_t type = piece[CPiece::kTypePiece];
  if (type == kTicketClientCumuls && piece[CPiece::kTypeTransfert] != 0) return true;
  char code[kCodeSize] = {};
  std::memcpy(code, piece + CPiece::kCodeTiers, strnlen(reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), kCodeSize - 1));
  if (!StartTransaction()) return false;
  // Read to be written again: beside other transactions, with its row held
  // to the end of the transaction. Inside it no other workstation writes
  // the record until it ends (an ordinary one holds the dossier's write
  // lock since it began): it is as read, and not read again after its lock.
  LockRowsRead(true);
  const long pos = GetEqual(0, code, sizeof code);
  if (pos < 0 || Lock(pos, true) < 0 || (!IsInTransaction() && RePos(pos) < 0)) {
    Unlock();
    FinTransaction(*this, false);
    return false;
  }
  uint8_t* r = Record();
  const bool recalcul = RecalculEnCours();
  // Documents gathering register tickets already counted are made by the
  // register-transfer centralisation; none is recognised yet, so every
  // document counts here.
  const bool centralisation = false;
  const EDate date = RecordGet<EDate>(piece, CPiece::kDatePiece);
  const Chaine prefixe = Prefixe(piece, CPiece::kPrefixePiece);
  const int32_t numero = RecordGet<int32_t>(piece, CPiece::kNumeroPiece);

  double reste = RecordGet<double>(piece, CPiece::kResteAPayer);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe && std::strncmp(reinterpret_cast<const char*>(piece + CPiece::kCodeDevise),
                              reinterpret_cast<const char*>(societe + CSociete::kCodeDevise), CPiece::kTailleCodeDevise) != 0) {
    const double taux = RecordGet<double>(piece, CPiece::kTauxDevise);
    if (taux != 0) reste = ArrondiClientCumuls(reste / taux);
  }
  const double regle = RecordGet<double>(piece, CPiece::kTotalRegle);

  if (type == kFacture || type == kTicketClientCumuls) {
    // The statistics go with the document: one that cannot be written
    // fails its save. A document without a date has no month to book.
    std::optional<CStatCli> propres;
    CStatCli& stats = m_statsCumuls ? *m_statsCumuls : propres.emplace();
    if (date.IsValid() && (!stats.SeekStat(r, date, true) ||
                           !stats.MajStatPiece(date, RecordGet<double>(piece, CPiece::kTotalHTNet),
                                               RecordGet<double>(piece, CPiece::kNetAPayerHorsPort),
                                               RecordGet<double>(piece, CPiece::kMargeNette), ajout, true))) {
      Unlock();
      FinTransaction(*this, false);
      return false;
    }
    const bool ticket = type == kTicketClientCumuls;
    double facture = 0;
    if (ticket && recalcul) facture = reste;
    else if (!centralisation && !recalcul) facture = reste + regle;
    if (ajout) {
      if (ticket) {
        AjouterClientCumuls(r, kCATickets, RecordGet<double>(piece, CPiece::kNetAPayer));
        RecordPut<int32_t>(r, kNbTickets, RecordGet<int32_t>(r, kNbTickets) + 1);
        const EDate dernier = RecordGet<EDate>(r, kDateDernierTicket);
        if (!dernier.IsValid() || dernier < date ||
            (dernier == date && Prefixe(r, kPrefixeDernierTicket) == prefixe &&
             RecordGet<int32_t>(r, kNumeroDernierTicket) < numero)) {
          RecordPut(r, kDateDernierTicket, date);
          prefixe.CopyToBuffer(reinterpret_cast<char*>(r + kPrefixeDernierTicket), kPrefixeSize);
          RecordPut(r, kNumeroDernierTicket, numero);
        }
      } else {
        const EDate dernier = RecordGet<EDate>(r, kDateDerniereFacture);
        const Chaine stocke = Prefixe(r, kPrefixeDerniereFacture);
        if (!dernier.IsValid() || dernier < date ||
            (dernier == date && (std::strcmp(stocke.GetString(), prefixe.GetString()) < 0 ||
                                 (stocke == prefixe && RecordGet<int32_t>(r, kNumeroDerniereFacture) <= numero)))) {
          RecordPut(r, kDateDerniereFacture, date);
          prefixe.CopyToBuffer(reinterpret_cast<char*>(r + kPrefixeDerniereFacture), kPrefixeSize);
          RecordPut(r, kNumeroDerniereFacture, numero);
        }
      }
      AjouterClientCumuls(r, kCAVentes, facture);
    } else {
      if (ticket) {
        AjouterClientCumuls(r, kCATickets, -RecordGet<double>(piece, CPiece::kNetAPayer));
        RecordPut<int32_t>(r, kNbTickets, RecordGet<int32_t>(r, kNbTickets) - 1);
        if (RecordGet<int32_t>(r, kNbTickets) < 0) RecordPut<int32_t>(r, kNbTickets, 0);
        if (RecordGet<double>(r, kCATickets) < 0) RecordPut(r, kCATickets, 0.0);
      }
      if (ticket || !FactureDeTicket(piece)) AjouterClientCumuls(r, kCAVentes, -facture);
      if (ticket)
        RechercherDernierePiece(piece, kDateDernierTicket, kPrefixeDernierTicket, kNumeroDernierTicket);
      else
        RechercherDernierePiece(piece, kDateDerniereFacture, kPrefixeDerniereFacture, kNumeroDerniereFacture);
      if (centralisation && RecordGet<int16_t>(r, kNbCentralisations) > 0)
        RecordPut<int16_t>(r, kNbCentralisations, RecordGet<int16_t>(r, kNbCentralisations) - 1);
    }
  }
  if (type >= kDevis && type <= kTicketClientCumuls) {
    if (!m_strategie) m_strategie = std::make_unique<CStrat>();
    m_strategie->MajStatutPiece(r, type);
  }
  if (majSolde && !centralisation && !recalcul) AjouterClientCumuls(r, kSolde, ajout ? regle : -regle);
  if (type == kTicketClientCumuls) TraiterFideliteTicket(ajout, piece);
  bool ok = GDataTable::Update(pos) >= 0;
  Unlock();
  if (ok && !recalcul) {
    CHistAction actions;
    if (ajout)
      actions.EnregistrerVentePiece(piece);
    else if (r[kRelationClient])
      actions.SupprimerVentesPiece(piece);
  }
  return FinTransaction(*this, ok) && ok;
}

void CClient::RechercherDernierePiece(const uint8_t* piece, int date, int prefixe, int numero) {
  uint8_t* r = Record();
  GDataTable pieces(CPiece::kTableId);
  char cle[1 + CPiece::kTailleCodeTiers] = {};
  cle[0] = static_cast<char>(piece[CPiece::kTypePiece]);
  std::memcpy(cle + 1, piece + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  cle[CPiece::kTailleCodeTiers] = 0;
  pieces.SetKeyRange(2, cle, sizeof cle, cle, sizeof cle);
  for (long p = pieces.GetLast(2); p >= 0; p = pieces.GetPrevious()) {
    const auto* autre = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (std::memcmp(autre, piece, CPiece::kTailleIdentite) == 0) continue;
    std::memcpy(r + date, autre + CPiece::kDatePiece, sizeof(EDate));
    std::memcpy(r + prefixe, autre + CPiece::kPrefixePiece, kPrefixeSize);
    std::memcpy(r + numero, autre + CPiece::kNumeroPiece, sizeof(int32_t));
    return;
  }
  std::memset(r + date, 0, sizeof(EDate));
  std::memset(r + prefixe, 0, kPrefixeSize);
  RecordPut<int32_t>(r, numero, 0);
}

bool CClient::MajSolde(double montant, bool ajout, long verrouille) {
  return MajSoldeMontants({ajout ? montant : -montant}, verrouille);
}

bool CClient::MajSoldeMontants(const std::vector<double>& montants, long verrouille) {
  char code[kCodeSize] = {};
  std::memcpy(code, Record() + kCode, kCodeSize - 1);
  const bool liens = IsReadLinks();
  SetReadLinks(false);
  long pos = verrouille;
  bool ok;
  if (pos >= 0) {
    // Held by the caller: the record at its position, if it is still this
    // customer's.
    ok = RePos(pos) >= 0 && std::strncmp(reinterpret_cast<const char*>(Record() + kCode), code, kCodeSize) == 0;
  } else {
    pos = GetEqual(0, code, sizeof code);
    ok = pos >= 0 && Lock(pos, true) >= 0 && RePos(pos) >= 0;
  }
  if (ok) {
    for (size_t i = 0; i < montants.size(); ++i) {
      // The extensions as a read between two writes would give them: the
      // outstanding amount stored follows the balance before the last one.
      if (i > 0) CalcExtensions();
      AjouterClientCumuls(Record(), kSolde, montants[i]);
    }
    ok = GDataTable::Update(pos) >= 0;
  }
  Unlock();
  SetReadLinks(liens);
  return ok;
}

void CClient::RazCumuls() {
  uint8_t* r = Record();
  for (int offset : {kDateDerniereFacture, kDateDernierTicket, kDateDernierePiece}) std::memset(r + offset, 0, sizeof(EDate));
  for (int offset : {kPrefixeDerniereFacture, kPrefixeDernierTicket}) std::memset(r + offset, 0, kPrefixeSize);
  for (int offset : {kNumeroDerniereFacture, kNumeroDernierTicket, kNbTickets}) RecordPut<int32_t>(r, offset, 0);
  for (int offset : {kCATickets, kCAVentes, kSolde}) RecordPut(r, offset, 0.0);
}

void CClient::CalcCAAnneePrecedente() {
  uint8_t* r = Record();
  const int annee = GetAujourdhui().GetYear() - 1;
  CStatCli stats;
  double ca = 0;
  if (stats.CalcStats(r, EDate(annee, 1, 1), EDate(annee, 12, 31)))
    ca = RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), CStatCli::kPeriodeCA);
  RecordPut(r, kCAAnneePrecedente, ca);
}

void CClient::TraiterFideliteTicket(bool ajout, uint8_t* ticket) {
  if (!Record()[kFidelite]) return;
  CFidelite programmes;
  programmes.CumulerPiece(ajout, ticket, Record());
  CalcTotauxFidelite();
}

void CClient::CalcTotauxFidelite() {
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kTotalPoints, RecordGet<int32_t>(r, kReportPoints) + RecordGet<int32_t>(r, kPoints));
  RecordPut(r, kTotalMontantFidelite, RecordGet<double>(r, kReportMontant) + RecordGet<double>(r, kMontantFidelite));
  RecordPut<int32_t>(r, kTotalPassages, RecordGet<int32_t>(r, kReportPassages) + RecordGet<int32_t>(r, kPassages));
  RecordPut(r, kTotalBasePoints, RecordGet<double>(r, kReportBasePoints) + RecordGet<double>(r, kBasePoints));
  RecordPut(r, kTotalBasePassages, RecordGet<double>(r, kReportBasePassages) + RecordGet<double>(r, kBasePassages));
}

void CClient::RazFidelite(bool forcer) {
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (forcer || !(societe && societe[CSociete::kReportRazFidelite])) {
    for (int offset : {kReportMontant, kMontantFidelite, kReportBasePoints, kBasePoints, kReportBasePassages, kBasePassages})
      RecordPut(r, offset, 0.0);
    for (int offset : {kReportPoints, kPoints, kReportPassages, kPassages}) RecordPut<int32_t>(r, offset, 0);
    CalcTotauxFidelite();
  }
  RecordPut(r, kDateDebutFidelite, GetAujourdhui());
  RecordPut<int64_t>(r, kHorodatageFidelite, GetMaintenant());
}

bool CClient::AppliquerFidelite(const uint8_t* programme, const EDate& date, int32_t numero, const uint8_t* piece) {
  return MajFidelite(CFidelite::Programme(programme), date, numero, piece, false);
}

bool CClient::MajFidelite(const ProgrammeFidelite& programme, const EDate& date, double valeur, const uint8_t* piece,
                          bool ajout) {
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool renouvellement = societe && societe[CSociete::kReportRazFidelite];
  // Documents older than the loyalty period leave the counters alone.
  if (piece) {
    ETimeStamp quand;
    const EDate jour = RecordGet<EDate>(piece, CPiece::kDatePiece);
    quand.Set(jour.GetSDate(), RecordGet<sTime>(piece, CPiece::kHeureModif));
    const int64_t debut = RecordGet<int64_t>(r, renouvellement ? kHorodatageRazFidelite : kHorodatageFidelite);
    if (quand.GetValue() < debut) return true;
  } else if (renouvellement) {
    if (MinuitDe(date) < RecordGet<int64_t>(r, kHorodatageRazFidelite)) return true;
  } else if (date < RecordGet<EDate>(r, kDateDebutFidelite)) {
    return true;
  }
  if (programme.enregistrement) {
    CHistFid histo;
    if (!histo.MarquerUtilisation(programme.enregistrement, reinterpret_cast<const char*>(r + kCode), piece,
                                  static_cast<int32_t>(valeur), !ajout, false))
      return false;
  }
  const bool recalcul = RecalculEnCours();
  const double seuil = programme.seuil;
  const auto n = static_cast<int32_t>(std::trunc(seuil));
  auto base = [&](int offset) { return piece ? RecordGet<double>(piece, offset) : 0.0; };
  if (ajout) {
    switch (programme.type) {
      case 0:
        RecordPut<int32_t>(r, kPoints, RecordGet<int32_t>(r, kPoints) + n);
        AjouterClientCumuls(r, kBasePoints, base(kFidBasePoints));
        break;
      case 1:
        AjouterClientCumuls(r, kMontantFidelite, programme.mode == 3 ? base(kFidMontant) : seuil);
        break;
      case 2:
        RecordPut<int32_t>(r, kPassages, RecordGet<int32_t>(r, kPassages) + n);
        AjouterClientCumuls(r, kBasePassages, base(kFidBasePassages));
        break;
    }
    return true;
  }
  switch (programme.type) {
    case 0: {
      int32_t reste = n;
      int32_t report = RecordGet<int32_t>(r, kReportPoints);
      if (report >= 1) {
        const int32_t pris = reste < report ? reste : report;
        report -= pris;
        reste -= pris;
        RecordPut(r, kReportPoints, report);
      }
      int32_t points = RecordGet<int32_t>(r, kPoints);
      if (points - reste >= 0 || recalcul) points -= reste;
      bool recalculee = false;
      if (points < 0) {
        RecordPut(r, kReportPoints, report + points);
        points = 0;
        RecordPut(r, kBasePoints, base(kFidBasePoints));
        recalculee = true;
      }
      RecordPut(r, kPoints, points);
      RecordPut(r, kReportBasePoints, 0.0);
      if (!recalculee) RecordPut(r, kBasePoints, 0.0);
      break;
    }
    case 1:
      if (programme.mode == 3) {
        RecordPut(r, kReportMontant, 0.0);
        RecordPut(r, kMontantFidelite, 0.0);
      } else if (RecordGet<double>(r, kReportMontant) != 0) {
        const double report = ArrondiClientCumuls(RecordGet<double>(r, kReportMontant) - seuil);
        if (report < 0) {
          AjouterClientCumuls(r, kMontantFidelite, report);
          RecordPut(r, kReportMontant, 0.0);
        } else {
          RecordPut(r, kReportMontant, report);
        }
      } else if (RecordGet<double>(r, kMontantFidelite) - seuil >= 0 || recalcul) {
        AjouterClientCumuls(r, kMontantFidelite, -seuil);
      }
      break;
    case 2: {
      int32_t passages = RecordGet<int32_t>(r, kPassages);
      const int32_t report = RecordGet<int32_t>(r, kReportPassages);
      if (report != 0) {
        const int32_t reste = report - n;
        if (reste < 0) {
          passages += reste;
          RecordPut<int32_t>(r, kReportPassages, 0);
        } else {
          RecordPut(r, kReportPassages, reste);
        }
      } else if (passages - n >= 0 || recalcul) {
        passages -= n;
      }
      bool recalculee = false;
      if (passages < 0) {
        RecordPut(r, kBasePassages, base(kFidBasePassages));
        recalculee = true;
      }
      RecordPut(r, kPassages, passages);
      RecordPut(r, kReportBasePassages, 0.0);
      if (!recalculee) RecordPut(r, kBasePassages, 0.0);
      break;
    }
  }
  return true;
}
