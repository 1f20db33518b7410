#pragma once
// The strategies of the lists whose another combo narrows the list: the
// choice (article state, party kind and code, country, address type,
// classification...) becomes the fixed leading part of every sort the user
// picks, so that the list holds only the records of that choice. One class
// per table; CreateBrowseMethod picks the one of a table for the list
// window and the chooser. User-interface thread.
#include <QComboBox>
#include <QSignalBlocker>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CDynKeyRange.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegValue.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "ui/controls/CTriVariableCombo.h"

class CBrowseGridDataArticles;
class CListeComptesDlg;
class QWidget;

// What a strategy's choice fixes: field `field` of the key lies between
// `min` and `max` (record bytes, as many as the field has).
struct SPrefixSegment {
  uint32_t field;
  std::string min;
  std::string max;
};

// The another-combo pattern over a strategy base: the prefix fields are
// handed to the sort combo, and their values written into the leading
// segments of every key range.
template <class Base>
class TPrefixedMethod : public Base {
 public:
  using Base::Base;

  // The choice's segments, in key order (the fields the table lacks are
  // left out).
  virtual std::vector<SPrefixSegment> GetPrefixSegments() const = 0;

  void BuildKeyPrefix() override {
    std::vector<uint32_t> fields;
    const DRubricTable* rubric = this->GetRubric();
    for (const SPrefixSegment& segment : GetPrefixSegments())
      if (rubric && rubric->FindVariable(segment.field)) fields.push_back(segment.field);
    this->m_keyPrefix = EIxIndex(-1, fields);
    if (!IsSortAttached()) return;
    {
      const QSignalBlocker quiet(this->m_sortCombo);
      this->m_sortCombo->SetPrefix(this->m_keyPrefix, FirstSegmentOnly());
    }
    // The combo's new entry becomes the sort, applied by the caller.
    const bool guard = this->m_guard;
    this->m_guard = true;
    this->OnSelchangeChoixDuTri();
    this->m_guard = guard;
  }

  void AdjustKeyRange() override {
    CDynKeyRange* range = this->GetKeyRange();
    const DKey* key = range ? range->Key().GetKey() : nullptr;
    if (!key) return;
    const std::vector<SPrefixSegment> segments = GetPrefixSegments();
    for (int i = 0; i < key->GetNbSegments() && i < this->PrefixCount(); ++i) {
      const uint32_t field = range->GetSegmentAccelerator(i);
      for (const SPrefixSegment& segment : segments) {
        if (segment.field != field) continue;
        const int size = key->GetSegment(i).length;
        std::string low = segment.min, high = segment.max;
        low.resize(static_cast<size_t>(size), '\0');
        high.resize(static_cast<size_t>(size), '\0');
        range->Min().At(i).SetValue(low.data(), size);
        range->Max().At(i).SetValue(high.data(), size);
      }
    }
  }

 protected:
  // The sort combo lists the table's orders.
  bool IsSortAttached() const { return this->m_sortCombo && this->m_sortCombo->count() > 0; }
  // Only the first segment after the former prefix is kept in the new sort.
  virtual bool FirstSegmentOnly() const { return false; }
  // The choice of the another combo changed: the new prefix, applied.
  void Reselect() {
    BuildKeyPrefix();
    this->ApplySortIndex();
  }
  // The another combo's item data, or `none` without a selection.
  int AnotherData(int none) const {
    QComboBox* combo = this->m_anotherCombo;
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : none;
  }
  // Selects the entry whose item data is `data` (the first when none).
  void SelectAnother(int data) {
    QComboBox* combo = this->m_anotherCombo;
    if (!combo || combo->count() == 0) return;
    const int at = combo->findData(data);
    combo->setCurrentIndex(at >= 0 ? at : 0);
  }
};

// Record bytes of a value of `size` bytes.
template <class T>
std::string PrefixValue(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Articles: the state (-1 all, 1 active, 2 dormant, 0 not invoiceable),
// kept under "Etat" of the list's key.
class CBrowseGridMethodArticles : public TPrefixedMethod<CBrowseGridMethodTralon> {
  Q_OBJECT

 public:
  enum { kFieldEtat = 16472, kFieldCodeBarre = 13846 };
  explicit CBrowseGridMethodArticles(QWidget* parent);
  ~CBrowseGridMethodArticles() override;

  CBrowseGridDataArticles* GetArticleRows() { return m_articleRows.get(); }
  int16_t GetEtat() const { return m_etat; }

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void InitAnotherSelection() override;
  void OnSelchangeAnother() override;
  bool SetSearchKeyRange() override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;
  void SetUpSort() override;
  // The state chosen, under "Etat".
  void SaveChoices() override;

 private:
  // Reads the state kept; false when none is kept in range.
  bool ReadEtat();
  std::unique_ptr<CBrowseGridDataArticles> m_articleRows;
  int16_t m_etat = -1;
};

// Gift vouchers: the kind (255 all) and, when set, one customer's.
class CBrowseGridMethodBA : public TPrefixedMethod<CBrowseGridMethodTralon> {
  Q_OBJECT

 public:
  enum { kFieldType = 17144, kFieldClient = 16977 };
  explicit CBrowseGridMethodBA(QWidget* parent);

  uint8_t m_type = 255;
  char m_codeClient[11] = {};
  bool m_fidelite = false;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void OnSelchangeAnother() override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;
};

// Customers: the status (0 all). A list made while the registry value
// "SaisieFO" (under the key named "Saisie des règlements (Vente en
// compte)") is true opens for the payments entry: the value goes back to
// false, and the filter combo offers "Tous" and "En compte" (the customers
// with an open ticket), the latter chosen.
class CBrowseGridMethodClients : public TPrefixedMethod<CBrowseGridMethodTralon> {
  Q_OBJECT

 public:
  enum { kFieldStatut = 15841 };
  // The texts of the payments entry's key and of its filter entries.
  enum { IDS_SAISIE_FO = 4703, IDS_TOUS = 5819, IDS_EN_COMPTE = 5531 };
  static constexpr const char* kValeurSaisieFO = "SaisieFO";
  explicit CBrowseGridMethodClients(QWidget* parent);

  // The payments entry's request to the next customers list made.
  static ERegValue SaisieFO();
  bool IsSaisieFO() const { return m_saisieFO; }

  uint8_t m_typePiece = 0;
  int16_t m_statut = 0;

  void FillFilterCombo(bool apply) override;
  void OnSelchangeFiltre() override;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void InitAnotherSelection() override;
  void OnSelchangeAnother() override;
  void SetContextFromEdit(GEditCombo* combo) override;
  void ShowDisplayProperties(CGridLayout* layout, QWidget* owner) override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;

 protected:
  bool FirstSegmentOnly() const override { return true; }

 private:
  bool m_saisieFO = false;
  int32_t m_valeurFiltre = 1;
};

// Suppliers and sales representatives: the classification (2 all, 0
// active, 1 inactive); "Actif" first.
class CBrowseGridMethodClassement : public TPrefixedMethod<CBrowseGridMethodTralon> {
  Q_OBJECT

 public:
  CBrowseGridMethodClassement(QWidget* parent, uint32_t field);

  int m_classement = 2;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void InitAnotherSelection() override;
  void OnSelchangeAnother() override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;

 protected:
  bool FirstSegmentOnly() const override { return true; }

 private:
  uint32_t m_field;
};

class CBrowseGridMethodFourn : public CBrowseGridMethodClassement {
  Q_OBJECT

 public:
  enum { kFieldEtat = 25549 };
  explicit CBrowseGridMethodFourn(QWidget* parent) : CBrowseGridMethodClassement(parent, kFieldEtat) {}
};

class CBrowseGridMethodRepresentant : public CBrowseGridMethodClassement {
  Q_OBJECT

 public:
  enum { kFieldEtat = 26732 };
  explicit CBrowseGridMethodRepresentant(QWidget* parent) : CBrowseGridMethodClassement(parent, kFieldEtat) {}
};

// Addresses of customers and suppliers: the party kind (255 all), the
// address type (0 all, 1 billing or order, 2 delivery or pick-up) and the
// party's code.
class CBrowseGridMethodAdresses : public TPrefixedMethod<CBrowseGridMethod> {
  Q_OBJECT

 public:
  enum { kFieldType = 22771, kFieldCode = 22772, kFieldFacturation = 22795, kFieldAdresse = 22787 };
  explicit CBrowseGridMethodAdresses(QWidget* parent);

  uint8_t m_typeTiers = 255;
  uint8_t m_typeAdresse = 0;
  char m_codeTiers[11] = {};

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void InitAnotherSelection() override;
  void OnSelchangeAnother() override;
  void SetContextFromEdit(GEditCombo* combo) override;

 private:
  // The table's field of the same name in the temporary twin.
  uint32_t Field(uint32_t id) const;
};

// Supplier prices of articles: the current supplier's (2) or all (3).
class CBrowseGridMethodArtFourn : public TPrefixedMethod<CBrowseGridMethod> {
  Q_OBJECT

 public:
  enum { kFieldFourn = 1103 };
  explicit CBrowseGridMethodArtFourn(QWidget* parent);

  char m_codeFourn[11] = {};
  char m_codeArt[17] = {};
  int m_mode = 2;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void OnSelchangeAnother() override;
  void SetContextFromEdit(GEditCombo* combo) override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;
};

// Contacts: the party kind (0 customers, 2 suppliers, 3 others) and code.
class CBrowseGridMethodContacts : public TPrefixedMethod<CBrowseGridMethod> {
  Q_OBJECT

 public:
  enum { kFieldType = 15003, kFieldCode = 14986 };
  explicit CBrowseGridMethodContacts(QWidget* parent);

  uint8_t m_typeTiers = 0;
  char m_codeTiers[11] = {};

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void OnSelchangeAnother() override;
  void SetContextFromEdit(GEditCombo* combo) override;
};

// Post codes and departments: the country (0 the company's).
class CBrowseGridMethodPays : public TPrefixedMethod<CBrowseGridMethod> {
  Q_OBJECT

 public:
  CBrowseGridMethodPays(QWidget* parent, uint32_t field);

  int16_t m_pays = 0;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void InitAnotherSelection() override;
  void OnSelchangeAnother() override;
  void SetContextFromEdit(GEditCombo* combo) override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;

 private:
  uint32_t m_field;
};

class CBrowseGridMethodCP : public CBrowseGridMethodPays {
  Q_OBJECT

 public:
  enum { kFieldPays = 2152 };
  explicit CBrowseGridMethodCP(QWidget* parent);
  void InitContextMenu() override;
};

class CBrowseGridMethodDepart : public CBrowseGridMethodPays {
  Q_OBJECT

 public:
  enum { kFieldPays = 8825 };
  explicit CBrowseGridMethodDepart(QWidget* parent) : CBrowseGridMethodPays(parent, kFieldPays) {}
};

// Objects of the customer-relation actions: the kind (0 all).
class CBrowseGridMethodObjet : public TPrefixedMethod<CBrowseGridMethod> {
  Q_OBJECT

 public:
  enum { kFieldType = 16140 };
  explicit CBrowseGridMethodObjet(QWidget* parent);

  uint16_t m_type = 0;

  std::vector<SPrefixSegment> GetPrefixSegments() const override;
  void FillAnotherCombo() override;
  void OnSelchangeAnother() override;
  Chaine GetAnotherLabel() const override;
  Chaine GetAnotherTip() const override;
};

// Accounts: the tab of the accounts dialog gives an account range.
class CBrowseGridMethodComptes : public CBrowseGridMethod {
  Q_OBJECT

 public:
  enum { kFieldNumero = 12856 };
  explicit CBrowseGridMethodComptes(CListeComptesDlg* dialog);
  bool SetSearchKeyRange() override;

 private:
  CListeComptesDlg* m_dialog;
};

// The strategy of the lists of table `tableId`: the table's own, else the
// back office's.
std::unique_ptr<CBrowseGridMethod> CreateBrowseMethod(uint32_t tableId, QWidget* parent);
