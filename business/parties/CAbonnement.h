#pragma once
// Subscriptions: pre-paid bundles of passages a customer buys on a sales
// document and uses one passage at a time on later documents, within a
// period of months. Descriptions (what can be sold) and their articles,
// the subscriptions sold and their articles, and the history of each
// subscription (its sale and every passage). User-interface thread.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"

class CLigne;
class CPiece;

class CAbtDesc : public GDataTable {
 public:
  static constexpr int kTableId = 27017;
  static constexpr int kCodeAbtDesc = 0;
  static constexpr int kTailleCode = 17;
  static constexpr int kLibelle = 17;
  static constexpr int kTailleLibelle = 33;
  static constexpr int kNbPassages = 50;  // int16
  static constexpr int kPrixTTC = 52;
  static constexpr int kCodeTVA = 60;
  static constexpr int kDureeMois = 61;  // int16
  static constexpr int kInactif = 71;
  static constexpr int kPrixHT = 88;    // computed
  static constexpr int kTauxTVA = 96;   // computed
  enum { cleCode = 0, cleInactifCode = 1 };
  // Filter modes without a filter record.
  enum { filtreTous = 0, filtreActifs = 1, filtreInactifs = 2 };

  CAbtDesc();
  // The description of `code` (17 characters at most) by key 0 / only
  // when it is active, by key 1. Its position or -1.
  virtual long GetByCode(const char* code);
  virtual long GetByCodeKey1(const char* code);
  void SetModeFiltre(int mode) { m_modeFiltre = mode; }
  bool IsInFilter() override;
  void CalcExtensions() override;

 private:
  int m_modeFiltre = filtreTous;
};

class CAbtDescLigne : public GDataTable {
 public:
  static constexpr int kTableId = 27023;
  static constexpr int kCodeAbtDesc = 0;
  static constexpr int kQuantite = 29;
  static constexpr int kCodeArticle = 37;
  static constexpr int kDesignation = 54;
  static constexpr int kPxUnitaire = 87;
  static constexpr int kMontant = 95;  // computed

  CAbtDescLigne();
  void SetRangeAbtDesc(const char* code);
  void CalcExtensions() override;
};

class CAbtUsage : public GDataTable {
 public:
  static constexpr int kTableId = 27029;
  static constexpr int kNumAbonnement = 0;  // int32
  static constexpr int kCodeClient = 4;
  static constexpr int kTailleCodeClient = 11;
  static constexpr int kCodeAbtDesc = 15;
  static constexpr int kDureeMois = 32;
  static constexpr int kPrefixePiece = 34;
  static constexpr int kNumeroPiece = 38;
  static constexpr int kTypePiece = 42;
  static constexpr int kDateDebut = 43;
  static constexpr int kDateFin = 47;
  static constexpr int kNbPassages = 51;
  static constexpr int kNbPassagesRestants = 53;
  static constexpr int kMontantTTC = 55;
  static constexpr int kEtatAbonnement = 63;
  static constexpr int kCodeTVA = 81;
  static constexpr int kLibelle = 82;
  static constexpr int kMontantHT = 115;
  static constexpr int kLibelleEtat = 123;  // computed
  static constexpr int kTailleLibelleEtat = 33;
  static constexpr int kTauxTVA = 156;      // computed
  enum { cleNumero = 0, cleClient = 2, cleAbtDesc = 3 };
  enum Etat : uint8_t { etatNouveau = 1, etatEnCours = 2, etatTermine = 3, etatPerime = 4 };
  // Filter modes without a filter record.
  enum { filtreTous = 0, filtreClient = 1, filtreUtilisables = 2, filtreAutres = 3 };
  // Tries after the first when the number is taken.
  static constexpr int kEssaisNumero = 10;

  CAbtUsage();
  virtual long GetEqualId(int32_t numero);
  // Expiry and states are judged against this date (today by default).
  void SetAujourdhui(const EDate& date) { m_aujourdhui = date; }
  const EDate& GetAujourdhui() const { return m_aujourdhui; }
  bool IsPerime() const;
  uint8_t CalcEtat();
  // State 1 or 2 and, with a code, that customer's (case ignored).
  bool IsUtilisable(const char* codeClient);
  void SetRangeClient(const char* code);
  void SetRangeAbtDesc(const char* code);
  // A subscription sold from the description at `descriptions`' current
  // record by the document at `piece`'s current record, on the line at its
  // line table's current record; the history of the sale, the company's
  // last number and the description's articles follow, in one
  // transaction. The new position, or -1 with nothing written.
  long CreerAbonnement(CAbtDesc& descriptions, CPiece& piece);
  // The current subscription with its history and articles; the document
  // lines that referred to it forget it. True when deleted.
  bool SupprimerAbonnement();
  bool SupprimerAbonnementNum(int32_t numero);
  // Filter mode and, for modes 1 to 3, the customer record it needs.
  void SetFiltre(int mode, const uint8_t* client) {
    m_modeFiltre = mode;
    m_filtreClient = client;
  }
  bool IsInFilter() override;
  void CalcExtensions() override;
  // The text of a state, empty for another value.
  static Chaine LibelleEtat(uint8_t etat);

 private:
  EDate m_aujourdhui;
  int m_modeFiltre = filtreTous;
  const uint8_t* m_filtreClient = nullptr;
};

class CAbtUsageLigne : public GDataTable {
 public:
  static constexpr int kTableId = 27035;
  static constexpr int kNumAbonnement = 0;
  static constexpr int kQuantite = 4;
  static constexpr int kCodeArticle = 12;
  static constexpr int kDesignation = 29;

  CAbtUsageLigne();
  void SetRangeAbonnement(int32_t numero);

 protected:
  struct Temporaire {};
  explicit CAbtUsageLigne(Temporaire);
};

// The same records on a temporary file.
class CAbtUsageLigneTemp : public CAbtUsageLigne {
 public:
  CAbtUsageLigneTemp() : CAbtUsageLigne(Temporaire{}) {}
};

class CAbtHisto : public GDataTable {
 public:
  static constexpr int kTableId = 27214;
  static constexpr int kTypePiece = 0;
  static constexpr int kPrefixePiece = 1;
  static constexpr int kNumeroPiece = 5;
  static constexpr int kNbPassages = 9;
  static constexpr int kLibelle = 11;
  static constexpr int kDatePiece = 44;
  static constexpr int kTitrePiece = 48;
  static constexpr int kTailleTitre = 33;
  static constexpr int kNumAbonnement = 81;
  static constexpr int kCodeClient = 85;
  static constexpr int kCodeAbtDesc = 96;
  static constexpr int kCreation = 113;
  static constexpr int kIdLigne = 114;
  static constexpr int kLigneAbsente = 118;   // computed
  static constexpr int kEtatAbonnement = 119;  // computed
  static constexpr int kLibelleEtat = 120;     // computed
  enum { cleClient = 0, cleIdLigne = 1 };

  explicit CAbtHisto(bool tables = false);
  ~CAbtHisto() override;
  long GetByIdLigne(int32_t idLigne);
  // Key 0 limited to the customer, and to the subscription unless 0.
  void SetRangeClient(const char* code, int32_t numero);
  // The line of the current entry (and, with `piece`, its document): its
  // position, or -1 when missing or no longer on this subscription.
  long GetLigne(bool piece);
  // Moves the history of the source line to the line made from it.
  bool SuivreLigne(CLigne& source, CLigne& nouvelle, CPiece* piece, bool ecrire);
  // Gives the entry of line `idLigne` to line `nouvelleId`.
  bool RattacherLigne(int32_t idLigne, int32_t nouvelleId, CPiece* piece, bool ecrire);
  // Switches CalcExtensions off while entries are deleted or moved.
  void SetSansCalcul(bool on) { m_sansCalcul = on; }
  // The history of a document event: identity, date, customer and caption
  // of the document at `piece`'s current record.
  void CopierPiece(CPiece& piece);
  void SetFiltre(int mode, const uint8_t* client) {
    m_modeFiltre = mode;
    m_filtreClient = client;
  }
  bool IsInFilter() override;
  void CalcExtensions() override;

  CLigne& Lignes();
  CPiece& Pieces();
  CAbtUsage& Usages();

 private:
  std::unique_ptr<CLigne> m_lignes;
  std::unique_ptr<CPiece> m_pieces;
  std::unique_ptr<CAbtUsage> m_usages;
  bool m_sansCalcul = false;
  int m_modeFiltre = 0;
  const uint8_t* m_filtreClient = nullptr;
};

namespace parties {
// Registers the subscription processing of document lines with the
// document model; the application and the tests call it once.
void InitAbonnementsPieces();
}  // namespace parties
