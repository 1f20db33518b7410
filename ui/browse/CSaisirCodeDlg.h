#pragma once
// CSaisirCodeDlg: the code of a record's copy, asked when a record list
// duplicates its selected record. The edit takes the field's width and
// reshapes what is typed as the field keeps it; OK is enabled while it
// holds a code. OK refuses a code some record has already ("Ce code
// existe déjà...": the dialog stays open, nothing is written), else
// writes the copy under the new code; an article is copied with what
// hangs on it, and with its initial stock in each depot when the dialog
// holds the quantities of the depots (CSaisirCodeArtMultiDepot), all in
// one transaction: a copy that cannot be written whole leaves nothing and
// says why, the dialog staying open.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CLigne.h"
#include "framework/orvasse/EFieldText.h"
#include "ui/GDialog.h"

class GDataTable;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CSaisirCodeDlg : public GDialog {
 public:
  enum { IDD = 4059, IDC_GROUPE = 25922, IDC_CODE = 25262 };
  enum {
    IDS_TITRE = 28906,          // "Dupliquer le code "
    IDS_GROUPE = 28907,         // "Saisir le nouveau code "
    IDS_CODE_EXISTE = 5650,     // "Ce code existe déjà..."
    IDS_COPIE_ECHOUEE = 28908,  // "La copie n'a pas pu être enregistrée."
    IDS_STOCK_DEPOT = 28909,    // the initial stock of a depot refused
  };

  // `source`: the record copied (its table's size); `tableId` its table.
  CSaisirCodeDlg(unsigned templateId, uint32_t tableId, const uint8_t* source, QWidget* parent);
  ~CSaisirCodeDlg() override;

  // The code field of the records of `tableId` (dictionary id), 0 for a
  // table whose records are not copied under a code.
  static uint32_t CodeField(uint32_t tableId);

  // After OK: the new record's code and position.
  const Chaine& GetNouveauCode() const { return m_code; }
  long GetPosition() const { return m_position; }
  const Chaine& GetCodeSource() const { return m_codeSource; }
  QLineEdit* GetCodeEdit() const { return m_edit; }
  QPushButton* GetOkButton() const { return m_ok; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // Where a derived dialog puts what it asks under the code.
  QVBoxLayout* GetLayout() const { return m_layout; }
  // The quantities of the depots, line n (from 1) for depot cache entry n;
  // none for a copy without initial stock.
  std::vector<CLigne::QteInitialeDepot>* m_qtesDepots = nullptr;
  // The dialog's work before its end: false keeps it open.
  virtual bool AvantEcriture() { return true; }

 private:
  bool Ecrire(const Chaine& code);
  bool EcrireArticle(const Chaine& code);
  void Refuser(unsigned id, const Chaine& detail = Chaine());

  uint32_t m_tableId;
  std::vector<uint8_t> m_source;
  EFieldDesc m_champ{};
  bool m_majuscules = false;
  Chaine m_codeSource;
  Chaine m_code;
  long m_position = -1;
  QVBoxLayout* m_layout = nullptr;
  QGroupBox* m_groupe = nullptr;
  QLineEdit* m_edit = nullptr;
  QPushButton* m_ok = nullptr;
};
