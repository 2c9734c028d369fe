// Writing a record as one line: the write layouts of every kind.
#include <cstdio>
#include <cstring>

#include "pdb/PDB.h"

// The four values of a residue reference: name, chain, number, insertion code.
#define PDB_RES_VAL(r) (r).resName, (r).chainID, (r).resSeq, (r).iCode

namespace {

// One line buffer shared by all records.  No layout writes more than 101 characters;
// the writer is bounded by the buffer anyway.
constexpr std::size_t LineBufferSize = PDB::LineSize;
// chars() returns a pointer into this array, so two results held at the same time both show the
// record that was written last.
char LineBuffer[LineBufferSize];

using Buf = char*;
// This bound goes to the writers whatever buffer `out` is, so a buffer given to charsInto must
// really have PDB::LineSize characters: a shorter one would not be noticed here.
constexpr std::size_t N = LineBufferSize;

// ATOM, HETATM and SIGATM pass formats with the same sequence of conversions, so one argument list
// serves all three. PDB_RES_VAL expands to four arguments. A conversion added to or removed from
// one format must be matched in the other two and in this list.
void writeAtom(Buf out, const char* format, const PDB::Atom& a) {
  PDB::snprintf(out, N, format, a.serial, a.name, a.altLoc, PDB_RES_VAL(a.residue), a.xyz[0],
                a.xyz[1], a.xyz[2], a.occupancy, a.tempFactor, a.columns67to72, a.segID,
                a.element, a.charge, a.annotation);
}

// The six values of seven columns each fill columns 29 to 70. They run over the place of
// columns67to72, which is therefore left out here; segID still starts in column 73 as on an ATOM
// line.
void writeAnisou(Buf out, const char* format, const PDB::Atom& a) {
  PDB::snprintf(out, N, format, a.serial, a.name, a.altLoc, PDB_RES_VAL(a.residue), a.u[0], a.u[1],
                a.u[2], a.u[3], a.u[4], a.u[5], a.segID, a.element, a.charge, a.annotation);
}

// The D conversion leaves its columns blank for 0, so a first line with no continuation number has
// blanks in columns 8 to 10. The text is padded to column 70 to put the tail in column 71.
void writeText(Buf out, const char* format, const PDB::Text& t) {
  PDB::snprintf(out, N, format, t.continuation, t.text, t.tail);
}

// The zeroShown flag is not looked at here: the caller's format alone decides whether a number of
// 0 appears as a digit (d) or as blanks (D).
void writeNote(Buf out, const char* format, const PDB::Note& n) {
  PDB::snprintf(out, N, format, n.number, n.text, n.tail);
}

// FTNOTE and REMARK leave a number of 0 blank, unless the input showed it.
void writeNumberedNote(Buf out, const char* blankZero, const char* shownZero, const PDB::Note& n) {
  // For number 0 the shown form begins "REMARK   0" and the other has blanks in columns 8 to 10.
  // For any other number, such as 2, both formats give the same line, so the flag matters for 0
  // alone.
  writeNote(out, n.zeroShown ? shownZero : blankZero, n);
}

// The row number stands directly after the record name, in column 6, so row 2 of a SCALE matrix
// begins "SCALE2". Both kinds use the same columns and differ only in the name inside the format.
void writeOrigx(Buf out, const char* format, const PDB::Origx& o) {
  PDB::snprintf(out, N, format, o.rowNumber, o.o[0], o.o[1], o.o[2], o.t, o.tail);
}

// The idCode is padded to ten columns so that the list of codes starts in column 32. Seven codes
// take five columns each, which includes a separating blank, and the eighth takes four, so it ends
// in column 70 and the tail follows at once.
void writeObslte(Buf out, const char* format, const PDB::Obslte& o) {
  PDB::snprintf(out, N, format, o.continuation, o.date, o.idCode, o.codes[0], o.codes[1],
                o.codes[2], o.codes[3], o.codes[4], o.codes[5], o.codes[6], o.codes[7], o.tail);
}

// The kind selects both the format and the union member that is read, so a case must use the
// member PDB.h assigns to its kind. Text after a short field is held in place by padding; whatever
// padding is left at the end of the line is removed afterwards by trimTrailingWhite.
void writeClassic(Buf out, const PDB& r) {
  switch (r.type()) {
    // The raw text is passed as a value and not as the format, so a percent sign in an
    // unrecognised line is printed as it stands.
    case PDB::UNKNOWN: PDB::snprintf(out, N, "%s", r.unknown.rawText); break;
    case PDB::ANISOU:
      writeAnisou(out, "ANISOU%-5s %-4s%c%-3s%-2s%4s%c %7d%7d%7d%7d%7d%7d  %-4s%2s%-2s %-10s",
                  r.atom);
      break;
    case PDB::SIGUIJ:
      // With D a zero value leaves its seven columns blank, whereas the ANISOU layout writes the
      // digit 0.
      writeAnisou(out, "SIGUIJ%-5s %-4s%c%-3s%2s%4s%c %7D%7D%7D%7D%7D%7D  %-4s%2s%-2s %-10s",
                  r.atom);
      break;
    case PDB::ATOM:
      writeAtom(out,
                "ATOM  %-5s %-4s%c%-3s%-2s%4s%c   %8.3f%8.3f%8.3f%6.2f%6.2f%-6s%-4s%2s%-2s %-10s",
                r.atom);
      break;
    case PDB::HETATM:
      // The serial is right-justified here and left-justified for ATOM. A serial read from a file
      // keeps its leading blanks and fills the field either way; the difference shows for a short
      // text set by code, where "1" becomes "    1" here and "1    " on an ATOM line.
      writeAtom(out,
                "HETATM%5s %-4s%c%-3s%-2s%4s%c   %8.3f%8.3f%8.3f%6.2f%6.2f%-6s%-4s%2s%-2s %-10s",
                r.atom);
      break;
    case PDB::SIGATM:
      writeAtom(out,
                "SIGATM%-5s %-4s%c%-3s%-2s%4s%c   %8.3f%8.3f%8.3f%6.2f%6.2f%-6s%-4s%2s%-2s %-10s",
                r.atom);
      break;
    case PDB::AUTHOR: writeText(out, "AUTHOR %3D%-60s%s", r.text); break;
    case PDB::COMPND: writeText(out, "COMPND %3D%-60s%s", r.text); break;
    case PDB::JRNL: writeText(out, "JRNL   %3D%-60s%s", r.text); break;
    case PDB::SOURCE: writeText(out, "SOURCE %3D%-60s%s", r.text); break;
    case PDB::EXPDTA: writeText(out, "EXPDTA %3D%-60s%s", r.text); break;
    case PDB::CONECT: {
      // Eleven serials of five columns fill columns 7 to 61, and nine blanks lead to the tail in
      // column 71. An empty partner gives five blanks, so partners after a gap keep their own
      // columns.
      auto& c = r.conect;
      auto* p = c.partners;
      PDB::snprintf(out, N, "CONECT%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-5s         %s",
                    c.serial, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], c.tail);
      break;
    }
    case PDB::CRYST1: {
      // The flag separates an absent Z from a Z of 0: with zMissing set, a z of 0 comes out as
      // four blanks, and without it as "   0". Code that fills in z should therefore also clear
      // zMissing.
      auto& c = r.cryst1;
      // A cell without a Z value keeps its Z columns blank.
      PDB::snprintf(out, N,
                    c.zMissing ? "CRYST1%9.3f%9.3f%9.3f%7.2f%7.2f%7.2f %-11s%4D%s"
                               : "CRYST1%9.3f%9.3f%9.3f%7.2f%7.2f%7.2f %-11s%4d%s",
                    c.a, c.b, c.c, c.alpha, c.beta, c.gamma, c.spaceGroup, c.z, c.tail);
      break;
    }
    // The long run of blanks serves only to place the tail. When the tail is empty, trimming
    // removes the run and the line is just "END"; ENDMDL works the same way.
    case PDB::END:
      PDB::snprintf(out, N, "END                                                                   %s",
                    r.end.tail);
      break;
    case PDB::ENDMDL:
      PDB::snprintf(out, N, "ENDMDL                                                                %s",
                    r.end.tail);
      break;
    case PDB::FORMUL: {
      auto& f = r.formul;
      PDB::snprintf(out, N, "FORMUL  %2D  %-4s%2D%c%-51s%s", f.componentNumber, f.hetID,
                    f.continuation, f.exclude, f.formula, f.tail);
      break;
    }
    case PDB::FTNOTE: writeNumberedNote(out, "FTNOTE %3D %-59s%s", "FTNOTE %3d %-59s%s", r.note); break;
    case PDB::REMARK: writeNumberedNote(out, "REMARK %3D %-59s%s", "REMARK %3d %-59s%s", r.note); break;
    // These four kinds use plain d, so a number of 0 is always written as a digit and zeroShown
    // has no effect. The text is right-justified in columns 12 to 70, and a blank column separates
    // it from the tail.
    case PDB::SYMDES: writeNote(out, "SYMDES %3d %59s %s", r.note); break;
    case PDB::MTXDES: writeNote(out, "MTXDES %3d %59s %s", r.note); break;
    case PDB::CMPDES: writeNote(out, "CMPDES %3d %59s %s", r.note); break;
    case PDB::AGRDES: writeNote(out, "AGRDES %3d %59s %s", r.note); break;
    case PDB::HEADER: {
      // The date is padded to 11 columns, 51 to 61, so that the character kept from column 62
      // returns to its own column and the idCode starts in column 63.
      auto& h = r.header;
      PDB::snprintf(out, N, "HEADER    %-40s%-11s%c%-4s    %s", h.classification, h.depositionDate,
                    h.column62, h.idCode, h.tail);
      break;
    }
    // Helix, strand, site and turn identifiers are left-justified text ("H1 " as
    // well as "  1"): written the way they were read.
    case PDB::HELIX: {
      // A blank column stands between chain and residue number, unlike on ATOM or SHEET lines,
      // which puts the first number in columns 22 to 25. The four values of PDB_RES_VAL are the
      // same everywhere, but the spacing between them belongs to each format.
      auto& h = r.helix;
      PDB::snprintf(out, N, "HELIX  %3D %-3s %-3s%-2s %4s%c %-3s%-2s %4s%c%2D%-30s%s",
                    h.serialNumber, h.helixID, PDB_RES_VAL(h.first), PDB_RES_VAL(h.last),
                    h.helixClass, h.comment, h.tail);
      break;
    }
    case PDB::HET: {
      auto& h = r.het;
      PDB::snprintf(out, N, "HET    %-3s %-2s%4s%c  %5d     %-40s%s", PDB_RES_VAL(h.residue),
                    h.numberOfAtoms, h.text, h.tail);
      break;
    }
    case PDB::MASTER: {
      // Twelve counts of five columns fill columns 11 to 70, and a count of 0 is written as a
      // digit, so no count disappears from the line.
      auto& m = r.master;
      auto* c = m.counts;
      PDB::snprintf(out, N, "MASTER    %5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%5d%s", c[0], c[1], c[2],
                    c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], m.tail);
      break;
    }
    case PDB::MTRIX: {
      // A `given` of 0 leaves columns 59 and 60 blank, while 1 is written as " 1". The serial
      // number uses d and shows its zero.
      auto& m = r.mtrix;
      PDB::snprintf(out, N, "MTRIX%1d %3d%10.6f%10.6f%10.6f     %10.5f   %2D          %s",
                    m.rowNumber, m.serialNumber, m.m[0], m.m[1], m.m[2], m.v, m.given, m.tail);
      break;
    }
    case PDB::OBSLTE:
      writeObslte(out, "OBSLTE  %2D %-9s %-10s%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-4s%s", r.obslte);
      break;
    case PDB::SPRSDE:
      writeObslte(out, "SPRSDE  %2D %-9s %-10s%-5s%-5s%-5s%-5s%-5s%-5s%-5s%-4s%s", r.obslte);
      break;
    case PDB::ORIGX:
      writeOrigx(out, "ORIGX%1d    %10.6f%10.6f%10.6f     %10.5f               %s", r.origx);
      break;
    case PDB::SCALE:
      writeOrigx(out, "SCALE%1d    %10.6f%10.6f%10.6f     %10.5f               %s", r.origx);
      break;
    case PDB::REVDAT: {
      auto& v = r.revdat;
      PDB::snprintf(out, N, "REVDAT %3D%2D %-9s %-7s %c       %-31s%s", v.modificationNumber,
                    v.continuation, v.date, v.modificationID, v.modificationType, v.records,
                    v.tail);
      break;
    }
    case PDB::SEQRES: {
      // The thirteen name slots always take four columns each, from column 20 to 71. An empty slot
      // becomes four blanks, so a short last line of a chain needs no separate layout, and
      // numberOfResidues is printed as stored, not counted from the slots.
      auto& s = r.seqres;
      auto* n = s.residueNames;
      PDB::snprintf(out, N,
                    "SEQRES%4d%-2s %4d  %-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%-4s%s",
                    s.serialNumber, s.chainID, s.numberOfResidues, n[0], n[1], n[2], n[3], n[4],
                    n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], s.tail);
      break;
    }
    case PDB::SHEET: {
      // The sense is written with d, so 0 stays visible as " 0" and -1 fills its two columns
      // exactly, while a strand number of 0 is left blank. Empty current and previous references
      // become blanks and are trimmed away if the tail is empty too.
      auto& s = r.sheet;
      PDB::snprintf(
          out, N,
          "SHEET %4D %-3s%2d %3s%-2s%4s%c %-3s%-2s%4s%c%2d %-4s%-3s%-2s%4s%c %-4s%-3s%-2s%4s%c%s",
          s.strand, s.sheetID, s.numberOfStrands, PDB_RES_VAL(s.first), PDB_RES_VAL(s.last),
          s.sense, s.currentAtom, PDB_RES_VAL(s.current), s.previousAtom, PDB_RES_VAL(s.previous),
          s.tail);
      break;
    }
    case PDB::SITE: {
      // All four residue groups are written, empty ones as blanks. The count before them is the
      // stored numberOfResidues and is not checked against the filled groups.
      auto& s = r.site;
      PDB::snprintf(
          out, N,
          "SITE   %3d %-3s %2d %-3s%-2s%4s%c %-3s%-2s%4s%c %-3s%-2s%4s%c %-3s%-2s%4s%c         %s",
          s.sequenceNumber, s.siteID, s.numberOfResidues, PDB_RES_VAL(s.residues[0]),
          PDB_RES_VAL(s.residues[1]), PDB_RES_VAL(s.residues[2]), PDB_RES_VAL(s.residues[3]),
          s.tail);
      break;
    }
    case PDB::SSBOND: {
      auto& s = r.ssbond;
      PDB::snprintf(out, N, "SSBOND %3D %-3s%-2s %4s%c   %-3s%-2s %4s%c    %-30s%s",
                    s.serialNumber, PDB_RES_VAL(s.residues[0]), PDB_RES_VAL(s.residues[1]),
                    s.comment, s.tail);
      break;
    }
    case PDB::TER: {
      // Six blanks take the place of the atom name and alternate location, so the residue
      // reference stands in the same columns, 18 to 27, as on an ATOM line.
      auto& t = r.ter;
      PDB::snprintf(out, N,
                    "TER   %-5s      %-3s%-2s%4s%c                                           %s",
                    t.serial, PDB_RES_VAL(t.residue), t.tail);
      break;
    }
    case PDB::TURN: {
      auto& t = r.turn;
      PDB::snprintf(out, N, "TURN   %3D %-3s %-3s%-2s%4s%c %-3s%-2s%4s%c    %-30s%s",
                    t.sequenceNumber, t.turnID, PDB_RES_VAL(t.first), PDB_RES_VAL(t.last),
                    t.comment, t.tail);
      break;
    }
    case PDB::TVECT: {
      auto& t = r.tvect;
      PDB::snprintf(out, N, "TVECT  %3D%10.5f%10.5f%10.5f%-30s%s", t.serialNumber, t.t[0], t.t[1],
                    t.t[2], t.comment, t.tail);
      break;
    }
    // This is the longest layout: 4 + 2 + 95 characters make 101. It has no tail, and as it does
    // not depend on the output version it belongs here and not with the USER sub-records.
    case PDB::USER: PDB::snprintf(out, N, "USER%-2s%-95s", r.user.subtype, r.user.text); break;
    case PDB::MODEL:
      PDB::snprintf(out, N,
                    "MODEL    %5d                                                        %s",
                    r.model.serial, r.model.tail);
      break;
    case PDB::SYMOP: {
      auto& s = r.symop;
      PDB::snprintf(out, N, "SYMOP%1d %3d%10.6f%10.6f%10.6f     %10.5f               %s",
                    s.rowNumber, s.serialNumber, s.m[0], s.m[1], s.m[2], s.t, s.tail);
      break;
    }
    case PDB::CMPONT: {
      auto& c = r.cmpont;
      PDB::snprintf(
          out, N,
          "CMPONT %3d %-3s%-2s %4s%c %-3s%-2s %4s%c                                    %s",
          c.sequenceNumber, PDB_RES_VAL(c.residues[0]), PDB_RES_VAL(c.residues[1]), c.tail);
      break;
    }
    case PDB::TRNSFM: {
      auto& t = r.trnsfm;
      PDB::snprintf(
          out, N,
          "TRNSFM %3d %3d %3d                                                    %s",
          t.numbers[0], t.numbers[1], t.numbers[2], t.tail);
      break;
    }
    case PDB::AGGRGT: {
      // Sixteen numbers of four columns, counting the blank before each, end in column 70. All of
      // them are written, so unused entries of a cleared record appear as 0 and not as blanks.
      auto& a = r.aggrgt;
      auto* n = a.numbers;
      PDB::snprintf(out, N,
                    "AGGRGT %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d%s",
                    n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11],
                    n[12], n[13], n[14], n[15], a.tail);
      break;
    }
    // Each kind that charsInto lets through has a case above, so this covers a kind added to the
    // enum without a layout: its line would be empty.
    default: out[0] = '\0'; break;
  }
}

void writePoint(Buf out, const char* format, const PDB::UserPoint& p) {
  PDB::snprintf(out, N, format, p.xyz[0], p.xyz[1], p.xyz[2]);
}

// Layouts shared by both versions of the graphics sub-records.
bool writeUserCommon(Buf out, const PDB& r) {
  // A return of false means that nothing was written and the caller has to go on with the layouts
  // of its own version. A kind whose layout differs between the versions must stay out of this
  // switch, because both callers stop as soon as it returns true.
  switch (r.type()) {
    case PDB::USER_PDBRUN: PDB::snprintf(out, N, "USER  PDBRUN %2d", r.userPdbrun.version); return true;
    case PDB::USER_EYEPOS: writePoint(out, "USER  EYEPOS %9.3f %9.3f %9.3f", r.userPoint); return true;
    case PDB::USER_ATPOS: writePoint(out, "USER  ATPOS  %9.3f %9.3f %9.3f", r.userPoint); return true;
    case PDB::USER_WINDOW: {
      const double* w = r.userWindow.w;
      PDB::snprintf(out, N, "USER  WINDOW %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f", w[0], w[1], w[2],
                    w[3], w[4], w[5]);
      return true;
    }
    case PDB::USER_VIEWPORT: {
      const double* v = r.userViewport.v;
      PDB::snprintf(out, N, "USER  VIEWPORT %9.3f %9.3f %9.3f %9.3f", v[0], v[1], v[2], v[3]);
      return true;
    }
    case PDB::USER_RADIUS: PDB::snprintf(out, N, "USER  RADIUS %7.3f", r.userValue.value); return true;
    default: return false;
  }
}

// Kinds that exist only in version 5, namely GFX MOVE, DRAW, MARKER and POINT, reach the default
// and give an empty line, so the caller of chars() must be ready for an empty text.
void writeUserVersion6(Buf out, const PDB& r) {
  if (writeUserCommon(out, r)) return;
  switch (r.type()) {
    // Two blanks follow the name, so the number starts in column 14 as it does for EYEPOS and
    // ATPOS. Version 5 has a single blank here, which is why FOCUS is not among the common
    // layouts.
    case PDB::USER_FOCUS: PDB::snprintf(out, N, "USER  FOCUS  %9.3f", r.userValue.value); break;
    case PDB::USER_BGCOLOR: {
      const double* c = r.userBgcolor.rgb;
      PDB::snprintf(out, N, "USER  BGCOLOR %5.3f %5.3f %5.3f", c[0], c[1], c[2]);
      break;
    }
    case PDB::USER_ANGLE: {
      // The `lead` number is not written in this version, so a record that has one loses it here.
      // DISTANCE is treated the same way.
      auto& a = r.userAngle;
      PDB::snprintf(out, N, "USER  ANGLE %6d %6d %6d %6d %9.3f", a.atoms[0], a.atoms[1],
                    a.atoms[2], a.atoms[3], a.angle);
      break;
    }
    case PDB::USER_DISTANCE: {
      auto& d = r.userDistance;
      PDB::snprintf(out, N, "USER  DISTANCE %6d %6d %9.3f", d.atoms[0], d.atoms[1], d.distance);
      break;
    }
    case PDB::USER_FILE:
      PDB::snprintf(out, N, "USER  FILE %4d %-56s", r.userFile.model, r.userFile.name);
      break;
    case PDB::USER_MARKNAME: PDB::snprintf(out, N, "USER  MARKNAME %-57s", r.userMark.text); break;
    case PDB::USER_MARK: PDB::snprintf(out, N, "USER  MARK %-57s", r.userMark.text); break;
    case PDB::USER_CNAME:
    case PDB::USER_COLOR: {
      auto& c = r.userColor;
      const char* format = r.type() == PDB::USER_CNAME ? "USER  CNAME %5.3f %5.3f %5.3f %-42s"
                                                       : "USER  COLOR %5.3f %5.3f %5.3f %-42s";
      PDB::snprintf(out, N, format, c.rgb[0], c.rgb[1], c.rgb[2], c.name);
      break;
    }
    case PDB::USER_OBJECT: PDB::snprintf(out, N, "USER  OBJECT"); break;
    case PDB::USER_ENDOBJ: PDB::snprintf(out, N, "USER  ENDOBJ"); break;
    case PDB::USER_CHAIN:
      PDB::snprintf(out, N, "USER  CHAIN %6d %6d", r.userChain.first, r.userChain.second);
      break;
    case PDB::USER_GFX_BEGIN: {
      auto& g = r.userGfxBegin;
      // A recognised primitive is written with the spelling of gfxChars, whatever letter case the
      // input had. An unrecognised one falls back on the stored name, so that its text is not
      // lost.
      const char* name = g.primitive != PDB::GfxType::UNKNOWN ? PDB::gfxChars(g.primitive)
                                                              : g.primitiveName;
      PDB::snprintf(out, N, "USER  GFX BEGIN %-32s", name);
      break;
    }
    case PDB::USER_GFX_END: PDB::snprintf(out, N, "USER  GFX END"); break;
    case PDB::USER_GFX_COLOR: {
      auto& c = r.userColor;
      PDB::snprintf(out, N, "USER  GFX COLOR %5.3f %5.3f %5.3f %s", c.rgb[0], c.rgb[1], c.rgb[2],
                    c.name);
      break;
    }
    case PDB::USER_GFX_NORMAL: writePoint(out, "USER  GFX NORMAL %9.3f %9.3f %9.3f", r.userPoint); break;
    case PDB::USER_GFX_VERTEX: writePoint(out, "USER  GFX VERTEX %9.3f %9.3f %9.3f", r.userPoint); break;
    case PDB::USER_GFX_FONT:
      PDB::snprintf(out, N, "USER  GFX FONT %3d %-53s", r.userGfxFont.size, r.userGfxFont.name);
      break;
    case PDB::USER_GFX_TEXTPOS:
      writePoint(out, "USER  GFX TEXTPOS %9.3f %9.3f %9.3f", r.userPoint);
      break;
    case PDB::USER_GFX_LABEL: PDB::snprintf(out, N, "USER  GFX LABEL %-56s", r.userGfxLabel.text); break;
    default: out[0] = '\0'; break;  // no layout in this version
  }
}

// MARKNAME, MARK, GFX BEGIN, GFX END, GFX NORMAL, GFX VERTEX and GFX TEXTPOS have no layout here
// and give an empty line.
void writeUserVersion5(Buf out, const PDB& r) {
  if (writeUserCommon(out, r)) return;
  switch (r.type()) {
    case PDB::USER_FOCUS: PDB::snprintf(out, N, "USER  FOCUS %9.3f", r.userValue.value); break;
    case PDB::USER_BGCOLOR: {
      const double* c = r.userBgcolor.rgb;
      PDB::snprintf(out, N, "USER  BGCOLOR %.3f %.3f %.3f", c[0], c[1], c[2]);
      break;
    }
    case PDB::USER_ANGLE: {
      auto& a = r.userAngle;
      PDB::snprintf(out, N, "USER  ANGLE %2d %6d %6d %6d %6d %8.3f", a.lead, a.atoms[0],
                    a.atoms[1], a.atoms[2], a.atoms[3], a.angle);
      break;
    }
    case PDB::USER_DISTANCE: {
      auto& d = r.userDistance;
      PDB::snprintf(out, N, "USER  DISTANCE %2d %6d %6d %8.3f", d.lead, d.atoms[0], d.atoms[1],
                    d.distance);
      break;
    }
    case PDB::USER_FILE: PDB::snprintf(out, N, "USER  FILE %-61s", r.userFile.name); break;
    // The free-format layouts of this version go through the standard conversion.
    case PDB::USER_CNAME: {
      // The name comes before the numbers and is not padded, so the numbers have no fixed columns:
      // the name "red" with 1, 0, 0 gives "USER  CNAME red 1.000 0.000 0.000". A large value makes
      // the line longer instead of turning into a field of `*`. The precision limits the name to
      // the 38 characters its array can hold.
      auto& c = r.userColor;
      std::snprintf(out, N, "USER  CNAME %-.38s %.3f %.3f %.3f", c.name, c.rgb[0], c.rgb[1],
                    c.rgb[2]);
      break;
    }
    case PDB::USER_COLOR: {
      auto& c = r.userColor;
      std::snprintf(out, N, "USER  COLOR %-.38s %5.3f %5.3f %5.3f", c.name, c.rgb[0], c.rgb[1],
                    c.rgb[2]);
      break;
    }
    case PDB::USER_OBJECT: PDB::snprintf(out, N, "USER  OBJECT %3d", r.userObject.model); break;
    case PDB::USER_ENDOBJ: PDB::snprintf(out, N, "USER  ENDOBJ %3d", r.userObject.model); break;
    case PDB::USER_CHAIN:
      std::snprintf(out, N, "USER  CHAIN %d %d", r.userChain.first, r.userChain.second);
      break;
    case PDB::USER_GFX_COLOR: {
      auto& c = r.userColor;
      std::snprintf(out, N, "USER  GFX COLOR %-.38s %.3f %.3f %.3f", c.name, c.rgb[0], c.rgb[1],
                    c.rgb[2]);
      break;
    }
    case PDB::USER_GFX_FONT:
      std::snprintf(out, N, "USER  GFX FONT %-.53s %d", r.userGfxFont.name, r.userGfxFont.size);
      break;
    case PDB::USER_GFX_LABEL: {
      // The precision cuts the text to 24 characters although the record can hold 56. The closing
      // quote is the last character of the line, so blanks at the end of the label survive the
      // trimming.
      auto& g = r.userGfxLabel;
      std::snprintf(out, N, "USER  GFX LABEL %9.3f %9.3f %9.3f \"%-.24s\"", g.xyz[0], g.xyz[1],
                    g.xyz[2], g.text);
      break;
    }
    case PDB::USER_GFX_MOVE: writePoint(out, "USER  GFX MOVE %9.3f %9.3f %9.3f", r.userPoint); break;
    case PDB::USER_GFX_DRAW: writePoint(out, "USER  GFX DRAW %9.3f %9.3f %9.3f", r.userPoint); break;
    case PDB::USER_GFX_MARKER:
      writePoint(out, "USER  GFX MARKER %9.3f %9.3f %9.3f", r.userPoint);
      break;
    case PDB::USER_GFX_POINT: writePoint(out, "USER  GFX POINT %9.3f %9.3f %9.3f", r.userPoint); break;
    default: out[0] = '\0'; break;  // no layout in this version
  }
}

// A fixed list of characters does not depend on the locale, and it accepts a negative char, which
// std::isspace must not be given.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Trailing whitespace goes; the first character always stays.
void trimTrailingWhite(char* s) {
  // Testing n > 1 before reading s[n - 1] also covers an empty string, where n is 0 and nothing is
  // touched. A line of 80 blanks shrinks to " ", so a blank input line is still written as a
  // non-empty text.
  std::size_t n = std::strlen(s);
  while (n > 1 && isWhite(s[n - 1])) s[--n] = '\0';
}

}  // namespace

#undef PDB_RES_VAL

// The comparison relies on the order of RecordType: kinds up to AGGRGT have a fixed layout, and
// the USER sub-records follow. A new kind must be placed on the right side of AGGRGT. The test
// comes before the first write, so `out` is unchanged when the result is false, and neither
// LineBuffer nor pdbrunOutputVersion is used.
bool PDB::charsInto(char* out) const {
  if (_type > AGGRGT) return false;
  out[0] = '\0';
  writeClassic(out, *this);
  trimTrailingWhite(out);
  return true;
}

// Although const, this changes process-wide state: the shared buffer on each call, and the output
// version when the record is a USER_PDBRUN. The fixed layouts are tried first through charsInto,
// and only the USER sub-records go on to the version test.
const char* PDB::chars() const {
  char* out = LineBuffer;
  if (charsInto(out)) return out;
  out[0] = '\0';
  // Anything above 5 takes the version 6 layouts and anything else, even 0 or a negative number,
  // those of version 5.
  if (pdbrunOutputVersion > 5) writeUserVersion6(out, *this);
  else writeUserVersion5(out, *this);
  // The version changes once the PDBRUN line has been formatted, so it applies from the next
  // record on. After a PDBRUN record with version 5, a FOCUS record is written in the version 5
  // layout. Records must therefore pass through chars() in file order, and an extra call on a
  // PDBRUN record, even just to look at its text, switches the layouts too.
  if (_type == USER_PDBRUN) pdbrunOutputVersion = userPdbrun.version;
  trimTrailingWhite(out);
  return out;
}
