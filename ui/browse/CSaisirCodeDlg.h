#pragma once
// CSaisirCodeDlg: the code of a record's copy, asked when a record list
// duplicates its selected record, for thirteen kinds of record (articles,
// customers, article and customer families, suppliers, discounts,
// representatives, promotions, price grids, generic articles,
// distribution trees, subscription types, coupons). The edit takes the
// width of the kind's code field and reshapes what is typed as the field
// keeps it, in capitals; where the dossier makes the kind's codes itself
// it asks the designation or company name instead, as typed. OK is
// enabled while the edit holds something. OK asks the right the kind's
// record view asks before a change, refuses a code some record has
// already ("Ce code existe déjà..."), else writes the copy with what
// hangs on it (each table's own Dupliquer), and an article with its
// initial stock (CSaisirCodeArt, CSaisirCodeArtMultiDepot), all in one
// transaction: after a refusal or a copy that cannot be written whole
// nothing is written and the dialog stays open. At the register only
// customers, discounts, sales persons, subscription types and coupons are
// copied.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CLigne.h"
#include "framework/orvasse/EDate.h"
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
    IDS_SAISIR_NOM = 5033,      // "Saisir la raison sociale "
    IDS_SAISIR_DESIGNATION = 5034,  // "Saisir la désignation "
    IDS_COPIE_REFUSEE = 28911,  // the kind and the code of a copy not written
    IDS_PAS_LE_DROIT = 5805,
  };

  // `source`: the record copied (its table's size); `tableId` its table.
  CSaisirCodeDlg(unsigned templateId, uint32_t tableId, const uint8_t* source, QWidget* parent);
  ~CSaisirCodeDlg() override;

  // The code field of the records of `tableId` (dictionary id), 0 for a
  // table whose records are not copied under a code.
  static uint32_t CodeField(uint32_t tableId);
  // The kind is copied by this dialog in this program (at the register,
  // five kinds only).
  static bool IsCopiable(uint32_t tableId);
  // The right asked before a copy of the kind (that of its record view),
  // 0 for none.
  static int DroitCopie(uint32_t tableId);
  // The dossier makes the kind's codes itself: the dialog asks the
  // designation or company name.
  static bool IsCodeAutomatique(uint32_t tableId);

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
  // The article's single initial stock (CSaisirCodeArt); none while 0.
  double m_qteInitiale = 0;
  EDate m_dateInitiale;
  // The dialog's work before its end: false keeps it open.
  virtual bool AvantEcriture() { return true; }

 private:
  // The copy under `code` (with a `nom` where codes are made from it):
  // its position, -1 when nothing was written.
  long Ecrire(const Chaine& code, const Chaine& nom, Chaine& nouveau);
  long EcrireArticle(const Chaine& code, const Chaine& designation, Chaine& nouveau);
  void Refuser(unsigned id, const Chaine& detail = Chaine(), const Chaine& detail2 = Chaine());

  uint32_t m_tableId;
  std::vector<uint8_t> m_source;
  EFieldDesc m_champ{};
  EFieldDesc m_champSaisi{};  // the code, or the name codes are made from
  bool m_automatique = false;
  Chaine m_libelleType;
  Chaine m_codeSource;
  Chaine m_code;
  long m_position = -1;
  QVBoxLayout* m_layout = nullptr;
  QGroupBox* m_groupe = nullptr;
  QLineEdit* m_edit = nullptr;
  QPushButton* m_ok = nullptr;
};
