#include "reports/documents/PrintDocuments.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/mailer/EMailSender.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "reports/sending/MailPdf.h"
#include "reports/documents/CDlgPrintPieces.h"
#include "reports/documents/CPrintPiecesMvt.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "framework/qt/GDocument.h"

namespace {

constexpr unsigned kStringTitlePrintDocuments = 4791;      // "Impression des pièces"
constexpr unsigned kStringNoFax = 47910;     // fax not available
constexpr unsigned kStringMailFailed = 4799;  // "L'envoi du courrier a échoué : %s"
constexpr int kCancel = 2;

bool IsOutput(int command) {
  return command == ID_REPORT_PRINT || command == ID_REPORT_PREVIEW || command == ID_REPORT_EXPORT ||
         command == ID_REPORT_PDF;
}

const uint8_t* Societe() { return EAppServices::CurrentSocieteRecord(); }
bool SocieteFlagPrintDocuments(int offset) {
  const uint8_t* s = Societe();
  return s && s[offset] != 0;
}
bool ModelsPerCustomer() { return SocieteFlagPrintDocuments(dict::Societe::ModelesParClient.offset); }
bool ValidationInUse() { return SocieteFlagPrintDocuments(dict::Societe::AvoirsOuFacturesValidation.offset); }

void Tell(unsigned id, const Chaine& detail = Chaine()) {
  Chaine format, text;
  format.LoadString(id);
  text = format;
  if (!detail.IsEmpty()) text.Format(format.GetString(), detail.GetString());
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

// PDF, export, or the printer of the document's kind.
void SetOutput(SPrintPiece& run, int command, int type, int mode, const Chaine& outputFile) {
  if (command == ID_REPORT_PDF) {
    run.SetOutputKind(SPrintBase::kOutputPdf);
    run.SetPrinterId(SPrintOption::kPrinterPdf);
    run.SetPrefOutputPathName(outputFile);
  } else if (command == ID_REPORT_EXPORT) {
    run.SetOutputKind(SPrintBase::kOutputExport);
  } else if (const int printer = DocumentPrinter(type)) {
    run.SetPrinterId(printer);
  }
  if (mode == kPrintModeFax) run.SetPrinterId(SPrintPiece::kPrinterFax);
  if (mode == kPrintModeMail) {
    run.SetOutputKind(SPrintBase::kOutputPdf);
    run.SetPrinterId(SPrintOption::kPrinterPdf);
    run.SetPrefOutputPathName(outputFile);
  }
}

// The model of one run: the document's own (stored ids, file, settings)
// when asked, else the master's; and the id of a changed model kept in the
// document when the dossier gives customers their own models.
void ChooseModel(SPrintPiece& run, const SPrintPiece& master, int type, bool ttc, const uint8_t* header,
                 bool useDocumentModel, const SPrintPiece::OtherModel* other) {
  if (useDocumentModel) {
    const SPrintPiece::StoredModels stored = ReadStoredModels(header);
    DocumentModelName(type, ttc, run, &stored, false);
    run.SetModelPath(DocumentModelPath(run));
  } else {
    run.SetModelPath(Chaine());
  }
  if (run.GetModelPath().IsEmpty()) {
    run.SetModelFamily(other ? other->family : master.GetModelFamily());
    run.SetModelName(other ? other->name : master.GetModelName());
    run.SetModelPath(other ? other->path : master.GetModelPath());
  }
}

void RememberModel(const SPrintPiece& run, long position, const uint8_t* header, int type, bool ttc) {
  const int slot = StoredModelSlot(type, ttc);
  ObjLib* library = GetModelLibrary();
  if (!ModelsPerCustomer() || slot < 0 || !library) return;
  const uint64_t muid = library->GetMUID(run.GetModelFamily(), run.GetModelName());
  if (muid != 0 && ReadStoredModels(header)[slot] != muid) WriteBackPrinted(position, -1, slot, muid);
}

int Marking(const uint8_t* header, bool testClosed) {
  if (header[CPiece::kTypePiece] != TypePiece::kFacture || !ValidationInUse()) return SPrintBase::kMarkingNormal;
  const bool validated = header[dict::Piece::Valide.offset] != 0;
  const bool closed = testClosed && header[dict::Piece::Cloture.offset] != 0;
  return validated || closed ? SPrintBase::kMarkingNormal : SPrintBase::kMarkingProvisional;
}

// The print with another model of the document at `position`.
void PrintSecond(const SPrintPiece& master, long position, const uint8_t* header, int command,
                 const Chaine& outputFile, CompositeDoc* composite) {
  const int type = header[CPiece::kTypePiece];
  const bool ttc = header[CPiece::kSaisieTTC] != 0;
  auto* run = new SPrintPiece;
  run->CopyFrom(master);
  if (command == ID_REPORT_PDF) {
    run->SetOutputKind(SPrintBase::kOutputPdf);
    run->SetPrinterId(SPrintOption::kPrinterPdf);
    run->SetPrefOutputPathName(outputFile);
  } else {
    run->SetPrinterId(master.m_second.printer);
  }
  run->m_position = position;
  ChooseModel(*run, master, master.m_second.type, ttc, header, master.m_options.useDocumentModel2 != 0,
              &master.m_second);
  if (!master.m_options.useDocumentModel2 && master.m_second.type != type)
    RememberModel(*run, position, header, master.m_second.type, ttc);
  run->m_nbCopies = master.m_nbCopies2;
  run->SetCopies(master.m_nbCopies2);
  Chaine title;
  title.LoadString(kStringTitlePrintDocuments);
  PrintReport(title, PrintDocumentCallback, run, composite, command);
}

}  // namespace

Chaine DocumentPartyMail(const uint8_t* header) {
  CContacts contacts;
  const Chaine code = Reglements::Texte(header, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (code.IsEmpty()) return Chaine();
  const long found = header[CPiece::kTypePiece] >= TypePiece::kFactureAcompte
                         ? contacts.GetContactFactClient(code.GetString())
                         : contacts.GetContactFactFourn(code.GetString());
  if (found < 0) return Chaine();
  Chaine address = Reglements::Texte(static_cast<const uint8_t*>(contacts.GetBuffer()), CContacts::kEMail,
                                     CContacts::kEMailSize);
  address.TrimLeftChars(" \t");
  address.TrimRightChars(" \t");
  return address;
}

DocumentPrintServices& DocumentPrintServices::Get() {
  static DocumentPrintServices services{
      [](SPrintPiece& master, GDocument* source, QWidget* parent) {
        // Stock documents: the dialog with the order of their lines.
        const bool stock = !master.m_header.empty() && IsStockDocument(master.m_header[CPiece::kTypePiece]);
        std::unique_ptr<CDlgPrintPieces> dialog(stock ? new CPrintPiecesMvt(&master, source, parent)
                                                      : new CDlgPrintPieces(&master, source, 0, parent));
        dialog->exec();
        master.SetDocumentTitle(dialog->GetCaption());
        return dialog->GetOutputCommand();
      },
      [](SPrintPiece& master, QWidget* parent) {
        // The sending dialog: recipient among the party's contacts,
        // subject, message, attachments, kept per document kind.
        CFaxPiecesDlg dialog(parent, &master, master.m_header.empty() ? nullptr : master.m_header.data(), nullptr,
                             CFaxPiecesDlg::kModeMail, CPiece::kTableId);
        if (dialog.exec() != QDialog::Accepted && dialog.GetOutputCommand() != int(ID_REPORT_PDF)) return kCancel;
        return dialog.GetOutputCommand() == int(ID_REPORT_PDF) ? int(ID_REPORT_PDF) : kCancel;
      }};
  return services;
}

namespace {

// Changes the document at `position` under its record lock, on the record
// read again there, through the table's own write (nothing of the document
// is worked out again). `change` false: nothing to write.
bool WriteBack(long position, const std::function<bool(uint8_t*)>& change) {
  CPiece pieces;
  // A document held at another station is left as it is.
  if (position < 0 || pieces.Lock(position, false) < 0) return false;
  bool ok = pieces.RePos(position) >= 0;
  if (ok && change(static_cast<uint8_t*>(pieces.GetBuffer()))) ok = pieces.GDataTable::Update(position) >= 0;
  pieces.Unlock();
  return ok;
}

// Mails the PDF of the documents at `positions`; a quote sent is under
// way. A refusal or failure is said.
// Only a document that went is marked printed (when it was not yet) and,
// a quote, under way: a failed send marks nothing.
bool SendDocuments(SPrintBase& mail, const Chaine& caption, const Chaine& pdf, const std::vector<long>& positions,
                   const std::vector<long>& unmarked, int copies) {
  std::string error;
  SPrintBase& m = mail;
  const Chaine subject = m.GetMailSubject().IsEmpty() ? caption : m.GetMailSubject();
  const Chaine text = m.GetMailText().IsEmpty() ? subject : m.GetMailText();
  if (!sending::MailPdf(m.GetMailRecipients(), subject, pdf, error, text, m.GetMailAttachments())) {
    Tell(kStringMailFailed, Chaine(error.c_str()));
    return false;
  }
  for (long position : unmarked) WriteBackPrinted(position, copies, -1, 0);
  for (long position : positions) MarkQuoteSent(position);
  return true;
}

}  // namespace

bool WriteBackPrinted(long position, int copies, int slot, uint64_t muid) {
  return WriteBack(position, [&](uint8_t* r) {
    if (slot < 0) r[dict::Piece::Imprime.offset] = 1;
    if (copies >= 0) RecordPut<int16_t>(r, dict::Piece::NbImpr.offset, static_cast<int16_t>(copies));
    if (slot >= 0) std::memcpy(r + dict::Piece::ModeleImprDevisHT.offset + slot * 8, &muid, 8);
    return true;
  });
}

bool WriteBackLabelsPrinted(long position) {
  return WriteBack(position, [](uint8_t* r) {
    r[dict::Piece::EtiquettesImprimees.offset] = 1;
    return true;
  });
}

bool MarkQuoteSent(long position) {
  return WriteBack(position, [](uint8_t* r) {
    if (r[CPiece::kTypePiece] != TypePiece::kDevis || r[CPiece::kEtatDevis] != CPiece::kDevisEnPreparation) return false;
    r[CPiece::kEtatDevis] = CPiece::kDevisEnCours;
    return true;
  });
}

void PrintDownPaymentInvoices(CPiece& pieces, const SPrintPiece& master, int mode, const Chaine& family,
                              const Chaine& path, const Chaine& outputFile, CompositeDoc* composite) {
  const auto* header = static_cast<const uint8_t*>(pieces.GetBuffer());
  std::vector<uint8_t> key(header, header + CPiece::kTailleIdentite);
  CPaiement payments;
  payments.SetKeyRange(13, key.data(), CPiece::kTailleIdentite, nullptr, 0);
  std::vector<long> invoices;
  CPiece invoice;
  for (long p = payments.GetFirst(); p >= 0; p = payments.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(payments.GetBuffer());
    const int32_t id = RecordGet<int32_t>(r, dict::Paiement::NumeroAcompte.offset);
    if (r[dict::Paiement::AvecFactureAcompte.offset] == 0 || id == 0) continue;
    char prefix[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefix, r + dict::Paiement::PrefixeAcompte.offset, CPiece::kTaillePrefixe);
    const long pos = invoice.GetPiece(TypePiece::kFactureAcompte, prefix, id);
    if (pos >= 0) invoices.push_back(pos);
  }
  Chaine title;
  title.LoadString(kStringTitlePrintDocuments);
  for (long pos : invoices) {
    auto* run = new SPrintPiece;
    run->CopyFrom(master);
    run->m_position = pos;
    run->m_nbCopies = master.m_nbCopiesAcompte;
    run->SetCopies(master.m_nbCopiesAcompte);
    run->SetModelFamily(family);
    run->SetModelName(master.m_downPayment.name);
    run->SetModelPath(path);
    if (master.m_outputCommand == ID_REPORT_PDF) {
      run->SetOutputKind(SPrintBase::kOutputPdf);
      run->SetPrinterId(SPrintOption::kPrinterPdf);
      run->SetPrefOutputPathName(outputFile);
    }
    if (mode == kPrintModeFax) run->SetPrinterId(SPrintPiece::kPrinterFax);
    if (mode == kPrintModeMail) run->SetPrinterId(SPrintOption::kPrinterPdf);
    PrintReport(title, PrintDocumentCallback, run, composite, master.m_outputCommand);
  }
}

bool PrintDocumentPdf(long position, const Chaine& path) {
  CPiece pieces;
  if (!pieces.RePosPiece(position)) return false;
  const auto* header = static_cast<const uint8_t*>(pieces.GetBuffer());
  const int type = header[CPiece::kTypePiece];
  const bool ttc = header[CPiece::kSaisieTTC] != 0;
  auto* run = new SPrintPiece;
  run->m_tableId = CPiece::kTableId;
  run->m_printEuro = 0;
  run->m_options = SPrintPiece::Options{};
  run->m_position = position;
  run->m_nbCopies = 1;
  run->SetCopies(1);
  const SPrintPiece::StoredModels stored = ReadStoredModels(header);
  DocumentModelName(type, ttc, *run, &stored, true);
  run->SetModelPath(DocumentModelPath(*run));
  run->SetMarking(Marking(header, false));
  const Chaine title = pieces.GetTitrePiece(false);
  run->SetDocumentTitle(title);
  if (run->GetModelPath().IsEmpty()) {
    delete run;
    return false;
  }
  const QString file = ToQString(path);
  QFile::remove(file);
  run->m_outputCommand = ID_REPORT_PDF;
  SetOutput(*run, ID_REPORT_PDF, type, kPrintModeDialog, path);
  // The run deletes the provider.
  return PrintReport(title, PrintDocumentCallback, run, nullptr, ID_REPORT_PDF) != 0 && QFileInfo(file).isFile();
}

int PrintDocuments(QWidget* parent, const uint8_t* document, const std::vector<int32_t>* selection,
                   GDocument* source, int mode) {
  if (!document) return 0;
  // Fax has no line here: said, nothing printed.
  if (mode == kPrintModeFax) {
    Tell(kStringNoFax);
    return 0;
  }
  const int type = document[CPiece::kTypePiece];
  const bool ttc = document[CPiece::kSaisieTTC] != 0;
  auto master = std::make_unique<SPrintPiece>();
  master->m_tableId = CPiece::kTableId;
  master->m_printEuro = 0;
  master->m_options = SPrintPiece::Options{};
  const bool single = !selection || selection->size() <= 1;
  const SPrintPiece::StoredModels stored = ReadStoredModels(document);
  DocumentModelName(type, ttc, *master, single ? &stored : nullptr, false);
  master->SetModelPath(DocumentModelPath(*master));
  master->m_nbCopies = static_cast<uint16_t>(std::max<int16_t>(0, RecordGet<int16_t>(document, dict::Piece::NbImpr.offset)));
  if (master->m_nbCopies == 0)
    master->m_nbCopies = static_cast<uint16_t>(ReportKey(master->GetModelFamily())["Nombre Exemplaires"].Get(1u));
  if (selection) master->Selection() = *selection;
  master->m_header.assign(document, document + CPiece::kTailleRecord);
  // The lines in the document's order until the dialog says otherwise.
  master->m_lineOrder = SPrintPiece::LineOrder{};
  Chaine title;
  title.LoadString(kStringTitlePrintDocuments);
  master->SetDocumentTitle(title);

  DocumentPrintServices& services = DocumentPrintServices::Get();
  int command = mode == kPrintModeMail ? services.mailDialog(*master, parent)
                                       : services.printDialog(*master, source, parent);
  if (master->GetDocumentTitle().IsEmpty()) master->SetDocumentTitle(title);
  if (!IsOutput(command)) return 0;
  // No copies: nothing is printed, so nothing is marked printed either.
  if (master->m_nbCopies == 0 || master->m_nbCopies > 99) return 0;
  master->m_outputCommand = command;
  // "Fichier PDF" writes where the user says; a mailed PDF goes through the
  // temporary folder.
  const bool toFile = command == ID_REPORT_PDF && mode == kPrintModeDialog;
  Chaine outputFile = toFile ? Chaine() : GetTempPdfPath(master->GetDocumentTitle());
  if (mode == kPrintModeMail && outputFile.IsEmpty()) return 0;
  master->SetCopies(master->m_nbCopies);
  master->m_options.fax = 0;
  // A preview marks nothing printed; a print, a PDF or a mailed PDF does.
  const bool marks = command == ID_REPORT_PRINT || command == ID_REPORT_PDF || mode == kPrintModeMail;
  // A mailed document is a PDF run.
  const int runCommand = mode == kPrintModeMail ? int(ID_REPORT_PDF) : command;
  if (!outputFile.IsEmpty() && runCommand == ID_REPORT_PDF) QFile::remove(ToQString(outputFile));
  // The file asked for a PDF, proposed on the desktop under `caption`; it
  // is replaced only once the PDF is complete.
  auto askFile = [&](const Chaine& caption) {
    outputFile = AskPdfFile(title, caption, parent);
    return !outputFile.IsEmpty();
  };

  CPiece pieces;
  bool produced = false;
  std::vector<long> mailed;
  std::vector<long> unmarkedMailed;
  if (selection && !selection->empty()) {
    Chaine compositeTitle = master->GetDocumentTitle();
    if (selection->size() == 1 && pieces.RePosPiece((*selection)[0])) compositeTitle += " " + pieces.GetTitrePiece(false);
    if (toFile && !askFile(compositeTitle)) return 0;
    // Mailed documents go one by one, each in a PDF of its own to the
    // recipients asked for it, so that no party gets another's document.
    const bool oneByOne = mode == kPrintModeMail;
    auto composite = std::make_unique<CompositeDoc>(compositeTitle);
    composite->StartNew();
    composite->LockAll();
    bool first = true;
    for (int32_t position : *selection) {
      const bool read = pieces.RePosPiece(position);
      auto* header = static_cast<uint8_t*>(pieces.GetBuffer());
      SPrintPiece ask;
      SPrintBase* mail = master.get();
      if (oneByOne && !first) {
        // A further document asks for its own recipients; a cancel skips
        // that document only.
        ask.CopyFrom(*master);
        if (read) ask.m_header.assign(header, header + CPiece::kTailleRecord);
        if (services.mailDialog(ask, parent) != ID_REPORT_PDF) continue;
        mail = &ask;
        composite = std::make_unique<CompositeDoc>(compositeTitle);
        composite->StartNew();
        composite->LockAll();
      }
      first = false;
      if (oneByOne) QFile::remove(ToQString(outputFile));
      auto* run = new SPrintPiece;
      run->CopyFrom(*master);
      run->m_position = position;
      const int docType = header[CPiece::kTypePiece];
      const bool docTtc = header[CPiece::kSaisieTTC] != 0;
      const Chaine caption = read ? pieces.GetTitrePiece(false) : Chaine();
      const bool unmarked = read && marks && header[dict::Piece::Imprime.offset] == 0;
      if (read) {
        ChooseModel(*run, *master, docType, docTtc, header, master->m_options.useDocumentModel != 0, nullptr);
        if (!master->m_options.useDocumentModel && docType >= TypePiece::kDevis && docType <= TypePiece::kFacture)
          RememberModel(*run, position, header, docType, docTtc);
        run->SetMarking(Marking(header, true));
        if (mode == kPrintModeDialog) run->SetPrefOutputPathName(DesktopPdfPath(caption));
      } else {
        run->m_position = -1;
        ChooseModel(*run, *master, type, ttc, header, false, nullptr);
      }
      SetOutput(*run, runCommand, read ? docType : type, mode, outputFile);
      const std::vector<uint8_t> saved(header, header + CPiece::kTailleRecord);
      const bool done = PrintReport(compositeTitle, PrintDocumentCallback, run, composite.get(), runCommand) != 0;
      if (done) produced = true;
      if (done && unmarked && !oneByOne) WriteBackPrinted(position, -1, -1, 0);
      if (read && master->m_second.on) PrintSecond(*master, position, saved.data(), runCommand, outputFile, composite.get());
      if (read && master->m_downPayment.on && pieces.RePosPiece(position))
        PrintDownPaymentInvoices(pieces, *master, mode, master->m_downPayment.family, master->m_downPayment.path,
                                 outputFile, composite.get());
      if (oneByOne) {
        composite->UnlockAll();
        std::vector<long> mark;
        if (unmarked) mark.push_back(position);
        if (composite->Close() && done && read) SendDocuments(*mail, caption, outputFile, {position}, mark, -1);
      }
    }
    if (!oneByOne) {
      composite->UnlockAll();
      if (!composite->Close()) produced = produced && runCommand != ID_REPORT_PDF;
    }
  } else {
    // What the window shows is printed: its changes are saved first (a new
    // document gets its number there). Changes that cannot be saved print
    // nothing.
    if (source && source->IsModified() && !source->DoSave()) return 0;
    std::vector<uint8_t> key(document, document + CPiece::kTailleIdentite);
    char prefix[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefix, key.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    const long position = pieces.GetPiece(key[0], prefix, RecordGet<int32_t>(key.data(), CPiece::kNumeroPiece));
    if (toFile && !askFile(position >= 0 ? pieces.GetTitrePiece(false) : master->GetDocumentTitle())) return 0;
    bool unmarked = false;
    auto* run = new SPrintPiece;
    run->CopyFrom(*master);
    run->m_position = position;
    // One document is not grouped by depot.
    run->m_lineOrder.byDepot = 0;
    std::vector<uint8_t> header;
    if (position >= 0) {
      mailed.push_back(position);
      header.assign(static_cast<uint8_t*>(pieces.GetBuffer()),
                    static_cast<uint8_t*>(pieces.GetBuffer()) + CPiece::kTailleRecord);
      run->SetDocumentTitle(pieces.GetTitrePiece(false));
      unmarked = marks && header[dict::Piece::Imprime.offset] == 0;
      ChooseModel(*run, *master, type, ttc, header.data(), master->m_options.useDocumentModel != 0, nullptr);
      if (!master->m_options.useDocumentModel) RememberModel(*run, position, header.data(), type, ttc);
      run->SetMarking(Marking(header.data(), false));
    }
    SetOutput(*run, runCommand, type, mode, outputFile);
    produced = PrintReport(title, PrintDocumentCallback, run, nullptr, runCommand) != 0;
    // Only what was printed is marked printed.
    if (produced && unmarked && mode != kPrintModeMail) WriteBackPrinted(position, master->m_nbCopies, -1, 0);
    if (unmarked) unmarkedMailed.push_back(position);
    if (position >= 0 && master->m_second.on) PrintSecond(*master, position, header.data(), runCommand, outputFile, nullptr);
    if (position >= 0 && master->m_downPayment.on && pieces.RePosPiece(position)) {
      CompositeDoc composite(master->GetDocumentTitle());
      composite.StartNew();
      PrintDownPaymentInvoices(pieces, *master, mode, master->m_downPayment.family, master->m_downPayment.path,
                               outputFile, &composite);
      composite.Close();
    }
  }
  if (mode == kPrintModeMail && produced && !(selection && !selection->empty()))
    SendDocuments(*master, master->GetDocumentTitle(), outputFile, mailed, unmarkedMailed, master->m_nbCopies);
  return 1;
}
