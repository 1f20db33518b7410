#pragma once
// CDevises: the currencies that documents, payments and prices may be
// expressed in, each with its dated rates (CHistDev) against the company
// currency, and the application's cache of them that fills every currency
// combo.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "business/company/CHistDev.h"
#include "data/GDataTable.h"
#include "dict/Devises.h"
#include "framework/orvasse/EDate.h"

class QComboBox;
class QWidget;

class CDevises : public GDataTable {
 public:
  static constexpr int kTableId = dict::Devises::kTableId;
  static constexpr int kCode = dict::Devises::Code.offset;  // key 0
  static constexpr int kTailleCode = dict::Devises::Code.width;
  static constexpr int kLibelle = dict::Devises::Libelle.offset;  // key 1
  static constexpr int kTailleLibelle = dict::Devises::Libelle.width;
  static constexpr int kNomSousUnite = dict::Devises::NomUniteSousDevise.offset;
  static constexpr int kNomUnite = dict::Devises::NomUniteDevise.offset;
  static constexpr int kTailleNomUnite = dict::Devises::NomUniteDevise.width;
  static constexpr int kDeviseIN = dict::Devises::DeviseIN.offset;
  static constexpr int kSymbole = dict::Devises::Symbole.offset;
  static constexpr int kTailleSymbole = dict::Devises::Symbole.width;
  // The working rate and its date: those of the first history entry,
  // filled at every read.
  static constexpr int kTaux = dict::Devises::Taux.offset;
  static constexpr int kDateTaux = dict::Devises::DateTaux.offset;

  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kDeviseUtilisee = 5874;
  static constexpr unsigned kZoneEuro = 5823;
  static constexpr unsigned kToutesDevises = 5818;

  CDevises();

  // The framework's read, then the working rate and date of the currency.
  void LoadBuffer() override;
  // The framework's update, then the cache rebuilt.
  long Update(long position = -1) override;
  // The currency's rates and the record in one transaction, then the
  // cache rebuilt.
  bool DeleteOne(long position = -1) override;

  // The rate of the currency in the buffer at `date`: that day's, else the
  // latest before, else the earliest after; 0 without history.
  double GetTauxADate(const EDate& date);
  // The factor that turns an amount in `from` into one in `to` (its
  // inverse with `invert` when `to` is not the company currency); 1 for
  // the same code, 0 when a rate is missing.
  double GetTauxConversion(const char* from, const char* to, const EDate& date, bool invert);
  // The unit and sub-unit names of currency `code`, each currency read
  // once while nothing was written to the dossier (every payment read asks
  // for its currency's); false when it is unknown. The buffer is left as
  // it was when the names were kept.
  bool GetNomsUnites(const Chaine& code, Chaine& unite, Chaine& sousUnite);
  // False, with message 5823, for a former currency of the euro zone.
  bool CheckDeviseZoneEuro(QWidget* parent);
  // True when no document uses the currency in the buffer; else false and,
  // with `message` and a window, says which document does.
  bool IsSupprimable(QWidget* parent, bool message);

  // Rebuilds the application's currency cache, storing first the default
  // symbol of the usual currencies that have none.
  static void ChargerCache();
  static bool IsCacheVide();

  // Fills a combo from the cache, in the order of the names in the user's
  // language (item data: the record position; 0 for "Toutes Devises",
  // first, with `all`): without `all` the currencies with a rate
  // only, without `withIN` no euro-zone currency. Selects `code`, else the
  // company currency.
  static void RemplirComboDevises(QComboBox* combo, const char* code, bool all, bool withIN);
  // Positions the table on the combo's selection and copies its code into
  // `code` (when given); false without a currency selected.
  bool RePosComboSel(QComboBox* combo, char* code);
  // Selects the currency `code` (by its name) in a filled combo; an
  // unknown code falls back to the company currency, written into `code`.
  // The index selected, or -1.
  int SelectComboDevise(QComboBox* combo, char* code);

  CHistDev& GetHistorique() { return m_hist; }

 private:
  CHistDev m_hist;
  struct NomsUnites {
    bool connue = false;
    Chaine unite, sousUnite;
  };
  std::map<std::string, NomsUnites> m_nomsUnites;
  std::pair<uint64_t, uint64_t> m_nomsUnitesStamp;
};
