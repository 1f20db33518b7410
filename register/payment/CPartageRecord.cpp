#include "register/payment/CPartageRecord.h"

#include <QBrush>

#include "data/Rounding.h"
#include "framework/qt/QtText.h"

CPartageRecord::CPartageRecord(const Chaine& code, const Chaine& libelle, const Chaine& devise, double montant,
                               double montant2, double montant3, int decimales, FDictionnary<int>* images,
                               double montantSup)
    : m_dMontantSup(montantSup), m_strLibelle(libelle), m_strCode(code), m_images(images) {
  RoundToDecimals(montant, decimales);
  RoundToDecimals(montant2, decimales);
  RoundToDecimals(montant3, decimales);
  m_dMontant = montant;
  m_dMontant2 = montant2;
  m_dMontant3 = montant3;
  m_cellules[0] = libelle;
  m_cellules[1] = TexteMontant(montant, decimales, devise);
  if (montant2 != 0) m_cellules[2] = TexteMontant(montant2, decimales, devise);
  m_cellules[3] = TexteMontant(montant3, decimales, devise);
}

Chaine CPartageRecord::TexteMontant(double montant, int decimales, const Chaine& devise) {
  Chaine texte;
  texte.SetDouble(montant, decimales);
  texte.TrimLeftChar(' ');
  if (!devise.IsEmpty()) {
    texte += " ";
    texte += devise;
  }
  return texte;
}

int CPartageRecord::GetIcone(int colonne) const {
  if (colonne != 0 || !m_images) return -1;
  const int* index = m_images->Lookup(m_strCode);
  return index ? *index : -1;
}

// --- the rows of a grid -----------------------------------------------------------------

CPartageListe::CPartageListe(int colonnes, QObject* parent) : QAbstractTableModel(parent), m_nColonnes(colonnes) {}

int CPartageListe::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : GetSize(); }

int CPartageListe::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_nColonnes; }

CPartageRecord* CPartageListe::Get(int ligne) const {
  return ligne >= 0 && ligne < GetSize() ? m_lignes[static_cast<size_t>(ligne)].get() : nullptr;
}

int CPartageListe::IndexOf(const CPartageRecord* record) const {
  for (int i = 0; i < GetSize(); ++i)
    if (m_lignes[static_cast<size_t>(i)].get() == record) return i;
  return -1;
}

QVariant CPartageListe::data(const QModelIndex& index, int role) const {
  const CPartageRecord* r = index.isValid() ? Get(index.row()) : nullptr;
  if (!r || index.column() >= m_nColonnes) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(r->GetCellule(index.column()));
    case Qt::DecorationRole: {
      const int icone = r->GetIcone(index.column());
      if (icone < 0 || !m_images || icone >= static_cast<int>(m_images->size())) return QVariant();
      return (*m_images)[static_cast<size_t>(icone)];
    }
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
      return r->m_fond[index.column()].isValid() ? QVariant(QBrush(r->m_fond[index.column()])) : QVariant();
    default:
      return QVariant();
  }
}

QVariant CPartageListe::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= m_nColonnes) return QVariant();
  if (role == Qt::DisplayRole) return section < m_titres.size() ? m_titres[section] : QString();
  if (role == Qt::TextAlignmentRole) return section == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
  return QVariant();
}

Qt::ItemFlags CPartageListe::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

int CPartageListe::Inserer(int ligne, std::unique_ptr<CPartageRecord> record) {
  if (ligne < 0 || ligne > GetSize()) ligne = GetSize();
  beginInsertRows(QModelIndex(), ligne, ligne);
  m_lignes.insert(m_lignes.begin() + ligne, std::move(record));
  endInsertRows();
  return ligne;
}

std::unique_ptr<CPartageRecord> CPartageListe::Retirer(int ligne) {
  if (!Get(ligne)) return nullptr;
  beginRemoveRows(QModelIndex(), ligne, ligne);
  std::unique_ptr<CPartageRecord> record = std::move(m_lignes[static_cast<size_t>(ligne)]);
  m_lignes.erase(m_lignes.begin() + ligne);
  endRemoveRows();
  return record;
}

void CPartageListe::Vider() {
  if (m_lignes.empty()) return;
  beginResetModel();
  m_lignes.clear();
  endResetModel();
}

void CPartageListe::Actualiser(int ligne) {
  if (!Get(ligne)) return;
  emit dataChanged(index(ligne, 0), index(ligne, m_nColonnes - 1));
}
