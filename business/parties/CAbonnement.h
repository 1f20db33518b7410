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
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/AbtHisto.h"
#include "dict/AbtUsage.h"
#include "dict/AbtUsageLigne.h"
#include "framework/orvasse/EDate.h"

class CLigne;
class CPiece;

class CAbtDesc : public GDataTable {
 public:
  static constexpr int kTableId = dict::AbtDesc::kTableId;
  static constexpr int kCodeAbtDesc = dict::AbtDesc::CodeAbtDesc.offset;
  static constexpr int kTailleCode = dict::AbtDesc::CodeAbtDesc.width;
  static constexpr int kLibelle = dict::AbtDesc::Libelle.offset;
  static constexpr int kTailleLibelle = dict::AbtDesc::Libelle.width;
  static constexpr int kNbPassages = dict::AbtDesc::NbPassages.offset;  // int16
  static constexpr int kPrixTTC = dict::AbtDesc::PrixTTC.offset;
  static constexpr int kCodeTVA = dict::AbtDesc::CodeTVA.offset;
  static constexpr int kDureeMois = dict::AbtDesc::DureeMois.offset;  // int16
  static constexpr int kInactif = dict::AbtDesc::Inactif.offset;
  static constexpr int kPrixHT = dict::AbtDesc::PrixHT.offset;    // computed
  static constexpr int kTauxTVA = dict::AbtDesc::TauxTVACalc.offset;  // computed
  enum { cleCode = 0, cleInactifCode = 1 };
  // Filter modes without a filter record.
  enum { filtreTous = 0, filtreActifs = 1, filtreInactifs = 2 };

  CAbtDesc();
  // A copy of the record `source` under `code` with its lines, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);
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
  static constexpr int kTableId = dict::AbtDescLigne::kTableId;
  static constexpr int kCodeAbtDesc = dict::AbtDescLigne::CodeAbtDesc.offset;
  static constexpr int kQuantite = dict::AbtDescLigne::Quantite.offset;
  static constexpr int kCodeArticle = dict::AbtDescLigne::CodeArticle.offset;
  static constexpr int kDesignation = dict::AbtDescLigne::Designation.offset;
  static constexpr int kPxUnitaire = dict::AbtDescLigne::PxUnitaire.offset;
  static constexpr int kMontant = dict::AbtDescLigne::Montant.offset;  // computed

  CAbtDescLigne();
  void SetRangeAbtDesc(const char* code);
  void CalcExtensions() override;
};

class CAbtUsage : public GDataTable {
 public:
  static constexpr int kTableId = dict::AbtUsage::kTableId;
  static constexpr int kNumAbonnement = dict::AbtUsage::NumAbonnement.offset;  // int32
  static constexpr int kCodeClient = dict::AbtUsage::CodeClient.offset;
  static constexpr int kTailleCodeClient = dict::AbtUsage::CodeClient.width;
  static constexpr int kCodeAbtDesc = dict::AbtUsage::CodeAbtDesc.offset;
  static constexpr int kDureeMois = dict::AbtUsage::DureeMois.offset;
  static constexpr int kPrefixePiece = dict::AbtUsage::PrefixePiece.offset;
  static constexpr int kNumeroPiece = dict::AbtUsage::NumeroPiece.offset;
  static constexpr int kTypePiece = dict::AbtUsage::TypePiece.offset;
  static constexpr int kDateDebut = dict::AbtUsage::DateDebut.offset;
  static constexpr int kDateFin = dict::AbtUsage::DateFin.offset;
  static constexpr int kNbPassages = dict::AbtUsage::NbPassages.offset;
  static constexpr int kNbPassagesRestants = dict::AbtUsage::NbPassagesRestants.offset;
  static constexpr int kMontantTTC = dict::AbtUsage::MontantTTC.offset;
  static constexpr int kEtatAbonnement = dict::AbtUsage::EtatAbonnement.offset;
  static constexpr int kCodeTVA = dict::AbtUsage::CodeTVA.offset;
  static constexpr int kLibelle = dict::AbtUsage::Libelle.offset;
  static constexpr int kMontantHT = dict::AbtUsage::MontantHT.offset;
  static constexpr int kLibelleEtat = dict::AbtUsage::LibelleEtat.offset;  // computed
  static constexpr int kTailleLibelleEtat = dict::AbtUsage::LibelleEtat.width;
  static constexpr int kTauxTVA = dict::AbtUsage::TauxTVA.offset;      // computed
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
  // Filter mode and, for modes 1 to 3, the customer record it needs; a
  // list's filter (EData::SetFilter with the record and the mode) takes
  // their place while it is set.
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
  static constexpr int kTableId = dict::AbtUsageLigne::kTableId;
  static constexpr int kNumAbonnement = dict::AbtUsageLigne::NumAbonnement.offset;
  static constexpr int kQuantite = dict::AbtUsageLigne::Quantite.offset;
  static constexpr int kCodeArticle = dict::AbtUsageLigne::CodeArticle.offset;
  static constexpr int kDesignation = dict::AbtUsageLigne::Designation.offset;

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
  static constexpr int kTableId = dict::AbtHisto::kTableId;
  static constexpr int kTypePiece = dict::AbtHisto::TypePiece.offset;
  static constexpr int kPrefixePiece = dict::AbtHisto::PrefixePiece.offset;
  static constexpr int kNumeroPiece = dict::AbtHisto::NumeroPiece.offset;
  static constexpr int kNbPassages = dict::AbtHisto::NbPassages.offset;
  static constexpr int kLibelle = dict::AbtHisto::Libelle.offset;
  static constexpr int kDatePiece = dict::AbtHisto::DatePiece.offset;
  static constexpr int kTitrePiece = dict::AbtHisto::TitrePiece.offset;
  static constexpr int kTailleTitre = dict::AbtHisto::TitrePiece.width;
  static constexpr int kNumAbonnement = dict::AbtHisto::NumAbonnement.offset;
  static constexpr int kCodeClient = dict::AbtHisto::CodeClient.offset;
  static constexpr int kCodeAbtDesc = dict::AbtHisto::CodeAbtDesc.offset;
  static constexpr int kCreation = dict::AbtHisto::Creation.offset;
  static constexpr int kIdLigne = dict::AbtHisto::IdLigne.offset;
  static constexpr int kLigneAbsente = dict::AbtHisto::LigneAbsente.offset;   // computed
  static constexpr int kEtatAbonnement = dict::AbtHisto::EtatAbonnement.offset;  // computed
  static constexpr int kLibelleEtat = dict::AbtHisto::LibelleEtat.offset;     // computed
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
