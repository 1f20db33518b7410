#include "management/referenceviews/CArtImage.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "business/catalogue/pictures/CImages.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/CWndImage.h"
#include "ui/views/EPropertyPage.h"

namespace {
constexpr const char* kCle = "Répertoire";
constexpr const char* kValeur = "Images";
}  // namespace

CArtImage::CArtImage(std::function<CImages&()> images, EPropertyPage* page)
    : QWidget(page),
      m_images(std::move(images)),
      m_proprietaire(page),
      m_modifie([page] { page->ForwardModified(IDC_IMAGE, 0); }) {
  Construire();
}

CArtImage::CArtImage(std::function<CImages&()> images, QWidget* parent, std::function<void()> modifie)
    : QWidget(parent), m_images(std::move(images)), m_proprietaire(parent), m_modifie(std::move(modifie)) {
  Construire();
}

void CArtImage::Construire() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_image = new CWndImage(this);
  m_image->setObjectName(QStringLiteral("ctl%1").arg(IDC_IMAGE));
  m_image->setMinimumSize(120, 120);
  m_image->SetProprietes(true);
  m_image->SetMenuParent(true);
  layout->addWidget(m_image, 1);
  m_inserer = new QPushButton(ToQString("Insérer une image"), this);
  m_inserer->setObjectName(QStringLiteral("ctl%1").arg(IDC_INSERER));
  m_inserer->setFlat(true);
  layout->addWidget(m_inserer);
  connect(m_inserer, &QPushButton::clicked, this, [this] { OnChoisir(); });
}

bool CArtImage::HasBitmap() const { return !m_image->GetBitmap().isNull(); }

void CArtImage::Refresh() {
  const QImage image = m_images().GetImage();
  m_image->SetBitmap(image);
  m_image->setVisible(!image.isNull());
  m_inserer->setVisible(image.isNull());
}

void CArtImage::OnChoisir() {
  ERegKey cle{Chaine(kCle)};
  ERegValue valeur = cle[Chaine(kValeur)];
  const Chaine dossier = valeur.Get(Chaine());
  // The filter of the string table, as the file dialog writes filters.
  Chaine filtre, titre;
  filtre.LoadString(kFiltre);
  titre.LoadString(kTitre);
  QStringList filtres = ToQString(filtre).split(u'|', Qt::SkipEmptyParts);
  QStringList entrees;
  for (int i = 0; i + 1 < filtres.size(); i += 2) entrees << filtres[i];
  const QString fichier = QFileDialog::getOpenFileName(this, ToQString(titre),
                                                       ToQString(dossier), entrees.join(u";;"));
  if (!fichier.isEmpty() && ChoisirFichier(FromQString(fichier)))
    valeur.Set(FromQString(QFileInfo(fichier).absolutePath() + u'/'));
}

bool CArtImage::ChoisirFichier(const Chaine& path) {
  CImages& images = m_images();
  if (!images.LoadFromFile(path)) return false;
  Refresh();
  m_modifie();
  return true;
}

void CArtImage::OnSupprimer() {
  m_images().InitBuffer();
  Refresh();
  m_modifie();
}

void CArtImage::OnProprietes() { m_image->ShowProprietes(m_proprietaire); }

void CArtImage::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(m_image->BuildMenu(this));
  menu->exec(event->globalPos());
}

bool CArtImage::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == WM_COMMAND_MESSAGE) {
    switch (static_cast<int>(message->wParam & 0xFFFF)) {
      case ID_CHOISIR: OnChoisir(); break;
      case ID_SUPPRIMER: OnSupprimer(); break;
      case ID_PROPRIETES: OnProprietes(); break;
      default: return QWidget::event(event);
    }
    message->result = 0;
    return true;
  }
  return QWidget::event(event);
}
