#include "framework/fonsar/CTreeFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "framework/fonsar/CListFormat.h"
#include "framework/qt/QtText.h"

namespace {

struct Category {
  int type;
  const char16_t* name;
};
const Category kCategories[] = {
    {CFormat::kTexte, u"Texte"},  {CFormat::kEntier, u"Entier"}, {CFormat::kDouble, u"Décimal"},
    {CFormat::kDate, u"Date"},    {CFormat::kHeure, u"Heure"},   {CFormat::kBooleen, u"Booléen"},
};

QString ColourName(uint32_t value) { return QStringLiteral("#%1").arg(value & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

bool ReadColour(const QLineEdit* edit, uint32_t& out) {
  const QString text = edit->text().trimmed();
  if (text.size() != 7 || text[0] != u'#') return false;
  bool ok = false;
  const uint value = text.mid(1).toUInt(&ok, 16);
  if (ok) out = value;
  return ok;
}

// The dialog of one format; `create` lets the name and the category be chosen.
int EditFormat(CListFormat& list, CFormat format, bool create, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("CDlgFormat"));
  dialog.setWindowTitle(create ? QStringLiteral("Nouveau format")
                               : QStringLiteral("Modifier le format"));
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(ToQString(format.name));
  name->setObjectName(QStringLiteral("name"));
  name->setMaxLength(CListFormat::kMaxName);
  name->setEnabled(create);
  auto* category = new QComboBox;
  category->setObjectName(QStringLiteral("category"));
  for (const Category& c : kCategories) category->addItem(QString::fromUtf16(c.name), c.type);
  category->setCurrentIndex(category->findData(CFormat::Categorie(format.type)));
  category->setEnabled(create);
  auto* description = new QLineEdit(ToQString(format.description));
  description->setObjectName(QStringLiteral("description"));
  description->setMaxLength(CListFormat::kMaxDescription);
  auto* decimals = new QSpinBox;
  decimals->setObjectName(QStringLiteral("decimals"));
  decimals->setRange(-1, 9);
  decimals->setSpecialValueText(QStringLiteral("Libre"));
  decimals->setValue(format.decimales & CFormat::kDecimalesLibres ? -1 : format.decimales);
  auto* grouping = new QCheckBox(QStringLiteral("Séparateur de milliers"));
  grouping->setObjectName(QStringLiteral("grouping"));
  grouping->setChecked(format.separateurMilliers);
  auto* negative = new QLineEdit(ColourName(format.couleurNegatif));
  auto* zero = new QLineEdit(ColourName(format.couleurZero));
  auto* positive = new QLineEdit(ColourName(format.couleurPositif));
  negative->setObjectName(QStringLiteral("negative"));
  zero->setObjectName(QStringLiteral("zero"));
  positive->setObjectName(QStringLiteral("positive"));
  form->addRow(QStringLiteral("&Nom :"), name);
  form->addRow(QStringLiteral("&Catégorie :"), category);
  form->addRow(QStringLiteral("&Description :"), description);
  form->addRow(QStringLiteral("D&écimales :"), decimals);
  form->addRow(grouping);
  form->addRow(QStringLiteral("Couleur &négative :"), negative);
  form->addRow(QStringLiteral("Couleur &zéro :"), zero);
  form->addRow(QStringLiteral("Couleur &positive :"), positive);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    CFormat edited = format;
    edited.name = FromQString(name->text().trimmed());
    if (create) {
      edited.type = category->currentData().toInt();
      if (list.GetFormat(edited.name)) return;
    }
    edited.description = FromQString(description->text());
    edited.decimales = decimals->value() < 0 ? CFormat::kDecimalesLibres : static_cast<uint8_t>(decimals->value());
    edited.separateurMilliers = grouping->isChecked();
    if (!ReadColour(negative, edited.couleurNegatif) || !ReadColour(zero, edited.couleurZero) ||
        !ReadColour(positive, edited.couleurPositif))
      return;
    if (list.SetUserFormat(edited)) dialog.accept();
  });
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace

CTreeFormat::CTreeFormat(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
}

void CTreeFormat::Init(CListFormat* list, int category, int expand) {
  m_list = list;
  Fill(category, expand);
}

void CTreeFormat::Fill(int category, int expand) {
  const Chaine selected = GetSelectedIdentifier();
  clear();
  if (!m_list) return;
  for (const Category& c : kCategories) {
    if (category >= 0 && category != c.type) continue;
    auto* node = new QTreeWidgetItem(this, QStringList(QString::fromUtf16(c.name)));
    for (const CFormat& format : m_list->GetFormats()) {
      if (CFormat::Categorie(format.type) != c.type) continue;
      auto* item = new QTreeWidgetItem(node, QStringList(ToQString(format.name)));
      item->setData(0, Qt::UserRole, ToQString(format.name));
      if (format.defaut) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
      }
    }
    node->setExpanded(expand != 0);
  }
  if (!selected.IsEmpty()) SelectFormat(selected);
}

Chaine CTreeFormat::GetIdentifier(const QTreeWidgetItem* item) {
  return item ? FromQString(item->data(0, Qt::UserRole).toString()) : Chaine();
}

Chaine CTreeFormat::GetSelectedIdentifier() const { return GetIdentifier(currentItem()); }

bool CTreeFormat::SelectFormat(const Chaine& name) {
  const QString wanted = ToQString(name);
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = topLevelItem(i);
    for (int j = 0; j < node->childCount(); ++j)
      if (node->child(j)->data(0, Qt::UserRole).toString() == wanted) {
        setCurrentItem(node->child(j));
        return true;
      }
  }
  return false;
}

int WizardCreateFormat(CListFormat& list, CTreeFormat& tree, QWidget* parent) {
  CFormat format;
  const QTreeWidgetItem* item = tree.currentItem();
  if (item && item->parent()) item = item->parent();
  if (item) {
    for (const Category& c : kCategories)
      if (item->text(0) == QString::fromUtf16(c.name)) format.type = c.type;
  }
  return EditFormat(list, format, true, parent);
}

int DlgModifyFormat(CListFormat& list, const Chaine& name, QWidget* parent) {
  const CFormat* format = list.GetFormat(name);
  if (!format || format->systeme) return 0;
  return EditFormat(list, *format, false, parent);
}
