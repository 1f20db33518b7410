#include "management/stock/CStockInfosView.h"

#include "management/referenceviews/RecordPageControls.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"

namespace {

constexpr int kLien = dict::Piece::LienExterne.offset;
constexpr int kTailleChampLien = dict::Piece::LienExterne.width;

}  // namespace

CStockInfosView::CStockInfosView(CStockDoc* document, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_texte(new ERichEditCtrl(this)),
      m_lien(new QLineEdit(this)),
      m_ouvrir(new QPushButton(ToQString("Accéder au document"), this)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  auto* layout = new QVBoxLayout(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  layout->addWidget(m_texte, 1);
  auto* groupe = new QGroupBox(ToQString("Lien externe"), this);
  groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_LIEN));
  auto* lienLayout = new QVBoxLayout(groupe);
  m_lien->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIEN));
  lienLayout->addWidget(m_lien);
  m_ouvrir->setObjectName(QStringLiteral("ctl%1").arg(IDC_OUVRIR));
  lienLayout->addWidget(m_ouvrir);
  connect(m_ouvrir, &QPushButton::clicked, this, [this] { OuvrirLien(); });
  layout->addWidget(groupe);
  connect(m_texte, &QTextEdit::textChanged, this, [this] {
    if (m_remplissage) return;
    EnregistrerNotes();
    m_document->SetModifiedFlag(m_document->IsEnregistrable());
  });
  connect(m_lien, &QLineEdit::textEdited, this, [this] { OnLienModifie(); });
  m_document->AddPage(this);
  OnUpdate(8);
  OnEtat(0);
}

CStockInfosView::~CStockInfosView() {
  if (m_document) m_document->RemovePage(this);
}

void CStockInfosView::OnUpdate(long hint) {
  if (!(hint & 8)) return;
  m_remplissage = true;
  m_texte->SetRTF(Chaine(m_document->GetTexte().GetTexte().c_str()));
  const uint8_t* e = m_document->Entete();
  m_lien->setText(ToQString(Chaine(reinterpret_cast<const char*>(e + kLien), kTailleChampLien, true)));
  m_ouvrir->setVisible(e[kLien] != 0);
  m_remplissage = false;
}

void CStockInfosView::OnEtat(int) {
  const bool actif = m_document->IsEnregistrable();
  m_texte->setReadOnly(!actif);
  m_lien->setReadOnly(!actif);
}

void CStockInfosView::EnregistrerNotes() { m_document->GetTexte().SetTexte(m_texte->GetRTF().GetString()); }

void CStockInfosView::OnLienModifie() {
  if (m_remplissage) return;
  Chaine lien = FromQString(m_lien->text());
  if (lien.GetLength() > kTailleLien) {
    Chaine format, message;
    format.LoadString(kLienTropLong);
    message.Format(format.GetString(), lien.GetLength(), static_cast<int>(kTailleLien));
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    lien = lien.Left(kTailleLien);
    m_remplissage = true;
    m_lien->setText(ToQString(lien));
    m_remplissage = false;
  }
  uint8_t* e = m_document->Entete();
  char champ[kTailleChampLien] = {};
  lien.CopyToBuffer(champ, sizeof champ, 0);
  if (std::memcmp(champ, e + kLien, kTailleChampLien) != 0) {
    std::memcpy(e + kLien, champ, kTailleChampLien);
    m_document->SetModifiedFlag(true);
  }
  m_ouvrir->setVisible(e[kLien] != 0);
}

bool CStockInfosView::OuvrirLien() {
  const uint8_t* e = m_document->Entete();
  return ::OuvrirLienExterne(Chaine(reinterpret_cast<const char*>(e + kLien), kTailleChampLien, true), this);
}
