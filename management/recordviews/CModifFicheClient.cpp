#include "management/recordviews/CModifFicheClient.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <utility>

#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

namespace DC = dict::DeptCom;
namespace CL = dict::Client;

// A text field as `width` bytes: its characters up to the first zero,
// zeros after, so that two fields compare byte by byte.
template <size_t N>
std::array<uint8_t, N> Champ(const uint8_t* record, int offset, int width) {
  std::array<uint8_t, N> out{};
  const int n = std::min<int>(width, static_cast<int>(N));
  for (int i = 0; i < n && record[offset + i]; ++i) out[static_cast<size_t>(i)] = record[offset + i];
  return out;
}

template <size_t N>
std::array<uint8_t, N> Champ(const Chaine& text) {
  return Champ<N>(reinterpret_cast<const uint8_t*>(text.GetString()), 0, std::min<int>(text.GetLength(), N - 1));
}

using Famille = std::array<uint8_t, CL::CodeFamille.width>;
using CodeRep = std::array<uint8_t, CL::CodeRepresentant.width>;

bool MemeDepartement(const DepartementCommercial& a, const DepartementCommercial& b) {
  return std::memcmp(a.data(), b.data(), DC::Key0.length) == 0;
}

Chaine NomClient(const uint8_t* r);

// The positions of the customers to change of one department: those
// whose postal code begins with the department's code (key 2), in its
// country, of the family range, and whose representative is another
// (`donner`) or this one (taking it away). Each customer examined is
// listed in `progression`.
std::vector<long> ClientsDuDepartement(CClient& clients, const DepartementCommercial& d, int16_t paysSociete,
                                       const Famille& du, const Famille& au, const CodeRep& code, bool donner,
                                       ListeProgression* progression) {
  std::vector<long> positions;
  const auto departement = Champ<DC::CodeDepartement.width>(d.data(), DC::CodeDepartement.offset, DC::CodeDepartement.width);
  size_t longueur = 0;
  while (longueur < departement.size() && departement[longueur]) ++longueur;
  if (longueur == 0) return positions;
  uint8_t bas[CL::CP.width] = {}, haut[CL::CP.width];
  std::memcpy(bas, departement.data(), longueur);
  std::memset(haut, 0xFF, sizeof haut);
  std::memcpy(haut, departement.data(), longueur);
  int16_t pays = RecordGet<int16_t>(d.data(), DC::CodePays.offset);
  if (pays == 0) pays = paysSociete;
  // The walk reads the postal code, the country, the family and the
  // representative only: the customers' main contacts are read again with
  // the record each change writes, not for every customer examined.
  clients.SetChargerContacts(false);
  clients.SetKeyRange(CL::Key2.number, bas, sizeof bas, haut, sizeof haut);
  for (long p = clients.GetFirst(CL::Key2.number); p >= 0; p = clients.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    if (std::memcmp(r + CL::CP.offset, departement.data(), longueur) != 0) continue;
    if (RecordGet<int16_t>(r, CL::PaysFacturation.offset) != pays) continue;
    const Famille famille = Champ<Famille().size()>(r, CL::CodeFamille.offset, CL::CodeFamille.width);
    if (famille < du || famille > au) continue;
    if (progression) progression->Ajouter(NomClient(r));
    const bool lui = Champ<CodeRep().size()>(r, CL::CodeRepresentant.offset, CL::CodeRepresentant.width) == code;
    if (donner != lui) positions.push_back(p);
  }
  clients.SetKeyRange(CL::Key2.number, nullptr, 0, nullptr, 0);
  clients.SetChargerContacts(true);
  return positions;
}

Chaine NomClient(const uint8_t* r) {
  return Chaine(reinterpret_cast<const char*>(r + CL::Code.offset), CL::Code.width, true) + " " +
         Chaine(reinterpret_cast<const char*>(r + CL::Nom.offset), CL::Nom.width, true);
}

// The progress window of the update: the customer examined, and Cancel.
class ProgressionCommerciaux : public ListeProgression {
 public:
  explicit ProgressionCommerciaux(QWidget* parent)
      : m_dialogue(QString(), ToQString(Chaine("Annuler")), 0, 0, parent) {
    m_dialogue.setMinimumDuration(500);
  }
  void SetTitre(const Chaine& titre) override { m_dialogue.setWindowTitle(ToQString(titre)); }
  void Ajouter(const Chaine& ligne) override {
    if (++m_lignes % 32 != 1) return;
    m_dialogue.setLabelText(ToQString(ligne));
    QApplication::processEvents();
  }
  bool IsArretDemande() override { return m_dialogue.wasCanceled(); }

 private:
  QProgressDialog m_dialogue;
  int m_lignes = 0;
};

}  // namespace

MajCommerciaux::Resultat MajCommerciaux::Appliquer(const char* representant, ListeProgression* progression) const {
  Resultat resultat;
  const CodeRep code = Champ<CodeRep().size()>(reinterpret_cast<const uint8_t*>(representant), 0, DC::CodeRepres.width);
  const Famille du = Champ<Famille().size()>(familleDu), au = Champ<Famille().size()>(familleAu);
  if (progression) progression->SetTitre(Chaine("Mise à jour des commerciaux"));
  CClient clients;
  if (!clients.GetBuffer()) return resultat;
  // Only the representative changes: the addresses stay as they are.
  clients.SetGererAdresses(false);
  // One customer, locked without waiting and read again under the lock:
  // given the representative (`donner`) when his is another, or cleared of
  // it when it is his.
  auto traiter = [&](long p, bool donner) {
    if (progression && progression->IsArretDemande()) {
      resultat.arrete = true;
      return;
    }
    if (clients.Lock(p, false) >= 0 && clients.RePos(p) >= 0) {
      auto* r = static_cast<uint8_t*>(clients.GetBuffer());
      const bool lui = Champ<CodeRep().size()>(r, CL::CodeRepresentant.offset, CL::CodeRepresentant.width) == code;
      if (donner != lui) {
        std::memset(r + CL::CodeRepresentant.offset, 0, CL::CodeRepresentant.width);
        if (donner) std::memcpy(r + CL::CodeRepresentant.offset, code.data(), code.size());
        if (clients.Update(p) >= 0)
          ++resultat.modifies;
        else
          resultat.refuses.push_back(NomClient(r));
      }
    } else if (clients.RePos(p) >= 0) {
      resultat.refuses.push_back(NomClient(static_cast<const uint8_t*>(clients.GetBuffer())));
    }
    clients.Unlock();
  };
  for (const DepartementCommercial& d : apres) {
    for (long p : ClientsDuDepartement(clients, d, paysSociete, du, au, code, true, progression)) {
      traiter(p, true);
      if (resultat.arrete) return resultat;
    }
  }
  for (const DepartementCommercial& d : avant) {
    if (std::any_of(apres.begin(), apres.end(), [&d](const DepartementCommercial& e) { return MemeDepartement(d, e); }))
      continue;
    for (long p : ClientsDuDepartement(clients, d, paysSociete, du, au, code, false, progression)) {
      traiter(p, false);
      if (resultat.arrete) return resultat;
    }
  }
  return resultat;
}

CModifFicheClient::CModifFicheClient(const char* representant, std::vector<DepartementCommercial> avant,
                                     std::vector<DepartementCommercial> apres, QWidget* parent)
    : GDialog(IDD, parent) {
  std::strncpy(m_representant, representant, sizeof m_representant - 1);
  m_maj.avant = std::move(avant);
  m_maj.apres = std::move(apres);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    m_maj.paysSociete = RecordGet<int16_t>(societe, CSociete::kPaysSociete);
  setWindowTitle(ToQString(Chaine("Appliquer les modifications aux fiches clients...")));
  auto* layout = new QGridLayout(this);
  auto titre = [this](const char* texte, int id) {
    auto* label = new QLabel(ToQString(Chaine(texte)), this);
    label->setObjectName(QStringLiteral("ctl%1").arg(id));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    label->setPalette(palette);
    return label;
  };
  auto combo = [this](int id) {
    auto* c = new GEditCombo(id, this);
    c->setObjectName(QStringLiteral("ctl%1").arg(id));
    return c;
  };
  auto nom = [this](int id) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("ctl%1").arg(id));
    label->setMinimumWidth(200);
    return label;
  };
  m_du = combo(IDC_DU);
  m_au = combo(IDC_AU);
  m_nomDu = nom(IDC_NOM_DU);
  m_nomAu = nom(IDC_NOM_AU);
  layout->addWidget(titre("Du Code Famille Clients :", IDC_TITRE_DU), 0, 0, 1, 2);
  layout->addWidget(m_du, 1, 0);
  layout->addWidget(m_nomDu, 1, 1);
  layout->addWidget(titre("Au Code Famille Clients :", IDC_TITRE_AU), 2, 0, 1, 2);
  layout->addWidget(m_au, 3, 0);
  layout->addWidget(m_nomAu, 3, 1);
  layout->setColumnStretch(1, 1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Cancel)->setText(ToQString(Chaine("Annuler")));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons, 4, 0, 1, 2);
  connect(m_du, &QLineEdit::textChanged, this, [this] { Libelle(m_du); });
  connect(m_au, &QLineEdit::textChanged, this, [this] { Libelle(m_au); });
}

bool CModifFicheClient::OnInitDialog() {
  InitComboFamCli(*m_du);
  // The "to" combo shows the last family.
  if (InitComboFamCli(*m_au) && m_au->GetData()) m_au->SetData(m_au->GetData()->GetLast(0));
  Libelle(m_du);
  Libelle(m_au);
  return GDialog::OnInitDialog();
}

void CModifFicheClient::Libelle(GEditCombo* combo) {
  (combo == m_du ? m_nomDu : m_nomAu)->setText(ToQString(NomClientOuFamille(*combo, true)));
}

bool CModifFicheClient::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      Libelle(message->wParam == IDC_DU ? m_du : m_au);
      message->result = -1;
      return true;
    }
  }
  return GDialog::event(event);
}

void CModifFicheClient::OnOK() {
  m_maj.familleDu = FromQString(m_du->text());
  m_maj.familleAu = FromQString(m_au->text());
  {
    ProgressionCommerciaux progression(this);
    m_resultat = m_maj.Appliquer(m_representant, &progression);
  }
  if (!m_resultat.refuses.empty()) {
    Chaine liste;
    for (const Chaine& client : m_resultat.refuses) liste += client + "\n";
    EAppServices::ShowTaskMessage(this, Chaine("Ces fiches client n'ont pas pu être modifiées (utilisées sur un autre poste) :"),
                                  EAppServices::kTaskButtonOk, liste, EAppServices::kTaskIconWarning, 0);
  }
  if (m_resultat.modifies != 0) {
    Chaine format, text;
    format.LoadString(kFichesModifiees);
    text.Format(format.GetString(), m_resultat.modifies);
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  }
  GDialog::OnOK();
}
