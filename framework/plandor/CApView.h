#pragma once
// CApView: the view of a print preview: the pages of a composed report,
// with commands to print them and to write them as a PDF.
#include <memory>

#include <QString>

#include "framework/qt/GView.h"

class CompositeDoc;
class QAction;
class QLabel;
class QScrollArea;
class QToolBar;
class QVBoxLayout;

class CApView : public GView {
 public:
  enum { ID_FILE_PRINT = 57607, ID_FILE_PDF = 25161 };

  explicit CApView(QWidget* parent = nullptr);
  ~CApView() override;

  // The document shown; the view does not own it.
  void SetDocument(CompositeDoc* document);
  // The document shown, owned by the view.
  void TakeDocument(std::unique_ptr<CompositeDoc> document);
  CompositeDoc* GetDocument() const { return m_document; }
  // A window of its own on `document`, closed and deleted by the user.
  static CApView* ShowDocument(std::unique_ptr<CompositeDoc> document);
  int GetPageCount() const;

  // Prints the pages on a printer chosen in the print dialog; false when
  // cancelled or failed.
  bool Print();
  // Writes the pages to the PDF file `path`; false when it failed.
  bool WritePdf(const QString& path);
  // Asks for a file name, then WritePdf.
  void OnFilePdf();

  // Zoom in percent of the page's real size. Until one is set, the pages
  // show at their real size or, when the widest would not fit the view's
  // width, as wide as the view.
  void SetZoom(int percent);
  int GetZoom() const { return m_zoom; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QToolBar* GetToolBar() const { return m_toolBar; }
  QVBoxLayout* GetLayout() const { return m_layout; }
  QAction* GetPrintAction() const { return m_print; }
  QAction* GetPdfAction() const { return m_pdf; }
  // The pages were shown anew.
  virtual void OnPagesChanged() {}

 private:
  void ShowPages();
  // The zoom at which the widest page fits the view's width, at most 100.
  int FittingZoom() const;

  CompositeDoc* m_document = nullptr;
  std::unique_ptr<CompositeDoc> m_owned;
  QVBoxLayout* m_layout = nullptr;
  QToolBar* m_toolBar = nullptr;
  QAction* m_print = nullptr;
  QAction* m_pdf = nullptr;
  QScrollArea* m_area = nullptr;
  int m_zoom = 100;
  bool m_zoomChosen = false;
};
