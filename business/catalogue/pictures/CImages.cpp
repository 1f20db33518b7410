#include "business/catalogue/pictures/CImages.h"
#include "data/GTableClasses.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/BlobData.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/PictureDecoder.h"
#include "framework/orvasse/EDate.h"
#include "framework/quenti/QuentiFolders.h"

namespace {

struct Nommage {
  const char* prefixe;
  const char* suffixe;
};
constexpr Nommage kNoms[] = {{"Cli", ""},       {"Frn", ""},     {"Rep", ""},      {"Fam", "Big"},  {"Art", "Big"},
                             {"Art", "Vign"},   {"PGam", ""},    {"Gam", ""},      {"ArtM", "Big"}, {"ArtM", "Vign"},
                             {"Art", "Small"},  {"Fam", "Small"}, {"ArtM", "Vign"}, {"ComCuis", "Vign"}};
constexpr const char* kExtensions[] = {"", "bmp", "jpg", "pcx", "tga"};

std::vector<char> Cle(int type, const Chaine& code) {
  std::vector<char> key(CImages::kCodeSize + 1, 0);
  std::strncpy(key.data(), code.GetString(), CImages::kCodeSize - 1);
  key[CImages::kCodeSize] = static_cast<char>(type);
  return key;
}

// Writes `bytes` to a new file at `path` (mode 0600, never through a link);
// false when it cannot be created or written.
bool Ecrire(int fd, const std::string& bytes) {
  size_t n = 0;
  while (n < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + n, bytes.size() - n);
    if (w <= 0) return false;
    n += static_cast<size_t>(w);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

CImages::CImages(bool exportation) : GDataTable(kTableId), m_exportation(exportation) { ReadBlobs(true); }

void CImages::CalcExtensions() {
  if (m_exportation) m_fichier = ExporterFichier(Chaine());
}

long CImages::Find(int type, const Chaine& code) {
  const std::vector<char> key = Cle(type, code);
  return GetEqual(0, key.data(), static_cast<int>(key.size()));
}

std::string CImages::GetBytes() {
  std::string bytes;
  // What the buffer holds, never the stored record's picture.
  const uint8_t* r = Record();
  if (!r || reinterpret_cast<const BlobData*>(r + kImage)->GetLength() == 0 || !GetBlobValue(kVarImage, bytes))
    bytes.clear();
  return bytes;
}

long CImages::Enregistrer(int type, const Chaine& code) {
  uint8_t* r = Record();
  if (!r) return -1;
  const std::string image = GetBytes();
  if (!StartTransaction()) return -1;
  long result = -1;
  bool ok = true;
  {
    CImages stockees;
    const long pos = stockees.Find(type, code);
    if (pos >= 0) ok = stockees.Lock(pos, true) >= 0 && stockees.DeleteOne(pos);
    stockees.Unlock();
  }
  if (ok && !image.empty()) {
    std::memset(r + kCode, 0, kCodeSize);
    std::strncpy(reinterpret_cast<char*>(r + kCode), code.GetString(), kCodeSize - 1);
    r[kTypeImage] = static_cast<uint8_t>(type);
    ok = SetBlobValue(kVarImage, image.data(), image.size());
    result = ok ? Insert() : -1;
    ok = result >= 0;
  }
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return result;
}

bool CImages::LoadFromFile(const Chaine& path) {
  uint8_t* r = Record();
  if (!r) return false;
  const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= PictureDecoder::kTailleMax) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t n = 0;
    while (n < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + n, bytes.size() - n);
      if (got <= 0) break;
      n += static_cast<size_t>(got);
    }
    bytes.resize(n);
  }
  ::close(fd);
  const int format = PictureDecoder::Decoder(bytes.data(), bytes.size(), nullptr);
  if (format < 0) return false;
  r[kFormat] = static_cast<uint8_t>(format);
  if (format == PictureDecoder::formatInconnu || !SetBlobValue(kVarImage, bytes.data(), bytes.size())) return false;
  EDate today;
  today.Today();
  sTime now;
  now.SetCurrent(1);
  RecordPut(r, kDate, today);
  RecordPut(r, kHeure, now);
  return true;
}

QImage CImages::GetImage() {
  const std::string bytes = GetBytes();
  QImage image;
  if (bytes.empty() || PictureDecoder::Decoder(bytes.data(), bytes.size(), &image) < 0) return QImage();
  return image;
}

Chaine CImages::GetNomFichier(const Chaine& suffixe) const {
  const uint8_t* r = Record();
  if (!r) return Chaine();
  const int type = r[kTypeImage];
  Chaine nom = type < static_cast<int>(std::size(kNoms)) ? kNoms[type].prefixe : "";
  nom += Chaine(reinterpret_cast<const char*>(r + kCode), kCodeSize, true);
  nom += suffixe.IsEmpty() ? Chaine(type < static_cast<int>(std::size(kNoms)) ? kNoms[type].suffixe : "") : suffixe;
  const int format = r[kFormat];
  if (format > 0 && format < static_cast<int>(std::size(kExtensions))) {
    nom += ".";
    nom += kExtensions[format];
  }
  nom.MakeValidFileName(true);
  // A code must not make a hidden file nor name the folder above.
  nom.TrimLeftChar('.');
  if (nom.IsEmpty()) nom = "_";
  return nom;
}

Chaine CImages::ExporterFichier(const Chaine& suffixe) {
  const std::string bytes = GetBytes();
  if (bytes.empty()) return Chaine();
  const Chaine dossier = GetTempAppDirectory();
  if (dossier.IsEmpty()) return Chaine();
  Chaine chemin;
  int fd = -1;
  if (Record()[kCode]) {
    chemin = dossier + GetNomFichier(suffixe);
    // The folder is the user's own: an older export of the same name is
    // replaced by a new file, never written through.
    ::unlink(chemin.GetString());
    fd = ::open(chemin.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } else {
    std::string modele = std::string(dossier.GetString()) + "TMPXXXXXX";
    fd = ::mkstemp(modele.data());
    chemin = modele.c_str();
  }
  if (fd < 0) return Chaine();
  const bool ok = Ecrire(fd, bytes);
  if (::close(fd) != 0 || !ok) {
    ::unlink(chemin.GetString());
    return Chaine();
  }
  return chemin;
}

TRALON_TABLE_CLASS(CImages);
