// The export of a dossier for its migration (the job "QVExport"): the copy
// of its tables into "Extensions", its log, and the documents printed as
// PDF files into a folder that is never emptied of what the export did not
// write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/ELoc.h"
#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/FactPeriode.h"
#include "dict/GEcheance.h"
#include "dict/LiensPieces.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CFatCloneExport.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/PdfText.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace fs = std::filesystem;
namespace P = dict::Piece;

bool Families(int type, bool ttc, SModelChoice& out) {
  out.family = DocumentFamilyName(type, ttc);
  return true;
}

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<none>";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Files(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() != ".lck") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

EDate Today() {
  EDate today;
  today.Today();
  return today;
}

class ExportQV : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    // The dossier's models alone: those that come with the program would
    // be the first of their families and give the kinds below a model.
    ASSERT_TRUE(m_app->GetObjLib());
    *m_app->GetObjLib() = GObjLib(m_app->GetObjLib()->GetFolder(), "FR", false);
    m_previous = GetModelChoiceResolver();
    SetModelChoiceResolver(Families);
    m_app->GetCommandTargets().printPdf = [](long position, const Chaine& path) {
      return PrintDocumentPdf(position, path);
    };
    Model("facture.xml", DocumentFamilyName(TypePiece::kFacture, false), "Vente std");
    Model("facture-ttc.xml", DocumentFamilyName(TypePiece::kFacture, true), "Vente ttc");
    Model("devis.xml", DocumentFamilyName(TypePiece::kDevis, false), "Devis std");
    Model("devis-ttc.xml", DocumentFamilyName(TypePiece::kDevis, true), "Devis ttc");
    Model("acompte.xml", DocumentFamilyName(TypePiece::kFactureAcompte, false), "Acompte std");
    Model("commande.xml", DocumentFamilyName(TypePiece::kCommandeClient, false), "Commande std");
    Model("commande-ttc.xml", DocumentFamilyName(TypePiece::kCommandeClient, true), "Commande ttc");
    m_work = fs::path(m_data) / "Extensions";
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    SetModelChoiceResolver(m_previous);
    Dossier::TearDown();
  }

  void Model(const char* file, const Chaine& family, const char* name) {
    Write(fs::path(m_root) / "Societe/Modeles" / file,
          std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") + family.GetString() +
              "\" name=\"" + name +
              "\" margin=\"10\">\n  <section number=\"0\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">"
              "Model " + name + " Piece {Piece.PrefixePiece} {Piece.NumeroPiece}</text></section>\n</model>\n");
  }
  void Piece(uint8_t type, const char* prefix, int32_t number, const EDate& date = Today(),
             const std::function<void(uint8_t*)>& more = {}) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[P::TypePiece.offset] = type;
    RecordPutText(r, P::PrefixePiece.offset, P::PrefixePiece.width, prefix);
    RecordPut<int32_t>(r, P::NumeroPiece.offset, number);
    RecordPut<EDate>(r, P::DatePiece.offset, date);
    RecordPutText(r, P::CodeTiers.offset, P::CodeTiers.width, "C1");
    if (more) more(r);
    ASSERT_GE(pieces.Insert(), 0);
  }
  // A header that names the document it was transformed into, closed or
  // not.
  static std::function<void(uint8_t*)> Into(uint8_t type, const char* prefix, int32_t number, bool closed = false) {
    return [=](uint8_t* r) {
      r[P::TypeTransfert.offset] = type;
      RecordPutText(r, P::PrefixeTransfert.offset, P::PrefixeTransfert.width, prefix);
      RecordPut<int32_t>(r, P::NumeroTransfert.offset, number);
      r[P::Cloture.offset] = closed ? 1 : 0;
    };
  }
  // The job's run: the command line, then the command.
  int Run(std::vector<std::string> options) {
    std::vector<Chaine> arguments{Chaine("/QVExport"), Chaine(m_path.c_str())};
    for (const std::string& option : options) arguments.emplace_back(option.c_str());
    m_app->SetCommandLine(arguments);
    m_app->SetRunMode(5);
    return m_app->ExporterQV();
  }
  std::string Pdf(const fs::path& file) const { return PdfText(ToQString(Chaine(file.string().c_str()))).toStdString(); }
  std::string Log() const { return Read(m_work / "log.txt"); }
  long CopiedDocuments() const {
    EDataTable copy(nullptr);
    if (!copy.Open(ESchema::GetCurrent()->GetRubric(CPiece::kTableId),
                   Chaine((m_work / "Piece.fatbtr").string().c_str()), 0, false, nullptr))
      return -1;
    return copy.GetNbTotalDatas(true);
  }

  ModelChoiceResolver m_previous = nullptr;
  fs::path m_work;
};

TEST(FatClone, PercentOfTheTablesAndTheirRecords) {
  struct Case {
    unsigned table, tables, record, records;
    int percent;
  };
  const Case cases[] = {{1, 4, 50, 200, 31}, {1, 4, 200, 200, 50}, {4, 4, 0, 0, 100}, {0, 4, 0, 0, 0},
                        {0, 8, 1, 2, 6}, {3, 4, 199, 200, 100}, {0, 1, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CFatCloneExport::ComputePercent(c.table, c.tables, c.record, c.records), c.percent)
        << c.table << "/" << c.tables << " " << c.record << "/" << c.records;
}

// Without "/PDF" the tables are copied, each in a file of its own, and no
// PDF folder is touched; a name the dictionary does not know is logged and
// skipped.
TEST_F(ExportQV, WithoutPdfTheNamedTablesAreCopiedAndLogged) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  Piece(TypePiece::kDevis, "", 15);
  EXPECT_EQ(Run({"Piece;Inconnue,Client"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work), (std::vector<std::string>{"Client.fatbtr", "Piece.fatbtr", "log.txt"}));
  EXPECT_EQ(CopiedDocuments(), 2);
  const std::string log = Log();
  EXPECT_NE(log.find("\nQuarvel Export started on "), std::string::npos) << log;
  EXPECT_NE(log.find(" 'Inconnue'  does not exist => skipped\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" 'Piece ' "), std::string::npos) << log;
  EXPECT_NE(log.find(" (Running)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] Export completed.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Quarvel Export finished on "), std::string::npos) << log;

  // A second run replaces the copies and appends to the log.
  Piece(TypePiece::kDevis, "", 16);
  EXPECT_EQ(Run({"Piece"}), EFatClone::kCompleted);
  EXPECT_EQ(CopiedDocuments(), 3);
  EXPECT_EQ(Log().rfind("Quarvel Export started on ") > log.size(), true);
}

// Names of which none is a table of the dictionary copy nothing.
TEST_F(ExportQV, OnlyUnknownTableNamesCopyNoTable) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  EXPECT_EQ(Run({"Inconnue;Autre"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work), std::vector<std::string>{"log.txt"});
  EXPECT_NE(Log().find(" 'Autre'  does not exist => skipped\n"), std::string::npos) << Log();
}

// The documents go to "Extensions/PDF" by default, named after their kind,
// prefix and number; "Modeles.ini" is completed for the run only.
TEST_F(ExportQV, DocumentsArePrintedUnderTheirNamesAndTheModelsArePutBack) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  Piece(TypePiece::kDevis, "", 15);
  const fs::path ini = fs::path(m_data) / "Modeles.ini";
  // No choice for the invoices yet, a choice the library lacks for the
  // quotes: both take the library's model for the run.
  const std::string before = "[Pieces de Vente!Devis HT]\r\nModele=Disparu\r\n[Autre]\r\nCle=1\r\n";
  Write(ini, before);
  // What the folder held of an earlier export goes; other files stay.
  Write(m_work / "PDF/Ancien 1.pdf", "old");
  Write(m_work / "PDF/notes.txt", "mine");

  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"Devis 15.pdf", "Vente ABC 1024.pdf", "notes.txt"}));
  const std::string invoice = Pdf(m_work / "PDF/Vente ABC 1024.pdf");
  EXPECT_NE(invoice.find("Model Vente std Piece ABC 1024"), std::string::npos) << invoice;
  const std::string quote = Pdf(m_work / "PDF/Devis 15.pdf");
  EXPECT_NE(quote.find("Model Devis std Piece 15"), std::string::npos) << quote;
  EXPECT_EQ(Read(ini), before);
  EXPECT_FALSE(fs::exists(fs::path(m_data) / "Modeles.ini.qvexport"));

  // Without any "Modeles.ini" before, none is left after.
  fs::remove(ini);
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_FALSE(fs::exists(ini));
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"Devis 15.pdf", "Vente ABC 1024.pdf", "notes.txt"}));
}

// A PDF that cannot be written whole (a full disk) leaves nothing under
// its name: the job fails, saying which.
TEST_F(ExportQV, APdfNotWrittenWholeFailsTheJobAndLeavesNothingUnderItsName) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  Piece(TypePiece::kDevis, "", 15);
  m_app->GetCommandTargets().printPdf = [](long position, const Chaine& path) {
    CPiece pieces;
    if (pieces.RePosPiece(position) && static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] ==
                                           TypePiece::kDevis) {
      std::ofstream(ToNativePath(path)) << "%PDF-1.4 cut short";
      return false;
    }
    return PrintDocumentPdf(position, path);
  };
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kError);
  for (const std::string& name : Files(m_work / "PDF")) EXPECT_EQ(name, "Vente ABC 1024.pdf");
  EXPECT_NE(Log().find(" 'Devis 15.pdf' PDF non écrit\n"), std::string::npos) << Log();
}

// An export stopped before its end (killed) left "Modeles.ini" changed and
// its copy: the next one puts the user's file back first, never copies the
// changed one over it, and leaves no copy once complete.
TEST_F(ExportQV, AnExportStoppedBeforeItsEndLeavesModelesIniAsTheUserLeftIt) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  const fs::path ini = fs::path(m_data) / "Modeles.ini";
  const std::string before = "[Autre]\r\nCle=1\r\n";
  Write(fs::path(m_data) / "Modeles.ini.qvexport", before);
  Write(ini, "[Pieces de Vente!Facture HT]\r\nModele=Vente std\r\n[Autre]\r\nCle=1\r\n");
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_EQ(Read(ini), before);
  EXPECT_FALSE(fs::exists(fs::path(m_data) / "Modeles.ini.qvexport"));
  EXPECT_FALSE(fs::exists(fs::path(m_data) / "Modeles.ini.qvexport.tmp"));
}

// An export killed while it prints, with "Modeles.ini" completed for its
// run: the dossier's next opening puts the file back as the user left it,
// or removes it when the user had none, and leaves no copy and no mark.
TEST_F(ExportQV, AnExportKilledWhileItPrintsLeavesModelesIniAsTheUserLeftItAtTheNextOpening) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  const fs::path ini = fs::path(m_data) / "Modeles.ini";
  const fs::path copie = fs::path(m_data) / "Modeles.ini.qvexport";
  const fs::path marque = fs::path(m_data) / "Modeles.ini.qvexport-aucun";
  for (const char* before : {"[Autre]\r\nCle=1\r\n", static_cast<const char*>(nullptr)}) {
    const std::string cas = before ? "with a Modeles.ini" : "without";
    if (before)
      Write(ini, before);
    else
      fs::remove(ini);
    Pipe versParent;
    // A child forked while Qt's pool keeps idle threads (an earlier test's
    // work) would wait for threads it does not have: the pool lets them go.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = fork();
    if (pid == 0) {
      m_app->GetCommandTargets().printPdf = [&](long, const Chaine&) {
        versParent.Send('p');
        for (;;) pause();
        return false;
      };
      Run({"/PDF"});
      _exit(1);
    }
    ChildGuard garde(pid);
    ASSERT_EQ(versParent.Receive(), 'p') << cas;
    garde.Kill();
    // Killed with the library's model written in for the invoices.
    EXPECT_NE(Read(ini).find("Modele=Vente std"), std::string::npos) << cas << Read(ini);
    EXPECT_EQ(fs::exists(copie), before != nullptr) << cas;
    EXPECT_EQ(fs::exists(marque), before == nullptr) << cas;

    // The next start of the program opens the dossier again.
    m_app.reset();
    m_app = std::make_unique<dossier_fixture::App>();
    ASSERT_TRUE(Open()) << cas;
    EXPECT_EQ(Read(ini), before ? before : "<none>") << cas;
    EXPECT_FALSE(fs::exists(copie)) << cas;
    EXPECT_FALSE(fs::exists(marque)) << cas;
    EXPECT_FALSE(fs::exists(fs::path(m_data) / "Modeles.ini.qvexport.tmp")) << cas;
    ASSERT_TRUE(m_app->GetObjLib());
    *m_app->GetObjLib() = GObjLib(m_app->GetObjLib()->GetFolder(), "FR", false);
    m_app->GetCommandTargets().printPdf = [](long position, const Chaine& path) {
      return PrintDocumentPdf(position, path);
    };
  }
  // A complete export then leaves no mark either.
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_FALSE(fs::exists(ini));
  EXPECT_FALSE(fs::exists(marque));
}

// A kind present without any model: no PDF at all, the error logged, the
// job fails and "Modeles.ini" is as before.
TEST_F(ExportQV, AKindWithoutModelPrintsNothing) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  Piece(TypePiece::kBonLivraison, "", 3);
  const fs::path ini = fs::path(m_data) / "Modeles.ini";
  const std::string before = "[Pieces de Vente!Facture HT]\r\nModele=\r\n";
  Write(ini, before);
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kError);
  EXPECT_TRUE(Files(m_work / "PDF").empty());
  EXPECT_NE(Log().find(" '" + std::string(DocumentFamilyName(TypePiece::kBonLivraison, false).GetString()) +
                       "' Modèle manquant\n"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Read(ini), before);
  // The kind switches leave the delivery notes out: the invoices alone
  // print, each followed by the delay of "Sleep.qvexport".
  Write(fs::path(m_data) / "Sleep.qvexport", "300\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({"/Vente", "/PDF"}), EFatClone::kCompleted);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"Vente ABC 1024.pdf"}));
}

// After the last "/PDF": more than 12 characters give a date (when valid)
// and a folder; 12 or fewer keep the default limit and folder.
TEST_F(ExportQV, TheTextAfterTheLastPdfGivesTheLimitAndTheFolder) {
  EDate limit = Today();
  limit.SetNbMonths(-24);
  Piece(TypePiece::kFacture, "L", 1, limit);
  Piece(TypePiece::kFacture, "V", 2, limit - 1);
  Piece(TypePiece::kFacture, "R", 3, EDate(2020, 6, 1));
  const std::string out = m_root + "/sortie";
  // The dates the start-up reads: a French dossier's, day first, whatever
  // the process locale.
  const uint32_t lcid = ELoc::GetFormatLCID();
  const QLocale locale;
  ELoc::SetFormatLCID(0x0409);
  m_app->SetCountry();
  struct Case {
    std::vector<std::string> options;
    fs::path folder;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {{"/PDF"}, m_work / "PDF", {"Vente L 1.pdf"}},
      {{"/PDF", "0123456789ab"}, m_work / "PDF", {"Vente L 1.pdf"}},
      {{"/PDF", "01/06/2020", out + "/a"}, out + "/a", {"Vente L 1.pdf", "Vente R 3.pdf", "Vente V 2.pdf"}},
      {{"/PDF", "31/02/2020", out + "/b"}, out + "/b", {"Vente L 1.pdf"}},
      // Day first: 2 June 2020, after R's 1 June.
      {{"/PDF", "02/06/2020", out + "/d"}, out + "/d", {"Vente L 1.pdf", "Vente V 2.pdf"}},
      {{"/PDF", "01/06/2020", "   " + out + "/c"}, out + "/c", {"Vente L 1.pdf", "Vente R 3.pdf", "Vente V 2.pdf"}},
      {{"Piece/PDF", "01/06/2020"}, m_work / "PDF", {"Vente L 1.pdf"}},
      // A folder whose path holds "/pdf" is the switch's folder all the same.
      {{"/PDF", "01/06/2020", out + "/pdf"}, out + "/pdf", {"Vente L 1.pdf", "Vente R 3.pdf", "Vente V 2.pdf"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(m_work / "PDF");
    EXPECT_EQ(Run(c.options), EFatClone::kCompleted) << c.options.back();
    EXPECT_EQ(Files(c.folder), c.files) << c.options.back();
  }
  ELoc::SetFormatLCID(lcid);
  QLocale::setDefault(locale);
}

// A folder named on the command line that holds anything is refused:
// its files stay, nothing is written there, and the job fails.
TEST_F(ExportQV, ANonEmptyFolderGivenKeepsItsFiles) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  const fs::path out = fs::path(m_root) / "sortie";
  Write(out / "Vente ABC 1024.pdf", "mine");
  Write(out / "lettre.txt", "mine too");
  EXPECT_EQ(Run({"/PDF", "01/01/2020", out.string()}), EFatClone::kError);
  EXPECT_EQ(Files(out), (std::vector<std::string>{"Vente ABC 1024.pdf", "lettre.txt"}));
  EXPECT_EQ(Read(out / "Vente ABC 1024.pdf"), "mine");
  EXPECT_NE(Log().find("Le dossier n'est pas vide"), std::string::npos) << Log();
  // Its sub-folder that is a link elsewhere is no folder of the export.
  fs::create_directories(m_work);
  fs::create_symlink(out, m_work / "Lien");
  EXPECT_EQ(Run({"/PDF", "01/01/2020", (m_work / "Lien").string()}), EFatClone::kError);
  EXPECT_EQ(Files(out), (std::vector<std::string>{"Vente ABC 1024.pdf", "lettre.txt"}));
  // An empty one, or a new one, is written into.
  fs::remove_all(out);
  fs::create_directories(out);
  EXPECT_EQ(Run({"/PDF", "01/01/2020", out.string()}), EFatClone::kCompleted);
  EXPECT_EQ(Files(out), (std::vector<std::string>{"Vente ABC 1024.pdf"}));
  EXPECT_EQ(Run({"/PDF", "01/01/2020", (out / "neuf/x").string()}), EFatClone::kCompleted);
  EXPECT_EQ(Files(out / "neuf/x"), (std::vector<std::string>{"Vente ABC 1024.pdf"}));
}

// Which documents print: an invoice always; a quote whose group is
// complete (transformed into an invoice) not, unless it is a periodic
// template; a down-payment invoice without payment not.
TEST_F(ExportQV, CompleteGroupsAndUnpaidDownPaymentsAreLeftOut) {
  Piece(TypePiece::kDevis, "D", 1, Today(), Into(TypePiece::kFacture, "F", 1));
  Piece(TypePiece::kFacture, "F", 1);
  Piece(TypePiece::kDevis, "D", 2, Today(), Into(TypePiece::kFacture, "F", 2));
  Piece(TypePiece::kFacture, "F", 2);
  // Quote 3 became an order still open: its group is not complete.
  Piece(TypePiece::kDevis, "D", 3, Today(), Into(TypePiece::kCommandeClient, "C", 1));
  Piece(TypePiece::kCommandeClient, "C", 1);
  Piece(TypePiece::kFactureAcompte, "A", 1);
  // Quote 2 is a periodic-invoicing template.
  GDataTable periodes(dict::FactPeriode::kTableId);
  periodes.InitBuffer();
  auto* p = static_cast<uint8_t*>(periodes.GetBuffer());
  p[dict::FactPeriode::TypePiece.offset] = TypePiece::kDevis;
  RecordPutText(p, dict::FactPeriode::PrefixePiece.offset, dict::FactPeriode::PrefixePiece.width, "D");
  RecordPut<int32_t>(p, dict::FactPeriode::NumeroPiece.offset, 2);
  ASSERT_GE(periodes.Insert(), 0);

  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"CommandeClient C 1.pdf", "Devis D 2.pdf",
                                                             "Devis D 3.pdf", "Vente F 1.pdf", "Vente F 2.pdf"}));
  // In reseller mode the groups do not count.
  EXPECT_EQ(Run({"x/Reseller/PDF"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"CommandeClient C 1.pdf", "Devis D 1.pdf",
                                                             "Devis D 2.pdf", "Devis D 3.pdf", "Vente F 1.pdf",
                                                             "Vente F 2.pdf"}));
}

// A document reached through the due dates of a payment of a printed one
// is printed with it, even when its own turn left it out.
TEST_F(ExportQV, TheDocumentsAPaymentReachesArePrintedWithIt) {
  // Order C 1 became invoice F 1 (a complete group); order C 2 too, but no
  // payment ties it to anything printed.
  Piece(TypePiece::kCommandeClient, "C", 1, Today(), Into(TypePiece::kFacture, "F", 1, true));
  Piece(TypePiece::kCommandeClient, "C", 2, Today(), Into(TypePiece::kFacture, "F", 2, true));
  Piece(TypePiece::kFacture, "F", 1);
  GDataTable paiements(dict::Paiement::kTableId);
  paiements.InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  RecordPutText(p, dict::Paiement::CodeTiers.offset, dict::Paiement::CodeTiers.width, "C1");
  RecordPut<int32_t>(p, dict::Paiement::NumPaiement.offset, 1);
  RecordPut<int32_t>(p, dict::Paiement::NumLettrage.offset, 7);
  p[dict::Paiement::TypePiece.offset] = TypePiece::kFacture;
  RecordPutText(p, dict::Paiement::PrefixePiece.offset, dict::Paiement::PrefixePiece.width, "F");
  RecordPut<int32_t>(p, dict::Paiement::NumeroPiece.offset, 1);
  ASSERT_GE(paiements.Insert(), 0);
  for (auto [type, prefix, number] : {std::tuple{TypePiece::kFacture, "F", 1}, std::tuple{TypePiece::kCommandeClient, "C", 1}}) {
    GDataTable echeances(dict::GEcheance::kTableId);
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    e[dict::GEcheance::TypePiece.offset] = type;
    RecordPutText(e, dict::GEcheance::PrefixePiece.offset, dict::GEcheance::PrefixePiece.width, prefix);
    RecordPut<int32_t>(e, dict::GEcheance::NumeroPiece.offset, number);
    RecordPutText(e, dict::GEcheance::CodeTiers.offset, dict::GEcheance::CodeTiers.width, "C1");
    RecordPut<int32_t>(e, dict::GEcheance::NumLettrage.offset, 7);
    ASSERT_GE(echeances.Insert(), 0);
  }
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kCompleted);
  EXPECT_EQ(Files(m_work / "PDF"), (std::vector<std::string>{"CommandeClient C 1.pdf", "Vente F 1.pdf"}));
}

// The export needs the maintenance right: without it nothing is copied and
// its log says why.
TEST_F(ExportQV, AUserWithoutTheRightExportsNothing) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  EWistral::SetCurrentUser("VENDEUR", {1, 2, 3, 5});
  EXPECT_EQ(Run({"/PDF"}), EFatClone::kError);
  EXPECT_EQ(Files(m_work), std::vector<std::string>{"log.txt"});
  EXPECT_NE(Log().find("Vous n'avez pas le droit"), std::string::npos) << Log();
  EXPECT_TRUE(m_messages.Messages().empty());
}

// A client that asks to stop ends the copy as cancelled, logged with the
// table it was copying.
class Stop : public EFatClone::IStatusClient {
 public:
  explicit Stop(int calls) : m_calls(calls) {}
  bool OnStatus(const EFatClone::Status&) override { return --m_calls > 0; }

 private:
  int m_calls;
};

TEST_F(ExportQV, ACopyStoppedIsCancelledAndLogged) {
  Piece(TypePiece::kFacture, "ABC", 1024);
  fs::create_directories(m_work);
  {
    auto log = std::make_shared<CFatCloneLogFile>(Chaine((m_work / "log.txt").string().c_str()),
                                                  ESchema::GetCurrent()->GetDico());
    CFatCloneExport copy(*m_app, Chaine(m_work.string().c_str()));
    ASSERT_TRUE(copy.AddTable("piece"));
    EXPECT_FALSE(copy.AddTable("Inconnue"));
    copy.AddClient(log);
    copy.AddClient(std::make_shared<Stop>(3));
    EXPECT_FALSE(copy.Run());
    EXPECT_EQ(copy.GetStatus().state, EFatClone::kCancelled);
  }
  EXPECT_NE(Log().find(" 'Piece ' Pièces (Canceled)\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Quarvel Export finished on "), std::string::npos) << Log();
}

}  // namespace
