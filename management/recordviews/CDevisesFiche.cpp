#include "management/recordviews/CDevisesFiche.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"

void CDevisesFiche::Charger(const Chaine& code) {
  m_travail.SetRangeDevise(code.GetString());
  if (m_travail.GetFirst() >= 0) m_travail.DeleteLoop();
  if (code.IsEmpty()) return;
  CHistDev stored;
  stored.SetRangeDevise(code.GetString());
  for (long p = stored.GetFirst(); p >= 0; p = stored.GetNext())
    if (m_travail.Insert(stored.GetBuffer(), CHistDev::kTaux + static_cast<int>(sizeof(double))) < 0) break;
  m_travail.SetRangeDevise(code.GetString());
}

long CDevisesFiche::SaisirTaux(const Chaine& code, const EDate& date, double rate) {
  if (code.IsEmpty()) return -1;
  const long position = m_travail.SetTaux(code.GetString(), date, rate);
  m_travail.SetRangeDevise(code.GetString());
  return position;
}

double CDevisesFiche::TauxA(const Chaine& code, const EDate& date, long* position) {
  const long found = code.IsEmpty() ? -1 : m_travail.FindTaux(code.GetString(), date);
  if (position) *position = found;
  const double rate = found >= 0 ? RecordGet<double>(static_cast<const uint8_t*>(m_travail.GetBuffer()), CHistDev::kTaux) : 0;
  m_travail.SetRangeDevise(code.GetString());
  return rate;
}

bool CDevisesFiche::Supprimer(long position) {
  if (position < 0 || m_travail.RePos(position) < 0) return false;
  return m_travail.DeleteOne(position);
}

bool CDevisesFiche::Premier(const Chaine& code, double& rate, EDate& date) {
  rate = 0;
  date = EDate();
  m_travail.SetRangeDevise(code.GetString());
  if (code.IsEmpty() || m_travail.GetFirst() < 0) return false;
  const auto* r = static_cast<const uint8_t*>(m_travail.GetBuffer());
  rate = RecordGet<double>(r, CHistDev::kTaux);
  std::memcpy(&date, r + CHistDev::kDate, sizeof date);
  return true;
}

int CDevisesFiche::NbEntrees(const Chaine& code) {
  m_travail.SetRangeDevise(code.GetString());
  int count = 0;
  if (!code.IsEmpty())
    for (long p = m_travail.GetFirst(); p >= 0; p = m_travail.GetNext()) ++count;
  return count;
}

bool CDevisesFiche::Enregistrer(const Chaine& code) {
  if (code.IsEmpty()) return false;
  CHistDev stored;
  stored.SetRangeDevise(code.GetString());
  if (stored.GetFirst() >= 0 && stored.DeleteLoop() < 0) return false;
  m_travail.SetRangeDevise(code.GetString());
  for (long p = m_travail.GetFirst(); p >= 0; p = m_travail.GetNext())
    if (stored.Insert(m_travail.GetBuffer(), CHistDev::kTaux + static_cast<int>(sizeof(double))) < 0) return false;
  return true;
}
