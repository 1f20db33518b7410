#pragma once
// The range pages of the reference lists and their general pages. Each
// range page is a COptionRanges made from its line of ReferenceRangePages():
// pairs of lookup combos "Du :" / "Au :" on a table's code and label keys;
// an untouched page covers the whole table. The report dialog reads the
// combos' records after apply; the pages write nothing of their own.
#include <vector>

#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The lines of the table of range pages.
enum class ReferenceRange {
  Affaire,
  Banque,
  CodesRemises,
  CondLiv,
  Departements,
  Depots,
  Devises,
  FamCli,
  FamFrn,
  FamilleArticle,
  FicheFidelite,
  FraisPort,
  Gammes,
  Localisations,
  ModeTrans,
  NAF,
  NatureTrans,
  NaturesOffres,
  Pays,
  PrintDEEE,
  PrintEcoMobilier,
  PrintGrillesTarifs,
  PrintNC8,
  PrintPromotion,
};

struct ReferenceRangePage {
  ReferenceRange page;
  const char* className;
  COptionRanges::Page layout;
};
// Every range page, in the order of ReferenceRange.
const std::vector<ReferenceRangePage>& ReferenceRangePages();
const COptionRanges::Page& ReferenceRangeLayout(ReferenceRange page);

#define TRALON_REFERENCE_RANGE_PAGE(name)                                                               \
  class COption##name : public COptionRanges {                                                         \
   public:                                                                                              \
    explicit COption##name(QWidget* parent = nullptr)                                                   \
        : COptionRanges(ReferenceRangeLayout(ReferenceRange::name), parent) {}                          \
  };

TRALON_REFERENCE_RANGE_PAGE(Affaire)
TRALON_REFERENCE_RANGE_PAGE(Banque)
TRALON_REFERENCE_RANGE_PAGE(CodesRemises)
TRALON_REFERENCE_RANGE_PAGE(CondLiv)
TRALON_REFERENCE_RANGE_PAGE(Depots)
TRALON_REFERENCE_RANGE_PAGE(Devises)
TRALON_REFERENCE_RANGE_PAGE(FamCli)
TRALON_REFERENCE_RANGE_PAGE(FamFrn)
TRALON_REFERENCE_RANGE_PAGE(FamilleArticle)
TRALON_REFERENCE_RANGE_PAGE(FicheFidelite)
TRALON_REFERENCE_RANGE_PAGE(Localisations)
TRALON_REFERENCE_RANGE_PAGE(ModeTrans)
TRALON_REFERENCE_RANGE_PAGE(NAF)
TRALON_REFERENCE_RANGE_PAGE(NatureTrans)
TRALON_REFERENCE_RANGE_PAGE(NaturesOffres)
TRALON_REFERENCE_RANGE_PAGE(Pays)
TRALON_REFERENCE_RANGE_PAGE(PrintDEEE)
TRALON_REFERENCE_RANGE_PAGE(PrintGrillesTarifs)
TRALON_REFERENCE_RANGE_PAGE(PrintNC8)
TRALON_REFERENCE_RANGE_PAGE(PrintPromotion)

#undef TRALON_REFERENCE_RANGE_PAGE

// Departments of the company's country only (codes and names), and the
// countries by name.
class COptionDepartements : public COptionRanges {
 public:
  enum { rangeCode, rangeName, rangeCountry };
  explicit COptionDepartements(QWidget* parent = nullptr);
  void OnInitDialog() override;

 protected:
  void InitRange(int range) override;

 private:
  int16_t m_country = 0;
};

// Shipping costs; the history of shipping costs also shows the box
// "Exclure les pièces non rattachées..." (25739).
class COptionFraisPort : public COptionRanges {
 public:
  enum { IDC_EXCLUDE = 25739 };
  explicit COptionFraisPort(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // Set before the page is first shown.
  bool m_showExclusion = false;
  QCheckBox* GetExclusionBox() const { return m_exclude; }

 private:
  QCheckBox* m_exclude = nullptr;
};

// The values of the variant axes the company uses, one group per axis,
// captioned with the axis name.
class COptionGammes : public COptionRanges {
 public:
  explicit COptionGammes(QWidget* parent = nullptr);
  // The report dialog's table; the articles when the page has no dialog.
  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;
};

// Eco-participation: article codes, scale codes and the organisation; the
// scales' list hides the article codes, an export fixes the organisation
// and hides its combo.
class COptionPrintEcoMobilier : public COptionRanges {
 public:
  enum { IDC_ORGANISATION = 26241, IDC_ORGANISATION_LABEL = 28397, rangeArticleCode = 0, rangeScale = 1 };
  explicit COptionPrintEcoMobilier(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // Set by the owner before the page is first shown.
  bool m_hideArticleCodes = false;
  // The organisation item chosen and hidden (-1: offered).
  int m_fixedOrganisation = -1;
  QComboBox* GetOrganisationCombo() const { return m_organisation; }
  QLabel* GetOrganisationLabel() const { return m_organisationLabel; }

 private:
  QComboBox* m_organisation = nullptr;
  QLabel* m_organisationLabel = nullptr;
};

// The general pages of the reference lists: print the selection, sort and
// model.
class COptionFicheCodeRemise : public COptionDefault {
 public:
  enum { IDD = 4426 };
  explicit COptionFicheCodeRemise(QWidget* parent = nullptr);
};
class COptionFicheCodeNAF : public COptionDefault {
 public:
  enum { IDD = 4455 };
  explicit COptionFicheCodeNAF(QWidget* parent = nullptr);
};
class COptionFicheDEEE : public COptionDefault {
 public:
  enum { IDD = 4756 };
  explicit COptionFicheDEEE(QWidget* parent = nullptr);
};
class COptionFicheEcoMobilier : public COptionDefault {
 public:
  enum { IDD = 28170 };
  explicit COptionFicheEcoMobilier(QWidget* parent = nullptr);
};
class COptionFicheNC8 : public COptionDefault {
 public:
  enum { IDD = 4586 };
  explicit COptionFicheNC8(QWidget* parent = nullptr);
};
class COptionFichePromos : public COptionDefault {
 public:
  enum { IDD = 4473 };
  explicit COptionFichePromos(QWidget* parent = nullptr);
};

// The price grids' general page: "Famille article puis par code article"
// reads and writes the caller's flag directly.
class COptionFicheGrillesTarifs : public COptionDefault {
 public:
  enum { IDD = 4590, IDC_BY_FAMILY = 27578 };
  explicit COptionFicheGrillesTarifs(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The provider's flag, set right after construction (null: the box is
  // greyed).
  uint8_t* m_byFamily = nullptr;
  QCheckBox* GetByFamilyBox() const { return m_box; }

 private:
  QCheckBox* m_box = nullptr;
};
