#include "management/recordviews/CClientPages.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CDevises.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "business/parties/MandatSepa.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "data/SystemHelpers.h"
#include "management/referenceviews/RecordPageControls.h"
#include "dict/Client.h"
#include "ui/grid/CClientListe.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/PhoneAction.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/CFichiersView.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/CSmallCombos.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/GControls.h"
#include "ui/controls/CWndImage.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/controls/GSpinButton.h"
#include "ui/controls/ECommandMessage.h"
#include "dict/FraisPort.h"
#include "dict/GrilleTarifs.h"
#include "dict/ModeRegl.h"
#include "dict/NAF.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/Societe.h"

namespace {
namespace C = dict::Client;
namespace AClientPages = dict::Adresses;
namespace K = dict::Contacts;

QString QClientPages(const char* text) { return ToQString(Chaine(text)); }

Chaine TexteClientPages(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

void PutTextClientPages(uint8_t* record, int offset, int width, const QString& text) {
  std::memset(record + offset, 0, width);
  std::strncpy(reinterpret_cast<char*>(record + offset), FromQString(text).GetString(), width - 1);
}

template <class WClientPages>
WClientPages* NamedClientPages(WClientPages* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

// A label whose mnemonic goes to `buddy` (without one the "&" would show).
QLabel* Etiquette(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QClientPages(text), parent);
  label->setBuddy(buddy);
  return label;
}

void ForwardClientPages(QWidget* page, int id) { ForwardToRecordView(page, CFichiersView::WM_CONTROL_MODIFIED, id, 0); }

EEdit* AddEdit(QGridLayout* grid, QWidget* page, int row, int column, const char* label, int id,
               const DFieldLayout& field) {
  return AddBoundEdit(grid, page, page, row, column, label, id, field);
}

// Arrows beside a bound number edit: a step writes the edit's new number
// into the record and tells the view.
GSpinButton* AddSpin(QGridLayout* grid, QWidget* page, int row, int column, int id, EEdit* edit, int maximum) {
  auto* spin = new GSpinButton(id, edit, 0, maximum, edit->parentWidget());
  grid->addWidget(spin, row, column);
  const int control = edit->objectName().mid(3).toInt();
  spin->onMoved = [page, edit, control] {
    if (edit->GetOrigin()) WriteFieldText(edit->GetField(), edit->GetOrigin(), FromQString(edit->text()));
    ForwardClientPages(page, control);
  };
  return spin;
}

// The civility titles of the company, after an empty one.
void RemplirCivilites(QComboBox* combo) {
  combo->clear();
  combo->addItem(QString());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  for (int i = 0; societe && i < CSociete::kNbCivilites; ++i) {
    const Chaine titre = TexteClientPages(societe, CSociete::kCivilite + CSociete::kTailleCivilite * i, CSociete::kTailleCivilite);
    if (!titre.IsEmpty()) combo->addItem(ToQString(titre));
  }
}

constexpr const char* kGrilleAdresses = "Grilles/Client/Adresses";
constexpr const char* kGrilleContacts = "Grilles/Client/Contacts";
constexpr const char* kGrilleAdressesFourn = "Grilles/Fourn/Adresses";
constexpr const char* kGrilleContactsFourn = "Grilles/Fourn/Contacts";

// A button's command, when it is enabled.
bool CliquerClientPages(QPushButton* bouton) {
  if (!bouton || !bouton->isEnabled()) return false;
  bouton->click();
  return true;
}

// The row the commands act on: the current one, else the first.
long PositionCourante(const CClientListe& liste) {
  const long position = liste.GetCurrentPosition();
  return position >= 0 ? position : liste.GetPosition(0);
}

QPushButton* Bouton(QWidget* page, int id, const char* text) { return NamedClientPages(new QPushButton(QClientPages(text), page), id); }

// The box of an address's fields: it hears that a post code was chosen;
// with `listes`, a post code its table does not know opens the post codes'
// list of the record window.
class BoiteAdresse : public QWidget {
 public:
  BoiteAdresse(QWidget* parent, std::function<void(const uint8_t*)> choisi, bool listes)
      : QWidget(parent), m_choisi(std::move(choisi)), m_listes(listes) {}

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event);
        m_listes && message && message->message == EEditCombo::WM_OPEN_LISTE)
      for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<CFichiersView*>(w)) return QCoreApplication::sendEvent(w, event);
    if (EWindowMessage* message = EWindowMessage::From(event);
        message && message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      auto* combo = reinterpret_cast<GEditCombo*>(message->lParam);
      if (combo && combo->GetData() && combo->GetData()->GetCurrent() >= 0)
        m_choisi(static_cast<const uint8_t*>(combo->GetData()->GetBuffer()));
      message->result = 0;
      return true;
    }
    return QWidget::event(event);
  }

 private:
  std::function<void(const uint8_t*)> m_choisi;
  bool m_listes;
};
}  // namespace

// --- address fields ----------------------------------------------------------

CCliAdresseControles::CCliAdresseControles(CCliAdresseEditeur& editeur, QWidget* page, bool principale)
    : m_editeur(editeur) {
  // A supplier's post code not in the table opens the post codes' list.
  m_box = new BoiteAdresse(page, [this](const uint8_t* ville) { PostCodeChoisi(ville); }, !editeur.GetTiers().IsClient());
  auto* grid = new QGridLayout(m_box);
  const bool client = editeur.GetTiers().IsClient();
  m_facturation =
      NamedClientPages(new QRadioButton(QClientPages(client ? "&Facturation" : "&Commande"), m_box), IDC_FACTURATION);
  m_livraison =
      NamedClientPages(new QRadioButton(QClientPages(client ? "&Livraison" : "&Enlèvement"), m_box), IDC_LIVRAISON);
  auto* kinds = new QButtonGroup(m_box);
  kinds->addButton(m_facturation);
  kinds->addButton(m_livraison);
  m_facturation->setChecked(true);
  grid->addWidget(m_facturation, 0, 0);
  grid->addWidget(m_livraison, 0, 1);
  m_texte = NamedClientPages(new QPlainTextEdit(m_box), IDC_TEXTE);
  grid->addWidget(new QLabel(QClientPages("Adresse :"), m_box), 1, 0);
  grid->addWidget(m_texte, 1, 1, 1, 3);
  m_cp = new EEditComboCP(IDC_CP, m_box);
  m_cp->Bind(FieldDesc(AClientPages::CP));
  InitComboCP(m_cp);
  SetOwnerWindow(m_cp, m_box);
  m_ville = NamedClientPages(new QLineEdit(m_box), IDC_VILLE);
  m_ville->setMaxLength(AClientPages::Ville.width - 1);
  m_carte = NamedClientPages(new QPushButton(QClientPages("Code Postal  :"), m_box), IDC_CARTE);
  m_carte->setFlat(true);
  m_carte->setCursor(Qt::PointingHandCursor);
  m_carte->setToolTip(QClientPages("Géolocalisation"));
  QObject::connect(m_carte, &QPushButton::clicked, m_box, [this] {
    const Chaine lien = LienCarte();
    if (!lien.IsEmpty()) ShellOpenFile(lien, m_box);
  });
  grid->addWidget(m_carte, 2, 0);
  grid->addWidget(m_cp, 2, 1);
  grid->addWidget(new QLabel(QClientPages("Ville :"), m_box), 2, 2);
  grid->addWidget(m_ville, 2, 3);
  m_pays = NamedClientPages(new QComboBox(m_box), IDC_PAYS);
  // As wide as the post code, not as the longest country name: the page
  // keeps room for the list of addresses beside it; the list that drops
  // down shows the names whole.
  m_pays->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_pays->setMinimumContentsLength(12);
  CPays::RemplirComboPays(m_pays, static_cast<int16_t>(CClientFiche::PaysDefaut()));
  m_pays->view()->setMinimumWidth(m_pays->view()->sizeHintForColumn(0) + 24);
  grid->addWidget(new QLabel(QClientPages("Pays :"), m_box), 3, 0);
  grid->addWidget(m_pays, 3, 1);
  m_npai = NamedClientPages(new QCheckBox(QClientPages("NPAI"), m_box), IDC_NPAI);
  grid->addWidget(m_npai, 3, 2);
  if (principale) {
    m_principale = NamedClientPages(new QCheckBox(QClientPages("&Adresse Principale"), m_box), IDC_PRINCIPALE);
    grid->addWidget(m_principale, 3, 3);
  }
  auto changed = [this](int id) {
    if (m_filling) return;
    Lire();
    if (onChanged) onChanged(id);
  };
  QObject::connect(m_texte, &QPlainTextEdit::textChanged, m_box, [changed] { changed(IDC_TEXTE); });
  // The post code is bound to the shown address: a change is already in it.
  QObject::connect(m_cp, &QLineEdit::textEdited, m_box, [this] {
    if (m_filling) return;
    Lire();
    if (onChanged) onChanged(IDC_CP);
  });
  QObject::connect(m_ville, &QLineEdit::textEdited, m_box, [changed] { changed(IDC_VILLE); });
  QObject::connect(m_pays, &QComboBox::activated, m_box, [changed] { changed(IDC_PAYS); });
  QObject::connect(m_npai, &QCheckBox::clicked, m_box, [changed] { changed(IDC_NPAI); });
  if (m_principale) QObject::connect(m_principale, &QCheckBox::clicked, m_box, [changed] { changed(IDC_PRINCIPALE); });
  QObject::connect(m_facturation, &QRadioButton::toggled, m_box, [this](bool on) {
    if (m_filling) return;
    m_editeur.SetAffiche(on ? CCliAdresseEditeur::facturation : CCliAdresseEditeur::livraison);
    if (onKind) onKind();
    Afficher();
  });
}

void CCliAdresseControles::Afficher() {
  m_filling = true;
  const uint8_t* row = m_editeur.Row(m_editeur.GetAffiche());
  (m_editeur.GetAffiche() == CCliAdresseEditeur::facturation ? m_facturation : m_livraison)->setChecked(true);
  m_texte->setPlainText(ToQString(TexteClientPages(row, CAdresses::kAdresse, CAdresses::kTexteSize)));
  m_cp->m_country = reinterpret_cast<const int16_t*>(row + CAdresses::kPays);
  EControl::SetOrigin(m_cp, const_cast<uint8_t*>(row));
  m_ville->setText(ToQString(TexteClientPages(row, CAdresses::kVille, CAdresses::kVilleSize)));
  m_pays->setCurrentIndex(m_pays->findData(RecordGet<uint16_t>(row, CAdresses::kPays)));
  m_npai->setChecked(row[CAdresses::kIncomplete] != 0);
  if (m_principale) m_principale->setChecked(row[CAdresses::kPrincipale] != 0);
  m_filling = false;
}

void CCliAdresseControles::PostCodeChoisi(const uint8_t* ville) {
  m_editeur.PrendreCodePostal(ville);
  Afficher();
  if (onChanged) onChanged(IDC_CP);
}

void CCliAdresseControles::Lire() {
  uint8_t* row = m_editeur.Row(m_editeur.GetAffiche());
  PutTextClientPages(row, CAdresses::kAdresse, CAdresses::kTexteSize, m_texte->toPlainText().left(CAdresses::kTexteSize - 1));
  PutTextClientPages(row, CAdresses::kVille, CAdresses::kVilleSize, m_ville->text());
  // AClientPages country list without the address's country leaves it as it is.
  if (m_pays->currentIndex() >= 0)
    RecordPut<uint16_t>(row, CAdresses::kPays, static_cast<uint16_t>(m_pays->currentData().toUInt()));
  row[CAdresses::kIncomplete] = m_npai->isChecked() ? 1 : 0;
  if (m_principale) row[CAdresses::kPrincipale] = m_principale->isChecked() ? 1 : 0;
}

// --- addresses page ------------------------------------------------------

CCliAdresse::CCliAdresse(CTiersLignes& fiche, QWidget* parent, int idd)
    : GResizablePage(idd, parent), m_fiche(fiche), m_editeur(fiche, true) {
  const bool client = fiche.IsClient();
  setWindowTitle(QClientPages(client ? "Adresses" : "Adresse"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  m_controles = std::make_unique<CCliAdresseControles>(m_editeur, this, true);
  left->addWidget(m_controles->GetWidget());
  auto* buttons = new QHBoxLayout;
  m_ajouter = Bouton(this, ID_AJOUTER, "&Ajouter");
  m_enregistrer = Bouton(this, ID_ENREGISTRER, "&Enregistrer");
  m_supprimer = Bouton(this, ID_SUPPRIMER, "&Supprimer");
  buttons->addWidget(m_ajouter);
  buttons->addWidget(m_enregistrer);
  buttons->addWidget(m_supprimer);
  left->addLayout(buttons);
  layout->addLayout(left);
  m_groupeFact = NamedClientPages(
      new QGroupBox(QClientPages(client ? "Liste des adresses de facturation" : "Liste des adresses de commande"), this),
      IDC_GROUPE_FACT);
  m_groupeLiv = NamedClientPages(
      new QGroupBox(QClientPages(client ? "Liste des adresses de livraison" : "Liste des adresses d'enlèvement"), this),
      IDC_GROUPE_LIV);
  auto* lists = new QVBoxLayout;
  m_liste = std::make_unique<CClientListe>(
      this, IDC_LISTE, fiche.GetAdresses(),
      [this](EDataTable&) {
        m_fiche.RangeAdresses(CCliAdresseEditeur::Usage(m_editeur.GetAffiche()));
        return true;
      },
      client ? kGrilleAdresses : kGrilleAdressesFourn,
      client ? std::vector<uint32_t>{AClientPages::Adresse.id, AClientPages::CP.id, AClientPages::Ville.id,
                                     AClientPages::Principale.id}
             : std::vector<uint32_t>{AClientPages::Adresse.id, AClientPages::CP.id, AClientPages::Ville.id,
                                     AClientPages::Pays.id, AClientPages::Incomplete.id});
  m_liste->SetCommandes({{ID_AJOUTER, "&Ajouter", m_ajouter},
                         {ID_ENREGISTRER, "&Enregistrer", m_enregistrer},
                         {ID_SUPPRIMER, "&Supprimer", m_supprimer},
                         {-1, "", nullptr},
                         {CGridCtrl::cmdProperties, "&Propriétés", nullptr}},
                        // A supplier's list takes Insert and Delete as its commands.
                        client ? 0 : int(ID_AJOUTER), client ? 0 : int(ID_SUPPRIMER));
  m_liste->onSelect = [this](long position) { Choisir(position); };
  lists->addWidget(m_groupeFact);
  lists->addWidget(m_groupeLiv);
  lists->addWidget(m_liste->GetGrid(), 1);
  layout->addLayout(lists, 1);
  m_groupeLiv->hide();
  m_controles->onChanged = [this](int id) { Changed(id); };
  m_controles->onKind = [this] { ChangerType(); };
  connect(m_ajouter, &QPushButton::clicked, this, [this] { Ajouter(); });
  connect(m_enregistrer, &QPushButton::clicked, this, [this] { Enregistrer(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { Supprimer(); });
  // Leaving the address text of a new customer gives it to the other
  // address when that has none.
  m_controles->GetTexte()->installEventFilter(this);
}

bool CCliAdresse::eventFilter(QObject* watched, QEvent* event) {
  if (m_controles && watched == m_controles->GetTexte() && event->type() == QEvent::FocusOut) m_editeur.CopierTexte();
  return GResizablePage::eventFilter(watched, event);
}

CCliAdresse::~CCliAdresse() = default;

void CCliAdresse::OnSetActive() {
  if (!m_fiche.IsLignesChargees()) return;
  if (!m_loaded) {
    m_editeur.Charger();
    m_loaded = true;
  }
  m_controles->Afficher();
  Remplir(m_editeur.Get(m_editeur.GetAffiche()).position);
}

void CCliAdresse::OnKillActive() {
  for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison})
    if (m_editeur.IsAStocker(type)) m_editeur.Stocker(type);
}

void CCliAdresse::Remplir(long position) {
  m_liste->Remplir(position);
  UpdateButtons();
}

void CCliAdresse::UpdateButtons() {
  const auto type = m_editeur.GetAffiche();
  const CCliAdresseEditeur::Adresse& a = m_editeur.Get(type);
  const bool pending = a.nouvelle || a.modifiee;
  m_ajouter->setEnabled(!pending);
  m_supprimer->setEnabled(!pending && m_liste->GetRowCount() > 0);
  m_enregistrer->setEnabled(m_editeur.IsAStocker(type));
}

void CCliAdresse::Choisir(long position) {
  if (position < 0 || m_fiche.GetAdresses().RePos(position) < 0) return;
  m_editeur.PrendreCourante(m_editeur.GetAffiche());
  m_controles->Afficher();
  UpdateButtons();
}

void CCliAdresse::Changed(int control) {
  CCliAdresseEditeur::Adresse& a = m_editeur.Get(m_editeur.GetAffiche());
  if (!a.nouvelle && !a.modifiee) {
    if (m_liste->GetRowCount() > 0 && a.position >= 0)
      a.modifiee = true;
    else
      a.nouvelle = true;
  }
  ForwardClientPages(this, control);
  UpdateButtons();
}

void CCliAdresse::ChangerType() {
  const bool fact = m_editeur.GetAffiche() == CCliAdresseEditeur::facturation;
  m_groupeFact->setVisible(fact);
  m_groupeLiv->setVisible(!fact);
  const auto other = fact ? CCliAdresseEditeur::livraison : CCliAdresseEditeur::facturation;
  if (m_editeur.IsAStocker(other)) m_editeur.Stocker(other);
  const auto shown = m_editeur.GetAffiche();
  const long position = m_editeur.Get(shown).position;
  if (position < 0 && !m_editeur.Get(shown).nouvelle) m_editeur.ChargerPrincipale(shown);
  Remplir(m_editeur.Get(shown).position);
}

void CCliAdresse::Ajouter() {
  m_editeur.Nouvelles();
  m_controles->Afficher();
  ForwardClientPages(this, 0);
  m_controles->GetTexte()->setFocus();
  UpdateButtons();
}

void CCliAdresse::Enregistrer() {
  const auto type = m_editeur.GetAffiche();
  if (!m_editeur.IsAStocker(type)) return;
  m_editeur.Stocker(type);
  m_controles->Afficher();
  Remplir(m_editeur.Get(type).position);
}

void CCliAdresse::Supprimer() {
  const long position = PositionCourante(*m_liste);
  CCliAdressesTemp& table = m_fiche.GetAdresses();
  if (position < 0 || table.RePos(position) < 0) return;
  // A customer's address is always confirmed; a supplier's only when main
  // or tied to a contact.
  const bool confirmed = table.ConfirmerSuppression(this, true, m_fiche.IsClient(), &m_fiche.GetContacts());
  m_fiche.RangeContacts();
  if (!confirmed || table.RePos(position) < 0 || !table.SupprimerAdresse(position)) return;
  const auto type = m_editeur.GetAffiche();
  m_fiche.RangeAdresses(CCliAdresseEditeur::Usage(type));
  if (table.GetFirst() >= 0)
    m_editeur.PrendreCourante(type);
  else
    m_editeur.Vider(type);
  m_controles->Afficher();
  Remplir(m_editeur.Get(type).position);
  ForwardClientPages(this, ID_SUPPRIMER);
}

bool CCliAdresse::Commande(int id) {
  if (!m_loaded) return false;
  for (QPushButton* bouton : {m_ajouter, m_enregistrer, m_supprimer})
    if (bouton->objectName() == QStringLiteral("ctl%1").arg(id)) return CliquerClientPages(bouton);
  return false;
}

// --- contacts page ----------------------------------------------------------

CCliContact::CCliContact(CTiersLignes& fiche, QWidget* parent, int idd)
    : GResizablePage(idd, parent), m_fiche(fiche), m_editeur(fiche) {
  const bool client = fiche.IsClient();
  setWindowTitle(QClientPages("Contacts"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* grid = new QGridLayout;
  m_civilite = NamedClientPages(new QComboBox(this), IDC_CIVILITE);
  m_civilite->setEditable(true);
  RemplirCivilites(m_civilite);
  grid->addWidget(Etiquette("C&ivilité :", m_civilite, this), 0, 0);
  grid->addWidget(m_civilite, 0, 1);
  struct Champ {
    int id;
    const char* label;
    const DFieldLayout* field;
  };
  const Champ champs[] = {{IDC_INTERLOCUTEUR, "&Interlocuteur :", &K::NomContact}, {IDC_FONCTION, "F&onction :", &K::Fonction},
                          {IDC_NOM, "&Nom :", &K::Nom},                          {IDC_PRENOM, "&Prénom :", &K::Prenom},
                          {IDC_TELEPHONE, "Téléphone :", &K::Telephone1},        {IDC_FAX, "Télécopie :", &K::Telephone2},
                          {IDC_PORTABLE, "Portable :", &K::Telephone3},          {IDC_MAIL, "E-mail :", &K::AdresseMail},
                          {IDC_WEB, "Site Web :", &K::SiteWeb},                  {IDC_MOTDEPASSE, "Mot de passe (Web) :", &K::MotDePasseWeb}};
  // The numbers' labels are the buttons that dial them.
  const std::pair<int, int> boutons[] = {
      {IDC_TELEPHONE, IDC_BOUTON_TELEPHONE}, {IDC_FAX, IDC_BOUTON_FAX}, {IDC_PORTABLE, IDC_BOUTON_PORTABLE}};
  int row = 1;
  for (const Champ& c : champs) {
    // A supplier's contacts have no web access.
    if (c.id == IDC_MOTDEPASSE && !client) continue;
    auto* edit = NamedClientPages(new QLineEdit(this), c.id);
    edit->setMaxLength(c.field->width - 1);
    // The web password is typed, never shown: the record keeps its hash only.
    if (c.id == IDC_MOTDEPASSE) edit->setEchoMode(QLineEdit::Password);
    QWidget* label = nullptr;
    for (const auto& [champ, bouton] : boutons)
      if (champ == c.id) {
        QPushButton* numero = Bouton(this, bouton, c.label);
        numero->setFlat(true);
        numero->setToolTip(QClientPages("Composer le numéro..."));
        const DFieldLayout* field = c.field;
        connect(numero, &QPushButton::clicked, this, [this, numero, field] { Composer(numero, *field); });
        m_numeros.emplace_back(numero, c.field);
        label = numero;
      }
    grid->addWidget(label ? label : Etiquette(c.label, edit, this), row, 0);
    grid->addWidget(edit, row++, 1);
    m_champs.emplace_back(c.id, edit);
    const int offset = c.field->offset, width = c.field->width, id = c.id;
    connect(edit, &QLineEdit::textEdited, this, [this, offset, width, id](const QString& text) {
      if (m_filling) return;
      PutTextClientPages(m_editeur.Row(), offset, width, text);
      Changed(id, false);
    });
  }
  m_principalFact = NamedClientPages(
      new QCheckBox(QClientPages(client ? "Principal &Facturation" : "&Principal Commande"), this), IDC_PRINC_FACT);
  m_principalLiv = NamedClientPages(
      new QCheckBox(QClientPages(client ? "Principal &Livraison" : "Principal Enlèvement"), this), IDC_PRINC_LIV);
  grid->addWidget(m_principalFact, row, 0);
  grid->addWidget(m_principalLiv, row++, 1);
  for (auto [box, offset, id] : {std::tuple{m_principalFact, K::PrincipalFacturation.offset, int(IDC_PRINC_FACT)},
                                 std::tuple{m_principalLiv, K::PrincipalLivraison.offset, int(IDC_PRINC_LIV)}})
    connect(box, &QCheckBox::clicked, this, [this, offset = offset, id = id](bool on) {
      m_editeur.Row()[offset] = on ? 1 : 0;
      Changed(id, false);
    });
  connect(m_civilite, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (m_filling) return;
    PutTextClientPages(m_editeur.Row(), K::Civilite.offset, K::Civilite.width, text);
    Changed(IDC_CIVILITE, false);
  });
  left->addLayout(grid);
  m_adresses = std::make_unique<CCliAdresseControles>(m_editeur.GetAdresses(), this, false);
  m_adresses->onChanged = [this](int id) { Changed(id, true); };
  m_adresses->onKind = [this] { m_adresses->Afficher(); };
  left->addWidget(m_adresses->GetWidget());
  m_choixAdresse = Bouton(this, IDC_CHOIX_ADRESSE, "...");
  left->addWidget(m_choixAdresse, 0, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  m_ajouter = Bouton(this, ID_AJOUTER, "&Ajouter");
  m_enregistrer = Bouton(this, ID_ENREGISTRER, "&Enregistrer");
  m_supprimer = Bouton(this, ID_SUPPRIMER, "&Supprimer");
  m_mail = Bouton(this, ID_MAIL, "E-&mail");
  m_web = Bouton(this, ID_WEB, "Site &Web");
  m_carnet = NamedClientPages(new CButtonAdrBook(this), IDC_CARNET);
  for (QPushButton* b : {m_ajouter, m_enregistrer, m_supprimer, m_mail, m_web, static_cast<QPushButton*>(m_carnet)})
    buttons->addWidget(b);
  if (!client) {
    m_rendezVous = Bouton(this, ID_RENDEZ_VOUS, "Prendre un &rendez-vous");
    buttons->addWidget(m_rendezVous);
    connect(m_rendezVous, &QPushButton::clicked, this, [this] {
      if (onRendezVous && m_editeur.GetPosition() >= 0 && !m_editeur.IsNouveau()) onRendezVous(m_editeur.Row());
    });
  }
  connect(m_carnet, &CButtonAdrBook::Chosen, this, [this] {
    const std::vector<ERecipient> chosen = m_carnet->GetRecipients();
    if (chosen.empty() || chosen.front().address.IsEmpty()) return;
    PutTextClientPages(m_editeur.Row(), K::AdresseMail.offset, K::AdresseMail.width, ToQString(chosen.front().address));
    Afficher();
    Changed(IDC_MAIL, false);
  });
  left->addLayout(buttons);
  layout->addLayout(left);
  // The list shows no password: the hash stays out of every column.
  m_liste = std::make_unique<CClientListe>(
      this, IDC_LISTE, fiche.GetContacts(),
      [this](EDataTable& table) {
        m_fiche.RangeContacts();
        table.GetFirst(CContacts::cleTiersNom);
        return true;
      },
      client ? kGrilleContacts : kGrilleContactsFourn,
      std::vector<uint32_t>{K::NomContact.id, K::Telephone1.id, K::Telephone2.id, K::Telephone3.id,
                            K::AdresseMail.id},
      std::vector<uint32_t>{K::MotDePasseWeb.id, K::HashMotDePasseWeb.id});
  std::vector<CClientListe::Commande> commandes = {{ID_AJOUTER, "&Ajouter", m_ajouter},
                                                   {ID_ENREGISTRER, "&Enregistrer", m_enregistrer},
                                                   {ID_SUPPRIMER, "&Supprimer", m_supprimer},
                                                   {-1, "", nullptr},
                                                   {ID_TELEPHONE, "Composer le N° de télép&hone", m_numeros[0].first},
                                                   {ID_FAX, "Composer le N° de fa&x", m_numeros[1].first},
                                                   {ID_PORTABLE, "&Composer le N° de portable", m_numeros[2].first},
                                                   {ID_MAIL, "E-&mail", m_mail},
                                                   {ID_WEB, "Site &Web", m_web}};
  if (m_rendezVous) commandes.push_back({ID_RENDEZ_VOUS, "Prendre un &rendez-vous", m_rendezVous});
  commandes.push_back({-1, "", nullptr});
  commandes.push_back({CGridCtrl::cmdProperties, "&Propriétés", nullptr});
  m_liste->SetCommandes(commandes, ID_AJOUTER, ID_SUPPRIMER);
  m_liste->onSelect = [this](long position) { Choisir(position); };
  layout->addWidget(m_liste->GetGrid(), 1);
  connect(m_ajouter, &QPushButton::clicked, this, [this] { Ajouter(); });
  connect(m_enregistrer, &QPushButton::clicked, this, [this] { Enregistrer(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { Supprimer(); });
  connect(m_choixAdresse, &QPushButton::clicked, this, [this] { ChoisirAdresse(); });
  connect(m_mail, &QPushButton::clicked, this, [this] {
    const Chaine url = CClientFiche::LienMail(TexteClientPages(m_editeur.Row(), K::AdresseMail.offset, K::AdresseMail.width));
    if (!url.IsEmpty()) ShellOpenFile(url, this);
  });
  connect(m_web, &QPushButton::clicked, this, [this] {
    const Chaine url = CClientFiche::LienWeb(TexteClientPages(m_editeur.Row(), K::SiteWeb.offset, K::SiteWeb.width));
    if (!url.IsEmpty()) ShellOpenFile(url, this);
  });
}

CCliContact::~CCliContact() = default;

QLineEdit* CCliContact::GetChamp(int id) const {
  for (const auto& [number, edit] : m_champs)
    if (number == id) return edit;
  return nullptr;
}

void CCliContact::OnSetActive() {
  if (!m_fiche.IsLignesChargees()) return;
  if (!m_loaded) {
    m_editeur.Afficher(m_editeur.GetPosition() >= 0 ? m_editeur.GetPosition() : m_initial);
    Afficher();
    m_loaded = true;
  }
  Remplir(m_editeur.GetPosition());
}

void CCliContact::Afficher() {
  m_filling = true;
  const uint8_t* r = m_editeur.Row();
  m_civilite->setCurrentText(ToQString(TexteClientPages(r, K::Civilite.offset, K::Civilite.width)));
  const DFieldLayout* fields[] = {&K::NomContact, &K::Fonction,    &K::Nom,         &K::Prenom,  &K::Telephone1,
                                  &K::Telephone2, &K::Telephone3, &K::AdresseMail, &K::SiteWeb, &K::MotDePasseWeb};
  for (size_t i = 0; i < m_champs.size(); ++i)
    m_champs[i].second->setText(ToQString(TexteClientPages(r, fields[i]->offset, fields[i]->width)));
  m_principalFact->setChecked(r[K::PrincipalFacturation.offset] != 0);
  m_principalLiv->setChecked(r[K::PrincipalLivraison.offset] != 0);
  m_adresses->Afficher();
  RecipientCarnet();
  m_filling = false;
  UpdateButtons();
}

void CCliContact::Remplir(long position) {
  m_liste->Remplir(position);
  UpdateButtons();
}

void CCliContact::UpdateButtons() {
  const bool pending = m_editeur.IsNouveau() || m_editeur.IsModifie();
  const bool rows = m_liste->GetRowCount() > 0;
  m_ajouter->setEnabled(!pending);
  m_supprimer->setEnabled(rows && !pending);
  m_enregistrer->setEnabled(m_editeur.IsAStocker());
  m_mail->setEnabled(rows && !m_editeur.IsNouveau() && m_editeur.Row()[K::AdresseMail.offset]);
  m_web->setEnabled(rows && !m_editeur.IsNouveau() && m_editeur.Row()[K::SiteWeb.offset]);
  for (const auto& [bouton, champ] : m_numeros)
    bouton->setEnabled(rows && !m_editeur.IsNouveau() && m_editeur.Row()[champ->offset]);
  if (m_rendezVous)
    m_rendezVous->setEnabled(onRendezVous && rows && m_editeur.GetPosition() >= 0 && !m_editeur.IsNouveau() &&
                             (!isRendezVousPossible || isRendezVousPossible()));
}

QPushButton* CCliContact::GetBouton(int id) const {
  for (QPushButton* bouton : findChildren<QPushButton*>())
    if (bouton->objectName() == QStringLiteral("ctl%1").arg(id)) return bouton;
  return nullptr;
}

bool CCliContact::Commande(int id) {
  if (!m_loaded) return false;
  const std::pair<int, int> numeros[] = {
      {ID_TELEPHONE, IDC_BOUTON_TELEPHONE}, {ID_FAX, IDC_BOUTON_FAX}, {ID_PORTABLE, IDC_BOUTON_PORTABLE}};
  for (const auto& [commande, bouton] : numeros)
    if (commande == id) return CliquerClientPages(GetBouton(bouton));
  return CliquerClientPages(GetBouton(id));
}

void CCliContact::Composer(QWidget* bouton, const DFieldLayout& champ) {
  const uint8_t* r = m_editeur.Row();
  SPhoneCall call;
  call.number = TexteClientPages(r, champ.offset, champ.width);
  if (call.number.IsEmpty()) return;
  call.partyName = m_fiche.GetNom();
  call.contactName = TexteClientPages(r, K::NomContact.offset, K::NomContact.width);
  call.countryId = m_adresses->GetPays();
  RunPhoneAction(bouton, call);
}

Chaine CCliAdresseControles::LienCarte() const {
  return CClientFiche::LienLieu(CClientFiche::lienCarte, FromQString(m_texte->toPlainText()), FromQString(m_cp->text()),
                                FromQString(m_ville->text()),
                                GetPays() != 0 ? FromQString(m_pays->currentText()) : Chaine());
}

int16_t CCliAdresseControles::GetPays() const {
  return m_pays->currentIndex() < 0 ? 0 : static_cast<int16_t>(m_pays->currentData().toInt());
}

void CCliContact::Choisir(long position) {
  m_editeur.Afficher(position);
  Afficher();
}

void CCliContact::RecipientCarnet() {
  const uint8_t* r = m_editeur.Row();
  const Chaine mail = TexteClientPages(r, K::AdresseMail.offset, K::AdresseMail.width);
  std::vector<ERecipient> recipients;
  const Chaine nom = TexteClientPages(r, K::NomContact.offset, K::NomContact.width);
  if (!mail.IsEmpty()) recipients.push_back({nom.IsEmpty() ? mail : nom, mail});
  m_carnet->SetRecipients(recipients);
}

void CCliContact::Changed(int control, bool adresse) {
  m_editeur.Modifie(control, m_liste->GetRowCount() == 0, adresse);
  RecipientCarnet();
  ForwardClientPages(this, control);
  UpdateButtons();
}

void CCliContact::Ajouter() {
  m_editeur.Ajouter();
  Afficher();
  ForwardClientPages(this, 0);
  GetChamp(IDC_INTERLOCUTEUR)->setFocus();
}

bool CCliContact::Enregistrer() {
  if (!m_editeur.IsAStocker()) return true;
  if (!m_editeur.Stocker(this)) return false;
  Afficher();
  Remplir(m_editeur.GetPosition());
  return true;
}

void CCliContact::Supprimer() {
  const long position = PositionCourante(*m_liste);
  if (!m_editeur.Supprimer(position)) return;
  Remplir(-1);
  m_editeur.Afficher(m_liste->GetPosition(0));
  Afficher();
  ForwardClientPages(this, ID_SUPPRIMER);
}

void CCliContact::ChoisirAdresse() {
  CBrowseDlgAdresses choix(false, this);
  choix.m_typeTiers = m_fiche.GetTypeTiers();
  choix.m_typeAdresse = m_editeur.GetAdresses().GetAffiche() == CCliAdresseEditeur::facturation ? 1 : 2;
  const Chaine code = m_fiche.GetCode();
  std::strncpy(choix.m_codeTiers, code.GetString(), sizeof choix.m_codeTiers - 1);
  if (choix.exec() == QDialog::Accepted && choix.GetTable()) PrendreAdresse(choix.GetTable()->GetCurrent());
}

void CCliContact::PrendreAdresse(long position) {
  CAdresses adresses;
  if (position < 0 || adresses.RePos(position) < 0) return;
  if (!m_editeur.GetAdresses().PrendreEnregistree(static_cast<const uint8_t*>(adresses.GetBuffer()))) return;
  m_adresses->Afficher();
  Changed(CCliAdresseControles::IDC_TEXTE, true);
}

// --- sales page -----------------------------------------------------------

CCliVente::CCliVente(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Vente"));
  auto* grid = new QGridLayout(this);
  const std::pair<int, const char*> types[4] = {
      {IDC_NATIONAL, "&National"}, {IDC_UE, "&U.E."}, {IDC_INTERNATIONAL, "&International"}, {IDC_EXONERATION, "Exonération de &taxe"}};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    m_types[i] = NamedClientPages(new QRadioButton(QClientPages(types[i].second), this), types[i].first);
    group->addButton(m_types[i]);
    grid->addWidget(m_types[i], 0, i);
    const int id = types[i].first;
    connect(m_types[i], &QRadioButton::clicked, this, [this, id] { Kind(id); });
  }
  m_deee = NamedClientPages(new QCheckBox(QClientPages("Appliquer la DEEE"), this), IDC_DEEE);
  m_eco = NamedClientPages(new QCheckBox(QClientPages("Appliquer l'éco-participation sur mobilier"), this), IDC_ECO);
  grid->addWidget(m_deee, 1, 0, 1, 2);
  grid->addWidget(m_eco, 1, 2, 1, 2);
  connect(m_deee, &QCheckBox::clicked, this, [this] { Kind(IDC_DEEE); });
  connect(m_eco, &QCheckBox::clicked, this, [this] { Kind(IDC_ECO); });
  m_tva = AddEdit(grid, this, 2, 0, "N° T&VA intra-communautaire : ", IDC_TVA, C::NumTVAIntra);
  m_autoliquidation = NamedClientPages(new QCheckBox(QClientPages("Auto-liquidation"), this), IDC_AUTOLIQUIDATION);
  grid->addWidget(m_autoliquidation, 2, 2);
  connect(m_autoliquidation, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::AutoLiquidation.offset] = on ? 1 : 0;
    ForwardClientPages(this, IDC_AUTOLIQUIDATION);
  });
  m_ht = NamedClientPages(new QRadioButton(QClientPages("&HT"), this), IDC_HT);
  m_ttc = NamedClientPages(new QRadioButton(QClientPages("&TTC"), this), IDC_TTC);
  auto* basis = new QButtonGroup(this);
  basis->addButton(m_ht);
  basis->addButton(m_ttc);
  grid->addWidget(new QLabel(QClientPages("Appliquer une remise :"), this), 3, 0);
  grid->addWidget(m_ht, 3, 1);
  grid->addWidget(m_ttc, 3, 2);
  for (auto [button, value] : {std::pair{m_ht, 0}, std::pair{m_ttc, 1}})
    connect(button, &QRadioButton::clicked, this, [this, value = value] {
      m_fiche.Record()[C::RemiseTTC.offset] = static_cast<uint8_t>(value);
      EnableExtraDiscount();
      ForwardClientPages(this, value ? IDC_TTC : IDC_HT);
    });
  AddEdit(grid, this, 4, 0, "&Remise :", IDC_REMISE, C::Remise);
  m_remiseSupp = AddEdit(grid, this, 4, 2, "Remise &supplémentaire :", IDC_REMISE_SUPP, C::RemiseSupp);
  AddEdit(grid, this, 5, 0, "&Escompte", IDC_ESCOMPTE, C::TauxRemiseReglAnticipe);
  AddSpin(grid, this, 5, 4, IDC_SPIN_EXEMPLAIRES,
          AddEdit(grid, this, 5, 2, "&Nbre d'exemplaires :", IDC_EXEMPLAIRES, C::NbExemplaires), kExemplairesMax);
  // The tables the customer's sales terms name.
  struct Lien {
    int id;
    const char* label;
    const DFieldLayout* field;
    uint32_t table;
    int key0, key1;
    uint32_t code;
  };
  const Lien liens[4] = {
      {IDC_REPRESENTANT, "Commercial :", &C::CodeRepresentant, dict::Representant::kTableId,
       dict::Representant::Key0.number, dict::Representant::Key1.number, dict::Representant::Code.id},
      {IDC_FRAIS_PORT, "Frais de port :", &C::CodeCoutPort, dict::FraisPort::kTableId, dict::FraisPort::Key0.number,
       dict::FraisPort::Key1.number, dict::FraisPort::Code.id},
      {IDC_REMISE_ARTICLE, "Remise Article :", &C::CodeRemise, dict::Remise::kTableId, dict::Remise::Key0.number,
       dict::Remise::Key1.number, dict::Remise::CodeRemise.id},
      {IDC_GRILLE, "Grille de tarifs :", &C::CodeGrilleTarifs, dict::GrilleTarifs::kTableId,
       dict::GrilleTarifs::Key0.number, dict::GrilleTarifs::Key1.number, dict::GrilleTarifs::CodeGrille.id}};
  for (int i = 0; i < 4; ++i) {
    auto* combo = new GEditCombo(liens[i].id, this);
    combo->Bind(FieldDesc(*liens[i].field));
    combo->Init(liens[i].table, liens[i].key0, liens[i].key1, liens[i].code);
    SetOwnerWindow(combo, this);
    grid->addWidget(new QLabel(QClientPages(liens[i].label), this), 6 + i / 2, 2 * (i % 2));
    grid->addWidget(combo, 6 + i / 2, 2 * (i % 2) + 1);
  }
  m_devise = NamedClientPages(new QComboBox(this), IDC_DEVISE);
  CDevises::RemplirComboDevises(m_devise, reinterpret_cast<const char*>(fiche.Record() + C::CodeDevise.offset), false, true);
  grid->addWidget(Etiquette("De&vise :", m_devise, this), 8, 0);
  grid->addWidget(m_devise, 8, 1);
  connect(m_devise, &QComboBox::activated, this, [this] {
    if (!m_filling) ForwardModified(IDC_DEVISE, 0);
  });
  m_tarif = NamedClientPages(new QComboBox(this), IDC_TARIF);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  for (int i = 0; i < 5; ++i) {
    Chaine name = societe ? TexteClientPages(societe, CSociete::kNomTarif + dict::Societe::NomTarif1.width * i,
                                  dict::Societe::NomTarif1.width)
                          : Chaine();
    if (name.IsEmpty()) name.Format("Tarif %d", i + 1);
    m_tarif->addItem(ToQString(name), i);
  }
  grid->addWidget(Etiquette("&Tarif Appliqué : ", m_tarif, this), 8, 2);
  grid->addWidget(m_tarif, 8, 3);
  connect(m_tarif, &QComboBox::activated, this, [this](int index) {
    if (m_filling) return;
    m_fiche.Record()[C::Tarif.offset] = static_cast<uint8_t>(index);
    ForwardClientPages(this, IDC_TARIF);
  });
  // The default depot, when the dossier has several: an empty first entry,
  // then each depot by name.
  m_depot = NamedClientPages(new QComboBox(this), IDC_DEPOT);
  m_depotLabel = Etiquette("&Dépôt par défaut : ", m_depot, this);
  grid->addWidget(m_depotLabel, 9, 2);
  grid->addWidget(m_depot, 9, 3);
  connect(m_depot, &QComboBox::activated, this, [this] {
    if (m_filling) return;
    const QByteArray code = m_depot->currentData().toByteArray();
    std::memset(m_fiche.Record() + C::CodeDepot.offset, 0, C::CodeDepot.width);
    std::memcpy(m_fiche.Record() + C::CodeDepot.offset, code.constData(),
                std::min<int>(static_cast<int>(code.size()), C::CodeDepot.width - 1));
    ForwardClientPages(this, IDC_DEPOT);
  });
  m_solvabilite = Bouton(this, IDC_SOLVABILITE, "Solvabilité");
  grid->addWidget(m_solvabilite, 10, 0);
  connect(m_solvabilite, &QPushButton::clicked, this, [this] {
    const Chaine url = m_fiche.LienMenu(CClientFiche::lienSolvabilite);
    if (!url.IsEmpty()) ShellOpenFile(url, this);
  });
}

QAbstractButton* CCliVente::GetBouton(int id) const {
  for (QRadioButton* b : m_types)
    if (b->objectName() == QStringLiteral("ctl%1").arg(id)) return b;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_deee, m_eco, m_autoliquidation, m_ht, m_ttc})
    if (b->objectName() == QStringLiteral("ctl%1").arg(id)) return b;
  return nullptr;
}

void CCliVente::OnSetActive() {
  m_filling = true;
  const uint8_t* r = m_fiche.Record();
  (r[C::RemiseTTC.offset] ? m_ttc : m_ht)->setChecked(true);
  EnableExtraDiscount();
  const uint8_t kind = r[C::TypeClient.offset];
  m_types[kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? 2 : 3]->setChecked(true);
  const bool exempt = kind >= 3 && kind <= 6;
  m_deee->setEnabled(exempt);
  m_eco->setEnabled(exempt);
  m_deee->setChecked(kind == 4 || kind == 6);
  m_eco->setChecked(kind == 5 || kind == 6);
  m_autoliquidation->setChecked(r[C::AutoLiquidation.offset] != 0);
  m_tarif->setCurrentIndex(r[C::Tarif.offset] < 5 ? r[C::Tarif.offset] : 0);
  CDevises devises;
  char code[C::CodeDevise.width] = {};
  std::memcpy(code, r + C::CodeDevise.offset, sizeof code - 1);
  devises.SelectComboDevise(m_devise, code);
  const bool depots = CDepot::IsMultiDepots();
  m_depot->setVisible(depots);
  m_depotLabel->setVisible(depots);
  m_depot->clear();
  if (depots) {
    m_depot->addItem(QString(), QByteArray());
    for (int i = 1; i < CDepot::GetNbCache(); ++i) {
      const uint8_t* entry = CDepot::GetCacheEntry(i);
      const QByteArray depot(reinterpret_cast<const char*>(entry + CDepot::kCacheCode));
      m_depot->addItem(ToQString(Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheLibelle))), depot);
    }
    const QByteArray current(reinterpret_cast<const char*>(r + C::CodeDepot.offset),
                             static_cast<int>(strnlen(reinterpret_cast<const char*>(r + C::CodeDepot.offset), C::CodeDepot.width)));
    m_depot->setCurrentIndex(std::max(0, m_depot->findData(current)));
  }
  m_filling = false;
}

void CCliVente::EnableExtraDiscount() { m_remiseSupp->setEnabled(m_fiche.Record()[C::RemiseTTC.offset] == 0); }

void CCliVente::SetExemptionKind() {
  m_fiche.Record()[C::TypeClient.offset] = CClientFiche::TypeExoneration(m_deee->isChecked(), m_eco->isChecked());
}

void CCliVente::Kind(int id) {
  uint8_t* r = m_fiche.Record();
  switch (id) {
    case IDC_NATIONAL: r[C::TypeClient.offset] = 0; break;
    case IDC_UE: r[C::TypeClient.offset] = 1; break;
    case IDC_INTERNATIONAL: r[C::TypeClient.offset] = 2; break;
    default: SetExemptionKind(); break;
  }
  const bool exempt = m_types[3]->isChecked();
  m_deee->setEnabled(exempt);
  m_eco->setEnabled(exempt);
  ForwardClientPages(this, id);
}

intptr_t CCliVente::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = GResizablePage::ForwardModified(wParam, lParam);
  if (wParam == IDC_DEVISE) {
    CDevises devises;
    char code[C::CodeDevise.width] = {};
    if (devises.RePosComboSel(m_devise, code)) {
      std::memcpy(m_fiche.Record() + C::CodeDevise.offset, code, sizeof code);
      devises.CheckDeviseZoneEuro(this);
    }
  }
  if (wParam == IDC_TVA && m_fiche.NettoyerNumTVA()) {
    const int cursor = m_tva->cursorPosition();
    m_tva->UpdateFromRecord();
    m_tva->setCursorPosition(std::min(cursor, static_cast<int>(m_tva->text().size())));
  }
  return result;
}

// --- information page -------------------------------------------------

CCliInfos::CCliInfos(CTiersLignes& fiche, QWidget* parent, int idd) : GResizablePage(idd, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Infos."));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_memo = NamedClientPages(new ERichEditCtrl(this), IDC_MEMO);
  SetOwnerWindow(m_memo, this);
  top->addWidget(m_memo, 2);
  // The customer's picture, or the button that inserts one.
  m_images = std::make_unique<CImages>();
  auto* picture = new QVBoxLayout;
  m_image = NamedClientPages(new CWndImage(this), IDC_IMAGE);
  m_image->SetProprietes(true);
  m_image->SetMenuParent(true);
  m_inserer = Bouton(this, ID_INSERER_IMAGE, "Insérer une image");
  m_supprimer = Bouton(this, ID_SUPPRIMER_IMAGE, "&Supprimer l'image");
  picture->addWidget(m_image, 1);
  picture->addWidget(m_inserer);
  picture->addWidget(m_supprimer);
  top->addLayout(picture, 1);
  layout->addLayout(top, 1);
  connect(m_inserer, &QPushButton::clicked, this, [this] { ChoisirImage(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { SupprimerImage(); });
  auto* link = new QGroupBox(QClientPages("Lien externe"), this);
  auto* row = new QHBoxLayout(link);
  // A document's path may be chosen with the edit's button.
  auto* lien = new GFileNameEdit(IDC_LIEN, link);
  connect(lien->GetButton(), &QAction::triggered, this, [this] { ChoisirLien(); });
  m_lien = NamedClientPages(static_cast<QLineEdit*>(lien), IDC_LIEN);
  m_ouvrir = Bouton(link, IDC_OUVRIR, "Accéder au document");
  row->addWidget(m_lien, 1);
  row->addWidget(m_ouvrir);
  layout->addWidget(link);
  connect(m_lien, &QLineEdit::textChanged, this, [this] {
    if (!m_filling) LienModifie();
  });
  connect(m_ouvrir, &QPushButton::clicked, this, [this] { OuvrirLien(); });
}

Chaine CCliInfos::GetLienFiche() const {
  const DFieldLayout& lien = m_fiche.GetChampLien();
  return TexteClientPages(m_fiche.Record(), lien.offset, lien.width);
}

void CCliInfos::ChoisirLien() {
  const Chaine path = CStaticIcon::ChooseFile(this, Chaine("Tous les fichiers (*.*)|*.*||"), Chaine(), Chaine("Lien externe"));
  if (!path.IsEmpty()) m_lien->setText(ToQString(path));
}

bool CCliInfos::OuvrirLien() { return OuvrirLienExterne(GetLienFiche(), this); }

CCliInfos::~CCliInfos() = default;

void CCliInfos::OnSetActive() {
  m_filling = true;
  if (!m_filled) {
    if (!m_memoCharge) ChargerMemo();
    ChargerImage();
  }
  const Chaine lien = GetLienFiche();
  m_lien->setText(ToQString(lien));
  m_ouvrir->setVisible(!lien.IsEmpty());
  m_filled = true;
  m_filling = false;
}

void CCliInfos::ChargerMemo() {
  const QSignalBlocker blocker(m_memo);
  m_memo->SetRTF(m_fiche.ChargerMemo());
  m_memoCharge = true;
}

void CCliInfos::ChargerImage() {
  const Chaine code = m_fiche.GetCode();
  if (m_fiche.IsNouveau() || code.IsEmpty() || m_images->Find(m_fiche.GetTypeImage(), code) < 0)
    m_images->InitBuffer();
  MontrerImage();
}

bool CCliInfos::HasImage() const { return !m_image->GetBitmap().isNull(); }

void CCliInfos::MontrerImage() {
  m_image->SetBitmap(m_images->GetImage());
  const bool image = HasImage();
  m_image->setVisible(image);
  m_inserer->setVisible(!image);
  m_supprimer->setEnabled(image);
}

void CCliInfos::ChoisirImage() {
  ERegValue dossier(ERegKey("Répertoire", EREG_ROOT_PROGRAM), "Images");
  Chaine filter, title;
  filter.LoadString(4678);
  title.LoadString(4705);
  const Chaine path = CStaticIcon::ChooseFile(this, filter, dossier.Get(Chaine()), title);
  if (path.IsEmpty()) return;
  // A file that does not read as a picture is told; the picture shown, and
  // the one stored, stay.
  auto* buffer = static_cast<uint8_t*>(m_images->GetBuffer());
  const uint8_t format = buffer ? buffer[CImages::kFormat] : 0;
  if (!m_images->LoadFromFile(path)) {
    if (buffer) buffer[CImages::kFormat] = format;
    Chaine message;
    message.Format("L'image %s ne peut pas être lue.", path.GetString());
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return;
  }
  MontrerImage();
  ForwardClientPages(this, ID_INSERER_IMAGE);
  dossier.Set(FromQString(QFileInfo(ToQString(path)).absolutePath()));
}

bool CCliInfos::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == WM_COMMAND_MESSAGE) {
    switch (static_cast<int>(message->wParam & 0xFFFF)) {
      case CWndImage::ID_CHOISIR: ChoisirImage(); break;
      case CWndImage::ID_SUPPRIMER: SupprimerImage(); break;
      case CWndImage::ID_PROPRIETES: m_image->ShowProprietes(this); break;
      default: return GResizablePage::event(event);
    }
    message->result = 0;
    return true;
  }
  return GResizablePage::event(event);
}

void CCliInfos::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(m_image->BuildMenu(this));
  menu->exec(event->globalPos());
}

void CCliInfos::SupprimerImage() {
  m_images->InitBuffer();
  MontrerImage();
  ForwardClientPages(this, ID_SUPPRIMER_IMAGE);
}

Chaine CCliInfos::GetMemoRtf() const { return m_memo->GetRTF(); }

bool CCliInfos::IsMemoVide() const { return m_memo->toPlainText().trimmed().isEmpty(); }

void CCliInfos::LienModifie() {
  Chaine kept;
  const bool changed = m_fiche.PrendreLien(this, FromQString(m_lien->text()), kept);
  if (ToQString(kept) != m_lien->text()) {
    m_filling = true;
    m_lien->setText(ToQString(kept));
    m_filling = false;
  }
  m_ouvrir->setVisible(!kept.IsEmpty());
  if (changed) ForwardClientPages(this, IDC_LIEN);
}

// --- print-model page ----------------------------------------------------

CCliModeles::CCliModeles(CClientFiche& fiche, IModelLibrary* library, FamilleModeles familles, QWidget* parent)
    : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Modèles d'impression"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QClientPages("HT"), this), 0, 1);
  grid->addWidget(new QLabel(QClientPages("TTC"), this), 0, 2);
  const char* labels[4] = {"Devis :", "Commande :", "BL :", "Facture :"};
  const int types[4] = {20, 21, 22, 23};
  for (int i = 0; i < 8; ++i) {
    m_combos[i] = NamedClientPages(new CModelesCombo(library, this), kIds[i]);
    if (familles) m_combos[i]->Fill(familles(types[i / 2], i % 2 == 1), true);
    if (i % 2 == 0) grid->addWidget(new QLabel(QClientPages(labels[i / 2]), this), 1 + i / 2, 0);
    grid->addWidget(m_combos[i], 1 + i / 2, 1 + i % 2);
    connect(m_combos[i], &QComboBox::activated, this, [this, i] { Choisi(i); });
  }
}

void CCliModeles::OnSetActive() {
  m_filling = true;
  for (int i = 0; i < 8; ++i)
    m_combos[i]->SelectByModelId(RecordGet<uint64_t>(m_fiche.Record(), CClient::kModelesImpression + 8 * i));
  m_filling = false;
}

void CCliModeles::Choisi(int index) {
  if (m_filling) return;
  const uint64_t id = m_combos[index]->GetSelectedModelId();
  const int offset = CClient::kModelesImpression + 8 * index;
  if (RecordGet<uint64_t>(m_fiche.Record(), offset) == id) return;
  RecordPut<uint64_t>(m_fiche.Record(), offset, id);
  ForwardClientPages(this, kIds[index]);
}

// --- bank page ------------------------------------------------------------

CCliBanque::CCliBanque(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Banque / Mode de règlement"));
  auto* grid = new QGridLayout(this);
  auto* entries = new QButtonGroup(this);
  const char* names[4] = {"&1", "&2", "&3", "&4"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = NamedClientPages(new QRadioButton(QClientPages(names[i]), this), kEntrees[i]);
    entries->addButton(radio, i);
    grid->addWidget(radio, 0, i);
    if (i == 0) radio->setChecked(true);
  }
  connect(entries, &QButtonGroup::idClicked, this, [this](int i) { Entree(i); });
  m_nom = AddEdit(grid, this, 1, 0, "&Nom :", IDC_NOM, C::NomBanque0);
  m_adresse = AddEdit(grid, this, 2, 0, "A&dresse :", IDC_ADRESSE, C::AdresseBanque0);
  m_pays = NamedClientPages(new QLineEdit(this), IDC_PAYS);
  grid->addWidget(Etiquette("&IBAN :", m_pays, this), 3, 0);
  m_pays->setMaxLength(2);
  m_cle = NamedClientPages(new QLineEdit(this), IDC_CLE);
  m_cle->setMaxLength(2);
  m_national = NamedClientPages(new QLineEdit(this), IDC_NATIONAL);
  m_national->setMaxLength(30);
  grid->addWidget(m_pays, 3, 1);
  grid->addWidget(m_cle, 3, 2);
  grid->addWidget(m_national, 3, 3);
  for (QLineEdit* edit : {m_pays, m_cle, m_national})
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (!m_filling) IbanModifie();
    });
  m_bic = AddEdit(grid, this, 4, 0, "&BIC :", IDC_BIC, C::TexteBIC);
  m_groupeRib = NamedClientPages(new QGroupBox(QClientPages("R.I.B."), this), IDC_GROUPE_RIB);
  auto* rib = new QGridLayout(m_groupeRib);
  const int ids[CBanqueFiche::kNbRib] = {IDC_RIB_BANQUE, IDC_RIB_GUICHET, IDC_RIB_COMPTE, IDC_RIB_CLE};
  const char* labels[CBanqueFiche::kNbRib] = {"Code &Agence :", "Code &Guichet :", "N° de &Compte :", "Clef &RIB :"};
  const DFieldLayout* fields[CBanqueFiche::kNbRib] = {&C::RibBanque, &C::RibGuichet, &C::RibCompte, &C::RibCle};
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) {
    m_rib[i] = AddEdit(rib, m_groupeRib, 0, 2 * i, labels[i], ids[i], *fields[i]);
    SetOwnerWindow(m_rib[i], this);
    connect(m_rib[i], &QLineEdit::editingFinished, this, [this, i] {
      CBanqueFiche::CompleterRib(m_fiche.Record(), static_cast<CBanqueFiche::Rib>(i),
                                 CClientFiche::CompteBancaire(m_entree));
      m_rib[i]->UpdateFromRecord();
    });
  }
  grid->addWidget(m_groupeRib, 5, 0, 1, 4);
  auto* mode = new GEditCombo(IDC_MODE, this);
  mode->Bind(FieldDesc(C::CodeModeRegl));
  mode->Init(dict::ModeRegl::kTableId, dict::ModeRegl::Key0.number, dict::ModeRegl::Key1.number, dict::ModeRegl::Code.id);
  SetOwnerWindow(mode, this);
  grid->addWidget(new QLabel(QClientPages("Mode de règlement :"), this), 6, 0);
  grid->addWidget(mode, 6, 1);
  m_termes = new QWidget(this);
  auto* termes = new QGridLayout(m_termes);
  m_jours = AddEdit(termes, m_termes, 0, 0, "&Jours", IDC_JOURS, C::JoursRegleDateEch);
  m_jourMois = AddEdit(termes, m_termes, 0, 3, "&Le :", IDC_LE, C::JourRegleDateEch);
  SetOwnerWindow(m_jours, this);
  SetOwnerWindow(m_jourMois, this);
  m_spinJours = AddSpin(termes, this, 0, 2, IDC_SPIN_JOURS, m_jours, kJoursMax);
  m_spinJourMois = AddSpin(termes, this, 0, 5, IDC_SPIN_LE, m_jourMois, kJourMoisMax);
  m_mois30 = NamedClientPages(new QCheckBox(QClientPages("&30 jours équivalent à un mois"), m_termes), IDC_MOIS_30);
  termes->addWidget(m_mois30, 2, 0, 1, 4);
  connect(m_mois30, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::Mois30Jours.offset] = on ? 1 : 0;
    ForwardClientPages(this, IDC_MOIS_30);
  });
  const std::pair<int, const char*> kinds[4] = {{IDC_NET, "&Net"}, {IDC_FIN_MOIS, "&Fin de mois"},
                                                {IDC_DECADE, "Fin de &décade"}, {IDC_FIN_MOIS_JOURS, "&Fin de mois + Nb jours"}};
  auto* group = new QButtonGroup(m_termes);
  for (int kind = 0; kind < 4; ++kind) {
    m_typesTerme[kind] = NamedClientPages(new QRadioButton(QClientPages(kinds[kind].second), m_termes), kinds[kind].first);
    group->addButton(m_typesTerme[kind]);
    termes->addWidget(m_typesTerme[kind], 1, kind);
    const int id = kinds[kind].first;
    connect(m_typesTerme[kind], &QRadioButton::clicked, this, [this, kind, id] {
      m_fiche.SetTypeTerme(static_cast<uint8_t>(kind));
      m_jourMois->UpdateFromRecord();
      EtatsTermes();
      ForwardClientPages(this, id);
    });
  }
  grid->addWidget(m_termes, 7, 0, 1, 4);
  m_niveauRelance = AddEdit(grid, this, 8, 0, "Niveau de &Relance :", IDC_RELANCE, C::NiveauRappel);
  m_spinRelance = AddSpin(grid, this, 8, 2, IDC_SPIN_RELANCE, m_niveauRelance, kNiveauRelanceMax);
  m_rum = AddEdit(grid, this, 9, 0, "Référence (RUM) :", IDC_RUM, mandat::kMandats[0].reference);
  grid->addWidget(new QLabel(QClientPages("Date signature :"), this), 10, 0);
  m_signature = new GDateEdit(IDC_SIGNATURE, this);
  grid->addWidget(m_signature, 10, 1);
  connect(m_signature, &QDateEdit::dateChanged, this, [this] {
    if (m_filling) return;
    RecordPut<EDate>(m_fiche.Record(), mandat::kMandats[m_entree].signature.offset, m_signature->GetDate());
    ForwardClientPages(this, IDC_SIGNATURE);
  });
  grid->addWidget(new QLabel(QClientPages("Séquence :"), this), 11, 0);
  m_sequence = new EComboDepart(IDC_SEQUENCE, this);
  for (const char* item : mandat::kSequences) m_sequence->addItem(ToQString(Chaine(item)));
  m_sequence->Bind(FieldDesc(mandat::kMandats[0].sequence));
  grid->addWidget(m_sequence, 11, 1);
}

void CCliBanque::ShowMandat() {
  m_filling = true;
  EDate signature = RecordGet<EDate>(m_fiche.Record(), mandat::kMandats[m_entree].signature.offset);
  if (!signature.IsValid()) signature.Today();
  m_signature->SetDate(signature);
  m_filling = false;
}

bool CCliBanque::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EEditCombo::WM_VALUE_FROM_TABLE && message->wParam == IDC_MODE) {
    ModeChoisi();
    message->result = 0;
    return true;
  }
  return GResizablePage::event(event);
}

void CCliBanque::ModeChoisi() {
  std::vector<uint8_t> mode;
  if (CClientFiche::LireModeReglement(TexteClientPages(m_fiche.Record(), C::CodeModeRegl.offset, C::CodeModeRegl.width), mode))
    m_fiche.CopierModeReglement(mode.data());
  m_jours->UpdateFromRecord();
  m_jourMois->UpdateFromRecord();
  m_niveauRelance->UpdateFromRecord();
  EtatsTermes();
  ForwardClientPages(this, IDC_MODE);
}

void CCliBanque::EtatsTermes() {
  std::vector<uint8_t> mode;
  const bool lu =
      CClientFiche::LireModeReglement(TexteClientPages(m_fiche.Record(), C::CodeModeRegl.offset, C::CodeModeRegl.width), mode);
  const bool unique = lu && CClientFiche::IsTermeUnique(mode.data());
  m_termes->setEnabled(unique);
  const uint8_t kind = m_fiche.Record()[C::TypeRegleDateEch.offset];
  m_typesTerme[kind <= 3 ? kind : 2]->setChecked(true);
  // Net and ten days have no day of month and no month of 30 days.
  const bool jourDuMois = unique && kind != 0 && kind != 2;
  for (QWidget* control : std::initializer_list<QWidget*>{m_jourMois, m_spinJourMois, m_mois30})
    control->setEnabled(jourDuMois);
  m_mois30->setChecked(m_fiche.Record()[C::Mois30Jours.offset] != 0);
}

void CCliBanque::Entree(int entry) {
  m_entree = entry;
  const CBanqueFiche::Compte compte = CClientFiche::CompteBancaire(entry);
  const int decalage = CClient::kCompteBancaireSize * entry;
  EFieldDesc nom = FieldDesc(C::NomBanque0), adresse = FieldDesc(C::AdresseBanque0), bic = FieldDesc(C::TexteBIC);
  nom.offset += decalage;
  adresse.offset += decalage;
  bic.offset = compte.texteBic;
  m_nom->Bind(nom);
  m_adresse->Bind(adresse);
  m_bic->Bind(bic);
  const DFieldLayout* fields[CBanqueFiche::kNbRib] = {&C::RibBanque, &C::RibGuichet, &C::RibCompte, &C::RibCle};
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) {
    EFieldDesc field = FieldDesc(*fields[i]);
    field.offset = compte.rib[i];
    m_rib[i]->Bind(field);
  }
  m_rum->Bind(FieldDesc(mandat::kMandats[entry].reference));
  m_sequence->Bind(FieldDesc(mandat::kMandats[entry].sequence));
  EControl::SetOrigin(this, m_fiche.Record());
  ShowIban();
  ShowMandat();
}

void CCliBanque::OnSetActive() {
  Entree(m_entree);
  EtatsTermes();
}

void CCliBanque::RefreshBic() { m_bic->UpdateFromRecord(); }

void CCliBanque::ShowIban() {
  m_filling = true;
  const auto iban = RecordGet<EIBAN>(m_fiche.Record(), CClientFiche::CompteBancaire(m_entree).iban);
  m_pays->setText(ToQString(iban.GetCountry()));
  m_cle->setText(ToQString(iban.GetCheckDigits()));
  m_national->setText(ToQString(iban.Content()));
  m_groupeRib->setVisible(CBanqueFiche::IsRibVisible(m_fiche.Record(), CClientFiche::CompteBancaire(m_entree)));
  for (EEdit* edit : m_rib) edit->UpdateFromRecord();
  m_filling = false;
}

void CCliBanque::IbanModifie() {
  const CBanqueFiche::Compte compte = CClientFiche::CompteBancaire(m_entree);
  EIBAN iban(FromQString(m_pays->text() + m_cle->text() + m_national->text()));
  RecordPut(m_fiche.Record(), compte.iban, iban);
  if (CBanqueFiche::IbanVersRib(m_fiche.Record(), compte)) ShowIban();
  m_groupeRib->setVisible(CBanqueFiche::IsRibVisible(m_fiche.Record(), compte));
  for (EEdit* edit : m_rib) edit->UpdateFromRecord();
  ForwardClientPages(this, IDC_NATIONAL);
}

intptr_t CCliBanque::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = GResizablePage::ForwardModified(wParam, lParam);
  const CBanqueFiche::Compte compte = CClientFiche::CompteBancaire(m_entree);
  for (EEdit* edit : m_rib)
    if (edit->objectName() == QStringLiteral("ctl%1").arg(wParam) && CBanqueFiche::RibVersIban(m_fiche.Record(), compte))
      ShowIban();
  if (wParam == IDC_BIC) RecordPut(m_fiche.Record(), compte.bic, EBIC(TexteClientPages(m_fiche.Record(), compte.texteBic, compte.tailleTexteBic)));
  // AClientPages mandate typed keeps the signature date it is shown with.
  const int signature = mandat::kMandats[m_entree].signature.offset;
  if (wParam == IDC_RUM && !RecordGet<EDate>(m_fiche.Record(), signature).IsValid())
    RecordPut<EDate>(m_fiche.Record(), signature, m_signature->GetDate());
  return result;
}

// --- account page ---------------------------------------------------------

CCliCompta::CCliCompta(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Compte"));
  auto* grid = new QGridLayout(this);
  AddEdit(grid, this, 0, 0, "&Encours  maximum :", IDC_ENCOURS, C::EncoursMax);
  auto* bloque = NamedClientPages(new QCheckBox(QClientPages("Client &Bloqué"), this), IDC_BLOQUE);
  grid->addWidget(bloque, 0, 2);
  connect(bloque, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::CompteBloque.offset] = on ? 1 : 0;
    ForwardClientPages(this, IDC_BLOQUE);
  });
  grid->addWidget(new QLabel(QClientPages("Type de relance :"), this), 1, 0);
  m_relance = NamedClientPages(new QComboBox(this), IDC_RELANCE);
  for (const char* kind : {" ", "E-Mail", "Courrier", "Télécopie"}) m_relance->addItem(QClientPages(kind));
  grid->addWidget(m_relance, 1, 1);
  connect(m_relance, &QComboBox::activated, this, [this](int index) {
    if (m_filling) return;
    m_fiche.SetTypeRelance(static_cast<uint8_t>(index));
    ForwardClientPages(this, IDC_RELANCE);
    Avertir();
  });
  m_compte = AddEdit(grid, this, 2, 0, "&N° de Compte :", IDC_COMPTE, C::NoCompte);
  const char* texts[4] = {"Attention ! Aucune adresse principale de facturation n’est renseignée dans l’onglet Adresse",
                          "Attention ! l’adresse principale de facturation est invalide",
                          "Attention ! Aucune adresse E-mail n’est indiquée pour le contact principal de facturation",
                          "Attention ! Aucun numéro de télécopie n’est indiqué pour le contact principal de facturation"};
  for (int i = 0; i < 4; ++i) {
    m_avertissements[i] = NamedClientPages(new QLabel(QClientPages(texts[i]), this), static_cast<int>(kAvertissements[i]));
    m_avertissements[i]->setStyleSheet(QStringLiteral("color: red"));
    m_avertissements[i]->hide();
    grid->addWidget(m_avertissements[i], 3 + i, 0, 1, 3);
  }
  // The balances come from the accounting link's entries.
  auto* soldes = new QGroupBox(QClientPages("Solde Zelk Comptabilité "), this);
  auto* soldesGrid = new QGridLayout(soldes);
  const std::pair<int, const char*> balances[6] = {{26323, "Echu :"},  {26324, "A échoir  :"}, {26325, "Total :"},
                                                   {26326, "Débit :"}, {26327, "Crédit :"},    {26329, "Solde :"}};
  for (int i = 0; i < 6; ++i) {
    m_soldes[i] = Bouton(soldes, balances[i].first, "");
    m_soldes[i]->setFlat(true);
    m_soldes[i]->setCursor(Qt::PointingHandCursor);
    m_soldes[i]->setToolTip(QClientPages("Consultation des écritures comptables"));
    connect(m_soldes[i], &QPushButton::clicked, this, [this] {
      if (onEcritures) onEcritures();
    });
    soldesGrid->addWidget(new QLabel(QClientPages(balances[i].second), soldes), i / 3, 2 * (i % 3));
    soldesGrid->addWidget(m_soldes[i], i / 3, 2 * (i % 3) + 1);
  }
  grid->addWidget(soldes, 7, 0, 1, 3);
  grid->addWidget(new QLabel(QClientPages("Solde des opérations courantes  :"), this), 8, 0);
  m_encours = NamedClientPages(new QLabel(this), 26987);
  grid->addWidget(m_encours, 8, 1);
}

QLabel* CCliCompta::GetAvertissement(unsigned id) const {
  for (int i = 0; i < 4; ++i)
    if (kAvertissements[i] == id) return m_avertissements[i];
  return nullptr;
}

void CCliCompta::OnSetActive() {
  // The balances come from the linked accounting; an amount of 0 shows
  // nothing.
  std::array<double, CClientFiche::kNbSoldes> soldes{};
  const bool lien = m_fiche.SoldesComptables(soldes);
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (int i = 0; i < CClientFiche::kNbSoldes; ++i) {
    const Chaine texte = FormatAmount(soldes[i], decimales, false);
    m_soldes[i]->setEnabled(lien);
    m_soldes[i]->setText(soldes[i] == 0 ? QString() : ToQString(texte));
  }
  // What the customer owes: invoiced, less what he settled.
  const double encours = RecordGet<double>(m_fiche.Record(), C::Encours.offset);
  m_encours->setText(encours == 0 ? QString() : ToQString(NumberFieldText(encours, EAppServices::CurrentDecimals().amounts)));
  m_encours->setStyleSheet(encours > 0 ? QStringLiteral("color: red") : encours < 0 ? QStringLiteral("color: blue") : QString());
  m_filling = true;
  const uint8_t kind = m_fiche.Record()[C::ModeEnvoi.offset];
  m_relance->setCurrentIndex(kind <= 3 ? kind : 0);
  m_filling = false;
  Avertir();
}

intptr_t CCliCompta::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = GResizablePage::ForwardModified(wParam, lParam);
  if (wParam == IDC_COMPTE) OnSetActive();
  return result;
}

void CCliCompta::Avertir() {
  const unsigned warning = m_fiche.AvertissementRelance();
  for (int i = 0; i < 4; ++i) m_avertissements[i]->setVisible(kAvertissements[i] == warning);
}

// --- other-data page ------------------------------------------------------

QPushButton* BoutonDernierePiece(QWidget* page, int id, const std::function<void()>& ouvrir) {
  auto* bouton = NamedClientPages(new QPushButton(page), id);
  bouton->setFlat(true);
  bouton->setCursor(Qt::PointingHandCursor);
  bouton->setToolTip(QClientPages("Visualiser la pièce..."));
  QObject::connect(bouton, &QPushButton::clicked, page, ouvrir);
  return bouton;
}

void AfficherDernierePiece(QPushButton* numero, QPushButton* date, const uint8_t* r, const DFieldLayout& jour,
                           const DFieldLayout& prefixe, const DFieldLayout& nombre) {
  const auto when = RecordGet<EDate>(r, jour.offset);
  numero->setEnabled(when.IsValid());
  date->setEnabled(when.IsValid());
  if (!when.IsValid()) {
    numero->setText(QString());
    date->setText(QString());
    return;
  }
  Chaine text;
  text.Format("%s %ld", TexteClientPages(r, prefixe.offset, prefixe.width).GetString(),
              static_cast<long>(RecordGet<int32_t>(r, nombre.offset)));
  numero->setText(ToQString(text));
  date->setText(ToQString(when.DateToString(EDate::formatFull)));
}

bool OuvrirDernierePiece(QWidget* page, int right, uint8_t type, const uint8_t* r, const DFieldLayout& prefixe,
                         const DFieldLayout& nombre) {
  return COuvrirPiece::OuvrirStockee(page, right, {type}, TexteClientPages(r, prefixe.offset, prefixe.width),
                                     RecordGet<int32_t>(r, nombre.offset), false);
}

GEditCombo* ComboNaf(QGridLayout* grid, QWidget* page, int row, const DFieldLayout& champ, QLabel*& libelle) {
  auto* naf = new GEditCombo(CCliDivers::IDC_NAF, page);
  naf->Bind(FieldDesc(champ));
  naf->Init(dict::NAF::kTableId, dict::NAF::Key0.number, -1, dict::NAF::CodeNAF.id);
  SetOwnerWindow(naf, page);
  grid->addWidget(Etiquette("Code &NAF : ", naf, page), row, 0);
  grid->addWidget(naf, row, 1);
  libelle = NamedClientPages(new QLabel(page), CCliDivers::IDC_LIBELLE_NAF);
  // A label of the nomenclature may run to 150 characters: it wraps within
  // the page rather than widening it.
  libelle->setWordWrap(true);
  grid->addWidget(libelle, row, 2, 1, 2);
  return naf;
}

bool IsNafChoisi(QEvent* event) {
  EWindowMessage* message = EWindowMessage::From(event);
  if (!message || message->message != EEditCombo::WM_VALUE_FROM_TABLE || message->wParam != CCliDivers::IDC_NAF)
    return false;
  message->result = 0;
  return true;
}

void AfficherLibelleNaf(QLabel* libelle, const uint8_t* r, const DFieldLayout& champ) {
  Chaine texte;
  uint8_t key[dict::NAF::Key0.length] = {};
  std::memcpy(key, r + champ.offset, std::min<size_t>(sizeof key, champ.width));
  if (key[0]) {
    GDataTable codes(static_cast<int>(dict::NAF::kTableId));
    if (codes.GetEqual(dict::NAF::Key0.number, key, sizeof key) >= 0)
      texte = TexteClientPages(static_cast<const uint8_t*>(codes.GetBuffer()), dict::NAF::LibelleNAF.offset,
                               dict::NAF::LibelleNAF.width);
  }
  libelle->setText(ToQString(texte));
}

CCliDivers::CCliDivers(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QClientPages("Autres données"));
  auto* grid = new QGridLayout(this);
  AddEdit(grid, this, 0, 0, "Siret : ", IDC_SIRET, C::Siret);
  const struct {
    const char* label;
    QPushButton*& numero;
    QPushButton*& date;
    int idNumero, idDate;
    bool ticket;
  } derniers[2] = {{"Dernière pièce :", m_piece, m_datePiece, IDC_DERNIERE_PIECE, IDC_DATE_DERNIERE_PIECE, false},
                   {"Dernier ticket :", m_ticket, m_dateTicket, IDC_DERNIER_TICKET, IDC_DATE_DERNIER_TICKET, true}};
  for (int row = 0; row < 2; ++row) {
    const auto& d = derniers[row];
    grid->addWidget(new QLabel(QClientPages(d.label), this), row + 1, 0);
    const bool ticket = d.ticket;
    d.numero = BoutonDernierePiece(this, d.idNumero, [this, ticket] { OuvrirDernier(ticket); });
    d.date = BoutonDernierePiece(this, d.idDate, [this, ticket] { OuvrirDernier(ticket); });
    grid->addWidget(d.numero, row + 1, 1);
    grid->addWidget(d.date, row + 1, 2);
  }
  m_statut = NamedClientPages(new QComboBox(this), IDC_STATUT);
  grid->addWidget(Etiquette("&Réelle :", m_statut, this), 3, 0);
  grid->addWidget(m_statut, 3, 1);
  grid->addWidget(new QLabel(QClientPages("Statut Théorique :"), this), 3, 2);
  m_theorique = NamedClientPages(new QLabel(this), IDC_STATUT_THEORIQUE);
  grid->addWidget(m_theorique, 3, 3);
  connect(m_statut, &QComboBox::activated, this, [this] {
    if (m_filling) return;
    RecordPut<int16_t>(m_fiche.Record(), C::Statut.offset, static_cast<int16_t>(m_statut->currentData().toInt()));
    ForwardClientPages(this, IDC_STATUT);
  });
  m_relation = NamedClientPages(new QCheckBox(QClientPages("&Activée"), this), IDC_RELATION);
  grid->addWidget(new QLabel(QClientPages("Relation client :"), this), 4, 0);
  grid->addWidget(m_relation, 4, 1);
  connect(m_relation, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::RelationClient.offset] = on ? 1 : 0;
    ForwardClientPages(this, IDC_RELATION);
  });
  m_enCompte = NamedClientPages(new QCheckBox(QClientPages("&Client en compte"), this), IDC_EN_COMPTE);
  grid->addWidget(m_enCompte, 4, 2, 1, 2);
  connect(m_enCompte, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::ClientEnCompte.offset] = on ? 1 : 0;
    ForwardClientPages(this, IDC_EN_COMPTE);
  });
  grid->addWidget(new QLabel(QClientPages("Dernière modification :"), this), 5, 0);
  m_modification = NamedClientPages(new QLabel(this), IDC_MODIFICATION);
  grid->addWidget(m_modification, 5, 1);
  m_naf = ComboNaf(grid, this, 6, C::CodeNAF, m_libelleNaf);
}

bool CCliDivers::event(QEvent* event) {
  if (IsNafChoisi(event)) {
    AfficherLibelleNaf(m_libelleNaf, m_fiche.Record(), C::CodeNAF);
    ForwardClientPages(this, IDC_NAF);
    return true;
  }
  return GResizablePage::event(event);
}

void CCliDivers::OnSetActive() {
  const uint8_t* r = m_fiche.Record();
  AfficherDernierePiece(m_piece, m_datePiece, r, C::DateDerniereFacture, C::PrefixeDerniereFacture,
                        C::NumeroDerniereFacture);
  AfficherDernierePiece(m_ticket, m_dateTicket, r, C::DateDernierTicket, C::PrefixeDernierTicket,
                        C::NumeroDernierTicket);
  m_filling = true;
  // The statuses only when the company manages them.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool statuts = societe && societe[CSociete::kModeStatuts];
  m_statut->clear();
  if (statuts) {
    CStatut table;
    table.RemplirComboStatutFiche(m_statut, societe[CSociete::kModeStatuts], false, RecordGet<int16_t>(r, C::Statut.offset));
  }
  m_statut->setEnabled(statuts);
  // The status the classification found.
  Chaine theorique;
  if (const int16_t code = RecordGet<int16_t>(r, C::StatutInitial.offset); code != 0) {
    CStatut table;
    if (table.GetEqual(0, &code, sizeof code) >= 0)
      theorique = TexteClientPages(static_cast<const uint8_t*>(table.GetBuffer()), CStatut::kLibelle, CStatut::kLibelleSize);
  } else {
    theorique.LoadString(kTexteAucun);
  }
  m_theorique->setText(ToQString(theorique));
  m_theorique->setEnabled(statuts);
  m_relation->setChecked(r[C::RelationClient.offset] != 0);
  m_enCompte->setChecked(r[C::ClientEnCompte.offset] != 0);
  m_naf->UpdateFromRecord();
  AfficherLibelleNaf(m_libelleNaf, r, C::CodeNAF);
  const auto modification = RecordGet<EDate>(r, C::DateModification.offset);
  m_modification->setText(modification.IsValid() ? ToQString(modification.DateToString(EDate::formatFull)) : QString());
  m_filling = false;
}

void CCliDivers::OuvrirDernier(bool ticket) {
  OuvrirDernierePiece(this, kRightPieces, ticket ? TypePiece::kTicketCaisse : TypePiece::kFacture, m_fiche.Record(),
                      ticket ? C::PrefixeDernierTicket : C::PrefixeDerniereFacture,
                      ticket ? C::NumeroDernierTicket : C::NumeroDerniereFacture);
}
