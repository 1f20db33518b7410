#pragma once
// The data sets of the statistics grids: each fills the row buffer of one
// grid row from the statistics record of its table (IStatistiquesFiche).
// Every row is computed from the record alone, so the rows may be read in
// any order and any number of times.
#include <cstdint>
#include <functional>
#include <vector>

#include "management/statpages/CGridStatData.h"

class IStatistiquesFiche;
struct SStatPeriode;

// Turnover by month: "Report", twelve months, "Total".
class EDataStatsCA : public EDataStatsArray {
 public:
  struct Row {
    char quantite[255];
    double ca;
    double marge;
    double nombre;
  };
  enum { kRows = 14 };

  explicit EDataStatsCA(IStatistiquesFiche* statistiques) : m_stats(statistiques) {}
  // The quantities are shown as hours while `heures` says so (articles
  // and families billed by time).
  void SetHeures(std::function<bool()> heures) { m_heures = std::move(heures); }
  // The amounts are shown in thousands while `enK` says so.
  void SetEnK(std::function<bool()> enK) { m_enK = std::move(enK); }
  void SetDecimalesQte(int decimals) { m_decimals = decimals; }

  int GetRowCount() const override { return kRows; }
  void LoadBuffer(int row) override;
  Row m_row{};

  // The text of a quantity: empty for 0, hours and minutes, or the
  // quantity with `decimals` decimals and a decimal comma.
  static Chaine TexteQuantite(double quantite, bool heures, int decimals);

 private:
  IStatistiquesFiche* m_stats;
  std::function<bool()> m_heures;
  std::function<bool()> m_enK;
  int m_decimals = 3;
};

// Stock by month, quantities or values: "Inventaire", "Report", twelve
// months, "Total". The current and virtual stocks of a row run from the
// inventory through every row up to it.
class EDataStatsStock : public EDataStatsArray {
 public:
  struct Row {
    double entrees;
    double sorties;
    double stock;
    double cmdClient;
    double cmdFourn;
    double virtuel;
  };
  enum { kRows = 15 };

  EDataStatsStock(IStatistiquesFiche* statistiques, bool valeurs) : m_stats(statistiques), m_valeurs(valeurs) {}
  int GetRowCount() const override { return kRows; }
  void LoadBuffer(int row) override;
  Row m_row{};

 private:
  // Entries, exits, customer and supplier orders of a block of figures.
  void Mouvements(const SStatPeriode& periode, Row& row) const;

  IStatistiquesFiche* m_stats;
  bool m_valeurs;
};

// Turnover of customers and customer families (turnover, margin, visits)
// and of supplier families (the turnover alone): "Report", twelve months,
// "Total".
class EDataStatsCli : public EDataStatsArray {
 public:
  struct Row {
    double ca;
    double marge;
    int32_t passages;
  };
  enum { kRows = 14 };

  explicit EDataStatsCli(IStatistiquesFiche* statistiques) : m_stats(statistiques) {}
  void SetEnK(std::function<bool()> enK) { m_enK = std::move(enK); }
  int GetRowCount() const override { return kRows; }
  void LoadBuffer(int row) override;
  Row m_row{};

 private:
  IStatistiquesFiche* m_stats;
  std::function<bool()> m_enK;
};

// The stock state by depot: the page's rows, copied into the row buffer.
class EDataStatEtatStock : public EDataStatsArray {
 public:
  struct Row {
    char libelle[33];
    double inventaire;
    double entrees;
    double sorties;
    double stock;
    double cmdClient;
    double cmdFourn;
    double virtuel;
    double pmp;
  };

  // The rows (one per depot, then the total), owned by the page.
  void SetRows(const std::vector<Row>* rows) { m_rows = rows; }
  int GetRowCount() const override { return m_rows ? static_cast<int>(m_rows->size()) : 0; }
  void LoadBuffer(int row) override;
  Row m_row{};

 private:
  const std::vector<Row>* m_rows = nullptr;
};
