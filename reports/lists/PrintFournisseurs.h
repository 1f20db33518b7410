#pragma once
// The supplier list and supplier labels: one provider, one dialog and one
// call-back, the labels flag given to the builder choosing. The list plays
// each supplier with its contacts and addresses; labels play a number of
// copies per supplier, its main contact and billing address at hand for
// the model.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/parties/CFourn.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class COptionEtiquettes;
class COptionFournisseur;
class QWidget;

// The model families: the list's is also the structure of its criteria.
inline constexpr char kFamilleFournisseursListe[] = "Fournisseur!Liste";
inline constexpr char kFamilleFournisseursEtiquettes[] = "Fournisseur!Etiquettes";

// The menu commands: "&Fournisseurs..." of "Do&nnées" and of "&Etiquettes".
enum { kCommandPrintFournisseurs = 20020, kCommandEtiquettesFournisseurs = 6278 };

// The criteria record handed to the list's model, 132 bytes.
static_assert(sizeof(SupplierFilter) == 132, "the criteria record of the supplier list");

class SPrintFournisseurs : public SPrintOption {
 public:
  enum {
    sectionFournisseur = 0,
    sectionAvantContacts = 1,
    sectionContact = 2,
    sectionApresContacts = 3,
    sectionAvantAdresses = 4,
    sectionAdresse = 5,
    sectionApresAdresses = 6,
  };
  // Copies of a label run.
  enum { kMinCopies = 1, kMaxCopies = 99 };

  SPrintFournisseurs();
  ~SPrintFournisseurs() override;

  // The supplier table the run reads, the criteria attached once the
  // criteria page was shown.
  CFourn& Fournisseurs() { return *m_fourns; }
  // Attaches the criteria (and the page's saved filter) to the table and
  // switches its record filter on.
  void AttachCriteria(std::shared_ptr<CCondition> condition);
  bool HasCriteria() const { return m_criteriaAttached; }

  SupplierFilter m_criteria;
  int32_t m_copies = 1;
  uint8_t m_labels = 0;

 private:
  std::unique_ptr<CFourn> m_fourns;
  std::shared_ptr<CCondition> m_supplierCondition;
  bool m_criteriaAttached = false;
};

// The general page of the list: the selection, the order and the model.
class COptionFicheFourn : public COptionDefault {
 public:
  enum { IDD = 4437 };
  explicit COptionFicheFourn(QWidget* parent = nullptr);
};

class CDlgOptionFournisseurs : public CPrintDlg {
 public:
  enum { kStringPreview = 5551, kStringList = 5792, kStringLabels = 5793 };

  explicit CDlgOptionFournisseurs(SPrintFournisseurs* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // False, the dialog kept open, when the copies are outside 1 to 99 or a
  // page's saved filter or order is refused.
  bool ApplyOptions() override;

  // "Impression " followed by the list's or the labels' name.
  static Chaine ReportNameOf(bool labels);
  // "Aperçu " followed by the same.
  static Chaine PreviewTitleOf(bool labels);

  COptionFicheFourn* GetGeneralPage() const { return m_general; }
  COptionEtiquettes* GetLabelPage() const { return m_labelPage; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 private:
  SPrintFournisseurs* m_provider;
  COptionFicheFourn* m_general = nullptr;
  COptionEtiquettes* m_labelPage = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
};

// The run: section 0 per supplier (copies times), then in the list its
// contacts (1, 2 each, 3) and addresses (4, 5 each, 6). 1 when a play
// failed (the report is then not ended), else 0.
int PrintFournisseursCallback(SReport* handle);

// The provider the builder runs: the model family of the list or the
// labels, the print document titled by it, the selection copied.
SPrintFournisseurs* NewFournisseursProvider(const std::vector<int32_t>* selection, bool labels);

// The builder: the dialog over `selection` (none: the whole table), then
// the output chosen. The PDF is named after the model family.
void PrintFournisseurs(const std::vector<int32_t>* selection, bool labels, QWidget* parent = nullptr);
