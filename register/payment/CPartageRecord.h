#pragma once
// CPartageRecord: one row of the bill split's grids, a unit still to share
// or a part already paid, and CPartageListe, the item model of one grid
// over its rows (no widget: the dialog's tree views show it).
// User-interface thread.
#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/FDictionnary.h"

class CPartageRecord {
 public:
  static constexpr int kColonnes = 4;

  // Every amount is rounded half away from zero to `decimales` first; the
  // four cells are the label, the first amount with the symbol, the second
  // (empty when 0) and the third (also when 0). `images` (not owned) gives
  // a unit row its picture by article code; part rows have none.
  CPartageRecord(const Chaine& code, const Chaine& libelle, const Chaine& devise, double montant, double montant2,
                 double montant3, int decimales, FDictionnary<int>* images, double montantSup);

  // An amount as the cells write it: the decimals, "." and, with a symbol,
  // a blank and the symbol.
  static Chaine TexteMontant(double montant, int decimales, const Chaine& devise);

  const Chaine& GetCellule(int colonne) const { return m_cellules[colonne]; }
  void SetCellule(int colonne, const Chaine& texte) { m_cellules[colonne] = texte; }
  // The picture index of a column's cell: only column 0 of a row whose
  // article is in the dictionary has one; -1 otherwise.
  int GetIcone(int colonne) const;
  const Chaine& GetCode() const { return m_strCode; }
  const Chaine& GetLibelle() const { return m_strLibelle; }
  double GetMontant() const { return m_dMontant; }
  double GetMontant2() const { return m_dMontant2; }
  double GetMontant3() const { return m_dMontant3; }
  double GetMontantSup() const { return m_dMontantSup; }
  FDictionnary<int>* GetImages() const { return m_images; }

  bool m_bMarque = false;           // taken by the part being built
  bool m_bPartageProduit = false;   // a share of a unit: never shared again
  QColor m_fond[kColonnes];         // a cell's own background (invalid: none)

 private:
  Chaine m_cellules[kColonnes];
  double m_dMontant = 0, m_dMontant2 = 0, m_dMontant3 = 0;
  double m_dMontantSup = 0;
  Chaine m_strLibelle, m_strCode;
  FDictionnary<int>* m_images = nullptr;
};

// The rows of one grid, owned, in display order. Its columns are the four
// cells; `colonnes` of them are shown by the grid.
class CPartageListe : public QAbstractTableModel {
  Q_OBJECT

 public:
  CPartageListe(int colonnes, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int GetSize() const { return static_cast<int>(m_lignes.size()); }
  CPartageRecord* Get(int ligne) const;
  int IndexOf(const CPartageRecord* record) const;
  // Inserts at `ligne` (appended past the end): the row taken.
  int Inserer(int ligne, std::unique_ptr<CPartageRecord> record);
  int Ajouter(std::unique_ptr<CPartageRecord> record) { return Inserer(GetSize(), std::move(record)); }
  std::unique_ptr<CPartageRecord> Retirer(int ligne);
  void Vider();
  // A row's cells or marking changed.
  void Actualiser(int ligne);

  void SetTitres(const QStringList& titres) { m_titres = titres; }
  // The pictures by index, as the rows' dictionary numbers them.
  void SetImages(const std::vector<QImage>* images) { m_images = images; }

 private:
  int m_nColonnes;
  std::vector<std::unique_ptr<CPartageRecord>> m_lignes;
  QStringList m_titres;
  const std::vector<QImage>* m_images = nullptr;
};
