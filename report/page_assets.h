// The files the page is made of, page.html, page.css and page.js from this
// folder, built into the program. page.html marks where the others and
// the data go.
#pragma once

#include <string_view>

namespace counterpoint::report {

extern const std::string_view pageHtml;
extern const std::string_view pageCss;
extern const std::string_view pageJs;

}  // namespace counterpoint::report
