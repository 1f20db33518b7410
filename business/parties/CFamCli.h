#pragma once
// CFamCli: the customer families, whose commercial and accounting settings
// their customers copy (CClient::AppliquerFamille). User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/FamCli.h"

class QWidget;

// Bounds of a family list; an empty bound is not applied.
struct FamCliFilter {
  char codeDe[7] = {}, codeA[7] = {};
  char nomDe[33] = {}, nomA[33] = {};
};

class CFamCli : public GDataTable {
 public:
  static constexpr int kTableId = dict::FamCli::kTableId;

  static constexpr int kCode = dict::FamCli::Code.offset;
  static constexpr int kCodeSize = dict::FamCli::Code.width;
  static constexpr int kLibelle = dict::FamCli::Libelle.offset;
  static constexpr int kLibelleSize = dict::FamCli::Libelle.width;
  static constexpr int kRacineCompte = dict::FamCli::RacineCompte.offset;
  static constexpr int kRacineCompteSize = dict::FamCli::RacineCompte.width;
  static constexpr int kTypeClient = dict::FamCli::TypeClient.offset;
  static constexpr int kTarif = dict::FamCli::Tarif.offset;
  static constexpr int kRemiseSupp = dict::FamCli::RemiseSupp.offset;
  static constexpr int kRemise = dict::FamCli::Remise.offset;
  static constexpr int kRemiseTTC = dict::FamCli::RemiseTTC.offset;
  static constexpr int kDefautsSociete = dict::FamCli::DefautSociete.offset;  // 19 bytes copied from the company
  static constexpr int kDefautsSocieteSize = dict::FamCli::DefautSociete6.End() - dict::FamCli::DefautSociete.offset;
  static constexpr int kCodeRemise = dict::FamCli::CodeRemise.offset;
  static constexpr int kModeNoCompte = dict::FamCli::ModeNoCompte.offset;
  static constexpr int kRelationClient = dict::FamCli::RelationClient.offset;
  static constexpr int kCodeGrilleTarifs = dict::FamCli::CodeGrilleTarifs.offset;
  static constexpr int kModelesImpression = dict::FamCli::ModelesImpression.offset;
  static constexpr int kNbExemplaires = dict::FamCli::NbExemplaires.offset;
  static constexpr int kFidelite = dict::FamCli::Fidelite.offset;
  static constexpr int kAutoLiquidation = dict::FamCli::AutoLiquidation.offset;
  static constexpr int kLibelleTarif = dict::FamCli::NomSocieteDerived.offset;
  static constexpr int kLibelleTarifSize = dict::FamCli::NomSocieteDerived.width;
  static constexpr int kLibelleTypeClient = dict::FamCli::LibelleTypeClient.offset;
  static constexpr int kLibelleTypeClientSize = dict::FamCli::LibelleTypeClient.width;
  // Import column of the code.
  static constexpr uint32_t kVariableCode = dict::FamCli::Code.id;
  // "Il existe une ou plusieurs fiches clients rattachées au code famille %s..."
  static constexpr unsigned kFamilleUtilisee = 6109;

  CFamCli();
  // A copy of the record `source` under `code` with its periodic-invoicing settings, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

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
