// The dossier's preferences sheet and its numbering, formats, internet and
// database pages.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "business/company/CSociete.h"
#include "business/company/EProxySettings.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/palvik/ESecretStore.h"
#include "data/GDataTable.h"
#include "dict/CondLiv.h"
#include "dict/EventLog.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/fonsar/CTreeFormat.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/EPageConfigSMS.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/app/preferences/CFuturNoPieceDlg.h"
#include "management/app/preferences/CInfosBaseDlg.h"
#include "management/app/preferences/CNewPrefDecimaux.h"
#include "ui/grid/ECategoryEditorCtrl.h"
#include "management/app/preferences/CNewPrefFormats.h"
#include "management/app/preferences/CNewPrefInternet.h"
#include "management/app/preferences/CNewPrefNumeros.h"
#include "management/app/preferences/CNewPrefPieces.h"
#include "management/app/preferences/CPrefFidelite.h"
#include "business/parties/CBonAchats.h"
#include "management/app/preferences/CNewPrefDivers.h"
#include "management/app/preferences/CNewPrefGeneral.h"
#include "management/app/preferences/CNewPrefDEB.h"
#include "management/app/preferences/CNewPrefTiers.h"
#include "ui/controls/EListBox.h"
#include "business/catalogue/CDepot.h"
#include "management/app/preferences/CNewPreferences.h"
#include "management/app/preferences/CNewPrefArticles.h"
#include "management/app/preferences/CNewPrefComptes.h"
#include "management/app/preferences/CNewPrefGammesGal.h"
#include "management/app/preferences/CNewPrefJournaux.h"
#include "management/app/AccountingFolders.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/mosgarn/EFolder.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/GEditCombo.h"
#include <QImage>
#include <QTest>
#include <filesystem>
#include "tests/management/app/DossierFixture.h"

namespace {

using dossier_fixture::Dossier;

void Entry(uint8_t* out, const char* prefix, int32_t number) {
  std::memset(out, 0, 4);
  std::memcpy(out, prefix, std::strlen(prefix));
  std::memcpy(out + 4, &number, 4);
}

long AddDocument(uint8_t type, const char* prefix, int32_t number) {
  GDataTable pieces(dict::Piece::kTableId);
  pieces.InitBuffer();
  Entry(static_cast<uint8_t*>(pieces.GetBuffer()) + 1, prefix, number);
  static_cast<uint8_t*>(pieces.GetBuffer())[0] = type;
  return pieces.Insert();
}

int CountEvents() {
  GDataTable log(dict::EventLog::kTableId);
  int count = 0;
  for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) ++count;
  return count;
}

std::string FileText(const Chaine& path) {
  std::ifstream in(path.GetString());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Preferences : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_societe = dynamic_cast<CSociete*>(m_app->GetSociete());
    ASSERT_NE(m_societe, nullptr);
    m_stored = Stored();
  }
  uint8_t* Record() { return static_cast<uint8_t*>(m_societe->GetBuffer()); }
  // The company record as the dossier holds it.
  std::vector<uint8_t> Stored() {
    GDataTable table(dict::Societe::kTableId);
    EXPECT_GE(table.GetFirst(0), 0);
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    return std::vector<uint8_t>(r, r + dict::Societe::kSize);
  }
  std::unique_ptr<CNewPreferences> Sheet() {
    return std::make_unique<CNewPreferences>(QStringLiteral("Préférences"), nullptr, *m_societe,
                                             ESchema::GetCurrent()->GetDico());
  }
  // The numbering page of `sheet`, shown.
  CNewPrefNumeros* Numeros(CNewPreferences& sheet) {
    sheet.SetActivePage(sheet.GetNumeros());
    return sheet.GetNumeros();
  }
  // Types into a counter edit as a user would.
  static void Type(CEditCompteur* edit, const char* prefix, long number) {
    Chaine chars;
    chars.Format("%-3s%10ld", prefix, number);
    edit->SetMaskedChars(chars);
    edit->OnModifyValue();
  }
  Chaine LastMessage() const {
    if (m_messages.Messages().empty()) return Chaine();
    const ERecordedMessage& last = m_messages.Messages().back();
    return last.content.IsEmpty() ? last.instruction : last.content;
  }

  CSociete* m_societe = nullptr;
  std::vector<uint8_t> m_stored;
};

}  // namespace

TEST_F(Preferences, TheTreeListsThePagesInTheirOrder) {
  auto sheet = Sheet();
  QTreeWidget* tree = sheet->GetTree();
  QStringList top;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) top << tree->topLevelItem(i)->text(0);
  EXPECT_EQ(top, (QStringList{u"Articles"_qs, u"Formats"_qs, u"Général"_qs, u"Décimales"_qs, u"Pièces"_qs,
                               u"Devis"_qs, u"Tiers"_qs, u"Divers"_qs, u"D.E.B."_qs, u"Comptabilité"_qs,
                               u"Racines de comptes comptables"_qs, u"Numéros de pièces"_qs, u"Caisse"_qs,
                               u"Gestion des gammes"_qs, u"Internet"_qs}));
  // One page per variant axis of the dossier, under the variants page.
  QTreeWidgetItem* gammes = tree->topLevelItem(13);
  ASSERT_EQ(gammes->childCount(), 2);
  EXPECT_EQ(sheet->GetGammes().size(), 2u);
  QTreeWidgetItem* internet = tree->topLevelItem(14);
  ASSERT_EQ(internet->childCount(), 2);
  EXPECT_EQ(internet->child(0)->text(0), u"Proxy HTTP"_qs);
  EXPECT_EQ(internet->child(1)->text(0), u"Proxy FTP"_qs);
  // Only the first page is made at once; another one when it is chosen.
  EXPECT_TRUE(sheet->GetArticles()->IsInitialise());
  EXPECT_FALSE(sheet->GetNumeros()->IsInitialise());
  tree->setCurrentItem(tree->topLevelItem(11));
  EXPECT_TRUE(sheet->GetNumeros()->IsInitialise());
  EXPECT_EQ(sheet->GetActivePage(), sheet->GetNumeros());
  tree->setCurrentItem(gammes->child(1));
  EXPECT_EQ(sheet->GetActivePage(), static_cast<CNewPrefPage*>(sheet->GetGammes()[1]));
}

TEST_F(Preferences, ANumberChangeIsOneLineOfTheLog) {
  uint8_t before[8], after[8];
  Entry(before, "DE", 12);
  Entry(after, "DE", 20);
  EXPECT_EQ(CNewPreferences::FormatNumberChange("Devis", before, after), Chaine("Devis (DE 12->DE 20)\n"));
  Entry(after, "FACT", 7);  // a prefix of three characters at most
  Entry(before, "", 0);
  EXPECT_EQ(CNewPreferences::FormatNumberChange("Factures", before, after), Chaine("Factures (   0->FAC7)\n"));
}

TEST_F(Preferences, TheVariantAxesMustAddUpToNine) {
  struct Case {
    uint16_t count, a, b, c;
    bool accepted;
  };
  for (const Case& test : {Case{3, 3, 3, 3, true}, Case{3, 4, 3, 3, false}, Case{0, 4, 3, 3, true},
                           Case{2, 5, 4, 0, true}, Case{1, 8, 0, 0, false}}) {
    std::memcpy(Record() + CSociete::kNbGammes, &test.count, 2);
    const uint16_t lengths[3] = {test.a, test.b, test.c};
    std::memcpy(Record() + CSociete::kLgGamme, lengths, sizeof lengths);
    m_messages.Clear();
    auto sheet = Sheet();
    EXPECT_EQ(sheet->CheckGammes(), test.accepted) << test.count << " " << test.a;
    if (!test.accepted) {
      EXPECT_EQ(LastMessage(),
                Chaine("La somme des longueurs des gammes est différente de 9 caractères, vous devez modifier les "
                       "valeurs pour valider votre paramétrage."));
    }
  }
}

TEST_F(Preferences, ACounterBehindTheDocumentsIsRefusedAndNothingIsWritten) {
  ASSERT_GE(AddDocument(20, "DE", 15), 0);
  const int events = CountEvents();
  auto sheet = Sheet();
  CNewPrefNumeros* page = Numeros(*sheet);
  CEditCompteur* quotes = page->GetEdit(26747);
  ASSERT_NE(quotes, nullptr);
  Type(quotes, "DE", 12);
  EXPECT_FALSE(page->CheckNumero(20));
  EXPECT_EQ(LastMessage(), Chaine("Devis : Dernier Numéro utilisé DE 15"));
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(page->GetDernierControle(), quotes);
  EXPECT_TRUE(quotes->hasSelectedText());
  EXPECT_EQ(quotes->selectionStart(), 0);
  EXPECT_EQ(Stored(), m_stored);
  EXPECT_EQ(CountEvents(), events);
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
  // Equal is not behind; a prefix without documents passes.
  Type(quotes, "DE", 15);
  EXPECT_TRUE(page->CheckNumero(20));
  Type(quotes, "ZZ", 3);
  EXPECT_TRUE(page->CheckNumero(20));
  // The greatest number.
  int32_t max = 2147483647;
  std::memcpy(Record() + dict::Societe::NumPiece.offset + 4, &max, 4);
  m_messages.Clear();
  EXPECT_FALSE(page->CheckNumero(20));
  EXPECT_NE(LastMessage().Find("dépasse le maximum  2147483647"), -1);
  max = -5;
  std::memcpy(Record() + dict::Societe::NumPiece.offset + 4, &max, 4);
  EXPECT_FALSE(page->CheckNumero(20));
  sheet->CancelPreferences();
}

// A change of decimals reaches the dictionary only when OK succeeds: a
// refused counter, then Cancel, leave it as it was, in memory and on disk.
TEST_F(Preferences, ARefusalOrCancelKeepsTheDecimals) {
  ASSERT_GE(AddDocument(20, "DE", 15), 0);
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  const Chaine dicoPath = Chaine(m_data.c_str()) + "/tralon.dic";
  const std::string file = FileText(dicoPath);
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetDecimaux());
  auto& rows = sheet->GetDecimaux()->GetEditeur().GetRows();
  ASSERT_FALSE(rows.empty());
  const Chaine id(rows[0].id);
  const int before = dico->GetPrecision(id, 0);
  rows[0].choice = rows[0].first == 4 ? 3 : 4;
  ASSERT_TRUE(sheet->GetDecimaux()->IsModified());
  Type(Numeros(*sheet)->GetEdit(26747), "DE", 12);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(dico->GetPrecision(id, 0), before);
  EXPECT_EQ(FileText(dicoPath), file);
  sheet->reject();
  EXPECT_EQ(dico->GetPrecision(id, 0), before);
  EXPECT_EQ(FileText(dicoPath), file);
  EXPECT_EQ(Stored(), m_stored);
}

TEST_F(Preferences, OkWritesTheRecordAndTheNumberingLogTogether) {
  Entry(Record() + dict::Societe::NumPiece.offset, "DE", 12);
  Record()[CSociete::kModeleParTiers] = 0;
  ASSERT_GE(m_societe->Update(), 0);
  const int events = CountEvents();
  auto sheet = Sheet();
  CNewPrefNumeros* page = Numeros(*sheet);
  Type(page->GetEdit(26747), "DE", 20);
  page->findChild<QCheckBox*>(u"ctl27578"_qs)->setChecked(true);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  int32_t number;
  std::memcpy(&number, stored.data() + dict::Societe::NumPiece.offset + 4, 4);
  EXPECT_EQ(number, 20);
  EXPECT_EQ(stored[CSociete::kModeleParTiers], 1);
  EXPECT_EQ(CountEvents(), events + 1);
  GDataTable log(dict::EventLog::kTableId);
  long last = -1;
  for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) last = p;
  ASSERT_GE(log.RePos(last), 0);
  log.LoadBlobs();
  std::string text;
  ASSERT_TRUE(log.GetBlobValue(dict::EventLog::Texte.id, text));
  EXPECT_EQ(text, "Devis (DE 12->DE 20)\n");
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
}

TEST_F(Preferences, CancelPutsTheWholeRecordBackAndWritesNothing) {
  const std::vector<uint8_t> before(Record(), Record() + dict::Societe::kSize);
  const int events = CountEvents();
  auto sheet = Sheet();
  CNewPrefNumeros* page = Numeros(*sheet);
  Type(page->GetEdit(26747), "QQ", 44);
  Type(page->GetEdit(CNewPrefNumeros::IDC_DECAISSEMENT), "DD", 9);
  // Past the first 3,945 bytes too: the default depot.
  Record()[dict::Societe::kSize - 1] ^= 0x5A;
  page->findChild<QCheckBox*>(u"ctl27578"_qs)->toggle();
  sheet->reject();
  EXPECT_EQ(std::vector<uint8_t>(Record(), Record() + dict::Societe::kSize), before);
  EXPECT_EQ(Stored(), m_stored);
  EXPECT_EQ(CountEvents(), events);
}

TEST_F(Preferences, ARemittanceCounterBehindThePaymentsIsRefused) {
  GDataTable payments(dict::Paiement::kTableId);
  payments.InitBuffer();
  auto* p = static_cast<uint8_t*>(payments.GetBuffer());
  p[dict::Paiement::Origine.offset] = 0;
  Entry(p + dict::Paiement::PrefixeRemise.offset, "RB", 30);
  ASSERT_GE(payments.Insert(), 0);
  Entry(Record() + dict::Societe::PrefixeRemiseSuivant.offset, "RB", 29);
  auto sheet = Sheet();
  Numeros(*sheet);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(LastMessage(), Chaine("Remise en banque : Dernier Numéro utilisé RB 30"));
  EXPECT_EQ(Stored(), m_stored);
  Entry(Record() + dict::Societe::PrefixeRemiseSuivant.offset, "RB", 30);
  EXPECT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
}

TEST_F(Preferences, EachCategoryShowsItsCounters) {
  auto sheet = Sheet();
  CNewPrefNumeros* page = Numeros(*sheet);
  sheet->show();
  auto* categories = page->findChild<QListWidget*>(u"ctl25905"_qs);
  auto* ht = page->findChild<QRadioButton*>(u"ctl25582"_qs);
  auto* ttc = page->findChild<QRadioButton*>(u"ctl25583"_qs);
  auto visible = [&](int id) { return page->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))->isVisible(); };
  EXPECT_TRUE(ht->isChecked());
  EXPECT_TRUE(visible(26747));
  EXPECT_TRUE(visible(25572));
  EXPECT_FALSE(visible(25586));
  ttc->setChecked(true);
  EXPECT_FALSE(visible(25572));
  EXPECT_TRUE(visible(25586));
  categories->setCurrentRow(2);  // Stock
  EXPECT_FALSE(ht->isVisible());
  EXPECT_FALSE(ttc->isVisible());
  for (int id : {26962, 26965, 26967, 26969, 26754, 25578, 25579, 25580, 25584, 25593}) EXPECT_TRUE(visible(id)) << id;
  EXPECT_FALSE(visible(26747));
  categories->setCurrentRow(3);  // Autres
  int shown = 0;
  for (const SCompteurPref& c : CNewPrefNumeros::Compteurs()) shown += visible(c.edit);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(visible(CNewPrefNumeros::IDC_REMISE));
  EXPECT_TRUE(visible(CNewPrefNumeros::IDC_DECAISSEMENT));
  sheet->CancelPreferences();
}

TEST_F(Preferences, TheInvoiceScheduleStartsOnTheFirstOfNextMonth) {
  Entry(Record() + dict::Societe::ClientAvoirsFacturesCompteur.offset, "FA", 100);
  std::memset(Record() + dict::Societe::ChgtNum.offset, 0, dict::Societe::ChgtNum.width * 5);
  ASSERT_GE(m_societe->Update(), 0);
  m_stored = Stored();
  CFuturNoPieceDlg dialog(nullptr, *m_societe);
  dialog.SetAujourdhui(EDate(2026, 3, 17));
  dialog.show();
  EXPECT_FALSE(dialog.GetCheck()->isChecked());
  dialog.GetCheck()->click();
  EXPECT_EQ(dialog.GetDate(0), EDate(2026, 4, 1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dialog.GetEntry(0))), "FA");
  EXPECT_TRUE(dialog.GetNumero()->isEnabled());
  // December goes to the next year; a kind switched off loses its date.
  dialog.SetAujourdhui(EDate(2026, 12, 5));
  dialog.GetCombo()->setCurrentIndex(3);
  dialog.GetCheck()->click();
  EXPECT_EQ(dialog.GetDate(3), EDate(2027, 1, 1));
  dialog.GetCheck()->click();
  EXPECT_FALSE(dialog.GetDate(3).IsValid());
  // Nothing reaches the record before OK.
  EXPECT_EQ(Stored(), m_stored);
  dialog.accept();
  const std::vector<uint8_t> stored = Stored();
  EDate date;
  std::memcpy(&date, stored.data() + dict::Societe::ChgtNum.offset, 4);
  EXPECT_EQ(date, EDate(2026, 4, 1));
  std::memcpy(&date, stored.data() + dict::Societe::ChgtNum.offset + 3 * dict::Societe::ChgtNum.width, 4);
  EXPECT_FALSE(date.IsValid());
}

TEST_F(Preferences, AScheduleBehindTheInvoicesIsRefused) {
  ASSERT_GE(AddDocument(23, "FA", 150), 0);
  Entry(Record() + dict::Societe::ClientAvoirsFacturesCompteur.offset, "FA", 100);
  CFuturNoPieceDlg dialog(nullptr, *m_societe);
  dialog.show();
  dialog.GetCheck()->click();
  dialog.accept();
  EXPECT_EQ(LastMessage(), Chaine("Factures : Dernier Numéro utilisé FA 150"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Stored(), m_stored);
}

// The formats page on a list of its own.
class FormatsPage : public Preferences {
 protected:
  void SetUp() override {
    Preferences::SetUp();
    m_list.SetPaths(Chaine((m_root + "/system.xml").c_str()), Chaine((m_root + "/user.xml").c_str()));
    ASSERT_TRUE(m_list.LoadXml());
    CFormat format;
    format.name = "Prix 2";
    format.type = CFormat::kDouble;
    format.decimales = 2;
    format.couleurNegatif = 0xFF0000;
    format.couleurZero = 0x808080;
    format.couleurPositif = 0x0000FF;
    format.description = "Deux décimales";
    ASSERT_TRUE(m_list.SetUserFormat(format));
    m_page = std::make_unique<CNewPrefFormats>(&m_list);
    m_page->EnsureInitialised();
  }
  void Select(const char* name) { ASSERT_TRUE(m_page->GetTree()->SelectFormat(name)); }
  QPushButton* Button(int id) { return m_page->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id)); }

  CListFormat m_list;
  std::unique_ptr<CNewPrefFormats> m_page;
};

TEST_F(FormatsPage, ACategoryHasNoFormatToDeleteOrPreview) {
  m_page->GetTree()->setCurrentItem(m_page->GetTree()->topLevelItem(0));
  EXPECT_FALSE(Button(CNewPrefFormats::IDC_SUPPRIMER)->isEnabled());
  EXPECT_FALSE(Button(CNewPrefFormats::IDC_DEFAUT)->isEnabled());
  EXPECT_EQ(m_page->findChild<QLabel*>(u"ctl25646"_qs)->text(), u"Catégorie de formats"_qs);
  Chaine text;
  uint32_t colour = 0;
  EXPECT_FALSE(m_page->GetApercu(text, colour));
  // A system format cannot be deleted; a user one can.
  Select("Montant");
  EXPECT_FALSE(Button(CNewPrefFormats::IDC_SUPPRIMER)->isEnabled());
  Select("Prix 2");
  EXPECT_TRUE(Button(CNewPrefFormats::IDC_SUPPRIMER)->isEnabled());
}

TEST_F(FormatsPage, ThePreviewTakesTheColourOfTheSign) {
  Select("Prix 2");
  struct Case {
    const char* typed;
    const char* shown;
    uint32_t colour;
  };
  for (const Case& test : {Case{"-3,5", "-3,50", 0xFF0000}, Case{"0", "0,00", 0x808080}, Case{"12.25", "12,25", 0x0000FF}}) {
    m_page->GetTest()->setText(QString::fromUtf8(test.typed));
    emit m_page->GetTest()->textEdited(m_page->GetTest()->text());
    Chaine text;
    uint32_t colour = 0;
    ASSERT_TRUE(m_page->GetApercu(text, colour));
    EXPECT_EQ(text, Chaine(test.shown));
    EXPECT_EQ(colour, test.colour) << test.typed;
  }
  Select("Booléen");
  EXPECT_FALSE(m_page->GetTest()->isVisibleTo(m_page.get()));
  EXPECT_TRUE(m_page->GetTestBooleen()->isVisibleTo(m_page.get()));
  m_page->GetTestBooleen()->setCurrentIndex(0);
  Chaine text;
  uint32_t colour = 0;
  ASSERT_TRUE(m_page->GetApercu(text, colour));
  EXPECT_EQ(text, Chaine("Non"));
  EXPECT_EQ(colour, m_list.GetFormat("Booléen")->couleurNegatif);
}

TEST_F(FormatsPage, DeletionAndDefaultChangeTheListOnlyWhenAsked) {
  Select("Prix 2");
  m_messages.QueueAnswer(EAppServices::kIdNo);
  m_page->OnSupprimer();
  EXPECT_NE(m_list.GetFormat("Prix 2"), nullptr);
  EXPECT_FALSE(m_page->IsFormatsModifies());
  m_page->OnDefaut();
  EXPECT_TRUE(m_list.GetFormat("Prix 2")->defaut);
  EXPECT_FALSE(m_list.GetFormat("Décimal 2")->defaut);
  EXPECT_FALSE(Button(CNewPrefFormats::IDC_DEFAUT)->isEnabled());
  EXPECT_TRUE(m_page->IsFormatsModifies());
  m_messages.QueueAnswer(EAppServices::kIdYes);
  m_page->OnSupprimer();
  EXPECT_EQ(m_list.GetFormat("Prix 2"), nullptr);
  EXPECT_TRUE(m_list.GetFormat("Décimal 2")->defaut);
  // Saved, then read again.
  ASSERT_TRUE(m_page->OnOK());
  CListFormat again;
  again.SetPaths(Chaine((m_root + "/system.xml").c_str()), Chaine((m_root + "/user.xml").c_str()));
  ASSERT_TRUE(again.LoadXml());
  EXPECT_EQ(again.GetFormat("Prix 2"), nullptr);
  EXPECT_EQ(again.GetFormats().size(), CListFormat::BuiltInFormats().size());
}

TEST(ListFormat, FilesThatBreakABoundAreRefusedWhole) {
  std::vector<CFormat> formats;
  std::vector<std::pair<int, Chaine>> defaults;
  const std::string longName(CListFormat::kMaxName + 1, 'x');
  std::string many = "<formats>";
  for (size_t i = 0; i <= CListFormat::kMaxFormats; ++i)
    many += "<format name=\"f" + std::to_string(i) + "\" type=\"1\"/>";
  many += "</formats>";
  for (const std::string& bad :
       {std::string("<formats><format name=\"a\" type=\"3\"/></formats>"),
        "<formats><format name=\"" + longName + "\" type=\"0\"/></formats>",
        std::string("<!DOCTYPE formats [<!ENTITY e \"x\">]><formats/>"),
        std::string("<formats><format name=\"a\" type=\"2\" decimals=\"12\"/></formats>"),
        std::string("<formats><format name=\"a\" type=\"0\" negative=\"red\"/></formats>"),
        std::string("<formats><a><b><c><d/></c></b></a></formats>"), std::string("<autre/>"),
        std::string("<formats><format name=\"a\" type=\"0\">"), many}) {
    EXPECT_FALSE(CListFormat::ParseXml(QByteArray::fromStdString(bad), false, formats, defaults)) << bad.substr(0, 60);
  }
  ASSERT_TRUE(CListFormat::ParseXml(
      "<formats><format name=\"a\" type=\"12\" decimals=\"128\"><description>Libre</description></format>"
      "<default type=\"20\" name=\"a\"/></formats>",
      false, formats, defaults));
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].decimales, CFormat::kDecimalesLibres);
  EXPECT_EQ(formats[0].description, Chaine("Libre"));
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(defaults[0].first, CFormat::kDouble);
}

TEST_F(Preferences, OldProxySettingsAreMovedOnceAndWiped) {
  const ERegKey old(Chaine("Paramètres du Réseau"));
  ASSERT_TRUE(old["Proxy"].Set(1u));
  ASSERT_TRUE(old["Address IP"].Set(Chaine("proxy.local")));
  ASSERT_TRUE(old["Port"].Set(3128u));
  ASSERT_TRUE(old["Login"].Set(Chaine("jean")));
  ASSERT_TRUE(old["Password"].Set(Chaine("s3cret-mot")));
  EHTTPProxy proxy = LoadHttpProxy();
  EXPECT_TRUE(proxy.useProxy);
  EXPECT_EQ(proxy.server, Chaine("proxy.local"));
  EXPECT_EQ(proxy.port, 3128);
  EXPECT_EQ(proxy.user, Chaine("jean"));
  EXPECT_EQ(proxy.password, "s3cret-mot");
  EXPECT_FALSE(old.Exist());
  // The password is nowhere in the clear in the settings.
  EXPECT_EQ(FileText(old.GetStoreFile()).find("s3cret-mot"), std::string::npos);
  if (!ESecretStore::HasKeyring()) {
    struct stat info {};
    ASSERT_EQ(stat(ESecretStore::GetFilePath().GetString(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FileText(ESecretStore::GetFilePath()).find("s3cret-mot"), std::string::npos);
  }
  // Once: a later change of the page is what stays.
  auto sheet = Sheet();
  CNewPrefConfigProxyHTTP* page = nullptr;
  for (CNewPrefPage* p : sheet->GetPages())
    if (auto* http = dynamic_cast<CNewPrefConfigProxyHTTP*>(p)) page = http;
  ASSERT_NE(page, nullptr);
  sheet->SetActivePage(page);
  EXPECT_EQ(page->GetServeur()->text(), u"proxy.local"_qs);
  page->GetUtiliser()->setChecked(false);
  ASSERT_TRUE(sheet->SavePreferences());
  EXPECT_FALSE(LoadHttpProxy().useProxy);
}

TEST_F(Preferences, AnOldProxySwitchedOffIsDroppedAndNoSwitchLeavesTheKey) {
  const ERegKey old(Chaine("Paramètres du Réseau"));
  ASSERT_TRUE(old["Proxy"].Set(0u));
  ASSERT_TRUE(old["Address IP"].Set(Chaine("ancien")));
  EXPECT_FALSE(LoadHttpProxy().useProxy);
  EXPECT_FALSE(old.Exist());
  EXPECT_FALSE(ERegKey(Chaine("Proxy HTTP"))["Serveur"].Exist());
  ASSERT_TRUE(old["Address IP"].Set(Chaine("autre")));
  LoadHttpProxy();
  EXPECT_EQ(old["Address IP"].Get(Chaine()), Chaine("autre"));
}

TEST_F(Preferences, TheWebShopProxyBlock) {
  SWebShopProxy block;
  block.directConnection = 7;
  block.server[0] = block.user[0] = block.password[0] = 'x';
  block.port = 5;
  FillWebShopProxy(block);
  EXPECT_EQ(block.directConnection, 1);
  EXPECT_EQ(block.server[0], 0);
  EXPECT_EQ(block.port, 0);
  EXPECT_EQ(block.user[0], 0);
  EXPECT_EQ(block.password[0], 0);
  EHTTPProxy proxy;
  proxy.useProxy = true;
  proxy.server = Chaine(std::string(200, 's').c_str());
  proxy.port = 8080;
  proxy.user = "u";
  proxy.password = "p";
  ASSERT_TRUE(EProxyFile(EProxyFile::kHttp).Write(proxy));
  FillWebShopProxy(block);
  EXPECT_EQ(block.directConnection, 0);
  EXPECT_EQ(std::string(block.server), std::string(127, 's'));
  EXPECT_EQ(block.port, 8080);
  EXPECT_STREQ(block.user, "u");
  EXPECT_STREQ(block.password, "p");
}

TEST_F(Preferences, TheDatabaseInformation) {
  ASSERT_GE(AddDocument(20, "DE", 1), 0);
  CInfosBaseDlg dialog;
  dialog.show();
  EXPECT_EQ(dialog.GetTexte(25847), u"1"_qs);
  EXPECT_EQ(dialog.GetTexte(25841), u"0"_qs);
  EXPECT_FALSE(dialog.GetTexte(25840).isEmpty());
  EXPECT_NE(dialog.GetTexte(25840), u"-"_qs);
  // Each table by its name as the dictionary writes it, whole.
  for (const auto& [id, nom] : std::initializer_list<std::pair<int, QString>>{
           {25840, u"Articles"_qs}, {25846, u"Pièces"_qs}, {25849, u"Lignes de pièce"_qs},
           {25855, u"Commerciaux / Vendeurs"_qs}, {25861, u"Échéances"_qs}, {25867, u"Paiements"_qs}})
    EXPECT_EQ(dialog.GetTexte(id), nom) << id;
  EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+$"_qs).match(dialog.GetTexte(CInfosBaseDlg::IDC_VERSION)).hasMatch())
      << dialog.GetTexte(CInfosBaseDlg::IDC_VERSION).toStdString();
  if (!ESchema::IsServerFolder(ESchema::GetCurrent()->GetPathFile())) {
    EXPECT_EQ(dialog.GetTexte(25842), u"4"_qs);
  }
}

namespace {

// One HTTP exchange on 127.0.0.1: the request is kept, the answer has the
// given status.
class HttpListener {
 public:
  explicit HttpListener(int status) : m_status(status) {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(m_socket, 1);
    socklen_t len = sizeof addr;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~HttpListener() {
    if (m_thread.joinable()) m_thread.join();
    close(m_socket);
  }
  int Port() const { return m_port; }
  std::string Request() {
    if (m_thread.joinable()) m_thread.join();
    return m_request;
  }

 private:
  void Serve() {
    pollfd wait{m_socket, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) return;
    const int client = accept(m_socket, nullptr, nullptr);
    char buffer[4096];
    size_t expected = std::string::npos;
    while (m_request.size() < expected) {
      pollfd in{client, POLLIN, 0};
      if (poll(&in, 1, 10000) <= 0) break;
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      m_request.append(buffer, static_cast<size_t>(n));
      const size_t end = m_request.find("\r\n\r\n");
      const size_t length = m_request.find("Content-Length: ");
      if (end != std::string::npos && length != std::string::npos)
        expected = end + 4 + std::stoul(m_request.substr(length + 16));
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(m_status) + " X\r\nContent-Length: 2\r\n\r\nok";
    (void)!write(client, answer.data(), answer.size());
    close(client);
  }
  int m_socket = -1, m_port = 0, m_status;
  std::thread m_thread;
  std::string m_request;
};

class SmsProviders : public Preferences {
 protected:
  void SetUp() override {
    Preferences::SetUp();
    ESMSProviders::Register(std::make_unique<EHttpSMSProvider>("Passerelle"));
  }
  void TearDown() override {
    ESMSProviders::Clear();
    Preferences::TearDown();
  }
};

}  // namespace

TEST_F(Preferences, WithoutAProviderThereIsNoSmsPage) {
  auto sheet = Sheet();
  for (CNewPrefPage* page : sheet->GetPages()) EXPECT_EQ(dynamic_cast<CNewPrefConfigSMS*>(page), nullptr);
}

TEST_F(SmsProviders, ThePageSitsBeforeTheProxiesAndItsKeyIsKeptSecret) {
  auto sheet = Sheet();
  QTreeWidgetItem* internet = sheet->GetTree()->findItems(u"Internet"_qs, Qt::MatchExactly).value(0);
  ASSERT_NE(internet, nullptr);
  ASSERT_EQ(internet->childCount(), 3);
  EXPECT_EQ(internet->child(0)->text(0), u"SMS"_qs);
  CNewPrefConfigSMS* page = nullptr;
  for (CNewPrefPage* p : sheet->GetPages())
    if (auto* sms = dynamic_cast<CNewPrefConfigSMS*>(p)) page = sms;
  ASSERT_NE(page, nullptr);
  sheet->SetActivePage(page);
  page->GetPage()->GetAdresse()->setText(u"https://sms.example/envoi"_qs);
  page->GetPage()->GetExpediteur()->setText(u"Boutique"_qs);
  page->GetPage()->GetCle()->setText(u"cle-tres-secrete"_qs);
  ASSERT_TRUE(sheet->SavePreferences());
  const ERegKey settings(Chaine("SMS\\Passerelle"));
  EXPECT_EQ(settings["Adresse"].Get(Chaine()), Chaine("https://sms.example/envoi"));
  EXPECT_EQ(FileText(settings.GetStoreFile()).find("cle-tres-secrete"), std::string::npos);
  std::string key;
  ASSERT_TRUE(ESecretStore::Read("SMS Passerelle", key));
  EXPECT_EQ(key, "cle-tres-secrete");
}

TEST_F(SmsProviders, AMessageIsPostedOnlyToAnAllowedAddress) {
  for (const char* refused : {"http://sms.example/envoi", "http://localhost:1@evil.example/", "ftp://127.0.0.1/",
                              "file:///etc/passwd", ""})
    EXPECT_FALSE(EHttpSMSProvider::IsAllowedAddress(refused)) << refused;
  EXPECT_TRUE(EHttpSMSProvider::IsAllowedAddress("https://sms.example/envoi"));
  ESMSProvider* provider = ESMSProviders::GetCurrent();
  ASSERT_NE(provider, nullptr);
  const ERegKey settings(Chaine("SMS\\Passerelle"));
  Chaine error;
  ASSERT_TRUE(settings["Adresse"].Set(Chaine("http://evil.example/")));
  EXPECT_FALSE(provider->Send("+33600000000", "Bonjour", error));
  EXPECT_FALSE(error.IsEmpty());
  for (int status : {200, 403}) {
    HttpListener listener(status);
    Chaine url;
    url.Format("http://127.0.0.1:%d/envoi", listener.Port());
    ASSERT_TRUE(settings["Adresse"].Set(url));
    ASSERT_TRUE(settings["Expediteur"].Set(Chaine("Boutique")));
    ASSERT_TRUE(ESecretStore::Write("SMS Passerelle", "jeton"));
    error = Chaine();
    EXPECT_EQ(provider->Send("+33600000000", "Commande prête", error), status == 200) << error.GetString();
    const std::string request = listener.Request();
    EXPECT_NE(request.find("Authorization: Bearer jeton"), std::string::npos);
    EXPECT_NE(request.find("from=Boutique&to=%2B33600000000&text=Commande%20pr%C3%AAte"), std::string::npos)
        << request;
  }
}

TEST_F(Preferences, WhileAnotherProgramUsesTheDossierNothingIsWritten) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  ESchema other;
  ESchema* current = ESchema::GetCurrent();
  ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
  ESchema::SetCurrent(current);
  const int events = CountEvents();
  auto sheet = Sheet();
  Type(Numeros(*sheet)->GetEdit(26747), "NV", 3);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(LastMessage(), Chaine("Pour modifier les préférences, vérifiez que personne ne travaille sur le dossier !"));
  EXPECT_EQ(Stored(), m_stored);
  EXPECT_EQ(CountEvents(), events);
  EXPECT_FALSE(current->IsExclusive());
  // Once the other program is gone, the same OK goes through.
  other.Close();
  EXPECT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(CountEvents(), events + 1);
}

namespace {

namespace s = dict::Societe;

class DocumentsPage : public Preferences {
 protected:
  // Sets bytes of the company record as the dossier holds them.
  void StoreBytes(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    for (auto [offset, value] : bytes) Record()[offset] = value;
    ASSERT_GE(m_societe->Update(), 0);
    m_stored = Stored();
  }
  CNewPrefPieces* Pieces(CNewPreferences& sheet) {
    sheet.SetActivePage(sheet.GetPieces());
    return sheet.GetPieces();
  }
  static void Click(COptionTreeCtrlPrefPieces* tree, int id, bool checked) {
    QTreeWidgetItem* item = tree->GetItem(id);
    ASSERT_NE(item, nullptr) << id;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
  static bool Usable(COptionTreeCtrlPrefPieces* tree, int id) {
    return tree->GetItem(id) && (tree->GetItem(id)->flags() & Qt::ItemIsEnabled);
  }
  static void AddDepots() {
    GDataTable depots(CDepot::kTableId);
    for (const char* code : {"2", "3"}) {
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, code);
      ASSERT_GE(depots.Insert(), 0);
    }
    CDepot().ChargerCache();
  }
};

}  // namespace

TEST_F(DocumentsPage, WithOneDepotThereIsNoTransferOptionAndItsByteIsCleared) {
  StoreBytes({{s::WarnNegativeStockMakes.offset, 1}, {s::OptionStockDepot.offset, 1}});
  auto sheet = Sheet();
  CNewPrefPieces* page = Pieces(*sheet);
  EXPECT_EQ(page->GetTree()->GetItem(CNewPrefPieces::kTransfertRupture), nullptr);
  EXPECT_EQ(page->GetTree()->GetCheck(CNewPrefPieces::kRupture), 1);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(stored[s::OptionStockDepot.offset], 0);
  EXPECT_EQ(stored[s::WarnNegativeStockMakes.offset], 1);
}

TEST_F(DocumentsPage, TheStockWarningRulesItsTwoDependents) {
  AddDepots();
  StoreBytes({{s::WarnNegativeStockMakes.offset, 1}, {s::OptionStockDepot.offset, 1},
              {s::NegativeStockMakesVente.offset, 1}});
  auto sheet = Sheet();
  COptionTreeCtrlPrefPieces* tree = Pieces(*sheet)->GetTree();
  const int dependents[] = {CNewPrefPieces::kTransfertRupture, CNewPrefPieces::kStockInsuffisant};
  for (int id : dependents) {
    EXPECT_EQ(tree->GetCheck(id), 1) << id;
    EXPECT_TRUE(Usable(tree, id)) << id;
  }
  Click(tree, CNewPrefPieces::kRupture, false);
  for (int id : dependents) {
    EXPECT_EQ(tree->GetCheck(id), 0) << id;
    EXPECT_FALSE(Usable(tree, id)) << id;
  }
  // Checked again: usable, still unchecked.
  Click(tree, CNewPrefPieces::kRupture, true);
  for (int id : dependents) {
    EXPECT_EQ(tree->GetCheck(id), 0) << id;
    EXPECT_TRUE(Usable(tree, id)) << id;
  }
  Click(tree, CNewPrefPieces::kTransfertRupture, true);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(stored[s::OptionStockDepot.offset], 1);
  EXPECT_EQ(stored[s::NegativeStockMakesVente.offset], 0);

  // With the warning off the transfer option is not stored whatever the
  // tree shows.
  auto again = Sheet();
  tree = Pieces(*again)->GetTree();
  Click(tree, CNewPrefPieces::kRupture, false);
  ASSERT_TRUE(again->SavePreferences()) << LastMessage().GetString();
  stored = Stored();
  EXPECT_EQ(stored[s::WarnNegativeStockMakes.offset], 0);
  EXPECT_EQ(stored[s::OptionStockDepot.offset], 0);
}

TEST_F(DocumentsPage, WithoutTheStockWarningTheDependentsOpenGreyedAndTheRefusalIsCleared) {
  AddDepots();
  StoreBytes({{s::WarnNegativeStockMakes.offset, 0}, {s::OptionStockDepot.offset, 1},
              {s::NegativeStockMakesVente.offset, 1}});
  auto sheet = Sheet();
  COptionTreeCtrlPrefPieces* tree = Pieces(*sheet)->GetTree();
  EXPECT_EQ(Record()[s::NegativeStockMakesVente.offset], 0);
  EXPECT_EQ(tree->GetCheck(CNewPrefPieces::kStockInsuffisant), 0);
  EXPECT_EQ(tree->GetCheck(CNewPrefPieces::kTransfertRupture), 1);
  EXPECT_FALSE(Usable(tree, CNewPrefPieces::kTransfertRupture));
  EXPECT_FALSE(Usable(tree, CNewPrefPieces::kStockInsuffisant));
}

TEST_F(DocumentsPage, ARadioByteOfAnyNonZeroValueShowsTheSecondRadioAndIsWrittenBackAsOne) {
  StoreBytes({{s::EncaissementsSurDebitsSur.offset, 2}, {s::ClientSurArtSur.offset, 7},
              {s::UniquementNetPoidsUniquement2.offset, 0}, {s::InclusTaxeSaisiPx.offset, 5}});
  auto sheet = Sheet();
  COptionTreeCtrlPrefPieces* tree = Pieces(*sheet)->GetTree();
  struct Case {
    int first, second;
    bool secondChecked;
  };
  for (const Case& c : {Case{CNewPrefPieces::kTvaDebitsVentes, CNewPrefPieces::kTvaEncaissementsVentes, true},
                        Case{CNewPrefPieces::kRemiseArticle, CNewPrefPieces::kRemiseClient, true},
                        Case{CNewPrefPieces::kPoidsBrutAchats, CNewPrefPieces::kPoidsNetAchats, false}}) {
    EXPECT_EQ(tree->GetCheck(c.first), !c.secondChecked) << c.first;
    EXPECT_EQ(tree->GetCheck(c.second), c.secondChecked) << c.second;
  }
  // A radio cannot be unchecked; choosing the other one unchecks it.
  Click(tree, CNewPrefPieces::kPoidsBrutAchats, false);
  EXPECT_EQ(tree->GetCheck(CNewPrefPieces::kPoidsBrutAchats), 1);
  Click(tree, CNewPrefPieces::kPoidsNetAchats, true);
  EXPECT_EQ(tree->GetCheck(CNewPrefPieces::kPoidsBrutAchats), 0);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(stored[s::EncaissementsSurDebitsSur.offset], 1);
  EXPECT_EQ(stored[s::ClientSurArtSur.offset], 1);
  EXPECT_EQ(stored[s::UniquementNetPoidsUniquement2.offset], 1);
  EXPECT_EQ(stored[s::InclusTaxeSaisiPx.offset], 1);
}

TEST_F(DocumentsPage, ASheetValidatedWithoutThePageLeavesItsBytes) {
  StoreBytes({{s::WarnNegativeStockMakes.offset, 0}, {s::OptionStockDepot.offset, 1},
              {s::NegativeStockMakesVente.offset, 1}, {s::EncaissementsSurDebitsSur.offset, 2},
              {s::InclusTaxeSaisiPx.offset, 5}});
  auto sheet = Sheet();
  EXPECT_FALSE(sheet->GetPieces()->IsInitialise());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored(), m_stored);
}

TEST_F(DocumentsPage, TheWeightUnitIsTheRecordsAndCancelPutsItBack) {
  StoreBytes({{s::UnitePoids.offset, 2}});
  auto sheet = Sheet();
  QComboBox* unit = Pieces(*sheet)->GetUnitePoids();
  EXPECT_EQ(unit->currentText(), u"Tonne"_qs);
  unit->setCurrentIndex(unit->findData(3));
  EXPECT_EQ(Record()[s::UnitePoids.offset], 3);
  EXPECT_TRUE(sheet->GetPieces()->IsModifie());
  sheet->CancelPreferences();
  EXPECT_EQ(Record()[s::UnitePoids.offset], 2);
  EXPECT_EQ(Stored(), m_stored);
}

TEST_F(Preferences, CivilitiesKeepTheirLinesPlaces) {
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetTiers());
  QListWidget* list = sheet->GetTiers()->GetCivilites()->GetList();
  list->clear();
  for (const char* text : {"M.", "", "Mme", "Un titre bien plus long que vingt"}) {
    auto* item = new QListWidgetItem(ToQString(text), list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  const char* expected[] = {"M.", "", "Mme", "Un titre bien plus l"};
  for (int i = 0; i < CSociete::kNbCivilites; ++i) {
    const char* entry = reinterpret_cast<const char*>(Record()) + CSociete::kCivilite + CSociete::kTailleCivilite * i;
    EXPECT_STREQ(entry, i < 4 ? expected[i] : "") << i;
  }
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_STREQ(reinterpret_cast<const char*>(Stored().data()) + CSociete::kCivilite + 2 * CSociete::kTailleCivilite,
               "Mme");
}

TEST_F(Preferences, SixteenStoredCivilitiesAreShownAndKeptButNoLineIsAdded) {
  for (int i = 0; i < CSociete::kNbCivilites; ++i) {
    char text[CSociete::kTailleCivilite] = {};
    std::snprintf(text, sizeof text, "C%d", i);
    std::memcpy(Record() + CSociete::kCivilite + CSociete::kTailleCivilite * i, text, sizeof text);
  }
  ASSERT_GE(m_societe->Update(), 0);
  m_stored = Stored();
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetTiers());
  EListBox* civilites = sheet->GetTiers()->GetCivilites();
  ASSERT_EQ(civilites->GetList()->count(), 16);
  civilites->OnNew();
  EXPECT_EQ(civilites->GetList()->count(), 16);
  sheet->GetTiers()->StoreCivilites();
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored(), m_stored);
}

TEST_F(Preferences, TheCodeLengthIsKeptToTenForTheKindShown) {
  Record()[dict::Societe::LongueurCodeClient.offset] = 6;
  Record()[dict::Societe::LongueurCodeFourn.offset] = 8;
  Record()[dict::Societe::CodesClientAuto.offset] = 1;
  Record()[dict::Societe::FournsCodeAuto.offset] = 0;
  auto sheet = Sheet();
  CNewPrefTiers* page = sheet->GetTiers();
  sheet->SetActivePage(page);
  struct Case {
    const char* typed;
    int stored;
  };
  for (const Case& c : {Case{"12", 10}, Case{"4", 4}, Case{"10", 10}, Case{"7", 7}}) {
    page->GetLongueur()->setText(c.typed);
    page->OnLongueurChanged();
    EXPECT_EQ(Record()[dict::Societe::LongueurCodeClient.offset], c.stored) << c.typed;
  }
  EXPECT_EQ(page->GetLongueur()->text(), u"7"_qs);
  EXPECT_EQ(Record()[dict::Societe::LongueurCodeFourn.offset], 8);
  // The suppliers' values, then the customers' again.
  page->GetFournisseurs()->setChecked(true);
  EXPECT_EQ(page->GetLongueur()->text(), u"8"_qs);
  EXPECT_FALSE(page->GetCodification()->isChecked());
  page->GetCodification()->setChecked(true);
  page->GetLongueur()->setText(u"12"_qs);
  page->OnLongueurChanged();
  EXPECT_EQ(Record()[dict::Societe::LongueurCodeFourn.offset], 10);
  EXPECT_EQ(Record()[dict::Societe::FournsCodeAuto.offset], 1);
  page->GetClients()->setChecked(true);
  EXPECT_EQ(page->GetLongueur()->text(), u"7"_qs);
  EXPECT_TRUE(page->GetCodification()->isChecked());
  EXPECT_EQ(Record()[dict::Societe::CodesClientAuto.offset], 1);
  EXPECT_EQ(Record()[dict::Societe::LongueurCodeClient.offset], 7);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored()[dict::Societe::LongueurCodeFourn.offset], 10);
}

TEST_F(Preferences, TheQuotesValidityAndModification) {
  auto sheet = Sheet();
  CNewPrefDevis* page = sheet->GetDevis();
  sheet->SetActivePage(page);
  EXPECT_EQ(page->GetDuree()->maximum(), 200);
  page->GetDuree()->setValue(45);
  page->GetModification()->setChecked(!page->GetModification()->isChecked());
  const uint8_t modification = page->GetModification()->isChecked() ? 1 : 0;
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored()[dict::Societe::ValiditeDevisJours.offset], 45);
  EXPECT_EQ(Stored()[dict::Societe::DevisChangedMayProgress.offset], modification);
}

namespace {

int32_t Int32At(const uint8_t* record, int offset) {
  int32_t value;
  std::memcpy(&value, record + offset, 4);
  return value;
}

}  // namespace

TEST_F(Preferences, AConditionNumberOfSevenIsStoredThenRefusedByTheSheet) {
  auto sheet = Sheet();
  CNewPrefDEB* page = sheet->GetDEB();
  sheet->SetActivePage(page);
  // The spin stops at 2.
  page->GetSpinCondition()->setValue(2);
  page->GetSpinCondition()->stepUp();
  EXPECT_EQ(page->GetSpinCondition()->value(), 2);
  EXPECT_EQ(Int32At(Record(), dict::Societe::NumeroConditionLivraison.offset), 2);
  page->GetCondition()->setText(u"7"_qs);
  page->OnEditChanged(CNewPrefDEB::IDC_CONDITION);
  EXPECT_EQ(Int32At(Record(), dict::Societe::NumeroConditionLivraison.offset), 7);
  // Another page shown, dispatches on the page: the refusal brings back
  // the arrivals' number.
  page->GetExpedition()->setChecked(true);
  sheet->SetActivePage(sheet->GetFormats());
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(LastMessage(), Chaine("Le numéro de condition de livraison vaut 1 ou 2"));
  EXPECT_EQ(sheet->GetActivePage(), page);
  EXPECT_TRUE(page->GetIntroduction()->isChecked());
  EXPECT_EQ(page->GetCondition()->text(), u"7"_qs);
  EXPECT_EQ(Stored(), m_stored);
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
}

TEST_F(Preferences, EachFlowKeepsItsOwnValuesAndDispatchesAreCheckedFirst) {
  auto sheet = Sheet();
  CNewPrefDEB* page = sheet->GetDEB();
  sheet->SetActivePage(page);
  page->GetRegime()->setText(u"12"_qs);  // refused on arrivals
  page->OnEditChanged(CNewPrefDEB::IDC_REGIME);
  page->GetExpedition()->setChecked(true);
  page->GetCondition()->setText(u"1"_qs);
  page->OnEditChanged(CNewPrefDEB::IDC_CONDITION);
  page->GetAvoirs()->setText(u"28"_qs);  // refused on dispatches
  page->OnEditChanged(CNewPrefDEB::IDC_AVOIRS);
  page->GetIntroduction()->setChecked(true);
  EXPECT_EQ(page->GetRegime()->text(), u"12"_qs);
  EXPECT_EQ(page->GetCondition()->text(), u"0"_qs);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_TRUE(page->GetExpedition()->isChecked());
  EXPECT_EQ(page->GetAvoirs()->text(), u"28"_qs);
  EXPECT_EQ(LastMessage(), Chaine("Les régimes autorisés à l'expédition sont les suivants:\n21,22,23,24,25,26,27,29,31,33 et 34"));
  page->GetAvoirs()->setText(u"29"_qs);
  page->OnEditChanged(CNewPrefDEB::IDC_AVOIRS);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_TRUE(page->GetIntroduction()->isChecked());
  EXPECT_EQ(LastMessage(), Chaine("les régimes 11 et 19 sont appliqués à l'introduction..."));
  page->GetRegime()->setText(u"19"_qs);
  page->OnEditChanged(CNewPrefDEB::IDC_REGIME);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(Int32At(stored.data(), dict::Societe::NumeroConditionLivraison2.offset), 1);
  uint16_t regime;
  std::memcpy(&regime, stored.data() + dict::Societe::DefautFamillesFournNouveau.offset, 2);
  EXPECT_EQ(regime, 19);
}

TEST_F(Preferences, WithoutAChangeOnTheIntraEuPageNothingIsChecked) {
  const int32_t seven = 7;
  std::memcpy(Record() + dict::Societe::NumeroConditionLivraison.offset, &seven, 4);
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetDEB());
  EXPECT_TRUE(sheet->CheckDEB());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
}

TEST_F(Preferences, TheGeneralPageOnlyWritesTheRegistryOnceShown) {
  ERegKey(Chaine("Client-Serveur"))["Mode"].Delete();
  ERegKey(Chaine("Cartable"))["GeolocScale"].Delete();
  ERegKey(Chaine("Préférences"))["Sauvegarder Imprimante"].Delete();
  ASSERT_GE(m_societe->Update(), 0);
  m_stored = Stored();
  {
    auto untouched = Sheet();
    ASSERT_TRUE(untouched->SavePreferences()) << LastMessage().GetString();
  }
  EXPECT_FALSE(ERegKey(Chaine("Client-Serveur"))["Mode"].Exist());
  EXPECT_FALSE(ERegKey(Chaine("Cartable"))["GeolocScale"].Exist());
  EXPECT_FALSE(ERegKey(Chaine("Préférences"))["Sauvegarder Imprimante"].Exist());
  EXPECT_EQ(Stored(), m_stored);

  // A scale not in the list shows the first one.
  ASSERT_TRUE(ERegKey(Chaine("Cartable"))["GeolocScale"].Set(300u));
  Record()[dict::Societe::EncryptionPDF.offset] = 0;
  Record()[dict::Societe::OffChange.offset] = 4;
  CDlgSauvegarderDossier::SetMustShow(true);
  auto sheet = Sheet();
  CNewPrefGeneral* page = sheet->GetGeneral();
  sheet->SetActivePage(page);
  EXPECT_TRUE(ERegKey(Chaine("Client-Serveur"))["Mode"].Exist());
  EXPECT_EQ(ERegKey(Chaine("Client-Serveur"))["Mode"].Get(9u), 0u);
  CCheckOptionTreeCtrl* tree = page->GetTree();
  EXPECT_EQ(tree->GetItem(CNewPrefGeneral::kClientServeur)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(tree->GetItem(CNewPrefGeneral::kCryptagePdf)->checkState(0), Qt::Checked);
  EXPECT_EQ(tree->GetItem(CNewPrefGeneral::kExchange)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(page->GetEchelle()->currentText(), u"25 m"_qs);
  tree->GetItem(CNewPrefGeneral::kCryptagePdf)->setCheckState(0, Qt::Unchecked);
  tree->GetItem(CNewPrefGeneral::kExchange)->setCheckState(0, Qt::Checked);
  // The backup proposal on closing follows its option.
  ASSERT_NE(tree->GetItem(CNewPrefGeneral::kProposerSauvegarde), nullptr);
  EXPECT_EQ(tree->GetItem(CNewPrefGeneral::kProposerSauvegarde)->checkState(0), Qt::Checked);
  EXPECT_EQ(tree->GetItem(CNewPrefGeneral::kProposerSauvegarde)->text(0),
            u"Toujours me proposer de sauvegarder le dossier avant de quitter"_qs);
  tree->GetItem(CNewPrefGeneral::kProposerSauvegarde)->setCheckState(0, Qt::Unchecked);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_FALSE(CDlgSauvegarderDossier::MustShow());
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(stored[dict::Societe::EncryptionPDF.offset], 1);
  EXPECT_EQ(stored[dict::Societe::OffChange.offset], 0);
  EXPECT_EQ(ERegKey(Chaine("Cartable"))["GeolocScale"].Get(0u), 25u);
  EXPECT_EQ(ERegKey(Chaine("Préférences"))["Sauvegarder Imprimante"].Get(9u), 0u);
}

TEST_F(Preferences, TheSearchSettingsAreWrittenTogetherOnceOneWasClicked) {
  const char* values[] = {"Sauvegarder le tri dans les grilles de recherche", "Désactiver la recherche automatique",
                          "Supprimer coontenu zone recherche", "Sauvegarder les paramètres des impressions"};
  const ERegKey settings(Chaine("Settings"));
  for (const char* value : values) settings[value].Delete();
  {
    auto shown = Sheet();
    shown->SetActivePage(shown->GetDivers());
    ASSERT_TRUE(shown->SavePreferences()) << LastMessage().GetString();
  }
  for (const char* value : values) EXPECT_FALSE(settings[value].Exist()) << value;
  auto sheet = Sheet();
  CNewPrefDivers* page = sheet->GetDivers();
  sheet->SetActivePage(page);
  page->GetSetting(CNewPrefDivers::IDC_VIDER)->click();
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  for (const char* value : values) EXPECT_EQ(settings[value].Get(9u), value == values[2] ? 1u : 0u) << value;
}

TEST_F(Preferences, TheCommentAsLabelIsKeptPerPartyKind) {
  Record()[dict::Societe::LibelleCommentReglEntree.offset] = 0;
  Record()[dict::Societe::LibelleCommentReglEntree2.offset] = 0;
  auto sheet = Sheet();
  CNewPrefDivers* page = sheet->GetDivers();
  sheet->SetActivePage(page);
  page->GetFournisseurs()->setChecked(true);
  page->GetCommentaire()->setChecked(true);
  page->GetClients()->setChecked(true);
  EXPECT_FALSE(page->GetCommentaire()->isChecked());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored()[dict::Societe::LibelleCommentReglEntree2.offset], 1);
  EXPECT_EQ(Stored()[dict::Societe::LibelleCommentReglEntree.offset], 0);
}

TEST_F(Preferences, AVoucherNumberPastTheMaximumOrBehindTheVouchersIsRefused) {
  {
    CBonAchats bons;
    bons.InitBuffer();
    auto* r = static_cast<uint8_t*>(bons.GetBuffer());
    r[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    const int32_t fifteen = 15;
    std::memcpy(r + CBonAchats::kNumBon, &fifteen, 4);
    ASSERT_GE(bons.Insert(), 0);
  }
  auto sheet = Sheet();
  CPrefFidelite* page = sheet->GetFidelite();
  sheet->SetActivePage(page);
  QLineEdit* vouchers = page->GetEdit(CBonAchats::kBonAchat);
  QLineEdit* cheques = page->GetEdit(CBonAchats::kChequeCadeau);
  struct Case {
    QLineEdit* edit;
    const char* typed;
    const char* message;
  };
  for (const Case& c :
       {Case{vouchers, "12", "Bon d'achat : Dernier Numéro utilisé 15"},
        Case{vouchers, "99999999999",
             "Attention, le numéro de pièce supérieur dépasse le maximum  2147483647,\nVeuillez modifier le préfixe ou "
             "saisir un nouveau numéro..."},
        Case{vouchers, "-1",
             "Attention, le numéro de pièce supérieur dépasse le maximum  2147483647,\nVeuillez modifier le préfixe ou "
             "saisir un nouveau numéro..."}}) {
    c.edit->setText(ToQString(c.typed));
    emit c.edit->textEdited(c.edit->text());
    sheet->SetActivePage(sheet->GetFormats());
    m_messages.Clear();
    EXPECT_FALSE(sheet->SavePreferences()) << c.typed;
    EXPECT_EQ(LastMessage(), Chaine(c.message)) << c.typed;
    EXPECT_EQ(sheet->GetActivePage(), page);
    EXPECT_EQ(vouchers->selectedText(), vouchers->text());
    EXPECT_EQ(Stored(), m_stored);
    EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
  }
  // Equal to the last voucher is accepted; the gift cheques have none.
  vouchers->setText(u"15"_qs);
  emit vouchers->textEdited(vouchers->text());
  cheques->setText(u"3"_qs);
  emit cheques->textEdited(cheques->text());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  int32_t stored;
  std::memcpy(&stored, Stored().data() + dict::Societe::NumBonAchat2.offset, 4);
  EXPECT_EQ(stored, 3);
}

namespace {

// Types `text` into `edit` as a user would, after clearing it.
void Retype(QLineEdit* edit, const char* text) {
  edit->clear();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

uint16_t Word(const uint8_t* record, int offset) {
  uint16_t value;
  std::memcpy(&value, record + offset, 2);
  return value;
}

void SetWord(uint8_t* record, int offset, uint16_t value) { std::memcpy(record + offset, &value, 2); }

}  // namespace

TEST_F(Preferences, TheArticleCodeLengthIsKeptToSixteen) {
  auto sheet = Sheet();
  CNewPrefArticles* page = sheet->GetArticles();
  ASSERT_TRUE(page->IsInitialise());
  EXPECT_FALSE(page->IsModifie());
  Retype(page->GetLongueur(), "20");
  EXPECT_EQ(Record()[dict::Societe::LongueurCodeArt.offset], 16);
  EXPECT_EQ(page->GetLongueur()->text(), u"16"_qs);
  // Only the spin stops at six.
  Retype(page->GetLongueur(), "3");
  EXPECT_EQ(Record()[dict::Societe::LongueurCodeArt.offset], 3);
  EXPECT_TRUE(page->IsModifie());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Stored()[dict::Societe::LongueurCodeArt.offset], 3);
}

TEST_F(Preferences, EachTariffKeepsItsValuesAndTheSubFamilyNamesTheCollections) {
  auto sheet = Sheet();
  CNewPrefArticles* page = sheet->GetArticles();
  const int name = dict::Societe::NomTarif1.offset, width = dict::Societe::NomTarif1.width;
  EXPECT_EQ(page->GetNom()->text(), ToQString(Chaine(reinterpret_cast<char*>(Record()) + name, width - 1, true)));
  Retype(page->GetNom(), "Public");
  Retype(page->GetCoefficient(), "1,5");
  page->GetTarif(2)->click();
  EXPECT_EQ(page->GetNom()->text(), ToQString(Chaine(reinterpret_cast<char*>(Record()) + name + 2 * width, width - 1, true)));
  Retype(page->GetNom(), "Gros");
  EXPECT_EQ(Chaine(reinterpret_cast<char*>(Record()) + name, width - 1, true), Chaine("Public"));
  double coefficient = 0;
  std::memcpy(&coefficient, Record() + dict::Societe::CoeffDefautTarifs.offset, 8);
  EXPECT_DOUBLE_EQ(coefficient, 1.5);
  page->GetTarif(0)->click();
  EXPECT_EQ(page->GetNom()->text(), u"Public"_qs);
  EXPECT_EQ(page->GetCoefficient()->text(), u"1.5"_qs);

  // The sub-family: singular and plural, into the dictionary only at OK.
  Retype(page->GetSousFamille(), "Saison");
  page->GetPluriel()->click();
  Retype(page->GetSousFamille(), "Saisons");
  page->GetSingulier()->click();
  EXPECT_EQ(page->GetSousFamille()->text(), u"Saison"_qs);
  DDicoBase* collection = ESchema::GetCurrent()->GetDico()->GetItem(CNewPrefArticles::kItemSousFamille);
  ASSERT_NE(collection, nullptr);
  EXPECT_NE(collection->GetNativeHeader(), Chaine("Saisons"));
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(collection->GetNativeHeader(), Chaine("Saisons"));
  EXPECT_EQ(collection->GetNativeDescription(), Chaine("Saison"));
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(Stored().data()) + name + 2 * width, width - 1, true),
            Chaine("Gros"));
}

// The variants pages over a dossier with the given axes.
class VariantsPages : public Preferences {
 protected:
  void Axes(uint16_t count, std::initializer_list<uint16_t> lengths) {
    SetWord(Record(), CSociete::kNbGammes, count);
    int i = 0;
    for (uint16_t length : lengths) SetWord(Record(), CSociete::kLgGamme + 2 * i++, length);
    ASSERT_GE(m_societe->Update(), 0);
    m_stored = Stored();
  }
  CNewPrefGammesGal* Gal(CNewPreferences& sheet) {
    sheet.SetActivePage(sheet.GetGammesGal());
    return sheet.GetGammesGal();
  }
  CNewPrefGamme* Axis(CNewPreferences& sheet, size_t index) {
    sheet.SetActivePage(sheet.GetGammes()[index]);
    return sheet.GetGammes()[index];
  }
};

TEST_F(VariantsPages, TheBoxAndTheCountAddAndRemoveTheAxisPages) {
  Axes(0, {0, 0, 0});
  auto sheet = Sheet();
  EXPECT_TRUE(sheet->GetGammes().empty());
  CNewPrefGammesGal* gal = Gal(*sheet);
  EXPECT_FALSE(gal->GetGerer()->isChecked());
  EXPECT_FALSE(gal->GetNombre()->isEnabled());
  gal->GetGerer()->click();
  EXPECT_EQ(Word(Record(), CSociete::kNbGammes), 2);
  ASSERT_EQ(sheet->GetGammes().size(), 2u);
  EXPECT_EQ(sheet->GetGammes()[1]->GetAxe(), 2);
  EXPECT_TRUE(gal->GetNombre()->isEnabled());
  Retype(gal->GetNombre(), "5");
  EXPECT_EQ(Word(Record(), CSociete::kNbGammes), 3);
  EXPECT_EQ(gal->GetNombre()->text(), u"3"_qs);
  EXPECT_EQ(sheet->GetGammes().size(), 3u);
  EXPECT_EQ(sheet->GetTree()->topLevelItem(13)->childCount(), 3);
  // Ticked again with axes: nothing changes.
  gal->GetGerer()->click();
  EXPECT_TRUE(sheet->GetGammes().empty());
  EXPECT_EQ(sheet->GetTree()->topLevelItem(13)->childCount(), 0);
  EXPECT_EQ(Word(Record(), CSociete::kNbGammes), 0);
  // OK without variants stores no axis, nor how their trees are filled.
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Word(Stored().data(), CSociete::kNbGammes), 0);
  EXPECT_FALSE(ERegKey(Chaine("Settings"))[CNewPrefGammesGal::kRemplissage].Exist());
}

TEST_F(VariantsPages, TheLengthRangeLeavesRoomForTheOtherAxes) {
  struct Case {
    uint16_t count;
    int max;
  };
  for (const Case& test : {Case{1, 9}, Case{2, 8}, Case{3, 7}}) {
    Axes(test.count, {3, 3, 3});
    auto sheet = Sheet();
    CNewPrefGamme* page = Axis(*sheet, 0);
    EXPECT_EQ(page->GetMin(), 1) << test.count;
    EXPECT_EQ(page->GetMax(), test.max) << test.count;
    // A character typed replaces the length; one past the range is brought
    // back to it.
    QTest::keyClick(page->GetEditLongueur(), Qt::Key_8);
    EXPECT_EQ(page->GetLongueur(), std::min(8, test.max)) << test.count;
    EXPECT_TRUE(page->IsModifie());
  }
}

TEST_F(VariantsPages, ALengthOutOfRangeOrASumOtherThanNineIsRefused) {
  Axes(2, {5, 4});
  auto sheet = Sheet();
  CNewPrefGamme* page = Axis(*sheet, 1);
  // Typed out of range, a length is brought back to it at once.
  page->GetEditLongueur()->setText(u"0"_qs);
  EXPECT_EQ(page->GetLongueur(), 1);
  page->GetEditLongueur()->clear();
  m_messages.Clear();
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(LastMessage(), Chaine("Saisie erronnée!\r\nEntrez une valeur entre 1 et 8."));
  EXPECT_EQ(sheet->GetActivePage(), page);
  page->GetEditLongueur()->setText(u"3"_qs);
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_NE(LastMessage().Find("différente de 9"), -1);
  EXPECT_EQ(Stored(), m_stored);
  // An axis is written once both its labels are given.
  for (size_t i = 0; i < 2; ++i) {
    Retype(Axis(*sheet, i)->GetEditSingulier(), i == 0 ? "Taille" : "Couleur");
    Retype(Axis(*sheet, i)->GetEditPluriel(), i == 0 ? "Tailles" : "Couleurs");
  }
  Axis(*sheet, 0)->GetEditLongueur()->setText(u"6"_qs);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(Word(Stored().data(), CSociete::kLgGamme), 6);
  EXPECT_EQ(Word(Stored().data(), CSociete::kLgGamme + 2), 3);
}

TEST_F(VariantsPages, OnceAnAxisHoldsAValueNeitherTheVariantsNorTheLengthsChange) {
  Axes(2, {5, 4});
  CGamme1 axis;
  axis.InitBuffer();
  std::strcpy(static_cast<char*>(axis.GetBuffer()) + CGamme1::kCode, "S");
  ASSERT_GE(axis.Insert(), 0);
  auto sheet = Sheet();
  CNewPrefGammesGal* gal = Gal(*sheet);
  EXPECT_FALSE(gal->GetGerer()->isEnabled());
  EXPECT_FALSE(gal->GetNombre()->isEnabled());
  CNewPrefGamme* page = Axis(*sheet, 1);
  EXPECT_FALSE(page->GetEditLongueur()->isEnabled());
  EXPECT_TRUE(page->GetEditPluriel()->isEnabled());
}

TEST_F(VariantsPages, RenamingTheSecondAxisRenamesItsPageAndAtOkTheDictionary) {
  Axes(2, {5, 4});
  auto sheet = Sheet();
  CNewPrefGamme* page = Axis(*sheet, 1);
  Retype(page->GetEditPluriel(), "Pointures");
  QTreeWidgetItem* item = sheet->GetTree()->topLevelItem(13)->child(1);
  EXPECT_EQ(item->text(0), u"Pointures"_qs);
  EXPECT_EQ(page->GetCaption(), u"Gestion des gammes::Pointures"_qs);
  Retype(page->GetEditSingulier(), "Pointure");
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_EQ(CGamme1::GetLibelleGamme(2), Chaine("Pointures"));
  EXPECT_EQ(CGamme1::GetDescriptionGamme(2), Chaine("Pointure"));
}

TEST_F(VariantsPages, APictureWiderThanSixteenIsRefusedAndTheAxisKeepsItsOwn) {
  Axes(2, {5, 4});
  const std::string wide = m_root + "/wide.bmp", small = m_root + "/small.bmp";
  QImage image(17, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  image.save(QString::fromStdString(wide), "BMP");
  image = image.copy(0, 0, 16, 16);
  image.fill(Qt::red);
  image.save(QString::fromStdString(small), "BMP");
  std::string chosen = wide;
  CStaticIcon::SetFileChooser([&chosen](QWidget*, const Chaine&, const Chaine&, const Chaine&) {
    return Chaine(chosen.c_str());
  });
  auto sheet = Sheet();
  CNewPrefGamme* page = Axis(*sheet, 0);
  page->GetImage()->OnChooseImage();
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_FALSE(page->IsModifie());
  EXPECT_FALSE(page->GetImage()->HasImage());
  chosen = small;
  page->GetImage()->OnChooseImage();
  EXPECT_TRUE(page->IsModifie());
  Retype(page->GetEditSingulier(), "Taille");
  Retype(page->GetEditPluriel(), "Tailles");
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  EXPECT_GE(CImages().Find(CImages::imageAxe, "Gamme1"), 0);
  CStaticIcon::SetFileChooser([](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return Chaine(); });
}

TEST_F(Preferences, EachPartyKindShowsItsAccountsAndItsOwnGenerationMode) {
  namespace s = dict::Societe;
  Record()[s::MiseANiveauComptesClients.offset] = 3;
  Record()[s::ModeGenerationNumeroCompte.offset] = 2;
  RecordPutText(Record(), s::RacineCompte8.offset, 16, "411");
  RecordPutText(Record(), s::RacineCompte7.offset, 16, "401");
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetComptes());
  CNewPrefComptes* page = sheet->GetComptes();
  EEditNoCompta* root = page->GetCompte(CNewPrefComptes::IDC_RACINE);
  EXPECT_EQ(root->text(), u"411"_qs);
  EXPECT_TRUE(page->GetMode(3)->isChecked());
  page->GetFournisseur()->click();
  EXPECT_EQ(root->text(), u"401"_qs);
  EXPECT_TRUE(page->GetMode(2)->isChecked());
  EXPECT_FALSE(page->GetMode(3)->isChecked());
  const std::vector<uint8_t> before(Record(), Record() + dict::Societe::kSize);
  page->GetMode(1)->click();
  for (size_t i = 0; i < before.size(); ++i) {
    if (static_cast<int>(i) == s::ModeGenerationNumeroCompte.offset) continue;
    ASSERT_EQ(Record()[i], before[i]) << i;
  }
  EXPECT_EQ(Record()[s::ModeGenerationNumeroCompte.offset], 1);
  page->GetClient()->click();
  EXPECT_EQ(root->text(), u"411"_qs);
  EXPECT_TRUE(page->GetMode(3)->isChecked());
  EXPECT_FALSE(page->GetMode(1)->isChecked());
}

TEST_F(Preferences, AJournalCodeOrAnAccountRefusedShowsItsPageAndWritesNothing) {
  namespace s = dict::Societe;
  const std::vector<uint8_t> saved(Record(), Record() + dict::Societe::kSize);
  RecordPutText(Record(), s::CodeJournal7.offset, 9, "D?");
  auto sheet = Sheet();
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(sheet->GetActivePage(), static_cast<CNewPrefPage*>(sheet->GetJournaux()));
  EXPECT_EQ(LastMessage(), Chaine("Le code journal D? est incorrect"));
  EXPECT_EQ(Stored(), m_stored);
  RecordPutText(Record(), s::CodeJournal7.offset, 9, "DE");
  RecordPutText(Record(), s::RacineCompte17.offset, 16, "A85");
  EXPECT_FALSE(sheet->SavePreferences());
  EXPECT_EQ(sheet->GetActivePage(), static_cast<CNewPrefPage*>(sheet->GetComptes()));
  EXPECT_EQ(Stored(), m_stored);
  // An empty account and a one-digit root pass.
  RecordPutText(Record(), s::RacineCompte17.offset, 16, "");
  RecordPutText(Record(), s::RacineCompte9.offset, 16, "5");
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
}

// The journals page with accounting dossiers known to the workstation.
class AccountingPage : public Preferences {
 protected:
  // An accounting dossier of key `key` with every table in its last year.
  std::string MakeDossier(const char* name, uint64_t key) {
    const std::string folder = m_root + "/" + name;
    const std::string data = folder + "/Veduva.1";
    std::filesystem::create_directories(data);
    DDicoHandler dico;
    EXPECT_TRUE(dico.Load(TRALON_DIC));
    ESchema schema;
    EXPECT_TRUE(schema.Open(&dico, data.c_str(), true));
    const std::string path = folder + "/" + name + ".fenk";
    EXPECT_TRUE(EFolder(path.c_str()).Create("Veduva", 1, 0, key, ""));
    return path;
  }
  CNewPrefJournaux* Journaux(CNewPreferences& sheet) {
    sheet.SetActivePage(sheet.GetJournaux());
    return sheet.GetJournaux();
  }
  uint64_t Key(const uint8_t* record) {
    uint64_t key;
    std::memcpy(&key, record + dict::Societe::CleBitDossierCompta.offset, 8);
    return key;
  }
};

TEST_F(AccountingPage, TheLinkChangesOnceAtOkAndUnlinkingStoresNoKey) {
  const std::string first = MakeDossier("Compta1", 1111), second = MakeDossier("Compta2", 2222);
  AddAccountingFolder(first.c_str());
  AddAccountingFolder(second.c_str());
  {
    auto sheet = Sheet();
    CNewPrefJournaux* page = Journaux(*sheet);
    EXPECT_FALSE(page->GetLier()->isChecked());
    EXPECT_FALSE(page->GetDossiers()->isEnabled());
    ASSERT_EQ(page->GetDossiers()->count(), 2);
    page->GetDossiers()->setCurrentRow(1);
    EXPECT_EQ(Key(Record()), 1111u);
    EXPECT_TRUE(page->GetLier()->isChecked());
    page->GetDossiers()->setCurrentRow(0);
    EXPECT_EQ(Key(Record()), 2222u);
    // Nothing is linked while the page is edited.
    EXPECT_EQ(m_app->GetAccountingLink(), 0);
    EXPECT_TRUE(ESchema::GetCurrent()->GetDataPaths().empty());
    ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  }
  EXPECT_EQ(m_app->GetAccountingLink(), 1);
  ASSERT_EQ(ESchema::GetCurrent()->GetDataPaths().size(), 1u);
  EXPECT_EQ(ESchema::GetCurrent()->GetDataPaths()[0], Chaine((m_root + "/Compta2/Veduva.1").c_str()));
  {
    // Another dossier replaces the first among the paths.
    auto sheet = Sheet();
    Journaux(*sheet)->GetDossiers()->setCurrentRow(1);
    ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  }
  ASSERT_EQ(ESchema::GetCurrent()->GetDataPaths().size(), 1u);
  EXPECT_EQ(ESchema::GetCurrent()->GetDataPaths()[0], Chaine((m_root + "/Compta1/Veduva.1").c_str()));
  {
    auto sheet = Sheet();
    CNewPrefJournaux* page = Journaux(*sheet);
    EXPECT_TRUE(page->GetLier()->isChecked());
    page->GetLier()->click();
    EXPECT_EQ(Key(Record()), 0u);
    EXPECT_FALSE(page->GetDossiers()->isEnabled());
    EXPECT_FALSE(page->GetParcourir()->isEnabled());
    ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  }
  EXPECT_EQ(Key(Stored().data()), 0u);
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
  EXPECT_TRUE(ESchema::GetCurrent()->GetDataPaths().empty());
}

TEST_F(AccountingPage, ADossierChosenByItsFileChecksTheLinkButStoresNoKey) {
  const std::string path = MakeDossier("Compta3", 3333);
  CStaticIcon::SetFileChooser([&path](QWidget*, const Chaine&, const Chaine&, const Chaine&) {
    return Chaine(path.c_str());
  });
  auto sheet = Sheet();
  CNewPrefJournaux* page = Journaux(*sheet);
  page->OnParcourir();
  CStaticIcon::SetFileChooser([](QWidget*, const Chaine&, const Chaine&, const Chaine&) { return Chaine(); });
  EXPECT_TRUE(page->GetLier()->isChecked());
  EXPECT_TRUE(page->GetDossiers()->isEnabled());
  EXPECT_EQ(page->GetDossiers()->count(), 1);
  EXPECT_EQ(Key(Record()), 0u);
  ASSERT_EQ(GetAccountingFolders().size(), 1u);
  EXPECT_EQ(GetAccountingFolders()[0], Chaine(path.c_str()));
}

TEST_F(Preferences, TheCommentAsLabelGreysTheLabelOfItsPartyKindOnly) {
  namespace s = dict::Societe;
  Record()[s::LibelleCommentReglEntree.offset] = 0;
  Record()[s::LibelleCommentReglEntree2.offset] = 0;
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetDivers());
  CNewPrefDivers* page = sheet->GetDivers();
  EXPECT_EQ(page->GetLibelleRegl()->text(), u"Règlement N° "_qs);
  page->GetFournisseurs()->click();
  Retype(page->GetLibelleRegl(), "Paiement ");
  page->GetCommentaire()->click();
  for (QWidget* w : std::initializer_list<QWidget*>{page->GetLibelleRegl(), page->GetNumeroRegl(), page->GetRaisonRegl()})
    EXPECT_FALSE(w->isEnabled());
  page->GetClients()->click();
  for (QWidget* w : std::initializer_list<QWidget*>{page->GetLibelleRegl(), page->GetNumeroRegl(), page->GetRaisonRegl()})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(page->GetLibelleRegl()->text(), u"Règlement N° "_qs);
  EXPECT_TRUE(page->IsModifie());
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(stored.data()) + s::LibelleEntreesReglFourn.offset, 30, true),
            Chaine("Paiement "));
  EXPECT_EQ(stored[s::LibelleCommentReglEntree2.offset], 1);
  EXPECT_EQ(stored[s::LibelleCommentReglEntree.offset], 0);
}

TEST_F(Preferences, TheCustomsCodesOfEachFlowAreItsOwn) {
  namespace s = dict::Societe;
  RecordPutText(Record(), s::DefautFamillesClientNouveau2.offset, 5, "EXW");
  GDataTable conditions(dict::CondLiv::kTableId);
  conditions.InitBuffer();
  std::strcpy(static_cast<char*>(conditions.GetBuffer()) + dict::CondLiv::CodeConditionLivraison.offset, "FCA");
  const long fca = conditions.Insert();
  ASSERT_GE(fca, 0);
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetDEB());
  CNewPrefDEB* page = sheet->GetDEB();
  EXPECT_EQ(page->GetConditions()->text(), QString());
  // A choice from the list goes into the arrivals' field.
  page->GetConditions()->SetData(fca);
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(Record()) + s::DefautFamillesFournNouveau3.offset, 4, true),
            Chaine("FCA"));
  EXPECT_TRUE(page->IsModifie());
  page->GetExpedition()->click();
  EXPECT_EQ(page->GetConditions()->text(), u"EXW"_qs);
  page->GetIntroduction()->click();
  EXPECT_EQ(page->GetConditions()->text(), u"FCA"_qs);
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(Record()) + s::DefautFamillesClientNouveau2.offset, 4, true),
            Chaine("EXW"));
}

TEST_F(Preferences, TheStandardTextsAndTheBankShowTheirStoredCodes) {
  namespace s = dict::Societe;
  const int32_t pied = 7, mention = 9;
  std::memcpy(Record() + s::IdTextePied.offset, &pied, 4);
  std::memcpy(Record() + s::IdTexteAutoLiquidation.offset, &mention, 4);
  RecordPutText(Record(), s::CodeBanqueDefaut.offset, 7, "BNP");
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetPieces());
  EXPECT_EQ(sheet->GetPieces()->GetTextePied()->text(), u"7"_qs);
  EXPECT_EQ(sheet->GetPieces()->GetAutoLiquidation()->text(), u"9"_qs);
  sheet->SetActivePage(sheet->GetGeneral());
  EXPECT_EQ(sheet->GetGeneral()->GetBanque()->text(), u"BNP"_qs);
}

TEST_F(Preferences, TheRegisterPageBindsItsAccountsAndOptions) {
  namespace s = dict::Societe;
  RecordPutText(Record(), s::RacineCompte21.offset, 16, "530");
  RecordPutText(Record(), s::CodeJournal5.offset, 9, "CA");
  Record()[s::ManagementFid.offset] = 0;
  auto sheet = Sheet();
  sheet->SetActivePage(sheet->GetFidelite());
  CPrefFidelite* page = sheet->GetFidelite();
  EXPECT_EQ(page->GetCompte(CPrefFidelite::IDC_COMPTE_CAISSE)->text(), u"530"_qs);
  EXPECT_EQ(page->GetJournal()->text(), u"CA"_qs);
  EXPECT_EQ(page->GetJournal()->GetJournalFilter()[0], 2);
  auto* fidelite = page->findChild<QCheckBox*>(u"ctl26690"_qs);
  ASSERT_NE(fidelite, nullptr);
  fidelite->click();
  page->GetDuree()->setValue(24);
  ASSERT_TRUE(sheet->SavePreferences()) << LastMessage().GetString();
  const std::vector<uint8_t> stored = Stored();
  EXPECT_EQ(stored[s::ManagementFid.offset], 1);
  EXPECT_EQ(Word(stored.data(), s::DureeValiditeFidelite.offset), 24);
}
