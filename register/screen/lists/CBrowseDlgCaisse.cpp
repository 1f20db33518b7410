#include "register/screen/lists/CBrowseDlgCaisse.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/GDataTable.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace {

enum : unsigned {
  kTexteNouveau = 5097,    // "Nouveau"
  kTexteModifier = 5605,   // "Modifier\nModifier"
  kTexteDernier = 4692,    // "Dernier"
  kTexteSuivant = 59650,   // "...\nSuivant"
  kTextePrecedent = 59651, // "...\nPrécédent"
  kTextePremier = 4688,    // "Premier"
  kTitreBonsAchat = 6656,  // "Bons d'achat"
  kTitreCheques = 6648,    // "Chèques cadeau"
};
constexpr uint32_t kArticlesListe = 1116, kArticlesGeneriques = 19744;
constexpr int kEcartBoutons = 5;

CBrowseDlgCaisse::FicheClient& FicheClientInstallee() {
  static CBrowseDlgCaisse::FicheClient fiche;
  return fiche;
}

// Line `n` (0 or 1) of a two-line string, or the whole text.
QString LigneTexte(unsigned id, int n) {
  const QStringList lignes = ToQString(Texte(id)).split(QLatin1Char('\n'));
  return lignes.value(n < lignes.size() ? n : 0);
}

}  // namespace

void CBrowseDlgCaisse::SetFicheClient(FicheClient fiche) { FicheClientInstallee() = std::move(fiche); }

CBrowseDlgCaisse::CBrowseDlgCaisse(GEditCombo* combo, QWidget* parent, bool boutonsClients)
    : CBrowseDlgTralon(combo, parent), m_boutonsClients(boutonsClients) {
  Construire();
}

CBrowseDlgCaisse::CBrowseDlgCaisse(uint32_t tableId, QWidget* parent, bool boutonsClients, bool listePieces)
    : CBrowseDlgTralon(tableId, parent), m_boutonsClients(boutonsClients), m_listePieces(listePieces) {
  Construire();
}

CBrowseDlgCaisse::CBrowseDlgCaisse(std::unique_ptr<GDataTable> pieces, unsigned titre, uint32_t tableId,
                                   QWidget* parent)
    : CBrowseDlgTralon(tableId, parent), m_listePieces(true), m_titre(titre), m_pieces(std::move(pieces)) {
  Construire();
}

CBrowseDlgCaisse::~CBrowseDlgCaisse() {
  // The strategy lets go of the caller's table before it goes.
  DestroyMethod(false);
}

void CBrowseDlgCaisse::SetFiltre(int32_t valeur, int mode) {
  m_valeurFiltre = valeur;
  m_modeFiltre = mode;
  SetTableFilter(valeur ? &m_valeurFiltre : nullptr, mode);
}

void CBrowseDlgCaisse::Construire() {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContentsMargins(CCaisseDialog::kFrame, CCaisseDialog::kFrame + CCaisseDialog::kCaption, CCaisseDialog::kFrame,
                     CCaisseDialog::kFrame);
  // The base's buttons give way to touch buttons that press them.
  m_boiteBase = findChild<QDialogButtonBox*>();
  auto* principal = qobject_cast<QVBoxLayout*>(layout());
  if (!m_boiteBase || !principal) return;
  m_boiteBase->hide();
  m_rangee = new QHBoxLayout;
  m_rangee->setSpacing(kEcartBoutons);
  m_rangee->addStretch();
  const auto ajouter = [this](int id, const QString& texte) {
    auto* bouton = new CHoverButtonEx(this);
    bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
    bouton->setText(texte);
    bouton->setFocusPolicy(Qt::TabFocus);
    bouton->SetButtonSize(100, 50);
    bouton->setMinimumSize(100, 50);
    connect(bouton, &QAbstractButton::clicked, this, [this, id] { Commande(id); });
    m_rangee->addWidget(bouton);
    m_boutons.push_back(bouton);
    m_commandes.push_back(id);
  };
  // Left of OK, in the order they are laid out.
  if (m_boutonsClients) {
    ajouter(kModifier, LigneTexte(kTexteModifier, 0));
    ajouter(kNouveau, ToQString(Texte(kTexteNouveau)));
  } else {
    ajouter(kPremier, ToQString(Texte(kTextePremier)));
    ajouter(kPrecedent, LigneTexte(kTextePrecedent, 1));
    ajouter(kSuivant, LigneTexte(kTexteSuivant, 1));
    ajouter(kDernier, ToQString(Texte(kTexteDernier)));
  }
  ajouter(1, QStringLiteral("OK"));
  ajouter(2, QStringLiteral("Annuler"));
  ajouter(57670, QStringLiteral("Aide"));
  principal->addLayout(m_rangee);
  // No narrower than eight pitches, six with the customer buttons: the
  // whole window, its frame included.
  setMinimumWidth(Pas() * (m_boutonsClients ? 6 : 8));
  resize(qMax(width(), minimumWidth()), qMax(height(), 480));
}

int CBrowseDlgCaisse::Pas() const {
  const CHoverButtonEx* ok = Bouton(1);
  return ok ? ok->minimumWidth() + kEcartBoutons : 0;
}

CHoverButtonEx* CBrowseDlgCaisse::Bouton(int id) const {
  // By command, not by name: the keys follow every move of the current row.
  for (size_t i = 0; i < m_commandes.size(); ++i)
    if (m_commandes[i] == id) return m_boutons[i];
  return nullptr;
}

void CBrowseDlgCaisse::CreateMethod() {
  const uint32_t table = GetTableId();
  // The articles offer their two tabs, articles and generic articles.
  if (table == kArticlesListe || table == kArticlesGeneriques) SetTabsWanted(true);
  CBrowseDlgTralon::CreateMethod();
  // The documents are listed from the caller's own table.
  if (m_listePieces && table == kTablePieces && m_pieces && GetMethod()) GetMethod()->SetTable(m_pieces.get());
  if (!m_colonnes.empty() && GetMethod()) GetMethod()->SetPresetColumns(m_colonnes);
}

bool CBrowseDlgCaisse::OnInitDialog() {
  // The list's and the keys' settings read from one store.
  ERegBatch reglages;
  CBrowseDlgTralon::OnInitDialog();
  const uint32_t table = GetTableId();
  if (table == kTablePieces && m_titre) {
    setWindowTitle(ToQString(Texte(m_titre)));
  } else if (table == kTableBonsAchat && (m_modeFiltre == 1 || m_modeFiltre == 2)) {
    if (m_valeurFiltre == 1) setWindowTitle(ToQString(Texte(kTitreBonsAchat)));
    if (m_valeurFiltre == 2) {
      setWindowTitle(ToQString(Texte(kTitreCheques)));
      m_another->hide();
    }
  }
  // A credit note is never searched by the text given.
  if (table == kTableAvoirs) m_rechercheInitiale.Empty();
  // Whatever moves the current row (keys, clicks, a new search), the
  // navigation keys follow.
  if (QItemSelectionModel* selection = GetGrid()->selectionModel())
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] { ActiverNavigation(); });
  if (CGridData* lignes = GetGrid()->GetDataSource())
    connect(lignes, &QAbstractItemModel::modelReset, this, [this] { ActiverNavigation(); });
  Ouverture();
  return false;
}

bool CBrowseDlgCaisse::Reopen() {
  const uint32_t table = GetTableId();
  if (table == kTablePieces || table == kTableBonsAchat || !CBrowseDlgTralon::Reopen()) return false;
  ERegBatch reglages;
  Ouverture();
  return true;
}

void CBrowseDlgCaisse::Ouverture() {
  // The gradient's colours read once an opening, not at each paint: every
  // key paints the window under it. A kept chooser reads the look again
  // when its settings changed since.
  const uint64_t aspect = CCaisseDialog::LookStamp();
  if (!m_aspectLu || aspect != m_aspectStamp) {
    m_degrade = CCaisseDialog::GradientColours();
    if (!m_aspectSimple)
      for (CHoverButtonEx* bouton : m_boutons) CCaisseDialog::ThemeButton(bouton, true);
    m_aspectLu = true;
    m_aspectStamp = aspect;
  }
  if (!m_rechercheInitiale.IsEmpty() && GetMethod()) {
    m_search->SetValue(ToQString(m_rechercheInitiale));
    GetMethod()->Requery(true);
  }
  if (CHoverButtonEx* nouveau = Bouton(kNouveau)) nouveau->setEnabled(static_cast<bool>(FicheClientInstallee()));
  if (CHoverButtonEx* modifier = Bouton(kModifier)) modifier->setEnabled(static_cast<bool>(FicheClientInstallee()));
  ActiverNavigation();
  m_search->SetFocus();
  update();
}

CBrowseDlgCaisse& CBrowseDlgCaisse::Gardee(uint32_t tableId, QWidget* parent) {
  for (CBrowseDlgCaisse* gardee : parent->findChildren<CBrowseDlgCaisse*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!gardee->IsKept() || gardee->GetTableId() != tableId || gardee->isVisible()) continue;
    if (gardee->Reopen()) return *gardee;
    delete gardee;
    break;
  }
  auto* liste = new CBrowseDlgCaisse(tableId, parent);
  liste->SetKept(true);
  return *liste;
}

void CBrowseDlgCaisse::Commande(int id) {
  switch (id) {
    case 1:
      if (m_boiteBase) m_boiteBase->button(QDialogButtonBox::Ok)->click();
      break;
    case 2:
      if (m_boiteBase) m_boiteBase->button(QDialogButtonBox::Cancel)->click();
      break;
    case 57670:
      OnHelp();
      break;
    case kNouveau:
    case kModifier:
      FicheClientDemandee(id == kNouveau);
      break;
    default:
      Naviguer(id);
      break;
  }
}

void CBrowseDlgCaisse::FicheClientDemandee(bool creation) {
  const FicheClient& fiche = FicheClientInstallee();
  if (!fiche || GetTableId() != browse_tables::kClients) return;
  CGridCtrl* grille = GetGrid();
  long position = -1;
  if (!creation) {
    grille->GetSelectedRows();
    if (grille->m_SelectedPositions.empty()) return;
    position = grille->m_SelectedPositions.front();
  }
  if (!fiche(this, creation, position) || position < 0) return;
  if (CGridData* lignes = grille->GetDataSource()) lignes->Refresh(position, true);
}

void CBrowseDlgCaisse::Naviguer(int id) {
  CGridCtrl* grille = GetGrid();
  CGridData* lignes = grille ? grille->GetDataSource() : nullptr;
  if (!lignes) return;
  grille->clearSelection();
  const int courante = grille->currentIndex().isValid() ? grille->currentIndex().row() : 0;
  switch (id) {
    case kPremier:
      // The list's first record: once the list went to its end, the rows
      // loaded start further down.
      if (lignes->GetPlaceholderCount() > 0) lignes->Refresh(-1, true);
      grille->GoToRow(0);
      break;
    case kDernier: {
      // The list's last record, whatever was read so far, the rows before
      // it read in one step back from the end; the row RefreshLast finds
      // is made current by it already.
      if (lignes->RefreshLast() < 0) grille->GoToRow(lignes->rowCount() - 1);
      break;
    }
    case kPrecedent:
      if (courante > 0) grille->GoToRow(courante - 1);
      break;
    case kSuivant:
      if (courante + 1 < lignes->rowCount()) grille->GoToRow(courante + 1);
      break;
  }
  ActiverNavigation();
}

void CBrowseDlgCaisse::ActiverNavigation() {
  CHoverButtonEx* premier = Bouton(kPremier);
  if (!premier) return;
  CGridCtrl* grille = GetGrid();
  const int lignes = grille && grille->GetDataSource() ? grille->GetDataSource()->rowCount() : 0;
  const int courante = grille && grille->currentIndex().isValid() ? grille->currentIndex().row() : 0;
  premier->setEnabled(courante != 0);
  Bouton(kPrecedent)->setEnabled(courante != 0);
  // A list of one row, or none, has nowhere to go.
  Bouton(kSuivant)->setEnabled(lignes > courante + 1);
  Bouton(kDernier)->setEnabled(lignes > courante + 1);
}

void CBrowseDlgCaisse::OnGridMessage(int message, long first, long second) {
  CBrowseDlgTralon::OnGridMessage(message, first, second);
  if (message == CGridCtrl::msgRowChanged) ActiverNavigation();
}

QRect CBrowseDlgCaisse::ZoneClient() const {
  return QRect(CCaisseDialog::kFrame, CCaisseDialog::kFrame + CCaisseDialog::kCaption,
               qMax(0, width() - 2 * CCaisseDialog::kFrame),
               qMax(0, height() - 2 * CCaisseDialog::kFrame - CCaisseDialog::kCaption));
}

void CBrowseDlgCaisse::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (event->region().isEmpty()) return;
  if (m_aspectSimple) {
    painter.fillRect(ZoneClient(), palette().color(QPalette::Button));
  } else {
    CCaisseDialog::PaintGradient(painter, ZoneClient(), palette().color(QPalette::Button), event->region(),
                                 m_degrade.first.isValid() ? m_degrade : CCaisseDialog::GradientColours());
  }
  CCaisseDialog::PaintFrameAround(painter, size(), ZoneClient(), windowTitle());
}

void CBrowseDlgCaisse::resizeEvent(QResizeEvent* event) {
  CBrowseDlgTralon::resizeEvent(event);
  setMask(QRegion(CCaisseDialog::RoundedPath(QRectF(0, 0, width(), height())).toFillPolygon().toPolygon()));
  for (CHoverButtonEx* bouton : m_boutons) bouton->ResetBackground();
  update();
}
