#pragma once
// CAdresses: the addresses of customers and suppliers. Each address has a
// use (customer: billing or delivery; supplier: order or pickup), one main
// address per use, and a number within its party. The main address of a
// use and the party record's block of that use are kept equal: a write of
// a main address copies it into the party, and the party's writes copy
// their blocks into the main addresses (CClient). User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Adresses.h"
#include "dict/Client.h"

class CContacts;
class QWidget;

class CAdresses : public GDataTable {
 public:
  static constexpr int kTableId = dict::Adresses::kTableId;

  // Record layout.
  static constexpr int kTypeTiers = dict::Adresses::TypeTiers.offset;
  static constexpr int kCodeTiers = dict::Adresses::CodeTiers.offset;
  static constexpr int kCodeTiersSize = dict::Adresses::CodeTiers.width;
  static constexpr int kAdresse = dict::Adresses::Adresse.offset;      // text, postcode, city, country, incomplete
  static constexpr int kTexteSize = dict::Adresses::Adresse.width;
  static constexpr int kCP = dict::Adresses::CP.offset;
  static constexpr int kCPSize = dict::Adresses::CP.width;
  static constexpr int kVille = dict::Adresses::Ville.offset;
  static constexpr int kVilleSize = dict::Adresses::Ville.width;
  static constexpr int kPays = dict::Adresses::Pays.offset;
  static constexpr int kIncomplete = dict::Adresses::Incomplete.offset;
  static constexpr int kDateModification = dict::Adresses::DateModification.offset;
  static constexpr int kHeureModification = dict::Adresses::HeureModification.offset;
  static constexpr int kPrincipale = dict::Adresses::Principale.offset;
  static constexpr int kUsage = dict::Adresses::Usage.offset;
  static constexpr int kNumAdresse = dict::Adresses::NumAdresse.offset;
  static constexpr int kEstClient = dict::Adresses::EstClient.offset;
  // The unit compared and copied with a party's block.
  static constexpr int kUniteSize = dict::Adresses::Incomplete.End() - dict::Adresses::Adresse.offset;
  // The party records' blocks (customers and suppliers alike).
  static constexpr int kBlocTiersFacturation = dict::Client::AdresseFacturation.offset;
  static constexpr int kBlocTiersLivraison = dict::Client::AdresseLivraison.offset;

  enum : uint8_t { usageLivraison = 0, usageFacturation = 1 };
  enum : uint8_t { tiersClient = 0, tiersFournisseur = 2 };
  enum { cleTexte = 0, clePrincipale = 1, cleNumero = 2 };

  // Questions of the deletion.
  static constexpr unsigned kAdresseTexte = 6803;  // "Adresse : %s"
  static constexpr unsigned kSupprimerPrincipaleFact = 6797, kSupprimerPrincipaleLiv = 6798;
  static constexpr unsigned kSupprimerPrincipaleCommande = 7173, kSupprimerPrincipaleEnlevement = 7172;
  static constexpr unsigned kContactsLies = 6710, kConfirmerSuppression = 5653;

  CAdresses();
  // A table of the same structure on a temporary file (record views).
  explicit CAdresses(bool temporaire);

  void SetSynchroniserTiers(bool on) { m_synchroniser = on; }
  bool IsTemporaire() const { return m_temporaire; }

  // Stamps (unless temporary), numbers a new address, inserts (renumbering
  // once when another workstation took the number meanwhile); a main
  // address is then copied into its party.
  long Insert() override;
  long Update(long position = -1) override;
  // Checks the rights (34 customers, 42 suppliers) and the record lock,
  // then in one transaction: clears the party's block of a main address,
  // detaches the contacts that pointed to it and deletes the address.
  // False, nothing changed, when refused or when a write fails.
  bool DeleteOne(long position = -1) override;
  // The same without the rights: the party's own writes remove the main
  // address whose block they emptied.
  bool SupprimerAdresse(long position);
  void CalcExtensions() override;

  // Ranges of a party's addresses (of one use).
  void SetRangeClient(const char* code) { SetRangeTiers(tiersClient, code, -1); }
  void SetRangeFourn(const char* code) { SetRangeTiers(tiersFournisseur, code, -1); }
  void SetRangeClientUsage(const char* code, uint8_t use) { SetRangeTiers(tiersClient, code, use); }
  void SetRangeFournUsage(const char* code, uint8_t use) { SetRangeTiers(tiersFournisseur, code, use); }
  void SetRangeTiers(uint8_t type, const char* code, int use);
  // The addresses of a party copied to the party `code` of the same
  // kind, stamped now. False at the first that cannot be written.
  bool CopierTiers(uint8_t type, const Chaine& source, const Chaine& code);

  // The main address of a use of the party record `party`: its position,
  // current; -1.
  long GetAdresseFactClient(const void* party) { return GetPrincipale(tiersClient, party, usageFacturation); }
  long GetAdresseLivClient(const void* party) { return GetPrincipale(tiersClient, party, usageLivraison); }
  long GetAdresseCommandeFourn(const void* party) { return GetPrincipale(tiersFournisseur, party, usageFacturation); }
  long GetAdresseEnlevementFourn(const void* party) { return GetPrincipale(tiersFournisseur, party, usageLivraison); }
  long GetPrincipale(uint8_t type, const void* party, uint8_t use);
  // The address a contact record points to for billing (order) / delivery
  // (pickup); -1.
  long GetAdresseContact(const void* contact);
  long GetAdresseLivContact(const void* contact);
  // The party's address of a use whose text is `text`; -1.
  long GetAdresseTexte(const char* code, uint8_t type, const char* text, uint8_t use);

  // Inserts the main address of a use from the party record's block.
  long CreerAdressePrincipale(const void* party, uint8_t type, uint8_t use);
  // The number of the party's main address of a use, created from the
  // block when missing; 0 when the block is empty (or cannot be written).
  int AssurerAdresseFactClient(const void* party) { return Assurer(party, tiersClient, usageFacturation); }
  int AssurerAdresseLivClient(const void* party) { return Assurer(party, tiersClient, usageLivraison); }
  int AssurerAdresseCommandeFourn(const void* party) { return Assurer(party, tiersFournisseur, usageFacturation); }
  int AssurerAdresseEnlevementFourn(const void* party) { return Assurer(party, tiersFournisseur, usageLivraison); }
  int Assurer(const void* party, uint8_t type, uint8_t use);
  // NumAdresse = 1 + the party's highest number.
  void AttribuerNumero();
  // The questions asked before deleting the address in the buffer; true
  // when the user agrees or nothing needs asking. `contacts`: the contacts
  // that may point to it (a record view's working contacts, whose range is
  // changed); null: the stored ones (or an empty working table).
  bool ConfirmerSuppression(QWidget* parent, bool askMain, bool confirm, CContacts* contacts = nullptr);

  // Whether the block of a party record at `offset` has a text, a
  // postcode or a city.
  static bool IsBlocRempli(const uint8_t* party, int offset);
  static int OffsetBloc(uint8_t use) { return use == usageFacturation ? kBlocTiersFacturation : kBlocTiersLivraison; }

  // A new party's writes: the main addresses of its two blocks made sure
  // of, and its main contacts (billing, then delivery or pickup; the
  // billing one when it has none of its own) pointed at them. Failures of
  // these side records do not stop the party's own write.
  static void AssurerAdressesTiers(const uint8_t* party, uint8_t type, CContacts& contacts);
  // A party's update: each main address follows its block, deleted when
  // the block was emptied, created when it was filled.
  static void MajAdressesTiers(const uint8_t* party, uint8_t type);
  // A party's deletion: its contacts (through `contacts`, when given) and
  // its addresses. False when one cannot be deleted.
  static bool SupprimerContactsAdresses(CContacts* contacts, uint8_t type, const char* code);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long Ecrire(long position, bool insert);
  // The main address in the buffer copied into / cleared from its party.
  bool CopierVersTiers(bool clear);
  bool Supprimer(long position);

  bool m_temporaire = false;
  bool m_synchroniser = true;
};

class CAdressesTemp : public CAdresses {
 public:
  CAdressesTemp() : CAdresses(true) {}
};
