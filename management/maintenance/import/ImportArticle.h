#pragma once
// The import of articles: the wizard ImportArticle with its two option
// pages, the check of its associations, and the text of its event.
//
// Page 1 (PImpArticle): the family given to new articles that bring none,
// automatic codes, and whether the import updates one kind of price of
// existing articles (which price, for which tariff, whether the purchase
// price goes to the main supplier); the eco-furniture organisation. Page 2
// (PImpArticle1), shown only for a price update: what is recomputed; when
// it is left the prices the update does not bring are withdrawn from the
// offered fields. Leaving page 1 for a creation import offers every field
// again, so an earlier choice of update withdraws nothing.
//
// The options go into the EArticleAuxImport the article table's import
// reads (business/catalogue/CArticleImport.h), under its own names:
//   codeAuto CodeAuto, majTarifs MajTarifs, codeFamille CodeFamilleDefaut,
//   recalcPrixVente/recalcPrixAchat/recalcCoef RecalculPxVente/
//   RecalculPxAchat/RecalculCoeff, numTarif TarifChoisi, importPrixHT/
//   importPrixTTC/importPrixAchat/importCoef ImportPxVenteHT/
//   ImportPxVenteTTC/ImportPxAchat/ImportCoeff, recopiePrixAchat
//   RecopiePxAchatFournPrincipal, bImportCoeff SansCoeffParDefaut,
//   organismeEcoMobilier OrganismeEcoMobilier.
#include <cstdint>

#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"

class EArticleAuxImport;
class ImportEData;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class ImportArticle;

class PImpArticle : public ImportOptionPage {
 public:
  enum { IDD = 4259 };
  explicit PImpArticle(ImportArticle* wizard);

  void initializePage() override;
  int NextImportPage() const override;
  void LeavePage() override;
  void UpdateControls();

  QComboBox* GetFamille() const { return m_famille; }
  QCheckBox* GetCodeAuto() const { return m_codeAuto; }
  QCheckBox* GetMajTarifs() const { return m_majTarifs; }
  QGroupBox* GetChamps() const { return m_champs; }
  QRadioButton* GetPrixHT() const { return m_prixHT; }
  QRadioButton* GetPrixTTC() const { return m_prixTTC; }
  QRadioButton* GetPrixAchat() const { return m_prixAchat; }
  QRadioButton* GetCoef() const { return m_coef; }
  QLabel* GetTarifLabel() const { return m_tarifLabel; }
  QComboBox* GetTarif() const { return m_tarif; }
  QCheckBox* GetRecopie() const { return m_recopie; }
  QComboBox* GetOrganisme() const { return m_organisme; }

 private:
  ImportArticle* m_wizard;
  QComboBox* m_famille;
  QCheckBox* m_codeAuto;
  QCheckBox* m_majTarifs;
  QGroupBox* m_champs;
  QRadioButton* m_prixHT;
  QRadioButton* m_prixTTC;
  QRadioButton* m_prixAchat;
  QRadioButton* m_coef;
  QLabel* m_tarifLabel;
  QComboBox* m_tarif;
  QCheckBox* m_recopie;
  QComboBox* m_organisme;
};

class PImpArticle1 : public ImportOptionPage {
 public:
  enum { IDD = 4260 };
  explicit PImpArticle1(ImportArticle* wizard);

  void initializePage() override;
  void LeavePage() override;
  void FillExplanation();
  // Withdraws the field of tariff k (1 to 5) of `ids` unless `imported`
  // and the options choose every tariff or tariff k.
  void RemovePriceFields(const uint32_t (&ids)[5], bool imported);

  QRadioButton* GetVente() const { return m_vente; }
  QRadioButton* GetCoef() const { return m_coef; }
  QRadioButton* GetAchat() const { return m_achat; }
  QLabel* GetExplication() const { return m_explication; }
  QLabel* GetAvertissement() const { return m_avertissement; }

 private:
  void OnChoix();

  ImportArticle* m_wizard;
  QRadioButton* m_vente;
  QRadioButton* m_coef;
  QRadioButton* m_achat;
  QLabel* m_explication;
  QLabel* m_avertissement;
};

class ImportArticle : public ImportWizard {
 public:
  ImportArticle(const Chaine& title, QWidget* parent);

  // The destination, the options and the pages and extra fields of the
  // import, in the command's order.
  void Prepare(ImportEData* destination, EArticleAuxImport* options);
  EArticleAuxImport* GetOptions() const { return m_options; }
  PImpArticle* GetPage1() const { return m_page1; }
  PImpArticle1* GetPage2() const { return m_page2; }
  int GetPage1Id() const { return m_page1Id; }
  int GetPage2Id() const { return m_page2Id; }

  bool CheckAssociations() override;
  // The source without a leading "File#" (in any case).
  Chaine GetSourceFileName() const;
  static Chaine SourceFileName(const Chaine& source);
  // The text of the "ART" event: "<file> (n Insert - m Update)", "(n
  // Insert)" or "(m Update)"; empty when nothing was written.
  static Chaine EventText(const Chaine& file, int32_t inserted, int32_t updated);
  // The name of tariff `k` (1 to 5) in the company settings, or with
  // `orNumber` its number when the name is empty.
  static Chaine TariffName(int k, bool orNumber);

  // The dictionary ids of the article's prices (tariffs 1 to 5).
  static const uint32_t kPrixHT[5];
  static const uint32_t kPrixTTC[5];
  static const uint32_t kCoefs[5];

 private:
  EArticleAuxImport* m_options = nullptr;
  PImpArticle* m_page1;
  PImpArticle1* m_page2;
  int m_page1Id = 0;
  int m_page2Id = 0;
};
