// The program's identity: version tag, banner and the closing reference texts.
//
// These texts appear in the help, in every pass's report and in the summary line
// written ahead of the records, so they are kept in one place.
#ifndef HAPSEL_HAPSEL_VERSION_H
#define HAPSEL_HAPSEL_VERSION_H

#include <string>

// Tag written into USER  MOD lines and printed by -Version.
inline constexpr const char* VersionTag = "hapsel.3.16.111118";

// Short version and date, first part of the banner line.
inline constexpr const char* VersionBanner = "hapsel: version 3.16 11/18/2011";

// Attribution notice written on the banner line after a comma.
inline constexpr const char* AttributionNotice = "the hapsel developers";

// The reference to cite for work done with hapsel.
inline constexpr const char* LiteratureReference =
    "hapsel, version 3.16: hydrogen addition and orientation of hydrogen-bearing "
    "groups by dot-surface contact scoring";

// The whole banner line (without newline).
std::string bannerLine();

// Where to read more: the installed README of this build.
std::string informationAddress();

#endif
