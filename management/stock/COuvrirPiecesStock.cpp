#include "management/stock/COuvrirPiecesStock.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <memory>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "data/SystemHelpers.h"
#include "management/app/CAlgoDevaliderInventaire.h"
#include "management/app/CTralonApp.h"
#include "management/editor/FactureDocOutils.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStkSearchPanel.h"
#include "reports/documents/PrintDocumentLabels.h"
#include "reports/documents/PrintDocuments.h"
#include "ui/browse/CSearchDateDlg.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "business/catalogue/RecordBytes.h"
#include <climits>

namespace {

// The kinds of the tabs, in their order.
constexpr uint8_t kOnglets[] = {TypePiece::kEntreeStock, TypePiece::kSortieStock, TypePiece::kOrdreFabrication,
                                TypePiece::kInventaire, TypePiece::kTransfertDepots};

bool Garder(int filtre, bool oui) { return filtre == 0 || (filtre == 1) == oui; }

}  // namespace

bool COpenPieceStock::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!m_depot.IsEmpty() &&
      Chaine(reinterpret_cast<const char*>(r + CPiece::kCodeDepot), CPiece::kTailleCodeDepot, true) != m_depot)
    return false;
  if (m_type != TypePiece::kInventaire) return true;
  return Garder(m_tournant, r[dict::Piece::Tournant.offset] != 0) && Garder(m_valide, r[CPiece::kCloture] != 0);
}

int COuvrirPiecesStock::GetDroitVoir(uint8_t type) {
  switch (type) {
    case TypePiece::kInventaire: return 157;
    case TypePiece::kEntreeStock: return 149;
    case TypePiece::kSortieStock: return 152;
    default: return 0;
  }
}

int COuvrirPiecesStock::GetDroitCreer(uint8_t type) { return GetDroitVoir(type); }

int COuvrirPiecesStock::GetDroitSupprimer(uint8_t type) {
  switch (type) {
    case TypePiece::kInventaire: return 158;
    case TypePiece::kEntreeStock: return 150;
    case TypePiece::kSortieStock: return 153;
    case TypePiece::kOrdreFabrication: return 155;
    default: return 0;
  }
}

COuvrirPiecesStock::COuvrirPiecesStock(CPieceStockMultiDocTemplate* editeur, uint8_t type, QWidget* parent)
    : QWidget(parent), m_editeur(editeur), m_tabs(new QTabBar(this)), m_warning(new QLabel(this)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  auto* layout = new QVBoxLayout(this);
  m_tabs->setObjectName(QStringLiteral("ctl%1").arg(IDC_TABS));
  layout->addWidget(m_tabs);
  m_grid = new CGridCtrl(this, this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_grid, 1);
  m_warning->setObjectName(QStringLiteral("ctl%1").arg(IDC_WARNING));
  m_warning->setStyleSheet(QStringLiteral("color: red"));
  m_warning->hide();
  layout->addWidget(m_warning);

  m_rows.SetData(&m_table);
  for (const uint32_t champ : {dict::Piece::PrefixePiece.id, dict::Piece::NumeroPiece.id, dict::Piece::DatePiece.id})
    m_rows.AddColumn(champ, nullptr, 100, 0);
  m_grid->SetDataSource(&m_rows);
  for (const uint8_t onglet : kOnglets) {
    if (onglet == TypePiece::kTransfertDepots && !CDepot::IsMultiDepots()) continue;
    const int at = m_tabs->addTab(ToQString(TypePiece::GetNomPluriel(onglet)));
    m_tabs->setTabData(at, onglet);
  }
  // The list's commands.
  for (const auto& [commande, texte] :
       {std::pair{ID_VISUALISER, "Modifier ou visualiser"}, std::pair{ID_NOUVELLE, "Nouvelle"},
        std::pair{ID_SUPPRIMER, "Supprimer"}, std::pair{ID_IMPRIMER, "Impression"}}) {
    auto* action = new QAction(ToQString(texte), this);
    action->setData(static_cast<int>(commande));
    connect(action, &QAction::triggered, this, [this, c = static_cast<int>(commande)] { OnCommand(c); });
    addAction(action);
  }
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) SelectType(static_cast<uint8_t>(m_tabs->tabData(index).toInt()));
  });
  SelectType(type);
}

COuvrirPiecesStock::~COuvrirPiecesStock() { m_grid->SetDataSource(nullptr); }

void COuvrirPiecesStock::SelectType(uint8_t type) {
  for (int i = 0; i < m_tabs->count(); ++i) {
    if (m_tabs->tabData(i).toInt() != type) continue;
    const QSignalBlocker calme(m_tabs);
    m_tabs->setCurrentIndex(i);
    m_table.m_type = type;
  }
  setWindowTitle(ToQString(TypePiece::GetNomPluriel(m_table.m_type)));
  Refresh();
}

void COuvrirPiecesStock::SetFiltresInventaire(int tournant, int valide) {
  m_table.m_tournant = tournant;
  m_table.m_valide = valide;
  Refresh();
}

void COuvrirPiecesStock::Refresh() {
  const uint8_t type = m_table.m_type;
  const int groupe = m_panel ? m_panel->GetExpandedGroup() : 0;
  if (m_panel) {
    m_table.m_depot = m_panel->GetCodeDepot();
    m_table.m_valide = CStkSearchPanel::Filtre(m_panel->GetValides());
    m_table.m_tournant = CStkSearchPanel::Filtre(m_panel->GetTournants());
  }
  if (groupe == CSearchPanel::kGroupeNumero) {
    // By prefix and number (key 0), from the number searched on.
    uint8_t min[CPiece::kTailleIdentite] = {type}, max[CPiece::kTailleIdentite] = {type};
    const SNoPiece& numero = m_panel->GetNoPiece();
    if (numero.prefixe[0] || numero.numero) {
      std::memcpy(min + CPiece::kPrefixePiece, numero.prefixe, std::strlen(numero.prefixe));
      std::memcpy(max + CPiece::kPrefixePiece, numero.prefixe, std::strlen(numero.prefixe));
      RecordPut<int32_t>(min, CPiece::kNumeroPiece, numero.numero);
      RecordPut<int32_t>(max, CPiece::kNumeroPiece, INT32_MAX);
      m_table.SetKeyRange(0, min, sizeof min, max, sizeof max);
    } else {
      m_table.SetKeyRange(0, min, 1, nullptr, 0);
    }
  } else {
    // By date (key 1: type, date), within the pane's period.
    uint8_t min[1 + sizeof(EDate)] = {type}, max[1 + sizeof(EDate)] = {type};
    CSearchDateDlg* dates = m_panel ? m_panel->GetDates() : nullptr;
    if (dates && dates->m_debut.IsValid() && dates->m_fin.IsValid()) {
      RecordPut<EDate>(min, 1, dates->m_debut);
      RecordPut<EDate>(max, 1, dates->m_fin);
      m_table.SetKeyRange(1, min, sizeof min, max, sizeof max);
    } else {
      m_table.SetKeyRange(1, min, 1, nullptr, 0);
    }
  }
  m_rows.Refresh(-1, true);
}

bool COuvrirPiecesStock::event(QEvent* event) {
  // A value of the pane changed (the number, the period).
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == CSearchPanel::WM_VALUE_MODIFIED) {
    Refresh();
    return true;
  }
  return QWidget::event(event);
}

std::vector<long> COuvrirPiecesStock::GetSelection() {
  m_grid->GetSelectedRows();
  std::vector<long> positions;
  for (int32_t p : m_grid->m_SelectedPositions)
    if (p >= 0) positions.push_back(p);
  return positions;
}

bool COuvrirPiecesStock::Droit(int right) {
  if (!right || EWistral::HasRight(right)) return true;
  EAppServices::ShowTaskMessage(this, Texte(kDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

bool COuvrirPiecesStock::OnCommand(int id) {
  switch (id) {
    case ID_MODIFIER:
    case ID_VISUALISER:
    case ID_CONSULTER:
      if (Droit(GetDroitVoir(GetType()))) Ouvrir();
      return true;
    case ID_NOUVELLE:
    case ID_NOUVELLE2:
      if (Droit(GetDroitCreer(GetType()))) Nouvelle();
      return true;
    case ID_SUPPRIMER:
      Supprimer();
      return true;
    case ID_DEVALIDER:
      Devalider();
      return true;
    case ID_IMPRIMER: {
      const std::vector<long> selection = GetSelection();
      if (selection.empty()) return true;
      CPiece pieces;
      if (!pieces.RePosPiece(selection.front())) return true;
      const std::vector<int32_t> positions(selection.begin(), selection.end());
      PrintDocuments(this, static_cast<const uint8_t*>(pieces.GetBuffer()), &positions, nullptr, kPrintModeDialog);
      Refresh();
      return true;
    }
    case ID_ETIQUETTES: {
      const std::vector<long> selection = GetSelection();
      if (selection.empty()) return true;
      const std::vector<int32_t> positions(selection.begin(), selection.end());
      PrintDocumentLabels(nullptr, &positions, this, kCommandEtiquettesListe);
      return true;
    }
    default: return false;
  }
}

QMenu* COuvrirPiecesStock::CreerMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu4616"));
  const std::vector<long> selection = GetSelection();
  const uint8_t type = GetType();
  bool valide = false;
  if (selection.size() == 1) {
    CPiece pieces;
    valide = pieces.RePosPiece(selection.front()) && static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kCloture];
  }
  const auto ajouter = [&](int commande, const char* texte) {
    QAction* action = menu->addAction(ToQString(texte));
    action->setData(commande);
    bool actif = commande == ID_NOUVELLE ? type != TypePiece::kOrdreFabrication : !selection.empty();
    // An inventory is handled alone, and a validated one stays.
    if (type == TypePiece::kInventaire && commande != ID_NOUVELLE)
      actif = selection.size() == 1 && !(commande == ID_SUPPRIMER && valide);
    if (commande == ID_DEVALIDER) actif = selection.size() == 1 && valide;
    action->setEnabled(actif);
    connect(action, &QAction::triggered, this, [this, commande] { OnCommand(commande); });
  };
  ajouter(ID_VISUALISER, "&Visualiser\tEntrée");
  ajouter(ID_NOUVELLE, "&Nouvelle\tInser");
  ajouter(ID_SUPPRIMER, "&Supprimer...\tSuppr");
  if (type == TypePiece::kInventaire) ajouter(ID_DEVALIDER, "&Dévalider l'inventaire...");
  menu->addSeparator();
  ajouter(ID_IMPRIMER, "&Imprimer...\tCtrl+P");
  ajouter(ID_ETIQUETTES, "&Etiquettes...");
  return menu;
}

void COuvrirPiecesStock::OnGridMessage(int message, long first, long second) {
  switch (message) {
    case CGridCtrl::msgRightClick: {
      std::unique_ptr<QMenu> menu(CreerMenu());
      menu->exec(m_grid->viewport()->mapToGlobal(QPoint(static_cast<int>(first), static_cast<int>(second))));
      break;
    }
    case CGridCtrl::msgOpen: OnCommand(ID_VISUALISER); break;
    case CGridCtrl::msgSortByField:
      // The list sorted by a column: the pane's group of that field.
      if (m_panel) m_panel->ExpandGroupForField(static_cast<uint32_t>(first));
      Refresh();
      break;
    default: break;
  }
}

void COuvrirPiecesStock::Ouvrir() {
  const std::vector<long> selection = GetSelection();
  if (selection.empty() || !m_editeur) return;
  CPiece pieces;
  if (!pieces.RePosPiece(selection.front())) return;
  const PieceIdentite identite = PieceIdentite::DepuisCle(static_cast<const uint8_t*>(pieces.GetBuffer()));
  m_editeur->SetDemanderType(false);
  m_editeur->OpenDocumentFile(&identite);
}

void COuvrirPiecesStock::Nouvelle() {
  const uint8_t type = GetType();
  if (type == TypePiece::kOrdreFabrication || type == TypePiece::kInventaire) {
    if (m_commande) m_commande(type == TypePiece::kInventaire ? kCommandeInventaire : kCommandeAssemblage);
    Refresh();
    return;
  }
  if (!m_editeur) return;
  m_editeur->SetDemanderType(false);
  m_editeur->SetType(type);
  m_editeur->OpenDocumentFile(nullptr);
}

bool COuvrirPiecesStock::Devalider() {
  if (GetType() != TypePiece::kInventaire || !Droit(GetDroitSupprimer(TypePiece::kInventaire))) return false;
  const std::vector<long> selection = GetSelection();
  if (selection.size() != 1) return false;
  CPiece pieces;
  if (!pieces.RePosPiece(selection.front()) || !static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kCloture])
    return false;
  // Only the last inventory by prefix and number.
  CPiece derniere;
  const uint8_t type = TypePiece::kInventaire;
  derniere.SetKeyRange(0, &type, 1, &type, 1);
  const long last = derniere.GetLast(0);
  derniere.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (last < 0 || last != selection.front()) {
    EAppServices::ShowTaskMessage(this, Texte(kPasDernierInventaire), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
  const Chaine prefixe(reinterpret_cast<const char*>(h + CPiece::kPrefixePiece), CPiece::kTaillePrefixe, true);
  const int32_t numero = RecordGet<int32_t>(h, CPiece::kNumeroPiece);
  CParamDevaliderInventaire parametres(&pieces, this);
  CAlgoDevaliderInventaire algo;
  algo.SetParam(&parametres);
  if (algo.Execute() < 0) {
    Refresh();
    return false;
  }
  if (CTralonApp* app = CTralonApp::GetApp()) app->GetStatsLog().Log(kUsageDevalidation);
  Chaine texte;
  texte.FormatId(kEvenementDevalidation, prefixe.GetString(), static_cast<int>(numero));
  AddEventToLog(kTypeEvenementDevalidation, texte, Chaine(), false);
  Refresh();
  return true;
}

void COuvrirPiecesStock::Supprimer() {
  const uint8_t type = GetType();
  if (!Droit(GetDroitSupprimer(type))) return;
  CPiece pieces;
  bool supprimees = false;
  PieceIdentite plusBasse;
  for (const long pos : GetSelection()) {
    if (!pieces.RePosPiece(pos)) continue;
    // Held elsewhere: said, and left.
    if (pieces.IsPieceVerrouillee(this, pos, true, true)) continue;
    if (!pieces.CheckOperationsEnCours(this, -1)) break;
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    const PieceIdentite identite = PieceIdentite::DepuisCle(r);
    const Chaine titre = pieces.GetTitrePiece(false);
    if (m_editeur && m_editeur->FindOpen(identite)) {
      EAppServices::ShowTaskMessage(this, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, titre,
                                    EAppServices::kTaskIconError, 0);
      pieces.Unlock();
      break;
    }
    // A validated inventory stays.
    if (!(type == TypePiece::kInventaire && r[CPiece::kCloture]) &&
        EAppServices::ShowTaskMessage(this, Texte(kConfirmerSuppression),
                                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, titre,
                                      EAppServices::kTaskIconInformation,
                                      EAppServices::kTaskButtonNo) == EAppServices::kIdYes &&
        pieces.DeleteOne(pos)) {
      const bool avant = std::strncmp(identite.prefixe, plusBasse.prefixe, 4) < 0 ||
                         (std::strncmp(identite.prefixe, plusBasse.prefixe, 4) == 0 && identite.numero < plusBasse.numero);
      if (!supprimees || avant) plusBasse = identite;
      supprimees = true;
    }
    pieces.Unlock();
  }
  // The numbers come back from the lowest document deleted.
  if (supprimees)
    if (CSociete* societe = facture::Societe()) societe->RendreNumeroPiece(type, plusBasse.prefixe, plusBasse.numero, false);
  Refresh();
}
