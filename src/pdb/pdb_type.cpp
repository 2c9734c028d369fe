// Record kinds: recognising the kind of a line, making and clearing records, and the
// graphics primitive names of USER GFX BEGIN lines.
#include <cctype>
#include <cstring>

#include "pdb/PDB.h"

// Recognises the kind of a text line from its leading columns, and creates, copies, clears and
// compares records as raw blocks of bytes. PDB::getType folds the first four columns into a key,
// looks it up in one table, and goes on to the sub-record keywords only for USER lines. Which
// keyword set applies depends on the static pdbrunInputVersion, read afresh on each call, so the
// same USER line can change kind when that value changes. Graphics primitive names are translated
// in both directions through a single table indexed by the enumerator value.
int PDB::pdbrunInputVersion = 6;
int PDB::pdbrunOutputVersion = 6;

PDB::PDB() { initialize_everything(); }

// Clearing first matters for UNKNOWN, where type() sets only the tag and one text character and
// would leave the other bytes indeterminate.
PDB::PDB(RecordType t) {
  initialize_everything();
  type(t);
}

// Copies the whole object, padding included, so a copy compares equal under byteCmp. Members must
// therefore stay plain data; an owning member would be duplicated bit by bit.
PDB::PDB(const PDB& other) { std::memcpy(static_cast<void*>(this), &other, sizeof(PDB)); }

PDB& PDB::operator=(const PDB& other) {
  if (this != &other) std::memmove(static_cast<void*>(this), &other, sizeof(PDB));
  return *this;
}

// Zeroing the full object also fixes the padding bytes that byteCmp looks at. A virtual function
// or a member with a constructor of its own would be damaged by this.
void PDB::initialize_everything() { std::memset(static_cast<void*>(this), 0, sizeof(PDB)); }

// Changing the kind discards every field, even when t equals the current kind, so set the kind
// before filling fields. UNKNOWN is the exception: it empties the text and leaves the remaining
// bytes as they were.
void PDB::type(RecordType t) {
  if (t == UNKNOWN) {
    _type = UNKNOWN;
    unknown.rawText[0] = '\0';
    return;
  }
  initialize_everything();
  _type = t;
  // An atom of a new model is fully present unless told otherwise.
  if (t == ATOM) atom.occupancy = 1.0;
}

// Zero means identical bytes, not merely equal values: 0.0 and -0.0 differ here. The sign follows
// byte order and says nothing about record order.
int PDB::byteCmp(const PDB& a, const PDB& b) { return std::memcmp(&a, &b, sizeof(PDB)); }

namespace {

bool isEndOfLine(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// The cast is needed because toupper is undefined for negative values other than EOF, which a
// plain char above 127 can become.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The first four columns in upper case, padded with blanks where the line ends.
void firstFour(const char* line, char key[5]) {
  // Stops at the end of the line, so short lines are never read past their NUL: "TER" followed by
  // a line feed gives the key "TER ".
  int i = 0;
  for (; i < 4 && !isEndOfLine(line[i]); ++i) key[i] = upper(line[i]);
  for (; i < 4; ++i) key[i] = ' ';
  key[4] = '\0';
}

// Exactly four characters of key are compared, so later columns have no influence: HETNAM yields
// "HETN", matches no entry and ends as UNKNOWN.
struct ClassicName {
  const char* key;
  PDB::RecordType type;
};

// Four columns decide; END, HET and TER need a blank (or the end of the line) in
// column 4, so that ENDMDL, HETATM and HETNAM-like lines are told apart.
const ClassicName ClassicNames[] = {
    {"ANIS", PDB::ANISOU}, {"ATOM", PDB::ATOM},   {"AUTH", PDB::AUTHOR}, {"AGRD", PDB::AGRDES},
    {"AGGR", PDB::AGGRGT}, {"COMP", PDB::COMPND}, {"CONE", PDB::CONECT}, {"CRYS", PDB::CRYST1},
    {"CMPD", PDB::CMPDES}, {"CMPO", PDB::CMPONT}, {"END ", PDB::END},    {"ENDM", PDB::ENDMDL},
    {"EXPD", PDB::EXPDTA}, {"FORM", PDB::FORMUL}, {"FTNO", PDB::FTNOTE}, {"HEAD", PDB::HEADER},
    {"HELI", PDB::HELIX},  {"HET ", PDB::HET},    {"HETA", PDB::HETATM}, {"JRNL", PDB::JRNL},
    {"MAST", PDB::MASTER}, {"MTRI", PDB::MTRIX},  {"MTXD", PDB::MTXDES}, {"MODE", PDB::MODEL},
    {"OBSL", PDB::OBSLTE}, {"ORIG", PDB::ORIGX},  {"REMA", PDB::REMARK}, {"REVD", PDB::REVDAT},
    {"SCAL", PDB::SCALE},  {"SEQR", PDB::SEQRES}, {"SHEE", PDB::SHEET},  {"SIGA", PDB::SIGATM},
    {"SIGU", PDB::SIGUIJ}, {"SITE", PDB::SITE},   {"SOUR", PDB::SOURCE}, {"SPRS", PDB::SPRSDE},
    {"SSBO", PDB::SSBOND}, {"SYMD", PDB::SYMDES}, {"SYMO", PDB::SYMOP},  {"TER ", PDB::TER},
    {"TRNS", PDB::TRNSFM}, {"TURN", PDB::TURN},   {"TVEC", PDB::TVECT},  {"USER", PDB::USER},
};

// True when `s` starts with `word` compared without regard to case.
bool startsWithNoCase(const char* s, const char* word) {
  // Only s is folded, so word must be given in upper case.
  for (; *word; ++s, ++word)
    if (isEndOfLine(*s) || upper(*s) != *word) return false;
  return true;
}

// `word` followed by one blank.
bool keywordThenBlank(const char* s, const char* word) {
  // The order of the tests matters: a full match proves that s has at least as many characters as
  // word, so the indexed character is at worst the closing NUL.
  return startsWithNoCase(s, word) && s[std::strlen(word)] == ' ';
}

// `word` followed by a blank or the end of the line.
bool keywordThenBlankOrEnd(const char* s, const char* word) {
  if (!startsWithNoCase(s, word)) return false;
  char after = s[std::strlen(word)];
  return after == ' ' || isEndOfLine(after);
}

struct UserKeyword {
  const char* word;
  PDB::RecordType type;
};

// Sub-record keywords of the version-5 layouts, each followed by a blank.
const UserKeyword Version5Keywords[] = {
    {"ANGLE", PDB::USER_ANGLE},       {"ATPOS", PDB::USER_ATPOS},   {"BGCOLOR", PDB::USER_BGCOLOR},
    {"CHAIN", PDB::USER_CHAIN},       {"CNAME", PDB::USER_CNAME},   {"COLOR", PDB::USER_COLOR},
    {"DISTANCE", PDB::USER_DISTANCE}, {"ENDOBJ", PDB::USER_ENDOBJ}, {"EYEPOS", PDB::USER_EYEPOS},
    {"FILE", PDB::USER_FILE},         {"FOCUS", PDB::USER_FOCUS},   {"OBJECT", PDB::USER_OBJECT},
    {"PDBRUN", PDB::USER_PDBRUN},     {"RADIUS", PDB::USER_RADIUS}, {"VIEWPORT", PDB::USER_VIEWPORT},
    {"WINDOW", PDB::USER_WINDOW},
};
const UserKeyword Version5Gfx[] = {
    {"COLOR", PDB::USER_GFX_COLOR}, {"DRAW", PDB::USER_GFX_DRAW},   {"FONT", PDB::USER_GFX_FONT},
    {"LABEL", PDB::USER_GFX_LABEL}, {"MARKER", PDB::USER_GFX_MARKER}, {"MOVE", PDB::USER_GFX_MOVE},
    {"POINT", PDB::USER_GFX_POINT},
};

// Version-6 keywords followed by a blank.
const UserKeyword Version6Keywords[] = {
    {"ANGLE", PDB::USER_ANGLE},   {"ATPOS", PDB::USER_ATPOS},   {"BGCOLOR", PDB::USER_BGCOLOR},
    {"CHAIN", PDB::USER_CHAIN},   {"CNAME", PDB::USER_CNAME},   {"COLOR", PDB::USER_COLOR},
    {"DISTANCE", PDB::USER_DISTANCE}, {"EYEPOS", PDB::USER_EYEPOS}, {"FILE", PDB::USER_FILE},
    {"FOCUS", PDB::USER_FOCUS},   {"MARK", PDB::USER_MARK},     {"PDBRUN", PDB::USER_PDBRUN},
    {"RADIUS", PDB::USER_RADIUS}, {"WINDOW", PDB::USER_WINDOW},
};
const UserKeyword Version6Gfx[] = {
    {"BEGIN", PDB::USER_GFX_BEGIN},   {"COLOR", PDB::USER_GFX_COLOR},
    {"FONT", PDB::USER_GFX_FONT},     {"LABEL", PDB::USER_GFX_LABEL},
    {"NORMAL", PDB::USER_GFX_NORMAL}, {"TEXTPOS", PDB::USER_GFX_TEXTPOS},
    {"VERTEX", PDB::USER_GFX_VERTEX},
};

PDB::RecordType version5SubRecord(const char* kw) {
  for (const auto& k : Version5Keywords)
    if (keywordThenBlank(kw, k.word)) return k.type;
  // "GFX " takes four characters, hence kw + 4. Exactly one blank is expected; with two, or with
  // an unlisted word, the line stays a plain USER record.
  if (keywordThenBlank(kw, "GFX")) {
    for (const auto& k : Version5Gfx)
      if (keywordThenBlank(kw + 4, k.word)) return k.type;
  }
  return PDB::USER;
}

PDB::RecordType version6SubRecord(const char* kw) {
  // These two are compared over seven characters with nothing required after them, so both VIEWPOR
  // and VIEWPORT match. MARKNAME cannot be taken for MARK, whose table entry demands a blank.
  if (startsWithNoCase(kw, "MARKNAM")) return PDB::USER_MARKNAME;
  if (startsWithNoCase(kw, "VIEWPOR")) return PDB::USER_VIEWPORT;
  for (const auto& k : Version6Keywords)
    if (keywordThenBlank(kw, k.word)) return k.type;
  // OBJECT and ENDOBJ may close the line here, whereas the version-5 table accepts them only with
  // a blank after them.
  if (keywordThenBlankOrEnd(kw, "OBJECT")) return PDB::USER_OBJECT;
  if (keywordThenBlankOrEnd(kw, "ENDOBJ")) return PDB::USER_ENDOBJ;
  // The graphics sub-records are written by one program only, in upper case.
  if (upper(kw[0]) == 'G' && kw[1] == 'F' && kw[2] == 'X' && kw[3] == ' ') {
    const char* g = kw + 4;
    for (const auto& k : Version6Gfx)
      if (keywordThenBlank(g, k.word)) return k.type;
    // END stands outside the table because it may be the last word on the line. Only its first
    // letter is folded: "GFX END" matches, "GFX end" does not.
    if (upper(g[0]) == 'E' && g[1] == 'N' && g[2] == 'D' && (g[3] == ' ' || isEndOfLine(g[3])))
      return PDB::USER_GFX_END;
  }
  return PDB::USER;
}

// A USER line: the sub-record keyword starts in column 7.
PDB::RecordType userSubRecord(const char* line) {
  // Columns 5 and 6 must exist before line + 6 is formed; the caller has already matched the first
  // four. Column 7 may be the terminator, which the keyword tests handle.
  for (int i = 4; i < 6; ++i)
    if (isEndOfLine(line[i])) return PDB::USER;
  const char* kw = line + 6;
  const int version = PDB::pdbrunInputVersion;
  if (version >= 1 && version <= 5) return version5SubRecord(kw);
  if (version == 6) return version6SubRecord(kw);
  // Under any other version number only PDBRUN is still recognised.
  return keywordThenBlank(kw, "PDBRUN") ? PDB::USER_PDBRUN : PDB::USER;
}

}  // namespace

// Independent of the input version, and true for sub-records too, where getType may return a USER_
// kind instead of USER.
bool PDB::isUserLine(const char* line) {
  if (line == nullptr) return false;
  char key[5];
  firstFour(line, key);
  return std::memcmp(key, "USER", 4) == 0;
}

PDB::RecordType PDB::getType(const char* line) {
  if (line == nullptr) return UNKNOWN;
  char key[5];
  firstFour(line, key);
  for (const auto& n : ClassicNames) {
    if (std::memcmp(key, n.key, 4) == 0) return n.type == USER ? userSubRecord(line) : n.type;
  }
  return UNKNOWN;
}

namespace {

// Position equals the GfxType value, with UNKNOWN at 0, so a new primitive must be added at the
// same place in both.
const char* const GfxNames[] = {
    "UNKNOWN",   "POINTS",         "MARKERS",      "LINES", "LINE-STRIP", "LINE-LOOP",
    "TRIANGLES", "TRIANGLE-STRIP", "TRIANGLE-FAN", "QUADS", "QUAD-STRIP", "POLYGON",
};
constexpr int NumGfxNames = sizeof(GfxNames) / sizeof(GfxNames[0]);

}  // namespace

PDB::GfxType PDB::getGfxType(const char* name) {
  if (name == nullptr) return GfxType::UNKNOWN;
  while (*name == ' ') ++name;
  // Starts at 1 because entry 0 is also the fallback result.
  for (int i = 1; i < NumGfxNames; ++i) {
    const char* a = name;
    const char* b = GfxNames[i];
    while (*a && *b && upper(*a) == *b) ++a, ++b;
    // Both strings must end together, so LINE does not match LINES. Leading blanks were skipped,
    // but a trailing blank makes the name UNKNOWN.
    if (*a == '\0' && *b == '\0') return static_cast<GfxType>(i);
  }
  return GfxType::UNKNOWN;
}

const char* PDB::gfxChars(GfxType t) {
  int i = static_cast<int>(t);
  // A value outside the table yields "UNKNOWN", so the result is never null.
  return (i >= 0 && i < NumGfxNames) ? GfxNames[i] : GfxNames[0];
}
