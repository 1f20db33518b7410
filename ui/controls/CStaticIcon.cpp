#include "ui/controls/CStaticIcon.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CImage.h"
#include "ui/controls/ECommandMessage.h"

namespace {

ERegValue Dossier() { return ERegValue(ERegKey("Répertoire", EREG_ROOT_PROGRAM), "Images"); }

// "A|*.a|B|*.b||" as the file dialog's "A (*.a);;B (*.b)".
QString QtFilter(const Chaine& filter) {
  const QStringList parts = ToQString(filter).split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + ";;";
  QString text = out.join(QString());
  text.chop(2);
  return text;
}

CStaticIcon::FileChooser& Chooser() {
  static CStaticIcon::FileChooser chooser = [](QWidget* parent, const Chaine& filter, const Chaine& folder,
                                               const Chaine& title) {
    return FromQString(QFileDialog::getOpenFileName(parent, ToQString(title), ToQString(folder), QtFilter(filter)));
  };
  return chooser;
}

}  // namespace

void CStaticIcon::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

Chaine CStaticIcon::ChooseFile(QWidget* parent, const Chaine& filter, const Chaine& folder, const Chaine& title) {
  return Chooser()(parent, filter, folder, title);
}

CStaticIcon::CStaticIcon(int id, QWidget* parent) : QLabel(parent), m_id(id) {
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
  m_defaultIcon = style()->standardIcon(QStyle::SP_FileIcon);
  setFixedSize(side, side);
  Show();
}

void CStaticIcon::Show() {
  const QIcon& shown = m_icon.isNull() ? m_defaultIcon : m_icon;
  setPixmap(shown.pixmap(size()));
}

void CStaticIcon::SetImage(const QIcon& icon, bool keepBitmap) {
  if (!keepBitmap) m_bitmap = QImage();
  m_icon = icon;
  Show();
  m_path = Chaine();
}

QMenu* CStaticIcon::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  QAction* choose = menu->addAction(QStringLiteral("&Choisir une image"));
  choose->setData(int(ID_CHOISIR));
  connect(choose, &QAction::triggered, this, [this] { OnChooseImage(); });
  QAction* remove = menu->addAction(QStringLiteral("&Supprimer l'image"));
  remove->setData(int(ID_SUPPRIMER));
  remove->setEnabled(HasImage());
  connect(remove, &QAction::triggered, this, [this] { OnRemoveImage(); });
  return menu;
}

void CStaticIcon::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    QMenu* menu = BuildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPosition().toPoint());
  }
  QLabel::mousePressEvent(event);
}

void CStaticIcon::OnChooseImage() {
  const Chaine folder = Dossier().Get(Chaine());
  const Chaine path = Chooser()(this, Texte(IDS_FILTRE), folder, Texte(IDS_TITRE));
  if (path.IsEmpty()) return;
  const QImage bitmap = CImage::LoadBitmapFile(path);
  const QSize size = CImage::GetBitmapSize(bitmap);
  if (bitmap.isNull()) return;
  if (size.width() > kCoteMax || size.height() > kCoteMax) {
    EAppServices::ShowTaskMessage(this, Texte(IDS_TROP_GRANDE), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return;
  }
  m_bitmap = bitmap;
  SetImage(CImage::IconFromBitmap(bitmap), true);
  m_path = path;
  SendCommandMessage(parentWidget(), m_id, NOTIFY_CHOISI, this);
  Dossier().Set(path.GetDirectoryWithSeparator());
}

void CStaticIcon::OnRemoveImage() {
  SetImage(QIcon(), false);
  SendCommandMessage(parentWidget(), m_id, NOTIFY_SUPPRIME, this);
}
