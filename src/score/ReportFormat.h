// The number format of the orientation reports on the message stream: fixed
// point with three decimals, right adjusted, and a field width of 8 for the next
// item only.  The stream's own format comes back when the report is done.
//
//     {
//       ReportFormat format(os);
//       os << descr << " bump=" << bump;   // bump written as -0.250
//     }                                    // previous flags, width, precision
#ifndef HAPSEL_SCORE_REPORTFORMAT_H
#define HAPSEL_SCORE_REPORTFORMAT_H

#include <ios>
#include <ostream>

class ReportFormat {
public:
  explicit ReportFormat(std::ostream& os)
      : _os(os), _flags(os.flags()), _width(os.width()), _precision(os.precision()) {
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::right, std::ios::adjustfield);
    os.precision(3);
    os.width(8);
  }
  ~ReportFormat() {
    _os.flags(_flags);
    _os.width(_width);
    _os.precision(_precision);
  }
  ReportFormat(const ReportFormat&) = delete;
  ReportFormat& operator=(const ReportFormat&) = delete;

private:
  std::ostream& _os;
  std::ios::fmtflags _flags;
  std::streamsize _width;
  std::streamsize _precision;
};

#endif
