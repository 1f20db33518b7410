#pragma once
// CClientFiche: the state of the customer record view without its
// windows. The customer's contacts and addresses are edited in working
// tables of the view's own (temporary files no other view opens), whose
// rows carry the view's stamp, unique within the process; the rows are
// written back to the real tables only after the customer record is
// saved, in one transaction. It also holds the rules of the pages: the
// address and contact editors, the bank accounts, the tax kind, the VAT
// number, the external link, the reminder warnings, the links a user opens
// from the record, and the save's checks (Validate) and write-back
// (AfterSave). User-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "framework/ketrine/DLayout.h"
#include "management/recordviews/CBanqueFiche.h"

class CClient;
class CImages;
class GDataTable;
class CMemos;
class QWidget;

// The stamp of one party's record view (customer or supplier): its rows'
// date and time.
struct CClientCachet {
  sDate date;
  sTime heure;
  // Now, strictly later than every stamp given before in the process (one
  // hundredth later when the clock has not moved on).
  static CClientCachet Nouveau();
  void Poser(uint8_t* row, int dateOffset, int timeOffset) const;
  bool Porte(const uint8_t* row, int dateOffset, int timeOffset) const;
};

// A record view's working contacts and addresses (customer or supplier):
// the rows of its stamp only.
class CCliContactsTemp : public CContactsTemp {
 public:
  explicit CCliContactsTemp(const CClientCachet& cachet) : m_cachet(cachet) {}
  bool IsInFilter() override;

 private:
  const CClientCachet& m_cachet;
};

class CCliAdressesTemp : public CAdressesTemp {
 public:
  explicit CCliAdressesTemp(const CClientCachet& cachet) : m_cachet(cachet) {}
  bool IsInFilter() override;

 private:
  const CClientCachet& m_cachet;
};

// The working rows of one party's record view (a customer's or a
// supplier's) as its address and contact editors reach them.
class CTiersLignes {
 public:
  virtual ~CTiersLignes() = default;
  // CAdresses::tiersClient or CAdresses::tiersFournisseur (the contacts'
  // kinds are the same numbers).
  virtual uint8_t GetTypeTiers() const = 0;
  virtual Chaine GetCode() const = 0;
  // The party's name (the phone action shows it).
  virtual Chaine GetNom() const = 0;
  virtual bool IsNouveau() const = 0;
  virtual const CClientCachet& GetCachet() const = 0;
  virtual CCliContactsTemp& GetContacts() = 0;
  virtual CCliAdressesTemp& GetAdresses() = 0;
  // The pages show nothing before the rows are loaded.
  virtual bool IsLignesChargees() const = 0;
  // A post code was chosen for an address; `facturation` the billing
  // (order) address's row.
  virtual void CodePostalChoisi(const uint8_t* /*facturation*/) {}
  // The party's record (the view's buffer).
  virtual uint8_t* Record() const = 0;
  bool IsClient() const { return GetTypeTiers() == CAdresses::tiersClient; }
  // The party's memo and picture kinds (CMemos, CImages) and its external
  // document link in the record.
  int GetTypeMemo() const;
  int GetTypeImage() const;
  const DFieldLayout& GetChampLien() const;
  // The stored memo (RTF); empty for a new party, one without a code or
  // without memo.
  Chaine ChargerMemo() const;
  // A link typed on the information page: longer than kLienMax it is told
  // (7042, over `parent`) and cut; `kept` the text kept. True when the
  // record took another link.
  static constexpr int kLienMax = 127;
  static constexpr unsigned kLienTropLong = 7042;
  bool PrendreLien(QWidget* parent, const Chaine& typed, Chaine& kept);
  // The working table's rows of the party (of one use).
  void RangeContacts();
  void RangeAdresses(uint8_t use);
  // The working position of the main billing (order) or delivery (pickup)
  // contact, current; -1.
  long GetContactPrincipal(bool livraison);
};

class CClientFiche;

// The address fields of the addresses page and of the contacts page: a
// billing and a delivery address, each with its row in the working table,
// one of them shown.
class CCliAdresseEditeur {
 public:
  enum Type { facturation = 0, livraison = 1 };
  struct Adresse {
    std::vector<uint8_t> row;
    long position = -1;
    bool nouvelle = false;
    bool modifiee = false;
  };

  // `principale`: the editor of the addresses page (main flag edited).
  CCliAdresseEditeur(CTiersLignes& fiche, bool principale);

  Adresse& Get(Type type) { return m_adresses[type]; }
  CTiersLignes& GetTiers() const { return m_fiche; }
  uint8_t* Row(Type type) { return m_adresses[type].row.data(); }
  Type GetAffiche() const { return m_affiche; }
  void SetAffiche(Type type) { m_affiche = type; }
  static uint8_t Usage(Type type) { return type == facturation ? CAdresses::usageFacturation : CAdresses::usageLivraison; }

  // Neither text, post code nor city.
  static bool IsVide(const uint8_t* row);
  bool IsAStocker(Type type) const;
  // Both addresses new and blank (the company's country), no row.
  void Nouvelles();
  // A blank address of `type`.
  void Vider(Type type);
  // The working table's current row becomes the address of `type`.
  void PrendreCourante(Type type);
  // The main address of its use in the working table, else a blank one.
  void ChargerPrincipale(Type type);
  // Loads both main addresses (addresses page) and shows `type`.
  void Charger();
  // Stores the address of `type` into the working table; nothing for an
  // empty one. A main address takes the flag from the other of its use.
  // False when a write failed (the flags are then kept).
  bool Stocker(Type type);
  // A new customer: the shown address's text goes to the other address
  // when that one has none. True when copied.
  bool CopierTexte();
  // A change in the shown address's fields.
  void Modifiee();
  // A stored address of the party (address record) chosen for the
  // shown kind: the working row of that use with the same text becomes
  // the shown address, marked changed; without one, a copy of the chosen
  // address (not main) becomes a new address of that kind. False, nothing
  // changed, for a blank address.
  bool PrendreEnregistree(const uint8_t* adresse);
  // The post code of record `ville` (post-code table) was chosen for the
  // shown address: its code, city and country; for a new party the
  // other address takes them too when it has no post code. Then the party
  // hears of it (a customer takes the representative of the billing
  // address's department).
  void PrendreCodePostal(const uint8_t* ville);

 private:
  CTiersLignes& m_fiche;
  bool m_principale;
  Type m_affiche = facturation;
  std::array<Adresse, 2> m_adresses;
};

// The contact being edited on the contacts page.
class CCliContactEditeur {
 public:
  explicit CCliContactEditeur(CTiersLignes& fiche);

  uint8_t* Row() { return m_row.data(); }
  long GetPosition() const { return m_position; }
  bool IsNouveau() const { return m_nouveau; }
  bool IsModifie() const { return m_modifie; }
  CCliAdresseEditeur& GetAdresses() { return m_adresses; }

  // No name, first name, function, interlocutor, phone, fax, mobile,
  // e-mail nor web site (a web password alone leaves a contact empty).
  static bool IsVide(const uint8_t* row);
  bool IsAStocker() const { return (m_nouveau || m_modifie) && !IsVide(m_row.data()); }
  // Shows the working row at `position` (-1: none) with its addresses.
  void Afficher(long position);
  // An empty new contact with new blank addresses.
  void Ajouter();
  // A field changed (`control` 0: no field); `grilleVide` whether the list
  // is empty; `champAdresse` a change in the contact's address fields.
  void Modifie(int control, bool grilleVide, bool champAdresse);
  // Stores the contact (and first its addresses) into the working table;
  // nothing for an empty contact. A main contact takes the flag from the
  // other. False when refused (web password too short, message 5404 over
  // `parent`) or a write failed.
  bool Stocker(QWidget* parent);
  // Deletes the contact at `position` from the working table, nothing
  // asked; its addresses stay.
  bool Supprimer(long position);

 private:
  CTiersLignes& m_fiche;
  std::vector<uint8_t> m_row;
  long m_position = -1;
  bool m_nouveau = false;
  bool m_modifie = false;
  CCliAdresseEditeur m_adresses;
};

class CClientFiche : public CTiersLignes {
 public:
  // Messages.
  enum : unsigned {
    kAppliquerFamille = 5598, kDateAnniversaire = 2237, kIbanInexact = 6754, kRibInexact = 4081, kBicInexact = 7388,
    kNiveauRelance = 5972, kCodeVide = 5652, kCodeFideliteExiste = 6951,
  };
  // The reminder warnings of the account page.
  enum : unsigned {
    kSansAdresseFacturation = 28172, kAdresseInvalide = 28173, kContactSansMail = 28174, kContactSansFax = 28175,
  };
  // Reminder kinds.
  enum : uint8_t { relanceAucune = 0, relanceMail = 1, relanceCourrier = 2, relanceFax = 3 };
  static constexpr int kTaillePrecedent = 2134;

  // `record`: the view's buffer (customer record).
  explicit CClientFiche(uint8_t* record);
  ~CClientFiche();
  CClientFiche(const CClientFiche&) = delete;
  CClientFiche& operator=(const CClientFiche&) = delete;

  uint8_t* Record() const override { return m_record; }
  uint8_t GetTypeTiers() const override { return CAdresses::tiersClient; }
  const CClientCachet& GetCachet() const override { return m_cachet; }
  CCliContactsTemp& GetContacts() override { return *m_contacts; }
  CCliAdressesTemp& GetAdresses() override { return *m_adresses; }
  Chaine GetCode() const override;
  Chaine GetNom() const override;
  bool IsNouveau() const override { return m_nouveau; }
  // The representative of the billing address's department, when one has
  // it, becomes the customer's.
  void CodePostalChoisi(const uint8_t* facturation) override;
  void SetNouveau(bool nouveau) { m_nouveau = nouveau; }
  // The company's country (blank addresses take it).
  static uint16_t PaysDefaut();
  static bool IsCodeAuto();
  // The register program's profile: fewer pages, no bank, reminder,
  // account or memo step at the save, the company's currency, a family
  // applied without question.
  static bool IsCaisse();
  static bool IsModelesParClient();

  // A new record from the list's search text: as name, and upper-cased as
  // code (10 characters), both cleared when that code names a customer;
  // both addresses in the company's country. True when name or code is
  // left filled (the view is then modified).
  bool PrepareNouveau(const Chaine& recherche);
  // The record as loaded or saved becomes the previous one.
  void PrendrePrecedent();
  Chaine GetCodePrecedent() const;

  // The working rows: deleted (every row of this view), loaded from the
  // stored contacts and addresses of the record's code. Loading returns the
  // working position of the main billing contact, else of the first one
  // (-1: none).
  void SupprimerLignes();
  long ChargerLignes();
  bool IsLignesChargees() const override { return m_lignesChargees; }
  // The rows of the previous code take the record's code; stops at a
  // failed update. Then the record's code is the previous one.
  bool DeplacerLignes();
  // The working rows of party kind `type` under code `from` (every row of
  // `table` its filter shows) take code `to`; false at a failed update.
  static bool MoveRows(GDataTable& table, int codeOffset, int type, const Chaine& from, const Chaine& to);

  // The account number from the root, the code or the name (family record
  // `famille`, null: none), unless one is there and the mode is root only.
  void CalcNoCompte(const uint8_t* famille, bool force);
  // The family of code `code` (read into `famille`); false when none.
  static bool LireFamille(const Chaine& code, std::vector<uint8_t>& famille);
  // Yes to question 5598: every group of the family's settings copied in.
  void AppliquerFamille(const uint8_t* famille);
  void SetReponseFamille(int answer) { m_reponseFamille = answer; }

  // --- bank page -------------------------------------------------------
  static CBanqueFiche::Compte CompteBancaire(int entry);
  // The payment mode of code `code` (read into `mode`); false when none.
  static bool LireModeReglement(const Chaine& code, std::vector<uint8_t>& mode);
  // The payment mode's ten due-date lines and its code become the
  // customer's terms.
  void CopierModeReglement(const uint8_t* mode);
  // Where a party record keeps its ten due-date rules (days, kind, day of
  // month, two further bytes) and the payment mode's code.
  struct ReglesTerme {
    int jours, type, jour, condition, mois30, code, largeurCode;
  };
  static void CopierReglesMode(uint8_t* record, const ReglesTerme& at, const uint8_t* mode);
  // The customer's own first due date may be edited: the mode has due
  // dates and a single one.
  static bool IsTermeUnique(const uint8_t* mode);
  // The kind of the first due date (0 net, 1 end of month, 2 end of ten
  // days, 3 end of month plus days); net and ten days have no day of month.
  void SetTypeTerme(uint8_t kind);

  // --- sales page ------------------------------------------------------
  // The tax kind of an exemption: 6 both contributions, 4 the DEEE only,
  // 5 the furniture eco-contribution only, 3 none.
  static uint8_t TypeExoneration(bool deee, bool eco);
  // The VAT number without its blanks; true when one was removed.
  bool NettoyerNumTVA();

  // --- account page ----------------------------------------------------
  // The warning the reminder kind calls for (0: none), from the working
  // rows.
  unsigned AvertissementRelance();
  // Fax reminder flag follows the kind.
  void SetTypeRelance(uint8_t kind);
  // The account's balances in the linked accounting, in the page's order:
  // due, not yet due, total of its entries by due date, then the debit,
  // credit and balance of the chart of accounts; all 0 for an account the
  // chart does not hold. False, nothing given, without the accounting link.
  enum { soldeEchu, soldeAEchoir, soldeTotal, soldeDebit, soldeCredit, soldeSolde, kNbSoldes };
  bool SoldesComptables(std::array<double, kNbSoldes>& soldes) const;

  // --- loyalty page ----------------------------------------------------
  // The card's expiry date from its opening date and validity.
  void CalcExpirationFidelite();
  // Each total is its carry-forward plus its current value.
  void CalcTotauxFidelite();
  // Every carry-forward and current value 0, the card opened now.
  void RazFidelite();
  // Any of the five totals not zero.
  bool IsFideliteUtilisee() const;
  // The carry-forwards may be typed: a customer without code yet, or one
  // whose carry-forwards were not changed today.
  bool IsReportModifiable() const;

  // --- links -----------------------------------------------------------
  // The addresses opened with the desktop, built from the record's text;
  // empty when the text cannot make one (an address with a line break,
  // '?' or '&' is refused).
  static Chaine LienMail(const Chaine& address);
  static Chaine LienWeb(const Chaine& site);
  // An address text for a link: one line, no query of its own.
  static bool IsTexteLien(const Chaine& text);
  enum Lien { lienCarte, lienItineraire, lienSolvabilite };
  Chaine LienMenu(Lien kind) const;
  // The map (lienCarte) or route (lienItineraire) link to a place: the
  // address's lines, post code, city and country. Empty when nothing is
  // given or a part holds '?' or '&' (or a line break, but for the
  // address's own lines).
  static Chaine LienLieu(Lien kind, const Chaine& adresse, const Chaine& cp, const Chaine& ville,
                         const Chaine& pays = Chaine());

  // --- register --------------------------------------------------------
  // A text read by the register's scanner or card reader, for the loyalty
  // card: kept (20 characters at most) only when it has the loyalty
  // card's form (letters and digits); a payment card's track ('=' or a
  // number passing the Luhn check) is refused. True when the record took it;
  // `question` is asked (6951) over `parent` when a code is already there.
  bool PrendreCodeFidelite(QWidget* parent, const Chaine& read);
  static bool IsCarteBancaire(const Chaine& read);

  // --- save ------------------------------------------------------------
  // The checks and completions before the record is written. `pageFautive`
  // receives the template of the page to show on a refusal (0: none).
  struct Validation {
    CCliAdresseEditeur* adresses = nullptr;  // the addresses page's editor, when shown
    CCliContactEditeur* contact = nullptr;   // the contacts page's editor, when shown
    Chaine civilite;
    bool infosRemplies = false;
    Chaine memoRtf;
    bool memoVide = true;
    CImages* image = nullptr;  // the information page's picture, when shown
    int pageFautive = 0;
    bool codeFautif = false;
  };
  bool Validate(QWidget* parent, Validation& v);
  // The write-back after the record was stored: the customer's contacts
  // and addresses replaced by the working rows, the record's principal
  // addresses rebuilt and the record updated once more, in one
  // transaction. False, the stored contacts and addresses left as they
  // were, when a write failed.
  bool AfterSave(GDataTable& clients);
  // The user declined to save: the working rows go.
  void Abandonner() { SupprimerLignes(); m_lignesChargees = false; }

  // Pages of the sheet.
  enum Page {
    pageAdresses = 4188, pageContacts = 4635, pageVente = 4190, pageStatistiques = 4104, pageInfos = 4185,
    pageModeles = 4762, pageChampsPerso = 4140, pageBanque = 4187, pageCompte = 4191, pageDivers = 4300,
    pageFidelite = 4535, pageHistoFidelite = 28037, pageAbonnements = 28144
  };

 private:
  friend class CCliAdresseEditeur;
  friend class CCliContactEditeur;
  // The loyalty date or membership changed: the card's start instant (now
  // for today, else the date at midnight), which the counting start never
  // precedes for a member.
  void DaterFidelite();

  uint8_t* m_record;
  CClientCachet m_cachet;
  std::unique_ptr<CCliContactsTemp> m_contacts;
  std::unique_ptr<CCliAdressesTemp> m_adresses;
  std::unique_ptr<CClient> m_clients;
  std::vector<uint8_t> m_precedent;
  bool m_nouveau = true;
  bool m_lignesChargees = false;
  int m_reponseFamille = 7;
  bool m_copierFactures = false;
  // The information page's memo and picture, kept by the checks and
  // written with the customer.
  struct Annexes {
    bool aEcrire = false;
    Chaine memoRtf;  // empty: no memo
    CImages* image = nullptr;
  } m_annexes;
};
