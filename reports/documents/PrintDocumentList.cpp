#include "reports/documents/PrintDocumentList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintAllDocuments.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportHelpers.h"

namespace {

constexpr unsigned kStringTitle = 4791;          // "Impression des pièces"
constexpr unsigned kStringModelMissing = 7305;   // "Modèle introuvable: %s - %s..."
constexpr unsigned kStringPreviewTitlePrintDocumentList = 4789;   // "Aperçu des pièces"

bool DefaultTtc(int type) {
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  if (!company) return false;
  return company[TypePiece::IsAchat(static_cast<uint8_t>(type)) ? dict::Societe::ModelesTTCAchats.offset
                                                                 : dict::Societe::ModelesTTCVentes.offset] != 0;
}

// Handles a notification whose job never started.
void HandleNow(EIdlePrintMessage* notification) {
  if (!notification) return;
  if (auto* failable = dynamic_cast<EIdlePrintMessageFailable*>(notification)) failable->SetFailed();
  notification->OnIdleMessage();
}

// Inside `root` (both made canonical): the path itself, a file below it.
bool IsInside(const QString& path, const QString& root) {
  const QString file = QFileInfo(path).canonicalFilePath();
  const QString folder = QFileInfo(root).canonicalFilePath();
  return !file.isEmpty() && !folder.isEmpty() && file.startsWith(folder + u'/');
}

}  // namespace

ExchangeServices& ExchangeServices::Get() {
  static ExchangeServices services;
  return services;
}

BatchPrintServices& BatchPrintServices::Get() {
  static BatchPrintServices services{[](const Chaine& title, const ReportCallback& callback, SPrintPiece* run) {
    return PrintReport(title, callback, run, nullptr, run->m_outputCommand);
  }};
  return services;
}

Chaine DocumentPdfName(int type, const char* prefix, int32_t number) {
  const char* word = "";
  switch (type) {
    case TypePiece::kDevis: word = "Devis "; break;
    case TypePiece::kCommandeClient: word = "CommandeClient "; break;
    case TypePiece::kBonLivraison: word = "BL "; break;
    case TypePiece::kFacture: word = "Vente "; break;
    case TypePiece::kFactureAcompte: word = "FactureAcompte "; break;
    case TypePiece::kCommandeFournisseur: word = "CommandeFourn "; break;
    case TypePiece::kBonReception: word = "Reception "; break;
    case TypePiece::kFactureFournisseur: word = "Achat "; break;
    default: break;
  }
  // The prefix alone made valid first: one that is only separators or
  // dots is no prefix.
  Chaine validPrefix(std::string(prefix ? prefix : "", prefix ? strnlen(prefix, 3) : 0).c_str());
  validPrefix.MakeValidFileName(false);
  std::string name = word;
  if (!validPrefix.IsEmpty()) name += std::string(validPrefix.GetString()) + " ";
  name += std::to_string(number);
  Chaine valid(name.c_str());
  valid.MakeValidFileName(true);
  return valid + ".pdf";
}

Chaine PublishFile(const Chaine& produced, const Chaine& folder, const Chaine& name, Chaine* error) {
  auto fail = [&](const char* text) {
    if (error) *error = Chaine(text);
    return Chaine();
  };
  const QFileInfo root(ToQString(folder));
  if (!root.isDir()) return fail("not a folder");
  Chaine valid = name;
  valid.MakeValidFileName(true);
  const QString base = ToQString(valid);
  QFile source(ToQString(produced));
  if (!source.open(QIODevice::ReadOnly)) return fail("nothing produced");
  const QByteArray bytes = source.readAll();
  const QString dot = base.contains(u'.') ? base.mid(base.lastIndexOf(u'.')) : QString();
  const QString stem = base.left(base.size() - dot.size());
  const QString dir = root.canonicalFilePath();
  for (int n = 1; n < 100; ++n) {
    const QString file = n == 1 ? base : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(dot);
    const QString path = dir + u'/' + file;
    // The name was made valid: no separator, so the file lies in the folder.
    if (QFileInfo(path).absolutePath() != dir) return fail("name outside the folder");
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail("cannot create the file");
    }
    qint64 written = 0;
    while (written < bytes.size()) {
      const ssize_t n2 = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
      if (n2 <= 0) break;
      written += n2;
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      ::unlink(native.constData());
      return fail("cannot write the file");
    }
    return FromQString(path);
  }
  return fail("every name is taken");
}

Chaine PrintDocumentList(bool silent, long position, const Chaine& folder, const EDate& date, bool check) {
  (void)date;
  // The print of documents chosen in its dialog.
  if (!silent && position < 0 && folder.IsEmpty()) {
    RunPrintDocumentList(nullptr);
    return Chaine();
  }
  ExchangeServices& exchange = ExchangeServices::Get();
  auto run = std::make_unique<SPrintPiece>();
  run->m_nbCopies = run->m_nbCopies2 = run->m_nbCopiesAcompte = 1;
  run->m_options = SPrintPiece::Options{};
  run->m_options.listPrint = 1;
  run->m_silent = silent;
  CPiece& pieces = run->Pieces();
  if (position < 0 || !pieces.RePosPiece(position)) {
    if (silent && exchange.requestError) exchange.requestError(ExchangeServices::kErrorDocumentNotFound, Chaine());
    return Chaine();
  }
  const auto* header = static_cast<const uint8_t*>(pieces.GetBuffer());
  const int type = header[CPiece::kTypePiece];
  const bool ttc = header[CPiece::kSaisieTTC] != 0;
  const SPrintPiece::StoredModels stored = ReadStoredModels(header);
  DocumentModelName(type, ttc, *run, folder.IsEmpty() ? nullptr : &stored, check);
  // No model named for the kind: a silent request is told (error 78), so
  // that it does not wait for an answer that never comes.
  if (run->GetModelName().IsEmpty() && !folder.IsEmpty() && !silent) return Chaine();
  run->SetModelPath(DocumentModelPath(*run));
  if (run->GetModelPath().IsEmpty()) {
    if (silent && exchange.requestError) {
      Chaine message;
      message.Format(Texte(kStringModelMissing).GetString(), run->GetModelFamily().GetString(),
                     run->GetModelName().GetString());
      exchange.requestError(ExchangeServices::kErrorModelMissing, message);
    }
    return Chaine();
  }
  char prefix[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefix, header + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  const int32_t number = RecordGet<int32_t>(header, CPiece::kNumeroPiece);
  const Chaine name = DocumentPdfName(type, prefix, number);
  // The engine writes into the user's private temporary folder; the file
  // is then created in the output folder.
  const Chaine produced = GetTempPdfPath(Texte(kStringPreviewTitlePrintDocumentList));
  if (produced.IsEmpty()) return Chaine();
  QFile::remove(ToQString(produced));
  run->m_position = position;
  run->m_outputCommand = ID_REPORT_PDF;
  run->SetOutputKind(SPrintBase::kOutputPdf);
  run->SetPrinterId(SPrintOption::kPrinterPdf);
  run->SetPrefOutputPathName(produced);
  run->SetDocumentTitle(Texte(kStringPreviewTitlePrintDocumentList));
  Chaine title = Texte(kStringTitle);
  PrintReport(title, PrintDocumentCallback, run.release(), nullptr, ID_REPORT_PDF);
  Chaine error;
  const Chaine written = PublishFile(produced, folder, name, &error);
  QFile::remove(ToQString(produced));
  if (silent) {
    if (!written.IsEmpty() && exchange.outputFile) exchange.outputFile(written);
    if (exchange.endPdf) exchange.endPdf(!written.IsEmpty());
  }
  return written;
}

bool PrintDocumentForBatch(int type, const uint8_t* block, int copies, const Chaine& model, int printerId,
                           EIdlePrintMessage* notification) {
  auto run = std::make_unique<SPrintPiece>();
  run->m_nbCopies = run->m_nbCopies2 = run->m_nbCopiesAcompte = 1;
  run->m_options = SPrintPiece::Options{};
  run->m_options.listPrint = 1;
  run->m_options.useDocumentModel = 1;
  run->m_silent = 1;

  CPiece& pieces = run->Pieces();
  char prefix[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefix, block, CPiece::kTaillePrefixe);
  int32_t number = 0;
  std::memcpy(&number, block + 4, sizeof number);
  // The document file for this run only: no other workstation meets it.
  if (!pieces.GetExclusiveCursor(false)) {
    HandleNow(notification);
    return false;
  }
  const long position = pieces.GetPiece(static_cast<uint8_t>(type), prefix, number);
  const auto release = [&] { pieces.GetExclusiveCursor(true); };
  if (position < 0) {
    release();
    HandleNow(notification);
    return false;
  }

  DocumentModelName(type, DefaultTtc(type), *run, nullptr, false);
  bool useDocumentModel = true;
  if (!model.IsEmpty()) {
    useDocumentModel = false;
    run->SetModelPath(Chaine());
    const std::string text = model.GetString();
    ObjLib* library = GetModelLibrary();
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos) {
      // A model file: only one of the model library's.
      const QString path = ToQString(model);
      if (library && QFileInfo(path).isFile() && IsInside(path, ToQString(library->GetFolder()))) {
        run->SetModelPath(FromQString(QFileInfo(path).canonicalFilePath()));
        run->SetModelFamily(Chaine());
        run->SetModelName(Chaine());
      } else {
        run->SetModelName(Chaine());
      }
    } else if (digits) {
      Chaine family, name;
      if (library && text.size() <= 20 && library->GetModeleInfos(std::strtoull(text.c_str(), nullptr, 10), family, name)) {
        run->SetModelFamily(family);
        run->SetModelName(name);
      } else {
        run->SetModelName(Chaine());
      }
    } else if (const size_t at = text.find('@'); at != std::string::npos) {
      run->SetModelFamily(Chaine(text.substr(0, at).c_str()));
      run->SetModelName(Chaine(text.substr(at + 1).c_str()));
    } else {
      run->SetModelName(model);
    }
    if (!run->GetModelName().IsEmpty() && run->GetModelPath().IsEmpty()) run->SetModelPath(DocumentModelPath(*run));
  } else {
    const auto* header = static_cast<const uint8_t*>(pieces.GetBuffer());
    const SPrintPiece::StoredModels stored = ReadStoredModels(header);
    DocumentModelName(type, DefaultTtc(type), *run, &stored, false);
    run->SetModelPath(DocumentModelPath(*run));
  }
  run->m_options.useDocumentModel = useDocumentModel ? 1 : 0;
  release();
  if (run->GetModelPath().IsEmpty()) {
    HandleNow(notification);
    return false;
  }

  if (printerId != -1)
    run->SetPrinterId(printerId);
  else
    run->SetPrinterId(type == TypePiece::kBonLivraison ? static_cast<int>(SPrintPiece::kPrinterBL) : static_cast<int>(SPrintOption::kPrinterDefault));
  const auto* header = static_cast<const uint8_t*>(pieces.GetBuffer());
  const int stored = RecordGet<int16_t>(header, dict::Piece::NbImpr.offset);
  const int count = copies < 1 ? std::max(1, stored) : copies;
  run->m_nbCopies = static_cast<uint16_t>(std::min(count, 99));
  run->SetCopies(run->m_nbCopies);
  run->m_position = position;
  run->m_outputCommand = ID_REPORT_PRINT;
  run->SetPrintEndNotification(notification);
  run->SetDocumentTitle(pieces.GetTitrePiece(false));
  return BatchPrintServices::Get().print(Texte(kStringTitle), PrintDocumentCallback, run.release()) != 0;
}
