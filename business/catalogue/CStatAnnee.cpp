#include "business/catalogue/CStatAnnee.h"

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"

namespace {

// Where each family lies from the entries: pairs of twelve months, then
// the twelve amounts.
constexpr int kPaire = 16 * CStatAnnee::kMois, kSimple = 8 * CStatAnnee::kMois;
constexpr int dSorties = kPaire, dFacturesFourn = 2 * kPaire, dVentes = 3 * kPaire, dCdesClient = 4 * kPaire,
              dCdesFourn = 5 * kPaire, dNet = 6 * kPaire, dMarge = dNet + kSimple, dQteInventaire = dMarge + kSimple,
              dMontantVentes = dQteInventaire + 16, dVentesCaisse = dMontantVentes + kSimple,
              dNetCaisse = dVentesCaisse + kPaire, dMargeCaisse = dNetCaisse + kSimple;

}  // namespace

CStatAnnee::CStatAnnee(int id, const DFieldLayout& code, const DFieldLayout& depot, const DFieldLayout& annee,
                       int tailleStockee, int entrees, int ttc)
    : GDataTable(id),
      m_code(code),
      m_depot(depot),
      m_annee(annee),
      m_tailleStockee(tailleStockee),
      m_entrees(entrees),
      m_ttc(ttc) {
  SetStoredLength(tailleStockee);
  // A record is read to be written again: beside other transactions, with
  // its row held to the end of the transaction.
  LockRowsRead(true);
}

std::vector<uint8_t> CStatAnnee::Cle(const char* code, const char* depot, int annee) const {
  std::vector<uint8_t> cle(static_cast<size_t>(m_annee.End()), 0);
  RecordPutText(cle.data(), m_code.offset, m_code.width, code);
  RecordPutText(cle.data(), m_depot.offset, m_depot.width, depot);
  RecordPut<uint16_t>(cle.data(), m_annee.offset, static_cast<uint16_t>(annee));
  return cle;
}

bool CStatAnnee::SeekAnnee(const Chaine& code, const Chaine& depot, int annee, bool create) {
  m_position = -1;
  if (!Record() || annee <= 0 || annee > 0xFFFF) return false;
  const std::vector<uint8_t> cle = Cle(code.GetString(), depot.GetString(), annee);
  for (auto r = m_retenus.begin(); r != m_retenus.end(); ++r) {
    if (r->cle != cle) continue;
    std::memcpy(Record(), r->octets.data(), r->octets.size());
    m_position = r->position;
    m_retenus.erase(r);
    return true;
  }
  m_position = GetOrInsert(0, cle.data(), static_cast<int>(cle.size()), create, [&] {
    // Whatever the look-up left in the buffer, a new year starts at zero.
    InitBuffer();
    std::memcpy(Record(), cle.data(), cle.size());
  });
  return m_position >= 0;
}

int CStatAnnee::GetAnneeStat() const { return Record() ? RecordGet<uint16_t>(Record(), m_annee.offset) : 0; }

void CStatAnnee::AjouterPaire(int famille, int mois, double quantite, double valeur, bool ajout) {
  uint8_t* r = Record();
  if (!r || mois < 1 || mois > kMois) return;
  const double sens = ajout ? 1 : -1;
  const int bucket = famille + 16 * (mois - 1);
  RecordPut(r, bucket, RecordGet<double>(r, bucket) + sens * quantite);
  RecordPut(r, bucket + 8, RecordGet<double>(r, bucket + 8) + sens * valeur);
}

void CStatAnnee::AjouterMontant(int famille, int mois, double montant, bool ajout) {
  uint8_t* r = Record();
  if (!r || mois < 1 || mois > kMois) return;
  const int bucket = famille + 8 * (mois - 1);
  RecordPut(r, bucket, RecordGet<double>(r, bucket) + (ajout ? montant : -montant));
}

bool CStatAnnee::VerrouillerStat() {
  if (m_position < 0 || Lock(m_position, true) < 0) return false;
  // Inside a transaction nobody else writes the record until it ends: it
  // is as read.
  if (IsInTransaction() || RePos(m_position) >= 0) return true;
  Unlock();
  return false;
}

long CStatAnnee::UpdateStat(long position) {
  const long pos = Update(position < 0 ? m_position : position);
  Unlock();
  return pos;
}

bool CStatAnnee::RetenirStat() {
  if (m_position < 0 || !Record()) return false;
  if (!IsInTransaction()) return UpdateStat() >= 0;
  const uint8_t* r = Record();
  const std::string code(reinterpret_cast<const char*>(r + m_code.offset),
                         strnlen(reinterpret_cast<const char*>(r + m_code.offset), m_code.width));
  const std::string depot(reinterpret_cast<const char*>(r + m_depot.offset),
                          strnlen(reinterpret_cast<const char*>(r + m_depot.offset), m_depot.width));
  m_retenus.push_back(Retenu{Cle(code.c_str(), depot.c_str(), GetAnneeStat()), m_position,
                             std::vector<uint8_t>(r, r + GetSizeBuffer())});
  Unlock();
  return true;
}

bool CStatAnnee::EcrireRetenus() {
  std::vector<Retenu> retenus;
  retenus.swap(m_retenus);
  for (const Retenu& r : retenus) {
    std::memcpy(Record(), r.octets.data(), r.octets.size());
    m_position = r.position;
    if (!VerrouillerStat() || UpdateStat() < 0) return false;
  }
  return true;
}

void CStatAnnee::OublierRetenus(int depuis) {
  if (depuis >= 0 && depuis < GetNbRetenus()) m_retenus.resize(static_cast<size_t>(depuis));
}

void CStatAnnee::MajEntrees(int mois, double q, double v, bool a) { AjouterPaire(m_entrees, mois, q, v, a); }
void CStatAnnee::MajSorties(int mois, double q, double v, bool a) { AjouterPaire(m_entrees + dSorties, mois, q, v, a); }
void CStatAnnee::MajFacturesFourn(int mois, double q, double v, bool a) {
  AjouterPaire(m_entrees + dFacturesFourn, mois, q, v, a);
}
void CStatAnnee::MajVentes(int mois, double q, double montant, double v, bool a) {
  AjouterPaire(m_entrees + dVentes, mois, q, v, a);
  AjouterMontant(m_entrees + dMontantVentes, mois, montant, a);
}
void CStatAnnee::MajCommandesClient(int mois, double q, double v, bool a) {
  AjouterPaire(m_entrees + dCdesClient, mois, q, v, a);
}
void CStatAnnee::MajCommandesFourn(int mois, double q, double v, bool a) {
  AjouterPaire(m_entrees + dCdesFourn, mois, q, v, a);
}
void CStatAnnee::MajMarges(int mois, double net, double ttc, double marge, bool a) {
  AjouterMontant(m_entrees + dNet, mois, net, a);
  if (m_ttc >= 0) AjouterMontant(m_ttc, mois, ttc, a);
  AjouterMontant(m_entrees + dMarge, mois, marge, a);
}
void CStatAnnee::MajVentesCaisse(int mois, double q, double v, bool a) {
  AjouterPaire(m_entrees + dVentesCaisse, mois, q, v, a);
}
void CStatAnnee::MajMargesCaisse(int mois, double net, double marge, bool a) {
  AjouterMontant(m_entrees + dNetCaisse, mois, net, a);
  AjouterMontant(m_entrees + dMargeCaisse, mois, marge, a);
}

int CStatAnnee::OffsetQteInventaire() const { return m_entrees + dQteInventaire; }

void CStatAnnee::AjouterInventaire(double quantite, double valeur, bool ajout) {
  uint8_t* r = Record();
  if (!r) return;
  const double sens = ajout ? 1 : -1;
  RecordPut(r, OffsetQteInventaire(), RecordGet<double>(r, OffsetQteInventaire()) + sens * quantite);
  RecordPut(r, OffsetInventaire(), RecordGet<double>(r, OffsetInventaire()) + sens * valeur);
}
