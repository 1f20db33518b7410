// The article-family record view offscreen: a new family named from the
// list's search text, the article update dialog offered for the groups
// that changed, the formula check, the memo and the web texts and picture
// written with the family, the web-shop pages, and the exclusive use held
// while the barcode weight unit changes.
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <functional>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "data/PriceRounding.h"
#include "dict/Article.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Remise.h"
#include "dict/Famille.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CConversionUnitePoids.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/referenceviews/CFamArrondi.h"
#include "management/referenceviews/CFamComptes.h"
#include "management/referenceviews/CFamFidelite.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/GEditCombo.h"
#include "management/referenceviews/CFamFraisApproche.h"
#include "management/referenceviews/CFraisApproche.h"
#include "management/referenceviews/CFraisApprocheGrille.h"
#include "management/referenceviews/EComboOperateur.h"
#include "management/referenceviews/CFamGeneralites.h"
#include "management/referenceviews/CFamInfo.h"
#include "management/referenceviews/CFamTVATPF.h"
#include "management/referenceviews/CFamWeb.h"
#include "management/referenceviews/CFamilleView.h"
#include "management/referenceviews/ParamsBoutique.h"
#include "management/referenceviews/RecordPageControls.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/referenceviews/ReferenceViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace famille_view_test {

namespace {

namespace F = dict::Famille;

class FamilleView : public ReferenceViewFixture {
 protected:
  void SetUp() override {
    ReferenceViewFixture::SetUp();
    CBrowseViewTralon::RegisterRecordView(F::kTableId, [] { return new CFamilleView; });
  }
  // A family `code` with one article when `articles`.
  static long Famille(const char* code, bool articles) {
    const long position = Insert(F::kTableId, [code](uint8_t* r) {
      RecordPutText(r, F::Code.offset, F::Code.width, code);
      RecordPutText(r, F::Libelle.offset, F::Libelle.width, code);
    });
    if (articles)
      Insert(dict::Article::kTableId, [code](uint8_t* r) {
        RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "A1");
        RecordPutText(r, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, code);
      });
    return position;
  }
  CFamilleView* OpenFamille(long position, std::function<bool(bool)> exclusif = nullptr) {
    CFichiersDoc* document =
        m_template.OpenFiche(F::kTableId, [exclusif] { return new CFamilleView(exclusif); }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CFamilleView*>(document->GetViews().back());
  }
  // Chooses rounding method `code` for tariff `k` as the user would.
  static void ChoisirMethode(CFamilleView* view, int k, int code) {
    view->GetSheet()->setCurrentWidget(view->GetArrondi());
    QComboBox* combo = view->GetArrondi()->GetMethode(k);
    const int index = combo->findData(code);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static std::vector<uint8_t> Stored(long position) {
    GDataTable families(F::kTableId);
    families.RePos(position, true);
    const auto* r = static_cast<const uint8_t*>(families.GetBuffer());
    return std::vector<uint8_t>(r, r + families.GetSizeBuffer());
  }
  static bool MemoExiste(const char* code) {
    CMemos memos;
    return memos.Find(CMemos::memoFamille, code) >= 0;
  }
};

TEST_F(FamilleView, ASearchTextNamesANewFamilyUnlessItsCodeExists) {
  auto* view = NewFromList<CFamilleView>(F::kTableId, "PLOMB");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), F::Code)), "PLOMB");
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), F::Libelle)), "PLOMB");
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  m_template.CloseAllDocuments(true);

  auto* other = NewFromList<CFamilleView>(F::kTableId, "PLOMB");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(Text(other->GetBuffer(), F::Code).IsEmpty());
  EXPECT_TRUE(Text(other->GetBuffer(), F::Libelle).IsEmpty());
  EXPECT_FALSE(other->IsModified());
}

TEST_F(FamilleView, ALabelChangeOffersNothingAndAMethodChangeOffersItsGroupWithTheRecalculation) {
  const long position = Famille("ELEC", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  Type(view->GetLibelleEdit(), "Electricite");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(m_journal.dialogs.empty());

  ChoisirMethode(view, 0, 10);
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].kind, IModifParams::kindArticles);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpCoefficients});
  EXPECT_TRUE(m_journal.dialogs[0].avertissement);
  EXPECT_EQ(m_journal.dialogs[0].proposes, 1);
  // Applied once the family is stored.
  EXPECT_EQ(m_journal.dialogs[0].appliques, 1);
  EXPECT_EQ(RecordGet<int16_t>(Stored(position).data(), F::MethodeArrondi0.offset), 10);

  // Saved again without a change: nothing more.
  Type(view->GetLibelleEdit(), "Electricite 2");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(m_journal.dialogs.size(), 1u);
}

TEST_F(FamilleView, APurchaseVATChangeSwitchesOnTheVATGroupWithoutRecalculation) {
  const long position = Famille("TVA", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetTVATPF());
  auto* combo = view->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CFamTVATPF::IDC_TVA_ACHAT));
  ASSERT_NE(combo, nullptr);
  ASSERT_GT(combo->count(), 1);
  const int index = combo->currentIndex() == 1 ? 0 : 1;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpTVA});
  EXPECT_FALSE(m_journal.dialogs[0].avertissement);
}

TEST_F(FamilleView, AFamilyWithoutArticlesSavesWithoutTheDialog) {
  const long position = Famille("SEULE", false);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  ChoisirMethode(view, 2, 7);
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(m_journal.dialogs.empty());
}

TEST_F(FamilleView, TheDialogCancelledSavesNeitherTheFamilyNorItsMemo) {
  const long position = Famille("BOIS", true);
  const std::vector<uint8_t> before = Stored(position);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetInfo());
  view->GetInfo()->GetMemo()->setPlainText(QStringLiteral("Chêne massif"));
  ChoisirMethode(view, 1, 3);
  m_journal.accepte = false;
  EXPECT_FALSE(view->Save());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Stored(position), before);
  EXPECT_FALSE(MemoExiste("BOIS"));

  m_journal.accepte = true;
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(MemoExiste("BOIS"));
  EXPECT_EQ(m_journal.dialogs.size(), 2u);
  EXPECT_EQ(m_journal.dialogs[0].appliques, 0);
  EXPECT_EQ(m_journal.dialogs[1].appliques, 1);

  // An emptied memo is deleted with the next save.
  view->GetSheet()->setCurrentWidget(view->GetInfo());
  view->GetInfo()->GetMemo()->clear();
  Type(view->GetLibelleEdit(), "Bois");
  ASSERT_TRUE(view->Save());
  EXPECT_FALSE(MemoExiste("BOIS"));
}

TEST_F(FamilleView, AFormulaThatDoesNotComputeIsRefused) {
  const long position = Famille("FORM", false);
  const std::vector<uint8_t> before = Stored(position);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  RecordPutText(view->GetBuffer(), F::Formule.offset, F::Formule.width, "2*A@1");
  view->SetModified(true);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  Chaine debut;
  debut.LoadString(CFamilleView::kErreurFormule);
  const ERecordedMessage& message = recorder.Messages()[0];
  const Chaine& text = message.instruction.IsEmpty() ? message.content : message.instruction;
  EXPECT_EQ(ToQString(text).left(20), ToQString(debut.Left(20)));
  EXPECT_EQ(message.icon, EAppServices::kTaskIconError);
  EXPECT_EQ(Stored(position), before);
  view->SetModified(false);
}

TEST_F(FamilleView, TheWeightUnitChangesOnlyUnderTheExclusiveUseGivenBackOnEveryPath) {
  const long position = Famille("POIDS", true);
  std::vector<bool> calls;
  bool granted = false;
  auto* view = OpenFamille(position, [&](bool on) {
    calls.push_back(on);
    return on ? granted : true;
  });
  ASSERT_NE(view, nullptr);
  const std::vector<uint8_t> before = Stored(position);
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  const int id = before[F::bQteEnGrammes.offset] ? CFamGeneralites::IDC_GRAMME : CFamGeneralites::IDC_KILOGRAMME;
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id))->click();

  // Refused: nothing saved, no message of the view's own.
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Stored(position), before);

  // Granted, then the dialog cancelled: given back.
  granted = true;
  calls.clear();
  m_journal.accepte = false;
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  ASSERT_FALSE(m_journal.dialogs.empty());
  EXPECT_EQ(m_journal.dialogs.back().coches, std::vector<int>{IModifParams::grpUniteCodeBarre});

  // Granted and saved: given back too.
  calls.clear();
  m_journal.accepte = true;
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_NE(Stored(position)[F::bQteEnGrammes.offset], before[F::bQteEnGrammes.offset]);

  // A save that leaves the unit alone does not ask.
  calls.clear();
  Type(view->GetLibelleEdit(), "Poids");
  ASSERT_TRUE(view->Save());
  EXPECT_TRUE(calls.empty());
}

TEST_F(FamilleView, ATariffWithoutANameIsLabelledByItsNumber) {
  auto* societe = static_cast<uint8_t*>(EAppServices::Get()->GetSociete()->GetBuffer());
  ASSERT_EQ(societe, EAppServices::CurrentSocieteRecord());
  RecordPutText(societe, CSociete::kNomTarif, CSociete::kTailleNomTarif, "Détail");
  RecordPutText(societe, CSociete::kNomTarif + 2 * CSociete::kTailleNomTarif, CSociete::kTailleNomTarif, "");
  auto* view = OpenFamille(Famille("LAB", false));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTVATPF()->GetLabel(0)->text(), ToQString(Chaine("Détail :")));
  EXPECT_EQ(view->GetTVATPF()->GetLabel(2)->text(), "Tarif 3 :");
  EXPECT_EQ(view->GetArrondi()->GetTitre(2)->text(), "");
}

TEST_F(FamilleView, TheTTCFromCoefficientFlagRoundsEveryTariffOnTTCAndClearingItAsks) {
  const long position = Famille("TTC", false);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetArrondi());
  CFamArrondi* page = view->GetArrondi();
  if (page->GetTTCCoeff()->isChecked()) page->GetTTCCoeff()->click();
  EMessageRecorder recorder;
  page->GetTTCCoeff()->click();
  ASSERT_TRUE(page->GetTTCCoeff()->isChecked());
  EXPECT_TRUE(recorder.Messages().empty());
  for (int k = 0; k < CFamArrondi::kNbTarifs; ++k) {
    EXPECT_EQ(view->GetBuffer()[F::Arrondi0.At(k)], 1);
    EXPECT_FALSE(page->GetArrondiTTC(k)->isEnabled());
  }
  // Answered no: the tariffs stay rounded on TTC.
  recorder.QueueAnswer(EAppServices::kIdNo);
  page->GetTTCCoeff()->click();
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(view->GetBuffer()[F::Arrondi0.offset], 1);
  EXPECT_TRUE(page->GetArrondiTTC(0)->isEnabled());
  // Checked again then cleared with yes: all cleared.
  page->GetTTCCoeff()->click();
  recorder.QueueAnswer(EAppServices::kIdYes);
  page->GetTTCCoeff()->click();
  for (int k = 0; k < CFamArrondi::kNbTarifs; ++k) EXPECT_EQ(view->GetBuffer()[F::Arrondi0.At(k)], 0);
  // None rounded on TTC: nothing asked.
  recorder.Clear();
  page->GetTTCCoeff()->click();
  page->GetArrondiTTC(0)->setEnabled(true);
  for (int k = 0; k < CFamArrondi::kNbTarifs; ++k) view->GetBuffer()[F::Arrondi0.At(k)] = 0;
  page->GetTTCCoeff()->click();
  EXPECT_TRUE(recorder.Messages().empty());
  view->SetModified(false);
}

TEST_F(FamilleView, AnOperatorChosenModifiesTheFamilyButAReloadDoesNot) {
  const long position = Famille("FRAIS", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetFraisApproche());
  EXPECT_FALSE(view->IsModified());
  view->UpdateControls();
  EXPECT_FALSE(view->IsModified());
  EComboOperateur* combo = view->GetFraisApproche()->GetGrille()->Operateur(1);
  const int index = combo->currentIndex() == CFraisApproche::opMultiplication ? CFraisApproche::opDivision
                                                                                : CFraisApproche::opMultiplication;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetBuffer()[F::Operateur1.offset], index);
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpFraisApproche});
}

TEST_F(FamilleView, TheAccountsPageShowsTheSaleOrThePurchaseAccountsWithoutChangingThem) {
  const long position = Insert(F::kTableId, [](uint8_t* r) {
    RecordPutText(r, F::Code.offset, F::Code.width, "CPT");
    RecordPutText(r, F::ParamB2.offset, F::ParamB2.width, "707100");
    RecordPutText(r, F::ParamA2.offset, F::ParamA2.width, "607100");
    RecordPutText(r, F::ParamC2.offset, F::ParamC2.width, "707200");
  });
  Insert(dict::Article::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "A1");
    RecordPutText(r, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, "CPT");
  });
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  CFamComptes* page = view->GetComptes();
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_EQ(page->GetNational(1)->text(), "707100");
  EXPECT_EQ(page->GetUE()->text(), "707200");
  page->GetAchat()->click();
  EXPECT_EQ(page->GetNational(1)->text(), "607100");
  EXPECT_EQ(page->GetNational(1)->GetAccountKind(), 600);
  EXPECT_FALSE(view->IsModified());
  page->GetVente()->click();
  EXPECT_EQ(page->GetNational(1)->text(), "707100");
  // An account typed is kept as typed when the field is left.
  page->GetNational(3)->setText("707300");
  emit page->GetNational(3)->textEdited("707300");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(page->GetNational(3), &out);
  EXPECT_STREQ(reinterpret_cast<const char*>(view->GetBuffer() + F::ParamB4.offset), "707300");
  ASSERT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpComptes});
}

// Each general setting changed switches on its own group.
TEST_F(FamilleView, AGeneralSettingSwitchesOnItsGroup) {
  const struct {
    std::function<void(CFamGeneralites*)> change;
    int groupe;
  } cases[] = {
      {[](CFamGeneralites* page) {
         auto* edit = page->findChild<EEdit*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_COLISAGE));
         Type(edit, "12");
       },
       IModifParams::grpColisage},
      {[](CFamGeneralites* page) {
         page->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_HORS_STOCK))->click();
       },
       IModifParams::grpHorsStock},
      {[](CFamGeneralites* page) {
         auto* combo = page->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_ETAT));
         const int index = combo->findData(2);
         combo->setCurrentIndex(index);
         emit combo->activated(index);
       },
       IModifParams::grpEtat},
  };
  const long position = Famille("GEN", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groupe);
    m_journal.dialogs.clear();
    auto* view = OpenFamille(position);
    ASSERT_NE(view, nullptr);
    view->GetSheet()->setCurrentWidget(view->GetGeneralites());
    c.change(view->GetGeneralites());
    ASSERT_TRUE(view->IsModified());
    ASSERT_TRUE(view->Save());
    ASSERT_EQ(m_journal.dialogs.size(), 1u);
    EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{c.groupe});
    m_template.CloseAllDocuments(true);
  }
}

TEST_F(FamilleView, TheRegisterShowsFewerPagesAndChecksNoFormula) {
  m_dossier.App().SetFrontOffice(true);
  const long position = Famille("CAISSE", false);
  auto* view = OpenFamille(position, [](bool) {
    ADD_FAILURE() << "no exclusive use at the register";
    return false;
  });
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetSheet()->count(), 4) << "general, memo, statistics, taxes";
  EXPECT_FALSE(view->GetGeneralites()->isEnabled());
  EXPECT_FALSE(view->GetTVATPF()->isEnabled());
  EXPECT_EQ(view->GetArrondi(), nullptr);
  EXPECT_EQ(view->GetWeb(), nullptr);
  RecordPutText(view->GetBuffer(), F::Formule.offset, F::Formule.width, "2*A@1");
  view->GetBuffer()[F::bQteEnGrammes.offset] ^= 1;
  view->SetModified(true);
  EXPECT_TRUE(view->Save());
  m_dossier.App().SetFrontOffice(false);
}

// The methods offered by the page, by their text, as they round a price
// (two price decimals): down, nearest and up snap to the step.
TEST_F(FamilleView, TheOfferedMethodsRoundToTheirStep) {
  auto* view = OpenFamille(Famille("ARR", false));
  ASSERT_NE(view, nullptr);
  QComboBox* combo = view->GetArrondi()->GetMethode(0);
  const struct {
    int code;
    const char* text;
    double price, expected;
  } cases[] = {{3, "-0.10", 12.37, 12.30}, {3, "-0.10", 4.60, 4.60}, {10, "0.10", 12.36, 12.40},
               {10, "0.10", 12.34, 12.30}, {10, "0.10", 12.35, 12.40}, {7, "0.50", 12.01, 12.50},
               {8, "1.00", 5.00, 5.00}};
  for (const auto& c : cases) {
    const int index = combo->findData(c.code);
    ASSERT_GE(index, 0) << c.code;
    EXPECT_TRUE(combo->itemText(index).trimmed().startsWith(QLatin1String(c.text))) << c.code;
    double price = c.price;
    ArrondirPrixPas(c.code, price, nullptr);
    EXPECT_DOUBLE_EQ(price, c.expected) << c.code << " " << c.price;
  }
  EXPECT_TRUE(combo->itemText(combo->findData(10)).endsWith(QLatin1String("au plus proche")));
}

// Ticks "En vente sur le &Web" on the "Web" page.
void CocherWeb(CFamilleView* view) {
  view->GetSheet()->setCurrentWidget(view->GetWeb());
  view->GetWeb()->GetWeb()->Box()->click();
}

TEST_F(FamilleView, TheWebPagesFollowTheSoldOnTheWebBox) {
  const long position = Famille("WEB", false);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  EPropertySheet* sheet = view->GetSheet();
  const int pages = sheet->count();
  EXPECT_EQ(sheet->widget(pages - 1), view->GetWeb());
  EXPECT_LT(sheet->indexOf(view->GetWebPrincipal()), 0);
  CocherWeb(view);
  EXPECT_EQ(view->GetBuffer()[F::OptionGroupe1.offset], 1);
  EXPECT_TRUE(view->IsModified());
  ASSERT_EQ(sheet->count(), pages + 3);
  EXPECT_EQ(sheet->widget(pages), view->GetWebPrincipal());
  EXPECT_EQ(sheet->widget(pages + 1), view->GetWebStockDispo());
  EXPECT_EQ(sheet->widget(pages + 2), view->GetWebReferencement());
  EXPECT_EQ(sheet->currentWidget(), view->GetWeb());

  // The stored family is not on the web: restored from the last page, the
  // page left active is the last one remaining.
  sheet->setCurrentWidget(view->GetWebReferencement());
  view->RestoreFiche();
  EXPECT_EQ(sheet->count(), pages);
  EXPECT_EQ(sheet->currentWidget(), view->GetWeb());
  EXPECT_FALSE(view->GetWeb()->GetWeb()->Box()->isChecked());

  // Unticked on "Web", the pages go and "Web" stays active.
  CocherWeb(view);
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored(position)[F::OptionGroupe1.offset], 1);
  view->GetWeb()->GetWeb()->Box()->click();
  EXPECT_EQ(sheet->count(), pages);
  EXPECT_EQ(sheet->currentWidget(), view->GetWeb());
}

TEST_F(FamilleView, TheStockAndReferencingSettingsAreBoundAndSavedWithTheFamily) {
  struct Lecteur {
    Lecteur() {
      SetLecteurLibellesBoutique([](int cause) { return cause == 2 ? Chaine("Chez le grossiste") : Chaine(); });
    }
    ~Lecteur() { SetLecteurLibellesBoutique(nullptr); }
  } lecteur;
  const long position = Famille("STOCK", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  CocherWeb(view);
  CFamWebStockDispo* stock = view->GetWebStockDispo();
  view->GetSheet()->setCurrentWidget(stock);
  auto control = [](QWidget* page, int id) { return page->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); };
  // The web shop's label replaces the text of its cause only.
  EXPECT_EQ(qobject_cast<QRadioButton*>(control(stock, CFamWebStockDispo::IDC_FOURNISSEUR))->text(),
            QStringLiteral("Chez le grossiste"));
  EXPECT_EQ(qobject_cast<QRadioButton*>(control(stock, CFamWebStockDispo::IDC_RUPTURE))->text(),
            QStringLiteral("En rupture"));

  const struct {
    int id;
    const DFieldLayout& field;
  } options[] = {{CFamWebStockDispo::IDC_EN_STOCK, F::OptionGroupe5},
                 {CFamWebStockDispo::IDC_NIVEAU, F::OptionGroupe6},
                 {CFamWebStockDispo::IDC_DELAI_FOURNISSEUR, F::OptionGroupe8},
                 {CFamWebStockDispo::IDC_AFFICHER_DELAI, F::OptionGroupe4},
                 {CFamWebStockDispo::IDC_MONTRER, F::OptionGroupe2},
                 {CFamWebStockDispo::IDC_VENDRE, F::OptionGroupe3}};
  int set = 0;
  for (const auto& option : options) {
    SCOPED_TRACE(option.id);
    auto* box = qobject_cast<QCheckBox*>(control(stock, option.id));
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_EQ(view->GetBuffer()[option.field.offset], 1);
    // Each box has a byte of its own.
    int now = 0;
    for (const auto& other : options) now += view->GetBuffer()[other.field.offset];
    EXPECT_EQ(now, ++set);
  }
  auto* delai = stock->GetDelai()->findChild<QLineEdit*>();
  ASSERT_NE(delai, nullptr);
  const struct {
    const char* text;
    uint16_t stored;
  } delais[] = {{"12 jours", 12}, {"abc", 0}, {"5000", CFamWebStockDispo::kDelaiMax}, {"7", 7}};
  for (const auto& cas : delais) {
    SCOPED_TRACE(cas.text);
    Type(delai, cas.text);
    EXPECT_EQ(RecordGet<uint16_t>(view->GetBuffer(), F::OptionGroupeValeur.offset), cas.stored);
  }
  qobject_cast<QRadioButton*>(control(stock, CFamWebStockDispo::IDC_FOURNISSEUR))->click();
  EXPECT_EQ(view->GetBuffer()[F::OptionGroupe7.offset], 2);

  CFamWebReferencement* referencement = view->GetWebReferencement();
  view->GetSheet()->setCurrentWidget(referencement);
  const struct {
    int id;
    const DFieldLayout& field;
    const char* text;
  } metas[] = {{CFamWebReferencement::IDC_TITRE, F::TexteWeb1, "Plomberie"},
               {CFamWebReferencement::IDC_DESCRIPTION, F::TexteWeb2, "Tubes et raccords"},
               {CFamWebReferencement::IDC_MOTS_CLES, F::TexteWeb3, "cuivre, laiton"}};
  for (const auto& meta : metas) Type(qobject_cast<QLineEdit*>(control(referencement, meta.id)), meta.text);

  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, std::vector<int>{IModifParams::grpWeb});
  EXPECT_FALSE(m_journal.dialogs[0].avertissement);
  const std::vector<uint8_t> stored = Stored(position);
  for (const auto& option : options) EXPECT_EQ(stored[option.field.offset], 1);
  EXPECT_EQ(RecordGet<uint16_t>(stored.data(), F::OptionGroupeValeur.offset), 7);
  EXPECT_EQ(stored[F::OptionGroupe7.offset], 2);
  for (const auto& meta : metas) EXPECT_EQ(ToQString(Text(stored.data(), meta.field)), ToQString(meta.text));

  // Shown again as stored.
  m_template.CloseAllDocuments(true);
  view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetWebStockDispo());
  EXPECT_EQ(view->GetWebStockDispo()->GetDelai()->value(), 7);
  EXPECT_TRUE(
      qobject_cast<QRadioButton*>(control(view->GetWebStockDispo(), CFamWebStockDispo::IDC_FOURNISSEUR))->isChecked());
  EXPECT_FALSE(view->IsModified());
}

// A picture file, and the family `code` sold on the web opened on its
// "Web::Principal" page.
class FamilleWebTextes : public FamilleView {
 protected:
  void SetUp() override {
    FamilleView::SetUp();
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(m_file, "BMP"));
  }
  CFamWebPrincipal* OpenPrincipal(long position) {
    m_view = OpenFamille(position);
    if (!m_view) return nullptr;
    if (!m_view->GetBuffer()[F::OptionGroupe1.offset]) CocherWeb(m_view);
    m_view->GetSheet()->setCurrentWidget(m_view->GetWebPrincipal());
    return m_view->GetWebPrincipal();
  }
  static bool Texte(int kind, const char* code) {
    CDescArt textes;
    return textes.Find(kind, Chaine(code)) >= 0;
  }
  static bool Image(const char* code) {
    CImages images;
    return images.Find(CImages::imageFamilleWeb, Chaine(code)) >= 0;
  }
  QTemporaryDir m_folder;
  const QString m_file = m_folder.filePath("vitrine.bmp");
  CFamilleView* m_view = nullptr;
};

TEST_F(FamilleWebTextes, TheDescriptionHeaderAndPictureAreStoredShownAgainAndDeletedWhenEmptied) {
  const long position = Famille("VITRE", false);
  CFamWebPrincipal* principal = OpenPrincipal(position);
  ASSERT_NE(principal, nullptr);
  EXPECT_TRUE(principal->GetImage()->GetInserer()->isVisibleTo(principal));
  principal->GetTexte(CFamWebDonnees::texteDescription)->setPlainText(QStringLiteral("Verres et miroirs"));
  principal->GetTexte(CFamWebDonnees::texteEntete)->setPlainText(QStringLiteral("Nouveautés"));
  ASSERT_TRUE(principal->GetImage()->ChoisirFichier(FromQString(m_file)));
  ASSERT_TRUE(m_view->Save());
  EXPECT_TRUE(Texte(CDescArt::texteFamille2, "VITRE"));
  EXPECT_TRUE(Texte(CDescArt::texteFamille1, "VITRE"));
  EXPECT_TRUE(Image("VITRE"));

  // Shown again from the store: the description first, the header second.
  m_template.CloseAllDocuments(true);
  principal = OpenPrincipal(position);
  ASSERT_NE(principal, nullptr);
  EXPECT_TRUE(principal->GetTexte(CFamWebDonnees::texteDescription)->toPlainText().contains(u"Verres"));
  EXPECT_TRUE(principal->GetTexte(CFamWebDonnees::texteEntete)->toPlainText().contains(u"Nouveautés"));
  EXPECT_TRUE(principal->GetImage()->HasBitmap());
  EXPECT_FALSE(m_view->IsModified());
  principal->GetTexte(CFamWebDonnees::texteEntete)->clear();
  principal->GetImage()->OnSupprimer();
  ASSERT_TRUE(m_view->Save());
  EXPECT_TRUE(Texte(CDescArt::texteFamille2, "VITRE"));
  EXPECT_FALSE(Texte(CDescArt::texteFamille1, "VITRE"));
  EXPECT_FALSE(Image("VITRE"));

  // Saved without the page shown, the texts stay as stored.
  m_template.CloseAllDocuments(true);
  m_view = OpenFamille(position);
  ASSERT_NE(m_view, nullptr);
  Type(m_view->GetLibelleEdit(), "Vitrerie");
  ASSERT_TRUE(m_view->Save());
  EXPECT_TRUE(Texte(CDescArt::texteFamille2, "VITRE"));
}

TEST_F(FamilleWebTextes, APictureThatCannotBeStoredLeavesTheFamilyAndItsTextsAsBefore) {
  // Another family's picture, so that a second picture record can be
  // refused.
  CImages images;
  ASSERT_TRUE(images.LoadFromFile(FromQString(m_file)));
  ASSERT_GE(images.Enregistrer(CImages::imageFamilleWeb, Chaine("AUTRE")), 0);
  const long position = Famille("VITRE", false);
  const std::vector<uint8_t> before = Stored(position);
  CFamWebPrincipal* principal = OpenPrincipal(position);
  ASSERT_NE(principal, nullptr);
  principal->GetTexte(CFamWebDonnees::texteDescription)->setPlainText(QStringLiteral("Verres et miroirs"));
  principal->GetTexte(CFamWebDonnees::texteEntete)->setPlainText(QStringLiteral("Nouveautés"));
  ASSERT_TRUE(principal->GetImage()->ChoisirFichier(FromQString(m_file)));
  const std::string table = images.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(length(rec))"));
  {
    EMessageRecorder recorder;
    EXPECT_FALSE(m_view->Save());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
  }
  EXPECT_TRUE(m_view->IsModified());
  EXPECT_FALSE(m_view->GetTable()->IsInTransaction());
  EXPECT_EQ(m_view->GetBuffer()[F::OptionGroupe1.offset], 1);
  EXPECT_EQ(Stored(position), before);
  EXPECT_FALSE(Texte(CDescArt::texteFamille2, "VITRE"));
  EXPECT_FALSE(Texte(CDescArt::texteFamille1, "VITRE"));
  EXPECT_FALSE(Image("VITRE"));

  // The same save goes through once the dossier takes it.
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "DROP INDEX essai_refus"));
  ASSERT_TRUE(m_view->Save());
  EXPECT_EQ(Stored(position)[F::OptionGroupe1.offset], 1);
  EXPECT_TRUE(Texte(CDescArt::texteFamille2, "VITRE"));
  EXPECT_TRUE(Texte(CDescArt::texteFamille1, "VITRE"));
  EXPECT_TRUE(Image("VITRE"));
  // After the refused save, emptying the header is read back right by a
  // new table (a dossier on a server once answered from stale rows).
  m_template.CloseAllDocuments(true);
  principal = OpenPrincipal(position);
  ASSERT_NE(principal, nullptr);
  principal->GetTexte(CFamWebDonnees::texteEntete)->clear();
  principal->GetImage()->OnSupprimer();
  ASSERT_TRUE(m_view->Save());
  EXPECT_TRUE(Texte(CDescArt::texteFamille2, "VITRE"));
  EXPECT_FALSE(Texte(CDescArt::texteFamille1, "VITRE"));
  EXPECT_FALSE(Image("VITRE"));
}

}  // namespace

namespace {

// A new barcode weight unit: once the family is stored and its articles
// updated, the price update prepares their converted prices (the user is
// asked first when the unit was the gram) and its window shows them, all
// while the dossier is still held.
TEST_F(FamilleView, AWeightUnitChangeConvertsTheArticlesPricesWhileTheDossierIsHeld) {
  const long position = Insert(F::kTableId, [](uint8_t* r) {
    RecordPutText(r, F::Code.offset, F::Code.width, "VRAC");
    RecordPutText(r, F::Libelle.offset, F::Libelle.width, "Vrac");
  });
  Insert(dict::Article::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "NOIX");
    RecordPutText(r, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, "VRAC");
    RecordPut(r, dict::Article::PxVenteHT0.offset, 1.5);
  });
  std::vector<bool> calls;
  auto* view = OpenFamille(position, [&](bool on) {
    calls.push_back(on);
    return true;
  });
  ASSERT_NE(view, nullptr);
  std::vector<std::pair<long, bool>> shown;
  CConversionUnitePoids::SetFenetre([&](std::unique_ptr<CPreparationMAJTarifs> preparation) {
    shown.emplace_back(preparation->NbPropositions, !calls.empty() && calls.back());
  });
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_KILOGRAMME))->click();
  {
    // No to the conversion question: nothing to show.
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdNo);
    ASSERT_TRUE(view->Save());
    EXPECT_TRUE(Heard(recorder, 4522));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  }
  // Back to the gram, then the kilogram again with a yes: the price of
  // the kilogram is proposed while the dossier is held.
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_GRAMME))->click();
  {
    EMessageRecorder recorder;
    ASSERT_TRUE(view->Save());
  }
  view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_KILOGRAMME))->click();
  calls.clear();
  shown.clear();
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::pair<long, bool>{1, true}));
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  CConversionUnitePoids::SetFenetre(nullptr);
}

}  // namespace

namespace {

// "Fidélité" excludes every article of the family: the general page's
// points are then not edited, and the change is offered to the articles
// under its own box, as the points are under theirs.
TEST_F(FamilleView, TheLoyaltyPageExcludesTheArticlesAndThePointsFollow) {
  const long position = Famille("FID", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  EXPECT_TRUE(view->GetGeneralites()->GetPoints()->isEnabled());
  Type(view->GetGeneralites()->GetPoints(), "5");
  view->GetSheet()->setCurrentWidget(view->GetFidelite());
  view->GetFidelite()->GetExclure()->Box()->click();
  EXPECT_EQ(view->GetBuffer()[F::OptionFamille1.offset], 1);
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  EXPECT_FALSE(view->GetGeneralites()->GetPoints()->isEnabled());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  EXPECT_EQ(m_journal.dialogs[0].coches, (std::vector<int>{IModifParams::grpPoints, IModifParams::grpArtFidelite}));
  EXPECT_EQ(RecordGet<int32_t>(Stored(position).data(), F::ValeurFamille.offset), 5);
}

// Time billing is for a family kept out of stock only.
TEST_F(FamilleView, TimeBillingFollowsTheOutOfStockFlag) {
  auto* view = OpenFamille(Famille("TPS", false));
  ASSERT_NE(view, nullptr);
  CFamGeneralites* page = view->GetGeneralites();
  view->GetSheet()->setCurrentWidget(page);
  QCheckBox* temps = page->GetOptions().front()->Box();
  QCheckBox* horsStock = view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_HORS_STOCK));
  ASSERT_NE(horsStock, nullptr);
  EXPECT_FALSE(temps->isEnabled());
  horsStock->click();
  ASSERT_TRUE(temps->isEnabled());
  temps->click();
  EXPECT_EQ(view->GetBuffer()[F::bOptionHorsStock.offset], 1);
  horsStock->click();
  EXPECT_EQ(view->GetBuffer()[F::bOptionHorsStock.offset], 0);
  EXPECT_FALSE(temps->isChecked());
  EXPECT_FALSE(temps->isEnabled());
}

}  // namespace

// The scales and the discount grid a family gives its articles: each
// chosen from its table, the scale's label shown, and each one's group
// offered after the save.
TEST_F(FamilleView, TheEcoTaxScalesAndTheDiscountGridAreChosenAndOfferedToTheArticles) {
  const long position = Famille("ECO", true);
  const long deee = Insert(dict::DEEE::kTableId, [](uint8_t* r) {
    RecordPut<int16_t>(r, dict::DEEE::Code.offset, 3);
    RecordPutText(r, dict::DEEE::Libelle.offset, dict::DEEE::Libelle.width, "Petits appareils");
  });
  const long mobilier = Insert(dict::EcoMobilier::kTableId, [](uint8_t* r) {
    RecordPut<int16_t>(r, dict::EcoMobilier::Ident.offset, 7);
    RecordPutText(r, dict::EcoMobilier::CodeEcoMobilier.offset, dict::EcoMobilier::CodeEcoMobilier.width, "CHAISE");
    RecordPutText(r, dict::EcoMobilier::Texte19.offset, dict::EcoMobilier::Texte19.width, "Chaises et tabourets");
  });
  const long remise = Insert(dict::Remise::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Remise::CodeRemise.offset, dict::Remise::CodeRemise.width, "R1");
  });
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  // Typed, then the record chosen in the table's list.
  auto choisir = [view](int id, const char* texte, long choisi) {
    auto* combo = view->findChild<GEditCombo*>(QStringLiteral("ctl%1").arg(id));
    ASSERT_NE(combo, nullptr);
    combo->setText(ToQString(texte));
    emit combo->textEdited(combo->text());
    combo->SetData(choisi);
  };
  view->GetSheet()->setCurrentWidget(view->GetTVATPF());
  auto* deeeTexte = view->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CFamTVATPF::IDC_DEEE_TEXTE));
  auto* ecoTexte = view->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CFamTVATPF::IDC_ECO_TEXTE));
  ASSERT_TRUE(deeeTexte && ecoTexte);
  EXPECT_TRUE(deeeTexte->text().isEmpty());
  choisir(CFamTVATPF::IDC_DEEE, "Petits", deee);
  choisir(CFamTVATPF::IDC_ECO, "CHAISE", mobilier);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), F::ValeurFamille2.offset), 3);
  EXPECT_EQ(RecordGet<int16_t>(view->GetBuffer(), F::IdEcoMobilier.offset), 7);
  EXPECT_EQ(deeeTexte->text(), "Petits appareils");
  EXPECT_EQ(ecoTexte->text(), "Chaises et tabourets");
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  choisir(CFamGeneralites::IDC_GRILLE_REMISE, "R1", remise);
  EXPECT_EQ(Text(view->GetBuffer(), F::CodeOption1).GetString(), std::string("R1"));
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  ASSERT_EQ(m_journal.dialogs.size(), 1u);
  std::vector<int> coches = m_journal.dialogs[0].coches;
  std::sort(coches.begin(), coches.end());
  std::vector<int> attendus{IModifParams::grpEcoMobilier, IModifParams::grpGrilleRemises, IModifParams::grpDEEE};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(coches, attendus);
  // Shown again from the stored family.
  view->GetSheet()->setCurrentWidget(view->GetTVATPF());
  EXPECT_EQ(deeeTexte->text(), "Petits appareils");
}

// Totalling the quantities on prints is the family's own setting: stored,
// never offered to the articles; the handheld flag is shown, not edited.
TEST_F(FamilleView, TheQuantityTotalsAreTheFamilysOwnAndTheHandheldFlagIsOnlyShown) {
  const long position = Famille("TOT", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  auto* totaliser = view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_TOTALISER));
  auto* pda = view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamGeneralites::IDC_PDA));
  ASSERT_TRUE(totaliser && pda);
  EXPECT_FALSE(pda->isEnabled());
  totaliser->click();
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored(position)[F::QteTotalFam.offset], 1);
  EXPECT_TRUE(m_journal.dialogs.empty());
}

// How the family's articles are labelled on documents is the family's own
// setting too: by quantity until "Nombre" is chosen.
TEST_F(FamilleView, TheLabelsByNumberAreStoredWithTheFamily) {
  const long position = Famille("ETQ", true);
  auto* view = OpenFamille(position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetGeneralites());
  const auto button = [view](int id) { return view->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id)); };
  ASSERT_TRUE(button(CFamGeneralites::IDC_ETIQUETTES_QUANTITE) && button(CFamGeneralites::IDC_ETIQUETTES_NOMBRE));
  EXPECT_TRUE(button(CFamGeneralites::IDC_ETIQUETTES_QUANTITE)->isChecked());
  button(CFamGeneralites::IDC_ETIQUETTES_NOMBRE)->click();
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored(position)[F::EtiquettesParNombre.offset], 1);
  EXPECT_TRUE(m_journal.dialogs.empty());
}

}  // namespace famille_view_test
