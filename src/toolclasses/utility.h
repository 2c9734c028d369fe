// Small shared routines: command-line option matching, the number readers of
// option values, angle folding and upper-casing.
#ifndef HAPSEL_TOOLCLASSES_UTILITY_H
#define HAPSEL_TOOLCLASSES_UTILITY_H

#include <string>

// Matches an option (text after its dash) against a keyword, ignoring case.
// Returns the number of characters matched, or 0 for no match.  Once minLength
// characters have matched, the end of the argument, a '.' or a digit ends an
// accepted abbreviation (the caller reads a value from that position).  A full
// keyword match returns the keyword's length whatever follows.  A null argument
// or keyword, or an empty keyword, gives 0.
int compArgStr(const char* arg, const char* keyword, int minLength);

// Reads a decimal integer from s[start], looking at no more than maxChars
// characters: leading whitespace, one optional sign, then digits.  Gives 0 when
// no digit is read, for a null text or for a negative start.
int parseInteger(const char* s, int start, int maxChars);

// Reads a real number (sign, digits, one '.', exponent) from s[start], looking at
// no more than maxChars characters.  The value is built digit by digit in double
// precision, so it may differ in the last bit from correctly rounded conversion.
// Returns defaultValue when no digit is read, 0 for a null text or negative start.
double parseReal(const char* s, int start, int maxChars, double defaultValue);

// Whether the whole text is one decimal integer (an optional sign, then digits),
// or one real number (an optional sign, digits with at most one '.' and at least
// one digit, then optionally e or E, an optional sign and digits), with nothing
// before or after it: no blanks, no second number, no "nan" or "inf".
bool isIntegerText(const char* s);
bool isRealText(const char* s);

// Folds an angle in degrees into [0, 360) for base 0, or into (base, base + 360]
// for any other base (base -180 gives (-180, 180]).
double clampAngle(double angle, int base);

// A copy of the text with every character in upper case.
std::string toUppercase(const char* text);
std::string toUppercase(const std::string& text);

#endif
