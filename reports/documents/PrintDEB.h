#pragma once
// The print of the declarations of exchanges of goods: every declaration
// of one flow dated within a period, each its own run into one composite
// output, with the model of its kind's family ("D.E.B. Simplifiée" or
// "D.E.B. Détaillée", the model remembered per family under "Modele");
// and the print of one declaration. User-interface thread.
#include <cstdint>

#include "business/company/CEDEB.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPreparePrintAllDEB.h"

class COptionDEB;
class QSpinBox;
struct SReport;

namespace deb_print {
inline constexpr const char kFamilleSimplifiee[] = "D.E.B. Simplifiée";
inline constexpr const char kFamilleDetaillee[] = "D.E.B. Détaillée";
enum { kStringTitle = 4010, kStringModelQuestion = 47923, kStringFiltre = 5509, kRightModel = 5629 };
enum { sectionDetail = 1 };
}  // namespace deb_print

// The provider of the print of one declaration: its copies and its lines.
class SPrintDEB : public SPrintOption {
 public:
  SPrintDEB();
  ~SPrintDEB() override;
  int16_t m_copies = 1;
  // The header printed (a CEDEB record) and its lines.
  CEDEB& Header() { return m_header; }
  CLDEB& Lines() { return m_lines; }

 private:
  CEDEB m_header;
  CLDEB m_lines;
};

// The batch's call-back: one run per declaration of the provider's period
// and flow (an SPreparePrintAllDEB), in the order of the headers' dates,
// each with its family's model. 0: the output is the runs'.
int PrepareAllDEB(SReport* handle);
// One declaration of the batch (an SPrintAllDEB at its record position):
// the detail section once per line. 0 when a play failed.
int PlayAllDEB(SReport* handle);
// The print of one declaration (an SPrintDEB whose header is read).
int PlayCurrentDEB(SReport* handle);

// The model family of a header: simplified for kind 0, detailed otherwise.
Chaine FamilleDEB(const uint8_t* header);
// The provider of the print of the declaration at `position` (its family
// after its kind, 1 copy), or null when the header cannot be read.
SPrintDEB* NewPrintDEB(long position);
// The provider of the print of the declaration whose header is `header`
// (a CEDEB record, stored or not: the declaration window's), its lines
// those stored under its flow and number.
SPrintDEB* NewPrintDEB(const uint8_t* header);

// The batch's dialog: its one page, the period, the flow and the models.
class CPrintDEB : public CPrintDlg {
 public:
  CPrintDEB(SPreparePrintAllDEB* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The period's range on the headers' dates and the flow as their
  // filter; each family's model remembered.
  bool ApplyOptions() override;
  // The model button: with the right of its command, asks which model to
  // set up and opens the designer (which this system does not have).
  void OnModelButton();
  void EditModel() override;
  COptionDEB* GetPage() const { return m_page; }

 private:
  SPreparePrintAllDEB* m_provider;
  COptionDEB* m_page = nullptr;
};

// The dialog of one declaration's print: its copies (1 to 99; none is
// refused, as the document print refuses it) and its model.
class CPrintDEBDlg : public CDlgPrintDefault {
 public:
  enum { IDD = 4305, IDC_COPIES = 25289, kMaxCopies = 99 };
  CPrintDEBDlg(SPrintDEB* provider, QWidget* parent = nullptr);
  bool ApplyOptions() override;
  QSpinBox* GetCopiesEdit() const { return m_copies; }

 private:
  SPrintDEB* m_provider;
  QSpinBox* m_copies = nullptr;
};

// The print of the declaration at `position` (the D.E.B. window's print):
// its dialog, then the run for the answer; false when nothing was started.
bool PrintCurrentDEB(long position, QWidget* parent);
// The same for the provider of one declaration (taken over, null: false).
bool PrintDEB(SPrintDEB* provider, QWidget* parent);

// Command 20078: the dialog, then the batch for the answer.
void RunPrintAllDEB(QWidget* parent);
// The batch of `provider` (its dialog closed with `answer`): false when
// nothing was started (cancel, or no composite output).
bool StartPrintAllDEB(SPreparePrintAllDEB* provider, int answer);
