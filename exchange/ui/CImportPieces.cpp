#include "exchange/ui/CImportPieces.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

#include "framework/qt/QtText.h"

CImportPieces::CImportPieces() : QDialog(nullptr) {
  setObjectName("importPieces");
  setWindowTitle(u"Import de pièces en cours..."_qs);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  auto* layout = new QGridLayout(this);
  auto* icone = new QLabel;
  icone->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));
  m_document = new QLabel;
  m_document->setObjectName(QString("ctl%1").arg(IDC_DOCUMENT));
  m_ligne = new QLabel;
  m_ligne->setObjectName(QString("ctl%1").arg(IDC_LIGNE));
  m_pieces = new QProgressBar;
  m_pieces->setObjectName(QString("ctl%1").arg(IDC_BARRE_PIECES));
  m_etapes = new QProgressBar;
  m_etapes->setObjectName(QString("ctl%1").arg(IDC_BARRE_ETAPES));
  for (QProgressBar* bar : {m_pieces, m_etapes}) {
    bar->setRange(0, 0);
    bar->setTextVisible(false);
  }
  layout->addWidget(icone, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(m_document, 0, 1);
  layout->addWidget(m_pieces, 1, 1);
  layout->addWidget(m_ligne, 2, 1);
  layout->addWidget(m_etapes, 3, 1);
  layout->setColumnStretch(1, 1);
  setMinimumWidth(380);
}

CImportPieces::~CImportPieces() = default;

bool CImportPieces::Create(QWidget* owner) {
  QWidget* top = owner ? owner->window() : nullptr;
  if (top && top->isEnabled()) {
    top->setEnabled(false);
    m_proprietaire.window = top;
  }
  show();
  if (!isVisible()) {
    ReactiverProprietaire();
    return false;
  }
  return true;
}

void CImportPieces::ReactiverProprietaire() { m_proprietaire.Rendre(); }

void CImportPieces::UpdateTexts() {
  m_document->setText(ToQString(m_texteDocument));
  m_ligne->setText(ToQString(m_texteLigne));
}

void CImportPieces::SetPiecesRange(int maximum) { m_pieces->setRange(0, maximum); }
void CImportPieces::SetPiecesPos(int position) { m_pieces->setValue(position); }
void CImportPieces::SetEtapesRange(int maximum) { m_etapes->setRange(0, maximum); }
void CImportPieces::SetEtapesPos(int position) { m_etapes->setValue(position); }

// The import closes it; the user does not.
void CImportPieces::closeEvent(QCloseEvent* event) { event->ignore(); }
