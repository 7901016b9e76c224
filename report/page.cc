#include "report/page.h"

#include "report/page_assets.h"

namespace counterpoint::report {

namespace {

constexpr std::string_view styleMark = "/*@page.css@*/";
constexpr std::string_view dataMark = "@page-data@";
constexpr std::string_view scriptMark = "/*@script@*/";

}  // namespace

std::string reportPage(size_t dataBytes, const std::function<void(std::string& text)>& writeData) {
  const size_t style = pageHtml.find(styleMark);
  const size_t dataAt = pageHtml.find(dataMark);
  const size_t script = pageHtml.find(scriptMark);
  std::string page;
  page.reserve(pageHtml.size() + pageCss.size() + pageJs.size() + dataBytes);
  page += pageHtml.substr(0, style);
  page += pageCss;
  page += pageHtml.substr(style + styleMark.size(), dataAt - style - styleMark.size());
  writeData(page);
  page += pageHtml.substr(dataAt + dataMark.size(), script - dataAt - dataMark.size());
  page += pageJs;
  page += pageHtml.substr(script + scriptMark.size());
  return page;
}

}  // namespace counterpoint::report
