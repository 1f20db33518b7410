// A till's day on a real screen (an X server at 1024x768 or 1366x768, the
// size TRALON_TOUCH_SCREEN names, with a window manager), driven only as a
// cashier does: the program started as the README's run command starts it,
// on the demonstration dossier its first run makes, the till's devices and
// its salesperson's login set in "Fichier > Préférences...", then touches
// on the buttons where they show, the numeric pad, codes typed as a
// scanner sends them, the program's menus for the till's float, its X and
// its closing. The devices are simulators on pseudo-terminals and the
// loopback address: a receipt printer with its drawer, a customer display,
// a payment terminal and the scale's program. The checks
// read the screen, the decoded receipts and display, and the dossier; once
// the register closed, the back office opens the same dossier and lists
// the day's tickets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "device/ports/CPortSource.h"
#include "device/CCOMDriver.h"
#include "dict/Article.h"
#include "dict/MvtCaisse.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "business/parties/CClient.h"
#include "management/recordviews/CCliFidelite.h"
#include "management/recordviews/CClientView.h"
#include "register/payment/CEnCompteDlg.h"
#include "management/app/CDemoDossier.h"
#include "management/editor/CPiedTabView.h"
#include "tests/e2e/KorvaneRun.h"
#include "register/payment/CPaveNum.h"
#include "register/payment/CPartageNoteDlg.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/ProgrammesPoste.h"
#include "register/settings/preferences/CCaissePrefLiens.h"
#include "register/settings/preferences/CCaissePrefPages.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/till/CComptageCaisse.h"
#include "register/till/CDeclarationMontantsEnCaisse.h"
#include "register/till/CFondCaisseDlg.h"
#include "ui/browse/CVueListePieces.h"
#include "register/till/ImpressionXZCaisse.h"
#include "tests/e2e/register/TessaryRun.h"
#include "ui/grid/CGridCtrl.h"
#include "tests/e2e/register/devices/TillSimulators.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"

namespace till_day_test {

namespace fs = std::filesystem;
namespace sim = till_simulators;
using e2e::Driver;

std::string Size() {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  return size ? size : "1024x768";
}
std::string Display() { return XScreenDisplay(Size()); }

// A copy of the templates the program comes with, the receipt's and the
// customer display's.
std::string Modeles(const std::string& root) {
  const fs::path shipped = SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates).GetString();
  const fs::path folder = root + "/Modeles";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(shipped)) fs::copy_file(entry.path(), folder / entry.path().filename());
  return folder.string();
}

// The variables that hand the run to be killed the day's folders and
// dossier, and the file it makes once the change box shows.
constexpr const char* kRacineTuee = "TRALON_TILL_DAY_KILLED_ROOT";
constexpr const char* kDossierTue = "TRALON_TILL_DAY_KILLED_DOSSIER";
constexpr const char* kRenduAffiche = "/rendu-affiche";

class TillDay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Display().empty()) GTEST_SKIP() << "no X server of " << Size() << " (tools/x-screens.sh)";
    setenv("DISPLAY", Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    m_run = std::make_unique<e2e::TessaryRun>(m_root);
    e2e::WorkAtScreen();
  }
  void TearDown() override {
    m_run.reset();
    SpecialZelkPath::Reset();
    if (!m_tue) fs::remove_all(m_root);
  }
  // The run killed with the change box up works in the day's folders.
  const bool m_tue = std::getenv(kRacineTuee) != nullptr;
  std::string m_root = [] {
    if (const char* racine = std::getenv(kRacineTuee)) return std::string(racine);
    std::string pattern = "/tmp/tralon-till-day-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  std::unique_ptr<e2e::TessaryRun> m_run;
};

// The stored tickets: each one's amount due, lines and payments ("mode
// amount").
struct STicketStocke {
  QString client;
  int32_t numero = 0;
  double net = 0, reste = 0;
  int lignes = 0;
  QStringList reglements;
};
std::vector<STicketStocke> TicketsStockes() {
  std::vector<STicketStocke> tickets;
  CPiece pieces;
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (e[CPiece::kTypePiece] != TypePiece::kTicketCaisse) continue;
    STicketStocke t;
    t.client = QString::fromLatin1(reinterpret_cast<const char*>(e + CPiece::kCodeTiers));
    t.numero = RecordGet<int32_t>(e, CPiece::kNumeroPiece);
    t.net = RecordGet<double>(e, dict::Piece::NetAPayer.offset);
    t.reste = RecordGet<double>(e, dict::Piece::ResteAPayer.offset);
    CLigne lignes;
    for (long l = lignes.GetFirst(0); l >= 0; l = lignes.GetNext())
      t.lignes += std::memcmp(lignes.GetBuffer(), e, CPiece::kTailleIdentite) == 0;
    CPaiement paiements;
    for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (r[CPaiement::kTypePiece] != TypePiece::kTicketCaisse ||
          std::memcmp(r + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8) != 0)
        continue;
      t.reglements << QStringLiteral("%1 %2")
                          .arg(QString::fromLatin1(reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl)))
                          .arg(RecordGet<double>(r, CPaiement::kMontant), 0, 'f', 2);
    }
    tickets.push_back(t);
  }
  return tickets;
}

// Ticket `t` of `net` on `lignes` lines, paid in full by one cash payment.
void PayeEnEspeces(const STicketStocke& t, double net, int lignes) {
  EXPECT_DOUBLE_EQ(t.net, net) << t.numero;
  EXPECT_DOUBLE_EQ(t.reste, 0) << t.numero;
  EXPECT_EQ(t.lignes, lignes) << t.numero;
  ASSERT_EQ(t.reglements.size(), 1) << t.numero;
  EXPECT_TRUE(t.reglements[0].startsWith(u"ES "_qs)) << t.reglements[0].toStdString();
}

// What the closing left in the dossier: the stamp the tickets were closed
// under (null while one is open or they differ), the tickets' payments
// summed by mode, all of them and those closed under that stamp.
struct SCloture {
  int64_t horodatage = 0;
  std::map<QString, double> paiements, clos;
};
SCloture ClotureStockee() {
  SCloture c;
  bool premier = true;
  CPiece pieces;
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (e[CPiece::kTypePiece] != TypePiece::kTicketCaisse) continue;
    const int64_t h = e[dict::Piece::ClosTicket.offset]
                          ? RecordGet<ETimeStamp>(e, dict::Piece::HorodatageCloture.offset).GetValue()
                          : 0;
    c.horodatage = premier || h == c.horodatage ? h : 0;
    premier = false;
  }
  CPaiement paiements;
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (r[CPaiement::kTypePiece] != TypePiece::kTicketCaisse) continue;
    const QString mode = QString::fromLatin1(reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl));
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    c.paiements[mode] += montant;
    if (c.horodatage != 0 && RecordGet<ETimeStamp>(r, dict::Paiement::Horodatage.offset).GetValue() == c.horodatage)
      c.clos[mode] += montant;
  }
  return c;
}

// The tickets' payments summed by mode, of the modes that have a row of
// their own on the X and the Z: the vouchers, the credit notes and the
// cheques given back have rows of their kind.
std::map<QString, double> ReglementsParMode() {
  std::map<QString, double> modes;
  CPaiement paiements;
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    const uint8_t nature = r[CPaiement::kNature];
    if (r[CPaiement::kTypePiece] != TypePiece::kTicketCaisse || nature == 15 || nature == 16 ||
        (nature == 0 && montant < 0))
      continue;
    modes[QString::fromLatin1(reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl))] += montant;
  }
  return modes;
}

// The change given back on the day's tickets.
double Rendus() {
  double rendus = 0;
  CPiece pieces;
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (e[CPiece::kTypePiece] == TypePiece::kTicketCaisse) rendus += RecordGet<double>(e, CPiece::kRenduMonnaie);
  }
  return rendus;
}

// Each article's stock, by code.
std::map<QString, double> Stocks() {
  std::map<QString, double> stocks;
  CArticle articles;
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    stocks[QString::fromLatin1(reinterpret_cast<const char*>(a + CArticle::kCodeArt))] =
        RecordGet<double>(a, CArticle::kStockReel);
  }
  return stocks;
}

// The quantities the tickets' article lines sold, by article code.
std::map<QString, double> QuantitesVendues() {
  std::map<QString, double> vendues;
  CLigne lignes;
  for (long l = lignes.GetFirst(0); l >= 0; l = lignes.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (r[CLigne::kTypePiece] != TypePiece::kTicketCaisse || !r[CLigne::kCodeArticle]) continue;
    vendues[QString::fromLatin1(reinterpret_cast<const char*>(r + CLigne::kCodeArticle))] +=
        RecordGet<double>(r, CLigne::kQuantite);
  }
  return vendues;
}

// Whether `window` shows over the others: a touch in its middle lands on
// it (waited for while the window manager places it).
bool OnTop(QWidget* window) {
  return e2e::WaitFor(
      [&] {
        QWidget* there = e2e::WidgetAt(e2e::OnScreen(window, window->rect().center()));
        return there && there->window() == window;
      },
      3000);
}

// The till's menu entry that opens the sales screen.
const QString kNouveauTicket = u"Saisie d'un nouveau ticket de caisse"_qs;

// The salesperson's login: his code, then "Valider".
void Connecter(Driver& user, QWidget* vendeurs) {
  // The dialog shows over the sales screen once the window manager put it
  // on top.
  EXPECT_TRUE(OnTop(vendeurs));
  user.Type(user.Find(vendeurs, CVendeurDlg::IDC_CODE), QString::fromLatin1(CDemoDossier::kVendeur), false);
  user.Click(user.Button(vendeurs, u"Valider"_qs));
}
void Connexion(Driver& user) {
  user.Modal([] {}, [&](QWidget* vendeurs) { Connecter(user, vendeurs); });
}

// Keys of the numeric pad `pave`, one touch each ("," the decimal key).
void Pave(Driver& user, QWidget* pave, const QString& touches) {
  for (QChar c : touches) {
    const int id = c == u',' ? CPaveNum::IDC_VIRGULE : CPaveNum::IDC_CHIFFRE0 + c.digitValue();
    user.Click(user.Find(pave, id));
  }
}

// A touch on the key `caption` of the sales screen's pads, once the
// screen shows it where it lies (a pad laid out again after a touch on a
// family puts its keys in their places first).
void Toucher(Driver& user, QWidget* frame, const QString& caption) {
  QAbstractButton* key = nullptr;
  const bool shown = e2e::WaitFor(
      [&] {
        key = nullptr;
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
          if (b->isVisible() && e2e::Plain(b->text()) == caption) key = b;
        if (!key) return false;
        QWidget* there = e2e::WidgetAt(e2e::OnScreen(key, key->rect().center()));
        return there && (there == key || key->isAncestorOf(there));
      },
      3000);
  ASSERT_TRUE(shown) << "no key \"" << caption.toStdString() << "\" on screen";
  // The same key touched again within the double-click time would be
  // the second half of a double touch: a cashier's next touch comes later.
  static std::map<QString, QElapsedTimer> touches;
  QElapsedTimer& derniere = touches[caption];
  if (derniere.isValid())
    e2e::WaitFor([&] { return derniere.elapsed() > QApplication::doubleClickInterval(); }, 2000);
  user.Click(key);
  derniere.start();
}

// The sale paid in full with the mode `mode` of the payment dialog, the
// amount due taken as it is.
void Regler(Driver& user, QWidget* frame, const QString& mode) {
  user.Modal([&] { user.Click(user.Button(frame, u"Règlements"_qs)); }, [&](QWidget* reglements) {
    QPointer<QWidget> dialogue(reglements);
    user.Click(user.Button(reglements, mode));
    if (dialogue && dialogue->isVisible()) user.Click(user.Button(dialogue, u"Valider"_qs));
  });
}

// The loyalty points of the customer `code`.
int TillDayPoints(const char* code) {
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  if (clients.GetEqual(0, cle, sizeof cle) < 0) return -1;
  return RecordGet<int32_t>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kPoints);
}

// The held tickets in the dossier.
int TicketsEnAttente() {
  int n = 0;
  CPieceFO attente;
  for (long pos = attente.GetFirst(0); pos >= 0; pos = attente.GetNext()) ++n;
  return n;
}

// The grid's rows as "code|designation|...|amount".
QStringList Lignes(Driver& user, QAbstractItemView* grille) {
  QStringList lignes;
  for (const QStringList& row : user.Rows(grille)) lignes << row.join(u'|');
  return lignes;
}

// `box` ticked, touched on its box, as a wide check box reacts on its box
// and label only.
void Cocher(QCheckBox* box) {
  if (box->isChecked()) return;
  QStyleOptionButton option;
  option.initFrom(box);
  EXPECT_TRUE(e2e::ClickAt(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center()));
}

// The page `page` of the preferences sheet `feuille`, by a click on its
// entry in the sheet's tree (a page under another one shown first by a
// click on its parent's entry).
void TillDayPage(QWidget* feuille, const QString& page) {
  auto* arbre = feuille->findChild<QTreeWidget*>();
  ASSERT_NE(arbre, nullptr);
  const QList<QTreeWidgetItem*> pages = arbre->findItems(page, Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(pages.size(), 1) << page.toStdString();
  if (QTreeWidgetItem* parent = pages.front()->parent(); parent && !parent->isExpanded()) {
    arbre->scrollToItem(parent);
    ASSERT_TRUE(e2e::ClickAt(arbre->viewport(), arbre->visualItemRect(parent).center()));
    ASSERT_TRUE(e2e::WaitFor([&] { return parent->isExpanded(); }, 2000)) << page.toStdString();
  }
  arbre->scrollToItem(pages.front());
  ASSERT_TRUE(e2e::ClickAt(arbre->viewport(), arbre->visualItemRect(pages.front()).center()));
}
void TillDayPageCaisse(QWidget* feuille) { TillDayPage(feuille, u"Caisse"_qs); }

// The control `id` of type T on the page the preferences sheet `feuille`
// shows, once it shows (the pages' controls share their numbers).
template <typename T>
T* TillDayControl(QWidget* feuille, int id) {
  T* trouve = nullptr;
  e2e::WaitFor(
      [&] {
        for (T* control : feuille->findChildren<T*>(QStringLiteral("ctl%1").arg(id)))
          if (control->isVisible()) trouve = control;
        return trouve != nullptr;
      },
      2000);
  EXPECT_NE(trouve, nullptr) << "no control " << id << " shows";
  return trouve;
}

// The list `id` of the preferences sheet `feuille`, once its page shows,
// set to its one device (the first entry is "no device").
void TillDayDevice(Driver& user, QWidget* feuille, int id) {
  auto* liste = TillDayControl<QComboBox>(feuille, id);
  ASSERT_NE(liste, nullptr) << id;
  ASSERT_GE(liste->count(), 2) << id;
  user.Choose(liste, liste->itemText(1));
  EXPECT_EQ(liste->currentIndex(), 1) << id;
}

// The X or Z print dialog sent to the receipt printer: "Imprimante
// ticket" ticked, the till's printer chosen in the list, "Imprimer".
void SurImprimanteTicket(Driver& user, QWidget* dialogue) {
  EXPECT_TRUE(OnTop(dialogue));
  auto* ticket = user.Find<QCheckBox>(dialogue, CPrintZCaisse::IDC_IMPRIMANTE_TICKET);
  ASSERT_NE(ticket, nullptr);
  Cocher(ticket);
  auto* imprimantes = user.Find<QComboBox>(dialogue, CPrintZCaisse::IDC_IMPRIMANTES);
  ASSERT_NE(imprimantes, nullptr);
  ASSERT_TRUE(e2e::WaitFor([&] { return imprimantes->isVisible(); }, 2000))
      << ticket->isChecked() << ticket->isVisible() << ticket->isEnabled() << imprimantes->isVisibleTo(dialogue) << " "
      << e2e::Describe(dialogue).toStdString();
  QString nom;
  for (int i = 0; i < imprimantes->count() && nom.isEmpty(); ++i)
    if (imprimantes->itemText(i) != u"Aucun"_qs) nom = imprimantes->itemText(i);
  ASSERT_FALSE(nom.isEmpty()) << imprimantes->count() << " " << imprimantes->itemText(0).toStdString();
  if (imprimantes->currentText() != nom) user.Choose(imprimantes, nom);
  user.Click(user.Find(dialogue, 27251));
}

// The cash the till should hold: the float, the tickets' cash payments,
// less the change given back.
double EspecesAttendues(double fond) {
  double especes = fond;
  CPaiement paiements;
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (r[CPaiement::kTypePiece] == TypePiece::kTicketCaisse &&
        std::strcmp(reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl), "ES") == 0)
      especes += RecordGet<double>(r, CPaiement::kMontant);
  }
  return especes - Rendus();
}

// The customer display's texts, for failure messages.
std::string Ecrans(const std::vector<QStringList>& textes) {
  QStringList lignes;
  for (const QStringList& texte : textes) lignes << texte.join(u" / "_qs);
  return lignes.join(u'\n').toStdString();
}

// An amount as the receipts write it ("-1,65").
QString Montant(double montant) { return QString::number(montant, 'f', 2).replace(u'.', u','); }

// The label of the payment mode `code`.
QString LibelleMode(const QString& code) {
  CModeRegl modes;
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    if (QString::fromLatin1(reinterpret_cast<const char*>(m + CModeRegl::kCode)) == code)
      return QString::fromLatin1(reinterpret_cast<const char*>(m + CModeRegl::kLibelle));
  }
  return code;
}

// The cash movements of the till: "label amount" of each, in the order
// they were made.
QStringList MouvementsCaisse() {
  QStringList mouvements;
  CMvtCaisse table;
  for (long pos = table.GetFirst(CMvtCaisse::kCleNumero); pos >= 0; pos = table.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(table.GetBuffer());
    mouvements << QStringLiteral("%1 %2")
                      .arg(QString::fromLatin1(reinterpret_cast<const char*>(m + dict::MvtCaisse::Libelle.offset)))
                      .arg(RecordGet<double>(m, CMvtCaisse::kMontant), 0, 'f', 2);
  }
  return mouvements;
}

// The cash count: each coin or note of `montant`, the largest first, one
// touch on its "+" each; then OK.
void Compter(Driver& user, QWidget* comptage, double montant) {
  EXPECT_TRUE(OnTop(comptage));
  int64_t reste = std::llround(montant * 100);
  for (int ligne = ModeleComptage::kLignes - 1; ligne >= 0; --ligne) {
    const int64_t valeur = std::llround(ModeleComptage::kValeurs[ligne] * 100);
    for (; reste >= valeur; reste -= valeur) user.Click(user.Find(comptage, CComptageCaisse::kPlus[ligne]));
  }
  EXPECT_EQ(user.Find<QLabel>(comptage, CComptageCaisse::IDC_TOTAL)->text().trimmed().replace(u'.', u','),
            Montant(montant));
  user.Click(user.Find(comptage, 1));
}

// The tab `index` of `onglets` touched, brought in first by the bar's
// scroll arrow when it lies past the bar's end, as a person does on a
// narrow screen.
void TillDayOnglet(QTabBar* onglets, int index) {
  QToolButton* suivant = nullptr;
  for (QToolButton* fleche : onglets->findChildren<QToolButton*>())
    if (fleche->arrowType() == Qt::RightArrow) suivant = fleche;
  for (int n = 0; n < onglets->count() && suivant && suivant->isVisible() && suivant->isEnabled() &&
                  !onglets->rect().contains(onglets->tabRect(index));
       ++n) {
    e2e::ClickAt(suivant, suivant->rect().center());
    QCoreApplication::processEvents();
  }
  e2e::ClickAt(onglets, onglets->tabRect(index).center());
}

// The back office's sales list on its tab "Tickets de caisse", the
// `count` rows it lists.
std::vector<QStringList> ListeTickets(Driver& user, QMdiSubWindow* liste, size_t count) {
  auto* onglets = liste->findChild<QTabBar*>(QStringLiteral("ctl%1").arg(CVueListePieces::IDC_TABS));
  auto* grille = liste->findChild<QTableView*>(QStringLiteral("ctl%1").arg(CVueListePieces::IDC_GRID));
  if (!onglets || !grille) {
    ADD_FAILURE() << "the sales list has no tabs or no grid";
    return {};
  }
  for (int i = 0; i < onglets->count(); ++i)
    if (e2e::Plain(onglets->tabText(i)) == u"Tickets de caisse"_qs) {
      TillDayOnglet(onglets, i);
      return user.WaitForRows(grille, static_cast<int>(count));
    }
  ADD_FAILURE() << "the sales list has no tab of tickets";
  return {};
}

// The sale paid with ten euros in cash on the payment window's pad,
// `rendu` done in the change box that follows.
void DixEurosEnEspeces(Driver& user, CEcranVenteFrame* frame, const std::function<void(QWidget*)>& rendu) {
  user.Modals([&] { user.Click(user.Button(frame, u"Règlements"_qs)); },
              {[&](QWidget* reglements) {
                 user.Click(user.Button(reglements, u"1"_qs));
                 user.Click(user.Button(reglements, u"0"_qs));
                 user.Click(user.Button(reglements, u"Espèces"_qs));
                 user.Click(user.Button(reglements, u"Valider"_qs));
               },
               rendu});
}

// The register started in a process of its own on the day's folders and
// `dossier`, killed (SIGKILL) once it shows the change box of a sale; false
// when the box did not show in time.
bool TuerAvecLeRenduAffiche(const std::string& root, const std::string& dossier) {
  const std::string marque = root + kRenduAffiche;
  fs::remove(marque);
  ScopedEnv racine(kRacineTuee, root.c_str()), tue(kDossierTue, dossier.c_str());
  std::string programme = fs::read_symlink("/proc/self/exe").string();
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string filtre = "--gtest_filter=TillDay.DISABLED_KilledWithTheChangeBoxUp";
  char* argv[] = {programme.data(), disabled.data(), filtre.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, programme.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  bool affiche = false, fini = false;
  int status = 0;
  QElapsedTimer temps;
  temps.start();
  while (!affiche && !fini && temps.elapsed() < 30000) {
    fini = waitpid(pid, &status, WNOHANG) != 0;  // ended on its own (a failure)
    affiche = !fini && fs::exists(marque);
    if (!affiche && !fini) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Killed only while it is still ours to kill.
  if (!fini) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return affiche;
}

// The register's run that the day's test kills: a sale up to its change
// box, then nothing (run by TuerAvecLeRenduAffiche only).
TEST_F(TillDay, DISABLED_KilledWithTheChangeBoxUp) {
  const char* dossier = std::getenv(kDossierTue);
  if (!m_tue || !dossier) GTEST_SKIP() << "run by the day's test";
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, (m_root + "/Modeles").c_str());
  m_run->SetDossier(dossier);
  m_run->Session([&](Driver& user) {
    Connexion(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    // A baguette, paid with ten euros.
    Toucher(user, frame, u"Boulangerie"_qs);
    Toucher(user, frame, u"Baguette tradition"_qs);
    DixEurosEnEspeces(user, frame, [&](QWidget* rendu) {
      EXPECT_TRUE(e2e::Describe(rendu).contains(u"Rendu monnaie 8.80"_qs)) << e2e::Describe(rendu).toStdString();
      std::ofstream(m_root + kRenduAffiche) << "rendu\n";
      // The box stays up until the kill.
      e2e::WaitFor([] { return false; }, 60000);
      _exit(1);
    });
  });
}

TEST_F(TillDay, ACashiersDayFromTheFloatToTheClosing) {
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_qs);
  sim::EscPosPrinter imprimante;
  sim::CustomerDisplay afficheur;
  sim::PaymentTerminal terminal("144");
  sim::Scale balance(1.25);
  ASSERT_FALSE(imprimante.Line().empty() || afficheur.Line().empty() || terminal.Line().empty());
  // The scale's folder as its program's installation leaves it: the
  // program, its port.
  const std::string dossierBalance = m_root + "/balance";
  fs::create_directories(dossierBalance);
  std::ofstream(dossierBalance + "/bal.exe");
  std::ofstream(dossierBalance + "/porttcp.cfg") << balance.Port() << "\r\n";
  // The workstation's devices, set up as their installation leaves them;
  // the register's roles are the cashier's to give in the preferences.
  sim::TillDevices peripheriques(imprimante, afficheur, terminal);
  ASSERT_TRUE(peripheriques.Saved());
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, Modeles(m_root).c_str());

  // Started as the README's run command starts it, without a dossier: the
  // first run makes the demonstration dossier and opens its register.
  std::string dossier;
  std::map<QString, double> stocksAvant;
  std::vector<STicketStocke> ticketsDuJour;
  QStringList mouvementsDuJour;
  m_run->Session([&](Driver& user) {
    dossier = CDemoDossier::GetPath().GetString();
    ASSERT_TRUE(fs::exists(dossier)) << dossier;
    stocksAvant = Stocks();
    // The dossier asks no salesperson yet: the sales screen opens straight
    // on, and "Quitter", touched at once, before the screen's first
    // second, leaves it for good.
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    {
      QPointer<CEcranVenteFrame> premier(frame);
      user.Click(user.Button(frame, u"Quitter"_qs));
      ASSERT_TRUE(e2e::WaitFor([&] { return premier.isNull(); }, 3000))
          << "the sales screen did not close";
    }
    // The till set up in "Fichier > Préférences...": on its page "Caisse"
    // the salesperson logs in at the first sale ("Uniquement sur la
    // première vente"), the cash taken in the dossier's cash mode; on
    // "Périphériques" the customer display with its template "Standard",
    // the drawer and the payment terminal; on "Impressions > Ticket" the
    // receipt printer with its template "Standard".
    user.Modal([&] { user.Menu({u"Fichier"_qs, u"Préférences..."_qs}); }, [&](QWidget* feuille) {
      TillDayPageCaisse(feuille);
      auto* premiere = user.Find<QCheckBox>(feuille, CCaissePrefCaisse::IDC_PREMIERE_VENTE);
      ASSERT_NE(premiere, nullptr);
      ASSERT_TRUE(e2e::WaitFor([&] { return premiere->isVisible(); }, 2000));
      EXPECT_FALSE(premiere->isChecked());
      Cocher(premiere);
      EXPECT_TRUE(premiere->isChecked());
      auto* especes = user.Find<QLineEdit>(feuille, CCaissePrefCaisse::IDC_MODE_ESPECES);
      ASSERT_NE(especes, nullptr);
      EXPECT_EQ(especes->text(), QString::fromLatin1(CDemoDossier::kModeEspeces));

      TillDayPage(feuille, u"Périphériques"_qs);
      TillDayDevice(user, feuille, CCaissePrefPeripheriques::IDC_AFFICHEUR);
      auto* modele = user.Find<QComboBox>(feuille, CCaissePrefPeripheriques::IDC_MODELE);
      ASSERT_NE(modele, nullptr);
      user.Choose(modele, u"Standard"_qs);
      TillDayDevice(user, feuille, CCaissePrefPeripheriques::IDC_TIROIR);
      TillDayDevice(user, feuille, CCaissePrefPeripheriques::IDC_TPE);

      // On "Balance Open-Scale" the scale used on this till, its folder,
      // and the program that runs it on this workstation (here the one
      // that runs the scale's simulator).
      TillDayPage(feuille, u"Balance Open-Scale"_qs);
      auto* scaleActive = TillDayControl<QCheckBox>(feuille, CCaissePrefOpenScale::IDC_ACTIF);
      ASSERT_NE(scaleActive, nullptr);
      EXPECT_FALSE(scaleActive->isChecked());
      Cocher(scaleActive);
      EXPECT_TRUE(scaleActive->isChecked());
      auto* scaleFolder = TillDayControl<QLineEdit>(feuille, CCaissePrefOpenScale::IDC_CHEMIN);
      ASSERT_NE(scaleFolder, nullptr);
      user.Type(scaleFolder, QString::fromStdString(dossierBalance), false);
      auto* scaleProgram = TillDayControl<QLineEdit>(feuille, CCaissePrefLien::IDC_PROGRAMME);
      ASSERT_NE(scaleProgram, nullptr);
      user.Type(scaleProgram, QString::fromStdString(fs::read_symlink("/proc/self/exe").string()), false);

      TillDayPage(feuille, u"Ticket"_qs);
      auto* surTicket = TillDayControl<QRadioButton>(feuille, 26552);
      ASSERT_NE(surTicket, nullptr);
      {
        // Touched on its button, as a wide radio button reacts on its
        // button and label only.
        QStyleOptionButton option;
        option.initFrom(surTicket);
        ASSERT_TRUE(e2e::ClickAt(
            surTicket, surTicket->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, surTicket).center()));
      }
      EXPECT_TRUE(surTicket->isChecked());
      TillDayDevice(user, feuille, 26690);
      auto* recu = TillDayControl<QComboBox>(feuille, 26687);
      ASSERT_NE(recu, nullptr);
      user.Choose(recu, u"Standard"_qs);
      // The screen of the Open-Scale sales offered with the scale: the
      // till keeps its own.
      user.Modals([&] { user.Click(user.Button(feuille, u"OK"_qs)); },
                  {[&](QWidget* question) { user.Click(user.Button(question, u"Oui"_qs)); },
                   [&](QWidget* question) {
                     EXPECT_TRUE(e2e::Describe(question).contains(u"écran des ventes spécial Open-Scale"_qs))
                         << e2e::Describe(question).toStdString();
                     user.Click(user.Button(question, u"Non"_qs));
                   }});
    });
    // The screen left stayed closed past its first second.
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<CEcranVenteFrame*>(w) && w->isVisible());
    // The till opened with its float, from the program's menu:
    // "Caisse > Fond de caisse...".
    user.Modal([&] { user.Menu({u"Caisse"_qs, u"Fond de caisse..."_qs}); }, [&](QWidget* fond) {
      QWidget* reinit = user.Find(fond, CFondCaisseDlg::IDC_REINITIALISER);
      if (reinit && reinit->isEnabled()) {
        user.Modal([&] { user.Click(reinit); }, [&](QWidget* question) {
          user.Click(user.Button(question, u"Oui"_qs));
        });
      }
      user.Type(user.Find(fond, CFondCaisseDlg::IDC_INITIAL), u"50"_qs, false);
      user.Click(user.Find(fond, 1));
    });
    user.Menu({u"Caisse"_qs, kNouveauTicket});
    Connexion(user);
    frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    // The sales screen holds its link with the scale for the day; the
    // program that answers (this one) is taken off the workstation so that
    // no later opening or closing waits for it to start or end.
    EXPECT_TRUE(programmes_poste::Get(programmes_poste::Lien::kBalance) ==
                Chaine(fs::read_symlink("/proc/self/exe").c_str()));
    ERegValue(ERegKey(Chaine("Caisse\\Programmes"), EREG_ROOT_PROGRAM_MACHINE), Chaine("Balance")).Delete();
    ASSERT_TRUE(frame->screen()->geometry().size() == QGuiApplication::primaryScreen()->size());
    // The display welcomes the customer with the shop's name on its second
    // row.
    EXPECT_TRUE(afficheur.WaitFor(
        [](const QStringList& shown) { return shown == QStringList{u"Bienvenue"_qs, u"Le Panier du Marché"_qs}; }, 3000))
        << Ecrans(afficheur.Screens());
    QAbstractItemView* grille = frame->GetReportArticles();
    QWidget* pave = user.First<CPaveNum>(frame);
    ASSERT_NE(pave, nullptr);
    // A touch on the family, then on the article.
    Toucher(user, frame, u"Boulangerie"_qs);
    Toucher(user, frame, u"Baguette tradition"_qs);
    // A bar code, as the scanner types it.
    e2e::TypeKeys(u"0400000000077\n"_qs);
    // The display shows the line sold: its name on the first row, its
    // quantity and price on the second, the accents kept.
    EXPECT_TRUE(afficheur.WaitFor(
        [](const QStringList& shown) { return shown == QStringList{u"Eau minérale 1,5 L"_qs, u"1,000 x 0,65"_qs}; },
        3000))
        << afficheur.Shown().join(u'/').toStdString();
    Toucher(user, frame, u"Croissant au beurre"_qs);
    // The coffee, from its family's pad.
    Toucher(user, frame, u"Épicerie"_qs);
    Toucher(user, frame, u"Café moulu 250 g"_qs);
    QStringList lignes = Lignes(user, grille);
    ASSERT_EQ(lignes.size(), 4) << lignes.join(u'\n').toStdString();
    // The first line made two: touched, then two on the pad and "Qté".
    ASSERT_TRUE(e2e::ClickCell(grille, 0, 1));
    Pave(user, pave, u"2"_qs);
    user.Click(user.Button(pave, u"Qté"_qs));
    // The croissant taken off: touched, then "Supprimer la ligne".
    ASSERT_TRUE(e2e::ClickCell(grille, 2, 1));
    user.Click(user.Button(frame, u"Supprimer la ligne"_qs));
    EXPECT_EQ(Lignes(user, grille),
              (QStringList{u"BOUL|BAGUETTE|2|1||1,20|0,00|2,40"_qs, u"BOIS|EAU150|1|1||0,65|0,00|0,65"_qs,
                           u"EPIC|CAFE250|1|1||3,95|0,00|3,95"_qs}))
        << Lignes(user, grille).join(u'\n').toStdString();
    // Paid in cash: ten euros given; the change is told on the screen,
    // and on the display.
    DixEurosEnEspeces(user, frame, [&](QWidget* rendu) {
      EXPECT_TRUE(OnTop(rendu)) << e2e::Describe(rendu).toStdString();
      EXPECT_TRUE(e2e::Describe(rendu).contains(u"Rendu monnaie 3.00"_qs)) << e2e::Describe(rendu).toStdString();
      user.Click(user.Button(rendu, u"OK"_qs));
    });
    EXPECT_TRUE(imprimante.WaitForReceipts(1, 5000));
    // The display showed the total to pay, then the change to give back,
    // each line on its row, and no text twice in a row.
    {
      const std::vector<QStringList> textes = afficheur.Screens();
      const auto montre = [&](const QStringList& lignes) {
        return std::find(textes.begin(), textes.end(), lignes) != textes.end();
      };
      EXPECT_TRUE(montre({u"Total à payer"_qs, u"7,00 EUR"_qs})) << Ecrans(textes);
      EXPECT_TRUE(montre({u"Rendu monnaie"_qs, u"3,00 EUR"_qs})) << Ecrans(textes);
      EXPECT_EQ(std::adjacent_find(textes.begin(), textes.end()), textes.end()) << Ecrans(textes);
    }
    // The drawer opened, the receipt printed and cut: its lines, the
    // total, the cash given and the change.
    EXPECT_TRUE(imprimante.WaitForKicks(1, 3000));
    const std::vector<sim::EscPosPrinter::Receipt> recus = imprimante.Receipts();
    ASSERT_EQ(recus.size(), 1u);
    const QString recu = recus[0].text;
    EXPECT_TRUE(recus[0].cut);
    for (const QString& texte : {u"Baguette tradition\n  2,000 x 1,20 = 2,40\n"_qs, u"Eau minérale 1,5 L\n  1,000 x 0,65 = 0,65\n"_qs,
                                 u"Café moulu 250 g\n  1,000 x 3,95 = 3,95\n"_qs, u"TOTAL TTC 7,00 EUR"_qs,
                                 u"Espèces 10,00\n"_qs, u"Rendu monnaie 3,00"_qs, u"Merci de votre visite"_qs})
      EXPECT_TRUE(recu.contains(texte)) << texte.toStdString() << " not in\n" << recu.toStdString();
    EXPECT_FALSE(recu.contains(u"Croissant"_qs));
    // Paid in full: nothing left to pay.
    EXPECT_FALSE(recu.contains(u"Reste à payer"_qs)) << recu.toStdString();
    EXPECT_EQ(Lignes(user, grille), QStringList());
    const std::vector<STicketStocke> tickets = TicketsStockes();
    ASSERT_EQ(tickets.size(), 1u);
    PayeEnEspeces(tickets[0], 7.00, 3);

    // A baguette paid by card: the terminal answers "Transaction
    // autorisée", which the cashier confirms.
    Toucher(user, frame, u"Boulangerie"_qs);
    Toucher(user, frame, u"Baguette tradition"_qs);
    user.Modal([&] { user.Click(user.Button(frame, u"Règlements"_qs)); }, [&](QWidget* reglements) {
      QPointer<QWidget> dialogue(reglements);
      user.Modal([&] { user.Click(user.Button(reglements, u"Carte bancaire"_qs)); }, [&](QWidget* attente) {
        QPointer<QWidget> tpe(attente);
        ASSERT_TRUE(e2e::WaitFor([&] { return tpe && e2e::Describe(tpe).contains(u"Transaction autorisée"_qs); }, 5000));
        user.Click(user.Button(tpe, u"OK"_qs));
      });
      if (dialogue && dialogue->isVisible()) user.Click(user.Button(dialogue, u"Valider"_qs));
    });
    EXPECT_TRUE(imprimante.WaitForReceipts(2, 5000));
    EXPECT_EQ(terminal.Requests(), 1);
    const std::vector<STicketStocke> apresCarte = TicketsStockes();
    ASSERT_EQ(apresCarte.size(), 2u);
    EXPECT_EQ(apresCarte[1].reglements, QStringList{u"CB 1.20"_qs});

    // A croissant: the card refused, the wait given up, paid by cheque.
    Toucher(user, frame, u"Croissant au beurre"_qs);
    user.Modal([&] { user.Click(user.Button(frame, u"Règlements"_qs)); }, [&](QWidget* reglements) {
      QPointer<QWidget> dialogue(reglements);
      user.Modal([&] { user.Click(user.Button(reglements, u"Carte bancaire"_qs)); }, [&](QWidget* attente) {
        QPointer<QWidget> tpe(attente);
        ASSERT_TRUE(e2e::WaitFor([&] { return tpe && e2e::Describe(tpe).contains(u"Transaction refusée"_qs); }, 5000));
        user.Click(user.Button(tpe, u"Annuler"_qs));
      });
      ASSERT_TRUE(dialogue && dialogue->isVisible());
      user.Click(user.Button(dialogue, u"Chèque"_qs));
      if (dialogue && dialogue->isVisible()) user.Click(user.Button(dialogue, u"Valider"_qs));
    });
    EXPECT_TRUE(imprimante.WaitForReceipts(3, 5000));
    EXPECT_EQ(terminal.Requests(), 2);
    const std::vector<STicketStocke> apresCheque = TicketsStockes();
    ASSERT_EQ(apresCheque.size(), 3u);
    EXPECT_EQ(apresCheque[2].reglements, QStringList{u"CHQ 1.10"_qs});

    // A sale held: a croissant touched, then "Mettre en attente"; the
    // screen free for the next customer, then the held sale recalled.
    Toucher(user, frame, u"Croissant au beurre"_qs);
    Toucher(user, frame, u"Mettre en attente"_qs);
    EXPECT_TRUE(e2e::WaitFor([&] { return Lignes(user, grille).isEmpty(); }, 3000));
    EXPECT_EQ(TicketsEnAttente(), 1);
    user.Modal([&] { user.Click(user.Button(frame, u"Rappel ticket"_qs)); }, [&](QWidget* rappel) {
      user.Modal([&] { user.Click(user.Button(rappel, u"Rappel d'un ticket en attente"_qs)); }, [&](QWidget* liste) {
        // The held tickets listed: the one held, chosen, then "OK".
        auto* tickets = user.First<CGridCtrl>(liste);
        ASSERT_NE(tickets, nullptr);
        ASSERT_EQ(user.WaitForRows(tickets, 1).size(), 1u);
        ASSERT_TRUE(e2e::ClickCell(tickets, 0, 0));
        user.Click(user.Find(liste, 1));
      });
    });
    // The sale back on the screen, gone from the held tickets; paid in
    // cash, the amount due.
    EXPECT_EQ(Lignes(user, grille), QStringList{u"BOUL|CROISSANT|1|1||1,10|0,00|1,10"_qs});
    EXPECT_EQ(TicketsEnAttente(), 0);
    Regler(user, frame, u"Espèces"_qs);
    EXPECT_TRUE(imprimante.WaitForReceipts(4, 5000));
    {
      const std::vector<STicketStocke> tickets = TicketsStockes();
      ASSERT_EQ(tickets.size(), 4u);
      EXPECT_EQ(tickets[3].lignes, 1);
      EXPECT_EQ(tickets[3].reglements, QStringList{u"ES 1.10"_qs});
      EXPECT_TRUE(imprimante.Receipts()[3].text.contains(u"Croissant au beurre\n  1,000 x 1,10 = 1,10\n"_qs))
          << imprimante.Receipts()[3].text.toStdString();
    }

    // A sale on a regular customer's account: two articles and apples
    // weighed on the scale as they are touched, then "En compte" and his
    // code; nothing paid, his loyalty card earns its points.
    const int pointsAvant = TillDayPoints(CDemoDossier::kClientFidele);
    EXPECT_EQ(pointsAvant, 0);
    Toucher(user, frame, u"Fruits et légumes"_qs);
    Toucher(user, frame, u"Pommes Golden"_qs);
    EXPECT_EQ(balance.Weighings(), 1);
    Toucher(user, frame, u"Boulangerie"_qs);
    Toucher(user, frame, u"Baguette tradition"_qs);
    Toucher(user, frame, u"Croissant au beurre"_qs);
    {
      const QStringList lignes = Lignes(user, grille);
      ASSERT_EQ(lignes.size(), 3) << lignes.join(u'\n').toStdString();
      EXPECT_TRUE(lignes[0].startsWith(u"FRUI|POMME|1,250|"_qs) && lignes[0].endsWith(u"|2,40|0,00|3,00"_qs))
          << lignes[0].toStdString();
    }
    user.Modal([&] { Toucher(user, frame, u"En compte"_qs); }, [&](QWidget* compte) {
      user.Type(user.Find(compte, CEnCompteDlg::IDC_CLIENT), u"MARTIN"_qs, false);
      user.Click(user.Button(compte, u"OK"_qs));
    });
    EXPECT_TRUE(imprimante.WaitForReceipts(5, 5000));
    EXPECT_TRUE(e2e::WaitFor([&] { return Lignes(user, grille).isEmpty(); }, 3000));
    {
      const std::vector<STicketStocke> tickets = TicketsStockes();
      ASSERT_EQ(tickets.size(), 5u);
      EXPECT_EQ(tickets[4].client, u"MARTIN"_qs);
      EXPECT_DOUBLE_EQ(tickets[4].net, 5.30);
      EXPECT_DOUBLE_EQ(tickets[4].reste, 5.30);
      EXPECT_EQ(tickets[4].lignes, 3);
      EXPECT_TRUE(tickets[4].reglements.isEmpty()) << tickets[4].reglements.join(u',').toStdString();
      // 5,30 EUR spent at a point a euro: five points.
      EXPECT_EQ(TillDayPoints(CDemoDossier::kClientFidele), pointsAvant + 5);
      const QString recu = imprimante.Receipts()[4].text;
      for (const QString& texte : {u"Pommes Golden\n  1,250 x 2,40 = 3,00\n"_qs, u"TOTAL TTC 5,30 EUR"_qs,
                                   u"Reste à payer 5,30"_qs})
        EXPECT_TRUE(recu.contains(texte)) << texte.toStdString() << " not in\n" << recu.toStdString();
    }

    // A bill split between two payers: the first takes the baguette and
    // pays it in cash, the second what is left, also in cash; the ticket
    // keeps a payment for each.
    Toucher(user, frame, u"Baguette tradition"_qs);
    Toucher(user, frame, u"Croissant au beurre"_qs);
    user.Modal([&] { user.Click(user.Button(frame, u"Règlements"_qs)); }, [&](QWidget* reglements) {
      QPointer<QWidget> dialogue(reglements);
      user.Modal([&] { user.Click(user.Button(reglements, u"Partage"_qs)); }, [&](QWidget* partage) {
        auto* unites = user.Find<QAbstractItemView>(partage, CPartageNoteDlg::IDC_UNITES);
        auto* parties = user.Find<QAbstractItemView>(partage, CPartageNoteDlg::IDC_PARTIES);
        ASSERT_TRUE(unites && parties);
        ASSERT_EQ(user.WaitForRows(unites, 2).size(), 2u);
        EXPECT_EQ(Lignes(user, unites), (QStringList{u"Baguette tradition|1.20 €"_qs, u"Croissant au beurre|1.10 €"_qs}));
        ASSERT_TRUE(e2e::ClickCell(unites, 0, 0));
        user.Click(user.Button(partage, u"Espèces"_qs));
        EXPECT_EQ(Lignes(user, unites), QStringList{u"Croissant au beurre|1.10 €"_qs});
        EXPECT_TRUE(e2e::Describe(partage).contains(u"Net à payer : | 1.10 €"_qs)) << e2e::Describe(partage).toStdString();
        user.Click(user.Button(partage, u"Espèces"_qs));
        EXPECT_EQ(Lignes(user, parties),
                  (QStringList{u"Personne 1|1.20 €||1.20 €"_qs, u"Personne 2|1.10 €||1.10 €"_qs}));
        EXPECT_TRUE(e2e::Describe(partage).contains(u"Net à payer : | 0.00 €"_qs)) << e2e::Describe(partage).toStdString();
        user.Click(user.Button(partage, u"Valider"_qs));
      });
      ASSERT_TRUE(dialogue && dialogue->isVisible());
      user.Click(user.Button(dialogue, u"Valider"_qs));
    });
    EXPECT_TRUE(imprimante.WaitForReceipts(6, 5000));
    {
      const std::vector<STicketStocke> tickets = TicketsStockes();
      ASSERT_EQ(tickets.size(), 6u);
      EXPECT_DOUBLE_EQ(tickets[5].net, 2.30);
      EXPECT_DOUBLE_EQ(tickets[5].reste, 0);
      EXPECT_EQ(tickets[5].lignes, 2);
      EXPECT_EQ(tickets[5].reglements, (QStringList{u"ES 1.20"_qs, u"ES 1.10"_qs}));
      const QString recu = imprimante.Receipts()[5].text;
      for (const QString& texte : {u"TOTAL TTC 2,30 EUR"_qs, u"Espèces 1,20\nEspèces 1,10\n"_qs})
        EXPECT_TRUE(recu.contains(texte)) << texte.toStdString() << " not in\n" << recu.toStdString();
    }

    // A baguette brought back: "Retour article", then the article.
    Toucher(user, frame, u"Retour article"_qs);
    Toucher(user, frame, u"Baguette tradition"_qs);
    EXPECT_EQ(Lignes(user, grille), QStringList{u"BOUL|BAGUETTE|-1|1||1,20|0,00|-1,20"_qs});
    // The money given back in cash: the ticket's amount and its payment
    // negative, on the receipt as in the dossier.
    const int tiroir = imprimante.DrawerKicks();
    Regler(user, frame, u"Espèces"_qs);
    EXPECT_TRUE(imprimante.WaitForReceipts(7, 5000));
    EXPECT_TRUE(imprimante.WaitForKicks(tiroir + 1, 3000));
    {
      const std::vector<STicketStocke> tickets = TicketsStockes();
      ASSERT_EQ(tickets.size(), 7u);
      EXPECT_DOUBLE_EQ(tickets[6].net, -1.20);
      EXPECT_DOUBLE_EQ(tickets[6].reste, 0);
      EXPECT_EQ(tickets[6].lignes, 1);
      EXPECT_EQ(tickets[6].reglements, QStringList{u"ES -1.20"_qs});
      const QString recu = imprimante.Receipts()[6].text;
      for (const QString& texte : {u"Retour Baguette tradition\n  -1,000 x 1,20 = -1,20\n"_qs, u"TOTAL TTC -1,20 EUR"_qs, u"Espèces -1,20\n"_qs})
        EXPECT_TRUE(recu.contains(texte)) << texte.toStdString() << " not in\n" << recu.toStdString();
    }

    // Left and opened again twice more, the screen comes back as it was,
    // within a few pixels: its ticket pane where it was, its grid as wide.
    {
      const auto disposition = [](CEcranVenteFrame* ecran) {
        e2e::WaitFor([ecran] { return ecran->width() > ecran->screen()->availableGeometry().width() * 9 / 10; }, 3000);
        e2e::Settle();
        const QWidget* ticket = ecran->GetPane(CEcranVenteFrame::kPaneTicket);
        return std::array<int, 4>{ecran->width(), ticket->mapTo(ecran, QPoint(0, 0)).x(), ticket->width(),
                                  ecran->GetReportArticles()->viewport()->width()};
      };
      const std::array<int, 4> premiere = disposition(frame);
      for (int fois = 2; fois <= 3; ++fois) {
        user.Click(user.Button(frame, u"Quitter"_qs));
        ASSERT_TRUE(e2e::WaitFor([] { return CEcranVenteFrame::Instance() == nullptr; }, 3000));
        user.Menu({u"Caisse"_qs, kNouveauTicket});
        Connexion(user);
        frame = e2e::TessaryRun::WaitForScreen();
        ASSERT_NE(frame, nullptr);
        const std::array<int, 4> encore = disposition(frame);
        for (size_t i = 0; i < encore.size(); ++i)
          EXPECT_NEAR(encore[i], premiere[i], 4) << "opening " << fois << ", value " << i;
      }
    }
    // The display said the till was closed when the screen was left.
    {
      const std::vector<QStringList> textes = afficheur.Screens();
      EXPECT_NE(std::find(textes.begin(), textes.end(), QStringList{u"Caisse fermée"_qs, QString()}), textes.end())
          << Ecrans(textes);
    }

  });
  if (HasFatalFailure()) return;
  // The register killed while it shows the change of a sale: nothing
  // printed yet.
  const size_t recusAvantTue = imprimante.Receipts().size();
  ASSERT_TRUE(TuerAvecLeRenduAffiche(m_root, dossier)) << "the change box did not show";
  EXPECT_EQ(imprimante.Receipts().size(), recusAvantTue);
  m_run->Session([&](Driver& user) {
    // The next start finds the ticket whole and, once the salesperson
    // logged in, offers to print its receipt.
    user.Modals([] {}, {[&](QWidget* vendeurs) { Connecter(user, vendeurs); },
                        [&](QWidget* question) {
                          EXPECT_TRUE(e2e::Describe(question).contains(u"de 1.20 € : enregistré, mais pas imprimé"_qs))
                              << e2e::Describe(question).toStdString();
                          user.Click(user.Button(question, u"Oui"_qs));
                        }});
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(imprimante.WaitForReceipts(recusAvantTue + 1, 5000))
        << imprimante.Receipts().size() << " receipts, the last:\n" << imprimante.Receipts().back().text.toStdString();
    {
      const QString recu = imprimante.Receipts()[recusAvantTue].text;
      for (const QString& texte : {u"Baguette tradition\n  1,000 x 1,20 = 1,20\n"_qs, u"TOTAL TTC 1,20 EUR"_qs,
                                   u"Espèces 10,00\n"_qs, u"Rendu monnaie 8,80"_qs})
        EXPECT_TRUE(recu.contains(texte)) << texte.toStdString() << " not in\n" << recu.toStdString();
      const std::vector<STicketStocke> tickets = TicketsStockes();
      ASSERT_EQ(tickets.size(), 8u);
      PayeEnEspeces(tickets[7], 1.20, 1);
    }

    // The day's closing, from the program's menu: first an X on the
    // receipt printer; the killed sale counts in it.
    user.Click(user.Button(frame, u"Quitter"_qs));
    ASSERT_TRUE(e2e::WaitFor([] { return CEcranVenteFrame::Instance() == nullptr; }, 3000));
    // The cash is to be counted at the closing: "Fichier > Préférences...",
    // its page "Caisse", "Déclaration des montants en caisse" ticked.
    user.Modal([&] { user.Menu({u"Fichier"_qs, u"Préférences..."_qs}); }, [&](QWidget* feuille) {
      TillDayPageCaisse(feuille);
      auto* declaration = user.Find<QCheckBox>(feuille, CCaissePrefCaisse::IDC_DECLARATION);
      ASSERT_NE(declaration, nullptr);
      ASSERT_TRUE(e2e::WaitFor([&] { return declaration->isVisible(); }, 2000));
      EXPECT_FALSE(declaration->isChecked());
      Cocher(declaration);
      EXPECT_TRUE(declaration->isChecked());
      // The vouchers' validity the dossier leaves at 0 is asked about.
      const QString question = user.Message([&] { user.Click(user.Button(feuille, u"OK"_qs)); }, QMessageBox::Yes);
      EXPECT_TRUE(question.contains(u"validité est nulle"_qs)) << question.toStdString();
    });
    // The day's payments by mode, and the cash the till should hold.
    const std::map<QString, double> paiements = ClotureStockee().paiements;
    const double attendu = EspecesAttendues(50);
    double total = -Rendus();
    for (const auto& [mode, montant] : paiements) total += montant;
    // What sales on account leave to pay is a row of its own ("Ventes non
    // réglées") of the payments' total.
    for (const STicketStocke& t : TicketsStockes()) total += t.reste;
    // The receipt of an X or a Z: its payments by mode and their total,
    // the till's cash with its float.
    const auto verifierEtat = [&](const QString& recu) {
      for (const auto& [mode, montant] : ReglementsParMode()) {
        const QRegularExpression ligne(u"^"_qs + QRegularExpression::escape(LibelleMode(mode)) + u" \\(\\d+\\) "_qs +
                                       Montant(montant) + u"$"_qs, QRegularExpression::MultilineOption);
        EXPECT_TRUE(ligne.match(recu).hasMatch()) << mode.toStdString() << " " << montant << " not in\n" << recu.toStdString();
      }
      EXPECT_TRUE(recu.contains(u"\nTotal règlements "_qs + Montant(total) + u"\n"_qs)) << recu.toStdString();
      EXPECT_TRUE(recu.contains(u"\nEspèces "_qs + Montant(attendu) + u"\n"_qs)) << recu.toStdString();
    };
    // An X on the receipt printer: the day so far, nothing closed.
    const size_t avantX = imprimante.Receipts().size();
    user.Modal([&] { user.Menu({u"Caisse"_qs, u"X de Caisse..."_qs}); },
               [&](QWidget* dialogue) { SurImprimanteTicket(user, dialogue); });
    ASSERT_TRUE(imprimante.WaitForReceipts(avantX + 1, 5000));
    const sim::EscPosPrinter::Receipt x = imprimante.Receipts()[avantX];
    EXPECT_TRUE(x.cut);
    EXPECT_TRUE(x.text.contains(u"Etat de caisse du "_qs)) << x.text.toStdString();
    verifierEtat(x.text);
    EXPECT_TRUE(x.text.contains(u"\nEspèces "_qs + Montant(attendu) + u" écart 0,00\n"_qs)) << x.text.toStdString();
    EXPECT_EQ(ClotureStockee().horodatage, 0);

    // The Z on the receipt printer, the cash counted a euro short of what
    // the till should hold, the difference accepted, the closing
    // confirmed.
    const double compte = attendu - 1;
    const size_t avantZ = imprimante.Receipts().size();
    user.Modals([&] { user.Menu({u"Caisse"_qs, u"Clôture de caisse..."_qs}); },
                {[&](QWidget* dialogue) { SurImprimanteTicket(user, dialogue); },
                 [&](QWidget* declaration) {
                   EXPECT_TRUE(OnTop(declaration));
                   auto* especes = user.Find<QLineEdit>(declaration, CDeclarationMontantsEnCaisse::kEdits[0]);
                   ASSERT_NE(especes, nullptr);
                   EXPECT_EQ(especes->text().trimmed().replace(u'.', u','), Montant(attendu));
                   user.Modals([&] { user.Click(user.Find(declaration, CDeclarationMontantsEnCaisse::IDC_COMPTAGE)); },
                               {[&](QWidget* comptage) { Compter(user, comptage, compte); },
                                [&](QWidget* question) {
                                  EXPECT_TRUE(e2e::Describe(question).contains(u"comptage de caisse"_qs));
                                  user.Click(user.Button(question, u"Oui"_qs));
                                }});
                   EXPECT_EQ(especes->text().trimmed().replace(u'.', u','), Montant(compte));
                   user.Modal([&] { user.Click(user.Find(declaration, 1)); }, [&](QWidget* question) {
                     EXPECT_TRUE(e2e::Describe(question).contains(u"Espèces"_qs)) << e2e::Describe(question).toStdString();
                     user.Click(user.Button(question, u"Oui"_qs));
                   });
                 },
                 [&](QWidget* question) {
                   EXPECT_TRUE(e2e::Describe(question).contains(u"Confirmez-vous cette clôture"_qs));
                   user.Click(user.Button(question, u"Oui"_qs));
                 }});
    ASSERT_TRUE(imprimante.WaitForReceipts(avantZ + 1, 5000));
    const QString z = imprimante.Receipts()[avantZ].text;
    verifierEtat(z);
    EXPECT_TRUE(z.contains(u"\nEspèces "_qs + Montant(compte) + u" écart -1,00\n"_qs)) << z.toStdString();
    // The closing's records: every ticket closed under one stamp, every
    // payment of the day closed with it; the difference a cash movement,
    // the next float the cash counted.
    const SCloture cloture = ClotureStockee();
    EXPECT_NE(cloture.horodatage, 0);
    EXPECT_EQ(cloture.clos, cloture.paiements);
    EXPECT_EQ(cloture.paiements, paiements);
    for (const char* mode : {"ES", "CB", "CHQ"}) EXPECT_EQ(paiements.count(QString::fromLatin1(mode)), 1u) << mode;
    ticketsDuJour = TicketsStockes();
    mouvementsDuJour = MouvementsCaisse();
    EXPECT_EQ(MouvementsCaisse(), (QStringList{u"Montant Initial 50.00"_qs, u"Ecart de clôture -1.00"_qs,
                                               QStringLiteral("Montant Initial %1").arg(compte, 0, 'f', 2)}));
  });
  if (HasFatalFailure()) return;
  // The program started again: the day's sale is in the dossier.
  m_run->Session([&](Driver& user) {
    Connexion(user);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
    const std::vector<STicketStocke> tickets = TicketsStockes();
    // Every ticket of the day as the closing left it.
    ASSERT_EQ(tickets.size(), ticketsDuJour.size());
    for (size_t i = 0; i < tickets.size(); ++i) {
      EXPECT_EQ(tickets[i].numero, ticketsDuJour[i].numero);
      EXPECT_DOUBLE_EQ(tickets[i].net, ticketsDuJour[i].net) << tickets[i].numero;
      EXPECT_DOUBLE_EQ(tickets[i].reste, ticketsDuJour[i].reste) << tickets[i].numero;
      EXPECT_EQ(tickets[i].lignes, ticketsDuJour[i].lignes) << tickets[i].numero;
      EXPECT_EQ(tickets[i].reglements, ticketsDuJour[i].reglements) << tickets[i].numero;
    }
    ASSERT_GE(tickets.size(), 3u);
    EXPECT_DOUBLE_EQ(tickets[0].net, 7.00);
    EXPECT_EQ(tickets[0].lignes, 3);
    EXPECT_DOUBLE_EQ(tickets[1].net, 1.20);
    EXPECT_EQ(tickets[1].reglements, QStringList{u"CB 1.20"_qs});
    EXPECT_DOUBLE_EQ(tickets[2].net, 1.10);
    EXPECT_EQ(tickets[2].reglements, QStringList{u"CHQ 1.10"_qs});
    // The closing is still there, with its difference and the next float.
    const SCloture cloture = ClotureStockee();
    EXPECT_NE(cloture.horodatage, 0);
    EXPECT_EQ(cloture.clos, cloture.paiements);
    EXPECT_EQ(MouvementsCaisse(), mouvementsDuJour);
    // Each article sold left the stock by the quantity sold.
    const std::map<QString, double> vendues = QuantitesVendues(), stocks = Stocks();
    EXPECT_GE(vendues.at(u"BAGUETTE"_qs), 3);
    EXPECT_GE(vendues.at(u"CROISSANT"_qs), 1);
    for (const auto& [code, avant] : stocksAvant) {
      const auto vendue = vendues.find(code);
      EXPECT_DOUBLE_EQ(stocks.at(code), avant - (vendue == vendues.end() ? 0 : vendue->second)) << code.toStdString();
    }
  });
  if (HasFatalFailure()) return;
  // The back office on the same dossier once the register closed: its
  // sales list shows the day's tickets with their numbers and amounts,
  // each opened shows its lines, its payments' total and what is left to
  // pay. (The payments one by one are on the customers' payments page,
  // which the back office does not have yet.)
  m_run.reset();
  e2e::ProgramRun gestion(m_root, [&](CTralonApp& app) { e2e::PrepareKorvaneForTest(app, {Chaine(dossier.c_str())}); });
  gestion.Session([&](Driver& user) {
    const std::vector<STicketStocke> tickets = TicketsStockes();
    QMdiSubWindow* liste = user.Command(6217);
    ASSERT_NE(liste, nullptr);
    const std::vector<QStringList> lignes = ListeTickets(user, liste, tickets.size());
    ASSERT_EQ(lignes.size(), tickets.size());
    for (size_t i = 0; i < tickets.size(); ++i) {
      const QStringList& ligne = lignes[i];
      EXPECT_TRUE(ligne.contains(QString::number(tickets[i].numero)) &&
                  std::any_of(ligne.begin(), ligne.end(), [&](const QString& texte) {
                    // Amounts read as a French shop writes them.
                    bool nombre = false;
                    return std::abs(QString(texte).replace(u',', u'.').toDouble(&nombre) - tickets[i].net) < 1e-9 &&
                           nombre && texte.contains(u',');
                  }))
          << ligne.join(u'|').toStdString() << " for ticket " << tickets[i].numero << " of " << tickets[i].net;
      // Enter on the row opens the ticket: its lines, and in its footer
      // its net, what its payments kept and what is left to pay.
      auto* grille = liste->findChild<QTableView*>(QStringLiteral("ctl%1").arg(CVueListePieces::IDC_GRID));
      ASSERT_TRUE(e2e::ClickCell(grille, static_cast<int>(i), 0));
      user.Key(grille, Qt::Key_Return);
      ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != liste; }, 5000));
      QMdiSubWindow* fenetre = user.ActiveWindow();
      EXPECT_TRUE(fenetre->windowTitle().startsWith(u"Ticket de Caisse"_qs)) << fenetre->windowTitle().toStdString();
      auto* onglets = fenetre->findChild<QTabWidget*>(u"ctl100"_qs);
      ASSERT_NE(onglets, nullptr);
      for (int o = 0; o < onglets->count(); ++o) {
        if (onglets->tabText(o) == u"Corps"_qs) {
          e2e::ClickAt(onglets->tabBar(), onglets->tabBar()->tabRect(o).center());
          auto* corps = onglets->widget(o)->findChild<QTableView*>(u"ctl26742"_qs);
          ASSERT_NE(corps, nullptr);
          int articles = 0;
          for (const QStringList& ligne : user.WaitForRows(corps)) articles += !ligne.join(QString()).trimmed().isEmpty();
          EXPECT_EQ(articles, tickets[i].lignes) << fenetre->windowTitle().toStdString();
        } else if (onglets->tabText(o) == u"Pied"_qs) {
          e2e::ClickAt(onglets->tabBar(), onglets->tabBar()->tabRect(o).center());
          const auto montant = [&](int id) {
            auto* label = onglets->widget(o)->findChild<QLabel*>(QStringLiteral("ctl%1").arg(id));
            return label ? label->text() : u"<none>"_qs;
          };
          // The payments as handed over, the change not taken off.
          double regle = 0;
          for (const QString& r : tickets[i].reglements) regle += r.section(u' ', -1).toDouble();
          const auto euros = [](double v) { return QStringLiteral("%1 €").arg(v, 0, 'f', 2).replace(u'.', u','); };
          EXPECT_EQ(montant(CPiedTabView::IDC_NET_TTC), euros(tickets[i].net));
          EXPECT_NEAR(montant(CPiedTabView::IDC_TOTAL_REGLEMENTS).replace(u',', u'.').toDouble(), regle, 1e-9)
              << montant(CPiedTabView::IDC_TOTAL_REGLEMENTS).toStdString();
          EXPECT_EQ(montant(CPiedTabView::IDC_NET_A_PAYER), euros(tickets[i].reste));
        }
      }
      user.Close(fenetre);
    }
    user.Close(liste);
    // The loyal customer's window, from the customers' list: on its page
    // "Fidélité" the points his card earned on the account sale.
    QMdiSubWindow* clients = user.Command(5579);
    ASSERT_NE(clients, nullptr);
    CGridCtrl* grilleClients = user.First<CGridCtrl>(clients);
    ASSERT_NE(grilleClients, nullptr);
    user.WaitForRows(grilleClients);
    const int rang = user.FindRow(grilleClients, QString::fromLatin1(CDemoDossier::kClientFidele));
    ASSERT_GE(rang, 0);
    ASSERT_TRUE(e2e::ClickCell(grilleClients, rang, 0));
    user.Key(grilleClients, Qt::Key_Return);
    auto* fiche = user.WaitForWindow<CClientView>(clients);
    ASSERT_NE(fiche, nullptr);
    QWidget* fidelite = user.Find(fiche, QStringLiteral("page%1").arg(CCliFidelite::IDD));
    ASSERT_NE(fidelite, nullptr);
    {
      QTabWidget* pages = nullptr;
      QWidget* page = fidelite;
      for (; page && !pages; page = page->parentWidget())
        if (auto* parent = page->parentWidget())
          for (QWidget* w = parent; w && !pages; w = w->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(w); t && t->indexOf(page) >= 0) pages = t;
      ASSERT_NE(pages, nullptr);
      int index = -1;
      for (QWidget* w = fidelite; w && index < 0; w = w->parentWidget()) index = pages->indexOf(w);
      ASSERT_GE(index, 0);
      TillDayOnglet(pages->tabBar(), index);
      ASSERT_TRUE(e2e::WaitFor([&] { return pages->currentIndex() == index; }, 2000)) << e2e::Describe(fiche).toStdString();
    }
    auto* membre = user.Find<QCheckBox>(fidelite, CCliFidelite::IDC_MEMBRE);
    ASSERT_NE(membre, nullptr);
    EXPECT_TRUE(membre->isChecked());
    QLabel* points = nullptr;
    for (auto* detail : fidelite->findChildren<CCliFideliteDetail*>())
      if (detail->windowTitle() == u"Points"_qs)
        points = detail->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CCliFideliteDetail::IDC_EN_COURS));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->text(), QString::number(TillDayPoints(CDemoDossier::kClientFidele)));
    EXPECT_EQ(points->text(), u"5"_qs);
    user.Key(fiche, Qt::Key_Escape);
  });
}

}  // namespace till_day_test
