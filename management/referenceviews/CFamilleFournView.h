#pragma once
// CFamilleFournView: the record window of one supplier family, whose
// settings its suppliers take over: the page "Compte / Analytique"
// (supplier type, account root and how account numbers are made,
// auto-liquidation, analytic allocation), its turnover month by month ("Statistiques") and
// the page "D.E.B." (intra-EU codes of arrivals).
// Right 76.
#include "management/referenceviews/CFamPage.h"
#include "management/referenceviews/CFamTiersView.h"

class CFamAnalytique;
class CFamFrnComptes;
class RecordCheck;
class RecordChoice;

class CFamilleFournView : public CFamTiersView {
 public:
  enum { IDD = 4336 };
  static constexpr int kRightFamFourn = 76;
  enum { IDD_COMPTES = 4350, IDD_DEB = 4351 };

  // `statistiques`: the family's statistics (not owned; null: none).
  explicit CFamilleFournView(IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  CFamFrnComptes* GetComptes() const { return m_comptes; }

 protected:
  void AjouterPages() override;

 private:
  CFamFrnComptes* m_comptes = nullptr;
};

// The page "Compte / Analytique".
class CFamFrnComptes : public CFamPage {
 public:
  enum {
    IDC_RACINE = 25221, IDC_NATIONAL = 25310, IDC_UE = 25311, IDC_INTERNATIONAL = 25312, IDC_RACINE_SEULE = 26151,
    IDC_RACINE_CODE = 26155, IDC_RACINE_RAISON = 26159, IDC_AUTOLIQUIDATION = 28357
  };
  explicit CFamFrnComptes(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  CFamAnalytique* GetAnalytique() const { return m_analytique; }

 private:
  CFamAnalytique* m_analytique = nullptr;
  RecordChoice* m_type = nullptr;
  RecordChoice* m_modeCompte = nullptr;
  RecordCheck* m_autoLiquidation = nullptr;
};
