#pragma once
// The eco-contributions invoiced on top of an article's price: the scale
// of electrical and electronic equipment waste (CDEEE), and the
// eco-furniture codes (CEcoMobilier) with their scales
// (CBaremeEcoMobilier), each scale belonging to one of two collecting
// organisations. Articles, supplier prices and document lines name a
// furniture code by its code and organisation. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"

class ListeChoix;
class QWidget;

// The options of an import of furniture codes or scales: the collecting
// organisation of the records the import creates (0 "Valdelia", 1
// "Eco-Mobilier"); the records it updates keep what the file gives.
class EEcoMobilierAuxImport : public EAuxImport {
 public:
  uint8_t Organisme = 0;
};

class CDEEE : public GDataTable {
 public:
  static constexpr int kTableId = dict::DEEE::kTableId;
  static constexpr int kCode = dict::DEEE::Code.offset;  // int16, key 0
  static constexpr int kMontantContribution = dict::DEEE::MontantContribution.offset;

  CDEEE() : GDataTable(kTableId) { ReadBlobs(true); }
};

class CBaremeEcoMobilier : public GDataTable {
 public:
  static constexpr int kTableId = dict::BaremeEcoMobilier::kTableId;
  static constexpr int kCodeBareme = dict::BaremeEcoMobilier::CodeBareme.offset;
  static constexpr int kCodeBaremeSize = dict::BaremeEcoMobilier::CodeBareme.width;
  static constexpr int kOrganisme = dict::BaremeEcoMobilier::Organisme.offset;
  static constexpr int kMontantBareme = dict::BaremeEcoMobilier::MontantBareme.offset;
  static constexpr int kIndicBareme = dict::BaremeEcoMobilier::IndicBareme.offset;
  static constexpr int kLibOrganisme = dict::BaremeEcoMobilier::LibOrganisme.offset;
  static constexpr int kLibOrganismeSize = dict::BaremeEcoMobilier::LibOrganisme.width;
  static constexpr int kCleSize = 5;  // organisation, code
  enum { organismeValdelia = 0, organismeEcoMobilier = 1 };
  static constexpr unsigned kTexteEcoMobilier = 7446, kTexteValdelia = 7447;

  CBaremeEcoMobilier() : GDataTable(kTableId) {}

  void CalcExtensions() override;
  // The framework's operation and, when it succeeds, the scale's
  // organisation carried to its furniture codes and to every record that
  // names those codes, all in one transaction: -1 with nothing written when
  // any of them cannot be written.
  long Insert() override;
  long Update(long position = -1) override;
  // An imported scale the import creates takes the import's organisation
  // (EEcoMobilierAuxImport), whatever the file gives, and its indicator
  // (1 for "Valdelia", else 0).
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // Gives the scale's organisation to the furniture codes of the scale
  // that were under organisation `ancien` (-1: those whose own scale does
  // not exist), and to the articles, supplier prices, document lines and
  // component lines that name them. False, to be rolled back by the
  // caller, when a record is held by another workstation or when a code
  // would meet a code of the same name already under that organisation.
  bool PropagerOrganisme(int ancien);

  // "Valdelia" (0) and "Eco-Mobilier" (1), the first selected.
  static void RemplirComboOrganisme(ListeChoix* combo);
  // The organisation's name, empty for an unknown value.
  static Chaine NomOrganisme(int organisme);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long Ecrire(bool insertion, long position);
};

class CEcoMobilier : public GDataTable {
 public:
  static constexpr int kTableId = dict::EcoMobilier::kTableId;
  static constexpr int kIdent = dict::EcoMobilier::Ident.offset;  // int16, key 0
  static constexpr int kCodeEcoMobilier = dict::EcoMobilier::CodeEcoMobilier.offset;
  static constexpr int kCodeEcoMobilierSize = dict::EcoMobilier::CodeEcoMobilier.width;
  static constexpr int kOrganisme = dict::EcoMobilier::Organisme.offset;
  static constexpr int kCodeBareme = dict::EcoMobilier::CodeBareme.offset;
  static constexpr int kLibOrganisme = dict::EcoMobilier::LibOrganisme.offset;
  static constexpr int kMontantBareme = dict::EcoMobilier::MontantBareme.offset;
  static constexpr int kIndicBareme = dict::EcoMobilier::IndicBareme.offset;
  static constexpr int kCleCode = 1, kCleBareme = 2;
  static constexpr int kCleCodeSize = 13;
  static constexpr unsigned kBaremeUtilise = 7441, kSuppressionImpossible = 6817;

  CEcoMobilier() : GDataTable(kTableId) {}

  // The organisation's name and the amount and flag of the code's scale
  // (0 when the scale is missing).
  void CalcExtensions() override;
  // Imported codes are matched on their code and organisation.
  bool InitImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  // The identifier a new furniture code takes: one past the highest; 0
  // when the identifiers are used up.
  static int16_t IdentSuivant();
  // An imported code the import creates takes the import's organisation,
  // whatever the file gives, and the next identifier (refused when none
  // is left).
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // Whether the code in the buffer may be deleted: not while an article, a
  // supplier price, a document line or a component line names it; the
  // reason is shown over `parent` when `dire` is set.
  bool IsSupprimable(QWidget* parent, bool dire);

 private:
  CBaremeEcoMobilier m_bareme;
};
