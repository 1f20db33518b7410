#pragma once
// CNewPrefPieces: the preferences page "Pièces", the options of the sales,
// purchase and stock documents: one option tree of check items and radio
// pairs over bytes of the company record, and the weight unit. The page
// edits the application's company record in place; the sheet's OK stores
// the tree's options (Store) once the page was shown.
#include "management/app/preferences/CNewPrefPage.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"

class GEditCombo;
class QComboBox;

// The option tree of the page: check items, radio pairs (checking one item
// of a pair unchecks the other; a checked radio cannot be unchecked) and a
// master item whose two dependents are usable only while it is checked.
class COptionTreeCtrlPrefPieces : public CCheckOptionTreeCtrl {
 public:
  COptionTreeCtrlPrefPieces(int id, QWidget* parent);

  // A radio pair under `parent`: the first item checked unless `second`.
  void AddRadioPair(int firstId, const QString& first, int secondId, const QString& second, QTreeWidgetItem* parent,
                    bool secondChecked);
  void SetMaster(QTreeWidgetItem* master, QTreeWidgetItem* first, QTreeWidgetItem* second);
  // 1 when item `id` is checked, 0 otherwise (and for an absent item).
  int GetCheck(int id) const;
  // Usable or greyed.
  static void SetUsable(QTreeWidgetItem* item, bool usable);

 private:
  void OnItemChanged(QTreeWidgetItem* item);

  QHash<const QTreeWidgetItem*, QTreeWidgetItem*> m_partners;
  QTreeWidgetItem* m_master = nullptr;
  QTreeWidgetItem* m_first = nullptr;
  QTreeWidgetItem* m_second = nullptr;
  bool m_updating = false;
};

class CNewPrefPieces : public CNewPrefPage {
 public:
  enum { IDD = 4369, IDC_TREE = 25917, IDC_UNITE_POIDS = 25662, IDC_TEXTE_PIED = 26514, IDC_AUTO_LIQUIDATION = 26517 };
  // The options of the tree.
  enum : int {
    kRupture = 1104, kTransfertRupture = 1139, kStockInsuffisant = 1142, kStockAlerte = 1146,
    kFacturesPeriodiques = 1105, kAlertesPeriodiques = 1130, kAvoirsNegatifs = 1106, kTtcVentes = 1107,
    kTvaDebitsVentes = 1108, kTvaEncaissementsVentes = 1109, kRemiseArticle = 1122, kRemiseClient = 1123,
    kTarifComposants = 1124, kNumeroVentes = 1113, kRaisonSocialeVentes = 1114, kVentePerte = 1118,
    kValidation = 1128, kValidationTransferts = 1129, kControleDate = 1131, kDeeeVentes = 1127,
    kEcoMobilier = 1144, kArticlesLies = 1133, kPortLivraison = 1134, kPortCommissions = 1136,
    kPoidsBrutVentes = 1137, kPoidsNetVentes = 1138, kTtcAchats = 1110, kTvaDebitsAchats = 1111,
    kTvaEncaissementsAchats = 1112, kNumeroAchats = 1115, kRaisonSocialeAchats = 1116, kFraisApproche = 1117,
    kDeeeAchats = 1132, kPortReception = 1135, kPoidsBrutAchats = 1140, kPoidsNetAchats = 1141,
    kSommeil = 1125, kNonFacturables = 1126
  };

  // The page over the company record `record` (the application's).
  explicit CNewPrefPieces(uint8_t* record, QWidget* parent = nullptr);

  COptionTreeCtrlPrefPieces* GetTree() const { return m_tree; }
  QComboBox* GetUnitePoids() const { return m_unitePoids; }
  GEditCombo* GetTextePied() const { return m_textePied; }
  GEditCombo* GetAutoLiquidation() const { return m_autoLiquidation; }
  // Writes the tree's options into the company record.
  void Store();

 protected:
  void OnInitDialog() override;

 private:
  COptionTreeCtrlPrefPieces* m_tree = nullptr;
  QComboBox* m_unitePoids = nullptr;
  GEditCombo* m_textePied = nullptr;
  GEditCombo* m_autoLiquidation = nullptr;
  uint8_t* m_record;
  // More than one depot: the transfer option is shown.
  bool m_multiDepot = false;
};
