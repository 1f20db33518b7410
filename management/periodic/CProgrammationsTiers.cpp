#include "management/periodic/CProgrammationsTiers.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "dict/Piece.h"
#include "management/periodic/CFrequenceDlg.h"

namespace {
using FPT = CFactPeriode;
constexpr int kCleTiersProgrammations = 1;
constexpr int kCleFamilleClients = 4;
// Kind, code, frequency, template: the key of an entry.
constexpr int kTailleCleProgrammation = 22;

uint8_t* OctetsProgrammations(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

void CleProgrammation(const uint8_t* r, uint8_t* key) {
  std::memcpy(key, r + FPT::kGenreTiers, 12);
  key[12] = r[FPT::kPeriodicite];
  std::memcpy(key + 13, r + FPT::kTypePiece, 9);
}
}  // namespace

CProgrammationsTiers::CProgrammationsTiers() = default;
CProgrammationsTiers::~CProgrammationsTiers() = default;

void CProgrammationsTiers::Charger(uint8_t genre, const Chaine& code) {
  m_genre = genre;
  m_code = code;
  m_origines.clear();
  m_stockees.clear();
  m_echec = Chaine();
  m_temp.SetKeyRange(kCleTiersProgrammations, nullptr, 0, nullptr, 0);
  if (m_temp.GetFirst(0) >= 0) m_temp.DeleteLoop();
  if (code.IsEmpty()) return;
  CFactPeriode stockees;
  stockees.SetRangeTiers(genre, code.GetString());
  for (long pos = stockees.GetFirst(kCleTiersProgrammations); pos >= 0; pos = stockees.GetNext()) {
    m_temp.InitBuffer();
    std::memcpy(m_temp.GetBuffer(), stockees.GetBuffer(), FPT::kStoredSize);
    // The copy keeps the stored dates as they are.
    const long copie = m_temp.GDataTable::Insert();
    if (copie < 0) break;
    m_origines[copie] = pos;
    m_stockees.push_back(pos);
  }
}

std::vector<long> CProgrammationsTiers::Positions() {
  std::vector<long> positions;
  m_temp.SetKeyRange(kCleTiersProgrammations, nullptr, 0, nullptr, 0);
  for (long pos = m_temp.GetFirst(0); pos >= 0; pos = m_temp.GetNext()) positions.push_back(pos);
  return positions;
}

Chaine CProgrammationsTiers::Designation(const uint8_t* record) const {
  CPiece pieces;
  pieces.SetReadLinks(false);
  if (pieces.GetEqual(0, record + FPT::kTypePiece, CPiece::kTailleIdentite) >= 0) return pieces.GetTitrePiece(false);
  Chaine numero;
  numero.Format("%s%d", parties::Texte(record, FPT::kPrefixePiece, 4).GetString(),
                RecordGet<int32_t>(record, FPT::kNumeroPiece));
  return numero;
}

CProgrammationsTiers::Refus CProgrammationsTiers::EnregistrerLigne(uint8_t* record, long position) {
  const bool prefixe = record[FPT::kPrefixePiece] != 0;
  if (record[FPT::kTypePiece] == 0 || (!prefixe && RecordGet<int32_t>(record, FPT::kNumeroPiece) == 0))
    return pieceInvalide;
  {
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (pieces.GetEqual(0, record + FPT::kTypePiece, CPiece::kTailleIdentite) < 0) return pieceInvalide;
  }
  if (RecordGet<EDate>(record, FPT::kDateFin) < RecordGet<EDate>(record, FPT::kDateDebut)) return finAvantDebut;
  record[FPT::kGenreTiers] = m_genre;
  parties::CopierCode(reinterpret_cast<char*>(record + FPT::kCodeTiers), m_code.GetString(), FPT::kCodeTiersSize);
  uint8_t key[kTailleCleProgrammation];
  CleProgrammation(record, key);
  m_temp.SetKeyRange(kCleTiersProgrammations, nullptr, 0, nullptr, 0);
  const long doublon = m_temp.GetEqual(0, key, sizeof key);
  if (doublon >= 0 && doublon != position) return dejaProgrammee;
  if (position < 0) {
    m_temp.InitBuffer();
    std::memcpy(m_temp.GetBuffer(), record, FPT::kStoredSize);
    if (m_temp.Insert() < 0) return pieceInvalide;
  } else {
    if (m_temp.RePos(position) != position) return pieceInvalide;
    std::memcpy(m_temp.GetBuffer(), record, FPT::kStoredSize);
    if (m_temp.Update(position) < 0) return pieceInvalide;
  }
  std::memcpy(record, m_temp.GetBuffer(), FPT::kStoredSize);
  return ligneAcceptee;
}

bool CProgrammationsTiers::SupprimerLigne(long position) {
  if (m_temp.RePos(position) != position || !m_temp.GDataTable::DeleteOne(position)) return false;
  m_origines.erase(position);
  return true;
}

void CProgrammationsTiers::ChangerFrequence(uint8_t* record, uint8_t frequence, bool nouveau) {
  uint8_t& mois = record[FPT::kMoisPeriode];
  switch (frequence) {
    case FPT::mensuelle: mois = 0; break;
    case FPT::trimestrielle: mois = std::min<uint8_t>(mois, 2); break;
    case FPT::bimestrielle: mois = std::min<uint8_t>(mois, 1); break;
    case FPT::semestrielle: mois = std::min<uint8_t>(mois, 5); break;
    default: break;
  }
  record[FPT::kPeriodicite] = frequence;
  CFrequenceDlg::Appliquer(record, nouveau);
}

bool CProgrammationsTiers::FamilleAvecClients() const {
  if (m_genre != FPT::genreFamille || m_code.IsEmpty()) return false;
  char key[CClient::kCodeFamilleSize] = {};
  parties::CopierCode(key, m_code.GetString(), CClient::kCodeFamilleSize);
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  clients.SetKeyRange(kCleFamilleClients, key, sizeof key, key, sizeof key);
  return clients.GetFirst(kCleFamilleClients) >= 0;
}

bool CProgrammationsTiers::Ecrire(CFactPeriode& table, long position, bool supprimer) {
  if (supprimer) return table.GDataTable::DeleteOne(position);
  if (position < 0) return table.Insert() >= 0;
  return table.Update(position) >= 0;
}

bool CProgrammationsTiers::EcrireTiers() {
  CFactPeriode stockees;
  // The entries removed, then those changed, then the new ones.
  std::vector<long> gardees;
  for (const auto& [temp, stockee] : m_origines) gardees.push_back(stockee);
  for (long pos : m_stockees) {
    if (std::find(gardees.begin(), gardees.end(), pos) != gardees.end()) continue;
    if (stockees.RePos(pos) != pos) continue;
    const Chaine nom = Designation(OctetsProgrammations(stockees));
    if (!Ecrire(stockees, pos, true)) {
      m_echec = nom;
      return false;
    }
  }
  std::vector<long> nouvelles;
  for (long temp : Positions()) {
    if (m_temp.RePos(temp) != temp) return false;
    const uint8_t* t = OctetsProgrammations(m_temp);
    const auto origine = m_origines.find(temp);
    if (origine == m_origines.end()) {
      nouvelles.push_back(temp);
      continue;
    }
    if (stockees.RePos(origine->second) != origine->second) {
      m_echec = Designation(t);
      return false;
    }
    if (std::memcmp(stockees.GetBuffer(), t, FPT::kStoredSize) == 0) continue;
    std::memcpy(stockees.GetBuffer(), t, FPT::kStoredSize);
    if (t[FPT::kGenreTiers] == FPT::genreClient) stockees.CalculerProchaineDate(false);
    if (!Ecrire(stockees, origine->second, false)) {
      m_echec = Designation(t);
      return false;
    }
  }
  for (long temp : nouvelles) {
    if (m_temp.RePos(temp) != temp) return false;
    stockees.InitBuffer();
    std::memcpy(stockees.GetBuffer(), m_temp.GetBuffer(), FPT::kStoredSize);
    if (!Ecrire(stockees, -1, false)) {
      m_echec = Designation(OctetsProgrammations(m_temp));
      return false;
    }
  }
  return m_genre != FPT::genreClient || MarquerClient(m_code, !Positions().empty());
}

bool CProgrammationsTiers::MarquerClient(const Chaine& client, bool avec) {
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  char key[CClient::kCodeSize] = {};
  parties::CopierCode(key, client.GetString(), CClient::kCodeSize);
  const long pos = clients.GetEqual(0, key, CClient::kCodeSize);
  if (pos < 0) return true;
  uint8_t* c = OctetsProgrammations(clients);
  if ((c[CClient::kAvecFactPeriodique] != 0) == avec) return true;
  if (clients.Lock(pos, true) < 0) {
    m_echec = client;
    return false;
  }
  c = OctetsProgrammations(clients);
  c[CClient::kAvecFactPeriodique] = avec ? 1 : 0;
  const bool ok = clients.Update(pos) >= 0;
  clients.Unlock();
  if (!ok) m_echec = client;
  return ok;
}

bool CProgrammationsTiers::AppliquerAuxClients() {
  char famille[CClient::kCodeFamilleSize] = {};
  parties::CopierCode(famille, m_code.GetString(), CClient::kCodeFamilleSize);
  std::vector<Chaine> codes;
  {
    CClient clients;
    clients.SetGererAdresses(false);
    clients.SetChargerContacts(false);
    clients.SetKeyRange(kCleFamilleClients, famille, sizeof famille, famille, sizeof famille);
    for (long pos = clients.GetFirst(kCleFamilleClients); pos >= 0; pos = clients.GetNext())
      codes.push_back(parties::Texte(OctetsProgrammations(clients), CClient::kCode, CClient::kCodeSize));
  }
  const std::vector<long> entrees = Positions();
  CFactPeriode stockees;
  for (const Chaine& client : codes) {
    for (long temp : entrees) {
      if (m_temp.RePos(temp) != temp) return false;
      std::vector<uint8_t> copie(OctetsProgrammations(m_temp), OctetsProgrammations(m_temp) + FPT::kStoredSize);
      copie[FPT::kGenreTiers] = FPT::genreClient;
      parties::CopierCode(reinterpret_cast<char*>(copie.data() + FPT::kCodeTiers), client.GetString(), FPT::kCodeTiersSize);
      uint8_t key[kTailleCleProgrammation];
      CleProgrammation(copie.data(), key);
      const long existante = stockees.GetEqual(0, key, sizeof key);
      if (existante < 0) {
        stockees.InitBuffer();
      } else {
        // The customer keeps the date it was last invoiced: its next one
        // follows from it, never an invoice made twice.
        RecordPut(copie.data(), FPT::kDateDerniere, RecordGet<EDate>(OctetsProgrammations(stockees), FPT::kDateDerniere));
      }
      std::memcpy(stockees.GetBuffer(), copie.data(), FPT::kStoredSize);
      if (existante >= 0) stockees.CalculerProchaineDate(false);
      if (!Ecrire(stockees, existante, false)) {
        m_echec = client + " - " + Designation(copie.data());
        return false;
      }
    }
    if (!entrees.empty() && !MarquerClient(client, true)) return false;
  }
  return true;
}

bool CProgrammationsTiers::Enregistrer(bool appliquerClients) {
  m_echec = Chaine();
  CFactPeriode stockees;
  if (!stockees.StartTransaction()) return false;
  bool ok = EcrireTiers();
  if (ok && appliquerClients && m_genre == FPT::genreFamille) ok = AppliquerAuxClients();
  if (ok && stockees.CloseTransaction()) {
    Charger(m_genre, m_code);
    return true;
  }
  if (stockees.IsInTransaction()) stockees.AbortTransaction();
  return false;
}
