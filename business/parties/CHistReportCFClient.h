#pragma once
// CHistReportCFClient: the past values of the loyalty carry-forwards of
// each customer, one record per change, so that a restore can put the
// values of a given instant back. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/HistReportCFClient.h"
#include "framework/orvasse/EDate.h"

struct sTime;

class CHistReportCFClient : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistReportCFClient::kTableId;
  static constexpr int kCodeClient = dict::HistReportCFClient::CodeClient.offset;
  static constexpr int kCodeClientSize = dict::HistReportCFClient::CodeClient.width;
  static constexpr int kHorodatage =
      dict::HistReportCFClient::EnregistreValeurs.offset;  // int64 ticks; key 0 = code + timestamp
  static constexpr int kCleSize = dict::HistReportCFClient::EnregistreValeurs.End();
  static constexpr int kReportMontant = dict::HistReportCFClient::ReportMontant.offset;
  static constexpr int kReportPoints = dict::HistReportCFClient::ReportPoints.offset;
  static constexpr int kReportPassages = dict::HistReportCFClient::ReportPassages.offset;
  static constexpr int kReportBasePoints = dict::HistReportCFClient::ReportBasePoints.offset;
  static constexpr int kReportBasePassages = dict::HistReportCFClient::ReportBasePassages.offset;
  static constexpr int kMarque1 = dict::HistReportCFClient::MarquePremierRestore.offset;
  static constexpr int kMarque2 = dict::HistReportCFClient::MarqueSecondRestore.offset;

  CHistReportCFClient();

  // Records the customer's five carry-forward values, stamped now: the
  // position, or -1.
  long Journaliser(const uint8_t* client);
  // Puts back into `client` the carry-forwards recorded last at or before
  // the date at `heure` (without: the end of the day), and marks that
  // record with (marque1, marque2). False, nothing changed, when there is
  // no such record of the customer, when it carries these marks already or
  // when it is older than the customer's loyalty start.
  bool RestaurerReports(uint8_t* client, const EDate& date, int32_t marque1, int32_t marque2,
                        const sTime* heure = nullptr);
  // The carry-forwards of the record that applies at the end of `date` put
  // back into `client` and the record stamped with the run's time stamp
  // `run`: false when none applies, it is already stamped by the run or it
  // is older than the loyalty start.
  bool ReporterFidelite(uint8_t* client, const EDate& date, int64_t run);
  // The current record's five carry-forwards into `client`.
  void ReporterDans(uint8_t* client) const;
  // The current record is older than the customer's loyalty start (its
  // reset, when the company keeps the counters on renewal).
  bool AvantDebutFidelite(const uint8_t* client) const;
  // The current record carries the stamp of run `run`.
  bool EstReporte(int64_t run) const;
  // Whether the customer has a record stamped today.
  bool ExisteAujourdhui(const char* code);

 protected:
  // Now; tests put the history at another instant.
  virtual int64_t Maintenant() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};
