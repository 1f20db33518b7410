// The commission formulas of the sales-representative window offscreen:
// the wizard's pages and their refusals, what Finish and Cancel leave in
// the working copy and what the save stores; the copy of formulas from
// another representative into the window and, from the list, into the
// stored formulas of the selected representatives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <map>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFormule.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Famille.h"
#include "dict/Formule.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRecopieFormuleDlg.h"
#include "management/recordviews/CRepFormule.h"
#include "management/recordviews/CRepresentantView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CClientListe.h"
#include "ui/views/EPropertySheet.h"

namespace rep_formule_test {

namespace {

namespace R = dict::Representant;
namespace F = dict::Formule;

struct Formule {
  int base, portee, mode;
  double de, a, valeur;
  std::string article, famille;
  bool globale;
  bool operator==(const Formule&) const = default;
};

Formule Lire(const uint8_t* r) {
  return {r[CFormule::kBaseCalcul],
          r[CFormule::kPortee],
          r[CFormule::kModeCalcul],
          RecordGet<double>(r, CFormule::kMinimum),
          RecordGet<double>(r, CFormule::kMaximum),
          RecordGet<double>(r, CFormule::kValeur),
          std::string(reinterpret_cast<const char*>(r + CFormule::kCodeArticle),
                      strnlen(reinterpret_cast<const char*>(r + CFormule::kCodeArticle), CFormule::kCodeArticleSize)),
          std::string(reinterpret_cast<const char*>(r + CFormule::kCodeFamille),
                      strnlen(reinterpret_cast<const char*>(r + CFormule::kCodeFamille), CFormule::kCodeFamilleSize)),
          r[CFormule::kGlobale] != 0};
}

void DeleteStored(const char* code, double valeur) {
  CFormule formules;
  formules.SetRangeRepresentant(code);
  for (long p = formules.GetFirst(0); p >= 0; p = formules.GetNext())
    if (RecordGet<double>(static_cast<const uint8_t*>(formules.GetBuffer()), CFormule::kValeur) == valeur) {
      formules.DeleteOne(p);
      return;
    }
}

std::vector<Formule> Stockees(const char* code) {
  CFormule formules;
  formules.SetRangeRepresentant(code);
  std::vector<Formule> lues;
  for (long p = formules.GetFirst(0); p >= 0; p = formules.GetNext())
    lues.push_back(Lire(static_cast<const uint8_t*>(formules.GetBuffer())));
  return lues;
}

// Every stored formula's representative code, in key order.
std::vector<std::string> CodesStockes() {
  CFormule formules;
  std::vector<std::string> codes;
  for (long p = formules.GetFirst(0); p >= 0; p = formules.GetNext())
    codes.emplace_back(static_cast<const char*>(formules.GetBuffer()));
  return codes;
}

long InsererRepresentant(const char* code) {
  CRepresentant representants;
  representants.InitBuffer();
  auto* r = static_cast<uint8_t*>(representants.GetBuffer());
  RecordPutText(r, R::Code.offset, R::Code.width, code);
  RecordPutText(r, R::Nom.offset, R::Nom.width, code);
  return representants.Insert();
}

void InsererFormule(const char* code, double valeur, int portee = CFormule::porteeTous, const char* famille = "") {
  CFormule formules;
  formules.InitBuffer();
  auto* r = static_cast<uint8_t*>(formules.GetBuffer());
  RecordPutText(r, CFormule::kCodeRepresentant, CFormule::kCodeRepresentantSize, code);
  r[CFormule::kPortee] = static_cast<uint8_t>(portee);
  RecordPutText(r, CFormule::kCodeFamille, CFormule::kCodeFamilleSize, famille);
  RecordPut<double>(r, CFormule::kMinimum, 1);
  RecordPut<double>(r, CFormule::kMaximum, 10);
  RecordPut<double>(r, CFormule::kValeur, valeur);
  ASSERT_GE(formules.Insert(), 0);
}

template <typename W>
W* Ctl(QWidget* parent, int id) {
  return parent->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

void Taper(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

class RepFormule : public RecordViewFixture<CRepresentantView, CRepresentant> {
 protected:
  ~RepFormule() override {
    CRepFormule::SetWizardRunner(nullptr);
    CRepFormule::SetCopyRunner(nullptr);
  }
  // The wizard's walk: `step` on the sheet shown; its result.
  static void Assistant(std::function<void(CWizRepresFormuleSheet&)> step) {
    CRepFormule::SetWizardRunner([step](CWizRepresFormuleSheet& sheet) {
      sheet.show();
      QApplication::processEvents();
      step(sheet);
      return sheet.result();
    });
  }
  static unsigned Page(CWizRepresFormuleSheet& sheet) {
    return sheet.GetActivePage() ? sheet.GetActivePage()->GetTemplateId() : 0;
  }
  template <typename P>
  static P* PageDe(CWizRepresFormuleSheet& sheet) {
    return dynamic_cast<P*>(sheet.GetPage(P::IDD));
  }
  // Bounds typed on page 2, then Next.
  static bool Bornes(CWizRepresFormuleSheet& sheet, const char* de, const char* a) {
    auto* page = PageDe<CRepresBaseCalcul>(sheet);
    Taper(page->GetDe(), de);
    Taper(page->GetA(), a);
    return sheet.PressNext();
  }
  std::vector<std::string> Textes() const {
    std::vector<std::string> textes;
    for (const ERecordedMessage& m : m_messages.Messages()) textes.emplace_back(m.content.GetString());
    return textes;
  }
  CRepresentantView* Ouvrir(long position) {
    CRepresentantView* view = Open(position);
    if (view) view->ShowPage(CRepresentantView::pageFormules);
    return view;
  }
  EMessageRecorder m_messages;
};

}  // namespace

// The defaults of a new formula, the bounds as typed; nothing reaches the
// stored formulas before the save, and a window whose page never showed
// leaves them as they are.
TEST_F(RepFormule, ANewFormulaWithTheDefaultsIsStoredAtTheSave) {
  const long position = InsererRepresentant("DUPONT");
  InsererFormule("DUPONT", 7);
  {
    CRepresentantView* view = Open(position);
    ASSERT_NE(view, nullptr);
    view->ShowPage(CRepresentantView::pageAdresse);
    // Stored by another workstation meanwhile: a save that changed no
    // formula leaves the stored ones as they are.
    InsererFormule("DUPONT", 8);
    Taper(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CRepresentantView::IDC_NOM)), "Dupont");
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(Stockees("DUPONT").size(), 2u);
    DeleteStored("DUPONT", 8);
    view->parentWidget()->close();
  }
  CRepresentantView* view = Ouvrir(position);
  ASSERT_NE(view, nullptr);
  CRepFormule* page = view->GetFormules();
  EXPECT_EQ(page->GetListe()->GetRowCount(), 1);
  Assistant([](CWizRepresFormuleSheet& sheet) {
    EXPECT_EQ(Page(sheet), unsigned(CWizRepresSelectArticles::IDD));
    EXPECT_TRUE(PageDe<CWizRepresSelectArticles>(sheet)->GetRadio(CFormule::porteeTous)->isChecked());
    ASSERT_TRUE(sheet.PressNext());
    EXPECT_TRUE(PageDe<CRepresBaseCalcul>(sheet)->GetRadio(CFormule::baseQuantite)->isChecked());
    ASSERT_TRUE(Bornes(sheet, "3", "12"));
    EXPECT_TRUE(PageDe<CWizRepresResultat>(sheet)->GetRadio(CFormule::modeMontant)->isChecked());
    Taper(PageDe<CWizRepresResultat>(sheet)->GetMontant(), "4.5");
    EXPECT_TRUE(sheet.PressFinish());
  });
  ASSERT_TRUE(page->GetBouton(CRepFormule::ID_NOUVEAU)->isEnabled());
  page->GetBouton(CRepFormule::ID_NOUVEAU)->click();
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(page->GetListe()->GetRowCount(), 2);
  EXPECT_EQ(Stockees("DUPONT").size(), 1u);
  ASSERT_TRUE(view->Save());
  const std::vector<Formule> stockees = Stockees("DUPONT");
  ASSERT_EQ(stockees.size(), 2u);
  EXPECT_EQ(stockees[1], (Formule{CFormule::baseQuantite, CFormule::porteeTous, CFormule::modeMontant, 3, 12, 4.5,
                                  "", "", false}));
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"DUPONT", "DUPONT"}));
}

// Page 1 of a global formula needs no code and page 2 then has no
// quantity; the cashed turnover with tax goes back to turnover excluding
// tax once the formula is no longer global. An article scope needs its code.
TEST_F(RepFormule, TheGlobalFlagRulesTheScopeAndTheBase) {
  const long position = InsererRepresentant("MARTIN");
  CRepresentantView* view = Ouvrir(position);
  ASSERT_NE(view, nullptr);
  Assistant([this](CWizRepresFormuleSheet& sheet) {
    auto* portee = PageDe<CWizRepresSelectArticles>(sheet);
    portee->GetRadio(CFormule::porteeArticle)->click();
    EXPECT_TRUE(portee->GetCombo(CFormule::porteeArticle)->isEnabled());
    EXPECT_FALSE(portee->GetCombo(CFormule::porteeFamille)->isEnabled());
    // No article: the page stays, the combo has the focus.
    EXPECT_FALSE(sheet.PressNext());
    EXPECT_EQ(Textes(), std::vector<std::string>{"Vous devez saisir un code..."});
    EXPECT_EQ(QApplication::focusWidget(), portee->GetCombo(CFormule::porteeArticle));
    m_messages.Clear();
    // Global: every radio and combo disabled, no code asked.
    portee->GetGlobale()->click();
    for (int p = CFormule::porteeTous; p <= CFormule::porteeClassification; ++p)
      EXPECT_FALSE(portee->GetRadio(p)->isEnabled());
    EXPECT_FALSE(portee->GetCombo(CFormule::porteeArticle)->isEnabled());
    ASSERT_TRUE(sheet.PressNext());
    EXPECT_TRUE(Textes().empty());
    auto* base = PageDe<CRepresBaseCalcul>(sheet);
    EXPECT_FALSE(base->GetRadio(CFormule::baseQuantite)->isVisible());
    EXPECT_TRUE(base->GetRadio(CFormule::baseCA)->isChecked());
    ASSERT_TRUE(base->GetRadio(CFormule::baseCATTCEncaisse)->isEnabled());
    base->GetRadio(CFormule::baseCATTCEncaisse)->click();
    // Back: no longer global.
    ASSERT_TRUE(sheet.PressBack());
    portee->GetGlobale()->click();
    portee->GetRadio(CFormule::porteeTous)->click();
    ASSERT_TRUE(sheet.PressNext());
    EXPECT_TRUE(base->GetRadio(CFormule::baseQuantite)->isVisible());
    EXPECT_FALSE(base->GetRadio(CFormule::baseCATTCEncaisse)->isEnabled());
    EXPECT_TRUE(base->GetRadio(CFormule::baseCA)->isChecked());
    ASSERT_TRUE(Bornes(sheet, "1", "2"));
    PageDe<CWizRepresResultat>(sheet)->GetRadio(CFormule::modePourcentageCA)->click();
    EXPECT_TRUE(PageDe<CWizRepresResultat>(sheet)->GetPourcentage()->isVisible());
    EXPECT_FALSE(PageDe<CWizRepresResultat>(sheet)->GetMontant()->isVisible());
    Taper(PageDe<CWizRepresResultat>(sheet)->GetPourcentage(), "2");
    EXPECT_TRUE(sheet.PressFinish());
  });
  ASSERT_TRUE(view->GetFormules()->Nouveau());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stockees("MARTIN"), (std::vector<Formule>{{CFormule::baseCA, CFormule::porteeTous,
                                                       CFormule::modePourcentageCA, 1, 2, 2, "", "", false}}));
}

// The bounds' refusals keep the page, each with its message and focus;
// equal bounds pass. A wizard cancelled on its last page changes nothing.
TEST_F(RepFormule, TheBoundsAreCheckedAndACancelledWizardChangesNothing) {
  const long position = InsererRepresentant("DURAND");
  InsererFormule("DURAND", 3);
  CRepresentantView* view = Ouvrir(position);
  ASSERT_NE(view, nullptr);
  Assistant([this](CWizRepresFormuleSheet& sheet) {
    ASSERT_TRUE(sheet.PressNext());
    auto* base = PageDe<CRepresBaseCalcul>(sheet);
    const struct {
      const char *de, *a;
      const char* message;
      QWidget* focus;
    } cas[] = {{"0", "0", "Vous devez préciser les bornes...", base->GetDe()},
               {"2.5", "2", "La borne supérieure doit être supérieure ou égale\n à la borne inférieure...",
                base->GetA()}};
    for (const auto& c : cas) {
      m_messages.Clear();
      EXPECT_FALSE(Bornes(sheet, c.de, c.a)) << c.de;
      EXPECT_EQ(Page(sheet), unsigned(CRepresBaseCalcul::IDD));
      EXPECT_EQ(Textes(), std::vector<std::string>{c.message});
      EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.de;
    }
    m_messages.Clear();
    EXPECT_TRUE(Bornes(sheet, "2", "2"));
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(Page(sheet), unsigned(CWizRepresResultat::IDD));
    sheet.reject();
  });
  EXPECT_FALSE(view->GetFormules()->Nouveau());
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(view->GetFormules()->GetListe()->GetRowCount(), 1);
  EXPECT_EQ(Stockees("DURAND").size(), 1u);
}

// A family formula modified into an all-articles one loses its family.
TEST_F(RepFormule, AFamilyFormulaMadeForAllArticlesLosesItsFamily) {
  const long position = InsererRepresentant("LEROY");
  InsererFormule("LEROY", 5, CFormule::porteeFamille, "FAM1");
  CRepresentantView* view = Ouvrir(position);
  ASSERT_NE(view, nullptr);
  CClientListe* liste = view->GetFormules()->GetListe();
  ASSERT_EQ(liste->GetRowCount(), 1);
  liste->GetGrid()->setCurrentIndex(liste->GetGrid()->model()->index(0, 0));
  Assistant([](CWizRepresFormuleSheet& sheet) {
    auto* portee = PageDe<CWizRepresSelectArticles>(sheet);
    EXPECT_TRUE(portee->GetRadio(CFormule::porteeFamille)->isChecked());
    EXPECT_EQ(portee->GetCombo(CFormule::porteeFamille)->text(), QStringLiteral("FAM1"));
    portee->GetRadio(CFormule::porteeTous)->click();
    ASSERT_TRUE(sheet.PressNext());
    ASSERT_TRUE(sheet.PressNext());
    EXPECT_TRUE(sheet.PressFinish());
  });
  ASSERT_TRUE(view->GetFormules()->Modifier());
  ASSERT_TRUE(view->Save());
  const std::vector<Formule> stockees = Stockees("LEROY");
  ASSERT_EQ(stockees.size(), 1u);
  EXPECT_EQ(stockees[0].portee, CFormule::porteeTous);
  EXPECT_EQ(stockees[0].famille, "");
  EXPECT_EQ(stockees[0].valeur, 5);
  // Deleted, then saved: none is left.
  liste->GetGrid()->setCurrentIndex(liste->GetGrid()->model()->index(0, 0));
  ASSERT_TRUE(view->GetFormules()->Supprimer());
  EXPECT_EQ(liste->GetRowCount(), 0);
  EXPECT_EQ(Stockees("LEROY").size(), 1u);
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(Stockees("LEROY").empty());
}

// The working copy belongs to the record shown: a new representative in
// the same window (F2) starts without the first one's formulas, and his
// save leaves them alone.
TEST_F(RepFormule, TheWorkingCopyFollowsTheRecordShown) {
  const long premier = InsererRepresentant("PREM");
  InsererFormule("PREM", 1);
  InsererFormule("PREM", 2);
  CRepresentantView* view = Ouvrir(premier);
  ASSERT_NE(view, nullptr);
  CClientListe* liste = view->GetFormules()->GetListe();
  EXPECT_EQ(liste->GetRowCount(), 2);
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_EQ(view->GetPosition(), -1);
  EXPECT_EQ(liste->GetRowCount(), 0);
  EXPECT_FALSE(view->GetFormules()->GetBouton(CRepFormule::ID_NOUVEAU)->isEnabled()) << "no code yet";
  Taper(view->GetCodeEdit(), "NOUV");
  EXPECT_TRUE(view->GetFormules()->GetBouton(CRepFormule::ID_NOUVEAU)->isEnabled());
  Assistant([](CWizRepresFormuleSheet& sheet) {
    ASSERT_TRUE(sheet.PressNext());
    ASSERT_TRUE(Bornes(sheet, "1", "1"));
    EXPECT_TRUE(sheet.PressFinish());
  });
  ASSERT_TRUE(view->GetFormules()->Nouveau());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stockees("NOUV").size(), 1u);
  EXPECT_EQ(Stockees("PREM").size(), 2u);
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"NOUV", "PREM", "PREM"}));
}

// The copy dialog's OK: a source that has formulas and is not the target.
// In the window: added after the target's own, or in their place.
TEST_F(RepFormule, TheCopyAddsOrReplacesUnderTheTargetsCode) {
  const long source = InsererRepresentant("SRC");
  InsererRepresentant("VIDE");
  const long cible = InsererRepresentant("CIBLE");
  (void)source;
  InsererFormule("SRC", 99);
  for (double v : {1, 2, 3, 4}) InsererFormule("CIBLE", v);
  {
    CRecopieFormuleDlg dialog(Chaine("CIBLE"), nullptr);
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.GetOk()->isEnabled());
    for (const auto& [code, ok] : std::vector<std::pair<const char*, bool>>{{"CIBLE", false}, {"VIDE", false}, {"SRC", true}}) {
      Taper(dialog.GetCombo(), code);
      dialog.GetCombo()->OnKillFocus(nullptr);
      QApplication::processEvents();
      EXPECT_EQ(dialog.GetOk()->isEnabled(), ok) << code;
    }
  }
  for (const bool ecraser : {false, true}) {
    CRepresentantView* view = Ouvrir(cible);
    ASSERT_NE(view, nullptr);
    CRepFormule::SetCopyRunner([ecraser](QDialog& d) {
      auto& dialog = dynamic_cast<CRecopieFormuleDlg&>(d);
      dialog.show();
      QApplication::processEvents();
      Taper(dialog.GetCombo(), "SRC");
      dialog.GetCombo()->OnKillFocus(nullptr);
      if (ecraser) dialog.GetEcraser()->click();
      dialog.GetOk()->click();
      return dialog.result();
    });
    ASSERT_TRUE(view->GetFormules()->Recopier());
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->GetFormules()->GetListe()->GetRowCount(), ecraser ? 1 : 5);
    EXPECT_EQ(Stockees("CIBLE").size(), ecraser ? 5u : 4u) << "nothing stored before the save";
    ASSERT_TRUE(view->Save());
    std::vector<double> valeurs;
    for (const Formule& f : Stockees("CIBLE")) valeurs.push_back(f.valeur);
    EXPECT_EQ(valeurs, ecraser ? std::vector<double>{99} : (std::vector<double>{1, 2, 3, 4, 99}));
    EXPECT_EQ(Stockees("SRC").size(), 1u);
    view->parentWidget()->close();
  }
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"CIBLE", "SRC"}));
}

// The chooser of the copy's source lists the representatives that have
// formulas, the target left out; with no target, all that have some.
TEST_F(RepFormule, TheSourcesChooserListsTheOthersWithFormulas) {
  for (const char* code : {"AVEC1", "AVEC2", "SANS", "CIBLE"}) InsererRepresentant(code);
  for (const char* code : {"AVEC1", "AVEC2", "CIBLE"}) InsererFormule(code, 1);
  for (const auto& [cible, lignes] : std::vector<std::pair<const char*, int>>{{"CIBLE", 2}, {"", 3}}) {
    CRecopieFormuleDlg dialog(Chaine(cible), nullptr);
    dialog.show();
    QApplication::processEvents();
    int vues = -1;
    OnNextModal([&vues](QWidget* modal) {
      auto* choix = dynamic_cast<CBrowseDlg*>(modal);
      if (choix) {
        QApplication::processEvents();
        vues = choix->GetGrid()->model()->rowCount();
      }
      modal->close();
    });
    dialog.GetCombo()->CallFunction();
    EXPECT_EQ(vues, lignes) << cible;
  }
}

// From the list: right 55 first; every selected representative but the
// source gets the copies, each in its own transaction.
TEST_F(RepFormule, TheListCopySkipsTheSourceAndNeedsTheRight) {
  std::vector<long> positions;
  for (const char* code : {"A1", "SRC", "B2"}) positions.push_back(InsererRepresentant(code));
  InsererFormule("SRC", 10);
  InsererFormule("SRC", 20);
  InsererFormule("B2", 1);
  int montres = 0;
  const auto run = [&montres](QDialog& d) {
    ++montres;
    auto& dialog = dynamic_cast<CRecopieFormuleDlg&>(d);
    dialog.show();
    QApplication::processEvents();
    Taper(dialog.GetCombo(), "SRC");
    dialog.GetCombo()->OnKillFocus(nullptr);
    dialog.GetOk()->click();
    return dialog.result();
  };
  EWistral::SetCurrentUser("USER", {}, false);
  EXPECT_EQ(CRecopieFormuleDlg::RecopierListe(positions, nullptr, run), 0);
  EXPECT_EQ(montres, 0);
  EXPECT_EQ(Textes(), std::vector<std::string>{"Vous n'avez pas le droit d'utiliser cette fonctionnalité !"});
  EXPECT_EQ(Stockees("A1").size(), 0u);
  EWistral::SetCurrentUser("USER", {CRecopieFormuleDlg::kRightRepresentants}, false);
  EXPECT_EQ(CRecopieFormuleDlg::RecopierListe(positions, nullptr, run), 2);
  EXPECT_EQ(montres, 1);
  EXPECT_EQ(Stockees("SRC").size(), 2u);
  EXPECT_EQ(Stockees("A1").size(), 2u);
  std::vector<double> valeurs;
  for (const Formule& f : Stockees("B2")) valeurs.push_back(f.valeur);
  EXPECT_EQ(valeurs, (std::vector<double>{1, 10, 20}));
  // Cancelled: nothing.
  EXPECT_EQ(CRecopieFormuleDlg::RecopierListe(positions, nullptr, [](QDialog&) { return int(QDialog::Rejected); }), 0);
  EXPECT_EQ(Stockees("A1").size(), 2u);
  EWistral::SetCurrentUser("ADMIN", {}, true);
}

}  // namespace rep_formule_test
