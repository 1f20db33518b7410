#pragma once
// CArtMaster: the generic articles. A generic article carries the code,
// designation and family common to its variants (the articles whose
// CodeArtMaster names it), the axes they use, how the variant tree shows
// them, and stock figures that follow the movements of all its variants.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "framework/orvasse/EDate.h"

class CArticle;
class QWidget;

class CArtMaster : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtMaster::kTableId;
  static constexpr int kCode = dict::ArtMaster::CodeArtMaster.offset;
  static constexpr int kCodeSize = dict::ArtMaster::CodeArtMaster.width;
  static constexpr int kDesignation = dict::ArtMaster::Designation.offset;
  static constexpr int kDesignationSize = dict::ArtMaster::Designation.width;
  static constexpr int kCodeFam = dict::ArtMaster::CodeFam.offset;
  static constexpr int kCodeFamSize = dict::ArtMaster::CodeFam.width;
  static constexpr int kCodeCollection = dict::ArtMaster::CodeCollection.offset;
  static constexpr int kMasqueGammes = dict::ArtMaster::MasqueGammes.offset;  // int32
  static constexpr int kDateCreation = dict::ArtMaster::DateCreation.offset;
  static constexpr int kDateModification = dict::ArtMaster::DateModification.offset;
  static constexpr int kHeureModification = dict::ArtMaster::HeureModification.offset;
  static constexpr int kQteEntrees = dict::ArtMaster::QteEntrees.offset, kValEntrees = dict::ArtMaster::ValEntrees.offset;
  static constexpr int kQteSorties = dict::ArtMaster::QteSorties.offset, kValSorties = dict::ArtMaster::ValSorties.offset;
  static constexpr int kQteCdeClient = dict::ArtMaster::QteCdeClient.offset, kValCdeClient = dict::ArtMaster::ValCdeClient.offset;
  static constexpr int kQteCdeFourn = dict::ArtMaster::QteCdeFourn.offset, kValCdeFourn = dict::ArtMaster::ValCdeFourn.offset;
  static constexpr int kQteVenteCaisse = dict::ArtMaster::QteVenteCaisse.offset, kValVenteCaisse = dict::ArtMaster::ValVenteCaisse.offset;
  static constexpr int kQteInventaire = dict::ArtMaster::QteInventaire.offset, kValInventaire = dict::ArtMaster::ValInventaire.offset;
  static constexpr int kOrdreGammes = dict::ArtMaster::OrdreGammes.offset;
  static constexpr int kOrdreGammesSize = dict::ArtMaster::OrdreGammes.width;
  static constexpr int kTriArbre = dict::ArtMaster::TriArbre.offset;
  static constexpr int kAffichageArbre = dict::ArtMaster::AffichageArbre.offset;
  static constexpr int kStockReel = dict::ArtMaster::StockReel.offset, kValStock = dict::ArtMaster::ValStock.offset, kStockVirtuel = dict::ArtMaster::StockVirtuel.offset, kValStockVirtuel = dict::ArtMaster::ValStockVirtuel.offset;
  static constexpr int kPMP = dict::ArtMaster::PMP.offset;
  static constexpr int kConstante1 = dict::ArtMaster::Constante1.offset;
  // Selection record: code from (0) and to (8), designation from (16) and
  // to (97).
  static constexpr int kSelCodeDe = 0, kSelCodeA = 8, kSelDesignationDe = 16, kSelDesignationA = 97;
  static constexpr int kSelSize = kSelDesignationA + kDesignationSize;
  // The article table's key of the variants.
  static constexpr int kCleVariantes = 8;
  static constexpr unsigned kSuppressionEnCours = 5227;
  static constexpr unsigned kDuplicationEnCours = 6689;

  CArtMaster();
  ~CArtMaster() override;

  void InitBuffer() override;
  long Insert() override;
  // The generic article with all its variants, their texts and pictures:
  // all or nothing.
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;

  void SetSelection(const uint8_t* selection) { m_selection = selection; }
  // Where the deletion, the check and the duplication show what they do
  // (not owned; null: nowhere).
  void SetProgression(class ListeProgression* progression) { m_progression = progression; }
  void NormaliserCode();
  // One stock movement of a variant on the current record (locked and read
  // again first, then written); removing a movement undoes exactly what
  // adding it did. False when the record could not be written.
  bool MAJStock(int type, double quantite, double valeur, bool ajout, bool horsStock, double montantTicket);
  // A movement simulated on the buffer only.
  void SimulerMvtStock(int type, double quantite);
  void RAZStatsStock();
  void CalcPMP();
  // Whether every variant may be deleted.
  bool VerifierSuppression(QWidget* parent, bool report);
  // Duplicates the generic article `ancien` as `nouveau` with all its
  // variants, in one transaction: the new position, or -1 with nothing
  // written.
  long Dupliquer(QWidget* dialog, const Chaine& ancien, const Chaine& nouveau, const uint8_t* source);
  void GenererCodeAuto();
  bool IsFamilleHorsStock();

  // The distinct values of axis `axe` (1 to 3) among the variants of
  // `generique`, sorted: the axes in the order `ordre` gives (empty: the
  // generic article's order) and the variants restricted to the values
  // `valeurs` of those axes (an empty value does not restrict).
  static std::vector<Chaine> ListerValeursGamme(CArticle& articles, const Chaine& generique, int axe,
                                                std::vector<Chaine> ordre, const Chaine valeurs[3]);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  const uint8_t* m_selection = nullptr;
  class ListeProgression* m_progression = nullptr;
  std::unique_ptr<GDataTable> m_famille;
};
