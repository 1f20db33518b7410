#pragma once
// CRepresentant: the sales representatives. One record serves two roles:
// the agent to whom customers and sales documents are attached and who
// earns commissions by formulas (CFormule), and the salesperson who logs
// in and sells at the register, with passwords, days of activity and a
// set of rights kept in CRepresentantDroits. The register, hand-held and
// web passwords are kept only as Argon2id hashes: a new password is put in
// its clear field, and the next Insert or Update hashes it and wipes the
// clear text. User-interface thread.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Contacts.h"
#include "dict/Representant.h"
#include "dict/RepresentantDroits.h"
#include "framework/orvasse/EDate.h"

class CFormule;
class ERightsUser;
class QWidget;

// The criteria a list or report page attaches (SetFiltre).
#pragma pack(push, 1)
struct RepresentantFilter {
  char codeDe[7];
  char codeA[7];
  char nomDe[52];
  char nomA[52];
  int16_t etat;  // 2 every state, else the Etat required
};
#pragma pack(pop)
static_assert(sizeof(RepresentantFilter) == 120);

// What a commission calculation tells beside the amount.
struct CommissionDetail {
  double montantBase = 0;  // the amount the commission was computed on
  EDate dateEncaissement;  // the payment that made a collected commission due
};

// Two dates, both included.
struct PeriodeCommission {
  EDate du, au;
  bool Contient(const EDate& date) const { return !(date < du) && !(au < date); }
};

class CRepresentant : public GDataTable {
 public:
  static constexpr int kTableId = dict::Representant::kTableId;
  // The right a salesperson needs to sell at the register.
  static constexpr int kDroitVenteCaisse = 204;
  // The right to change the representatives.
  static constexpr int kDroitRepresentants = 55;
  static constexpr int kCode = dict::Representant::Code.offset;
  static constexpr int kCodeSize = dict::Representant::Code.width;
  static constexpr int kNom = dict::Representant::Nom.offset;
  static constexpr int kNomSize = dict::Representant::Nom.width;
  static constexpr int kPrenom = dict::Representant::Prenom.offset;
  static constexpr int kPrenomSize = dict::Representant::Prenom.width;
  static constexpr int kAdresse = dict::Representant::Adresse.offset;
  static constexpr int kAdresseSize = dict::Representant::Adresse.width;
  static constexpr int kCoordonnees = dict::Representant::RemisInchangeWistral.offset;  // a contact block
  static constexpr int kMotDePasseWeb = dict::Representant::Texte714.offset;            // in the contact block
  static constexpr int kMotDePasseWebSize = dict::Representant::Texte714.width;
  static constexpr int kAccesInterdit = dict::Representant::AccesInterdit.offset;
  static constexpr int kMotDePasseCaisse = dict::Representant::MotDePasseCaisse.offset;
  static constexpr int kDisponiblePDA = dict::Representant::DisponiblePDA.offset;
  static constexpr int kMotDePassePDA = dict::Representant::MotDePassePDA.offset;
  static constexpr int kMotDePasseSize = dict::Representant::MotDePasseCaisse.width;
  static constexpr int kEtat = dict::Representant::Etat.offset;  // int16: 0 active, 1 inactive
  static constexpr int kJoursActivite = dict::Representant::JoursActivite.offset;  // 7 bytes, Monday first
  static constexpr int kHashMotDePasseCaisse = dict::Representant::MotsDePasseHaches.offset;
  static constexpr int kHashSize = 112;
  static constexpr int kHashMotDePassePDA = kHashMotDePasseCaisse + kHashSize;
  // Computed fields.
  static constexpr int kCommission = dict::Representant::Commission.offset;  // double
  static constexpr int kEntier1059 = dict::Representant::Entier1059.offset;  // int32, always 2
  static constexpr int kLignesAdresse = dict::Representant::LigneAdresse.offset;  // char[39] x 3
  static constexpr int kTailleLigneAdresse = dict::Representant::LigneAdresse.width;
  // Stored after the computed fields: the Argon2id hash of the web password.
  static constexpr int kHashMotDePasseWeb = dict::Representant::HashMotDePasseWeb.offset;
  static constexpr int kHashMotDePasseWebSize = dict::Representant::HashMotDePasseWeb.width;

  enum : int16_t { etatActif = 0, etatInactif = 1, etatTous = 2 };
  // Filter modes.
  enum { filtrePDA = 2, filtreSelection = 3, filtreSelectionCaisse = 4, filtreAvecFormules = 5 };
  // Kind of the register-export journal.
  static constexpr int kJournalRepresentant = 4;
  static constexpr unsigned kClientsRattaches = 5851;
  static constexpr unsigned kPiecesRattachees = 5852;
  static constexpr unsigned kAccesRefuse = 6836;

  CRepresentant();
  ~CRepresentant() override;
  // A copy of the representative `source` under `code` with his
  // commission formulas, departments and memo, in one transaction; the
  // copy is no administrator and has none of the source's passwords (nor
  // his register rights, which stay his). The copy's position (the buffer
  // holds it), or -1 with nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // Monday 0 ... Sunday 6 of a date.
  static int JourSemaine(const EDate& date);
  // Criteria of a list or report; null: none. Not owned.
  void SetFiltre(const RepresentantFilter* filtre) { m_filtre = filtre; }

  void InitBuffer() override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  // Hashes the new passwords, then inserts. Refused (-1) when another
  // representative bears the code whatever its case: the register tells
  // its salespersons apart by code without regard to case.
  long Insert() override;
  // Notes the change for the registers, hashes the new passwords, then
  // updates.
  long Update(long position = -1) override;
  // Deletes the representative's formulas, departments and rights, then
  // the record, whatever the first deletions gave.
  bool DeleteOne(long position = -1) override;
  // Whether no customer nor sales document names the representative; the
  // refusal is shown over `parent` only when one is given and `tell`.
  bool IsSupprimable(QWidget* parent, bool tell);

  // Passwords. HasMotDePasse* is true once a password was stored.
  bool HasMotDePasseCaisse() const;
  bool HasMotDePassePDA() const;
  // The register compares salesperson passwords whatever their case.
  bool VerifierMotDePasseCaisse(const char* password) const;
  // The same on a copy of a record.
  static bool HasMotDePasseCaisse(const uint8_t* record);
  static bool VerifierMotDePasseCaisse(const uint8_t* record, const char* password);
  bool VerifierMotDePassePDA(const char* password) const;
  // The web password is compared with its case.
  bool HasMotDePasseWeb() const;
  bool VerifierMotDePasseWeb(const char* password) const;
  // Removes the password from the buffer (written by the next Update).
  void EffacerMotDePasseCaisse();
  void EffacerMotDePassePDA();
  void EffacerMotDePasseWeb();
  // Moves a web password found in the clear field of `record` into its hash
  // and wipes the field (older dossiers kept it in the clear); false when it
  // could not be hashed (the field is wiped all the same).
  static bool ProtegerMotDePasseWeb(uint8_t* record);
  // The same for a register password put in the clear field of `record`.
  static bool ProtegerMotDePasseCaisse(uint8_t* record);

  // Register: whether the salesperson may sell on `date` (invalid date:
  // the weekday of the day the table was constructed).
  bool EstDisponibleAujourdhui(const EDate& date = EDate()) const;
  // The message refusing a barred salesperson (6836 with the names).
  Chaine GetTexteAccesRefuse() const;
  // The salesperson's rights: false, and an empty set, when there are none
  // or they cannot be read.
  bool LireDroits(ERightsUser& droits);
  // Replaces the salesperson's rights in one transaction. A user who
  // administers the dossier may; a user holding kDroitRepresentants may
  // give or take only rights he holds himself, and not his own. False, the
  // former rights kept, otherwise or when a write fails.
  bool EcrireDroits(const ERightsUser& droits);
  // The same for the dossier's one-time upgrade of the salespersons'
  // rights, which the program makes and no user: without the check of the
  // current user.
  bool EcrireDroitsMiseANiveau(const ERightsUser& droits);

  // Commissions (the result goes to the buffer's Commission field).
  uint8_t* RazCommission();
  void AjouterCommission(const uint8_t* autre);
  void AppliquerFormule(double montant, const uint8_t* formule, const uint8_t* ligne, const uint8_t* piece,
                        bool deviseSociete, CommissionDetail& detail);
  void CalcCommissionLigne(const uint8_t* formule, const uint8_t* ligne, const uint8_t* article,
                           const uint8_t* piece, bool deviseSociete, const PeriodeCommission& periode,
                           CommissionDetail& detail, const uint8_t* famille);
  void CalcCommissionPiece(const uint8_t* formule, const uint8_t* piece, bool deviseSociete,
                           const PeriodeCommission& periode, CommissionDetail& detail);
  void CalcCommissionEncaissee(const uint8_t* formule, const uint8_t* piece, const uint8_t* ligne,
                               const PeriodeCommission& periode, bool deviseSociete, CommissionDetail& detail,
                               bool ttc);

 protected:
  // The weekday taken at construction, Monday 0 ... Sunday 6.
  void SetJourSemaine(int jour) { m_jourSemaine = jour; }

 private:
  bool ProtegerMotsDePasse();
  bool EnregistrerDroits(const ERightsUser& droits);
  bool AFormules(const char* code);
  double Commission() const;
  void SetCommission(double value);

  const RepresentantFilter* m_filtre = nullptr;
  int m_jourSemaine = 0;
  std::unique_ptr<CFormule> m_formules;
};

// The rights of the salespeople at the register: one record per
// representative, the rights set in a blob.
class CRepresentantDroits : public GDataTable {
 public:
  static constexpr int kTableId = dict::RepresentantDroits::kTableId;
  static constexpr int kCodeRepresentant = dict::RepresentantDroits::CodeRepresentant.offset;
  static constexpr uint32_t kVarDroits = dict::RepresentantDroits::RightsRepres.id;

  CRepresentantDroits();
  void SetRangeRepresentant(const char* code);
};
