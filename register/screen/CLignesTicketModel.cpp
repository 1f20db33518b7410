#include "register/screen/CLignesTicketModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

#include "base/Chaine.h"
#include "business/catalogue/CGamme.h"
#include "framework/qt/QtText.h"

namespace {

Chaine TexteId(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return texte;
}

constexpr int kCellMargin = 2;

}  // namespace

CLignesTicketModel::CLignesTicketModel(CGrilleTicket& grille, int nbGammes, QObject* parent)
    : QAbstractTableModel(parent), m_grille(grille), m_nbGammes(qMax(0, nbGammes)) {
  m_titres << ToQString(TexteId(6617)) << ToQString(TexteId(6614));
  for (int axe = 1; axe <= m_nbGammes; ++axe) m_titres << ToQString(CGamme1::GetLibelleGamme(axe));
  m_titres << ToQString(TexteId(6618)) << ToQString(TexteId(5968)) << ToQString(TexteId(5534)) << ToQString(TexteId(6619))
           << QStringLiteral("%") << ToQString(TexteId(5158));
  m_alignements.assign(static_cast<size_t>(m_titres.size()), 0);
  m_grille.SetVue(this);
}

CLignesTicketModel::~CLignesTicketModel() { m_grille.SetVue(nullptr); }

int CLignesTicketModel::LargeurDefaut(int column) const {
  if (column == kColonneFamille) return 200;
  if (column == kColonneArticle) return 300;
  if (column == ColonnePrixUnitaire() || column == ColonneMontant()) return 100;
  return 50;
}

int CLignesTicketModel::GetAlignement(int column) const {
  return column >= 0 && column < static_cast<int>(m_alignements.size()) ? m_alignements[size_t(column)] : 0;
}

void CLignesTicketModel::SetAlignement(int column, int alignement) {
  if (column < 0 || column >= static_cast<int>(m_alignements.size())) return;
  m_alignements[size_t(column)] = alignement < 0 || alignement > 2 ? 0 : alignement;
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
  emit headerDataChanged(Qt::Horizontal, column, column);
}

int CLignesTicketModel::Image(const CLigneRecord& ligne) {
  if (ligne.m_genre >= CLigneRecord::rCommentaire && ligne.m_genre <= CLigneRecord::rAbonnement) return ligne.m_genre;
  if (ligne.m_genre == CLigneRecord::rArticle) return ligne.m_etat == 3 ? 5 : ligne.m_etat == 4 ? 6 : 0;
  return 0;
}

const QIcon& CLignesTicketModel::IconeLigne(int image) const {
  static const QIcon kAucune;
  if (image < 0 || image >= kNbImages) return kAucune;
  if (m_icones[image].isNull()) m_icones[image] = Icone(image);
  return m_icones[image];
}

QIcon CLignesTicketModel::Icone(int image) {
  if (image < 0 || image >= kNbImages) return QIcon();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = QApplication::font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  auto lettre = [&](const QColor& fond, const QString& texte) {
    p.setPen(fond.darker(150));
    p.setBrush(fond);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, texte);
  };
  switch (image) {
    case 0: {  // an article: a parcel
      p.setPen(QColor(120, 72, 20));
      p.setBrush(QColor(214, 160, 90));
      p.drawRect(QRectF(2.5, 4.5, 11, 9));
      p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
      p.drawLine(QPointF(8, 4.5), QPointF(8, 13.5));
      break;
    }
    case 1: lettre(QColor(70, 110, 180), QStringLiteral("T")); break;
    case 2: lettre(QColor(90, 90, 90), QString(QChar(0x03A3))); break;
    case 3: lettre(QColor(40, 140, 60), QStringLiteral("B")); break;
    case 4: lettre(QColor(130, 60, 150), QStringLiteral("A")); break;
    case 5: lettre(QColor(200, 120, 0), QStringLiteral("R")); break;
    case 6: lettre(QColor(190, 40, 40), QString(QChar(0x21A9))); break;
  }
  p.end();
  return QIcon(pixmap);
}

int CLignesTicketModel::Comparer(const CLigneRecord& a, const CLigneRecord& b, int column) const {
  auto priorite = [&](const CLigneRecord& ligne) {
    if (column == kColonneFamille || column == ColonneTarif()) return -1;
    switch (ligne.m_genre) {
      case CLigneRecord::rCommentaire: return 1;
      case CLigneRecord::rSousTotal: return 4;
      case CLigneRecord::rBonAchat: return 2;
      case CLigneRecord::rAbonnement: return 3;
      default: return 0;
    }
  };
  const int pa = priorite(a), pb = priorite(b);
  if ((pa != -1 || pb != -1) && pa != pb) return pa - pb;
  return Texte(a, column).compare(Texte(b, column), Qt::CaseInsensitive);
}

QString CLignesTicketModel::Nombre(double valeur, int decimales) {
  return QString::number(valeur, 'f', qBound(0, decimales, 15)).replace(u'.', u',');
}

int CLignesTicketModel::LargeurTextes(int column, const QFontMetrics& metrics) const {
  int largeur = 0;
  for (int row = 0; row < rowCount(); ++row)
    if (const CLigneRecord* ligne = LigneAt(row)) largeur = qMax(largeur, metrics.horizontalAdvance(Texte(*ligne, column)));
  return largeur > 0 ? largeur + 2 * kCellMargin + 1 : 0;
}

CLigneRecord* CLignesTicketModel::LigneAt(int row) const {
  return row >= 0 && row < m_grille.GetCount() ? m_grille.GetAt(row) : nullptr;
}

void CLignesTicketModel::LigneModifiee(int row) {
  if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int CLignesTicketModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grille.GetCount(); }

int CLignesTicketModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_titres.size());
}

QString CLignesTicketModel::Texte(const CLigneRecord& l, int column) const {
  const bool vente = l.m_genre == CLigneRecord::rArticle || l.m_genre == CLigneRecord::rBonAchat ||
                     l.m_genre == CLigneRecord::rAbonnement;
  if (column == kColonneFamille) return ToQString(l.m_famille);
  if (column == kColonneArticle) return ToQString(l.m_code);
  if (column >= 2 && column < 2 + m_nbGammes) {
    const int axe = column - 2;
    return axe < l.m_nbGammes && axe < CLigneRecord::kNbGammes ? ToQString(l.m_gammes[axe]) : QString();
  }
  if (column == ColonneTarif()) return ToQString(l.m_nomTarif);
  if (column == ColonneMontant()) {
    if (l.m_genre == CLigneRecord::rSousTotal) return Nombre(l.m_prixUnitaire, l.m_decPrix);
    return vente ? Nombre(l.m_montant, l.m_decPrix) : QString();
  }
  if (!vente) return QString();
  const int decQuantite = qMax(0, l.m_decQuantite);
  if (column == ColonneQuantite()) return Nombre(l.m_quantite, decQuantite);
  if (column == ColonneNombre()) return Nombre(l.m_nombre, l.m_decNombre >= 0 ? l.m_decNombre : decQuantite);
  if (column == ColonnePrixUnitaire()) return Nombre(l.m_prixUnitaire, l.m_decPrix);
  if (column == ColonneRemise()) return Nombre(l.m_tauxRemise, l.m_decRemise);
  return QString();
}

QVariant CLignesTicketModel::data(const QModelIndex& index, int role) const {
  const CLigneRecord* ligne = index.isValid() ? LigneAt(index.row()) : nullptr;
  if (!ligne || index.column() >= columnCount()) return QVariant();
  switch (role) {
    case Qt::DisplayRole: return Texte(*ligne, index.column());
    case Qt::TextAlignmentRole: {
      static const Qt::Alignment kAlignements[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
      return int(kAlignements[GetAlignement(index.column())] | Qt::AlignTop);
    }
    case Qt::DecorationRole:
      return index.column() == kColonneArticle ? QVariant(IconeLigne(Image(*ligne))) : QVariant();
    case Qt::FontRole:
      return ligne->m_genre == CLigneRecord::rCommentaire ? QVariant(m_police) : QVariant();
    case kGenreRole: return ligne->m_genre;
    case kImageRole: return index.column() == kColonneArticle ? QVariant(Image(*ligne)) : QVariant();
    case kApercuRole:
      return ligne->m_genre == CLigneRecord::rArticle ? ToQString(ligne->m_apercu) : QString();
    default: return QVariant();
  }
}

QVariant CLignesTicketModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return QVariant();
  if (role == Qt::DisplayRole) return m_titres[section];
  return QVariant();
}

void CLignesTicketModel::AvantAjout(int index) { beginInsertRows(QModelIndex(), index, index); }
void CLignesTicketModel::ApresAjout(int) { endInsertRows(); }
void CLignesTicketModel::AvantSuppression(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
void CLignesTicketModel::ApresSuppression() { endRemoveRows(); }

void CLignesTicketModel::Montrer() {
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit selectionGrilleChangee();
}

void CLignesTicketModel::SelectionChangee() { emit selectionGrilleChangee(); }

// --- CLigneRecordDelegate ----------------------------------------------------

CLigneRecordDelegate::CLigneRecordDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

namespace {
bool EstNombre(const QModelIndex& index) {
  const auto* modele = qobject_cast<const CLignesTicketModel*>(index.model());
  return modele && modele->EstColonneNombre(index.column());
}
}  // namespace

QSize CLigneRecordDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  if (EstNombre(index)) opt.features &= ~QStyleOptionViewItem::WrapText;
  QSize size = QStyledItemDelegate::sizeHint(opt, index);
  const QFontMetrics metrics(option.font);
  int height = qMax(size.height(), metrics.height() + 5);
  if (!index.data(CLignesTicketModel::kApercuRole).toString().isEmpty()) height += metrics.height() + 2;
  return QSize(size.width(), height);
}

void CLigneRecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  const QIcon icon = opt.icon;
  opt.text.clear();
  opt.icon = QIcon();
  opt.features &= ~QStyleOptionViewItem::HasDecoration;
  const QWidget* widget = opt.widget;
  (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  const QFontMetrics metrics(opt.font);
  const QString apercu = index.data(CLignesTicketModel::kApercuRole).toString();
  QRect first = opt.rect.adjusted(kCellMargin, 1, -kCellMargin, 0);
  if (!apercu.isEmpty()) first.setHeight(opt.rect.height() - metrics.height() - 2);
  painter->save();
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  if (!icon.isNull()) {
    icon.paint(painter, QRect(first.left(), first.top() + 1, 16, 16));
    first.setLeft(first.left() + 18);
  }
  painter->drawText(first, int(opt.displayAlignment) | (EstNombre(index) ? Qt::TextSingleLine : Qt::TextWordWrap), text);
  if (!apercu.isEmpty()) {
    // One line across the row: each cell draws the part of it that lies
    // over its own rectangle.
    const QHeaderView* header = m_view->header();
    int left = opt.rect.left();
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (header->isSectionHidden(logical)) continue;
      left = header->sectionViewportPosition(logical);
      break;
    }
    const QRect line(left + 20, opt.rect.bottom() - metrics.height() - 1, m_view->viewport()->width(), metrics.height());
    painter->setClipRect(opt.rect);
    QFont italic = opt.font;
    italic.setItalic(true);
    painter->setFont(italic);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, apercu);
  }
  painter->restore();
}
