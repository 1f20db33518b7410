#pragma once
// CFamGeneralites: the page "Généralités" of the article-family record
// view: the default supplier, the packing quantity, the article state,
// whether the articles are kept out of stock (and then billed by time),
// their document flags, the location and customs nomenclature, the stock
// valuation, the weight unit of the bar codes (in scale mode the weighing
// unit of the articles the scale weighs), the loyalty points, the discount
// grid, whether prints total the family's quantities, and (shown only)
// whether the articles are on the handheld terminals.
#include <vector>

#include "management/referenceviews/CFamPage.h"

class EEdit;
class RecordCheck;
class RecordChoice;
class RecordCombo;

class CFamGeneralites : public CFamPage {
 public:
  enum {
    IDD = 4113, IDC_FOURNISSEUR = 25035, IDC_COLISAGE = 25040, IDC_ETAT = 26230, IDC_HORS_STOCK = 25376,
    IDC_PMP = 25823, IDC_DERNIER_PR = 25824, IDC_GRAMME = 28138, IDC_KILOGRAMME = 26554, IDC_TEMPS = 25726,
    IDC_FACTURABLE_ACHATS = 26294, IDC_IMPRIMABLE_VENTES = 25371, IDC_IMPRIMABLE_ACHATS = 25374,
    IDC_REMISES_PIED = 27142, IDC_ESCOMPTE = 27148, IDC_FRAIS_PORT = 27149, IDC_NON_METTEUR = 28337,
    IDC_LOCALISATION = 25036, IDC_NC8 = 25038, IDC_PESABLE = 28321, IDC_POINTS = 27332,
    IDC_GRILLE_REMISE = 25037, IDC_TOTALISER = 25292, IDC_PDA = 26024, IDC_ETIQUETTES_QUANTITE = 25893,
    IDC_ETIQUETTES_NOMBRE = 25895
  };

  explicit CFamGeneralites(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  // Time billing first, then the document flags.
  const std::vector<RecordCheck*>& GetOptions() const { return m_options; }
  EEdit* GetPoints() const { return m_points; }

 private:
  // Time billing only while out of stock; the points only while the family
  // is not excluded from loyalty; the weighing unit only for a weighable
  // family.
  void Activer();

  RecordCombo* m_etat = nullptr;
  RecordCheck* m_horsStock = nullptr;
  RecordChoice* m_valorisation = nullptr;
  RecordChoice* m_unite = nullptr;
  RecordChoice* m_etiquettes = nullptr;
  std::vector<RecordCheck*> m_options;
  RecordCheck* m_pesable = nullptr;
  RecordCheck* m_totaliser = nullptr;
  RecordCheck* m_pda = nullptr;
  EEdit* m_points = nullptr;
};
