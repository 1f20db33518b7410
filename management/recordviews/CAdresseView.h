#pragma once
// CAdresseView: the record window of one address of a customer (billing or
// delivery) or of a supplier (order or pick-up): its party and use, chosen
// for a new address only, the text, post code, city, country and the
// returned-mail flag. A post code chosen gives its city and country. A new
// address opened from the list of delivery addresses is a delivery
// address; one prepared by the document editor (PreparerNouvelle) belongs
// to that document's party, which cannot be changed. Never deleted from
// here. User-interface thread.
#include "base/Chaine.h"
#include "ui/views/CFichiersView.h"

class EEditComboCP;
class QAction;
class GEditCombo;
class QComboBox;
class QLabel;
class QRadioButton;
class RecordCheck;

class CAdresseView : public CFichiersView {
 public:
  enum {
    IDD = 4625, IDC_CLIENT = 25933, IDC_FOURNISSEUR = 25934, IDC_CODE = 26712, IDC_ADRESSE = 26974, IDC_CP = 26858,
    IDC_VILLE = 26850, IDC_PAYS = 26864, IDC_NPAI = 26682, IDC_FACTURATION = 27650, IDC_LIVRAISON = 26554,
  };
  enum : unsigned { kCodeVide = 5652, kCodeClient = 6255, kCodeFournisseur = 6256 };

  explicit CAdresseView(QWidget* parent = nullptr);
  ~CAdresseView() override;

  // The next new address of a document's party: its use (1 billing or
  // order, 2 delivery or pick-up), the party's kind (CAdresses::tiersClient
  // or tiersFournisseur) and code. Taken by the next window that opens.
  static void PreparerNouvelle(int usage, uint8_t typeTiers, const Chaine& code);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  GEditCombo* GetCode() const { return m_code; }
  QComboBox* GetPays() const { return m_pays; }
  QRadioButton* GetUsage(bool facturation) const { return facturation ? m_facturation : m_livraison; }
  QRadioButton* GetTiers(bool fournisseur) const { return fournisseur ? m_fournisseur : m_client; }

 protected:
  bool event(QEvent* event) override;

 private:
  void Defauts();
  void AppliquerDefauts();
  // The code combo, the use labels and the party radio for `typeTiers`.
  void MontrerTiers(uint8_t typeTiers);
  void ChoisirTiers(uint8_t typeTiers);
  void MontrerPays();

  uint8_t m_usageDefaut = 1;
  uint8_t m_tiersDefaut = 0;
  Chaine m_codeDefaut;
  bool m_codeFixe = false;
  int m_tableCode = 0;
  GEditCombo* m_code = nullptr;
  EEditComboCP* m_cp = nullptr;
  QComboBox* m_pays = nullptr;
  QRadioButton* m_client = nullptr;
  QRadioButton* m_fournisseur = nullptr;
  QRadioButton* m_facturation = nullptr;
  QRadioButton* m_livraison = nullptr;
  RecordCheck* m_npai = nullptr;
};
