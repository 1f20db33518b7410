// The commands every page of the document window offers: the record
// windows of the party and of the header's codes, printing, the tabs'
// side and the jumps to the payment and due-date tabs, and the context
// menu that gathers them.
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <cstring>
#include <map>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/GrilleTarifs.h"
#include "dict/ModeRegl.h"
#include "dict/Representant.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CAffecterAffaireDlg.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"
#include "reports/documents/PrintDocumentLabels.h"
#include "reports/documents/PrintDocuments.h"

namespace {

constexpr unsigned kDroitRefuse = 5805;
// The context menus of sales and purchase documents.
enum { IDR_MENU_VENTE = 4474, IDR_MENU_ACHAT = 4508 };

std::map<int, CFactureDoc::OuvreurFiche>& Ouvreurs() {
  static std::map<int, CFactureDoc::OuvreurFiche> ouvreurs;
  return ouvreurs;
}

// One item of the context menus: its command (0 a separator, -1 the tabs'
// popup), its text and the menus that hold it (1 sales, 2 purchases).
struct ItemMenu {
  int commande;
  const char* texte;
  int menus = 3;
};
constexpr ItemMenu kMenu[] = {
    {CFactureDoc::ID_FICHE_CLIENT, "Fiche &Client", 1},
    {CFactureDoc::ID_FICHE_FOURNISSEUR, "Fiche &Fournisseur", 2},
    {CFactureDoc::ID_FICHE_COMMERCIAL, "Fiche C&ommercial", 1},
    {CFactureDoc::ID_FICHE_MODE_REGL, "Fiche &Mode de Règlement"},
    {CFactureDoc::ID_GEOLOCALISER, "&Géolocaliser"},
    {CFactureDoc::ID_FICHE_FRAIS_PORT, "Fiche Frais de &Port"},
    {0, nullptr},
    {CFactureDoc::ID_HISTORIQUE, "&Historique"},
    {CFactureDoc::ID_ECRITURES, "&Consultation des écritures comptables"},
    {CFactureDoc::ID_LETTRES, "&Lettres Types..."},
    {0, nullptr},
    {CFactureDoc::ID_TEXTE_STANDARD, "Choisir un texte standard"},
    {CFactureDoc::ID_AFFAIRE, "&Affecter un code affaire...", 1},
    {0, nullptr},
    {CFactureDoc::ID_VALIDER, "&Valider\tCtrl+S"},
    {CFactureDoc::ID_VALIDER_NOUVELLE, "Valider et &Nouvelle Pièce\tF2"},
    {0, nullptr},
    {CFactureDoc::ID_IMPRIMER, "&Imprimer...\tCtrl+P", 1},
    {CFactureDoc::ID_IMPRIMER, "&Imprimer\tCtrl+P", 2},
    {CFactureDoc::ID_TELECOPIER, "&Télécopier..."},
    {CFactureDoc::ID_ETIQUETTES, "&Etiquettes", 2},
    {0, nullptr},
    {CFactureDoc::ID_REMISE_TTC, "Appliquer une Remise TTC"},
    {-1, "Onglets"},
};
constexpr ItemMenu kMenuOnglets[] = {
    {CFactureDoc::ID_ONGLETS_GAUCHE, "A &gauche"},
    {CFactureDoc::ID_ONGLETS_DROITE, "A &droite"},
    {CFactureDoc::ID_ONGLETS_HAUT, "En &haut"},
    {CFactureDoc::ID_ONGLETS_BAS, "En &bas"},
};

int PositionOnglets(int commande) {
  switch (commande) {
    case CFactureDoc::ID_ONGLETS_GAUCHE: return CFactureTabbedView::kGauche;
    case CFactureDoc::ID_ONGLETS_DROITE: return CFactureTabbedView::kDroite;
    case CFactureDoc::ID_ONGLETS_HAUT: return CFactureTabbedView::kHaut;
    case CFactureDoc::ID_ONGLETS_BAS: return CFactureTabbedView::kBas;
    default: return -1;
  }
}

// The position in table `id` of the record keyed by the header's code
// at `offset` (`taille` bytes); -1 when the code is empty or unknown.
long PositionCode(uint32_t id, const uint8_t* entete, int offset, int taille) {
  if (!entete[offset]) return -1;
  EDataTable table(static_cast<int>(id), nullptr);
  table.SetReadLinks(false);
  std::vector<char> code(static_cast<size_t>(taille), 0);
  std::memcpy(code.data(), entete + offset, static_cast<size_t>(taille) - 1);
  return table.GetEqual(0, code.data(), taille);
}

}  // namespace

void CFactureDoc::SetOuvreurFiche(int command, OuvreurFiche ouvreur) {
  if (ouvreur)
    Ouvreurs()[command] = std::move(ouvreur);
  else
    Ouvreurs().erase(command);
}

int CFactureDoc::GetDroitCommande(int command) {
  switch (command) {
    case ID_FICHE_CLIENT: return 1;
    case ID_FICHE_FOURNISSEUR: return 38;
    case ID_FICHE_MODE_REGL: return 59;
    case ID_FICHE_PAYS: return 98;
    case ID_FICHE_CONTACT:
    case ID_FICHE_ADRESSE_FACT:
    case ID_FICHE_ADRESSE_LIV: return 34;
    case ID_FICHE_FRAIS_PORT: return 65;
    case ID_FICHE_COMMERCIAL: return 55;
    case ID_AFFAIRE: return 180;
    default: return 0;
  }
}

bool CFactureDoc::IsCommandeActive(int command) {
  switch (command) {
    case ID_VALIDER:
    case ID_VALIDER_NOUVELLE: return m_validable && m_modified;
    case ID_IMPRIMER:
    case ID_ETIQUETTES: return true;
    case ID_ONGLETS_GAUCHE:
    case ID_ONGLETS_DROITE:
    case ID_ONGLETS_HAUT:
    case ID_ONGLETS_BAS:
    case ID_ECHEANCES:
    case ID_REGLEMENTS: return true;
    case ID_AFFAIRE: return !TypePiece::IsAchat(Copie()[CPiece::kTypePiece]) && Ouvreurs().count(command) != 0;
    default: return Ouvreurs().count(command) != 0;
  }
}

long CFactureDoc::PositionModeRegl(bool depuisReglements) {
  uint8_t* c = Copie();
  const auto position = [c](int offset) {
    return PositionCode(dict::ModeRegl::kTableId, c, offset, CPiece::kTailleCodeReglement);
  };
  // The first row of a table of the document, its mode into the header.
  const auto premier = [this, c](GDataTable& table, int cle, int mode, int offset) {
    const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
    const bool trouve = table.GetFirst(cle) >= 0;
    std::memcpy(c, entete.data(), entete.size());
    if (trouve)
      std::memcpy(c + offset, static_cast<const uint8_t*>(table.GetBuffer()) + mode, CPiece::kTailleCodeReglement);
  };
  if (depuisReglements) {
    if (!c[CPiece::kCodeReglement]) {
      m_copie->SetKeyRangePaiements();
      premier(*m_copie->GetPaiements(), CPaiement::kCleDocument, CPaiement::kCodeModeRegl, CPiece::kCodeReglement);
    }
    if (const long p = position(CPiece::kCodeReglement); p >= 0) return p;
  }
  if (c[CPiece::kCodeReglementTicket]) return position(CPiece::kCodeReglementTicket);
  if (depuisReglements) return -1;
  if (!c[CPiece::kCodeReglementDefaut]) {
    m_copie->SetKeyRangeEcheances();
    premier(*m_copie->GetEcheances(), CGEcheance::kCleDocument, CGEcheance::kCodeModeRegl, CPiece::kCodeReglementDefaut);
  }
  return position(CPiece::kCodeReglementDefaut);
}

bool CFactureDoc::OnCommande(int command, QWidget* owner, bool depuisReglements) {
  // A page answers its own commands first.
  for (CFacturePage* page : m_views)
    if (page->GetWidget() == owner && page->OnCommandePage(command)) return true;
  if (const int position = PositionOnglets(command); position >= 0) {
    SetPositionOnglets(position);
    return true;
  }
  switch (command) {
    case ID_REGLEMENTS: SelectOnglet(4); return true;
    case ID_ECHEANCES: SelectOnglet(5); return true;
    case ID_VALIDER: return Valider(false);
    case ID_VALIDER_NOUVELLE: return Valider(true);
    case ID_IMPRIMER: return OnImprimer(owner, kPrintModeDialog);
    // The labels of the stored document.
    case ID_ETIQUETTES: PrintDocumentLabels(Copie(), nullptr, owner ? owner : GetParentWindow()); return true;
    default: break;
  }
  if (!IsCommandeActive(command)) return false;
  const int droit = GetDroitCommande(command);
  if (droit && !EWistral::HasRight(droit)) {
    facture::Message(owner ? owner : GetParentWindow(), kDroitRefuse, EAppServices::kTaskButtonOk,
                     EAppServices::kTaskIconError);
    return false;
  }
  uint8_t* c = Copie();
  long position = -1;
  switch (command) {
    case ID_FICHE_CLIENT:
    case ID_FICHE_FOURNISSEUR:
    case ID_HISTORIQUE:
    case ID_ECRITURES:
    case ID_LETTRES: {
      EDataTable tiers(static_cast<int>(facture::TableTiers(c[CPiece::kTypePiece])), nullptr);
      tiers.SetReadLinks(false);
      position = facture::LireTiers(tiers, c);
      break;
    }
    case ID_FICHE_MODE_REGL: position = PositionModeRegl(depuisReglements); break;
    case ID_FICHE_FRAIS_PORT:
      position = PositionCode(dict::FraisPort::kTableId, c, CPiece::kCodeFraisPort, CPiece::kTailleCodeFraisPort);
      break;
    case ID_FICHE_COMMERCIAL:
      position = PositionCode(dict::Representant::kTableId, c, CPiece::kCodeRepresentant,
                              CPiece::kTailleCodeRepresentant);
      break;
    case ID_FICHE_GRILLE:
      position = PositionCode(dict::GrilleTarifs::kTableId, c, CPiece::kCodeGrille, dict::GrilleTarifs::CodeGrille.width);
      break;
    default: break;
  }
  return Ouvreurs()[command](*this, position);
}

QMenu* CFactureDoc::CreerMenuContextuel(QWidget* owner) {
  const bool achat = TypePiece::IsAchat(Copie()[CPiece::kTypePiece]);
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("menu%1").arg(achat ? IDR_MENU_ACHAT : IDR_MENU_VENTE));
  const auto ajouter = [&](QMenu* dans, const ItemMenu& item) {
    QAction* action = dans->addAction(ToQString(Chaine(item.texte)));
    action->setData(item.commande);
    action->setEnabled(IsCommandeActive(item.commande));
    if (const int position = PositionOnglets(item.commande); position >= 0) {
      action->setCheckable(true);
      action->setChecked(GetPositionOnglets() == position);
    }
    QObject::connect(action, &QAction::triggered, menu, [this, owner, commande = item.commande] {
      OnCommande(commande, owner);
    });
  };
  const int cote = achat ? 2 : 1;
  for (const ItemMenu& item : kMenu) {
    if (!(item.menus & cote)) continue;
    if (item.commande == 0) {
      menu->addSeparator();
    } else if (item.commande < 0) {
      QMenu* onglets = menu->addMenu(ToQString(Chaine(item.texte)));
      for (const ItemMenu& onglet : kMenuOnglets) ajouter(onglets, onglet);
    } else {
      ajouter(menu, item);
    }
  }
  return menu;
}

void CFactureDoc::ShowContextMenu(QWidget* owner, const QPoint& point) {
  QMenu* menu = CreerMenuContextuel(owner);
  menu->exec(point);
  delete menu;
}

void CFactureDoc::SetPositionOnglets(int position) {
  if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
    if (CFactureTabbedView* view = frame->GetTabbedView()) view->SetPosition(position);
}

int CFactureDoc::GetPositionOnglets() const {
  if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
    if (CFactureTabbedView* view = frame->GetTabbedView()) return view->GetPosition();
  return CFactureTabbedView::kBas;
}

void CFactureDoc::SelectOnglet(int index) {
  if (auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame))
    if (CFactureTabbedView* view = frame->GetTabbedView()) view->SelectTab(index);
}

void CFactureDoc::MasquerOngletsCentralisation() {
  auto* frame = dynamic_cast<CFactureMDIChildWnd*>(m_frame);
  CFactureTabbedView* view = frame ? frame->GetTabbedView() : nullptr;
  if (!view) return;
  for (const int index : {5, 4, 3})
    if (index < view->GetTabCount()) view->GetTabControl()->setTabEnabled(index, false);
}

bool CFactureDoc::OnAffecterAffaire(QWidget* owner, uint8_t* ligne) {
  QWidget* parent = owner ? owner : GetParentWindow();
  if (!EWistral::HasRight(GetDroitCommande(ID_AFFAIRE))) {
    facture::Message(parent, kDroitRefuse, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  EDataTable clients(static_cast<int>(dict::Client::kTableId), nullptr);
  clients.SetReadLinks(false);
  if (facture::LireTiers(clients, Copie()) < 0) return false;
  if (!static_cast<const uint8_t*>(clients.GetBuffer())[dict::Client::RelationClient.offset]) {
    facture::Message(parent, IDS_SANS_RELATION_CLIENT, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
    return false;
  }
  CAffecterAffaireDlg dialogue(ligne, parent);
  return dialogue.exec() == QDialog::Accepted;
}

bool CFactureDoc::OnImprimer(QWidget* owner, int mode) {
  const uint8_t* c = Copie();
  if (!m_stored) {
    CSociete* societe = facture::Societe();
    if (societe && !societe->CheckChronologiePiece(owner, c[CPiece::kTypePiece], RecordGet<EDate>(c, CPiece::kDatePiece),
                                                   "IMP", m_copie.get(), false))
      return false;
  }
  SaveGridEdits();
  const int resultat = PrintDocuments(owner ? owner : GetParentWindow(), Copie(), nullptr, this, mode);
  m_copie->SetKeyRangePaiements();
  m_copie->SetKeyRangeEcheances();
  PostToPages({CFactureTabbedView::pgReglements, CFactureTabbedView::pgEcheances}, WM_TOTALS_CHANGED);
  return resultat != 0;
}
