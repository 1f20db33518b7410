#pragma once
// CFourn: the supplier file. Its writes stamp new suppliers and keep the
// main order and pickup addresses (CAdresses) equal to the record's two
// address blocks; its deletion takes the supplier's statistics, contacts
// and addresses with it, and is refused (IsSupprimable) while documents,
// article prices or payments use the supplier. Purchase documents and
// supplier payments move its running figures. It computes the fields
// shown in views and reports, free codes, account numbers and the copy of
// a supplier family's rules, and imports suppliers from files.
// User-interface thread.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"

class CContacts;
class QComboBox;
class QWidget;

// The bounds a list or a report page puts on the suppliers; an empty bound
// is not applied.
struct SupplierFilter {
  char codeDe[11] = {}, codeA[11] = {};
  char nomDe[37] = {}, nomA[37] = {};
  char cpDe[10] = {}, cpA[10] = {};
  char familleDe[7] = {}, familleA[7] = {};
  int16_t etat = 2;  // 2 every state, else the state required
};

// The options of a supplier import.
class CFournImport : public EAuxImport {
 public:
  // An empty pickup address takes the order address.
  bool bCopierAdresseCommande = false;
  // New suppliers get a generated code, an account number.
  bool bGenererCode = false;
  bool bCalculerNoCompte = false;
  // New suppliers' payment mode and family, when they exist.
  Chaine codeModeRegl;
  Chaine codeFamille;
};

class CFourn : public GDataTable {
 public:
  static constexpr int kTableId = dict::Fourn::kTableId;

  // Record layout.
  static constexpr int kCode = dict::Fourn::Code.offset;  // key 0
  static constexpr int kTailleCode = dict::Fourn::Code.width;
  static constexpr int kNom = dict::Fourn::Nom.offset;  // key 1
  static constexpr int kTailleNom = dict::Fourn::Nom.width;
  static constexpr int kAdrCommande = 63;  // block of 147 bytes with country and flag
  static constexpr int kCPCommande = dict::Fourn::CPAdresseCde.offset;
  static constexpr int kTailleCP = dict::Fourn::CPAdresseCde.width;
  static constexpr int kPaysCommande = dict::Fourn::PaysCommande.offset;
  static constexpr int kAdrCommandeIncomplete = dict::Fourn::AdrCommandeIncomplete.offset;
  static constexpr int kAdrEnlevement = dict::Fourn::AdrEnlevement.offset;
  static constexpr int kPaysEnlevement = dict::Fourn::PaysEnlevement.offset;
  static constexpr int kAdrEnlevementIncomplete = dict::Fourn::AdrEnlevementIncomplete.offset;
  static constexpr int kTailleAdresseTexte = dict::Fourn::AdrEnlevement.width;
  static constexpr int kTailleBlocAdresse =
      dict::Fourn::AdrEnlevementIncomplete.End() - dict::Fourn::AdrEnlevement.offset;
  static constexpr int kTypeFourn = dict::Fourn::TypeFourn.offset;
  static constexpr int kNumTVAIntra = dict::Fourn::NumTVAIntra.offset;
  static constexpr int kTailleNumTVAIntra = dict::Fourn::NumTVAIntra.width;
  static constexpr int kCodeModeRegl = dict::Fourn::CodeModeRegl.offset;
  static constexpr int kTailleCodeModeRegl = dict::Fourn::CodeModeRegl.width;
  static constexpr int kRemiseTTC = dict::Fourn::RemiseTTC.offset;
  static constexpr int kCodeDevise = dict::Fourn::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::Fourn::CodeDevise.width;
  static constexpr int kNbExemplaires = dict::Fourn::NbExemplaires.offset;
  static constexpr int kNoCompte = dict::Fourn::NoCompte.offset;
  static constexpr int kTailleNoCompte = dict::Fourn::NoCompte.width;
  static constexpr int kCodeDepot = dict::Fourn::CodeDepot.offset;
  static constexpr int kBIC = dict::Fourn::BIC.offset;
  static constexpr int kIBAN = dict::Fourn::IBAN.offset;
  static constexpr int kCAAchats = dict::Fourn::CAAchats.offset;
  static constexpr int kSolde = dict::Fourn::Solde.offset;
  static constexpr int kDateCreation = dict::Fourn::DateCreation.offset;
  static constexpr int kDateDerniereFacture = dict::Fourn::DateDerniereFacture.offset;
  static constexpr int kPrefixeDerniereFacture = dict::Fourn::PrefixeDerniereFacture.offset;
  static constexpr int kTaillePrefixe = dict::Fourn::PrefixeDerniereFacture.width;
  static constexpr int kNumeroDerniereFacture = dict::Fourn::NumeroDerniereFacture.offset;
  static constexpr int kRazCumuls = dict::Fourn::RazCumuls.offset;  // 8 bytes cleared with the running figures
  static constexpr int kDelaiLivraison = dict::Fourn::DelaiLivraison.offset;
  static constexpr int kCodeFamille = dict::Fourn::CodeFamille.offset;  // key 3
  static constexpr int kTailleCodeFamille = dict::Fourn::CodeFamille.width;
  static constexpr int kEtat = dict::Fourn::Etat.offset;
  static constexpr int kAutoLiquidation = dict::Fourn::AutoLiquidation.offset;
  // Derived fields, after the stored record.
  static constexpr int kEntier1304 = dict::Fourn::Entier1304.offset;
  static constexpr int kOctet1308 = dict::Fourn::Octet1308.offset;
  static constexpr int kEncours = dict::Fourn::Encours.offset;
  static constexpr int kLibelleType = dict::Fourn::UString.offset;
  static constexpr int kTailleLibelleType = dict::Fourn::UString.width;
  static constexpr int kAdrCommandeLignes = dict::Fourn::LigneAdresseCde.offset;  // three lines of 39
  static constexpr int kAdrEnlevementLignes = dict::Fourn::LigneAdresseEnlevement.offset;
  static constexpr int kTailleLigne = dict::Fourn::LigneAdresseCde.width;
  static constexpr int kContact = 1572;  // main contact's block, then its number
  static constexpr int kContactEnlevement = dict::Fourn::ContactEnlevement.offset;
  static constexpr int kCodeBanqueRIB = dict::Fourn::CodeBanqueRIBIBAN.offset;
  static constexpr int kCodeGuichetRIB = dict::Fourn::CodeGuichetRIB.offset;
  static constexpr int kNumCompteRIB = dict::Fourn::NumeroCompteRIB.offset;
  static constexpr int kCleRIB = dict::Fourn::CleCompteRIB.offset;
  static constexpr int kTexteBIC = dict::Fourn::BIC2.offset;
  static constexpr int kTailleTexteBIC = dict::Fourn::BIC2.width;

  // Supplier-family record.
  static constexpr int kFamilleRacine = dict::FamilleFourn::Compte.offset;
  static constexpr int kTailleFamilleRacine = dict::FamilleFourn::Compte.width;
  static constexpr int kFamilleType = dict::FamilleFourn::Regime.offset;
  static constexpr int kFamilleModeNoCompte = dict::FamilleFourn::TypeCompte.offset;
  static constexpr int kFamilleAutoLiquidation = dict::FamilleFourn::LiquidationAuto.offset;
  static constexpr int kTableFamilles = dict::FamilleFourn::kTableId;

  // States.
  enum : int16_t { etatActif = 0, etatInactif = 1, etatTous = 2 };

  // Messages.
  static constexpr unsigned kFournRattachePieces = 5886;
  static constexpr unsigned kFournRattacheArticles = 5887;
  static constexpr unsigned kFournRattachePaiements = 6818;
  static constexpr unsigned kAdrCommandeIncompleteMessage = 5899;
  static constexpr unsigned kAdrEnlevementIncompleteMessage = 5901;
  static constexpr unsigned kCodesEpuises = 61281;

  CFourn();
  ~CFourn() override;

  // One printed copy, the company's currency, country and discount basis.
  void InitBuffer() override;
  // Stamps the creation date, makes sure of the main addresses and points
  // the main contact at them, then inserts.
  long Insert() override;
  // Mirrors the two address blocks into the main addresses, then updates.
  long Update(long position = -1) override;
  // In one transaction deletes the supplier's statistics, contacts,
  // addresses and the record. False, nothing changed, when the record is
  // held elsewhere or a step fails. Does not ask IsSupprimable.
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;
  bool IsInFilter() override;

  // False while purchase documents or their lines, article prices or
  // purchase payments use the supplier; the first of them is named over
  // `parent` when `tell`.
  bool IsSupprimable(QWidget* parent, bool tell);
  // True, after its message over `parent`, when an address is incomplete.
  bool IsAdresseIncomplete(QWidget* parent);
  bool IsIBANFrancais() const;

  // Adds (or takes back) a payment to the supplier of the buffer's code,
  // under a waiting lock. False when it is not found or not written.
  bool MajSolde(double montant, bool ajout);
  // Applies (ajout) or takes back a purchase document's effect: last
  // invoice, purchase turnover, reactivation and, with `majRegle`, the
  // amount settled. `piece` is the header record; it is left unchanged.
  // False when the supplier is not found or not written.
  bool MajCumulsPiece(const uint8_t* piece, bool ajout, bool majRegle);
  // Clears the running figures and the last invoice of the buffer.
  void RazCumuls();

  // A free code made from the name (see parties::GenererCode). False, the
  // code unchanged, with a message over `parent`, when every counter of
  // the stem is taken.
  bool GenererCode(QWidget* parent = nullptr);
  // The account number from the family's (or the company's) root and rule.
  void CalcNoCompte(const uint8_t* famille);
  // A copy of the supplier `source` under `code`, or, with a `nom`
  // (automatic codes), under the code made from that name: running
  // figures, account and address blocks start afresh; its supplier prices
  // (none of them main), memo, picture, contacts and addresses are
  // copied, all in one transaction. The copy's position (the buffer holds
  // it), or -1 with nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code, const Chaine& nom, QWidget* parent = nullptr);
  // The family's type, account and reverse-charge rules, each when asked.
  void AppliquerFamille(const uint8_t* famille, bool compte, bool type, bool autoLiquidation);

  // "Tous" (2, with `avecTous`), "Actif" (0), "Inactif" (1); `etat`
  // selected.
  static void RemplirComboEtat(QComboBox* combo, bool avecTous, int16_t etat);

  // Import of suppliers (see GDataTable).
  bool OnVerifyImporte() override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;

  void SetFiltre(const SupplierFilter* filtre) { m_filtre = filtre; }
  void SetChargerContacts(bool on) { m_chargerContacts = on; }
  void SetGererAdresses(bool on) { m_gererAdresses = on; }
  CContacts* GetContacts() const { return m_contacts.get(); }

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  Chaine Code() const;
  long LireVerrouiller(const char* code);
  void ImporterContact();

  const SupplierFilter* m_filtre = nullptr;
  bool m_chargerContacts = true;
  bool m_gererAdresses = true;
  std::unique_ptr<CContacts> m_contacts;
};
