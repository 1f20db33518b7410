#pragma once
// CFraisPort: the shipping-cost codes. A code tells how a document's
// shipping costs are obtained: a percentage of the net total, a fixed
// amount or a percentage chosen by net-amount or weight thresholds, or an
// amount entered by hand. The document computes its costs from the record
// of its code (CPiece::CalcFraisPort); this table fills a new code with the
// company's defaults, labels the rule, gives the VAT rate of the code and
// refuses to delete a code that documents use. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/FraisPort.h"
#include "dict/Societe.h"

class QWidget;

class CFraisPort : public GDataTable {
 public:
  static constexpr int kTableId = dict::FraisPort::kTableId;
  static constexpr int kCode = dict::FraisPort::Code.offset;
  static constexpr int kTailleCode = dict::FraisPort::Code.width;  // key 0
  static constexpr int kTypeCalcul = dict::FraisPort::TypeCalcul.offset;
  static constexpr int kSoumisTVA = dict::FraisPort::SoumisTVA.offset;
  static constexpr int kCodeTVA = dict::FraisPort::CodeTVA.offset;
  static constexpr int kPourcentage = dict::FraisPort::Pourcentage.offset;
  static constexpr int kPaliers = dict::FraisPort::Paliers.offset;   // double[7]
  static constexpr int kValeurs = dict::FraisPort::Valeurs.offset;  // double[7]
  static constexpr int kNbPaliers = 7;
  static constexpr int kCodesSociete = dict::FraisPort::PremierPaireCode.offset;  // three pairs of 16-character codes
  static constexpr int kTailleCodeSociete = dict::FraisPort::PremierPaireCode.width;
  static constexpr int kNbPairesCodes = 3;
  static constexpr int kTVAFigee = dict::FraisPort::TVAFigee.offset;
  static constexpr int kUnitePoids = dict::FraisPort::UnitePoids.offset;
  static constexpr int kLibelleRegle = dict::FraisPort::LibelleCalcRegle.offset;  // computed
  static constexpr int kTailleLibelleRegle = dict::FraisPort::LibelleCalcRegle.width;
  static constexpr int kTauxTVA = dict::FraisPort::TauxTVACalc.offset;  // computed, double

  // Company record: the two codes copied into every pair of a new code,
  // and the default weight unit.
  static constexpr int kSocieteCodePaire1 = dict::Societe::RacineCompte16.offset;
  static constexpr int kSocieteCodePaire2 = dict::Societe::RacineCompte17.offset;
  static constexpr int kSocieteUnitePoids = dict::Societe::UnitePoids.offset;

  // The rules (TypeCalcul).
  enum {
    tcPourcentage = 0,         // percentage of the net total
    tcPaliersHT = 1,           // net-amount thresholds, fixed amount
    tcASaisir = 2,             // entered by hand
    tcPaliersPoids = 3,        // weight thresholds, fixed amount
    tcPaliersHTPourcent = 4,   // net-amount thresholds, percentage of the net
    tcPaliersPoidsPourcent = 5,  // weight thresholds, percentage of the net
  };

  // Messages.
  static constexpr unsigned kSuppressionImpossible = 5843;
  static constexpr unsigned kCodeUtilise = 6828;

  // The table of the open dossier.
  CFraisPort();

  // Framework initialisation, then the company's codes in every pair and
  // the company's weight unit.
  void InitBuffer() override;
  // The rule's label, a VAT code above 9 brought back to 0, the VAT rate of
  // the code in the company's table.
  void CalcExtensions() override;
  // True when no sales or purchase document uses the current code; else
  // false, after telling why under `parent` when `signaler` is set.
  bool PeutSupprimer(QWidget* parent, bool signaler);

  // The label of rule `type` ("Paliers HT en montant fixe"...); another
  // value gets the label of the percentage rule.
  static Chaine GetLibelleRegle(uint8_t type);
  // The threshold rule: each threshold of `paliers` that is not 0 and not
  // above `mesure` replaces the result with its value of `valeurs`; 0 when
  // none is reached. With `pourcentage`, a value is a percentage of `base`
  // (rounded to `decimales`) instead of an amount.
  static double AppliquerPaliers(const double* paliers, const double* valeurs, double mesure, bool pourcentage,
                                 double base, int decimales);
};
