#include "device/COutputDevice.h"

#include <cstring>
#include <string_view>

#include "data/EAppServices.h"
#include "device/CDeviceReport.h"
#include "device/DeviceResources.h"

namespace {

// Text of the template file "%s" that is missing.
constexpr unsigned kMissingTemplate = 8964;
// The word that begins a span's opening command, and its closing one.
constexpr unsigned kSpanBegin = 8922;
constexpr unsigned kSpanEnd = 8923;

// Windows-1252 to OEM code page 850, a fixed table so that every printer
// gets the same bytes: "?" where page 850 has no such character (the bullet
// too, which a best fit would turn into the printer's bell 0x07), controls
// as they are, and the euro sign (0x80) as 0xD5, its place in page 858.
constexpr unsigned char kOemOfAnsi[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0xD5, 0x3F, 0x3F, 0x9F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

// Whether `name` begins with `word`, without regard to case.
bool BeginsNoCase(std::string_view name, const Chaine& word) {
  const unsigned char* lower = Chaine::LowerTable();
  if (name.size() < static_cast<size_t>(word.GetLength())) return false;
  for (int i = 0; i < word.GetLength(); ++i)
    if (lower[static_cast<unsigned char>(name[static_cast<size_t>(i)])] != lower[static_cast<unsigned char>(word[i])])
      return false;
  return true;
}

void AppendBytes(std::string& bytes, const PTableau<unsigned char>& more) {
  const MiniConAArrayData* storage = more.GetStorage();
  if (storage && storage->bContiguous) {
    bytes.append(reinterpret_cast<const char*>(&more[0]), static_cast<size_t>(more.GetSize()));
    return;
  }
  for (int i = 0; i < more.GetSize(); ++i) bytes += static_cast<char>(more[i]);
}

}  // namespace

COutputDevice::~COutputDevice() = default;

void COutputDevice::AppendOemText(std::string& bytes, const char* text, int length) {
  const size_t start = bytes.size();
  bytes.resize(start + static_cast<size_t>(length));
  char* out = bytes.data() + start;
  for (int i = 0; i < length; ++i) out[i] = static_cast<char>(kOemOfAnsi[static_cast<unsigned char>(text[i])]);
}

PTableau<unsigned char> COutputDevice::BuildOutput(SDeviceReportBase* request, DeviceReportCallback print,
                                                   DeviceReportCallback data, int32_t station) {
  if (!request) return {};
  if (!request->modelePath.FileExists()) {
    Chaine message;
    message.Format(DeviceText(kMissingTemplate).GetString(), request->modelePath.GetString());
    EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return {};
  }
  CDeviceReport report;
  report.Init(request, print, data);
  const Chaine text = report.GetResult();
  request->report = nullptr;
  return TranslateText(text, station);
}

PTableau<unsigned char> COutputDevice::TranslateText(const Chaine& text, int32_t station) {
  const Chaine begin = DeviceText(kSpanBegin);
  const Chaine end = DeviceText(kSpanEnd);
  const std::string_view chars(text.GetString(), static_cast<size_t>(text.GetLength()));
  std::string bytes;
  bytes.reserve(chars.size());
  bool spanOpen = false;
  Chaine spanName;
  Chaine name;  // one buffer for every command's name
  size_t pos = 0;
  for (;;) {
    const size_t open = chars.find("{(", pos);
    if (open == std::string_view::npos) break;
    const size_t close = chars.find(")}", open + 2);
    if (close == std::string_view::npos) break;  // the rest is plain text
    const std::string_view command = chars.substr(open + 2, close - open - 2);
    name.AssignBytes(command.data(), static_cast<int>(command.size()));
    const bool closing = spanOpen && name.EqualsNoCase(end + spanName);
    const size_t before = bytes.size();
    AppendOemText(bytes, chars.data() + pos, static_cast<int>(open - pos));
    const bool supported = IsCommandSupported(name, station);
    if (supported && !spanOpen && BeginsNoCase(command, begin)) {
      spanOpen = true;
      spanName = name.MidFrom(begin.GetLength());
    } else if (spanOpen) {
      if (closing) {
        // The span's text goes to the device's span, or stays as it is.
        if (supported) {
          const Chaine spanText(bytes.data() + before, static_cast<int>(bytes.size() - before));
          bytes.resize(before);
          AppendBytes(bytes, TranslateSpan(name, spanText, station));
        }
      } else {
        AppendBytes(bytes, TranslateCommand(name, station));
      }
      spanOpen = false;
      spanName.Empty();
    } else if (supported) {
      AppendBytes(bytes, TranslateCommand(name, station));
    }
    pos = close + 2;
  }
  AppendOemText(bytes, chars.data() + pos, static_cast<int>(chars.size() - pos));
  PTableau<unsigned char> out;
  out.InsertAt(0, static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<int>(bytes.size()));
  return out;
}
