/*
 * Joins the header's texts into the banner and forwards the README path.
 */
#include "hapsel/Version.h"

#include "toolclasses/RunSettings.h"

std::string bannerLine() {
  return std::string(VersionBanner) + ", " + AttributionNotice;
}

std::string informationAddress() {
  return readmePath();
}
