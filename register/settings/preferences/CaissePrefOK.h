#pragma once
// The OK of the register's preferences, without widgets: every check first
// (the validity durations, the numbering of the vouchers, gift cheques,
// credit notes and tickets, the default customer, the cash payment mode,
// then the values the shown pages refuse), and only when all pass the
// exclusive use of the dossier, the register's settings file written by its
// writing protocol and the company record rewritten under its lock. The
// sheet hands it what its shown pages hold; a page never shown writes
// nothing. User-interface thread.
#include <array>
#include <cstdint>
#include <optional>

#include <functional>

#include "base/Chaine.h"
#include "register/settings/CRegisterSettings.h"

class CIDCaisse;
class CListFormat;
class DVariable;
class ObjLib;
class CSociete;
class EDicoLoader;
class ESchema;

namespace caisse_prefs {

// Company-record variables of the pages, by dictionary id.
enum Variable : uint32_t {
  kVarNumerotationAuto = 18541,
  kVarNumBonAchat = 17165,
  kVarNumChequeCadeau = 17178,
  kVarNumAvoir = 18530,
  kVarNumAbonnement = 27116,
  kVarGestionFidelite = 16965,
  kVarDureeFidelite = 16966,
  kVarReportFidelite = 18536,
  kVarChequeCadeauPerime = 25355,
  kVarBonAchatPerime = 25356,
  kVarRecalculFidelite = 25756,
  kVarDureeAvoirs = 18129,
  kVarDureeBonsAchat = 18534,
  kVarDureeChequesCadeau = 18533,
  kVarDureeAbonnements = 27117,
  kVarChequesSuperieurs = 18560,
  kVarCBSuperieures = 18561,
  kVarPourcentageAcompte = 27502,
  kVarSansAcompte = 27503,
  kVarArrondiEuro = 27504,
  kVarBalanceOpenScale = 27788,
};

// Company variable `id` in the open dossier's dictionary; null when none.
const DVariable* VariableSociete(uint32_t id);
// The value of company variable `id` in `record` (an integer field of at
// most 8 bytes, read unsigned); 0 when the dictionary has no such field.
uint64_t LireVariable(const void* record, uint32_t id);
bool EcrireVariable(void* record, uint32_t id, uint64_t value);

// Pages of the sheet the OK may send the user back to.
enum class Page { kVentes, kCaisse, kReglements };

// Controls an OK refusal focuses.
enum Champ : int {
  kChampBonAchat = 26695,
  kChampChequeCadeau = 26696,
  kChampAvoir = 26686,
  kChampJour = 26700,
  kChampTicket = 26694,
  kChampClient = 4559,
  kChampModeEspeces = 25205,
};

// Messages.
enum : unsigned {
  kMsgDureeNulle = 4549,
  kMsgMaximum = 5569,
  kMsgDernierNumero = 5862,
  kMsgDernierTicket = 7055,
  kMsgExclusif = 5892,
  kMsgClient = 6635,
  kMsgModeEspeces = 6636,
  kMsgOpenScale = 7430,
  kMsgEcriture = 6647,
  kMsgSauvegardeFormats = 5073,
  kLibelleBonAchat = 5833,
  kLibelleChequeCadeau = 5859,
  kLibelleAvoir = 5243,
};

// The greatest next number of vouchers, gift cheques and credit notes.
inline constexpr uint64_t kNumeroMaximum = 2147483647;
// Bounds of the next ticket: day × 10000 + ticket stays within 32 bits.
inline constexpr uint32_t kJourMaximum = 429496;
inline constexpr uint32_t kTicketMaximum = 9999;
inline constexpr uint32_t kTicketMaximumDernierJour = 7295;
// Whether day `jour` and ticket `ticket` make a next ticket.
bool IsJourTicketValide(uint64_t jour, uint64_t ticket);

// The next ticket of register `prefixe` (its number on three digits), not
// stored: from "Futur No Ticket", or with `automatique` from `aujourdhui`
// (two-digit year, month, day) and the day's first ticket, then past every
// number a ticket of the register already carries.
uint64_t ProchainTicket(const CRegisterSettings& settings, const Chaine& prefixe, bool automatique,
                        uint32_t aujourdhui);

// What the page "Numérotation des pièces / Fidélité" holds of its own.
struct SVentes {
  uint32_t jour = 0;
  uint32_t ticket = 1;
  // Whether the user changed them: only then are they written.
  bool modifie = false;
};

// What the page "Caisse" holds.
struct SCaisse {
  Chaine client;
  bool codePostal = false;
  bool venteOuverture = false;
  bool vendeurOuverture = false;
  // 0 never, 1 each sale, 2 the first sale only.
  int saisirVendeur = 0;
  bool clavier = false;
  bool ecranParametre = false;
  bool prixUnitaire = false;
  bool exclureFidelite = false;
  int timerVerrous = 120;
  bool verrous = false;
  Chaine modeEspeces;
  bool proposerInitialisation = false;
  bool declarationMontants = false;
};

// What the page "Règlements" holds of the settings file.
struct SReglements {
  // Drawer opening: cash, cheques, bank cards, meal vouchers, holiday
  // vouchers, purchase vouchers.
  std::array<bool, 6> tiroirs{};
  // "MonnaieTR": change given back on meal and holiday vouchers.
  bool monnaieTR = false;
  bool tropPercu = false;
};

// The sheet, as the OK sees it.
class IFeuille {
 public:
  virtual ~IFeuille() = default;
  // A Yes/No question; true for Yes.
  virtual bool Demander(unsigned message) = 0;
  virtual void Afficher(const Chaine& texte, int icone) = 0;
  // Brings `page` to the front with `champ` focused and its text selected.
  virtual void MontrerChamp(Page page, int champ) = 0;
  // The shown pages take their values; false after a page refused one
  // (the page told the user and holds the focus).
  virtual bool PrendreValeurs() = 0;
  // The values of the pages that were shown; null for a page never shown.
  virtual const SVentes* Ventes() const = 0;
  virtual const SCaisse* Caisse() const = 0;
  virtual const SReglements* Reglements() const = 0;
  // The scale link's box of the scale page; nothing without that page.
  virtual std::optional<bool> OpenScaleCoche() const { return std::nullopt; }
  // The other shown pages (printing, scale, cash machine, peripherals,
  // texts, miscellaneous): whether one has keys to write; their keys, in
  // the order of the sheet; once the file is written, what they keep
  // elsewhere (the welcome text, the workstation's registry values).
  // The page "Formats": whether it changed the list of formats; saves it
  // (false when it could not be written).
  virtual bool FormatsModifies() const { return false; }
  virtual bool SauverFormats() { return true; }
  virtual bool AutresCles() const { return false; }
  virtual bool EcrireAutresCles(CRegisterSettings::Writer&) { return true; }
  virtual void ApresEcriture() {}
};

// The open dossier the preferences change.
struct SDossier {
  CSociete* societe = nullptr;
  CRegisterSettings* settings = nullptr;
  const CIDCaisse* caisse = nullptr;
  // Exclusive use through the dictionary loader; without one, through the
  // schema.
  EDicoLoader* loader = nullptr;
  ESchema* schema = nullptr;
  // The register's number on three digits, the prefix of its tickets.
  Chaine numeroCaisse;
  // The folder of the program ("OpenScale.theme") and that of the
  // register's theme file.
  Chaine dossierProgramme;
  Chaine dossierTheme;
  // The data folder ("Accueil.txt"); empty: that of the theme file.
  Chaine dossierDonnees;
  // The dossier's report models (the page-printer templates); null lists
  // none.
  ObjLib* modeles = nullptr;
  // The application's list formats (page "Formats"); null: none edited.
  CListFormat* formats = nullptr;
  // Asks the main window to apply its look again (the sales screen's theme
  // chosen or dropped).
  std::function<void()> reappliquerApparence;
};

// Exclusive use of the dossier for as long as the object lives.
class CUsageExclusif {
 public:
  CUsageExclusif(EDicoLoader* loader, ESchema* schema);
  ~CUsageExclusif();
  CUsageExclusif(const CUsageExclusif&) = delete;
  CUsageExclusif& operator=(const CUsageExclusif&) = delete;
  bool IsAcquis() const { return m_acquis; }

 private:
  EDicoLoader* m_loader;
  ESchema* m_schema;
  bool m_acquis = false;
};

class COkPreferences {
 public:
  COkPreferences(const SDossier& dossier, IFeuille& feuille) : m_dossier(dossier), m_feuille(feuille) {}

  // The whole OK; true when everything was written (the sheet then closes).
  bool Executer();

  // The checks of the numbering page, in their order; each shows its
  // message and sends the user to its field.
  bool VerifierBonAchat(int kind);
  bool VerifierAvoir();
  bool VerifierTicket(const SVentes& ventes);

 private:
  // A next number past the maximum is refused for `champ`.
  bool SousLeMaximum(uint64_t numero, int champ);
  bool VerifierCaisse();
  bool EcrireFichier();
  bool EcrireSociete();
  void Refuser(Page page, int champ, const Chaine& texte, int icone);

  SDossier m_dossier;
  IFeuille& m_feuille;
};

// Copies `source` over `cible` through a new file beside it put in its
// place; false, `cible` as it was, when that fails.
bool CopierFichier(const Chaine& source, const Chaine& cible);


}  // namespace caisse_prefs
