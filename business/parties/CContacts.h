#pragma once
// CContacts: the contacts of customers and suppliers, and contacts of no
// party. Each contact's data is one block that the party records, the
// documents and the other tables copy whole; CopierBlocContact is the one
// way to copy it, and leaves the web password out. The web password itself
// is never stored: the writes keep only its Argon2id hash, beside the
// block. User-interface thread.
#include <cstdint>
#include <string>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "dict/Contacts.h"

class QComboBox;
class QWidget;

// The options of an import of contacts: the criteria on which a row finds
// the contact of its party that it updates (none ticked: every row creates
// a contact). A ticked criterion whose columns the import does not bring
// matches no contact.
class EContactAuxImport : public EAuxImport {
 public:
  bool DoublonNomPrenom = false;
  bool DoublonInterlocuteur = false;
  bool DoublonEMail = false;
};

class CContacts : public GDataTable {
 public:
  static constexpr int kTableId = dict::Contacts::kTableId;

  // Record layout.
  static constexpr int kTypeTiers = dict::Contacts::TypeTiers.offset;       // 0 customer, 2 supplier, 3 no party
  static constexpr int kCodeTiers = dict::Contacts::CodeTiers.offset;
  static constexpr int kCodeTiersSize = dict::Contacts::CodeTiers.width;
  static constexpr int kCleTiersSize = dict::Contacts::CodeTiers.End();  // kind + code
  static constexpr int kContact = dict::Contacts::Civilite.offset;       // the block copied whole
  static constexpr int kContactSize = dict::Contacts::Court472.offset - dict::Contacts::Civilite.offset;
  static constexpr int kBlocSize =
      dict::Contacts::Court472.End() - dict::Contacts::Civilite.offset;  // the block and the number after it
  static constexpr int kCivilite = dict::Contacts::Civilite.offset;
  static constexpr int kNomContact = dict::Contacts::NomContact.offset;
  static constexpr int kNomContactSize = dict::Contacts::NomContact.width;
  static constexpr int kFonction = dict::Contacts::Fonction.offset;
  static constexpr int kNom = dict::Contacts::Nom.offset;
  static constexpr int kNomSize = dict::Contacts::Nom.width;
  static constexpr int kPrenom = dict::Contacts::Prenom.offset;
  static constexpr int kPrenomSize = dict::Contacts::Prenom.width;
  static constexpr int kEMail = dict::Contacts::AdresseMail.offset;
  static constexpr int kEMailSize = dict::Contacts::AdresseMail.width;
  static constexpr int kMotDePasseWeb = dict::Contacts::MotDePasseWeb.offset;
  static constexpr int kMotDePasseWebSize = dict::Contacts::MotDePasseWeb.width;
  static constexpr int kDateModification = dict::Contacts::DateModification.offset;
  static constexpr int kHeureModification = dict::Contacts::HeureModification.offset;
  static constexpr int kPrincipalFacturation = dict::Contacts::PrincipalFacturation.offset;
  static constexpr int kPrincipalLivraison = dict::Contacts::PrincipalLivraison.offset;
  static constexpr int kNumAdresseFact = dict::Contacts::NumAdresseFact.offset;
  static constexpr int kNumAdresseLiv = dict::Contacts::NumAdresseLiv.offset;
  static constexpr int kHashMotDePasseWeb = dict::Contacts::HashMotDePasseWeb.offset;
  static constexpr int kHashMotDePasseWebSize = dict::Contacts::HashMotDePasseWeb.width;
  // The password's place within the block.
  static constexpr int kMotDePasseDansBloc = kMotDePasseWeb - kContact;

  enum : uint8_t { tiersClient = 0, tiersFournisseur = 2, tiersAucun = 3 };
  // Keys.
  enum { cleTiersNom = 6, clePrincipalFact = 8, clePrincipalLiv = 9, cleTiers = 10 };

  // "Client", "Fournisseurs", "Autres".
  static constexpr unsigned kTexteClient = 6757, kTexteFournisseurs = 4981, kTexteAutres = 5079;
  // "Le mot de passe de chacun des contacts doit être composé de 4
  // caractères au minimum !"
  static constexpr unsigned kMotDePasseTropCourt = 5404;
  static constexpr int kMotDePasseMin = 4;

  CContacts();
  // A table of the same structure on a temporary file (record views).
  explicit CContacts(bool temporaire);

  // Copies the contact block of the contact record `contact` (with the
  // number after it, kBlocSize bytes) to `destination`, the web password's
  // bytes left zero. Documents, actions, events and representatives copy a
  // contact only through it.
  static void CopierBlocContact(void* destination, const void* contact);
  // The same from a block already copied elsewhere (`bloc`: kBlocSize
  // bytes of a document, an action or an event).
  static void CopierBloc(void* destination, const void* bloc);
  // Moves a web password typed into the record's password field into its
  // hash and wipes the field; nothing to do when the field is empty. False
  // when the password could not be hashed (the field is wiped all the same).
  static bool ProtegerMotDePasseWeb(uint8_t* record);
  // True when `password` is the web password of the contact in the buffer.
  bool VerifierMotDePasseWeb(const char* password) const;
  // Whether the contact in the buffer has a web password; removes it.
  bool HasMotDePasseWeb() const;
  void EffacerMotDePasseWeb();
  // A web password the contact may take: empty, or of 4 characters or
  // more; otherwise message 5404 over `parent`.
  static bool IsMotDePasseWebAcceptable(QWidget* parent, const char* password);

  // Stamps a new contact (unless temporary), composes its display name and
  // keeps its web password as a hash; then inserts. With
  // SetUniciteContactsPrincipaux the other main contacts lose their flag.
  // -1, nothing stored, when the password cannot be hashed.
  long Insert() override;
  // Notes the change for the registers, stamps, composes, hashes, updates.
  long Update(long position = -1) override;
  // Deletes the contact once the rights (34 customers, 42 suppliers), the
  // record lock allow it.
  bool DeleteOne(long position = -1) override;

  // Import of contacts (options: EContactAuxImport). A contact of a
  // customer (0) or a supplier (2) names an existing party, else it
  // becomes a contact of no party (3, its code cleared); one of no party
  // loses both main marks, a supplier's its delivery mark. With criteria,
  // the row updates the first contact of its party equal to it on each of
  // them, case aside; else it creates one.
  long OnImporteSeek(ErFieldComposite& fields, EAuxImport* aux) override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;

  void SetUniciteContactsPrincipaux(bool on) { m_unicite = on; }
  bool IsTemporaire() const { return m_temporaire; }

  // Key range 6 on the party's kind and code.
  void SetRangeClient(const char* code) { SetRangeTiers(tiersClient, code); }
  void SetRangeFourn(const char* code) { SetRangeTiers(tiersFournisseur, code); }
  void SetRangeTiers(uint8_t type, const char* code);
  // The contacts of a party copied to the party `code` of the same
  // kind, stamped now. False at the first that cannot be written.
  bool CopierTiers(uint8_t type, const Chaine& source, const Chaine& code);
  void SetRangeTypeClient(int key);
  void SetRangeTypeFourn(int key);
  // The customer's main billing / delivery contact (the supplier's main
  // contact serves both): its position, current; -1.
  long GetContactFactClient(const void* client) { return Principal(tiersClient, client, clePrincipalFact); }
  long GetContactLivClient(const void* client) { return Principal(tiersClient, client, clePrincipalLiv); }
  long GetContactFactFourn(const void* fourn) { return Principal(tiersFournisseur, fourn, clePrincipalFact); }
  long GetContactEnlevementFourn(const void* fourn) { return Principal(tiersFournisseur, fourn, clePrincipalFact); }
  // The supplier's contact flagged main for pickups (the record views keep
  // one of each use).
  long GetContactLivFourn(const void* fourn) { return Principal(tiersFournisseur, fourn, clePrincipalLiv); }
  // The party's contact whose block equals `bloc` (kBlocSize bytes; the
  // web password is not compared); -1.
  long ChercherContact(const void* bloc, uint8_t type, const char* code);
  // An empty display name becomes the last name and the first name.
  void ComposerNomContact();
  // The party's other main contacts of the same use as the contact at
  // `position` lose their flag; the table is left on that contact.
  void RendreContactsPrincipauxUniques(long position);
  // "Client" (0), "Fournisseurs" (2), "Autres" (3).
  static void RemplirComboTypeContact(QComboBox* combo);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long Principal(uint8_t type, const void* party, int key);
  // The party of the contact in the buffer as the import rules give it.
  void NormaliserTiersImporte();
  bool AvantEcriture();

  bool m_temporaire = false;
  bool m_unicite = false;
};

// The working copy of the record views: CContacts on a temporary file.
class CContactsTemp : public CContacts {
 public:
  CContactsTemp() : CContacts(true) {}
};
