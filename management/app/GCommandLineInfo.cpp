#include "management/app/GCommandLineInfo.h"

#include <climits>
#include <cstring>

#include "base/AsciiChars.h"

namespace {

struct KindWord {
  const char* word;
  uint8_t type;
};
// In the order of m_KindSwitches.
constexpr KindWord kKindWords[8] = {{"Devis", 20},          {"CommandeClient", 21}, {"BL", 22},
                                    {"Vente", 23},          {"FactureAcompte", 19}, {"CommandeFourn", 10},
                                    {"Reception", 11},      {"Achat", 12}};

// Blanks, an optional sign, 1 to 10 digits, blanks. A value beyond the range
// of an int is no integer: it would not survive the conversion.
bool ReadSignedInteger(const char* text, int& value) {
  while (IsSpaceOrTab(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long number = 0;
  int digits = 0;
  for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
    if (digits == 10) return false;
    number = number * 10 + (*text - '0');
  }
  while (IsSpaceOrTab(*text)) ++text;
  if (digits == 0 || *text) return false;
  if (negative) number = -number;
  if (number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// The leading decimal digits; 0 without any, and for a value beyond an int.
int ReadUnsigned(const char* text) {
  long long number = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    number = number * 10 + (*text - '0');
    if (number > INT_MAX) return 0;
  }
  return static_cast<int>(number);
}

bool IsDossierPath(const Chaine& param) {
  const int length = param.GetLength();
  return (param.FileExists() && !param.IsDirectory()) ||
         (length > 5 && param.Mid(length - 5, 5).EqualsNoCase(".fenk"));
}

GCommandLineInfo::RunModeListener g_runModeListener = nullptr;

}  // namespace

void GCommandLineInfo::SetRunModeListener(RunModeListener listener) { g_runModeListener = listener; }

void GCommandLineInfo::SetRunMode(int mode) {
  m_nRunMode = mode;
  if (g_runModeListener) g_runModeListener(mode);
}

int GCommandLineInfo::RunModeCommand(int mode) {
  switch (mode) {
    case RUN_TRANSFER: return 5755;
    case RUN_PRINT: return 6227;
    case RUN_WEB_DOWNLOAD: return 6315;
    case RUN_CREATE_PIECE: return 5541;
    case RUN_EXPORT: return 20714;
    case RUN_OPEN_PIECE: return 5541;
    case RUN_ANALYSE: return 20726;
    case RUN_TRANSFER_FOLDERS: return 5755;
    case RUN_B2F_EXPORT:
    case RUN_B2F_KEY: return 20341;
    case RUN_B2F_IMPORT: return 20342;
    case RUN_RECALCUL: return 6191;
    case RUN_RELANCES: return 20602;
    default: return 0;
  }
}

bool GCommandLineInfo::IsSwitch(const Chaine& argument) {
  if (argument.GetLength() < 2) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/' || argument.PathExists()) return false;
  const char* text = argument.GetString() + 1;
  const char* colon = std::strchr(text, ':');
  const char* slash = std::strchr(text, '/');
  return !slash || (colon && colon < slash);
}

void GCommandLineInfo::ParseParam(const char* param, bool isSwitch, bool isLast) {
  const Chaine text(param ? param : "");
  const bool kept = isSwitch ? ParseSwitch(text) : ParsePlain(text);
  if (kept)
    ParseLast(isLast);  // the job kept it; the dossier before it still opens
  else
    CCommandLineInfo::ParseParam(text.GetString(), isSwitch, isLast);
}

bool GCommandLineInfo::ParseSwitch(const Chaine& param) {
  static const char* const kModeSwitches[] = {"Transfer", "PrintFact", "WebDownload", "CreatePiece"};
  for (int i = 0; i < 4; ++i)
    if (param.EqualsNoCase(kModeSwitches[i])) {
      SetRunMode(RUN_TRANSFER + i);
      return true;
    }
  if (param.EqualsNoCase("install")) {
    m_nInstall = 0;
  } else if (param.EqualsNoCase("uninstall")) {
    m_nInstall = 1;
  } else if (param.EqualsNoCase("QVExport")) {
    SetRunMode(RUN_EXPORT);
  } else if (param.EqualsNoCase("OpenPiece")) {
    SetRunMode(RUN_OPEN_PIECE);
  } else if (param.EqualsNoCase("-b2f-export")) {
    SetRunMode(RUN_B2F_EXPORT);
  } else if (param.EqualsNoCase("-b2f-key")) {
    SetRunMode(RUN_B2F_KEY);
  } else if (param.EqualsNoCase("-b2f-import")) {
    SetRunMode(RUN_B2F_IMPORT);
  } else if (param.EqualsNoCase("-recalcul")) {
    SetRunMode(RUN_RECALCUL);
  } else if (param.EqualsNoCase("-relances")) {
    SetRunMode(RUN_RELANCES);
  } else if (param == "QVAnalyse") {
    SetRunMode(RUN_ANALYSE);
  } else if (param.EqualsNoCase("PDF")) {
    m_nPdfSwitch = m_strExtra.GetLength();
    m_strExtra += "/PDF";
  } else if (param.EqualsNoCase("Quiet")) {
    m_bQuiet = 1;
  } else if (param.EqualsNoCase("Recalcul")) {
    m_bRecalcul = 1;
  } else {
    bool kind = false;
    for (int i = 0; i < 8 && !kind; ++i)
      if (param.EqualsNoCase(kKindWords[i].word)) m_KindSwitches[i] = kKindWords[i].type, kind = true;
    if (!kind) {
      const int colon = param.FindChar(':');
      if (param.StartsWithNoCase("reorgfolders:")) {
        SetRunMode(RUN_REORG_FOLDERS);
        m_strReorgFolder = param.Mid(colon + 1, param.GetLength());
      } else if (param.StartsWithNoCase("transfertauto:")) {
        SetRunMode(RUN_TRANSFER_FOLDERS);
        m_strTransferFolder = param.Mid(colon + 1, param.GetLength());
      }
    }
  }
  return false;  // the standard reading sees every other switch too
}

bool GCommandLineInfo::ParsePlain(const Chaine& param) {
  int number = 0;
  switch (m_nRunMode) {
    case RUN_TRANSFER:
      if (!ReadSignedInteger(param.GetString(), number)) return false;
      m_nNumber2 = number;
      return true;
    case RUN_PRINT:
      if (ReadSignedInteger(param.GetString(), number)) {
        m_nNumber2 = number;
        return true;
      }
      if (param.IsDirectory()) {
        m_strFolder = param;
        return true;
      }
      return false;
    case RUN_WEB_DOWNLOAD:
      if (!ReadSignedInteger(param.GetString(), number)) return false;
      m_nNumber1 = number;
      return true;
    case RUN_CREATE_PIECE:
      // The kind word and the parameter stay out of the standard reading,
      // which would take the first of them for the dossier.
      if (IsDossierPath(param)) return false;
      if (m_nKind) {
        m_strParam = param;
        return true;
      }
      for (int i = 0; i < 4; ++i)
        if (param.EqualsNoCase(kKindWords[i].word)) m_nKind = kKindWords[i].type;
      return m_nKind != 0;
    case RUN_EXPORT:
      if (param.FileExists() && !param.IsDirectory()) return false;
      m_strExtra += param;
      return true;
    case RUN_OPEN_PIECE:
      if (IsDossierPath(param)) return false;
      if (m_nKind == 0) {
        for (const KindWord& kind : kKindWords)
          if (param.EqualsNoCase(kind.word)) m_nKind = kind.type;
        return true;
      }
      if (m_szPrefix[0] == 0 && m_nNumber == 0) {
        std::strncpy(m_szPrefix, param.GetString(), 3);
        m_szPrefix[3] = 0;
        m_nNumber = 1;
        return true;
      }
      if (m_nNumber == 1) {
        m_nNumber = ReadUnsigned(param.GetString());
        return true;
      }
      return false;
    case RUN_RELANCES:
      if (IsDossierPath(param) || !m_strParam.IsEmpty()) return false;
      m_strParam = param;
      return true;
    case RUN_B2F_EXPORT:
    case RUN_B2F_KEY:
    case RUN_B2F_IMPORT:
      // "name=value": a file named after "=" is no dossier.
      if (param.FindChar('=') <= 0) return false;
      m_b2fParams.push_back(param);
      return true;
    default:
      return false;
  }
}
