// Parsing one line into a record: the read layouts of every kind.
#include <cstdio>
#include <cstring>

#include "pdb/PDB.h"

// The four conversions of a residue reference: name, chain, number, insertion code.
#define PDB_RES_DEST(r) (r).resName, (r).chainID, (r).resSeq, &(r).iCode

namespace {

// The classic layout of the atom-like kinds; only ATOM reads a missing occupancy as
// 1.0 (an atom line that stops before column 55 describes a fully present atom).
int readAtom(const char* line, PDB::Atom& a, bool occupancyDefaultsToOne) {
  // Counting widths from the left puts the residue in columns 18 to 27, the coordinates in 31 to
  // 54 and the occupancy in 55 to 60. The two layouts differ in one conversion, %6R against %6f,
  // so a change to any other column has to be made in both strings.
  const char* format = occupancyDefaultsToOne
                           ? "%6 %5s %4s%c%3s%2s%4s%c%3 %8f%8f%8f%6R%6f%6s%4s%2s%2s %10s"
                           : "%6 %5s %4s%c%3s%2s%4s%c%3 %8f%8f%8f%6f%6f%6s%4s%2s%2s %10s";
  // Conversions and arguments pair up by position, and PDB_RES_DEST stands for four arguments,
  // matching %3s%2s%4s%c in the format. Add or drop a field in both places at once.
  return PDB::sscanf(line, format, a.serial, a.name, &a.altLoc, PDB_RES_DEST(a.residue),
                     &a.xyz[0], &a.xyz[1], &a.xyz[2], &a.occupancy, &a.tempFactor,
                     a.columns67to72, a.segID, a.element, a.charge, a.annotation);
}

// Identity columns match those of an atom line, but six 7-column integers fill columns 29 to 70
// where the coordinates and occupancy would be. The result goes into the same Atom type, with the
// numbers in u; xyz, occupancy and tempFactor are not touched here.
int readAnisou(const char* line, PDB::Atom& a) {
  return PDB::sscanf(line, "%6 %5s %4s%c%3s%2s%4s%c %7d%7d%7d%7d%7d%7d%2 %4s%2s%2s %10s",
                     a.serial, a.name, &a.altLoc, PDB_RES_DEST(a.residue), &a.u[0], &a.u[1],
                     &a.u[2], &a.u[3], &a.u[4], &a.u[5], a.segID, a.element, a.charge,
                     a.annotation);
}

// Whether `count` columns from column `first` (counted from 1) are blank or lie
// beyond the end of the line.
bool blankColumns(const char* line, int first, int count) {
  // Walks from column 1 instead of jumping to line[first - 1], because the line may end earlier
  // and a jump would then read past its terminator.
  const char* c = line;
  for (int column = 1; column < first + count; ++column, ++c) {
    // The end-of-line test comes before the blank test, so a line that stops inside the range
    // counts as blank from there on. With first 8 and count 3, "REMARK" ends at column 7 and gives
    // true.
    if (*c == '\0' || *c == '\n' || *c == '\r') return true;
    // Columns before `first` are passed over whatever they hold. Within the range a space is the
    // one blank character; a tab makes the result false.
    if (column >= first && *c != ' ') return false;
  }
  return true;
}

// The continuation number is in columns 8 to 10, and the text starts directly in column 11, with
// no separating blank as in readNote.
int readText(const char* line, PDB::Text& t) {
  return PDB::sscanf(line, "%7 %3d%60s%10s", &t.continuation, t.text, t.tail);
}

int readNote(const char* line, PDB::Note& n) {
  const int found = PDB::sscanf(line, "%7 %3d %59s%10s", &n.number, n.text, n.tail);
  // A blank number field and a written 0 both leave number at 0, so the columns themselves are
  // examined. "REMARK   0" has its 0 in column 10 and sets zeroShown, while a bare "REMARK" does
  // not. The columns 8 to 10 must stay in step with the %3d in the format above.
  n.zeroShown = n.number == 0 && !blankColumns(line, 8, 3);
  return found;
}

int readOrigx(const char* line, PDB::Origx& o) {
  // The row number is the digit that ends the record name, as in ORIGX1 or SCALE3, which is why
  // five columns are skipped here and not six. The three matrix elements follow in columns 11 to
  // 40 and the translation in 46 to 55.
  return PDB::sscanf(line, "%5 %d%4 %10f%10f%10f%5 %10f%15 %10s", &o.rowNumber, &o.o[0],
                     &o.o[1], &o.o[2], &o.t, o.tail);
}

int readObslte(const char* line, PDB::Obslte& o) {
  // The replaced entry's code is in columns 22 to 25; the eight further codes start at column 32
  // and repeat every five columns, the last one ending at 70.
  return PDB::sscanf(line, "%8 %2d %9s %4s%6 %4s %4s %4s %4s %4s %4s %4s %4s%10s",
                     &o.continuation, o.date, o.idCode, o.codes[0], o.codes[1], o.codes[2],
                     o.codes[3], o.codes[4], o.codes[5], o.codes[6], o.codes[7], o.tail);
}

int readEnd(const char* line, PDB::End& e) { return PDB::sscanf(line, "%70 %10s", e.tail); }

int readConect(const char* line, PDB::Conect& c) {
  // Serial numbers are kept as text and are split by width alone: the eleven 5-column fields touch
  // each other from column 7 to 61, so "1000110002" is two serials, 10001 and 10002.
  return PDB::sscanf(line, "%6 %5s%5s%5s%5s%5s%5s%5s%5s%5s%5s%5s%9 %10s", c.serial,
                     c.partners[0], c.partners[1], c.partners[2], c.partners[3], c.partners[4],
                     c.partners[5], c.partners[6], c.partners[7], c.partners[8], c.partners[9],
                     c.tail);
}

int readClassic(const char* line, PDB& r) {
  // The type must already be set and the record cleared, as parse does, because the type alone
  // selects both the layout and the member that is filled. Kinds that share a case label share a
  // member too, so a change to one of these layouts affects the whole group.
  switch (r.type()) {
    case PDB::ATOM: return readAtom(line, r.atom, true);
    case PDB::HETATM:
    case PDB::SIGATM: return readAtom(line, r.atom, false);
    case PDB::ANISOU:
    case PDB::SIGUIJ: return readAnisou(line, r.atom);
    case PDB::AUTHOR:
    case PDB::COMPND:
    case PDB::JRNL:
    case PDB::SOURCE:
    case PDB::EXPDTA: return readText(line, r.text);
    case PDB::CONECT: return readConect(line, r.conect);
    case PDB::CRYST1: {
      auto& c = r.cryst1;
      const int found = PDB::sscanf(line, "%6 %9f%9f%9f%7f%7f%7f %11s%4d%10s", &c.a, &c.b,
                                    &c.c, &c.alpha, &c.beta, &c.gamma, c.spaceGroup, &c.z,
                                    c.tail);
      // A blank field leaves z at 0 just as a written 0 does, so zMissing is taken from the line
      // itself. Columns 67 to 70 are those of the %4d: 6 skipped, 27 for the lengths, 21 for the
      // angles, 1 blank and 11 for the space group make 66.
      c.zMissing = blankColumns(line, 67, 4);
      return found;
    }
    case PDB::END:
    case PDB::ENDMDL: return readEnd(line, r.end);
    case PDB::FORMUL: {
      auto& f = r.formul;
      return PDB::sscanf(line, "%8 %2d  %4s%2d%c%51s%10s", &f.componentNumber, f.hetID,
                         &f.continuation, &f.exclude, f.formula, f.tail);
    }
    case PDB::FTNOTE:
    case PDB::REMARK:
    case PDB::SYMDES:
    case PDB::MTXDES:
    case PDB::CMPDES:
    case PDB::AGRDES: return readNote(line, r.note);
    case PDB::HEADER: {
      auto& h = r.header;
      // The two literal blanks after the 9-column date cover columns 60 and 61, which puts the %c
      // on column 62. The identifier follows at once in 63 to 66.
      return PDB::sscanf(line, "%10 %40s%9s  %c%4s%4 %10s", h.classification, h.depositionDate,
                         &h.column62, h.idCode, h.tail);
    }
    case PDB::HELIX: {
      auto& h = r.helix;
      // Chain and residue number are separated by a blank here, "%2s %4s", whereas atom lines have
      // them adjacent, "%2s%4s". SSBOND and CMPONT also have this blank; SHEET, SITE, TER and TURN
      // do not, so residue formats cannot be copied from one kind to another.
      return PDB::sscanf(line, "%7 %3d %3s %3s%2s %4s%c %3s%2s %4s%c%2d%30s%10s",
                         &h.serialNumber, h.helixID, PDB_RES_DEST(h.first), PDB_RES_DEST(h.last),
                         &h.helixClass, h.comment, h.tail);
    }
    case PDB::HET: {
      auto& h = r.het;
      return PDB::sscanf(line, "%7 %3s %2s%4s%c  %5d%5 %40s%10s", PDB_RES_DEST(h.residue),
                         &h.numberOfAtoms, h.text, h.tail);
    }
    case PDB::MASTER: {
      auto& m = r.master;
      int32_t* c = m.counts;
      // Twelve adjacent 5-column counts fill columns 11 to 70. A full field may touch its
      // neighbour, so the widths do the separating.
      return PDB::sscanf(line, "%10 %5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%10s", &c[0], &c[1],
                         &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11],
                         m.tail);
    }
    case PDB::MTRIX: {
      auto& m = r.mtrix;
      // As with ORIGX, the row number is the digit ending the record name; the serial number in
      // columns 8 to 10 is a separate field.
      return PDB::sscanf(line, "%5 %d %3d%10f%10f%10f%5 %10f   %2d%10 %10s", &m.rowNumber,
                         &m.serialNumber, &m.m[0], &m.m[1], &m.m[2], &m.v, &m.given, m.tail);
    }
    case PDB::OBSLTE:
    case PDB::SPRSDE: return readObslte(line, r.obslte);
    case PDB::ORIGX:
    case PDB::SCALE: return readOrigx(line, r.origx);
    case PDB::REVDAT: {
      auto& v = r.revdat;
      return PDB::sscanf(line, "%7 %3d%2d %9s %7s %c%7 %31s%10s", &v.modificationNumber,
                         &v.continuation, v.date, v.modificationID, &v.modificationType,
                         v.records, v.tail);
    }
    case PDB::SEQRES: {
      auto& s = r.seqres;
      auto* n = s.residueNames;
      // Thirteen name fields of four columns each run from column 20 to 71, so the tail starts at
      // column 72, one later than in most layouts here.
      return PDB::sscanf(line, "%6 %4d%2s %4d  %4s%4s%4s%4s%4s%4s%4s%4s%4s%4s%4s%4s%4s%10s",
                         &s.serialNumber, s.chainID, &s.numberOfResidues, n[0], n[1], n[2],
                         n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], s.tail);
    }
    case PDB::SHEET: {
      auto& s = r.sheet;
      // Each PDB_RES_DEST fills four conversions. The residues first and last come before the
      // sense in columns 39 and 40; the two atom names after it each directly precede their own
      // residue.
      return PDB::sscanf(
          line, "%6 %4d %3s%2d %3s%2s%4s%c %3s%2s%4s%c%2d %4s%3s%2s%4s%c %4s%3s%2s%4s%c%10s",
          &s.strand, s.sheetID, &s.numberOfStrands, PDB_RES_DEST(s.first), PDB_RES_DEST(s.last),
          &s.sense, s.currentAtom, PDB_RES_DEST(s.current), s.previousAtom,
          PDB_RES_DEST(s.previous), s.tail);
    }
    case PDB::SITE: {
      auto& s = r.site;
      // The four residues take ten columns each with one blank between them, starting at columns
      // 19, 30, 41 and 52.
      return PDB::sscanf(
          line, "%7 %3d %3s %2d %3s%2s%4s%c %3s%2s%4s%c %3s%2s%4s%c %3s%2s%4s%c%9 %10s",
          &s.sequenceNumber, s.siteID, &s.numberOfResidues, PDB_RES_DEST(s.residues[0]),
          PDB_RES_DEST(s.residues[1]), PDB_RES_DEST(s.residues[2]), PDB_RES_DEST(s.residues[3]),
          s.tail);
    }
    case PDB::SSBOND: {
      auto& s = r.ssbond;
      return PDB::sscanf(line, "%7 %3d %3s%2s %4s%c   %3s%2s %4s%c%4 %30s%10s",
                         &s.serialNumber, PDB_RES_DEST(s.residues[0]),
                         PDB_RES_DEST(s.residues[1]), s.comment, s.tail);
    }
    case PDB::TER: {
      auto& t = r.ter;
      // Skipping six columns after the serial brings the residue to columns 18 to 27, the same
      // place as on an atom line.
      return PDB::sscanf(line, "%6 %5s%6 %3s%2s%4s%c%43 %10s", t.serial, PDB_RES_DEST(t.residue),
                         t.tail);
    }
    case PDB::TURN: {
      auto& t = r.turn;
      return PDB::sscanf(line, "%7 %3d %3s %3s%2s%4s%c %3s%2s%4s%c%4 %30s%10s",
                         &t.sequenceNumber, t.turnID, PDB_RES_DEST(t.first), PDB_RES_DEST(t.last),
                         t.comment, t.tail);
    }
    case PDB::TVECT: {
      auto& t = r.tvect;
      return PDB::sscanf(line, "%7 %3d%10f%10f%10f%30s%10s", &t.serialNumber, &t.t[0], &t.t[1],
                         &t.t[2], t.comment, t.tail);
    }
    // Besides ordinary USER lines, this reads the graphics sub-records that parse falls back on
    // when their own layout does not fit. Everything from column 7 on is kept as text, up to 95
    // characters.
    case PDB::USER: return PDB::sscanf(line, "%4 %2s%95s", r.user.subtype, r.user.text);
    case PDB::MODEL: return PDB::sscanf(line, "%9 %5d%56 %10s", &r.model.serial, r.model.tail);
    case PDB::SYMOP: {
      auto& s = r.symop;
      return PDB::sscanf(line, "%5 %d %3d%10f%10f%10f%5 %10f%15 %10s", &s.rowNumber,
                         &s.serialNumber, &s.m[0], &s.m[1], &s.m[2], &s.t, s.tail);
    }
    case PDB::CMPONT: {
      auto& c = r.cmpont;
      return PDB::sscanf(line, "%7 %3d %3s%2s %4s%c %3s%2s %4s%c%36 %10s", &c.sequenceNumber,
                         PDB_RES_DEST(c.residues[0]), PDB_RES_DEST(c.residues[1]), c.tail);
    }
    case PDB::TRNSFM: {
      auto& t = r.trnsfm;
      return PDB::sscanf(line, "%7 %3d %3d %3d%52 %10s", &t.numbers[0], &t.numbers[1],
                         &t.numbers[2], t.tail);
    }
    case PDB::AGGRGT: {
      auto& a = r.aggrgt;
      int32_t* n = a.numbers;
      return PDB::sscanf(line,
                         "%7 %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d%10s",
                         &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9],
                         &n[10], &n[11], &n[12], &n[13], &n[14], &n[15], a.tail);
    }
    // A negative result makes parse store the line as UNKNOWN.
    default: return -1;
  }
}

// The format must hold exactly three floating-point conversions. Callers differ just in how many
// columns the keyword takes, as in 12 for "USER  EYEPOS" and 16 for "USER  GFX VERTEX".
int readPoint(const char* line, const char* format, PDB::UserPoint& p) {
  return PDB::sscanf(line, format, &p.xyz[0], &p.xyz[1], &p.xyz[2]);
}

// Version-6 layouts of the graphics sub-records (fixed columns throughout).
int readUserVersion6(const char* line, PDB& r) {
  switch (r.type()) {
    // This layout is the same in both version readers, and has to be: the line announces the
    // version, so it is read while pdbrunInputVersion still holds the earlier value.
    case PDB::USER_PDBRUN: return PDB::sscanf(line, "%12  %2d", &r.userPdbrun.version);
    case PDB::USER_EYEPOS: return readPoint(line, "%12  %9f %9f %9f", r.userPoint);
    case PDB::USER_ATPOS: return readPoint(line, "%11   %9f %9f %9f", r.userPoint);
    case PDB::USER_WINDOW: {
      double* w = r.userWindow.w;
      return PDB::sscanf(line, "%12  %9f %9f %9f %9f %9f %9f", &w[0], &w[1], &w[2], &w[3],
                         &w[4], &w[5]);
    }
    // The value starts in column 14 here but in column 13 in the version-5 layout; the extra blank
    // in the format is significant.
    case PDB::USER_FOCUS: return PDB::sscanf(line, "%11   %9f", &r.userValue.value);
    case PDB::USER_VIEWPORT: {
      double* v = r.userViewport.v;
      return PDB::sscanf(line, "%14  %9f %9f %9f %9f", &v[0], &v[1], &v[2], &v[3]);
    }
    case PDB::USER_BGCOLOR: {
      double* c = r.userBgcolor.rgb;
      return PDB::sscanf(line, "%13  %5f %5f %5f", &c[0], &c[1], &c[2]);
    }
    case PDB::USER_ANGLE: {
      auto& a = r.userAngle;
      return PDB::sscanf(line, "%11  %6d %6d %6d %6d %9f", &a.atoms[0], &a.atoms[1], &a.atoms[2],
                         &a.atoms[3], &a.angle);
    }
    case PDB::USER_DISTANCE: {
      auto& d = r.userDistance;
      return PDB::sscanf(line, "%14  %6d %6d %9f", &d.atoms[0], &d.atoms[1], &d.distance);
    }
    case PDB::USER_FILE: return PDB::sscanf(line, "%10  %4d %56s", &r.userFile.model, r.userFile.name);
    case PDB::USER_MARKNAME: return PDB::sscanf(line, "%14  %57s", r.userMark.text);
    case PDB::USER_MARK: return PDB::sscanf(line, "%10  %57s", r.userMark.text);
    case PDB::USER_CNAME:
    case PDB::USER_COLOR: {
      auto& c = r.userColor;
      // Colour components come first and the name last, the reverse of the version-5 order. The
      // name can therefore be cut by its width without disturbing the numbers.
      return PDB::sscanf(line, "%11  %5f %5f %5f %38s", &c.rgb[0], &c.rgb[1], &c.rgb[2], c.name);
    }
    case PDB::USER_RADIUS: return PDB::sscanf(line, "%12  %7f", &r.userValue.value);
    case PDB::USER_OBJECT:
    // These records have no fields in this version, so nothing is stored beyond the type. The
    // version-5 layout has a model number here.
    case PDB::USER_ENDOBJ: return PDB::sscanf(line, "%12 ");
    case PDB::USER_CHAIN:
      return PDB::sscanf(line, "%11  %6d %6d", &r.userChain.first, &r.userChain.second);
    case PDB::USER_GFX_BEGIN: {
      auto& g = r.userGfxBegin;
      int n = PDB::sscanf(line, "%15  %32s", g.primitiveName);
      // The primitive is derived from the name just read, so this has to follow the scan. The
      // scan's own result is still what is returned.
      g.primitive = PDB::getGfxType(g.primitiveName);
      return n;
    }
    case PDB::USER_GFX_END: return PDB::sscanf(line, "%13 ");
    case PDB::USER_GFX_COLOR: {
      auto& c = r.userColor;
      return PDB::sscanf(line, "%15  %5f %5f %5f %38s", &c.rgb[0], &c.rgb[1], &c.rgb[2], c.name);
    }
    case PDB::USER_GFX_NORMAL:
    case PDB::USER_GFX_VERTEX: return readPoint(line, "%16  %9f %9f %9f", r.userPoint);
    case PDB::USER_GFX_FONT:
      // Size first, then name; version 5 has them the other way round.
      return PDB::sscanf(line, "%14  %3d %53s", &r.userGfxFont.size, r.userGfxFont.name);
    case PDB::USER_GFX_TEXTPOS: return readPoint(line, "%17  %9f %9f %9f", r.userPoint);
    case PDB::USER_GFX_LABEL: return PDB::sscanf(line, "%15  %56s", r.userGfxLabel.text);
    default: return -1;  // MOVE, DRAW, MARKER, POINT exist only in the older layouts
  }
}

// The free-format reads of the older layouts go through the standard conversion,
// whose result is taken as it comes: EOF (-1) when the line ends before the first
// field, which makes the line a plain USER record, and otherwise the number of
// fields found.  The record was cleared before the read, so fields that were not
// found are zero, as for a fixed-column line that ends early.
int standardScan(int found) { return found; }

// The name word of CNAME, COLOR, GFX COLOR and GFX FONT must fit its field; a longer
// one cannot be stored, and the line is kept whole as a plain USER record instead.
// `measure` is the layout's prefix followed by "%n%*s%n".
bool nameWordFits(const char* line, const char* measure, int maxLength) {
  // The first %n gives the offset where the word starts and the second where it ends. For "USER
  // COLOR red 1 0 0" they are 12 and 15, a length of 3. The return value of sscanf is of no use
  // here, since %n and %*s are not counted in it.
  int start = -1, end = -1;
  std::sscanf(line, measure, &start, &end);
  // When no word follows the prefix, %*s fails and end stays -1. That counts as fitting, which
  // leaves it to the real scan to report the missing field.
  return end < 0 || end - start <= maxLength;
}

// Removes one pair of enclosing double quotes and trailing whitespace from a label.
void unquoteLabel(char* text) {
  // Trailing blanks go first, because otherwise a closing quote followed by spaces would not be
  // the last character. Blanks inside the quotes are kept.
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
  // The length test stops a single quote character from being taken as both the opening and the
  // closing one. An empty pair of quotes gives an empty label.
  if (n >= 2 && text[0] == '"' && text[n - 1] == '"') {
    // Source and destination overlap, hence memmove. For "abc" in quotes n is 5: three characters
    // move down one place and the terminator goes to index 3.
    std::memmove(text, text + 1, n - 2);
    text[n - 2] = '\0';
  }
}

// Version-5 layouts.
int readUserVersion5(const char* line, PDB& r) {
  // Fixed-column and free-format reads are mixed here. PDB::sscanf counts columns, while
  // std::sscanf splits at white space and needs %lf for its double targets, so the conversions of
  // one cannot be carried over to the other.
  switch (r.type()) {
    case PDB::USER_PDBRUN: return PDB::sscanf(line, "%12  %2d", &r.userPdbrun.version);
    case PDB::USER_EYEPOS: return readPoint(line, "%12  %9f %9f %9f", r.userPoint);
    case PDB::USER_ATPOS: return readPoint(line, "%11   %9f %9f %9f", r.userPoint);
    case PDB::USER_WINDOW: {
      double* w = r.userWindow.w;
      return PDB::sscanf(line, "%12  %9f %9f %9f %9f %9f %9f", &w[0], &w[1], &w[2], &w[3],
                         &w[4], &w[5]);
    }
    case PDB::USER_FOCUS: return PDB::sscanf(line, "%11  %9f", &r.userValue.value);
    case PDB::USER_VIEWPORT: {
      double* v = r.userViewport.v;
      return PDB::sscanf(line, "%14  %9f %9f %9f %9f", &v[0], &v[1], &v[2], &v[3]);
    }
    case PDB::USER_BGCOLOR: {
      double* c = r.userBgcolor.rgb;
      return standardScan(std::sscanf(line, "USER  BGCOLOR %lf %lf %lf", &c[0], &c[1], &c[2]));
    }
    case PDB::USER_ANGLE: {
      auto& a = r.userAngle;
      // A 2-column field precedes the atom numbers, which moves them three columns to the right of
      // the version-6 layout; the angle is also one column narrower. DISTANCE differs in the same
      // ways.
      return PDB::sscanf(line, "%11  %2d %6d %6d %6d %6d %8f", &a.lead, &a.atoms[0], &a.atoms[1],
                         &a.atoms[2], &a.atoms[3], &a.angle);
    }
    case PDB::USER_DISTANCE: {
      auto& d = r.userDistance;
      return PDB::sscanf(line, "%14  %2d %6d %6d %8f", &d.lead, &d.atoms[0], &d.atoms[1],
                         &d.distance);
    }
    case PDB::USER_FILE: return PDB::sscanf(line, "%10  %61s", r.userFile.name);
    case PDB::USER_CNAME:
    case PDB::USER_COLOR: {
      auto& c = r.userColor;
      const bool cname = r.type() == PDB::USER_CNAME;
      const char* format = cname ? "USER  CNAME %38s %lf %lf %lf" : "USER  COLOR %38s %lf %lf %lf";
      // The limit passed must equal the width of the %38s in the scan. Without the check a
      // 40-character word would be split, with 38 characters stored as the name and the other two
      // taken for the first colour number.
      if (!nameWordFits(line, cname ? "USER  CNAME %n%*s%n" : "USER  COLOR %n%*s%n", 38))
        return -1;
      return standardScan(std::sscanf(line, format, c.name, &c.rgb[0], &c.rgb[1], &c.rgb[2]));
    }
    case PDB::USER_RADIUS: return PDB::sscanf(line, "%12  %7f", &r.userValue.value);
    case PDB::USER_OBJECT:
    case PDB::USER_ENDOBJ: return PDB::sscanf(line, "%12  %3d", &r.userObject.model);
    case PDB::USER_CHAIN:
      return standardScan(
          std::sscanf(line, "USER  CHAIN %d %d", &r.userChain.first, &r.userChain.second));
    case PDB::USER_GFX_COLOR: {
      auto& c = r.userColor;
      if (!nameWordFits(line, "USER  GFX COLOR %n%*s%n", 38)) return -1;
      return standardScan(std::sscanf(line, "USER  GFX COLOR %38s %lf %lf %lf", c.name, &c.rgb[0],
                                      &c.rgb[1], &c.rgb[2]));
    }
    case PDB::USER_GFX_FONT:
      if (!nameWordFits(line, "USER  GFX FONT %n%*s%n", 53)) return -1;
      return standardScan(
          std::sscanf(line, "USER  GFX FONT %53s %d", r.userGfxFont.name, &r.userGfxFont.size));
    case PDB::USER_GFX_LABEL: {
      auto& g = r.userGfxLabel;
      // The label is written in double quotes, 24 characters at most.  The quotes are
      // taken off on reading, so that a label read and written again keeps one pair
      // of them instead of gaining another on every pass.
      int n = standardScan(std::sscanf(line, "USER  GFX LABEL %lf %lf %lf %26[^\r\n]", &g.xyz[0],
                                       &g.xyz[1], &g.xyz[2], g.text));
      // Fewer than four fields means no label text was found, so there is nothing to unquote. The
      // width of 26 in the scan is the 24 characters of the label plus its two quotes.
      if (n >= 4) unquoteLabel(g.text);
      return n;
    }
    case PDB::USER_GFX_MOVE:
    case PDB::USER_GFX_DRAW: return readPoint(line, "%14  %9f %9f %9f", r.userPoint);
    case PDB::USER_GFX_MARKER: return readPoint(line, "%16  %9f %9f %9f", r.userPoint);
    case PDB::USER_GFX_POINT: return readPoint(line, "%15  %9f %9f %9f", r.userPoint);
    default: return -1;  // MARKNAME, MARK, GFX BEGIN, END, NORMAL, VERTEX, TEXTPOS are newer
  }
}

}  // namespace

#undef PDB_RES_DEST

// A null line is accepted and treated as an empty one by parse.
PDB::PDB(const char* line) { parse(line); }

int PDB::readFields(const char* line) {
  // Depends on the order of the type enumeration: the kinds handled by readClassic, USER among
  // them, must not come after AGGRGT. If USER did, the fallback in parse would reach the graphics
  // readers, which have no case for it.
  if (_type <= AGGRGT) return readClassic(line, *this);
  // Version 6 and above use the newer layouts, and 5 or less, including 0, the older ones. parse
  // updates the number on reading a USER PDBRUN record, so that record has to be parsed before the
  // sub-records it governs.
  return pdbrunInputVersion > 5 ? readUserVersion6(line, *this) : readUserVersion5(line, *this);
}

void PDB::becomeUnknown(const char* line) {
  // Clearing drops whatever a failed read has already stored, so no partial fields remain beside
  // the raw text.
  initialize_everything();
  _type = UNKNOWN;
  // The line is kept for output, cut or padded to exactly 80 columns.  The carriage
  // return of a CR LF line end is the end of the line, as for every other layout; a
  // carriage return inside the line is kept like any other character.
  std::size_t length = std::strlen(line);
  // The newline has to go first, since the carriage return is last only once the newline is gone.
  // "ABC" with CR LF has length 5, then 4, then 3, and is padded with 77 blanks.
  if (length > 0 && line[length - 1] == '\n') --length;
  if (length > 0 && line[length - 1] == '\r') --length;
  const int shown = static_cast<int>(length < 80 ? length : 80);
  // The precision, taken from shown, limits how much of the line is copied, and the width of 80
  // with the minus sign pads on the right.
  std::snprintf(unknown.rawText, sizeof unknown.rawText, "%-80.*s", shown, line);
}

void PDB::parse(const char* line) {
  // The record is cleared before the line is looked at, so a record can be reused for another
  // line, but the line must not lie in the record's own storage.
  initialize_everything();
  if (line == nullptr) line = "";
  _type = getType(line);
  if (_type == UNKNOWN) {
    becomeUnknown(line);
    return;
  }
  int found = readFields(line);
  // Graphics sub-records get a second chance as plain USER lines before UNKNOWN is considered; the
  // other kinds go straight to the last test.
  if (_type >= USER_PDBRUN) {
    if (found >= 0 && _type == USER_PDBRUN) {
      // The version is taken over only from a line that was read successfully, so an unreadable
      // one leaves the current layouts in force.
      pdbrunInputVersion = userPdbrun.version;
    } else if (found < 0) {
      // A graphics sub-record that does not fit its layout is still a USER line.
      initialize_everything();
      // With the type changed, readFields now goes to readClassic. This is also the path of
      // sub-records the selected version lacks, such as USER MARK under version 5 or USER GFX MOVE
      // under version 6.
      _type = USER;
      found = readFields(line);
    }
  }
  // Reached with a negative count by classic lines that did not fit, and by sub-records whose
  // second read as USER failed as well.
  if (found < 0) becomeUnknown(line);
}
