#include "business/parties/CHistReportCFClient.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "base/ETimeStamp.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"

namespace {

void Cle(char* cle, const char* code, int64_t horodatage) {
  std::memset(cle, 0, CHistReportCFClient::kCleSize);
  std::memcpy(cle, code, strnlen(code, CHistReportCFClient::kCodeClientSize - 1));
  std::memcpy(cle + CHistReportCFClient::kHorodatage, &horodatage, sizeof horodatage);
}

int64_t Minuit(const EDate& date) {
  ETimeStamp stamp;
  stamp.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
  return stamp.GetValue();
}

}  // namespace

CHistReportCFClient::CHistReportCFClient() : GDataTable(kTableId) {}

int64_t CHistReportCFClient::Maintenant() const {
  ETimeStamp now;
  now.SetCurrent(1);
  return now.GetValue();
}

long CHistReportCFClient::Journaliser(const uint8_t* client) {
  InitBuffer();
  uint8_t* r = Record();
  Cle(reinterpret_cast<char*>(r), reinterpret_cast<const char*>(client + CClient::kCode), Maintenant());
  RecordPut(r, kReportMontant, RecordGet<double>(client, CClient::kReportMontant));
  RecordPut(r, kReportPoints, RecordGet<int32_t>(client, CClient::kReportPoints));
  RecordPut(r, kReportPassages, RecordGet<int32_t>(client, CClient::kReportPassages));
  RecordPut(r, kReportBasePoints, RecordGet<double>(client, CClient::kReportBasePoints));
  RecordPut(r, kReportBasePassages, RecordGet<double>(client, CClient::kReportBasePassages));
  return Insert();
}

bool CHistReportCFClient::RestaurerReports(uint8_t* client, const EDate& date, int32_t marque1, int32_t marque2,
                                           const sTime* heure) {
  int64_t cible;
  if (heure) {
    ETimeStamp stamp;
    stamp.Set(date.GetSDate(), *heure);
    cible = stamp.GetValue();
  } else {
    cible = Minuit(date + 1);
  }
  const char* code = reinterpret_cast<const char*>(client + CClient::kCode);
  char cle[kCleSize];
  Cle(cle, code, cible);
  const long pos = GetLessEqual(0, cle, sizeof cle);
  if (pos < 0) return false;
  uint8_t* r = Record();
  if (RecordGet<int32_t>(r, kMarque1) == marque1 && RecordGet<int32_t>(r, kMarque2) == marque2) return false;
  if (std::strncmp(reinterpret_cast<const char*>(r), code, kCodeClientSize) != 0) return false;
  if (AvantDebutFidelite(client)) return false;
  ReporterDans(client);
  RecordPut(r, kMarque1, marque1);
  RecordPut(r, kMarque2, marque2);
  return Update(pos) >= 0;
}

namespace {

// A run's time stamp as the two marks of a record.
int32_t HistReportMarque(int64_t run, int moitie) {
  const auto bits = static_cast<uint64_t>(run);
  return static_cast<int32_t>(static_cast<uint32_t>(moitie == 0 ? bits : bits >> 32));
}

}  // namespace

bool CHistReportCFClient::AvantDebutFidelite(const uint8_t* client) const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int debutOffset =
      societe && societe[CSociete::kReportRazFidelite] ? CClient::kHorodatageRazFidelite : CClient::kHorodatageFidelite;
  return RecordGet<int64_t>(Record(), kHorodatage) < RecordGet<int64_t>(client, debutOffset);
}

void CHistReportCFClient::ReporterDans(uint8_t* client) const {
  const uint8_t* r = Record();
  RecordPut(client, CClient::kReportMontant, RecordGet<double>(r, kReportMontant));
  RecordPut(client, CClient::kReportPoints, RecordGet<int32_t>(r, kReportPoints));
  RecordPut(client, CClient::kReportPassages, RecordGet<int32_t>(r, kReportPassages));
  RecordPut(client, CClient::kReportBasePoints, RecordGet<double>(r, kReportBasePoints));
  RecordPut(client, CClient::kReportBasePassages, RecordGet<double>(r, kReportBasePassages));
}

bool CHistReportCFClient::ReporterFidelite(uint8_t* client, const EDate& date, int64_t run) {
  return RestaurerReports(client, date, HistReportMarque(run, 0), HistReportMarque(run, 1));
}

bool CHistReportCFClient::EstReporte(int64_t run) const {
  const uint8_t* r = Record();
  return RecordGet<int32_t>(r, kMarque1) == HistReportMarque(run, 0) &&
         RecordGet<int32_t>(r, kMarque2) == HistReportMarque(run, 1);
}

bool CHistReportCFClient::ExisteAujourdhui(const char* code) {
  const ETimeStamp now(Maintenant());
  const sDate jour = now.GetDate();
  const int64_t debut = Minuit(EDate(jour.year, jour.month, jour.day));
  char de[kCleSize], a[kCleSize];
  Cle(de, code, debut);
  Cle(a, code, Minuit(EDate(jour.year, jour.month, jour.day) + 1) - 1);
  SetKeyRange(0, de, sizeof de, a, sizeof a);
  const bool existe = GetFirst(0) >= 0;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return existe;
}

TRALON_TABLE_CLASS(CHistReportCFClient);
