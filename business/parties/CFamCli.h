#pragma once
// CFamCli: the customer families, whose commercial and accounting settings
// their customers copy (CClient::AppliquerFamille). User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"

class QWidget;

// Bounds of a family list; an empty bound is not applied.
struct FamCliFilter {
  char codeDe[7] = {}, codeA[7] = {};
  char nomDe[33] = {}, nomA[33] = {};
};

class CFamCli : public GDataTable {
 public:
  static constexpr int kTableId = 4761;

  static constexpr int kCode = 0;
  static constexpr int kCodeSize = 7;
  static constexpr int kLibelle = 7;
  static constexpr int kLibelleSize = 33;
  static constexpr int kRacineCompte = 40;
  static constexpr int kRacineCompteSize = 16;
  static constexpr int kTypeClient = 56;
  static constexpr int kTarif = 57;
  static constexpr int kRemiseSupp = 58;
  static constexpr int kRemise = 66;
  static constexpr int kRemiseTTC = 74;
  static constexpr int kDefautsSociete = 133;  // 19 bytes copied from the company
  static constexpr int kDefautsSocieteSize = 19;
  static constexpr int kCodeRemise = 152;
  static constexpr int kModeNoCompte = 157;
  static constexpr int kRelationClient = 158;
  static constexpr int kCodeGrilleTarifs = 159;
  static constexpr int kModelesImpression = 166;
  static constexpr int kNbExemplaires = 230;
  static constexpr int kFidelite = 241;
  static constexpr int kAutoLiquidation = 242;
  static constexpr int kLibelleTarif = 243;
  static constexpr int kLibelleTarifSize = 21;
  static constexpr int kLibelleTypeClient = 264;
  static constexpr int kLibelleTypeClientSize = 71;
  // Import column of the code.
  static constexpr uint32_t kVariableCode = 4771;
  // "Il existe une ou plusieurs fiches clients rattachées au code famille %s..."
  static constexpr unsigned kFamilleUtilisee = 6109;

  CFamCli();

  // The company's defaults of a new family.
  void InitBuffer() override;
  bool IsInFilter() override;
  // Notes the change for the registers, then updates.
  long Update(long position = -1) override;
  // Checks the rights, the lock and IsSupprimable, then deletes the
  // family's statistics and periodic-invoicing settings with it, in one
  // transaction. False, nothing changed, when refused or failed.
  bool DeleteOne(long position = -1) override;
  // False while a customer belongs to the family (message 6109 over
  // `parent` when `tell`).
  bool IsSupprimable(QWidget* parent, bool tell);
  // A code column of 1 to 7 characters, else the line is refused.
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  void CalcExtensions() override;

  void SetFiltre(const FamCliFilter* filter) { m_filtre = filter; }

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  const FamCliFilter* m_filtre = nullptr;
};
