#pragma once
// The VAT detail of a document's eco-taxes, per VAT rate of the document:
// CDlgTVADEEE "Détail de la TVA DEEE" (waste electrical equipment) and
// CDlgTVAEcoMobilier "Détail de la TVA de l'éco-participation sur
// mobilier". Display only; the rows live in memory, filled from the
// document record given at construction (not owned, kept as it is).
#include <QAbstractTableModel>
#include <array>
#include <memory>
#include <vector>

#include "ui/GDialog.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"

class CGridCtrl;

// The rows of a detail: base, rate and amount (three doubles, 24 bytes),
// one row per VAT code the document rates, code 0 first.
class EDataTauxEco {
 public:
  struct Offsets {
    int base, montant;  // first entries of the document's per-code tables
  };
  explicit EDataTauxEco(Offsets offsets) : m_offsets(offsets) {}
  virtual ~EDataTauxEco() = default;
  // The codes shown: 0, then every code whose rate is not 0, in order.
  void Remplir(const uint8_t* piece);
  int GetRowCount() const { return static_cast<int>(m_codes.size()); }
  // The row buffer takes row `row`.
  void LoadBuffer(int row);
  const double* GetRowBuffer() const { return m_ligne.data(); }
  // The VAT code of row `row`.
  int GetCode(int row) const { return m_codes.at(static_cast<size_t>(row)); }

 private:
  Offsets m_offsets;
  const uint8_t* m_piece = nullptr;
  std::vector<int> m_codes;
  std::array<double, 3> m_ligne{};
};

class EDataTauxDEEE : public EDataTauxEco {
 public:
  EDataTauxDEEE();
};

class EDataTauxEcoMobilier : public EDataTauxEco {
 public:
  EDataTauxEcoMobilier();
};

// The grid's row source over the rows in memory.
class CGridTauxData : public CGridData {
 public:
  void SetRows(EDataTauxEco* rows);
  // The amounts and rates with their column's decimals.
  Chaine GetColumnText(const CGridCol& column) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool canFetchMore(const QModelIndex& /*parent*/) const override { return false; }
  void fetchMore(const QModelIndex& /*parent*/) override {}

 private:
  EDataTauxEco* m_rows = nullptr;
};

class CDlgTVAEco : public GDialog {
 public:
  enum { IDC_GRILLE = 27309 };
  ~CDlgTVAEco() override;
  CGridCtrl* GetGrid() const { return m_grid; }
  int DoModal() { return exec(); }

 protected:
  CDlgTVAEco(unsigned templateId, const char* titre, const char* nomLayout, const uint8_t* piece,
             std::unique_ptr<EDataTauxEco> rows, QWidget* parent);
  bool OnInitDialog() override;

 private:
  const uint8_t* m_piece;
  Chaine m_nomLayout;
  std::unique_ptr<EDataTauxEco> m_rows;
  CGridTauxData m_source;
  CGridCtrl* m_grid;
  CGridLayout m_layout;
};

class CDlgTVADEEE : public CDlgTVAEco {
 public:
  enum { IDD = 4764 };
  CDlgTVADEEE(const uint8_t* piece, QWidget* parent);
};

class CDlgTVAEcoMobilier : public CDlgTVAEco {
 public:
  enum { IDD = 28180 };
  CDlgTVAEcoMobilier(const uint8_t* piece, QWidget* parent);
};
