#pragma once
// The article labels of documents (price or shelf labels): as many labels
// per article line as the line brings, printed with the models of the
// family "Articles!Etiquettes". One document is printed from its window or
// from a list with one document chosen; several documents chosen in a list
// are printed one run each into one composite output.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/SPrintOption.h"

class CPiece;
class CompositeDoc;
class QCheckBox;
class QSpinBox;
class QWidget;

// The labels a line of a document of type `type` brings, by the line's
// record, its article's (null when the article is missing) and its
// family's (null when none): 0 for a line of another kind than article, a
// line left out (unless in a manufacturing order) or an article not
// labelled on that side; else the packages (`byPackages`), the secondary
// quantity's whole units (the family labels by number), or the quantity,
// rounded halves away from zero. At most kMaxLabelsPerLine.
int LineLabelCount(uint8_t type, const uint8_t* line, const uint8_t* article, const uint8_t* family,
                   bool byPackages);
inline constexpr int kMaxLabelsPerLine = 99999;

// The provider of the labels of one document.
class SPrintEtiquettesMvt : public SPrintOption {
 public:
  SPrintEtiquettesMvt();
  ~SPrintEtiquettesMvt() override;

  // The document table (and its lines) the call-back reads.
  CPiece& Pieces();
  // The labels of the document at `position`, all lines counted; 0 when
  // it no longer holds a document.
  int CountLabels(long position);

  int16_t m_nbCopies = 1;
  long m_position = -1;
  bool m_colisage = false;

 private:
  std::unique_ptr<CPiece> m_pieces;
};

// The provider of the dialog and of a batch over several documents. It owns
// the composite output of the batch, finished when it is deleted.
class SPreparePrintEtiquettesMvt : public SPrintEtiquettesMvt {
 public:
  SPreparePrintEtiquettesMvt();
  ~SPreparePrintEtiquettesMvt() override;

  // Starts the composite output titled `title`, kept open between the
  // documents' runs.
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

  int m_answer = -1;
  std::vector<int32_t> m_positions;

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};

// The labels of one document (the provider's position); 0.
int PlayEtiquettesMvt(SReport* handle);
// A batch: one run per document of the provider's positions (an
// SPreparePrintEtiquettesMvt) into its composite output; a print marks
// each document's labels printed. Without the exclusive use of the
// documents nothing is printed. 0.
int PrepareEtiquettesMvt(SReport* handle);

// The dialog: the copies, the packaging choice, the model.
class CPrintEtiquettesMvt : public CDlgPrintDefault {
 public:
  enum { IDD = 4280, IDC_COPIES = 25289, IDC_SPIN = 26782, IDC_COLISAGE = 28138 };
  enum { kStringTitle = 4862, kStringPreviewTitle = 4863, kStringFilter = 5512 };

  explicit CPrintEtiquettesMvt(SPreparePrintEtiquettesMvt* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QSpinBox* GetCopies() const { return m_copies; }
  QCheckBox* GetColisage() const { return m_colisage; }

 private:
  SPreparePrintEtiquettesMvt* m_provider;
  QSpinBox* m_copies = nullptr;
  QCheckBox* m_colisage = nullptr;
};

// The labels command of the document windows and of the sales list
// ("&Etiquettes"), and of the purchase and stock lists ("Impression
// d'étiquettes..."): the right a print on paper of several documents takes.
enum { kCommandEtiquettes = 4599, kCommandEtiquettesListe = 6481 };
// Above this many labels a run asks the user first.
inline constexpr int kLabelsAskAbove = 10000;

// Prints the labels of the document keyed by `documentKey` (type, prefix
// and number, 9 bytes) or, when `positions` holds documents, of those
// documents; the dialog first. A print on paper of several documents,
// which marks their labels printed, needs the right of `command` (the
// command the user chose); without it the user is told and nothing is
// printed. A run of more than kLabelsAskAbove labels (copies counted)
// asks first; "Non" prints nothing. True when a batch over the positions
// was started.
bool PrintDocumentLabels(const uint8_t* documentKey, const std::vector<int32_t>* positions,
                         QWidget* parent = nullptr, int command = kCommandEtiquettes);
