#pragma once
// CWizExportBO2FO: the wizard of the register export ("Envoi des
// données"): the register and the sections to send (page 1), the customers
// (pages 2 to 4), the articles and promotions (pages 5 to 7), the delivery
// (page 8): by message to a recipient (page 9) or into a file (page 10).
// The pages write their choices into the sheet's SExportBO2FOChoix as they
// are left, and choose the page that comes next; a page that is not
// visited leaves its choices off. The last recipient ("Name", "Adress")
// and the last file ("LastExportXML") are kept under "BO2FO" in the
// settings. User-interface thread.
#include "base/Chaine.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "ui/wizard/CWizPropertyPage.h"

class CWizExportBO2FO;
class EEditCombo;
class GEditCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ETralonMailEdit;
class ExchangeFileEdit;

// The base of the pages: their sheet.
class CWizExportBO2FOPage : public CWizPropertyPage {
 public:
  CWizExportBO2FOPage(CWizExportBO2FO& sheet, unsigned templateId);

 protected:
  CWizExportBO2FO& m_sheet;
};

// Page 1: the register and the sections.
class CWizExportBO2FO1 : public CWizExportBO2FOPage {
 public:
  static constexpr int IDD = 4681;
  enum {
    IDC_CAISSE = 26241, IDC_CLIENTS = 26350, IDC_ARTICLES = 25539, IDC_COMMERCIAUX = 25733, IDC_REGLEMENTS = 26351,
    IDC_BANQUES = 26352, IDC_FIDELITES = 26690, IDC_FORCER = 26032, IDC_RAZ_TARIFS = 26540
  };
  explicit CWizExportBO2FO1(CWizExportBO2FO& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  void Evaluate();
  void Store();
  QComboBox* m_caisse;
  QCheckBox *m_clients, *m_articles, *m_commerciaux, *m_reglements, *m_banques, *m_fidelites, *m_forcer, *m_razTarifs;
};

// Pages 2 and 5: everything, or a selection by codes and / or families.
class CWizExportBO2FOPortee : public CWizExportBO2FOPage {
 public:
  enum { IDC_TOUS = 25540, IDC_SELECTION = 25532, IDC_FAMILLES = 25537 };
  void OnSetActive() override;

 protected:
  CWizExportBO2FOPortee(CWizExportBO2FO& sheet, unsigned templateId, const char* tous, int idCodes,
                        const char* codes);
  void Evaluate();
  bool Tous() const;
  bool Codes() const;
  bool Familles() const;
  QRadioButton *m_tous, *m_selection;
  QCheckBox *m_codes, *m_familles;
};

class CWizExportBO2FO2 : public CWizExportBO2FOPortee {
 public:
  static constexpr int IDD = 4682;
  enum { IDC_CODES = 26350 };
  explicit CWizExportBO2FO2(CWizExportBO2FO& sheet);
  int OnWizardNext() override;
};

class CWizExportBO2FO5 : public CWizExportBO2FOPortee {
 public:
  static constexpr int IDD = 4685;
  enum { IDC_CODES = 25539, IDC_SANS_IMAGES = 27282, IDC_PROMOS = 27433, IDC_RAZ_PROMOS = 27432 };
  explicit CWizExportBO2FO5(CWizExportBO2FO& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void Store();
  QCheckBox *m_sansImages, *m_promos, *m_razPromos;
};

// Pages 3, 4, 6 and 7: the first and the last record of a range, each
// with its name under it.
class CWizExportBO2FOBornes : public CWizExportBO2FOPage {
 public:
  void OnSetActive() override;

 protected:
  struct Desc {
    unsigned templateId;
    int from, to, fromLabel, toLabel;
    uint32_t table;
    int nameOffset, nameWidth, codeWidth;
    bool (*init)(EEditCombo&);
  };
  CWizExportBO2FOBornes(CWizExportBO2FO& sheet, const Desc& desc);
  bool OnInitDialog() override;
  Chaine De() const;
  Chaine A() const;

 private:
  void ShowName(GEditCombo* combo, QLabel* label);
  Desc m_desc;
  GEditCombo *m_from, *m_to;
  QLabel *m_fromLabel, *m_toLabel;
};

class CWizExportBO2FO3 : public CWizExportBO2FOBornes {
 public:
  static constexpr int IDD = 4683;
  explicit CWizExportBO2FO3(CWizExportBO2FO& sheet);
  int OnWizardNext() override;
};

class CWizExportBO2FO4 : public CWizExportBO2FOBornes {
 public:
  static constexpr int IDD = 4684;
  explicit CWizExportBO2FO4(CWizExportBO2FO& sheet);
  int OnWizardNext() override;
  int OnWizardBack() override;
};

class CWizExportBO2FO6 : public CWizExportBO2FOBornes {
 public:
  static constexpr int IDD = 4686;
  explicit CWizExportBO2FO6(CWizExportBO2FO& sheet);
  int OnWizardNext() override;
};

class CWizExportBO2FO7 : public CWizExportBO2FOBornes {
 public:
  static constexpr int IDD = 4687;
  explicit CWizExportBO2FO7(CWizExportBO2FO& sheet);
  int OnWizardNext() override;
  int OnWizardBack() override;
};

// Page 8: by message or into a file.
class CWizExportBO2FO8 : public CWizExportBO2FOPage {
 public:
  static constexpr int IDD = 4688;
  enum { IDC_MAIL = 26471, IDC_FICHIER = 26472 };
  explicit CWizExportBO2FO8(CWizExportBO2FO& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;

 private:
  QRadioButton *m_mail, *m_fichier;
};

// Page 9: the recipient.
class CWizExportBO2FO9 : public CWizExportBO2FOPage {
 public:
  static constexpr int IDD = 4690;
  enum { IDC_NOM = 26365, IDC_ADRESSE = 26015 };
  explicit CWizExportBO2FO9(CWizExportBO2FO& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  void Evaluate();
  QLineEdit* m_nom;
  ETralonMailEdit* m_adresse;
};

// Page 10: the file.
class CWizExportBO2FO10 : public CWizExportBO2FOPage {
 public:
  static constexpr int IDD = 4691;
  enum { IDC_FICHIER = 25029 };
  explicit CWizExportBO2FO10(CWizExportBO2FO& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  ExchangeFileEdit* m_fichier;
};

class CWizExportBO2FO : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 6122 };
  explicit CWizExportBO2FO(QWidget* parent);
  ~CWizExportBO2FO() override;

  // What the pages chose.
  SExportBO2FOChoix& Choix() { return m_choix; }
  const SExportBO2FOChoix& Choix() const { return m_choix; }
  // "Tous les clients" / "Tous les articles" ticked on their page.
  bool m_tousClients = false, m_tousArticles = false;

 private:
  SExportBO2FOChoix m_choix;
};
