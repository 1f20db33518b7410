#include "business/catalogue/CStatAnnee.h"

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"

CStatAnnee::CStatAnnee(int id, const DFieldLayout& code, const DFieldLayout& depot, const DFieldLayout& annee,
                       int tailleStockee)
    : GDataTable(id), m_code(code), m_depot(depot), m_annee(annee), m_tailleStockee(tailleStockee) {
  SetStoredLength(tailleStockee);
  // A record is read to be written again: beside other transactions, with
  // its row held to the end of the transaction.
  LockRowsRead(true);
}

bool CStatAnnee::SeekAnnee(const Chaine& code, const Chaine& depot, int annee, bool create) {
  m_position = -1;
  if (!Record() || annee <= 0 || annee > 0xFFFF) return false;
  std::vector<uint8_t> cle(static_cast<size_t>(m_annee.End()), 0);
  RecordPutText(cle.data(), m_code.offset, m_code.width, code.GetString());
  RecordPutText(cle.data(), m_depot.offset, m_depot.width, depot.GetString());
  RecordPut<uint16_t>(cle.data(), m_annee.offset, static_cast<uint16_t>(annee));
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
