#pragma once
// CFamille: the article families, with the defaults a new article of the
// family takes; CFamilleFourn: the supplier families with their accounting
// and tax defaults. A family's deletion takes what hangs on its code with
// it, in one transaction.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"

class QWidget;

class CFamille : public GDataTable {
 public:
  static constexpr int kTableId = dict::Famille::kTableId;
  static constexpr int kCode = dict::Famille::Code.offset;
  static constexpr int kCodeSize = dict::Famille::Code.width;
  static constexpr int kLibelle = dict::Famille::Libelle.offset;
  static constexpr int kLibelleSize = dict::Famille::Libelle.width;
  static constexpr int kParamC = dict::Famille::ParamC1.offset;    // four texts of 16 bytes: C1, C2, C3, C4
  static constexpr int kParamA = dict::Famille::ParamA1.offset;    // + 32k, ParamB at + 16
  static constexpr int kArrondi = dict::Famille::Arrondi0.offset;  // + i
  static constexpr int kCodeTVA = dict::Famille::CodeTVA0.offset;  // + i
  static constexpr int kCodeTPF = dict::Famille::CodeTPF.offset;
  static constexpr int kCoeff = dict::Famille::Coeff0.offset;       // + 8i
  static constexpr int kColisage = dict::Famille::Colisage.offset;  // float
  static constexpr int kHorsStock = dict::Famille::HorsStock.offset;
  static constexpr int kOption2 = dict::Famille::Option2.offset;  // Option2, Option3, Option1
  static constexpr int kOperateur = dict::Famille::Operateur0.offset;  // six bytes
  static constexpr int kOperande = dict::Famille::Operande0.offset;    // four doubles
  static constexpr int kValoDernierPxAchat = dict::Famille::bValoDernierPxAchat.offset;
  static constexpr int kOptionHorsStock = dict::Famille::bOptionHorsStock.offset;
  static constexpr int kRecalculCoeff = dict::Famille::bRecalculCoeffFamille.offset;
  static constexpr int kStatut = dict::Famille::Statut.offset;  // int16
  static constexpr int kFormule = dict::Famille::Formule.offset;
  static constexpr int kFormuleSize = dict::Famille::Formule.width;
  static constexpr int kOptionSociete = dict::Famille::OptionSociete.offset;
  // Computed.
  static constexpr int kConstante = dict::Famille::Entier1265.offset;  // int32 3
  static constexpr int kActif = dict::Famille::Statut2.offset;
  static constexpr int kNonFacturable = dict::Famille::Statut3.offset;
  static constexpr int kTauxTPF = dict::Famille::CodeTPF2.offset;
  static constexpr int kTauxTVA = dict::Famille::TauxCalcCodeTVA.offset;  // + 8i
  static constexpr int kConstantes = dict::Famille::Octet1319.offset;     // 11, 4, 3
  // Filter mode of the families of stock articles.
  static constexpr int kFiltreStock = 1;
  // Fields of the selection of the list reports.
  static constexpr int kSelCodeDe = 8, kSelCodeA = 17, kSelLibelleDe = 26, kSelLibelleA = 59;
  static constexpr int kSelSize = kSelLibelleA + kLibelleSize;
  // Messages.
  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kArticlesRattaches = 5839;

  CFamille();
  // A copy of the record `source` under `code` with its memo, picture and texts, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  void InitBuffer() override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  // Notes the change for the registers, then the framework's update, in
  // one transaction.
  long Update(long position = -1) override;
  // The family with its statistics in every depot, its promotion items,
  // grid tariffs, texts and picture: all or nothing.
  bool DeleteOne(long position = -1) override;
  // Imported rows: one whose VAT, parafiscal-tax or operator code is out
  // of its range is refused, with the reason for the import's log.
  static constexpr unsigned kValeurFamilleHorsLimites = 61421;  // "valeur %lld du champ %s hors de 0 à %d"
  bool OnVerifyImporte() override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // False while an article belongs to the family in the buffer; the
  // refusal is shown over `parent` when `show`.
  bool CanDelete(QWidget* parent, bool show);

  void SetSelection(const uint8_t* selection) { m_selection = selection; }

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  const uint8_t* m_selection = nullptr;
};

class CFamilleFourn : public GDataTable {
 public:
  static constexpr int kTableId = dict::FamilleFourn::kTableId;
  static constexpr int kCode = dict::FamilleFourn::Code.offset;
  static constexpr int kCodeSize = dict::FamilleFourn::Code.width;
  static constexpr int kLibelle = dict::FamilleFourn::Libelle.offset;
  static constexpr int kLibelleSize = dict::FamilleFourn::Libelle.width;
  static constexpr int kCompte = dict::FamilleFourn::Compte.offset;
  static constexpr int kCompteSize = dict::FamilleFourn::Compte.width;
  static constexpr int kRegime = dict::FamilleFourn::Regime.offset;
  static constexpr int kLibelleRegime = dict::FamilleFourn::LibelleRegime.offset;
  static constexpr int kLibelleRegimeSize = dict::FamilleFourn::LibelleRegime.width;
  enum { regimeNational = 0, regimeUE = 1, regimeInternational = 2, regimeExonere = 3 };
  static constexpr int kSelCodeDe = 8, kSelCodeA = 15, kSelLibelleDe = 22, kSelLibelleA = 55;
  static constexpr unsigned kFournisseursRattaches = 6110;
  static constexpr unsigned kFamilleFournisseur = 5276;

  CFamilleFourn();

  void InitBuffer() override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  // The family with its statistics: all or nothing.
  bool DeleteOne(long position = -1) override;
  bool CanDelete(QWidget* parent, bool show);
  // The name of the tax regime.
  static Chaine GetLibelleRegime(int regime);

  void SetSelection(const uint8_t* selection) { m_selection = selection; }

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  const uint8_t* m_selection = nullptr;
};
