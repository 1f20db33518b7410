#pragma once
// The eco-contributions invoiced on top of an article's price: the scale
// of electrical and electronic equipment waste (CDEEE), and the
// eco-furniture codes (CEcoMobilier) with their scales
// (CBaremeEcoMobilier), each scale belonging to one of two collecting
// organisations. Articles, supplier prices and document lines name a
// furniture code by its code and organisation. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"

class ListeChoix;
class QWidget;

class CDEEE : public GDataTable {
 public:
  static constexpr int kTableId = 22613;
  static constexpr int kCode = 0;  // int16, key 0
  static constexpr int kMontantContribution = 35;

  CDEEE() : GDataTable(kTableId) { ReadBlobs(true); }
};

class CBaremeEcoMobilier : public GDataTable {
 public:
  static constexpr int kTableId = 28045;
  static constexpr int kCodeBareme = 0;
  static constexpr int kCodeBaremeSize = 4;
  static constexpr int kOrganisme = 4;
  static constexpr int kMontantBareme = 5;
  static constexpr int kIndicBareme = 13;
  static constexpr int kLibOrganisme = 14;
  static constexpr int kLibOrganismeSize = 31;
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
  static constexpr int kTableId = 27941;
  static constexpr int kIdent = 0;  // int16, key 0
  static constexpr int kCodeEcoMobilier = 2;
  static constexpr int kCodeEcoMobilierSize = 12;
  static constexpr int kOrganisme = 14;
  static constexpr int kCodeBareme = 15;
  static constexpr int kLibOrganisme = 317;
  static constexpr int kMontantBareme = 348;
  static constexpr int kIndicBareme = 356;
  static constexpr int kCleCode = 1, kCleBareme = 2;
  static constexpr int kCleCodeSize = 13;
  static constexpr unsigned kBaremeUtilise = 7441, kSuppressionImpossible = 6817;

  CEcoMobilier() : GDataTable(kTableId) {}

  // The organisation's name and the amount and flag of the code's scale
  // (0 when the scale is missing).
  void CalcExtensions() override;
  // Imported codes are matched on their code and organisation.
  bool InitImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  // Whether the code in the buffer may be deleted: not while an article, a
  // supplier price, a document line or a component line names it; the
  // reason is shown over `parent` when `dire` is set.
  bool IsSupprimable(QWidget* parent, bool dire);

 private:
  CBaremeEcoMobilier m_bareme;
};
