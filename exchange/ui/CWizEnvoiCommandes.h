#pragma once
// CWizEnvoiCommandes: the wizard of the sending of sales documents
// ("Envoi de pièces de vente", command 20221): the type and the period
// (page 1), a range of numbers (page 2), the selection (page 3), its count
// and the way out (page 4): by message to a recipient (page 5) or into an
// XML file (page 6). The last recipient ("Name", "Adress") and the last
// file ("LastExportXML") are kept under "Zephal". User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "framework/zephal/ZephalMsg.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/wizard/CWizPropertyPage.h"

class CDateEdit;
class CWizEnvoiCommandes;
class EComboDefaultDate;
class EStatsLog;
class ETralonMailEdit;
class ExchangeFileEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ZephalManager;

class CWizEnvoiCommandesPage : public CWizPropertyPage {
 public:
  CWizEnvoiCommandesPage(CWizEnvoiCommandes& sheet, unsigned templateId, unsigned titleId);

 protected:
  CWizEnvoiCommandes& m_sheet;
};

class CWizEnvoiCommandes1 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4507, IDC_TYPE = 25483, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267 };
  explicit CWizEnvoiCommandes1(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  QComboBox* m_type;
  EComboDefaultDate* m_periode;
  CDateEdit *m_du, *m_au;
};

class CWizEnvoiCommandes2 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4508, IDC_DE = 25523, IDC_A = 25524 };
  explicit CWizEnvoiCommandes2(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  EEditNoPiece *m_de, *m_a;
};

class CWizEnvoiCommandes3 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4512, IDC_GROUPE = 26001, IDC_EXPLICATION = 25922, IDC_PIECE = 25271 };
  explicit CWizEnvoiCommandes3(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 private:
  QGroupBox* m_groupe;
  QLabel *m_explication, *m_piece;
};

class CWizEnvoiCommandes4 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4509, IDC_TEXTE = 26117, IDC_MAIL = 26471, IDC_FICHIER = 26472 };
  explicit CWizEnvoiCommandes4(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override { return true; }

 private:
  QLabel* m_texte;
  QRadioButton *m_mail, *m_fichier;
  QString m_motifMail, m_motifFichier;
};

class CWizEnvoiCommandes5 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4510, IDC_NOM = 26365, IDC_ADRESSE = 26015 };
  explicit CWizEnvoiCommandes5(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnValidated(const Chaine* text);
  ETralonMailEdit* m_nom;
  QLineEdit* m_adresse;
};

class CWizEnvoiCommandes6 : public CWizEnvoiCommandesPage {
 public:
  enum { IDD = 4511, IDC_FICHIER = 25029 };
  explicit CWizEnvoiCommandes6(CWizEnvoiCommandes& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  ExchangeFileEdit* m_fichier;
};

class CWizEnvoiCommandes : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 6400 };
  explicit CWizEnvoiCommandes(QWidget* parent);
  ~CWizEnvoiCommandes() override;

  EDate m_du, m_au;
  SNoPiece m_noDe, m_noA;
  uint8_t m_type = 21;
  std::vector<long> m_selection;
  bool m_parMail = true;
  Chaine m_fichier;
  ZephalMsg m_message;

  // Command 20221: the wizard, then the sending or the file it chose.
  static void Commande(ZephalManager* manager, EStatsLog* stats, QWidget* parent);
  // What a finished wizard chose, done.
  void Executer(ZephalManager* manager, EStatsLog* stats);
};

// The headers of the documents of `type` to send: by (type, date) from
// `du` to `au` when both numbers are empty, else by (type, prefix,
// number) from `de` to `a` among those dated within the period (an
// invalid date leaves that end open), in key order.
std::vector<long> SelectPiecesToSend(uint8_t type, const EDate& du, const EDate& au, const SNoPiece& de,
                                     const SNoPiece& a, const std::function<void(const Chaine&)>& progress = {});
