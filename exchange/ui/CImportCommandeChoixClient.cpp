#include "exchange/ui/CImportCommandeChoixClient.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "exchange/ZephalKinds.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/qt/QtText.h"

namespace import_choix {

enum : unsigned {
  kTitreClient = 6394, kTitreArticle = 6395, kNouveauClient = 6396, kNouvelArticle = 6397, kTexteClient = 6398,
  kTexteArticle = 6399,
};

const DFieldLayout kColonnesClient[] = {dict::Client::Code, dict::Client::Nom, dict::Client::AdresseFacturation,
                                        dict::Client::CP, dict::Client::Ville};
const DFieldLayout kColonnesArticle[] = {dict::Article::CodeArt, dict::Article::Designation};

Chaine import_choix_texte(const uint8_t* r, int offset, int width) {
  const char* text = reinterpret_cast<const char*>(r + offset);
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(width))));
}

// The column's title: the field's description in the dictionary.
QString import_choix_titre(const DFieldLayout& field) {
  const DDicoHandler* dico = ZephalDictionary(nullptr);
  const DDicoBase* item = dico ? dico->GetItem(field.id) : nullptr;
  if (!item) return QString();
  return ToQString(item->GetHeader().IsEmpty() ? item->GetName() : item->GetHeader());
}

}  // namespace import_choix

CImportCommandeChoixClient::CImportCommandeChoixClient(uint32_t genre, const uint8_t* recu, QWidget* parent)
    : GDialog(IDD, parent), m_genre(genre) {
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  if (recu) {
    m_prefixe = import_choix::import_choix_texte(recu, 1, 4);
    std::memcpy(&m_numero, recu + 5, sizeof m_numero);
    const struct {
      uint32_t genre;
      int code, nom, largeurNom;
    } champs[] = {{IImportChoix::kClient, 13, 24, 52}, {IImportChoix::kArticle, 22, 39, 81},
                  {IImportChoix::kArticleSousLigne, 23, 40, 81}};
    for (const auto& c : champs)
      if (c.genre == genre) {
        m_code = import_choix::import_choix_texte(recu, c.code, genre == IImportChoix::kClient ? 11 : 17);
        m_nom = import_choix::import_choix_texte(recu, c.nom, c.largeurNom);
      }
  }
  auto* layout = new QVBoxLayout(this);
  m_texte = new QLabel;
  m_texte->setObjectName(QString("ctl%1").arg(IDC_TEXTE));
  m_texte->setWordWrap(true);
  m_liste = new QTreeWidget;
  m_liste->setObjectName(QString("ctl%1").arg(IDC_LISTE));
  m_liste->setRootIsDecorated(false);
  m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_texte);
  layout->addWidget(m_liste, 1);
  auto* boutons = new QDialogButtonBox;
  m_ok = boutons->addButton(QDialogButtonBox::Ok);
  m_ok->setObjectName("ctl1");
  m_ok->setDefault(true);
  m_ok->setEnabled(false);
  QPushButton* annuler = boutons->addButton(QDialogButtonBox::Cancel);
  annuler->setObjectName("ctl2");
  annuler->setEnabled(false);
  annuler->hide();
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  layout->addWidget(boutons);
  connect(m_liste, &QTreeWidget::itemSelectionChanged, this,
          [this] { m_ok->setEnabled(!m_liste->selectedItems().isEmpty()); });
  connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
  setMinimumSize(520, 360);
}

void CImportCommandeChoixClient::AjouterClient(const void* record) {
  const auto* r = static_cast<const uint8_t*>(record);
  m_candidats.emplace_back(r, r + dict::Client::kSize);
}

void CImportCommandeChoixClient::AjouterArticle(const void* record) {
  const auto* r = static_cast<const uint8_t*>(record);
  m_candidats.emplace_back(r, r + dict::Article::kSize);
}

bool CImportCommandeChoixClient::OnInitDialog() {
  using namespace import_choix;
  setWindowTitle(QTexte(IsClient() ? kTitreClient : kTitreArticle));
  Chaine texte;
  texte.Format(Texte(IsClient() ? kTexteClient : kTexteArticle).GetString(), m_prefixe.GetString(), m_numero,
               m_code.GetString(), m_nom.GetString());
  m_texte->setText(ToQString(texte));
  const DFieldLayout* colonnes = IsClient() ? kColonnesClient : kColonnesArticle;
  const int nombre = IsClient() ? static_cast<int>(std::size(kColonnesClient)) : static_cast<int>(std::size(kColonnesArticle));
  QStringList titres;
  for (int i = 0; i < nombre; ++i) titres << import_choix_titre(colonnes[i]);
  m_liste->setHeaderLabels(titres);
  for (const IImportChoix::Record& candidat : m_candidats) {
    QStringList valeurs;
    for (int i = 0; i < nombre; ++i)
      valeurs << ToQString(import_choix_texte(candidat.data(), colonnes[i].offset, colonnes[i].width));
    m_liste->addTopLevelItem(new QTreeWidgetItem(valeurs));
  }
  m_liste->addTopLevelItem(new QTreeWidgetItem(QStringList{QTexte(IsClient() ? kNouveauClient : kNouvelArticle)}));
  for (int i = 0; i < nombre; ++i) m_liste->resizeColumnToContents(i);
  return GDialog::OnInitDialog();
}

void CImportCommandeChoixClient::OnOK() {
  QTreeWidgetItem* item = m_liste->currentItem();
  if (!item || !item->isSelected()) return;
  m_resultat = Chaine();
  const int row = m_liste->indexOfTopLevelItem(item);
  if (row >= 0 && row < static_cast<int>(m_candidats.size())) {
    const DFieldLayout& code = IsClient() ? dict::Client::Code : dict::Article::CodeArt;
    m_resultat = import_choix::import_choix_texte(m_candidats[static_cast<size_t>(row)].data(), code.offset, code.width);
  }
  GDialog::OnOK();
}

void CImportCommandeChoixClient::closeEvent(QCloseEvent* event) { event->ignore(); }

Chaine CImportChoixDialogue::Choisir(uint32_t genre, const uint8_t* recu, const std::vector<Record>& candidats) {
  CImportCommandeChoixClient dialog(genre, recu, m_parent);
  for (const Record& candidat : candidats)
    genre == IImportChoix::kClient ? dialog.AjouterClient(candidat.data()) : dialog.AjouterArticle(candidat.data());
  dialog.exec();
  return dialog.GetResultat();
}
