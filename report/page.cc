#include "report/page.h"

#include "report/page_assets.h"

namespace counterpoint::report {

namespace {

constexpr std::string_view styleMark = "/*@page.css@*/";
constexpr std::string_view dataMark = "@page-data@";
constexpr std::string_view scriptMark = "/*@script@*/";

}  // namespace

void writeReportPage(const cli::PieceSink& put, const std::function<void(cli::PieceBuffer& out)>& writeData) {
  const size_t style = pageHtml.find(styleMark);
  const size_t dataAt = pageHtml.find(dataMark);
  const size_t script = pageHtml.find(scriptMark);
  cli::PieceBuffer out(put);
  out.add(pageHtml.substr(0, style));
  out.add(pageCss);
  out.add(pageHtml.substr(style + styleMark.size(), dataAt - style - styleMark.size()));
  writeData(out);
  out.add(pageHtml.substr(dataAt + dataMark.size(), script - dataAt - dataMark.size()));
  out.add(pageJs);
  out.add(pageHtml.substr(script + scriptMark.size()));
  out.finish();
}

}  // namespace counterpoint::report
