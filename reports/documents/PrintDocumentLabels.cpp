#include "reports/documents/PrintDocumentLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ELoc.h"
#include "base/StringText.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Piece.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

constexpr int kLabelSection = 0;
constexpr unsigned kStringDroitRefuseEtiquettes = 5805;  // "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
constexpr unsigned kStringManyLabels = 4864;             // "Cette impression compte %s étiquettes..."

// The code of `width` bytes at `offset` of `record`, zero-padded to
// `width` bytes for a key.
std::vector<char> LabelKey(const uint8_t* record, int offset, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  const auto* text = reinterpret_cast<const char*>(record + offset);
  std::memcpy(key.data(), text, strnlen(text, static_cast<size_t>(width - 1)));
  return key;
}

void RegisterLabelTable(EDataTable& table, SPrintBase& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

bool IsSupplierDocument(uint8_t type) {
  return type == TypePiece::kCommandeFournisseur || type == TypePiece::kBonReception ||
         type == TypePiece::kFactureFournisseur;
}

// The records a line's labels read: its article and the article's family,
// each null when missing.
struct LabelArticle {
  CArticle articles;
  CFamille familles;
  const uint8_t* article = nullptr;
  const uint8_t* family = nullptr;

  void Read(const uint8_t* line) {
    article = family = nullptr;
    articles.SetReadLinks(false);
    familles.SetReadLinks(false);
    const std::vector<char> code = LabelKey(line, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    if (articles.GetEqual(0, code.data(), static_cast<int>(code.size())) < 0) {
      articles.InitBuffer();
      return;
    }
    article = static_cast<const uint8_t*>(articles.GetBuffer());
    const std::vector<char> familyCode = LabelKey(article, dict::Article::CodeFam.offset, dict::Famille::Code.width);
    if (familyCode[0] && familles.GetEqual(0, familyCode.data(), static_cast<int>(familyCode.size())) >= 0)
      family = static_cast<const uint8_t*>(familles.GetBuffer());
  }
};

}  // namespace

int LineLabelCount(uint8_t type, const uint8_t* line, const uint8_t* article, const uint8_t* family,
                   bool byPackages) {
  if (line[CLigne::kTypeLigne] != CLigne::kLigneArticle) return 0;
  // A line followed by its components, except in a manufacturing order.
  if (line[CLigne::kAvecComposants] != 0 && type != TypePiece::kOrdreFabrication) return 0;
  // The article's "printable" flag of the document's side.
  const int side = TypePiece::IsAchat(type) ? dict::Article::Option3.offset : dict::Article::Option2.offset;
  if (article && article[side] == 0) return 0;
  double count = 0;
  if (byPackages) {
    count = RecordGet<float>(line, CLigne::kNbColis);
  } else if (family && family[dict::Famille::EtiquettesParNombre.offset] != 0 &&
             RecordGet<double>(line, CLigne::kQteSaisie) != 0) {
    // Whole units only: 2.9 pieces give 2 labels, less than one none.
    const double number = RecordGet<double>(line, CLigne::kQteSaisie);
    if (!(number >= 1)) return 0;
    return static_cast<int>(std::min(std::floor(number), double{kMaxLabelsPerLine}));
  } else {
    count = RecordGet<double>(line, CLigne::kQuantite);
  }
  // Halves away from zero; nothing for zero, a negative count or NaN.
  if (!(count > 0)) return 0;
  return static_cast<int>(std::lround(std::min(count, double{kMaxLabelsPerLine})));
}

// --- the providers -------------------------------------------------------------------------

SPrintEtiquettesMvt::SPrintEtiquettesMvt() {
  m_tableId = dict::Piece::kTableId;
  SetPrinterId(kPrinterLabels);
}

SPrintEtiquettesMvt::~SPrintEtiquettesMvt() = default;

CPiece& SPrintEtiquettesMvt::Pieces() {
  if (!m_pieces) m_pieces = std::make_unique<CPiece>();
  return *m_pieces;
}

int SPrintEtiquettesMvt::CountLabels(long position) {
  CPiece& pieces = Pieces();
  if (position < 0 || !pieces.RePosPiece(position)) return 0;
  const uint8_t type = static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece];
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  LabelArticle read;
  int total = 0;
  for (long p = lignes.GetFirst(); p >= 0 && total < kMaxLabelsPerLine; p = lignes.GetNext()) {
    const auto* line = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (line[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    read.Read(line);
    total += LineLabelCount(type, line, read.article, read.family, m_colisage);
  }
  return total;
}

SPreparePrintEtiquettesMvt::SPreparePrintEtiquettesMvt() = default;

SPreparePrintEtiquettesMvt::~SPreparePrintEtiquettesMvt() {
  if (m_composite) {
    m_composite->UnlockAll();
    if (m_composite->IsOpen()) m_composite->Close();
  }
}

CompositeDoc* SPreparePrintEtiquettesMvt::StartComposite(const Chaine& title) {
  m_composite = std::make_unique<CompositeDoc>(title);
  m_composite->StartNew();
  m_composite->LockAll();
  return m_composite.get();
}

// --- the call-backs ------------------------------------------------------------------------

int PlayEtiquettesMvt(SReport* handle) {
  auto* provider = static_cast<SPrintEtiquettesMvt*>(handle->pProvider);
  TReportTralon report(handle);
  provider->AddOptionsRubric(nullptr, 0);
  CPiece& pieces = provider->Pieces();
  if (provider->m_position < 0 || !pieces.RePosPiece(provider->m_position)) return 0;
  const uint8_t type = static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece];
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  LabelArticle read;
  CMemos memos;
  CArtFourn prices;
  CFourn suppliers;
  memos.SetReadLinks(false);
  prices.SetReadLinks(false);
  RegisterLabelTable(pieces, *provider);
  RegisterLabelTable(lignes, *provider);
  RegisterLabelTable(read.articles, *provider);
  RegisterLabelTable(memos, *provider);
  RegisterLabelTable(suppliers, *provider);
  bool played = true;
  for (long p = lignes.GetFirst(); p >= 0 && played; p = lignes.GetNext()) {
    const auto* line = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (line[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    read.Read(line);
    const int count = LineLabelCount(type, line, read.article, read.family, provider->m_colisage);
    if (count <= 0) continue;
    if (!read.article ||
        memos.Find(CMemos::memoArticle, LabelKey(line, CLigne::kCodeArticle, CLigne::kTailleCodeArticle).data()) < 0)
      memos.InitBuffer();
    // The supplier: the line's on supplier documents, else the article's
    // main one, else its first one.
    std::vector<char> supplier(CArtFourn::kCodeFournisseurSize, 0);
    if (IsSupplierDocument(type)) {
      supplier = LabelKey(line, CLigne::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
    } else if (read.article) {
      std::vector<char> main(CArtFourn::kCodeArticleSize + 1, 0);
      std::memcpy(main.data(), LabelKey(line, CLigne::kCodeArticle, CArtFourn::kCodeArticleSize).data(),
                  CArtFourn::kCodeArticleSize);
      main.back() = 1;
      long found = prices.GetEqual(CArtFourn::kClePrincipal, main.data(), static_cast<int>(main.size()));
      if (found < 0) {
        found = prices.GetGreaterEqual(CArtFourn::kClePaire, main.data(), CArtFourn::kCodeArticleSize);
        if (found >= 0 && std::memcmp(prices.GetBuffer(), main.data(), CArtFourn::kCodeArticleSize) != 0) found = -1;
      }
      if (found >= 0)
        supplier = LabelKey(static_cast<const uint8_t*>(prices.GetBuffer()), CArtFourn::kCodeFournisseur,
                            CArtFourn::kCodeFournisseurSize);
    }
    if (!supplier[0] || suppliers.GetEqual(0, supplier.data(), static_cast<int>(supplier.size())) < 0)
      suppliers.InitBuffer();
    // The reads above moved no buffer the model reads but their own.
    for (int i = 0; i < count && played; ++i) played = report.StartAndPlay(kLabelSection) != 0;
  }
  if (played && report.IsStarted()) report.End();
  return 0;
}

int PrepareEtiquettesMvt(SReport* handle) {
  auto* provider = static_cast<SPreparePrintEtiquettesMvt*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(Texte(CPrintEtiquettesMvt::kStringFilter));
  CPiece& pieces = provider->Pieces();
  // No other workstation writes the documents while their labels print.
  if (!pieces.GetExclusiveCursor(false)) return 0;
  const int command = provider->m_outputCommand;
  for (int32_t position : provider->m_positions) {
    if (report.IsCanceled()) break;
    // A document gone, or without a label, prints nothing.
    if (!pieces.RePosPiece(position)) continue;
    auto* run = new SPrintEtiquettesMvt;
    run->m_position = position;
    run->m_colisage = provider->m_colisage;
    if (run->CountLabels(position) == 0) {
      delete run;
      continue;
    }
    const bool marked = static_cast<const uint8_t*>(pieces.GetBuffer())[dict::Piece::EtiquettesImprimees.offset] != 0;
    run->SetOutputKind(provider->GetOutputKind());
    run->SetPrinterId(provider->GetPrinterId());
    run->SetPrefOutputPathName(provider->GetPrefOutputPathName());
    run->SetCopies(provider->m_nbCopies);
    run->m_nbCopies = provider->m_nbCopies;
    run->m_outputCommand = command;
    run->SetTitle(provider->GetTitle());
    run->SetDocumentTitle(provider->GetTitle());
    run->SetModelFamily(provider->GetModelFamily());
    run->SetModelName(provider->GetModelName());
    run->SetModelPath(provider->GetModelPath());
    if (report.IsCanceled()) {
      delete run;
      break;
    }
    // A run refused (no model, no output) is said once: the next ones
    // would be refused the same way.
    if (!PrintReport(provider->GetTitle(), PlayEtiquettesMvt, run, provider->GetComposite(), command)) break;
    // A print marks the labels printed once they went out; a preview, a
    // PDF or an export does not.
    if (command == ID_REPORT_PRINT && !marked) WriteBackLabelsPrinted(position);
  }
  pieces.GetExclusiveCursor(true);
  return 0;
}

// --- the dialog ----------------------------------------------------------------------------

CPrintEtiquettesMvt::CPrintEtiquettesMvt(SPreparePrintEtiquettesMvt* provider, QWidget* parent)
    : CDlgPrintDefault(0, provider, IDD, parent, false), m_provider(provider) {
  setWindowTitle(ToQString(Chaine("Impression des étiquettes articles")));
  auto* copiesRow = new QHBoxLayout;
  auto* caption = new QLabel(ToQString(Chaine("&Nombre d'exemplaires :")), this);
  m_copies = new QSpinBox(this);
  m_copies->setObjectName(QStringLiteral("ctl%1").arg(IDC_COPIES));
  m_copies->setRange(0, 99);
  m_copies->setValue(provider ? provider->m_nbCopies : 1);
  caption->setBuddy(m_copies);
  copiesRow->addWidget(caption);
  copiesRow->addWidget(m_copies);
  copiesRow->addStretch();
  m_colisage = new QCheckBox(ToQString(Chaine("&Impression des étiquettes par colisage")), this);
  m_colisage->setObjectName(QStringLiteral("ctl%1").arg(IDC_COLISAGE));
  m_colisage->setChecked(provider && provider->m_colisage);
  GetLayout()->insertLayout(0, copiesRow);
  GetLayout()->insertWidget(1, m_colisage);
  // Each change goes to the provider at once.
  connect(m_copies, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_provider) m_provider->m_nbCopies = static_cast<int16_t>(value);
  });
  connect(m_colisage, &QCheckBox::toggled, this, [this](bool on) {
    if (m_provider) m_provider->m_colisage = on;
  });
  // No table: no selection, sort, filter nor options.
  for (int id : {int(IDC_SELECTION), int(IDC_SORT), int(IDC_FILTER), int(ID_FILTERS), int(ID_OPTIONS)})
    if (QWidget* control = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))) control->hide();
  if (auto* model = findChild<QPushButton*>(QStringLiteral("ctl%1").arg(int(ID_EDIT_MODEL))))
    model->setText(ToQString(Chaine("Modèle d'impression")));
  // Opening the model list reads the models again.
  GetModelCombo()->installEventFilter(this);
}

bool CPrintEtiquettesMvt::OnInitDialog() {
  CDlgPrintDefault::OnInitDialog();
  // The base shows the selection box by the provider's selection, which
  // this dialog does not use.
  if (QWidget* selection = findChild<QWidget*>(QStringLiteral("ctl%1").arg(int(IDC_SELECTION)))) selection->hide();
  return true;
}

bool CPrintEtiquettesMvt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GetModelCombo()) {
    const bool opens =
        event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::KeyPress &&
         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
          (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
           (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier))));
    if (opens && m_provider) {
      const QString current = GetModelCombo()->currentText();
      if (ObjLib* library = GetModelLibrary()) library->Refresh();
      if (!current.isEmpty()) m_provider->SetModelName(FromQString(current));
      FillModelCombo();
    }
  }
  return CDlgPrintDefault::eventFilter(watched, event);
}

// --- the command ---------------------------------------------------------------------------

bool PrintDocumentLabels(const uint8_t* documentKey, const std::vector<int32_t>* positions, QWidget* parent,
                         int right) {
  auto* provider = new SPreparePrintEtiquettesMvt;
  const Chaine title = Texte(CPrintEtiquettesMvt::kStringTitle);
  provider->SetTitle(title);
  provider->SetDocumentTitle(title);
  provider->SetModelFamily("Articles!Etiquettes");
  provider->SetModelName(ReportKey(provider->GetModelFamily())["Modele"].Get(Chaine()));
  if (ObjLib* library = GetModelLibrary())
    provider->SetModelPath(library->GetPath(provider->GetModelFamily(), provider->GetModelName()));
  provider->m_nbCopies = 1;
  provider->m_colisage = false;
  if (positions) provider->m_positions = *positions;
  {
    CPrintEtiquettesMvt dialog(provider, parent);
    dialog.exec();
    provider->m_answer = dialog.GetOutputCommand();
  }
  provider->SetCopies(provider->m_nbCopies);
  const int command = provider->m_answer;
  if (command != ID_REPORT_PDF && command != ID_REPORT_EXPORT && command != ID_REPORT_PRINT &&
      command != ID_REPORT_PREVIEW) {
    delete provider;
    return false;
  }
  const bool batch = !provider->m_positions.empty();
  // A print of several documents marks their labels printed: the user
  // needs the right of the command.
  if (batch && command == ID_REPORT_PRINT && !EWistral::HasRight(right)) {
    EAppServices::ShowTaskMessage(parent, Texte(kStringDroitRefuseEtiquettes), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    delete provider;
    return false;
  }
  // One document: the one keyed.
  CPiece& pieces = provider->Pieces();
  long position = -1;
  if (!batch && documentKey) {
    char prefix[4] = {};
    std::memcpy(prefix, documentKey + CPiece::kPrefixePiece, 3);
    position = pieces.GetPiece(documentKey[CPiece::kTypePiece], prefix,
                               RecordGet<int32_t>(documentKey, CPiece::kNumeroPiece));
  }
  // Many labels: the user says first whether they go out.
  long long labels = 0;
  if (batch)
    for (int32_t p : provider->m_positions) labels += provider->CountLabels(p);
  else
    labels = provider->CountLabels(position);
  labels *= std::max<int>(provider->m_nbCopies, 0);
  if (labels > kLabelsAskAbove) {
    Chaine question;
    // The count as the dossier writes numbers.
    question.Format(Texte(kStringManyLabels).GetString(),
                    ELoc::FormatNumber(static_cast<double>(labels), 0, false).GetString());
    if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdNo) !=
        EAppServices::kIdYes) {
      delete provider;
      return false;
    }
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return false;
  if (batch) {
    CompositeDoc* composite = provider->StartComposite(title);
    // The run deletes the provider, which finishes the composite output.
    SPrintOption::GetServices().createReport(title, PrepareEtiquettesMvt, provider, composite, 1);
    return true;
  }
  // CountLabels read the document again: its caption.
  if (position >= 0) pieces.RePosPiece(position);
  provider->m_position = position;
  if (position >= 0) {
    Chaine preview = Texte(CPrintEtiquettesMvt::kStringPreviewTitle);
    if (preview.GetLength() > 0 && preview[preview.GetLength() - 1] != ' ') preview += " ";
    provider->SetTitle(preview + pieces.GetTitrePiece(false));
    provider->SetDocumentTitle(provider->GetTitle());
  }
  PrintReport(provider->GetTitle(), PlayEtiquettesMvt, provider, nullptr, command);
  return false;
}
