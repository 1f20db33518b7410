#pragma once
// The pages of the company's information: identification, contact,
// address, security and dossier. Each page edits the identity record given
// to it (a copy of the record of CInfos, 1368 bytes and more): the bound
// edits write into it as the user types; the combos and the parts of the
// intra-community VAT number are read back by their own functions, so
// that a sheet or a wizard takes them when it needs them.
#include <QWidget>
#include <functional>
#include <string>

#include "base/Chaine.h"
#include "dict/Infos.h"

class CTralonPhoneEdit;
class EEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The identity record's fields that the pages read and write by offset.
namespace infos {
constexpr int kCiviliteSociete = dict::Infos::CiviliteSociete.offset;
constexpr int kCiviliteSize = dict::Infos::CiviliteSociete.width;
static_assert(dict::Infos::CivilitePersonContact.width == kCiviliteSize);
constexpr int kNomSociete = dict::Infos::NomSociete.offset;
constexpr int kNomSocieteSize = dict::Infos::NomSociete.width;
constexpr int kSiret = dict::Infos::Siret.offset;
constexpr int kSiretSize = dict::Infos::Siret.width;
constexpr int kTvaIntra = dict::Infos::SirenCleCodePays.offset;
constexpr int kTvaIntraSize = dict::Infos::SirenCleCodePays.width;
constexpr int kStatutLegal = dict::Infos::StatutLegal.offset;
constexpr int kStatutLegalSize = dict::Infos::StatutLegal.width;
constexpr int kCiviliteContact = dict::Infos::CivilitePersonContact.offset;
// A civility keeps its field's width less the closing zero.
constexpr int kCiviliteMax = kCiviliteSize - 1;
}  // namespace infos

// Base of the pages: its template number (object name "dlg<number>") and
// the record it edits.
class CSocietePage : public QWidget {
 public:
  CSocietePage(unsigned templateId, uint8_t* record, QWidget* parent);
  unsigned GetTemplateId() const { return m_templateId; }
  // Called each time the page is shown.
  virtual void OnSetActive() {}

 protected:
  // A data-bound edit on the identity record's field `field`.
  EEdit* BoundEdit(int id, const DFieldLayout& field);
  // A phone edit on the identity record's field `field`.
  CTralonPhoneEdit* PhoneEdit(int id, const DFieldLayout& field);
  // A civility combo numbered 26816 filled from string `items` (";"
  // between items), showing the text at `offset`.
  QComboBox* CiviliteCombo(unsigned items, int offset);
  uint8_t* Record() const { return m_record; }

 private:
  unsigned m_templateId;
  uint8_t* m_record;
};

class CSocieteIndentPage : public CSocietePage {
 public:
  enum { IDD = 4150 };
  CSocieteIndentPage(uint8_t* record, QWidget* parent);
  // The legal status as typed or chosen.
  Chaine GetStatut() const;
  // The intra-community VAT number the three parts give: the country's
  // code, the key on exactly 2 characters and the SIREN. False when no
  // country is chosen.
  bool GetTvaIntra(Chaine& number) const;

 private:
  QComboBox* m_statut;
  QComboBox* m_pays;
  QLineEdit* m_cle;
  QLabel* m_siren;
};

class CSocieteContactPage : public CSocietePage {
 public:
  enum { IDD = 4149 };
  CSocieteContactPage(uint8_t* record, QWidget* parent);
  Chaine GetCivilite() const;

 private:
  QComboBox* m_civilite;
};

class CSocieteAdresse : public CSocietePage {
 public:
  enum { IDD = 4148 };
  CSocieteAdresse(uint8_t* record, QWidget* parent);
  Chaine GetCivilite() const;

 private:
  QComboBox* m_civilite;
};

// The dossier's password: the box asks for one, the two edits give it and
// its confirmation. A dossier with a password lets its options change only
// once its current password was given again in this sheet.
class CSocieteSecurite : public CSocietePage {
 public:
  enum { IDD = 4276 };
  // `dossier`: the parameter file of the open dossier, whose password
  // holds unless the record keeps one (CDossierAcces).
  CSocieteSecurite(uint8_t* record, const Chaine& dossier, QWidget* parent);
  void OnSetActive() override;

  // The checks of leaving the page: false keeps the page (messages 2651
  // and 2654).
  bool CheckPassword();
  // True when the user changed the options and they take effect (no
  // password yet, or the current one given again).
  bool ChangesTakeEffect() const;
  // The hash of the password the page shows into `hash` (empty: none);
  // false when it cannot be made. The sheet stores it.
  bool MakeHash(std::string& hash) const;
  // `hash` was stored: it is the dossier's password from now on.
  void OnSaved(const std::string& hash);

 private:
  bool HasPassword() const { return !m_hash.empty(); }
  void OnUserAction();
  void EnableEdits(bool enable);

  std::string m_hash;
  bool m_asked = false;
  bool m_confirmed = false;
  bool m_modified = false;
  QCheckBox* m_protege;
  QLineEdit* m_password;
  QLineEdit* m_confirmation;
  QLabel* m_passwordLabel;
  QLabel* m_confirmationLabel;
};

class CSocieteProprietes : public CSocietePage {
 public:
  enum { IDD = 4355 };
  CSocieteProprietes(uint8_t* record, const Chaine& dossier, QWidget* parent);
  void OnSetActive() override;

 private:
  QLabel* m_nom;
};
