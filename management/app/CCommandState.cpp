#include "management/app/CCommandState.h"

#include <algorithm>
#include <string>

#include "dict/ArtMaster.h"
#include "dict/Collection.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"

namespace {

// Inclusive ranges of command ids.
struct Range {
  int first;
  int last;
};

bool InRanges(int id, std::initializer_list<Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [id](const Range& r) { return id >= r.first && id <= r.last; });
}

// The back office's commands that are enabled exactly while a dossier is
// open.
bool IsBackOfficeDefault(int id) {
  return InRanges(
      id, {{2753, 2753},   {4170, 4170},   {5541, 5541},   {5579, 5579},   {5585, 5593},   {5595, 5597},
           {5601, 5601},   {5628, 5629},   {5738, 5740},   {5748, 5748},   {5755, 5755},   {5757, 5757},
           {6159, 6160},   {6166, 6167},   {6175, 6175},   {6181, 6181},   {6189, 6189},   {6191, 6191},
           {6196, 6196},   {6205, 6206},   {6212, 6219},   {6225, 6225},   {6227, 6228},   {6233, 6234},
           {6236, 6236},   {6238, 6240},   {6244, 6245},   {6251, 6251},   {6253, 6253},   {6262, 6265},
           {6267, 6267},   {20868, 20868},   {6269, 6269},   {6272, 6272},   {6276, 6280},   {6289, 6290},   {6299, 6300},
           {6308, 6308},   {6316, 6316},   {6320, 6321},   {6326, 6326},   {6428, 6428},   {6437, 6437},
           {20010, 20010}, {20018, 20021}, {20028, 20029}, {20034, 20038}, {20041, 20042}, {20044, 20049},
           {20052, 20070}, {20073, 20078}, {20081, 20081}, {20083, 20085}, {20087, 20088}, {20094, 20094},
           {20099, 20106}, {20110, 20110}, {20112, 20112}, {20115, 20117}, {20130, 20136}, {20138, 20139},
           {20145, 20146}, {20154, 20155}, {20157, 20157}, {20182, 20183}, {20186, 20186}, {20191, 20192},
           {20208, 20209}, {20212, 20217}, {20221, 20221}, {20224, 20224}, {20252, 20252}, {20256, 20256},
           {20266, 20266}, {20275, 20275}, {20277, 20277}, {20282, 20282}, {20290, 20290}, {20319, 20319},
           {20323, 20323}, {20327, 20327}, {20332, 20332}, {20341, 20342}, {20346, 20346}, {20348, 20348}, {20377, 20378},
           {20384, 20384}, {20392, 20394}, {20400, 20401}, {20415, 20415}, {20462, 20463}, {20468, 20468},
           {20485, 20485}, {20494, 20496}, {20502, 20503}, {20506, 20506}, {20530, 20530}, {20550, 20551},
           {20576, 20577}, {20579, 20579}, {20583, 20583}, {20587, 20588}, {20602, 20602}, {20745, 20745},
           {20747, 20748}, {20773, 20773}, {20783, 20796}, {20802, 20803}, {20805, 20805}, {20807, 20807},
           {20816, 20816}, {20820, 20820}, {20835, 20835}, {20849, 20849}, {20855, 20855}, {57609, 57609},
           {20329, 20329}, {20325, 20326}});
}

// The register program's commands that are enabled exactly while a
// dossier is open.
bool IsFrontOfficeDefault(int id) {
  return InRanges(
      id, {{4170, 4170},   {5541, 5541},   {5579, 5579},   {5585, 5590},   {5592, 5592},   {5596, 5597},
           {5601, 5601},   {5629, 5629},   {5738, 5740},   {5748, 5748},   {5757, 5757},   {6159, 6160},
           {6166, 6166},   {6189, 6189},   {6196, 6196},   {6205, 6206},   {6225, 6225},   {6262, 6262},
           {6290, 6290},   {6428, 6428},   {20010, 20010}, {20018, 20019}, {20021, 20021}, {20028, 20029},
           {20035, 20036}, {20042, 20042}, {20049, 20049}, {20060, 20061}, {20063, 20064}, {20066, 20068},
           {20070, 20070}, {20076, 20078}, {20088, 20088}, {20094, 20094}, {20099, 20101}, {20103, 20104},
           {20115, 20116}, {20191, 20191}, {20208, 20209}, {20213, 20213}, {20217, 20217}, {20253, 20253},
           {20271, 20272}, {20275, 20275}, {20277, 20277}, {20281, 20281}, {20304, 20304}, {20311, 20313},
           {20316, 20316}, {20319, 20319}, {20322, 20323}, {20327, 20327}, {20332, 20332}, {20340, 20342}, {20346, 20346},
           {20376, 20378}, {20392, 20394}, {20468, 20468}, {20503, 20503}, {20530, 20530}, {20542, 20542},
           {20582, 20583}, {20742, 20742}, {20745, 20745}, {20747, 20748}, {20773, 20773}, {20783, 20784},
           {20803, 20803}, {20805, 20805}, {20835, 20835}, {20849, 20849}, {20855, 20855}, {57609, 57609},
           {20329, 20329}, {20325, 20326}});
}

// The register program hides these for good.
bool IsFrontOfficeHidden(int id) {
  return InRanges(id, {{2753, 2753},
                       {6279, 6279},
                       {6314, 6318},
                       {6437, 6437},
                       {20216, 20216},
                       {20224, 20224},
                       {20252, 20252},
                       {20256, 20256},
                       {20341, 20341},
                       {20463, 20463},
                       {20794, 20795},
                       {20802, 20802},
                       {20055, 20055},
                       {20117, 20117},
                       {20038, 20038},
                       {20787, 20787},
                       {20081, 20081},
                       {20083, 20083}});
}

// The commands with a rule of their own, the same in both programs unless
// the register program says otherwise.
bool IsOwnRule(int id) {
  return InRanges(id, {{0, 0},         {3817, 3817},   {6197, 6199},   {6284, 6287},   {6307, 6307},
                       {6311, 6312},   {6314, 6318},   {6525, 6525},   {19026, 19029}, {19031, 19035},
                       {20033, 20033}, {20071, 20072}, {20152, 20153}, {20205, 20205}, {20207, 20207},
                       {20251, 20251}, {20281, 20281}, {20301, 20301}, {20379, 20380}, {20383, 20383},
                       {20408, 20408}, {20410, 20412}, {20416, 20421}, {20423, 20423}, {20432, 20433},
                       {20520, 20521}, {20528, 20528}, {20549, 20549}, {20611, 20612}, {20709, 20709}, {20725, 20725},
                       {20766, 20766}, {20811, 20812}, {57600, 57601}, {20422, 20422}, {20433, 20433}});
}

// Own rules that the register program keeps as they are.
bool IsFrontOfficeOwnRule(int id) {
  return InRanges(id, {{3817, 3817},   {6197, 6199},   {6311, 6312},   {6525, 6525},   {19026, 19029},
                       {19031, 19035}, {20033, 20033}, {20071, 20071}, {20205, 20205}, {20207, 20207},
                       {20251, 20251}, {20419, 20419}, {20421, 20421}, {20520, 20520}, {20611, 20612},
                       {20811, 20812}, {57600, 57601}});
}

bool Hosted(const CCommandContext& c, int flag) { return (c.hostedFlags >> flag) & 1u; }

Chaine Header(const CCommandContext& c, unsigned item) { return c.itemHeader ? c.itemHeader(item) : Chaine(); }

void SetText(CCommandState& state, const Chaine& text) {
  if (!text.IsEmpty()) state.text = text;
}

// The rules of the commands with a rule of their own.
CCommandState OwnRule(int id, const CCommandContext& c) {
  CCommandState s;
  const bool open = c.dossierOpen;
  const bool panel = c.fromTaskPanel;
  const bool twoDepots = c.depotCacheEntries > 2;
  switch (id) {
    case 3817:
      s.enabled = !Hosted(c, 9) && c.canSendLog;
      break;
    case 6197: {
      const bool allowed = !Hosted(c, 12);
      s.enabled = panel && open ? false : allowed;
      break;
    }
    case 6198:
    case 6525:
    case 57600:
    case 57601: {
      const bool allowed = !Hosted(c, 13);
      s.enabled = panel && open ? false : allowed;
      break;
    }
    case 6199:
      s.enabled = !c.printQueueIdle;
      break;
    case 6284:
      s.enabled = panel ? !open && c.loginActive && c.userLoggedIn : c.loginActive && c.userLoggedIn;
      break;
    case 6285:
      s.enabled = panel && open ? false : c.loginActive;
      break;
    case 6286:
      s.enabled = panel ? !open : c.loginActive;
      break;
    case 6287:
      s.enabled = panel ? !open : !(open && !c.loginActive);
      break;
    case 6307:
      s.enabled = open && c.registerProgramPresent;
      break;
    case 6311:
    case 20205:
    case 6312:
    case 20207:
      if (panel) s.enabled = !open;
      break;
    case 6314:
    case 6315:
      s.enabled = panel ? open : true;
      break;
    case 6317:
    case 6318:
      if (panel) s.enabled = open;
      break;
    case 19026:
    case 19027:
    case 19035:
      s.enabled = c.richTextActive;
      break;
    case 19028:
    case 19029:
    case 19031:
    case 19032:
    case 19033:
    case 19034:
      s.enabled = c.richTextActive;
      s.clearCheck = !c.richTextActive;
      break;
    case 20033:
      s.enabled = true;
      break;
    case 20071:
    case 20072:
      s.enabled = open;
      break;
    case 20152:
    case 20153:
      s.enabled = open && c.loginActive && c.userLoggedIn;
      break;
    case 20251:
      s.enabled = panel ? false : open;
      break;
    case 20281:
    case 20709:
      s.enabled = false;
      s.visible = false;
      break;
    case 20301:
      s.enabled = open && c.cartographyInstalled;
      break;
    case 20379:
    case 20380:
      s.enabled = false;
      break;
    case 20383:
      s.enabled = open && c.variantAxes != 0;
      break;
    case 20408:
      SetText(s, Header(c, dict::Collection::kTableId));
      s.visible = open;
      break;
    case 20410:
    case 20411:
    case 20412: {
      const int axis = id - 20409;
      static const unsigned kItems[] = {dict::Gamme1::kTableId, dict::Gamme2::kTableId, dict::Gamme3::kTableId};
      s.visible = open && c.variantAxes >= axis;
      if (*s.visible) SetText(s, Header(c, kItems[axis - 1]));
      break;
    }
    case 20416: {
      s.enabled = open;
      const Chaine header = Header(c, dict::ArtMaster::kTableId);
      if (!header.IsEmpty()) s.text = header + "...";
      break;
    }
    case 20417:
    case 20419: {
      const Chaine header = Header(c, dict::Collection::kTableId);
      if (!header.IsEmpty()) s.text = header + "...";
      s.visible = open;
      s.enabled = open;
      break;
    }
    case 20418: {
      const Chaine header = Header(c, dict::Collection::kTableId);
      if (!header.IsEmpty()) {
        Chaine format;
        if (format.LoadString(7067)) {
          Chaine text;
          text.Format(format.GetString(), header.GetString());
          s.text = text;
        }
      }
      s.visible = open;
      s.enabled = open;
      break;
    }
    case 20420:
      s.visible = open;
      s.enabled = open;
      break;
    case 20421: {
      Chaine text = Header(c, dict::CombiGammes::kTableId);
      if (!text.IsEmpty()) {
        text += ":";
        for (int axis = 1; axis <= c.variantAxes && axis <= 3; ++axis) {
          text += " ";
          if (c.axisCaption) text += c.axisCaption(axis);
        }
        s.text = text;
      }
      s.visible = open && c.variantAxes >= 1;
      break;
    }
    case 20423:
      s.enabled = open && c.variantAxes >= 1;
      SetText(s, Header(c, dict::ArtMaster::kTableId));
      break;
    case 20432:
      s.enabled = open && c.variantAxes >= 1;
      break;
    case 20422:
    case 20433: {
      // The import and the export of ranges: the axes' captions.
      s.enabled = open && c.variantAxes != 0;
      if (c.axisCaption) {
        Chaine text = c.axisCaption(1);
        for (int axis = 2; axis <= c.variantAxes && axis <= 3; ++axis) text += Chaine(", ") + c.axisCaption(axis);
        if (!text.IsEmpty()) s.text = text + "...";
      }
      break;
    }
    case 20520:
      s.enabled = open;
      s.visible = true;
      break;
    case 20521:
    case 20528:
      s.enabled = open;
      s.visible = c.frontOffice || twoDepots;
      break;
    case 20611:
    case 20612:
      s.enabled = !Hosted(c, 17) && c.canUpdate;
      break;
    case 20725:
      s.visible = c.frontOffice || twoDepots;
      s.enabled = !(open && !c.loginActive);
      break;
    case 20766:
      s.enabled = s.visible = open && (c.globalOptions & (0x202 | 0x404)) != 0;
      break;
    case 20549:
      s.enabled = open && c.demoDossier && (c.globalOptions & (0x202 | 0x404)) != 0;
      break;
    case 20811:
    case 20812:
      if (!c.reportServiceActive) s.visible = false;
      break;
    default:
      break;
  }
  return s;
}

CCommandState FrontOfficeState(int id, const CCommandContext& c) {
  CCommandState s;
  if (IsFrontOfficeHidden(id)) {
    s.enabled = false;
    s.visible = false;
  } else if (id == 20379 || id == 20380) {
    s.enabled = false;
  } else if (id == 20315) {
    s.enabled = true;
  } else if (id == 20521 || id == 20528 || id == 20725 || IsFrontOfficeOwnRule(id)) {
    s = OwnRule(id, c);
  } else if (id == 20709) {
    s.enabled = s.visible = c.dossierOpen && (c.globalOptions & (0x202 | 0x404)) != 0;
  } else if (IsFrontOfficeDefault(id)) {
    s.enabled = c.dossierOpen;
  }
  // 6307 changes nothing here; 6284 and 6285 follow the register's own
  // sales-person rule, which the register program applies itself.
  return s;
}

}  // namespace

bool IsStateRuledCommand(int id, bool frontOffice) {
  if (id == 0) return false;
  if (frontOffice)
    return IsFrontOfficeHidden(id) || IsFrontOfficeDefault(id) || IsFrontOfficeOwnRule(id) || id == 20379 ||
           id == 20380 || id == 20315 || id == 20521 || id == 20528 || id == 20725 || id == 20709 || id == 6307 ||
           id == 6284 || id == 6285;
  return IsBackOfficeDefault(id) || IsOwnRule(id);
}

CCommandState GetCommandState(int id, const CCommandContext& context) {
  if (id == 0) return {};
  if (context.frontOffice) return FrontOfficeState(id, context);
  if (IsOwnRule(id)) return OwnRule(id, context);
  CCommandState state;
  if (IsBackOfficeDefault(id)) state.enabled = context.dossierOpen;
  return state;
}
